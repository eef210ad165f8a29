/*
 * Tests the purchase book's data functions against the fixture's database: storing a line, each
 * kind of edit, the rounding of line totals, exact storage of large decimal prices, refusals,
 * loading by period and supplier, and repairing a total inside a caller's transaction. Most tests
 * begin with stored(), which adds one line of supplier 000001 and product 000001 on 2026-03-15.
 * Before any line exists, product 000001's stock is 10 and supplier 000001's payable is 200,000.
 * After each change a test checks stock and payable directly and then calls expectBooksAgree.
 */
#include "PurchaseFixture.h"

#include <cmath>
#include <functional>

#include "common/TextHelpers.h"
#include "purchase/PurchaseBook.h"
#include "support/Quantities.h"

using namespace pel;
using namespace pel::purchase;

namespace {

// Fixture that adds a one-call way to lay down the standard line, so each test starts from a known
// stock and payable.
class PurchaseBookData : public test::PurchaseDb {
protected:
    // A line of supplier 1 for product 1 (price 1200), stored as the entry row stores it.
    PurchaseLine stored() {
        // Takes the supplier and product as they are now. On failure it returns an empty line
        // instead of dereferencing a failed Result, so the test reports the failure rather than
        // crashing.
        const Result<PurchaseLine> r = AddPurchase(gDBBasic, "2026-03-15", test::SupplierNow(gDBBasic, "000001"), test::ProductNow(gDBBasic, "000001"));
        EXPECT_TRUE(r.ok());
        return r.ok() ? *r : PurchaseLine{};
    }
};

// One line of 1 x 1200 on an empty table gets key 1, raises stock from 10 to 11 and the payable
// from 200,000 to 201,200.
TEST_F(PurchaseBookData, AChosenProductStoresQuantityOneAtItsPurchasePrice) {
    const PurchaseLine l = stored();
    EXPECT_EQ(l.code, 1);
    EXPECT_EQ(l.quantity, 1);
    EXPECT_EQ(l.price, Currency::fromWhole(1200));
    EXPECT_EQ(l.total, Currency::fromWhole(1200));
    EXPECT_EQ(l.norm, "배추규격");
    EXPECT_EQ(stock("000001"), 11);
    EXPECT_EQ(payable("000001"), 201200);
    expectBooksAgree("after the store");
}

// Applies the steps in order to one line, so each row's expectations are cumulative: each row
// states the state after its own edit on top of every earlier one.
TEST_F(PurchaseBookData, EveryEditKindKeepsStockAndPayablesEqualToTheRows) {
    using Edit = std::function<Result<PurchaseLine>(int code)>;
    // Each edit is a function of the line's key, so the key is known only once stored() has run.
    const auto quantity = [](const char* q) -> Edit { return [q](int c) { return SetPurchaseQuantity(gDBBasic, c, test::Qty(q)); }; };
    // ParseMoney is dereferenced unchecked, so every money text in the steps must parse.
    const auto amount = [](PurchaseAmount f, const char* v) -> Edit {
        return [f, v](int c) { return SetPurchaseAmount(gDBBasic, c, f, *ParseMoney(v)); };
    };
    // Expected line quantity and total, then stock and payable of codes 000001 and 000002 after
    // the step.
    struct Step {
        const char* what;
        Edit edit;
        double qty;
        qint64 total;
        double stock1, stock2;
        qint64 payable1, payable2;
    };
    // Starting from quantity 1 x 1200 of product 1 from supplier 1 (stock 11 and 5, payables 201,200 and 0).
    const Step steps[] = {
        {"quantity 3 to 5 via 3", quantity("3"), 3, 3600, 13, 5, 203600, 0},
        {"quantity 5", quantity("5"), 5, 6000, 15, 5, 206000, 0},
        {"price", amount(PurchaseAmount::Price, "333.33"), 5, 1667, 15, 5, 201667, 0},
        {"discount", amount(PurchaseAmount::DC, "1000"), 5, 667, 15, 5, 200667, 0},
        {"date", [](int c) { return SetPurchaseDate(gDBBasic, c, QDate(2026, 3, 16)); }, 5, 667, 15, 5, 200667, 0},
        {"memo", [](int c) { return SetPurchaseMemo(gDBBasic, c, "반품없음"); }, 5, 667, 15, 5, 200667, 0},
        {"other supplier", [](int c) { return SetPurchaseSupplier(gDBBasic, c, test::SupplierNow(gDBBasic, "000002")); }, 5, 667, 15, 5, 200000, 667},
        // The new product takes its purchase price (3000): 5 x 3000 - 1000.
        {"other product", [](int c) { return SetPurchaseProduct(gDBBasic, c, test::ProductNow(gDBBasic, "000002")); }, 5, 14000, 10, 10, 200000,
         14000},
        {"non-stock product", [](int c) { return SetPurchaseProduct(gDBBasic, c, test::ProductNow(gDBBasic, "000003")); }, 5, -750, 10, 5, 200000,
         -750},
        {"quantity of a non-stock product", quantity("2.5"), 2.5, -875, 10, 5, 200000, -875},
    };
    // Worked steps: 5 x 333.33 = 1666.65 rounds to 1667, so the payable is 200,000 + 1667. The
    // discount of 1000 leaves 667, and the other supplier takes that 667. The product change moves
    // 5 units of stock from 10 and 5 to 10 and 10. The non-stock product returns product 000002 to
    // 5 while the total -750 (5 x 50 - 1000) implies a price of 50. At 2.5 units that gives -875.
    const int code = stored().code;
    // ASSERT stops at the first failing step, because every later expectation rests on it.
    for (const auto& s : steps) {
        const Result<PurchaseLine> r = s.edit(code);
        ASSERT_TRUE(r.ok()) << s.what;
        EXPECT_DOUBLE_EQ(r->quantity, s.qty) << s.what;
        EXPECT_EQ(r->total, Currency::fromWhole(s.total)) << s.what;
        EXPECT_DOUBLE_EQ(stock("000001"), s.stock1) << s.what;
        EXPECT_DOUBLE_EQ(stock("000002"), s.stock2) << s.what;
        EXPECT_EQ(payable("000001"), s.payable1) << s.what;
        EXPECT_EQ(payable("000002"), s.payable2) << s.what;
        expectBooksAgree(s.what);
    }
    // Deleting the last line empties Buy and takes the remaining -875 off supplier 000002, back to
    // 0.
    ASSERT_TRUE(DeletePurchase(gDBBasic, code).ok());
    EXPECT_EQ(count("Buy"), 0);
    EXPECT_EQ(payable("000002"), 0);
    expectBooksAgree("after the delete");
}

// The checks imply four raw decimal places: raw 3333300 is 333.33, and 3 x 333.33 = 999.99 rounds
// to 1000. Raw ±25000 is ±2.5, which goes to ±3 rather than to even. The last check is 2 x 1000 -
// 500 = 1500.
TEST_F(PurchaseBookData, AmountsRoundHalfAwayFromZero) {
    const Currency dc;
    EXPECT_EQ(LineTotal(3, Currency::fromRaw(3333300), dc), Currency::fromWhole(1000));
    EXPECT_EQ(LineTotal(1, Currency::fromRaw(25000), dc), Currency::fromWhole(3));
    EXPECT_EQ(LineTotal(1, Currency::fromRaw(-25000), dc), Currency::fromWhole(-3));
    EXPECT_EQ(LineTotal(2, Currency::fromWhole(1000), Currency::fromWhole(500)), Currency::fromWhole(1500));
}

// Prices with the most decimals the settings allow, up to the largest the price cell takes, are
// stored, reloaded and totalled exactly: the amount is never off by binary drift, so the payable
// moves by exactly what the line shows.
TEST_F(PurchaseBookData, PricesAndAmountsStayExactUpToTheLargestPrice) {
    // Two places lets every price below carry cents.
    appState().gDecimalPlaces = 2;
    struct Case {
        const char *qty, *price, *dc;
        qint64 total;
    };
    // Examples: 3 x 0.5 = 1.5 rounds to 2, and 1.01 x 0.5 = 0.505 rounds to 1. Then 3 x 0.35 - 1 =
    // 0.05 rounds to 0. The case 3.19 x 85482188778.84 = 272688182204.4996 sits just below the
    // half, and 0.5 x 999999999998.99 = 499999999999.495 rounds down.
    const Case cases[] = {
        {"3", "0.1", "0", 0},
        {"3", "0.15", "0", 0},
        {"3", "0.5", "0", 2},
        {"0.3", "5", "0", 2},
        {"1.01", "0.5", "0", 1},
        {"-1", "2.5", "0", -3},
        {"3", "0.35", "1", 0},
        // Where a double product lands a hair off the half or the whole.
        {"3.19", "85482188778.84", "0", 272688182204},
        {"4.38", "54019712157.42", "0", 236606339249},
        {"6191.14", "52441941.14", "0", 324675399469},
        {"1", "999999999999", "0", 999999999999},
        {"1", "999999999998.99", "0", 999999999999},
        {"0.5", "999999999998.99", "0", 499999999999},
        {"0.01", "0.01", "0", 0},
    };
    // Each case stores a fresh line and deletes it at the end, so Buy holds one line for
    // LoadPurchases and the payable returns to before.
    for (const auto& c : cases) {
        const QString what = QStringLiteral("%1 x %2 - %3").arg(c.qty, c.price, c.dc);
        const qint64 before = payable("000001");
        const int code = stored().code;
        ASSERT_TRUE(SetPurchaseQuantity(gDBBasic, code, test::Qty(c.qty)).ok()) << what.toStdString();
        ASSERT_TRUE(SetPurchaseAmount(gDBBasic, code, PurchaseAmount::Price, *ParseMoney(c.price)).ok()) << what.toStdString();
        ASSERT_TRUE(SetPurchaseAmount(gDBBasic, code, PurchaseAmount::DC, *ParseMoney(c.dc)).ok()) << what.toStdString();
        // Reloads from the table so the check is on what was stored, not on what the edit
        // returned.
        const auto lines = LoadPurchases(gDBBasic, "2026-03-15", "2026-03-15", "000001");
        ASSERT_TRUE(lines.ok() && lines->size() == 1) << what.toStdString();
        const PurchaseLine& l = lines->front();
        EXPECT_EQ(l.price, *ParseMoney(c.price)) << what.toStdString();
        EXPECT_EQ(l.total, Currency::fromWhole(c.total)) << what.toStdString();
        // The column holds the double nearest to the typed decimal, and the amount as a whole number.
        EXPECT_EQ(value("SELECT Price FROM Buy WHERE CODE = ?", {code}).toDouble(), QString(c.price).toDouble())
            << what.toStdString();
        EXPECT_EQ(value("SELECT Total FROM Buy WHERE CODE = ?", {code}).toLongLong(), c.total) << what.toStdString();
        EXPECT_EQ(payable("000001") - before, c.total) << what.toStdString();
        expectBooksAgree(qPrintable(what));
        ASSERT_TRUE(DeletePurchase(gDBBasic, code).ok()) << what.toStdString();
        EXPECT_EQ(payable("000001"), before) << what.toStdString();
    }
}

TEST_F(PurchaseBookData, ARefusedEditMovesNothing) {
    struct Case {
        const char* what;
        std::function<Result<PurchaseLine>()> edit;
        std::optional<Refusal> refusal;  // none: the database refused the row
        const char* subject = "";
    };
    const Currency huge = Currency::fromWhole(300000000000000);  // x 4 is beyond what money holds
    const Case cases[] = {
        {"quantity beyond stock arithmetic", [] { return SetPurchaseQuantity(gDBBasic, 1, test::Qty("900000000000001")); },
         Refusal::NotANumber, "수량"},
        {"quantity at the end of 64 bits", [] { return SetPurchaseQuantity(gDBBasic, 1, Decimal4::fromRaw(INT64_MIN)); },
         Refusal::NotANumber, "수량"},
        {"price the column cannot give back",
         [] { return SetPurchaseAmount(gDBBasic, 1, PurchaseAmount::Price, Currency::fromRaw(1234567890123456789)); },
         Refusal::NotANumber, "단가"},
        {"amount beyond money", [&] { return SetPurchaseAmount(gDBBasic, 1, PurchaseAmount::Price, huge); },
         Refusal::NotANumber, "매입금액"},
        {"no key", [] { return SetPurchaseQuantity(gDBBasic, -1, test::Qty("4")); }, Refusal::NoPurchaseCode},
        {"missing line", [] { return SetPurchaseQuantity(gDBBasic, 77, test::Qty("4")); }, Refusal::PurchaseGone, "77"},
        {"unknown supplier", [] { return SetPurchaseSupplier(gDBBasic, 1, test::SupplierNow(gDBBasic, "000777")); }, Refusal::SupplierGone},
        {"unknown product", [] { return SetPurchaseProduct(gDBBasic, 1, test::ProductNow(gDBBasic, "000777")); }, Refusal::ProductGone},
        // The moves ran before the table refused the row: they are undone with it.
        {"memo too long", [] { return SetPurchaseMemo(gDBBasic, 1, QString(51, 'x')); }, std::nullopt},
        {"no date", [] { return SetPurchaseDate(gDBBasic, 1, QDate()); }, std::nullopt},
        {"impossible date", [] { return SetPurchaseDate(gDBBasic, 1, QDate(2026, 2, 30)); }, std::nullopt},
    };
    // The cases hard-code key 1, so the stored line must have that key.
    ASSERT_EQ(stored().code, 1);
    ASSERT_TRUE(SetPurchaseQuantity(gDBBasic, 1, test::Qty("4")).ok());
    // One concatenated string of every column, so any change to any column of the row shows up.
    const QString before = value("SELECT BuyDate||TCode||PCode||Quantity||Price||DC||Total||Bigo FROM Buy").toString();
    for (const auto& c : cases) {
        const Result<PurchaseLine> r = c.edit();
        ASSERT_FALSE(r.ok()) << c.what;
        // Cases with no refusal expect a failure with the general edit-error sentence instead.
        if (c.refusal) {
            ASSERT_TRUE(r.refused()) << c.what;
            EXPECT_EQ(r.refusal().reason, *c.refusal) << c.what;
            // An empty subject, the member's default, means the subject is not checked.
            if (*c.subject) {
                EXPECT_EQ(r.refusal().subject, c.subject) << c.what;
            }
        } else {
            ASSERT_TRUE(r.failed()) << c.what;
            EXPECT_EQ(r.failure().sentence, "자료를 수정하는 중 오류가 발생했습니다.") << c.what;
        }
        EXPECT_EQ(value("SELECT BuyDate||TCode||PCode||Quantity||Price||DC||Total||Bigo FROM Buy").toString(), before)
            << c.what;
        EXPECT_DOUBLE_EQ(stock("000001"), 14) << c.what;
        EXPECT_EQ(payable("000001"), 204800) << c.what;
        expectBooksAgree(c.what);
    }
}

// Stores with an empty or unknown code are refused before anything is written: no row, and stock
// 10 and payable 200,000 stay.
TEST_F(PurchaseBookData, RefusedStoresAndDeletes) {
    struct Case {
        const char* what;
        QString tcode, pcode;
        Refusal refusal;
    };
    const Case cases[] = {
        {"no supplier", "", "000001", Refusal::NoSupplierCode},
        {"no product", "000001", "", Refusal::NoProductCode},
        {"unknown supplier", "000777", "000001", Refusal::SupplierGone},
        {"unknown product", "000001", "000777", Refusal::ProductGone},
    };
    for (const auto& c : cases) {
        const Result<PurchaseLine> r = AddPurchase(gDBBasic, "2026-03-15", test::SupplierNow(gDBBasic, c.tcode), test::ProductNow(gDBBasic, c.pcode));
        ASSERT_TRUE(r.refused()) << c.what;
        EXPECT_EQ(r.refusal().reason, c.refusal) << c.what;
        EXPECT_EQ(count("Buy"), 0) << c.what;
        EXPECT_DOUBLE_EQ(stock("000001"), 10) << c.what;
        EXPECT_EQ(payable("000001"), 200000) << c.what;
    }
    // Key 0 counts as no key, like -1 above. Key 5 is a key with no row, since Buy is empty.
    EXPECT_EQ(DeletePurchase(gDBBasic, 0).refusal().reason, Refusal::NoPurchaseCode);
    EXPECT_EQ(DeletePurchase(gDBBasic, 5).refusal().reason, Refusal::PurchaseGone);
}

TEST_F(PurchaseBookData, LoadsAPeriodAndOneSupplier) {
    // Lays down lines on 03-15 for supplier 000001, and on 03-01 and 04-01 for supplier 000002.
    stored();
    ASSERT_TRUE(AddPurchase(gDBBasic, "2026-03-01", test::SupplierNow(gDBBasic, "000002"), test::ProductNow(gDBBasic, "000002")).ok());
    ASSERT_TRUE(AddPurchase(gDBBasic, "2026-04-01", test::SupplierNow(gDBBasic, "000002"), test::ProductNow(gDBBasic, "000002")).ok());
    // March holds the 03-01 and 03-15 lines, in date order. The 04-01 line falls outside it.
    const auto all = LoadPurchases(gDBBasic, "2026-03-01", "2026-03-31", "");
    ASSERT_TRUE(all.ok());
    ASSERT_EQ(all->size(), 2u);
    EXPECT_EQ((*all)[0].buyDate, "2026-03-01");  // by date, then key
    EXPECT_EQ((*all)[0].supplierName, "바다수산");
    EXPECT_EQ((*all)[1].productName, "배추");
    // Over the whole year, the filter keeps only supplier 000002's two lines.
    const auto one = LoadPurchases(gDBBasic, "2026-01-01", "2026-12-31", "000002");
    ASSERT_TRUE(one.ok());
    EXPECT_EQ(one->size(), 2u);
    // A typed code is a bound value: quotes and wildcards find nothing and break nothing.
    const auto odd = LoadPurchases(gDBBasic, "2026-01-01", "2026-12-31", "' OR '1'='1");
    ASSERT_TRUE(odd.ok());
    EXPECT_EQ(odd->size(), 0u);
}

// The data check repairs a stored amount inside its own transaction: its rollback takes the
// repair back, and the repair moves neither payable nor stock.
TEST_F(PurchaseBookData, ARepairedTotalLandsWithTheCallersTransaction) {
    // The repair writes Total only. Payable and stock are checked after the commit to stay at the
    // stored line's 201,200 and 11.
    const PurchaseLine l = stored();
    const auto total = [&] { return value("SELECT Total FROM Buy WHERE CODE = ?", {l.code}).toLongLong(); };
    {
        // The transaction is destroyed at the closing brace without commit, which takes the repair
        // back, so Total reads 1200 again.
        sql::Transaction tr(gDBBasic);
        ASSERT_TRUE(tr.active());
        ASSERT_TRUE(RepairPurchaseTotal(gDBBasic, l.code, Currency::fromWhole(999)));
        EXPECT_EQ(total(), 999);
    }  // rolled back
    EXPECT_EQ(total(), 1200);
    {
        sql::Transaction tr(gDBBasic);
        ASSERT_TRUE(RepairPurchaseTotal(gDBBasic, l.code, Currency::fromWhole(999)));
        ASSERT_TRUE(tr.commit());
    }
    EXPECT_EQ(total(), 999);
    EXPECT_EQ(payable("000001"), 201200);
    EXPECT_EQ(stock("000001"), 11);
}

}  // namespace
