// Faults found by using the product screens as an owner would.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "ProductFixture.h"
#include "platform/Spread.h"
#include "products/FrmProduct.h"
#include "support/SpreadDriver.h"

using namespace pel;
using pel::test::ProductDb;
using pel::test::SpreadDriver;

namespace {
class OwnerUse : public ProductDb {};
}  // namespace

// Typing a thousands separator oneself, key by key, must not throw away the digits before it.
TEST_F(OwnerUse, PriceTypedWithItsOwnSeparatorsIsStoredWhole) {
    addClass("00001", "찌개류");
    FrmProduct f;
    f.show();
    f.InitForm();
    SpreadDriver(*f.grdClassList).clickCell(2, 1);
    SpreadDriver::flush();
    f.btnNew->click();
    f.txtinput[FrmProduct::BoxBarcode]->setText("880123");
    f.txtinput[FrmProduct::BoxName]->setFocus();
    f.txtinput[FrmProduct::BoxName]->insert(QStringLiteral("김치찌개"));
    struct Case { FrmProduct::Box box; const char* typed; double stored; };
    const Case cases[] = {{FrmProduct::BoxSale, "12,000", 12000},
                          {FrmProduct::BoxBuy, "-1,500.5", -1500.5},
                          {FrmProduct::BoxBase, "1,234,567", 1234567}};
    for (const Case& c : cases) {
        f.txtinput[c.box]->setFocus();  // the box selects its "0"; typing replaces it
        SpreadDriver::flush();
        QTest::keyClicks(f.txtinput[c.box], QString::fromLatin1(c.typed));
    }
    f.txtinput[FrmProduct::BoxName]->setFocus();
    f.btnSave->click();
    SpreadDriver::flush();
    EXPECT_EQ(value("SELECT SalePrice FROM Product").toDouble(), 12000);
    EXPECT_EQ(value("SELECT BuyPrice FROM Product").toDouble(), -1500.5);
    EXPECT_EQ(value("SELECT BaseStock FROM Product").toDouble(), 1234567);
}
