// The menu board driven as the counter uses it: class and product buttons, order lines through the
// keypad's order mode, quantity changes and cancels from the grid, the guest count, the order staff,
// and merging, moving and clearing a table with the map repainted.
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/FormHelpers.h"
#include "platform/Spread.h"
#include "platform/TextLimit.h"
#include "support/FixedClock.h"
#include "support/SpreadDriver.h"
#include "tables/Keypad.h"
#include "tables/MenuBoard.h"
#include "tables/StaffScreens.h"
#include "tables/TableMap.h"
#include "tables/TableScreensFixture.h"
#include "tables/TableService.h"

namespace pel::test {
namespace {

// Casts the modal dialog that a step receives to the keypad; a reference `dynamic_cast` throws
// `std::bad_cast` if some other dialog opened instead.
OnScreenKeypad& pad(QDialog& d) { return dynamic_cast<OnScreenKeypad&>(d); }
// Presses each character as a digit key, so "2148" presses 2, 1, 4 and 8 in turn. An empty string
// presses nothing, which the order tests use to close a pad without a quantity.
void type(OnScreenKeypad& k, const char* digits) {
    for (const char* p = digits; *p; ++p) k.pressDigit(*p - '0');
}

// Each test starts with a 20-table register and one class, 식사. The class holds 된장찌개 at 4,500
// (display order 1) and 공기밥 at 1,000 (display order 2). The table map and the menu board are both
// open.
struct Board : TableDb {
    void SetUp() override {
        TableDb::SetUp();
        exec(u8("UPDATE Init SET TableNum = 20"));
        addClass("00001", "식사");
        addProduct("000001", "된장찌개", 4500, "00001", 1);
        addProduct("000002", "공기밥", 1000, "00001", 2);
        // The map is built, shown and initialised before the board is made, because the board
        // takes the map's raw pointer and repaints it after orders, moves, merges and clears.
        map = std::make_unique<TableMapWindow>(gDBBasic);
        map->show();
        map->InitForm();
        board = std::make_unique<MenuBoardWindow>(gDBBasic, map.get());
        board->show();
    }
    void TearDown() override {
        // The board is destroyed before the map, so it never outlives the map it points to. Both
        // windows are gone before the database fixture tears down.
        board.reset();
        map.reset();
        TableDb::TearDown();
    }
    void addClass(const char* code, const char* name) {
        exec(u8("INSERT INTO PClass (Code, ClassName, Used) VALUES (?, ?, 1)"), {u8(code), u8(name)});
    }
    // Every product made here starts with 100 in stock, taxed and with no non-stock flag. `price`
    // goes to SalePrice and `sortOrd` to the display order.
    void addProduct(const char* code, const char* name, double price, const char* cls, int sortOrd) {
        exec(u8("INSERT INTO Product (Code, PName, PNorm, PTax, PPices, BuyPrice, SalePrice, BaseStock, FairStock, Bigo,"
                " Unit, ClassCode, NowStock, NonStock, SortOrd) VALUES (?,?,'',1,0,0,?,0,0,'','',?,100,0,?)"),
             {u8(code), u8(name), price, u8(cls), sortOrd});
    }
    // Joins a table's sale lines in Seq order as "PCode Quant Kum Seq", for example "000001 3
    // 13500 1". A table with no lines gives an empty string, which the clear test checks.
    QString lines(int table) {
        return value(u8("SELECT group_concat(x, ',') FROM (SELECT PCode || ' ' || Quant || ' ' || Kum || ' ' || Seq AS x"
                        " FROM Sale WHERE Code = ? ORDER BY Seq)"),
                     {table})
            .toString();
    }
    // Stock starts at 100 from addProduct, so ordering 3 leaves 97, and cancelling or clearing
    // gives it back.
    double stock(const char* code) { return value(u8("SELECT NowStock FROM Product WHERE Code = ?"), {u8(code)}).toDouble(); }
    // Orders quantity digits of product button j with the keypad button named.
    void order(int j, const char* digits, const char* button) {
        // The step is queued before the click because the product button opens the keypad as a
        // modal dialog, and the click returns only after the step has pressed the named button.
        ModalSteps steps;
        steps.then([&](QDialog& d) {
            type(pad(d), digits);
            d.findChild<QPushButton*>(u8(button))->click();
        });
        board->table[static_cast<size_t>(j)]->click();
    }
    void answerKeypad(const char* digits) {
        // Kept on the heap in `pending`, so the step stays queued after this function returns and
        // answers a keypad opened later. `digits` is captured by value for that reason.
        ModalSteps* s = new ModalSteps;
        s->then([digits](QDialog& d) {
            type(pad(d), digits);
            pad(d).comit->click();
        });
        pending.reset(s);
    }
    // Every order line is stamped 19:30 by this clock, which the grid's time column shows.
    FixedClock clock{QDateTime(QDate(2026, 12, 14), QTime(19, 30))};
    std::unique_ptr<TableMapWindow> map;
    std::unique_ptr<MenuBoardWindow> board;
    std::unique_ptr<ModalSteps> pending;
};

TEST_F(Board, ProductButtonLayoutsAndClassLimits) {
    // `cols` is the number of buttons in one row, and `w` and `h` are a product button's size in
    // twips. `warned` marks the cases above 80 products.
    struct Case {
        int products;
        int cols, w, h;  // twips
        bool warned;
    } cases[] = {
        {9, 3, 2545, 2505, false}, {10, 5, 1519, 1874, false}, {72, 9, 835, 927, false},
        {80, 10, 750, 927, false}, {83, 10, 750, 927, true},
    };
    exec(u8("DELETE FROM Product"));
    int made = 0;
    for (const auto& c : cases) {
        // `made` carries over between cases, so each case only adds the products it lacks: 9, then
        // one more for 10, then up to 72, and so on.
        for (; made < c.products; ++made)
            addProduct(QStringLiteral("%1").arg(made + 1, 6, 10, QLatin1Char('0')).toUtf8().constData(), "메뉴", 1000,
                       "00001", made + 1);
        prompts.clear();
        board->InitForm(3);
        // Only 80 product buttons can show, so at 83 the three extra products get no button and
        // one warning box.
        const int shown = std::min(c.products, 80);
        int visible = 0;
        for (QPushButton* b : board->table) visible += b->isVisibleTo(board.get()) ? 1 : 0;
        EXPECT_EQ(visible, shown) << c.products;
        EXPECT_EQ(board->table[0]->width(), TwipsToPixelsX(c.w)) << c.products;
        EXPECT_EQ(board->table[0]->height(), TwipsToPixelsY(c.h)) << c.products;
        // The button at index `cols` starts the second row, at the first row's 960 twips plus one
        // button height plus a 20-twip gap. With 9 products that is 960 + 2505 + 20 = 3485.
        EXPECT_EQ(board->table[static_cast<size_t>(c.cols)]->y(), TwipsToPixelsY(960 + c.h + 20)) << c.products;
        EXPECT_EQ(prompts.count(), c.warned ? 1u : 0u) << c.products;
    }

    // Four classes: buttons 1874 twips high, one under the other; more than fifteen: fifteen and a word.
    for (int i = 2; i <= 4; ++i) addClass(QStringLiteral("0000%1").arg(i).toUtf8().constData(), "분류");
    prompts.clear();
    board->InitForm(3);
    EXPECT_EQ(board->PCls[3]->y(), TwipsToPixelsY(6642));
    EXPECT_EQ(board->PCls[0]->height(), TwipsToPixelsY(1874));
    // Thirteen more classes make 17 in all. The class warning comes first, then the 80-product
    // warning, because the 83 products from above are still in class 00001.
    for (int i = 5; i <= 17; ++i) addClass(QStringLiteral("000%1").arg(i, 2, 10, QLatin1Char('0')).toUtf8().constData(), "분류");
    prompts.clear();
    board->InitForm(3);
    EXPECT_EQ(prompts.texts(), (QStringList{u8("대분류명은 15개까지 가능합니다."), u8("한 분류의 상품은 80개까지 표시됩니다.")}));
    int classes = 0;
    for (QPushButton* b : board->PCls) classes += b->isVisibleTo(board.get()) ? 1 : 0;
    EXPECT_EQ(classes, 15);

    // No classes at all: an empty board, no buttons.
    exec(u8("DELETE FROM PClass"));
    prompts.clear();
    board->InitForm(3);
    for (QPushButton* b : board->PCls) EXPECT_FALSE(b->isVisibleTo(board.get()));
    EXPECT_EQ(prompts.count(), 0u);
}

// The buttons follow the display order, then the name; every class has a button, also one the
// register no longer lists. A product deleted on another station after the board showed it is
// refused when ordered, and nothing is written.
TEST_F(Board, ProductButtonsInDisplayOrderAndAProductDeletedMeanwhile) {
    exec(u8("DELETE FROM Product"));
    // Used = 0 marks a class the register no longer lists; it still gets a button at index 1.
    exec(u8("INSERT INTO PClass (Code, ClassName, Used) VALUES ('00002', '주류', 0)"));
    struct Item {
        const char* code;
        const char* name;
        int sortOrd;
    } items[] = {{"000001", "칼국수", 2}, {"000002", "김밥", 2}, {"000003", "만두", 1}, {"000004", "떡볶이", 3},
                    {"000005", "김밥", 0}};
    for (const Item& p : items) addProduct(p.code, p.name, 3000, "00001", p.sortOrd);
    addProduct("000006", "소주", 4000, "00002", 1);
    board->InitForm(3);
    // A hidden button shows as "-". The sixth place is "-" because only five products are in class
    // 00001.
    const auto shown = [this](size_t places) {
        QStringList texts;
        for (size_t j = 0; j < places; ++j)
            texts << (board->table[j]->isVisibleTo(board.get()) ? board->table[j]->text() : QStringLiteral("-"));
        return texts;
    };
    EXPECT_EQ(shown(6), (QStringList{u8("김밥"), u8("만두"), u8("김밥"), u8("칼국수"), u8("떡볶이"), u8("-")}));
    ASSERT_TRUE(board->PCls[1]->isVisibleTo(board.get()));
    EXPECT_EQ(board->PCls[1]->text(), u8("주류"));
    board->classClicked(1);
    EXPECT_EQ(shown(2), (QStringList{u8("소주"), u8("-")}));

    board->classClicked(0);
    // 만두 sits on button 1 in the order above. Deleting it after the board was drawn makes ordering
    // that button refuse with its code, and no Sale row or total appears.
    exec(u8("DELETE FROM Product WHERE Code = '000003'"));
    prompts.clear();
    order(1, "2", "jumun");
    EXPECT_EQ(prompts.last().text, u8("상품코드[000003]에 해당하는 자료를 찾을 수 없습니다."));
    EXPECT_EQ(value(u8("SELECT count(*) FROM Sale")).toInt(), 0);
    EXPECT_EQ(board->pnlCaption->text(), u8("총합계 : 0원 "));
}

TEST_F(Board, OrdersThroughTheKeypadMoveStockAtOnce) {
    exec(u8("INSERT INTO TableInfo (TableNo, CustomerNum, SeatTime) VALUES (3, 2, '19:00')"));
    board->InitForm(3);
    EXPECT_EQ(board->SSPanel1->text(), u8("3번 테이블 주문내역"));
    EXPECT_EQ(board->txtCustNum->text(), u8("2"));
    EXPECT_EQ(board->pnlCaption->text(), u8("총합계 : 0원 "));

    // 3 × 4,500 = 13,500 as line Seq 1, and stock drops from 100 to 97 at once. The grid's fifth
    // column shows 1 for a line not yet printed.
    order(0, "3", "jumun");
    EXPECT_EQ(lines(3), u8("000001 3 13500 1"));
    EXPECT_EQ(stock("000001"), 97);
    EXPECT_EQ(board->SSPanel2->text(), u8("된장찌개 × 3  (주문)"));
    EXPECT_EQ(board->grdList->GetText(1, 1), u8("된장찌개"));
    EXPECT_EQ(board->grdList->GetText(3, 1), u8("13,500"));
    EXPECT_EQ(board->grdList->GetText(4, 1), u8("19:30"));
    EXPECT_EQ(board->grdList->GetText(5, 1), u8("1"));

    // A service line stores an amount of 0 but still takes its stock, 100 - 2 = 98. The total
    // stays 13,500.
    order(1, "2", "Service");
    EXPECT_EQ(lines(3), u8("000001 3 13500 1,000002 2 0 2"));
    EXPECT_EQ(stock("000002"), 98);
    EXPECT_EQ(board->pnlCaption->text(), u8("총합계 : 13,500원 "));

    // Closed without a number: nothing written, the panel keeps the product.
    order(0, "", "exitt");
    EXPECT_EQ(board->SSPanel2->text(), u8("된장찌개 × "));
    EXPECT_EQ(value(u8("SELECT count(*) FROM Sale")).toInt(), 2);

    // Order complete: the line goes in and the board closes, repainting the map's button.
    order(1, "1", "comit");
    EXPECT_EQ(value(u8("SELECT count(*) FROM Sale")).toInt(), 3);
    EXPECT_FALSE(board->isVisible());
    EXPECT_EQ(map->state(3), TableState::InUse);
    EXPECT_TRUE(map->caption(3).endsWith(u8("합계: \\14,500")));

    // A refused line writes nothing and says why.
    exec(u8("UPDATE Product SET SalePrice = 1000000 WHERE Code = '000002'"));
    // The board closed at the 주문완료 above, so it is opened again before the next order.
    board->InitForm(3);
    order(1, "2148", "jumun");
    EXPECT_EQ(prompts.last().text, u8("입력된 수량이 너무 많습니다."));
    EXPECT_EQ(value(u8("SELECT count(*) FROM Sale")).toInt(), 3);
}

// Only a stored line is announced after the product on the status line: a refused or failed
// order says why and leaves the product there as chosen.
TEST_F(Board, OnlyAStoredLineIsAnnounced) {
    board->InitForm(3);
    // The first case is refused by its amount. In the second, a trigger aborts every Sale insert,
    // so the write itself fails. Each case must raise exactly one box; the second's text is not
    // checked.
    const struct {
        const char* what;
        const char* setup;
        const char* digits;
        const char* box;
    } cases[] = {
        {"refused", "UPDATE Product SET SalePrice = 1000000 WHERE Code = '000001'", "2148", "입력된 수량이 너무 많습니다."},
        {"the write fails", "CREATE TRIGGER NoSale BEFORE INSERT ON Sale BEGIN SELECT RAISE(ABORT, 'read-only'); END",
         "1", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The price set by the first case stays in force during the second, where a quantity of 1
        // is under the limit, so only the trigger stops it.
        exec(u8(c.setup));
        prompts.clear();
        order(0, c.digits, "jumun");
        ASSERT_EQ(prompts.count(), 1u);
        if (c.box) {
            EXPECT_EQ(prompts.last().text, u8(c.box));
        }
        EXPECT_EQ(board->SSPanel2->text(), u8("된장찌개 × "));
        EXPECT_EQ(value(u8("SELECT count(*) FROM Sale")).toInt(), 0);
    }
    // With the trigger dropped and the price back, the first stored line takes Seq 1, since
    // neither failed attempt wrote a row.
    exec(u8("DROP TRIGGER NoSale"));
    exec(u8("UPDATE Product SET SalePrice = 4500 WHERE Code = '000001'"));
    order(0, "1", "jumun");
    EXPECT_EQ(board->SSPanel2->text(), u8("된장찌개 × 1  (주문)"));
    EXPECT_EQ(lines(3), u8("000001 1 4500 1"));
}

// The order screen of a join shows and stores the group's guest count.
TEST_F(Board, AJoinedGroupRecordsItsGuestCount) {
    // The joined group is read and written under table 9. A new group shows 0 guests.
    ASSERT_EQ(tables::JoinTables(gDBBasic, {9, 10})->refusal, tables::Refusal::None);
    board->InitForm(9);
    EXPECT_EQ(board->txtCustNum->text(), u8("0"));
    board->txtCustNum->setText(u8("7"));
    board->validateGuests();
    EXPECT_EQ(prompts.count(), 0u);
    EXPECT_EQ(board->txtCustNum->text(), u8("7"));
    EXPECT_EQ(value(u8("SELECT CustomerNum FROM TableInfo WHERE TableNo = 9")).toInt(), 7);
    // Opening 10 and then 9 again rereads the stored count rather than keeping the box's text.
    board->InitForm(10);
    board->InitForm(9);
    EXPECT_EQ(board->txtCustNum->text(), u8("7"));
}

TEST_F(Board, GridChangesCancelsAndPrintFlags) {
    board->InitForm(3);
    order(0, "3", "jumun");
    order(1, "1", "jumun");
    SpreadDriver grid(*board->grdList);
    {
        ModalSteps steps;
        steps.then([](QDialog& d) {
            // The title names the product and its current quantity. Changing 3 to 5 gives 5 ×
            // 4,500 = 22,500 and takes two more from stock, leaving 95.
            EXPECT_EQ(d.windowTitle(), u8("메뉴주문량 수정(된장찌개 x 3)"));
            type(pad(d), "5");
            pad(d).comit->click();
        });
        grid.clickCell(2, 1);
        SpreadDriver::flush();
    }
    EXPECT_EQ(lines(3), u8("000001 5 22500 1,000002 1 1000 2"));
    EXPECT_EQ(stock("000001"), 95);

    {
        ModalSteps steps;
        // Confirming with no digits asks for quantity 0, which is taken as a cancel. The question
        // defaults to No, so the queued Yes is what removes the line and returns 공기밥's stock to
        // 100.
        steps.then([](QDialog& d) { pad(d).comit->click(); });  // 0: cancel the line, asked first
        prompts.answer(MsgAnswer::Yes);
        grid.clickCell(2, 2);
        SpreadDriver::flush();
    }
    EXPECT_EQ(prompts.last().text, u8("[ 공기밥 x 1 ] 주문을 취소 하겠습니까?"));
    EXPECT_EQ(prompts.last().caption, u8("주문취소"));
    EXPECT_EQ(prompts.last().defaultAnswer, MsgAnswer::No);
    EXPECT_EQ(lines(3), u8("000001 5 22500 1"));
    EXPECT_EQ(stock("000002"), 100);

    // The print box: unticked keeps the line off the next ticket.
    grid.clickCell(5, 1);
    SpreadDriver::flush();
    EXPECT_EQ(value(u8("SELECT bPrint FROM Sale WHERE Code = 3 AND Seq = 1")).toInt(), 1);
    // The grouped view changes nothing on a click.
    board->chkGroup->setChecked(true);
    grid.clickCell(2, 1);
    SpreadDriver::flush();
    EXPECT_EQ(board->grdList->GetText(1, 1), u8("된장찌개"));
}

TEST_F(Board, DetailAndGroupedViewsFillEveryColumn) {
    // Two orders of one product at different times and a printed line of another.
    exec(u8("INSERT INTO Sale (Code, PCode, Quant, Kum, Seq, OrdTime, bPrint) VALUES"
            " (3, '000001', 2, 9000, 1, '19:10', 0), (3, '000002', 1, 1000, 2, '19:20', 1),"
            " (3, '000001', 1, 4500, 3, '19:40', 0)"));
    // The seven columns are name, quantity, amount, time, print tick, Seq and code. A last
    // all-empty row proves nothing lingers below the data.
    struct Case {
        bool grouped;
        QStringList rows;  // the seven columns of each row, then the first empty row
    } cases[] = {
        {false,
         {u8("된장찌개|2|9,000|19:10|1|1|000001"), u8("공기밥|1|1,000|19:20|0|2|000002"),
          u8("된장찌개|1|4,500|19:40|1|3|000001"), u8("||||||")}},
        {true, {u8("공기밥|1|1,000|19:20|0|0|0"), u8("된장찌개|3|13,500|19:40|0|0|0"), u8("||||||")}},
        {false,  // back from the grouped view: nothing of it stays behind
         {u8("된장찌개|2|9,000|19:10|1|1|000001"), u8("공기밥|1|1,000|19:20|0|2|000002"),
          u8("된장찌개|1|4,500|19:40|1|3|000001"), u8("||||||")}},
    };
    board->InitForm(3);
    for (const Case& c : cases) {
        board->chkGroup->setChecked(c.grouped);
        QStringList shown;
        for (int r = 1; r <= static_cast<int>(c.rows.size()); ++r) {
            QStringList cells;
            for (int col = 1; col <= 7; ++col) cells << board->grdList->GetText(col, r);
            shown << cells.join(QLatin1Char('|'));
        }
        EXPECT_EQ(shown, c.rows) << c.grouped;
        EXPECT_EQ(board->pnlCaption->text(), u8("총합계 : 14,500원 ")) << c.grouped;
    }
}

TEST_F(Board, GuestCountAndOrderStaff) {
    // Table 4 has no TableInfo row yet, so storing a count fails, and the box falls back to the
    // stored 0.
    board->InitForm(4);
    // No seating row: the count cannot be stored, and the box shows the stored one again.
    board->txtCustNum->setText(u8("3"));
    board->validateGuests();
    EXPECT_EQ(prompts.last().text, u8("자료 갱신중 오류가 발생했습니다."));
    EXPECT_EQ(board->txtCustNum->text(), u8("0"));
    exec(u8("INSERT INTO TableInfo (TableNo, CustomerNum, SeatTime) VALUES (4, 2, '19:00')"));
    board->InitForm(4);
    // The thousands separator is dropped before storing, so "1,000" is saved as 1000.
    board->txtCustNum->setText(u8("1,000"));
    board->validateGuests();
    EXPECT_EQ(value(u8("SELECT CustomerNum FROM TableInfo WHERE TableNo = 4")).toInt(), 1000);
    prompts.clear();
    board->txtCustNum->setText(u8("다섯"));
    board->validateGuests();
    EXPECT_EQ(prompts.last().text, u8("손님수자리에 숫자를 입력하세요."));

    prompts.clear();
    board->staffEntered();
    EXPECT_EQ(prompts.last().text, u8("주문담당자가 없습니다.\r\n\r\n담당자를 등록하여 주세요"));
    exec(u8("INSERT INTO Maneage VALUES (1, '김민수'), (2, '박지영')"));
    // A part of a name finds the one matching staff member. The box is filled out to 박지영 and MCode
    // 2 is stored for table 4.
    board->txtStaff->setText(u8("박"));
    board->staffEntered();
    EXPECT_EQ(board->txtStaff->text(), u8("박지영"));
    EXPECT_EQ(value(u8("SELECT MCode FROM ServMan WHERE TCode = 4")).toInt(), 2);
    {
        ModalSteps steps;
        // An empty box opens the staff picker instead of searching. The pick replaces the earlier
        // row, so table 4 keeps exactly one staff code, 1.
        steps.then([](QDialog& d) { dynamic_cast<StaffPicker&>(d).pick(1); });
        board->txtStaff->clear();
        board->staffEntered();
    }
    EXPECT_EQ(board->txtStaff->text(), u8("김민수"));
    EXPECT_EQ(value(u8("SELECT group_concat(MCode) FROM ServMan WHERE TCode = 4")).toString(), u8("1"));
    {
        ModalSteps steps;
        // Quitting the picker empties the box but leaves the stored code 1 in place.
        steps.then([](QDialog& d) { dynamic_cast<StaffPicker&>(d).btnQuit->click(); });
        board->txtStaff->clear();
        board->staffEntered();
    }
    EXPECT_EQ(board->txtStaff->text(), u8(""));
    EXPECT_EQ(value(u8("SELECT MCode FROM ServMan WHERE TCode = 4")).toInt(), 1);
    board->txtStaff->setText(u8("홍"));
    board->staffEntered();
    EXPECT_EQ(prompts.last().text, u8("검색한 주문담당자가 없습니다."));
}

// The staff box takes a pasted name as typing takes it: a line break one blank, a control
// character dropped, no more than the name field's ten characters; and the name searched is
// what the box shows.
TEST_F(Board, TheStaffBoxTakesAPasteAsTyping) {
    exec(u8("INSERT INTO Maneage VALUES (1, '김민수'), (2, '박지영')"));
    exec(u8("INSERT INTO TableInfo (TableNo, CustomerNum, SeatTime) VALUES (4, 2, '19:00')"));
    board->InitForm(4);
    EXPECT_EQ(CharLimit(board->txtStaff), tables::kStaffNameLength);
    const struct {
        const char* what;
        QString pasted;
        QString shown;
    } cases[] = {
        {"CR LF", u8("박\r\n지영"), u8("박 지영")},
        {"a line separator", u8("박") + QChar(0x2028) + u8("지영"), u8("박 지영")},
        {"ESC and a direction override", u8("박\x1b") + QChar(0x202E) + u8("지영"), u8("박지영")},
        {"longer than the field", u8("가나다라마바사아자차카"), u8("가나다라마바사아자차")},
    };
    for (const auto& c : cases) {
        board->txtStaff->clear();
        QGuiApplication::clipboard()->setText(c.pasted);
        QTest::keyClick(board->txtStaff, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(board->txtStaff->text(), c.shown) << c.what;
    }
    // Enter searches the name as the box shows it.
    board->txtStaff->clear();
    // The ESC is dropped on paste, so Enter searches "박지영" as shown and stores MCode 2.
    QGuiApplication::clipboard()->setText(u8("박\x1b지영"));
    QTest::keyClick(board->txtStaff, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(board->txtStaff, Qt::Key_Return);
    EXPECT_EQ(board->txtStaff->text(), u8("박지영"));
    EXPECT_EQ(value(u8("SELECT MCode FROM ServMan WHERE TCode = 4")).toInt(), 2);
}

TEST_F(Board, MergeMoveAndClearRepaintTheMap) {
    // Table 4 gets 된장찌개 × 2 (9,000) and table 9 gets 된장찌개 × 1 (4,500), so both are in use before
    // the refusals.
    board->InitForm(4);
    order(0, "2", "jumun");
    board->InitForm(9);
    order(0, "1", "jumun");
    board->InitForm(4);
    struct Step {
        const char* button;
        const char* digits;
        const char* box;  // "" = none
    } refusals[] = {
        {"table_merge", "4", "합석을 할 수 없는 테이블입니다."},
        {"table_merge", "21", "해당테이블이 존재하지 않습니다"},
        {"table_move", "9", "이미 사용중인 테이블입니다"},
        {"table_merge", "0", ""},
    };
    for (const auto& s : refusals) {
        prompts.clear();
        {
            ModalSteps steps;
            steps.then([&s](QDialog& d) {
                type(pad(d), s.digits);
                pad(d).comit->click();
            });
            board->findChild<QPushButton*>(u8(s.button))->click();
        }
        EXPECT_EQ(prompts.texts().join(u8("|")), u8(s.box)) << s.button << s.digits;
        EXPECT_EQ(lines(4), u8("000001 2 9000 1"));
    }

    // Move 4 to 12: the lines go along, the map shows 4 free and 12 with 4's orders.
    {
        ModalSteps steps;
        steps.then([](QDialog& d) {
            // The title names the current table. The line keeps its Seq when it moves, and the
            // board switches to table 12.
            EXPECT_EQ(d.windowTitle(), u8("자리이동 테이블번호(현테이블:4)"));
            type(pad(d), "12");
            pad(d).comit->click();
        });
        board->table_move->click();
    }
    EXPECT_EQ(lines(12), u8("000001 2 9000 1"));
    EXPECT_EQ(board->tableNo(), 12);
    EXPECT_EQ(board->SSPanel1->text(), u8("12번 테이블 주문내역"));
    EXPECT_EQ(map->state(4), TableState::Empty);
    // A free table's caption is only its number.
    EXPECT_EQ(map->caption(4), u8(" [ 4 ]"));
    EXPECT_TRUE(map->caption(12).startsWith(u8(" [ 12 ]")));

    // Merge 12 into 9: amounts summed, 12 joined to 9, the board closes.
    {
        ModalSteps steps;
        steps.then([](QDialog& d) {
            type(pad(d), "9");
            pad(d).comit->click();
        });
        board->table_merge->click();
    }
    EXPECT_EQ(lines(9), u8("000001 3 13500 1"));
    EXPECT_EQ(value(u8("SELECT PCode || '-' || CCode FROM Hap")).toString(), u8("9-12"));
    EXPECT_TRUE(map->caption(12).endsWith(u8("[ 9 ]번 자리와 합석중")));
    EXPECT_EQ(map->state(9), TableState::InUse);
    EXPECT_FALSE(board->isVisible());

    // Clear 9: stock back, lines and join gone, both tables free.
    board->InitForm(9);
    board->show();
    // Cancel leaves everything as it was. Ok removes the lines and the join, and returns all 3
    // pieces to stock (97 + 3 = 100).
    prompts.answer(MsgAnswer::Cancel);
    board->TClear->click();
    EXPECT_EQ(lines(9), u8("000001 3 13500 1"));
    prompts.answer(MsgAnswer::Ok);
    board->TClear->click();
    EXPECT_EQ(prompts.last().caption, u8("자리비움"));
    EXPECT_EQ(lines(9), u8(""));
    EXPECT_EQ(stock("000001"), 100);
    EXPECT_EQ(value(u8("SELECT count(*) FROM Hap")).toInt(), 0);
    EXPECT_EQ(map->state(12), TableState::Empty);
    EXPECT_EQ(map->caption(12), u8(" [ 12 ]"));
    EXPECT_FALSE(board->isVisible());
}

}  // namespace
}  // namespace pel::test
