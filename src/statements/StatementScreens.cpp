#include "statements/StatementScreens.h"

#include <QPointer>

#include "common/FormHelpers.h"
#include "shell/ScreenRegistry.h"
#include "statements/BalanceListWindow.h"
#include "statements/DataCheckWindow.h"
#include "statements/LedgerWindow.h"
#include "statements/PeriodListWindow.h"

namespace pel {

namespace {
// One window of each kind: opening it again brings the loaded one forward.
template <typename Form>
void present(QPointer<Form>& slot) {
    const bool fresh = !slot;
    if (fresh) slot = new Form();
    showChild(slot.data());
    if (fresh) CenterForm(slot.data(), true);
}

template <typename Form>
void registerChild() {
    static QPointer<Form> slot;
    registerScreen(QString::fromLatin1(Form::kFormName), [] { present(slot); });
}
}  // namespace

void RegisterStatementScreens() {
    registerChild<CustomerLedgerWindow>();
    registerChild<SupplierLedgerWindow>();
    registerChild<CustomerBalanceWindow>();
    registerChild<SupplierBalanceWindow>();
    registerChild<CollectionListWindow>();
    registerChild<SalesListWindow>();

    // A window of its own; it checks by itself when it is first activated.
    static QPointer<DataCheckWindow> verify;
    registerScreen(QString::fromLatin1(DataCheckWindow::kFormName), [] {
        const bool fresh = !verify;
        if (fresh) verify = new DataCheckWindow();
        verify->show();
        if (fresh) CenterForm(verify.data(), true);
        verify->raise();
        verify->activateWindow();
    });
}

}  // namespace pel
