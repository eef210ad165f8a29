// The program: start-up runs before the event loop; a start-up that does not reach the main window
// ends here with its exit status, since quitting before exec() would do nothing.
#include <QApplication>
#include <QMainWindow>

#include "common/AppState.h"
#include "common/CustomerDisplay.h"
#include "db/Dao.h"
#include "db/DbHandles.h"
#include "db/ReportDb.h"
#include "shell/Startup.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    pel::AppState& s = pel::appState();
    s.gAppTitle = pel::kProgramTitle;

    // Stands in for the main window until it is built: the caption, at the top-left, maximised.
    QMainWindow w;
    w.setWindowTitle(pel::MainWindowCaption());
    w.move(0, 0);

    pel::StartupHooks hooks = pel::DefaultStartupHooks();
    hooks.login = [] {
        // No login window yet: the shop record still gives the store name, and the user passes.
        pel::ReadStoreName();
        pel::appState().gPassOK = true;
    };
    hooks.unloadMainWindow = [&w] { w.close(); };
    hooks.showMainWindow = [&w] { w.showMaximized(); };

    const pel::StartResult r = pel::StartApplication(hooks);
    if (r != pel::StartResult::Started) return pel::StartupExitStatus(r);

    // The pole display greets with the store name.
    pel::ShowCustomerDisplay(s.gStoreName, QString(), QString(), QString(), true, false);

    const int rc = app.exec();
    pel::CloseObject(gDBBasic);
    pel::CloseObject(gDBCredit);
    pel::CloseRPTFile();
    return rc;
}
