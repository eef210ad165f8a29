// A busy month of purchases as a small restaurant has it: every text the book and the payment list
// show for realistic figures fits its column.
#include <QApplication>
#include <QScrollBar>
#include <QTableView>

#include "PurchaseFixture.h"
#include "common/DateWidgets.h"
#include "platform/Spread.h"
#include "purchase/PaymentListWindow.h"
#include "purchase/PurchaseBookWindow.h"
#include "support/SpreadDriver.h"

using namespace pel;
using namespace pel::purchase;

namespace {

class BusyPurchaseMonth : public test::PurchaseDb {
protected:
    void SetUp() override {
        PurchaseDb::SetUp();
        // The application font is kept for TearDown and set to NanumGothic 9, so the fit checks
        // measure text in one known font.
        oldFont = QApplication::font();
        QApplication::setFont(QFont(QStringLiteral("NanumGothic"), 9));
        // Adds two more suppliers, one already owed 1,250,000, and two products. The lines below
        // also use codes this fixture does not add.
        addSupplier("000003", "새벽농장영농조합법인", 0);
        addSupplier("000004", "주류도매상사", 1250000);
        addProduct("000004", "국내산 돼지삼겹살 냉장", 15800, 30);
        addProduct("000005", "참이슬 후레쉬 360ml", 1320, 240);
        struct Line { int day; const char *tcode, *pcode; double qty; qint64 price, dc; const char* memo; };
        // Eleven lines spread over March. Their totals add to 17,282,850; for one, 650 × 15,800
        // less 270,000 is 10,000,000.
        const Line lines[] = {
            {2, "000001", "000001", 20, 1200, 0, ""},         {2, "000003", "000004", 12, 15800, 2500, "냉장 배송"},
            {5, "000004", "000005", 240, 1320, 16800, "박스 단위"}, {9, "000002", "000002", 30, 3000, 0, ""},
            {12, "000003", "000004", 40, 15800, 12000, ""},   {14, "000003", "000004", 650, 15800, 270000, "행사 준비"},
            {16, "000001", "000001", 35, 1250, 0, "가격 인상"}, {19, "000004", "000005", 4800, 1320, 1336000, "분기 약정"},
            {23, "000002", "000002", 25, 3100, 500, ""},      {27, "000003", "000004", 55, 16200, 0, "월말 정산분"},
            {30, "000001", "000003", 1000, 50, 0, ""},
        };
        for (const auto& l : lines) addLine(l.day, l.tcode, l.pcode, l.qty, l.price, l.dc, l.memo);
        struct Pay { int day; const char* tcode; qint64 amount, dc; const char* memo; };
        // Four payments whose amounts, discounts aside, add to 11,275,000.
        const Pay pays[] = {{10, "000001", 200000, 0, "계좌이체"}, {15, "000004", 1000000, 50000, "3월분 일부"},
                            {25, "000003", 10000000, 0, ""}, {31, "000002", 75000, 0, "현금"}};
        for (const auto& p : pays) addPayment(p.day, p.tcode, p.amount, p.dc, p.memo);
    }
    void TearDown() override {
        // The application's own font is restored so later tests measure in it.
        QApplication::setFont(oldFont);
        PurchaseDb::TearDown();
    }
    void addLine(int day, const char* tcode, const char* pcode, double qty, qint64 price, qint64 dc, const char* memo) {
        // The amount is truncated to whole units and then the discount taken off: 12 × 15,800 -
        // 2,500 = 187,100.
        const qint64 total = static_cast<qint64>(qty * price) - dc;
        // CODE is the row count plus one, so keys run 1, 2, … as long as no row is deleted. The
        // day is zero-padded, as in 2026-03-02.
        ASSERT_TRUE(gDBBasic.exec("INSERT INTO Buy (CODE, BuyDate, TCode, PCode, Quantity, Price, DC, Total, Bigo)"
                                  " VALUES (?,?,?,?,?,?,?,?,?)",
                                  {count("Buy") + 1, QStringLiteral("2026-03-%1").arg(day, 2, 10, QLatin1Char('0')),
                                   QString(tcode), QString(pcode), qty, price, dc, total, QString::fromUtf8(memo)}));
        // The supplier's payable rises by the line total, so the stored payable agrees with the
        // lines.
        ASSERT_TRUE(gDBBasic.exec("UPDATE Trader SET NowBalance = NowBalance + ? WHERE CODE = ?", {total, QString(tcode)}));
    }
    void addPayment(int day, const char* tcode, qint64 amount, qint64 dc, const char* memo) {
        ASSERT_TRUE(gDBBasic.exec("INSERT INTO Pay (CODE, PayDate, TCode, Amount, DC, Bigo) VALUES (?,?,?,?,?,?)",
                                  {count("Pay") + 1, QStringLiteral("2026-03-%1").arg(day, 2, 10, QLatin1Char('0')),
                                   QString(tcode), amount, dc, QString::fromUtf8(memo)}));
        // A payment lowers the payable by its amount and its discount together: 1,000,000 and
        // 50,000 lower 000004's by 1,050,000.
        ASSERT_TRUE(gDBBasic.exec("UPDATE Trader SET NowBalance = NowBalance - ? WHERE CODE = ?", {amount + dc, QString(tcode)}));
    }
    // Every cell of the given columns shows its whole text, in bold as a totals row may draw it.
    static void expectFits(const Spread& grid, std::initializer_list<int> cols, const char* what) {
        // unfitCells lists the cells of cols whose text does not fit. what names the grid in the
        // failure message.
        EXPECT_EQ(test::unfitCells(grid, cols), QStringList{}) << what;
    }
    QFont oldFont;
    // Flushes the grid and processes events after showing, so column widths have settled before
    // anything is measured.
    static void show(QWidget& w) {
        w.show();
        test::SpreadDriver::flush();
        QApplication::processEvents();
    }
};

}  // namespace

// The widest figures of a busy month (8-digit line amounts and prices, a 9-digit month) show whole
// in their columns, and every column of the book fits inside its window.
TEST_F(BusyPurchaseMonth, EveryFigureFitsItsColumn) {
    // 1,200 × 65,000 less 1,234,567 is 76,765,433, an 8-digit amount with a 7-digit discount.
    addLine(20, "000003", "000004", 1200, 65000, 1234567, "");
    // A price of 12,345,678 on a quantity of 1 gives an 8-digit price and an 8-digit amount.
    addLine(21, "000004", "000005", 1, 12345678, 0, "");
    addPayment(28, "000003", 99000000, 0, "");
    using B = PurchaseBookWindow;
    PurchaseBookWindow book(gDBBasic);
    // The whole of March is set before the sheet loads, so the 31 March payment is listed too.
    book.dateBar->setText(0, "2026-03-01");
    book.dateBar->setText(1, "2026-03-31");
    show(book);
    book.RefreshSheet();
    test::SpreadDriver::flush();
    // 17,282,850 from the fixture plus 76,765,433 and 12,345,678 is 106,393,961. This is checked
    // first, so a wrong load stops the test before the fit checks.
    ASSERT_EQ(book.spTotal->GetText(B::cTotal, 1), "106393961");
    expectFits(*book.spList, {B::cDate, B::cQty, B::cPrice, B::cDC, B::cTotal}, "book");
    expectFits(*book.spTotal, {B::cQty, B::cDC, B::cTotal}, "book totals");
    // A horizontal scroll maximum of 0 means every column fits within the window's width.
    EXPECT_EQ(book.spList->view()->horizontalScrollBar()->maximum(), 0);

    PaymentListWindow list(gDBBasic);
    list.dateBar->setText(0, "2026-03-01");
    list.dateBar->setText(1, "2026-03-31");
    show(list);
    list.RefreshSheet();
    // The last row carries the month's payment total: 11,275,000 plus 99,000,000 is 110,275,000.
    ASSERT_EQ(list.spList->GetText(PaymentListWindow::cAmount, list.spList->MaxRows()), "110275000");
    expectFits(*list.spList, {PaymentListWindow::cDate, PaymentListWindow::cAmount, PaymentListWindow::cDC}, "payments");
}
