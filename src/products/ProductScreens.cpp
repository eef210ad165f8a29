#include "products/ProductScreens.h"

#include <QPointer>

#include "products/FrmEditStock.h"
#include "products/FrmEditStockList.h"
#include "products/FrmListStock.h"
#include "products/FrmProduct.h"
#include "products/FrmProductSearch.h"
#include "products/LookupDriver.h"
#include "shell/ScreenRegistry.h"

namespace pel {

namespace {
// One window of each kind: opening it again brings the loaded one forward.
template <typename Form>
Form* loadOnce(QPointer<Form>& slot) {
    if (!slot) slot = new Form();
    return slot.data();
}
}  // namespace

void RegisterProductScreens() {
    static QPointer<FrmProduct> product;
    static QPointer<FrmEditStock> editStock;
    static QPointer<FrmEditStockList> editStockList;
    static QPointer<FrmListStock> listStock;

    registerScreen(QStringLiteral("FrmProduct"), [] {
        FrmProduct* f = loadOnce(product);
        showChild(f);
        f->InitForm();
    });
    registerScreen(QStringLiteral("FrmEditStock"), [] { showChild(loadOnce(editStock)); });
    registerScreen(QStringLiteral("FrmEditStockList"), [] { showChild(loadOnce(editStockList)); });
    registerScreen(QStringLiteral("FrmListStock"), [] { showChild(loadOnce(listStock)); });

    setLookupFactory(LookupKind::Product, [] { return std::unique_ptr<LookupDialog>(std::make_unique<FrmProductSearch>()); });
}

}  // namespace pel
