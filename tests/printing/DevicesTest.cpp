// Routing by printer name and by serial port, the bytes a serial printer receives, and the drawer.
#include <gtest/gtest.h>

#include <QFile>

#include "PrintingFixture.h"
#include "printing/CashDrawer.h"
#include "printing/CounterDocuments.h"
#include "printing/PrintRoute.h"
#include "support/Pty.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

namespace pel::printing {
namespace {

using test::hex;

// Each test owns its own env for the whole test body; the drawer tests use its file() to name
// paths inside it.
class Routing : public ::testing::Test {
protected:
    test::TempEnv env;
};

TEST_F(Routing, PrinterIsChosenByItsExactName) {
    // Two names that differ only in case, plus a default, let the cases show that matching is
    // case-sensitive and that any value matching no name falls back to the second argument.
    test::FakePrinters printers({QStringLiteral("Kitchen"), QStringLiteral("kitchen"), QStringLiteral("Counter Laser")},
                                QStringLiteral("Counter Laser"));
    // A leading blank, an empty value and "0" all miss every name, so each lands on the default
    // printer.
    const struct {
        QString value, chosen;
    } cases[] = {
        {QStringLiteral("kitchen"), QStringLiteral("kitchen")},
        {QStringLiteral("Kitchen"), QStringLiteral("Kitchen")},
        {QStringLiteral("KITCHEN"), QStringLiteral("Counter Laser")},  // no such name: the default printer
        {QStringLiteral(" Kitchen"), QStringLiteral("Counter Laser")},
        {QString(), QStringLiteral("Counter Laser")},
        {QStringLiteral("0"), QStringLiteral("Counter Laser")},
    };
    for (const auto& c : cases) {
        const PageRoute r = pageRouteFor(c.value);
        EXPECT_EQ(r.printerName, c.chosen) << c.value.toStdString();
        // Falling back to the default is not treated as a problem: problem stays empty in every
        // case, the fallback ones included.
        EXPECT_TRUE(r.problem.isEmpty());
    }
}

TEST_F(Routing, NoPrinterAtAllIsAnErrorNotSuccess) {
    // With an empty list there is no default either, so the route has an empty name and a message
    // instead of an empty success.
    test::FakePrinters none({});
    const PageRoute r = pageRouteFor(QStringLiteral("Kitchen"));
    EXPECT_TRUE(r.printerName.isEmpty());
    EXPECT_EQ(r.problem, QStringLiteral("사용할 수 있는 프린터가 없습니다.\r\n프린터를 설치하거나 프린터 설정을 확인하십시오."));
}

TEST_F(Routing, DirectRouteOnlyOnTheExactValue) {
    // Direct holds only when the purpose's own key has exactly the purpose's value; the case
    // differs or the prefix is wrong in the failing rows, and Kitchen1 and Kitchen2 read separate
    // keys that share one value.
    const struct {
        Purpose purpose;
        QString key, value;
        bool direct;
    } cases[] = {
        {Purpose::Counter, QStringLiteral("주문내역"), QStringLiteral("카운터DirectControl"), true},
        {Purpose::Counter, QStringLiteral("주문내역"), QStringLiteral("카운터directcontrol"), false},
        {Purpose::Counter, QStringLiteral("주문내역"), QStringLiteral("주방DirectControl"), false},
        {Purpose::Kitchen1, QStringLiteral("주방내역"), QStringLiteral("주방DirectControl"), true},
        {Purpose::Kitchen2, QStringLiteral("주방2내역"), QStringLiteral("주방DirectControl"), true},
        {Purpose::Kitchen2, QStringLiteral("주방2내역"), QString(), false},
    };
    for (const auto& c : cases) {
        // Each case overwrites its key, and the empty value in the last row is written as well.
        test::setDrive(c.key, c.value);
        EXPECT_EQ(isDirect(c.purpose), c.direct) << c.key.toStdString() << " " << c.value.toStdString();
    }
}

TEST_F(Routing, SerialPortZeroOrMissingIsNotConfiguredAndNothingIsWritten) {
    // An empty device marks a refused route. Port "3" gives /dev/ttyS2 and "COM5" gives
    // /dev/ttyS4, a missing speed gives 115200, and a speed that is not a number is refused.
    const struct {
        const char* port;
        const char* speed;
        const char* device;  // "" = refused
        int baud;
    } cases[] = {
        {nullptr, nullptr, "", 0},
        {"0", "9600", "", 0},
        {"3", nullptr, "/dev/ttyS2", 115200},
        {"COM5", "38400", "/dev/ttyS4", 38400},
        {"/dev/ttyUSB0", "9600", "/dev/ttyUSB0", 9600},
        {"1", "빠름", "", 0},
    };
    for (const auto& c : cases) {
        // Both keys are removed first so that one case's port or speed cannot carry over into the
        // next within the same env.
        SettingsStore::remove(kAppSettings, kSectionEnv, QStringLiteral("주방CommPort"));
        SettingsStore::remove(kAppSettings, kSectionEnv, QStringLiteral("주방CommBPS"));
        if (c.port) test::setEnv(QStringLiteral("주방CommPort"), QString::fromUtf8(c.port));
        if (c.speed) test::setEnv(QStringLiteral("주방CommBPS"), QString::fromUtf8(c.speed));
        const SerialRoute r = serialRouteFor(Purpose::Kitchen1);
        SCOPED_TRACE(c.port ? c.port : "(missing)");
        // The first byte being zero means the expected device is the empty string, which is a
        // refusal.
        if (*c.device == 0) {
            EXPECT_FALSE(r.target.has_value());
            EXPECT_TRUE(r.problem.startsWith(QStringLiteral("주방1 프린터의 ")));
        } else {
            ASSERT_TRUE(r.target.has_value());
            EXPECT_EQ(r.target->device, QString::fromUtf8(c.device));
            EXPECT_EQ(r.target->settings.baud, c.baud);
        }
        // A missing port is never repaired in the settings.
        EXPECT_EQ(SettingsStore::contains(kAppSettings, kSectionEnv, QStringLiteral("주방CommPort")), c.port != nullptr);
    }
}

TEST_F(Routing, TicketReachesTheSerialPrinterWhole) {
    // The pty gives a real device path whose other end the test reads back.
    test::Pty pty;
    ASSERT_FALSE(pty.device().isEmpty());
    test::setEnv(QStringLiteral("카운터CommPort"), pty.device());
    test::setEnv(QStringLiteral("카운터CommBPS"), QStringLiteral("9600"));
    const SerialRoute r = serialRouteFor(Purpose::Counter);
    ASSERT_TRUE(r.target.has_value()) << r.problem.toStdString();
    // Long enough that a port closed before draining would lose its tail.
    Ticket t{5, true, QStringLiteral("2"), {}, QDateTime(QDate(2026, 1, 2), QTime(9, 3)), QStringLiteral("이 영")};
    for (int i = 0; i < 60; ++i) t.lines.push_back({QStringLiteral("똠얌꿍 %1").arg(i), i + 1});
    const QByteArray doc = joined(ticketSends(t));
    // An empty returned string means the send succeeded.
    EXPECT_EQ(sendSerialDocument(*r.target, doc), QString());
    const QByteArray got = pty.readAll();
    // The size is checked on its own so that a lost tail shows up as a count mismatch, not only as
    // a long hex difference.
    EXPECT_EQ(got.size(), doc.size());
    EXPECT_EQ(hex(got), hex(doc));
    EXPECT_TRUE(got.endsWith(test::kEnding));
    EXPECT_TRUE(got.contains(test::L(QStringLiteral("*손님수:2인"))));
    // The staff name was given as "이 영"; the ticket prints it with the inner blank removed.
    EXPECT_TRUE(got.contains(test::L(QStringLiteral("주문담당 : 이영"))));
}

TEST_F(Routing, MissingSerialDeviceIsAMessageNotAHang) {
    // The path does not exist, so the send must return at once with a message that names the path.
    const SerialTarget gone{QStringLiteral("/dev/pelmora-no-such-port"), {}};
    const QString msg = sendSerialDocument(gone, QByteArray("x"));
    EXPECT_EQ(msg, QStringLiteral("포트(장치)를 찾을 수 없습니다. (/dev/pelmora-no-such-port)"));
}

class Drawer : public ::testing::Test {
protected:
    test::TempEnv env;
    test::ScriptedPrompter prompter;
};

TEST_F(Drawer, EachKickWritesExactlyFiveBytes) {
    // The device is a plain empty file, so both kicks append to it and can be read back
    // afterwards.
    const QString dev = env.file(QStringLiteral("drawer"));
    QFile f(dev);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    test::setEnv(QStringLiteral("금전함장치"), dev);
    // OpenCashDrawer reports through the prompter, while OpenCashDrawerQuietly returns its
    // message; each kicks once.
    OpenCashDrawer();
    EXPECT_EQ(OpenCashDrawerQuietly(), QString());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Two identical five-byte sequences, one per call, in call order.
    EXPECT_EQ(hex(f.readAll()), hex(QByteArray("\x1b\x70\x30\x5a\x5a\x1b\x70\x30\x5a\x5a")));
    EXPECT_EQ(prompter.count(), 0u);
}

// A machine without the drawer device: one Korean sentence naming the device and its setting, for
// the button and for the close of a sale alike; nothing is created or written.
TEST_F(Drawer, MissingDeviceGivesOneKoreanSentence) {
    // env.file names a path that is never created.
    const QString dev = env.file(QStringLiteral("no-drawer"));
    test::setEnv(QStringLiteral("금전함장치"), dev);
    const QString sentence =
        QStringLiteral("금전함 장치(") + dev + QStringLiteral(")를 열 수 없으니 환경설정의 금전함장치 설정을 확인하여 주십시오.");
    // KickDrawer keeps a failed open separate from a failed write.
    const DrawerKick k = KickDrawer(dev);
    EXPECT_TRUE(k.openError.has_value());
    EXPECT_FALSE(k.writeError.has_value()) << "nothing is written to a device that did not open";
    OpenCashDrawer();
    ASSERT_EQ(prompter.count(), 1u);
    EXPECT_EQ(prompter.last().text, sentence);
    EXPECT_FALSE(QFile::exists(dev));  // never created

    // Clearing first means the count after the quiet call reflects only that call.
    prompter.clear();
    EXPECT_EQ(OpenCashDrawerQuietly(), sentence);
    EXPECT_EQ(prompter.count(), 0u);
}

TEST_F(Drawer, EmptySettingMeansNoDrawer) {
    // An empty value is kept as an explicit "no drawer": nothing is kicked and nothing is
    // reported.
    test::setEnv(QStringLiteral("금전함장치"), QString());
    OpenCashDrawer();
    EXPECT_EQ(OpenCashDrawerQuietly(), QString());
    EXPECT_EQ(prompter.count(), 0u);
    EXPECT_EQ(drawerDevice(), QString());
    // Removing the key, unlike setting it empty, makes drawerDevice fall back to /dev/lp0.
    SettingsStore::remove(kAppSettings, kSectionEnv, QStringLiteral("금전함장치"));
    EXPECT_EQ(drawerDevice(), QStringLiteral("/dev/lp0"));
}

}  // namespace
}  // namespace pel::printing
