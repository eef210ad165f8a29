// Faults found in review: each case failed before its mend.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "MiscFixtures.h"
#include "common/AppState.h"
#include "platform/SettingsStore.h"
#include "shell/DbFolder.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

using namespace pel;

// The settings file cannot be written (here a folder stands where the file belongs): the window
// says the folder was not saved and neither announces a change nor ends the program.
TEST(DbFolderAudit, AFolderThatCouldNotBeSavedIsNotAnnouncedAsChanged) {
    test::TempEnv e;
    const QString data = e.file("Dbs");
    const QString other = e.file("Other");
    QDir().mkpath(data);
    QDir().mkpath(other);
    QFile f(QDir(other).filePath("dbBasic.db"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    appState().gDBPath = data;
    ASSERT_TRUE(QDir().mkpath(SettingsStore::fileFor(kAppSettings)));  // the settings file's place is taken
    int exits = 0;
    SetProgramExitHook([&] { ++exits; });

    EXPECT_FALSE(SaveDbFolder(other).saved);

    test::ScriptedPrompter p;
    {
        FrmPath w;
        w.showFolder(other);
        w.SetFolder();  // no question is scripted: the end-the-program question must not come
    }
    ASSERT_EQ(p.count(), 1u);
    EXPECT_EQ(p.last().caption, "경로 설정");
    EXPECT_TRUE(p.last().text.startsWith("데이터베이스 파일의 경로를 저장하지 못했습니다."));
    EXPECT_EQ(exits, 0);

    SetProgramExitHook({});
    appState().gDBPath.clear();
}
