#include <gtest/gtest.h>

#include <QDir>
#include <QInputDialog>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include "support/FakeServices.h"
#include "support/FileFixtures.h"
#include "common/AppState.h"
#include "platform/ModalRunner.h"
#include "platform/SettingsStore.h"
#include "shell/DbFolder.h"
#include "shell/NetDrive.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

using namespace pel;

namespace {
QString env(const QString& key) { return SettingsStore::get(kAppSettings, kSectionEnv, key); }

struct ModalGuard {
    explicit ModalGuard(ModalHandler h) { setModalHandler(std::move(h)); }
    ~ModalGuard() { setModalHandler({}); }
};
}  // namespace

TEST(DbFolder, ChosenFolderGivesTheFourSettings) {
    const struct {
        QString chosen, folder, basic;
    } cases[] = {
        {" /srv/Pelmora/Dbs/", "/srv/Pelmora/Dbs", "/srv/Pelmora/Dbs/dbBasic.db"},
        {"/srv/Pelmora/Dbs", "/srv/Pelmora/Dbs", "/srv/Pelmora/Dbs/dbBasic.db"},
        {"/mnt/Kasse Daten", "/mnt/Kasse Daten", "/mnt/Kasse Daten/dbBasic.db"},  // letter case and inner blank kept
        {"/", "/", "/dbBasic.db"},                                              // the root stays itself
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        const DbFolderPaths p = PathsForFolder(c.chosen);
        EXPECT_EQ(p.folder, c.folder);
        EXPECT_EQ(p.basic, c.basic);
    }
    test::TempEnv e;
    const DbFolderPaths p = SaveDbFolder("/Data/MixedCase/");
    EXPECT_EQ(env("db경로"), "/Data/MixedCase");
    EXPECT_EQ(env("db기초"), "/Data/MixedCase/dbBasic.db");
    EXPECT_EQ(env("db외상"), "/Data/MixedCase/dbCredit.db");
    EXPECT_EQ(env("dbPost"), "/Data/MixedCase/dbPost.db");
    EXPECT_EQ(p.post, "/Data/MixedCase/dbPost.db");
}

TEST(DbFolder, NewFolderNamesAndRemoval) {
    test::TempEnv e;
    const QString base = e.file("base");
    QDir().mkpath(base);
    const QString tooLong = QString(261, 'a');
    EXPECT_EQ(NewFolderNameRefusal(tooLong), QString("경로명의 최대길이는 260입니다."));
    EXPECT_FALSE(NewFolderNameRefusal(QString(255, 'a')));
    EXPECT_FALSE(NewFolderNameRefusal(""));
    for (const QString bad : {"a/b", "..", "../x", "a\\b", " .. "}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_TRUE(NewFolderNameRefusal(bad));
        EXPECT_FALSE(MakeNewFolder(base, bad));
    }
    EXPECT_FALSE(QFileInfo::exists(e.file("x")));
    EXPECT_TRUE(MakeNewFolder(base, "  매장 자료 "));
    EXPECT_TRUE(QFileInfo(QDir(base).filePath("매장 자료")).isDir());

    // Only an empty folder is ever removed.
    pel::test::touch(QDir(base).filePath("매장 자료/dbBasic.db"));
    EXPECT_FALSE(RemoveEmptyFolder(QDir(base).filePath("매장 자료")));
    EXPECT_TRUE(QFileInfo::exists(QDir(base).filePath("매장 자료/dbBasic.db")));
    QDir().mkpath(QDir(base).filePath("empty"));
    EXPECT_TRUE(RemoveEmptyFolder(QDir(base).filePath("empty")));
    EXPECT_FALSE(QFileInfo::exists(QDir(base).filePath("empty")));

    EXPECT_EQ(NearestExistingFolder(QDir(base).filePath("gone/deeper")), base);
    EXPECT_EQ(NearestExistingFolder("\\\\server\\share"), QDir::homePath());
    EXPECT_EQ(NearestExistingFolder(""), QDir::homePath());
}

TEST(DbFolder, WindowRefusesAndWarnsAndKeepsTheRunningPaths) {
    test::TempEnv e;
    const QString data = e.file("Dbs");
    QDir().mkpath(data);
    pel::test::touch(QDir(data).filePath("dbBasic.db"));
    appState().gDBPath = data;
    appState().gDBBasicFile = QDir(data).filePath("dbBasic.db");
    const QString other = e.file("Other");
    QDir().mkpath(other);
    int exits = 0;
    SetProgramExitHook([&] { ++exits; });

    test::ScriptedPrompter p;
    DataFolderWindow w;
    EXPECT_EQ(w.chosenFolder(), data);
    EXPECT_EQ(w.pnlPath->text(), " " + data);

    // New folder "../x" is refused with a message; nothing made.
    {
        ModalGuard g([](QDialog& d) {
            // Fixed size: a resizable window shows a resize handle along its bottom edge.
            d.layout()->activate();
            EXPECT_EQ(d.minimumSize(), d.maximumSize());
            static_cast<QInputDialog&>(d).setTextValue("../x");
            d.accept();
        });
        w.NewFolder();
    }
    ASSERT_EQ(p.count(), 1u);
    EXPECT_TRUE(p.last().text.startsWith("폴더 이름에는"));
    EXPECT_FALSE(QFileInfo::exists(e.file("x")));

    // A good name is made inside the shown folder; the chosen folder stays the data folder, so
    // that 설정 next does not point the data at the new, empty folder. Removing it again works.
    p.clear();
    {
        ModalGuard g([](QDialog& d) {
            static_cast<QInputDialog&>(d).setTextValue(" 2025년 ");
            d.accept();
        });
        w.NewFolder();
    }
    ASSERT_EQ(p.count(), 1u);
    EXPECT_EQ(p.last().text, "디렉토리를 생성하였습니다.");
    EXPECT_TRUE(QFileInfo(QDir(data).filePath("2025년")).isDir());
    EXPECT_EQ(w.chosenFolder(), data);
    EXPECT_EQ(w.pnlPath->text(), " " + data);
    w.showFolder(QDir(data).filePath("2025년"));
    p.answer(MsgAnswer::Yes);
    w.DeleteFolder();
    EXPECT_FALSE(QFileInfo::exists(QDir(data).filePath("2025년")));
    w.showFolder(data);

    // Deleting a folder that holds files: the error message, the folder stays.
    p.clear();
    p.answer(MsgAnswer::Yes);
    w.DeleteFolder();
    ASSERT_EQ(p.count(), 2u);
    EXPECT_EQ(p.shown()[0].req.text, "선택하신 '" + data + "' 디렉토리를 삭제하시겠습니까?");
    EXPECT_EQ(p.shown()[0].req.caption, "디렉토리 삭제");
    EXPECT_EQ(p.last().text, "삭제하는 중 오류가 발생했습니다.");
    EXPECT_TRUE(QFileInfo::exists(QDir(data).filePath("dbBasic.db")));

    // A folder without dbBasic.db: warned; No saves nothing.
    p.clear();
    w.showFolder(other);
    p.answer(MsgAnswer::No);
    w.SetFolder();
    ASSERT_EQ(p.count(), 1u);
    EXPECT_EQ(p.last().icon, MsgIcon::Warning);
    EXPECT_FALSE(SettingsStore::contains(kAppSettings, kSectionEnv, "db경로"));

    // Yes, then No to ending the program: saved for the next start, the running paths unchanged.
    p.clear();
    p.answer(MsgAnswer::Yes);
    p.answer(MsgAnswer::No);
    w.SetFolder();
    ASSERT_EQ(p.count(), 2u);
    EXPECT_EQ(p.last().caption, "경로 설정");
    EXPECT_TRUE(p.last().text.endsWith("프로그램을 종료하시겠습니까?"));
    EXPECT_EQ(env("db경로"), other);
    EXPECT_EQ(env("db기초"), other + "/dbBasic.db");
    EXPECT_EQ(appState().gDBPath, data);
    EXPECT_EQ(appState().gDBBasicFile, QDir(data).filePath("dbBasic.db"));
    EXPECT_EQ(exits, 0);

    // The data folder itself, answered Yes: the program ends.
    p.clear();
    w.showFolder(data);
    p.answer(MsgAnswer::Yes);
    w.SetFolder();
    EXPECT_EQ(p.count(), 1u);
    EXPECT_EQ(exits, 1);
    SetProgramExitHook({});
    appState().gDBPath.clear();
    appState().gDBBasicFile.clear();
}

TEST(DbFolder, WindowOpensWithTheDataFolderInView) {
    test::TempEnv e;
    // Many folders sort before the data folder, so that it lies far below the top of the list.
    for (int i = 0; i < 150; ++i) QDir().mkpath(e.file(QString("a%1").arg(i, 3, 10, QChar('0'))));
    const QString data = e.file("zz매장/Dbs");
    QDir().mkpath(data);
    appState().gDBPath = data;

    DataFolderWindow w;
    w.show();
    auto inView = [&] {
        const QModelIndex cur = w.Dir1->currentIndex();
        return cur.isValid() && w.Dir1->viewport()->rect().contains(w.Dir1->visualRect(cur).center());
    };
    // The list is read in the background: give it time, then it must show the folder.
    EXPECT_TRUE(QTest::qWaitFor(inView, 10000));
    QTest::qWait(300);  // later reads and sorting must not move it out again
    EXPECT_TRUE(inView());
    EXPECT_EQ(w.chosenFolder(), data);
    appState().gDBPath.clear();
}

TEST(NetDrive, NeverReportsAConnectionThatDidNotHappen) {
    test::TempEnv e;
    NetworkDriveDialog w;
    EXPECT_TRUE(w.lblNote->text().contains("시스템"));
    w.txtPath->setText("");
    w.Connect();
    EXPECT_EQ(w.lblResult->text(), "드라이브 연결이 실패되었습니다.");
    w.txtPath->setText("//server/share");
    w.Connect();
    EXPECT_EQ(w.lblResult->text(), "드라이브 연결이 실패되었습니다.");
    w.txtPath->setText(e.path());
    w.Connect();
    EXPECT_FALSE(w.lblResult->text().contains("연결이 되었습니다"));
    // The folder picker cancelled: the box is emptied.
    {
        ModalGuard g([](QDialog& d) { d.reject(); });
        w.btnPath->click();
    }
    EXPECT_EQ(w.txtPath->text(), "");
    EXPECT_FALSE(IsFreeDriveType(3));
    EXPECT_TRUE(IsFreeDriveType(1));
}

// The settings file cannot be written (here a folder stands where the file belongs): the window
// says the folder was not saved and neither announces a change nor ends the program.
TEST(DbFolderWindow, AFolderThatCouldNotBeSavedIsNotAnnouncedAsChanged) {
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
        DataFolderWindow w;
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
