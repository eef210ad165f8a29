#include "shell/MiscScreens.h"

#include "shell/DbFolder.h"
#include "shell/FrmMain.h"
#include "shell/FrmTrader.h"
#include "shell/Links.h"
#include "shell/ScreenRegistry.h"

namespace pel {

void RegisterMiscScreens() {
    registerScreen(QStringLiteral("FrmTrader"), [] { ShowTraderWindow(FrmMain::current()); });
    registerScreen(QStringLiteral("FrmPath"), [] { ShowDbFolderWindow(); });
    registerScreen(QStringLiteral("frm메모장"), [] { ShowHelpWindow(); });
}

}  // namespace pel
