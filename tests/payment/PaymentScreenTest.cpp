// The payment screens worked as the counter works them: the card-fee register's grid, the payment
// screen in cash, by card through the picker, with credit from the credit dialog, the correction
// of a stored payment, and the menu board's pay button.
#include <map>
#include <tuple>
#include <vector>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "PaymentFixture.h"
#include "common/CodeBox.h"
#include "credit/CreditHandOff.h"
#include "credit/CreditSaleDialog.h"
#include "credit/Customer.h"
#include "payment/CardFeeWindow.h"
#include "payment/PaymentDialog.h"
#include "payment/PaymentScreens.h"
#include "platform/SettingsStore.h"
#include "platform/Spread.h"
#include "shell/Links.h"
#include "shell/ScreenRegistry.h"
#include "statements/PeriodListWindow.h"
#include "common/DateWidgets.h"
#include "support/SpreadDriver.h"
#include "tables/MenuBoard.h"
#include "tables/TableMap.h"

namespace pel::test {
namespace {

using payment::PendingCredit;

// The map as the payment sees it: what it was told to show.
struct RecordingMap : TableMapView {
    std::map<int, TableState> states;
    std::map<int, QString> captions;
    TableState state(int n) const override {
        auto it = states.find(n);
        return it == states.end() ? TableState::InUse : it->second;
    }
    void setState(int n, TableState s) override { states[n] = s; }
    QString caption(int n) const override { return captions.count(n) ? captions.at(n) : QString(); }
    void setCaption(int n, const QString& t) override { captions[n] = t; }
    QString label(int n) override { return QStringLiteral(" [ %1 ]").arg(n); }
    void refreshButton(int) override {}
    void showJoined(int, int) override {}
    void refreshAll() override {}
};

struct Counter : PaymentDb {
    void SetUp() override {
        PaymentDb::SetUp();
        addLine(3, "000001", 3, 24000, 1);
        addLine(3, "000003", 4, 18000, 2);
        addLine(3, "000002", 1, 0, 3);
        exec("INSERT INTO TableInfo (TableNo, CustomerNum, SeatTime) VALUES (3, 4, '17:50')");
        exec("INSERT INTO Hap (PCode, CCode) VALUES (3, 4)");
        payment::SetReceiptPrinter([this](sql::Database&, const payment::ReceiptJob& j) {
            receipts.push_back(j.tableNo);
            return QString();
        });
    }
    std::unique_ptr<PaymentDialog> screen() {
        auto d = std::make_unique<PaymentDialog>(gDBBasic, gDBCredit, &map);
        d->InitForm(3, boardParty(3));
        return d;
    }
    QString registration(const char* key) { return SettingsStore::get(kAppSettings, "Registration", u8(key)); }

    RecordingMap map;
    std::vector<long> receipts;
};

}  // namespace

TEST_F(Counter, CashPaymentWithChangeClosesTheTable) {
    auto d = screen();
    EXPECT_EQ(d->pnlGubun->text(), "Table3 : 계 산 ");
    EXPECT_EQ(d->txtInput[0]->text(), "42,000");
    EXPECT_EQ(d->txtInput[1]->text(), "42,000");  // 확인 at once pays exactly in cash
    EXPECT_FALSE(d->cmdCredit->isEnabled());       // no credit book plugged in

    // Too little is refused and nothing is written.
    d->txtInput[1]->setText("30,000");
    d->recompute(1);
    EXPECT_EQ(d->txtInput[3]->text(), "0");
    EXPECT_FALSE(d->Proc_Save());
    EXPECT_EQ(prompts.last().text, payment::PayRefusalText(payment::PayRefusal::Underpaid));
    EXPECT_EQ(basic("SELECT COUNT(*) FROM Deposit"), QStringList{"0"});

    d->txtInput[1]->setText("50,000");
    d->recompute(1);
    EXPECT_EQ(d->txtInput[3]->text(), "8,000");
    d->btnSave->click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(basic("SELECT Gubun, Kum, DC, TableNo FROM Deposit"), QStringList{"0|42000|0|3"});
    EXPECT_EQ(basic("SELECT COUNT(*) FROM Sale"), QStringList{"0"});
    EXPECT_EQ(map.states, (std::map<int, TableState>{{3, TableState::Empty}, {4, TableState::Empty}}));
    EXPECT_EQ(map.captions[4], " [ 4 ]");
    EXPECT_EQ(receipts, std::vector<long>{3});
    EXPECT_EQ(registration("영수증"), "1");
}

TEST_F(Counter, KeypadTypesOverTheShownAmount) {
    ModalSteps steps;
    steps.then([](QDialog& pad) {
        for (char c : std::string("21500")) QTest::keyClick(&pad, c);
        QTest::keyClick(&pad, Qt::Key_Return);
    });
    auto d = screen();
    d->show();
    QTest::mouseClick(d->txtInput[1], Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(steps.titles(), QStringList{"받은금액"});
    EXPECT_EQ(d->txtInput[1]->text(), "21,500");  // not 4,200,021,500
}

TEST_F(Counter, FreeLinesOnlyCloseWithNothingTyped) {
    addLine(8, "000002", 2, 0, 1);
    auto d = std::make_unique<PaymentDialog>(gDBBasic, gDBCredit, &map);
    d->InitForm(8, boardParty(8));
    EXPECT_EQ(d->txtInput[0]->text(), "0");
    d->btnSave->click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(prompts.count(), 0u);
    EXPECT_EQ(basic("SELECT Gubun, Kum, DC, TableNo FROM Deposit"), QStringList{"0|0|0|8"});
    EXPECT_EQ(basic("SELECT PCode, Quant, Gubun FROM SaleView"), QStringList{"000002|2|1"});
}

TEST_F(Counter, CardPickedOnThisScreenWithFeeAndCashPart) {
    exec("UPDATE Card SET VAT = 2.5 WHERE CODE = 4");
    auto d = screen();
    d->ChkNonKum->setChecked(false);
    d->show();
    ModalSteps steps;
    // Cancel returns to cash; the close box keeps card mode without a card; a pick takes the card.
    steps.then([](QDialog& p) { dynamic_cast<CardPickerDialog&>(p).Command1->click(); });
    steps.then([](QDialog& p) { p.reject(); });
    steps.then([](QDialog& p) {
        auto& picker = dynamic_cast<CardPickerDialog&>(p);
        EXPECT_EQ(picker.Card[4]->text(), "신한카드");
        picker.Card[4]->click();
    });
    d->OptGubun[1]->click();
    EXPECT_TRUE(d->OptGubun[0]->isChecked());
    EXPECT_EQ(d->Dep->text(), "수 금 액");
    d->OptGubun[1]->click();
    EXPECT_TRUE(d->OptGubun[1]->isChecked());
    EXPECT_EQ(d->Dep->text(), "카드수금");
    EXPECT_FALSE(d->Proc_Save());
    EXPECT_EQ(prompts.last().text, "결제할 카드를 선택하여 주십시오.");

    d->OptGubun[0]->click();
    d->OptGubun[1]->click();
    EXPECT_EQ(d->CardName->text(), "신한카드");
    EXPECT_EQ(d->pickedCard(), 4);

    // A card amount above due is refused; the cash part follows the card amount.
    d->txtInput[1]->setText("50,000");
    d->recompute(1);
    EXPECT_EQ(d->txtInput[2]->text(), "-8,000");
    EXPECT_FALSE(d->Proc_Save());
    EXPECT_EQ(prompts.last().text, "카드수금액이 판매금액보다 많습니다.");
    d->txtInput[1]->setText("30,000");
    d->recompute(1);
    EXPECT_EQ(d->txtInput[2]->text(), "12,000");
    d->txtInput[2]->setText("15,000");  // the guest hands over more cash than needed
    d->recompute(2);
    EXPECT_EQ(d->txtInput[3]->text(), "3,000");
    ASSERT_TRUE(d->Proc_Save());
    EXPECT_EQ(basic("SELECT Gubun, Kum, DC FROM Deposit ORDER BY Gubun"), (QStringList{"0|12000|0", "1|29250|750"}));
    EXPECT_EQ(basic("SELECT Code, TradeKum, VatKum FROM CardTotal"), QStringList{"4|29250|750"});
    EXPECT_TRUE(receipts.empty());
    EXPECT_EQ(registration("영수증"), "0");
}

TEST_F(Counter, CreditIsBookedOnlyWithTheSale) {
    PlugCreditBook();
    std::vector<std::pair<Currency, QString>> proposed;
    std::vector<const sql::Database*> books;
    Currency answer = Currency::fromWhole(30000);
    payment::SetCreditDialog([&](QWidget*, sql::Database& book, Currency remaining,
                                 const QString& detail) -> std::optional<PendingCredit> {
        proposed.push_back({remaining, detail});
        books.push_back(&book);
        return PendingCredit{{"000001", u8("홍길동")}, answer, detail, ""};
    });
    const auto creditSaved = [this] {
        int n = 0;
        for (const auto& f : prompts.floats()) n += f.text == "외상장부에 자료가 저장되었습니다.";
        return n;
    };

    // Part on credit, then the screen is cancelled: no credit stays booked.
    {
        auto d = screen();
        ASSERT_TRUE(d->cmdCredit->isEnabled());
        d->cmdCredit->click();
        EXPECT_EQ(d->txtInput[1]->text(), "12,000");
        EXPECT_NE(d->result(), QDialog::Accepted);
        // A second hand-off proposes only what is left, and more than that is refused.
        d->cmdCredit->click();
        EXPECT_EQ(prompts.last().text, "외상금액이 판매금액보다 많습니다.");
        d->reject();
    }
    ASSERT_EQ(proposed.size(), 2u);
    EXPECT_EQ(proposed[0].first, Currency::fromWhole(42000));
    EXPECT_EQ(proposed[0].second, "[03]18:30, 김치찌개x3, 소주x4");
    EXPECT_EQ(proposed[1].first, Currency::fromWhole(12000));
    EXPECT_EQ(books, (std::vector<const sql::Database*>{&gDBCredit, &gDBCredit}));  // the screen's own book
    EXPECT_EQ(creditRows("SELECT COUNT(*) FROM CREDIT"), QStringList{"0"});
    EXPECT_EQ(creditSaved(), 0);  // nothing was saved
    EXPECT_EQ(creditRows("SELECT NowBalance FROM Client"), QStringList{"10000"});

    // Partly on credit, the rest in cash with change from the rest only.
    {
        auto d = screen();
        d->cmdCredit->click();
        d->txtInput[1]->setText("20,000");
        d->recompute(1);
        EXPECT_EQ(d->txtInput[3]->text(), "8,000");
        EXPECT_EQ(creditSaved(), 0);  // taken, not yet stored
        ASSERT_TRUE(d->Proc_Save());
        EXPECT_EQ(creditSaved(), 1);
    }
    EXPECT_EQ(basic("SELECT Gubun, Kum, DC FROM Deposit"), QStringList{"0|12000|0"});
    EXPECT_EQ(creditRows("SELECT TCODE, TOTAL FROM CREDIT"), QStringList{"000001|30000"});
    EXPECT_EQ(creditRows("SELECT NowBalance FROM Client"), QStringList{"40000"});

    // All on credit: the sale closes at once, with a cash row of 0.
    addLine(5, "000001", 1, 8000, 1);
    answer = Currency::fromWhole(8000);
    auto d = std::make_unique<PaymentDialog>(gDBBasic, gDBCredit, &map);
    d->InitForm(5, boardParty(5));
    d->cmdCredit->click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(basic("SELECT Kum, DC FROM Deposit WHERE TableNo = 5"), QStringList{"0|0"});
    EXPECT_EQ(creditRows("SELECT NowBalance FROM Client"), QStringList{"48000"});
    EXPECT_EQ(creditSaved(), 2);
}

// The credit part names the customer picked, not the code alone: while the screen stays open the
// other station deletes 홍길동 (nothing booked on him yet) and registers 김영수, who is given the
// code that came free. 확인 is refused with the credit book's "changed" sentence; neither book
// moves, and 김영수 owes nothing.
TEST_F(Counter, TheCreditPartBooksOnlyTheCustomerPicked) {
    payment::SetCreditBooker(&credit::BookPendingCredit);
    payment::SetCreditDialog(&credit::OpenCreditForPayment);
    auto d = screen();
    {
        ModalSteps steps;
        steps.then([](QDialog& p) {
            auto& dlg = dynamic_cast<credit::CreditSaleDialog&>(p);
            dlg.HCTxtName->setResolved("000001", u8("홍길동"));
            dlg.HCTxtAmount->setText("12,000");
            dlg.btnSave->click();
        });
        d->cmdCredit->click();
    }
    ASSERT_EQ(d->pendingCredits().size(), 1u);
    sql::Database otherBook;
    ASSERT_TRUE(OpenDB(otherBook, appState().gDBCreditFile));
    ASSERT_TRUE(otherBook.exec("DELETE FROM Client WHERE CODE = '000001'"));
    ASSERT_EQ(*credit::NextClientCode(otherBook), "000001");
    ASSERT_TRUE(otherBook.exec(u8("INSERT INTO Client (CODE, Name, BaseBalance, NowBalance) VALUES ('000001', '김영수', 0, 0)")));
    const QStringList main = Dump(gDBBasic), book = Dump(gDBCredit);
    prompts.clear();
    EXPECT_FALSE(d->Proc_Save());
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts()[0].startsWith(u8("다른 곳에서 자료가 변경되었습니다. 자료를 다시 확인하세요.")))
        << prompts.texts()[0].toStdString();
    EXPECT_EQ(Dump(gDBBasic), main);
    EXPECT_EQ(Dump(gDBCredit), book);
    EXPECT_EQ(creditRows("SELECT NowBalance FROM Client"), QStringList{"0"});
    // The refused part is dropped (a second 확인 would only be refused again): the whole due is to
    // pay, and the credit is taken again on the customer the book now holds.
    EXPECT_TRUE(d->pendingCredits().empty());
    EXPECT_EQ(d->txtInput[1]->text(), d->txtInput[0]->text());
    {
        ModalSteps steps;
        steps.then([](QDialog& p) {
            auto& dlg = dynamic_cast<credit::CreditSaleDialog&>(p);
            dlg.HCTxtName->setResolved("000001", u8("김영수"));
            dlg.HCTxtAmount->setText("12,000");
            dlg.btnSave->click();
        });
        d->cmdCredit->click();
    }
    ASSERT_EQ(d->pendingCredits().size(), 1u);
    prompts.clear();
    EXPECT_TRUE(d->Proc_Save());
    EXPECT_EQ(prompts.texts(), QStringList{});
    EXPECT_EQ(creditRows("SELECT TCODE, TOTAL FROM CREDIT"), QStringList{"000001|12000"});
    EXPECT_EQ(creditRows("SELECT Name, NowBalance FROM Client"), QStringList{u8("김영수|12000")});
}

// The screen holds a credit part of 30,000 of the 42,000 due when the other station changes the
// table's lines: 확인 is refused and the due is read again. Below the credit part (소주 cancelled:
// 24,000), the screen says so with the credit dialog's sentence, drops the part (never booked, and
// its detail names the lines as they were) and shows the whole due to pay, never a figure below 0;
// the cashier takes a credit part of what now remains, and the sale closes with it. Above it (a stew
// added: 50,000), the credit part stays and the rest is to pay.
TEST_F(Counter, ACreditPartAboveTheDueReadAgainIsToldAndTakenAgain) {
    PlugCreditBook();
    Currency answer;
    std::vector<std::pair<Currency, QString>> proposed;
    payment::SetCreditDialog([&](QWidget*, sql::Database&, Currency remaining,
                                 const QString& detail) -> std::optional<PendingCredit> {
        proposed.push_back({remaining, detail});
        return PendingCredit{{"000001", u8("홍길동")}, answer, detail, ""};
    });
    sql::Database other;
    ASSERT_TRUE(OpenDB(other, appState().gDBBasicFile));
    const struct {
        const char* what;
        const char* elsewhere;
        const char* due;
        const char* toPay;  // 받은금액 after the refusal
        QStringList told;   // after the refusal's own sentence
        size_t creditsLeft;
    } cases[] = {
        {"소주 cancelled", "DELETE FROM Sale WHERE Code = 3 AND Seq = 2", "24,000", "24,000",
         {u8("외상금액은 남은 결제금액(24,000)을 넘을 수 없습니다.")}, 0},
        {"a stew added",
         "INSERT INTO Sale (Code, PCode, Quant, Kum, Seq, OrdTime, bPrint) VALUES (3, '000001', 1, 8000, 4, '18:10', 1)",
         "50,000", "20,000", {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM Sale WHERE Code = 3");
        addLine(3, "000001", 3, 24000, 1);
        addLine(3, "000003", 4, 18000, 2);
        addLine(3, "000002", 1, 0, 3);
        proposed.clear();
        answer = Currency::fromWhole(30000);
        auto d = screen();
        d->cmdCredit->click();
        ASSERT_EQ(d->txtInput[1]->text(), "12,000");
        ASSERT_TRUE(other.exec(u8(c.elsewhere)));
        const QStringList book = Dump(gDBCredit);
        prompts.clear();
        EXPECT_FALSE(d->Proc_Save());
        EXPECT_EQ(prompts.texts(), QStringList{payment::PayRefusalText(payment::PayRefusal::DueChanged)} + c.told);
        EXPECT_EQ(d->txtInput[0]->text(), u8(c.due));
        EXPECT_EQ(d->txtInput[1]->text(), u8(c.toPay));
        EXPECT_EQ(d->pendingCredits().size(), c.creditsLeft);
        EXPECT_EQ(Dump(gDBCredit), book);
        if (c.creditsLeft == 0) {
            // Taken again, of what now remains.
            answer = Currency::fromWhole(20000);
            d->cmdCredit->click();
            ASSERT_EQ(proposed.size(), 2u);
            EXPECT_EQ(proposed[1].first, Currency::fromWhole(24000));
            EXPECT_EQ(proposed[1].second, "[03]18:30, 김치찌개x3");
            EXPECT_EQ(d->txtInput[1]->text(), "4,000");
        }
        prompts.clear();
        ASSERT_TRUE(d->Proc_Save());
        EXPECT_EQ(prompts.count(), 0u);
        EXPECT_EQ(basic("SELECT Gubun, Kum, DC FROM Deposit WHERE TableNo = 3"),
                  QStringList{c.creditsLeft == 0 ? "0|4000|0" : "0|20000|0"});
        EXPECT_EQ(creditRows("SELECT TCODE, TOTAL FROM CREDIT ORDER BY CODE").last(),
                  c.creditsLeft == 0 ? "000001|20000" : "000001|30000");
        exec("DELETE FROM Deposit");
    }
}

// The credit dialog is opened on the credit book the payment screen was given, not the program's.
TEST_F(Counter, CreditDialogGetsTheScreensOwnBook) {
    PlugCreditBook();
    sql::Database screenBook;
    ASSERT_TRUE(OpenDB(screenBook, appState().gDBCreditFile));
    const sql::Database* given = nullptr;
    payment::SetCreditDialog([&](QWidget*, sql::Database& book, Currency, const QString&) -> std::optional<PendingCredit> {
        given = &book;
        return std::nullopt;
    });
    PaymentDialog d(gDBBasic, screenBook, &map);
    d.InitForm(3, boardParty(3));
    d.cmdCredit->click();
    EXPECT_EQ(given, &screenBook);
}

TEST_F(Counter, CorrectionRewritesOnlyThePayment) {
    auto first = screen();
    first->show();
    {
        ModalSteps steps;
        steps.then([](QDialog& p) { dynamic_cast<CardPickerDialog&>(p).Card[2]->click(); });
        first->OptGubun[1]->click();
    }
    ASSERT_TRUE(first->Proc_Save());
    const QString stamp = "2026-03-14-18-30-05";
    const QStringList history = basic("SELECT * FROM SaleView");

    PaymentDialog d(gDBBasic, gDBCredit, nullptr);
    d.EditMode(stamp, 3);
    EXPECT_TRUE(d.editMode());
    EXPECT_FALSE(d.cmdCredit->isEnabled());
    EXPECT_TRUE(d.txtInput[0]->isHidden());
    EXPECT_TRUE(d.OptGubun[1]->isChecked());
    EXPECT_EQ(d.txtInput[1]->text(), "42,000");
    EXPECT_EQ(d.CardName->text(), "KB국민카드");
    // Switched to cash with a discount: the card row goes, the history stays.
    d.OptGubun[0]->click();
    d.txtInput[1]->setText("40,000");
    d.txtInput[2]->setText("2,000");
    ASSERT_TRUE(d.Proc_Save());
    EXPECT_EQ(basic("SELECT DealDate, Gubun, Kum, DC, TableNo FROM Deposit"), QStringList{stamp + "|0|40000|2000|3"});
    EXPECT_EQ(basic("SELECT COUNT(*) FROM CardTotal"), QStringList{"0"});
    EXPECT_EQ(basic("SELECT * FROM SaleView"), history);

    // A card payment whose card row is lost tells whom to call.
    exec("INSERT INTO Deposit (DealDate, Gubun, Kum, DC, TableNo) VALUES ('2026-03-14-19-00-00', 1, 9850, 150, 8)");
    PaymentDialog lost(gDBBasic, gDBCredit, nullptr);
    lost.EditMode("2026-03-14-19-00-00", 8);
    EXPECT_EQ(prompts.last().text, "수금한 자료를 찾을 수 없습니다.\r\n\r\nQuenwickSoft로 문의 바랍니다.\r\n문의: " +
                                       SupportPhoneNumber());
    EXPECT_EQ(lost.pickedCard(), 0);
}

// The correction works on the payment as the list showed it: corrected at another station while
// the screen is open, 확인 is refused and the screen closes; deleted there, no correction opens.
// Either way it is told and nothing is written.
TEST_F(Counter, ACorrectionSavesOnlyThePaymentAsShown) {
    ASSERT_TRUE(screen()->Proc_Save());
    const QString stamp = "2026-03-14-18-30-05";
    const QString gone = "수정할 수금 자료가 다른 곳에서 변경되었습니다.";
    sql::Database other;
    ASSERT_TRUE(other.open(appState().gDBBasicFile));
    {
        PaymentDialog d(gDBBasic, gDBCredit, nullptr);
        ASSERT_TRUE(d.EditMode(stamp, 3));
        d.show();
        d.txtInput[1]->setText("40,000");
        d.txtInput[2]->setText("2,000");
        const payment::Tender there{payment::PayKind::Cash, Currency::fromWhole(41000), Currency::fromWhole(1000)};
        ASSERT_EQ(payment::CorrectPayment(other, {stamp, 3, {}, there})->refusal, payment::PayRefusal::None);
        const QStringList before = Dump(gDBBasic);
        prompts.clear();
        EXPECT_FALSE(d.Proc_Save());
        EXPECT_TRUE(d.isHidden());
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_EQ(prompts.texts(), QStringList{gone});
        EXPECT_EQ(Dump(gDBBasic), before);
    }
    ASSERT_TRUE(other.exec("DELETE FROM Deposit"));
    prompts.clear();
    {
        ModalSteps none;
        EXPECT_FALSE(OpenPaymentCorrection(gDBBasic, gDBCredit, stamp, 3, nullptr));
        EXPECT_TRUE(none.titles().isEmpty());
    }
    EXPECT_EQ(prompts.texts(), QStringList{gone});
}

// A payment another program stored with a figure past the money range (cash or card, amount or
// D/C, a card amount its two figures make, another kind, an earlier row of the payment) is no
// correction's to show: the screen does not open, says the range, and nothing is written. Figures
// in range whose sum lies past it are shown as stored.
TEST_F(Counter, ACorrectionOfAPaymentStoredPastTheRangeIsRefusedAtTheOpen) {
    const QString stamp = "2026-03-14-19-00-00";
    const struct {
        const char* what;
        std::vector<std::tuple<int, QVariant, QVariant>> rows;  // Gubun, Kum, DC as stored
        const char* received;  // "" = refused at the open
    } cases[] = {
        {"cash past what Currency holds", {{0, 1e16, 0}}, ""},
        {"cash a unit past the range", {{0, 922337203685478LL, 0}}, ""},
        {"cash with a fraction past the range", {{0, 922337203685477.5, 0}}, ""},
        {"a D/C past the range", {{0, 1000, 1e16}}, ""},
        {"a card's net past the range", {{1, 1e16, 0}}, ""},
        {"a card's fee past the range", {{1, 1000, 922337203685478LL}}, ""},
        {"a card amount (net + fee) past the range", {{1, 922337203685000LL, 1000}}, ""},
        {"another kind past the range", {{2, 1e16, 0}}, ""},
        {"an earlier cash row past the range", {{0, 1e16, 0}, {0, 5000, 0}}, ""},
        {"cash and D/C in range, their sum past it", {{0, 900000000000000LL, 900000000000000LL}}, "900,000,000,000,000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM Deposit");
        for (const auto& [gubun, kum, dc] : c.rows)
            exec("INSERT INTO Deposit (DealDate, Gubun, Kum, DC, TableNo) VALUES (?, ?, ?, ?, 8)", {stamp, gubun, kum, dc});
        const QStringList before = Dump(gDBBasic);
        prompts.clear();
        QString received;
        {
            ModalSteps steps;
            if (*c.received) {
                steps.then([&](QDialog& d) {
                    auto& screen = dynamic_cast<PaymentDialog&>(d);
                    received = screen.txtInput[1]->text();
                    EXPECT_EQ(screen.txtInput[0]->text(), "");  // the hidden due: no figure past the range
                    d.reject();
                });
            }
            OpenPaymentCorrection(gDBBasic, gDBCredit, stamp, 8, nullptr);
            if (!*c.received) {
                EXPECT_TRUE(steps.titles().isEmpty());  // no screen opened
            }
        }
        EXPECT_EQ(received, c.received);
        EXPECT_EQ(prompts.texts(), *c.received ? QStringList{} : QStringList{TotalRangeText()});
        EXPECT_EQ(Dump(gDBBasic), before);
    }
}

// The collection list's double click opens this screen in correction mode on that payment.
TEST_F(Counter, CollectionListCorrectsItsPaymentHere) {
    auto first = screen();
    ASSERT_TRUE(first->Proc_Save());
    const QString stamp = "2026-03-14-18-30-05";
    RegisterPaymentScreens();

    CollectionListWindow list(gDBBasic);
    list.dateBar->setText(0, "2026-03-14");
    list.dateBar->setText(1, "2026-03-14");
    list.btnView->click();
    int row = 0;
    for (int r = 1; r <= list.spList->MaxRows() && !row; ++r)
        for (int c = 1; c <= list.spList->MaxCols(); ++c)
            if (list.spList->GetText(c, r) == stamp) row = r;
    ASSERT_GT(row, 0);

    bool opened = false;
    {
        ModalSteps steps;
        steps.then([&](QDialog& p) {
            auto& d = dynamic_cast<PaymentDialog&>(p);
            opened = d.editMode();
            EXPECT_EQ(d.txtInput[1]->text(), "42,000");
            d.reject();
        });
        list.CorrectLine(row);
    }
    EXPECT_TRUE(opened);
    CollectionListWindow::SetCorrectionHook({});
}

// The correction works on the connections its opener gives it, not on the program's handles: here
// a copy of the files, which alone changes.
TEST_F(Counter, CorrectionWorksOnTheConnectionsItIsGiven) {
    auto first = screen();
    ASSERT_TRUE(first->Proc_Save());
    const QString stamp = "2026-03-14-18-30-05";
    const QStringList paid = basic("SELECT DealDate, Gubun, Kum, DC, TableNo FROM Deposit");
    ASSERT_EQ(paid, QStringList{stamp + "|0|42000|0|3"});

    ASSERT_TRUE(QDir().mkpath(env.file("Office")));
    const QString officeBasic = env.file("Office/" + QString::fromLatin1(initdb::kBasicFile));
    const QString officeCredit = env.file("Office/" + QString::fromLatin1(initdb::kCreditFile));
    ASSERT_TRUE(QFile::copy(appState().gDBBasicFile, officeBasic));
    ASSERT_TRUE(QFile::copy(appState().gDBCreditFile, officeCredit));
    sql::Database office, officeBook;
    ASSERT_TRUE(OpenDB(office, officeBasic));
    ASSERT_TRUE(OpenDB(officeBook, officeCredit));

    bool saved = false;
    {
        ModalSteps steps;
        steps.then([](QDialog& p) {
            auto& d = dynamic_cast<PaymentDialog&>(p);
            EXPECT_EQ(d.txtInput[1]->text(), "42,000");
            d.txtInput[1]->setText("40,000");
            d.txtInput[2]->setText("2,000");
            d.btnSave->click();
        });
        saved = OpenPaymentCorrection(office, officeBook, stamp, 3, nullptr);
    }
    EXPECT_TRUE(saved);
    EXPECT_EQ(Rows(office, "SELECT DealDate, Gubun, Kum, DC, TableNo FROM Deposit"),
              QStringList{stamp + "|0|40000|2000|3"});
    EXPECT_EQ(basic("SELECT DealDate, Gubun, Kum, DC, TableNo FROM Deposit"), paid);
}

TEST_F(Counter, BoardPayButtonAndRegisterAreLive) {
    clearScreens();
    RegisterPaymentScreens();
    EXPECT_TRUE(hasScreen("FrmCard"));
    TableMapWindow tableMap(gDBBasic);
    tableMap.show();
    tableMap.InitForm();
    MenuBoardWindow board(gDBBasic, &tableMap);
    board.show();
    board.InitForm(3);
    ASSERT_TRUE(board.trade->isEnabled());
    {
        ModalSteps steps;
        steps.then([](QDialog& d) {
            auto& pay = dynamic_cast<PaymentDialog&>(d);
            EXPECT_EQ(pay.tableNo(), 3);
            pay.btnSave->click();
        });
        board.trade->click();
    }
    EXPECT_TRUE(board.isHidden());
    EXPECT_EQ(tableMap.state(3), TableState::Empty);
    EXPECT_EQ(basic("SELECT Kum FROM Deposit"), QStringList{"42000"});
    MenuBoardWindow::SetPayHook({});
    clearScreens();
}

TEST_F(Counter, CardFeeRegisterChangesOnlyTheFeeOfThatCard) {
    exec("UPDATE Card SET NAME = '비씨카드' WHERE CODE = 9");  // two cards of one name
    CardFeeWindow w(gDBBasic);
    w.show();
    w.InitForm();
    Spread& g = *w.grdList;
    EXPECT_EQ(g.GetText(1, 1), "KB국민카드");
    EXPECT_EQ(g.GetText(2, 1), "1.5");
    EXPECT_TRUE(g.IsCellLocked(1, 1));
    EXPECT_EQ(g.GetText(1, 4), "비씨카드");
    EXPECT_EQ(g.GetText(3, 4), "1");
    EXPECT_EQ(g.GetText(1, 5), "비씨카드");
    EXPECT_EQ(g.GetText(3, 5), "9");

    SpreadDriver drive(g);
    prompts.answer(MsgAnswer::Cancel);
    drive.editCell(2, 4, "2");
    SpreadDriver::flush();
    EXPECT_EQ(prompts.last().caption, "수수료(%) 변경");
    EXPECT_EQ(prompts.last().text, "현재입력하신 수수료(%)로 변경하시겠습니까?");
    EXPECT_EQ(g.GetText(2, 4), "1.5");
    EXPECT_EQ(basic("SELECT VAT FROM Card WHERE CODE IN (1, 9) ORDER BY CODE"), (QStringList{"1.5", "1.5"}));

    prompts.answer(MsgAnswer::Ok);
    drive.editCell(2, 4, "2.75");
    SpreadDriver::flush();
    EXPECT_EQ(basic("SELECT CODE || ':' || VAT FROM Card WHERE CODE IN (1, 9) ORDER BY CODE"),
              (QStringList{"1:2.75", "9:1.5"}));
    EXPECT_EQ(prompts.unusedAnswers(), 0u);
    // Enter from the last card goes back to the first card's fee.
    g.SetActiveCell(2, 13);
    drive.press(Qt::Key_Return);
    SpreadDriver::flush();
    EXPECT_EQ(g.ActiveRow(), 1);
    EXPECT_EQ(g.ActiveCol(), 2);
}

// A fee that is not a number is refused on the screen, before the question, and nothing is stored.
TEST_F(Counter, CardFeeRegisterRefusesAFeeThatIsNotANumber) {
    CardFeeWindow w(gDBBasic);
    w.show();
    w.InitForm();
    Spread& g = *w.grdList;
    SpreadDriver drive(g);
    drive.clickCell(2, 1);
    for (int i = 0; i < 4; ++i) drive.press(Qt::Key_Backspace);  // the fee rubbed out: no number at all
    drive.press(Qt::Key_Return);
    SpreadDriver::flush();
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().text, "수수료(%)는 0에서 100 사이로 입력하여 주십시오.");
    EXPECT_EQ(g.GetText(2, 1), "1.5");
    EXPECT_EQ(basic("SELECT VAT FROM Card WHERE CODE = 2"), QStringList{"1.5"});
}

// A fee the cell itself refuses (below 0, above 100, no number) is told as an emptied one is,
// before any question, and nothing is stored.
TEST_F(Counter, CardFeeRegisterTellsAFeeTheCellRefuses) {
    CardFeeWindow w(gDBBasic);
    w.show();
    w.InitForm();
    Spread& g = *w.grdList;
    SpreadDriver drive(g);
    for (const char* typed : {"-5", "-0.001", "100.5", "1,5"}) {
        prompts.clear();
        drive.editCell(2, 1, QString::fromLatin1(typed));
        SpreadDriver::flush();
        EXPECT_EQ(prompts.texts(), QStringList{"수수료(%)는 0에서 100 사이로 입력하여 주십시오."}) << typed;
        EXPECT_EQ(g.GetText(2, 1), "1.5") << typed;
    }
    EXPECT_EQ(basic("SELECT VAT FROM Card WHERE CODE = 2"), QStringList{"1.5"});
}

// A fee of more decimals than the cell keeps is refused with the boxes' decimals sentence, never
// rounded into another fee and stored.
TEST_F(Counter, CardFeeRegisterRefusesMoreDecimalsThanTheCellKeeps) {
    CardFeeWindow w(gDBBasic);
    w.show();
    w.InitForm();
    Spread& g = *w.grdList;
    SpreadDriver drive(g);
    for (const char* typed : {"1.2345", "2.75005"}) {
        prompts.clear();
        drive.editCell(2, 1, QString::fromLatin1(typed));
        SpreadDriver::flush();
        EXPECT_EQ(prompts.texts(), QStringList{"[수수료(%)]에는 소수점 이하 3자리까지 입력할 수 있습니다."}) << typed;
        EXPECT_EQ(g.GetText(2, 1), "1.5") << typed;
    }
    EXPECT_EQ(basic("SELECT VAT FROM Card WHERE CODE = 2"), QStringList{"1.5"});
}

}  // namespace pel::test
