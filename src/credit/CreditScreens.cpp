/*
 * Wires the credit module into the shell. RegisterCreditScreens binds each credit form name to an
 * opener that keeps at most one live window of each kind. It also installs the customer picker and
 * the add-customer entry action for customer lookups, and hands the payment side its credit
 * booking and credit dialog functions. Each window slot is a function-local static QPointer shared
 * by every call of its opener.
 */
#include "credit/CreditScreens.h"

#include <QApplication>
#include <QPointer>

#include "common/FormHelpers.h"
#include "credit/CreditBookWindow.h"
#include "credit/CreditHandOff.h"
#include "credit/CreditSaleDialog.h"
#include "credit/CustomerScreens.h"
#include "credit/ReceiptScreens.h"
#include "db/DbHandles.h"
#include "payment/CounterSeams.h"
#include "platform/ModalRunner.h"
#include "common/LookupDriver.h"
#include "shell/ScreenRegistry.h"

namespace pel {

namespace {
// One window of each kind: opening it again brings the loaded one forward.
// child: inside the main window's work area; otherwise an ordinary window of its own.
template <typename Form>
void present(QPointer<Form>& slot, bool child = true) {
    // QPointer turns null once its window is destroyed (the register deletes itself on close), so
    // a closed window is built anew rather than reused.
    const bool fresh = !slot;
    if (fresh) slot = new Form(gDBCredit);
    if (child) {
        showChild(slot.data());
        // Only a freshly built window is centred, so a reused one stays where the user left it.
        if (fresh) CenterForm(slot.data(), true);
        return;
    }
    if (fresh) CenterForm(slot.data(), true);
    ShowAndFocus(slot.data());
}
}  // namespace

void RegisterCreditScreens() {
    // Static storage lets these capture-less lambdas reach the same slot on every call; each slot
    // outlives the function.
    static QPointer<credit::CustomerRegisterWindow> clients;
    static QPointer<credit::CreditBookWindow> book;
    static QPointer<credit::ReceiptListWindow> receipts;
    registerScreen(QString::fromLatin1(credit::CustomerRegisterWindow::kFormName), [] { present(clients); });
    registerScreen(QString::fromLatin1(credit::CreditBookWindow::kFormName), [] { present(book); });
    // The receipt list is the one screen opened as a window of its own rather than inside the work
    // area.
    registerScreen(QString::fromLatin1(credit::ReceiptListWindow::kFormName), [] { present(receipts, false); });

    setLookupFactory(LookupKind::Customer, [] {
        return std::unique_ptr<LookupDialog>(std::make_unique<credit::CustomerPicker>(gDBCredit, ownerWindow()));
    });
    setEntryAction(LookupKind::Customer, [](const QString& text, QString& code, QString& name) {
        return credit::AddCustomerFromBox(gDBCredit, text, code, name);
    });

    payment::SetCreditBooker(&credit::BookPendingCredit);
    payment::SetCreditDialog(&credit::OpenCreditForPayment);
}

}  // namespace pel
