#include "products/ProductScreens.h"

#include <algorithm>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "common/FormHelpers.h"
#include "db/DbHandles.h"
#include "products/StockCorrectionWindow.h"
#include "products/StockCorrectionHistoryWindow.h"
#include "products/PeriodStockWindow.h"
#include "products/ProductRegisterWindow.h"
#include "products/ProductSearchDialog.h"
#include "common/LookupDriver.h"
#include "shell/ScreenRegistry.h"

namespace pel {

namespace {
// One window of each kind: opening it again brings the loaded one forward. place runs once, when
// the window is first shown.
template <typename Form, typename Place, typename... Args>
Form* present(QPointer<Form>& slot, Place place, Args&... args) {
    const bool fresh = !slot;
    if (fresh) slot = new Form(args...);
    showChild(slot.data());
    if (fresh) place(slot.data());
    return slot.data();
}

void centred(QWidget* w) { CenterForm(w, true); }
}  // namespace

void RegisterProductScreens() {
    static QPointer<ProductRegisterWindow> product;
    static QPointer<StockCorrectionWindow> editStock;
    static QPointer<StockCorrectionHistoryWindow> editStockList;
    static QPointer<PeriodStockWindow> listStock;

    registerScreen(QString::fromLatin1(ProductRegisterWindow::kFormName), [] {
        ProductRegisterWindow* f = present(product, [](QWidget* w) {
            // Its fixed place in the main window: top edge, a little in from the left.
            QWidget* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget()) ? w->parentWidget() : w;
            if (frame == w) return;
            int x = TwipsToPixelsX(1000);
            // On a narrow counter screen it moves left rather than run off the area's right edge.
            if (auto* sub = qobject_cast<QMdiSubWindow*>(frame); sub->mdiArea() && sub->mdiArea()->isVisible())
                x = std::max(0, std::min(x, sub->mdiArea()->viewport()->width() - frame->width()));
            frame->move(x, 0);
        }, gDBBasic);
        f->InitForm();
    });
    registerScreen(QString::fromLatin1(StockCorrectionWindow::kFormName), [] { present(editStock, centred, gDBBasic); });
    registerScreen(QString::fromLatin1(StockCorrectionHistoryWindow::kFormName), [] { present(editStockList, centred, gDBBasic); });
    registerScreen(QString::fromLatin1(PeriodStockWindow::kFormName), [] { present(listStock, centred, gDBBasic, gDBReport); });

    setLookupFactory(LookupKind::Product, [] {
        return std::unique_ptr<LookupDialog>(std::make_unique<ProductSearchDialog>(gDBBasic, QApplication::activeWindow()));
    });
}

}  // namespace pel
