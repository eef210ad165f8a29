// Faults found in review: each case failed before its mend.
#include "ProductFixture.h"
#include "products/ProductRegister.h"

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
    ASSERT_EQ(InsertProduct(gDBBasic, named("김치찌개"), "00001", "880100"), "000001");
    prompts.clear();

    EXPECT_FALSE(InsertProduct(gDBBasic, named("된장찌개"), "00001", "880100").has_value());
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().text, "존재하는 바코드입니다.  ");
    EXPECT_EQ(prompts.last().caption, "바코드입력오류");
    EXPECT_EQ(value("SELECT count(*) FROM Product").toInt(), 1);
    EXPECT_EQ(value("SELECT count(*) FROM BarCode WHERE Code = '880100'").toInt(), 1);
    EXPECT_EQ(value("SELECT PCode FROM BarCode WHERE Code = '880100'").toString(), "000001");

    // A free barcode still goes through.
    EXPECT_EQ(InsertProduct(gDBBasic, named("된장찌개"), "00001", "880200"), "000002");
    EXPECT_EQ(BarcodeOfProduct(gDBBasic, "000002"), "880200");
}
