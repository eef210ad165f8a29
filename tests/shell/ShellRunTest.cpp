// A whole run on fresh databases through the real windows: login (no password: Enter passes), the
// information picture, the main window, the start-of-day settings, and the exit through the backup
// prompt. The hooks are plugged in as the program does it.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "db/ReportDb.h"
#include "platform/AppPaths.h"
#include "shell/LoginDialog.h"
#include "shell/MainWindow.h"
#include "shell/StartOfDayDialog.h"
#include "shell/ShellFixture.h"
#include "shell/Shutdown.h"
#include "shell/Startup.h"

namespace pel::test {
namespace {

// Starts from the default hooks and replaces login, main-window show and unload, and the
// start-of-day step with the real windows. Each replaced hook works on the given main window,
// which must outlive the returned hooks.
StartupHooks programHooks(MainWindow& w) {
    StartupHooks hooks = DefaultStartupHooks();
    hooks.login = [] { return RunLogin(gDBBasic, nullptr); };
    hooks.unloadMainWindow = [&w] { w.close(); };
    hooks.showMainWindow = [&w] { w.show(); };
    hooks.startOfDay = [&w] {
        StartOfDayDialog dlg(gDBBasic, gDBCredit, &w);
        // Goes through the modal handler, so the test's ModalScript operates this window like the
        // others.
        runModal(dlg);
    };
    return hooks;
}

struct ShellRun : ::testing::Test {
    TempEnv env;
    void SetUp() override {
        QString err;
        // The delivered databases are made in the default data folder, where StartApplication
        // looks for them.
        ASSERT_TRUE(initdb::CreateDeliveredDatabases(AppPaths::defaultDataDir(), &err)) << err.toStdString();
        ShellDbs::resetState();
    }
    void TearDown() override {
        // Closes every handle the run may have opened, whether or not the run finished.
        CloseAll();
        ShellDbs::resetState();
        clearScreens();
    }
};

TEST_F(ShellRun, FreshInstallationStartsAndEndsCleanly) {
    int tableMap = 0;
    // Counts how often the start opens the screen under this name; the run is expected to open it
    // once.
    registerScreen(u("FrmTrade"), [&] { ++tableMap; });
    MainWindow w;
    ModalScript windows;
    // Steps are used in the order windows appear: the login first, then the information picture,
    // then the start-of-day settings.
    windows.then([](QDialog& d) {
        auto& login = static_cast<LoginDialog&>(d);
        EXPECT_EQ(login.passwordBox->text(), u("엔터 치세요"));
        QTest::keyClick(login.passwordBox, Qt::Key_Return);
    });
    windows.then([](QDialog& d) { d.accept(); });  // the information picture
    windows.then([&w](QDialog& d) {
        EXPECT_TRUE(w.isVisible()) << "the main window is up behind the start-of-day settings";
        auto& user = static_cast<StartOfDayDialog&>(d);
        EXPECT_EQ(user.tableCountBox->text(), u("20"));
        user.tableCountBox->setText(u("24"));
        user.saveButton->click();
    });
    EXPECT_EQ(StartApplication(programHooks(w)), StartResult::Started);
    EXPECT_EQ(windows.titles(), (QStringList{u("일반 사용자 로그인"), u("안내 메세지"), u("시작 설정")}));
    EXPECT_EQ(tableMap, 1);
    EXPECT_EQ(w.storeName(), u("Quenwick소프트"));
    EXPECT_EQ(count(gDBBasic, u("SELECT TableNum FROM Init")), 24);

    // Queued before closing: the exit shows the backup choice, and its third button is pressed.
    windows.then([](QDialog& d) { static_cast<BackupChoiceDialog&>(d).btnResult[2]->click(); });
    EXPECT_TRUE(w.close());
    // A clean exit leaves all three database handles closed.
    EXPECT_FALSE(gDBBasic.isOpen() || gDBCredit.isOpen() || gDBReport.isOpen());
}

TEST_F(ShellRun, AbandonedLoginEndsWithoutTheMainWindow) {
    MainWindow w;
    ScriptedPrompter prompter;
    // The one prompt answer prepared for the run is Yes.
    prompter.answer(MsgAnswer::Yes);
    ModalScript windows;
    // Escape on the login window abandons it.
    windows.then([](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    EXPECT_EQ(StartApplication(programHooks(w)), StartResult::LoginFailed);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(windows.shown(), 1) << "no backup prompt, no other window";
    EXPECT_FALSE(gDBBasic.isOpen());
}

}  // namespace
}  // namespace pel::test
