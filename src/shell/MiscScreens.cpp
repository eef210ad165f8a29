#include "shell/MiscScreens.h"

#include "shell/DbFolder.h"
#include "shell/FrmTrader.h"
#include "shell/ScreenRegistry.h"

namespace pel {

void RegisterMiscScreens() {
    registerScreen(QStringLiteral("FrmTrader"), [] { ShowTraderWindow(); });
    registerScreen(QStringLiteral("FrmPath"), [] { ShowDbFolderWindow(); });
}

}  // namespace pel
