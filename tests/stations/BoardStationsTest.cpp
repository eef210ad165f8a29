// The menu board left open at this station while the other station (a second connection on the
// same files) changes its table: every action of the board is refused with the board's "changed
// elsewhere" sentence, nothing is stored, and the board shows what is stored (grid, total, guest
// count, staff). The order ticket carries the stored guest count, and after a move the board acts
// on the party it moved, never on one seated there later.
#include <functional>
#include <memory>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/AppState.h"
#include "common/CustomerDisplay.h"
#include "payment/CounterSeams.h"
#include "payment/PaymentDialog.h"
#include "payment/PaymentScreens.h"
#include "payment/SaleClosing.h"
#include "platform/Spread.h"
#include "shell/ScreenRegistry.h"
#include "printing/OrderTicketDialog.h"
#include "printing/PrintingScreens.h"
#include "printing/PrintingFixture.h"
#include "products/ProductRegister.h"
#include "support/FixedClock.h"
#include "support/ModalSteps.h"
#include "support/PickedNow.h"
#include "support/Pty.h"
#include "support/SpreadDriver.h"
#include "tables/Keypad.h"
#include "tables/MenuBoard.h"
#include "tables/TableMap.h"
#include "tables/TableScreensFixture.h"
#include "tables/TableService.h"

namespace pel::test {
namespace {

const QString kBdChanged = QStringLiteral("다른 자리에서 주문내역이 변경되었습니다. 주문내역을 다시 확인하세요.");

// A keypad step: the digits typed, then the button named.
ModalSteps::Step bdKeypad(const char* digits, const char* button = "comit") {
    return [digits, button](QDialog& d) {
        auto& k = dynamic_cast<OnScreenKeypad&>(d);
        for (const char* p = digits; *p; ++p) k.pressDigit(*p - '0');
        d.findChild<QPushButton*>(QString::fromLatin1(button))->click();
    };
}

struct BoardStations : TableDb {
    void SetUp() override {
        TableDb::SetUp();
        if (HasFatalFailure()) return;
        exec(u8("UPDATE Init SET TableNum = 20"));
        exec(u8("INSERT INTO PClass (Code, ClassName, Used) VALUES ('00001', '식사', 1)"));
        // The product buttons in this order.
        addProduct("000001", u8("김치찌개"), 8000, 1);
        addProduct("000002", u8("된장찌개"), 7000, 2);
        addProduct("000003", u8("소주"), 4500, 3);
        addProduct("000004", u8("공기밥"), 1000, 4);
        exec(u8("INSERT INTO Maneage (Code, Name) VALUES (1, '김철수'), (2, '박지영')"));
        ASSERT_TRUE(other.open(appState().gDBBasicFile));
        MenuBoardWindow::SetPrintHook([this](MenuBoardWindow&, int) { ++printOpened; });
        MenuBoardWindow::SetPayHook([this](MenuBoardWindow&, int) { ++payOpened; });
        map = std::make_unique<TableMapWindow>(gDBBasic);
        map->show();
        map->InitForm();
        board = std::make_unique<MenuBoardWindow>(gDBBasic, map.get());
    }
    void TearDown() override {
        board.reset();
        map.reset();
        MenuBoardWindow::SetPrintHook({});
        MenuBoardWindow::SetPayHook({});
        other.close();
        TableDb::TearDown();
    }
    void addProduct(const char* code, const QString& name, int price, int sortOrd) {
        exec(u8("INSERT INTO Product (Code, PName, PNorm, PTax, PPices, BuyPrice, SalePrice, BaseStock, FairStock, Bigo,"
                " Unit, ClassCode, NowStock, NonStock, SortOrd) VALUES (?,?,'',1,0,0,?,100,0,'','','00001',100,0,?)"),
             {u8(code), name, price, sortOrd});
    }
    void startOver() {
        for (const char* q : {"DELETE FROM Sale", "DELETE FROM TableInfo", "DELETE FROM ServMan", "DELETE FROM Hap",
                              "UPDATE Product SET NowStock = BaseStock"})
            exec(u8(q));
    }
    // The other station seats a party with its staff and orders (product code, quantity), in order.
    void seatElsewhere(int table, long long guests, std::initializer_list<std::pair<const char*, int>> lines) {
        ASSERT_EQ(tables::SeatTable(other, table, guests)->refusal, tables::Refusal::None);
        ASSERT_EQ(tables::AssignStaff(other, table, 1)->refusal, tables::Refusal::None);
        orderElsewhere(table, lines);
    }
    void orderElsewhere(int table, std::initializer_list<std::pair<const char*, int>> lines) {
        for (const auto& [pcode, quant] : lines)
            ASSERT_EQ(tables::AddOrderLine(other, table, test::ProductNow(other, u8(pcode)), quant, false)->refusal, tables::Refusal::None);
    }
    void payElsewhere(int table) {
        sql::Transaction tr(other);
        ASSERT_TRUE(tables::ReleaseJoinedTables(other, table).ok());
        ASSERT_TRUE(tables::EndTableSale(other, table));
        ASSERT_TRUE(tr.commit());
    }
    void openBoard(int table) {
        board->InitForm(table);
        board->show();
    }
    QStringList rows(const char* q) {
        sql::Snapshot rs;
        EXPECT_TRUE(rs.load(gDBBasic, u8(q)));
        QStringList out;
        for (const auto& r : rs.rows()) out << r[0].toString();
        return out;
    }
    // Everything a board's action may touch.
    QStringList everything() {
        return rows("SELECT Code||':'||Seq||':'||PCode||':'||Quant||':'||Kum||':'||bPrint FROM Sale ORDER BY Code, Seq") +
               rows("SELECT TableNo||':'||CustomerNum||':'||SeatTime FROM TableInfo ORDER BY TableNo") +
               rows("SELECT TCode||':'||MCode FROM ServMan ORDER BY TCode") +
               rows("SELECT PCode||'<-'||CCode FROM Hap ORDER BY PCode, CCode") +
               rows("SELECT Code||':'||NowStock FROM Product ORDER BY Code");
    }
    // The board as it shows a table: each listed line's name and quantity, the total, guests, staff.
    QString shown() {
        QStringList lines;
        for (int r = 1; !board->grdList->GetText(1, r).isEmpty(); ++r)
            lines << board->grdList->GetText(1, r) + u8(" x ") + board->grdList->GetText(2, r);
        return lines.join(u8(", ")) + u8(" | ") + board->pnlCaption->text() + u8("| ") + board->txtCustNum->text() +
               u8("명 | ") + board->txtStaff->text();
    }

    sql::Database other;  // the other station
    FixedClock clock{QDateTime(QDate(2026, 12, 14), QTime(18, 5))};
    std::unique_ptr<TableMapWindow> map;
    std::unique_ptr<MenuBoardWindow> board;
    int printOpened = 0, payOpened = 0;
};

using BdAction = std::function<void(MenuBoardWindow&)>;
struct BdNamedAction {
    const char* what;
    BdAction act;
    QStringList boxes;  // the texts shown, in order
};

// A line's number comes back for another line, in the same party or a new one: the board's
// quantity change, cancel and print mark of the line it listed are refused, nothing is stored,
// and the board shows the table as stored. The keypad still named the line the board listed.
TEST_F(BoardStations, ALineActionOfAStaleBoardIsRefusedAndTheBoardReloads) {
    const struct {
        const char* what;
        int table;
        std::function<void()> party;
        std::function<void()> elsewhere;
        int row;
        const char* keypadTitle;
        const char* question;
        const char* after;  // the board after the refusal
    } cases[] = {
        {"the last line cancelled and its number ordered again", 8,
         [this] { seatElsewhere(8, 2, {{"000001", 1}, {"000003", 1}}); },
         [this] {
             ASSERT_EQ(tables::CancelOrderLine(other, 8, 2)->refusal, tables::Refusal::None);
             orderElsewhere(8, {{"000002", 2}});
         },
         2, "메뉴주문량 수정(소주 x 1)", "[ 소주 x 1 ] 주문을 취소 하겠습니까?",
         "김치찌개 x 1, 된장찌개 x 2 | 총합계 : 22,000원 | 2명 | 김철수"},
        {"paid, and a new party seated and ordered", 5,
         [this] { seatElsewhere(5, 4, {{"000001", 2}, {"000003", 1}, {"000004", 2}}); },
         [this] {
             payElsewhere(5);
             ASSERT_EQ(tables::SeatTable(other, 5, 3)->refusal, tables::Refusal::None);
             orderElsewhere(5, {{"000002", 1}, {"000003", 3}});
         },
         1, "메뉴주문량 수정(김치찌개 x 2)", "[ 김치찌개 x 2 ] 주문을 취소 하겠습니까?",
         "된장찌개 x 1, 소주 x 3 | 총합계 : 20,500원 | 3명 | "},
    };
    for (const auto& c : cases) {
        const BdNamedAction actions[] = {
            {"quantity",
             [&c](MenuBoardWindow& b) {
                 ModalSteps steps;
                 steps.then(bdKeypad("4"));
                 SpreadDriver(*b.grdList).clickCell(2, c.row);
                 SpreadDriver::flush();
                 EXPECT_EQ(steps.titles(), QStringList{u8(c.keypadTitle)});
             },
             {kBdChanged}},
            {"cancel",
             [&c, this](MenuBoardWindow& b) {
                 ModalSteps steps;
                 steps.then(bdKeypad(""));  // 0: the line is cancelled, asked first
                 prompts.answer(MsgAnswer::Yes);
                 SpreadDriver(*b.grdList).clickCell(2, c.row);
                 SpreadDriver::flush();
             },
             {u8(c.question), kBdChanged}},
            {"print mark",
             [&c](MenuBoardWindow& b) {
                 SpreadDriver(*b.grdList).clickCell(5, c.row);
                 SpreadDriver::flush();
             },
             {kBdChanged}},
        };
        for (const BdNamedAction& a : actions) {
            SCOPED_TRACE(std::string(c.what) + " / " + a.what);
            startOver();
            c.party();
            openBoard(c.table);
            c.elsewhere();
            const QStringList before = everything();
            prompts.clear();
            a.act(*board);
            EXPECT_EQ(prompts.texts(), a.boxes);
            EXPECT_EQ(everything(), before);
            EXPECT_EQ(shown(), u8(c.after));
        }
    }
}

// The party the board loaded was paid and replaced, or cleared and seated anew, at the other
// station: an order, a service line, the guest count, the staff, a clear, a move, a merge, the
// ticket and the payment are each refused with the sentence before anything is stored or opened,
// and the board then shows the party that is there.
TEST_F(BoardStations, APartyActionOfAStaleBoardIsRefusedAndTheBoardReloads) {
    const BdNamedAction actions[] = {
        {"order", [](MenuBoardWindow& b) {
             ModalSteps steps;
             steps.then(bdKeypad("1", "jumun"));
             b.table[1]->click();
         }, {kBdChanged}},
        {"service", [](MenuBoardWindow& b) {
             ModalSteps steps;
             steps.then(bdKeypad("1", "Service"));
             b.table[3]->click();
         }, {kBdChanged}},
        {"guest count", [](MenuBoardWindow& b) {
             b.txtCustNum->setText(u8("6"));
             b.validateGuests();
         }, {kBdChanged}},
        {"staff", [](MenuBoardWindow& b) {
             b.txtStaff->setText(u8("박"));
             b.staffEntered();
         }, {kBdChanged}},
        {"clear", [this](MenuBoardWindow& b) {
             prompts.answer(MsgAnswer::Ok);
             b.TClear->click();
         }, {u8("현재테이블의 모든 주문내역이 삭제됩니다.\r\n\r\n자리를 비우시겠습니까?"), kBdChanged}},
        {"move", [](MenuBoardWindow& b) {
             ModalSteps steps;
             steps.then(bdKeypad("15"));
             b.table_move->click();
         }, {kBdChanged}},
        {"merge", [](MenuBoardWindow& b) {
             ModalSteps steps;
             steps.then(bdKeypad("16"));
             b.table_merge->click();
         }, {kBdChanged}},
        {"print", [](MenuBoardWindow& b) { b.cmdPrint->click(); }, {kBdChanged}},
        {"pay", [](MenuBoardWindow& b) { b.trade->click(); }, {kBdChanged}},
    };
    const struct {
        const char* what;
        std::function<void()> elsewhere;
        const char* after;
    } cases[] = {
        {"paid, and a new party seated and ordered",
         [this] {
             payElsewhere(5);
             ASSERT_EQ(tables::SeatTable(other, 5, 4)->refusal, tables::Refusal::None);
             orderElsewhere(5, {{"000002", 1}});
         },
         "된장찌개 x 1 | 총합계 : 7,000원 | 4명 | "},
        {"cleared, and a new party seated",
         [this] {
             ASSERT_EQ(tables::ClearTable(other, 5)->refusal, tables::Refusal::None);
             ASSERT_EQ(tables::SeatTable(other, 5, 6)->refusal, tables::Refusal::None);
         },
         " | 총합계 : 0원 | 6명 | "},
    };
    for (const auto& c : cases) {
        for (const BdNamedAction& a : actions) {
            SCOPED_TRACE(std::string(c.what) + " / " + a.what);
            startOver();
            seatElsewhere(5, 4, {{"000001", 2}, {"000003", 1}});
            openBoard(5);
            ASSERT_TRUE(board->trade->isEnabled() && board->cmdPrint->isEnabled());
            c.elsewhere();
            const QStringList before = everything();
            prompts.clear();
            a.act(*board);
            EXPECT_EQ(prompts.texts(), a.boxes);
            EXPECT_EQ(everything(), before);
            EXPECT_EQ(shown(), u8(c.after));
            EXPECT_EQ(board->tableNo(), 5);
            EXPECT_EQ(printOpened + payOpened, 0);
        }
    }

    // The board's own writes carry it along: after its guest count, order and quantity change its
    // next action is taken, and the ticket and the payment open.
    startOver();
    seatElsewhere(5, 4, {{"000001", 2}});
    openBoard(5);
    prompts.clear();
    board->txtCustNum->setText(u8("5"));
    board->validateGuests();
    {
        ModalSteps steps;
        steps.then(bdKeypad("1", "jumun"));
        board->table[2]->click();
    }
    {
        ModalSteps steps;
        steps.then(bdKeypad("3"));
        SpreadDriver(*board->grdList).clickCell(2, 1);
        SpreadDriver::flush();
    }
    board->txtStaff->setText(u8("박"));
    board->staffEntered();
    board->cmdPrint->click();
    board->trade->click();
    EXPECT_EQ(prompts.texts(), QStringList{});
    EXPECT_EQ(shown(), u8("김치찌개 x 3, 소주 x 1 | 총합계 : 28,500원 | 5명 | 박지영"));
    EXPECT_EQ(printOpened, 1);
    EXPECT_EQ(payOpened, 1);
}

// 자리이동 then 전체취소 from the same board: the board follows its party to the new table, so once
// the other station has paid that party there and seated another, the clear is refused and the
// new party stays whole. A table the party moved onto keeps its own seating when the party brought
// none; the board shows it and its next action is taken.
TEST_F(BoardStations, AfterAMoveTheBoardActsOnThePartyItMoved) {
    seatElsewhere(8, 2, {{"000001", 1}, {"000003", 1}});
    openBoard(8);
    {
        ModalSteps steps;
        steps.then(bdKeypad("16"));
        board->table_move->click();
    }
    ASSERT_EQ(board->tableNo(), 16);
    EXPECT_EQ(shown(), u8("김치찌개 x 1, 소주 x 1 | 총합계 : 12,500원 | 2명 | 김철수"));
    payElsewhere(16);
    seatElsewhere(16, 4, {{"000002", 2}});
    const QStringList before = everything();
    prompts.clear();
    prompts.answer(MsgAnswer::Ok);
    board->TClear->click();
    EXPECT_EQ(prompts.texts(), (QStringList{u8("현재테이블의 모든 주문내역이 삭제됩니다.\r\n\r\n자리를 비우시겠습니까?"), kBdChanged}));
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(shown(), u8("된장찌개 x 2 | 총합계 : 14,000원 | 4명 | 김철수"));

    // Lines without a seating (a joined group's) moved onto a table seated without lines.
    startOver();
    orderElsewhere(3, {{"000001", 1}});
    ASSERT_EQ(tables::SeatTable(other, 17, 3)->refusal, tables::Refusal::None);
    openBoard(3);
    {
        ModalSteps steps;
        steps.then(bdKeypad("17"));
        board->table_move->click();
    }
    ASSERT_EQ(board->tableNo(), 17);
    EXPECT_EQ(shown(), u8("김치찌개 x 1 | 총합계 : 8,000원 | 3명 | "));
    prompts.clear();
    board->txtCustNum->setText(u8("5"));
    board->validateGuests();
    EXPECT_EQ(prompts.texts(), QStringList{});
    EXPECT_EQ(value(u8("SELECT CustomerNum FROM TableInfo WHERE TableNo = 17")).toInt(), 5);
}

// The kitchen ticket carries the guest count stored with the lines, not the box's text; a ticket
// dialog left open while the other station paid the party and seated another prints nothing and
// marks nothing; and a board whose party ended with the day close elsewhere prints no ticket.
TEST_F(BoardStations, TheTicketCarriesTheStoredPartyOrNothing) {
    Pty kitchen;
    setDrive(u8("주방내역"), u8("주방DirectControl"));
    setEnv(u8("주방CommPort"), kitchen.device());

    seatElsewhere(5, 3, {{"000001", 1}});
    openBoard(5);
    board->txtCustNum->setText(u8("9"));  // typed, never confirmed
    {
        printing::OrderTicketDialog dlg(gDBBasic, board.get());
        dlg.InitForm(5, 0);
        dlg.Service[1]->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
    const QByteArray ticket = kitchen.readAll();
    EXPECT_TRUE(ticket.contains(L(u8("*손님수:3인")))) << hex(ticket);
    EXPECT_TRUE(ticket.contains(L(u8("김치찌개 x 1")))) << hex(ticket);
    EXPECT_EQ(prompts.texts(), QStringList{});

    startOver();
    seatElsewhere(5, 3, {{"000001", 1}});
    openBoard(5);
    {
        printing::OrderTicketDialog dlg(gDBBasic, board.get());
        dlg.InitForm(5, 0);
        payElsewhere(5);
        seatElsewhere(5, 2, {{"000002", 1}});
        dlg.Service[1]->click();
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        EXPECT_EQ(prompts.texts(), QStringList{kBdChanged});
    }
    EXPECT_EQ(kitchen.readAll(), QByteArray());
    EXPECT_EQ(value(u8("SELECT bPrint FROM Sale WHERE Code = 5")).toInt(), 0);

    // The bill too.
    prompts.clear();
    {
        printing::OrderTicketDialog dlg(gDBBasic, board.get());
        dlg.InitForm(5, 0);
        dlg.PrnGeSan->click();
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        EXPECT_EQ(prompts.texts(), QStringList{kBdChanged});
    }

    startOver();
    seatElsewhere(5, 3, {});
    openBoard(5);
    {
        sql::Transaction tr(other);
        ASSERT_TRUE(tables::EndAllParties(other));
        ASSERT_TRUE(tr.commit());
    }
    prompts.clear();
    board->cmdPrint->click();
    EXPECT_EQ(prompts.texts(), QStringList{kBdChanged});
    EXPECT_EQ(printOpened, 0);
    EXPECT_EQ(board->txtCustNum->text(), u8("0"));
}

// 전체취소 of a board that listed 20,500 while the other station ordered 10,000 more for the same
// party: refused with the sentence, nothing deleted, and the board shows the 30,500 it would have
// taken; asked again from what it now shows, the clear goes.
TEST_F(BoardStations, AClearTakesOnlyWhatTheBoardShowed) {
    seatElsewhere(5, 4, {{"000001", 2}, {"000003", 1}});
    openBoard(5);
    orderElsewhere(5, {{"000001", 1}, {"000004", 2}});
    const QStringList before = everything();
    prompts.clear();
    prompts.answer(MsgAnswer::Ok);
    board->TClear->click();
    const QString question = u8("현재테이블의 모든 주문내역이 삭제됩니다.\r\n\r\n자리를 비우시겠습니까?");
    EXPECT_EQ(prompts.texts(), (QStringList{question, kBdChanged}));
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(shown(), u8("김치찌개 x 2, 소주 x 1, 김치찌개 x 1, 공기밥 x 2 | 총합계 : 30,500원 | 4명 | 김철수"));
    EXPECT_FALSE(board->isHidden());

    prompts.clear();
    prompts.answer(MsgAnswer::Ok);
    board->TClear->click();
    EXPECT_EQ(prompts.texts(), QStringList{question});
    EXPECT_EQ(value(u8("SELECT count(*) FROM Sale WHERE Code = 5")).toInt(), 0);
    EXPECT_EQ(value(u8("SELECT NowStock FROM Product WHERE Code = '000001'")).toInt(), 100);
}

// The payment screen opened by the board's 계산 pays only the party the board showed. Here 2 guests
// on table 7 order 소주 x 2 (8,000); while the screen is open with 10,000 typed, the other station
// ends that party (clears it, or takes its 8,000) and seats 3 guests who order 김치찌개 x 1, 8,000
// again. 확인 is refused with the screen's "changed" sentence, the screen closes, nothing is stored
// (the new party's line stays to be billed, the day holds only what was taken) and the board shows
// the party that is there.
TEST_F(BoardStations, ThePaymentScreenPaysOnlyThePartyTheBoardShowed) {
    exec(u8("UPDATE Product SET SalePrice = 4000 WHERE Code = '000003'"));
    clearScreens();
    RegisterPaymentScreens();
    auto payThere = [this] {
        const auto board = tables::ReadBoard(other, 7, false);  // the party its board shows
        ASSERT_TRUE(board.ok());
        payment::SaleToClose sale;
        sale.tableNo = 7;
        sale.shownParty = board->party;
        sale.shownDue = Currency::fromWhole(8000);
        sale.tender = {payment::PayKind::Cash, Currency::fromWhole(8000), Currency()};
        const auto paid = payment::CloseSale(other, sale);
        ASSERT_TRUE(paid.ok());
        ASSERT_EQ(paid->refusal, payment::PayRefusal::None);
    };
    const struct {
        const char* what;
        std::function<void()> end;
        QStringList deposits;
    } cases[] = {
        {"cleared", [this] { ASSERT_EQ(tables::ClearTable(other, 7)->refusal, tables::Refusal::None); }, {}},
        {"paid", payThere, {u8("0|8000|7")}},
    };
    const auto stored = [this] {
        return everything() + rows("SELECT Gubun||'|'||Kum||'|'||TableNo FROM Deposit ORDER BY rowid") +
               rows("SELECT PCode||'|'||Quant||'|'||TableNo FROM SaleView ORDER BY rowid");
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startOver();
        exec(u8("DELETE FROM Deposit"));
        exec(u8("DELETE FROM SaleView"));
        ASSERT_EQ(tables::SeatTable(gDBBasic, 7, 2)->refusal, tables::Refusal::None);
        ASSERT_EQ(tables::AddOrderLine(gDBBasic, 7, test::ProductNow(gDBBasic, u8("000003")), 2, false)->refusal, tables::Refusal::None);
        openBoard(7);
        QStringList before;
        prompts.clear();
        {
            ModalSteps steps;
            steps.then([&](QDialog& d) {
                auto& pay = dynamic_cast<PaymentDialog&>(d);
                EXPECT_EQ(pay.txtInput[0]->text(), u8("8,000"));
                pay.txtInput[1]->setText(u8("10,000"));
                pay.recompute(1);
                c.end();
                seatElsewhere(7, 3, {{"000001", 1}});
                before = stored();
                EXPECT_FALSE(pay.Proc_Save());
                EXPECT_EQ(pay.result(), QDialog::Rejected);
            });
            board->trade->click();
        }
        EXPECT_EQ(prompts.texts(), QStringList{payment::PayRefusalText(payment::PayRefusal::DueChanged)});
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(rows("SELECT Gubun||'|'||Kum||'|'||TableNo FROM Deposit ORDER BY rowid"), c.deposits);
        EXPECT_EQ(shown(), u8("김치찌개 x 1 | 총합계 : 8,000원 | 3명 | 김철수"));
        EXPECT_FALSE(board->isHidden());
    }
    MenuBoardWindow::SetPayHook({});
    clearScreens();
}

// This station's board lists 소주 x 2 and 김치찌개 x 1 (8,000 each) and its payment screen shows 16,000.
// The other station changes the party's lines meanwhile: 확인 is refused with the screen's "changed"
// sentence and nothing is stored, the board behind the screen reads the table again, and the screen
// shows the due of what the board now lists; the next 확인 pays just those lines. Unchanged, the
// first 확인 pays. The pay button itself opens the screen only on the lines the board lists.
TEST_F(BoardStations, ThePaymentScreenPaysJustTheLinesTheBoardListed) {
    exec(u8("UPDATE Product SET SalePrice = 4000 WHERE Code = '000003'"));
    exec(u8("UPDATE Product SET SalePrice = 8000 WHERE Code = '000002'"));
    clearScreens();
    RegisterPaymentScreens();
    const struct {
        const char* what;
        std::function<void()> elsewhere;  // none: nothing changes
        const char* board;                // as the board then shows the table
        const char* due;
        QStringList history;              // what the payment sells: product|quantity|kind
    } cases[] = {
        {"김치찌개 cancelled, 된장찌개 ordered for the same total",
         [this] {
             ASSERT_EQ(tables::CancelOrderLine(other, 7, 2)->refusal, tables::Refusal::None);
             orderElsewhere(7, {{"000002", 1}});
         },
         "소주 x 2, 된장찌개 x 1 | 총합계 : 16,000원 | 2명 | ", "16,000", {u8("000002|1|0"), u8("000003|2|0")}},
        {"소주's quantity changed", [this] { ASSERT_EQ(tables::ChangeLineQuantity(other, 7, 1, 3)->refusal, tables::Refusal::None); },
         "소주 x 3, 김치찌개 x 1 | 총합계 : 20,000원 | 2명 | ", "20,000", {u8("000001|1|0"), u8("000003|3|0")}},
        {"a line added", [this] { orderElsewhere(7, {{"000004", 1}}); },
         "소주 x 2, 김치찌개 x 1, 공기밥 x 1 | 총합계 : 17,000원 | 2명 | ", "17,000",
         {u8("000001|1|0"), u8("000003|2|0"), u8("000004|1|0")}},
        {"a line cancelled", [this] { ASSERT_EQ(tables::CancelOrderLine(other, 7, 2)->refusal, tables::Refusal::None); },
         "소주 x 2 | 총합계 : 8,000원 | 2명 | ", "8,000", {u8("000003|2|0")}},
        {"nothing", nullptr, "소주 x 2, 김치찌개 x 1 | 총합계 : 16,000원 | 2명 | ", "16,000",
         {u8("000001|1|0"), u8("000003|2|0")}},
    };
    const auto stored = [this] {
        return everything() + rows("SELECT Gubun||'|'||Kum||'|'||TableNo FROM Deposit ORDER BY rowid") +
               rows("SELECT PCode||'|'||Quant||'|'||TableNo FROM SaleView ORDER BY rowid");
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startOver();
        exec(u8("DELETE FROM Deposit"));
        exec(u8("DELETE FROM SaleView"));
        ASSERT_EQ(tables::SeatTable(gDBBasic, 7, 2)->refusal, tables::Refusal::None);
        ASSERT_EQ(tables::AddOrderLine(gDBBasic, 7, test::ProductNow(gDBBasic, u8("000003")), 2, false)->refusal, tables::Refusal::None);
        ASSERT_EQ(tables::AddOrderLine(gDBBasic, 7, test::ProductNow(gDBBasic, u8("000001")), 1, false)->refusal, tables::Refusal::None);
        openBoard(7);
        prompts.clear();
        bool paid = false;
        {
            ModalSteps steps;
            steps.then([&](QDialog& d) {
                auto& pay = dynamic_cast<PaymentDialog&>(d);
                pay.ChkNonKum->setChecked(false);  // no receipt printer here
                EXPECT_EQ(pay.txtInput[0]->text(), u8("16,000"));
                if (c.elsewhere) {
                    c.elsewhere();
                    const QStringList before = stored();
                    EXPECT_FALSE(pay.Proc_Save());
                    EXPECT_EQ(stored(), before);
                    EXPECT_EQ(shown(), u8(c.board));  // the board behind has read the table again
                }
                EXPECT_EQ(pay.txtInput[0]->text(), u8(c.due));
                EXPECT_EQ(pay.txtInput[1]->text(), u8(c.due));
                paid = pay.Proc_Save();
            });
            board->trade->click();
        }
        EXPECT_TRUE(paid);
        EXPECT_EQ(prompts.texts(), c.elsewhere ? QStringList{payment::PayRefusalText(payment::PayRefusal::DueChanged)}
                                               : QStringList{});
        EXPECT_EQ(rows("SELECT Gubun||'|'||Kum||'|'||TableNo FROM Deposit ORDER BY rowid"),
                  QStringList{u8("0|") + QString(u8(c.due)).remove(QLatin1Char(',')) + u8("|7")});
        EXPECT_EQ(rows("SELECT PCode||'|'||CAST(Quant AS INTEGER)||'|'||Gubun FROM SaleView ORDER BY PCode"), c.history);
        EXPECT_EQ(rows("SELECT count(*) FROM Sale"), QStringList{u8("0")});
        EXPECT_TRUE(board->isHidden());
    }

    // A line ordered elsewhere after the board read the table: the pay button tells it and the
    // board reads itself again; the screen opens on the next press, on what the board then lists.
    startOver();
    ASSERT_EQ(tables::SeatTable(gDBBasic, 7, 2)->refusal, tables::Refusal::None);
    ASSERT_EQ(tables::AddOrderLine(gDBBasic, 7, test::ProductNow(gDBBasic, u8("000003")), 2, false)->refusal, tables::Refusal::None);
    openBoard(7);
    orderElsewhere(7, {{"000001", 1}});
    prompts.clear();
    {
        ModalSteps none;
        board->trade->click();
        EXPECT_TRUE(none.titles().isEmpty());
    }
    EXPECT_EQ(prompts.texts(), QStringList{kBdChanged});
    EXPECT_EQ(shown(), u8("소주 x 2, 김치찌개 x 1 | 총합계 : 16,000원 | 2명 | "));
    QString due;
    {
        ModalSteps steps;
        steps.then([&](QDialog& d) {
            due = dynamic_cast<PaymentDialog&>(d).txtInput[0]->text();
            d.reject();
        });
        board->trade->click();
    }
    EXPECT_EQ(due, u8("16,000"));
    MenuBoardWindow::SetPayHook({});
    clearScreens();
}

// The bill names every line and the sum, so 계산서 prints only what the board lists, as 계산 opens
// only on it. The board lists 소주 x 2 and 김치찌개 x 1 (17,000); the other station changes the lines
// meanwhile: the bill prints nothing, the board's sentence is said, the ticket dialog closes and
// the board shows the table as stored. Unchanged, the bill goes out and the dialog stays open.
TEST_F(BoardStations, TheBillGoesOutJustAsTheBoardListedIt) {
    Pty counter;
    setDrive(u8("주문내역"), u8("카운터DirectControl"));
    setEnv(u8("카운터CommPort"), counter.device());
    setEnv(u8("카운터CommBPS"), u8("9600"));
    clearScreens();
    RegisterPrintingScreens();
    const struct {
        const char* what;
        std::function<void()> elsewhere;  // none: nothing changes
        const char* board;                // as the board shows the table after the press
    } cases[] = {
        {"a line added", [this] { orderElsewhere(7, {{"000004", 1}}); },
         "소주 x 2, 김치찌개 x 1, 공기밥 x 1 | 총합계 : 18,000원 | 2명 | "},
        {"a quantity changed", [this] { ASSERT_EQ(tables::ChangeLineQuantity(other, 7, 1, 3)->refusal, tables::Refusal::None); },
         "소주 x 3, 김치찌개 x 1 | 총합계 : 21,500원 | 2명 | "},
        {"a line cancelled", [this] { ASSERT_EQ(tables::CancelOrderLine(other, 7, 2)->refusal, tables::Refusal::None); },
         "소주 x 2 | 총합계 : 9,000원 | 2명 | "},
        {"nothing", nullptr, "소주 x 2, 김치찌개 x 1 | 총합계 : 17,000원 | 2명 | "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startOver();
        ASSERT_EQ(tables::SeatTable(gDBBasic, 7, 2)->refusal, tables::Refusal::None);
        ASSERT_EQ(tables::AddOrderLine(gDBBasic, 7, test::ProductNow(gDBBasic, u8("000003")), 2, false)->refusal, tables::Refusal::None);
        ASSERT_EQ(tables::AddOrderLine(gDBBasic, 7, test::ProductNow(gDBBasic, u8("000001")), 1, false)->refusal, tables::Refusal::None);
        openBoard(7);
        if (c.elsewhere) c.elsewhere();
        const QStringList before = everything();
        prompts.clear();
        int result = -1;
        {
            ModalSteps steps;
            steps.then([&](QDialog& d) {
                dynamic_cast<printing::OrderTicketDialog&>(d).PrnGeSan->click();
                result = d.isVisible() ? QDialog::Accepted : d.result();  // the bill leaves the dialog open
                if (d.isVisible()) d.reject();
            });
            board->cmdPrint->click();
        }
        const QByteArray bill = counter.readAll();
        if (c.elsewhere) {
            EXPECT_EQ(bill, QByteArray()) << hex(bill);
            EXPECT_EQ(prompts.texts(), QStringList{kBdChanged});
            EXPECT_EQ(result, QDialog::Rejected);
        } else {
            EXPECT_TRUE(bill.contains(cp(u8("소주")))) << hex(bill);
            EXPECT_TRUE(bill.contains(cp(u8("김치찌개")))) << hex(bill);
            EXPECT_TRUE(bill.contains(cp(u8("17,000")))) << hex(bill);
            EXPECT_EQ(prompts.texts(), QStringList{});
            EXPECT_EQ(result, QDialog::Accepted);
        }
        EXPECT_EQ(everything(), before);  // a bill marks nothing
        EXPECT_EQ(shown(), u8(c.board));
    }
    MenuBoardWindow::SetPrintHook({});
    payment::SetReceiptPrinter({});
    payment::SetDrawerOpener({});
    clearScreens();
}

// The guest sees the due the screen goes with: after a 확인 refused because the other station
// changed the lines, the pole display shows the due the screen then takes, as it showed the first
// one at the opening.
TEST_F(BoardStations, ThePoleDisplayFollowsTheDueAfterARefusal) {
    Pty pole;
    ResetCustomerDisplayWarnings();
    SettingsStore::set(appState().gAppTitle, kSectionEnv, u8("Disp_ComPort"), pole.device());
    clearScreens();
    RegisterPaymentScreens();
    const auto showing = [](const char* due) {
        return QByteArray(1, kPoleClear) + PoleDisplayLine(u8("합계금액:"), u8(due), false) +
               PoleDisplayLine(u8("이용해 주셔서 감사합니다."), QString(), true);
    };
    const struct {
        const char* what;
        std::function<void()> elsewhere;
        const char* due;  // the screen's due after the refusal
    } cases[] = {
        {"a line added", [this] { orderElsewhere(7, {{"000004", 1}}); }, "18,000"},
        {"a line cancelled", [this] { ASSERT_EQ(tables::CancelOrderLine(other, 7, 2)->refusal, tables::Refusal::None); },
         "9,000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startOver();
        ASSERT_EQ(tables::SeatTable(gDBBasic, 7, 2)->refusal, tables::Refusal::None);
        ASSERT_EQ(tables::AddOrderLine(gDBBasic, 7, test::ProductNow(gDBBasic, u8("000003")), 2, false)->refusal, tables::Refusal::None);
        ASSERT_EQ(tables::AddOrderLine(gDBBasic, 7, test::ProductNow(gDBBasic, u8("000001")), 1, false)->refusal, tables::Refusal::None);
        openBoard(7);
        pole.readAll();  // the store name the last screen left
        prompts.clear();
        QByteArray opened, refused;
        QString due;
        {
            ModalSteps steps;
            steps.then([&](QDialog& d) {
                auto& pay = dynamic_cast<PaymentDialog&>(d);
                opened = pole.readAll();
                c.elsewhere();
                EXPECT_FALSE(pay.Proc_Save());
                refused = pole.readAll();
                due = pay.txtInput[0]->text();
                d.reject();
            });
            board->trade->click();
        }
        EXPECT_EQ(prompts.texts(), QStringList{payment::PayRefusalText(payment::PayRefusal::DueChanged)});
        EXPECT_EQ(due, u8(c.due));
        EXPECT_EQ(hex(opened), hex(showing("17,000")));
        EXPECT_EQ(hex(refused), hex(showing(c.due)));
    }
    MenuBoardWindow::SetPayHook({});
    clearScreens();
}

// The repro of two programs on one data folder: the board's button shows 사이다 at 2,000 (000005, the
// highest code); the other station deletes it and registers 콜라 at 3,000, who takes 000005. 사이다
// pressed, 1 on the keypad and 주문, 서비스 or 주문완료: refused with the sentence, nothing stored (no
// line, no stock move), no ticket window opened, and the board stays open on the menu as stored:
// the button now shows 콜라, no product is chosen, and the button as drawn orders 콜라 at 3,000.
TEST_F(BoardStations, AnOrderOfAProductReplacedElsewhereIsRefusedAndTheMenuRedrawn) {
    const QString changed = u8("다른 곳에서 자료가 변경되었습니다. 자료를 다시 확인하세요.");
    for (const char* button : {"jumun", "Service", "comit"}) {
        SCOPED_TRACE(button);
        startOver();
        exec(u8("DELETE FROM BarCode"));
        exec(u8("DELETE FROM Product WHERE Code = '000005'"));
        addProduct("000005", u8("사이다"), 2000, 5);
        seatElsewhere(5, 2, {{"000001", 1}});
        openBoard(5);
        ASSERT_EQ(board->table[4]->text(), u8("사이다"));

        const auto soda = products::ReadProduct(other, u8("000005"));
        ASSERT_TRUE(soda.ok() && soda->has_value());
        ASSERT_TRUE(products::DeleteProduct(other, **soda).ok());
        products::ProductFields cola;
        cola.name = u8("콜라");
        cola.salePrice = Currency::fromWhole(3000);
        cola.baseStock = 100;
        cola.sortOrd = 5;
        const auto added = products::InsertProduct(other, cola, {u8("00001"), u8("식사")}, QString());
        ASSERT_TRUE(added.ok());
        ASSERT_EQ(*added, u8("000005"));

        const QStringList before = everything();
        prompts.clear();
        {
            ModalSteps steps;
            steps.then(bdKeypad("1", button));
            board->table[4]->click();
            EXPECT_EQ(steps.titles(), QStringList{u8("메뉴주문량(사이다)")});
        }
        EXPECT_EQ(prompts.texts(), QStringList{changed});
        EXPECT_EQ(everything(), before);
        EXPECT_EQ(printOpened, 0);
        EXPECT_TRUE(board->isVisible());
        EXPECT_EQ(board->table[4]->text(), u8("콜라"));
        EXPECT_TRUE(board->SSPanel2->text().isEmpty());
        EXPECT_EQ(shown(), u8("김치찌개 x 1 | 총합계 : 8,000원 | 2명 | 김철수"));
    }
    prompts.clear();
    {
        ModalSteps steps;
        steps.then(bdKeypad("1", "jumun"));
        board->table[4]->click();
        EXPECT_EQ(steps.titles(), QStringList{u8("메뉴주문량(콜라)")});
    }
    EXPECT_EQ(prompts.texts(), QStringList{});
    EXPECT_EQ(shown(), u8("김치찌개 x 1, 콜라 x 1 | 총합계 : 11,000원 | 2명 | 김철수"));
    EXPECT_EQ(value(u8("SELECT NowStock FROM Product WHERE Code = '000005'")).toDouble(), 99);
}

}  // namespace
}  // namespace pel::test
