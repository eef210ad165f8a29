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
#include "common/FormHelpers.h"
#include "common/GridHelpers.h"
#include "common/ListWindow.h"
#include "common/Messages.h"
#include "common/InputChecks.h"
#include "credit/CreditMessages.h"
#include "credit/Customer.h"
#include "platform/ModalRunner.h"
#include "platform/Services.h"
#include "platform/Spread.h"
#include "products/CodeBox.h"
#include "products/LookupDriver.h"

namespace pel::credit {

namespace {
QPushButton* button(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setAutoDefault(false);
    return b;
}
QLineEdit* moneyBox(QWidget* parent) {
    auto* b = new QLineEdit(QStringLiteral("0"), parent);
    b->setAlignment(Qt::AlignRight);
    return b;
}
Currency boxMoney(const QLineEdit* b) { return ParseMoney(b->text().trimmed()).value_or(Currency()); }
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
    btnDate = button(QStringLiteral("..."), this);
    txtClient = new CodeBox(this);
    SetHangulIME(txtClient, true);
    HCTxtBalancePrev = moneyBox(this);
    HCTxtBalanceNow = moneyBox(this);
    for (QLineEdit* b : {HCTxtBalancePrev, HCTxtBalanceNow}) {
        b->setReadOnly(true);
        b->setEnabled(false);
        b->setStyleSheet(QStringLiteral("background-color: #E0E0E0;"));
    }
    HCTxtReceive = moneyBox(this);
    HCTxtDC = moneyBox(this);
    HCTxtMemo = new QLineEdit(this);
    HCTxtMemo->setMaxLength(CReceive::kMemoWidth);
    SetHangulIME(HCTxtMemo, true);
    ChkContinueAdd = new QCheckBox(QStringLiteral("입금 계속 등록하기"), this);
    btnSave = button(QStringLiteral("저장(F2)"), this);
    btnClose = button(QStringLiteral("닫기(&C)"), this);
    btnList = button(QStringLiteral("입금내역"), this);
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
    connect(HCTxtBalancePrev, &QLineEdit::textChanged, this, [this](const QString& t) { HCTxtReceive->setText(t); });
    for (QLineEdit* b : {HCTxtReceive, HCTxtDC}) {
        connect(b, &QLineEdit::textEdited, this, [b] { FormatNumberBox(b); });
        connect(b, &QLineEdit::editingFinished, this, [this, b] {
            if (b->isModified()) CalcBalanceAfter();
            b->setModified(false);
        });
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
    const auto name = CClient4Sale::GetClientName(m_db, code);
    txtClient->setResolved(code, name.ok() ? *name : QString());
    LoadPrevBalance(code);
}

void ReceiptDialog::LoadPrevBalance(const QString& code) {
    HCTxtBalancePrev->setText(QStringLiteral("0"));
    if (AmountValue(code) < 1) return;
    CClient4Sale c;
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
    const Currency after = boxMoney(HCTxtBalancePrev) - (boxMoney(HCTxtReceive) + boxMoney(HCTxtDC));
    HCTxtBalanceNow->setText(AmountText(after));
}

void ReceiptDialog::setCCode(long code) {
    ChkContinueAdd->setChecked(false);
    ChkContinueAdd->hide();
    for (QWidget* w : {static_cast<QWidget*>(HCTxtBalancePrev), static_cast<QWidget*>(HCTxtBalanceNow),
                       static_cast<QWidget*>(lblPrev), static_cast<QWidget*>(lblNow)})
        w->hide();
    m_rec.fldCode = code;
    const auto found = m_rec.Find(m_db);
    if (!found.ok()) {
        ShowFailure(found.failure());
        return;
    }
    if (!found.value()) return;
    txtDate->setText(m_rec.fldReceiveDate);
    setClientID(m_rec.fldClientCode);
    HCTxtReceive->setText(AmountText(m_rec.fldAmount));
    HCTxtDC->setText(AmountText(m_rec.fldDC));
    HCTxtMemo->setText(m_rec.fldMemo);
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
    const auto amount = ParseMoney(HCTxtReceive->text().trimmed().isEmpty() ? QStringLiteral("0") : HCTxtReceive->text().trimmed());
    const auto dc = ParseMoney(HCTxtDC->text().trimmed().isEmpty() ? QStringLiteral("0") : HCTxtDC->text().trimmed());
    if (!amount || !dc || (*amount == Currency() && *dc == Currency())) {
        MsgInfo(QStringLiteral("수금액이 입력되지 않았습니다."), QString());
        HCTxtReceive->setFocus();
        return;
    }
    m_rec.fldReceiveDate = txtDate->text();
    m_rec.fldClientCode = txtClient->code();
    m_rec.fldAmount = *amount;
    m_rec.fldDC = *dc;
    m_rec.fldMemo = HCTxtMemo->text();
    if (!ShowResult(m_rec.Save(m_db, m_mode == 1))) return;
    if (m_sink) m_sink->LinkUpdateReceive(m_rec, NamePart(txtClient->text()), m_mode == 1);
    ShowFloatMsg(QStringLiteral("자료가 저장되었습니다."), 500, 1, kFloatCyan);
    if (!ChkContinueAdd->isChecked()) {
        accept();
        return;
    }
    ClearAmounts();
    txtClient->setFocus();
}

void ReceiptDialog::showList() {
    hide();
    QDialog frame(parentWidget());
    frame.setWindowTitle(QStringLiteral("수금현황"));
    auto* list = new ReceiptListWindow(m_db, &frame);
    list->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* lay = new QVBoxLayout(&frame);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(list);
    connect(list->btnClose, &QPushButton::clicked, &frame, &QDialog::accept);
    frame.resize(list->size());
    runModal(frame);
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

ReceiptListWindow::ReceiptListWindow(sql::Database& db, QWidget* parent) : QWidget(parent), m_db(db) {
    setObjectName(QString::fromLatin1(kFormName));
    setWindowTitle(QStringLiteral("수금현황"));
    setAttribute(Qt::WA_DeleteOnClose);
    txtClient = new CodeBox(this);
    SetHangulIME(txtClient, true);
    dateBar = new DateRangeBar(this);
    dateBar->setOwnF5(false);
    btnView = button(QStringLiteral("검색(&S)"), this);
    btnAdd = button(QStringLiteral("추가(F2)"), this);
    btnEdit = button(QStringLiteral("수정(F3)"), this);
    btnDelete = button(QStringLiteral("삭제(F4)"), this);
    btnClose = button(QStringLiteral("닫기(&C)"), this);
    spList = new Spread(this);
    auto* top = new QHBoxLayout;
    top->addWidget(MakeBoxCaption(QStringLiteral("고객명"), this));
    top->addWidget(txtClient, 1);
    top->addWidget(MakeBoxCaption(QStringLiteral("검색일자"), this));
    top->addWidget(dateBar);
    for (auto* b : {btnView, btnAdd, btnEdit, btnDelete, btnClose}) top->addWidget(b);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(spList, 1);
    resize(TwipsToPixelsX(15210), TwipsToPixelsY(8820));

    InitDateCell(*dateBar->spDate(0), false);
    InitDateCell(*dateBar->spDate(1), false);
    CommonSpreadDesign(*spList, {.listMode = true, .clearRows = true, .userColAction = true, .rowMode = true, .oddEven = true});
    SetListColumns(*spList, {"", "입금일자", "고객명", "입금액", "할인금액", "메모"}, {0, 12.62, 32, 14.62, 14.87, 49.12});
    SpreadIntegerCol(*spList, cDc);
    SpreadIntegerCol(*spList, cAmount);

    txtClient->setResolver(&findCustomer);
    txtClient->addNoValidate(btnClose);
    connect(btnView, &QPushButton::clicked, this, &ReceiptListWindow::RefreshSheet);
    connect(btnAdd, &QPushButton::clicked, this, &ReceiptListWindow::ActionAdd);
    connect(btnEdit, &QPushButton::clicked, this, &ReceiptListWindow::ActionEdit);
    connect(btnDelete, &QPushButton::clicked, this, &ReceiptListWindow::ActionDelete);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    AddKey(this, Qt::Key_F2, [this] { ActionAdd(); });
    AddKey(this, Qt::Key_F3, [this] { ActionEdit(); });
    AddKey(this, Qt::Key_F4, [this] { ActionDelete(); });
    AddKey(this, Qt::Key_F5, [this] { RefreshSheet(); });
    connect(spList, &Spread::dblClick, this, [this](int, int row) {
        if (row > 0) ActionEdit();
    });
    connect(spList, &Spread::keyDown, this, [this](int& key, Qt::KeyboardModifiers) {
        if (isEnterKey(key) && spList->ActiveRow() >= 1) {
            key = 0;
            ActionEdit();
        }
    });
}

void ReceiptListWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (m_activated) return;
    m_activated = true;
    QTimer::singleShot(0, this, [this] { RefreshSheet(); });
}

void ReceiptListWindow::SetTotalFormulas() {
    SetSumFormula(*spList, cAmount);
    SetSumFormula(*spList, cDc);
}

void ReceiptListWindow::RefreshSheet() {
    const BusyCursor busy;
    spList->setMaxRows(0);
    const auto rows = LoadReceiptRows(m_db, dateBar->text(0), dateBar->text(1), txtClient->code());
    if (!ShowResult(rows)) return;
    FillListRows(*spList, *rows, [&](int r, const ReceiptRow& c) {
        SetRowTexts(*spList, r, cCode,
                    {QString::number(c.code), c.date, c.clientName, c.amount.toPlainString(), c.dc.toPlainString(), c.memo});
    });
    AddTotalRow(*spList, cDate, true);
    SetTotalFormulas();
}

long ReceiptListWindow::GetRowCode() const {
    const int row = spList->ActiveRow();
    if (spList->MaxRows() <= 1 || row < 1 || row >= spList->MaxRows()) return 0;
    return static_cast<long>(AmountValue(spList->GetText(cCode, row)));
}

void ReceiptListWindow::LinkUpdateReceive(const CReceive& r, const QString& clientName, bool bAdd) {
    int row = spList->ActiveRow();
    if (bAdd) {
        // A new row just above the totals row, which keeps summing every receipt above it.
        const int totals = spList->MaxRows();
        spList->InsertRowsBefore({std::max(totals, 1)});
        row = std::max(totals, 1);
        if (totals < 1) AddTotalRow(*spList, cDate, true);
        SetTotalFormulas();
    }
    if (row < 1) return;
    SetRowTexts(*spList, row, cCode,
                {QString::number(r.fldCode), r.fldReceiveDate, clientName, r.fldAmount.toPlainString(),
                 r.fldDC.toPlainString(), r.fldMemo});
    SpreadGotoCell(*spList, std::max<int>(cDate, spList->ActiveCol()), row);
}

void ReceiptListWindow::ActionAdd() {
    ReceiptDialog dlg(m_db, this);
    dlg.setMode(1);
    dlg.ChkContinueAdd->setChecked(true);
    dlg.setCallForm(this);
    runModal(dlg);
    spList->setFocus();
}

void ReceiptListWindow::ActionEdit() {
    const long code = GetRowCode();
    if (code == 0) {
        MsgInfo(QStringLiteral("수정할 수금자료를 선택하세요."), QString());
    } else {
        ReceiptDialog dlg(m_db, this);
        dlg.setMode(2);
        dlg.setCCode(code);
        dlg.setCallForm(this);
        runModal(dlg);
    }
    spList->setFocus();
}

void ReceiptListWindow::ActionDelete() {
    const long code = GetRowCode();
    if (code == 0) {
        MsgInfo(QStringLiteral("삭제할 수금자료를 선택하세요."), QString());
        spList->setFocus();
        return;
    }
    if (MsgYesNo(QStringLiteral("선택된 수금자료를 정말로 삭제 하시겠습니까?"), QStringLiteral("수금삭제"), true) != vbYes) {
        spList->setFocus();
        return;
    }
    CReceive r;
    r.fldCode = code;
    if (ShowResult(r.Delete(m_db))) {
        SpreadDeleteRow(*spList, -2, true, true);
        SetTotalFormulas();
    }
    spList->setFocus();
}

}  // namespace pel::credit
