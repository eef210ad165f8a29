/*
 * Registers three screens by name in the screen registry, so menus can open them; the shop-record
 * opener passes gDBBasic and the current main window, which may be null.
 */
#include "shell/MiscScreens.h"

#include "db/DbHandles.h"
#include "shell/DbFolder.h"
#include "shell/MainWindow.h"
#include "shell/ShopRecordDialog.h"
#include "shell/Links.h"
#include "shell/ScreenRegistry.h"

namespace pel {

void RegisterMiscScreens() {
    registerScreen(QString::fromLatin1(ShopRecordDialog::kFormName), [] { ShowShopRecordDialog(gDBBasic, MainWindow::current()); });
    registerScreen(QString::fromLatin1(DataFolderWindow::kFormName), [] { ShowDbFolderWindow(); });
    // fromUtf8 rather than fromLatin1, because this form name holds Hangul characters that Latin-1
    // cannot carry.
    registerScreen(QString::fromUtf8(HelpWindow::kFormName), [] { ShowHelpWindow(); });
}

}  // namespace pel
