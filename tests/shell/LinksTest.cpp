/*
 * Tests how the cash-book and scheduler programs are found, started or reported, and how the
 * support links open. Each test points the program folder at a temporary folder and places or
 * records the program's file there. It then calls ShowFundlog or ShowSchedule and checks what the
 * fake launcher received and what the scripted prompter showed. The recorded location is the
 * General/AppPath value under the program's own settings. A launcher that refuses every start
 * checks the error text, and the support links must show No and Yes answers in order.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "support/FakeServices.h"
#include "support/FileFixtures.h"
#include "platform/AppPaths.h"
#include "platform/SettingsStore.h"
#include "shell/CashBookMigration.h"
#include "shell/Links.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

using namespace pel;

namespace {

// Sets the program folder for one scope and resets it to empty on exit, so later tests never
// resolve files against this test's temporary folder.
struct ProgramDirGuard {
    explicit ProgramDirGuard(const QString& d) { AppPaths::setProgramDir(d); }
    ~ProgramDirGuard() { AppPaths::setProgramDir({}); }
};

// Where the program file and its AppPath record are placed before the call. RecordedGone records a
// folder that is never created. RecordedEmptyFolder records an existing folder that lacks the
// file.
enum class Where { OwnFolder, RecordedFolder, RecordedGone, NotRecorded, RecordedEmptyFolder };

struct SiblingCase {
    const char* name;
    bool schedule;
    Where where;
    QString dataFolder;          // relative to the temp folder; "" = as given
    bool expectStart;
    QString expectMessageStart;  // "" = no message
    // Only the gone-folder row expects AppPath to be rewritten, and then to the program's own
    // folder.
    bool expectAppPathRewritten;
};

}  // namespace

TEST(Links, SiblingProgramsAreFoundStartedOrReported) {
    // The own-folder rows pass "data/", so the single launch argument must still come out as
    // env.file("data") with no trailing separator.
    const std::vector<SiblingCase> cases = {
        {"cash book in own folder", false, Where::OwnFolder, "data/", true, "", false},
        {"cash book recorded elsewhere", false, Where::RecordedFolder, "data", true, "", false},
        {"cash book not recorded", false, Where::NotRecorded, "data", false, "현금출납장 실행파일을 찾을 수 없습니다.", false},
        {"cash book recorded folder gone", false, Where::RecordedGone, "data", false,
         "현금출납장 실행파일을 찾을 수 없습니다.\r\n", true},
        {"recorded folder lacks the program", false, Where::RecordedEmptyFolder, "data", false,
         "현금출납장 실행파일을 찾을 수 없습니다.\r\n", false},
        {"scheduler in own folder", true, Where::OwnFolder, "data/", true, "", false},
        {"scheduler not recorded", true, Where::NotRecorded, "data", false, "Vostrel스케줄 실행파일을 찾을 수 없습니다.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh TempEnv for each row. The NotRecorded check at the end relies on no AppPath
        // being left over from an earlier row.
        test::TempEnv env;
        const QString own = env.file("prog");
        const QString other = env.file("other");
        QDir().mkpath(own);
        QDir().mkpath(other);
        ProgramDirGuard pg(own);
        // One table drives both programs. The file name and settings name come from the chosen
        // descriptor, so no row spells them out.
        const SiblingProgram& sib = c.schedule ? ScheduleProgram() : FundlogProgram();
        const QString file = sib.programFile;
        switch (c.where) {
        case Where::OwnFolder: pel::test::touch(QDir(own).filePath(file)); break;
        case Where::RecordedFolder:
            pel::test::touch(QDir(other).filePath(file));
            SettingsStore::set(sib.settingsApp, "General", "AppPath", other);
            break;
        case Where::RecordedGone:
            SettingsStore::set(sib.settingsApp, "General", "AppPath", env.file("deleted"));
            break;
        // The recorded folder exists but the file is never touched into it.
        case Where::RecordedEmptyFolder: SettingsStore::set(sib.settingsApp, "General", "AppPath", other); break;
        case Where::NotRecorded: break;
        }
        const QString data = env.file(c.dataFolder);
        QDir().mkpath(data);
        test::ScriptedPrompter p;
        pel::test::FakeLauncher launcher;
        if (c.schedule) ShowSchedule(data);
        else ShowFundlog(data, kOldCashBookFile);

        if (c.expectStart) {
            ASSERT_EQ(launcher.launches.size(), 1u);
            // A file in the own folder is the one started; every other starting row uses the
            // recorded folder.
            const QString folder = c.where == Where::OwnFolder ? own : other;
            EXPECT_EQ(launcher.launches[0].program, QDir(folder).filePath(file));
            // The data folder is the only argument, without its trailing separator.
            EXPECT_EQ(launcher.launches[0].args, QStringList{env.file("data")});
            EXPECT_EQ(p.count(), 0u);
        } else {
            EXPECT_TRUE(launcher.launches.empty());
            ASSERT_EQ(p.count(), 1u);
            EXPECT_TRUE(p.last().text.startsWith(c.expectMessageStart)) << p.last().text.toStdString();
            // A message ending in CRLF goes on with the native-separator path that was searched.
            // For RecordedGone that is the own folder joined with the file; otherwise it is the
            // recorded folder.
            if (c.expectMessageStart.endsWith("\r\n")) {
                const QString folder = c.where == Where::RecordedGone ? own : other;
                EXPECT_EQ(p.last().text, c.expectMessageStart + QDir::toNativeSeparators(QDir(folder).filePath(file)));
            }
        }
        const QString recorded = SettingsStore::get(sib.settingsApp, "General", "AppPath");
        if (c.expectAppPathRewritten) {
            EXPECT_EQ(recorded, own);
        } else if (c.where == Where::NotRecorded) {
            EXPECT_FALSE(SettingsStore::contains(sib.settingsApp, "General", "AppPath"));
        }
    }
}

// The old cash-book file exists in the data folder but its migrated counterpart does not. Nothing
// starts and two boxes appear; an empty old-file name skips the check and starts once.
TEST(Links, CashBookWaitsForTheMigrationAndIsNotStartedWhenItFails) {
    test::TempEnv env;
    const QString own = env.file("prog");
    ProgramDirGuard pg(own);
    pel::test::touch(QDir(own).filePath("Fundlog"));
    const QString data = env.file("data");
    QDir().mkpath(data);
    pel::test::makeDb(QDir(data).filePath(kOldCashBookFile), "CREATE TABLE Content(Code, Content, Section);");
    test::ScriptedPrompter p;
    pel::test::FakeLauncher launcher;
    ShowFundlog(data, kOldCashBookFile);  // dbFundlog.db is missing: warned, not started
    EXPECT_TRUE(launcher.launches.empty());
    // Only the count of boxes is pinned here, not their texts.
    EXPECT_EQ(p.count(), 2u);
    // No old file name: started without any migration check.
    ShowFundlog(data, "");
    EXPECT_EQ(launcher.launches.size(), 1u);
}

TEST(Links, SupportLinksAskFirst) {
    test::TempEnv env;
    test::ScriptedPrompter p;
    pel::test::FakeOpener opener;
    SettingsStore::set(kAppSettings, kSectionEnv, "지원홈페이지", "help.example.org");
    SettingsStore::set(kAppSettings, kSectionEnv, "원격지원주소", "https://remote.example.org/start");
    p.answer(MsgAnswer::No);
    GoHomePage();
    p.answer(MsgAnswer::No);
    GoRemoteSupport();
    EXPECT_TRUE(opener.urls.empty());
    p.answer(MsgAnswer::Yes);
    GoHomePage();
    p.answer(MsgAnswer::Yes);
    GoRemoteSupport();
    ASSERT_EQ(opener.urls.size(), 2u);
    EXPECT_EQ(opener.urls[0], QUrl("http://help.example.org"));
    EXPECT_EQ(opener.urls[1], QUrl("https://remote.example.org/start"));
    EXPECT_EQ(p.shown()[0].req.text, "고객지원센터 홈페이지로 이동하시겠습니까?");
    EXPECT_EQ(p.shown()[1].req.text, "원격지원서비스를 실행하시겠습니까?");
}

TEST(Links, ASiblingTheSystemCannotStartIsReported) {
    // Installs itself as the process launcher for its lifetime and refuses every start.
    struct RefusingLauncher : ProcessLauncher {
        RefusingLauncher() { setProcessLauncher(this); }
        ~RefusingLauncher() override { setProcessLauncher(nullptr); }
        bool startDetached(const QString&, const QStringList&, const QString&) override { return false; }
    } launcher;
    test::TempEnv env;
    const QString own = env.file("prog");
    ProgramDirGuard pg(own);
    pel::test::touch(QDir(own).filePath("Fundlog"));
    // Both program files exist, so the lookup succeeds and only the start fails.
    pel::test::touch(QDir(own).filePath("VEDuvuduvi"));
    const struct {
        bool schedule;
        const char* tail;
    } cases[] = {{false, ") in procedure ShowFundlog of Module modFundlogLink"},
                 {true, ") in procedure ShowSchedule of Module modFundlogLink"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail);
        test::ScriptedPrompter p;
        if (c.schedule) ShowSchedule(env.file("data"));
        else ShowFundlog(env.file("data"), "");
        ASSERT_EQ(p.count(), 1u);
        // The report starts with "Error 53 (" and ends with the procedure and module of the call
        // that failed.
        EXPECT_TRUE(p.last().text.startsWith("Error 53 (")) << p.last().text.toStdString();
        EXPECT_TRUE(p.last().text.endsWith(QString::fromUtf8(c.tail)));
    }
}
