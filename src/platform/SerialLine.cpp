/*
 * Turns stored port text into a device path and line settings, then writes a byte buffer to that
 * device in one open, configure, write, drain and close call. parseSerialSettings and
 * serialDeviceFor produce the arguments SerialLine::send takes. send reports why it failed through
 * an optional Failure and Qt's error text, and failureText turns that Failure into the sentence
 * for the user. Nothing is kept between calls: each send makes and closes its own QSerialPort.
 */
#include "platform/SerialLine.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPort>
#include <QStringList>

namespace pel {

// Example: " 9600 , E , 7 , 2 " splits into four parts and gives baud 9600, parity 'e', 7 data
// bits and 2 stop bits. "9600,n,8" has three parts and "9600,none,8,1" has a parity longer than
// one letter, so both fail.
bool parseSerialSettings(const QString& text, SerialSettings* out) {
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4) return false;
    bool ok1 = false, ok3 = false, ok4 = false;
    SerialSettings s;
    s.baud = parts[0].trimmed().toInt(&ok1);
    const QString p = parts[1].trimmed().toLower();
    s.dataBits = parts[2].trimmed().toInt(&ok3);
    s.stopBits = parts[3].trimmed().toInt(&ok4);
    // The size check comes first, so only a single letter from n, e, o, m or s passes the contains
    // test.
    if (!ok1 || !ok3 || !ok4 || s.baud <= 0 || p.size() != 1 || !QStringLiteral("neoms").contains(p)) return false;
    if (s.dataBits < 5 || s.dataBits > 8 || (s.stopBits != 1 && s.stopBits != 2)) return false;
    // The caller's struct is written only after every check has passed.
    s.parity = p.at(0).toLatin1();
    *out = s;
    return true;
}

QString serialDeviceFor(const QString& portSetting) {
    const QString v = portSetting.trimmed();
    if (v.isEmpty()) return {};
    // "COM3", "com3" and a bare "3" all match; the pattern is static, so it is built once.
    static const QRegularExpression com(QStringLiteral("^(?:COM)?(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = com.match(v);
    if (m.hasMatch()) {
        const int n = m.captured(1).toInt();
        // "0" and "COM0" give no device, and so does a number too large for int, because toInt
        // then yields 0. Otherwise COMn maps to ttyS(n-1), e.g. "COM3" becomes /dev/ttyS2.
        if (n <= 0) return {};
        return QStringLiteral("/dev/ttyS") + QString::number(n - 1);
    }
    // Text that is not a port number is passed on trimmed, e.g. "/dev/ttyUSB0".
    return v;
}



namespace {

// An unknown letter falls back to no parity; parseSerialSettings lets only n, e, o, m and s
// through.
QSerialPort::Parity qtParity(char p) {
    switch (p) {
    case 'e': return QSerialPort::EvenParity;
    case 'o': return QSerialPort::OddParity;
    case 'm': return QSerialPort::MarkParity;
    case 's': return QSerialPort::SpaceParity;
    default: return QSerialPort::NoParity;
    }
}

// A permission error is reported as Busy, whose sentence covers both cases. Every other error,
// including errors from open, is reported as WriteFailed.
SerialLine::Failure failureOf(QSerialPort::SerialPortError e) {
    switch (e) {
    case QSerialPort::DeviceNotFoundError: return SerialLine::Failure::NotFound;
    case QSerialPort::PermissionError: return SerialLine::Failure::Busy;
    case QSerialPort::TimeoutError: return SerialLine::Failure::Timeout;
    default: return SerialLine::Failure::WriteFailed;
    }
}

}  // namespace

bool SerialLine::send(const QString& device, const SerialSettings& settings, const QByteArray& bytes, int timeoutMs,
                      Failure* failure, QString* detail) {
    // Fills whichever outputs were given and returns false, so each early exit is one return.
    auto fail = [&](Failure f, const QString& why) {
        if (failure) *failure = f;
        if (detail) *detail = why;
        return false;
    };
    // The outputs are reset first, so a successful send leaves None and an empty detail.
    if (failure) *failure = Failure::None;
    if (detail) detail->clear();
    if (device.isEmpty()) return fail(Failure::NoDevice, {});
    // A missing device node fails here rather than leaving a lock file behind.
    if (device.startsWith(QLatin1Char('/')) && !QFileInfo::exists(device)) return fail(Failure::NotFound, device);

    QSerialPort port;
    port.setPortName(device);
    // The port is opened non-blocking, so a busy or absent device answers at once.
    if (!port.open(QIODevice::WriteOnly)) return fail(failureOf(port.error()), port.errorString());
    // The && chain stops at the first setting the port refuses, and errorString then describes
    // that setting. Data bits 5 to 8 cast directly, because QSerialPort's Data5 to Data8 have
    // those values.
    const bool set = port.setBaudRate(settings.baud) &&
                     port.setDataBits(static_cast<QSerialPort::DataBits>(settings.dataBits)) &&
                     port.setParity(qtParity(settings.parity)) &&
                     port.setStopBits(settings.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop) &&
                     port.setFlowControl(QSerialPort::NoFlowControl);
    if (!set) {
        const QString why = port.errorString();
        port.close();
        return fail(Failure::Settings, why);
    }
    // A short write counts as a failure just like an error.
    if (port.write(bytes) != bytes.size()) {
        const QString why = port.errorString();
        port.close();
        return fail(Failure::WriteFailed, why);
    }
    // One deadline covers the whole drain. Each wait gets only the time that is left, and the loop
    // stops when the deadline expires or a wait fails.
    const QDeadlineTimer deadline(timeoutMs);
    while (port.bytesToWrite() > 0) {
        if (deadline.hasExpired() || !port.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) break;
    }
    // The result and the error text are both taken before close.
    const bool allOut = port.bytesToWrite() == 0;
    const QString why = port.errorString();
    port.close();
    if (!allOut) return fail(Failure::Timeout, why);
    return true;
}

// None gives empty text. The final return covers values outside the listed enumerators.
QString SerialLine::failureText(Failure f) {
    switch (f) {
    case Failure::None: return {};
    case Failure::NoDevice: return QStringLiteral("포트가 설정되지 않았습니다.");
    case Failure::NotFound: return QStringLiteral("포트(장치)를 찾을 수 없습니다.");
    case Failure::Busy: return QStringLiteral("포트를 다른 프로그램이 사용 중이거나 사용 권한이 없습니다.");
    case Failure::Settings: return QStringLiteral("포트 설정(속도, 패리티 등)을 적용할 수 없습니다.");
    case Failure::Timeout: return QStringLiteral("장치가 응답하지 않습니다.");
    case Failure::WriteFailed: return QStringLiteral("포트에 자료를 보낼 수 없습니다.");
    }
    return {};
}

}  // namespace pel
