// The customer pole display: line layout in code-page-949 bytes, and the bytes a real
// pseudo-terminal receives.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "common/AppState.h"
#include "common/CustomerDisplay.h"
#include "platform/SerialLine.h"
#include "platform/SettingsStore.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "support/Pty.h"

namespace pel {
namespace {

QByteArray cp(const char* utf8) { return toCp949(QString::fromUtf8(utf8)); }
QByteArray blanks(int n) { return QByteArray(n, ' '); }

// Centring splits the spare bytes, with any odd one on the right: 32 − 20 = 12 gives 6 and 6, and
// 32 − 21 = 11 gives 5 and 6. A 40-byte text is cut to 16 syllables (32 bytes). With a leading A,
// 15 syllables fit in 31 bytes, because one more would make 33, so one blank fills the line.
TEST(PoleDisplayLine, Layouts) {
    // Each Hangul syllable takes two bytes in code page 949, so ten syllables make 20 bytes, the
    // extra A in name21 makes 21, and twenty syllables in wide make 40, more than a line holds.
    const QString name20 = QStringLiteral("가나다라마바사아자차");          // 20 bytes
    const QString name21 = QStringLiteral("가나다라마바사아자차A");         // 21 bytes
    const QString wide = QStringLiteral("가나다라마바사아자차카타파하가나다라마바");  // 40 bytes
    const struct {
        const char* what;
        QString left, right;
        bool centred;
        QByteArray expected;
    } cases[] = {
        {"even name centred", name20, {}, true, blanks(6) + toCp949(name20) + blanks(6)},
        {"odd name centred: the extra blank on the right", name21, {}, true, blanks(5) + toCp949(name21) + blanks(6)},
        {"thanks line (25 bytes)", QStringLiteral("이용해 주셔서 감사합니다."), {}, true,
         blanks(3) + cp("이용해 주셔서 감사합니다.") + blanks(4)},
        {"one byte centred", QStringLiteral("A"), {}, true, blanks(15) + "A" + blanks(16)},
        {"empty centred", {}, {}, true, blanks(32)},
        {"right text ignored when centred", QStringLiteral("AB"), QStringLiteral("zz"), true,
         blanks(15) + "AB" + blanks(15)},
        {"amount due", QStringLiteral("합계금액:"), QStringLiteral("42,000"), false,
         cp("합계금액:") + blanks(17) + "42,000"},
        {"empty line", {}, {}, false, blanks(32)},
        {"too wide, centred: cut at a whole character", wide, {}, true, toCp949(wide.left(16))},
        {"too wide, centred, cut to 31 bytes: one blank after", QStringLiteral("A") + wide, {}, true,
         "A" + toCp949(wide.left(15)) + blanks(1)},
        {"too wide on the left: cut, never half a syllable", QStringLiteral("A") + wide, QStringLiteral("12"), false,
         "A" + toCp949(wide.left(14)) + blanks(1) + "12"},
        {"too wide on the right", {}, QString(40, QLatin1Char('9')), false, QByteArray(32, '9')},
    };
    for (const auto& c : cases) {
        // The lines are compared as hex text, so a failure prints the exact bytes and not
        // mis-decoded Korean.
        const QByteArray line = PoleDisplayLine(c.left, c.right, c.centred);
        EXPECT_EQ(line.toHex(' ').toStdString(), c.expected.toHex(' ').toStdString()) << c.what;
        // Every line is exactly kPoleWidth bytes whatever its input, including empty and overlong
        // text.
        EXPECT_EQ(line.size(), kPoleWidth) << c.what;
    }
}

using test::Pty;

// SetUp resets the display warnings before each test, so a warning already given in an earlier
// test cannot hide the one MissingPortIsReportedOnceAndNeverHangs counts. The prompter's count()
// and last() let tests check the messages shown.
class CustomerDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        appState().gAppTitle = QStringLiteral("Pelmora");
        ResetCustomerDisplayWarnings();
    }
    // This writes the same Disp_ComPort key in kSectionEnv that ShowCustomerDisplay reads and,
    // when the key is absent, fills with "0".
    void setPort(const QString& v) { SettingsStore::set(QStringLiteral("Pelmora"), kSectionEnv, QStringLiteral("Disp_ComPort"), v); }
    test::TempEnv env;
    test::ScriptedPrompter prompter;
};

TEST_F(CustomerDisplay, NoPortSettingIsWrittenAsZeroAndNothingIsSent) {
    // With no port set, the call returns false and stores "0". The second call, now reading "0",
    // also fails without any prompt, so an unset port is not a warning.
    EXPECT_FALSE(ShowCustomerDisplay(QStringLiteral("가게"), {}, {}, {}, true, false));
    EXPECT_EQ(SettingsStore::get(QStringLiteral("Pelmora"), kSectionEnv, QStringLiteral("Disp_ComPort")),
              QStringLiteral("0"));
    EXPECT_FALSE(ShowCustomerDisplay(QStringLiteral("가게"), {}, {}, {}, true, false));
    EXPECT_EQ(prompter.count(), 0u);
}

TEST_F(CustomerDisplay, StoreNameReachesTheDevice) {
    Pty pty;
    ASSERT_FALSE(pty.device().isEmpty());
    setPort(pty.device());
    // The name is 11 bytes: three syllables (6), a space (1) and two syllables (4).
    const QString store = QStringLiteral("똠양꿍 식당");  // 똠 only exists in the unified Hangul code
    ASSERT_TRUE(ShowCustomerDisplay(store, {}, {}, {}, true, false));
    const QByteArray name = toCp949(store);
    ASSERT_EQ(name.size(), 11);
    // A 0x0b byte comes first. The centred store name follows, with 32 − 11 = 21 spare bytes split
    // 10 left and 11 right. A second line of 32 blanks comes last, since its texts are empty.
    const QByteArray expected = QByteArray(1, '\x0b') + blanks(10) + name + blanks(11) + blanks(32);
    EXPECT_EQ(pty.readAll().toHex(' ').toStdString(), expected.toHex(' ').toStdString());
    EXPECT_EQ(prompter.count(), 0u);

    // The two flags centre the first and second line. Here the first line puts the amount at the
    // right edge (9 + 17 + 6 = 32), and the second centres 25 bytes as 3 + 25 + 4.
    ASSERT_TRUE(ShowCustomerDisplay(QStringLiteral("합계금액:"), QStringLiteral("42,000"),
                                    QStringLiteral("이용해 주셔서 감사합니다."), {}, false, true));
    const QByteArray both = pty.readAll();
    EXPECT_EQ(both, QByteArray(1, '\x0b') + cp("합계금액:") + blanks(17) + "42,000" + blanks(3) +
                        cp("이용해 주셔서 감사합니다.") + blanks(4));
    // The total is 1 + 2 × 32 = 65 bytes.
    EXPECT_EQ(both.size(), 1 + 2 * kPoleWidth) << "two whole lines after the clear byte";
}

TEST_F(CustomerDisplay, MissingPortIsReportedOnceAndNeverHangs) {
    setPort(QStringLiteral("/dev/pelmora-no-such-display"));
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(ShowCustomerDisplay(QStringLiteral("가게"), {}, {}, {}, true, false));
    EXPECT_FALSE(ShowCustomerDisplay(QStringLiteral("가게"), {}, {}, {}, true, false));
    // Both calls together must finish within three seconds, so opening a missing device must not
    // wait on any time limit.
    EXPECT_LT(t.elapsed(), 3000);
    ASSERT_EQ(prompter.count(), 1u) << "one warning, not one per sale";
    EXPECT_EQ(prompter.last().icon, MsgIcon::Warning);
    // The single warning names the configured path.
    EXPECT_TRUE(prompter.last().text.contains(QStringLiteral("/dev/pelmora-no-such-display")));
}

}  // namespace
}  // namespace pel
