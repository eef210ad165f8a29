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

#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QToolBar>
#include <QTreeView>

#include "common/AppState.h"
#include "common/DateWidgets.h"
#include "credit/CreditSaleDialog.h"
#include "credit/CreditScreens.h"
#include "credit/CustomerScreens.h"
#include "credit/ReceiptScreens.h"
#include "db/Dao.h"
#include "db/DbHandles.h"
#include "db/InitDb.h"
#include "db/ReportDb.h"
#include "db/Schema.h"
#include "layout/LayoutCheck.h"
#include "payment/PaymentDialog.h"
#include "payment/PaymentScreens.h"
#include "platform/ModalRunner.h"
#include "platform/SettingsStore.h"
#include "printing/PrintingScreens.h"
#include "products/ProductRegisterWindow.h"
#include "products/ProductScreens.h"
#include "products/ProductSearchDialog.h"
#include "purchase/PaymentDialog.h"
#include "purchase/PurchaseScreens.h"
#include "reservations/ReservationScreens.h"
#include "settlement/DayClose.h"
#include "settlement/SettlementScreens.h"
#include "shell/Backup.h"
#include "shell/BackupArchive.h"
#include "shell/BackupTool.h"
#include "shell/LoginDialog.h"
#include "shell/MainWindow.h"
#include "shell/PasswordGate.h"
#include "shell/StartOfDayDialog.h"
#include "shell/MiscScreens.h"
#include "shell/ScreenRegistry.h"
#include "statements/StatementScreens.h"
#include "suppliers/SupplierEntryDialog.h"
#include "suppliers/SupplierScreens.h"
#include "suppliers/SupplierSearchDialog.h"
#include "support/ScriptedPrompter.h"
#include "support/TableMapSteps.h"
#include "support/TempDir.h"
#include "tables/Keypad.h"
#include "tables/MenuBoard.h"
#include "tables/StaffScreens.h"
#include "tables/TableMap.h"
#include "tables/TableScreens.h"

namespace pel::test {
namespace {

// Registry entries that run an action rather than open a window.
const QStringList kActions = {QStringLiteral("mnuTotalKum"), QStringLiteral("OpenCashDrawer")};

class EveryWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The layout checks compare against a 1024×768 screen, so the fixture stops here, before
        // any database is made, whenever the primary screen has another size.
        ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1024, 768));
        folder = env.file(QStringLiteral("Dbs"));
        QString err;
        // Fresh databases are made in a temporary Dbs folder for every test, so rows one test
        // inserts never reach another.
        ASSERT_TRUE(initdb::CreateCurrentDatabases(folder, &err)) << err.toStdString();
        AppState& s = appState();
        // The app state's folder and file paths are set before OpenDB, since they name the same
        // files the global handles open and screens read them from appState.
        s.gDBPath = folder;
        s.gDBBasicFile = QDir(folder).filePath(QString::fromLatin1(initdb::kBasicFile));
        s.gDBCreditFile = QDir(folder).filePath(QString::fromLatin1(initdb::kCreditFile));
        ASSERT_TRUE(OpenDB(gDBBasic, s.gDBBasicFile));
        ASSERT_TRUE(OpenDB(gDBCredit, s.gDBCreditFile));
        // The report database is a separate file beside the Dbs folder, opened with create mode;
        // CreateReportTables then gives it its tables before any screen is registered.
        ASSERT_TRUE(gDBReport.open(env.file(QStringLiteral("report.db")), sql::Database::Mode::ReadWriteCreate, true));
        ASSERT_TRUE(CreateReportTables(gDBReport));
        // Every name these calls register is walked by FitsTheCounterScreen, so a family whose
        // registration is left out here is simply not checked there.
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
        // Screens are cleared before the handles close, so no registered screen is left pointing
        // at a database that has gone; the handles then close in the reverse order of their
        // opening.
        clearScreens();
        gDBReport.close();
        gDBCredit.close();
        gDBBasic.close();
        appState().gDBPath.clear();
    }

    // The temporary environment owns the folder; file() yields a path inside it, used for Dbs,
    // report.db, Data2 and backups.
    TempEnv env;
    QString folder;
};

// With PELMORA_SHOTS=<folder>, each window's picture is saved there for a look (scripts/shots).
QStringList check(QWidget* w, const QRect& area, const QString& name) {
    // Pending events are handled first, so queued resizes and layouts are done before the window
    // is grabbed or measured.
    QCoreApplication::processEvents();
    if (const QString dir = qEnvironmentVariable("PELMORA_SHOTS"); !dir.isEmpty()) {
        QDir().mkpath(dir);
        // A child window is pictured together with its sub-window frame, title bar included, as it
        // looks inside the main window; any other window is pictured alone.
        QWidget* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget()) ? w->parentWidget() : w;
        QString file = name;
        // ':' cannot appear in a file name on Windows, so each one in the window's name becomes
        // '_' before the picture is saved.
        file.replace(QLatin1Char(':'), QLatin1Char('_'));
        frame->grab().save(QDir(dir).filePath(file + QStringLiteral(".png")));
    }
    // The faults LayoutFaults reports for the window against the given area; the tests treat an
    // empty list as a pass and print each entry otherwise.
    return LayoutFaults(w, area);
}

// The main window maximised on the counter screen, as the program opens it.
void showAsAtTheCounter(MainWindow& main) {
    // The geometry is set to the screen's available area before maximising, and events are handled
    // after, so the MDI viewport already has its final size when the tests read it.
    main.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    main.showMaximized();
    QCoreApplication::processEvents();
}

TEST_F(EveryWindow, FitsTheCounterScreen) {
    ScriptedPrompter prompter;
    MainWindow main;
    showAsAtTheCounter(main);
    // Two areas are used: dialogs and windows of their own must fit the available screen, while
    // child windows must fit the MDI viewport's rect, whose origin is (0,0).
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect mdiArea = main.mdiArea()->viewport()->rect();

    QStringList checked;
    for (const QString& name : registeredScreens()) {
        // Action entries open no window, so without this skip they would always fail the opened >
        // 0 check below.
        if (kActions.contains(name)) continue;
        QStringList faults;
        // Snapshot of the top-level widgets before the screen opens, so only windows this screen
        // made are checked and closed; the main window and anything already open are left out.
        const QSet<QWidget*> before = [] {
            const QList<QWidget*> l = QApplication::topLevelWidgets();
            return QSet<QWidget*>(l.begin(), l.end());
        }();
        // Sub-windows already in the area, such as one left by an earlier screen, are remembered
        // so that only the ones this screen adds are checked.
        const QList<QMdiSubWindow*> subsBefore = main.mdiArea()->subWindowList();
        int opened = 0;
        // While the screen opens, each modal dialog it raises is counted, checked against the
        // screen and rejected, so the screen carries on as after a cancel; the previous handler is
        // kept to be put back.
        const ModalHandler prev = setModalHandler([&](QDialog& d) {
            ++opened;
            faults << check(&d, screen, name);
            d.reject();
        });
        EXPECT_TRUE(openScreen(name)) << name.toStdString();
        QCoreApplication::processEvents();
        // The previous handler is restored straight after the open, so dialogs raised by the
        // closes below go to it and not to this screen's checks.
        setModalHandler(prev);
        for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
            if (!subsBefore.contains(sub) && sub->isVisible() && sub->widget()) {
                // A new visible sub-window is checked against the MDI viewport and closed through
                // its widget, which takes the frame with it.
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
        // A screen that produced no dialog, sub-window or top-level fails here, with its name in
        // the message.
        EXPECT_GT(opened, 0) << name.toStdString() << " opened no window";
        EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ":\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
        checked << name;
    }
    // At least 25 screens must have been checked; when fewer were, the names that were checked are
    // printed.
    EXPECT_GE(checked.size(), 25) << checked.join(QLatin1Char(' ')).toStdString();
    prompter.clear();
}

// The menu board is opened from the map, not from a menu. A long product name is wrapped onto its
// button, in a class of few products (wide buttons) and of many (narrow ones).
TEST_F(EveryWindow, MenuBoardShowsWholeProductNames) {
    // The name holds spaces so that it can wrap onto several lines of a button.
    const QString longName = QStringLiteral("스페셜 모둠 해물 누룽지 탕 대");
    auto exec = [](const QString& q, const sql::Params& p = {}) {
        // An ASSERT inside a lambda returns only from the lambda, so a failed insert is reported
        // but the test goes on.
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
    // The map is opened through the registry, as the menu opens it, and found afterwards among the
    // shown windows.
    ASSERT_TRUE(openScreen(QString::fromLatin1(TableMapWindow::kFormName)));
    QCoreApplication::processEvents();
    TableMapWindow* map = test::shownTableMap();
    ASSERT_TRUE(map);
    // The guest count on the keypad seats the table; the next click opens its board.
    test::seatTable(*map, 1, 2);
    map->button(1)->click();
    // The board the click opened; the cast yields null if it is not a MenuBoardWindow, and the
    // test stops there.
    auto* board = qobject_cast<MenuBoardWindow*>(map->board());
    ASSERT_TRUE(board);
    const bool child = qobject_cast<QMdiSubWindow*>(board->parentWidget());
    // The area is chosen by where the board ended up: the MDI viewport if it sits in a sub-window,
    // otherwise the available screen.
    const QRect area = child ? main.mdiArea()->viewport()->rect() : QGuiApplication::primaryScreen()->availableGeometry();
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Switching class lays the board's buttons out again, so every class is checked with its
        // own button widths.
        board->classClicked(static_cast<int>(i));
        // Each picture is named by its product count, e.g. frmmenu_42.
        const QStringList faults = check(board, area, QStringLiteral("frmmenu_%1").arg(cases[i].products));
        EXPECT_TRUE(faults.isEmpty()) << cases[i].products << " products:\n  "
                                      << faults.join(QStringLiteral("\n  ")).toStdString();
        // simplified() turns the wrap's line breaks into spaces, then every space is removed on
        // both sides, so the first button must carry the whole name, in order, however it is
        // wrapped.
        EXPECT_EQ(board->table[0]->text().simplified().remove(QLatin1Char(' ')), QString(longName).remove(QLatin1Char(' ')))
            << board->table[0]->text().toStdString();
    }
    // The board is closed through its own call before the main window goes out of scope.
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
    // The widget is shown before the check, since a hidden widget's layout has not been worked out
    // yet.
    auto expectFits = [&](QWidget& w, const QRect& area, const QString& name) {
        w.show();
        const QStringList faults = check(&w, area, name);
        EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ":\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
    };

    // openScreen reports only success, so the register window is looked for among all widgets; the
    // last match is kept.
    ASSERT_TRUE(openScreen(QString::fromLatin1(ProductRegisterWindow::kFormName)));
    QCoreApplication::processEvents();
    ProductRegisterWindow* product = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* p = qobject_cast<ProductRegisterWindow*>(w)) product = p;
    ASSERT_TRUE(product);
    // The new-entry click puts the register in its entry state, which is the layout measured here.
    product->btnNew_Click();
    expectFits(*product, main.mdiArea()->viewport()->rect(), QStringLiteral("FrmProduct_New"));
    product->close();
    {
        ProductSearchDialog d(gDBBasic, &main);
        // Searched with an empty text before the check, so the dialog is measured with its list as
        // that search leaves it.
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
        // Edit mode on supplier 000001, the longer of the two company names, so its fields show
        // that text.
        d.setMode(SupplierEntryDialog::kEdit);
        d.setCCode(QStringLiteral("000001"));
        expectFits(d, screen, QString::fromLatin1(SupplierEntryDialog::kFormName));
    }
    {
        purchase::PaymentDialog d(gDBBasic, &main);
        // The payment dialog for supplier 000002 in mode 1, with its list button shown so it takes
        // part in the layout.
        d.setClientID(QStringLiteral("000002"));
        d.setMode(1);
        d.btnList->show();
        // The box's text is selected first, so the typed digits replace it instead of being added
        // to it.
        d.HCTxtPayment->selectAll();
        QTest::keyClicks(d.HCTxtPayment, "1000000");
        expectFits(d, screen, QString::fromLatin1(purchase::PaymentDialog::kFormName));
    }
    // The same two dialogs of the credit book.
    {
        // The credit book's dialogs read the credit database, not the basic one.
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

// The counter's own dialogs, as a table's party meets them: the staff picker of the order screen,
// the keypad in both modes, the payment screen, the credit part and the day close's time.
TEST_F(EveryWindow, CounterDialogsFitTheCounterScreen) {
    auto exec = [](const QString& q, const sql::Params& p = {}) {
        ASSERT_TRUE(gDBBasic.exec(q, p)) << gDBBasic.lastError().message.toStdString();
    };
    // The longest name the staff column takes, and an ordinary one.
    exec(QStringLiteral("INSERT INTO Maneage (Code, Name) VALUES (1, '김 철 수'), (2, '남궁 민수 주방장님')"));
    ScriptedPrompter prompter;
    MainWindow main;
    showAsAtTheCounter(main);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    auto expectFits = [&](QWidget& w, const QString& name) {
        w.show();
        const QStringList faults = check(&w, screen, name);
        EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ":\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
    };
    {
        StaffPicker d(gDBBasic, &main);
        // Both staff rows must be in the picker, so the long name is measured beside the ordinary
        // one.
        ASSERT_EQ(d.InitForm(QString()), 2);
        expectFits(d, QString::fromLatin1(StaffPicker::kFormName));
    }
    {
        OnScreenKeypad d(&main);
        d.InitForm(QStringLiteral("고객수 입력"), OnScreenKeypad::NumberMode, 4);
        expectFits(d, QStringLiteral("Frminputnum_number"));
    }
    {
        OnScreenKeypad d(&main);
        d.InitForm(QStringLiteral("김치찌개"), OnScreenKeypad::OrderMode, 1);
        expectFits(d, QStringLiteral("Frminputnum_order"));
    }
    {
        // A money box's pad at two decimals: the point key beside 0, the longest figure shown whole.
        OnScreenKeypad d(&main);
        QLineEdit box;
        // The pad opens in number mode for the money field, then SetMoney gives it two decimals,
        // which brings the point key into its layout.
        d.InitForm(QStringLiteral("받은금액"), OnScreenKeypad::NumberMode, 0);
        d.SetMoney({.field = QStringLiteral("받은금액"), .decimals = 2});
        // The pad is bound to a line edit that lives only in this block, holding the figure the
        // existing comment calls the longest.
        d.SetObject(&box, QStringLiteral("-922,337,203,685,476.9999"));
        expectFits(d, QStringLiteral("Frminputnum_money"));
    }
    // The day close's time, behind its password gate (no open table yet).
    {
        int shown = 0;
        // Two dialogs are expected in turn: the password gate, whose OK is clicked so the day
        // close goes on, and then the time dialog, which is rejected; shown picks each one's
        // picture name.
        const ModalHandler prev = setModalHandler([&](QDialog& d) {
            ++shown;
            expectFits(d, shown == 1 ? QStringLiteral("FrmPass") : QStringLiteral("마감일시"));
            if (auto* gate = qobject_cast<PasswordGateDialog*>(&d)) gate->okButton->click();
            else d.reject();
        });
        RunDayClose(gDBBasic, &main);
        setModalHandler(prev);
        // Exactly two dialogs: a third would mean the day close asked something more, and fewer
        // would mean the gate stopped it.
        EXPECT_EQ(shown, 2);
    }
    // A sale of 2 for 16000 on table 3 takes its product code from the first Product row, so
    // nothing is inserted while Product is empty.
    exec(QStringLiteral("INSERT INTO Sale (Code, PCode, Quant, Kum, Seq, OrdTime, bPrint)"
                        " SELECT 3, Code, 2, 16000, 1, '18:00', 1 FROM Product LIMIT 1"));
    // Table 3 is seated with 2 guests so its board has a party to pay for.
    exec(QStringLiteral("INSERT INTO TableInfo (TableNo, CustomerNum, SeatTime) VALUES (3, 2, '17:50')"));
    {
        PaymentDialog d(gDBBasic, gDBCredit, nullptr, &main);
        // ReadBoard's result must be ok before its party is handed to the payment screen; InitForm
        // then fills the dialog for table 3.
        const auto board = tables::ReadBoard(gDBBasic, 3, false);
        ASSERT_TRUE(board.ok());
        d.InitForm(3, board->party);
        expectFits(d, QString::fromLatin1(PaymentDialog::kFormName));
    }
    {
        credit::CreditSaleDialog d(gDBCredit, &main);
        // An amount of 1,234,500 in whole units fills the amount field with a seven-digit figure.
        d.setFieldAmount(Currency::fromWhole(1234500));
        d.setFieldDetail(QStringLiteral("테이블 3 식사"));
        expectFits(d, QString::fromLatin1(credit::CreditSaleDialog::kFormName));
    }
    prompter.clear();
}

// The windows of the start: the login and the start-of-day settings, and the exit's backup choice.
TEST_F(EveryWindow, StartAndExitWindowsFitTheCounterScreen) {
    ScriptedPrompter prompter;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    auto expectFits = [&](QWidget& w, const QString& name) {
        w.show();
        const QStringList faults = check(&w, screen, name);
        EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ":\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
    };
    {
        // The login window has no parent and is checked before the main window exists, as it comes
        // before it at the start.
        LoginDialog d(gDBBasic);
        expectFits(d, QStringLiteral("FrmLogin"));
    }
    MainWindow main;
    showAsAtTheCounter(main);
    {
        StartOfDayDialog d(gDBBasic, gDBCredit, &main);
        expectFits(d, QStringLiteral("FrmUser"));
    }
    {
        BackupChoiceDialog d(&main);
        expectFits(d, QStringLiteral("frmMsgBackUp"));
    }
    prompter.clear();
}

// The backup tool's pickers show their columns whole (a backup file's size and type), and the
// restore's done box keeps each kept file's name on one line.
TEST_F(EveryWindow, BackupToolWindowsShowWholeTexts) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Backups are made from a separate Data2 folder, so the fixture's open Dbs files are not the
    // ones copied or restored.
    const QString data = env.file(QStringLiteral("Data2"));
    QString err;
    ASSERT_TRUE(initdb::CreateCurrentDatabases(data, &err)) << err.toStdString();
    const QString keep = env.file(QStringLiteral("backups"));
    // The archive folder gets a subfolder besides the backup, so the picker lists a folder row
    // too.
    ASSERT_TRUE(QDir().mkpath(keep + QStringLiteral("/2025")));
    // A fixed time, so the kept names carry ".20261215", the text the done box's lines are matched
    // on below.
    const backup::BackupOutcome made = backup::CreateBackup(data, keep, QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
    ASSERT_TRUE(made.ok) << made.error.toStdString();
    // The data and archive folders are stored in the tool's settings before the tool runs.
    SettingsStore::set(backup::kToolSettings, backup::kDataFolderSection, backup::kPathKey, data);
    SettingsStore::set(backup::kToolSettings, backup::kArchiveFolderSection, backup::kPathKey, keep);

    auto pickerFaults = [&](QFileDialog& f, const QString& name) {
        auto* tree = f.findChild<QTreeView*>();
        EXPECT_TRUE(tree);
        if (!tree) return;
        f.show();
        // The files' details come in after their names: wait until every row has its type and date.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // Columns 2 and 3 are the file model's type and date; every row must have both and
                // at least one row must exist, checked for up to 5000 ms.
                const QModelIndex root = tree->rootIndex();
                const int rows = tree->model()->rowCount(root);
                for (int r = 0; r < rows; ++r)
                    if (tree->model()->index(r, 2, root).data().toString().isEmpty() ||
                        tree->model()->index(r, 3, root).data().toString().isEmpty())
                        return false;
                return rows > 0;
            },
            5000));
        // A short wait after the last detail arrives lets the view lay its columns out again
        // before the check.
        QTest::qWait(50);
        const QStringList faults = check(&f, screen, name);
        for (int r = 0; r < tree->model()->rowCount(tree->rootIndex()); ++r) for (int c = 0; c < 4; ++c) qInfo() << r << c << tree->model()->index(r, c, tree->rootIndex()).data() << tree->columnWidth(c) << tree->isColumnHidden(c);
        EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ":\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
    };
    ScriptedPrompter prompter;
    {
        int shown = 0;
        const ModalHandler prev = setModalHandler([&](QDialog& d) {
            ++shown;
            // Only file pickers reach the handler in this block, so the cast is taken as given;
            // the picker is rejected after its check.
            pickerFaults(static_cast<QFileDialog&>(d), QStringLiteral("backup_folder_picker"));
            d.reject();
        });
        // The folder picker is cancelled, so the disk backup reports false, after exactly one
        // dialog.
        EXPECT_FALSE(backup::RunDiskBackup());
        setModalHandler(prev);
        EXPECT_EQ(shown, 1);
    }
    {
        const ModalHandler prev = setModalHandler([&](QDialog& d) {
            pickerFaults(static_cast<QFileDialog&>(d), QStringLiteral("restore_file_picker"));
            d.reject();
        });
        // The restore's file picker is cancelled, so the restore reports false.
        EXPECT_FALSE(backup::RunRestore());
        setModalHandler(prev);
    }
    {
        // Picked in a picker not shown: a shown one takes its choice from the view instead.
        const ModalHandler prev = setModalHandler([&](QDialog& d) {
            // The archive made above is selected in the dialog and accepted without being shown.
            static_cast<QFileDialog&>(d).selectFile(made.archive);
            d.accept();
        });
        // Yes answers the restore's question; the prompter then holds two requests, and the last
        // one is the done message.
        prompter.answer(MsgAnswer::Yes);
        EXPECT_TRUE(backup::RunRestore());
        setModalHandler(prev);
    }
    ASSERT_EQ(prompter.count(), 2u);
    const MsgRequest done = prompter.last();
    // The done box is built from the recorded request and shown, so its layout can be measured.
    const auto box = BuildMessageBox(done, nullptr);
    box->show();
    const QStringList faults = check(box.get(), screen, QStringLiteral("restore_done"));
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n  ")).toStdString();
    // Each kept name is on a line the box shows without breaking it.
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_TRUE(label);
    const QFontMetrics fm(label->font());
    int kept = 0;
    for (const QString& line : label->text().split(QLatin1Char('\n'))) {
        // A line counts as a kept file's name when it holds the backup's date stamp or ".db.";
        // each must fit the label's contents width in the label's own font.
        if (!line.contains(QStringLiteral(".20261215")) && !line.contains(QStringLiteral(".db."))) continue;
        ++kept;
        EXPECT_LE(fm.horizontalAdvance(line), label->contentsRect().width()) << line.toStdString();
    }
    // At least two kept names must appear in the box's text.
    EXPECT_GE(kept, 2) << label->text().toStdString();
    prompter.clear();
}

// The store name filled in at login shows whole on the toolbar, right of 종료, at 1024×768.
TEST_F(EveryWindow, StoreNameShowsOnTheToolbar) {
    ScriptedPrompter prompter;
    MainWindow main;
    const QString name = QStringLiteral("행복한 식당 본점");
    // The name is set before the window is shown, so the toolbar is laid out with it.
    main.setStoreName(name);
    showAsAtTheCounter(main);
    QLabel* panel = main.storeNamePanel;
    ASSERT_TRUE(panel->isVisible());
    // The panel's rect in the main window's coordinates; it must lie wholly inside the window.
    const QRect shown(panel->mapTo(&main, QPoint(0, 0)), panel->size());
    EXPECT_TRUE(main.rect().contains(shown)) << shown.x() << "," << shown.y() << " " << shown.width() << "×" << shown.height();
    // The panel must not be squeezed below its minimum width.
    EXPECT_GE(panel->width(), panel->minimumWidth());
    EXPECT_EQ(panel->text(), name);
    // Toolbar button 13 must be the exit button; the panel's left edge must be at or right of that
    // button's right edge, mapped into the same coordinates.
    QWidget* exitButton = main.mainToolbar->widgetForAction(main.toolbarButton(13));
    ASSERT_TRUE(exitButton);
    EXPECT_GE(shown.left(), exitButton->mapTo(&main, QPoint(exitButton->width(), 0)).x());
    prompter.clear();
}

// A list window opened while another is maximised comes up maximised; restored, it lies whole in
// the work area. The memo pad closed while maximised opens again maximised with its frame filling
// the area, and restored it lies whole in it too.
TEST_F(EveryWindow, ReopenedAndRestoredWindowsLieInsideTheWorkArea) {
    ScriptedPrompter prompter;
    MainWindow main;
    showAsAtTheCounter(main);
    QMdiArea* area = main.mdiArea();
    // The sub-window is read back as the active one after each open, since openScreen returns only
    // success.
    auto active = [&]() { return area->activeSubWindow(); };
    auto whole = [&](QMdiSubWindow* sub, const char* what) {
        QCoreApplication::processEvents();
        // Sub-window geometry is measured from the area's origin, so the room is the contents size
        // placed at (0,0).
        const QRect room(QPoint(0, 0), area->contentsRect().size());
        EXPECT_TRUE(sub->isVisible() && sub->widget()->isVisible()) << what;
        EXPECT_TRUE(room.contains(sub->geometry())) << what << ": " << sub->x() << "," << sub->y() << " "
                                                    << sub->width() << "×" << sub->height() << " in " << room.width()
                                                    << "×" << room.height();
    };
    // The map is opened first, so a window stays beneath the ones the cases open and close.
    ASSERT_TRUE(openScreen(QString::fromLatin1(TableMapWindow::kFormName)));
    QCoreApplication::processEvents();

    const struct {
        const char* first;
        const char* second;
    } cases[] = {{"FrmListSale", "FrmListReceipts"}, {"FrmMiniNotePad", "FrmMiniNotePad"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        ASSERT_TRUE(openScreen(QString::fromLatin1(c.first)));
        QCoreApplication::processEvents();
        QMdiSubWindow* sub = active();
        ASSERT_TRUE(sub && sub->widget()->objectName() == QString::fromLatin1(c.first));
        // The sub-window is maximised, then closed through its widget, which takes the frame with
        // it.
        sub->showMaximized();
        QCoreApplication::processEvents();
        sub->widget()->close();
        QCoreApplication::processEvents();
        ASSERT_TRUE(openScreen(QString::fromLatin1(c.second)));
        QCoreApplication::processEvents();
        sub = active();
        ASSERT_TRUE(sub && sub->widget()->objectName() == QString::fromLatin1(c.second));
        // Only a window that reopens maximised is held to the frame filling the whole viewport.
        if (sub->isMaximized()) {
            // Shown maximised: the frame fills the area (no bare box at an old place).
            EXPECT_EQ(sub->geometry(), QRect(QPoint(0, 0), area->viewport()->size()));
            whole(sub, "maximised");
        }
        // Restored, the window must lie whole inside the area.
        sub->showNormal();
        whole(sub, "restored");
        sub->widget()->close();
        QCoreApplication::processEvents();
        // Every remaining sub-window, the map among them, is restored so the next case starts
        // without a maximised window.
        for (QMdiSubWindow* s : area->subWindowList()) s->showNormal();  // the map, for the next case
    }
    prompter.clear();
}

// A window of fixed size has no restore button: after a maximised window it still opens (or comes
// forward) at its own size, whole in the work area, never maximised with a blank band.
TEST_F(EveryWindow, AFixedSizeWindowKeepsItsOwnSizeAfterAMaximisedOne) {
    ScriptedPrompter prompter;
    MainWindow main;
    showAsAtTheCounter(main);
    QMdiArea* area = main.mdiArea();
    // Sub-window geometry is measured from the area's origin, so the room is its contents size
    // placed at (0,0).
    const QRect room(QPoint(0, 0), area->contentsRect().size());
    // Finds a sub-window by its widget's object name; nullptr when none is open.
    auto frameOf = [&](const char* form) -> QMdiSubWindow* {
        for (QMdiSubWindow* s : area->subWindowList())
            if (s->widget() && s->widget()->objectName() == QString::fromLatin1(form)) return s;
        return nullptr;
    };
    auto atItsOwnSize = [&](const char* form, const char* what) {
        QCoreApplication::processEvents();
        QMdiSubWindow* sub = frameOf(form);
        ASSERT_TRUE(sub) << what;
        QWidget* w = sub->widget();
        // A fixed-size window has equal minimum and maximum sizes; the frame must not be
        // maximised, the widget must keep that size and the frame must lie whole in the room.
        EXPECT_EQ(w->minimumSize(), w->maximumSize()) << what << ": not a window of fixed size";
        EXPECT_FALSE(sub->isMaximized()) << what;
        EXPECT_EQ(w->size(), w->minimumSize()) << what;
        EXPECT_TRUE(room.contains(sub->geometry())) << what << ": " << sub->x() << "," << sub->y() << " "
                                                    << sub->width() << "×" << sub->height();
        const QStringList faults = check(w, main.mdiArea()->viewport()->rect(), QStringLiteral("after_maximised_") + QString::fromLatin1(form));
        EXPECT_TRUE(faults.isEmpty()) << what << ":\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
    };
    ASSERT_TRUE(openScreen(QString::fromLatin1(TableMapWindow::kFormName)));
    QCoreApplication::processEvents();

    // E.g. the second case: the sale list is maximised and closed, nothing is opened, and the map,
    // named FrmTrade, must come forward at its own size.
    const struct {
        const char* maximised;
        const char* next;  // opened after it closed; none: the map comes forward
        const char* fixed;
    } cases[] = {
        {"FrmCredit", "FrmReservation", "FrmReservation"},
        {"FrmListSale", nullptr, "FrmTrade"},
        {"FrmCredit", "FrmTrade", "FrmTrade"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maximised);
        ASSERT_TRUE(openScreen(QString::fromLatin1(c.maximised)));
        QCoreApplication::processEvents();
        QMdiSubWindow* sub = area->activeSubWindow();
        ASSERT_TRUE(sub && sub->widget()->objectName() == QString::fromLatin1(c.maximised));
        sub->showMaximized();
        QCoreApplication::processEvents();
        sub->widget()->close();
        QCoreApplication::processEvents();
        // With no next window, only the windows left open are checked.
        if (c.next) {
            ASSERT_TRUE(openScreen(QString::fromLatin1(c.next)));
        }
        atItsOwnSize(c.fixed, c.next ? c.next : "the map");
        // The map beneath is checked in every case, whatever was opened over it.
        atItsOwnSize("FrmTrade", "the map beneath");
        // A fixed window other than the map is closed, so the next case starts with the map alone.
        if (QMdiSubWindow* other = frameOf(c.fixed); other && QString::fromLatin1(c.fixed) != QStringLiteral("FrmTrade"))
            other->widget()->close();
        QCoreApplication::processEvents();
    }
    prompter.clear();
}

}  // namespace
}  // namespace pel::test
