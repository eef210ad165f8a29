// Serial output through a real pseudo-terminal: the bytes the device receives are read back from
// the master side.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <QElapsedTimer>

#include "platform/SerialLine.h"
#include "support/Pty.h"

namespace pel {
namespace {

using test::Pty;

TEST(SerialLine, DeviceNamesFromPortSettings) {
    const struct {
        const char* setting;
        const char* device;
    } cases[] = {
        {"", ""}, {"0", ""}, {"COM0", ""}, {"COM1", "/dev/ttyS0"}, {"com3", "/dev/ttyS2"}, {"2", "/dev/ttyS1"},
        {" COM4 ", "/dev/ttyS3"}, {"/dev/ttyUSB0", "/dev/ttyUSB0"}, {"/dev/pts/7", "/dev/pts/7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(serialDeviceFor(QString::fromUtf8(c.setting)), QString::fromUtf8(c.device)) << c.setting;
}

TEST(SerialLine, SettingsText) {
    SerialSettings s;
    ASSERT_TRUE(parseSerialSettings(QStringLiteral("9600,n,8,1"), &s));
    EXPECT_EQ(s.baud, 9600);
    EXPECT_EQ(s.parity, 'n');
    EXPECT_EQ(s.dataBits, 8);
    EXPECT_EQ(s.stopBits, 1);
    ASSERT_TRUE(parseSerialSettings(QStringLiteral("19200,E,7,2"), &s));
    EXPECT_EQ(s.baud, 19200);
    EXPECT_EQ(s.parity, 'e');
    for (const char* bad : {"", "9600", "9600,n,8", "x,n,8,1", "9600,q,8,1", "9600,n,9,1", "9600,n,8,3"})
        EXPECT_FALSE(parseSerialSettings(QString::fromUtf8(bad), &s)) << bad;
    EXPECT_EQ(s.baud, 19200) << "a bad text leaves the settings alone";
}

TEST(SerialLine, CodePage949IsTheUnifiedHangulCode) {
    // 똠 exists only in the unified code (8C 63); a plain EUC-KR encoder would lose it.
    EXPECT_EQ(toCp949(QStringLiteral("가똠A")), QByteArray::fromHex("b0a18c6341"));
    EXPECT_EQ(cp949Width(QStringLiteral("이용해 주셔서 감사합니다.")), 25);
    EXPECT_EQ(cp949Width(QStringLiteral("합계금액:")), 9);
}

TEST(SerialLine, BytesArriveUnchangedOnTheDevice) {
    Pty pty;
    ASSERT_FALSE(pty.device().isEmpty());
    // Control bytes and a line feed must pass untranslated (raw mode: no CR added before LF).
    QByteArray bytes = QByteArray::fromHex("0b1b700a0d00ff") + toCp949(QStringLiteral("똠양꿍"));
    SerialLine::Failure f = SerialLine::Failure::WriteFailed;
    ASSERT_TRUE(SerialLine::send(pty.device(), SerialSettings{}, bytes, 2000, &f));
    EXPECT_EQ(f, SerialLine::Failure::None);
    EXPECT_EQ(pty.readAll(), bytes);
}

TEST(SerialLine, MissingOrUnsetDeviceFailsAtOnce) {
    QElapsedTimer t;
    t.start();
    SerialLine::Failure f = SerialLine::Failure::None;
    // Long time limits, so that "at once" is told from "after the limit" even on a busy machine.
    EXPECT_FALSE(SerialLine::send(QStringLiteral("/dev/pelmora-no-such-tty"), SerialSettings{}, "x", 20000, &f));
    EXPECT_EQ(f, SerialLine::Failure::NotFound);
    EXPECT_FALSE(SerialLine::failureText(f).isEmpty());
    EXPECT_FALSE(SerialLine::send(QString(), SerialSettings{}, "x", 20000, &f));
    EXPECT_EQ(f, SerialLine::Failure::NoDevice);
    EXPECT_LT(t.elapsed(), 5000);
}

TEST(SerialLine, NonTerminalDeviceIsRefused) {
    // A plain file named as the port is not a serial device.
    char path[] = "/tmp/pelmora-serial-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ::close(fd);
    SerialLine::Failure f = SerialLine::Failure::None;
    EXPECT_FALSE(SerialLine::send(QString::fromLocal8Bit(path), SerialSettings{}, "x", 1000, &f));
    EXPECT_NE(f, SerialLine::Failure::None);
    ::unlink(path);
}

TEST(SerialLine, StuckDeviceGivesUpWithinItsTimeLimit) {
    // Nobody reads the master, so the terminal's buffer fills and the write cannot finish.
    Pty pty;
    QElapsedTimer t;
    t.start();
    SerialLine::Failure f = SerialLine::Failure::None;
    EXPECT_FALSE(SerialLine::send(pty.device(), SerialSettings{}, QByteArray(4 * 1024 * 1024, 'x'), 500, &f));
    EXPECT_EQ(f, SerialLine::Failure::Timeout);
    EXPECT_LT(t.elapsed(), 3000);
}

}  // namespace
}  // namespace pel
