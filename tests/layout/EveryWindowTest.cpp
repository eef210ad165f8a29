// Every window the menus reach, opened as the program opens it on a counter screen of 1024×768:
// its labels, boxes and buttons show their whole texts, none lies over another, and the window
// fits the main window's area (a child window) or the screen (a window of its own).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QPushButton>

#include "common/AppState.h"
#include "credit/CreditScreens.h"
#include "db/Dao.h"
#include "db/DbHandles.h"
#include "db/InitDb.h"
#include "db/ReportDb.h"
#include "db/Schema.h"
#include "layout/LayoutCheck.h"
#include "payment/PaymentScreens.h"
#include "platform/ModalRunner.h"
#include "printing/PrintingScreens.h"
#include "products/ProductScreens.h"
#include "purchase/PurchaseScreens.h"
#include "reservations/ReservationScreens.h"
#include "settlement/SettlementScreens.h"
#include "shell/MainWindow.h"
#include "shell/MiscScreens.h"
#include "shell/ScreenRegistry.h"
#include "statements/StatementScreens.h"
#include "suppliers/SupplierScreens.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "tables/Keypad.h"
#include "tables/MenuBoard.h"
#include "tables/TableMap.h"
#include "tables/TableScreens.h"

namespace pel::test {
namespace {

// Registry entries that run an action rather than open a window.
const QStringList kActions = {QStringLiteral("mnuTotalKum"), QStringLiteral("OpenCashDrawer")};

class EveryWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1024, 768));
        folder = env.file(QStringLiteral("Dbs"));
        QString err;
        ASSERT_TRUE(initdb::CreateCurrentDatabases(folder, &err)) << err.toStdString();
        AppState& s = appState();
        s.gDBPath = folder;
        s.gDBBasicFile = QDir(folder).filePath(QString::fromLatin1(initdb::kBasicFile));
        s.gDBCreditFile = QDir(folder).filePath(QString::fromLatin1(initdb::kCreditFile));
        ASSERT_TRUE(OpenDB(gDBBasic, s.gDBBasicFile));
        ASSERT_TRUE(OpenDB(gDBCredit, s.gDBCreditFile));
        ASSERT_TRUE(gDBReport.open(env.file(QStringLiteral("report.db")), sql::Database::Mode::ReadWriteCreate, true));
        ASSERT_TRUE(CreateReportTables(gDBReport));
        RegisterMiscScreens();
        RegisterProductScreens();
        RegisterTableScreens();
        RegisterReservationScreens();
        RegisterSettlementScreens();
        RegisterPaymentScreens();
        RegisterStatementScreens();
        RegisterSupplierScreens();
        RegisterCreditScreens();
        RegisterPurchaseScreens();
        RegisterPrintingScreens();
    }
    void TearDown() override {
        clearScreens();
        gDBReport.close();
        gDBCredit.close();
        gDBBasic.close();
        appState().gDBPath.clear();
    }

    TempEnv env;
    QString folder;
};

// With PELMORA_SHOTS=<folder>, each window's picture is saved there for a look.
QStringList check(QWidget* w, const QRect& area, const QString& name) {
    QCoreApplication::processEvents();
    if (const QString dir = qEnvironmentVariable("PELMORA_SHOTS"); !dir.isEmpty()) {
        QDir().mkpath(dir);
        QWidget* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget()) ? w->parentWidget() : w;
        QString file = name;
        file.replace(QLatin1Char(':'), QLatin1Char('_'));
        frame->grab().save(QDir(dir).filePath(file + QStringLiteral(".png")));
    }
    return LayoutFaults(w, area);
}

TEST_F(EveryWindow, FitsTheCounterScreen) {
    ScriptedPrompter prompter;
    MainWindow main;
    main.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    main.showMaximized();
    QCoreApplication::processEvents();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect mdiArea = main.mdiArea()->viewport()->rect();

    QStringList checked;
    for (const QString& name : registeredScreens()) {
        if (kActions.contains(name)) continue;
        QStringList faults;
        const QSet<QWidget*> before = [] {
            const QList<QWidget*> l = QApplication::topLevelWidgets();
            return QSet<QWidget*>(l.begin(), l.end());
        }();
        const QList<QMdiSubWindow*> subsBefore = main.mdiArea()->subWindowList();
        int opened = 0;
        const ModalHandler prev = setModalHandler([&](QDialog& d) {
            ++opened;
            faults << check(&d, screen, name);
            d.reject();
        });
        EXPECT_TRUE(openScreen(name)) << name.toStdString();
        QCoreApplication::processEvents();
        setModalHandler(prev);
        for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
            if (!subsBefore.contains(sub) && sub->isVisible() && sub->widget()) {
                ++opened;
                faults << check(sub->widget(), mdiArea, name);
                sub->widget()->close();
            }
        for (QWidget* t : QApplication::topLevelWidgets())
            if (!before.contains(t) && t->isVisible() && t != &main) {
                ++opened;
                faults << check(t, screen, name);
                t->close();
            }
        QCoreApplication::processEvents();
        EXPECT_GT(opened, 0) << name.toStdString() << " opened no window";
        EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ":\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
        checked << name;
    }
    EXPECT_GE(checked.size(), 25) << checked.join(QLatin1Char(' ')).toStdString();
    prompter.clear();
}

// The menu board is opened from the map, not from a menu. A long product name is wrapped onto its
// button, in a class of few products (wide buttons) and of many (narrow ones).
TEST_F(EveryWindow, MenuBoardShowsWholeProductNames) {
    const QString longName = QStringLiteral("스페셜 모둠 해물 누룽지 탕 대");
    auto exec = [](const QString& q, const sql::Params& p = {}) {
        ASSERT_TRUE(gDBBasic.exec(q, p)) << gDBBasic.lastError().message.toStdString();
    };
    const struct {
        const char* cls;
        int products;
    } cases[] = {{"00001", 3}, {"00002", 42}, {"00003", 80}};
    for (const auto& c : cases) {
        exec(QStringLiteral("INSERT INTO PClass (Code, ClassName, Used) VALUES (?, ?, 1)"),
             {QString::fromLatin1(c.cls), QStringLiteral("분류%1").arg(c.products)});
        for (int i = 0; i < c.products; ++i)
            exec(QStringLiteral("INSERT INTO Product (Code, PName, PNorm, PTax, PPices, BuyPrice, SalePrice, BaseStock,"
                                " FairStock, Bigo, Unit, ClassCode, NowStock, NonStock, SortOrd)"
                                " VALUES (?,?,'',1,0,0,1000,0,0,'','',?,0,0,?)"),
                 {QStringLiteral("%1%2").arg(QString::fromLatin1(c.cls).right(2)).arg(i, 4, 10, QLatin1Char('0')),
                  i == 0 ? longName : QStringLiteral("공기밥%1").arg(i), QString::fromLatin1(c.cls), i + 1});
    }

    ScriptedPrompter prompter;
    MainWindow main;
    main.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    main.showMaximized();
    ASSERT_TRUE(openScreen(QString::fromLatin1(TableMapWindow::kFormName)));
    QCoreApplication::processEvents();
    TableMapWindow* map = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* m = qobject_cast<TableMapWindow*>(w)) map = m;
    ASSERT_TRUE(map);
    // The guest count on the keypad seats the table; the next click opens its board.
    const ModalHandler prev = setModalHandler([](QDialog& d) {
        auto& pad = dynamic_cast<OnScreenKeypad&>(d);
        pad.pressDigit(2);
        pad.comit->click();
    });
    map->button(1)->click();
    setModalHandler(prev);
    map->button(1)->click();
    auto* board = qobject_cast<MenuBoardWindow*>(map->board());
    ASSERT_TRUE(board);
    const bool child = qobject_cast<QMdiSubWindow*>(board->parentWidget());
    const QRect area = child ? main.mdiArea()->viewport()->rect() : QGuiApplication::primaryScreen()->availableGeometry();
    for (size_t i = 0; i < std::size(cases); ++i) {
        board->classClicked(static_cast<int>(i));
        const QStringList faults = check(board, area, QStringLiteral("frmmenu_%1").arg(cases[i].products));
        EXPECT_TRUE(faults.isEmpty()) << cases[i].products << " products:\n  "
                                      << faults.join(QStringLiteral("\n  ")).toStdString();
        EXPECT_EQ(board->table[0]->text().simplified().remove(QLatin1Char(' ')), QString(longName).remove(QLatin1Char(' ')))
            << board->table[0]->text().toStdString();
    }
    board->closeBoard();
    prompter.clear();
}

}  // namespace
}  // namespace pel::test
