// The backup hand-off with a recording launcher, and the shut-down order of the main window.
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include "db/Dao.h"
#include "db/ReportDb.h"
#include "platform/AppPaths.h"
#include "platform/Services.h"
#include "shell/Backup.h"
#include "shell/MainWindow.h"
#include "shell/ShellFixture.h"
#include "shell/Shutdown.h"

namespace pel::test {
namespace {

struct RecordingLauncher : ProcessLauncher {
    struct Call {
        QString program;
        QStringList args;
        bool dbsOpenAtStart;
    };
    std::vector<Call> calls;
    bool succeed = true;
    RecordingLauncher() { setProcessLauncher(this); }
    ~RecordingLauncher() override { setProcessLauncher(nullptr); }
    bool startDetached(const QString& program, const QStringList& args, const QString&) override {
        calls.push_back({program, args, gDBBasic.isOpen() || gDBCredit.isOpen()});
        return succeed;
    }
};

struct BackupFixture : ::testing::Test {
    ShellDbs dbs;
    RecordingLauncher launcher;
    QString progDir, tool;
    void SetUp() override {
        progDir = dbs.env.file(u("bin"));
        QDir().mkpath(progDir);
        AppPaths::setProgramDir(progDir);
        tool = QDir(progDir).filePath(u("데이터압축"));
        QFile f(tool);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    void TearDown() override { AppPaths::setProgramDir({}); }
};

TEST_F(BackupFixture, ModesGiveTheirArgumentsAndDatabasesAreClosedFirst) {
    struct Case {
        int mode;
        bool restore;
        QStringList args;
        QString title;
    };
    const Case cases[] = {
        {0, false, {}, u("데이터 백업(하드)")},
        {1, false, {u("SERVERUP")}, u("데이터 백업(서버)")},
        {2, false, {u("AS")}, u("데이터 백업(AS)")},
        {1, true, {u("UNZIP")}, u("데이터 내려받기")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        ShellDbs::resetState();
        OpenDB(gDBBasic, appState().gDBBasicFile);
        OpenDB(gDBCredit, appState().gDBCreditFile);
        launcher.calls.clear();
        ScriptedPrompter prompter;
        prompter.answer(MsgAnswer::Yes);
        EXPECT_TRUE(c.restore ? ExecRestore(c.mode, QString()) : ExecBackUp(c.mode, false, QString()));
        ASSERT_EQ(launcher.calls.size(), 1u);
        EXPECT_EQ(launcher.calls[0].program, tool);
        EXPECT_EQ(launcher.calls[0].args, c.args);
        EXPECT_FALSE(launcher.calls[0].dbsOpenAtStart) << "the tool must find the databases closed";
        EXPECT_EQ(prompter.last().caption, c.title);
        EXPECT_TRUE(IsBackupStarted());
        // A second call in the same run does nothing.
        EXPECT_FALSE(ExecBackUp(0, false, QString()));
        EXPECT_FALSE(ExecRestore(1, QString()));
        EXPECT_EQ(launcher.calls.size(), 1u);
    }

    // Other windows close before the databases do: a window that writes on closing still can.
    ShellDbs::resetState();
    OpenDB(gDBBasic, appState().gDBBasicFile);
    OpenDB(gDBCredit, appState().gDBCreditFile);
    struct Probe : QWidget {
        bool* dbOpenAtClose;
        explicit Probe(bool* flag) : dbOpenAtClose(flag) { setObjectName(u("FrmProbe")); }
        void closeEvent(QCloseEvent* e) override {
            *dbOpenAtClose = gDBBasic.isOpen();
            QWidget::closeEvent(e);
        }
    };
    bool dbOpenAtClose = false;
    Probe probe(&dbOpenAtClose);
    probe.show();
    ScriptedPrompter prompter;
    prompter.answer(MsgAnswer::Yes);
    EXPECT_TRUE(ExecBackUp(0, false, QString()));
    EXPECT_FALSE(probe.isVisible());
    EXPECT_TRUE(dbOpenAtClose);
    EXPECT_FALSE(gDBBasic.isOpen());

    EXPECT_EQ(BackupArg(7), QStringList{});
    EXPECT_EQ(RestoreArg(0), QStringList{});
}

TEST_F(BackupFixture, DeclinedMissingOrFailedStartLeavesTheProgramConsistent) {
    ScriptedPrompter prompter;
    prompter.answer(MsgAnswer::No);
    EXPECT_FALSE(ExecBackUp(0, false, QString()));
    EXPECT_TRUE(launcher.calls.empty());
    EXPECT_TRUE(gDBBasic.isOpen());

    // The tool with ".EXE" is found as well.
    QFile::rename(tool, tool + u(".EXE"));
    EXPECT_EQ(FindCompressionTool(), tool + u(".EXE"));
    QFile::remove(tool + u(".EXE"));
    prompter.answer(MsgAnswer::Yes);
    prompter.clear();
    EXPECT_FALSE(ExecBackUp(0, false, QString()));
    ASSERT_EQ(prompter.count(), 2u);
    EXPECT_TRUE(prompter.last().text.startsWith(u("데이터압축 프로그램을 찾을 수 없습니다.")));
    EXPECT_TRUE(launcher.calls.empty());
    EXPECT_TRUE(gDBBasic.isOpen() && gDBCredit.isOpen()) << "nothing was closed";
    EXPECT_FALSE(IsBackupStarted());

    // The tool is there but does not start: databases open again, a later try is allowed.
    QFile f(tool);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    launcher.succeed = false;
    prompter.clear();
    prompter.answer(MsgAnswer::Yes);
    EXPECT_FALSE(ExecBackUp(2, false, QString()));
    EXPECT_EQ(launcher.calls.size(), 1u);
    EXPECT_TRUE(prompter.last().text.endsWith(u(") in procedure ExecBackUp of Module mdlBackUp")));
    EXPECT_TRUE(gDBBasic.isOpen() && gDBCredit.isOpen());
    EXPECT_FALSE(IsBackupStarted());
    launcher.succeed = true;
    prompter.answer(MsgAnswer::Yes);
    EXPECT_TRUE(ExecBackUp(2, false, QString()));
}

TEST_F(BackupFixture, ExitPromptChoices) {
    struct Case {
        int button;
        bool result;
        QStringList launched;  // "-" = nothing
    };
    // 서버백업 with no server set up: said before anything closes, and the program stays open.
    const Case cases[] = {{0, false, {u("-")}}, {1, true, {}}, {2, true, {u("-")}}, {3, false, {u("-")}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ShellDbs::resetState();
        launcher.calls.clear();
        ScriptedPrompter prompter;
        ModalScript windows;
        windows.then([&](QDialog& d) {
            auto& w = static_cast<BackupChoiceDialog&>(d);
            EXPECT_EQ(w.windowTitle(), u("데이터 백업"));
            w.btnResult[c.button]->click();
        });
        const bool r = ExecBackUpAuto(QString());
        EXPECT_EQ(r, c.result);
        if (c.launched == QStringList{u("-")}) {
            EXPECT_TRUE(launcher.calls.empty());
        } else {
            ASSERT_EQ(launcher.calls.size(), 1u);
            EXPECT_EQ(launcher.calls[0].args, c.launched);
        }
        if (c.button == 0) {
            ASSERT_EQ(prompter.count(), 1u);
            EXPECT_TRUE(prompter.last().text.startsWith(u("서버가 설정되어 있지 않습니다.")));
            EXPECT_TRUE(prompter.last().text.contains(u("하드백업을 이용하십시오.")));
            EXPECT_EQ(prompter.last().buttons, MsgButtons::Ok);
            EXPECT_FALSE(IsBackupStarted());
            EXPECT_TRUE(gDBBasic.isOpen() && gDBCredit.isOpen()) << "nothing was closed";
        } else {
            EXPECT_EQ(prompter.count(), 0u) << "no further question at exit";
        }
    }
    // The close box counts as cancel; after a started tool no prompt comes at all.
    ShellDbs::resetState();
    {
        ModalScript windows;
        windows.then([](QDialog& d) { d.close(); });
        EXPECT_FALSE(ExecBackUpAuto(QString()));
    }
    appState().gBackupStarted = true;
    ModalScript none;
    EXPECT_TRUE(ExecBackUpAuto(QString()));
    // A failed start at exit does not stop the exit.
    ShellDbs::resetState();
    launcher.succeed = false;
    ScriptedPrompter prompter;
    ModalScript windows;
    windows.then([](QDialog& d) { static_cast<BackupChoiceDialog&>(d).btnResult[1]->click(); });
    EXPECT_TRUE(ExecBackUpAuto(QString()));
    EXPECT_EQ(prompter.count(), 1u);
}

// The main window's exit with "하드백업": the tool starts once, with the databases closed, and the
// program closes down without a second question.
TEST_F(BackupFixture, ExitWithDiskBackupFromTheMainWindow) {
    ASSERT_TRUE(CreateRPTFile());
    MainWindow main;
    main.show();
    auto* child = new QWidget;
    child->setObjectName(u("FrmSomething"));
    showChild(child);
    ScriptedPrompter prompter;
    ModalScript windows;
    windows.then([](QDialog& d) { static_cast<BackupChoiceDialog&>(d).btnResult[1]->click(); });
    EXPECT_TRUE(main.close());
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].args, QStringList{});
    EXPECT_FALSE(launcher.calls[0].dbsOpenAtStart);
    EXPECT_FALSE(child->isVisible());
    EXPECT_FALSE(gDBBasic.isOpen() || gDBCredit.isOpen() || gDBReport.isOpen());
    EXPECT_EQ(windows.shown(), 1);
    EXPECT_EQ(prompter.count(), 0u);
}

// The main window's exit with "서버백업" while no server is set up: the program says so and stays
// open with its windows and databases, so a disk backup can follow.
TEST_F(BackupFixture, ExitWithServerBackupAndNoServerKeepsTheProgramOpen) {
    ASSERT_TRUE(CreateRPTFile());
    MainWindow main;
    main.show();
    auto* child = new QWidget;
    child->setObjectName(u("FrmSomething"));
    showChild(child);
    ScriptedPrompter prompter;
    ModalScript windows;
    windows.then([](QDialog& d) { static_cast<BackupChoiceDialog&>(d).btnResult[0]->click(); });
    EXPECT_FALSE(main.close());
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(child->isVisible());
    EXPECT_TRUE(launcher.calls.empty());
    EXPECT_TRUE(gDBBasic.isOpen() && gDBCredit.isOpen() && gDBReport.isOpen());
    ASSERT_EQ(prompter.count(), 1u);
    EXPECT_TRUE(prompter.last().text.startsWith(u("서버가 설정되어 있지 않습니다.")));
    // The disk backup then runs as usual.
    windows.then([](QDialog& d) { static_cast<BackupChoiceDialog&>(d).btnResult[1]->click(); });
    EXPECT_TRUE(main.close());
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].args, QStringList{});
}

// A window that only hides when closed and repaints from the database as it goes, as the menu
// board does for its table's button.
class ReadsOnEveryClose : public QWidget {
public:
    int reads = 0, failedReads = 0;

protected:
    void closeEvent(QCloseEvent* e) override {
        ++reads;
        if (!OpenSnapshot(gDBBasic, u("SELECT NAME FROM TableName WHERE TableNo = ?"), {1}).ok()) ++failedReads;
        e->ignore();
        hide();
    }
};

// After "하드백업" at the exit nothing reads a database that was closed for the backup.
TEST_F(BackupFixture, NothingReadsAfterTheDatabasesCloseForTheBackup) {
    ASSERT_TRUE(CreateRPTFile());
    MainWindow main;
    main.show();
    auto* board = new ReadsOnEveryClose;
    board->setObjectName(u("frmmenu"));
    showChild(board);
    ReadsOnEveryClose loose;  // a window of its own, without a name
    loose.show();
    ScriptedPrompter prompter;
    ModalScript windows;
    windows.then([](QDialog& d) { static_cast<BackupChoiceDialog&>(d).btnResult[1]->click(); });
    EXPECT_TRUE(main.close());
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_FALSE(launcher.calls[0].dbsOpenAtStart);
    EXPECT_GE(board->reads, 1);
    EXPECT_EQ(board->failedReads, 0);
    EXPECT_GE(loose.reads, 1);
    EXPECT_EQ(loose.failedReads, 0);
    EXPECT_FALSE(loose.isVisible());
    EXPECT_EQ(prompter.count(), 0u);
}

// ---- shut-down ---------------------------------------------------------------------------------

struct ShutdownFixture : ::testing::Test {
    ShellDbs dbs;
    void SetUp() override { ASSERT_TRUE(CreateRPTFile()); }
};

// A screen that still writes to the databases while it closes, as an entry screen saving its row does.
class WritesWhileClosing : public QWidget {
public:
    int closes = 0;
    bool databasesOpen = false;

protected:
    void closeEvent(QCloseEvent* e) override {
        ++closes;
        databasesOpen = gDBBasic.isOpen() && gDBCredit.isOpen();
        QWidget::closeEvent(e);
    }
};

TEST_F(ShutdownFixture, CancelKeepsEverythingAndEndClosesEverything) {
    const QString scratch = ReportScratchPath();
    ASSERT_TRUE(QFileInfo(scratch).isFile());
    MainWindow main;
    main.show();
    auto* child = new WritesWhileClosing;
    child->setObjectName(u("FrmSomething"));
    showChild(child);
    ASSERT_EQ(main.mdiArea()->subWindowList().size(), 1);
    WritesWhileClosing loose;  // a window of its own, without a name: it must not outlive the databases either
    loose.show();

    ModalScript windows;
    windows.then([](QDialog& d) { static_cast<BackupChoiceDialog&>(d).btnResult[3]->click(); });
    EXPECT_FALSE(main.close());
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(gDBBasic.isOpen() && gDBCredit.isOpen() && gDBReport.isOpen());
    EXPECT_EQ(main.mdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(loose.isVisible());
    EXPECT_EQ(child->closes + loose.closes, 0) << "a cancelled prompt closes no window";

    windows.then([](QDialog& d) { static_cast<BackupChoiceDialog&>(d).btnResult[2]->click(); });
    EXPECT_TRUE(main.close());
    EXPECT_FALSE(gDBBasic.isOpen() || gDBCredit.isOpen() || gDBReport.isOpen());
    EXPECT_FALSE(QFileInfo::exists(scratch));
    for (QMdiSubWindow* sub : main.mdiArea()->subWindowList()) EXPECT_FALSE(sub->isVisible());
    EXPECT_FALSE(child->isVisible());
    EXPECT_FALSE(loose.isVisible());
    // The windows close first, while the databases are still there for what they write on closing.
    EXPECT_TRUE(child->closes > 0 && child->databasesOpen);
    EXPECT_TRUE(loose.closes > 0 && loose.databasesOpen);

    CloseAll();  // twice does no harm
    EXPECT_FALSE(gDBBasic.isOpen());
}

TEST_F(ShutdownFixture, HiddenMainWindowClosesWithoutThePrompt) {
    MainWindow main;
    ModalScript none;
    EXPECT_TRUE(main.close());
    EXPECT_EQ(none.shown(), 0);
    EXPECT_FALSE(gDBBasic.isOpen());
}

TEST(TempReportDBs, OnlyTheFifteenNamesInsidePelmorasFolder) {
    TempEnv env;
    const QString dir = AppPaths::writableDir() + u("/old");
    QDir().mkpath(dir);
    QStringList kept = {u("dbBasic.mdb"), u("dbBasic.db"), u("notes.txt")};
    for (const QString& n : TempReportDBNames() + kept) {
        QFile f(QDir(dir).filePath(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(TempReportDBNames().size(), 15);
    RemoveTempReportDBs();  // no folder here: nothing happens
    EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 18);
    EXPECT_EQ(RemoveTempReportDBsIn(dir), 15);
    kept.sort();
    EXPECT_EQ(QDir(dir).entryList(QDir::Files, QDir::Name), kept);

    // A folder outside Pelmora's own is left alone.
    const QString outside = env.file(u("elsewhere"));
    QDir().mkpath(outside);
    QFile f(QDir(outside).filePath(u("dbDaily.mdb")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(RemoveTempReportDBsIn(outside), 0);
    EXPECT_TRUE(QFileInfo::exists(QDir(outside).filePath(u("dbDaily.mdb"))));
}

}  // namespace
}  // namespace pel::test
