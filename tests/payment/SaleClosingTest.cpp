// Closing a sale and correcting a payment at the data level: the amounts each tender stores, every
// table a close touches, a failure at each step leaving both databases as they were, and the
// correction replacing exactly the payment it found.
#include "payment/SaleClosing.h"

#include <functional>
#include <limits>

#include "PaymentFixture.h"
#include "support/PickedNow.h"
#include "support/ReadDenial.h"

using namespace pel;
using namespace pel::payment;

namespace {

Currency W(long long v) { return Currency::fromWhole(v); }
constexpr long long kTop = Currency::kLargestWhole;

struct SettleCase {
    const char* what;
    long long due, credit;
    PayKind kind;
    long long received, second;
    long card;
    double fee;
    PayRefusal refusal;
    long long change = 0;
    bool cashRow = false;
    Currency kept{}, dc{};
    bool cardRow = false;
    Currency net{}, cardFee{};
};

}  // namespace

TEST(SettlePayment, EachTenderStoresWhatWasKept) {
    const PayKind C = PayKind::Cash, K = PayKind::Card;
    const PayRefusal ok = PayRefusal::None;
    const SettleCase cases[] = {
        {"exact cash", 42000, 0, C, 42000, 0, 0, 0, ok, 0, true, W(42000), W(0), false, {}, {}},
        {"change kept back", 42000, 0, C, 50000, 0, 0, 0, ok, 8000, true, W(42000), W(0), false, {}, {}},
        {"discount", 42000, 0, C, 40000, 2000, 0, 0, ok, 0, true, W(40000), W(2000), false, {}, {}},
        {"short cash refused", 42000, 0, C, 30000, 2000, 0, 0, PayRefusal::Underpaid},
        {"nothing entered", 42000, 0, C, 0, 0, 0, 0, PayRefusal::NoAmount},
        {"discount above due", 42000, 0, C, 0, 50000, 0, 0, PayRefusal::DiscountTooLarge},
        {"negative", 42000, 0, C, -1000, 43000, 0, 0, PayRefusal::NegativeAmount},
        // Credit: change is reckoned from what is left after the credit, never from the full due.
        {"all on credit", 42000, 42000, C, 0, 0, 0, 0, ok, 0, true, W(0), W(0), false, {}, {}},
        {"part credit, change", 42000, 30000, C, 50000, 0, 0, 0, ok, 38000, true, W(12000), W(0), false, {}, {}},
        {"credit above due", 42000, 50000, C, 0, 0, 0, 0, PayRefusal::CreditTooLarge},
        {"credit short of rest", 42000, 30000, C, 10000, 0, 0, 0, PayRefusal::Underpaid},
        // Card: fee to four places; the change comes out of the cash part.
        {"card 2.5%", 25000, 0, K, 25000, 0, 3, 2.5, ok, 0, false, {}, {}, true, W(24375), W(625)},
        // The fee of 185.175 and its net kept whole, as the card total keeps them.
        {"card 1.5% odd", 12345, 0, K, 12345, 0, 3, 1.5, ok, 0, false, {}, {}, true, W(12160), W(185)},
        {"card 1.2% half fee", 1125, 0, K, 1125, 0, 3, 1.2, ok, 0, false, {}, {}, true, W(1111), W(14)},
        // A fee no card may carry is refused, as the card-fee setting refuses it.
        {"fee not a number", 25000, 0, K, 25000, 0, 3, std::numeric_limits<double>::quiet_NaN(), PayRefusal::BadFee},
        {"fee past 100", 25000, 0, K, 25000, 0, 3, 100.5, PayRefusal::BadFee},
        {"fee below 0", 25000, 0, K, 25000, 0, 3, -1, PayRefusal::BadFee},
        {"card and cash part", 25000, 0, K, 20000, 5000, 3, 0, ok, 0, true, W(5000), W(0), true, W(20000), W(0)},
        {"cash part over", 25000, 0, K, 20000, 10000, 3, 0, ok, 5000, true, W(5000), W(0), true, W(20000), W(0)},
        {"card above due", 25000, 0, K, 30000, 0, 3, 0, PayRefusal::CardTooLarge},
        {"no card picked", 25000, 0, K, 25000, 0, 0, 0, PayRefusal::NoCard},
        {"card short", 25000, 0, K, 20000, 0, 3, 0, PayRefusal::Underpaid},
        {"card mode, all credit", 25000, 25000, K, 0, 0, 0, 0, ok, 0, true, W(0), W(0), false, {}, {}},
        // Free lines only: nothing is owed, so nothing typed closes the sale with a cash row of 0.
        {"nothing due, nothing typed", 0, 0, C, 0, 0, 0, 0, ok, 0, true, W(0), W(0), false, {}, {}},
        {"nothing due, card mode", 0, 0, K, 0, 0, 0, 0, ok, 0, true, W(0), W(0), false, {}, {}},
        // A card row holds whole figures up to 2,147,483,647.
        {"card past the card row", 3000000000LL, 0, K, 3000000000LL, 0, 3, 0, PayRefusal::CardAmountTooLarge},
        {"largest card amount", 2147483647LL, 0, K, 2147483647LL, 0, 3, 0, ok, 0, false, {}, {}, true,
         W(2147483647LL), W(0)},
        // Each box takes the whole money range: what two make together is reckoned exactly, never
        // wrapped into another figure (which was told as an underpayment).
        {"received at the top with a D/C", 25, 0, C, kTop, 1, 0, 0, ok, kTop - 24, true, W(24), W(1), false, {}, {}},
        {"received and D/C at the top", 25, 0, C, kTop, kTop, 0, 0, PayRefusal::DiscountTooLarge},
        {"cash part at the top", 25, 0, K, 20, kTop, 3, 0, ok, kTop - 5, true, W(5), W(0), true, W(20), W(0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PaymentRows r = SettlePayment(W(c.due), W(c.credit), Tender{c.kind, W(c.received), W(c.second), c.card, c.fee});
        ASSERT_EQ(r.refusal, c.refusal);
        if (c.refusal != ok) continue;
        EXPECT_EQ(r.change, W(c.change));
        EXPECT_EQ(r.cashRow, c.cashRow);
        EXPECT_EQ(r.cashKept, c.kept);
        EXPECT_EQ(r.cashDc, c.dc);
        EXPECT_EQ(r.cardRow, c.cardRow);
        EXPECT_EQ(r.cardNet, c.net);
        EXPECT_EQ(r.fee, c.cardFee);
    }
}

namespace {

class CloseSaleTest : public test::PaymentDb {
protected:
    void SetUp() override {
        PaymentDb::SetUp();
        // Table 3: kimchi stew twice priced and once free, doenjang only free, soju priced;
        // tables 4 and 5 joined to it, table 7 another party.
        addLine(3, "000001", 2, 16000, 1);
        addLine(3, "000001", 1, 0, 2);
        addLine(3, "000002", 1, 0, 3);
        addLine(3, "000003", 4, 18000, 4);
        addLine(3, "000001", 1, 8000, 5, "18:20");
        addLine(7, "000003", 1, 4500, 1);
        // Table 4 was merged into 3 and keeps its own seating and staff until 3 pays.
        exec("INSERT INTO TableInfo (TableNo, CustomerNum, SeatTime) VALUES (3, 4, '17:50'), (4, 2, '17:55'),"
             " (7, 2, '18:10')");
        exec("INSERT INTO ServMan (TCode, MCode) VALUES (3, 1), (4, 3), (7, 2)");
        exec("INSERT INTO Hap (PCode, CCode) VALUES (3, 4), (3, 5), (9, 10)");
        payment::SetReceiptPrinter([this](sql::Database&, const ReceiptJob& j) {
            jobs.push_back(j);
            return receiptFails;
        });
        payment::SetDrawerOpener([this] {
            ++drawers;
            return QString();
        });
    }

    // The sale of table (3 unless named) as its board shows it now.
    SaleToClose sale(Tender t, int table = 3) {
        SaleToClose s;
        s.tableNo = table;
        s.shownParty = boardParty(table);
        s.shownDue = W(42000);
        s.tender = t;
        s.creditFile = appState().gDBCreditFile;
        s.printReceipt = true;
        s.openDrawer = true;
        return s;
    }
    QStringList stock() { return basic("SELECT Code || ':' || NowStock FROM Product ORDER BY Code"); }

    std::vector<ReceiptJob> jobs;
    QString receiptFails;
    int drawers = 0;
};

}  // namespace

TEST_F(CloseSaleTest, CashSaleMovesTheTableIntoHistory) {
    const QStringList stockBefore = stock();
    const auto closed = CloseSale(gDBBasic, sale({PayKind::Cash, W(50000), W(0)}));
    ASSERT_TRUE(closed.ok()) << closed.failure().description.toStdString();
    ASSERT_EQ(closed->refusal, PayRefusal::None);
    EXPECT_EQ(closed->stamp, "2026-03-14-18-30-05");
    EXPECT_EQ(closed->rows.change, W(8000));
    EXPECT_EQ(closed->releasedChildren, (std::vector<int>{4, 5}));

    // Free and charged quantities of one product are separate rows.
    EXPECT_EQ(basic("SELECT PCode, DealDate, Quant, Gubun, TableNo FROM SaleView ORDER BY PCode, Gubun"),
              (QStringList{"000001|2026-03-14-18-30-05|3|0|3", "000001|2026-03-14-18-30-05|1|1|3",
                           "000002|2026-03-14-18-30-05|1|1|3", "000003|2026-03-14-18-30-05|4|0|3"}));
    EXPECT_EQ(basic("SELECT DealDate, Gubun, Kum, DC, TableNo FROM Deposit"),
              QStringList{"2026-03-14-18-30-05|0|42000|0|3"});
    EXPECT_EQ(basic("SELECT * FROM CardTotal"), QStringList());
    // Only table 3 and its joins are gone, with the joined tables' seating and staff (a new party at
    // 4 must not find the old one's); table 7 and the unrelated join stay.
    EXPECT_EQ(basic("SELECT Code, PCode FROM Sale"), QStringList{"7|000003"});
    EXPECT_EQ(basic("SELECT TableNo FROM TableInfo"), QStringList{"7"});
    EXPECT_EQ(basic("SELECT TCode FROM ServMan"), QStringList{"7"});
    EXPECT_EQ(basic("SELECT PCode || '<-' || CCode FROM Hap"), QStringList{"9<-10"});
    // Stock was taken when the lines were ordered.
    EXPECT_EQ(stock(), stockBefore);

    // The receipt: priced lines by product, by name, printed after the commit; then the drawer.
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].tableNo, 3);
    ASSERT_EQ(jobs[0].lines.size(), 2u);
    EXPECT_EQ(jobs[0].lines[0].productName, "김치찌개");
    EXPECT_EQ(jobs[0].lines[0].quantity, 3);
    EXPECT_EQ(jobs[0].lines[0].amount, W(24000));
    EXPECT_EQ(jobs[0].lines[1].productName, "소주");
    EXPECT_EQ(drawers, 1);
    EXPECT_TRUE(closed->receiptMessage.isEmpty());
}

TEST_F(CloseSaleTest, CardSaleWithFeeAndCashPart) {
    exec("UPDATE Card SET VAT = 2.5 WHERE CODE = 4");
    auto s = sale({PayKind::Card, W(30000), W(15000), 4, 2.5});
    s.printReceipt = false;
    s.openDrawer = false;
    const auto closed = CloseSale(gDBBasic, s);
    ASSERT_TRUE(closed.ok());
    ASSERT_EQ(closed->refusal, PayRefusal::None);
    EXPECT_EQ(closed->rows.change, W(3000));
    EXPECT_EQ(basic("SELECT Gubun, Kum, DC, TableNo FROM Deposit ORDER BY Gubun"),
              (QStringList{"0|12000|0|3", "1|29250|750|3"}));
    EXPECT_EQ(basic("SELECT Code, TradeKum, VatKum, DealDate FROM CardTotal"),
              QStringList{"4|29250|750|2026-03-14-18-30-05"});
    EXPECT_TRUE(jobs.empty());
    EXPECT_EQ(drawers, 0);
}

TEST_F(CloseSaleTest, CreditPartCommitsWithTheSale) {
    PlugCreditBook();
    auto s = sale({PayKind::Cash, W(20000), W(2000)});
    s.credits.push_back({{"000001", test::u8("홍길동")}, W(30000), "[03]18:30, 김치찌개x3", "메모"});
    const auto closed = CloseSale(gDBBasic, s);
    ASSERT_TRUE(closed.ok()) << closed.failure().description.toStdString();
    ASSERT_EQ(closed->refusal, PayRefusal::None);
    EXPECT_EQ(closed->rows.change, W(10000));
    EXPECT_EQ(basic("SELECT Gubun, Kum, DC FROM Deposit"), QStringList{"0|10000|2000"});
    EXPECT_EQ(creditRows("SELECT CODE, CREDITDATE, TCODE, DETAIL, TOTAL, BIGO, CreditTime FROM CREDIT"),
              QStringList{"1|2026-03-14|000001|[03]18:30, 김치찌개x3|30000|메모|18-30-05"});
    EXPECT_EQ(creditRows("SELECT NowBalance FROM Client"), QStringList{"40000"});
    // The credit file is let go again.
    EXPECT_EQ(basic("SELECT name FROM pragma_database_list ORDER BY seq"), QStringList{"main"});
}

TEST_F(CloseSaleTest, AFailureAtAnyStepLeavesBothDatabasesAsTheyWere) {
    struct Step {
        const char* what;
        bool inCredit;
        const char* trigger;  // a trigger that makes this step's statement fail
    };
    const Step steps[] = {
        {"order staff", false, "BEFORE DELETE ON ServMan"},
        {"history", false, "BEFORE INSERT ON SaleView"},
        {"joins", false, "BEFORE DELETE ON Hap"},
        {"order lines", false, "BEFORE DELETE ON Sale"},
        {"seating", false, "BEFORE DELETE ON TableInfo"},
        {"payment rows", false, "BEFORE INSERT ON Deposit"},
        {"card total", false, "BEFORE INSERT ON CardTotal"},
        {"credit row", true, "BEFORE INSERT ON CREDIT"},
        {"balance", true, "BEFORE UPDATE ON Client"},
    };
    PlugCreditBook();
    for (const auto& st : steps) {
        SCOPED_TRACE(st.what);
        sql::Database& db = st.inCredit ? gDBCredit : gDBBasic;
        ASSERT_TRUE(db.exec(QStringLiteral("CREATE TRIGGER fail %1 BEGIN SELECT RAISE(ABORT, 'injected'); END")
                                .arg(QString::fromLatin1(st.trigger))));
        const QStringList basicBefore = test::Dump(gDBBasic), creditBefore = test::Dump(gDBCredit);
        auto s = sale({PayKind::Card, W(20000), W(2000), 2, 1.5});
        s.credits.push_back({{"000001", test::u8("홍길동")}, W(20000), "detail", ""});
        const auto closed = CloseSale(gDBBasic, s);
        EXPECT_FALSE(closed.ok());
        EXPECT_EQ(test::Dump(gDBBasic), basicBefore);
        EXPECT_EQ(test::Dump(gDBCredit), creditBefore);
        EXPECT_TRUE(jobs.empty());
        EXPECT_EQ(drawers, 0);
        ASSERT_TRUE(db.exec(QStringLiteral("DROP TRIGGER fail")));
    }
    // The receipt's read failing inside the transaction undoes it too.
    const QStringList before = test::Dump(gDBBasic);
    {
        const SaleToClose s = sale({PayKind::Cash, W(42000), W(0)});
        test::ReadDenial deny(gDBBasic, {"Product"});
        EXPECT_FALSE(CloseSale(gDBBasic, s).ok());
        EXPECT_EQ(deny.refused(), 1);
    }
    EXPECT_EQ(test::Dump(gDBBasic), before);
    // With everything working again the same sale closes.
    const auto closed = CloseSale(gDBBasic, sale({PayKind::Cash, W(42000), W(0)}));
    ASSERT_TRUE(closed.ok());
    EXPECT_EQ(closed->refusal, PayRefusal::None);
}

TEST_F(CloseSaleTest, RefusalsAndAFailedReceiptNeverWriteTwice) {
    const QStringList before = test::Dump(gDBBasic);
    // The screen showed another total than the table now holds, or an underpayment.
    auto stale = sale({PayKind::Cash, W(50000), W(0)});
    stale.shownDue = W(38000);
    EXPECT_EQ(CloseSale(gDBBasic, stale)->refusal, PayRefusal::DueChanged);
    EXPECT_EQ(CloseSale(gDBBasic, sale({PayKind::Cash, W(40000), W(0)}))->refusal, PayRefusal::Underpaid);
    auto onCredit = sale({PayKind::Cash, W(0), W(0)});
    onCredit.credits.push_back({{"000001", test::u8("홍길동")}, W(42000), "", ""});
    EXPECT_EQ(CloseSale(gDBBasic, onCredit)->refusal, PayRefusal::NoCreditBook);
    EXPECT_EQ(test::Dump(gDBBasic), before);

    // A receipt printer failure is told, and the sale stays closed: pressing again finds no lines.
    receiptFails = "프린터 오류";
    const auto closed = CloseSale(gDBBasic, sale({PayKind::Cash, W(42000), W(0)}));
    ASSERT_TRUE(closed.ok());
    EXPECT_EQ(closed->receiptMessage, "프린터 오류");
    EXPECT_EQ(drawers, 1);
    const QStringList after = test::Dump(gDBBasic);
    EXPECT_EQ(CloseSale(gDBBasic, sale({PayKind::Cash, W(42000), W(0)}))->refusal, PayRefusal::NoLines);
    EXPECT_EQ(test::Dump(gDBBasic), after);
    EXPECT_EQ(basic("SELECT COUNT(*) FROM Deposit"), QStringList{"1"});
}

TEST_F(CloseSaleTest, FreeLinesOnlyCloseWithNothingTyped) {
    addLine(8, "000002", 2, 0, 1);
    addLine(8, "000003", 1, 0, 2);
    exec("INSERT INTO TableInfo (TableNo, CustomerNum, SeatTime) VALUES (8, 2, '18:20')");
    const QStringList stockBefore = stock();
    auto s = sale({PayKind::Cash, W(0), W(0)}, 8);
    s.shownDue = W(0);
    const auto closed = CloseSale(gDBBasic, s);
    ASSERT_TRUE(closed.ok());
    ASSERT_EQ(closed->refusal, PayRefusal::None);
    EXPECT_EQ(basic("SELECT PCode, Quant, Gubun, TableNo FROM SaleView ORDER BY PCode"),
              (QStringList{"000002|2|1|8", "000003|1|1|8"}));
    EXPECT_EQ(basic("SELECT Gubun, Kum, DC, TableNo FROM Deposit"), QStringList{"0|0|0|8"});
    EXPECT_EQ(basic("SELECT count(*) FROM Sale WHERE Code = 8"), QStringList{"0"});
    EXPECT_EQ(basic("SELECT count(*) FROM TableInfo WHERE TableNo = 8"), QStringList{"0"});
    EXPECT_EQ(stock(), stockBefore);  // the served goods stay taken
}

TEST_F(CloseSaleTest, CardAmountPastTheCardRowWritesNothing) {
    // Each line holds up to 2,147,483,647; two make a table owing 3,000,000,000.
    exec("UPDATE Sale SET Kum = 1500000000 WHERE Code = 7");
    addLine(7, "000003", 1, 1500000000, 2);
    auto s = sale({PayKind::Card, W(3000000000LL), W(0), 2, 1.5}, 7);
    s.shownDue = W(3000000000LL);
    const QStringList before = test::Dump(gDBBasic);
    const auto closed = CloseSale(gDBBasic, s);
    ASSERT_TRUE(closed.ok()) << closed.failure().description.toStdString();
    EXPECT_EQ(closed->refusal, PayRefusal::CardAmountTooLarge);
    EXPECT_EQ(PayRefusalText(closed->refusal), "카드수금액은 2,147,483,647원을 넘을 수 없습니다.");
    EXPECT_EQ(test::Dump(gDBBasic), before);
    // The same for a stored payment corrected to such a card amount.
    ASSERT_EQ(CloseSale(gDBBasic, sale({PayKind::Cash, W(42000), W(0)}))->refusal, PayRefusal::None);
    const QStringList paid = test::Dump(gDBBasic);
    const auto corrected = CorrectPayment(gDBBasic, {"2026-03-14-18-30-05", 3, {}, Tender{PayKind::Card, W(3000000000LL), W(0), 2, 1.5}});
    ASSERT_TRUE(corrected.ok());
    EXPECT_EQ(corrected->refusal, PayRefusal::CardAmountTooLarge);
    EXPECT_EQ(test::Dump(gDBBasic), paid);
}

TEST_F(CloseSaleTest, CorrectionReplacesExactlyThePaymentFound) {
    // Tables 3 and 7 paid by the same card in the same second.
    auto s3 = sale({PayKind::Card, W(42000), W(0), 2, 1.5});
    s3.printReceipt = s3.openDrawer = false;
    ASSERT_EQ(CloseSale(gDBBasic, s3)->refusal, PayRefusal::None);
    SaleToClose s7 = s3;
    s7.tableNo = 7;
    s7.shownParty = boardParty(7);
    s7.shownDue = W(4500);
    s7.tender.received = W(4500);
    ASSERT_EQ(CloseSale(gDBBasic, s7)->refusal, PayRefusal::None);
    const QString stamp = "2026-03-14-18-30-05";
    const QStringList history = basic("SELECT * FROM SaleView ORDER BY rowid");

    const auto stored = ReadStoredPayment(gDBBasic, stamp, 3);
    ASSERT_TRUE(stored.ok());
    EXPECT_TRUE(stored->found);
    EXPECT_TRUE(stored->byCard);
    EXPECT_EQ(stored->cardKum, W(41370));  // 41,370 as a whole number
    EXPECT_EQ(stored->cardDc, W(630));
    ASSERT_TRUE(stored->cardTotal.has_value());
    EXPECT_EQ(stored->cardTotal->code, 2);
    EXPECT_EQ(stored->cardName, "KB국민카드");
    EXPECT_EQ(stored->feePercent, 1.5);

    // Switched to cash: table 3's card row goes, table 7's stays; history is untouched.
    const auto done = CorrectPayment(gDBBasic, {stamp, 3, stored->cardTotal, Tender{PayKind::Cash, W(40000), W(2000)}});
    ASSERT_TRUE(done.ok());
    EXPECT_EQ(done->refusal, PayRefusal::None);
    EXPECT_EQ(basic("SELECT TableNo, Gubun, Kum, DC FROM Deposit WHERE DealDate = '2026-03-14-18-30-05' ORDER BY TableNo"),
              (QStringList{"3|0|40000|2000", "7|1|4432|68"}));
    EXPECT_EQ(basic("SELECT Code, TradeKum, VatKum FROM CardTotal"), QStringList{"2|4432|68"});
    EXPECT_EQ(basic("SELECT * FROM SaleView ORDER BY rowid"), history);

    // Corrected again from a stale screen: the card row is gone, nothing is written.
    const QStringList now = test::Dump(gDBBasic);
    EXPECT_EQ(CorrectPayment(gDBBasic, {stamp, 3, stored->cardTotal, Tender{PayKind::Cash, W(42000), W(0)}})->refusal,
              PayRefusal::PaymentGone);
    EXPECT_EQ(test::Dump(gDBBasic), now);

    // A card payment whose card row cannot be found is read without a card.
    exec("DELETE FROM CardTotal");
    const auto lost = ReadStoredPayment(gDBBasic, stamp, 7);
    ASSERT_TRUE(lost.ok());
    EXPECT_TRUE(lost->byCard);
    EXPECT_FALSE(lost->cardTotal.has_value());
}

TEST_F(CloseSaleTest, DueAndCreditDetailOfATable) {
    EXPECT_EQ(*ReadDue(gDBBasic, 3), W(42000));
    EXPECT_EQ(*ReadDue(gDBBasic, 12), W(0));  // no lines: no sum, and no failure
    // Grouped by name, in name order; a product whose lines are all free is left out.
    EXPECT_EQ(*CreditDetail(gDBBasic, 3, QTime(9, 5)), "[03]09:05, 김치찌개x4, 소주x4");
}

// The card row's and the card total's whole net and fee add up to the card amount (the fee is
// rounded, the net is the rest), and a correction finds the row by the same figures and shows the
// card amount, also for a row an earlier version stored with fractions, with either card total.
TEST_F(CloseSaleTest, CardTotalNetAndFeeAddUpAndAreFoundAgain) {
    struct Case { long long due; double fee; const char* total; const char* fractions; const char* earlier; };
    const Case cases[] = {
        {1125, 1.2, "1111|14", "1111.5|13.5", "1112|14"},  // each half rounded alone gave 1,126
        {25000, 2.5, "24375|625", nullptr, nullptr},
        {12345, 1.5, "12160|185", "12159.825|185.175", nullptr},
        {20020, 2.5, "19520|500", "19519.5|500.5", nullptr},
        {4500, 1.5, "4432|68", "4432.5|67.5", nullptr},
    };
    const QString stamp = "2026-03-14-18-30-05";
    int table = 10;
    auto findsTheCardAmount = [&](const char* what) {
        SCOPED_TRACE(what);
        const auto found = ReadStoredPayment(gDBBasic, stamp, table);
        ASSERT_TRUE(found.ok());
        EXPECT_TRUE(found->cardTotal.has_value());
        EXPECT_EQ(found->cardKum + found->cardDc, W(cases[table - 11].due));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.due);
        ++table;
        addLine(table, "000003", 1, c.due, 1);
        exec("INSERT INTO TableInfo (TableNo, CustomerNum, SeatTime) VALUES (?, 2, '18:00')", {table});
        exec("DELETE FROM CardTotal");
        SaleToClose s = sale({PayKind::Card, W(c.due), W(0), 2, c.fee}, table);
        s.shownDue = W(c.due);
        s.printReceipt = s.openDrawer = false;
        const auto closed = CloseSale(gDBBasic, s);
        ASSERT_TRUE(closed.ok());
        ASSERT_EQ(closed->refusal, PayRefusal::None);
        const QByteArray deposit = QStringLiteral("SELECT Kum, DC FROM Deposit WHERE TableNo = %1").arg(table).toUtf8();
        EXPECT_EQ(basic(deposit.constData()), QStringList{c.total});
        EXPECT_EQ(basic("SELECT TradeKum, VatKum FROM CardTotal"), QStringList{c.total});
        findsTheCardAmount("stored now");
        if (c.fractions) {
            const QStringList parts = QString::fromLatin1(c.fractions).split('|');
            exec("UPDATE Deposit SET Kum = ?, DC = ? WHERE TableNo = ?", {parts[0].toDouble(), parts[1].toDouble(), table});
            findsTheCardAmount("stored with fractions");
        }
        if (c.earlier) {
            const QStringList parts = QString::fromLatin1(c.earlier).split('|');
            exec("UPDATE CardTotal SET TradeKum = ?, VatKum = ?", {parts[0].toInt(), parts[1].toInt()});
            findsTheCardAmount("with the earlier card total");
        }
    }
}

namespace {

// Two stations on one folder: this one shows a party's payment or a stored payment's correction;
// the other (a second connection on the same files) works the same rows meanwhile.
class PaymentStations : public test::PaymentDb {
protected:
    void SetUp() override {
        PaymentDb::SetUp();
        if (HasFatalFailure()) return;
        exec("UPDATE Init SET TableNum = 20");
        exec("UPDATE Product SET SalePrice = 4000 WHERE Code = '000003'");
        ASSERT_TRUE(other.open(appState().gDBBasicFile));
    }
    void TearDown() override {
        other.close();
        PaymentDb::TearDown();
    }
    void seat(sql::Database& db, long long guests, const char* pcode, int quant) {
        ASSERT_EQ(tables::SeatTable(db, 7, guests)->refusal, tables::Refusal::None);
        ASSERT_EQ(tables::AddOrderLine(db, 7, test::ProductNow(db, pcode), quant, false)->refusal, tables::Refusal::None);
    }
    // Table 7's sale as the board of that station shows it now.
    static SaleToClose cash(Currency due, Currency received, sql::Database& db = gDBBasic) {
        SaleToClose s;
        s.tableNo = 7;
        s.shownParty = boardParty(7, db);
        s.shownDue = due;
        s.tender = {PayKind::Cash, received, Currency()};
        return s;
    }
    sql::Database other;
};

}  // namespace

// This station seats 2 guests and orders 소주 x 2 (8,000), and its payment screen shows 8,000. The
// other station ends that party (clears it, or takes its 8,000) and seats another whose bill is
// 8,000 too. The payment shown is refused with the screen's "changed" sentence, and nothing is
// stored: the new party's line stays on the table to be billed, and the day holds only the payment
// taken. While the party stands, its payment goes, a line added to it elsewhere telling the due.
TEST_F(PaymentStations, ThePaymentClosesOnlyThePartyTheBoardShowed) {
    const struct {
        const char* what;
        std::function<void()> elsewhere;
        PayRefusal refusal;
    } cases[] = {
        {"cleared, 3 guests seated with 김치찌개 x 1",
         [this] {
             ASSERT_EQ(tables::ClearTable(other, 7)->refusal, tables::Refusal::None);
             seat(other, 3, "000001", 1);
         },
         PayRefusal::PartyChanged},
        {"cleared, 2 guests seated in the same minute with 김치찌개 x 1",
         [this] {
             ASSERT_EQ(tables::ClearTable(other, 7)->refusal, tables::Refusal::None);
             seat(other, 2, "000001", 1);
         },
         PayRefusal::PartyChanged},
        {"paid there, 3 guests seated with 김치찌개 x 1",
         [this] {
             const auto paid = CloseSale(other, cash(Currency::fromWhole(8000), Currency::fromWhole(8000), other));
             ASSERT_TRUE(paid.ok());
             ASSERT_EQ(paid->refusal, PayRefusal::None);
             seat(other, 3, "000001", 1);
         },
         PayRefusal::PartyChanged},
        {"paid there", [this] { ASSERT_EQ(CloseSale(other, cash(Currency::fromWhole(8000), Currency::fromWhole(8000), other))->refusal, PayRefusal::None); },
         PayRefusal::PartyChanged},
        {"a line ordered for the same party", [this] { ASSERT_EQ(tables::AddOrderLine(other, 7, test::ProductNow(other, "000001"), 1, false)->refusal, tables::Refusal::None); },
         PayRefusal::DueChanged},
        {"nothing", [] {}, PayRefusal::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* q : {"DELETE FROM Sale", "DELETE FROM TableInfo", "DELETE FROM Deposit", "DELETE FROM SaleView"})
            exec(q);
        seat(gDBBasic, 2, "000003", 2);
        const auto board = tables::ReadBoard(gDBBasic, 7, false);
        ASSERT_TRUE(board.ok());
        const auto due = ReadDue(gDBBasic, 7);
        ASSERT_EQ(*due, Currency::fromWhole(8000));
        c.elsewhere();
        const QStringList before = test::Dump(gDBBasic);
        SaleToClose shown = cash(*due, Currency::fromWhole(10000));
        shown.shownParty = board->party;
        const auto closed = CloseSale(gDBBasic, shown);
        ASSERT_TRUE(closed.ok());
        EXPECT_EQ(closed->refusal, c.refusal);
        if (c.refusal != PayRefusal::None) {
            EXPECT_EQ(test::Dump(gDBBasic), before);
            EXPECT_EQ(PayRefusalText(c.refusal), PayRefusalText(PayRefusal::DueChanged));
        } else {
            EXPECT_EQ(basic("SELECT Kum FROM Deposit"), QStringList{"8000"});
            EXPECT_EQ(basic("SELECT count(*) FROM Sale"), QStringList{"0"});
        }
    }
}

// This station's board lists 소주 x 2 and 김치찌개 x 1 (8,000 each), and its payment screen shows
// 16,000. While the party stays, the other station changes its lines; the close takes only the
// bill the board listed, whatever the due: refused with the screen's "changed" sentence and nothing
// stored. Read again, the payment takes just the lines then listed.
TEST_F(PaymentStations, ThePaymentTakesJustTheLinesTheBoardListed) {
    const struct {
        const char* what;
        std::function<void()> elsewhere;
        PayRefusal refusal;   // of the payment the screen showed
        const char* paid;     // the Deposit row of the payment that closes the table
        QStringList history;  // what it sells: product|quantity|kind
    } cases[] = {
        {"김치찌개 cancelled, 소주 x 2 ordered for the same total",
         [this] {
             ASSERT_EQ(tables::CancelOrderLine(other, 7, 2)->refusal, tables::Refusal::None);
             ASSERT_EQ(tables::AddOrderLine(other, 7, test::ProductNow(other, "000003"), 2, false)->refusal, tables::Refusal::None);
         },
         PayRefusal::DueChanged, "16000", {"000003|4|0"}},
        {"소주's quantity changed", [this] { ASSERT_EQ(tables::ChangeLineQuantity(other, 7, 1, 3)->refusal, tables::Refusal::None); },
         PayRefusal::DueChanged, "20000", {"000001|1|0", "000003|3|0"}},
        {"a line added", [this] { ASSERT_EQ(tables::AddOrderLine(other, 7, test::ProductNow(other, "000002"), 1, false)->refusal, tables::Refusal::None); },
         PayRefusal::DueChanged, "23000", {"000001|1|0", "000002|1|0", "000003|2|0"}},
        {"김치찌개 cancelled", [this] { ASSERT_EQ(tables::CancelOrderLine(other, 7, 2)->refusal, tables::Refusal::None); },
         PayRefusal::DueChanged, "8000", {"000003|2|0"}},
        // No line is left as listed: the party the board showed is gone.
        {"the amounts changed by another program, the same total",
         [this] { ASSERT_TRUE(other.exec("UPDATE Sale SET Kum = CASE Seq WHEN 1 THEN 9000 ELSE 7000 END WHERE Code = 7")); },
         PayRefusal::PartyChanged, "16000", {"000001|1|0", "000003|2|0"}},
        {"nothing", nullptr, PayRefusal::None, "16000", {"000001|1|0", "000003|2|0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* q : {"DELETE FROM Sale", "DELETE FROM TableInfo", "DELETE FROM Deposit", "DELETE FROM SaleView"})
            exec(q);
        seat(gDBBasic, 2, "000003", 2);
        ASSERT_EQ(tables::AddOrderLine(gDBBasic, 7, test::ProductNow(gDBBasic, "000001"), 1, false)->refusal, tables::Refusal::None);
        SaleToClose shown = cash(W(16000), W(16000));
        if (c.elsewhere) {
            c.elsewhere();
            const QStringList before = test::Dump(gDBBasic);
            const auto closed = CloseSale(gDBBasic, shown);
            ASSERT_TRUE(closed.ok());
            EXPECT_EQ(closed->refusal, c.refusal);
            EXPECT_EQ(test::Dump(gDBBasic), before);
            // Read again as the board and the screen then read it.
            const auto due = ReadDue(gDBBasic, 7);
            ASSERT_TRUE(due.ok());
            shown = cash(*due, *due);
        }
        const auto closed = CloseSale(gDBBasic, shown);
        ASSERT_TRUE(closed.ok());
        EXPECT_EQ(closed->refusal, PayRefusal::None);
        EXPECT_EQ(basic("SELECT Kum FROM Deposit"), QStringList{c.paid});
        EXPECT_EQ(basic("SELECT PCode||'|'||CAST(Quant AS INTEGER)||'|'||Gubun FROM SaleView ORDER BY PCode"), c.history);
        EXPECT_EQ(basic("SELECT count(*) FROM Sale"), QStringList{"0"});
    }
}

// The correction (수금수정) rewrites the payment as it showed it: corrected at the other station
// since (other figures, or another kind with its card total row), or deleted, it is refused and
// nothing is written; the other station's payment stands, card total and all.
TEST_F(PaymentStations, TheCorrectionRewritesOnlyThePaymentAsShown) {
    const QString stamp = "2026-03-14-18-30-05";
    const struct {
        const char* what;
        std::function<void()> elsewhere;
        PayRefusal refusal;
    } cases[] = {
        {"corrected in cash", [&] {
             ASSERT_EQ(CorrectPayment(other, {stamp, 7, {}, Tender{PayKind::Cash, W(7000), W(1000)}})->refusal, PayRefusal::None);
         }, PayRefusal::PaymentGone},
        {"corrected to a card", [&] {
             ASSERT_EQ(CorrectPayment(other, {stamp, 7, {}, Tender{PayKind::Card, W(8000), W(0), 2, 1.5}})->refusal, PayRefusal::None);
         }, PayRefusal::PaymentGone},
        {"deleted", [this] { ASSERT_TRUE(other.exec("DELETE FROM Deposit")); }, PayRefusal::PaymentGone},
        {"corrected to what it was", [&] {
             ASSERT_EQ(CorrectPayment(other, {stamp, 7, {}, Tender{PayKind::Cash, W(8000), W(0)}})->refusal, PayRefusal::None);
         }, PayRefusal::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* q : {"DELETE FROM Sale", "DELETE FROM TableInfo", "DELETE FROM Deposit", "DELETE FROM CardTotal"})
            exec(q);
        seat(gDBBasic, 2, "000003", 2);
        ASSERT_EQ(CloseSale(gDBBasic, cash(W(8000), W(8000)))->refusal, PayRefusal::None);
        const auto shown = ReadStoredPayment(gDBBasic, stamp, 7);
        ASSERT_TRUE(shown.ok());
        c.elsewhere();
        const QStringList before = test::Dump(gDBBasic);
        const auto done = CorrectPayment(gDBBasic, {stamp, 7, shown->cardTotal, Tender{PayKind::Cash, W(6000), W(2000)}}, &*shown);
        ASSERT_TRUE(done.ok());
        EXPECT_EQ(done->refusal, c.refusal);
        if (c.refusal != PayRefusal::None) EXPECT_EQ(test::Dump(gDBBasic), before);
        else EXPECT_EQ(basic("SELECT Gubun, Kum, DC FROM Deposit"), QStringList{"0|6000|2000"});
    }
}
