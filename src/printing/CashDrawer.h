#pragma once
// The cash drawer: the pulse ESC p 0 Z Z written to the drawer device. The device is a setting
// ("식당관리", section 환경설정, key 금전함장치; /dev/lp0 when missing; empty = no drawer), so a
// drawer on a USB printer or on a serial line can be named by its device path.
#include <optional>

#include <QByteArray>
#include <QString>

#include "common/Messages.h"

namespace pel::printing {

inline const QByteArray kDrawerPulse("\x1b\x70\x30\x5a\x5a", 5);
inline const QString kDrawerKey = QStringLiteral("금전함장치");
inline const QString kDefaultDrawerDevice = QStringLiteral("/dev/lp0");

QString drawerDevice();

// What one kick met: the open and the write each fail or not; the close always runs.
struct DrawerKick {
    bool noDrawer = false;  // the setting is empty: nothing was tried
    std::optional<AppError> openError;
    std::optional<AppError> writeError;  // only tried when the open succeeded
    bool ok() const { return !openError && !writeError; }
};
// Never blocks: the device is opened without waiting, and a device that takes no byte at once fails.
DrawerKick KickDrawer(const QString& device);

// The one sentence for a drawer that did not open: it names the device and the setting; "" when
// the kick went through or there is no drawer.
QString DrawerFailureText(const QString& device, const DrawerKick& k);

// The drawer button of the table map: one box when the drawer did not open.
void OpenCashDrawer();
// The drawer at the close of a sale: no box, the message to show afterwards ("" when it opened).
QString OpenCashDrawerQuietly();

}  // namespace pel::printing
