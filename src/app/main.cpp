// The program. Start-up runs before the event loop; a start-up that does not reach the main window
// ends here with its exit status (quitting before exec() would do nothing).
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>

#include "common/FormHelpers.h"
#include "credit/CreditScreens.h"
#include "db/DbHandles.h"
#include "platform/ModalRunner.h"
#include "payment/PaymentScreens.h"
#include "printing/PrintingScreens.h"
#include "products/ProductScreens.h"
#include "settlement/SettlementScreens.h"
#include "purchase/PurchaseScreens.h"
#include "statements/StatementScreens.h"
#include "suppliers/SupplierScreens.h"
#include "reservations/ReservationScreens.h"
#include "shell/LoginDialog.h"
#include "shell/MainWindow.h"
#include "shell/StartOfDayDialog.h"
#include "shell/MiscScreens.h"
#include "shell/Startup.h"
#include "tables/TableScreens.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);

    // Qt's own texts (the edit boxes' context menu, the folder dialog) in Korean like the rest.
    QTranslator qtKorean;
    if (qtKorean.load(QLocale(QLocale::Korean, QLocale::SouthKorea), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtKorean);

    // Worked from the keyboard: Enter on a focused button presses it, in every window.
    pel::InstallEnterPressesButtons();

    // Each subsystem's screens, so that the main window's items for them are enabled.
    pel::RegisterMiscScreens();
    pel::RegisterProductScreens();
    pel::RegisterTableScreens();
    pel::RegisterReservationScreens();
    pel::RegisterSettlementScreens();
    pel::RegisterPaymentScreens();
    pel::RegisterStatementScreens();
    pel::RegisterSupplierScreens();
    pel::RegisterCreditScreens();
    pel::RegisterPurchaseScreens();
    pel::RegisterPrintingScreens();

    // The main window's load event: title, background, store-name panel and caption are set in its
    // constructor; it stays hidden until start-up shows it.
    pel::MainWindow w;
    w.move(0, 0);

    pel::StartupHooks hooks = pel::DefaultStartupHooks();
    hooks.login = [] { return pel::RunLogin(gDBBasic, nullptr); };
    hooks.unloadMainWindow = [&w] { w.close(); };  // still hidden: closes without the backup prompt
    hooks.showMainWindow = [&w] {
        // Fill the screen also where no window manager handles "maximised".
        if (QScreen* s = w.screen()) w.setGeometry(s->availableGeometry());
        w.showMaximized();
    };
    hooks.startOfDay = [&w] {
        pel::StartOfDayDialog dlg(gDBBasic, gDBCredit, &w);
        pel::runModal(dlg);
    };

    const pel::StartResult r = pel::StartApplication(hooks);
    if (r != pel::StartResult::Started) return pel::StartupExitStatus(r);

    w.afterStart();  // date pane and the store name on the pole display
    return app.exec();
}
