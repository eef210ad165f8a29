#pragma once
// Writing raw bytes to a serial device (pole display, receipt and ticket printers). Nothing is read
// back. Every call opens, writes and closes within a short time limit, so a missing, busy or stuck
// port costs at most a few seconds and never blocks the counter.
#include <QByteArray>
#include <QString>

#include "platform/Cp949.h"

namespace pel {

// Parsed form of a settings text such as "9600,n,8,1".
struct SerialSettings {
    int baud = 9600;
    char parity = 'n';  // n, e, o, m, s
    int dataBits = 8;
    int stopBits = 1;  // 1 or 2
};

// "9600,n,8,1" -> settings; false (and *out untouched) when the text is not of that form.
bool parseSerialSettings(const QString& text, SerialSettings* out);

// The device a port setting names: "" or "0" -> "" (no device); "COMn" or a bare number n >= 1 ->
// /dev/ttyS(n-1); anything else is taken as a device path (/dev/ttyUSB0, /dev/pts/3 ...).
QString serialDeviceFor(const QString& portSetting);


class SerialLine {
public:
    enum class Failure { None, NoDevice, NotFound, Busy, Settings, Timeout, WriteFailed };

    // Opens device, applies settings, writes bytes, waits until they have left (at most timeoutMs)
    // and closes. True when every byte was handed to the device.
    static bool send(const QString& device, const SerialSettings& settings, const QByteArray& bytes,
                     int timeoutMs = 2000, Failure* failure = nullptr, QString* detail = nullptr);

    // A short Korean sentence for a failure, for the caller's message box.
    static QString failureText(Failure f);
};

}  // namespace pel
