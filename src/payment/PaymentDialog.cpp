#include "payment/PaymentDialog.h"

#include <algorithm>

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "common/AppState.h"
#include "common/CustomerDisplay.h"
#include "common/DbMessages.h"
#include "common/FormHelpers.h"
#include "common/Messages.h"
#include "common/InputChecks.h"
#include "common/TextHelpers.h"
#include "platform/ModalRunner.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "shell/Links.h"
#include "tables/Keypad.h"
#include "tables/TableMap.h"
#include "tables/TableUi.h"

namespace pel {

using payment::PayKind;
using payment::PayRefusal;

namespace {

const QString kRegistration = QStringLiteral("Registration");
const QString kReceiptKey = QStringLiteral("영수증");
const QString kDrawerKey = QStringLiteral("계산시금전함열기");

QLabel* panel(const QString& text, QWidget* parent, double points = 12) {
    auto* l = new QLabel(text, parent);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Raised);
    l->setAlignment(Qt::AlignCenter);
    l->setFont(tables::CounterFont(points));
    return l;
}


}  // namespace

// ---------------------------------------------------------------- card picker

CardPickerDialog::CardPickerDialog(sql::Database& db, QWidget* parent) : QDialog(parent), m_db(db) {
    setObjectName(QString::fromLatin1(kFormName));
    setWindowTitle(QStringLiteral("카드선택"));
    pnlGubun = panel(QStringLiteral("결 제 카 드 선 택"), this, 14);
    auto* grid = new QGridLayout;
    // The buttons carry the issuers' names: one per code, in three rows of five.
    std::vector<QString> names(payment::kCardButtons + 1);
    if (const auto cards = payment::ReadCards(m_db)) {
        for (const auto& c : *cards)
            if (c.code >= 1 && c.code <= payment::kCardButtons) names[static_cast<size_t>(c.code)] = c.name;
    }
    Card[0] = nullptr;
    for (int i = 1; i <= payment::kCardButtons; ++i) {
        Card[i] = new QPushButton(names[static_cast<size_t>(i)], this);
        Card[i]->setObjectName(QStringLiteral("Card_%1").arg(i));
        Card[i]->setFont(tables::CounterFont(11));
        Card[i]->setMinimumSize(TwipsToPixelsX(1500), TwipsToPixelsY(800));
        Card[i]->setAutoDefault(false);
        grid->addWidget(Card[i], (i - 1) / 5, (i - 1) % 5);
        connect(Card[i], &QPushButton::clicked, this, [this, i] { cardClicked(i); });
    }
    Command1 = new QPushButton(QStringLiteral("취소(&X)"), this);
    Command1->setFont(tables::CounterFont(11));
    Command1->setMinimumHeight(TwipsToPixelsY(800));
    grid->addWidget(Command1, 2, 3, 1, 2);
    connect(Command1, &QPushButton::clicked, this, [this] {
        m_cancelled = true;
        reject();
    });
    auto* v = new QVBoxLayout(this);
    v->addWidget(pnlGubun);
    v->addLayout(grid);
    setFixedSize(sizeHint());
    move(TwipsToPixelsX(5000), TwipsToPixelsY(1000));
}

void CardPickerDialog::cardClicked(int code) {
    const auto card = payment::ReadCard(m_db, code);
    if (!card) {
        ShowDbFailure(card.failure());
        return;
    }
    if (!card->has_value()) {
        MsgInfo(QStringLiteral("선택한 카드를 DB에서 찾을 수 없습니다."));
        return;
    }
    m_picked = **card;
    accept();
}

// ---------------------------------------------------------------- payment screen

PaymentDialog::PaymentDialog(sql::Database& db, sql::Database& credit, TableMapView* map, QWidget* parent)
    : QDialog(parent), m_db(db), m_credit(credit), m_map(map) {
    setObjectName(QString::fromLatin1(kFormName));
    setWindowTitle(QStringLiteral("테이블 계산"));

    pnlGubun = panel(QStringLiteral("Table : 계 산 "), this, 16);
    ChkNonKum = new QCheckBox(QStringLiteral("영수증"), this);
    CardName = new QLabel(this);
    CardName->setFont(tables::CounterFont(12));
    Text1 = new QLineEdit(QStringLiteral("0"), this);
    Text1->hide();
    OptGubun[0] = new QRadioButton(QStringLiteral("현금"), this);
    OptGubun[1] = new QRadioButton(QStringLiteral("카드"), this);
    OptGubun[0]->setChecked(true);
    cmdCredit = new QPushButton(QStringLiteral("외상"), this);
    cmdCredit->setEnabled(false);
    SumKum = panel(QStringLiteral("판매금액"), this);
    Dep = panel(QStringLiteral("받은금액"), this);
    DC = panel(QStringLiteral("D  /  C"), this);
    SSPanel3 = panel(QStringLiteral("거스름돈"), this);
    for (int i = 0; i < 4; ++i) {
        txtInput[i] = new QLineEdit(QStringLiteral("0"), this);
        txtInput[i]->setObjectName(QStringLiteral("txtInput_%1").arg(i));
        txtInput[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        txtInput[i]->setFont(tables::CounterFont(20));
        txtInput[i]->setMinimumWidth(TwipsToPixelsX(3000));
    }
    for (int i : {boxDue, boxChange}) {
        txtInput[i]->setReadOnly(true);
        txtInput[i]->setFocusPolicy(Qt::NoFocus);
    }
    for (int i : {boxReceived, boxSecond}) {
        txtInput[i]->installEventFilter(this);
        connect(txtInput[i], &QLineEdit::textEdited, this, [this, i] { FormatNumberBox(txtInput[i]); });
    }
    chkOpenCashDrawer = new QCheckBox(QStringLiteral("계산시 금전함 자동으로 열기"), this);
    btnSave = new QPushButton(QStringLiteral("확인(&S)"), this);
    Command1 = new QPushButton(QStringLiteral("취소(&C)"), this);
    for (QPushButton* b : {cmdCredit, btnSave, Command1}) {
        b->setFont(tables::CounterFont(12));
        b->setMinimumHeight(TwipsToPixelsY(600));
        b->setAutoDefault(false);
    }

    auto* options = new QHBoxLayout;
    options->addWidget(OptGubun[0]);
    options->addWidget(OptGubun[1]);
    options->addWidget(CardName, 1);
    options->addWidget(cmdCredit);
    auto* boxes = new QGridLayout;
    QLabel* const captions[4] = {SumKum, Dep, DC, SSPanel3};
    for (int i = 0; i < 4; ++i) {
        boxes->addWidget(captions[i], i, 0);
        boxes->addWidget(txtInput[i], i, 1);
    }
    auto* checks = new QHBoxLayout;
    checks->addWidget(ChkNonKum);
    checks->addWidget(chkOpenCashDrawer, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSave);
    buttons->addWidget(Command1);
    auto* v = new QVBoxLayout(this);
    v->addWidget(pnlGubun);
    v->addLayout(options);
    v->addLayout(boxes);
    v->addLayout(checks);
    v->addLayout(buttons);
    setFixedSize(sizeHint());
    InstallEnterToTab(this);

    // Loading: a new payment; the check boxes as they were left.
    ChkNonKum->setChecked(SettingsStore::get(kAppSettings, kRegistration, kReceiptKey, QStringLiteral("1")) ==
                          QStringLiteral("1"));
    chkOpenCashDrawer->setChecked(SettingsStore::get(kAppSettings, kRegistration, kDrawerKey, QStringLiteral("0")) ==
                                  QStringLiteral("1"));
    connect(chkOpenCashDrawer, &QCheckBox::clicked, this, [this](bool on) {
        SettingsStore::set(kAppSettings, kRegistration, kDrawerKey, on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    connect(OptGubun[0], &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_quiet) chooseKind(PayKind::Cash);
    });
    connect(OptGubun[1], &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_quiet) chooseKind(PayKind::Card);
    });
    connect(cmdCredit, &QPushButton::clicked, this, [this] { creditClicked(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { Proc_Save(); });
    connect(Command1, &QPushButton::clicked, this, [this] { reject(); });
}

PayKind PaymentDialog::kind() const { return OptGubun[1]->isChecked() ? PayKind::Card : PayKind::Cash; }

// A box's amount as it shows it, for the change and the cash part while typing; what is no number
// counts as 0 (the save tells why).
Currency PaymentDialog::boxMoney(int box) const { return ParseMoney(txtInput[box]->text()).value_or(Currency()); }

// A box's amount for the save, or no value once the box has told why: a typed figure takes no more
// decimals than the setting; a stored one the correction shows, left as it was, is that figure.
std::optional<Currency> PaymentDialog::readBox(int box) {
    return CheckMoneyBox(txtInput[box], boxCaption(box), MoneyBoxDecimals(txtInput[box]->text(), m_loaded[box]));
}

// The name a refusal gives an amount box, the keypad's as the save's.
QString PaymentDialog::boxCaption(int box) const {
    const bool card = kind() == PayKind::Card;
    return box == boxReceived ? (card ? QStringLiteral("카드수금") : QStringLiteral("받은금액"))
                              : (card ? QStringLiteral("현금수금") : QStringLiteral("D/C"));
}

// The correction as it opened: the same kind, card and figures.
bool PaymentDialog::correctionUnchanged() const {
    return m_editMode && kind() == m_loadedKind && m_cardCode == m_loadedCard &&
           txtInput[boxReceived]->text() == m_loaded[boxReceived] && txtInput[boxSecond]->text() == m_loaded[boxSecond];
}

Currency PaymentDialog::creditTotal() const {
    Currency sum;
    for (const auto& c : m_credits) sum += c.amount;
    return sum;
}

void PaymentDialog::setBox(int box, Currency value) { txtInput[box]->setText(MoneyBoxText(value)); }

void PaymentDialog::showDue() {
    setBox(boxDue, m_due);
    setBox(boxReceived, m_due - creditTotal());
    setBox(boxSecond, Currency());
    setBox(boxChange, Currency());
}

void PaymentDialog::InitForm(int tableNo, const tables::PartyShown& shown, BoardReload reloadBoard) {
    move(TwipsToPixelsX(500), TwipsToPixelsY(1300));
    m_table = tableNo;
    m_party = shown;
    m_reloadBoard = std::move(reloadBoard);
    pnlGubun->setText(QStringLiteral("Table%1 : 계 산 ").arg(tableNo));
    cmdCredit->setEnabled(static_cast<bool>(payment::creditDialog()));
    takeDue();
}

// The table's due, shown on the screen and to the guest.
void PaymentDialog::takeDue() {
    const auto due = payment::ReadDue(m_db, m_table);
    if (!due) {
        ShowDbFailure(due.failure());
        return;
    }
    m_due = *due;
    showDue();
    ShowCustomerDisplay(QStringLiteral("합계금액:"), txtInput[boxDue]->text(), QStringLiteral("이용해 주셔서 감사합니다."),
                        QString(), false, true);
}

// The lines changed since the board listed them: the board reads itself again and the screen
// shows the due of what it now lists, so the next 확인 goes with what the board shows. Credits
// already taken stay while they do not pass the new due.
void PaymentDialog::reloadParty() {
    if (m_reloadBoard) {
        m_party = m_reloadBoard();
    } else {
        const auto read = tables::ReadBoard(m_db, m_table, false);
        if (!read) {
            ShowDbFailure(read.failure());
            return;
        }
        m_party = read->party;
    }
    // The guest too is shown the due the next 확인 goes with, not the one refused.
    takeDue();
    // A credit part taken for the lines as they were may pass the due they come to now. It was never
    // booked and its detail names those lines: it is dropped, the whole due shows as to pay, and the
    // cashier takes a credit part again (외상) of what now remains, or pays otherwise.
    if (creditTotal() > m_due) {
        m_credits.clear();
        showDue();
        MsgWarn(payment::CreditOverDueText(MoneyText(m_due, 0, true)));
    }
}

bool PaymentDialog::EditMode(const QString& dealDate, int tableNo) {
    m_editMode = true;
    m_stamp = dealDate;
    m_oldCard.reset();
    m_table = tableNo;
    pnlGubun->setText(QStringLiteral("Table%1 : 계 산 ").arg(tableNo));
    cmdCredit->setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(SumKum), static_cast<QWidget*>(txtInput[boxDue]),
                       static_cast<QWidget*>(SSPanel3), static_cast<QWidget*>(txtInput[boxChange])})
        w->hide();
    const auto stored = payment::ReadStoredPayment(m_db, dealDate, tableNo);
    if (!stored) {
        ShowDbFailure(stored.failure());
        return false;
    }
    if (!stored->found) {
        MsgInfo(payment::PayRefusalText(PayRefusal::PaymentGone));
        return false;
    }
    // Another program's figure past the money range: no box takes it, nothing adds it, and no
    // correction replaces what the screen could not show.
    if (stored->pastRange) {
        MsgInfo(TotalRangeText());
        return false;
    }
    m_shownPayment = *stored;
    if (stored->byCard) {
        m_quiet = true;
        OptGubun[1]->setChecked(true);
        m_quiet = false;
        chooseKind(PayKind::Card);  // not shown yet: the picker stays shut
        // In range: ReadStoredPayment checked the card amount.
        const Currency gross = Currency::sum({stored->cardKum, stored->cardDc}).value_or(Currency());
        setBox(boxReceived, gross);
        setBox(boxSecond, stored->cashKum);
        setBox(boxDue, gross);
        if (!stored->cardTotal) {
            MsgInfo(QStringLiteral("수금한 자료를 찾을 수 없습니다.\r\n\r\nQuenwickSoft로 문의 바랍니다.\r\n문의: ") +
                    SupportPhoneNumber());
        } else {
            m_oldCard = stored->cardTotal;
            m_cardCode = stored->cardTotal->code;
            m_feePercent = stored->feePercent;
            Text1->setText(QString::number(m_feePercent, 'g', 15));
            CardName->setText(stored->cardName);
        }
    } else {
        setBox(boxReceived, stored->cashKum);
        setBox(boxSecond, stored->cashDc);
        // The hidden due box; two figures in range may make one past it, which it does not show.
        if (const std::optional<Currency> sum = Currency::sum({stored->cashKum, stored->cashDc}))
            setBox(boxDue, *sum);
        else
            txtInput[boxDue]->clear();
    }
    setBox(boxChange, Currency());
    for (int box : {boxReceived, boxSecond}) m_loaded[box] = txtInput[box]->text();
    m_loadedKind = kind();
    m_loadedCard = m_cardCode;
    return true;
}

void PaymentDialog::chooseKind(PayKind k) {
    m_quiet = true;
    OptGubun[k == PayKind::Card ? 1 : 0]->setChecked(true);
    m_quiet = false;
    if (k == PayKind::Card) {
        DC->setText(QStringLiteral("현금수금"));
        Dep->setText(QStringLiteral("카드수금"));
        if (isVisible()) openCardPicker();
    } else {
        DC->setText(QStringLiteral("D  /  C"));
        Dep->setText(QStringLiteral("수 금 액"));
    }
}

void PaymentDialog::openCardPicker() {
    CardPickerDialog picker(m_db, this);
    runModal(picker);
    if (picker.picked()) {
        m_cardCode = picker.picked()->code;
        m_feePercent = picker.picked()->feePercent;
        Text1->setText(QString::number(m_feePercent, 'g', 15));
        CardName->setText(picker.picked()->name);
    } else if (picker.cancelled()) {
        chooseKind(PayKind::Cash);
    }
    // Closed by its close box: card mode stays, with the card picked before on this screen, if any.
}

void PaymentDialog::openKeypad(int box) {
    QString caption = QStringLiteral("받은금액");
    if (box == boxSecond) caption = kind() == PayKind::Cash ? QStringLiteral("DC금액") : QStringLiteral("현금수금");
    RunNumberKeypad(TextTarget::of(txtInput[box]), caption, txtInput[box]->text(), pnlGubun, 2,
                    OnScreenKeypad::FirstKey::Replaces,
                    OnScreenKeypad::Money{.field = boxCaption(box), .decimals = appState().gDecimalPlaces});
    recompute(box);
}

void PaymentDialog::recompute(int box) {
    if (m_editMode) return;
    // Each box takes the whole money range, so what they make together is reckoned exactly: a
    // figure past the range is told and shown as none, never wrapped to another.
    const std::optional<Currency> net = Currency::sum({boxMoney(boxDue), -creditTotal()});
    const Currency received = boxMoney(boxReceived);
    if (net && kind() == PayKind::Card && box == boxReceived) {
        if (const std::optional<Currency> cashPart = Currency::sum({*net, -received}))
            setBox(boxSecond, *cashPart);
        else
            txtInput[boxSecond]->clear();
    }
    const std::optional<Currency> change = net ? payment::TenderOver(*net, received, boxMoney(boxSecond)) : std::nullopt;
    if (!change) {
        txtInput[boxChange]->clear();
        tellChangeRange();
        return;
    }
    m_rangeTold.clear();
    setBox(boxChange, *change > Currency() ? *change : Currency());
}

// Told once for the figures that make it, after the event that asked: the boxes recompute as focus
// moves between them, and a box opened then would move it again.
void PaymentDialog::tellChangeRange() {
    const QString figures = txtInput[boxReceived]->text() + QLatin1Char('\n') + txtInput[boxSecond]->text();
    if (figures == m_rangeTold) return;
    m_rangeTold = figures;
    QTimer::singleShot(0, this, [this, figures] {
        // A save pressed meanwhile has told its own refusal.
        if (isVisible() && m_rangeTold == figures && txtInput[boxChange]->text().isEmpty())
            MsgInfo(payment::PayRefusalText(PayRefusal::ChangePastRange));
    });
}

void PaymentDialog::creditClicked() {
    if (m_editMode || !payment::creditDialog()) return;
    const Currency remaining = m_due - creditTotal();
    if (remaining <= Currency()) return;
    const auto detail = payment::CreditDetail(m_db, m_table, clock().now().time());
    if (!detail) {
        ShowDbFailure(detail.failure());
        return;
    }
    const std::optional<payment::PendingCredit> booked = payment::creditDialog()(this, m_credit, remaining, *detail);
    if (!booked || booked->amount == Currency()) return;
    if (booked->amount < Currency() || booked->amount > remaining) {
        MsgInfo(payment::PayRefusalText(booked->amount < Currency() ? PayRefusal::NegativeAmount
                                                                    : PayRefusal::CreditTooLarge));
        return;
    }
    m_credits.push_back(*booked);
    const Currency rest = remaining - booked->amount;
    setBox(boxReceived, rest);
    recompute(boxReceived);
    if (TrimBlanks(txtInput[boxReceived]->text()) == QStringLiteral("0")) Proc_Save();
}

bool PaymentDialog::Proc_Save() {
    m_rangeTold.clear();  // a tell still waiting is dropped: the save tells what it refuses itself
    const std::optional<Currency> received = readBox(boxReceived);
    if (!received) return false;
    const std::optional<Currency> second = readBox(boxSecond);
    if (!second) return false;
    const payment::Tender tender{kind(), *received, *second, m_cardCode, m_feePercent};
    if (correctionUnchanged()) {
        // Nothing to rewrite: the payment stays as stored, to the last decimal and fee.
        accept();
        return true;
    }
    if (m_editMode) {
        const auto done = payment::CorrectPayment(m_db, {m_stamp, m_table, m_oldCard, tender},
                                                   m_shownPayment ? &*m_shownPayment : nullptr);
        if (!done) return ShowDbFailure(done.failure());
        if (done->refusal != PayRefusal::None) {
            MsgInfo(payment::PayRefusalText(done->refusal));
            // Changed or deleted elsewhere: the screen closes and the list shows what is stored.
            if (done->refusal == PayRefusal::PaymentGone) reject();
            return false;
        }
        accept();
        return true;
    }
    // What a credit booked is in m_credits.
    payment::SaleToClose sale;
    sale.tableNo = m_table;
    sale.shownDue = m_due;
    sale.shownParty = m_party;
    sale.tender = tender;
    sale.credits = m_credits;
    sale.creditFile = m_credit.isOpen() ? m_credit.path() : appState().gDBCreditFile;
    sale.printReceipt = ChkNonKum->isChecked();
    sale.openDrawer = chkOpenCashDrawer->isChecked();
    const auto closed = payment::CloseSale(m_db, sale);
    if (!closed) {
        ShowDbFailure(closed.failure());
        // The credit book refused the credit part (its code now names another customer): the part
        // was never booked and would be refused again. It is dropped and the whole due shows as to
        // pay; the cashier takes the credit again (외상) from the book as it stands, or pays otherwise.
        if (closed.failure().box == DbFailure::Box::Warning && !m_credits.empty()) {
            m_credits.clear();
            showDue();
        }
        return false;
    }
    if (closed->refusal != PayRefusal::None) {
        MsgInfo(payment::PayRefusalText(closed->refusal));
        if (closed->refusal == PayRefusal::PartyChanged) {
            // Another party is on the table now: the screen closes, and the board shows what is
            // stored, the payment's credit part with it (it was never booked).
            m_partyChanged = true;
            reject();
            return false;
        }
        if (closed->refusal == PayRefusal::DueChanged) reloadParty();
        return false;
    }
    // The credit part was booked in the sale's own commit: only now is it in the credit book.
    if (!m_credits.empty()) ShowFloatMsg(QStringLiteral("외상장부에 자료가 저장되었습니다."), 500, 1, kFloatCyan);
    SettingsStore::set(kAppSettings, kRegistration, kReceiptKey,
                       sale.printReceipt ? QStringLiteral("1") : QStringLiteral("0"));
    setBox(boxChange, closed->rows.change);
    if (m_map) {
        std::vector<int> freed = closed->releasedChildren;
        freed.push_back(m_table);
        for (int n : freed) {
            m_map->setCaption(n, m_map->label(n));
            m_map->setState(n, TableState::Empty);
        }
    }
    if (!closed->receiptMessage.isEmpty()) MsgWarn(closed->receiptMessage);
    if (!closed->drawerMessage.isEmpty()) MsgWarn(closed->drawerMessage);
    accept();
    return true;
}

bool PaymentDialog::eventFilter(QObject* o, QEvent* e) {
    for (int box : {boxReceived, boxSecond}) {
        if (o != txtInput[box]) continue;
        if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
            recompute(box);
        } else if (e->type() == QEvent::MouseButtonRelease) {
            QMetaObject::invokeMethod(this, [this, box] { openKeypad(box); }, Qt::QueuedConnection);
        }
    }
    return QDialog::eventFilter(o, e);
}

void PaymentDialog::done(int r) {
    if (!m_unloaded) {
        m_unloaded = true;
        ShowCustomerDisplay(GetStoreName(), QString(), QString(), QString(), true, false);
    }
    QDialog::done(r);
}

bool OpenPaymentCorrection(sql::Database& db, sql::Database& credit, const QString& dealDate, int tableNo,
                           QWidget* anchor) {
    if (dealDate.isEmpty()) return false;
    PaymentDialog dlg(db, credit, nullptr, anchor ? anchor->window() : nullptr);
    if (!dlg.EditMode(dealDate, tableNo)) return false;
    if (anchor) PlacePopup(&dlg, anchor, 0);
    return runModal(dlg) == QDialog::Accepted;
}

}  // namespace pel
