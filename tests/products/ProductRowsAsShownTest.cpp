// The product register and the stock correction change only the product they show. The code of a product nothing refers
// to comes back after a delete (the next code is above every code in use), so another station can
// delete the product the list shows and register another under its code: loading it or pressing 수정
// then says so, writes nothing, and the list reloads. The other station is a second connection on
// the same files.
#include <QLineEdit>

#include "ProductFixture.h"
#include "platform/Spread.h"
#include "products/ProductRegister.h"
#include "products/StockCorrection.h"
#include "products/StockCorrectionWindow.h"
#include "support/FixedClock.h"
#include "support/Quantities.h"
#include "support/TableDump.h"

using namespace pel;
using namespace pel::products;
using pel::test::SpreadDriver;

namespace {

const QString kChanged = QStringLiteral("다른 곳에서 자료가 변경되었습니다. 자료를 다시 확인하세요.");

class ProductRowsAsShown : public test::ProductDb {
protected:
    void SetUp() override {
        test::ProductDb::SetUp();
        if (HasFatalFailure()) return;
        addClass("00001", "찌개류");
        addProduct("000001", "김치찌개", "00001", 0, 0);
        addProduct("000002", "된장찌개", "00001", 0, 0);
        ASSERT_TRUE(other.open(appState().gDBBasicFile));
    }
    void TearDown() override {
        other.close();
        test::ProductDb::TearDown();
    }
    // Station B deletes 된장찌개 (000002) and, when replace, registers 순두부찌개, who gets 000002.
    void goneElsewhere(bool replace) {
        ASSERT_TRUE(DeleteProduct(other, loaded("000002", other)).ok());
        if (!replace) return;
        ProductFields f;
        f.name = "순두부찌개";
        f.sortOrd = 1;
        const Result<QString> added = InsertProduct(other, f, {"00001", "찌개류"}, QString());
        ASSERT_TRUE(added.ok());
        ASSERT_EQ(*added, "000002");
    }
    sql::Database other;  // the other station
};

template <class T>
std::optional<Refusal> refusalOf(const Result<T>& r) {
    return r.refused() ? std::optional(r.refusal().reason) : std::nullopt;
}

}  // namespace

// A change given the product as station A loaded it is refused with nothing written once the code
// holds nobody or another product; the product as stored takes it, whatever its stock.
TEST_F(ProductRowsAsShown, AChangeGoesOnlyWithTheProductLoaded) {
    const std::optional<ProductRecord> shown = *ReadProduct(gDBBasic, "000002");
    ASSERT_TRUE(shown);
    ProductFields edited = shown->f;
    edited.bigo = "매운맛";
    ASSERT_NO_FATAL_FAILURE(goneElsewhere(false));
    EXPECT_EQ(refusalOf(ModifyProduct(gDBBasic, *shown, edited, QString())), Refusal::ProductGone);
    ProductFields f;
    f.name = "순두부찌개";
    f.sortOrd = 1;
    ASSERT_EQ(*InsertProduct(other, f, {"00001", "찌개류"}, QString()), "000002");
    const QStringList before = test::Dump(gDBBasic);
    EXPECT_EQ(refusalOf(ModifyProduct(gDBBasic, *shown, edited, QString())), Refusal::Changed);
    EXPECT_EQ(test::Dump(gDBBasic), before);

    ASSERT_TRUE(other.exec("UPDATE Product SET NowStock = 7 WHERE Code = '000002'"));  // sold or bought meanwhile
    const std::optional<ProductRecord> now = *ReadProduct(gDBBasic, "000002");
    ProductFields again = now->f;
    again.bigo = "순한맛";
    EXPECT_EQ(refusalOf(ModifyProduct(gDBBasic, *now, again, QString())), std::nullopt);
    EXPECT_EQ(value("SELECT PName || '|' || Bigo FROM Product WHERE Code = '000002'").toString(), "순두부찌개|순한맛");
}

// The list shows 된장찌개 (000002); station B deletes it, with nothing in its place or with
// 순두부찌개 registered under its code. Picking its row loads nothing, 수정 of it loaded before
// writes nothing: each says so, the list reloads and no product stays loaded.
TEST_F(ProductRowsAsShown, TheRegisterRefusesAProductGoneFromTheList) {
    const QString notFound = QStringLiteral("상품코드[000002]에 해당하는 자료를 찾을 수 없습니다.");
    const QString modifyNotFound = QStringLiteral("수정할 상품을 찾을 수 없습니다. 목록을 다시 조회하세요.");
    struct Case {
        const char* what;
        bool loadedFirst;  // picked before station B's change, then 수정
        bool replaced;     // 순두부찌개 registered under the code
        QString told;
    };
    const Case cases[] = {
        {"a product deleted, picked", false, false, notFound},
        {"a product replaced, picked", false, true, kChanged},
        {"a product loaded, deleted, 수정", true, false, modifyNotFound},
        {"a product loaded, replaced, 수정", true, true, kChanged},
    };
    ProductRegisterWindow f(gDBBasic);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(gDBBasic.exec("DELETE FROM Product WHERE Code = '000002'"));
        addProduct("000002", "된장찌개", "00001", 0, 0);
        openOnFirstClass(f);
        ASSERT_EQ(f.grdList->GetText(ProductRegisterWindow::lCode, 2), "000002");
        if (c.loadedFirst) {
            SpreadDriver(*f.grdList).clickCell(ProductRegisterWindow::lName, 2);
            SpreadDriver::flush();
            ASSERT_EQ(f.txtCode->text(), "000002");
        }
        ASSERT_NO_FATAL_FAILURE(goneElsewhere(c.replaced));
        const QStringList before = test::Dump(gDBBasic);
        prompts.clear();
        if (c.loadedFirst) {
            f.txtinput[ProductRegisterWindow::BoxBigo]->setText("매운맛");
            f.btnModify_Click();
        } else {
            SpreadDriver(*f.grdList).clickCell(ProductRegisterWindow::lName, 2);
        }
        SpreadDriver::flush();
        EXPECT_EQ(prompts.texts(), QStringList{c.told});
        EXPECT_EQ(test::Dump(gDBBasic), before);
        // Reloaded: the list shows what is stored, and nothing is loaded to change or delete.
        EXPECT_EQ(f.grdList->GetText(ProductRegisterWindow::lName, 2), c.replaced ? "순두부찌개" : "");
        EXPECT_TRUE(f.txtCode->text().isEmpty());
        EXPECT_FALSE(f.btnDelete->isEnabled());
    }
}

// A count typed on the stock correction's row of 된장찌개 is of 된장찌개: once station B has
// deleted it and registered 순두부찌개 under its code, the count is refused with the sentence, nothing
// is written, and the list reloads; with nothing under the code, the product is not found.
TEST_F(ProductRowsAsShown, TheStockCorrectionCountsOnlyTheProductShown) {
    test::FixedClock day(QDate(2026, 4, 1));
    EXPECT_EQ(refusalOf(SetCountedStock(gDBBasic, {"000002", "김치찌개"}, test::Qty("5"), QDate(2026, 4, 1))),
              Refusal::Changed);
    StockCorrectionWindow f(gDBBasic);
    f.show();
    SpreadDriver::flush();
    Spread& g = *f.spList;
    ASSERT_EQ(g.GetText(2, 2), "000002");
    ASSERT_NO_FATAL_FAILURE(goneElsewhere(true));
    const QStringList before = test::Dump(gDBBasic);
    prompts.clear();
    SpreadDriver(g).editCell(6, 2, "5");
    SpreadDriver::flush();
    EXPECT_EQ(prompts.texts(), QStringList{kChanged});
    EXPECT_EQ(test::Dump(gDBBasic), before);
    EXPECT_EQ(g.GetText(4, 2), "순두부찌개");  // reloaded
    EXPECT_EQ(g.GetText(6, 2), "0");
    // The count of the product as now shown is taken.
    SpreadDriver(g).editCell(6, 2, "5");
    SpreadDriver::flush();
    EXPECT_EQ(value("SELECT NowStock FROM Product WHERE Code = '000002'").toDouble(), 5);
}

// The repro at the window: A loads 된장찌개 with its barcode 8805555; B gives it 8806666 and presses
// 수정. A types 냉장 in 비고 and presses 수정: refused with the sentence, nothing written (the barcode
// stays 8806666, so the new label goes on scanning and the old one does not), the list reloads and
// nothing stays loaded. The display order moves with other products' orders: with it changed at B
// instead, A's 수정 goes through with 냉장, the order B gave stands and the box shows it.
TEST_F(ProductRowsAsShown, TheRegistersChangeLeavesWhatAnotherStationChanged) {
    ASSERT_TRUE(gDBBasic.exec("INSERT INTO BarCode (Code, PCode) VALUES ('8805555', '000002')"));
    ProductRegisterWindow f(gDBBasic);
    openOnFirstClass(f);
    const auto pickSoybeanStew = [&f] {
        ASSERT_EQ(f.grdList->GetText(ProductRegisterWindow::lName, 2), "된장찌개");
        SpreadDriver(*f.grdList).clickCell(ProductRegisterWindow::lName, 2);
        SpreadDriver::flush();
        ASSERT_EQ(f.txtCode->text(), "000002");
    };
    // B's 수정 of its own, as its register loaded the product.
    const auto changedElsewhere = [this](const QString& barcode, long sortOrd) {
        const ProductRecord p = loaded("000002", other);
        ProductFields changed = p.f;
        changed.sortOrd = sortOrd;
        ASSERT_TRUE(ModifyProduct(other, p, changed, barcode).ok());
    };

    ASSERT_NO_FATAL_FAILURE(pickSoybeanStew());
    ASSERT_EQ(f.txtinput[ProductRegisterWindow::BoxBarcode]->text(), "8805555");
    ASSERT_NO_FATAL_FAILURE(changedElsewhere("8806666", 1));
    const QStringList before = test::Dump(gDBBasic);
    prompts.clear();
    f.txtinput[ProductRegisterWindow::BoxBigo]->setText("냉장");
    f.btnModify_Click();
    SpreadDriver::flush();
    EXPECT_EQ(prompts.texts(), QStringList{kChanged});
    EXPECT_EQ(prompts.last().caption, "상품수정 오류");
    EXPECT_EQ(test::Dump(gDBBasic), before);
    EXPECT_EQ(test::Rows(gDBBasic, "SELECT Code, PCode FROM BarCode"), QStringList{"8806666|000002"});
    EXPECT_TRUE(f.txtCode->text().isEmpty());
    EXPECT_FALSE(f.btnModify->isEnabled());

    // Loaded again (8806666 now), the display order changed at B: A's 비고 goes, B's order stays.
    ASSERT_NO_FATAL_FAILURE(pickSoybeanStew());
    ASSERT_EQ(f.txtinput[ProductRegisterWindow::BoxBarcode]->text(), "8806666");
    ASSERT_EQ(f.txtinput[ProductRegisterWindow::BoxSort]->text(), "1");
    ASSERT_NO_FATAL_FAILURE(changedElsewhere(QString(), 5));
    prompts.clear();
    f.txtinput[ProductRegisterWindow::BoxBigo]->setText("냉장");
    f.btnModify_Click();
    SpreadDriver::flush();
    EXPECT_EQ(prompts.texts(), QStringList{});
    EXPECT_EQ(test::Rows(gDBBasic, "SELECT Bigo, SortOrd FROM Product WHERE Code = '000002'"), QStringList{"냉장|5"});
    EXPECT_EQ(test::Rows(gDBBasic, "SELECT Code, PCode FROM BarCode"), QStringList{"8806666|000002"});
    EXPECT_EQ(f.txtinput[ProductRegisterWindow::BoxSort]->text(), "5");
    // What the window now holds is what its next 수정 checks: it goes through too.
    f.txtinput[ProductRegisterWindow::BoxBigo]->setText("냉동");
    f.btnModify_Click();
    SpreadDriver::flush();
    EXPECT_EQ(prompts.texts(), QStringList{});
    EXPECT_EQ(test::Rows(gDBBasic, "SELECT Bigo, SortOrd FROM Product WHERE Code = '000002'"), QStringList{"냉동|5"});
}
