#include "purchase/PurchaseScreens.h"

#include <QPointer>

#include "common/FormHelpers.h"
#include "db/DbHandles.h"
#include "purchase/PaymentListWindow.h"
#include "purchase/PurchaseBookWindow.h"
#include "shell/ScreenRegistry.h"

namespace pel {

void RegisterPurchaseScreens() {
    static QPointer<purchase::PurchaseBookWindow> book;
    static QPointer<purchase::PaymentListWindow> payments;

    registerScreen(QString::fromLatin1(purchase::PurchaseBookWindow::kFormName), [] {
        const bool fresh = !book;
        if (fresh) book = new purchase::PurchaseBookWindow(gDBBasic);
        showChild(book.data());
        if (fresh) CenterForm(book.data(), true);
    });
    // A window of its own, modeless from the menu; the payment dialog opens other instances modally.
    registerScreen(QString::fromLatin1(purchase::PaymentListWindow::kFormName), [] {
        const bool fresh = !payments;
        if (fresh) {
            payments = new purchase::PaymentListWindow(gDBBasic);
            payments->setAttribute(Qt::WA_DeleteOnClose);
            CenterForm(payments.data(), true);
        }
        ShowAndFocus(payments.data());
    });
}

}  // namespace pel
