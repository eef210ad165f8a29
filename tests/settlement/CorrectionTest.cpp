// Correcting a settlement's quantities and cancelling a closing: the rows written and removed, the
// stock moved and given back, and what a payment made in the closing's second keeps.
#include <functional>
#include <optional>

#include "settlement/Settlement.h"
#include "SettlementFixture.h"
#include "support/Quantities.h"

namespace pel::test {
namespace {

using settlement::Period;
using settlement::QuantityLine;

class Corrections : public SettlementDb {
protected:
    void SetUp() override {
        SettlementDb::SetUp();
        magam("2026-03-13-23-00-00", 100000);
        saleView("000001", "2026-03-14-12-00-00", 2, 0, 2);
        saleView("000003", "2026-03-14-12-00-00", 1, 1, 2);
        deposit("2026-03-14-12-00-00", 0, 16000, 0, 2);
        // A payment made in the very second of the closing.
        saleView("000002", "2026-03-14-22-00-00", 1, 0, 7);
        deposit("2026-03-14-22-00-00", 0, 7000, 0, 7);
        magam("2026-03-14-22-00-00", 100000);
    }
    const Period day{"2026-03-13-23-00-00", "2026-03-14-22-00-00"};
};

TEST_F(Corrections, OnlyChangedQuantitiesAreStoredUnderTheClosingAndMoveStock) {
    const std::vector<QuantityLine> lines{
        {"000001", Qty("3"), 0},  // one more sold
        {"000002", Qty("0"), 0},  // the one sold taken back
        {"000003", Qty("1"), 1},  // service unchanged
    };
    const auto r = settlement::SaveCorrection(gDBBasic, day, lines, Currency::fromWhole(1000));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->rows, 2);
    EXPECT_TRUE(r->cashRow);
    EXPECT_EQ(saleViewRows(), (QStringList{"000001:2026-03-14-12-00-00:2.0:0:2", "000003:2026-03-14-12-00-00:1.0:1:2",
                                           "000001:2026-03-14-22-00-00:1.0:0:0", "000002:2026-03-14-22-00-00:-1.0:0:0",
                                           "000002:2026-03-14-22-00-00:1.0:0:7"}));
    EXPECT_EQ(depositRows(), (QStringList{"2026-03-14-12-00-00:0:16000:0:2", "2026-03-14-22-00-00:0:1000:0:0",
                                          "2026-03-14-22-00-00:0:7000:0:7"}));
    EXPECT_DOUBLE_EQ(nowStock("000001"), 49);
    EXPECT_DOUBLE_EQ(nowStock("000002"), 51);

    // Stored sums now equal the grid: saving again writes nothing.
    const auto again = settlement::SaveCorrection(gDBBasic, day, lines, Currency());
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again->rows, 0);
    EXPECT_FALSE(again->cashRow);
    EXPECT_EQ(saleViewRows().size(), 5);
}

TEST_F(Corrections, CancellingTakesBackOnlyTheCorrectionsAndKeepsThePaymentOfThatSecond) {
    ASSERT_TRUE(settlement::SaveCorrection(gDBBasic, day, {{"000001", Qty("5"), 0}}, Currency::fromWhole(24000)).ok());
    EXPECT_DOUBLE_EQ(nowStock("000001"), 47);
    const QStringList before = saleViewRows();

    const auto r = settlement::CancelSettlement(gDBBasic, day.end);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(magamRows(), QStringList{"2026-03-13-23-00-00:100000"});
    EXPECT_EQ(saleViewRows(), (QStringList{"000001:2026-03-14-12-00-00:2.0:0:2", "000003:2026-03-14-12-00-00:1.0:1:2",
                                           "000002:2026-03-14-22-00-00:1.0:0:7"}));
    EXPECT_EQ(depositRows(), (QStringList{"2026-03-14-12-00-00:0:16000:0:2", "2026-03-14-22-00-00:0:7000:0:7"}));
    EXPECT_DOUBLE_EQ(nowStock("000001"), 50);
    EXPECT_DOUBLE_EQ(nowStock("000002"), 50);  // the payment's quantity stays sold

    // Cancelled twice (another station was first): refused, nothing else changes.
    const auto twice = settlement::CancelSettlement(gDBBasic, day.end);
    ASSERT_TRUE(twice.refused());
    EXPECT_EQ(twice.refusal().reason, settlement::Refusal::NoSettlement);
    EXPECT_DOUBLE_EQ(nowStock("000001"), 50);
}

// 결산취소 takes back the closing as the search read it, with the corrections stored under it. The
// day was searched with one stew more corrected; then another station (a second connection)
// changes the closing or its corrections, or does something else, and the cancellation is refused
// with nothing removed, or goes through.
struct CancelAsSearched : Corrections, ::testing::WithParamInterface<int> {};

TEST_P(CancelAsSearched, ACancellationTakesBackOnlyTheClosingTheSearchRead) {
    const struct {
        const char* what;
        std::function<void(sql::Database&, const Period&)> elsewhere;
        std::optional<settlement::Refusal> refused;
    } cases[] = {
        {"nothing", [](sql::Database&, const Period&) {}, std::nullopt},
        {"another correction of the stew",
         [](sql::Database& o, const Period& p) {
             ASSERT_TRUE(settlement::SaveCorrection(o, p, {{"000001", Qty("4"), 0}}, Currency()).ok());
         },
         settlement::Refusal::Changed},
        {"a correction of another item",
         [](sql::Database& o, const Period& p) {
             ASSERT_TRUE(settlement::SaveCorrection(o, p, {{"000002", Qty("2"), 0}}, Currency()).ok());
         },
         settlement::Refusal::Changed},
        {"a cash correction",
         [](sql::Database& o, const Period& p) {
             ASSERT_TRUE(settlement::SaveCorrection(o, p, {}, Currency::fromWhole(500)).ok());
         },
         settlement::Refusal::Changed},
        {"the closing cancelled",
         [](sql::Database& o, const Period& p) { ASSERT_TRUE(settlement::CancelSettlement(o, p.end).ok()); },
         settlement::Refusal::NoSettlement},
        {"the closing cancelled and recorded again at its time",
         [](sql::Database& o, const Period& p) {
             ASSERT_TRUE(settlement::CancelSettlement(o, p.end).ok());
             ASSERT_TRUE(settlement::RecordClosing(o, p.end).ok());
         },
         settlement::Refusal::Changed},
        {"a payment at another table in the closing's second",
         [](sql::Database& o, const Period& p) {
             ASSERT_TRUE(o.exec("INSERT INTO Deposit (DealDate, Gubun, Kum, DC, TableNo) VALUES (?, 0, 3000, 0, 8)", {p.end}));
         },
         std::nullopt},
    };
    const auto& c = cases[GetParam()];
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(settlement::SaveCorrection(gDBBasic, day, {{"000001", Qty("3"), 0}}, Currency::fromWhole(8000)).ok());
    const auto searched = settlement::LoadSummary(gDBBasic, gDBCredit, day);
    ASSERT_TRUE(searched.ok() && searched->closing.has_value());
    EXPECT_EQ(searched->closing->quantities.size(), 1u);
    EXPECT_EQ(searched->closing->cash.size(), 1u);

    sql::Database other;
    ASSERT_TRUE(other.open(appState().gDBBasicFile));
    c.elsewhere(other, day);
    const QStringList magam = magamRows(), sales = saleViewRows(), deposits = depositRows();
    const double stew = nowStock("000001");

    const auto r = settlement::CancelSettlement(gDBBasic, day.end, searched->closing);
    if (c.refused) {
        ASSERT_TRUE(r.refused());
        EXPECT_EQ(r.refusal().reason, *c.refused);
        EXPECT_EQ(magamRows(), magam);
        EXPECT_EQ(saleViewRows(), sales);
        EXPECT_EQ(depositRows(), deposits);
        EXPECT_DOUBLE_EQ(nowStock("000001"), stew);
    } else {
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(magamRows(), QStringList{"2026-03-13-23-00-00:100000"});
        EXPECT_EQ(rows("SELECT COUNT(*) FROM SaleView WHERE TableNo = 0"), QStringList{"0"});
        EXPECT_EQ(rows("SELECT COUNT(*) FROM Deposit WHERE TableNo = 0"), QStringList{"0"});
        EXPECT_DOUBLE_EQ(nowStock("000001"), stew + 1);
    }
}
INSTANTIATE_TEST_SUITE_P(Stations, CancelAsSearched, ::testing::Range(0, 7));

TEST_F(Corrections, ACorrectionNeedsTheClosingAndAllOfItLandsOrNone) {
    // Not ending at a closing: nothing written.
    auto r = settlement::SaveCorrection(gDBBasic, {day.start, "2026-03-14-23-59-59"}, {{"000001", Qty("3"), 0}},
                                        Currency::fromWhole(8000));
    ASSERT_TRUE(r.refused());
    EXPECT_EQ(r.refusal().reason, settlement::Refusal::NoSettlement);
    // A product deleted since the search: the rows before it are undone as well.
    r = settlement::SaveCorrection(gDBBasic, day, {{"000001", Qty("3"), 0}, {"000009", Qty("1"), 0}}, Currency::fromWhole(8000));
    ASSERT_TRUE(r.refused());
    EXPECT_EQ(r.refusal().reason, settlement::Refusal::ProductGone);
    EXPECT_EQ(r.refusal().detail, "000009");
    EXPECT_EQ(saleViewRows().size(), 3);
    EXPECT_EQ(depositRows().size(), 2);
    EXPECT_DOUBLE_EQ(nowStock("000001"), 50);
    // Nothing is sold below zero: refused before anything is written.
    r = settlement::SaveCorrection(gDBBasic, day, {{"000001", Qty("3"), 0}, {"000002", Qty("-1"), 0}}, Currency::fromWhole(-32000));
    ASSERT_TRUE(r.refused());
    EXPECT_EQ(r.refusal().reason, settlement::Refusal::NegativeQuantity);
    EXPECT_EQ(r.refusal().detail, "000002");
    EXPECT_EQ(saleViewRows().size(), 3);
    EXPECT_EQ(depositRows().size(), 2);
    EXPECT_DOUBLE_EQ(nowStock("000002"), 50);
}

// The stored sum is compared with the grid at four decimals, exactly: binary noise of fractional
// sales is no change, and a sum beyond what stock holds is refused, never taken for unchanged.
// A sold quantity whose amount passes the money range (99,999,999,999,999 stews at 8,000) is
// refused with everything it would have written, also the lines before it.
TEST_F(Corrections, AQuantityWhoseAmountPassesTheMoneyRangeIsRefusedAndNothingIsStored) {
    const QStringList sales = saleViewRows(), deposits = depositRows();
    const auto r = settlement::SaveCorrection(gDBBasic, day, {{"000003", Qty("2"), 1}, {"000001", Qty("99999999999999"), 0}},
                                              Currency::fromWhole(5));
    ASSERT_TRUE(r.refused());
    EXPECT_EQ(r.refusal().reason, settlement::Refusal::AmountTooLarge);
    EXPECT_EQ(r.refusal().detail, "000001");
    EXPECT_EQ(saleViewRows(), sales);
    EXPECT_EQ(depositRows(), deposits);
    EXPECT_DOUBLE_EQ(nowStock("000001"), 50);
    EXPECT_DOUBLE_EQ(nowStock("000003"), 100);
}

TEST_F(Corrections, TheStoredSumIsComparedExactly) {
    const struct {
        double sales[2];
        const char* typed;
        bool refused;
        int rows;
    } cases[] = {
        {{0.1, 0.2}, "2.3", false, 0},      // 2 + 0.1 + 0.2 is 2.3000000000000003 as a double
        {{0.1, 0.2}, "2.3001", false, 1},
        {{9e14, 9e14}, "1", true, 0},  // a stored sum beyond what stock arithmetic holds
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(gDBBasic.exec(QStringLiteral("DELETE FROM SaleView WHERE PCode = '000001' AND Quant <> 2")));
        for (double q : c.sales) saleView("000001", "2026-03-14-13-00-00", q, 0, 3);
        const auto r = settlement::SaveCorrection(gDBBasic, day, {{"000001", Qty(c.typed), 0}}, Currency());
        if (c.refused) {
            ASSERT_TRUE(r.refused());
            EXPECT_EQ(r.refusal().reason, settlement::Refusal::BadFigure);
            EXPECT_EQ(r.refusal().detail, "000001");
        } else {
            ASSERT_TRUE(r.ok());
            EXPECT_EQ(r->rows, c.rows);
        }
    }
}

}  // namespace
}  // namespace pel::test
