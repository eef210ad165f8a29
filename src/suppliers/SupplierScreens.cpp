/*
 * Registers the supplier screens with the shell: the register window under its form name, a
 * factory that builds SupplierSearchDialog for supplier lookups, and an entry action that adds a
 * supplier through SupplierEntryDialog.
 */
#include "suppliers/SupplierScreens.h"

#include <QApplication>
#include <QPointer>

#include "common/FormHelpers.h"
#include "db/DbHandles.h"
#include "common/LookupDriver.h"
#include "shell/ScreenRegistry.h"
#include "suppliers/SupplierEntryDialog.h"
#include "suppliers/SupplierRegisterWindow.h"
#include "suppliers/SupplierSearchDialog.h"

namespace pel {

void RegisterSupplierScreens() {
    // A QPointer goes null once the window is deleted, so the next open builds a fresh one.
    static QPointer<SupplierRegisterWindow> registerWindow;
    registerScreen(QString::fromLatin1(SupplierRegisterWindow::kFormName), [] {
        // One register: opening it again brings the loaded one forward.
        const bool fresh = !registerWindow;
        if (fresh) registerWindow = new SupplierRegisterWindow(gDBBasic);
        showChild(registerWindow.data());
        // Only a newly built window is centred; one brought forward keeps its place.
        if (fresh) CenterForm(registerWindow.data(), true);
    });

    setLookupFactory(LookupKind::Supplier, [] {
        return std::unique_ptr<LookupDialog>(std::make_unique<SupplierSearchDialog>(gDBBasic, QApplication::activeWindow()));
    });
    setEntryAction(LookupKind::Supplier, [](const QString& text, QString& code, QString& name) {
        SupplierEntryDialog d(gDBBasic, QApplication::activeWindow());
        d.setMode(SupplierEntryDialog::kAdd);
        d.setDefaultName(text);
        d.showModal();
        code = d.CCode();
        name = d.cName();
        // The text typed in the code box becomes the default name. True only when the dialog
        // produced a code; code and name are passed back through the references.
        return !code.isEmpty();
    });
}

}  // namespace pel
