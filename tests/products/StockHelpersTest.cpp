#include <cmath>

#include "ProductFixture.h"
#include "products/ProductMessages.h"
#include "products/ProductStock.h"
#include "products/StockCorrection.h"
#include "support/Quantities.h"

using namespace pel;
using pel::test::ProductDb;
using namespace pel::products;

namespace {
class StockHelpers : public ProductDb {
protected:
    void SetUp() override {
        ProductDb::SetUp();
        addClass("00001", "찌개류");
        addProduct("000001", "김치찌개", "00001", 10, 10);
        addProduct("000002", "공기밥", "00001", 0, 0, /*nonStock*/ true);
    }
};
}  // namespace

TEST_F(StockHelpers, UpdateProductQntCases) {
    struct Case {
        const char* what;
        QString code;
        const char* change;
        bool result;
        double stock1, stock2;  // stock of 000001 and 000002 afterwards
        QString box;
    };
    const Case cases[] = {
        {"adds", "000001", "5", true, 15, 0, ""},
        {"may go negative without a message", "000001", "-17.5", true, -2.5, 0, ""},
        {"non-stock product is not moved", "000002", "3", true, -2.5, 0, ""},
        {"empty code", "", "1", false, -2.5, 0, "상품코드 정의 오류입니다."},
        {"unknown code", "999999", "1", false, -2.5, 0, "상품코드[999999]에 해당하는 자료를 찾을 수 없습니다."},
    };
    for (const auto& c : cases) {
        prompts.clear();
        EXPECT_EQ(ShowResult(ProductAction::MoveStock, UpdateProductQnt(gDBBasic, c.code, test::Qty(c.change))), c.result) << c.what;
        EXPECT_DOUBLE_EQ(nowStock("000001"), c.stock1) << c.what;
        EXPECT_DOUBLE_EQ(nowStock("000002"), c.stock2) << c.what;
        if (QString(c.box).isEmpty())
            EXPECT_EQ(prompts.count(), 0u) << c.what;
        else
            EXPECT_EQ(prompts.texts(), QStringList{c.box}) << c.what;
    }
}

TEST_F(StockHelpers, UpdateProductQntReportsFailureWhenNothingMoved) {
    // A database that cannot be read: a box, and false (never a success for a move not made).
    gDBBasic.close();
    EXPECT_FALSE(ShowResult(ProductAction::MoveStock, UpdateProductQnt(gDBBasic, "000001", test::Qty("1"))));
    EXPECT_EQ(prompts.count(), 1u);
    ASSERT_TRUE(OpenDB(gDBBasic, appState().gDBBasicFile));
    // A locked database: the update cannot be made while another station holds the write lock.
    sql::Database other;
    ASSERT_TRUE(other.open(appState().gDBBasicFile));
    other.exec("PRAGMA busy_timeout = 0");
    gDBBasic.exec("PRAGMA busy_timeout = 0");
    ASSERT_TRUE(other.exec("BEGIN EXCLUSIVE"));
    prompts.clear();
    EXPECT_FALSE(ShowResult(ProductAction::MoveStock, UpdateProductQnt(gDBBasic, "000001", test::Qty("1"))));
    EXPECT_GE(prompts.count(), 1u);
    other.exec("ROLLBACK");
    EXPECT_DOUBLE_EQ(nowStock("000001"), 10);
}

TEST_F(StockHelpers, ComputedStockCountsEverySourceAndMissingQuantitiesAsZero) {
    addProduct("000003", "두부", "00001", 20, 0);
    addBuy(1, "2026-01-02", "000003", 30);
    addBuy(2, "2026-01-03", "000003", QVariant());  // an empty quantity must not void the sum
    addOpenLine(3, "000003", 4);
    addSold("000003", "2026-01-04-12-00-00", 6);
    addSold("000003", "2026-01-05-12-00-00", QVariant());
    addCorrection(1, "2026-01-06", "000003", -2);
    EXPECT_EQ(*GetCalcProductQnt(gDBBasic, "000003"), std::optional<double>(38));
    EXPECT_EQ(*GetCalcProductQnt(gDBBasic, "000001"), std::optional<double>(10));  // no movements: its opening stock
    EXPECT_EQ(*GetCalcProductQnt(gDBBasic, "777777"), std::nullopt);
    EXPECT_EQ(prompts.count(), 0u);  // an unregistered code shows nothing
}

TEST_F(StockHelpers, RunningStockAgreesWithComputedStock) {
    // Every movement recorded and moved through the helpers, as the counter, purchase book and
    // correction screens do.
    addBuy(1, "2026-02-01", "000001", 12);
    ASSERT_TRUE(UpdateProductQnt(gDBBasic, "000001", test::Qty("12")));
    addOpenLine(1, "000001", 3);
    ASSERT_TRUE(UpdateProductQnt(gDBBasic, "000001", test::Qty("-3")));
    addSold("000001", "2026-02-02-19-30-00", 5);
    ASSERT_TRUE(UpdateProductQnt(gDBBasic, "000001", test::Qty("-5")));
    ASSERT_TRUE(products::SetCountedStock(gDBBasic, test::ProductNow(gDBBasic, "000001"), test::Qty("13"), QDate(2026, 2, 3)));  // 14 on the books, 13 counted
    addOpenLine(2, "000001", 2.0);
    ASSERT_TRUE(UpdateProductQnt(gDBBasic, "000001", test::Qty("-2")));
    EXPECT_DOUBLE_EQ(nowStock("000001"), 11);
    EXPECT_EQ(*GetCalcProductQnt(gDBBasic, "000001"), std::optional<double>(nowStock("000001")));
}

// The one read of a product's name and prices that the other areas use.
TEST_F(StockHelpers, ProductFactsAsOtherAreasReadThem) {
    gDBBasic.exec("UPDATE Product SET PNorm = '1인분', BuyPrice = 3000, SalePrice = NULL WHERE Code = '000001'");
    const auto facts = ReadProductFacts(gDBBasic, "000001");
    ASSERT_TRUE(facts.ok());
    ASSERT_TRUE(facts->has_value());
    EXPECT_EQ((*facts)->name, "김치찌개");
    EXPECT_EQ((*facts)->buyPrice, Currency::fromWhole(3000));
    EXPECT_EQ((*facts)->salePrice, Currency());  // empty price
    EXPECT_TRUE((*facts)->salePriceEmpty);
    for (const char* code : {"999999", "' OR '1'='1"}) {  // codes are bound, never part of the SQL
        const auto none = ReadProductFacts(gDBBasic, code);
        ASSERT_TRUE(none.ok()) << code;
        EXPECT_FALSE(none->has_value()) << code;
    }
}

// The move itself refuses figures that are not numbers or that four-decimal stock arithmetic cannot
// hold: the counter, settlement and purchase book call it without a screen check in front of it.
TEST_F(StockHelpers, UpdateProductQntRefusesFiguresStockArithmeticCannotHold) {
    gDBBasic.exec("UPDATE Product SET NowStock = 8e14 WHERE Code = '000001'");
    const Decimal4 refused[] = {Decimal4::fromRaw(INT64_MAX), Decimal4::fromRaw(INT64_MIN), test::Qty("900000000000001"),
                                test::Qty("200000000000000") /* 8e14 + 2e14 is beyond */};
    for (Decimal4 change : refused) {
        const DoneResult r = UpdateProductQnt(gDBBasic, "000001", change);
        ASSERT_TRUE(r.refused()) << change.raw();
        EXPECT_EQ(r.refusal().reason, Refusal::BadFigure) << change.raw();
    }
    EXPECT_DOUBLE_EQ(nowStock("000001"), 8e14);
    EXPECT_TRUE(UpdateProductQnt(gDBBasic, "000001", test::Qty("-1")).ok());
    EXPECT_DOUBLE_EQ(nowStock("000001"), 8e14 - 1);
}
