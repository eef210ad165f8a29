// The product screens driven as a person would, on a real database.
#include <functional>
#include <memory>

#include <QCheckBox>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTest>
#include <QPushButton>
#include <QRadioButton>

#include "ProductFixture.h"
#include "common/DateWidgets.h"
#include "common/GridHelpers.h"
#include "platform/ModalRunner.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "platform/Spread.h"
#include "products/StockCorrectionWindow.h"
#include "products/StockCorrectionHistoryWindow.h"
#include "products/PeriodStockWindow.h"
#include "products/ProductRegisterWindow.h"
#include "products/ProductSearchDialog.h"
#include "products/ProductScreens.h"
#include "common/CodeBox.h"
#include "shell/ScreenRegistry.h"
#include <QApplication>
#include "support/SpreadDriver.h"
#include "support/FixedClock.h"

using namespace pel;
using pel::test::ProductDb;
using pel::test::SpreadDriver;

namespace {

// Adds two grid readers to ProductDb; a grid is addressed column first, then row, both counted
// from 1, and row 0 holds the headers.
class Screens : public ProductDb {
protected:
    QString cell(Spread& g, int c, int r) { return g.GetText(c, r); }
    // Reads rows 1 to MaxRows of one column, blank subtotal and total cells included, so the
    // expected lists carry those blanks too.
    QStringList column(Spread& g, int c) {
        QStringList out;
        for (int r = 1; r <= g.MaxRows(); ++r) out << g.GetText(c, r);
        return out;
    }
};

}  // namespace

TEST_F(Screens, ProductRegisterOpensOnTheEntryRowAndAddsAClass) {
    ProductRegisterWindow f(gDBBasic);
    f.show();
    f.InitForm();
    // With no classes yet, the class grid's first row is an entry row that already proposes code
    // 00001.
    EXPECT_EQ(cell(*f.grdClassList, 1, 1), "00001");  // empty table: the entry row proposes the first code
    EXPECT_EQ(f.grdList->MaxRows(), 0);
    // Each count in the label is right-aligned in five places.
    EXPECT_EQ(f.lblRecCnt->text(), "등록수:    0/    0");

    SpreadDriver d(*f.grdClassList);
    // Typing a name into the entry row stores the class under the proposed code, with no question
    // asked.
    d.editCell(2, 1, "찌개류");
    SpreadDriver::flush();
    EXPECT_EQ(value("SELECT ClassName FROM PClass WHERE Code = '00001'").toString(), "찌개류");
    EXPECT_EQ(f.classCount(), 1);

    // A name already taken is refused and the cell emptied.
    d.editCell(2, 2, "찌개류");
    // flush lets the grid's deferred edit handling run before anything is checked.
    SpreadDriver::flush();
    EXPECT_EQ(prompts.texts(), QStringList{"이미 등록되어 있는 대분류명입니다."});
    // The refused name is cleared from the cell and no second class is stored.
    EXPECT_EQ(cell(*f.grdClassList, 2, 2), "");
    EXPECT_EQ(value("SELECT count(*) FROM PClass").toInt(), 1);
}

TEST_F(Screens, ClassGridGrowsBeyondFifty) {
    // Codes are i zero-padded to five digits: 7 becomes "00007", 60 becomes "00060".
    for (int i = 1; i <= 60; ++i) addClass(QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("분류%1").arg(i));
    ProductRegisterWindow f(gDBBasic);
    f.show();
    f.InitForm();
    EXPECT_EQ(f.classCount(), 60);
    // One row more than there are classes: the entry row after the last class, proposing 00061.
    EXPECT_GE(f.grdClassList->MaxRows(), 61);
    EXPECT_EQ(cell(*f.grdClassList, 2, 60), "분류60");
    EXPECT_EQ(cell(*f.grdClassList, 1, 61), "00061");
}

TEST_F(Screens, ProductSaveModifyDeleteThroughTheBoxes) {
    addClass("00001", "찌개류");
    addProduct("000001", "된장찌개", "00001", 5, 5, false, 1, 3000);
    ProductRegisterWindow f(gDBBasic);
    openOnFirstClass(f);
    ASSERT_EQ(f.grdList->MaxRows(), 1);

    // Save refusals, then a save.
    f.btnNew_Click();
    EXPECT_EQ(f.txtinput[ProductRegisterWindow::BoxSort]->text(), "1");
    // The first save has no name and the second has no barcode; each is refused with its own
    // prompt, in that order, and nothing is stored.
    f.btnSave_Click();
    f.txtinput[ProductRegisterWindow::BoxName]->setText("김치찌개");
    f.btnSave_Click();
    EXPECT_EQ(prompts.texts(), (QStringList{"상품명을 입력하여 주십시요.", "바코드를 입력하여 주십시요."}));
    // The barcode is stored with only its digits: "88-0123 4" becomes "8801234", as checked below.
    f.txtinput[ProductRegisterWindow::BoxBarcode]->setText("88-0123 4");
    // The boxes take thousands separators: "1,250" is read as 1250, and a new product's NowStock
    // starts at that base figure.
    f.txtinput[ProductRegisterWindow::BoxBase]->setText("1,250");
    f.txtinput[ProductRegisterWindow::BoxBuy]->setText("4,000");
    f.btnSave_Click();
    // The new product gets 000002, the code after the existing 000001.
    EXPECT_EQ(value("SELECT NowStock FROM Product WHERE Code = '000002'").toDouble(), 1250);
    EXPECT_EQ(value("SELECT BuyPrice FROM Product WHERE Code = '000002'").toDouble(), 4000);
    EXPECT_EQ(value("SELECT Code FROM BarCode WHERE PCode = '000002'").toString(), "8801234");
    EXPECT_EQ(f.grdList->MaxRows(), 2);
    // After a save the window stays in new-entry state, so the next product can be typed at once.
    EXPECT_EQ(f.editState(), ProductRegisterWindow::StateNew);  // ready for the next entry
    EXPECT_EQ(f.lblRecCnt->text(), "등록수:    2/    2");
    // A successful save is told by a floating notice, not by a prompt box.
    ASSERT_FALSE(prompts.floats().empty());
    EXPECT_EQ(prompts.floats().back().text, "상품을 저장하였습니다.");

    // Modify acts on the product loaded in the boxes.
    const int row = column(*f.grdList, ProductRegisterWindow::lCode).indexOf("000002") + 1;
    ASSERT_GT(row, 0);
    SpreadDriver(*f.grdList).clickCell(1, row);
    SpreadDriver::flush();
    EXPECT_EQ(f.txtCode->text(), "000002");
    EXPECT_EQ(f.txtinput[ProductRegisterWindow::BoxBarcode]->text(), "8801234");
    // Changing the base figure from 1250 to 1300 through modify moves NowStock to 1300 as well,
    // and the list row is refreshed in place.
    f.txtinput[ProductRegisterWindow::BoxBase]->setText("1,300");
    f.btnModify_Click();
    EXPECT_EQ(value("SELECT NowStock FROM Product WHERE Code = '000002'").toDouble(), 1300);
    EXPECT_EQ(cell(*f.grdList, ProductRegisterWindow::lStock, row).toDouble(), 1300);

    // Delete refused while a purchase line refers to it; then allowed for the other one.
    addBuy(1, "2026-05-01", "000002", 3);
    prompts.clear();
    // The confirmation is answered Yes, so the refusal comes from the purchase check and not from
    // the person.
    prompts.answer(MsgAnswer::Yes);
    f.btnDelete_Click();
    EXPECT_EQ(prompts.texts().last(), "[김치찌개] 상품은 매입 내역에 있으므로 삭제할 수 없습니다.");
    EXPECT_EQ(f.grdList->MaxRows(), 2);
    const int other = column(*f.grdList, ProductRegisterWindow::lCode).indexOf("000001") + 1;
    SpreadDriver(*f.grdList).clickCell(1, other);
    SpreadDriver::flush();
    prompts.answer(MsgAnswer::Yes);
    f.btnDelete_Click();
    // Deleting the other product shrinks the list, the table and the count label to one.
    EXPECT_EQ(f.grdList->MaxRows(), 1);
    EXPECT_EQ(value("SELECT count(*) FROM Product").toInt(), 1);
    EXPECT_EQ(f.lblRecCnt->text(), "등록수:    1/    1");
}

TEST_F(Screens, ProductSearchTakesOneMatchAndListsSeveral) {
    addClass("00001", "찌개류");
    addProduct("000001", "김치찌개", "00001", 0, 0);
    addProduct("000002", "된장찌개", "00001", 0, 0);
    addProduct("000003", "공기밥", "00001", 0, 0);
    RegisterProductScreens();

    // A single match is taken with no dialog, and the text is rewritten as code, a space, then
    // name.
    QString text = "공기";
    QString code;
    EXPECT_TRUE(SearchProduct(text, false, &code));
    EXPECT_EQ(text, "000003 공기밥");

    int shown = 0;
    // Two matches open ProductSearchDialog modally; the handler plays the person: it checks the
    // row count, clicks the second row and presses select.
    setModalHandler([&](QDialog& d) {
        auto& dlg = dynamic_cast<ProductSearchDialog&>(d);
        ++shown;
        // "찌개" matches 김치찌개 and 된장찌개 but not 공기밥, hence two rows.
        EXPECT_EQ(dlg.spList->MaxRows(), 2);
        SpreadDriver(*dlg.spList).clickCell(3, 2);
        dlg.btnSelect->click();
    });
    text = "찌개";
    EXPECT_TRUE(SearchProduct(text, false, &code));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(code, "000002");
    EXPECT_EQ(text, "000002 된장찌개");
    // The handler is cleared and the test checks that no modal dialog was left open.
    setModalHandler({});
    EXPECT_EQ(takeModalLeftOpen(), 0);
}

// A price of 12,345,678 at two decimals shows whole (not as "#") in every list that carries it.
TEST_F(Screens, LargestPricesShowWholeInEveryList) {
    // At two decimals, 12345678 renders as "12,345,678.00", the widest text these columns must
    // hold.
    appState().gDecimalPlaces = 2;
    addClass("00001", "찌개류");
    addProduct("000001", "한우세트", "00001", 1, 1, false, 1, 12345678);
    ASSERT_TRUE(gDBBasic.exec("UPDATE Product SET SalePrice = 12345678"));

    ProductRegisterWindow reg(gDBBasic);
    openOnFirstClass(reg);
    ASSERT_EQ(reg.grdList->MaxRows(), 1);
    // The model counts columns from 0 and the grid from 1, hence the - 1.
    const QAbstractItemModel* m = reg.grdList->view()->model();
    EXPECT_EQ(m->data(m->index(0, ProductRegisterWindow::lSale - 1), Qt::DisplayRole).toString(), "12,345,678.00");
    // An empty result means every cell in the buy and sale columns shows its whole text.
    EXPECT_EQ(test::unfitCells(*reg.grdList, {ProductRegisterWindow::lBuy, ProductRegisterWindow::lSale}), QStringList{});

    RegisterProductScreens();
    int shown = 0;
    setModalHandler([&](QDialog& d) {
        auto& dlg = dynamic_cast<ProductSearchDialog&>(d);
        ++shown;
        dlg.show();
        SpreadDriver::flush();
        EXPECT_EQ(test::unfitCells(*dlg.spList, {5, 6}), QStringList{});
        dlg.btnClose->click();
    });
    // A second match makes the search show the dialog instead of taking a single product.
    addProduct("000002", "한우세트2", "00001", 0, 0);
    QString text = "한우";
    QString code;
    SearchProduct(text, false, &code);
    EXPECT_EQ(shown, 1);
    setModalHandler({});
    EXPECT_EQ(takeModalLeftOpen(), 0);

    PeriodStockWindow stock(gDBBasic, gDBReport);
    stock.show();
    stock.dateBar->setText(0, "2026-05-01");
    stock.dateBar->setText(1, "2026-05-31");
    stock.btnView->click();
    ASSERT_GE(stock.spList->MaxRows(), 1);
    EXPECT_EQ(test::unfitCells(*stock.spList, {11, 12}), QStringList{});
}

TEST_F(Screens, StockCorrectionCellWritesStockAndRestoresNonNumbers) {
    addClass("00001", "찌개류");
    addProduct("000001", "두부", "00001", 10, 10);
    addProduct("000002", "공기밥", "00001", 0, 0, true);
    addProduct("000003", "콩나물", "00001", 4, 4);
    // FixedClock pins the program's today, so the correction's date can be compared exactly.
    test::FixedClock day(QDate(2026, 4, 1));
    StockCorrectionWindow f(gDBBasic);
    f.show();
    SpreadDriver::flush();
    // Only the two stock-managed products are listed; the product added with true is left out.
    ASSERT_EQ(f.spList->MaxRows(), 2);  // the non-stock product is not listed
    const int row = column(*f.spList, 2).indexOf("000001") + 1;
    SpreadDriver d(*f.spList);
    // Column 6 holds the count; Ctrl+A selects the book figure so the typed digits replace it.
    d.clickCell(6, row);
    d.press(Qt::Key_A, Qt::ControlModifier);
    d.type("12");
    d.press(Qt::Key_Return);
    SpreadDriver::flush();
    // A count of 12 over a book figure of 10 sets NowStock to 12 and books the difference, 12 - 10
    // = 2, as the correction.
    EXPECT_EQ(value("SELECT NowStock FROM Product WHERE Code = '000001'").toDouble(), 12);
    EXPECT_EQ(value("SELECT QUANTITY FROM EditStock WHERE PCODE = '000001'").toDouble(), 2);
    EXPECT_EQ(value("SELECT EDATE FROM EditStock WHERE PCODE = '000001'").toString(), "2026-04-01")
        << "the correction is booked on the program's today";

    d.clickCell(6, row);
    d.press(Qt::Key_A, Qt::ControlModifier);
    // An emptied cell is no number: one box is shown, the cell goes back to 12 and the stock is
    // not touched.
    d.press(Qt::Key_Backspace);
    d.press(Qt::Key_Return);
    SpreadDriver::flush();
    EXPECT_EQ(prompts.count(), 1u);
    EXPECT_TRUE(prompts.last().text.endsWith(") in procedure spList_EditMode of Form FrmEditStock"));
    EXPECT_EQ(f.spList->GetText(6, row).toDouble(), 12);
    EXPECT_EQ(value("SELECT NowStock FROM Product WHERE Code = '000001'").toDouble(), 12);
}

// A count the grid cannot hold is refused with the limit named, and a refused cell shows the book
// figure at the decimals set.
TEST_F(Screens, StockCorrectionRefusesTooLongACountAndRevertsAtTheDecimalsSet) {
    appState().gDecimalPlaces = 2;
    addClass("00001", "찌개류");
    addProduct("000001", "두부", "00001", 0, 0);
    addProduct("000003", "콩나물", "00001", 4, 4);
    test::FixedClock day(QDate(2026, 4, 1));
    StockCorrectionWindow f(gDBBasic);
    f.show();
    SpreadDriver::flush();
    const int row = column(*f.spList, 2).indexOf("000001") + 1;
    ASSERT_GT(row, 0);
    const QAbstractItemModel* m = f.spList->view()->model();
    // Reads the display text of grid column 6 through the model, at row - 1 and column 5.
    auto shown = [&] { return m->data(m->index(row - 1, 5), Qt::DisplayRole).toString(); };
    SpreadDriver d(*f.spList);
    // Sixteen digits, then an emptied cell.
    for (const QString& typed : {QStringLiteral("1234567890123456"), QString()}) {
        prompts.clear();
        d.clickCell(6, row);
        d.press(Qt::Key_A, Qt::ControlModifier);
        if (typed.isEmpty())
            d.press(Qt::Key_Backspace);
        else
            d.type(typed);
        d.press(Qt::Key_Return);
        SpreadDriver::flush();
        EXPECT_EQ(prompts.count(), 1u) << typed.toStdString();
        if (!typed.isEmpty() && prompts.count() == 1) {
            EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("까지 입력할 수 있습니다")))
                << prompts.last().text.toStdString();
        }
        // In both cases the cell shows the book figure 0 again, at two decimals, and nothing is
        // written.
        EXPECT_EQ(shown(), "0.00") << typed.toStdString();
        EXPECT_EQ(value("SELECT NowStock FROM Product WHERE Code = '000001'").toDouble(), 0);
        EXPECT_EQ(value("SELECT count(*) FROM EditStock").toInt(), 0);
    }
}

TEST_F(Screens, PeriodReportGridHasSubtotalsAndTotal) {
    addClass("00001", "찌개류");
    addClass("00002", "주류");
    addProduct("000001", "김치찌개", "00001", 10, 0, false, 1, 100);
    addProduct("000002", "된장찌개", "00001", 5, 0, false, 1, 200);
    addProduct("000003", "소주", "00002", 20, 0, true, 1, 1000);
    // "1" puts products that are not stock-managed into the report, so 소주 is listed.
    SettingsStore::set(appState().gAppTitle, kSectionEnv, "재고현황_비재고포함", "1");
    PeriodStockWindow f(gDBBasic, gDBReport);
    f.show();
    f.dateBar->setText(0, "2026-05-01");
    f.dateBar->setText(1, "2026-05-31");
    f.btnView->click();
    // 주류 (one product, no subtotal), 찌개류 two products and their subtotal, the total.
    EXPECT_EQ(column(*f.spList, 4), (QStringList{"소주", "김치찌개", "된장찌개", "", ""}));
    EXPECT_EQ(column(*f.spList, 3).mid(3), (QStringList{kSubTotalLabel, kTotalLabel}));
    // The 찌개류 subtotal row sums its two products: 15 = 10 + 5, and 2000 = 10 × 100 + 5 × 200, from
    // the figures passed to addProduct.
    EXPECT_EQ(f.spList->GetText(10, 4).toDouble(), 15);
    EXPECT_EQ(f.spList->GetText(12, 4).toDouble(), 2000);
    // The grand total includes 소주: 35 = 15 + 20.
    EXPECT_EQ(f.spList->GetText(10, 5).toDouble(), 35);
    EXPECT_EQ(f.spList->CellForeColor(4, 1), 0xFA5000u);  // not stock-managed: blue

    // Unticking stores "0" under the same setting and leaves a single class, so no subtotal row
    // follows.
    f.chkALL->click();  // without the non-stock product: re-read, not rebuilt
    EXPECT_EQ(column(*f.spList, 4), (QStringList{"김치찌개", "된장찌개", ""}));
    EXPECT_EQ(SettingsStore::get(appState().gAppTitle, kSectionEnv, "재고현황_비재고포함"), "0");
}

TEST_F(Screens, CorrectionHistoryListsPeriodWithTotal) {
    addClass("00001", "찌개류");
    addProduct("000001", "두부", "00001", 0, 0);
    addCorrection(1, "2026-04-01", "000001", 2);
    addCorrection(2, "2026-04-02", "000001", -5);
    // The stored key "1" makes the window open with the second order option checked.
    SettingsStore::set(kAppSettings, kSectionEnv, "재고수정내역SORTKEY", "1");
    StockCorrectionHistoryWindow f(gDBBasic);
    EXPECT_TRUE(f.optSort[1]->isChecked());
    f.show();
    f.dateBar->setText(0, "2026-04-01");
    f.dateBar->setText(1, "2026-04-30");
    f.txtProduct->setText("두부 아닌 글");  // unresolved text: every product
    f.btnView->click();
    EXPECT_EQ(column(*f.spList, 3), (QStringList{"2026-04-01", "2026-04-02", kTotalLabel}));
    // The total row sums the corrections: 2 + (-5) = -3.
    EXPECT_EQ(f.spList->GetText(7, 3).toDouble(), -3);
    // A period with no corrections still gets its total row, and nothing else.
    f.dateBar->setText(0, "2026-05-01");
    f.btnView->click();
    EXPECT_EQ(column(*f.spList, 3), QStringList{kTotalLabel});
}

TEST_F(Screens, EmptyBoxesAreZeroAndOrderBoxReadsItsLeadingNumber) {
    addClass("00001", "찌개류");
    ProductRegisterWindow f(gDBBasic);
    openOnFirstClass(f);
    f.btnNew_Click();
    f.txtinput[ProductRegisterWindow::BoxName]->setText("계란말이");
    f.txtinput[ProductRegisterWindow::BoxBarcode]->setText("777");
    // "abc" has no leading number, so the sort order is stored as 0.
    f.txtinput[ProductRegisterWindow::BoxSort]->setText("abc");
    f.chkNotManage->setChecked(true);
    f.btnSave_Click();
    EXPECT_EQ(value("SELECT SortOrd FROM Product WHERE Code = '000001'").toInt(), 0);
    EXPECT_EQ(value("SELECT BuyPrice FROM Product WHERE Code = '000001'").toDouble(), 0);
    // An empty base stock box is stored as a real 0, not as NULL or text.
    EXPECT_EQ(value("SELECT typeof(BaseStock) FROM Product WHERE Code = '000001'").toString(), "real");
    EXPECT_EQ(value("SELECT NonStock FROM Product WHERE Code = '000001'").toInt(), 1);
    EXPECT_TRUE(f.chkNotManage->isChecked());  // New keeps the tick for the next entry
    EXPECT_EQ(f.txtinput[ProductRegisterWindow::BoxSort]->text(), "1");  // the next proposal

    // A barcode held by another product is refused in the box.
    f.txtinput[ProductRegisterWindow::BoxName]->setText("계란찜");
    // Only digits count: "7-7-7" is "777", the barcode of the product just saved, so it is refused
    // and the box emptied.
    f.txtinput[ProductRegisterWindow::BoxBarcode]->setText("7-7-7");
    EXPECT_FALSE(f.checkBarcode());
    EXPECT_EQ(prompts.last().text, "존재하는 바코드입니다.  ");
    EXPECT_EQ(prompts.last().caption, "바코드입력오류");
    EXPECT_EQ(f.txtinput[ProductRegisterWindow::BoxBarcode]->text(), "");
}

TEST_F(Screens, FiguresTooLargeForTheirColumnsAreRefusedInKorean) {
    addClass("00001", "찌개류");
    ProductRegisterWindow f(gDBBasic);
    openOnFirstClass(f);
    struct Case {
        int box;
        const char* text;
        const char* message;
    };
    // Each figure lies past its column's range, and the refusal states the range with separators.
    const Case cases[] = {
        {ProductRegisterWindow::BoxSale, "9,999,999,999,999",
         "[판 매 가]에는 -999,999,999,999부터 999,999,999,999까지 입력할 수 있습니다."},
        {ProductRegisterWindow::BoxBase, "-1000000000000",
         "[기초재고]에는 -999,999,999,999부터 999,999,999,999까지 입력할 수 있습니다."},
        {ProductRegisterWindow::BoxSort, "99999999999", "[정렬순서]에는 0부터 2,147,483,647까지 입력할 수 있습니다."},
    };
    for (const Case& c : cases) {
        f.btnNew_Click();
        f.txtinput[ProductRegisterWindow::BoxName]->setText("김치찌개");
        f.txtinput[ProductRegisterWindow::BoxBarcode]->setText("880");
        f.txtinput[c.box]->setText(QString::fromUtf8(c.text));
        // Each case must add exactly one prompt, and no product may be stored.
        const size_t before = prompts.count();
        f.btnSave_Click();
        ASSERT_EQ(prompts.count(), before + 1) << c.text;
        EXPECT_EQ(prompts.last().text, QString::fromUtf8(c.message));  // the limit, named
        EXPECT_EQ(prompts.last().caption, "상품저장 오류");
        EXPECT_EQ(value("SELECT count(*) FROM Product").toInt(), 0) << c.text;
    }
    // The largest sensible figures are taken.
    f.btnNew_Click();
    f.txtinput[ProductRegisterWindow::BoxName]->setText("김치찌개");
    f.txtinput[ProductRegisterWindow::BoxBarcode]->setText("880");
    f.txtinput[ProductRegisterWindow::BoxSale]->setText("999,999,999,999");
    f.btnSave_Click();
    EXPECT_EQ(value("SELECT SalePrice FROM Product").toDouble(), 999999999999.0);
}

TEST_F(Screens, PeriodReportSubtotalRules) {
    // A list of one class gets no subtotal, however many products it has.
    addClass("00001", "찌개류");
    addProduct("000001", "김치찌개", "00001", 1, 0);
    addProduct("000002", "된장찌개", "00001", 2, 0);
    PeriodStockWindow f(gDBBasic, gDBReport);
    f.show();
    f.btnView->click();
    // Column 3 carries the class name on each product row, followed only by the total.
    EXPECT_EQ(column(*f.spList, 3), (QStringList{"찌개류", "찌개류", kTotalLabel}));
    // The total sums both products: 1 + 2 = 3.
    EXPECT_EQ(f.spList->GetText(6, 3).toDouble(), 3);
}

TEST_F(Screens, ClassRenameAskedAndUndoneOnNo) {
    addClass("00001", "찌개류");
    ProductRegisterWindow f(gDBBasic);
    f.show();
    f.InitForm();
    SpreadDriver d(*f.grdClassList);
    // The answer is queued before the edit; No puts the old name back in the cell and leaves the
    // table as it was.
    prompts.answer(MsgAnswer::No);
    d.clickCell(2, 1);
    d.press(Qt::Key_A, Qt::ControlModifier);
    d.type("탕류");
    d.press(Qt::Key_Return);
    SpreadDriver::flush();
    EXPECT_EQ(prompts.texts(), QStringList{"대분류명을 변경하시겠습니까?"});
    EXPECT_EQ(f.grdClassList->GetText(2, 1), "찌개류");
    EXPECT_EQ(value("SELECT ClassName FROM PClass WHERE Code = '00001'").toString(), "찌개류");

    // The same edit answered Yes stores the new name.
    prompts.answer(MsgAnswer::Yes);
    d.clickCell(2, 1);
    d.press(Qt::Key_A, Qt::ControlModifier);
    d.type("탕류");
    d.press(Qt::Key_Return);
    SpreadDriver::flush();
    EXPECT_EQ(value("SELECT ClassName FROM PClass WHERE Code = '00001'").toString(), "탕류");
}

TEST_F(Screens, RegisteredScreensOpenOnceEach) {
    RegisterProductScreens();
    for (const char* name : {"FrmProduct", "FrmEditStock", "FrmEditStockList", "FrmListStock"}) {
        ASSERT_TRUE(hasScreen(name)) << name;
        ASSERT_TRUE(openScreen(name)) << name;
        // The second openScreen call returns the same window, so only one visible window carries
        // the name.
        ASSERT_TRUE(openScreen(name)) << name;  // the second opening brings the same window forward
        int found = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible()) ++found;
        EXPECT_EQ(found, 1) << name;
    }
    // Every window opened here is closed and deferred deletions run, so none outlives the test.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName().startsWith("Frm")) w->close();
    SpreadDriver::flush();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(Screens, ListKeysShowEachProductAndF4Deletes) {
    addClass("00001", "찌개류");
    addProduct("000001", "김치찌개", "00001", 0, 0, false, 1);
    addProduct("000002", "된장찌개", "00001", 0, 0, false, 2);
    ProductRegisterWindow f(gDBBasic);
    openOnFirstClass(f);
    SpreadDriver list(*f.grdList);
    // Clicking a row loads its product into the boxes; Down moves to the next row and loads that
    // one.
    list.clickCell(1, 1);
    EXPECT_EQ(f.txtinput[ProductRegisterWindow::BoxName]->text(), "김치찌개");
    list.press(Qt::Key_Down);
    SpreadDriver::flush();
    EXPECT_EQ(f.txtinput[ProductRegisterWindow::BoxName]->text(), "된장찌개");
    prompts.answer(MsgAnswer::Yes);
    // F4 in the list deletes the product shown in the boxes once the confirmation is answered Yes.
    list.press(Qt::Key_F4);
    SpreadDriver::flush();
    EXPECT_EQ(value("SELECT count(*) FROM Product").toInt(), 1);
    EXPECT_EQ(value("SELECT PName FROM Product").toString(), "김치찌개");

    // Delete in the class grid asks before the class and its products go.
    SpreadDriver classes(*f.grdClassList);
    // Delete in the class grid asks first; No keeps the class and its remaining product.
    classes.clickCell(2, 1);
    prompts.answer(MsgAnswer::No);
    classes.press(Qt::Key_Delete);
    SpreadDriver::flush();
    EXPECT_EQ(prompts.last().text, "선택하신 대분류를 삭제하시겠습니까?");
    EXPECT_EQ(value("SELECT count(*) FROM PClass").toInt(), 1);
}

TEST_F(Screens, ListWindowsShareTheirPanelAndF5SearchesOnce) {
    // Two period lists open side by side: F5 in each searches in that window only, once.
    QMdiArea area;
    auto* hist = new StockCorrectionHistoryWindow(gDBBasic);
    auto* report = new PeriodStockWindow(gDBBasic, gDBReport);
    auto* stock = new StockCorrectionWindow(gDBBasic);
    area.addSubWindow(hist);
    area.addSubWindow(report);
    area.addSubWindow(stock);
    area.resize(1400, 900);
    area.show();
    area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    // For each window, F5 is pressed once from its first field and once from its list.
    for (ListWindow* w : std::initializer_list<ListWindow*>{hist, report, stock}) {
        SCOPED_TRACE(w->objectName().toStdString());
        area.setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
        // A window without a date bar starts from its first order option instead.
        QWidget* start = w->dateBar ? static_cast<QWidget*>(w->dateBar->spDate(0)) : w->optSort[0];
        for (QWidget* from : {start, static_cast<QWidget*>(w->spList)}) {
            from->setFocus();
            QApplication::processEvents();
            // btnView of every window is counted, so a search started in the wrong window is
            // caught.
            int clicks[3] = {0, 0, 0};
            int i = 0;
            QList<QMetaObject::Connection> counters;
            for (ListWindow* o : std::initializer_list<ListWindow*>{hist, report, stock}) {
                // clicks is captured by reference and i by value, so each counter adds to its own
                // window's slot.
                counters << QObject::connect(o->btnView, &QPushButton::clicked, o, [&clicks, i] { ++clicks[i]; });
                ++i;
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
            EXPECT_EQ(clicks[0] + clicks[1] + clicks[2], 1);
            EXPECT_EQ(w == hist ? clicks[0] : w == report ? clicks[1] : clicks[2], 1);
            // The counters are cut each round, so one round's clicks do not carry into the next.
            for (const auto& c : counters) QObject::disconnect(c);
        }
    }
    // Tab runs through the panel as it is laid out: the screen's own box comes before the order options.
    QList<QWidget*> chain;
    // Walks the focus chain from the product box, keeping only widgets reachable by Tab, until two
    // are found or the walk returns to the box.
    QWidget* x = hist->txtProduct;
    while (chain.size() < 2 && (x = x->nextInFocusChain()) != hist->txtProduct)
        if (x->focusPolicy() & Qt::TabFocus) chain << x;
    EXPECT_EQ(chain, (QList<QWidget*>{hist->optSort[0], hist->optSort[1]}));
}

TEST_F(Screens, SearchBoxesSelectTheirTextOnFocus) {
    StockCorrectionHistoryWindow f(gDBBasic);
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.txtProduct->setText("김치");
    // Focus is moved away and back, so the selection has to come from gaining focus.
    f.optSort[0]->setFocus();
    f.txtProduct->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(f.txtProduct->selectedText(), "김치");

    ProductSearchDialog s(gDBBasic);
    s.TxtFind->setText("찌개");
    s.show();
    s.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
    s.btnClose->setFocus();
    s.TxtFind->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(s.TxtFind->selectedText(), "찌개");
}

TEST_F(Screens, OrderOptionsRestoredClampedAndStoredOnClick) {
    addClass("00001", "찌개류");
    // Names and codes are in opposite orders: 가 has code 000002 and 나 has 000001, so the two sort
    // options give different first rows.
    addProduct("000002", "가", "00001", 1, 1);
    addProduct("000001", "나", "00001", 1, 1);
    struct Case {
        const char* key;
        std::function<ListWindow*()> make;
        int nameCol;
    };
    const Case cases[] = {{"재고수정SORTKEY", [] { return new StockCorrectionWindow(gDBBasic); }, 4},
                          {"재고수정내역SORTKEY", [] { return new StockCorrectionHistoryWindow(gDBBasic); }, 5},
                          {"재고현황SORTKEY", [] { return new PeriodStockWindow(gDBBasic, gDBReport); }, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // "7" is no option index, so the window must fall back to its first option.
        SettingsStore::set(kAppSettings, kSectionEnv, c.key, "7");  // not an option: the first one
        std::unique_ptr<ListWindow> w(c.make());
        // The unique_ptr deletes the window, so a close must not delete it as well.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        EXPECT_TRUE(w->optSort[0]->isChecked());
        EXPECT_EQ(SettingsStore::get(kAppSettings, kSectionEnv, c.key), "7");  // loading stores nothing
        w->show();
        // Windows with a date bar list corrections, so both products get one on the bar's first
        // day.
        if (w->dateBar) {
            addCorrection(1, w->dateBar->text(0), "000001", 1);
            addCorrection(2, w->dateBar->text(0), "000002", 1);
        }
        w->btnView->click();
        EXPECT_EQ(w->spList->GetText(c.nameCol, 1), "가");  // by name
        w->optSort[1]->click();
        EXPECT_EQ(SettingsStore::get(kAppSettings, kSectionEnv, c.key), "1");
        EXPECT_EQ(w->spList->GetText(c.nameCol, 1), "나");  // by code, listed again at once
        // Corrections are cleared so the next case lists only its own two.
        gDBBasic.exec("DELETE FROM EditStock");
    }
}

TEST_F(Screens, DestroyedWithAnOpenEditorWritesNothing) {
    // A count typed but not committed when the window is destroyed (the program ending, say) is
    // dropped, with no box; the screen needs no teardown of its own for that.
    addClass("00001", "찌개류");
    addProduct("000001", "두부", "00001", 10, 10);
    addProduct("000003", "콩나물", "00001", 4, 4);
    auto* f = new StockCorrectionWindow(gDBBasic);
    f->show();
    SpreadDriver::flush();
    SpreadDriver d(*f->spList);
    d.clickCell(6, 1);
    d.press(Qt::Key_A, Qt::ControlModifier);
    d.type("77");
    // The window is destroyed while the editor still holds the typed 77.
    delete f;
    SpreadDriver::flush();
    EXPECT_EQ(prompts.count(), 0u);
    EXPECT_EQ(value("SELECT COUNT(*) FROM EditStock").toInt(), 0);
    // Stock stays at 10 + 4 = 14.
    EXPECT_EQ(value("SELECT SUM(NowStock) FROM Product").toDouble(), 14);
}

TEST_F(Screens, HistorySearchWaitsForTheProductBoxOnAClickButNotOnF5) {
    addClass("00001", "찌개류");
    addProduct("000001", "두부", "00001", 0, 0);
    // The period bar opens on today: a fixed day, so that a run across midnight still finds the row.
    test::FixedClock day(QDate(2026, 4, 1));
    addCorrection(1, "2026-04-01", "000001", 2);
    RegisterProductScreens();
    StockCorrectionHistoryWindow f(gDBBasic);
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.txtProduct->setFocus();
    f.txtProduct->setText("없는상품");
    // A click leaves the box: its text matches nothing, so the list is not read and the box keeps the focus.
    QTest::mouseClick(f.btnView, Qt::LeftButton);
    // flush lets the box's check run; it names the typed text in its prompt.
    SpreadDriver::flush();
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().text, "[없는상품]에 해당되는 자료를 찾을 수 없습니다.");
    EXPECT_EQ(f.spList->MaxRows(), 0);
    EXPECT_EQ(QApplication::focusWidget(), f.txtProduct);
    // F5 in the box checks nothing first: every product's corrections are listed (the box's text
    // is checked afterwards, when the list takes the focus).
    QTest::keyClick(f.txtProduct, Qt::Key_F5);
    SpreadDriver::flush();
    // One row for the product and a blank total cell in the name column.
    EXPECT_EQ(column(*f.spList, 5), (QStringList{"두부", ""}));
}

namespace {
// The smallest list window: no order options, one button of its own.
class BareList : public ListWindow {
public:
    // A date bar is asked for and no order options are given.
    BareList() : ListWindow({.objectName = QStringLiteral("BareList"), .title = QStringLiteral("목록"),
                             .size = QSize(500, 400), .dateBar = true}) {
        // The window's own button goes on the search panel and is added to the shared button row.
        btnPrint = new QPushButton(QStringLiteral("인쇄(&P)"), pnlSearch);
        buttonRow()->addWidget(btnPrint);
        // A width of 0 hides the first column, and row 0 carries the headers.
        SetListColumns(*spList, {"숨김", "이름"}, {0, 10});
    }
    // RefreshSheet only counts its calls, so the test can see what F5 starts.
    void RefreshSheet() override { ++refreshed; }
    QPushButton* btnPrint;
    int refreshed = 0;
};
}  // namespace

TEST_F(Screens, ListWindowWithoutOrderOptionsAndWithItsOwnButton) {
    BareList w;
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(w.optSort[0], nullptr);
    EXPECT_EQ(w.sortIndex(), 0);
    EXPECT_TRUE(w.spList->IsColHidden(1));
    EXPECT_EQ(w.spList->GetText(2, 0), "이름");
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.btnPrint->setFocus();
    // F5 pressed on the window's own button starts one search.
    QTest::keyClick(w.btnPrint, Qt::Key_F5);
    EXPECT_EQ(w.refreshed, 1);
    QWidget* next = w.btnPrint->nextInFocusChain();
    while (!(next->focusPolicy() & Qt::TabFocus)) next = next->nextInFocusChain();
    EXPECT_EQ(next, w.btnView) << next->metaObject()->className();  // its button stands before 조회
    EXPECT_GE(w.minimumWidth(), 300);  // resizable down to 5000 twips, no further
}

// The count is typed over the book figure also when the owner clicks the cell whose editor is
// already open (the window opens with one), whether the click lands on the editor or the cell.
TEST_F(Screens, ClickingTheOpenCellAndTypingReplacesTheStockFigure) {
    addClass("00001", "찌개류");
    addProduct("000001", "두부", "00001", 10, 10);
    addProduct("000002", "콩나물", "00001", 20, 20);
    test::FixedClock day(QDate(2026, 4, 1));
    StockCorrectionWindow f(gDBBasic);
    f.show();
    SpreadDriver::flush();
    SpreadDriver d(*f.spList);
    // The window opens with the count cell's editor already open on the active row.
    ASSERT_TRUE(f.spList->editor()) << "the list opens with the count cell in edit";
    const int row = f.spList->ActiveRow();
    const QString code = f.spList->GetText(2, row);
    // The click lands on the row whose editor is open; "15" replaces the book figure 10.
    d.clickCell(6, row);
    d.type("15");
    d.press(Qt::Key_Return);
    SpreadDriver::flush();
    EXPECT_EQ(value("SELECT NowStock FROM Product WHERE Code = ?", {code}).toDouble(), 15);

    // Up brings the editor back to the row just written.
    d.press(Qt::Key_Up);
    ASSERT_TRUE(f.spList->editor());
    QWidget* ed = f.spList->editor();
    // This time the click lands on the middle of the editor itself, not on the cell.
    QTest::mouseClick(ed, Qt::LeftButton, Qt::NoModifier, QPoint(ed->width() / 2, ed->height() / 2));
    SpreadDriver::flush();
    d.type("12");
    d.press(Qt::Key_Return);
    SpreadDriver::flush();
    EXPECT_EQ(value("SELECT NowStock FROM Product WHERE Code = ?", {code}).toDouble(), 12);
    EXPECT_EQ(value("SELECT QUANTITY FROM EditStock WHERE PCODE = ?", {code}).toDouble(), 2);
    // Neither edit shows a box.
    EXPECT_TRUE(prompts.shown().empty());
}

// F5 or a sort option chosen while a count is being typed: the count is stored and the re-read
// list shows it (the list is not read before the write).
TEST_F(Screens, ListReadAgainMidEditShowsTheCountJustStored) {
    addClass("00001", "찌개류");
    addClass("00002", "주류");
    addProduct("000001", "두부", "00001", 10, 10);
    addProduct("000002", "가지", "00001", 20, 20);
    addProduct("000003", "소주", "00002", 30, 30);
    test::FixedClock day(QDate(2026, 4, 1));
    StockCorrectionWindow f(gDBBasic);
    f.show();
    SpreadDriver::flush();
    SpreadDriver d(*f.spList);
    // Rows are found by code, since the re-read list may order them differently.
    auto shownStock = [&](const QString& code) {
        for (int r = 1; r <= f.spList->MaxRows(); ++r)
            if (f.spList->GetText(2, r) == code) return f.spList->GetText(6, r);
        return QString();
    };
    const QString code = f.spList->GetText(2, 1);
    d.clickCell(6, 1);
    d.type("77");
    // F5 while 77 is being typed stores it first, then reads the list again, so 77 is what shows.
    d.press(Qt::Key_F5);
    SpreadDriver::flush();
    EXPECT_EQ(value("SELECT NowStock FROM Product WHERE Code = ?", {code}).toDouble(), 77);
    EXPECT_EQ(shownStock(code), "77");

    d.clickCell(6, 1);
    const QString code2 = f.spList->GetText(2, 1);
    d.type("55");
    // Clicks whichever order option is not checked, so the order really changes and the list is
    // read again.
    f.optSort[f.optSort[0]->isChecked() ? 1 : 0]->click();
    SpreadDriver::flush();
    EXPECT_EQ(value("SELECT NowStock FROM Product WHERE Code = ?", {code2}).toDouble(), 55);
    EXPECT_EQ(shownStock(code2), "55");
    EXPECT_TRUE(prompts.shown().empty());
}
