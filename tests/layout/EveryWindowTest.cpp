// Every window the menus reach, opened as the program opens it on a counter screen of 1024×768:
// its labels, boxes and buttons show their whole texts, none lies over another, and the window
// fits the main window's area (a child window) or the screen (a window of its own).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QPushButton>
#include <QTest>

#include "common/AppState.h"
#include "common/DateWidgets.h"
#include "credit/CreditScreens.h"
#include "credit/CustomerScreens.h"
#include "credit/ReceiptScreens.h"
#include "db/Dao.h"
#include "db/DbHandles.h"
#include "db/InitDb.h"
#include "db/ReportDb.h"
#include "db/Schema.h"
#include "layout/LayoutCheck.h"
#include "payment/PaymentScreens.h"
#include "platform/ModalRunner.h"
#include "printing/PrintingScreens.h"
#include "products/ProductRegisterWindow.h"
#include "products/ProductScreens.h"
#include "products/ProductSearchDialog.h"
#include "purchase/PaymentDialog.h"
#include "purchase/PurchaseScreens.h"
#include "reservations/ReservationScreens.h"
#include "settlement/SettlementScreens.h"
#include "shell/MainWindow.h"
#include "shell/MiscScreens.h"
#include "shell/ScreenRegistry.h"
#include "statements/StatementScreens.h"
#include "suppliers/SupplierEntryDialog.h"
#include "suppliers/SupplierScreens.h"
#include "suppliers/SupplierSearchDialog.h"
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

// With PELMORA_SHOTS=<folder>, each window's picture is saved there for a look (scripts/shots).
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

// The main window maximised on the counter screen, as the program opens it.
void showAsAtTheCounter(MainWindow& main) {
    main.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    main.showMaximized();
    QCoreApplication::processEvents();
}

TEST_F(EveryWindow, FitsTheCounterScreen) {
    ScriptedPrompter prompter;
    MainWindow main;
    showAsAtTheCounter(main);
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
    showAsAtTheCounter(main);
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

// The dialogs the register and book windows open, and the product register in its entry state,
// filled with a few suppliers and products as a shop has them.
TEST_F(EveryWindow, DialogsOfTheScreensFitTheCounterScreen) {
    auto exec = [](const QString& q, const sql::Params& p = {}) {
        ASSERT_TRUE(gDBBasic.exec(q, p)) << gDBBasic.lastError().message.toStdString();
    };
    exec(QStringLiteral("INSERT INTO PClass (Code, ClassName, Used) VALUES ('00001', '찌개류', 1)"));
    const char* products[][3] = {{"000001", "김치찌개", "1인분"}, {"000002", "국내산 돼지삼겹살 냉장", "200g"},
                                 {"000003", "참이슬 후레쉬 360ml", "360ml"}};
    for (const auto& p : products)
        exec(QStringLiteral("INSERT INTO Product (Code, PName, PNorm, PTax, PPices, BuyPrice, SalePrice, BaseStock,"
                            " FairStock, Bigo, Unit, ClassCode, NowStock, NonStock, SortOrd)"
                            " VALUES (?,?,?,1,0,15800,18000,40,0,'','개','00001',40,0,1)"),
             {QString::fromLatin1(p[0]), QString::fromUtf8(p[1]), QString::fromUtf8(p[2])});
    const char* suppliers[][5] = {{"000001", "새벽농장영농조합법인", "박새벽", "031-222-3333", "경기도 이천시 농장길 5"},
                                  {"000002", "주류도매상사", "최주류", "02-888-0000", "서울시 성동구"}};
    for (const auto& r : suppliers)
        exec(QStringLiteral("INSERT INTO Trader (CODE, C_Name, U_Name, Phone1, Addr1, Serial, BaseBalance, NowBalance)"
                            " VALUES (?,?,?,?,?,'123-45-67890',0,1250000)"),
             {QString::fromLatin1(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2]), QString::fromUtf8(r[3]),
              QString::fromUtf8(r[4])});

    ScriptedPrompter prompter;
    MainWindow main;
    showAsAtTheCounter(main);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    auto expectFits = [&](QWidget& w, const QRect& area, const QString& name) {
        w.show();
        const QStringList faults = check(&w, area, name);
        EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ":\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
    };

    ASSERT_TRUE(openScreen(QString::fromLatin1(ProductRegisterWindow::kFormName)));
    QCoreApplication::processEvents();
    ProductRegisterWindow* product = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* p = qobject_cast<ProductRegisterWindow*>(w)) product = p;
    ASSERT_TRUE(product);
    product->btnNew_Click();
    expectFits(*product, main.mdiArea()->viewport()->rect(), QStringLiteral("FrmProduct_New"));
    product->close();
    {
        ProductSearchDialog d(gDBBasic, &main);
        d.FindRecords(QString());
        expectFits(d, screen, QString::fromLatin1(ProductSearchDialog::kFormName));
    }
    {
        SupplierSearchDialog d(gDBBasic, &main);
        d.FindRecords(QString());
        expectFits(d, screen, QString::fromLatin1(SupplierSearchDialog::kFormName));
    }
    {
        SupplierEntryDialog d(gDBBasic, &main);
        d.setMode(SupplierEntryDialog::kEdit);
        d.setCCode(QStringLiteral("000001"));
        expectFits(d, screen, QString::fromLatin1(SupplierEntryDialog::kFormName));
    }
    {
        purchase::PaymentDialog d(gDBBasic, &main);
        d.setClientID(QStringLiteral("000002"));
        d.setMode(1);
        d.btnList->show();
        d.HCTxtPayment->selectAll();
        QTest::keyClicks(d.HCTxtPayment, "1000000");
        expectFits(d, screen, QString::fromLatin1(purchase::PaymentDialog::kFormName));
    }
    // The same two dialogs of the credit book.
    {
        credit::CustomerPicker d(gDBCredit, &main);
        d.FindRecords(QString());
        expectFits(d, screen, QString::fromLatin1(credit::CustomerPicker::kFormName));
    }
    {
        credit::ReceiptDialog d(gDBCredit, &main);
        d.setMode(1);
        expectFits(d, screen, QString::fromLatin1(credit::ReceiptDialog::kFormName));
    }
    // The calendar every date box opens.
    {
        CalendarPopup d(&main);
        d.setText(QStringLiteral("2026-12-14"));
        expectFits(d, screen, QString::fromLatin1(CalendarPopup::kFormName));
    }
    prompter.clear();
}

}  // namespace
}  // namespace pel::test
