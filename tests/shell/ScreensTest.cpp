// Builds each window of this folder with sample content; with PELMORA_GRAB_DIR set, also saves
// each as a PNG there for a look.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QProgressBar>

#include "support/FakeServices.h"
#include "support/FileFixtures.h"
#include "common/AppState.h"
#include "common/FormHelpers.h"
#include "common/PostalCodeDialog.h"
#include "common/ProgressWindow.h"
#include "db/Dao.h"
#include "db/DbHandles.h"
#include "db/InitDb.h"
#include "platform/ModalRunner.h"
#include "platform/Spread.h"
#include "shell/DbFolder.h"
#include "shell/MainWindow.h"
#include "shell/ShopRecordDialog.h"
#include "shell/Links.h"
#include "shell/MiscScreens.h"
#include "shell/NetDrive.h"
#include "shell/ScreenRegistry.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

using namespace pel;

namespace {
// Shows the window under its own caption and checks that it painted something besides its
// background.
void grab(QWidget& w, const char* name, const QString& caption) {
    w.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.windowTitle(), caption) << name;
    // Read before the grab, but used only at the end to decide whether to save.
    const QString dir = qEnvironmentVariable("PELMORA_GRAB_DIR");
    const QPixmap pm = w.grab();
    ASSERT_FALSE(pm.isNull()) << name;
    const QImage img = pm.toImage();
    bool painted = false;
    // Samples every second pixel on both axes and compares it with the top-left one, which stands
    // for the background. It stops at the first difference.
    for (int y = 0; y < img.height() && !painted; y += 2)
        for (int x = 0; x < img.width() && !painted; x += 2) painted = img.pixel(x, y) != img.pixel(0, 0);
    EXPECT_TRUE(painted) << name << " shows nothing but its background";
    // Without PELMORA_GRAB_DIR nothing is written; with it, each window lands as <name>.png.
    if (!dir.isEmpty()) pm.save(QDir(dir).filePath(QString::fromLatin1(name) + ".png"));
    // Hidden again so the next window is grabbed alone.
    w.hide();
}
}  // namespace

TEST(Screens, EachWindowBuildsAndPaints) {
    test::TempEnv env;
    test::ScriptedPrompter p;
    const QString dir = env.file("Dbs");
    // Fresh current databases in the temp folder, of which only the main one is opened here.
    ASSERT_TRUE(initdb::CreateCurrentDatabases(dir));
    ASSERT_TRUE(OpenDB(gDBBasic, QDir(dir).filePath("dbBasic.db")));
    gDBBasic.exec("DELETE FROM User");
    // One known shop row, so the shop-record dialog has content to load and paint.
    gDBBasic.exec("INSERT INTO User (Company, phone, Serial, Delegate, Status, Item) VALUES "
                  "('한울 식당', '02-123-4567', '123-45-67890', '김한울', '음식점', '한식')");
    // An administrator password option, so the dialog opens with one set.
    gDBBasic.exec("INSERT INTO Options (OPTName, OPTValue) VALUES ('관리자암호', 'x')");
    {
        ShopRecordDialog f(gDBBasic);
        f.InitForm();
        EXPECT_EQ(f.storeNameBox->text(), "한울 식당");  // the shop record is read into its boxes
        grab(f, "FrmTrader", "사용자등록");
    }
    // The main database is closed before the folder windows, which only need the path below.
    gDBBasic.close();

    // The data-folder and network-drive windows read the database folder from the shared state. It
    // is cleared again after them, so later tests see no leftover path.
    appState().gDBPath = dir;
    {
        DataFolderWindow f;
        grab(f, "FrmPath", "경로 설정");
    }
    {
        NetworkDriveDialog f;
        grab(f, "FrmNetDrive", "네트워크 드라이브 연결");
        // Fixed both ways: a resizable window shows a resize handle along its bottom edge.
        EXPECT_EQ(f.minimumSize(), f.maximumSize());
    }
    appState().gDBPath.clear();

    const QString post = env.file("dbPost.db");
    pel::test::makeDb(post, "CREATE TABLE Post(ZIPCODE TEXT, SIDO TEXT, GUGUN TEXT, DONG TEXT, BUNJI TEXT);"
                           "INSERT INTO Post VALUES('135-080', '서울', '강남구', '역삼동', '1~100');"
                           "INSERT INTO Post VALUES('135-081', '서울', '강남구', '역삼1동', '101~200');"
                           "INSERT INTO Post VALUES('135-082', '서울', '강남구', '역삼2동', '201~300');");
    // A three-row postal table in which every DONG value contains "역삼".
    appState().gDBPostFile = post;
    {
        PostalCodeDialog f;
        EXPECT_EQ(f.InitForm("역삼"), 2);
        EXPECT_EQ(f.spList->MaxRows(), 3);
        grab(f, PostalCodeDialog::kFormName, "우편번호 검색");
    }
    appState().gDBPostFile.clear();
    {
        ProgressWindow f;
        f.SetFormMode("자료를 처리하고 있습니다", 10);
        // Four steps of ten, so the grab shows a partly filled bar.
        for (int i = 0; i < 4; ++i) f.ProgInc();
        EXPECT_EQ(f.progressBar->value(), 4);
        grab(f, ProgressWindow::kFormName, "자료를 처리하고 있습니다");
    }
    {
        HelpWindow f;
        // The window lives on the stack, so Qt must not delete it when it closes.
        f.setAttribute(Qt::WA_DeleteOnClose, false);
        grab(f, "frm_memo", "Pelmora 도움말");
    }
}

TEST(Screens, MainWindowItemsOpenTheirWindows) {
    test::TempEnv env;
    test::ScriptedPrompter p;
    const QString dir = env.file("Dbs");
    ASSERT_TRUE(initdb::CreateCurrentDatabases(dir));
    ASSERT_TRUE(OpenDB(gDBBasic, QDir(dir).filePath(QString::fromLatin1(initdb::kBasicFile))));
    ASSERT_TRUE(OpenDB(gDBCredit, QDir(dir).filePath(QString::fromLatin1(initdb::kCreditFile))));
    appState().gDBPath = dir;
    // Empties the screen registry so only the screens RegisterMiscScreens adds are present.
    clearScreens();
    RegisterMiscScreens();
    for (const QString name : {"FrmTrader", "FrmPath", "frm메모장"}) EXPECT_TRUE(hasScreen(name)) << name.toStdString();
    {
        MainWindow w;
        // Brings the menu actions' enabled state up to date before they are checked.
        w.refreshCommands();
        ASSERT_TRUE(w.action("mnuUser") && w.action("mnu_path"));
        EXPECT_TRUE(w.action("mnuUser")->isEnabled());
        EXPECT_TRUE(w.action("mnu_path")->isEnabled());

        // No administrator password: the shop record opens at once, modally.
        QStringList opened;
        // Records each modal window by object name and rejects it, so the trigger returns instead
        // of waiting on a user.
        setModalHandler([&](QDialog& d) {
            opened << d.objectName();
            d.reject();
        });
        w.action("mnuUser")->trigger();
        // The handler is removed at once, so later windows are not caught by it.
        setModalHandler({});
        EXPECT_EQ(opened, QStringList{"FrmTrader"});

        // The data folder opens as a child window of the main window.
        w.action("mnu_path")->trigger();
        QCoreApplication::processEvents();
        auto* path = w.mdiArea()->findChild<DataFolderWindow*>();
        ASSERT_NE(path, nullptr);
        // The child's frame sits at a position given in twips (3405, 1365), converted to pixels on
        // each axis.
        EXPECT_EQ(path->parentWidget()->pos(), QPoint(TwipsToPixelsX(3405), TwipsToPixelsY(1365)));

        // The help window, by the name the printer screens open it with.
        EXPECT_TRUE(openScreen("frm메모장"));
        QWidget* help = nullptr;
        // openScreen returns no widget, so the help window is found among the visible top-level
        // windows by its name.
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->objectName() == "frm메모장" && t->isVisible()) help = t;
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->windowTitle(), "Pelmora 도움말");
        help->close();
    }
    // The whole run raised no prompt.
    EXPECT_EQ(p.count(), 0u);
    // Registry, handles and path are reset, since they are program-wide and outlive this test.
    clearScreens();
    gDBBasic.close();
    gDBCredit.close();
    appState().gDBPath.clear();
}
