// The statement lists show their figures, subtotals and totals whole, never as "#": the collection
// list, the sales list, the balance list and the ledger.
#include "StatementsFixture.h"
#include "common/DateWidgets.h"
#include "platform/Spread.h"
#include "statements/BalanceListWindow.h"
#include "statements/LedgerWindow.h"
#include "statements/PeriodListWindow.h"
#include "support/SpreadDriver.h"

#include <QPushButton>
#include <QTest>

using namespace pel;

namespace {

class StatementWidths : public test::StatementsDb {};
constexpr int kAmountCol = 5, kDiscountCol = 6;  // 수금액, D/C(수수료)

TEST_F(StatementWidths, LargeAmountsAndTheirTotalsShowWhole) {
    addDeposit("2026-05-01-09-00-00", 0, money(900000000000000), money(-800000000000000), 3);
    addDeposit("2026-05-01-12-00-00", 0, money(22337203685477), money(0), 1);
    CollectionListWindow w(gDBBasic);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.dateBar->setText(0, "2026-05-01");
    w.dateBar->setText(1, "2026-05-01");
    w.btnView->click();
    ASSERT_EQ(w.spList->GetText(kAmountCol, w.spList->MaxRows()), "922337203685477");
    EXPECT_EQ(test::unfitCells(*w.spList, {kAmountCol, kDiscountCol}),
              QStringList{});
}

// The sales list: a large quantity, price and amount, and their totals.
TEST_F(StatementWidths, SalesListFiguresShowWhole) {
    addProduct("000001", "김치찌개", "", 900000000000);
    addSold("000001", "2026-05-01-12-00-00", 1000);
    SalesListWindow w(gDBBasic);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.dateBar->setText(0, "2026-05-01");
    w.dateBar->setText(1, "2026-05-01");
    w.btnView->click();
    ASSERT_EQ(w.spList->GetText(7, w.spList->MaxRows()), "900000000000000");
    EXPECT_EQ(test::unfitCells(*w.spList, {5, 6, 7}), QStringList{});  // 수량, 단가, 금액
}

// A customer owing near the top of the money range: the carry, the sales, the receipts and the
// balance with their totals, in the balance list and in the ledger.
TEST_F(StatementWidths, BalanceListAndLedgerFiguresShowWhole) {
    addCustomer("000001", "가나식당", 900000000000000, money(900000000000000));
    addCredit(1, "2026-05-02", "000001", "외상", money(0), money(22337203685477));
    addReceive(1, "2026-05-03", "000001", money(800000000000000), money(0));
    const statements::Connections books{gDBBasic, gDBCredit, gDBReport};
    CustomerBalanceWindow balances(books);
    balances.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&balances));
    balances.dateBar->setText(0, "2026-05-01");
    balances.dateBar->setText(1, "2026-05-31");
    balances.btnView->click();
    ASSERT_GT(balances.spList->MaxRows(), 1);
    EXPECT_EQ(test::unfitCells(*balances.spList, {4, 5, 6, 7}), QStringList{});

    CustomerLedgerWindow ledger(books);
    ledger.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ledger));
    ledger.dateBar->setText(0, "2026-05-01");
    ledger.dateBar->setText(1, "2026-05-31");
    ledger.btnView->click();
    ASSERT_GT(ledger.spList->MaxRows(), 2) << prompts.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(test::unfitCells(*ledger.spList, {5, 6, 7, 8}), QStringList{});  // 금액, 할인금액, 입금액, 잔액
}

}  // namespace
