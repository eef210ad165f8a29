// The product register worked as a person works it: from the keyboard, box by box, with the
// class grid's entry row, the search mode of F3 and the marks and captions the screen shows.
#include <functional>
#include <memory>
#include <type_traits>

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "ProductFixture.h"
#include "platform/ModalRunner.h"
#include "platform/Spread.h"
#include "platform/TextLimit.h"
#include "products/ProductScreens.h"
#include "products/ProductSearchDialog.h"

using namespace pel;
using pel::test::ProductDb;
using pel::test::SpreadDriver;

namespace {

class RegisterUse : public ProductDb {
protected:
    // The register on the test database, however the screen is handed its database.
    template <class W = ProductRegisterWindow>
    static std::unique_ptr<W> makeRegister() {
        if constexpr (std::is_constructible_v<W, sql::Database&>)
            return std::make_unique<W>(gDBBasic);
        else
            return std::make_unique<W>();
    }
    static bool activate(QWidget& w) {
        w.show();
        w.activateWindow();
        return QTest::qWaitForWindowActive(&w);
    }
    static bool focusIsIn(const QWidget* w) {
        const QWidget* f = QApplication::focusWidget();
        return f && (f == w || w->isAncestorOf(f));
    }
    using Box = ProductRegisterWindow::Box;
    void setSalePrice(const QString& code, double price) {
        ASSERT_TRUE(gDBBasic.exec("UPDATE Product SET SalePrice = ? WHERE Code = ?", {price, code}));
    }
    void addBarcode(const QString& barcode, const QString& code) {
        ASSERT_TRUE(gDBBasic.exec("INSERT INTO BarCode (Code, PCode) VALUES (?,?)", {barcode, code}));
    }
};

// Message boxes and the floating message run their own event loop while they are open, as the
// real ones do, so that work queued before them runs in the middle of the action that shows them.
struct ModalPrompter : test::ScriptedPrompter {
    MsgAnswer ask(const MsgRequest& r) override {
        const MsgAnswer a = ScriptedPrompter::ask(r);
        QApplication::processEvents();
        return a;
    }
    void floatMsg(const FloatRequest& r) override {
        ScriptedPrompter::floatMsg(r);
        QApplication::processEvents();
    }
};

QString shownFigure(const QLineEdit* box) { return box->text().trimmed(); }

}  // namespace

// A text box stops at its column's width, so no name ever reaches the database too long.
TEST_F(RegisterUse, TextBoxesTakeTheirColumnsWidth) {
    addClass("00001", "찌개류");
    auto f = makeRegister();
    openOnFirstClass(*f);
    const struct {
        Box box;
        int width;
    } cases[] = {{ProductRegisterWindow::BoxName, 50},
                 {ProductRegisterWindow::BoxNorm, 50},
                 {ProductRegisterWindow::BoxBigo, 50},
                 {ProductRegisterWindow::BoxUnit, 20},
                 {ProductRegisterWindow::BoxBarcode, 50}};
    for (const auto& c : cases) EXPECT_EQ(CharLimit(f->txtinput[c.box]), c.width) << c.box;

    f->btnNew_Click();
    f->txtinput[ProductRegisterWindow::BoxBarcode]->setText("880");
    f->txtinput[ProductRegisterWindow::BoxName]->setText(QString(51, u'김'));
    f->btnSave_Click();
    SpreadDriver::flush();
    EXPECT_EQ(value("SELECT length(PName) FROM Product").toInt(), 50);
    EXPECT_EQ(prompts.count(), 0u) << "no engine refusal reaches the screen";
}

// Home in any product box goes to the class grid, as the status line promises.
TEST_F(RegisterUse, HomeInAProductBoxGoesToTheClassGrid) {
    addClass("00001", "찌개류");
    auto f = makeRegister();
    openOnFirstClass(*f);
    ASSERT_TRUE(activate(*f));
    for (Box b : {ProductRegisterWindow::BoxName, ProductRegisterWindow::BoxSale, ProductRegisterWindow::BoxSort}) {
        f->txtinput[b]->setFocus();
        ASSERT_TRUE(focusIsIn(f->txtinput[b]));
        QTest::keyClick(f->txtinput[b], Qt::Key_Home);
        SpreadDriver::flush();
        EXPECT_TRUE(focusIsIn(f->grdClassList)) << b;
    }
}

// Enter from the last box reaches 저장; Enter there saves, as a click would.
TEST_F(RegisterUse, EnterOnTheFocusedButtonPressesIt) {
    addClass("00001", "찌개류");
    auto f = makeRegister();
    openOnFirstClass(*f);
    ASSERT_TRUE(activate(*f));
    f->btnNew_Click();
    f->txtinput[ProductRegisterWindow::BoxBarcode]->setText("880");
    f->txtinput[ProductRegisterWindow::BoxName]->setText("김치찌개");
    QLineEdit* last = f->txtinput[ProductRegisterWindow::BoxSort];
    last->setFocus();
    QTest::keyClick(last, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->btnSave);
    QTest::keyClick(f->btnSave, Qt::Key_Return);
    SpreadDriver::flush();
    EXPECT_EQ(value("SELECT PName FROM Product").toString(), "김치찌개");
}

// Blanks typed on the entry row and Enter change nothing; the entry row stays the entry row, and
// the name typed next is a new class: no rename question, no row for a class that does not exist.
TEST_F(RegisterUse, AfterBlanksTheEntryRowStillAddsANewClass) {
    for (int i = 1; i <= 5; ++i) addClass(QStringLiteral("0000%1").arg(i), QStringLiteral("분류%1").arg(i));
    auto f = makeRegister();
    f->show();
    f->InitForm();
    SpreadDriver d(*f->grdClassList);
    d.type("   ");
    d.press(Qt::Key_Return);
    SpreadDriver::flush();
    EXPECT_EQ(f->grdClassList->GetText(1, 6), "00006");
    EXPECT_EQ(f->grdClassList->GetText(2, 6), "");
    d.commitText(QStringLiteral("생선류"));
    d.press(Qt::Key_Return);
    SpreadDriver::flush();
    EXPECT_EQ(prompts.count(), 0u) << (prompts.count() ? prompts.last().text.toStdString() : "");
    EXPECT_EQ(value("SELECT ClassName FROM PClass WHERE Code = '00006'").toString(), "생선류");
    EXPECT_EQ(value("SELECT count(*) FROM PClass").toInt(), 6);
    EXPECT_EQ(f->classCount(), 6);
    EXPECT_EQ(f->grdClassList->GetText(2, 6), "생선류");
}

// "2.5" with no decimals allowed is refused with a Korean sentence naming the field, never stored
// as 25 nor as 2.5; a figure beyond the box's limit names the limit.
TEST_F(RegisterUse, FiguresWithTooManyDecimalsOrDigitsAreRefusedNamingTheField) {
    addClass("00001", "찌개류");
    auto f = makeRegister();
    openOnFirstClass(*f);
    const struct {
        Box box;
        const char* text;
        const char* message;
    } cases[] = {
        {ProductRegisterWindow::BoxBase, "2.5", "[기초재고]에는 소수점 이하를 입력할 수 없습니다. 정수로 입력하세요."},
        {ProductRegisterWindow::BoxSale, "12345678901234567890",
         "[판 매 가]에는 -999,999,999,999부터 999,999,999,999까지 입력할 수 있습니다."},
    };
    for (const auto& c : cases) {
        f->btnNew_Click();
        f->txtinput[ProductRegisterWindow::BoxBarcode]->setText("880");
        f->txtinput[ProductRegisterWindow::BoxName]->setText("김치찌개");
        f->txtinput[c.box]->setText(QString::fromUtf8(c.text));
        prompts.clear();
        f->btnSave_Click();
        ASSERT_EQ(prompts.count(), 1u) << c.text;
        EXPECT_EQ(prompts.last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(value("SELECT count(*) FROM Product").toInt(), 0) << c.text;
    }
}

// F3, a name and Enter: the product search opens with the typed text and the product picked is
// loaded with its class; one match is loaded at once; Esc leaves the search mode.
TEST_F(RegisterUse, F3SearchesByNameAndLoadsTheProductPicked) {
    addClass("00001", "찌개류");
    addClass("00002", "전류");
    addProduct("000001", "김치찌개", "00001", 0, 0);
    addProduct("000002", "김치전", "00002", 0, 0);
    addProduct("000003", "된장찌개", "00001", 0, 0);
    RegisterProductScreens();
    auto f = makeRegister();
    openOnFirstClass(*f);
    QLineEdit* name = f->txtinput[ProductRegisterWindow::BoxName];

    QString listedFor;
    setModalHandler([&](QDialog& d) {
        auto& dlg = dynamic_cast<ProductSearchDialog&>(d);
        listedFor = dlg.TxtFind->text();
        for (int r = 1; r <= dlg.spList->MaxRows(); ++r)
            if (dlg.spList->GetText(1, r) == "000002") SpreadDriver(*dlg.spList).clickCell(3, r);
        dlg.btnSelect->click();
    });
    f->enterSearchMode();
    name->setText("김치");
    QTest::keyClick(name, Qt::Key_Return);
    SpreadDriver::flush();
    setModalHandler({});
    EXPECT_EQ(listedFor, "김치");
    EXPECT_EQ(f->txtCode->text(), "000002");
    EXPECT_EQ(name->text(), "김치전");
    EXPECT_EQ(f->FraPInfo->title(), "상품 등록 (전류)");
    EXPECT_EQ(f->editState(), ProductRegisterWindow::StateLoaded);
    EXPECT_FALSE(f->inSearchMode());

    f->enterSearchMode();
    name->setText("된장");
    QTest::keyClick(name, Qt::Key_Return);
    SpreadDriver::flush();
    EXPECT_EQ(f->txtCode->text(), "000003");
    EXPECT_EQ(f->FraPInfo->title(), "상품 등록 (찌개류)");

    f->enterSearchMode();
    ASSERT_TRUE(f->inSearchMode());
    QTest::keyClick(name, Qt::Key_Escape);
    SpreadDriver::flush();
    EXPECT_FALSE(f->inSearchMode());
    EXPECT_TRUE(f->isVisible()) << "Esc in search mode leaves the mode, not the screen";
    EXPECT_EQ(takeModalLeftOpen(), 0);
}

// Opened again from the menu: no class is chosen, so the frame names none.
TEST_F(RegisterUse, OpenedAgainTheCaptionNamesNoClass) {
    addClass("00001", "찌개류");
    addProduct("000001", "김치찌개", "00001", 0, 0);
    auto f = makeRegister();
    openOnFirstClass(*f);
    SpreadDriver(*f->grdList).clickCell(1, 1);
    SpreadDriver::flush();
    ASSERT_EQ(f->FraPInfo->title(), "상품 등록 (찌개류)");
    f->InitForm();
    EXPECT_EQ(f->FraPInfo->title(), "상품 등록");
    EXPECT_EQ(f->txtinput[ProductRegisterWindow::BoxName]->text(), "");
}

// A barcode another product holds is refused and the focus stays in the barcode box, whether it
// was left with Enter or with Tab.
TEST_F(RegisterUse, ARefusedBarcodeKeepsTheFocus) {
    addClass("00001", "찌개류");
    addProduct("000001", "김치찌개", "00001", 0, 0);
    ASSERT_TRUE(gDBBasic.exec("INSERT INTO BarCode (Code, PCode) VALUES ('111', '000001')"));
    auto f = makeRegister();
    openOnFirstClass(*f);
    ASSERT_TRUE(activate(*f));
    f->btnNew_Click();
    QLineEdit* barcode = f->txtinput[ProductRegisterWindow::BoxBarcode];
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Tab}) {
        prompts.clear();
        barcode->setFocus();
        barcode->setText("111");
        QTest::keyClick(barcode, key);
        SpreadDriver::flush();
        EXPECT_EQ(prompts.texts(), QStringList{"존재하는 바코드입니다.  "}) << key;
        EXPECT_EQ(QApplication::focusWidget(), barcode) << key;
    }
}

// The product about to be deleted shows the light red mark while the question is open, also on
// the chosen row of the list.
TEST_F(RegisterUse, TheProductToDeleteIsMarkedWhileAsked) {
    addClass("00001", "찌개류");
    addProduct("000001", "김치찌개", "00001", 0, 0);
    auto f = makeRegister();
    openOnFirstClass(*f);
    SpreadDriver(*f->grdList).clickCell(1, 1);
    SpreadDriver::flush();
    ASSERT_EQ(f->grdList->ActiveRow(), 1);

    struct Watching : test::ScriptedPrompter {
        Spread* grid = nullptr;
        VbColor seen = 0;
        MsgAnswer ask(const MsgRequest& r) override {
            seen = grid->CellBackColor(2, 1);
            return ScriptedPrompter::ask(r);
        }
    } watch;
    watch.grid = f->grdList;
    watch.answer(MsgAnswer::No);
    f->btnDelete_Click();
    EXPECT_EQ(watch.seen, VbColor(0xC0C0FF));
    EXPECT_NE(f->grdList->CellBackColor(2, 1), VbColor(0xC0C0FF)) << "the mark goes when the answer is No";
}

// Answered No, a product or class keeps its row and loses the mark; answered Yes, the row goes.
TEST_F(RegisterUse, AProductOrClassDeletedOnYesLeavesItsGridUnmarked) {
    constexpr VbColor mark = 0xC0C0FF;
    addClass("00001", "찌개류");
    addClass("00002", "주류");
    addProduct("000001", "김치찌개", "00001", 0, 0);
    addProduct("000002", "된장찌개", "00001", 0, 0);
    auto f = makeRegister();
    openOnFirstClass(*f);
    SpreadDriver(*f->grdList).clickCell(1, 1);
    SpreadDriver::flush();
    prompts.answer(MsgAnswer::Yes);
    f->btnDelete_Click();
    EXPECT_EQ(value("SELECT count(*) FROM Product WHERE Code = '000001'").toInt(), 0);
    EXPECT_EQ(f->productCount(), 1);
    EXPECT_EQ(f->grdList->GetText(ProductRegisterWindow::lName, 1), "된장찌개");
    EXPECT_NE(f->grdList->CellBackColor(2, 1), mark);
    EXPECT_TRUE(f->txtinput[Box::BoxName]->text().isEmpty());
    EXPECT_FALSE(f->btnDelete->isEnabled());

    SpreadDriver(*f->grdClassList).clickCell(2, 2);
    SpreadDriver::flush();
    ASSERT_EQ(f->grdClassList->ActiveRow(), 2);
    prompts.answer(MsgAnswer::No);
    f->deleteClass_Click();
    EXPECT_EQ(f->classCount(), 2);
    EXPECT_NE(f->grdClassList->CellBackColor(2, 2), mark);
    prompts.answer(MsgAnswer::Yes);
    f->deleteClass_Click();
    EXPECT_EQ(f->classCount(), 1);
    EXPECT_EQ(value("SELECT count(*) FROM PClass WHERE Code = '00002'").toInt(), 0);
    EXPECT_NE(f->grdClassList->CellBackColor(2, 2), mark);
    EXPECT_EQ(prompts.texts(), (QStringList{"선택하신 상품을 삭제하시면 상품에 관계된 \r\n모든 사항을 삭제합니다.\r\n\r\n삭제하시겠습니까?",
                                            "선택하신 대분류를 삭제하시겠습니까?", "선택하신 대분류를 삭제하시겠습니까?"}));
}

// Typing a thousands separator oneself, key by key, must not throw away the digits before it.
TEST_F(RegisterUse, PriceTypedWithItsOwnSeparatorsIsStoredWhole) {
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

// A class renamed by typing and then clicking another class: the frame names the class whose
// products are listed (and into which a new product goes), not the renamed one.
TEST_F(RegisterUse, RenameLeftByClickingAnotherClassCaptionsTheClassNowChosen) {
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

// Blanks typed around a class name: a name of blanks alone adds no (invisible) class, and a name
// that differs from a class only by blanks is that class.
TEST_F(RegisterUse, ClassNamesOfBlanksOrWithBlanksAroundThemAreTakenWithoutTheBlanks) {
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

TEST_F(RegisterUse, AProductNamedWithBlanksAloneIsNotSaved) {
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
TEST_F(RegisterUse, ModifyWithTheNameEmptiedIsRefused) {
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

// A stray letter is refused and the box gets back what it held for the product shown: empty (its
// "0") for a new product, never the price of the product saved before it; the loaded product's
// own figure, never one typed for the product shown before it.
TEST_F(RegisterUse, ARefusedKeyPutsBackWhatTheBoxHeldForThisProduct) {
    addClass("00001", "주류");
    auto f = makeRegister();
    openOnFirstClass(*f);
    ASSERT_TRUE(activate(*f));
    QLineEdit* sale = f->txtinput[ProductRegisterWindow::BoxSale];
    QLineEdit* buy = f->txtinput[ProductRegisterWindow::BoxBuy];

    // 맥주 saved at 6,000; 신규; "abc" in 판매가.
    f->btnNew_Click();
    f->txtinput[ProductRegisterWindow::BoxBarcode]->setText("880");
    f->txtinput[ProductRegisterWindow::BoxName]->setText("맥주");
    sale->setFocus();
    QTest::keyClicks(sale, "6000");
    f->btnSave->click();
    SpreadDriver::flush();
    ASSERT_EQ(value("SELECT SalePrice FROM Product WHERE PName = '맥주'").toDouble(), 6000);
    ASSERT_EQ(f->editState(), ProductRegisterWindow::StateNew);
    prompts.clear();
    sale->setFocus();
    QTest::keyClicks(sale, "abc");
    EXPECT_EQ(prompts.texts(), QStringList(3, QStringLiteral("숫자만 입력할 수 있습니다.")));
    EXPECT_EQ(shownFigure(sale), "0");
    QTest::keyClick(sale, Qt::Key_Tab);
    EXPECT_EQ(shownFigure(sale), "0");
    f->txtinput[ProductRegisterWindow::BoxBarcode]->setText("881");
    f->txtinput[ProductRegisterWindow::BoxName]->setText("소주");
    f->btnSave->click();
    SpreadDriver::flush();
    EXPECT_EQ(value("SELECT SalePrice FROM Product WHERE PName = '소주'").toDouble(), 0);

    // 100 typed in A's 매입가, B loaded (10.00), "x" at the end of the box.
    appState().gDecimalPlaces = 2;
    addProduct("000011", "생맥주", "00001", 0, 0, false, 1, 0);
    addProduct("000012", "흑맥주", "00001", 0, 0, false, 1, 10);
    f->LoadProductList("00001");
    auto load = [&](const QString& code) {
        for (int r = 1; r <= f->grdList->MaxRows(); ++r)
            if (f->grdList->GetText(ProductRegisterWindow::lCode, r) == code) SpreadDriver(*f->grdList).clickCell(1, r);
        SpreadDriver::flush();
        ASSERT_EQ(f->txtCode->text(), code);
    };
    load("000011");
    buy->setFocus();
    QTest::keyClicks(buy, "100");
    load("000012");
    ASSERT_EQ(shownFigure(buy), "10.00");
    prompts.clear();
    buy->setFocus();
    QTest::keyClick(buy, Qt::Key_End);
    QTest::keyClick(buy, Qt::Key_X);
    EXPECT_EQ(prompts.texts(), QStringList{"숫자만 입력할 수 있습니다."});
    EXPECT_EQ(shownFigure(buy), "10.00");
    f->btnModify->click();
    SpreadDriver::flush();
    EXPECT_EQ(value("SELECT BuyPrice FROM Product WHERE Code = '000012'").toDouble(), 10);
}

// Twenty digits typed into 판매가 show as typed; Enter refuses them naming the limit and the box
// keeps the product's price, which 수정 then stores unchanged.
TEST_F(RegisterUse, AFigureBeyondTheLimitIsRefusedOnEnterAndTheOldFigureKept) {
    addClass("00001", "주류");
    addProduct("000001", "맥주", "00001", 0, 0);
    setSalePrice("000001", 6000);
    const struct {
        int decimals;
        const char* shown;
    } cases[] = {{0, "6,000"}, {2, "6,000.00"}};
    for (const auto& c : cases) {
        appState().gDecimalPlaces = c.decimals;
        auto f = makeRegister();
        openOnFirstClass(*f);
        ASSERT_TRUE(activate(*f));
        SpreadDriver(*f->grdList).clickCell(1, 1);
        SpreadDriver::flush();
        QLineEdit* sale = f->txtinput[ProductRegisterWindow::BoxSale];
        ASSERT_EQ(shownFigure(sale), c.shown);
        sale->setFocus();
        SpreadDriver::flush();  // the box selects its figure; typing replaces it
        prompts.clear();
        QTest::keyClicks(sale, "12345678901234567890");
        EXPECT_EQ(shownFigure(sale).remove(u','), "12345678901234567890") << c.decimals;
        QTest::keyClick(sale, Qt::Key_Return);
        EXPECT_EQ(prompts.texts(),
                  QStringList{"[판 매 가]에는 -999,999,999,999부터 999,999,999,999까지 입력할 수 있습니다."});
        EXPECT_EQ(shownFigure(sale), c.shown) << c.decimals;
        EXPECT_EQ(QApplication::focusWidget(), sale) << c.decimals;
        f->btnModify->click();
        SpreadDriver::flush();
        EXPECT_EQ(value("SELECT SalePrice FROM Product").toDouble(), 6000) << c.decimals;
    }
}

// 저장 clicked while the barcode box has the focus: the check of the box left runs after the save
// and must not find the barcode of the row just stored.
TEST_F(RegisterUse, SavingFromTheBarcodeBoxShowsNoBarcodeRefusal) {
    addClass("00001", "주류");
    auto f = makeRegister();
    openOnFirstClass(*f);
    ASSERT_TRUE(activate(*f));
    ModalPrompter modal;
    f->btnNew_Click();
    f->txtinput[ProductRegisterWindow::BoxName]->setText("맥주");
    QLineEdit* barcode = f->txtinput[ProductRegisterWindow::BoxBarcode];
    barcode->setFocus();
    QTest::keyClicks(barcode, "880");
    QTest::mouseClick(f->btnSave, Qt::LeftButton);
    SpreadDriver::flush();
    EXPECT_EQ(value("SELECT count(*) FROM BarCode WHERE Code = '880'").toInt(), 1);
    EXPECT_EQ(modal.texts(), QStringList{}) << "only the floating message";
    EXPECT_EQ(modal.floats().size(), 1u);
}

// Another product's barcode typed and 수정 (a click or Alt+M): the refusal shows once; closing the
// register with that barcode in the box shows nothing over the closed window.
TEST_F(RegisterUse, ATakenBarcodeIsRefusedOnceAndNotAfterClosing) {
    addClass("00001", "주류");
    addProduct("000001", "맥주", "00001", 0, 0);
    addProduct("000002", "소주", "00001", 0, 0);
    addBarcode("111", "000001");
    addBarcode("222", "000002");
    auto f = makeRegister();
    f->setAttribute(Qt::WA_DeleteOnClose, false);  // the test owns the window
    openOnFirstClass(*f);
    ASSERT_TRUE(activate(*f));
    SpreadDriver(*f->grdList).clickCell(1, 2);
    SpreadDriver::flush();
    ASSERT_EQ(f->txtCode->text(), "000002");
    QLineEdit* barcode = f->txtinput[ProductRegisterWindow::BoxBarcode];
    const QStringList once{"존재하는 바코드입니다.  "};
    ModalPrompter modal;
    const std::function<void()> presses[] = {
        [&] { QTest::mouseClick(f->btnModify, Qt::LeftButton); },
        [&] {
            QTest::keyClick(barcode, Qt::Key_M, Qt::AltModifier);
            QTest::qWait(300);  // the button's animated click
        },
    };
    for (size_t i = 0; i < std::size(presses); ++i) {
        modal.clear();
        barcode->setFocus();
        barcode->selectAll();
        QTest::keyClicks(barcode, "111");
        ASSERT_TRUE(f->btnModify->isEnabled());
        presses[i]();
        SpreadDriver::flush();
        EXPECT_EQ(modal.texts(), once) << i;
        EXPECT_EQ(value("SELECT PCode FROM BarCode WHERE Code = '111'").toString(), "000001") << i;
    }
    modal.clear();
    barcode->setFocus();
    barcode->selectAll();
    QTest::keyClicks(barcode, "111");
    f->close();
    SpreadDriver::flush();
    QTest::qWait(50);
    EXPECT_EQ(modal.texts(), QStringList{});
}

// A product saved into a class another station has deleted meanwhile: refused, and the class list
// is read again, without the deleted class.
TEST_F(RegisterUse, AClassDeletedElsewhereLeavesTheListOnARefusedSave) {
    addClass("00001", "주류");
    addClass("00002", "찌개류");
    auto f = makeRegister();
    openOnFirstClass(*f);
    ASSERT_EQ(f->classCount(), 2);
    ASSERT_TRUE(gDBBasic.exec("DELETE FROM PClass WHERE Code = '00001'"));
    f->btnNew_Click();
    f->txtinput[ProductRegisterWindow::BoxBarcode]->setText("880");
    f->txtinput[ProductRegisterWindow::BoxName]->setText("맥주");
    f->btnSave->click();
    SpreadDriver::flush();
    EXPECT_EQ(prompts.texts(),
              QStringList{"선택한 대분류가 다른 곳에서 삭제되어 저장하지 않았습니다. 대분류를 다시 선택하세요."});
    EXPECT_EQ(value("SELECT count(*) FROM Product").toInt(), 0);
    EXPECT_EQ(f->classCount(), 1);
    EXPECT_EQ(f->grdClassList->GetText(2, 1), "찌개류");
}

// Tab leaves a price box as Enter does: at two decimals a typed 555 shows "555.00" like a loaded
// figure, and a price past the limit is refused there with the limit named, the focus kept.
TEST_F(RegisterUse, TabShowsATypedPriceByTheSettingAndRefusesOnePastTheLimit) {
    appState().gDecimalPlaces = 2;
    addClass("00001", "찌개류");
    auto f = makeRegister();
    openOnFirstClass(*f);
    ASSERT_TRUE(activate(*f));
    f->btnNew_Click();
    QLineEdit* buy = f->txtinput[ProductRegisterWindow::BoxBuy];
    QLineEdit* sale = f->txtinput[ProductRegisterWindow::BoxSale];
    struct Case {
        QLineEdit* box;
        const char* typed;
        const char* shown;  // the box afterwards
        const char* said;   // the box's message, "" for none
        bool stays;         // the focus stays in the box
    } cases[] = {
        {buy, "555", "555.00", "", false},
        {sale, "1234.5", "1,234.50", "", false},
        {sale, "999999999999.99", "1,234.50",
         "[판 매 가]에는 -999,999,999,999부터 999,999,999,999까지 입력할 수 있습니다.", true},
    };
    for (const Case& c : cases) {
        prompts.clear();
        c.box->setFocus();
        SpreadDriver::flush();
        c.box->selectAll();
        QTest::keyClicks(c.box, QString::fromLatin1(c.typed));
        QTest::keyClick(c.box, Qt::Key_Tab);
        SpreadDriver::flush();
        EXPECT_EQ(shownFigure(c.box), c.shown) << c.typed;
        EXPECT_EQ(prompts.texts().join('|'), QString::fromUtf8(c.said)) << c.typed;
        EXPECT_EQ(QApplication::focusWidget() == c.box, c.stays) << c.typed;
    }
}
