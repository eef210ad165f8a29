#include "common/CustomerDisplay.h"

#include <QSet>

#include "common/AppState.h"
#include "common/Messages.h"
#include "platform/SerialLine.h"
#include "platform/SettingsStore.h"

namespace pel {

namespace {

constexpr int kDisplayTimeoutMs = 1500;

QSet<QString>& reported() {
    static QSet<QString> s;
    return s;
}

// text in code page 949, cut at a whole character so that it is at most width bytes.
QByteArray fitBytes(const QString& text, int width) {
    QByteArray out;
    if (width <= 0) return out;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray ch = toCp949(text.mid(i, len));
        if (out.size() + ch.size() > width) break;
        out += ch;
        i += len;
    }
    return out;
}

}  // namespace

QByteArray PoleDisplayLine(const QString& left, const QString& right, bool centred) {
    if (centred) {
        const QByteArray text = fitBytes(left, kPoleWidth);
        // The display takes whole lines of 32 bytes: an odd leftover blank goes to the right.
        const int room = kPoleWidth - static_cast<int>(text.size());
        return QByteArray(room / 2, ' ') + text + QByteArray(room - room / 2, ' ');
    }
    const QByteArray r = fitBytes(right, kPoleWidth);
    const int room = kPoleWidth - static_cast<int>(r.size());
    QByteArray l = fitBytes(left, room);
    l += QByteArray(room - l.size(), ' ');
    return l + r;
}

bool ShowCustomerDisplay(const QString& left1, const QString& right1, const QString& left2, const QString& right2,
                         bool centre1, bool centre2) {
    const QString app = appState().gAppTitle;
    const QString port = SettingsStore::get(app, kSectionEnv, QStringLiteral("Disp_ComPort"));
    if (port.isEmpty()) SettingsStore::set(app, kSectionEnv, QStringLiteral("Disp_ComPort"), QStringLiteral("0"));
    const QString device = serialDeviceFor(port);
    if (device.isEmpty()) return false;

    QByteArray bytes(1, kPoleClear);
    bytes += PoleDisplayLine(left1, right1, centre1);
    bytes += PoleDisplayLine(left2, right2, centre2);

    SerialSettings settings;  // 9600,n,8,1
    SerialLine::Failure failure = SerialLine::Failure::None;
    QString detail;
    if (SerialLine::send(device, settings, bytes, kDisplayTimeoutMs, &failure, &detail)) {
        reported().remove(device);
        return true;
    }
    // The display is a courtesy to the guest: say once what is wrong, then stay quiet until it works.
    if (!reported().contains(device)) {
        reported().insert(device);
        MsgWarn(QStringLiteral("고객용 표시기(") + device + QStringLiteral(")에 표시할 수 없습니다.\r\n") +
                SerialLine::failureText(failure) + QStringLiteral("\r\n표시기 포트 설정(Disp_ComPort)을 확인하십시오."));
    }
    return false;
}

void ResetCustomerDisplayWarnings() { reported().clear(); }

}  // namespace pel
