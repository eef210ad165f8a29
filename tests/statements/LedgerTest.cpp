// Client ledgers of both sides on small fixtures checked by hand: carried balance, debits,
// credits, running balance, the totals, and the screen's subtotals, colours and printing.
#include <QDate>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "StatementsFixture.h"
#include "common/DateWidgets.h"
#include "common/GridPrinter.h"
#include "platform/Spread.h"
#include "statements/Ledger.h"
#include "statements/LedgerWindow.h"
#include "support/SpreadDriver.h"

using namespace pel;
using namespace pel::statements;
using pel::test::StatementsDb;

namespace {

// Flattens one ledger row into a '|'-joined line in column order, with money as plain text, so a
// whole ledger compares as one string list.
QString rowText(const LedgerRow& r) {
    return QStringList{r.code, r.name, r.date, r.item, QString::number(r.quantity), r.price.toPlainString(),
                       r.discount.toPlainString(), r.gross.toPlainString(), r.paid.toPlainString(),
                       r.balance.toPlainString()}
        .join(QLatin1Char('|'));
}

// The built ledger as read back, a row a line.
QStringList ledgerRows() {
    QStringList out;
    // Reads back the rows that the latest CreateLedger left in the report database, in their
    // stored order.
    const auto rows = LoadLedger(gDBReport);
    for (const auto& r : *rows) out << rowText(r);
    return out;
}

// Four suppliers cover the ledger's cases: movements before the from-date that only feed the
// carried balance, rows inside the period, a payment after the to-date that is ignored, a client
// with nothing at all, and a purchase and payment on the same day.
class SupplierLedger : public StatementsDb {
protected:
    void SetUp() override {
        StatementsDb::SetUp();
        addProduct("000001", "원두", "1kg");
        addProduct("000002", "설탕");
        addSupplier("000001", "가나상사", 100000);
        // For 000001, the opening 100,000 plus this 30,000 purchase gives the 130,000 on its carry
        // row.
        addBuy(1, "2026-04-30", "000001", "000002", 3, 10000, money(0), money(30000));  // the day before: carried
        addBuy(2, "2026-05-01", "000001", "000001", 2, 5000, money(500), money(9500));  // the from-date: a row
        addPay(1, "2026-05-10", "000001", money(20000), money(1000));
        addPay(2, "2026-06-01", "000001", money(99999), money(0));  // after the to-date: nowhere
        // Carried balance only, its discount empty: kept, so the totals hold its balance.
        addSupplier("000002", "나라유통", 5000);
        // The 5,000 opening minus this 1,000 payment, whose discount is empty, leaves 4,000
        // carried.
        addPay(3, "2026-04-01", "000002", money(1000), QVariant());
        addSupplier("000003", "다온", 0);  // nothing carried, no movement: left out
        // On the to-date a payment keyed before the purchase still follows it; a discount alone lowers.
        addSupplier("000004", "라온's", 0);
        // This payment is keyed before the purchase on the same date, yet the ledger lists it
        // after the purchase: 0 + 700 − 300 = 400.
        addPay(4, "2026-05-31", "000004", money(0), money(300));
        addBuy(3, "2026-05-31", "000004", "000002", 1, 700, money(0), money(700));
    }
};

// The running balance adds each debit's net amount and takes off the paid amount plus the
// discount: 130,000 + (10,000 − 500) = 139,500, then − 20,000 − 1,000 = 118,500.
TEST_F(SupplierLedger, CarryDebitsCreditsAndRunningBalance) {
    const auto totals = CreateLedger(gDBBasic, gDBReport, Side::Supplier, "2026-05-01", "2026-05-31", "", "FrmListLedger");
    ASSERT_TRUE(totals.ok());
    EXPECT_EQ(ledgerRows(), (QStringList{
                            "000001|가나상사|[전기이월]||0|0|0|0|0|130000",
                            "000001|가나상사|2026-05-01|원두(1kg)|2|5000|500|10000|0|139500",
                            "000001|가나상사|2026-05-10|출금|0|0|1000|0|20000|118500",
                            "000002|나라유통|[전기이월]||0|0|0|0|0|4000",
                            "000004|라온's|[전기이월]||0|0|0|0|0|0",
                            "000004|라온's|2026-05-31|설탕|1|700|0|700|0|700",
                            "000004|라온's|2026-05-31|출금|0|0|300|0|0|400",
                        }));
    // The carry total sums each client's carried balance, 130,000 + 4,000 + 0. The close sums
    // their last balances, 118,500 + 4,000 + 400 = 122,900.
    EXPECT_EQ(totals->carry, Currency::fromWhole(134000));
    EXPECT_EQ(totals->close, Currency::fromWhole(122900));
    EXPECT_EQ(prompts.count(), 0u);
}

TEST_F(SupplierLedger, OneClientOrAnUnknownCode) {
    struct Case {
        QString code;
        int rows;
        qint64 carry, close;
    } cases[] = {{"000001", 3, 130000, 118500}, {"000002", 1, 4000, 4000}, {"000003", 0, 0, 0}, {"999999", 0, 0, 0}};
    for (const Case& c : cases) {
        const auto totals = CreateLedger(gDBBasic, gDBReport, Side::Supplier, "2026-05-01", "2026-05-31", c.code, "F");
        ASSERT_TRUE(totals.ok());
        EXPECT_EQ(int(LoadLedger(gDBReport)->size()), c.rows) << c.code.toStdString();
        EXPECT_EQ(totals->carry, Currency::fromWhole(c.carry)) << c.code.toStdString();
        EXPECT_EQ(totals->close, Currency::fromWhole(c.close)) << c.code.toStdString();
    }
}

TEST_F(SupplierLedger, ScreenShowsSubtotalsTotalsAndRowColours) {
    SupplierLedgerWindow w({gDBBasic, gDBCredit, gDBReport});
    w.dateBar->setText(0, "2026-05-01");
    w.dateBar->setText(1, "2026-05-31");
    w.btnView->click();
    // The grid shows gross before discount, the reverse of the stored row. It adds a subtotal only
    // for clients with movements: for 000001 that is 2 units, 10,000 gross, 500 + 1,000 discount
    // and 20,000 paid.
    Spread& g = *w.spList;
    // Carry-forward and credit rows show only what they carry; a debit row keeps its zeros.
    // Quantities are summed with the amounts.
    EXPECT_EQ(test::spreadRows(g), (QStringList{
                               "000001|가나상사|[전기이월]|||||||130000",
                               "000001|가나상사|2026-05-01|원두(1kg)|2|5000|10000|500|0|139500",
                               "000001|가나상사|2026-05-10|출금||||1000|20000|118500",
                               "|[소 계]|||2||10000|1500|20000|118500",
                               "000002|나라유통|[전기이월]|||||||4000",
                               "000004|라온's|[전기이월]|||||||0",
                               "000004|라온's|2026-05-31|설탕|1|700|700|0|0|700",
                               // No amount paid: shown as the ledger shows a debit, zeros and all.
                               "000004|라온's|2026-05-31|출금|0|0|0|300|0|400",
                               "|[소 계]|||1||700|300|0|400",
                               "|[합 계]||이월: 134,000|3||10700|1800|20000|122900",
                           }));
    // Row 4 is the first subtotal line. Its cells are checked for distinct foreground colours,
    // with column 2 matching column 7 and differing from column 3.
    EXPECT_EQ(g.CellForeColor(4, 1), 0xFA5000u);
    EXPECT_EQ(g.CellForeColor(4, 3), 0x0050FAu);
    EXPECT_EQ(g.CellForeColor(4, 2), g.CellForeColor(4, 7));
    EXPECT_NE(g.CellForeColor(4, 2), 0x0050FAu);
}

// Two customers on the credit side: carried credit sales with an empty discount, and one large
// credit sale inside the period.
class CustomerLedger : public StatementsDb {
protected:
    void SetUp() override {
        StatementsDb::SetUp();
        addCustomer("000001", "가나식당", 100);
        // Carried balance is 100 + 500 = 600; the empty discount takes nothing off.
        addCredit(1, "2026-04-01", "000001", "지난달", QVariant(), money(500));  // empty discount counts as 0
        addCredit(2, "2026-05-02", "000001", "김치찌개 외 2", money(100), money(900));
        addReceive(1, "2026-05-02", "000001", money(300), money(10));
        addCustomer("000002", "나무", 0);
        addCredit(3, "2026-05-03", "000002", "'특선'", money(0), money(1234500));
    }
};

// A credit sale shows its amount plus its discount as the gross, 900 + 100 = 1,000, raising 600 to
// 1,500. The receipt then takes 300 + 10 off, reaching 1,190.
TEST_F(CustomerLedger, CreditSalesAndReceipts) {
    const auto totals = CreateLedger(gDBCredit, gDBReport, Side::Customer, "2026-05-01", "2026-05-31", "", "F");
    ASSERT_TRUE(totals.ok());
    EXPECT_EQ(ledgerRows(), (QStringList{
                        "000001|가나식당|[전기이월]||0|0|0|0|0|600",
                        "000001|가나식당|2026-05-02|김치찌개 외 2|0|0|100|1000|0|1500",
                        "000001|가나식당|2026-05-02|입금|0|0|10|0|300|1190",
                        "000002|나무|[전기이월]||0|0|0|0|0|0",
                        "000002|나무|2026-05-03|'특선'|0|0|0|1234500|0|1234500",
                    }));
    EXPECT_EQ(totals->carry, Currency::fromWhole(600));
    EXPECT_EQ(totals->close, Currency::fromWhole(1235690));
}

// Two credit sales on one date, inserted out of key order, must list by key, 4 before 5, with that
// day's receipt after them.
TEST_F(CustomerLedger, ACodeWithoutClientAndRowsOfOneDayInKeyOrder) {
    addCredit(5, "2026-05-04", "000002", "둘째", money(0), money(200));
    addCredit(4, "2026-05-04", "000002", "첫째", money(0), money(100));
    addReceive(2, "2026-05-04", "000002", money(50), money(0));
    // No client has this code: its movements form a group without a carried balance.
    addCredit(6, "2026-04-01", "000009", "지난달", money(0), money(700));
    addCredit(7, "2026-05-05", "000009", "외상", money(0), money(300));
    const auto totals = CreateLedger(gDBCredit, gDBReport, Side::Customer, "2026-05-01", "2026-05-31", "", "F");
    ASSERT_TRUE(totals.ok());
    EXPECT_EQ(ledgerRows(), (QStringList{
                        "000009||2026-05-05|외상|0|0|0|300|0|300",
                        "000001|가나식당|[전기이월]||0|0|0|0|0|600",
                        "000001|가나식당|2026-05-02|김치찌개 외 2|0|0|100|1000|0|1500",
                        "000001|가나식당|2026-05-02|입금|0|0|10|0|300|1190",
                        "000002|나무|[전기이월]||0|0|0|0|0|0",
                        "000002|나무|2026-05-03|'특선'|0|0|0|1234500|0|1234500",
                        "000002|나무|2026-05-04|첫째|0|0|0|100|0|1234600",
                        "000002|나무|2026-05-04|둘째|0|0|0|200|0|1234800",
                        "000002|나무|2026-05-04|입금|0|0|0|0|50|1234750",
                    }));
    EXPECT_EQ(totals->carry, Currency::fromWhole(600));
    // Close is 1,190 + 1,234,750 + 300 = 1,236,240, with the group that has no client included.
    EXPECT_EQ(totals->close, Currency::fromWhole(1236240));
}

// Extracts the PDF's text with the external pdftotext tool in layout mode, writing to standard
// output.
QString pdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // A run longer than 20 seconds yields an empty string, which then fails the contains checks
    // below.
    if (!p.waitForFinished(20000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(CustomerLedger, PrintsTheRowsUnderThePeriodTheyWereBuiltFor) {
    QTemporaryDir dir;
    // The printer is created before the window and released after printing. Its PDF output goes to
    // the temporary directory and is then reset to empty.
    createGridPrinter(QStringLiteral("Pelmora"));
    GridPrinter::setPdfOutput(dir.filePath("ledger.pdf"));
    CustomerLedgerWindow w({gDBBasic, gDBCredit, gDBReport});
    w.dateBar->setText(0, "2026-05-01");
    w.dateBar->setText(1, "2026-05-31");
    w.btnView->click();
    // Changing the dates after the view must not change the printed heading, which keeps the
    // period the rows were built for.
    w.dateBar->setText(0, "2026-06-01");  // changed after the build
    w.dateBar->setText(1, "2026-06-30");
    w.btnPrint->click();
    GridPrinter::setPdfOutput({});
    releaseGridPrinter();
    const QString text = pdfText(dir.filePath("ledger.pdf"));
    EXPECT_TRUE(text.contains("2026-05-01 - 2026-05-31")) << text.toStdString();
    EXPECT_FALSE(text.contains("2026-06")) << text.toStdString();
    EXPECT_TRUE(text.contains("김치찌개 외 2"));
    EXPECT_TRUE(text.contains("이월: 600"));
}

TEST_F(CustomerLedger, ClosingTheScreenEmptiesTheTable) {
    {
        CustomerLedgerWindow w({gDBBasic, gDBCredit, gDBReport});
        w.dateBar->setText(0, "2026-05-01");
        w.dateBar->setText(1, "2026-05-31");
        w.btnView->click();
        // Five rows: the carry, sale and receipt for 000001, then the carry and sale for 000002.
        EXPECT_EQ(value(gDBReport, "SELECT COUNT(*) FROM 매입대출금").toInt(), 5);
    }
    // Leaving the block destroys the window, which must empty the report table.
    EXPECT_EQ(value(gDBReport, "SELECT COUNT(*) FROM 매입대출금").toInt(), 0);
}

// The 검색일 caption stands in the row of the dates, just before them.
TEST_F(CustomerLedger, TheDateCaptionStandsBeforeTheDatesInTheirRow) {
    CustomerLedgerWindow w({gDBBasic, gDBCredit, gDBReport});
    // The window is shown and exposed so the layout gives the widgets real geometry before their
    // positions are compared.
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QLabel* caption = nullptr;
    for (QLabel* l : w.findChildren<QLabel*>())
        if (l->text() == QStringLiteral("검색일")) caption = l;
    ASSERT_NE(caption, nullptr);
    const QRect c = caption->geometry(), d = w.dateBar->geometry();
    EXPECT_EQ(caption->parentWidget(), w.dateBar->parentWidget());
    // The two rectangles overlap vertically, so the caption shares a row with the dates. It also
    // ends at or left of where the dates begin.
    EXPECT_TRUE(c.top() < d.bottom() && d.top() < c.bottom()) << c.top() << " " << d.top();
    EXPECT_LE(c.right(), d.left());
}

}  // namespace
