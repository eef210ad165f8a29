/*
 * Tests how a counted stock becomes a correction: SetCountedStock takes the product as read now,
 * the counted figure and a day, sets the stored stock to the count and adds the difference to that
 * product's EditStock row for that day. The fixture gives a stock-managed 000001 at 10 and a
 * non-stock 000002, and rows() prints the whole EditStock table as one string in key order for
 * exact comparison. Refusals and write failures surface as prompts through ShowResult, which the
 * tests count. The list and history loaders are checked for which products and rows they return
 * and in what order.
 */
#include <cmath>

#include "ProductFixture.h"
#include "common/ListWindow.h"
#include "products/ProductMessages.h"
#include "products/StockCorrection.h"
#include "support/Quantities.h"

using namespace pel;
using namespace pel::products;
using pel::test::ProductDb;

namespace {
class Correction : public ProductDb {
protected:
    void SetUp() override {
        ProductDb::SetUp();
        addClass("00001", "찌개류");
        addProduct("000001", "김치찌개", "00001", 10, 10);
        addProduct("000002", "공기밥", "00001", 0, 0, /*nonStock*/ true);
    }
    // Rows print as "SEQ EDATE PCODE QUANTITY" joined by " | ", so an empty table gives an empty
    // string and whole quantities print without decimals, as the expected strings below need.
    QString rows() {
        sql::Snapshot s;
        s.load(gDBBasic, "SELECT SEQ, EDATE, PCODE, QUANTITY FROM EditStock ORDER BY SEQ");
        QStringList out;
        for (const auto& r : s.rows())
            out << QStringLiteral("%1 %2 %3 %4").arg(r[0].toInt()).arg(r[1].toString(), r[2].toString()).arg(r[3].toDouble());
        return out.join(" | ");
    }
};
}  // namespace

TEST_F(Correction, DifferencesSumIntoOneRowPerProductAndDay) {
    const QDate d1(2026, 4, 1), d2(2026, 4, 2);
    struct Step {
        const char* counted;
        QDate day;
        double stock;
        QString rows;
    };
    // Each step counts against the stock the step before left. On the first day 10→12 stores +2,
    // 12→9 adds -3 for -1, and 9→10 adds +1, so the sum is 0 and the row is removed. Counting 10
    // again then writes a new 0 row under key 1, since the table is empty. On the second day
    // 10→10.5 stores 0.5, and 10.5→-3 adds -13.5, leaving -13.
    const Step steps[] = {
        {"12", d1, 12, "1 2026-04-01 000001 2"},
        {"9", d1, 9, "1 2026-04-01 000001 -1"},
        {"10", d1, 10, ""},                          // the day's sum is back to 0: the row goes
        {"10", d1, 10, "1 2026-04-01 000001 0"},     // a first correction that changes nothing is kept
        {"10.5", d2, 10.5, "1 2026-04-01 000001 0 | 2 2026-04-02 000001 0.5"},
        {"-3", d2, -3, "1 2026-04-01 000001 0 | 2 2026-04-02 000001 -13"},
    };
    for (const auto& s : steps) {
        ASSERT_TRUE(SetCountedStock(gDBBasic, test::ProductNow(gDBBasic, "000001"), test::Qty(s.counted), s.day)) << s.counted;
        EXPECT_DOUBLE_EQ(nowStock("000001"), s.stock);
        EXPECT_EQ(rows(), s.rows) << s.counted;
    }
    EXPECT_EQ(prompts.count(), 0u);
}

TEST_F(Correction, StoredDifferencesCarryNoBinaryNoise) {
    // 10 -> 10.1 -> 10.3: the day's row must hold 0.3 exactly, not 0.30000000000000071.
    const QDate d(2026, 4, 1);
    ASSERT_TRUE(SetCountedStock(gDBBasic, test::ProductNow(gDBBasic, "000001"), test::Qty("10.1"), d));
    ASSERT_TRUE(SetCountedStock(gDBBasic, test::ProductNow(gDBBasic, "000001"), test::Qty("10.3"), d));
    // The comparison is exact, not DOUBLE_EQ, so a sum carried as binary doubles (0.1 + 0.2) would
    // show here as a mismatch.
    EXPECT_EQ(value("SELECT QUANTITY FROM EditStock WHERE PCODE = '000001'").toDouble(), 0.3);
    ASSERT_TRUE(SetCountedStock(gDBBasic, test::ProductNow(gDBBasic, "000001"), test::Qty("10"), d));  // back to the start: the row goes
    EXPECT_EQ(value("SELECT count(*) FROM EditStock").toInt(), 0);
}

TEST_F(Correction, DifferenceIsTakenAgainstTheStockStoredNow) {
    // The list showed 10; an order moved the stock to 8 meanwhile; counting 8 records 0.
    gDBBasic.exec("UPDATE Product SET NowStock = 8 WHERE Code = '000001'");
    // The difference is taken against the stored 8, not the 10 the fixture started with, and a
    // zero first correction is still written.
    ASSERT_TRUE(SetCountedStock(gDBBasic, test::ProductNow(gDBBasic, "000001"), test::Qty("8"), QDate(2026, 4, 1)));
    EXPECT_EQ(rows(), "1 2026-04-01 000001 0");
}

TEST_F(Correction, KeyIsHighestPlusOneAndRefusalsWriteNothing) {
    addCorrection(41, "2026-01-01", "000002", 1);
    ASSERT_TRUE(SetCountedStock(gDBBasic, test::ProductNow(gDBBasic, "000001"), test::Qty("11"), QDate(2026, 4, 1)));
    // The other product's row at 41 sets the key: the next key is the highest in the whole table
    // plus one, not a per-product count.
    EXPECT_EQ(value("SELECT SEQ FROM EditStock WHERE PCODE = '000001'").toInt(), 42);

    // An empty code and an unknown code are both refused before any write, and each leaves one
    // prompt, in the order checked below.
    EXPECT_FALSE(ShowResult(ProductAction::CorrectStock, SetCountedStock(gDBBasic, test::ProductNow(gDBBasic, ""), test::Qty("1"), QDate(2026, 4, 1))));
    EXPECT_FALSE(ShowResult(ProductAction::CorrectStock, SetCountedStock(gDBBasic, test::ProductNow(gDBBasic, "123456"), test::Qty("1"), QDate(2026, 4, 1))));
    EXPECT_EQ(prompts.texts(), (QStringList{"품목코드 정의 오류입니다.", "품목코드[123456]에 해당하는 자료를 찾을 수 없습니다."}));

    // The correction row cannot be written: the stock keeps its old value too (one transaction).
    gDBBasic.exec("CREATE TRIGGER no_rows BEFORE INSERT ON EditStock BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    // Prompts are cleared so that only the failed insert's message is counted.
    prompts.clear();
    EXPECT_FALSE(ShowResult(ProductAction::CorrectStock, SetCountedStock(gDBBasic, test::ProductNow(gDBBasic, "000001"), test::Qty("99"), QDate(2026, 4, 5))));
    // Stock stays at 11 from the first count of this test: the stock change was undone together
    // with the refused insert.
    EXPECT_DOUBLE_EQ(nowStock("000001"), 11);
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_TRUE(prompts.last().text.startsWith("자료를 수정하는 중 오류가 발생했습니다."));
}

TEST_F(Correction, ListShowsStockManagedProductsOnly) {
    addClass("00002", "주류");
    addProduct("000003", "소주", "00002", 5, 5);
    addProduct("000004", "가자미구이", "00099", 1, 1);  // class gone: empty name sorts first
    // Sort 0 puts the product whose class is missing first, then 주류 before 찌개류. The non-stock
    // 000002 never appears, whichever sort is used.
    auto byName = LoadEditStockList(gDBBasic, 0);
    ASSERT_TRUE(byName);
    QStringList got;
    for (const auto& r : *byName) got << r.code;
    EXPECT_EQ(got, (QStringList{"000004", "000003", "000001"}));
    got.clear();
    const auto byCode = LoadEditStockList(gDBBasic, 1);
    for (const auto& r : *byCode) got << r.code;
    EXPECT_EQ(got, (QStringList{"000001", "000003", "000004"}));
    // An in-range key is kept; an out-of-range key or empty text falls back to 0.
    EXPECT_EQ(ClampSortKey("1"), 1);
    EXPECT_EQ(ClampSortKey("7"), 0);
    EXPECT_EQ(ClampSortKey(""), 0);
}

TEST_F(Correction, HistoryByPeriodAndProduct) {
    addProduct("000003", "두부", "00001", 0, 0);
    addCorrection(1, "2026-04-01", "000001", 2);
    addCorrection(2, "2026-04-01", "000003", -5);
    addCorrection(3, "2026-04-01", "000777", 1);  // its product was deleted since
    addCorrection(4, "2026-04-03", "000001", 1.5);
    addCorrection(5, "2026-04-04", "000001", 9);

    auto list = [&](const QString& from, const QString& to, const QString& code, int sort) {
        QStringList out;
        double sum = 0;
        const auto rows = LoadEditStockHistory(gDBBasic, from, to, code, sort);
        for (const auto& r : *rows) {
            out << r.date + " " + r.pcode + " " + r.name;
            sum += r.quantity;
        }
        return std::make_pair(out.join(", "), sum);
    };
    // From 04-01 to 04-03 the deleted product's row stays, with an empty name, and 04-04 is left
    // out. The sum is 2 - 5 + 1 + 1.5 = -0.5.
    EXPECT_EQ(list("2026-04-01", "2026-04-03", "", 0),
              std::make_pair(QString("2026-04-01 000777 , 2026-04-01 000001 김치찌개, 2026-04-01 000003 두부, "
                                     "2026-04-03 000001 김치찌개"),
                             -0.5));
    EXPECT_EQ(list("2026-04-01", "2026-04-01", "", 1).first,
              QString("2026-04-01 000777 , 2026-04-01 000001 김치찌개, 2026-04-01 000003 두부"));
    // Filtered to 000001 over the month: 2 + 1.5 + 9 = 12.5.
    EXPECT_EQ(list("2026-04-01", "2026-04-30", "000001", 0).second, 12.5);
    EXPECT_EQ(list("2026-04-05", "2026-04-01", "", 0).first, "");  // from after to
}

// Figures that are not numbers, or so large that four-decimal arithmetic loses them, are refused by
// the data functions themselves (a direct caller has no screen check in front of it).
TEST_F(Correction, CountsThatStockArithmeticCannotHoldAreRefused) {
    const Decimal4 refused[] = {Decimal4::fromRaw(INT64_MAX), Decimal4::fromRaw(INT64_MIN), test::Qty("900000000000001"),
                                test::Qty("-900000000000001")};
    for (Decimal4 counted : refused) {
        const DoneResult r = SetCountedStock(gDBBasic, test::ProductNow(gDBBasic, "000001"), counted, QDate(2026, 4, 1));
        ASSERT_TRUE(r.refused()) << counted.raw();
        EXPECT_EQ(r.refusal().reason, Refusal::BadFigure) << counted.raw();
    }
    // After every refusal the stock is still 10 and no correction row exists.
    EXPECT_DOUBLE_EQ(nowStock("000001"), 10);
    EXPECT_EQ(value("SELECT count(*) FROM EditStock").toInt(), 0);
    // The largest figure still taken keeps its four decimals.
    ASSERT_TRUE(SetCountedStock(gDBBasic, test::ProductNow(gDBBasic, "000001"), test::Qty("890000000000000"), QDate(2026, 4, 1)));
    // Counting 8.9e14 from 10 stores 8.9e14 - 10, which is exact as a double because it is below
    // 2^53, so the exact comparison holds.
    EXPECT_EQ(value("SELECT QUANTITY FROM EditStock").toDouble(), 8.9e14 - 10);
}
