// The map and the board show what is stored after the day close and after another station changed
// a party: a click acts on the stored rows, a stale board's writes are refused with a sentence, and
// every repaint reads the rows. The other station is a connection of the test's own on the same
// files. Also the board's staff box and status line at their longest, and the main window's
// table-map command after a read another station made fail.
#include <functional>
#include <memory>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "db/DbHandles.h"
#include "platform/Spread.h"
#include "settlement/DayClose.h"
#include "settlement/SettlementSummaryWindow.h"
#include "shell/MainWindow.h"
#include "shell/ScreenRegistry.h"
#include "shell/StartOfDay.h"
#include "shell/StartOfDayDialog.h"
#include "support/FixedClock.h"
#include "support/ModalSteps.h"
#include "support/PickedNow.h"
#include "support/ScriptedPrompter.h"
#include "support/TableDump.h"
#include "support/SpreadDriver.h"
#include "tables/Keypad.h"
#include "tables/StaffScreens.h"
#include "tables/MenuBoard.h"
#include "tables/TableMap.h"
#include "tables/TableScreens.h"
#include "tables/TableScreensFixture.h"
#include "tables/TableService.h"

namespace pel::test {
namespace {

// A keypad step: the digits typed, then the button named (the confirm button when none).
ModalSteps::Step stKeypad(const char* digits, const char* button = "comit") {
    return [digits, button](QDialog& d) {
        auto& k = dynamic_cast<OnScreenKeypad&>(d);
        for (const char* p = digits; *p; ++p) k.pressDigit(*p - '0');
        d.findChild<QPushButton*>(QString::fromLatin1(button))->click();
    };
}

// What the text of a line edit needs against the room it has, as the layout check measures it.
bool stFitsBox(const QLineEdit& e) {
    const int frame = e.hasFrame() ? e.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &e) : 0;
    const QMargins m = e.textMargins();
    const int room = e.width() - 2 * frame - 4 - m.left() - m.right();
    return QFontMetrics(e.font()).horizontalAdvance(e.displayText()) <= room;
}

struct Stations : TableDb {
    Stations() : TableDb(kWithCredit) {}
    void SetUp() override {
        TableDb::SetUp();
        if (HasFatalFailure()) return;
        exec(u8("UPDATE Init SET TableNum = 20"));
        exec(u8("INSERT INTO PClass (Code, ClassName, Used) VALUES ('00001', '식사', 1)"));
        addProduct("000001", u8("김치찌개"), 8000);
        addProduct("000002", u8("된장찌개"), 7000);
        exec(u8("INSERT INTO Maneage (Code, Name) VALUES (1, '김철수')"));
        ASSERT_TRUE(other.open(appState().gDBBasicFile));
    }
    void TearDown() override {
        board.reset();
        map.reset();
        SetMenuBoardOpener({});
        other.close();
        TableDb::TearDown();
    }
    void addProduct(const char* code, const QString& name, int price) {
        exec(u8("INSERT INTO Product (Code, PName, PNorm, PTax, PPices, BuyPrice, SalePrice, BaseStock, FairStock, Bigo,"
                " Unit, ClassCode, NowStock, NonStock, SortOrd) VALUES (?,?,'',1,0,0,?,0,0,'','','00001',100,0,1)"),
             {u8(code), name, price});
    }
    // This station's map, and its board (shown for the table) with the map's board opener noting
    // each board it is asked for.
    void openMap() {
        SetMenuBoardOpener([this](TableMapWindow&, QWidget* existing, int n) {
            boards << n;
            return existing;
        });
        map = std::make_unique<TableMapWindow>(gDBBasic);
        map->show();
        map->InitForm();
        board = std::make_unique<MenuBoardWindow>(gDBBasic, map.get());
    }
    void openBoard(int table) {
        board->InitForm(table);
        board->show();
    }
    // The other station pays table: its joined tables are released, its rows go.
    void payElsewhere(int table) {
        sql::Transaction tr(other);
        ASSERT_TRUE(tables::ReleaseJoinedTables(other, table).ok());
        ASSERT_TRUE(tables::EndTableSale(other, table));
        ASSERT_TRUE(tr.commit());
    }
    QString stored(const char* q, int table) { return value(u8(q), {table}).toString(); }
    // The map's caption of table is the one its stored rows give.
    void expectCaptionAsStored(int table) {
        auto b = tables::ReadTableButton(gDBBasic, table);
        ASSERT_TRUE(b.ok());
        EXPECT_EQ(map->caption(table), b->caption) << table;
    }

    sql::Database other;  // the other station
    FixedClock clock{QDateTime(QDate(2026, 12, 14), QTime(18, 5))};
    std::unique_ptr<TableMapWindow> map;
    std::unique_ptr<MenuBoardWindow> board;
    QList<int> boards;
};

// Seat 5 (2 guests, staff), join 2 and 3, open 5's board, close the day: the map shows every table
// free, the board is put away, and a click seats a table again with its guest count asked.
TEST_F(Stations, TheDayCloseLeavesTheMapAsStored) {
    RegisterTableScreens();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // a map another test closed
    TableMapWindow* m = OpenTableMap();
    ASSERT_TRUE(m);
    {
        ModalSteps steps;
        steps.then(stKeypad("2"));
        m->button(5)->click();
    }
    ASSERT_EQ(tables::AssignStaff(gDBBasic, 5, 1)->refusal, tables::Refusal::None);
    m->btnHap->click();
    m->button(2)->click();
    m->button(3)->click();
    m->btnHap->click();
    ASSERT_EQ(stored("SELECT group_concat(PCode || '<-' || CCode) FROM Hap WHERE PCode = ?", 2), u8("2<-3"));
    m->button(5)->click();
    ASSERT_TRUE(m->board() && m->board()->isVisible());
    ASSERT_EQ(m->caption(5), u8(" [ 5 ]  2명 18:05"));

    {
        ModalSteps steps;
        steps.passGate();
        steps.then([](QDialog& d) { d.accept(); });  // the closing time as offered
        RunDayClose(gDBBasic, m);
    }
    ASSERT_EQ(value(u8("SELECT count(*) FROM Magam")).toInt(), 1);
    for (int n : {2, 3, 5}) {
        EXPECT_EQ(m->caption(n), QStringLiteral(" [ %1 ]").arg(n)) << n;
        EXPECT_EQ(m->state(n), TableState::Empty) << n;
    }
    EXPECT_FALSE(m->board()->isVisible());

    // A free table is seated as a free table: the guest count is asked and stored.
    {
        ModalSteps steps;
        steps.then(stKeypad("4"));
        m->button(3)->click();
    }
    EXPECT_EQ(stored("SELECT CustomerNum FROM TableInfo WHERE TableNo = ?", 3), u8("4"));
    EXPECT_EQ(m->caption(3), u8(" [ 3 ]  4명 18:05"));

    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<SettlementSummaryWindow*>(w)) delete w;
    delete m;
    SetNumberKeypad({});
}

// The map was painted, then the other station changed the table's rows: the click does what the
// stored rows call for, and the button shows them.
TEST_F(Stations, AClickActsOnTheStoredRowsNotOnThePaint) {
    openMap();
    const struct {
        const char* what;
        int table;
        std::function<void()> before;     // the rows this station painted
        std::function<void()> elsewhere;  // what the other station did after
        const char* keypad;               // the guest count typed when seating is asked, else null
        bool question;                    // the join's cancel is offered
        TableState state;
        QString caption;
        const char* guests;  // the table's stored guest count after, "" for no row
    } cases[] = {
        {"cleared at the other station", 4, [] { ASSERT_TRUE(tables::SeatTable(gDBBasic, 4, 2).ok()); },
         [this] { ASSERT_TRUE(tables::ClearTable(other, 4).ok()); }, "3", false, TableState::Waiting,
         u8(" [ 4 ]  3명 18:05"), "3"},
        {"a joined child whose parent was paid", 7,
         [] { ASSERT_EQ(tables::JoinTables(gDBBasic, {6, 7})->refusal, tables::Refusal::None); },
         [this] { payElsewhere(6); }, "2", false, TableState::Waiting, u8(" [ 7 ]  2명 18:05"), "2"},
        {"seated and ordered at the other station", 9, [] {},
         [this] {
             ASSERT_TRUE(tables::SeatTable(other, 9, 5).ok());
             ASSERT_EQ(tables::AddOrderLine(other, 9, test::ProductNow(other, u8("000001")), 1, false)->refusal, tables::Refusal::None);
         },
         nullptr, false, TableState::InUse, QString(), "5"},
        // Seated without an order, as the full map paints free: seated again, the count asked anew.
        {"seated at the other station, nothing ordered", 13, [] {},
         [this] { ASSERT_TRUE(tables::SeatTable(other, 13, 5).ok()); }, "3", false, TableState::Waiting,
         u8(" [ 13 ]  3명 18:05"), "3"},
        {"joined at the other station", 11, [] {},
         [this] { ASSERT_EQ(tables::JoinTables(other, {10, 11})->refusal, tables::Refusal::None); }, nullptr, true,
         TableState::InUse, tables::JoinedChildCaption(u8(" [ 11 ]"), 10), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        map->RefreshTableButton(c.table - 1);
        const QString painted = map->caption(c.table);
        c.elsewhere();
        boards.clear();
        prompts.clear();
        if (c.question) prompts.answer(MsgAnswer::Cancel);
        {
            ModalSteps steps;
            if (c.keypad) steps.then(stKeypad(c.keypad));
            map->button(c.table)->click();
        }
        EXPECT_EQ(prompts.texts(), c.question ? QStringList{u8("합석을 취소하시겠습니까?")} : QStringList{});
        // Only a table holding a party opens its board; a seated one opens it on the next click.
        EXPECT_EQ(boards, (!c.keypad && !c.question) ? QList<int>{c.table} : QList<int>{});
        EXPECT_EQ(map->state(c.table), c.state);
        if (!c.caption.isEmpty()) {
            EXPECT_EQ(map->caption(c.table), c.caption) << painted.toStdString();
        }
        EXPECT_EQ(stored("SELECT CustomerNum FROM TableInfo WHERE TableNo = ?", c.table), u8(c.guests));
    }
    EXPECT_EQ(stored("SELECT count(*) FROM Hap WHERE CCode = ?", 11), u8("1"));  // the cancel was declined
}

// A prompter that lets the other station act while the question is open.
struct PromptsMeanwhile : ScriptedPrompter {
    std::function<void()> meanwhile;
    MsgAnswer ask(const MsgRequest& req) override {
        if (auto f = std::exchange(meanwhile, {})) f();
        return ScriptedPrompter::ask(req);
    }
};

// 합석 취소 is asked on child 7 of 6; while the question is open the other station cancels that
// join, or cancels it and joins 7 to 5. OK cancels nothing: the board's sentence is told and the
// map shows the join as stored.
TEST_F(Stations, CancellingAJoinCancelsOnlyTheJoinShown) {
    openMap();
    const struct {
        const char* what;
        std::function<void()> elsewhere;
        const char* haps;
        int joinedTo;
    } cases[] = {
        {"cancelled", [this] { ASSERT_EQ(tables::CancelJoin(other, 7, 6)->refusal, tables::Refusal::None); }, "", 0},
        {"joined to another",
         [this] {
             ASSERT_EQ(tables::CancelJoin(other, 7, 6)->refusal, tables::Refusal::None);
             ASSERT_EQ(tables::JoinTables(other, {5, 7})->refusal, tables::Refusal::None);
         },
         "5<-7", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        exec(u8("DELETE FROM Hap"));
        ASSERT_EQ(tables::JoinTables(gDBBasic, {6, 7})->refusal, tables::Refusal::None);
        map->RefreshTableButton(6);
        PromptsMeanwhile asked;
        asked.meanwhile = c.elsewhere;
        asked.answer(MsgAnswer::Ok);
        map->button(7)->click();
        EXPECT_EQ(asked.texts(), (QStringList{u8("합석을 취소하시겠습니까?"),
                                              u8("다른 자리에서 주문내역이 변경되었습니다. 주문내역을 다시 확인하세요.")}));
        EXPECT_EQ(test::Rows(gDBBasic, "SELECT PCode || '<-' || CCode FROM Hap").join(','), u8(c.haps));
        if (c.joinedTo) EXPECT_EQ(map->caption(7), tables::JoinedChildCaption(u8(" [ 7 ]"), c.joinedTo));
        else EXPECT_EQ(map->caption(7), QStringLiteral(" [ 7 ]"));
    }
}

// Cancelling a join from its child repaints both from the stored rows: the parent shows what it
// still holds, free when the join was all it had.
TEST_F(Stations, CancellingAJoinShowsBothTablesAsStored) {
    openMap();
    const struct {
        const char* what;
        int parent, child;
        std::function<void()> parentHolds;
        TableState parentState;
    } cases[] = {
        {"nothing but the join", 2, 3, [] {}, TableState::Empty},
        {"a seating row", 5, 6, [] { ASSERT_TRUE(tables::SeatTable(gDBBasic, 5, 2).ok()); }, TableState::Waiting},
        {"an order line", 8, 9,
         [] { ASSERT_EQ(tables::AddOrderLine(gDBBasic, 8, test::ProductNow(gDBBasic, u8("000002")), 1, false)->refusal, tables::Refusal::None); },
         TableState::InUse},
        {"another child", 11, 12, [] { ASSERT_EQ(tables::JoinTables(gDBBasic, {11, 13})->refusal, tables::Refusal::None); },
         TableState::InUse},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.parentHolds();
        ASSERT_EQ(tables::JoinTables(gDBBasic, {c.parent, c.child})->refusal, tables::Refusal::None);
        map->refreshPressed();
        prompts.answer(MsgAnswer::Ok);
        map->button(c.child)->click();
        EXPECT_EQ(map->state(c.child), TableState::Empty);
        EXPECT_EQ(map->caption(c.child), QStringLiteral(" [ %1 ]").arg(c.child));
        EXPECT_EQ(map->state(c.parent), c.parentState);
        expectCaptionAsStored(c.parent);
    }
}

// A board left open while the other station joined its table to another: orders and service lines
// are refused with a sentence and nothing is stored; a print mark of a line that went with the join
// is told, and the grid and the map show the rows as they are.
TEST_F(Stations, ABoardWhoseTableWasJoinedElsewhereStoresNothing) {
    openMap();
    ASSERT_TRUE(tables::SeatTable(gDBBasic, 5, 2).ok());
    openBoard(5);
    {
        ModalSteps steps;
        steps.then(stKeypad("1", "jumun"));
        board->table[0]->click();
    }
    ASSERT_EQ(stored("SELECT count(*) FROM Sale WHERE Code = ?", 5), u8("1"));
    ASSERT_EQ(tables::JoinTables(other, {4, 5})->refusal, tables::Refusal::None);  // the line goes to 4

    for (const char* button : {"jumun", "Service"}) {
        SCOPED_TRACE(button);
        prompts.clear();
        {
            ModalSteps steps;
            steps.then(stKeypad("1", button));
            board->table[1]->click();
        }
        EXPECT_EQ(prompts.texts(), QStringList{u8("다른 테이블과 합석중인 테이블에는 주문할 수 없습니다.")});
        EXPECT_EQ(stored("SELECT count(*) FROM Sale WHERE Code = ?", 5), u8("0"));
        EXPECT_EQ(stored("SELECT group_concat(PCode) FROM Sale WHERE Code = ?", 4), u8("000001"));
        EXPECT_EQ(board->SSPanel2->text(), u8("된장찌개 × "));
    }

    // Its one line, still shown, went to 4 with the join: unticking it is told and the grid reloads.
    ASSERT_EQ(board->grdList->GetText(1, 1), u8("김치찌개"));
    prompts.clear();
    SpreadDriver grid(*board->grdList);
    grid.clickCell(5, 1);
    SpreadDriver::flush();
    EXPECT_EQ(prompts.texts(), QStringList{u8("다른 자리에서 주문내역이 변경되었습니다. 주문내역을 다시 확인하세요.")});
    EXPECT_EQ(board->grdList->GetText(1, 1), u8(""));
    EXPECT_EQ(stored("SELECT bPrint FROM Sale WHERE Code = ?", 4), u8("0"));

    // Clearing it is refused too: its seating stays with the group.
    prompts.clear();
    prompts.answer(MsgAnswer::Ok);
    board->TClear->click();
    EXPECT_EQ(prompts.last().text, u8("다른 테이블과 합석중인 테이블은 자리를 비울 수 없습니다."));
    EXPECT_EQ(stored("SELECT CustomerNum FROM TableInfo WHERE TableNo = ?", 5), u8("2"));

    board->closeBoard();
    EXPECT_EQ(map->caption(5), tables::JoinedChildCaption(u8(" [ 5 ]"), 4));
    EXPECT_EQ(map->state(5), TableState::InUse);
}

// A board left open while the other station ended its party: staff picked there is refused with
// the board's "changed elsewhere" sentence, as the guest count is, the box shows no staff, the next
// party meets none, and closing the board shows the table free.
TEST_F(Stations, StaffOnABoardWhosePartyEndedElsewhereIsRefused) {
    openMap();
    const struct {
        const char* what;
        int table;
        std::function<void()> seat;
        std::function<void()> end;
    } cases[] = {
        {"cleared", 8, [] { ASSERT_TRUE(tables::SeatTable(gDBBasic, 8, 2).ok()); },
         [this] { ASSERT_TRUE(tables::ClearTable(other, 8).ok()); }},
        {"paid", 12,
         [] {
             ASSERT_TRUE(tables::SeatTable(gDBBasic, 12, 2).ok());
             ASSERT_EQ(tables::AddOrderLine(gDBBasic, 12, test::ProductNow(gDBBasic, u8("000001")), 1, false)->refusal, tables::Refusal::None);
         },
         [this] { payElsewhere(12); }},
        {"a child released by its parent's payment", 15,
         [this] {
             ASSERT_TRUE(tables::SeatTable(gDBBasic, 15, 3).ok());
             ASSERT_EQ(tables::JoinTables(other, {14, 15})->refusal, tables::Refusal::None);
         },
         [this] { payElsewhere(14); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.seat();
        openBoard(c.table);
        c.end();
        prompts.clear();
        board->txtStaff->setText(u8("김"));
        board->staffEntered();
        EXPECT_EQ(prompts.texts(), QStringList{u8("다른 자리에서 주문내역이 변경되었습니다. 주문내역을 다시 확인하세요.")});
        EXPECT_EQ(board->txtStaff->text(), u8(""));
        EXPECT_EQ(stored("SELECT count(*) FROM ServMan WHERE TCode = ?", c.table), u8("0"));
        board->closeBoard();
        EXPECT_EQ(map->caption(c.table), QStringLiteral(" [ %1 ]").arg(c.table));
        EXPECT_EQ(map->state(c.table), TableState::Empty);
    }
}

// The staff list stays open while the other station deletes the person picked, or deletes them and
// registers someone new under the code that came free: the assignment is refused with the staff
// register's sentence, nothing is stored, and the box shows the staff stored for the table.
TEST_F(Stations, TheStaffPickerAssignsOnlyThePersonPicked) {
    openMap();
    const struct {
        const char* what;
        const char* elsewhere;
    } cases[] = {
        {"deleted", "DELETE FROM Maneage WHERE Code = 2"},
        {"code given again", "UPDATE Maneage SET Name = '최민수' WHERE Code = 2"},
    };
    ASSERT_TRUE(tables::SeatTable(gDBBasic, 5, 2).ok());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        exec(u8("DELETE FROM Maneage WHERE Code = 2"));
        exec(u8("INSERT INTO Maneage (Code, Name) VALUES (2, '박영희')"));
        openBoard(5);
        prompts.clear();
        {
            ModalSteps steps;
            steps.then([&](QDialog& d) {
                auto& picker = dynamic_cast<StaffPicker&>(d);
                ASSERT_EQ(picker.grdList->GetText(1, 2), u8("박영희"));
                ASSERT_TRUE(other.exec(u8(c.elsewhere)));
                picker.pick(2);
            });
            board->txtStaff->clear();
            board->staffEntered();
        }
        EXPECT_EQ(prompts.texts(), QStringList{u8("다른 곳에서 자료가 변경되었습니다. 자료를 다시 확인하세요.")});
        EXPECT_EQ(stored("SELECT count(*) FROM ServMan WHERE TCode = ?", 5), u8("0"));
        EXPECT_EQ(board->txtStaff->text(), u8(""));
    }
    // Nothing changed elsewhere: the person picked is assigned.
    prompts.clear();
    {
        ModalSteps steps;
        steps.then([](QDialog& d) { dynamic_cast<StaffPicker&>(d).pick(1); });
        board->txtStaff->clear();
        board->staffEntered();
    }
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_EQ(stored("SELECT MCode FROM ServMan WHERE TCode = ?", 5), u8("1"));
    EXPECT_EQ(board->txtStaff->text(), u8("김철수"));
}

// The guest count was being asked when the other station seated the table, or changed it: the
// seat is refused with the board's sentence, the other party's seating stays as stored and the map
// shows it. With nothing done elsewhere the table is seated as typed.
TEST_F(Stations, ASeatWaitsForTheCountAndTakesOnlyTheTableAsClicked) {
    openMap();
    const QString changed = u8("다른 자리에서 주문내역이 변경되었습니다. 주문내역을 다시 확인하세요.");
    const struct {
        const char* what;
        int table;
        std::function<void()> before;     // the table as this station's click finds it
        std::function<void()> elsewhere;  // done at the other station while the keypad is open
        bool refused;
        const char* guests;  // stored after
        TableState state;
    } cases[] = {
        {"seated elsewhere", 4, [] {}, [this] { ASSERT_TRUE(tables::SeatTable(other, 4, 5).ok()); }, true, "5",
         TableState::Waiting},
        {"seated and ordered elsewhere", 6, [] {},
         [this] {
             ASSERT_TRUE(tables::SeatTable(other, 6, 3).ok());
             ASSERT_EQ(tables::AddOrderLine(other, 6, test::ProductNow(other, u8("000001")), 1, false)->refusal, tables::Refusal::None);
         },
         true, "3", TableState::InUse},
        // Seated without an order, which the full map paints free, then given another count there.
        {"its count changed elsewhere", 8, [] { ASSERT_TRUE(tables::SeatTable(gDBBasic, 8, 2).ok()); },
         [this] { ASSERT_EQ(tables::SetGuestCount(other, 8, 6)->refusal, tables::Refusal::None); }, true, "6",
         TableState::Waiting},
        {"joined elsewhere", 11, [] {},
         [this] { ASSERT_EQ(tables::JoinTables(other, {10, 11})->refusal, tables::Refusal::None); }, true, "",
         TableState::InUse},
        {"nothing done elsewhere", 13, [] {}, [] {}, false, "2", TableState::Waiting},
        {"a seating without lines, nothing done elsewhere", 15,
         [] { ASSERT_TRUE(tables::SeatTable(gDBBasic, 15, 4).ok()); }, [] {}, false, "2", TableState::Waiting},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        map->refreshPressed();
        prompts.clear();
        {
            ModalSteps steps;
            steps.then([&c](QDialog& d) {
                c.elsewhere();
                stKeypad("2")(d);
            });
            map->button(c.table)->click();
        }
        EXPECT_EQ(prompts.texts(), c.refused ? QStringList{changed} : QStringList{});
        EXPECT_EQ(stored("SELECT CustomerNum FROM TableInfo WHERE TableNo = ?", c.table), u8(c.guests));
        EXPECT_EQ(map->state(c.table), c.state);
        expectCaptionAsStored(c.table);
    }
}

// Tables picked for a join, then changed at the other station before 붙임확인: the join is refused
// with the board's sentence, nothing is joined or moved, and the map leaves join mode showing what
// is stored. Unchanged, the same picks are joined.
TEST_F(Stations, AJoinTakesOnlyTheTablesAsPicked) {
    openMap();
    const QString changed = u8("다른 자리에서 주문내역이 변경되었습니다. 주문내역을 다시 확인하세요.");
    const struct {
        const char* what;
        std::vector<int> picks;
        std::function<void()> before;
        std::function<void()> elsewhere;
        bool refused;
    } cases[] = {
        {"ordered on a picked table", {2, 3}, [] {},
         [this] {
             ASSERT_TRUE(tables::SeatTable(other, 3, 2).ok());
             ASSERT_EQ(tables::AddOrderLine(other, 3, test::ProductNow(other, u8("000001")), 1, false)->refusal, tables::Refusal::None);
         },
         true},
        {"the parent seated", {5, 6, 7}, [] {}, [this] { ASSERT_TRUE(tables::SeatTable(other, 5, 4).ok()); }, true},
        {"a waiting party's count changed", {8, 9},
         [] { ASSERT_TRUE(tables::SeatTable(gDBBasic, 9, 2).ok()); },
         [this] { ASSERT_EQ(tables::SetGuestCount(other, 9, 5)->refusal, tables::Refusal::None); }, true},
        {"a picked table made the parent of another join", {11, 12}, [] {},
         [this] { ASSERT_EQ(tables::JoinTables(other, {12, 14})->refusal, tables::Refusal::None); }, true},
        {"nothing done elsewhere", {16, 17},
         [] { ASSERT_TRUE(tables::SeatTable(gDBBasic, 17, 3).ok()); }, [] {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        map->refreshPressed();
        prompts.clear();
        const QString hapsBefore = value(u8("SELECT ifnull(group_concat(PCode || '<-' || CCode), '') FROM Hap")).toString();
        map->btnHap->click();  // join mode, its instructions shown
        for (int n : c.picks) map->button(n)->click();
        c.elsewhere();
        const QString linesBefore = value(u8("SELECT ifnull(group_concat(Code || ':' || PCode), '') FROM Sale")).toString();
        const QString hapsElsewhere = value(u8("SELECT ifnull(group_concat(PCode || '<-' || CCode), '') FROM Hap")).toString();
        prompts.clear();
        map->btnHap->click();
        EXPECT_FALSE(map->joinMode());
        if (c.refused) {
            EXPECT_EQ(prompts.texts(), QStringList{changed});
            EXPECT_EQ(value(u8("SELECT ifnull(group_concat(Code || ':' || PCode), '') FROM Sale")).toString(), linesBefore);
            EXPECT_EQ(value(u8("SELECT ifnull(group_concat(PCode || '<-' || CCode), '') FROM Hap")).toString(),
                      hapsElsewhere);
            for (int n : c.picks) {
                auto b = tables::ReadTableButton(gDBBasic, n);
                ASSERT_TRUE(b.ok());
                EXPECT_EQ(map->state(n), b->state == TableState::Waiting ? TableState::Empty : b->state) << n;
            }
        } else {
            EXPECT_EQ(prompts.texts(), QStringList{});
            EXPECT_NE(value(u8("SELECT ifnull(group_concat(PCode || '<-' || CCode), '') FROM Hap")).toString(), hapsBefore);
            for (size_t i = 1; i < c.picks.size(); ++i)
                EXPECT_EQ(stored("SELECT PCode FROM Hap WHERE CCode = ?", c.picks[i]), QString::number(c.picks[0]));
        }
    }
}

// A guest count below 0 typed into the board's box is refused and the box shows the stored count.
TEST_F(Stations, TheBoardRefusesAGuestCountBelowZero) {
    openMap();
    const struct {
        const char* typed;
        int table;
        const char* guests;  // stored before and after
    } cases[] = {{"-1", 3, "2"}, {"-12", 3, "2"}, {"-0.5", 3, "2"}, {"-1", 4, "0"}, {"-3", 4, "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(tables::SeatTable(gDBBasic, c.table, QString::fromLatin1(c.guests).toLongLong()).ok());
        openBoard(c.table);
        prompts.clear();
        board->txtCustNum->setText(u8(c.typed));
        board->validateGuests();
        EXPECT_EQ(prompts.texts(), QStringList{u8("손님수는 0명 이상으로 입력하여 주세요.")});
        EXPECT_EQ(board->txtCustNum->text(), u8(c.guests));
        EXPECT_EQ(stored("SELECT CustomerNum FROM TableInfo WHERE TableNo = ?", c.table), u8(c.guests));
    }
}

// The staff box shows a name of the field's ten characters whole; the status line keeps "×" and
// what was entered after a long product name.
TEST_F(Stations, LongNamesShowWholeWhereTheBoardShowsThem) {
    openMap();
    const char* names[] = {"김철수", "남궁수한무거북이와두", "Christophe", "WWWWWWWWWW"};
    int code = 1;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        ++code;
        exec(u8("INSERT INTO Maneage (Code, Name) VALUES (?, ?)"), {code, u8(name)});
        ASSERT_TRUE(tables::SeatTable(gDBBasic, code, 2).ok());
        ASSERT_EQ(tables::AssignStaff(gDBBasic, code, code)->refusal, tables::Refusal::None);
        openBoard(code);
        EXPECT_EQ(board->txtStaff->displayText(), u8(name));
        EXPECT_TRUE(stFitsBox(*board->txtStaff)) << board->txtStaff->width();
    }
    openBoard(2);
    EXPECT_DOUBLE_EQ(board->txtStaff->font().pointSizeF(), 15.75);  // a short name keeps the board's size
    EXPECT_LE(board->chkGroup->sizeHint().width(), board->chkGroup->width() + 1);

    const QString longName = u8("스페셜 모둠 해물 누룽지 탕 대 사이즈 두 그릇과 공기밥 추가");
    addProduct("000003", longName, 30000);
    openBoard(2);
    {
        ModalSteps steps;
        steps.then(stKeypad("2", "jumun"));
        board->table[2]->click();
    }
    ASSERT_EQ(stored("SELECT count(*) FROM Sale WHERE Code = ?", 2), u8("1"));
    const QString shown = board->SSPanel2->text();
    EXPECT_TRUE(shown.startsWith(u8("스페셜 모둠"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(u8(" × 2  (주문)"))) << shown.toStdString();
    EXPECT_LE(board->SSPanel2->minimumSizeHint().width(), board->SSPanel2->width() + 1) << shown.toStdString();
    EXPECT_EQ(board->SSPanel2->toolTip(), longName + u8(" × 2  (주문)"));
}

// The read behind the main window's 테이블관리 fails while another station holds the file (as after
// a write that failed for the same reason): the command keeps what the stored rows said, and is
// greyed only by a read that finds no day started.
TEST_F(Stations, TheTableMapCommandOutlivesAReadThatFailed) {
    int opened = 0;
    registerScreen(u8("FrmTrade"), [&opened] { ++opened; });
    SetDayStarted(false);
    ASSERT_TRUE(tables::SeatTable(gDBBasic, 4, 2).ok());
    {
        MainWindow w;
        QAction* item = w.action(u8("mnuTableMap"));
        QAction* button = w.toolbarButton(15);
        ASSERT_TRUE(item && button);
        w.refreshCommands();
        ASSERT_TRUE(button->isEnabled());

        sqlite3_busy_timeout(gDBBasic.raw(), 50);
        ASSERT_TRUE(other.exec(u8("BEGIN EXCLUSIVE")));
        w.refreshCommands();  // the main window active again after a failure's box
        EXPECT_TRUE(item->isEnabled());
        EXPECT_TRUE(button->isEnabled());
        ASSERT_TRUE(other.exec(u8("ROLLBACK")));
        button->trigger();
        EXPECT_EQ(opened, 1);

        exec(u8("DELETE FROM TableInfo"));
        w.refreshCommands();
        EXPECT_FALSE(button->isEnabled());
    }
    clearScreens();
}

}  // namespace
}  // namespace pel::test
