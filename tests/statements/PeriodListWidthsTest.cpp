// The collection list shows its amounts and their totals whole, never as "#".
#include "StatementsFixture.h"
#include "common/DateWidgets.h"
#include "platform/Spread.h"
#include "statements/PeriodListWindow.h"
#include "support/SpreadDriver.h"

#include <QPushButton>
#include <QTest>

using namespace pel;

namespace {

class CollectionWidths : public test::StatementsDb {};
constexpr int kAmountCol = 5, kDiscountCol = 6;  // 수금액, D/C(수수료)

TEST_F(CollectionWidths, LargeAmountsAndTheirTotalsShowWhole) {
    // Two deposits on one day whose amounts add up to a 15-digit total, the first with a large
    // negative discount, so that both checked columns must hold wide numbers.
    addDeposit("2026-05-01-09-00-00", 0, money(900000000000000), money(-800000000000000), 3);
    addDeposit("2026-05-01-12-00-00", 0, money(22337203685477), money(0), 1);
    CollectionListWindow w(gDBBasic);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.dateBar->setText(0, "2026-05-01");
    w.dateBar->setText(1, "2026-05-01");
    w.btnView->click();
    // The last row holds the totals: 900000000000000 + 22337203685477 = 922337203685477.
    ASSERT_EQ(w.spList->GetText(kAmountCol, w.spList->MaxRows()), "922337203685477");
    // An empty list means no cell in either column is too narrow for its text.
    EXPECT_EQ(test::unfitCells(*w.spList, {kAmountCol, kDiscountCol}),
              QStringList{});
}

}  // namespace
