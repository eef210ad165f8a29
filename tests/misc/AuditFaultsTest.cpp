// Faults found in review: each case failed before its mend.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <QLineEdit>

#include "MiscFixtures.h"
#include "common/AppState.h"
#include "db/Dao.h"
#include "db/DbHandles.h"
#include "db/InitDb.h"
#include "shell/CashBookMigration.h"
#include "shell/ShopRecordDialog.h"
#include "shell/Options.h"
#include "shell/PasswordHash.h"
#include "platform/SettingsStore.h"
#include "shell/DbFolder.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "support/LockProbe.h"
#include "support/ReadDenial.h"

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

namespace {
using test::LockProbe;
}  // namespace

// A statement of the save fails after the passwords were written (the shop record is refused): the
// error box comes after the rollback, so it holds no write lock meanwhile.
TEST(FrmTraderAudit, TheErrorBoxOfAFailedSaveHoldsNoWriteLock) {
    test::TempEnv e;
    const QString dir = e.file("Dbs");
    QString err;
    ASSERT_TRUE(initdb::CreateCurrentDatabases(dir, &err)) << err.toStdString();
    const QString file = QDir(dir).filePath("dbBasic.db");
    ASSERT_TRUE(OpenDB(gDBBasic, file));
    ASSERT_TRUE(gDBBasic.exec("CREATE TRIGGER refuse BEFORE INSERT ON User BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    {
        ShopRecordDialog f(gDBBasic);
        f.InitForm();
        f.storeNameBox->setText("새가게");
        for (QLineEdit* box : {f.adminPasswordBox, f.adminRepeatBox, f.loginPasswordBox, f.loginRepeatBox}) box->setText("new");
        LockProbe probe(file);
        EXPECT_FALSE(f.Save());
        ASSERT_EQ(probe.locked.size(), 1);
        EXPECT_FALSE(probe.locked[0]);
    }
    EXPECT_EQ(sql::toInt64(*gDBBasic.scalar("SELECT count(*) FROM User")), 0) << "nothing of the save stays";
    gDBBasic.close();
    appState().gAdminPassword.clear();
}

// Every way the save can fail inside its transaction (the administrator password's write refused,
// the shop record unreadable, the shop record refused): one box, shown after the rollback, and
// nothing of the save stays.
TEST(ShopRecordSave, EveryFailureIsShownAfterTheRollback) {
    const struct {
        const char* what;
        const char* trigger;  // refuses a write; nullptr: none
        const char* unreadable;  // a table the save cannot read; nullptr: none
        const char* boxStart;
    } cases[] = {
        {"option write refused", "CREATE TRIGGER refuse BEFORE INSERT ON Options BEGIN SELECT RAISE(ABORT, 'refused'); END",
         nullptr, "프로그램 수행도중 오류가 발생했습니다."},
        {"shop record unreadable", nullptr, "User", "Error "},
        {"shop record refused", "CREATE TRIGGER refuse BEFORE INSERT ON User BEGIN SELECT RAISE(ABORT, 'refused'); END",
         nullptr, "Error "},
    };
    for (const auto& c : cases) {
        test::TempEnv e;
        const QString dir = e.file("Dbs");
        QString err;
        ASSERT_TRUE(initdb::CreateCurrentDatabases(dir, &err)) << err.toStdString();
        const QString file = QDir(dir).filePath("dbBasic.db");
        ASSERT_TRUE(OpenDB(gDBBasic, file));
        if (c.trigger) {
            ASSERT_TRUE(gDBBasic.exec(QString::fromUtf8(c.trigger)));
        }
        {
            ShopRecordDialog f(gDBBasic);
            f.InitForm();
            f.storeNameBox->setText("새가게");
            for (QLineEdit* box : {f.adminPasswordBox, f.adminRepeatBox, f.loginPasswordBox, f.loginRepeatBox})
                box->setText("new");
            std::optional<test::ReadDenial> deny;
            if (c.unreadable) deny.emplace(gDBBasic, QStringList{QString::fromLatin1(c.unreadable)});
            LockProbe probe(file);
            EXPECT_FALSE(f.Save()) << c.what;
            if (deny) {
                EXPECT_GT(deny->refused(), 0) << c.what;
            }
            ASSERT_EQ(probe.locked.size(), 1) << c.what;
            EXPECT_FALSE(probe.locked[0]) << c.what;
            EXPECT_TRUE(probe.boxes[0].startsWith(QString::fromUtf8(c.boxStart).left(20))) << c.what;
        }
        EXPECT_EQ(sql::toInt64(*gDBBasic.scalar("SELECT count(*) FROM User")), 0) << c.what;
        EXPECT_EQ(sql::toInt64(*gDBBasic.scalar("SELECT count(*) FROM Options")), 0) << c.what;
        EXPECT_TRUE(appState().gAdminPassword.isEmpty()) << c.what;
        CloseObject(gDBBasic);
    }
}

// The cash-book copy fails midway: its error box comes after the rollback, so the cash-book
// program on another station is not locked out while it is open.
TEST(CashBookAudit, TheErrorBoxOfAFailedCopyHoldsNoWriteLock) {
    test::TempEnv e;
    const QString dir = e.file("Dbs");
    QDir().mkpath(dir);
    misctest::makeDb(QDir(dir).filePath(kOldCashBookFile),
                     "CREATE TABLE Content(Code INTEGER, Content TEXT, Section INTEGER);"
                     "CREATE TABLE InOutCash(Code INTEGER, CurDate TEXT, Bigo TEXT, Sub TEXT, Detail TEXT, Cash CURRENCY);"
                     "INSERT INTO Content VALUES(1, '매출', 1);"
                     "INSERT INTO InOutCash VALUES(1, '2024.05.01', '점심', '수 입', '매출', 1000);");
    const QString target = QDir(dir).filePath(kNewFundlogFile);
    misctest::makeDb(target,
                     "CREATE TABLE accounts(Code INTEGER, Name TEXT, Section INTEGER);"
                     "CREATE TABLE fundlog(code INTEGER, sDate TEXT, AcntName TEXT, detail TEXT, income CURRENCY,"
                     " outlay CURRENCY);"
                     "CREATE TRIGGER boom BEFORE INSERT ON fundlog BEGIN SELECT RAISE(ABORT, 'disk trouble'); END;");
    LockProbe probe(target);
    QString folder = dir;
    EXPECT_FALSE(ConvFundlog(folder, kOldCashBookFile));
    ASSERT_EQ(probe.locked.size(), 2);  // the notice, then the error box
    EXPECT_FALSE(probe.locked[1]);
}
