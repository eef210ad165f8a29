// Figures near the top of the money range in the data check, the ledgers and the balance lists:
// every stored amount is read exactly, a balance that is right is left alone and nothing is
// written, and a list whose clients together pass the range shows them with its totals whole and
// says the range.
#include <QPushButton>

#include "StatementsFixture.h"
#include "support/PickedNow.h"
#include "common/CodeBox.h"
#include "common/DateWidgets.h"
#include "common/TextHelpers.h"
#include "platform/Spread.h"
#include "purchase/PurchaseBook.h"
#include "statements/BalanceList.h"
#include "statements/BalanceListWindow.h"
#include "statements/DataCheck.h"
#include "statements/DataCheckWindow.h"
#include "statements/Ledger.h"
#include "statements/LedgerWindow.h"

using namespace pel;
using namespace pel::statements;
using pel::test::StatementsDb;

namespace {

// A figure as a box reads it, bound as the program binds money (whole: an integer; else a double).
QVariant figure(const char* text) { return QVariant::fromValue(*ParseMoney(QString::fromUtf8(text))); }

// Rows written on a connection since it opened: what a run wrote there.
int64_t changesOn(sql::Database& db) { return sqlite3_total_changes64(db.raw()); }

QStringList lastRowTexts(const Spread& g, std::initializer_list<int> cols) {
    QStringList out;
    for (int c : cols) out << g.GetText(c, g.MaxRows());
    return out;
}

class BigFigures : public StatementsDb {
protected:
    // A line typed into the purchase book: quantity and price into their cells.
    void bookPurchase(const char* qty, const char* price) {
        const auto added = purchase::AddPurchase(gDBBasic, "2026-05-02", test::SupplierNow(gDBBasic, "000001"), test::ProductNow(gDBBasic, "000001"));
        ASSERT_TRUE(added.ok());
        ASSERT_TRUE(purchase::SetPurchaseQuantity(gDBBasic, added->code, *ParseQuantity(QString::fromUtf8(qty))).ok());
        ASSERT_TRUE(purchase::SetPurchaseAmount(gDBBasic, added->code, purchase::PurchaseAmount::Price,
                                                *ParseMoney(QString::fromUtf8(price)))
                        .ok());
    }
};

}  // namespace

// 800 x 999,999,999,999 and 1 x 10,000 bought through the purchase book: the payable the book
// stored is what its lines add up to, so the check finds nothing and writes nothing, run after run.
TEST_F(BigFigures, APayableBoughtThroughTheBookNearTheTopIsRightOnEveryRun) {
    addSupplier("000001", "가나상사", 0, money(0));
    addProduct("000001", "원두", "", 0, 0, 0.0);
    bookPurchase("800", "999999999999");
    bookPurchase("1", "10000");
    ASSERT_EQ(sql::toCurrency(value(gDBBasic, "SELECT NowBalance FROM Trader")), Currency::fromWhole(800000000009200));
    // The same figures on the customer side, as the credit book keeps them.
    addCustomer("000001", "가나식당", 0, money(800000000009200));
    addCredit(1, "2026-05-02", "000001", "외상", money(0), money(799999999999200));
    addCredit(2, "2026-05-03", "000001", "외상", money(0), money(10000));

    const int64_t basicBefore = changesOn(gDBBasic), creditBefore = changesOn(gDBCredit);
    for (int pass = 0; pass < 2; ++pass) {
        const CheckRun run = RunDataCheck(gDBBasic, gDBCredit, gDBReport, {});
        EXPECT_TRUE(run.failures.empty()) << pass;
        EXPECT_TRUE(run.lines.isEmpty()) << pass << ": " << run.lines.join("\n").toStdString();
    }
    DataCheckWindow w({gDBBasic, gDBCredit, gDBReport});
    w.Run();
    EXPECT_EQ(prompts.texts(), QStringList{"모든 자료가 정상입니다."});
    EXPECT_EQ(changesOn(gDBBasic), basicBefore);
    EXPECT_EQ(changesOn(gDBCredit), creditBefore);
}

// Stored figures of every form near the top of the range and with fractions, each read as its
// column holds it: a supplier carries it (opening balance) and a customer owes it (a credit row of
// the period). The check finds both right, and the ledgers and the balance lists show it as stored.
TEST_F(BigFigures, StoredFiguresAreReadExactlyEverywhere) {
    const char* cases[] = {
        "922337203685477", "-922337203685477", "800000000009200", "900000000000001", "-900000000000001",
        // Through a double in ten-thousandths these come back 0.0336 and 0.0112 off, which even a
        // column's double would keep.
        "527407879097371", "-134564387144791", "123456789012.5", "0.58", "-1234.5678", "90071992547.4099", "1",
    };
    addProduct("000001", "원두");
    int n = 0;
    for (const char* c : cases) {
        ++n;
        const QString code = QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
        ASSERT_TRUE(ParseMoney(QString::fromUtf8(c))->storable()) << c;  // a figure the book could have stored
        run(gDBBasic, "INSERT INTO Trader (CODE, C_Name, BaseBalance, NowBalance) VALUES (?,?,?,?)",
            {code, QStringLiteral("매입처%1").arg(n), figure(c), figure(c)});
        run(gDBCredit, "INSERT INTO Client (CODE, Name, BaseBalance, NowBalance) VALUES (?,?,0,?)",
            {code, QStringLiteral("고객%1").arg(n), figure(c)});
        addCredit(n, "2026-05-02", code, "외상", money(0), figure(c));
    }
    const CheckRun check = RunDataCheck(gDBBasic, gDBCredit, gDBReport, {});
    EXPECT_TRUE(check.failures.empty());
    EXPECT_TRUE(check.lines.isEmpty()) << check.lines.join("\n").toStdString();

    ASSERT_TRUE(CreateLedger(gDBBasic, gDBReport, Side::Supplier, "2026-05-01", "2026-05-31", "", "F").ok());
    const auto supplierRows = LoadLedger(gDBReport);
    ASSERT_TRUE(supplierRows.ok());
    ASSERT_EQ(supplierRows->size(), std::size(cases));
    ASSERT_TRUE(CreateLedger(gDBCredit, gDBReport, Side::Customer, "2026-05-01", "2026-05-31", "", "F").ok());
    const auto customerRows = LoadLedger(gDBReport);
    ASSERT_TRUE(customerRows.ok());
    ASSERT_EQ(customerRows->size(), 2 * std::size(cases));  // each customer's carry of 0, then its credit row
    ASSERT_TRUE(CreateBalanceList(gDBBasic, gDBReport, Side::Supplier, "2026-05-01", "2026-05-31", "", "F").ok());
    const auto supplierList = LoadBalanceList(gDBReport, true);
    ASSERT_TRUE(CreateBalanceList(gDBCredit, gDBReport, Side::Customer, "2026-05-01", "2026-05-31", "", "F").ok());
    const auto customerList = LoadBalanceList(gDBReport, true);
    ASSERT_EQ(supplierList->size(), std::size(cases));
    ASSERT_EQ(customerList->size(), std::size(cases));
    // Lists come by name (매입처1, 매입처10, 매입처2, ...): each is found by its code.
    auto at = [](const auto& rows, const QString& code) {
        return std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.code == code && r.date != kCarryLabel; });
    };
    auto listAt = [](const auto& rows, const QString& code) {
        return std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.code == code; });
    };
    n = 0;
    for (const char* c : cases) {
        ++n;
        const QString code = QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
        const QString text = ParseMoney(QString::fromUtf8(c))->toPlainString();
        const auto carried = std::find_if(supplierRows->begin(), supplierRows->end(), [&](const LedgerRow& r) { return r.code == code; });
        ASSERT_NE(carried, supplierRows->end()) << c;
        EXPECT_EQ(carried->balance.toPlainString(), text) << c;
        const auto owed = at(*customerRows, code);
        ASSERT_NE(owed, customerRows->end()) << c;
        EXPECT_EQ(owed->gross.toPlainString(), text) << c;
        EXPECT_EQ(owed->balance.toPlainString(), text) << c;
        const auto supplier = listAt(*supplierList, code);
        const auto customer = listAt(*customerList, code);
        ASSERT_NE(supplier, supplierList->end()) << c;
        ASSERT_NE(customer, customerList->end()) << c;
        EXPECT_EQ(QStringList({supplier->carry.toPlainString(), supplier->balance.toPlainString()}), QStringList({text, text})) << c;
        EXPECT_EQ(QStringList({customer->debits.toPlainString(), customer->balance.toPlainString()}), QStringList({text, text}))
            << c;
    }
    EXPECT_EQ(prompts.count(), 0u);
}

// Fractions beside a large whole amount: a sum in doubles drifts by a ten-thousandth within three
// rows here, so every window adds the rows as stored.
TEST_F(BigFigures, FractionsBesideALargeAmountAddUpExactly) {
    ASSERT_TRUE(ParseMoney("300000000000.0003")->storable());
    addCustomer("000001", "가나식당", 0, figure("300000000000.0003"));
    addCredit(1, "2026-05-02", "000001", "외상", money(0), money(300000000000));
    for (int n : {2, 3, 4}) addCredit(n, "2026-05-03", "000001", "외상", money(0), figure("0.0001"));
    const CheckRun check = RunDataCheck(gDBBasic, gDBCredit, gDBReport, {});
    EXPECT_TRUE(check.lines.isEmpty()) << check.lines.join("\n").toStdString();
    ASSERT_TRUE(CreateBalanceList(gDBCredit, gDBReport, Side::Customer, "2026-05-01", "2026-05-31", "", "F").ok());
    const auto list = LoadBalanceList(gDBReport, true);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(list->front().debits.toPlainString(), "300000000000.0003");
    EXPECT_EQ(list->front().balance.toPlainString(), "300000000000.0003");
    const auto totals = CreateLedger(gDBCredit, gDBReport, Side::Customer, "2026-05-01", "2026-05-31", "", "F");
    ASSERT_TRUE(totals.ok());
    EXPECT_EQ(totals->close.toPlainString(), "300000000000.0003");
    EXPECT_EQ(LoadLedger(gDBReport)->back().balance.toPlainString(), "300000000000.0003");
}

namespace {

// A balance the column cannot keep as its rows add it up: the check compares what a write would
// leave, so one that leaves the stored figure as it is repairs nothing, and a balance past the
// range is kept and said.
class UnkeepableBalances : public StatementsDb {};

}  // namespace

TEST_F(UnkeepableBalances, ARepairThatWouldChangeNothingIsNoRepair) {
    const struct {
        const char* base;
        const char* credit;  // a credit row's TOTAL
        const char* stored;  // NowBalance before the check
        const char* said;    // the first run's line ("" for none)
        bool kept;           // said again on the second run; nothing written
        const char* after;   // NowBalance after each run
    } cases[] = {
        // 90,000,000,000,000.0001: a double there holds no ten-thousandth, so it reads back whole.
        {"90000000000000", "0.0001", "90000000000000", "", false, "90000000000000"},
        {"90000000000000", "0.0001", "5", "[잔액계산 오류 수정] : 나무 5 ▷ 90000000000000 수정", false, "90000000000000"},
        {"1000", "0.0001", "1000", "[잔액계산 오류 수정] : 나무 1000 ▷ 1000.0001 수정", false, "1000.0001"},
        // Past the range: no column holds it; the stored balance stays and is said to.
        {"922337203685477", "1", "922337203685477", "[잔액계산 확인 필요] : 나무 (금액 범위를 벗어남) 922337203685477 유지",
         true, "922337203685477"},
    };
    for (const auto& c : cases) {
        run(gDBCredit, "DELETE FROM CREDIT", {});
        run(gDBCredit, "DELETE FROM Client", {});
        run(gDBCredit, "INSERT INTO Client (CODE, Name, BaseBalance, NowBalance) VALUES ('000001','나무',?,?)",
            {figure(c.base), figure(c.stored)});
        addCredit(1, "2026-05-02", "000001", "외상", money(0), figure(c.credit));
        for (int pass = 0; pass < 2; ++pass) {
            const int64_t before = changesOn(gDBCredit);
            const CheckRun run = RunDataCheck(gDBBasic, gDBCredit, gDBReport, {});
            EXPECT_TRUE(run.failures.empty());
            const bool says = *c.said && (pass == 0 || c.kept);
            EXPECT_EQ(run.lines, says ? QStringList{QString::fromUtf8(c.said)} : QStringList()) << c.stored << " pass " << pass;
            EXPECT_EQ(run.kept, says && c.kept ? 1 : 0) << c.stored << " pass " << pass;
            if (!says || c.kept) {
                EXPECT_EQ(changesOn(gDBCredit), before) << c.stored << " pass " << pass;  // nothing written
            }
            EXPECT_EQ(sql::toCurrency(value(gDBCredit, "SELECT NowBalance FROM Client")), *ParseMoney(c.after))
                << c.stored << " pass " << pass;
        }
    }
}

namespace {

// Two clients of each side, each owing 800,000,000,009,200 carried into May and 1,000 bought in
// it: every figure of a client is in range, their totals together are not.
class TogetherPastTheRange : public StatementsDb {
protected:
    void SetUp() override {
        StatementsDb::SetUp();
        addProduct("000001", "원두");
        for (int n : {1, 2}) {
            const QString code = QStringLiteral("00000%1").arg(n);
            addSupplier(code, QStringLiteral("매입처%1").arg(n), 0, money(800000000010200));
            addBuy(2 * n - 1, "2026-04-30", code, "000001", 1, 800000000009200, money(0), money(800000000009200));
            addBuy(2 * n, "2026-05-02", code, "000001", 1, 1000, money(0), money(1000));
            addCustomer(code, QStringLiteral("고객%1").arg(n), 0, money(800000000010200));
            addCredit(2 * n - 1, "2026-04-30", code, "지난달", money(0), money(800000000009200));
            addCredit(2 * n, "2026-05-02", code, "외상", money(0), money(1000));
        }
    }
    void setPeriod(DateRangeBar* bar) {
        bar->setText(0, "2026-05-01");
        bar->setText(1, "2026-05-31");
    }
};

}  // namespace

TEST_F(TogetherPastTheRange, TheLedgersShowEveryClientAndTellTheTotals) {
    const statements::Connections books{gDBBasic, gDBCredit, gDBReport};
    SupplierLedgerWindow suppliers(books);
    CustomerLedgerWindow customers(books);
    struct Case {
        ClientLedgerWindow* w;
        int gross, balance;  // columns
    } cases[] = {{&suppliers, 7, 10}, {&customers, 5, 8}};
    for (const Case& c : cases) {
        prompts.clear();
        setPeriod(c.w->dateBar);
        c.w->btnView->click();
        EXPECT_EQ(prompts.texts(), QStringList{TotalRangeText()}) << c.w->objectName().toStdString();
        const Spread& g = *c.w->spList;
        // Per client: the carry, the purchase, its subtotal; then the totals.
        ASSERT_EQ(g.MaxRows(), 7) << c.w->objectName().toStdString();
        EXPECT_EQ(g.GetText(c.balance, 1), "800000000009200");
        EXPECT_EQ(g.GetText(c.balance, 2), "800000000010200");
        EXPECT_EQ(g.GetText(c.balance, 5), "800000000010200");
        EXPECT_EQ(lastRowTexts(g, {2, 4, c.gross, c.balance}),
                  (QStringList{"[합 계]", "이월: 1,600,000,000,018,400", "2000", "1600000000020400"}));
        EXPECT_EQ(c.w->totals().carry.toPlainString(), "1600000000018400");
        EXPECT_FALSE(c.w->totals().carry.value().has_value());
    }
    // One client alone is in range: nothing to tell.
    prompts.clear();
    suppliers.txtClient->setResolved("000001", "매입처1");
    suppliers.btnView->click();
    EXPECT_EQ(prompts.texts(), QStringList{});
    EXPECT_EQ(suppliers.totals().close, Currency::fromWhole(800000000010200));
}

TEST_F(TogetherPastTheRange, TheBalanceListsShowEveryClientAndTellTheTotals) {
    const statements::Connections books{gDBBasic, gDBCredit, gDBReport};
    SupplierBalanceWindow suppliers(books);
    CustomerBalanceWindow customers(books);
    for (BalanceListWindow* w : {static_cast<BalanceListWindow*>(&suppliers), static_cast<BalanceListWindow*>(&customers)}) {
        prompts.clear();
        setPeriod(w->dateBar);
        w->btnView->click();
        EXPECT_EQ(prompts.texts(), QStringList{TotalRangeText()}) << w->objectName().toStdString();
        const Spread& g = *w->spList;
        ASSERT_EQ(g.MaxRows(), 3) << w->objectName().toStdString();
        for (int r : {1, 2}) EXPECT_EQ(g.GetText(7, r), "800000000010200") << r;
        EXPECT_EQ(lastRowTexts(g, {2, 4, 5, 6, 7}),
                  (QStringList{"[합 계]", "1600000000018400", "2000", "0", "1600000000020400"}));
    }
}

namespace {

// One supplier owing 800,000,000,009,200 carried into May, which it pays and buys again twice in
// May: its purchases and payments of the month pass the range, and so does its running balance
// on the day it buys before it pays.
class OneClientPastTheRange : public StatementsDb {
protected:
    void SetUp() override {
        StatementsDb::SetUp();
        addProduct("000001", "원두");
        addSupplier("000001", "가나상사", 0, money(800000000009200));
        const qint64 top = 800000000009200;
        addBuy(1, "2026-04-30", "000001", "000001", 1, top, money(0), money(top));
        addBuy(2, "2026-05-02", "000001", "000001", 1, top, money(0), money(top));
        addPay(1, "2026-05-02", "000001", money(top), money(0));
        addPay(2, "2026-05-04", "000001", money(top), money(0));
        addBuy(3, "2026-05-05", "000001", "000001", 1, top, money(0), money(top));
    }
};

}  // namespace

TEST_F(OneClientPastTheRange, ItsSumsShowWholeAndAreTold) {
    const statements::Connections books{gDBBasic, gDBCredit, gDBReport};
    SupplierLedgerWindow ledger(books);
    ledger.dateBar->setText(0, "2026-05-01");
    ledger.dateBar->setText(1, "2026-05-31");
    ledger.btnView->click();
    EXPECT_EQ(prompts.texts(), QStringList{TotalRangeText()});
    const auto rows = LoadLedger(gDBReport);
    ASSERT_TRUE(rows.ok());
    QStringList balances;
    for (const LedgerRow& r : *rows) balances << r.balance.toPlainString();
    EXPECT_EQ(balances, (QStringList{"800000000009200", "1600000000018400", "800000000009200", "0", "800000000009200"}));
    EXPECT_EQ(ledger.spList->GetText(10, 2), "1600000000018400");

    prompts.clear();
    SupplierBalanceWindow list(books);
    list.dateBar->setText(0, "2026-05-01");
    list.dateBar->setText(1, "2026-05-31");
    list.btnView->click();
    EXPECT_EQ(prompts.texts(), QStringList{TotalRangeText()});
    ASSERT_EQ(list.spList->MaxRows(), 2);
    EXPECT_EQ(lastRowTexts(*list.spList, {4, 5, 6, 7}),
              (QStringList{"800000000009200", "1600000000018400", "1600000000018400", "800000000009200"}));
    EXPECT_EQ(list.spList->GetText(5, 1), "1600000000018400");
}

namespace {

// Credit rows another program stored as integers far past the range: the engine cannot add them
// (its sum of integers overflows 64 bits), so the lists add them as read, and show them.
class ForeignFigures : public StatementsDb {};

}  // namespace

TEST_F(ForeignFigures, RowsPastWhatTheEngineAddsStillShow) {
    addCustomer("000001", "가나식당", 0, money(0));
    addCustomer("000002", "나무", 0, money(500));
    for (int n : {1, 2})
        run(gDBCredit, "INSERT INTO CREDIT (CODE, CREDITDATE, TCODE, DETAIL, DC, TOTAL) VALUES (?, '2026-05-02', '000001', '', 0, ?)",
            {n, qlonglong(5000000000000000000LL)});
    addCredit(3, "2026-05-03", "000002", "외상", money(0), money(500));
    const statements::Connections books{gDBBasic, gDBCredit, gDBReport};
    CustomerBalanceWindow list(books);
    CustomerLedgerWindow ledger(books);
    for (ListWindow* w : {static_cast<ListWindow*>(&list), static_cast<ListWindow*>(&ledger)}) {
        prompts.clear();
        w->dateBar->setText(0, "2026-05-01");
        w->dateBar->setText(1, "2026-05-31");
        w->btnView->click();
        EXPECT_EQ(prompts.texts(), QStringList{TotalRangeText()}) << w->objectName().toStdString();
    }
    ASSERT_EQ(list.spList->MaxRows(), 3);
    EXPECT_EQ(list.spList->GetText(7, 2), "500");  // the other customer as stored
    EXPECT_GT(ledger.spList->MaxRows(), 4);
}
