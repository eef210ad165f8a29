#include "products/ProductScreens.h"

#include <algorithm>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "common/FormHelpers.h"
#include "products/FrmEditStock.h"
#include "products/FrmEditStockList.h"
#include "products/FrmListStock.h"
#include "products/FrmProduct.h"
#include "products/FrmProductSearch.h"
#include "products/LookupDriver.h"
#include "shell/ScreenRegistry.h"

namespace pel {

namespace {
// One window of each kind: opening it again brings the loaded one forward. place runs once, when
// the window is first shown.
template <typename Form, typename Place>
Form* present(QPointer<Form>& slot, Place place) {
    const bool fresh = !slot;
    if (fresh) slot = new Form();
    showChild(slot.data());
    if (fresh) place(slot.data());
    return slot.data();
}

void centred(QWidget* w) { CenterForm(w, true); }
}  // namespace

void RegisterProductScreens() {
    static QPointer<FrmProduct> product;
    static QPointer<FrmEditStock> editStock;
    static QPointer<FrmEditStockList> editStockList;
    static QPointer<FrmListStock> listStock;

    registerScreen(QStringLiteral("FrmProduct"), [] {
        FrmProduct* f = present(product, [](QWidget* w) {
            // Its fixed place in the main window: top edge, a little in from the left.
            QWidget* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget()) ? w->parentWidget() : w;
            if (frame == w) return;
            int x = TwipsToPixelsX(1000);
            // On a narrow counter screen it moves left rather than run off the area's right edge.
            if (auto* sub = qobject_cast<QMdiSubWindow*>(frame); sub->mdiArea() && sub->mdiArea()->isVisible())
                x = std::max(0, std::min(x, sub->mdiArea()->viewport()->width() - frame->width()));
            frame->move(x, 0);
        });
        f->InitForm();
    });
    registerScreen(QStringLiteral("FrmEditStock"), [] { present(editStock, centred); });
    registerScreen(QStringLiteral("FrmEditStockList"), [] { present(editStockList, centred); });
    registerScreen(QStringLiteral("FrmListStock"), [] { present(listStock, centred); });

    setLookupFactory(LookupKind::Product, [] {
        return std::unique_ptr<LookupDialog>(std::make_unique<FrmProductSearch>(QApplication::activeWindow()));
    });
}

}  // namespace pel
