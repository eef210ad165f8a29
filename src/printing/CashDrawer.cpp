#include "printing/CashDrawer.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <QFile>

#include "platform/SettingsStore.h"

namespace pel::printing {

namespace {
const QString kProcTail = QStringLiteral(") in procedure cmdOpenCashDrawer_Click of Form FrmTrade");

AppError errnoError(int e) { return {e, QString::fromLocal8Bit(std::strerror(e))}; }

QString errorLine(const AppError& e) {
    return QStringLiteral("Error ") + QString::number(e.number) + QStringLiteral(" (") + e.description + kProcTail;
}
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
    if (fd < 0) k.openError = errnoError(errno);
    if (fd < 0) {
        k.writeError = AppError{52, QStringLiteral("Bad file name or number")};
    } else {
        const ssize_t n = ::write(fd, kDrawerPulse.constData(), static_cast<size_t>(kDrawerPulse.size()));
        if (n < 0) k.writeError = errnoError(errno);
        else if (n != kDrawerPulse.size()) k.writeError = AppError{EAGAIN, QString::fromLocal8Bit(std::strerror(EAGAIN))};
        ::close(fd);
    }
    return k;
}

void OpenCashDrawer() {
    const DrawerKick k = KickDrawer(drawerDevice());
    if (k.openError) ShowProcError(*k.openError, kProcTail);
    if (k.writeError) ShowProcError(*k.writeError, kProcTail);
}

QString OpenCashDrawerQuietly() {
    const QString device = drawerDevice();
    const DrawerKick k = KickDrawer(device);
    if (k.ok()) return {};
    QString text = QStringLiteral("금전함(") + device + QStringLiteral(")을 열 수 없습니다.");
    if (k.openError) text += QStringLiteral("\r\n") + errorLine(*k.openError);
    else if (k.writeError) text += QStringLiteral("\r\n") + errorLine(*k.writeError);
    return text;
}

}  // namespace pel::printing
