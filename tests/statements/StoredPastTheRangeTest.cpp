// Rows another program stored past the money range, beside ordinary rows: the data check keeps
// what it cannot hold and writes nothing, and every list that shows stored rows (the ledgers, the
// collection list, the payments and receipts lists, the credit book) shows them as stored and
// tells its sums with the range sentence, never as the range's end.
#include <string_view>

#include <QLineEdit>
#include <QPushButton>

#include "StatementsFixture.h"
#include "common/DateWidgets.h"
#include "common/GridHelpers.h"
#include "common/TextHelpers.h"
#include "credit/CreditBookWindow.h"
#include "credit/ReceiptScreens.h"
#include "platform/Spread.h"
#include "purchase/PaymentDialog.h"
#include "purchase/PaymentListWindow.h"
#include "purchase/PurchaseBookWindow.h"
#include "settlement/Settlement.h"
#include "statements/BalanceList.h"
#include "statements/DataCheck.h"
#include "statements/Ledger.h"
#include "statements/LedgerWindow.h"
#include "statements/PeriodListWindow.h"
#include "support/ModalSteps.h"
#include "support/SpreadDriver.h"

using namespace pel;
using namespace pel::statements;
using pel::test::StatementsDb;
using pel::credit::CreditBookWindow;
using pel::credit::ReceiptListWindow;
using pel::purchase::PaymentListWindow;
using pel::purchase::PurchaseBookWindow;

namespace {

const qlonglong kForeignFigure = 1000000000000000;  // as another program stored it: an integer past the range

int64_t writesOn(sql::Database& db) { return sqlite3_total_changes64(db.raw()); }

// Whether a row of g holds texts in the columns given (column, text).
bool gridHasRow(const Spread& g, const std::vector<std::pair<int, const char*>>& cells) {
    for (int r = 1; r <= g.MaxRows(); ++r) {
        bool all = true;
        for (const auto& [c, t] : cells) all = all && g.GetText(c, r) == QString::fromUtf8(t);
        if (all) return true;
    }
    return false;
}

// 다라상사 bought for 1,000,000,000,000,000 on 2 May and was paid `paid` on 3 May; 다라식당 owes
// the same on the credit book. 가나상사 and 가나식당 beside them are ordinary. Each balance is
// stored right.
class StoredPastTheRange : public StatementsDb {
protected:
    void book(qlonglong paid) {
        addProduct("000001", "원두", "", 0, 0, 2.0);  // the two lines bought
        const qlonglong right = kForeignFigure - paid;
        addSupplier("000001", "다라상사", 0, QVariant(right));
        addSupplier("000002", "가나상사", 0, money(1000));
        addBuy(1, "2026-05-02", "000001", "000001", 1, double(kForeignFigure), money(0), QVariant(kForeignFigure));
        addBuy(2, "2026-05-02", "000002", "000001", 1, 1000, money(0), money(1000));
        addPay(1, "2026-05-03", "000001", money(paid), money(0));
        addCustomer("000001", "다라식당", 0, QVariant(right));
        addCustomer("000002", "가나식당", 0, money(1000));
        addCredit(1, "2026-05-02", "000001", "외상", money(0), QVariant(kForeignFigure));
        addCredit(2, "2026-05-02", "000002", "외상", money(0), money(1000));
        addReceive(1, "2026-05-03", "000001", money(paid), money(0));
    }
    static void setPeriod(DateRangeBar* bar) {
        bar->setText(0, "2026-05-01");
        bar->setText(1, "2026-05-31");
    }
};

}  // namespace

// The right payable 77,662,796,314,523 is right (nothing said, nothing written); 999,999,999,995,000
// is past the range: kept and said, on both sides. The purchase line's total no line can reckon is
// kept, named as stored.
TEST_F(StoredPastTheRange, TheDataCheckWritesNothingAndKeepsWhatItCannotHold) {
    const QString purchase = QStringLiteral(
        "[매입 합계금액 확인 필요] : 2026-05-02 다라상사 원두 1x1000000000000000(할인금액:0)   1000000000000000 유지");
    const struct {
        qlonglong paid;
        QStringList said;
    } cases[] = {
        {922337203685477, {purchase}},
        {5000,
         {purchase, QStringLiteral("[잔액계산 확인 필요] : 다라상사 (금액 범위를 벗어남) 999999999995000 유지"),
          QStringLiteral("[잔액계산 확인 필요] : 다라식당 (금액 범위를 벗어남) 999999999995000 유지")}},
    };
    for (const auto& c : cases) {
        for (const char* t : {"Buy", "Pay", "Trader", "Product"}) run(gDBBasic, QStringLiteral("DELETE FROM %1").arg(t), {});
        for (const char* t : {"CREDIT", "Receive", "Client"}) run(gDBCredit, QStringLiteral("DELETE FROM %1").arg(t), {});
        book(c.paid);
        const int64_t basicBefore = writesOn(gDBBasic), creditBefore = writesOn(gDBCredit);
        const CheckRun run = RunDataCheck(gDBBasic, gDBCredit, gDBReport, {});
        EXPECT_TRUE(run.failures.empty()) << c.paid;
        EXPECT_EQ(run.lines, c.said) << c.paid;
        EXPECT_EQ(run.kept, c.said.size()) << c.paid;
        EXPECT_EQ(writesOn(gDBBasic), basicBefore) << c.paid;
        EXPECT_EQ(writesOn(gDBCredit), creditBefore) << c.paid;
        const QString right = QString::number(kForeignFigure - c.paid);
        EXPECT_EQ(sql::toFigure(value(gDBBasic, "SELECT NowBalance FROM Trader WHERE CODE = '000001'")).toPlainString(), right);
        EXPECT_EQ(sql::toFigure(value(gDBCredit, "SELECT NowBalance FROM Client WHERE CODE = '000001'")).toPlainString(), right);
        EXPECT_EQ(sql::toFigure(value(gDBBasic, "SELECT Total FROM Buy WHERE CODE = 1")).toPlainString(), "1000000000000000");
    }
}

// An opening balance stored past the range, 1,000,000,000,000,000, less payments of
// 999,000,000,000,000 leaves 1,000,000,000,000, as stored: the check reads the opening as stored,
// finds both balances right and writes nothing. Read as the range's end, the opening would have it
// "repair" them to -76,662,796,314,522.4193.
TEST_F(StoredPastTheRange, TheDataCheckReadsAnOpeningBalanceAsStored) {
    const qlonglong paid = 999000000000000;
    const qlonglong right = kForeignFigure - paid;
    addSupplier("000001", "다라상사", 0, QVariant(right));
    addCustomer("000001", "다라식당", 0, QVariant(right));
    run(gDBBasic, "UPDATE Trader SET BaseBalance = ? WHERE CODE = '000001'", {QVariant(kForeignFigure)});
    run(gDBCredit, "UPDATE Client SET BaseBalance = ? WHERE CODE = '000001'", {QVariant(kForeignFigure)});
    addPay(1, "2026-05-03", "000001", QVariant(paid), money(0));
    addReceive(1, "2026-05-03", "000001", QVariant(paid), money(0));

    const int64_t basicBefore = writesOn(gDBBasic), creditBefore = writesOn(gDBCredit);
    const CheckRun checked = RunDataCheck(gDBBasic, gDBCredit, gDBReport, {});
    EXPECT_TRUE(checked.failures.empty());
    EXPECT_EQ(checked.lines, QStringList{});
    EXPECT_EQ(writesOn(gDBBasic), basicBefore);
    EXPECT_EQ(writesOn(gDBCredit), creditBefore);
    EXPECT_EQ(sql::toFigure(value(gDBBasic, "SELECT NowBalance FROM Trader WHERE CODE = '000001'")).toPlainString(),
              "1000000000000");
    EXPECT_EQ(sql::toFigure(value(gDBCredit, "SELECT NowBalance FROM Client WHERE CODE = '000001'")).toPlainString(),
              "1000000000000");
}

// Both ledgers show the purchase as stored and the balance after the payment as it is; their
// totals are told with the range sentence.
TEST_F(StoredPastTheRange, TheLedgersShowTheRowAsStored) {
    book(922337203685477);
    const statements::Connections books{gDBBasic, gDBCredit, gDBReport};
    SupplierLedgerWindow suppliers(books);
    CustomerLedgerWindow customers(books);
    const struct {
        ClientLedgerWindow* w;
        int gross, paid, balance;  // columns
    } cases[] = {{&suppliers, 7, 9, 10}, {&customers, 5, 7, 8}};
    for (const auto& c : cases) {
        const std::string name = c.w->objectName().toStdString();
        prompts.clear();
        setPeriod(c.w->dateBar);
        c.w->btnView->click();
        EXPECT_EQ(prompts.texts(), QStringList{TotalRangeText()}) << name;
        const Spread& g = *c.w->spList;
        EXPECT_TRUE(gridHasRow(g, {{c.gross, "1000000000000000"}, {c.balance, "1000000000000000"}})) << name;
        EXPECT_TRUE(gridHasRow(g, {{c.paid, "922337203685477"}, {c.balance, "77662796314523"}})) << name;
        EXPECT_EQ(c.w->totals().close.toPlainString(), "77662796315523") << name;
        const auto rows = LoadLedger(gDBReport);
        ASSERT_TRUE(rows.ok());
        QStringList dara;
        for (const LedgerRow& r : *rows)
            if (r.code == "000001") dara << r.gross.toPlainString() + "/" + r.paid.toPlainString() + "/" + r.balance.toPlainString();
        EXPECT_EQ(dara, (QStringList{"0/0/0", "1000000000000000/0/1000000000000000", "0/922337203685477/77662796314523"})) << name;
    }
}

// A row stored past the range counts in its group's subtotal as the row shows it, as the total
// counts it: 다라's subtotal in both ledgers, and the collection list's day of 1,000,000,000,000,000
// and 10,000, show their exact figure (never 0 or the other rows alone); the range sentence is
// said once, as before.
TEST_F(StoredPastTheRange, SubtotalsCountTheRowAsStored) {
    book(922337203685477);
    addDeposit("2026-05-02-12-00-00", 0, QVariant(kForeignFigure), money(0), 1);
    addDeposit("2026-05-02-13-00-00", 0, money(10000), money(0), 2);
    addDeposit("2026-05-03-12-00-00", 0, money(5000), money(0), 3);
    const statements::Connections books{gDBBasic, gDBCredit, gDBReport};
    SupplierLedgerWindow suppliers(books);
    CustomerLedgerWindow customers(books);
    CollectionListWindow collection(gDBBasic);
    using Cells = std::vector<std::pair<int, const char*>>;
    const struct {
        ListWindow* w;
        Cells subtotal;  // 다라's or the first day's
        Cells total;
        int subtotals;  // rows: a group of one row has none
    } cases[] = {
        {&suppliers, {{2, "[소 계]"}, {7, "1000000000000000"}, {9, "922337203685477"}, {10, "77662796314523"}},
         {{2, "[합 계]"}, {7, "1000000000001000"}, {9, "922337203685477"}}, 2},
        {&customers, {{2, "[소 계]"}, {5, "1000000000000000"}, {7, "922337203685477"}, {8, "77662796314523"}},
         {{2, "[합 계]"}, {5, "1000000000001000"}, {7, "922337203685477"}}, 2},
        {&collection, {{1, "[소 계]"}, {5, "1000000000010000"}, {6, "0"}}, {{1, "[합 계]"}, {5, "1000000000015000"}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w->objectName().toStdString());
        prompts.clear();
        setPeriod(c.w->dateBar);
        c.w->btnView->click();
        EXPECT_EQ(prompts.texts(), QStringList{TotalRangeText()});
        const Spread& g = *c.w->spList;
        int subtotals = 0;
        for (int r = 1; r <= g.MaxRows(); ++r) subtotals += g.GetText(c.subtotal.front().first, r) == kSubTotalLabel;
        EXPECT_EQ(subtotals, c.subtotals);
        EXPECT_TRUE(gridHasRow(g, c.subtotal));
        EXPECT_TRUE(gridHasRow(g, c.total));
    }
}

// The collection list, the payments and receipts lists and the credit book show a row stored past
// the range as stored beside the ordinary rows, and tell their sums with the range sentence.
TEST_F(StoredPastTheRange, EveryListShowsTheRowAsStoredAndTellsItsSums) {
    book(5000);
    addDeposit("2026-05-02-12-00-00", 0, QVariant(kForeignFigure), money(0), 1);
    addDeposit("2026-05-02-13-00-00", 0, money(10000), money(0), 2);
    addPay(2, "2026-05-03", "000002", money(1000), money(0));
    addPay(3, "2026-05-04", "000002", QVariant(-kForeignFigure), money(0));
    addReceive(2, "2026-05-04", "000002", QVariant(kForeignFigure), money(0));

    CollectionListWindow collection(gDBBasic);
    setPeriod(collection.dateBar);
    collection.btnView->click();
    EXPECT_EQ(prompts.texts(), QStringList{TotalRangeText()});
    EXPECT_TRUE(gridHasRow(*collection.spList, {{3, "1"}, {5, "1000000000000000"}}));
    EXPECT_TRUE(gridHasRow(*collection.spList, {{3, "2"}, {5, "10000"}}));

    prompts.clear();
    PaymentListWindow payments(gDBBasic);
    setPeriod(payments.dateBar);
    payments.btnView->click();
    EXPECT_EQ(prompts.texts(), QStringList{TotalRangeText()});
    EXPECT_TRUE(gridHasRow(*payments.spList, {{EntryListWindow::cAmount, "-1000000000000000"}}));
    EXPECT_TRUE(gridHasRow(*payments.spList, {{EntryListWindow::cAmount, "5000"}}));

    prompts.clear();
    ReceiptListWindow receipts(gDBCredit);
    setPeriod(receipts.dateBar);
    receipts.btnView->click();
    EXPECT_EQ(prompts.texts(), QStringList{TotalRangeText()});
    EXPECT_TRUE(gridHasRow(*receipts.spList, {{EntryListWindow::cAmount, "1000000000000000"}}));

    prompts.clear();
    CreditBookWindow credits(gDBCredit);
    setPeriod(credits.dateBar);
    credits.btnView->click();
    EXPECT_EQ(prompts.texts(), QStringList{TotalRangeText()});
    EXPECT_TRUE(gridHasRow(*credits.spList, {{CreditBookWindow::cName, "다라식당"}, {CreditBookWindow::cTotal, "1000000000000000"}}));
    EXPECT_TRUE(gridHasRow(*credits.spList, {{CreditBookWindow::cName, "가나식당"}, {CreditBookWindow::cTotal, "1000"}}));

    prompts.clear();
    PurchaseBookWindow purchases(gDBBasic);
    setPeriod(purchases.dateBar);
    purchases.btnView->click();
    EXPECT_EQ(prompts.texts(), QStringList{TotalRangeText()});
    EXPECT_TRUE(gridHasRow(*purchases.spList, {{PurchaseBookWindow::cTName, "다라상사"}, {PurchaseBookWindow::cPrice, "1000000000000000"},
                                               {PurchaseBookWindow::cTotal, "1000000000000000"}}));
    EXPECT_TRUE(gridHasRow(*purchases.spList, {{PurchaseBookWindow::cTName, "가나상사"}, {PurchaseBookWindow::cTotal, "1000"}}));

    // Ordinary rows alone say nothing.
    for (const char* t : {"CREDIT", "Receive"}) run(gDBCredit, QStringLiteral("DELETE FROM %1 WHERE TCODE = '000001'").arg(t), {});
    run(gDBCredit, "DELETE FROM Receive WHERE CODE = 2", {});
    prompts.clear();
    credits.btnView->click();
    receipts.btnView->click();
    EXPECT_EQ(prompts.texts(), QStringList{});
}

// 출금 수정, 입금 수정 and an edit in 외상등록 of a row another program stored with a figure past the
// money range: the dialog does not open and the cell keeps what it showed, the range sentence is
// said, and nothing is written; read as the range's end, the figure once came up as
// 922,337,203,685,477.5807. A row in range opens as ever.
TEST_F(StoredPastTheRange, AnEditOfARowStoredPastTheRangeIsRefusedAtTheOpen) {
    addSupplier("000001", "다라상사", 0);
    addCustomer("000001", "다라식당", 0);
    enum class Window { Payment, Receipt, CreditBook };
    const struct {
        const char* what;
        Window window;
        QVariant amount, dc;  // the credit book: TOTAL and DC, PRICE Null
        int cell;             // the credit book's cell edited
        const char* typed;
        const char* opened;  // "" = refused at the open; otherwise the amount box as it opens
    } cases[] = {
        {"출금: an amount past what Currency holds", Window::Payment, 1e16, 0, 0, "", ""},
        {"출금: an amount a unit past the range", Window::Payment, 922337203685478LL, 0, 0, "", ""},
        {"출금: an amount with a fraction past the range", Window::Payment, 922337203685477.5, 0, 0, "", ""},
        {"출금: a negative amount past the range", Window::Payment, -kForeignFigure, 0, 0, "", ""},
        {"출금: a D/C past the range", Window::Payment, 5000, kForeignFigure, 0, "", ""},
        {"출금: in range", Window::Payment, 922337203685477LL, 0, 0, "", "922,337,203,685,477"},
        {"입금: an amount past the range", Window::Receipt, kForeignFigure, 0, 0, "", ""},
        {"입금: an amount with a fraction past the range", Window::Receipt, 922337203685477.5, 0, 0, "", ""},
        {"입금: a D/C past the range", Window::Receipt, 5000, -1e16, 0, "", ""},
        {"입금: in range", Window::Receipt, 5000, 0, 0, "", "5,000"},
        {"외상: the memo of a total past the range", Window::CreditBook, kForeignFigure, 0, CreditBookWindow::cMemo, "메모", ""},
        {"외상: the date of a total past the range", Window::CreditBook, kForeignFigure, 0, CreditBookWindow::cDate, "0504", ""},
        {"외상: the detail of a D/C past the range", Window::CreditBook, 5000, 1e16, CreditBookWindow::cDetail, "외상 2", ""},
        {"외상: the amount of a total past the range", Window::CreditBook, -kForeignFigure, 0, CreditBookWindow::cPrice, "5000", ""},
        {"외상: the memo in range", Window::CreditBook, 5000, 0, CreditBookWindow::cMemo, "메모", "메모"},
    };
    // The row of key 1 in a grid whose column 1 holds the keys.
    const auto rowOfKey = [](const Spread& g) {
        for (int r = 1; r <= g.MaxRows(); ++r)
            if (g.GetText(1, r) == "1") return r;
        return 0;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        run(gDBBasic, "DELETE FROM Pay", {});
        for (const char* t : {"Receive", "CREDIT"}) run(gDBCredit, QStringLiteral("DELETE FROM %1").arg(t), {});
        QString opened;
        int64_t basicBefore = 0, creditBefore = 0;
        if (c.window == Window::CreditBook) {
            addCredit(1, "2026-05-02", "000001", "외상", c.dc, c.amount);
            CreditBookWindow book(gDBCredit);
            book.show();
            test::SpreadDriver::flush();  // the first show's load
            setPeriod(book.dateBar);
            book.btnView->click();
            Spread& g = *book.spList;
            const int row = rowOfKey(g);
            ASSERT_GT(row, 0);
            const QString shown = g.GetText(c.cell, row);
            basicBefore = writesOn(gDBBasic);
            creditBefore = writesOn(gDBCredit);
            prompts.clear();
            test::SpreadDriver(g).editCell(c.cell, row, QString::fromUtf8(c.typed));
            test::SpreadDriver::flush();
            opened = *c.opened ? g.GetText(c.cell, row) : QString();
            if (!*c.opened) {
                EXPECT_EQ(g.GetText(c.cell, row), shown);
            }
        } else {
            std::unique_ptr<EntryListWindow> list;
            if (c.window == Window::Payment) {
                addPay(1, "2026-05-03", "000001", c.amount, c.dc);
                list = std::make_unique<PaymentListWindow>(gDBBasic);
            } else {
                addReceive(1, "2026-05-03", "000001", c.amount, c.dc);
                list = std::make_unique<ReceiptListWindow>(gDBCredit);
            }
            setPeriod(list->dateBar);
            list->btnView->click();
            const int row = rowOfKey(*list->spList);
            ASSERT_GT(row, 0);
            list->spList->SetActiveCell(EntryListWindow::cDate, row);
            basicBefore = writesOn(gDBBasic);
            creditBefore = writesOn(gDBCredit);
            prompts.clear();
            test::ModalSteps steps;
            if (*c.opened) {
                steps.then([&](QDialog& d) {
                    const auto* payment = dynamic_cast<purchase::PaymentDialog*>(&d);
                    opened = payment ? payment->HCTxtPayment->text() : dynamic_cast<credit::ReceiptDialog&>(d).HCTxtReceive->text();
                    d.reject();
                });
            }
            list->ActionEdit();
        }
        EXPECT_EQ(opened, QString::fromUtf8(c.opened));
        if (*c.opened) continue;  // in range: the edit goes as ever
        EXPECT_EQ(prompts.texts(), QStringList{TotalRangeText()});
        EXPECT_EQ(writesOn(gDBBasic), basicBefore);
        EXPECT_EQ(writesOn(gDBCredit), creditBefore);
    }
}

// The summary counts each credit row with its payment's takings: a row stored as
// 1,000,000,000,000,000 has no takings to count, so the summary tells the range instead of adding
// the range's end (beside a return of -922,337,203,685,477 that made the sum look like a figure).
TEST_F(StoredPastTheRange, TheSummaryTellsACreditRowStoredPastTheRange) {
    book(5000);
    addCredit(3, "2026-05-04", "000002", "반품", money(0), money(-922337203685477));
    run(gDBBasic, "INSERT INTO Magam (DealDate, StartKum) VALUES ('2026-05-31-23-00-00', 0)", {});  // the closing
    const auto s = settlement::LoadSummary(gDBBasic, gDBCredit, {"2026-05-01-00-00-00", "2026-05-31-23-00-00"});
    ASSERT_TRUE(s.ok());
    EXPECT_TRUE(s->pastRange);
    EXPECT_EQ(s->box[settlement::kCredit], Currency());
}

// The balance lists and the ledgers read the opening balance and the rows before the period as
// stored: an opening payable of 1,000,000,000,000,000 and a purchase of as much in April (integers),
// less a payment in April kept as the double 1,922,337,203,685,477.5 (the engine's sum of it is a
// double), carry 77,662,796,314,522.5 into May.
TEST_F(StoredPastTheRange, OpeningBalancesAndRowsBeforeThePeriodAreReadAsStored) {
    addProduct("000001", "원두");
    addSupplier("000001", "다라상사", 0, QVariant(0));
    addCustomer("000001", "다라식당", 0, QVariant(0));
    run(gDBBasic, "UPDATE Trader SET BaseBalance = ?", {QVariant(kForeignFigure)});
    run(gDBCredit, "UPDATE Client SET BaseBalance = ?", {QVariant(kForeignFigure)});
    addBuy(1, "2026-04-29", "000001", "000001", 1, 1, money(0), QVariant(kForeignFigure));
    addCredit(1, "2026-04-29", "000001", "지난달", money(0), QVariant(kForeignFigure));
    addPay(1, "2026-04-30", "000001", QVariant(1922337203685477.5), money(0));
    addReceive(1, "2026-04-30", "000001", QVariant(1922337203685477.5), money(0));
    for (const auto& [book, side] : {std::pair<sql::Database*, Side>{&gDBBasic, Side::Supplier}, {&gDBCredit, Side::Customer}}) {
        ASSERT_TRUE(CreateBalanceList(*book, gDBReport, side, "2026-05-01", "2026-05-31", "", "F").ok());
        const auto list = LoadBalanceList(gDBReport, true);
        ASSERT_TRUE(list.ok());
        ASSERT_EQ(list->size(), 1u);
        EXPECT_EQ(list->front().carry.toPlainString() + "/" + list->front().balance.toPlainString(),
                  "77662796314522.5/77662796314522.5");
        const auto ledger = CreateLedger(*book, gDBReport, side, "2026-05-01", "2026-05-31", "", "F");
        ASSERT_TRUE(ledger.ok());
        EXPECT_EQ(ledger->carry.toPlainString(), "77662796314522.5");
        EXPECT_FALSE(ledger->pastRange);
    }
}

// Each edit of a purchase line another program stored with a price, D/C or amount past the money
// range, and its delete: refused with the range sentence, the cell keeps what it showed, and
// nothing is written: neither the line, nor a payable, nor a stock. Read as the range's end, a date
// or memo edit was written and the line came back with that end, 922,337,203,685,477.5807, for its
// figure. A line in range takes each as ever.
TEST_F(StoredPastTheRange, AnEditOrDeleteOfAPurchaseLineStoredPastTheRangeIsRefused) {
    const struct {
        const char* what;
        QVariant price, dc, total;
    } lines[] = {
        {"an amount past the range", 1, 0, kForeignFigure},
        {"an amount with a fraction past the range", 1, 0, 922337203685477.5},
        {"a negative amount past the range", 1, 0, -kForeignFigure},
        {"a price past the range", kForeignFigure, 0, kForeignFigure},
        {"a price with a fraction past the range", 922337203685477.5, 0, 922337203685477.5},
        {"a D/C past the range", 1, -kForeignFigure, kForeignFigure},
        {"a D/C with a fraction past the range", 1, -922337203685477.5, 922337203685477.5},
        {"in range", 1000, 0, 1000},
    };
    const struct {
        const char* what;
        int cell;           // 0: the delete (F4 on the line)
        const char* typed;  // a supplier or product as the input method commits it
    } acts[] = {
        {"date", PurchaseBookWindow::cDate, "0504"},
        {"memo", PurchaseBookWindow::cMemo, "메모"},
        {"quantity", PurchaseBookWindow::cQty, "2"},
        {"price", PurchaseBookWindow::cPrice, "5000"},
        {"D/C", PurchaseBookWindow::cDC, "100"},
        {"supplier", PurchaseBookWindow::cTName, "000002 가나상사"},
        {"product", PurchaseBookWindow::cPName, "000002 설탕"},
        {"delete", 0, ""},
    };
    // The line, the payables and the stocks as stored.
    const auto books = [this] {
        return value(gDBBasic,
                     "SELECT ifnull((SELECT group_concat(BuyDate||'/'||TCode||'/'||PCode||'/'||Quantity||'/'||quote(Price)"
                     "||'/'||quote(DC)||'/'||quote(Total)||'/'||ifnull(Bigo,''), '|') FROM Buy), '')"
                     " || ' ' || (SELECT group_concat(CODE||'='||quote(NowBalance), '|') FROM Trader)"
                     " || ' ' || (SELECT group_concat(Code||'='||quote(NowStock), '|') FROM Product)")
            .toString();
    };
    for (const auto& l : lines) {
        const bool inRange = std::string_view(l.what) == "in range";
        for (const auto& a : acts) {
            SCOPED_TRACE(std::string(l.what) + ": " + a.what);
            for (const char* t : {"Buy", "Trader", "Product"}) run(gDBBasic, QStringLiteral("DELETE FROM %1").arg(t), {});
            // Payables a move by the line's figure would leave in range.
            const qlonglong side = sql::toFigure(l.total).raw() < 0 ? -1 : 1;
            addSupplier("000001", "다라상사", 0, money(side * 900000000000000));
            addSupplier("000002", "가나상사", 0, money(-side * 900000000000000));
            addProduct("000001", "원두", "", 0, 0, 2.0);
            addProduct("000002", "설탕", "", 0, 0, 3.0);
            run(gDBBasic,
                "INSERT INTO Buy (CODE, BuyDate, TCode, PCode, Quantity, Price, DC, Total, Bigo)"
                " VALUES (1, '2026-05-02', '000001', '000001', 1, ?, ?, ?, '')",
                {l.price, l.dc, l.total});
            PurchaseBookWindow book(gDBBasic);
            book.show();
            test::SpreadDriver::flush();  // the first show's load
            setPeriod(book.dateBar);
            book.btnView->click();
            Spread& g = *book.spList;
            ASSERT_EQ(g.GetText(PurchaseBookWindow::cCode, 1), "1");
            const int cell = a.cell ? a.cell : PurchaseBookWindow::cQty;
            const auto rowTexts = [&g] {
                QStringList texts;
                for (int c = PurchaseBookWindow::cCode; c <= PurchaseBookWindow::cMemo; ++c) texts << g.GetText(c, 1);
                return texts;
            };
            const QStringList shown = rowTexts();
            const QString before = books();
            const int64_t writesBefore = writesOn(gDBBasic);
            prompts.clear();
            test::SpreadDriver d(g);
            if (!a.cell) {
                prompts.answer(MsgAnswer::Yes);
                d.clickCell(cell, 1);
                d.press(Qt::Key_F4);
            } else if (a.cell == PurchaseBookWindow::cTName || a.cell == PurchaseBookWindow::cPName) {
                d.clickCell(a.cell, 1);
                d.commitText(QString::fromUtf8(a.typed));
                d.press(Qt::Key_Return);
            } else {
                d.editCell(a.cell, 1, QString::fromUtf8(a.typed));
            }
            test::SpreadDriver::flush();
            const QStringList asked = a.cell ? QStringList() : QStringList{QStringLiteral("선택된 매입자료를 정말로 삭제 하시겠습니까?")};
            if (inRange) {
                EXPECT_EQ(prompts.texts(), asked);
                EXPECT_NE(books(), before);
                continue;
            }
            EXPECT_EQ(prompts.texts(), asked + QStringList{TotalRangeText()});
            EXPECT_EQ(books(), before);
            EXPECT_EQ(writesOn(gDBBasic), writesBefore);
            // The line shows what it showed, its price as stored.
            EXPECT_EQ(rowTexts(), shown);
            EXPECT_EQ(g.GetText(PurchaseBookWindow::cPrice, 1), sql::toFigure(l.price).toPlainString());
        }
    }
}
