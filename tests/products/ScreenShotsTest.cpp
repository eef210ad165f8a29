// Pictures of the product screens with a small restaurant's data, for looking at them:
// PELMORA_SHOTS=<folder> test_products --gtest_filter=ScreenShots.*
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include "ProductFixture.h"
#include "common/DateWidgets.h"
#include "platform/Spread.h"
#include "products/StockCorrectionWindow.h"
#include "products/StockCorrectionHistoryWindow.h"
#include "products/PeriodStockWindow.h"
#include "products/ProductRegisterWindow.h"
#include "products/ProductSearchDialog.h"
#include "support/SpreadDriver.h"

using namespace pel;

namespace {
class ScreenShots : public test::ProductDb {
protected:
    void SetUp() override {
        // GTEST_SKIP leaves SetUp before ProductDb::SetUp runs, so no database is built when the
        // PELMORA_SHOTS folder is not named.
        if (qEnvironmentVariableIsEmpty("PELMORA_SHOTS")) GTEST_SKIP() << "PELMORA_SHOTS not set";
        ProductDb::SetUp();
        // The application font is set before any window exists, so every screen below is drawn in
        // it.
        QFont f(QStringLiteral("NanumGothic"), 9);
        QApplication::setFont(f);
        addClass("00001", "찌개류");
        addClass("00002", "구이류");
        addClass("00003", "주류");
        addClass("00004", "음료");
        // buy, sale and stock are numbers per product; non marks the one product that is not
        // stock-managed.
        struct P { const char* code; const char* name; const char* norm; const char* cls; double buy, sale, stock; bool non; };
        const P ps[] = {{"000001", "김치찌개", "1인분", "00001", 3200, 8000, 40, false},
                        {"000002", "된장찌개", "1인분", "00001", 2800, 8000, 35, false},
                        {"000003", "부대찌개", "2인분", "00001", 7000, 18000, 12, false},
                        {"000004", "삼겹살", "200g", "00002", 5500, 15000, 60, false},
                        {"000005", "목살", "200g", "00002", 5800, 15000, 44, false},
                        {"000006", "소주", "360ml", "00003", 1300, 5000, 120, false},
                        {"000007", "맥주", "500ml", "00003", 1800, 5000, 96, false},
                        {"000008", "공기밥", "", "00001", 300, 1000, 0, true},
                        {"000009", "콜라", "355ml", "00004", 700, 2000, 48, false}};
        // Sort order follows the array: 1 for the first product up to 9 for the last.
        int sort = 1;
        for (const auto& p : ps) {
            // The one stock figure is passed for both of addProduct's stock arguments.
            addProduct(p.code, QString::fromUtf8(p.name), p.cls, p.stock, p.stock, p.non, sort++, p.buy, QString::fromUtf8(p.norm));
            // Sale price and unit are not among the arguments given to addProduct here, so a
            // separate update keyed on the code sets them.
            gDBBasic.exec("UPDATE Product SET SalePrice = ?, Unit = ? WHERE Code = ?", {p.sale, QStringLiteral("개"), QString(p.code)});
            // Each barcode is the product code behind a fixed prefix, so all nine differ: "000001"
            // becomes "880100000001".
            gDBBasic.exec("INSERT INTO BarCode (Code, PCode) VALUES (?, ?)", {QStringLiteral("880100%1").arg(p.code), QString(p.code)});
        }
        // Purchases, sales and corrections are dated on the current day, so screens that read the
        // current period have rows to show.
        const QString today = QDate::currentDate().toString("yyyy-MM-dd");
        addBuy(1, today, "000004", 20);
        addBuy(2, today, "000006", 48);
        // A sale's time is the date text followed by hour, minute and second fields.
        addSold("000001", today + "-12-10-00", 6);
        addSold("000004", today + "-19-30-00", 9);
        addSold("000006", today + "-19-30-00", 14);
        addOpenLine(3, "000007", 4);
        addCorrection(1, today, "000002", -2);
        addCorrection(2, today, "000009", 3);
    }
    // Shows the widget, lets pending grid work run, then grabs it as <name>.png; the folder is
    // made if missing and a failed save fails the test.
    void shoot(QWidget& w, const char* name) {
        w.show();
        test::SpreadDriver::flush();
        const QString dir = qEnvironmentVariable("PELMORA_SHOTS");
        QDir().mkpath(dir);
        ASSERT_TRUE(w.grab().save(QDir(dir).filePath(QString::fromLatin1(name) + ".png")));
    }
};
}  // namespace

TEST_F(ScreenShots, All) {
    {
        // Each window lives in its own block, so it is destroyed before the next one is built.
        ProductRegisterWindow f(gDBBasic);
        f.show();
        f.InitForm();
        // The name cell of the first class row selects that class, so its products fill the list;
        // the first list row is then clicked to load one product into the boxes.
        test::SpreadDriver(*f.grdClassList).clickCell(2, 1);
        test::SpreadDriver::flush();
        test::SpreadDriver(*f.grdList).clickCell(1, 1);
        shoot(f, "FrmProduct");
        // The second picture is the same window after btnNew_Click has readied it for a new entry.
        f.btnNew_Click();
        shoot(f, "FrmProduct_New");
    }
    {
        ProductSearchDialog f(gDBBasic);
        f.FindRecords(QString());
        shoot(f, "FrmProductSearch");
    }
    {
        StockCorrectionWindow f(gDBBasic);
        shoot(f, "FrmEditStock");
    }
    {
        StockCorrectionHistoryWindow f(gDBBasic);
        // btnView is clicked so the list is filled before the picture is taken.
        f.btnView->click();
        shoot(f, "FrmEditStockList");
    }
    {
        PeriodStockWindow f(gDBBasic, gDBReport);
        f.btnView->click();
        shoot(f, "FrmListStock");
    }
}
