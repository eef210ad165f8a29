// Faults found by using the product screens as an owner would.
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "ProductFixture.h"
#include "platform/Spread.h"
#include "platform/Services.h"
#include "products/StockCorrectionWindow.h"
#include "products/ProductRegisterWindow.h"
#include "support/SpreadDriver.h"
#include "support/FixedClock.h"

using namespace pel;
using pel::test::ProductDb;
using pel::test::SpreadDriver;

namespace {
class OwnerUse : public ProductDb {};

}  // namespace

// Typing a thousands separator oneself, key by key, must not throw away the digits before it.
TEST_F(OwnerUse, PriceTypedWithItsOwnSeparatorsIsStoredWhole) {
    addClass("00001", "찌개류");
    ProductRegisterWindow f(gDBBasic);
    openOnFirstClass(f);
    f.btnNew->click();
    appState().gDecimalPlaces = 1;  // the buy price below has one decimal
    f.txtinput[ProductRegisterWindow::BoxBarcode]->setText("880123");
    f.txtinput[ProductRegisterWindow::BoxName]->setFocus();
    f.txtinput[ProductRegisterWindow::BoxName]->insert(QStringLiteral("김치찌개"));
    struct Case { ProductRegisterWindow::Box box; const char* typed; double stored; };
    const Case cases[] = {{ProductRegisterWindow::BoxSale, "12,000", 12000},
                          {ProductRegisterWindow::BoxBuy, "-1,500.5", -1500.5},
                          {ProductRegisterWindow::BoxBase, "1,234,567", 1234567}};
    for (const Case& c : cases) {
        f.txtinput[c.box]->setFocus();  // the box selects its "0"; typing replaces it
        SpreadDriver::flush();
        QTest::keyClicks(f.txtinput[c.box], QString::fromLatin1(c.typed));
    }
    f.txtinput[ProductRegisterWindow::BoxName]->setFocus();
    f.btnSave->click();
    SpreadDriver::flush();
    EXPECT_EQ(value("SELECT SalePrice FROM Product").toDouble(), 12000);
    EXPECT_EQ(value("SELECT BuyPrice FROM Product").toDouble(), -1500.5);
    EXPECT_EQ(value("SELECT BaseStock FROM Product").toDouble(), 1234567);
}

// The count is typed over the book figure also when the owner clicks the cell whose editor is
// already open (the window opens with one), whether the click lands on the editor or the cell.
TEST_F(OwnerUse, ClickingTheOpenCellAndTypingReplacesTheStockFigure) {
    addClass("00001", "찌개류");
    addProduct("000001", "두부", "00001", 10, 10);
    addProduct("000002", "콩나물", "00001", 20, 20);
    test::FixedClock day(QDate(2026, 4, 1));
    StockCorrectionWindow f;
    f.show();
    SpreadDriver::flush();
    SpreadDriver d(*f.spList);
    ASSERT_TRUE(f.spList->editor()) << "the list opens with the count cell in edit";
    const int row = f.spList->ActiveRow();
    const QString code = f.spList->GetText(2, row);
    d.clickCell(6, row);
    d.type("15");
    d.press(Qt::Key_Return);
    SpreadDriver::flush();
    EXPECT_EQ(value("SELECT NowStock FROM Product WHERE Code = ?", {code}).toDouble(), 15);

    d.press(Qt::Key_Up);
    ASSERT_TRUE(f.spList->editor());
    QWidget* ed = f.spList->editor();
    QTest::mouseClick(ed, Qt::LeftButton, Qt::NoModifier, QPoint(ed->width() / 2, ed->height() / 2));
    SpreadDriver::flush();
    d.type("12");
    d.press(Qt::Key_Return);
    SpreadDriver::flush();
    EXPECT_EQ(value("SELECT NowStock FROM Product WHERE Code = ?", {code}).toDouble(), 12);
    EXPECT_EQ(value("SELECT QUANTITY FROM EditStock WHERE PCODE = ?", {code}).toDouble(), 2);
    EXPECT_TRUE(prompts.shown().empty());
}

// A class renamed by typing and then clicking another class: the frame names the class whose
// products are listed (and into which a new product goes), not the renamed one.
TEST_F(OwnerUse, RenameLeftByClickingAnotherClassCaptionsTheClassNowChosen) {
    addClass("00001", "찌개류");
    addClass("00002", "주류");
    addProduct("000001", "된장찌개", "00001", 5, 5);
    addProduct("000002", "소주", "00002", 5, 5);
    ProductRegisterWindow f(gDBBasic);
    f.show();
    f.InitForm();
    SpreadDriver d(*f.grdClassList);
    d.clickCell(2, 1);
    d.press(Qt::Key_A, Qt::ControlModifier);
    d.commitText(QStringLiteral("탕류"));
    prompts.answer(MsgAnswer::Yes);
    d.clickCell(2, 2);
    SpreadDriver::flush();
    EXPECT_EQ(value("SELECT ClassName FROM PClass WHERE Code = '00001'").toString(), "탕류");
    EXPECT_EQ(f.grdList->GetText(ProductRegisterWindow::lName, 1), "소주");
    EXPECT_EQ(f.FraPInfo->title(), "상품 등록 (주류)");

    // Renamed in place (Enter, the row stays chosen): the frame takes the new name.
    d.clickCell(2, 1);
    d.press(Qt::Key_A, Qt::ControlModifier);
    d.commitText(QStringLiteral("국류"));
    prompts.answer(MsgAnswer::Yes);
    d.press(Qt::Key_Return);
    SpreadDriver::flush();
    EXPECT_EQ(value("SELECT ClassName FROM PClass WHERE Code = '00001'").toString(), "국류");
    EXPECT_EQ(f.FraPInfo->title(), "상품 등록 (국류)");
}

// F5 or a sort option chosen while a count is being typed: the count is stored and the re-read
// list shows it (the list is not read before the write).
TEST_F(OwnerUse, ListReadAgainMidEditShowsTheCountJustStored) {
    addClass("00001", "찌개류");
    addClass("00002", "주류");
    addProduct("000001", "두부", "00001", 10, 10);
    addProduct("000002", "가지", "00001", 20, 20);
    addProduct("000003", "소주", "00002", 30, 30);
    test::FixedClock day(QDate(2026, 4, 1));
    StockCorrectionWindow f;
    f.show();
    SpreadDriver::flush();
    SpreadDriver d(*f.spList);
    auto shownStock = [&](const QString& code) {
        for (int r = 1; r <= f.spList->MaxRows(); ++r)
            if (f.spList->GetText(2, r) == code) return f.spList->GetText(6, r);
        return QString();
    };
    const QString code = f.spList->GetText(2, 1);
    d.clickCell(6, 1);
    d.type("77");
    d.press(Qt::Key_F5);
    SpreadDriver::flush();
    EXPECT_EQ(value("SELECT NowStock FROM Product WHERE Code = ?", {code}).toDouble(), 77);
    EXPECT_EQ(shownStock(code), "77");

    d.clickCell(6, 1);
    const QString code2 = f.spList->GetText(2, 1);
    d.type("55");
    f.optSort[f.optSort[0]->isChecked() ? 1 : 0]->click();
    SpreadDriver::flush();
    EXPECT_EQ(value("SELECT NowStock FROM Product WHERE Code = ?", {code2}).toDouble(), 55);
    EXPECT_EQ(shownStock(code2), "55");
    EXPECT_TRUE(prompts.shown().empty());
}

// Blanks typed around a class name: a name of blanks alone adds no (invisible) class, and a name
// that differs from a class only by blanks is that class.
TEST_F(OwnerUse, ClassNamesOfBlanksOrWithBlanksAroundThemAreTakenWithoutTheBlanks) {
    addClass("00001", "찌개류");
    ProductRegisterWindow f(gDBBasic);
    f.show();
    f.InitForm();
    SpreadDriver d(*f.grdClassList);
    d.type("   ");
    d.press(Qt::Key_Return);
    SpreadDriver::flush();
    EXPECT_EQ(value("SELECT count(*) FROM PClass").toInt(), 1);

    d.clickCell(2, 2);
    d.press(Qt::Key_A, Qt::ControlModifier);
    d.commitText(QStringLiteral("찌개류 "));
    d.press(Qt::Key_Return);
    SpreadDriver::flush();
    EXPECT_EQ(prompts.texts(), QStringList{"이미 등록되어 있는 대분류명입니다."});
    EXPECT_EQ(value("SELECT count(*) FROM PClass").toInt(), 1);

    d.clickCell(2, 2);
    d.press(Qt::Key_A, Qt::ControlModifier);
    d.commitText(QStringLiteral(" 볶음류 "));
    d.press(Qt::Key_Return);
    SpreadDriver::flush();
    EXPECT_EQ(value("SELECT ClassName FROM PClass WHERE Code = '00002'").toString(), "볶음류");
    EXPECT_EQ(f.grdClassList->GetText(2, 2), "볶음류");

    // Renaming to blanks alone keeps the old name.
    d.clickCell(2, 1);
    d.press(Qt::Key_A, Qt::ControlModifier);
    d.type("  ");
    d.press(Qt::Key_Return);
    SpreadDriver::flush();
    EXPECT_EQ(value("SELECT ClassName FROM PClass WHERE Code = '00001'").toString(), "찌개류");
    EXPECT_EQ(f.grdClassList->GetText(2, 1), "찌개류");
}

TEST_F(OwnerUse, AProductNamedWithBlanksAloneIsNotSaved) {
    addClass("00001", "찌개류");
    ProductRegisterWindow f(gDBBasic);
    openOnFirstClass(f);
    f.btnNew->click();
    f.txtinput[ProductRegisterWindow::BoxBarcode]->setText("880123");
    f.txtinput[ProductRegisterWindow::BoxName]->setText("   ");
    f.btnSave->click();
    SpreadDriver::flush();
    EXPECT_EQ(prompts.texts(), QStringList{"상품명을 입력하여 주십시요."});
    EXPECT_EQ(value("SELECT count(*) FROM Product").toInt(), 0);
}

// Modify with the name box emptied: the product keeps its name (a nameless product would vanish
// from every list that shows names).
TEST_F(OwnerUse, ModifyWithTheNameEmptiedIsRefused) {
    addClass("00001", "찌개류");
    addProduct("000001", "된장찌개", "00001", 5, 5, false, 1, 3000);
    ProductRegisterWindow f(gDBBasic);
    openOnFirstClass(f);
    SpreadDriver(*f.grdList).clickCell(1, 1);
    SpreadDriver::flush();
    ASSERT_EQ(f.txtinput[ProductRegisterWindow::BoxName]->text(), "된장찌개");
    for (const char* blank : {"", "  "}) {
        f.txtinput[ProductRegisterWindow::BoxName]->setFocus();
        f.txtinput[ProductRegisterWindow::BoxName]->setText(QString::fromLatin1(blank));
        ASSERT_TRUE(f.btnModify->isEnabled());
        f.btnModify->click();
        SpreadDriver::flush();
        EXPECT_EQ(value("SELECT PName FROM Product").toString(), "된장찌개") << '"' << blank << '"';
        EXPECT_EQ(f.grdList->GetText(ProductRegisterWindow::lName, 1), "된장찌개");
    }
    EXPECT_EQ(prompts.texts(), (QStringList{"상품명을 입력하여 주십시요.", "상품명을 입력하여 주십시요."}));
}
