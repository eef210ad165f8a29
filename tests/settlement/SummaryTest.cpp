// The settlement summary of a small day worked out by hand: every grid row and all twelve figures,
// the period's edges, and when correction and cancellation are offered.
#include "settlement/Settlement.h"
#include "SettlementFixture.h"

namespace pel::test {

QStringList itemTexts(const std::vector<settlement::ItemRow>& items) {
    QStringList out;
    for (const auto& i : items) out << i.name + ":" + QString::number(i.quantity) + ":" + i.amount.toPlainString() + ":" + i.code;
    return out;
}

TEST_F(SmallDay, FiguresOfTheDayMatchTheHandCount) {
    const auto s = settlement::LoadSummary(gDBBasic, gDBCredit, day);
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s->settlements, 1);
    EXPECT_TRUE(s->correctable());
    EXPECT_TRUE(s->deletedProducts);
    EXPECT_EQ(itemTexts(s->sold), (QStringList{u8("김치찌개:3:24000:000001"), u8("된장찌개:3:21000:000002"),
                                                u8("소주:2:9000:000003")}));
    EXPECT_EQ(itemTexts(s->service), QStringList{u8("소주:1:4500:000003")});
    EXPECT_EQ(s->salesTotal.toPlainString(), "54000");
    ASSERT_EQ(s->cards.size(), 1u);
    EXPECT_EQ(s->cards[0].name, u8("신한카드"));
    EXPECT_EQ(s->cards[0].trade.toPlainString() + "/" + s->cards[0].fee.toPlainString(), "19400/600");

    // By hand: cash 15,000 + 1,000 + 0 + 9,000; card 19,400; discounts 1,000 and the fee 600;
    // credit 8,000; receipts 5,000 + 500; starting cash of today's closing 120,000.
    const char* expected[12] = {"25000", "19400", "44400", "1000", "600", "1600",
                                "120000", "150500", "8000", "5500", "54000", "49900"};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(s->box[i].toPlainString(), expected[i]) << "box " << i;
}

TEST_F(SmallDay, TwoClosingsInThePeriodAreSummedFromTheEarliersStartingCashAndCannotBeCorrected) {
    const auto s = settlement::LoadSummary(gDBBasic, gDBCredit, {"2026-03-13-00-00-00", "2026-03-14-22-00-00"});
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s->settlements, 2);
    EXPECT_FALSE(s->correctable());
    EXPECT_EQ(s->box[settlement::kStartCash].toPlainString(), "100000");
    EXPECT_EQ(s->box[settlement::kCash].toPlainString(), "72000");  // 25,000 + 40,000 + 7,000
    EXPECT_EQ(s->box[settlement::kCredit].toPlainString(), "11000");
}

TEST_F(SmallDay, APeriodEndingAfterTheClosingIsShownButNotOfferedForCorrection) {
    // The corrections would be stamped with the end and fall into the next period.
    const auto s = settlement::LoadSummary(gDBBasic, gDBCredit, {"2026-03-13-23-00-00", "2026-03-14-23-59-59"});
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s->settlements, 1);
    EXPECT_FALSE(s->correctable());
    EXPECT_EQ(s->box[settlement::kCash].toPlainString(), "33000");
    EXPECT_EQ(s->box[settlement::kCredit].toPlainString(), "12000");
}

TEST_F(SmallDay, APeriodWithoutAClosingGivesNothing) {
    const auto s = settlement::LoadSummary(gDBBasic, gDBCredit, {"2026-03-14-22-00-00", "2026-03-14-23-59-59"});
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s->settlements, 0);
    EXPECT_TRUE(s->sold.empty());
    EXPECT_EQ(s->box[settlement::kCash].toPlainString(), "0");
}

TEST_F(SmallDay, ItemsAreValuedAtTodaysPrice) {
    exec("UPDATE Product SET SalePrice = 8500.5 WHERE Code = '000001'");
    const auto s = settlement::LoadSummary(gDBBasic, gDBCredit, day);
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s->sold[0].amount.toPlainString(), "25502");  // 25,501.5 to the even whole
    EXPECT_EQ(s->salesTotal.toPlainString(), "55502");
}

TEST(SettlementBoxes, TheTakingsAreCashAsShownPlusCard) {
    struct Case {
        int64_t cashRaw, card, fee;
        const char* received;
        const char* dcTotal;
        const char* cashTotal;
    };
    // Box 2 is box 0 as "#,##0" shows it plus box 1, so 수금합계 is what 현금 and 카드 show added;
    // box 7 adds box 0 as shown too.
    const Case cases[] = {
        {123455000, 0, 0, "12346", "1000", "112346"},
        {123445000, 0, 0, "12345", "1000", "112345"},
        {-5000, 0, 0, "-1", "1000", "99999"},
        {123445000, 3333, 42, "15678", "1042", "112345"},
        {0, 3333, 42, "3333", "1042", "100000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.received);
        settlement::Boxes b{};
        b[settlement::kCash] = Currency::fromRaw(c.cashRaw);
        b[settlement::kCard] = Currency::fromWhole(c.card);
        b[settlement::kCashDc] = Currency::fromWhole(1000);
        b[settlement::kCardFee] = Currency::fromWhole(c.fee);
        b[settlement::kStartCash] = Currency::fromWhole(100000);
        settlement::DeriveBoxes(b);
        EXPECT_EQ(b[settlement::kReceived].toPlainString(), c.received);
        EXPECT_EQ(b[settlement::kDcTotal].toPlainString(), c.dcTotal);
        EXPECT_EQ(b[settlement::kCashTotal].toPlainString(), c.cashTotal);
        EXPECT_EQ(b[settlement::kTaken], b[settlement::kReceived]);
    }
}

// Payment parts of a kind neither cash nor card still count in the totals.
TEST_F(SmallDay, PartsOfAnotherKindCountInTheTotalsOnly) {
    deposit("2026-03-14-16-00-00", 2, 700, 50, 11);
    const auto s = settlement::LoadSummary(gDBBasic, gDBCredit, day);
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s->box[settlement::kCash].toPlainString(), "25000");
    EXPECT_EQ(s->box[settlement::kReceived].toPlainString(), "45100");
    EXPECT_EQ(s->box[settlement::kDcTotal].toPlainString(), "1650");
}

// A credit book row counts with the payment of its stamp (credit date and time): the one whose
// table its detail names, else the stamp's first; one whose stamp has no payment counts alone.
// Each is made whole within its payment, so 외상 합계 and 매상 합계 are whole.
TEST_F(SmallDay, ACreditRowCountsWithThePaymentOfItsStamp) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, double>> cash;  // table, cash part at 16:00
        const char* detail;
        double credit;
        const char* creditBox;  // 외상 합계: 8,000 of the day and this row as counted
        const char* sales;      // 매상 합계: 54,000 of the day and these payments
    };
    const Case cases[] = {
        {"booked in the credit book, no payment of its stamp", {}, "", 500.5, "8501", "54501"},
        {"the detail names the later table of two", {{12, 1000}, {13, 999.5}}, "[13]16:00, x", 1000.5, "9000", "57000"},
        {"a detail typed over: the stamp's first table", {{12, 999.5}, {13, 1000}}, "typed over", 1000.5, "9000",
         "57000"},
        {"a detail naming a table that did not pay then", {{12, 999.5}, {13, 1000}}, "[07]16:00", 1000.5, "9000",
         "57000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM Deposit WHERE TableNo IN (12, 13)");
        exec(gDBCredit, "DELETE FROM CREDIT WHERE CODE = 4");
        for (const auto& [table, amount] : c.cash) deposit("2026-03-14-16-00-00", 0, amount, 0, table);
        exec(gDBCredit,
             "INSERT INTO CREDIT (CODE, CREDITDATE, TCODE, DETAIL, PRICE, DC, TOTAL, BIGO, CreditTime)"
             " VALUES (4, '2026-03-14', '000001', ?, ?, 0, ?, '', '16-00-00')",
             {QString::fromUtf8(c.detail), c.credit, c.credit});
        const auto s = settlement::LoadSummary(gDBBasic, gDBCredit, day);
        ASSERT_TRUE(s.ok());
        EXPECT_EQ(s->box[settlement::kCredit].toPlainString(), c.creditBox);
        EXPECT_EQ(s->box[settlement::kSalesTotal].toPlainString(), c.sales);
    }
}

}  // namespace pel::test
