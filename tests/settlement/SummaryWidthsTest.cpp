// The settlement summary's item grids show the quantities and amounts a period holds, and those a
// correction takes, whole: never as "#".
#include <QLineEdit>

#include "platform/Spread.h"
#include "settlement/SettlementSummaryWindow.h"
#include "support/SpreadDriver.h"
#include "SettlementFixture.h"

namespace pel::test {
namespace {

using SummaryWidths = SmallDay;

TEST_F(SummaryWidths, LargeQuantitiesAndAmountsShowWhole) {
    saleView("000001", "2026-03-14-12-30-00", 100000000000, 0, 7);  // 800,000,000,000,000 at 8,000
    SettlementSummaryWindow w(gDBBasic, gDBCredit);
    w.show();
    w.InitForm();
    SpreadDriver::flush();
    ASSERT_EQ(w.grdList->GetText(3, 1), "800000000024000");
    EXPECT_EQ(unfitCells(*w.grdList, {2, 3}), QStringList{});

    // A correction's quantity, as large as its amount stays in the money range.
    prompts.clear();
    SpreadDriver d(*w.grdList);
    d.editCell(2, 2, "10000000000");
    SpreadDriver::flush();
    ASSERT_EQ(prompts.count(), 0u) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(w.grdList->DisplayText(3, 2), "70,000,000,000,000");
    EXPECT_EQ(unfitCells(*w.grdList, {2, 3}), QStringList{});
}

// A day of small figures, then a correction to a quantity and an amount wider than any the search
// showed: the columns widen for them.
TEST_F(SummaryWidths, ACorrectionWiderThanTheDayShowsWhole) {
    SettlementSummaryWindow w(gDBBasic, gDBCredit);
    w.show();
    w.InitForm();
    SpreadDriver::flush();
    prompts.clear();
    SpreadDriver d(*w.grdList);
    d.editCell(2, 2, "100000000000");
    SpreadDriver::flush();
    ASSERT_EQ(prompts.count(), 0u) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(w.grdList->DisplayText(2, 2) + " " + w.grdList->DisplayText(3, 2), "100,000,000,000 700,000,000,000,000");
    EXPECT_EQ(unfitCells(*w.grdList, {2, 3}), QStringList{});
}

}  // namespace
}  // namespace pel::test
