// The stock correction history shows its quantities and their total whole, never as "#".
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "ProductFixture.h"
#include "common/CodeBox.h"
#include "common/DateWidgets.h"
#include "platform/Spread.h"
#include "products/StockCorrectionHistoryWindow.h"
#include "support/SpreadDriver.h"

using namespace pel;

namespace {

class HistoryWidths : public test::ProductDb {};

TEST_F(HistoryWidths, LargeCountsAndTheirTotalShowWhole) {
    addClass("00001", "찌개류");
    addProduct("000001", "두부", "00001", 0, 0);
    addCorrection(1, "2026-04-01", "000001", 400000000000.5);
    addCorrection(2, "2026-04-02", "000001", 500000000000.25);
    appState().gDecimalPlaces = 2;
    StockCorrectionHistoryWindow f(gDBBasic);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.dateBar->setText(0, "2026-04-01");
    f.dateBar->setText(1, "2026-04-30");
    f.btnView->click();
    ASSERT_EQ(f.spList->MaxRows(), 3);
    EXPECT_EQ(f.spList->DisplayText(7, 3), "900,000,000,000.75");
    // test::unfitCells must list no cell of column 7, so neither correction row nor the total row
    // may fail to fit its text.
    EXPECT_EQ(test::unfitCells(*f.spList, {7}), QStringList{});
}

}  // namespace
