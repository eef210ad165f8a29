#include "purchase/PaymentDialog.h"

#include <QCheckBox>
#include <QDate>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "common/DateWidgets.h"
#include "common/FormHelpers.h"
#include "common/Messages.h"
#include "common/InputChecks.h"
#include "platform/Services.h"
#include "platform/TextLimit.h"
#include "common/CodeBox.h"
#include "common/LookupDriver.h"
#include "purchase/PurchaseMessages.h"

namespace pel::purchase {

namespace {
QString today() { return clock().now().date().toString(QStringLiteral("yyyy-MM-dd")); }
// A payable as stored, as the receipt dialog shows a receivable: a fraction is never rounded away,
// so the payment proposed from it pays it whole.
QString moneyText(Currency v) { return ExactMoneyText(v); }

QFrame* rule(QWidget* parent) {
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

QLabel* panelLabel(const QString& caption, QWidget* parent) {
    auto* l = new QLabel(caption, parent);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Raised);
    l->setMinimumWidth(80);
    return l;
}
}  // namespace

PaymentDialog::PaymentDialog(sql::Database& db, QWidget* parent) : QDialog(parent), m_db(db) {
    setObjectName(QString::fromLatin1(kFormName));
    setWindowTitle(QStringLiteral("출금등록"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setProperty(kStartUpPositionProperty, static_cast<int>(StartUpPosition::CenterOwner));

    ChkContinueAdd = new QCheckBox(QStringLiteral("출금 계속 등록하기"), this);
    txtDate = new QLineEdit(this);
    txtDate->setInputMask(QStringLiteral("9999-99-99;_"));
    btnDate = new QPushButton(QStringLiteral("..."), this);
    btnDate->setFixedWidth(28);
    btnDate->setFocusPolicy(Qt::NoFocus);
    txtClient = new CodeBox(this);
    QFont clientFont(QStringLiteral("굴림"));
    clientFont.setPointSizeF(9.75);
    txtClient->setFont(clientFont);
    txtClient->setResolver([](QString& text, QString* code) {
        return SearchTrader(text, false, true, code, TypedText::SearchAsTyped);
    });

    auto numberBox = [this] {
        auto* b = new QLineEdit(this);
        b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        b->setText(QStringLiteral("0"));
        connect(b, &QLineEdit::textEdited, b, [b] { FormatNumberBox(b); });
        return b;
    };
    HCTxtBalancePrev = numberBox();
    HCTxtBalanceNow = numberBox();
    HCTxtPayment = numberBox();
    HCTxtDC = numberBox();
    for (QLineEdit* b : {HCTxtBalancePrev, HCTxtBalanceNow}) {
        MakeFigureOnly(b);
        b->setStyleSheet(QStringLiteral("QLineEdit { background: #E0E0E0; }"));
    }
    HCTxtMemo = new QLineEdit(this);
    LimitChars(HCTxtMemo, 50);
    SetHangulIME(HCTxtMemo, true);

    btnList = new QPushButton(QStringLiteral("출금내역"), this);
    btnList->hide();
    btnSave = new QPushButton(QStringLiteral("저장(F2)"), this);
    btnClose = new QPushButton(QStringLiteral("닫기(&C)"), this);
    for (QPushButton* b : {btnList, btnSave, btnClose, btnDate}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    txtClient->addNoValidate(btnClose);

    auto* grid = new QGridLayout;
    grid->addWidget(panelLabel(QStringLiteral(" 출금일자"), this), 0, 0);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(txtDate);
    dateRow->addWidget(btnDate);
    dateRow->addStretch();
    grid->addLayout(dateRow, 0, 1, 1, 3);
    grid->addWidget(panelLabel(QStringLiteral("*매입처명"), this), 1, 0);
    grid->addWidget(txtClient, 1, 1, 1, 3);
    grid->addWidget(rule(this), 2, 0, 1, 4);
    m_prevLabel = panelLabel(QStringLiteral(" 미지불액"), this);
    m_nowLabel = panelLabel(QStringLiteral(" 잔    액"), this);
    grid->addWidget(m_prevLabel, 3, 0);
    grid->addWidget(HCTxtBalancePrev, 3, 1);
    grid->addWidget(m_nowLabel, 3, 2);
    grid->addWidget(HCTxtBalanceNow, 3, 3);
    grid->addWidget(panelLabel(QStringLiteral("*지 불 액"), this), 4, 0);
    grid->addWidget(HCTxtPayment, 4, 1);
    grid->addWidget(panelLabel(QStringLiteral("D/C"), this), 4, 2);
    grid->addWidget(HCTxtDC, 4, 3);
    grid->addWidget(rule(this), 5, 0, 1, 4);
    grid->addWidget(panelLabel(QStringLiteral(" 메    모"), this), 6, 0);
    grid->addWidget(HCTxtMemo, 6, 1, 1, 3);
    grid->addWidget(rule(this), 7, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnList);
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);

    auto* top = new QVBoxLayout(this);
    top->addWidget(ChkContinueAdd);
    top->addLayout(grid);
    top->addLayout(buttons);
    setFixedSize(460, sizeHint().height());

    // Tab order top to bottom.
    setTabOrder(txtDate, txtClient);
    setTabOrder(txtClient, HCTxtPayment);
    setTabOrder(HCTxtPayment, HCTxtDC);
    setTabOrder(HCTxtDC, HCTxtMemo);
    setTabOrder(HCTxtMemo, btnSave);
    setTabOrder(btnSave, btnClose);

    // Whenever the payable is shown, paying all of it is proposed.
    connect(HCTxtBalancePrev, &QLineEdit::textChanged, this, [this](const QString& t) {
        HCTxtPayment->setText(t);
        m_loadedPayment = t;
    });
    connect(txtClient, &CodeBox::resolved, this, [this](const QString& code) { LoadSupplierBalance(code); });
    connect(btnDate, &QPushButton::clicked, this, [this] {
        const QString picked = PopupCalendar(txtDate->text(), txtDate);
        if (!picked.isEmpty()) txtDate->setText(picked);
    });
    connect(btnSave, &QPushButton::clicked, this, [this] { Save(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnList, &QPushButton::clicked, this, [this] { openHistory(); });
    AddKey(this, Qt::Key_F2, [this] { Save(); });

    for (QLineEdit* b : {txtDate, HCTxtPayment, HCTxtDC, static_cast<QLineEdit*>(HCTxtMemo)}) {
        InstallEnterToTab(this, b);
        b->installEventFilter(this);
    }
    for (QLineEdit* b : {HCTxtPayment, HCTxtDC}) OnLeave(b, [this] { CalcBalanceNow(); });
    // Leaving for 닫기 runs no check.
    CheckDateOnLeave(txtDate, [this] { return checkDate(); }, {btnClose});

    txtDate->setText(today());
    ClearInput();
}

void PaymentDialog::setClientID(const QString& code) {
    if (code.isEmpty()) return;
    const auto s = ReadSupplierBalance(m_db, code);
    if (!s) ShowDbFailure(s.failure());
    const QString name = s && s->has_value() ? (*s)->name : QString();
    // The box keeps the code apart from the shown text; resolved() loads the payable.
    txtClient->setResolved(code, name);
}

void PaymentDialog::setMode(int mode) {
    m_mode = mode;
    if (mode == 1) setWindowTitle(QStringLiteral("출금 등록"));
    if (mode == 2) setWindowTitle(QStringLiteral("출금 수정"));
}

bool PaymentDialog::setCCode(int code, const std::optional<PaymentRow>& shown) {
    ChkContinueAdd->hide();
    ChkContinueAdd->setChecked(false);
    for (QWidget* w : {static_cast<QWidget*>(HCTxtBalancePrev), static_cast<QWidget*>(HCTxtBalanceNow),
                       static_cast<QWidget*>(m_prevLabel), static_cast<QWidget*>(m_nowLabel)})
        w->hide();
    m_payment.fldCode = code;
    const Outcome<bool> found = m_payment.Find(m_db);
    if (!ShowResult(PurchaseAction::FindPayment, found)) return false;
    // Gone from under its key, or another payment stands there: an empty or foreign payment is no
    // correction of the one listed.
    if (!found.value() || (shown && !StandsAsShown(m_payment, *shown))) {
        ShowRefusal(PurchaseAction::FindPayment,
                    Refused{found.value() ? Refusal::RowChanged : Refusal::PaymentGone, QString::number(code)});
        m_changedElsewhere = true;
        return false;
    }
    // Another program's figure past the money range: no box takes it, and no correction replaces
    // what the dialog could not show.
    if (m_payment.pastRange) {
        MsgInfo(TotalRangeText(), QString());
        return false;
    }
    m_loaded = RowOfPayment(m_payment);
    txtDate->setText(m_payment.fldPaymentDate);
    setClientID(m_payment.fldClientCode);
    // The figures as stored, as the receipt edit shows them: saved unchanged they stay unchanged.
    HCTxtPayment->setText(ExactMoneyText(m_payment.fldAmount));
    HCTxtDC->setText(ExactMoneyText(m_payment.fldDC));
    m_loadedPayment = HCTxtPayment->text();
    m_loadedDC = HCTxtDC->text();
    HCTxtMemo->setText(m_payment.fldMemo);
    return true;
}

QString PaymentDialog::supplierCode() const {
    // A picked supplier's code; a "code name" text put in by the program counts by its code part.
    return txtClient->code();
}

Picked PaymentDialog::pickedSupplier() const { return Picked{txtClient->code(), txtClient->pickedName()}; }

void PaymentDialog::showSupplierNow(const QString& code) {
    const QString payment = HCTxtPayment->text(), dc = HCTxtDC->text();
    const QString loadedPayment = m_loadedPayment;
    const auto s = ReadSupplierBalance(m_db, code);
    if (!s) ShowDbFailure(s.failure());
    if (s && s->has_value()) {
        txtClient->setResolved(code, (*s)->name);  // loads its payable
    } else {
        txtClient->clearResolved();
        HCTxtBalancePrev->setText(QStringLiteral("0"));
    }
    HCTxtPayment->setText(payment);
    HCTxtDC->setText(dc);
    m_loadedPayment = loadedPayment;
    CalcBalanceNow();
    txtClient->setFocus();
    txtClient->selectAll();
}

void PaymentDialog::ClearInput() {
    HCTxtBalancePrev->setText(QStringLiteral("0"));
    HCTxtPayment->setText(QStringLiteral("0"));
    HCTxtDC->setText(QStringLiteral("0"));
    HCTxtMemo->clear();
}

void PaymentDialog::LoadSupplierBalance(const QString& code) {
    HCTxtBalancePrev->setText(QStringLiteral("0"));
    bool number = false;
    const long long n = code.toLongLong(&number);
    if (!number || n < 1) return;
    const auto s = ReadSupplierBalance(m_db, code);
    if (!s) {
        ShowDbFailure(s.failure());
        return;
    }
    if (!s->has_value()) return;
    HCTxtBalancePrev->setText(moneyText((*s)->nowBalance));
    HCTxtBalanceNow->setText(QStringLiteral("0"));
}

void PaymentDialog::CalcBalanceNow() {
    const std::optional<Currency> prev = BoxMoneyValue(HCTxtBalancePrev->text()),
                                  pay = BoxMoneyValue(HCTxtPayment->text()), dc = BoxMoneyValue(HCTxtDC->text());
    // A box that holds no figure is named by the save; the preview shows nothing for it.
    if (!prev || !pay || !dc) {
        HCTxtBalanceNow->clear();
        return;
    }
    const std::optional<Currency> after = PayableAfterPayment(*prev, *pay, *dc);
    HCTxtBalanceNow->setText(after ? moneyText(*after) : QString());
    // An edit hides the balances: what they would show is no payable of this payment.
    if (!after && HCTxtBalanceNow->isVisibleTo(this)) MsgWarn(BalanceRangeText());
}

bool PaymentDialog::checkDate() {
    const QString t = txtDate->text();
    if (QDate::fromString(t, QStringLiteral("yyyy-MM-dd")).isValid()) return true;
    MsgInfo(QStringLiteral("잘못된 날짜 형식입니다.\r\n정확한 날짜 형식을 입력하세요."));
    txtDate->setFocus(Qt::OtherFocusReason);
    txtDate->selectAll();
    return false;
}

bool PaymentDialog::Save() {
    // Whatever saved it (button, F2 from any box), the date is checked here too.
    if (!checkDate()) return false;
    if (!txtClient->checkPendingLeave()) return false;
    if (CheckRequired(txtClient, QStringLiteral("고객명"), false)) return false;
    // A figure typed takes no more decimals than the setting; one loaded (the payable proposed, the
    // payment edited) and left as it was is the stored figure, whatever its decimals.
    const std::optional<Currency> pay = CheckMoneyBox(HCTxtPayment, QStringLiteral("지불액"),
                                                      MoneyBoxDecimals(HCTxtPayment->text(), m_loadedPayment));
    if (!pay) return false;
    const std::optional<Currency> dc =
        CheckMoneyBox(HCTxtDC, QStringLiteral("D/C"), MoneyBoxDecimals(HCTxtDC->text(), m_loadedDC));
    if (!dc) return false;
    if (*pay == Currency() && *dc == Currency()) {
        MsgInfo(QStringLiteral("지불액이 입력되지 않았습니다."), QString());
        HCTxtPayment->setFocus();
        return false;
    }
    m_payment.fldPaymentDate = txtDate->text();
    m_payment.fldAmount = *pay;
    m_payment.fldDC = *dc;
    m_payment.fldMemo = HCTxtMemo->text();
    const Picked supplier = pickedSupplier();
    const DoneResult saved = m_payment.Save(m_db, m_mode == 1, supplier, m_mode == 1 ? std::nullopt : m_loaded);
    if (!ShowResult(PurchaseAction::SavePayment, saved)) {
        const Refusal why = saved.refused() ? saved.refusal().reason : Refusal::NoPaymentCode;
        if (saved.refused() && ListedRowGone(why)) {
            // The payment loaded is gone from under its key: nothing here can be saved any more.
            m_changedElsewhere = true;
            reject();
        } else if (saved.refused() && (why == Refusal::SupplierChanged || why == Refusal::SupplierGone)) {
            // Another supplier holds the code now, or nobody does: shown, nothing booked.
            showSupplierNow(supplier.code);
        }
        return false;
    }
    if (m_mode != 1) m_loaded = RowOfPayment(m_payment);

    if (m_callForm) m_callForm->LinkUpdatePayment(m_payment, supplier.name, m_mode == 1);
    ShowFloatMsg(QStringLiteral("자료가 저장되었습니다."), 500, 1, kFloatCyan);
    if (ChkContinueAdd->isChecked()) {
        ClearInput();
        // The payable changed with this payment: show what is left now.
        LoadSupplierBalance(supplierCode());
        txtClient->setFocus();
        txtClient->selectAll();
    } else {
        accept();
    }
    return true;
}

void PaymentDialog::openHistory() {
    if (!m_historyOpener) return;
    hide();
    m_historyOpener(parentWidget());
    reject();
}

void PaymentDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    QTimer::singleShot(0, this, [this] {
        if (txtClient->text().isEmpty())
            txtClient->setFocus();
        else
            HCTxtPayment->setFocus();
    });
}

bool PaymentDialog::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusIn && o != txtClient) SelectAllText(static_cast<QWidget*>(o));
    return QDialog::eventFilter(o, e);
}

}  // namespace pel::purchase
