// Balance lists on a small fixture checked by hand: carried balance, the period's debits and
// credits with discounts, the balance, the zero-balance filter and its shared setting.
#include <QCheckBox>
#include <QPushButton>

#include "StatementsFixture.h"
#include "common/DateWidgets.h"
#include "platform/SettingsStore.h"
#include "platform/Spread.h"
#include "statements/BalanceList.h"
#include "statements/BalanceListWindow.h"

using namespace pel;
using namespace pel::statements;
using pel::test::StatementsDb;

namespace {

// Fields are joined with '|', so an empty phone leaves two bars together, as in
// "000002|나무's||0|0|0|0".
QString rowText(const BalanceRow& b) {
    return QStringList{b.code, b.name, b.phone, b.carry.toPlainString(), b.debits.toPlainString(),
                       b.credits.toPlainString(), b.balance.toPlainString()}
        .join(QLatin1Char('|'));
}

// Customer 000001 has rows before the period, on each of its ends and after it. Customer 000002
// has no rows. Customer 000003 receives more than it is sold. The credit row for 000099 names no
// registered customer and appears in no list.
class CustomerBalances : public StatementsDb {
protected:
    void SetUp() override {
        StatementsDb::SetUp();
        addCustomer("000001", "가나식당", 100, 0, "010-1234-5678");
        addCredit(1, "2026-04-30", "000001", "", money(0), money(500));   // the day before: carried
        addCredit(2, "2026-05-01", "000001", "", money(0), money(200));   // the from-date
        addCredit(3, "2026-05-31", "000001", "", money(0), money(300));   // the to-date
        addCredit(4, "2026-06-01", "000001", "", money(0), money(9999));  // after: nowhere
        addReceive(1, "2026-04-15", "000001", money(100), money(20));
        addReceive(2, "2026-05-10", "000001", money(150), money(50));
        addCustomer("000002", "나무's", 0);  // nothing at all
        addCustomer("000003", "다래", 0);
        addReceive(3, "2026-04-01", "000003", money(50), QVariant());  // empty discount counts as 0
        addCredit(5, "2026-05-05", "000003", "", money(0), money(100));
        addReceive(4, "2026-05-06", "000003", money(300), money(0));
        addCredit(6, "2026-05-05", "000099", "", money(0), money(777));  // no such customer
    }
    // Reads back, in stored order, the rows the last CreateBalanceList left in the report book.
    // With zeroToo false, zero balances are left out.
    QStringList list(bool zeroToo) {
        QStringList out;
        const auto rows = LoadBalanceList(gDBReport, zeroToo);
        for (const auto& b : *rows) out << rowText(b);
        return out;
    }
};

TEST_F(CustomerBalances, CarryDebitsCreditsAndBalance) {
    // An empty client code lists every customer of the credit book for May.
    ASSERT_TRUE(CreateBalanceList(gDBCredit, gDBReport, Side::Customer, "2026-05-01", "2026-05-31", "", "F").ok());
    // 가나식당: 100 + 500 - (100 + 20) = 480 carried; 200 + 300 sold; 150 + 50 received; 780.
    EXPECT_EQ(list(true), (QStringList{"000001|가나식당|010-1234-5678|480|500|200|780", "000002|나무's||0|0|0|0",
                                       "000003|다래||-50|100|300|-250"}));
    // Without zero balances a negative one stays.
    EXPECT_EQ(list(false), (QStringList{"000001|가나식당|010-1234-5678|480|500|200|780", "000003|다래||-50|100|300|-250"}));
    // Client code 000003 narrows the list to that one customer.
    ASSERT_TRUE(CreateBalanceList(gDBCredit, gDBReport, Side::Customer, "2026-05-01", "2026-05-31", "000003", "F").ok());
    EXPECT_EQ(list(true), QStringList{"000003|다래||-50|100|300|-250"});
    // No box is shown on any of these runs.
    EXPECT_EQ(prompts.count(), 0u);
}

// 가나상사: 1000 + 300 carried; May buys 400 (counted as 0) and 500, giving 500; the payment is 10000
// plus a discount of 500, giving 10500; the balance is 1300 + 500 - 10500 = -8700.
TEST_F(CustomerBalances, SupplierSideReadsPurchasesAndPayments) {
    addProduct("000001", "원두");
    addSupplier("000001", "가나상사", 1000);
    addBuy(1, "2026-04-30", "000001", "000001", 1, 300, money(0), money(300));
    addBuy(2, "2026-05-31", "000001", "000001", 1, 400, money(0), QVariant());  // empty total counts as 0
    addBuy(3, "2026-05-31", "000001", "000001", 1, 500, money(0), money(500));
    addPay(1, "2026-05-01", "000001", money(10000), money(500));
    ASSERT_TRUE(CreateBalanceList(gDBBasic, gDBReport, Side::Supplier, "2026-05-01", "2026-05-31", "", "F").ok());
    EXPECT_EQ(list(true), QStringList{"000001|가나상사||1300|500|10500|-8700"});
}

TEST_F(CustomerBalances, ScreenTotalsAndTheSharedZeroSetting) {
    CustomerBalanceWindow w({gDBBasic, gDBCredit, gDBReport});
    w.show();
    w.dateBar->setText(0, "2026-05-01");
    w.dateBar->setText(1, "2026-05-31");
    ASSERT_TRUE(w.chkAll->isChecked());  // the default lists zero balances
    w.btnView->click();
    Spread& g = *w.spList;
    // Three customers, then the totals row.
    ASSERT_EQ(g.MaxRows(), 4);
    EXPECT_EQ(g.GetText(2, 4), "[합 계]");
    // Column 4 totals the carry, 480 + 0 - 50 = 430. Column 7 totals the balance, 780 + 0 - 250 =
    // 530.
    EXPECT_EQ(g.GetText(4, 4), "430");
    EXPECT_EQ(g.GetText(7, 4), "530");
    // Unchecking drops 나무's. 다래 then sits on row 2, ahead of the totals.
    w.chkAll->click();  // a click stores the choice and lists again
    EXPECT_EQ(g.MaxRows(), 3);
    EXPECT_EQ(g.GetText(2, 2), "다래");
    EXPECT_EQ(SettingsStore::get(appState().gAppTitle, kSectionEnv, kZeroBalanceKey, "1"), "0");
    // The supplier window reads the same stored key and so opens unchecked. Opening it leaves the
    // stored "0" as it is.
    SupplierBalanceWindow other({gDBBasic, gDBCredit, gDBReport});
    EXPECT_FALSE(other.chkAll->isChecked());
    EXPECT_EQ(SettingsStore::get(appState().gAppTitle, kSectionEnv, kZeroBalanceKey, "1"), "0");
}

}  // namespace
