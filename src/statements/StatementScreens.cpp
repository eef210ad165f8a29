#include "statements/StatementScreens.h"

#include <QPointer>

#include "common/FormHelpers.h"
#include "db/DbHandles.h"
#include "shell/ScreenRegistry.h"
#include "statements/BalanceListWindow.h"
#include "statements/DataCheckWindow.h"
#include "statements/LedgerWindow.h"
#include "statements/PeriodListWindow.h"

namespace pel {

namespace {
// The program's connections, which the statements screens work on.
statements::Connections programConnections() { return {gDBBasic, gDBCredit, gDBReport}; }

// One window of each kind: opening it again brings the loaded one forward. make builds a new one.
template <typename Form, typename Make>
void registerChild(Make make) {
    static QPointer<Form> slot;
    registerScreen(QString::fromLatin1(Form::kFormName), [make] {
        const bool fresh = !slot;
        if (fresh) slot = make();
        showChild(slot.data());
        if (fresh) CenterForm(slot.data(), true);
    });
}
template <typename Form>
void registerConnectionsChild() {
    registerChild<Form>([] { return new Form(programConnections()); });
}
template <typename Form>
void registerMainBookChild() {
    registerChild<Form>([] { return new Form(gDBBasic); });
}
}  // namespace

void RegisterStatementScreens() {
    registerConnectionsChild<CustomerLedgerWindow>();
    registerConnectionsChild<SupplierLedgerWindow>();
    registerConnectionsChild<CustomerBalanceWindow>();
    registerConnectionsChild<SupplierBalanceWindow>();
    registerMainBookChild<CollectionListWindow>();
    registerMainBookChild<SalesListWindow>();

    // A window of its own; it checks by itself when it is first activated. It is placed before it
    // is shown: moved once shown, it would reach its place only when the window manager answers,
    // and a run starting before that would centre its box on where the window was first put.
    static QPointer<DataCheckWindow> verify;
    registerScreen(QString::fromLatin1(DataCheckWindow::kFormName), [] {
        const bool fresh = !verify;
        if (fresh) {
            verify = new DataCheckWindow(programConnections());
            CenterForm(verify.data(), true);
        }
        verify->show();
        verify->raise();
        verify->activateWindow();
    });
}

}  // namespace pel
