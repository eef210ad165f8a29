// Start-up: settings and paths over a temp settings root and temp folders, and the sequence with
// real databases (laid down as a new installation) and fake windows.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "common/AppState.h"
#include "common/DbMessages.h"
#include "db/Dao.h"
#include "db/DbHandles.h"
#include "db/InitDb.h"
#include "db/ReportDb.h"
#include "db/Schema.h"
#include "platform/AppPaths.h"
#include "platform/ModalRunner.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "shell/DbFolder.h"
#include "shell/Options.h"
#include "shell/Shutdown.h"
#include "shell/Startup.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

namespace pel {
namespace {

class StartupClock : public Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 12, 14), QTime(9, 30)); }
};

const QString kEnv = QStringLiteral("환경설정");

QString env(const QString& key) { return SettingsStore::get(kAppSettings, kEnv, key); }
void setEnv(const QString& key, const QString& v) { SettingsStore::set(kAppSettings, kEnv, key, v); }

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The state is reset before the clock is installed, so LoadEnvironmentSettings in each
        // test starts from defaults and not from values left by an earlier test.
        appState() = AppState{};
        setClock(&m_clock);
    }
    void TearDown() override {
        gDBBasic.close();
        gDBCredit.close();
        CloseRPTFile();
        setClock(nullptr);
        // Clearing the handler keeps a folder-window or notice handler from one test from
        // answering dialogs that a later test opens.
        setModalHandler({});
        appState() = AppState{};
    }
    // cleanPath strips any trailing separator, so this matches the form AppState keeps for paths.
    // The StoredPathsThatExistAreUsed test relies on that form.
    QString dataDir() const { return QDir::cleanPath(AppPaths::defaultDataDir()); }
    // Builds a path inside the temporary environment, creates it with any missing parents, and
    // returns it.
    QString makeDir(const QString& name) {
        const QString d = env_.file(name);
        QDir().mkpath(d);
        return d;
    }
    // Creates the folder if needed and writes content, one byte by default, then returns the full
    // path. The content is not a database, because only the file's existence matters to
    // LoadEnvironmentSettings.
    QString makeFile(const QString& dir, const QString& name, const QByteArray& content = "x") {
        QDir().mkpath(dir);
        QFile f(QDir(dir).filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return f.fileName();
    }

    test::TempEnv env_;
    // Records every message box the start-up code shows and answers it with the scripted answer.
    // Tests read count(), last(), texts() and shown() from it.
    test::ScriptedPrompter prompter;
    StartupClock m_clock;
};

// ---------------------------------------------------------------- LoadEnvironmentSettings

TEST_F(StartupTest, EmptyStoreTakesDefaultsAndWritesThemBack) {
    // Nothing is stored yet, so every path comes from AppPaths defaults and each value is written
    // back to the settings.
    LoadEnvironmentSettings();
    const AppState& s = appState();
    EXPECT_EQ(prompter.count(), 0u);
    EXPECT_EQ(s.gDBPath, dataDir());
    EXPECT_EQ(s.gDBBasicFile, dataDir() + QStringLiteral("/dbBasic.db"));
    EXPECT_EQ(s.gDBCreditFile, dataDir() + QStringLiteral("/dbCredit.db"));
    EXPECT_EQ(s.gDBPostFile, dataDir() + QStringLiteral("/dbPost.db"));
    EXPECT_EQ(s.gRptPath, QDir::cleanPath(AppPaths::defaultReportDir()));
    EXPECT_TRUE(QFileInfo(s.gRptPath).isDir()) << "the report folder is created";
    // The report folder is made on load, but the data folder is not, so a missing database is
    // never quietly created in an empty folder.
    EXPECT_FALSE(QFileInfo::exists(dataDir())) << "the data folder is not created";
    EXPECT_EQ(s.gDecimalPlaces, 0);

    EXPECT_EQ(env(QStringLiteral("chk소수점")), QStringLiteral("0"));
    // The first-run month is taken from the fixed clock, so it is predictable.
    EXPECT_EQ(env(QStringLiteral("StartApp")), QStringLiteral("2026-12"));
    EXPECT_EQ(env(QStringLiteral("db경로")), s.gDBPath);
    EXPECT_EQ(env(QStringLiteral("db기초")), s.gDBBasicFile);
    EXPECT_EQ(env(QStringLiteral("db외상")), s.gDBCreditFile);
    EXPECT_EQ(env(QStringLiteral("dbPost")), s.gDBPostFile);
    EXPECT_EQ(env(QStringLiteral("Rpt경로")), s.gRptPath);
    // The Backup section's folder mirrors the data folder chosen for this run.
    EXPECT_EQ(SettingsStore::get(QStringLiteral("Backup"), QStringLiteral("DB경로"), QStringLiteral("경로")), s.gDBPath);
    EXPECT_TRUE(gDBReport.isOpen()) << "the report scratch database is made";
}

TEST_F(StartupTest, StoredFolderGoneWarnsEveryStartAndKeepsTheSettings) {
    // An older local folder holds the basic and post files, so those stored file paths exist even
    // though the stored folder does not.
    const QString old = makeDir(QStringLiteral("old"));
    const QString basic = makeFile(old, QStringLiteral("dbBasic.db"));
    const QString post = makeFile(old, QStringLiteral("dbPost.db"));
    // This path is never created here, so the stored data folder is missing when the settings are
    // loaded.
    const QString share = env_.file(QStringLiteral("share/Dbs"));  // not mounted yet
    const QString shareCredit = share + QStringLiteral("/dbCredit.db");
    setEnv(QStringLiteral("db경로"), share);
    setEnv(QStringLiteral("db기초"), basic);
    setEnv(QStringLiteral("db외상"), shareCredit);
    setEnv(QStringLiteral("dbPost"), post);
    // The settings file is read inside a lambda, so the QFile closes at once; the raw bytes are
    // then checked after the starts.
    const QByteArray settingsBefore = [] {
        QFile f(SettingsStore::fileFor(kAppSettings));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    // Every start while the share is missing: the same warning naming both folders, the run on the
    // local folder, and the stored folder and files left as they were.
    for (int start = 1; start <= 2; ++start) {
        // Two starts in a row show that the warning comes on every start and not only the first,
        // and that nothing written during the first start changes the second.
        SCOPED_TRACE(start);
        prompter.clear();
        LoadEnvironmentSettings();
        const AppState& s = appState();
        ASSERT_EQ(prompter.count(), 1u);
        EXPECT_EQ(prompter.last().caption, QStringLiteral("파일 경로 오류"));
        EXPECT_EQ(prompter.last().icon, MsgIcon::Warning);
        EXPECT_TRUE(prompter.last().text.startsWith(QStringLiteral("데이터베이스 파일 경로가 없어졌거나 옮겨졌습니다.\r\n"
                                                                   "데이터베이스 파일 경로를 확인하십시요.")));
        EXPECT_TRUE(prompter.last().text.contains(QStringLiteral("없는 경로 : ") + share));
        EXPECT_TRUE(prompter.last().text.contains(QStringLiteral("이번 실행에 사용하는 경로 : ") + dataDir()));
        EXPECT_EQ(MissingDataFolder(), share);
        EXPECT_EQ(s.gDBPath, dataDir());
        // The basic file exists in the old folder and is kept. The credit file lived in the
        // missing share, so it falls back to dbCredit.db in the default folder.
        EXPECT_EQ(s.gDBBasicFile, basic) << "a stored file that exists is kept although the folder fell back";
        EXPECT_EQ(s.gDBPostFile, post);
        EXPECT_EQ(s.gDBCreditFile, dataDir() + QStringLiteral("/dbCredit.db"));
        // The stored folder and files stay untouched, so the share is tried again on the next
        // start.
        EXPECT_EQ(env(QStringLiteral("db경로")), share);
        EXPECT_EQ(env(QStringLiteral("db외상")), shareCredit);
        EXPECT_EQ(env(QStringLiteral("db기초")), basic);
        EXPECT_EQ(env(QStringLiteral("dbPost")), post);
    }
    QFile f(SettingsStore::fileFor(kAppSettings));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray settingsAfter = f.readAll();
    // This checks the raw file: the key=value line for the folder still holds the share path,
    // followed by a newline.
    EXPECT_TRUE(settingsAfter.contains("db경로=" + share.toUtf8() + "\n")) << settingsAfter.constData();
    EXPECT_TRUE(settingsBefore.contains("db외상=" + shareCredit.toUtf8() + "\n"));

    // The share is back: the next start uses it without a word.
    prompter.clear();
    // Writing the file also creates the share folder, so the stored folder exists again.
    makeFile(share, QStringLiteral("dbCredit.db"));
    LoadEnvironmentSettings();
    EXPECT_EQ(prompter.count(), 0u);
    EXPECT_EQ(appState().gDBPath, share);
    EXPECT_EQ(appState().gDBCreditFile, shareCredit);
    EXPECT_TRUE(MissingDataFolder().isEmpty());
}

TEST_F(StartupTest, StoredPathsThatExistAreUsed) {
    const QString data = makeDir(QStringLiteral("shop"));
    const QString rpt = makeDir(QStringLiteral("reports"));
    const QString credit = makeFile(data, QStringLiteral("dbCredit.db"));
    // The folder is stored with a trailing slash; the loaded path comes back without it.
    setEnv(QStringLiteral("db경로"), data + QLatin1Char('/'));
    setEnv(QStringLiteral("db외상"), credit);
    setEnv(QStringLiteral("Rpt경로"), rpt);
    setEnv(QStringLiteral("StartApp"), QStringLiteral("2019-03"));

    LoadEnvironmentSettings();
    const AppState& s = appState();
    EXPECT_EQ(prompter.count(), 0u);
    EXPECT_EQ(s.gDBPath, data) << "kept without a trailing separator";
    // db기초 was never stored, so the default file name is placed in the stored folder.
    EXPECT_EQ(s.gDBBasicFile, data + QStringLiteral("/dbBasic.db")) << "a missing file falls back into the folder";
    EXPECT_EQ(s.gDBCreditFile, credit);
    EXPECT_EQ(env(QStringLiteral("db외상")), credit);
    EXPECT_EQ(s.gRptPath, rpt);
    // StartApp already holds a month, so the clock's month is not written over it.
    EXPECT_EQ(env(QStringLiteral("StartApp")), QStringLiteral("2019-03")) << "the first-run month is never replaced";
    EXPECT_EQ(SettingsStore::get(QStringLiteral("Backup"), QStringLiteral("DB경로"), QStringLiteral("경로")), data);
}

TEST_F(StartupTest, DecimalPlaces) {
    // Each row gives the stored text, the expected gDecimalPlaces, and the stored text after
    // loading. For example, "5" gives 2 places but stays "5", "-1" and "abc" give 0 and are kept,
    // and " 1 " gives 1 with its spaces kept. Only an absent or empty value is rewritten as "0".
    const struct {
        const char* stored;  // nullptr: never stored
        int places;
        const char* after;
    } cases[] = {
        {nullptr, 0, "0"}, {"", 0, "0"}, {"0", 0, "0"}, {"1", 1, "1"}, {"2", 2, "2"},
        {"5", 2, "5"},     {"-1", 0, "-1"}, {"abc", 0, "abc"}, {" 1 ", 1, " 1 "},
    };
    for (const auto& c : cases) {
        // The key is removed first, so the nullptr row really has nothing stored and earlier rows
        // leave no trace.
        SettingsStore::remove(kAppSettings, kEnv, QStringLiteral("chk소수점"));
        if (c.stored) setEnv(QStringLiteral("chk소수점"), QString::fromUtf8(c.stored));
        // A value no row expects proves that each load sets the places itself.
        appState().gDecimalPlaces = 7;
        LoadEnvironmentSettings();
        EXPECT_EQ(appState().gDecimalPlaces, c.places) << (c.stored ? c.stored : "(none)");
        EXPECT_EQ(env(QStringLiteral("chk소수점")), QString::fromUtf8(c.after)) << (c.stored ? c.stored : "(none)");
    }
}

// ---------------------------------------------------------------- StartApplication

// Hooks that record the order in which the steps run; the databases and schema are real.
// The folder window, when it opens, sets the data folder to folder.
void setFolderInTheWindow(const QString& folder) {
    // The handler fires for any modal dialog run through the platform runner. It finds the
    // DataFolderWindow, shows the given folder and clicks Set. ASSERT_NE inside the lambda only
    // returns from the lambda.
    setModalHandler([folder](QDialog& d) {
        auto* w = d.findChild<DataFolderWindow*>();
        ASSERT_NE(w, nullptr);
        w->showFolder(folder);
        w->btnSet->click();
    });
}

// Wraps the default hooks so each step appends its name to steps. openDatabases, schema,
// readOptions, login and closeAll still do the real work, while the other steps only record their
// names. loginPasses and schemaOk let a test force those steps to fail.
struct Recorder {
    QStringList steps;
    bool loginPasses = true;
    bool schemaOk = true;

    StartupHooks hooks() {
        StartupHooks h = DefaultStartupHooks();
        // rec builds a hook that records the name and then runs f if one is given. The name points
        // to a string literal, so capturing the pointer is enough.
        auto rec = [this](const char* name, std::function<void()> f = {}) {
            return [this, name, f] {
                steps << QString::fromLatin1(name);
                if (f) f();
            };
        };
        h.createGridPrinter = rec("gridPrinter");
        h.openDatabases = [this] {
            steps << QStringLiteral("openDatabases");
            return OpenDatabases(appState().gDBBasicFile, appState().gDBCreditFile);
        };
        h.runSchemaSteps = [this] {
            steps << QStringLiteral("schema");
            // When schemaOk is false, the && short-circuits, so RunSchemaSteps never runs and the
            // step reports failure without touching the schema.
            return schemaOk && ShowSchemaResult(RunSchemaSteps(gDBBasic, gDBCredit));
        };
        h.readOptions = rec("readOptions", [] { ReadOptions(gDBBasic); });
        h.login = [this] {
            steps << QStringLiteral("login");
            // The store name is still read as the real login does, but pass or fail comes from
            // loginPasses, and no password window opens.
            ReadStoreName();
            return loginPasses;
        };
        h.unloadMainWindow = rec("unloadMainWindow");
        h.closeAll = rec("closeAll", [] { CloseAll(); });
        h.showInitMsg = rec("initMsg");
        h.showMainWindow = rec("mainWindow");
        h.startOfDay = rec("startOfDay");
        return h;
    }
};

TEST_F(StartupTest, FreshInstallationStartsInOrder) {
    QString err;
    // Lays down the delivered databases in the default folder, the same folder that
    // LoadEnvironmentSettings chooses when nothing is stored.
    ASSERT_TRUE(initdb::CreateDeliveredDatabases(AppPaths::defaultDataDir(), &err)) << err.toStdString();
    Recorder r;
    const StartResult res = StartApplication(r.hooks());
    EXPECT_EQ(res, StartResult::Started);
    // Started maps to exit status 0; the failure tests expect a nonzero status.
    EXPECT_EQ(StartupExitStatus(res), 0);
    EXPECT_EQ(r.steps.join(QLatin1Char(' ')),
              QStringLiteral("gridPrinter openDatabases schema readOptions login initMsg mainWindow startOfDay"));
    EXPECT_TRUE(gDBBasic.isOpen());
    EXPECT_TRUE(gDBCredit.isOpen());
    // The Options and Reservation tables only appear after the schema steps, so their presence
    // shows those steps ran on the real files.
    EXPECT_TRUE(HasTable(gDBBasic, QStringLiteral("Options")).value()) << "the schema steps ran";
    EXPECT_TRUE(HasTable(gDBCredit, QStringLiteral("Reservation")).value());
    EXPECT_TRUE(appState().gPassOK);
    EXPECT_EQ(prompter.count(), 0u) << prompter.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(StartupTest, MissingMainDatabaseEndsBeforeSchemaAndLogin) {
    Recorder r;
    const StartResult res = StartApplication(r.hooks());
    // Nothing was laid down, so opening fails; closeAll follows directly, without schema or login.
    EXPECT_EQ(res, StartResult::DatabasesFailed);
    EXPECT_NE(StartupExitStatus(res), 0);
    EXPECT_EQ(r.steps.join(QLatin1Char(' ')), QStringLiteral("gridPrinter openDatabases closeAll"));
    ASSERT_EQ(prompter.count(), 1u);
    EXPECT_TRUE(prompter.last().text.contains(appState().gDBBasicFile));
    EXPECT_TRUE(prompter.last().text.contains(QStringLiteral("파일이 없습니다.")));
    EXPECT_FALSE(QFileInfo::exists(appState().gDBBasicFile)) << "the program never creates its database";
    EXPECT_FALSE(QFileInfo::exists(dataDir()));
    EXPECT_FALSE(gDBBasic.isOpen());
    // closeAll also closes the report database that the settings load opened.
    EXPECT_FALSE(gDBReport.isOpen()) << "closing ran";
}

TEST_F(StartupTest, MissingShareWithoutLocalFilesLeadsToTheFolderWindow) {
    const QString share = env_.file(QStringLiteral("share/Dbs"));  // not mounted, no local files
    const QString other = env_.file(QStringLiteral("other"));
    QString err;
    // The databases exist only in the other folder, while the stored share is missing and the
    // default folder is empty.
    ASSERT_TRUE(initdb::CreateDeliveredDatabases(other, &err)) << err.toStdString();

    // Answered No: the advice is given, nothing stored changes.
    setEnv(QStringLiteral("db경로"), share);
    {
        Recorder r;
        prompter.answer(MsgAnswer::No);
        EXPECT_EQ(StartApplication(r.hooks()), StartResult::DatabasesFailed);
        // The first prompt is the missing-folder warning from the settings load. The second is the
        // open failure, which ends with the question about choosing another folder.
        ASSERT_EQ(prompter.count(), 2u);  // the missing folder, then the failed open with the question
        const QString text = prompter.last().text;
        EXPECT_TRUE(text.contains(QStringLiteral("파일이 없습니다."))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("저장된 데이터 폴더 ") + share));
        EXPECT_TRUE(text.contains(QStringLiteral("다시 실행하십시오")));
        EXPECT_TRUE(text.endsWith(QStringLiteral("다른 데이터 폴더를 지금 선택하시겠습니까?")));
        // Answering No leaves the stored folder as the share.
        EXPECT_EQ(env(QStringLiteral("db경로")), share);
        EXPECT_EQ(r.steps.join(QLatin1Char(' ')), QStringLiteral("gridPrinter openDatabases closeAll"));
    }

    // Answered Yes: the folder window opens; the folder set there is stored for the next start.
    prompter.clear();
    Recorder r;
    prompter.answer(MsgAnswer::Yes);
    setFolderInTheWindow(other);
    // Even after a folder is chosen the result stays DatabasesFailed, because the new folder only
    // takes effect on the next start.
    EXPECT_EQ(StartApplication(r.hooks()), StartResult::DatabasesFailed);
    EXPECT_EQ(env(QStringLiteral("db경로")), other);
    // The stored basic file is rewritten into the chosen folder with its default name.
    EXPECT_EQ(env(QStringLiteral("db기초")), other + QStringLiteral("/dbBasic.db"));
    ASSERT_EQ(prompter.count(), 3u);
    // The third prompt confirms the save and asks the user to run the program again.
    EXPECT_EQ(prompter.last().text, QStringLiteral("데이터 폴더를 저장하였습니다.\r\n프로그램을 다시 실행하십시오."));
    EXPECT_EQ(r.steps.join(QLatin1Char(' ')), QStringLiteral("gridPrinter openDatabases closeAll"));
}

// A data folder that takes no writes is refused like a missing one, and the folder window is
// offered. (The tests run with every right, so the refused open comes from the open step.)
TEST_F(StartupTest, UnwritableDataFolderOffersTheFolderWindow) {
    ASSERT_TRUE(initdb::CreateDeliveredDatabases(dataDir()));
    const QString other = env_.file(QStringLiteral("other"));
    ASSERT_TRUE(initdb::CreateDeliveredDatabases(other));
    Recorder r;
    StartupHooks h = r.hooks();
    // The open hook returns a read-only-directory failure for the basic file without opening
    // anything, so the start follows the same path a real refused write would take.
    h.openDatabases = [] {
        DbFailure f;
        f.number = SQLITE_READONLY_DIRECTORY;
        f.engine = QStringLiteral("attempt to write a readonly directory");
        f.description = QStringLiteral("데이터베이스 폴더에 쓸 수 없습니다. 폴더의 쓰기 권한을 확인하십시오.");
        f.file = appState().gDBBasicFile;
        // A VoidOutcome built from a DbFailure counts as failed.
        return VoidOutcome{f};
    };
    prompter.answer(MsgAnswer::Yes);
    setFolderInTheWindow(other);
    EXPECT_EQ(StartApplication(h), StartResult::DatabasesFailed);
    ASSERT_EQ(prompter.count(), 2u);
    // The default folder exists, so there is no missing-folder warning, and the first prompt
    // already carries the question.
    EXPECT_TRUE(prompter.shown()[0].req.text.endsWith(QStringLiteral("다른 데이터 폴더를 지금 선택하시겠습니까?")));
    EXPECT_EQ(env(QStringLiteral("db경로")), other);
}

TEST_F(StartupTest, DamagedOrMissingFilesAreNamedWithTheReason) {
    // Each row gives the basic file's replacement content, whether the credit file is removed, the
    // file the message must name, and the reason text it must contain.
    const struct {
        const char* what;
        const char* basicContent;  // replaces the laid-down dbBasic.db; nullptr keeps it
        bool creditMissing;
        const char* file;
        const char* reason;
    } cases[] = {
        {"main file is not a database", "this is not a database, just text that happens to be here......", false,
         "dbBasic.db", "데이터베이스 파일이 아니거나 손상되었습니다."},
        {"main file is empty", "", false, "dbBasic.db", "데이터베이스 파일이 아니거나 손상되었습니다."},
        {"only the credit database missing", nullptr, true, "dbCredit.db", "파일이 없습니다."},
    };
    for (const auto& c : cases) {
        // The default folder is wiped and laid down again, so each row starts from intact
        // databases.
        QDir(dataDir()).removeRecursively();
        ASSERT_TRUE(initdb::CreateDeliveredDatabases(dataDir()));
        const QString basic = QDir(dataDir()).filePath(QStringLiteral("dbBasic.db"));
        // An empty literal gives a zero-byte file, which must be reported as damaged in the same
        // way as text.
        const QByteArray content(c.basicContent ? c.basicContent : "");
        if (c.basicContent) {
            QFile::remove(basic);
            makeFile(dataDir(), QStringLiteral("dbBasic.db"), content);
        }
        if (c.creditMissing) QFile::remove(QDir(dataDir()).filePath(QStringLiteral("dbCredit.db")));
        prompter.clear();
        Recorder r;
        EXPECT_EQ(StartApplication(r.hooks()), StartResult::DatabasesFailed) << c.what;
        EXPECT_FALSE(r.steps.contains(QStringLiteral("schema"))) << c.what;
        EXPECT_FALSE(r.steps.contains(QStringLiteral("login"))) << c.what;
        ASSERT_EQ(prompter.count(), 1u) << c.what;
        const QString text = prompter.last().text;
        EXPECT_TRUE(text.contains(QDir(dataDir()).filePath(QString::fromUtf8(c.file)))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.reason))) << text.toStdString();
        EXPECT_FALSE(gDBBasic.isOpen()) << c.what;
        EXPECT_FALSE(gDBCredit.isOpen()) << c.what;
        // The failed open must leave a damaged file byte for byte as it was.
        if (c.basicContent) {
            QFile f(basic);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), content) << "the file is left as it was";
        }
        if (c.creditMissing) {
            // The open does not create the missing credit file.
            EXPECT_FALSE(QFileInfo::exists(appState().gDBCreditFile));
        }
    }
}

TEST_F(StartupTest, FailedLoginClosesEverythingAndShowsNoWindow) {
    ASSERT_TRUE(initdb::CreateDeliveredDatabases(dataDir()));
    Recorder r;
    r.loginPasses = false;
    const StartResult res = StartApplication(r.hooks());
    // After the databases are open, a failed login unloads the main window and closes everything;
    // initMsg and mainWindow never run.
    EXPECT_EQ(res, StartResult::LoginFailed);
    EXPECT_EQ(r.steps.join(QLatin1Char(' ')),
              QStringLiteral("gridPrinter openDatabases schema readOptions login unloadMainWindow closeAll"));
    EXPECT_FALSE(gDBBasic.isOpen());
    EXPECT_FALSE(gDBCredit.isOpen());
    EXPECT_FALSE(gDBReport.isOpen());
}

// The reason names what stopped the open itself: the file is not opened (and waited on) a second
// time, so a lock released just after the failed open still shows as the reason.
TEST_F(StartupTest, LockedMainDatabaseIsReportedAsInUseFromTheFailedOpen) {
    ASSERT_TRUE(initdb::CreateDeliveredDatabases(dataDir()));
    const QString basic = QDir(dataDir()).filePath(QStringLiteral("dbBasic.db"));
    Recorder r;
    StartupHooks h = r.hooks();
    // A second connection takes an exclusive lock before the real open and drops it right after,
    // so the failure must point at the basic file.
    h.openDatabases = [&basic] {
        sql::Database other;
        EXPECT_TRUE(other.open(basic));
        EXPECT_TRUE(other.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        VoidOutcome opened = OpenDatabases(appState().gDBBasicFile, appState().gDBCreditFile);
        // Releasing the lock before the message is built shows that the in-use reason comes from
        // the failed open and not from a later check.
        other.exec(QStringLiteral("ROLLBACK"));
        EXPECT_FALSE(opened.ok());
        if (!opened) {
            EXPECT_EQ(opened.failure().file, basic);
        }
        return opened;
    };
    EXPECT_EQ(StartApplication(h), StartResult::DatabasesFailed);
    ASSERT_EQ(prompter.count(), 1u);
    const QString text = prompter.last().text;
    EXPECT_TRUE(text.contains(basic)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("다른 프로그램이 사용 중입니다."))) << text.toStdString();
    EXPECT_FALSE(gDBBasic.isOpen());
}

TEST_F(StartupTest, SchemaFailureEndsBeforeLogin) {
    ASSERT_TRUE(initdb::CreateDeliveredDatabases(dataDir()));
    Recorder r;
    r.schemaOk = false;
    // A failed schema step ends the start with closeAll, before readOptions or login.
    EXPECT_EQ(StartApplication(r.hooks()), StartResult::SchemaFailed);
    EXPECT_NE(StartupExitStatus(StartResult::SchemaFailed), 0);
    EXPECT_EQ(r.steps.join(QLatin1Char(' ')), QStringLiteral("gridPrinter openDatabases schema closeAll"));
}

TEST_F(StartupTest, NoMsgDecidesTheInformationPicture) {
    ASSERT_TRUE(initdb::CreateDeliveredDatabases(dataDir()));
    const struct {
        const char* stored;
        bool shown;
    } cases[] = {{nullptr, true}, {"0", true}, {"1", false}, {"x", false}, {"", false}};
    for (const auto& c : cases) {
        // NoMsg is kept under its own settings name, not under kAppSettings.
        SettingsStore::remove(QStringLiteral("Pelmora"), kEnv, QStringLiteral("NoMsg"));
        if (c.stored) SettingsStore::set(QStringLiteral("Pelmora"), kEnv, QStringLiteral("NoMsg"), QString::fromUtf8(c.stored));
        Recorder r;
        ASSERT_EQ(StartApplication(r.hooks()), StartResult::Started);
        EXPECT_EQ(r.steps.contains(QStringLiteral("initMsg")), c.shown) << (c.stored ? c.stored : "(none)");
        // A successful start leaves the databases open, so they are closed before the next row
        // starts again.
        CloseAll();
    }
}

// ---------------------------------------------------------------- lookups

TEST_F(StartupTest, StoreNameAndTodaysReservations) {
    // Unlike the delivered set, the current databases are opened directly, without
    // StartApplication, and the paths come from the settings load.
    ASSERT_TRUE(initdb::CreateCurrentDatabases(dataDir()));
    LoadEnvironmentSettings();
    OpenDatabases(appState().gDBBasicFile, appState().gDBCreditFile);
    ASSERT_TRUE(gDBBasic.isOpen() && gDBCredit.isOpen());

    // The "?" value shows whether ReadStoreName overwrote the name.
    appState().gStoreName = QStringLiteral("?");
    // With no User row the call returns false but still sets the default store name.
    EXPECT_FALSE(ReadStoreName()) << "no shop record";
    EXPECT_EQ(appState().gStoreName, kDefaultStoreName);
    ASSERT_TRUE(gDBBasic.exec(QStringLiteral("INSERT INTO \"User\" (Company) VALUES (NULL)")));
    appState().gStoreName = QStringLiteral("?");
    EXPECT_TRUE(ReadStoreName());
    // A row with a NULL Company returns true, yet the name stays the default.
    EXPECT_EQ(appState().gStoreName, kDefaultStoreName) << "a Null company";
    ASSERT_TRUE(gDBBasic.exec(QStringLiteral("UPDATE \"User\" SET Company = ?"), {QStringLiteral("할매순대국")}));
    EXPECT_TRUE(ReadStoreName());
    EXPECT_EQ(appState().gStoreName, QStringLiteral("할매순대국"));

    EXPECT_FALSE(HasReservationToday());
    // Only the Date column is compared with the clock's date; RDate and RTime are fixed values.
    const QString ins = QStringLiteral(
        "INSERT INTO Reservation (RDate, RTime, \"Date\", \"Time\", Name) VALUES ('2026-12-01', '10:00', ?, '18:00', '김철수')");
    ASSERT_TRUE(gDBCredit.exec(ins, {QStringLiteral("2026-12-15")}));
    EXPECT_FALSE(HasReservationToday()) << "tomorrow is not today";
    ASSERT_TRUE(gDBCredit.exec(ins, {QStringLiteral("2026-12-14")}));
    EXPECT_TRUE(HasReservationToday());
    EXPECT_EQ(prompter.count(), 0u);

    // Unset handles: the open-failure box, false, the store name kept.
    gDBBasic.close();
    gDBCredit.close();
    EXPECT_FALSE(ReadStoreName());
    EXPECT_EQ(appState().gStoreName, QStringLiteral("할매순대국"));
    EXPECT_FALSE(HasReservationToday());
    EXPECT_EQ(prompter.count(), 2u);
}

// ---------------------------------------------------------------- StartupNoticeDialog and the caption

TEST_F(StartupTest, InformationPictureRemembersTheTick) {
    // The tick is later read back under this same settings name.
    appState().gAppTitle = QStringLiteral("Pelmora");
    StartupNoticeDialog dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("안내 메세지"));
    EXPECT_EQ(dlg.dontShowAgainBox->text(), QStringLiteral("다음부터 이 화면을 띄우지 않음."));
    EXPECT_EQ(dlg.closeButton->text(), QStringLiteral("닫기(&C)"));
    EXPECT_TRUE(dlg.closeButton->isDefault());
    // The three clicks store the tick on, off and on, and each click is written at once, before
    // the dialog closes.
    setModalHandler([](QDialog& d) {
        auto& f = static_cast<StartupNoticeDialog&>(d);
        QTest::mouseClick(f.dontShowAgainBox, Qt::LeftButton);
        EXPECT_EQ(SettingsStore::get(QStringLiteral("Pelmora"), kEnv, QStringLiteral("NoMsg")), QStringLiteral("1"));
        QTest::mouseClick(f.dontShowAgainBox, Qt::LeftButton);
        EXPECT_EQ(SettingsStore::get(QStringLiteral("Pelmora"), kEnv, QStringLiteral("NoMsg")), QStringLiteral("0"));
        QTest::mouseClick(f.dontShowAgainBox, Qt::LeftButton);
        QTest::keyClick(&d, Qt::Key_Escape);  // Esc closes, as the close button does
    });
    runModal(dlg);
    EXPECT_FALSE(dlg.isVisible());
    // Zero means the dialog closed itself through Esc and was not left open for the runner to
    // close.
    EXPECT_EQ(takeModalLeftOpen(), 0);
    // After three clicks the tick is on.
    EXPECT_EQ(SettingsStore::get(QStringLiteral("Pelmora"), kEnv, QStringLiteral("NoMsg")), QStringLiteral("1"));
}

TEST_F(StartupTest, InformationPictureFromTheImageFolder) {
    // The temporary root has no Image folder, so the picture label has no pixmap but still keeps a
    // width.
    AppPaths::setResourceDir(env_.path());  // no Image folder: an empty white box
    {
        StartupNoticeDialog dlg;
        EXPECT_TRUE(dlg.picture->pixmap().isNull());
        EXPECT_GT(dlg.picture->width(), 0);
    }
    // The resources folder holds the picture, and the label is sized to it.
    AppPaths::setResourceDir(QStringLiteral(PELMORA_SOURCE_DIR "/resources"));
    {
        StartupNoticeDialog dlg;
        ASSERT_FALSE(dlg.picture->pixmap().isNull());
        EXPECT_EQ(dlg.picture->size(), dlg.picture->pixmap().size()) << "the box takes the picture's size";
    }
    // The default resource folder is restored for later tests.
    AppPaths::setResourceDir({});
}

TEST_F(StartupTest, WindowCaption) {
    // With the homepage key removed, the caption uses the built-in site text after the version
    // taken from the build's version macros.
    SettingsStore::remove(kAppSettings, kEnv, QStringLiteral("지원홈페이지"));
    const QString version = QStringLiteral("%1.%2.%3").arg(PELMORA_VERSION_MAJOR).arg(PELMORA_VERSION_MINOR).arg(PELMORA_VERSION_PATCH);
    EXPECT_EQ(MainWindowCaption(), QStringLiteral("테이블요금관리 - Pelmora Ver.") + version +
                                       QStringLiteral(" 홈페이지 - www.pelmora.example"));
}

}  // namespace
}  // namespace pel
