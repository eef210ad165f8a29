// The table map: pages and tabs, the caption and colour of each state, seating with the guest count
// on the keypad, join mode, cancelling a join, F5 and the menu board opener.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include "platform/SettingsStore.h"
#include "support/FixedClock.h"
#include "shell/StartOfDayDialog.h"
#include "shell/ScreenRegistry.h"
#include "tables/Keypad.h"
#include "tables/MenuBoard.h"
#include "tables/StaffScreens.h"
#include "tables/TableScreens.h"
#include "tables/TableMap.h"
#include "tables/TableScreensFixture.h"

namespace pel::test {
namespace {

// Returns the first top-level window whose objectName matches, or nullptr; windows opened through
// the screen registry are reached this way because the test holds no pointer to them.
QWidget* findTopLevel(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name) return w;
    return nullptr;
}

// Each test starts with one product class, two priced products and 25 tables, on a clock fixed at
// 18:05, so every seat time written during a test reads "18:05".
struct Map : TableDb {
    void SetUp() override {
        TableDb::SetUp();
        // addProduct files every product under class '00001', so this class row goes in before any
        // product.
        exec(u8("INSERT INTO PClass (Code, ClassName, Used) VALUES ('00001', '식사', 1)"));
        addProduct("000001", "된장찌개", 4500);
        addProduct("000002", "공기밥", 1000);
        setTables(25);
    }
    void TearDown() override {
        // The board opener is process-wide; a test's lambda captures its own locals, so it is
        // cleared here before those locals are gone.
        SetMenuBoardOpener({});
        TableDb::TearDown();
    }
    // The map reads this count only when InitForm runs, so each change below is followed by
    // InitForm.
    void setTables(int n) { exec(u8("UPDATE Init SET TableNum = ?"), {n}); }
    void addProduct(const char* code, const char* name, double price) {
        exec(u8("INSERT INTO Product (Code, PName, PNorm, PTax, PPices, BuyPrice, SalePrice, BaseStock, FairStock, Bigo,"
                " Unit, ClassCode, NowStock, NonStock, SortOrd) VALUES (?,?,'',1,0,0,?,0,0,'','','00001',0,1,1)"),
             {u8(code), u8(name), price});
    }
    // Kum is stored exactly as passed, not computed from the product price: three 된장찌개 at 4500 are
    // passed as 13500; bPrint 0 marks the line as not yet printed.
    void addLine(int table, const char* pcode, int q, int kum, int seq, const char* time) {
        exec(u8("INSERT INTO Sale (Code, PCode, Quant, Kum, Seq, OrdTime, bPrint) VALUES (?,?,?,?,?,?,0)"),
             {table, u8(pcode), q, kum, seq, u8(time)});
    }
    static QStringList tabs(const TableMapWindow& w) {
        QStringList t;
        for (int i = 0; i < w.TabStrip1->count(); ++i) t << w.TabStrip1->tabText(i);
        return t;
    }
    // Visibility is judged relative to sspTable, so buttons on the hidden pages drop out; only
    // numbers 1 to tableCount are asked for.
    static QList<int> visibleTables(const TableMapWindow& w) {
        QList<int> v;
        for (int n = 1; n <= w.tableCount(); ++n)
            if (w.button(n)->isVisibleTo(w.sspTable)) v << n;
        return v;
    }
    FixedClock clock{QDateTime(QDate(2026, 12, 14), QTime(18, 5))};
};

// Tab labels come in blocks of 20 whatever the count, so 25 tables show "21~40"; after each
// rebuild the first page is on screen with 20 buttons.
TEST_F(Map, PagesTabsAndALowerCount) {
    struct Case {
        int tables;
        QStringList tabs;
    } cases[] = {
        {20, {u8("1~20")}},
        {25, {u8("1~20"), u8("21~40")}},
        {160, {u8("1~20"), u8("21~40"), u8("41~60"), u8("61~80"), u8("81~100"), u8("101~120"), u8("121~140"),
               u8("141~160")}},
    };
    TableMapWindow w(gDBBasic);
    w.show();
    for (const auto& c : cases) {
        setTables(c.tables);
        w.InitForm();
        EXPECT_EQ(tabs(w), c.tabs) << c.tables;
        EXPECT_EQ(visibleTables(w).size(), 20);
        EXPECT_EQ(visibleTables(w).first(), 1);
    }
    setTables(25);
    w.InitForm();
    // Clicking the centre of the second tab's rectangle switches to the page of tables 21 to 40.
    QTest::mouseClick(w.TabStrip1, Qt::LeftButton, {}, w.TabStrip1->tabRect(1).center());
    // Only 21 to 25 exist at a count of 25, so the second page is partly empty.
    EXPECT_EQ(visibleTables(w), (QList<int>{21, 22, 23, 24, 25}));
    // Five columns by four rows: 21 to 25 stand across the first row.
    EXPECT_EQ(w.button(21)->y(), w.button(25)->y());
    EXPECT_LT(w.button(21)->x(), w.button(22)->x());
    // F5 keeps the page on screen.
    QTest::keyClick(w.button(22), Qt::Key_F5);
    EXPECT_EQ(visibleTables(w), (QList<int>{21, 22, 23, 24, 25}));
    // currentPage is zero-based: 1 is the second tab.
    EXPECT_EQ(w.currentPage(), 1);
    setTables(12);
    w.InitForm();
    EXPECT_EQ(visibleTables(w).size(), 12);
    // Lowering the count to 12 leaves no button object for 13, not merely a hidden one.
    EXPECT_FALSE(w.button(13));
    EXPECT_EQ(prompts.count(), 0u);
}

// Table 3 has a seating row and two lines, table 5 is a joined child of 3, and table 6 is seated
// without lines.
TEST_F(Map, CaptionAndColourOfEachState) {
    exec(u8("INSERT INTO TableName VALUES (2, '창가')"));
    exec(u8("INSERT INTO TableInfo (TableNo, CustomerNum, SeatTime) VALUES (3, 4, '17:40')"));
    addLine(3, "000001", 3, 13500, 1, "17:45");
    addLine(3, "000002", 2, 2000, 2, "17:50");
    exec(u8("INSERT INTO Hap VALUES (3, 5)"));
    exec(u8("INSERT INTO TableInfo (TableNo, CustomerNum, SeatTime) VALUES (6, 2, '18:00')"));
    TableMapWindow w(gDBBasic);
    w.show();
    w.InitForm();
    // The time is the latest OrdTime (17:50), not the seat time 17:40; lines are listed by name,
    // so 공기밥 comes first though 된장찌개 has Seq 1; the total is 13500 + 2000 = 15500; blank lines pad
    // the caption before the total.
    const QString inUse3 = u8(" [ 3 ]  4명 17:50\r\n 1. 공기밥 x 2\r\n 2. 된장찌개 x 3\r\n\r\n\r\n\r\n\r\n\r\n\r\n합계: \\15,500");
    struct Case {
        int table;
        QString caption;
        TableState state;
    } cases[] = {
        {1, u8(" [ 1 ]"), TableState::Empty},
        {2, u8(" [ 창가 ]"), TableState::Empty},
        {3, inUse3, TableState::InUse},
        {5, u8(" [ 5 ]\r\n\r\n\r\n\r\n\r\n     [ 3 ]번 자리와 합석중"), TableState::InUse},
        // Seated without lines: a full rebuild shows it free, as the map always did.
        {6, u8(" [ 6 ]"), TableState::Empty},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(w.caption(c.table), c.caption) << c.table;
        EXPECT_EQ(w.state(c.table), c.state) << c.table;
        EXPECT_EQ(w.button(c.table)->back(), TableMapWindow::stateColor(c.state)) << c.table;
    }
    // The one-button repaint after the board closes shows a seated table waiting.
    w.RefreshTableButton(5);
    // After this repaint, table 6, seated with no lines, shows its guest count and seat time in
    // the Waiting colour, whereas the full rebuild above painted it empty.
    EXPECT_EQ(w.caption(6), u8(" [ 6 ]  2명 18:00"));
    EXPECT_EQ(w.state(6), TableState::Waiting);
    EXPECT_EQ(w.button(6)->back(), TableMapWindow::stateColor(TableState::Waiting));
    EXPECT_NE(TableMapWindow::stateColor(TableState::Waiting), TableMapWindow::stateColor(TableState::InUse));
    EXPECT_EQ(prompts.count(), 0u);
}

TEST_F(Map, SeatingAsksTheGuestCountAndOpensTheBoardNext) {
    QList<int> boards;
    // The opener only records the table number and hands back the existing widget, so no real
    // board window opens.
    SetMenuBoardOpener([&boards](TableMapWindow&, QWidget* existing, int n) {
        boards << n;
        return existing;
    });
    TableMapWindow w(gDBBasic);
    w.show();
    w.InitForm();
    {
        // The scripted step runs on the next modal dialog; the click that raises the keypad stays
        // inside this scope so the script is alive while the keypad runs.
        ModalSteps steps;
        steps.then([](QDialog& d) {
            auto& k = dynamic_cast<OnScreenKeypad&>(d);
            EXPECT_EQ(k.windowTitle(), u8("손님수 입력(Table No.4)"));
            // Key 3 then commit: the party of table 4 is stored with 3 guests.
            k.cmdNumber[3]->click();
            k.comit->click();
        });
        w.button(4)->click();
    }
    EXPECT_EQ(w.caption(4), u8(" [ 4 ]  3명 18:05"));
    EXPECT_EQ(w.state(4), TableState::Waiting);
    EXPECT_EQ(value(u8("SELECT CustomerNum || ' ' || SeatTime FROM TableInfo WHERE TableNo = 4")).toString(),
              u8("3 18:05"));
    // The first click only seats the party; the board opens on the next click of a seated table.
    EXPECT_TRUE(boards.isEmpty());
    // A seated table opens its board and is shown in use.
    w.button(4)->click();
    EXPECT_EQ(boards, QList<int>{4});
    EXPECT_EQ(w.state(4), TableState::InUse);

    // The keypad closed without a number still seats the party, with no guests.
    {
        ModalSteps steps;
        steps.then([](QDialog& d) { dynamic_cast<OnScreenKeypad&>(d).exitt->click(); });
        w.button(8)->click();
    }
    EXPECT_EQ(w.caption(8), u8(" [ 8 ]  0명 18:05"));
    EXPECT_EQ(value(u8("SELECT CustomerNum FROM TableInfo WHERE TableNo = 8")).toInt(), 0);
    EXPECT_EQ(prompts.count(), 0u);
}

TEST_F(Map, WithoutTheGuestPromptEverySeatingIsOneGuest) {
    // With AutoShowCliCnt set to "0", seating skips the keypad and stores one guest.
    SettingsStore::set(appState().gAppTitle, kSectionEnv, u8("AutoShowCliCnt"), u8("0"));
    TableMapWindow w(gDBBasic);
    w.show();
    w.InitForm();
    w.button(2)->click();  // no keypad: an unexpected window would fail the test
    EXPECT_EQ(w.caption(2), u8(" [ 2 ]  1명 18:05"));
}

TEST_F(Map, JoinModeSelectsConfirmsAndCancels) {
    addLine(9, "000001", 1, 4500, 1, "17:00");
    TableMapWindow w(gDBBasic);
    w.show();
    w.InitForm();
    // The first click enters join mode: it shows a prompt, relabels the button as the confirm
    // button and enables cancelling.
    w.btnHap->click();
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_TRUE(prompts.last().text.startsWith(u8("붙일 테이블을 하나씩 선택후 화면 왼쪽하단의 [붙임확인]버튼을 누르세요.")));
    EXPECT_EQ(w.btnHap->text(), u8("붙임확인"));
    EXPECT_EQ(w.pnlGubun->text(), u8("붙임 Mode"));
    EXPECT_TRUE(w.HapCanCle->isEnabled());

    // Table 5 is selected and then clicked again below, which deselects it.
    for (int n : {7, 3, 12, 5}) w.button(n)->click();
    w.button(5)->click();  // selected again: deselected
    EXPECT_EQ(w.state(5), TableState::Empty);
    w.button(9)->click();  // ordered: refused
    EXPECT_EQ(prompts.last().text, u8("이미 사용중인 테이블입니다"));
    EXPECT_FALSE(w.isSelected(9));

    // Confirming makes the lowest selected table (3) the parent, and 7 and 12 become its children
    // in Hap.
    w.btnHap->click();
    EXPECT_EQ(value(u8("SELECT group_concat(PCode || '-' || CCode, ',') FROM (SELECT * FROM Hap ORDER BY CCode)"))
                  .toString(),
              u8("3-7,3-12"));
    for (int n : {3, 7, 12}) EXPECT_EQ(w.state(n), TableState::InUse) << n;
    EXPECT_TRUE(w.caption(7).endsWith(u8("     [ 3 ]번 자리와 합석중")));
    EXPECT_TRUE(w.caption(12).endsWith(u8("     [ 3 ]번 자리와 합석중")));
    EXPECT_EQ(w.btnHap->text(), u8("빈자리 붙임"));
    EXPECT_EQ(w.pnlGubun->text(), u8("주문 Mode"));
    EXPECT_FALSE(w.HapCanCle->isEnabled());

    // One table alone joins nothing and turns free again.
    w.btnHap->click();
    w.button(14)->click();
    w.btnHap->click();
    EXPECT_EQ(w.state(14), TableState::Empty);
    EXPECT_EQ(value(u8("SELECT count(*) FROM Hap")).toInt(), 2);

    // Cancelling join mode rebuilds the map from the stored rows.
    w.btnHap->click();
    w.button(15)->click();
    w.HapCanCle->click();
    EXPECT_EQ(w.state(15), TableState::Empty);
    EXPECT_FALSE(w.joinMode());

    // A joined child's click offers to cancel its join.
    prompts.answer(MsgAnswer::Cancel);
    w.button(7)->click();
    EXPECT_EQ(prompts.last().text, u8("합석을 취소하시겠습니까?"));
    EXPECT_EQ(prompts.last().caption, u8("합석 취소"));
    EXPECT_EQ(w.state(7), TableState::InUse);
    prompts.answer(MsgAnswer::Ok);
    w.button(7)->click();
    EXPECT_EQ(w.state(7), TableState::Empty);
    EXPECT_EQ(w.caption(7), u8(" [ 7 ]"));
    EXPECT_EQ(w.state(3), TableState::InUse);
    EXPECT_EQ(value(u8("SELECT count(*) FROM Hap WHERE CCode = 7")).toInt(), 0);
}

TEST_F(Map, LaterScreensButtonsWaitForTheirScreensAndTheMemoMarkFollowsItsReader) {
    TableMapWindow w(gDBBasic);
    // A freshly built map, with no screens registered, starts with these two buttons disabled.
    EXPECT_FALSE(w.btnSale->isEnabled());
    EXPECT_FALSE(w.cmdOpenCashDrawer->isEnabled());
    // Without a reader the caption stays plain.
    w.UpdateMemoIndicator();
    EXPECT_EQ(w.btnMemo->text(), u8("메모장"));

    std::optional<bool> answer;
    // The reader's answer drives the mark: nullopt leaves the caption as it was, false gives a
    // hollow mark and true a filled one. The last case shows a filled mark surviving a later
    // nullopt.
    SetMemoTextReader([&answer] { return answer; });
    struct Case {
        std::optional<bool> hasText;
        const char* caption;
    } cases[] = {
        {std::nullopt, "메모장"},  // nothing known: the caption is left as it was
        {false, "○ 메모장"},
        {true, "● 메모장"},
        {std::nullopt, "● 메모장"},
    };
    for (const Case& c : cases) {
        answer = c.hasText;
        w.UpdateMemoIndicator();
        EXPECT_EQ(w.btnMemo->text(), u8(c.caption));
    }
    // A map opened later reads the mark as it loads.
    answer = true;
    TableMapWindow again(gDBBasic);
    // The constructor asks the reader once, so a new map shows the filled mark without calling
    // UpdateMemoIndicator.
    EXPECT_EQ(again.btnMemo->text(), u8("● 메모장"));
    // The reader captures this test's local answer, so it is cleared before the test returns.
    SetMemoTextReader({});
}

}  // namespace
}  // namespace pel::test

namespace pel::test {
namespace {

TEST_F(Map, StartOfDaySaveOpensTheMapAndTheStaffRegisterIsRegistered) {
    // Registering makes both names known to the registry; Save then opens the map as the top-level
    // window named FrmTrade.
    RegisterTableScreens();
    EXPECT_TRUE(hasScreen(u8("FrmTrade")));
    EXPECT_TRUE(hasScreen(u8("FrmCharge")));
    {
        StartOfDayDialog day(gDBBasic, gDBCredit);
        day.tableCountBox->setText(u8("8"));
        ASSERT_TRUE(day.Save());
    }
    auto* map = qobject_cast<TableMapWindow*>(findTopLevel(u8("FrmTrade")));
    ASSERT_TRUE(map);
    EXPECT_TRUE(map->isVisible());
    EXPECT_EQ(map->tableCount(), 8);
    // Saving again runs the same map with the new count.
    {
        StartOfDayDialog day(gDBBasic, gDBCredit);
        day.tableCountBox->setText(u8("30"));
        ASSERT_TRUE(day.Save());
    }
    // A second save reuses the same window with the new count; 30 tables need two tabs.
    EXPECT_EQ(findTopLevel(u8("FrmTrade")), map);
    EXPECT_EQ(map->TabStrip1->count(), 2);

    // A seated table opens the one board, shown for that table.
    exec(u8("INSERT INTO TableInfo (TableNo, CustomerNum, SeatTime) VALUES (2, 2, '18:00')"));
    map->RefreshTableButton(1);
    // TearDown's reset leaves the default opener in place here, so the click builds a real
    // MenuBoardWindow for table 2.
    map->button(2)->click();
    auto* board = qobject_cast<MenuBoardWindow*>(map->board());
    ASSERT_TRUE(board);
    EXPECT_TRUE(board->isVisible());
    EXPECT_EQ(board->tableNo(), 2);
    board->closeBoard();
    EXPECT_FALSE(board->isVisible());
    // Closing the board repaints table 2 as seated and waiting, since it has no lines.
    EXPECT_EQ(map->state(2), TableState::Waiting);

    ASSERT_TRUE(openScreen(u8("FrmCharge")));
    EXPECT_TRUE(qobject_cast<StaffRegisterWindow*>(findTopLevel(u8("FrmCharge"))));
    // The windows are closed so that a later test's lookup by name finds none of them.
    for (const char* name : {"FrmCharge", "FrmTrade"})
        if (QWidget* w = findTopLevel(u8(name))) w->close();
    SetNumberKeypad({});
}

}  // namespace
}  // namespace pel::test
