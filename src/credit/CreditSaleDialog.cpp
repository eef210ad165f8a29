#include "credit/CreditSaleDialog.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/AppState.h"
#include "common/FormHelpers.h"
#include "common/ListWindow.h"
#include "common/Messages.h"
#include "common/InputChecks.h"
#include "credit/CreditDb.h"
#include "credit/CreditHandOff.h"
#include "credit/CreditMessages.h"
#include "credit/CustomerScreens.h"
#include "platform/ModalRunner.h"
#include "platform/Services.h"
#include "platform/TextLimit.h"
#include "common/CodeBox.h"
#include "common/DbMessages.h"
#include "credit/Customer.h"
#include "common/LookupDriver.h"
#include "tables/Keypad.h"

namespace pel::credit {

CreditSaleDialog::CreditSaleDialog(sql::Database& db, QWidget* parent) : QDialog(parent), m_db(db) {
    setObjectName(QString::fromLatin1(kFormName));
    setWindowTitle(QStringLiteral("외상 등록"));
    setProperty(kStartUpPositionProperty, static_cast<int>(StartUpPosition::CenterOwner));

    HCTxtName = new CodeBox(this);
    LimitChars(HCTxtName, 40);
    SetHangulIME(HCTxtName, true);
    cmdFindClient = new QPushButton(QStringLiteral("고객찾기"), this);
    HCTxtDetail = new QLineEdit(this);
    LimitChars(HCTxtDetail, CreditWidths::DetailBytes);
    HCTxtAmount = new QLineEdit(QStringLiteral("0"), this);
    HCTxtAmount->setAlignment(Qt::AlignRight);
    HCTxtMemo = new QLineEdit(this);
    LimitChars(HCTxtMemo, CreditWidths::Bigo);
    SetHangulIME(HCTxtMemo, true);
    btnSave = new QPushButton(QStringLiteral("저장(&S)"), this);
    btnClose = new QPushButton(QStringLiteral("닫기(&C)"), this);
    for (auto* b : {cmdFindClient, btnSave, btnClose}) b->setAutoDefault(false);

    auto* g = new QGridLayout;
    g->addWidget(MakeBoxCaption(QStringLiteral("고  객  명"), this, 72), 0, 0);
    g->addWidget(HCTxtName, 0, 1);
    g->addWidget(cmdFindClient, 0, 2);
    g->addWidget(MakeBoxCaption(QStringLiteral("외상내역"), this, 72), 1, 0);
    g->addWidget(HCTxtDetail, 1, 1, 1, 2);
    g->addWidget(MakeBoxCaption(QStringLiteral("외상금액"), this, 72), 2, 0);
    g->addWidget(HCTxtAmount, 2, 1, 1, 2);
    g->addWidget(MakeBoxCaption(QStringLiteral("메      모"), this, 72), 3, 0);
    g->addWidget(HCTxtMemo, 3, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(g);
    lay->addLayout(buttons);
    setFixedSize(sizeHint().expandedTo(QSize(420, 0)));

    // Enter searches the typed name (offering to register a new customer); the box keeps the
    // picked code apart from the name it shows, and typing again forgets it.
    HCTxtName->setResolver([this](QString& text, QString* code) {
        const bool ok = SearchDataText(pickerOverBook(), LookupKind::Customer, QStringLiteral("고객"), text, true, code,
                                       TypedText::SearchAsTyped, [this](const QString& typed, QString& c, QString& n) {
                                           return AddCustomerFromBox(m_db, typed, c, n);
                                       });
        if (ok && code && !code->isEmpty()) text = NamePart(text);
        return ok;
    });
    HCTxtName->addNoValidate(btnClose);
    HCTxtName->addNoValidate(cmdFindClient);
    connect(cmdFindClient, &QPushButton::clicked, this, &CreditSaleDialog::findClient);
    connect(btnSave, &QPushButton::clicked, this, &CreditSaleDialog::save);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(HCTxtAmount, &QLineEdit::textEdited, this, [this] { FormatNumberBox(HCTxtAmount); });
    HCTxtAmount->installEventFilter(this);
    InstallEnterToTab(this, HCTxtDetail);
    InstallEnterToTab(this, HCTxtAmount);
    InstallEnterToTab(this, HCTxtMemo);
}

QString CreditSaleDialog::pickedCode() const { return HCTxtName->code(); }

// Customers are looked up (and a new one registered) in the book this dialog books in, not the program's.
LookupFactory CreditSaleDialog::pickerOverBook() {
    return [this] { return std::unique_ptr<LookupDialog>(std::make_unique<CustomerPicker>(m_db, this)); };
}

// With thousands separators, as the box shows what is typed into it.
void CreditSaleDialog::setFieldAmount(Currency wAmount) { HCTxtAmount->setText(credit::AmountText(wAmount)); }

void CreditSaleDialog::setFieldDetail(const QString& sDetail) {
    HCTxtDetail->setText(LeftBytes(sDetail, CreditWidths::DetailBytes));
}

void CreditSaleDialog::findClient() {
    QString text;
    QString code;
    if (SearchDataText(pickerOverBook(), LookupKind::Customer, QStringLiteral("고객"), text, false, &code) &&
        !code.isEmpty()) {
        HCTxtName->setResolved(code, NamePart(text));
        HCTxtName->setText(NamePart(text));
    }
    HCTxtName->setFocus();
}

void CreditSaleDialog::openKeypad() {
    OnScreenKeypad pad(this);
    pad.InitForm(QStringLiteral("외상금액"), OnScreenKeypad::NumberMode, 0);
    pad.SetMoney({.field = QStringLiteral("외상금액"), .decimals = appState().gDecimalPlaces});
    pad.SetObject(HCTxtAmount, HCTxtAmount->text(), OnScreenKeypad::FirstKey::Replaces);
    PlacePopup(&pad, m_anchor ? m_anchor : HCTxtAmount, 2);
    runModal(pad);
    FormatNumberBox(HCTxtAmount);  // aligned as the box shows what is typed into it
}

void CreditSaleDialog::save() {
    if (!HCTxtName->checkPendingLeave()) return;
    if (pickedCode().isEmpty()) {
        MsgInfo(QStringLiteral("고객이 입력되지 않았습니다."), QString());
        HCTxtName->setFocus();
        return;
    }
    // No more decimals than the setting, as the payment screen's boxes take: the box keeps what it shows.
    const auto amount = CheckMoneyBox(HCTxtAmount, QStringLiteral("외상금액"), appState().gDecimalPlaces);
    if (!amount) return;
    if (*amount == Currency()) {
        MsgInfo(QStringLiteral("금액이 입력되지 않았습니다."), QString());
        HCTxtAmount->setFocus();
        return;
    }
    if (auto r = CheckCreditAmount(*amount, m_remaining)) {
        ShowRefusal(*r);
        HCTxtAmount->setFocus();
        return;
    }
    // The customer as picked: their name goes along, so a code given to someone else since is refused.
    const payment::PendingCredit credit{{pickedCode(), HCTxtName->pickedName()}, *amount, HCTxtDetail->text(),
                                        HCTxtMemo->text()};
    if (m_remaining) {
        // The sale books it in its own transaction when the payment is saved.
        m_pending = credit;
        m_booked = *amount;
        accept();
        return;
    }
    if (const auto booked = AddPendingCredit(m_db, credit); !booked) {
        ShowDbFailure(booked.failure());
        // Nothing was stored: the box shows whoever holds the code now (another customer may have
        // been given it), or nobody, so that the next 저장 books on what the box shows.
        const auto now = Customer::GetClientName(m_db, credit.client.code);
        if (now.ok() && !now->isEmpty())
            HCTxtName->setResolved(credit.client.code, *now);
        else
            HCTxtName->clearResolved();
        HCTxtName->setFocus();
        return;
    }
    m_booked = *amount;
    ShowFloatMsg(QStringLiteral("외상장부에 자료가 저장되었습니다."), 500, 1, kFloatCyan);
    accept();
}

bool CreditSaleDialog::eventFilter(QObject* o, QEvent* e) {
    if (o == HCTxtAmount && e->type() == QEvent::MouseButtonRelease) {
        openKeypad();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

std::optional<payment::PendingCredit> OpenCreditForPayment(QWidget* paymentScreen, sql::Database& credit,
                                                           Currency remaining, const QString& detail) {
    CreditSaleDialog dlg(credit, paymentScreen);
    dlg.setRemaining(remaining);
    dlg.setFieldAmount(remaining);
    dlg.setFieldDetail(detail);
    if (paymentScreen) dlg.setKeypadAnchor(paymentScreen->findChild<QWidget*>(QStringLiteral("pnlGubun")));
    runModal(dlg);
    return dlg.pending();
}

}  // namespace pel::credit
