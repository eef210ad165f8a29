// Faults found in review: each case failed before its mend.
#include <QDate>

#include "ProductFixture.h"
#include "products/ProductMessages.h"
#include "products/ProductRegister.h"
#include "products/StockCorrection.h"
#include "support/LockProbe.h"

using namespace pel;
using namespace pel::products;
using pel::test::ProductDb;

namespace {
class InsertGuards : public ProductDb {
protected:
    void SetUp() override {
        ProductDb::SetUp();
        addClass("00001", "찌개류");
    }
    static ProductFields named(const QString& name) {
        ProductFields f;
        f.name = name;
        f.sortOrd = 1;
        return f;
    }
};
}  // namespace

// A barcode taken by another station after the screen checked it: the insert is refused with the
// screen's own message, and no product or second barcode row is written.
TEST_F(InsertGuards, NewProductNeverTakesABarcodeAlreadyInUse) {
    ASSERT_EQ(*InsertProduct(gDBBasic, named("김치찌개"), "00001", "880100"), "000001");
    prompts.clear();

    EXPECT_FALSE(ShowResult(ProductAction::SaveProduct, InsertProduct(gDBBasic, named("된장찌개"), "00001", "880100")));
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().text, "존재하는 바코드입니다.  ");
    EXPECT_EQ(prompts.last().caption, "바코드입력오류");
    EXPECT_EQ(value("SELECT count(*) FROM Product").toInt(), 1);
    EXPECT_EQ(value("SELECT count(*) FROM BarCode WHERE Code = '880100'").toInt(), 1);
    EXPECT_EQ(value("SELECT PCode FROM BarCode WHERE Code = '880100'").toString(), "000001");

    // A free barcode still goes through.
    EXPECT_EQ(*InsertProduct(gDBBasic, named("된장찌개"), "00001", "880200"), "000002");
    EXPECT_EQ(*BarcodeOfProduct(gDBBasic, "000002"), "880200");
}

namespace {
using test::LockProbe;
}  // namespace

// A refusal box left open must not hold the write lock: the other stations' orders and sales
// would fail with "database is locked" for as long as it stays on screen.
TEST_F(InsertGuards, NoRefusalBoxHoldsTheWriteLock) {
    addClass("00002", "주류");
    addProduct("000001", "김치찌개", "00001", 10, 10);
    addProduct("000002", "된장찌개", "00002", 10, 10);
    ASSERT_TRUE(gDBBasic.exec("INSERT INTO BarCode (Code, PCode) VALUES ('111', '000001')"));
    addOpenLine(3, "000001", 1);

    LockProbe probe(appState().gDBBasicFile);
    EXPECT_FALSE(ShowResult(ProductAction::SaveProduct, InsertProduct(gDBBasic, named("새 상품"), "00001", "111")));
    EXPECT_FALSE(ShowResult(ProductAction::ModifyProduct, ModifyProduct(gDBBasic, "000002", named("된장찌개"), "111", -1)));
    EXPECT_FALSE(
        ShowResult(ProductAction::ModifyProduct, ModifyProduct(gDBBasic, "000009", named("없는 상품"), QString(), -1)));
    EXPECT_FALSE(ShowResult(ProductAction::DeleteProduct, DeleteProduct(gDBBasic, "000001")));
    EXPECT_FALSE(ShowResult(ProductAction::DeleteClass, DeleteClass(gDBBasic, "00001")));
    EXPECT_FALSE(ShowResult(ProductAction::CorrectStock, RecordEditCol(gDBBasic, "000009", 5, QDate(2026, 3, 14))));
    ASSERT_EQ(probe.boxes.size(), 6);
    for (int i = 0; i < probe.boxes.size(); ++i) EXPECT_FALSE(probe.locked[i]) << probe.boxes[i].toStdString();
}
