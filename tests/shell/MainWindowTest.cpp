// The main window: menus and toolbar as laid out, availability by registered screens, rights
// checks before opening, the background brush and the child windows.
#include <QAction>
#include <QTest>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "db/ReportDb.h"
#include "platform/AppPaths.h"
#include "platform/Services.h"
#include "products/ProductScreens.h"
#include "shell/MainWindow.h"
#include "shell/StartOfDay.h"
#include "shell/StartOfDayDialog.h"
#include "shell/PasswordGate.h"
#include "shell/PasswordHash.h"
#include "shell/ShellFixture.h"
#include "support/ReadDenial.h"

namespace pel::test {
namespace {

QStringList captionsOf(const QList<QAction*>& actions) {
    QStringList out;
    for (QAction* a : actions) out << (a->isSeparator() ? u("-") : a->text());
    return out;
}

TEST(MainWindow, MenusAndToolbarAsLaidOut) {
    ShellDbs dbs;
    MainWindow w;
    QStringList tops;
    for (QAction* a : w.menuBar()->actions()) tops << a->text();
    EXPECT_EQ(tops, (QStringList{u("기초등록(&B)  "), u("결산 작업(&T)  "), u("매입 관리(&P)  "),
                                 u("외상/예약  관리(&C)  "), u("현금출납장(&A)  "), u("자료 관리(&D)  "),
                                 u("홈페이지(&H)  "), u("원격지원서비스(&E)  "), u("종료(&X)")}));
    auto* buy = w.menuBar()->findChild<QMenu*>(u("mnuBuyManage"));
    ASSERT_TRUE(buy);
    EXPECT_EQ(captionsOf(buy->actions()),
              (QStringList{u("매   입    등록(&B)"), u("-"), u("매입처    등록(&T)"), u("-"), u("매입처    원장(&D)"),
                           u("미불금    현황(&L)"), u("지   불    현황(&P)"), u("-"), u("재   고    현황(&S)"), u("-"),
                           u("재   고    수정(&E)"), u("재고 수정내역(&I)")}));
    const std::pair<const char*, QStringList> menus[] = {
        {"mnuBase",
         {u("기초 상품 등록(&P)"), u("카드     수수료(&C)"), u("주문     담당자(&M)"), u("테이블 이름등록(&T)"),
          u("프린터     설정(&P)"), u("-"), u("시작        설정(&K)"), u("테이블     관리(&G)"), u("-"),
          u("사용자     등록(&U)"),
          u("환경        설정"), u("-"), u("매상보기 암호(&M)"), u("-"), u("작업 경로 설정(&H)")}},
        {"mnu_Setprint",
         {u("카  운  터 프린터 설정"), u("주       방  프린터 설정"), u("주       방2 프린터 설정"), u("-"),
          u("결산 내역 프린터 설정")}},
        {"mnuState",
         {u("결산       작업(&M)"), u("결산 내역보기(&V)"), u("-"), u("기간 매출 현황(&S)"), u("기간 수금 현황(&R)")}},
        {"mnu_CreditManage",
         {u("외   상    등록(&E)"), u("-"), u("고   객    등록(&C)"), u("-"), u("예   약    등록(&V)"), u("-"),
          u("매출처    원장(&D)"), u("미수금    현황(&L)"), u("수   금    현황(&R)")}},
        {"mnuData",
         {u("데이터백업 및 전송(&B)"), u("데이터     내려받기(&D)"), u("데이터           A/S (&A)"), u("-"),
          u("데이터 오류 검증(&V)"), u("스케줄        관리(&S)")}},
    };
    for (const auto& [name, captions] : menus) {
        auto* m = w.menuBar()->findChild<QMenu*>(QString::fromLatin1(name));
        ASSERT_TRUE(m) << name;
        EXPECT_EQ(captionsOf(m->actions()), captions) << name;
    }
    // What a person sees of the first menu: the hidden items and their separator are gone.
    QStringList seen;
    for (QAction* a : w.menuBar()->findChild<QMenu*>(u("mnuBase"))->actions())
        if (a->isVisible()) seen << (a->isSeparator() ? u("-") : a->text());
    EXPECT_EQ(seen.mid(9), (QStringList{u("사용자     등록(&U)"), u("-"), u("작업 경로 설정(&H)")}));
    EXPECT_FALSE(w.action(u("mnuSchedule"))->isVisible());
    EXPECT_FALSE(w.action(u("mnuOptions"))->isVisible());
    EXPECT_FALSE(w.action(u("mnu_MaePass"))->isVisible());

    QStringList tools;
    for (int i = 1; i <= 14; ++i) tools << (w.toolbarButton(i)->isSeparator() ? u("-") : w.toolbarButton(i)->text());
    EXPECT_EQ(tools, (QStringList{u("기초상품등록"), u("카드수수료"), u("시작설정"), u("-"), u("결산작업"), u("-"),
                                  u("매입관리"), u("외상관리"), u("예약관리"), u("-"), u("스케줄"), u("자료보관"),
                                  u("종  료"), u("-")}));
    EXPECT_TRUE(w.toolbarButton(11)->isVisible()) << "the scheduler button stays although its menu item is hidden";
    EXPECT_FALSE(w.windowIcon().isNull());
}

TEST(MainWindow, ItemsFollowTheRegisteredScreens) {
    ShellDbs dbs;
    MainWindow w;
    w.refreshCommands();
    EXPECT_FALSE(w.action(u("mnuCard"))->isEnabled());
    EXPECT_FALSE(w.toolbarButton(2)->isEnabled());
    EXPECT_FALSE(w.action(u("mnuTotalKum"))->isEnabled());
    EXPECT_TRUE(w.action(u("mnuStartKum"))->isEnabled());
    EXPECT_TRUE(w.action(u("mnuExit"))->isEnabled());
    // With no screen registered only the shell's own visible items are usable.
    QStringList enabled;
    for (QMenu* m : w.menuBar()->findChildren<QMenu*>())
        for (QAction* a : m->actions())
            if (!a->isSeparator() && !a->menu() && a->isEnabled()) enabled << a->objectName();
    enabled.sort();
    EXPECT_EQ(enabled, (QStringList{u("mnuDataManager"), u("mnuDataManagerAS"), u("mnuDataManagerDN"), u("mnuStartKum")}));
    QStringList enabledButtons;
    for (int i = 1; i <= 14; ++i)
        if (!w.toolbarButton(i)->isSeparator() && w.toolbarButton(i)->isEnabled()) enabledButtons << QString::number(i);
    EXPECT_EQ(enabledButtons, (QStringList{u("3"), u("11"), u("12"), u("13")}));

    int cardOpened = 0;
    registerScreen(u("FrmCard"), [&] { ++cardOpened; });
    auto* base = w.menuBar()->findChild<QMenu*>(u("mnuBase"));
    emit base->aboutToShow();  // checked whenever a menu is about to show
    EXPECT_TRUE(w.action(u("mnuCard"))->isEnabled());
    EXPECT_TRUE(w.toolbarButton(2)->isEnabled());
    w.toolbarButton(2)->trigger();
    EXPECT_EQ(cardOpened, 1);
}

// After Esc on the start-of-day window the table map is still reachable once the day has started:
// saved in this run, or tables in use from before a restart.
TEST(MainWindow, TableMapReachableWheneverTheDayHasStarted) {
    ShellDbs dbs;
    int mapOpened = 0;
    registerScreen(u("FrmTrade"), [&] { ++mapOpened; });
    SetDayStarted(false);
    MainWindow w;
    QAction* item = w.action(u("mnuTableMap"));
    QAction* button = w.toolbarButton(15);
    ASSERT_TRUE(item && button);
    EXPECT_EQ(button->text(), u("테이블관리"));
    w.refreshCommands();
    EXPECT_FALSE(item->isEnabled());
    EXPECT_FALSE(button->isEnabled());
    item->trigger();
    EXPECT_EQ(mapOpened, 0);

    // A party seated before a restart: the day goes on.
    ASSERT_TRUE(gDBBasic.exec(u("INSERT INTO TableInfo (TableNo, CustomerNum, SeatTime) VALUES (4, 2, '12:00')")));
    w.refreshCommands();
    EXPECT_TRUE(item->isEnabled());
    ASSERT_TRUE(gDBBasic.exec(u("DELETE FROM TableInfo")));

    // The start-of-day saved, then the settings opened again and left with Esc.
    {
        ScriptedPrompter prompter;
        StartOfDayDialog start(gDBBasic, gDBCredit);
        start.show();
        ASSERT_TRUE(start.Save());
    }
    EXPECT_EQ(mapOpened, 1);
    w.showStartOfDay();
    auto* again = w.findChild<StartOfDayDialog*>();
    ASSERT_TRUE(again);
    QTest::keyClick(again, Qt::Key_Escape);
    EXPECT_FALSE(again->isVisible());
    w.refreshCommands();
    EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(button->isEnabled());
    button->trigger();
    item->trigger();
    EXPECT_EQ(mapOpened, 3);
    SetDayStarted(false);
}

// A map and one window over it in a main window of 1024x768: the map's frame at the corner, the
// other's overlapping it at kOverlap; frontAt names the frame a click there reaches.
struct MapUnderWindow {
    static constexpr QPoint kOverlap{100, 100};
    MainWindow w;
    QWidget* map = new QWidget;
    QMdiSubWindow* mapFrame = nullptr;
    QMdiSubWindow* otherFrame = nullptr;
    MapUnderWindow() {
        w.resize(1024, 768);
        w.show();
        map->setObjectName(u("FrmTrade"));
        map->resize(900, 560);
    }
    // Shows the other window (the map was shown by showMap) and places both frames.
    void showOver(const QString& form, QSize size, const std::function<void()>& showMap) {
        showMap();
        auto* other = new QWidget;
        other->setObjectName(form);
        other->resize(size);
        showChild(other);
        for (QMdiSubWindow* s : w.mdiArea()->subWindowList()) (s->widget() == map ? mapFrame : otherFrame) = s;
        ASSERT_TRUE(mapFrame && otherFrame);
        mapFrame->move(0, 0);
        otherFrame->move(40, 40);
    }
    QWidget* frontAt(QPoint p = kOverlap) const {
        QWidget* hit = w.mdiArea()->viewport()->childAt(p);
        while (hit && !qobject_cast<QMdiSubWindow*>(hit)) hit = hit->parentWidget();
        return hit;
    }
};

// The table map lies below every other child window: activating it or clicking it never covers a
// window opened over it.
TEST(MainWindow, WindowsStayInFrontOfTheTableMap) {
    ShellDbs dbs;
    MapUnderWindow m;
    m.showOver(u("FrmCard"), QSize(300, 200), [&m] { showChild(m.map); });
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_EQ(m.frontAt(), m.otherFrame);
    // The map made active (as after a box closes), raised, clicked: the window stays in front.
    m.w.mdiArea()->setActiveSubWindow(m.mapFrame);
    EXPECT_EQ(m.frontAt(), m.otherFrame);
    m.mapFrame->raise();
    EXPECT_EQ(m.frontAt(), m.otherFrame);
    QTest::mouseClick(m.map, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(m.frontAt(), m.otherFrame);
    // Until it is closed.
    m.otherFrame->close();
    EXPECT_EQ(m.frontAt(), m.mapFrame);
}

// 테이블관리 while the map is open but covered (by 외상관리) brings it to the front; the next window
// made active lies over it again, and a click on the map then leaves that window in front.
TEST(MainWindow, TableMapCommandBringsTheOpenMapToTheFront) {
    ShellDbs dbs;
    SetDayStarted(true);
    MapUnderWindow m;
    registerScreen(u("FrmTrade"), [&m] { showChild(m.map); });
    QAction* tableMap = m.w.action(u("mnuTableMap"));
    ASSERT_TRUE(tableMap);
    m.w.refreshCommands();
    m.showOver(u("FrmCredit"), QSize(500, 400), [tableMap] { tableMap->trigger(); });
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_EQ(m.frontAt(), m.otherFrame);
    tableMap->trigger();
    EXPECT_EQ(m.frontAt(), m.mapFrame);
    EXPECT_EQ(m.w.mdiArea()->activeSubWindow(), m.mapFrame);
    QTest::mouseClick(m.map, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(m.frontAt(), m.mapFrame);
    // The covering window made active again: the map goes back below it and stays there.
    m.w.mdiArea()->setActiveSubWindow(m.otherFrame);
    EXPECT_EQ(m.frontAt(), m.otherFrame);
    m.w.mdiArea()->setActiveSubWindow(m.mapFrame);
    QTest::mouseClick(m.map, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(m.frontAt(), m.otherFrame);
    SetDayStarted(false);
}

TEST(MainWindow, RightsCheckRunsBeforeTheScreenOpens) {
    ShellDbs dbs;
    ASSERT_TRUE(StoreAdminPassword(gDBBasic, *pwd::adminStoredForm(u("Boss1"))));
    QStringList opened;
    for (const QString& f : {u("FrmProduct"), u("FrmCard"), u("FrmReservation"), u("FrmListStock"), u("FrmTrader")})
        registerScreen(f, [&opened, f] { opened << f; });
    MainWindow w;
    w.refreshCommands();
    ModalScript windows;
    auto admin = [](QString text) {
        return [text](QDialog& d) {
            auto& p = static_cast<AdminPasswordDialog&>(d);
            p.passwordBox->setText(text);
            p.okButton->click();
            if (p.isVisible()) p.cancelButton->click();
        };
    };

    windows.then([](QDialog& d) { static_cast<AdminPasswordDialog&>(d).cancelButton->click(); });
    w.toolbarButton(1)->trigger();  // 기초상품등록: level 1
    EXPECT_TRUE(opened.isEmpty());
    windows.then(admin(u("boss1")));
    w.action(u("mnuProduct"))->trigger();
    w.action(u("mnuCard"))->trigger();       // level 0: no question
    w.toolbarButton(9)->trigger();            // 예약관리
    EXPECT_EQ(opened, (QStringList{u("FrmProduct"), u("FrmCard"), u("FrmReservation")}));
    EXPECT_EQ(windows.shown(), 2);
    EXPECT_EQ(count(gDBBasic, u("SELECT COUNT(*) FROM FormAuthority WHERE FormName = 'FRMRESERVATION' "
                                "AND FormDesc = '예약현황' AND AuthorityLevel = 0")),
              1);

    // A stored level 1 for the stock list makes its item ask, although its default is 0.
    ASSERT_TRUE(gDBBasic.exec(u("INSERT INTO FormAuthority (FormName, FormDesc, AuthorityLevel, Memo) "
                                "VALUES ('FRMLISTSTOCK', '재고현황', 1, '')")));
    windows.then([](QDialog& d) { static_cast<AdminPasswordDialog&>(d).cancelButton->click(); });
    w.action(u("mnuStockList"))->trigger();
    EXPECT_EQ(opened.size(), 3);

    // The shop record goes through the administrator password itself.
    windows.then(admin(u("BOSS1")));
    w.action(u("mnuUser"))->trigger();
    EXPECT_EQ(opened.last(), u("FrmTrader"));
    EXPECT_EQ(windows.shown(), 4);
}

TEST(MainWindow, SchedulerButtonSeparatorsAndStartOfDay) {
    ShellDbs dbs;
    AppPaths::setProgramDir(dbs.env.file(u("bin")));
    MainWindow w;
    w.show();
    ScriptedPrompter prompter;
    ModalScript windows;
    // 11 runs the scheduler although its menu item is hidden (here: it is not installed).
    EXPECT_TRUE(w.toolbarButton(11)->isEnabled());
    w.toolbarButton(11)->trigger();
    ASSERT_EQ(prompter.count(), 1u);
    EXPECT_TRUE(prompter.last().text.startsWith(u("Vostrel스케줄 실행파일을 찾을 수 없습니다.")));
    for (int sep : {4, 6, 10, 14}) {
        EXPECT_TRUE(w.toolbarButton(sep)->isSeparator());
        w.toolbarButton(sep)->trigger();
    }
    EXPECT_EQ(prompter.count(), 1u);
    EXPECT_EQ(windows.shown(), 0);

    // 시작설정 from the menu or button 3: the start-of-day window, modeless, one at a time.
    w.toolbarButton(3)->trigger();
    w.action(u("mnuStartKum"))->trigger();
    const auto open = w.findChildren<StartOfDayDialog*>();
    ASSERT_EQ(open.size(), 1);
    EXPECT_TRUE(open[0]->isVisible());
    EXPECT_FALSE(open[0]->isModal());
    open[0]->close();
    AppPaths::setProgramDir({});
    windows.then([](QDialog& d) { static_cast<BackupChoiceDialog&>(d).btnResult[2]->click(); });
    w.close();
}

TEST(MainWindow, ExitButtonsReachTheBackupPromptAndCancelKeepsTheWindow) {
    ShellDbs dbs;
    MainWindow w;
    w.show();
    ModalScript windows;
    for (int button : {12, 13}) {
        windows.then([](QDialog& d) { static_cast<BackupChoiceDialog&>(d).btnResult[3]->click(); });
        w.toolbarButton(button)->trigger();
        EXPECT_TRUE(w.isVisible());
    }
    windows.then([](QDialog& d) { static_cast<BackupChoiceDialog&>(d).btnResult[3]->click(); });
    w.action(u("mnuExit"))->trigger();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(windows.shown(), 3);
    EXPECT_TRUE(gDBBasic.isOpen());
    windows.then([](QDialog& d) { static_cast<BackupChoiceDialog&>(d).btnResult[2]->click(); });
    w.close();
}

TEST(MainWindow, DataTransferRecreatesTheScratchDatabaseWhenDeclined) {
    ShellDbs dbs;
    ASSERT_TRUE(CreateRPTFile());
    MainWindow w;
    w.show();
    ScriptedPrompter prompter;
    prompter.answer(MsgAnswer::No);
    w.action(u("mnuDataManager"))->trigger();
    EXPECT_EQ(prompter.last().caption, u("데이터 백업(하드)"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(gDBReport.isOpen()) << "made again after the declined backup";
    ModalScript windows;
    windows.then([](QDialog& d) { static_cast<BackupChoiceDialog&>(d).btnResult[2]->click(); });
    w.close();
}

TEST(MainWindow, BackgroundPictureOrColour) {
    TempEnv env;
    AppPaths::setResourceDir(env.path());
    EXPECT_EQ(MainBackgroundBrush().color(), QColor(5, 126, 128));
    EXPECT_TRUE(MainBackgroundBrush().texture().isNull());
    QDir().mkpath(env.file(u("Image")));
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(env.file(u("Image/mainbg.jpg")), "JPG"));
    const QBrush b = MainBackgroundBrush();
    EXPECT_EQ(b.style(), Qt::TexturePattern);
    EXPECT_EQ(b.texture().size(), QSize(40, 30));
    // A damaged picture: the plain colour, reported as unreadable.
    QFile bad(env.file(u("Image/mainbg.jpg")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
    bad.write("not a picture");
    bad.close();
    bool unreadable = false;
    EXPECT_EQ(MainBackgroundBrush(&unreadable).color(), QColor(5, 126, 128));
    EXPECT_TRUE(unreadable);
    AppPaths::setResourceDir({});
}

TEST(MainWindow, ChildWindowsGoIntoTheWorkArea) {
    ShellDbs dbs;
    MainWindow w;
    w.show();
    auto* child = new QWidget;
    child->setWindowTitle(u("자식 창"));
    showChild(child);
    showChild(child);  // shown once, brought forward again
    ASSERT_EQ(w.mdiArea()->subWindowList().size(), 1);
    QMdiSubWindow* sub = w.mdiArea()->subWindowList().first();
    sub->showMinimized();
    showChild(child);
    EXPECT_FALSE(sub->isMinimized());
    EXPECT_EQ(w.mdiArea()->activeSubWindow(), sub);

    SetStatusText(u("상품 3건"));
    EXPECT_EQ(StatusText(), u("상품 3건"));
    EXPECT_EQ(w.statusPane->text(), u("상품 3건"));

    // The date pane: set once after start-up, not when the day changes later.
    struct FixedClock : Clock {
        QDateTime at;
        QDateTime now() const override { return at; }
    } fixed;
    fixed.at = QDateTime(QDate(2024, 3, 9), QTime(23, 59));
    setClock(&fixed);
    w.afterStart();
    const QString pane = w.datePane->text();
    EXPECT_EQ(pane, u("2024/03/09 토요일"));
    fixed.at = QDateTime(QDate(2024, 3, 10), QTime(0, 1));
    EXPECT_EQ(w.datePane->text(), pane);
    setClock(nullptr);
    ModalScript windows;
    windows.then([](QDialog& d) { static_cast<BackupChoiceDialog&>(d).btnResult[2]->click(); });
    w.close();
}

}  // namespace
}  // namespace pel::test

namespace pel::test {
namespace {

// At 1024 x 768 every toolbar button is whole in the window, and a store name too long for its
// panel shows its beginning, the end elided.
TEST(MainWindow, At1024x768EveryButtonIsWholeAndALongStoreNameShowsItsBeginning) {
    ShellDbs dbs;
    MainWindow w;
    w.setGeometry(0, 0, 1024, 768);
    w.show();
    QCoreApplication::processEvents();
    for (int i : {1, 2, 3, 5, 7, 8, 9, 11, 12, 13}) {
        QWidget* b = w.mainToolbar->widgetForAction(w.toolbarButton(i));
        ASSERT_NE(b, nullptr) << i;
        EXPECT_TRUE(b->isVisible()) << i;
        const QRect r(b->mapTo(&w, QPoint(0, 0)), b->size());
        EXPECT_TRUE(w.rect().contains(r)) << i << " at " << r.x() << "," << r.y() << " " << r.width();
    }
    const QString name = u("할매순대국 서울특별시 강남구 역삼동 본점 이층 전체");
    w.setStoreName(name);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.storeName(), name) << "the whole name for those who read it";
    const QString shown = w.storeNamePanel->text();
    EXPECT_TRUE(shown.startsWith(u("할매순대국"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    if (!qEnvironmentVariableIsEmpty("PELMORA_GRAB_DIR"))
        w.grab().save(QDir(qEnvironmentVariable("PELMORA_GRAB_DIR")).filePath(QStringLiteral("MainWindow1024.png")));
}

}  // namespace
}  // namespace pel::test

namespace pel::test {
namespace {

// A class table that cannot be read: each click that opens the product register shows its failure
// in one box, from the toolbar button and from the menu item alike (the second click finds the
// window open and reads again).
TEST(MainWindow, AnUnreadableClassTableShowsOneBoxPerClick) {
    ShellDbs dbs;
    RegisterProductScreens();
    MainWindow w;
    w.refreshCommands();
    ScriptedPrompter prompter;
    ReadDenial deny(gDBBasic, {u("PClass")});
    for (QAction* click : {w.toolbarButton(1), w.action(u("mnuProduct"))}) {
        prompter.clear();
        click->trigger();
        ASSERT_EQ(prompter.count(), 1u)
            << click->objectName().toStdString() << ": " << prompter.texts().join(u(" | ")).toStdString();
        // Told in the program's sentence, never with the statement.
        EXPECT_EQ(prompter.last().text, u("데이터베이스 명령을 처리하지 못했습니다.")) << prompter.last().text.toStdString();
    }
    EXPECT_GT(deny.refused(), 0);
}

}  // namespace
}  // namespace pel::test
