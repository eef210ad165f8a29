/*
 * Writes the drawer pulse to the device named in the settings, and turns what the open and the
 * write met into one warning sentence, shown in a box or returned to the caller.
 */
#include "printing/CashDrawer.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <QFile>

#include "platform/SettingsStore.h"

namespace pel::printing {

namespace {
AppError errnoError(int e) { return {e, QString::fromLocal8Bit(std::strerror(e))}; }
}  // namespace

QString drawerDevice() { return SettingsStore::get(kAppSettings, kSectionEnv, kDrawerKey, kDefaultDrawerDevice).trimmed(); }

DrawerKick KickDrawer(const QString& device) {
    DrawerKick k;
    if (device.isEmpty()) {
        k.noDrawer = true;
        return k;
    }
    // Never created: a wrong path must not leave a file behind.
    const int fd = ::open(QFile::encodeName(device).constData(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        k.openError = errnoError(errno);  // nothing is written to a device that did not open
    } else {
        // A single write with no retry: a non-blocking device that takes fewer bytes than the
        // pulse holds counts as a failure, reported as EAGAIN.
        const ssize_t n = ::write(fd, kDrawerPulse.constData(), static_cast<size_t>(kDrawerPulse.size()));
        if (n < 0) k.writeError = errnoError(errno);
        else if (n != kDrawerPulse.size()) k.writeError = AppError{EAGAIN, QString::fromLocal8Bit(std::strerror(EAGAIN))};
        ::close(fd);
    }
    return k;
}

QString DrawerFailureText(const QString& device, const DrawerKick& k) {
    if (k.ok()) return {};
    // The wording depends on whether the device could not be opened or opened but did not take the
    // pulse.
    const QString what = k.openError ? QStringLiteral("열 수 없으니") : QStringLiteral("열지 못했으니");
    return QStringLiteral("금전함 장치(%1)를 %2 환경설정의 %3 설정을 확인하여 주십시오.").arg(device, what, kDrawerKey);
}

QString OpenCashDrawerQuietly() {
    const QString device = drawerDevice();
    return DrawerFailureText(device, KickDrawer(device));
}

void OpenCashDrawer() {
    // A box appears only for a failure text; an empty setting leaves both errors unset, so it
    // gives none.
    if (const QString text = OpenCashDrawerQuietly(); !text.isEmpty()) MsgWarn(text);
}

}  // namespace pel::printing
