// A count the stock correction list's cell refuses is told in the window's own warning, and
// nothing is stored.
#include <gtest/gtest.h>

#include <QDate>

#include "ProductFixture.h"
#include "platform/Spread.h"
#include "products/StockCorrectionWindow.h"
#include "support/FixedClock.h"
#include "support/SpreadDriver.h"

using namespace pel;

namespace {

class CorrectionRefusals : public test::ProductDb {};

// Two counts beyond the range and one malformed count. Each must raise exactly one warning box,
// put the book figure "10" back in the cell and store nothing.
TEST_F(CorrectionRefusals, ACountTheCellRefusesIsToldAsTheWindowWarns) {
    addClass("00001", "찌개류");
    addProduct("000001", "두부", "00001", 10, 10);
    // Two places, so the ".5" in the second case passes the decimals rule and only the range
    // refuses it.
    appState().gDecimalPlaces = 2;
    test::FixedClock day(QDate(2026, 4, 1));
    StockCorrectionWindow f(gDBBasic);
    f.show();
    test::SpreadDriver::flush();
    test::SpreadDriver d(*f.spList);
    const struct {
        const char* typed;
        const char* box;
    } cases[] = {{"1000000000000", "[현재고]에는 -999,999,999,999부터 999,999,999,999까지 입력할 수 있습니다."},
                 {"-1000000000000.5", "[현재고]에는 -999,999,999,999부터 999,999,999,999까지 입력할 수 있습니다."},
                 {"1,5", "[현재고]에 숫자를 입력하세요."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        prompts.clear();
        // Column 6 of row 1 is the count cell, which shows the product's NowStock of 10. "1,5" is
        // refused as not a number, so a comma is not taken as a decimal point.
        d.editCell(6, 1, QString::fromLatin1(c.typed));
        test::SpreadDriver::flush();
        ASSERT_EQ(prompts.count(), 1u) << prompts.texts().join(u'|').toStdString();
        EXPECT_EQ(prompts.last().text, QString::fromUtf8(c.box));
        EXPECT_EQ(prompts.last().caption, QStringLiteral("재고수정 오류"));
        EXPECT_EQ(prompts.last().icon, MsgIcon::Warning);
        EXPECT_EQ(f.spList->GetText(6, 1), "10");
    }
    // Checked once after the loop: no case changed the stock or wrote an EditStock row.
    EXPECT_EQ(value("SELECT NowStock FROM Product WHERE Code = '000001'").toDouble(), 10);
    EXPECT_EQ(value("SELECT count(*) FROM EditStock").toInt(), 0);
}

// A count with more decimals than the cell takes is refused with the boxes' decimals sentence in the
// window's warning, never rounded into another count and stored; a count of exactly the places the
// cell takes is stored as typed.
TEST_F(CorrectionRefusals, ACountWithMoreDecimalsThanTheCellTakesIsRefused) {
    addClass("00001", "찌개류");
    addProduct("000001", "두부", "00001", 10, 10);
    test::FixedClock day(QDate(2026, 4, 1));
    // "-0.125" has three places and is refused under two. "12.0" is taken under zero places, so a
    // zero fraction counts as a whole number, and it is stored as 12.
    const struct {
        int decimals;
        const char* typed;
        const char* box;    // nullptr: taken
        double stock;       // NowStock afterwards
    } cases[] = {{0, "1.5", "[현재고]에는 소수점 이하를 입력할 수 없습니다. 정수로 입력하세요.", 10},
                 {2, "1.555", "[현재고]에는 소수점 이하 2자리까지 입력할 수 있습니다.", 10},
                 {2, "-0.125", "[현재고]에는 소수점 이하 2자리까지 입력할 수 있습니다.", 10},
                 {0, "12.0", nullptr, 12},
                 {2, "1.55", nullptr, 1.55}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Reset at the start of each round, because an accepted case changes NowStock and writes
        // an EditStock row.
        gDBBasic.exec("UPDATE Product SET NowStock = 10");
        gDBBasic.exec("DELETE FROM EditStock");
        // The places are set before the window is built, and each case builds its own window.
        appState().gDecimalPlaces = c.decimals;
        StockCorrectionWindow f(gDBBasic);
        f.show();
        test::SpreadDriver::flush();
        test::SpreadDriver d(*f.spList);
        // Kept so that a refused case can be checked for putting back exactly what the cell
        // showed.
        const QString before = f.spList->GetText(6, 1);
        prompts.clear();
        d.editCell(6, 1, QString::fromLatin1(c.typed));
        test::SpreadDriver::flush();
        EXPECT_EQ(value("SELECT NowStock FROM Product WHERE Code = '000001'").toDouble(), c.stock);
        if (c.box) {
            ASSERT_EQ(prompts.count(), 1u) << prompts.texts().join(u'|').toStdString();
            EXPECT_EQ(prompts.last().text, QString::fromUtf8(c.box));
            EXPECT_EQ(prompts.last().caption, QStringLiteral("재고수정 오류"));
            EXPECT_EQ(prompts.last().icon, MsgIcon::Warning);
            EXPECT_EQ(f.spList->GetText(6, 1), before);
            EXPECT_EQ(value("SELECT count(*) FROM EditStock").toInt(), 0);
        } else {
            // An accepted count raises no box at all, and its stored stock is checked above.
            EXPECT_EQ(prompts.count(), 0u) << prompts.texts().join(u'|').toStdString();
        }
    }
}

}  // namespace
