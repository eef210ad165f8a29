#include "credit/ReceiptScreens.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "common/DateWidgets.h"
#include "common/DbMessages.h"
#include "common/FormHelpers.h"
#include "common/GridHelpers.h"
#include "common/ListWindow.h"
#include "common/Messages.h"
#include "common/InputChecks.h"
#include "credit/CreditMessages.h"
#include "credit/Customer.h"
#include "platform/ModalRunner.h"
#include "platform/Services.h"
#include "platform/TextLimit.h"
#include "platform/Spread.h"
#include "common/CodeBox.h"
#include "common/LookupDriver.h"

namespace pel::credit {

namespace {
QLineEdit* moneyBox(QWidget* parent) {
    auto* b = new QLineEdit(QStringLiteral("0"), parent);
    b->setAlignment(Qt::AlignRight);
    return b;
}
QString today() { return clock().now().date().toString(QStringLiteral("yyyy-MM-dd")); }
// The customer resolver of the receipt screens: a typed name is looked up, never registered.
bool findCustomer(QString& text, QString* code) {
    return SearchTrader(text, false, false, code, TypedText::SearchAsTyped);
}
}  // namespace

// ------------------------------------------------------------------ dialog

ReceiptDialog::ReceiptDialog(sql::Database& db, QWidget* parent) : QDialog(parent), m_db(db) {
    setObjectName(QString::fromLatin1(kFormName));
    setWindowTitle(QStringLiteral("입금등록"));
    setProperty(kStartUpPositionProperty, static_cast<int>(StartUpPosition::CenterOwner));

    txtDate = new QLineEdit(this);
    txtDate->setInputMask(QStringLiteral("0000-00-00;_"));
    btnDate = MakeButton(QStringLiteral("..."), this);
    btnDate->setFocusPolicy(Qt::NoFocus);  // the calendar replaces the date; leaving the box is no check
    txtClient = new CodeBox(this);
    SetHangulIME(txtClient, true);
    HCTxtBalancePrev = moneyBox(this);
    HCTxtBalanceNow = moneyBox(this);
    for (QLineEdit* b : {HCTxtBalancePrev, HCTxtBalanceNow}) {
        MakeFigureOnly(b);
        b->setStyleSheet(QStringLiteral("background-color: #E0E0E0;"));
    }
    HCTxtReceive = moneyBox(this);
    HCTxtDC = moneyBox(this);
    HCTxtMemo = new QLineEdit(this);
    LimitChars(HCTxtMemo, Receipt::kMemoWidth);
    SetHangulIME(HCTxtMemo, true);
    ChkContinueAdd = new QCheckBox(QStringLiteral("입금 계속 등록하기"), this);
    btnSave = MakeButton(QStringLiteral("저장(F2)"), this);
    btnClose = MakeButton(QStringLiteral("닫기(&C)"), this);
    btnList = MakeButton(QStringLiteral("입금내역"), this);
    btnList->hide();

    auto* g = new QGridLayout;
    auto cap = [this](const char* t) { return MakeBoxCaption(QString::fromUtf8(t), this, 64); };
    g->addWidget(cap(" 입금일자"), 0, 0);
    g->addWidget(txtDate, 0, 1);
    g->addWidget(btnDate, 0, 2);
    g->addWidget(cap("*고객명"), 1, 0);
    g->addWidget(txtClient, 1, 1, 1, 3);
    lblPrev = cap(" 미수금액");
    lblNow = cap(" 잔    액");
    g->addWidget(lblPrev, 2, 0);
    g->addWidget(HCTxtBalancePrev, 2, 1);
    g->addWidget(lblNow, 2, 2);
    g->addWidget(HCTxtBalanceNow, 2, 3);
    g->addWidget(cap("*수 금 액"), 3, 0);
    g->addWidget(HCTxtReceive, 3, 1);
    g->addWidget(cap("D/C"), 3, 2);
    g->addWidget(HCTxtDC, 3, 3);
    g->addWidget(cap(" 메    모"), 4, 0);
    g->addWidget(HCTxtMemo, 4, 1, 1, 3);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ChkContinueAdd);
    bottom->addStretch(1);
    for (auto* b : {btnList, btnSave, btnClose}) bottom->addWidget(b);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(g);
    lay->addLayout(bottom);

    txtDate->setText(today());
    ClearAmounts();

    txtClient->setResolver(&findCustomer);
    txtClient->addNoValidate(btnClose);
    connect(txtClient, &CodeBox::resolved, this, [this](const QString& code) { LoadPrevBalance(code); });
    // The whole receivable is proposed as the amount received.
    connect(HCTxtBalancePrev, &QLineEdit::textChanged, this, [this](const QString& t) {
        HCTxtReceive->setText(t);
        m_putReceive = t;
    });
    for (QLineEdit* b : {HCTxtReceive, HCTxtDC}) {
        connect(b, &QLineEdit::textEdited, this, [b] { FormatNumberBox(b); });
        OnLeave(b, [this] { CalcBalanceAfter(); });
    }
    connect(btnSave, &QPushButton::clicked, this, &ReceiptDialog::save);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnList, &QPushButton::clicked, this, &ReceiptDialog::showList);
    connect(btnDate, &QPushButton::clicked, this, [this] {
        const QString picked = PopupCalendar(txtDate->text(), txtDate);
        if (!picked.isEmpty()) txtDate->setText(picked);
    });
    AddKey(this, Qt::Key_F2, [this] { save(); });
    txtDate->installEventFilter(this);
    CheckDateOnLeave(txtDate, [this] { return checkDate(); }, {btnClose});
    InstallEnterToTab(this, HCTxtReceive);
    InstallEnterToTab(this, HCTxtDC);
    InstallEnterToTab(this, HCTxtMemo);
}

void ReceiptDialog::setMode(int eMode) {
    m_mode = eMode;
    if (eMode == 1) setWindowTitle(QStringLiteral("입금 등록"));
    if (eMode == 2) setWindowTitle(QStringLiteral("입금 수정"));
}

void ReceiptDialog::setClientID(const QString& code) {
    if (code.isEmpty()) return;
    const auto name = Customer::GetClientName(m_db, code);
    txtClient->setResolved(code, name.ok() ? *name : QString());
    LoadPrevBalance(code);
}

void ReceiptDialog::showClientNow(const QString& code) {
    // The amount stays as it was typed (or as the edited receipt holds it): the refused save was
    // no new pick, so no receivable is proposed in its place, and a second 저장 books only a
    // figure somebody put there.
    const QString receive = HCTxtReceive->text(), putReceive = m_putReceive;
    setClientID(code);
    HCTxtReceive->setText(receive);
    m_putReceive = putReceive;
    CalcBalanceAfter();
}

void ReceiptDialog::LoadPrevBalance(const QString& code) {
    HCTxtBalancePrev->setText(QStringLiteral("0"));
    if (code.toLong() < 1) return;
    Customer c;
    c.fldCode = code;
    const auto found = c.Find(m_db);
    if (!found.ok() || !found.value()) return;
    HCTxtBalancePrev->setText(AmountText(c.fldNowBalance()));
    HCTxtBalanceNow->setText(QStringLiteral("0"));
}

void ReceiptDialog::ClearAmounts() {
    HCTxtBalancePrev->setText(QStringLiteral("0"));
    HCTxtReceive->setText(QStringLiteral("0"));
    HCTxtDC->setText(QStringLiteral("0"));
    HCTxtMemo->clear();
}

void ReceiptDialog::CalcBalanceAfter() {
    const std::optional<Currency> prev = BoxMoneyValue(HCTxtBalancePrev->text()),
                                  amount = BoxMoneyValue(HCTxtReceive->text()), dc = BoxMoneyValue(HCTxtDC->text());
    // A box that holds no figure is named by the save; the preview shows nothing for it.
    if (!prev || !amount || !dc) {
        HCTxtBalanceNow->clear();
        return;
    }
    const std::optional<Currency> after = BalanceAfterReceipt(*prev, *amount, *dc);
    HCTxtBalanceNow->setText(after ? AmountText(*after) : QString());
    // An edit hides the balances: what they would show is no receivable of this receipt.
    if (!after && HCTxtBalanceNow->isVisibleTo(this)) MsgWarn(BalanceRangeText(), QString());
}

bool ReceiptDialog::setCCode(long code, const std::optional<ReceiptRow>& shown) {
    ChkContinueAdd->setChecked(false);
    ChkContinueAdd->hide();
    for (QWidget* w : {static_cast<QWidget*>(HCTxtBalancePrev), static_cast<QWidget*>(HCTxtBalanceNow),
                       static_cast<QWidget*>(lblPrev), static_cast<QWidget*>(lblNow)})
        w->hide();
    m_rec.fldCode = code;
    const Outcome<bool> found = m_rec.Find(m_db);
    if (!ShowResult(found)) return false;
    // Gone from under its key, or another receipt stands there: an empty or foreign receipt is no
    // edit of the one listed.
    if (!found.value() || (shown && !StandsAsShown(m_rec, *shown))) {
        ShowRefusal(Refused(found.value() ? Refusal::RowChanged : Refusal::ReceiptGone, QString::number(code)));
        m_changedElsewhere = true;
        return false;
    }
    // Another program's figure past the money range: no box takes it, and no edit replaces what
    // the dialog could not show.
    if (m_rec.pastRange) {
        MsgInfo(TotalRangeText(), QString());
        return false;
    }
    m_loaded = RowOfReceipt(m_rec);
    txtDate->setText(m_rec.fldReceiveDate);
    setClientID(m_rec.fldClientCode);
    HCTxtReceive->setText(AmountText(m_rec.fldAmount));
    HCTxtDC->setText(AmountText(m_rec.fldDC));
    m_putReceive = HCTxtReceive->text();
    m_putDC = HCTxtDC->text();
    HCTxtMemo->setText(m_rec.fldMemo);
    return true;
}

bool ReceiptDialog::checkDate() {
    if (QDate::fromString(txtDate->text(), QStringLiteral("yyyy-MM-dd")).isValid()) return true;
    MsgInfo(RefusalText(Refused(Refusal::BadDate)), QString());
    txtDate->setFocus();
    return false;
}

void ReceiptDialog::save() {
    if (!txtClient->checkPendingLeave()) return;
    if (CheckRequired(txtClient, QStringLiteral("고객명"))) return;
    // A name typed but never looked up is no customer: the receipt would lower no receivable.
    if (txtClient->code().isEmpty()) {
        ShowRefusal(Refused(Refusal::NoClient));
        txtClient->setFocus();
        return;
    }
    if (!checkDate()) return;
    // A figure past the range is refused naming the range, not taken for an empty box. A typed
    // figure takes no more decimals than the setting; a stored figure the dialog put in (the
    // receivable proposed, the receipt edited) and left as it was is taken whatever its decimals.
    const auto amount =
        CheckMoneyBox(HCTxtReceive, QStringLiteral("수금액"), MoneyBoxDecimals(HCTxtReceive->text(), m_putReceive));
    if (!amount) return;
    const auto dc = CheckMoneyBox(HCTxtDC, QStringLiteral("D/C"), MoneyBoxDecimals(HCTxtDC->text(), m_putDC));
    if (!dc) return;
    if (*amount == Currency() && *dc == Currency()) {
        MsgInfo(QStringLiteral("수금액이 입력되지 않았습니다."), QString());
        HCTxtReceive->setFocus();
        return;
    }
    m_rec.fldReceiveDate = txtDate->text();
    m_rec.fldAmount = *amount;
    m_rec.fldDC = *dc;
    m_rec.fldMemo = HCTxtMemo->text();
    // The customer as the box shows it: a code given to another customer since is refused.
    const Picked client{txtClient->code(), txtClient->pickedName()};
    const DoneResult saved = m_rec.Save(m_db, client, m_mode == 1, m_mode == 1 ? std::nullopt : m_loaded);
    if (!ShowResult(saved)) {
        // Nothing was stored: the box shows whoever holds the code now, for the user to check.
        if (saved.refused() && saved.refusal().reason == Refusal::ClientChanged) {
            showClientNow(client.code);
            return;
        }
        // The receipt loaded is gone from under its key: nothing here can be saved any more.
        if (saved.refused() && ListedRowGone(saved.refusal().reason)) {
            m_changedElsewhere = true;
            reject();
        }
        return;
    }
    if (m_mode != 1) m_loaded = RowOfReceipt(m_rec);
    if (m_sink) m_sink->LinkUpdateReceive(m_rec, NamePart(txtClient->text()), m_mode == 1);
    ShowFloatMsg(QStringLiteral("자료가 저장되었습니다."), 500, 1, kFloatCyan);
    if (!ChkContinueAdd->isChecked()) {
        accept();
        return;
    }
    ClearAmounts();
    // The customer stays for the next receipt: its receivable as this one left it, read now that
    // the save's transaction has ended. No amount is proposed: that comes with a pick.
    LoadPrevBalance(txtClient->code());
    // The balance shown proposes itself as the amount; after a save the amount starts at 0.
    HCTxtReceive->setText(QStringLiteral("0"));
    m_putReceive = HCTxtReceive->text();
    CalcBalanceAfter();
    txtClient->setFocus();
}

void ReceiptDialog::showList() {
    hide();
    RunListModal(parentWidget(), [this](QWidget* parent) { return new ReceiptListWindow(m_db, parent); });
    done(QDialog::Rejected);
}

void ReceiptDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    QWidget* first = txtClient->text().isEmpty() ? static_cast<QWidget*>(txtClient) : HCTxtReceive;
    QTimer::singleShot(0, first, [first] { first->setFocus(); });
}

bool ReceiptDialog::eventFilter(QObject* o, QEvent* e) {
    if (o == txtDate) {
        if (e->type() == QEvent::FocusIn) SelectAllText(txtDate);
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (isEnterKey(key) || key == Qt::Key_Down || key == Qt::Key_Up) {
                if (key == Qt::Key_Up || checkDate()) EnterToTab(key, txtDate);
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

// ------------------------------------------------------------------ list

ReceiptListWindow::ReceiptListWindow(sql::Database& db, QWidget* parent)
    : EntryListWindow(ListWindow::Layout{.objectName = QString::fromLatin1(kFormName),
                                         .title = QStringLiteral("수금현황"),
                                         .size = QSize(TwipsToPixelsX(15210), TwipsToPixelsY(8820)),
                                         .framedPanel = false,
                                         .viewCaption = QStringLiteral("검색(&S)")},
                      {{"", "입금일자", "고객명", "입금액", "할인금액", "메모"}, QStringLiteral("수금자료"),
                       QStringLiteral("수금삭제")},
                      parent),
      m_db(db) {
    txtClient = new CodeBox(pnlSearch);
    SetHangulIME(txtClient, true);
    txtClient->setResolver(&findCustomer);
    txtClient->addNoValidate(btnClose);
    setPartyBox(MakeBoxCaption(QStringLiteral("고객명"), pnlSearch), txtClient, 1);
}

std::optional<std::vector<EntryListWindow::Entry>> ReceiptListWindow::loadEntries() {
    const auto rows = LoadReceiptRows(m_db, dateBar->text(0), dateBar->text(1), txtClient->code());
    if (!ShowResult(rows)) return std::nullopt;
    std::vector<Entry> out;
    out.reserve(rows->size());
    m_shown.clear();
    for (const ReceiptRow& r : *rows) {
        out.push_back({r.code, r.date, r.clientName, r.asStored ? r.asStored->first : r.amount,
                       r.asStored ? r.asStored->second : r.dc, r.memo});
        m_shown[r.code] = r;
    }
    return out;
}

void ReceiptListWindow::LinkUpdateReceive(const Receipt& r, const QString& clientName, bool bAdd) {
    m_shown[r.fldCode] = RowOfReceipt(r, clientName);
    putEntry({r.fldCode, r.fldReceiveDate, clientName, r.fldAmount, r.fldDC, r.fldMemo}, bAdd);
}

ReceiptRow ReceiptListWindow::shownRow(long code) const {
    const auto it = m_shown.find(code);
    if (it != m_shown.end()) return it->second;
    ReceiptRow none;
    none.code = code;
    return none;
}

void ReceiptListWindow::ActionAdd() {
    ReceiptDialog dlg(m_db, this);
    dlg.setMode(1);
    dlg.ChkContinueAdd->setChecked(true);
    dlg.setCallForm(this);
    runModal(dlg);
    spList->setFocus();
}

void ReceiptListWindow::editEntry(long code) {
    ReceiptDialog dlg(m_db, this);
    dlg.setMode(2);
    // A receipt no longer as the list shows it is not opened; the list is read again.
    if (!dlg.setCCode(code, shownRow(code))) {
        if (dlg.changedElsewhere()) RefreshSheet();
        return;
    }
    dlg.setCallForm(this);
    runModal(dlg);
    if (dlg.changedElsewhere()) RefreshSheet();
}

bool ReceiptListWindow::deleteEntry(long code) {
    Receipt r;
    r.fldCode = code;
    const DoneResult done = r.Delete(m_db, shownRow(code));
    if (ShowResult(done)) {
        m_shown.erase(code);
        return true;
    }
    if (done.refused() && ListedRowGone(done.refusal().reason)) RefreshSheet();
    return false;
}

}  // namespace pel::credit
