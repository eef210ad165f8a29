// Table service at the data level: what the map and the board read, and each write checked in
// every table it touches.
#include "tables/TableService.h"

#include <functional>

#include "TablesFixture.h"
#include "db/Schema.h"
#include "support/LockProbe.h"
#include "support/PickedNow.h"
#include "support/TableDump.h"

using namespace pel;
using namespace pel::tables;

namespace {

class TableData : public test::TablesDb {};

std::vector<ProductSum> sums(std::initializer_list<std::pair<const char*, int>> names) {
    std::vector<ProductSum> out;
    for (const auto& [n, q] : names) out.push_back({QString::fromUtf8(n), q, Currency::fromWhole(1000), "12:00"});
    return out;
}

}  // namespace

// ------------------------------------------------------------------ captions

TEST(TableCaptions, FormatsOfEachState) {
    EXPECT_EQ(TableLabel(7, ""), " [ 7 ]");
    EXPECT_EQ(TableLabel(7, "창가"), " [ 창가 ]");
    EXPECT_EQ(WaitingCaption(" [ 3 ]", 4, "18:05"), " [ 3 ]  4명 18:05");
    EXPECT_EQ(JoinedChildCaption(" [ 창가 ]", 9), " [ 창가 ]\r\n\r\n\r\n\r\n\r\n     [ 9 ]번 자리와 합석중");

    const QStringList one =
        InUseCaption(" [ 5 ]", std::nullopt, "19:10", sums({{"소주", 3}}), Currency::fromWhole(13500)).split("\r\n");
    ASSERT_EQ(one.size(), 10);
    EXPECT_EQ(one[0], " [ 5 ]  명 19:10");  // no TableInfo row: no number before 명
    EXPECT_EQ(one[1], " 1. 소주 x 3");
    for (int i = 2; i < 9; ++i) EXPECT_EQ(one[i], "") << i;
    EXPECT_EQ(one[9], "합계: \\13,500");

    const QStringList eight = InUseCaption(" [ 5 ]", 2, "19:10",
                                           sums({{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}, {"f", 6},
                                                 {"g", 7}, {"h", 8}}),
                                           Currency::fromWhole(1234567))
                                  .split("\r\n");
    ASSERT_EQ(eight.size(), 10);
    EXPECT_EQ(eight[0], " [ 5 ]  2명 19:10");
    EXPECT_EQ(eight[6], " 6. f x 6");
    EXPECT_EQ(eight[7], " ...");
    EXPECT_EQ(eight[8], "");
    EXPECT_EQ(eight[9], "합계: \\1,234,567");
}

// ------------------------------------------------------------------ map reads

TEST_F(TableData, FullMapPaintsByStoredLinesAndJoins) {
    exec("UPDATE Init SET TableNum = 12");
    exec("INSERT INTO TableName (TableNo, NAME) VALUES (2, '창가'), (3, '')");
    exec("INSERT INTO TableInfo (TableNo, CustomerNum, SeatTime) VALUES (1, 3, '18:00'), (2, 2, '18:10')");
    // Table 1: seated, no lines. Table 2: lines; two products of one name share a line.
    addProduct("000009", "소주", 4500, 10);
    addLine(2, "000003", 2, 9000, 1, "18:20");
    addLine(2, "000009", 1, 4500, 2, "18:40");
    addLine(2, "000001", 1, 8000, 3, "18:30");
    // Table 4: only a free service line. Table 5: lines, no TableInfo row.
    addLine(4, "000002", 1, 0, 1);
    addLine(5, "000001", 1, 8000, 1, "17:00");
    // 7 and 8 joined to 6; 11 joined to a table past the count; 30 has lines past the count.
    exec("INSERT INTO Hap (PCode, CCode) VALUES (6, 7), (6, 8), (40, 11), (6, 50)");
    addLine(30, "000001", 1, 8000, 1);

    auto map = ReadTableMap(gDBBasic, 12);
    ASSERT_TRUE(map.ok());
    ASSERT_EQ(map->size(), 12u);
    const auto& b = *map;
    EXPECT_EQ(b[0].state, TableState::Empty);  // seated without lines: painted empty on a rebuild
    EXPECT_EQ(b[0].caption, " [ 1 ]");
    EXPECT_EQ(b[1].state, TableState::InUse);
    EXPECT_EQ(b[1].caption.split("\r\n").mid(0, 3), QStringList({" [ 창가 ]  2명 18:40", " 1. 소주 x 3", " 2. 김치찌개 x 1"}));
    EXPECT_EQ(b[1].total, Currency::fromWhole(21500));
    EXPECT_EQ(b[2].caption, " [ 3 ]");  // an empty stored name gives the number
    EXPECT_EQ(b[3].state, TableState::InUse);
    EXPECT_EQ(b[3].caption.split("\r\n").last(), "합계: \\0");
    EXPECT_EQ(b[4].caption.split("\r\n").first(), " [ 5 ]  명 17:00");
    EXPECT_EQ(b[5].state, TableState::InUse);
    EXPECT_TRUE(b[5].hasChildren);
    EXPECT_EQ(b[5].caption, " [ 6 ]");
    EXPECT_EQ(b[6].joinedTo, 6);
    EXPECT_EQ(b[7].caption, JoinedChildCaption(" [ 8 ]", 6));
    EXPECT_EQ(b[10].state, TableState::Empty);  // its parent is past the loaded buttons
    EXPECT_EQ(b[10].joinedTo, 0);
}

// The one-button repaint shows what is stored: after another station ended the party or joined
// the table, the button says so, as the full map would.
TEST_F(TableData, OneButtonFromPricedLinesElseSeating) {
    exec("INSERT INTO TableInfo (TableNo, CustomerNum, SeatTime) VALUES (4, 3, '18:00'), (8, 2, '18:10')");
    addLine(4, "000002", 1, 0, 1);  // a free line only
    addLine(5, "000002", 1, 0, 1);  // a free line, no seating row
    exec("INSERT INTO Hap (PCode, CCode) VALUES (6, 7), (6, 8)");
    struct Case {
        int table;
        TableState state;
        QString caption;
        int joinedTo;
    } cases[] = {
        {4, TableState::Waiting, " [ 4 ]  3명 18:00", 0},
        {5, TableState::Waiting, " [ 5 ]  0명 ", 0},
        {6, TableState::InUse, " [ 6 ]", 0},  // a join's parent with nothing else stored
        {7, TableState::InUse, JoinedChildCaption(" [ 7 ]", 6), 6},
        {8, TableState::InUse, JoinedChildCaption(" [ 8 ]", 6), 6},  // seated before it was joined
        {9, TableState::Empty, " [ 9 ]", 0},  // nothing stored: its party ended, perhaps elsewhere
    };
    for (const Case& c : cases) {
        auto b = ReadTableButton(gDBBasic, c.table);
        ASSERT_TRUE(b.ok());
        EXPECT_EQ(b->state, c.state) << c.table;
        EXPECT_EQ(b->caption, c.caption) << c.table;
        EXPECT_EQ(b->joinedTo, c.joinedTo) << c.table;
    }
    addLine(4, "000001", 2, 16000, 2, "18:15");
    auto b = ReadTableButton(gDBBasic, 4);
    ASSERT_TRUE(b.ok());
    EXPECT_EQ(b->state, TableState::InUse);
    EXPECT_EQ(b->caption.split("\r\n").mid(0, 3), QStringList({" [ 4 ]  3명 18:15", " 1. 김치찌개 x 2", ""}));
}

TEST_F(TableData, BoardListsSkipEmptyQuantitiesAndGroupByName) {
    addProduct("000009", "소주", 4500, 10);
    addLine(3, "000003", 2, 9000, 2, "18:20");
    addLine(3, "000001", 1, 8000, 1, "18:10");
    addLine(3, "000009", 1, 0, 3, "18:50");
    addLine(3, "000002", 0, 0, 4);  // invisible in both views
    exec("UPDATE Sale SET bPrint = 1 WHERE Seq = 1");

    auto detail = ReadOrderLines(gDBBasic, 3);
    ASSERT_TRUE(detail.ok());
    ASSERT_EQ(detail->lines.size(), 3u);
    EXPECT_EQ(detail->lines[0].name, "김치찌개");
    EXPECT_TRUE(detail->lines[0].printed);
    EXPECT_EQ(detail->lines[1].seq, 2);
    EXPECT_EQ(detail->total, Currency::fromWhole(17000));

    auto grouped = ReadGroupedLines(gDBBasic, 3);
    ASSERT_TRUE(grouped.ok());
    ASSERT_EQ(grouped->lines.size(), 2u);
    EXPECT_EQ(grouped->lines[1].name, "소주");
    EXPECT_EQ(grouped->lines[1].quant, 3);
    EXPECT_EQ(grouped->lines[1].kum, Currency::fromWhole(9000));
    EXPECT_EQ(grouped->lines[1].lastTime, "18:50");
}

// ------------------------------------------------------------------ the road of one table

TEST_F(TableData, RoadOfOneTable) {
    // Seat table 3 with 4 guests.
    auto seat = SeatTable(gDBBasic, 3, 4);
    ASSERT_TRUE(seat.ok());
    EXPECT_EQ(seat->seatTime, "18:30");
    EXPECT_EQ(tableInfo(), QStringList({"3:4"}));
    EXPECT_EQ(value("SELECT SeatTime FROM TableInfo WHERE TableNo = 3").toString(), "18:30");

    // Order 3 소주 at 4500 and 2 김치찌개: amounts, line numbers, stock.
    auto first = AddOrderLine(gDBBasic, 3, test::ProductNow(gDBBasic, "000003"), 3, false);
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(first->seq, 1);
    ASSERT_EQ(AddOrderLine(gDBBasic, 3, test::ProductNow(gDBBasic, "000001"), 2, false)->seq, 2);
    EXPECT_EQ(sale(), QStringList({"3:000003:3:13500:1", "3:000001:2:16000:2"}));
    EXPECT_EQ(nowStock("000003"), 97);
    EXPECT_EQ(nowStock("000001"), 48);
    EXPECT_EQ(value("SELECT OrdTime||bPrint FROM Sale WHERE Seq = 1").toString(), "18:300");

    // Change 소주 to 5 and back: amount rescaled, stock moved by the difference.
    ASSERT_EQ(ChangeLineQuantity(gDBBasic, 3, 1, 5)->refusal, Refusal::None);
    EXPECT_EQ(sale().first(), "3:000003:5:22500:1");
    EXPECT_EQ(nowStock("000003"), 95);
    ASSERT_EQ(ChangeLineQuantity(gDBBasic, 3, 1, 3)->refusal, Refusal::None);
    EXPECT_EQ(sale().first(), "3:000003:3:13500:1");
    EXPECT_EQ(nowStock("000003"), 97);

    // Cancel 김치찌개: the line goes, its stock comes back.
    ASSERT_EQ(CancelOrderLine(gDBBasic, 3, 2)->refusal, Refusal::None);
    EXPECT_EQ(nowStock("000001"), 50);
    // A service line: free, still takes stock; a product named with 서비스 is charged as usual.
    addProduct("000004", "서비스안주", 3000, 20);
    ASSERT_EQ(AddOrderLine(gDBBasic, 3, test::ProductNow(gDBBasic, "000002"), 1, true)->seq, 2);
    ASSERT_EQ(AddOrderLine(gDBBasic, 3, test::ProductNow(gDBBasic, "000004"), 1, false)->seq, 3);
    EXPECT_EQ(sale(), QStringList({"3:000003:3:13500:1", "3:000002:1:0:2", "3:000004:1:3000:3"}));
    EXPECT_EQ(nowStock("000002"), 49);
    EXPECT_EQ(nowStock("000004"), 19);
    ASSERT_EQ(ChangeLineQuantity(gDBBasic, 3, 2, 2)->refusal, Refusal::None);  // still free
    EXPECT_EQ(sale()[1], "3:000002:2:0:2");
    EXPECT_EQ(nowStock("000002"), 48);

    // Staff for table 3.
    exec("INSERT INTO Maneage (Code, Name) VALUES (1, '민지'), (2, '서연')");
    ASSERT_TRUE(AssignStaff(gDBBasic, 3, 1).ok());
    ASSERT_TRUE(AssignStaff(gDBBasic, 3, 2).ok());
    EXPECT_EQ(servMan(), QStringList({"3:2"}));

    // Merge 3 into 7, a joined child of 9 (which holds 소주 already); 3's own child 4 follows.
    exec("INSERT INTO Hap (PCode, CCode) VALUES (9, 7), (3, 4)");
    addLine(9, "000003", 1, 4000, 1);  // ordered when 소주 cost 4000
    addLine(9, "000001", 1, 8000, 2);
    auto merged = MergeTable(gDBBasic, 3, 7, 20);
    ASSERT_TRUE(merged.ok());
    EXPECT_EQ(merged->refusal, Refusal::None);
    EXPECT_EQ(merged->target, 9);
    EXPECT_EQ(merged->movedChildren, std::vector<int>({4}));
    // Amounts summed as charged (4000 + 13500), nothing repriced; the others get fresh numbers.
    EXPECT_EQ(sale(), QStringList({"9:000003:4:17500:1", "9:000001:1:8000:2", "9:000002:2:0:3", "9:000004:1:3000:4"}));
    EXPECT_EQ(hap(), QStringList({"9<-3", "9<-4", "9<-7"}));
    EXPECT_EQ(tableInfo(), QStringList({"3:4"}));  // 3 keeps its seating and staff rows
    EXPECT_EQ(servMan(), QStringList({"3:2"}));
    EXPECT_EQ(nowStock("000003"), 97);  // a merge moves no stock

    // Move 9 to 12: lines, seating, staff and joins go along.
    ASSERT_TRUE(SeatTable(gDBBasic, 9, 6).ok());
    ASSERT_TRUE(AssignStaff(gDBBasic, 9, 1).ok());
    exec("INSERT INTO TableInfo (TableNo, CustomerNum, SeatTime) VALUES (12, 1, '17:00')");
    ASSERT_EQ(MoveTable(gDBBasic, 9, 12, 20)->refusal, Refusal::None);
    EXPECT_EQ(sale(), QStringList({"12:000003:4:17500:1", "12:000001:1:8000:2", "12:000002:2:0:3", "12:000004:1:3000:4"}));
    EXPECT_EQ(tableInfo(), QStringList({"3:4", "12:6"}));
    EXPECT_EQ(servMan(), QStringList({"3:2", "12:1"}));
    EXPECT_EQ(hap(), QStringList({"12<-3", "12<-4", "12<-7"}));

    // Clear 12: stock back for every line, rows gone, children released with their seating and
    // staff (the merged party of 3 left with 12's).
    auto cleared = ClearTable(gDBBasic, 12);
    ASSERT_TRUE(cleared.ok());
    EXPECT_EQ(cleared->releasedChildren, std::vector<int>({3, 4, 7}));
    EXPECT_TRUE(sale().isEmpty());
    EXPECT_TRUE(tableInfo().isEmpty());
    EXPECT_TRUE(servMan().isEmpty());
    EXPECT_TRUE(hap().isEmpty());
    EXPECT_EQ(nowStock("000003"), 101);  // 97 + 4 (one came from a line entered before)
    EXPECT_EQ(nowStock("000001"), 51);
    EXPECT_EQ(nowStock("000002"), 50);
    EXPECT_EQ(nowStock("000004"), 20);
    EXPECT_EQ(prompts.count(), 0u);  // the data layer never shows a box
}

// ------------------------------------------------------------------ refusals

TEST_F(TableData, OrderLineRefusalsWriteNothing) {
    addProduct("000005", "시가", QVariant(), 10);  // no price
    addProduct("000006", "한우세트", 1000000, 10);
    addLine(3, "000001", 1, 8000, 1);
    addLine(3, "000001", 1, 8000, 0);  // an old line without a number
    struct Case {
        const char* what;
        QString pcode;
        long long quant;
        bool service;
        Refusal refusal;
    } cases[] = {
        {"gone", "000099", 1, false, Refusal::NoProduct},
        {"no price", "000005", 1, false, Refusal::NoPrice},
        {"over the limit", "000006", 2148, false, Refusal::TooMuch},
        {"service over the limit", "000006", 2148, true, Refusal::TooMuch},
        {"zero service", "000001", 0, true, Refusal::NoQuantity},
        {"zero order", "000001", 0, false, Refusal::NoQuantity},
    };
    const QStringList before = sale();
    for (const Case& c : cases) {
        auto r = AddOrderLine(gDBBasic, 3, test::ProductNow(gDBBasic, c.pcode), c.quant, c.service);
        ASSERT_TRUE(r.ok()) << c.what;
        EXPECT_EQ(r->refusal, c.refusal) << c.what;
        EXPECT_FALSE(RefusalText(c.refusal, c.pcode).isEmpty());
    }
    EXPECT_EQ(sale(), before);
    EXPECT_EQ(nowStock("000006"), 10);
    EXPECT_EQ(RefusalText(Refusal::NoProduct, "000099"), "상품코드[000099]에 해당하는 자료를 찾을 수 없습니다.");
    EXPECT_EQ(AddOrderLine(gDBBasic, 3, test::ProductNow(gDBBasic, "000006"), 2147, false)->refusal, Refusal::None);  // 2,147,000,000 fits

    // Changes: the same limit, old lines and vanished lines.
    struct Change {
        int seq;
        long long quant;
        Refusal refusal;
    } changes[] = {
        {2, 2148, Refusal::TooMuch},
        {0, 2, Refusal::OldLine},
        {9, 2, Refusal::LineGone},
        {1, 0, Refusal::NoQuantity},
    };
    for (const Change& c : changes) EXPECT_EQ(ChangeLineQuantity(gDBBasic, 3, c.seq, c.quant)->refusal, c.refusal);
    EXPECT_EQ(CancelOrderLine(gDBBasic, 3, 0)->refusal, Refusal::OldLine);
    EXPECT_EQ(CancelOrderLine(gDBBasic, 3, 9)->refusal, Refusal::LineGone);
    EXPECT_EQ(value("SELECT count(*) FROM Sale WHERE Code = 3").toInt(), 3);
}

// A product deleted on another station leaves its lines on the table: they are still changed,
// cancelled and cleared, and only the products that remain get their stock back.
TEST_F(TableData, LinesOfADeletedProductChangeWithoutAStockMove) {
    struct Case {
        const char* what;
        std::function<bool()> act;  // went through without a refusal
        QStringList sale;
        double stock;  // of 000001, which still exists
    } cases[] = {
        {"change", [] { auto r = ChangeLineQuantity(gDBBasic, 3, 1, 3); return r.ok() && r->refusal == Refusal::None; },
         {"3:000007:3:27000:1", "3:000001:1:8000:2"}, 50},
        {"cancel", [] { auto r = CancelOrderLine(gDBBasic, 3, 1); return r.ok() && r->refusal == Refusal::None; },
         {"3:000001:1:8000:2"}, 50},
        {"clear", [] { auto r = ClearTable(gDBBasic, 3); return r.ok() && r->refusal == Refusal::None; }, {}, 51},
    };
    for (const Case& c : cases) {
        exec("DELETE FROM Sale");
        exec("UPDATE Product SET NowStock = 50 WHERE Code = '000001'");
        addProduct("000007", "계절메뉴", 9000, 10);
        addLine(3, "000007", 2, 18000, 1);
        addLine(3, "000001", 1, 8000, 2);
        exec("DELETE FROM Product WHERE Code = '000007'");
        EXPECT_TRUE(c.act()) << c.what;
        EXPECT_EQ(sale(), c.sale) << c.what;
        EXPECT_EQ(nowStock("000001"), c.stock) << c.what;
        EXPECT_EQ(value("SELECT count(*) FROM Product WHERE Code = '000007'").toInt(), 0) << c.what;
    }
}

// Seating, an order line and a join past the start of day's table count would put a party where
// the map shows no table: refused as merge and move refuse it.
TEST_F(TableData, TablesPastTheCountAreRefused) {
    ASSERT_EQ(value("SELECT TableNum FROM Init").toInt(), 20);
    struct Case {
        const char* what;
        std::function<Refusal()> act;
    } cases[] = {
        {"seat 21", [] { return SeatTable(gDBBasic, 21, 2)->refusal; }},
        {"order on 21", [] { return AddOrderLine(gDBBasic, 21, test::ProductNow(gDBBasic, "000001"), 1, false)->refusal; }},
        {"service on 21", [] { return AddOrderLine(gDBBasic, 21, test::ProductNow(gDBBasic, "000001"), 1, true)->refusal; }},
        {"join 3 and 21", [] { return JoinTables(gDBBasic, {3, 21})->refusal; }},
    };
    for (const Case& c : cases) EXPECT_EQ(c.act(), Refusal::NoSuchTable) << c.what;
    EXPECT_TRUE(sale().isEmpty());
    EXPECT_TRUE(tableInfo().isEmpty());
    EXPECT_TRUE(hap().isEmpty());
    EXPECT_EQ(nowStock("000001"), 50);
    // The last table of the count is served.
    EXPECT_EQ(SeatTable(gDBBasic, 20, 2)->refusal, Refusal::None);
    EXPECT_EQ(AddOrderLine(gDBBasic, 20, test::ProductNow(gDBBasic, "000001"), 1, false)->refusal, Refusal::None);
    EXPECT_EQ(JoinTables(gDBBasic, {3, 20})->refusal, Refusal::None);
}

TEST_F(TableData, AmountRescalesFromTheStoredAmount) {
    addLine(3, "000001", 3, 10000, 1);
    ASSERT_EQ(ChangeLineQuantity(gDBBasic, 3, 1, 2)->refusal, Refusal::None);
    EXPECT_EQ(value("SELECT Kum FROM Sale").toInt(), 6667);  // 10000 / 3 x 2
    ASSERT_EQ(ChangeLineQuantity(gDBBasic, 3, 1, 3)->refusal, Refusal::None);
    EXPECT_EQ(value("SELECT Kum FROM Sale").toInt(), 10000);  // 6667 / 2 x 3 = 10000.5, half to even
}

TEST_F(TableData, MergeAndMoveRefusals) {
    exec("INSERT INTO Hap (PCode, CCode) VALUES (9, 4)");
    addLine(5, "000001", 1, 8000, 1);
    addLine(6, "000002", 1, 0, 1);  // a free line only: still a used table
    struct Case {
        const char* what;
        bool merge;
        int n, t;
        Refusal refusal;
    } cases[] = {
        {"merge past the count", true, 5, 21, Refusal::NoSuchTable},
        {"merge into itself", true, 5, 5, Refusal::CannotMerge},
        {"merge a parent into its own child", true, 9, 4, Refusal::CannotMerge},
        {"merge a joined child", true, 4, 5, Refusal::CannotMerge},
        {"move past the count", false, 5, 21, Refusal::NoSuchTable},
        {"move onto itself", false, 5, 5, Refusal::SameTable},
        {"move onto a used table", false, 5, 6, Refusal::TableInUse},
        {"move onto a joined child", false, 5, 4, Refusal::TargetJoined},
        {"move a joined child", false, 4, 12, Refusal::SourceJoined},
    };
    const QStringList sales = sale(), haps = hap();
    for (const Case& c : cases) {
        const Refusal r = c.merge ? MergeTable(gDBBasic, c.n, c.t, 20)->refusal : MoveTable(gDBBasic, c.n, c.t, 20)->refusal;
        EXPECT_EQ(r, c.refusal) << c.what;
    }
    EXPECT_EQ(sale(), sales);
    EXPECT_EQ(hap(), haps);
}

TEST_F(TableData, MergeUpdatesExactlyOneTargetLine) {
    addLine(9, "000001", 1, 8000, 1);
    addLine(9, "000001", 2, 16000, 2);
    addLine(4, "000001", 1, 7500, 1);
    addLine(4, "000002", 1, 0, 1);  // an old duplicate number on the merged table
    ASSERT_EQ(MergeTable(gDBBasic, 4, 9, 20)->refusal, Refusal::None);
    EXPECT_EQ(sale(), QStringList({"9:000001:2:15500:1", "9:000001:2:16000:2", "9:000002:1:0:3"}));
    EXPECT_EQ(value("SELECT sum(Quant) FROM Sale").toInt(), 5);
}

namespace {
struct JoinOrMerge {
    const char* what;
    bool join;
};
constexpr JoinOrMerge kJoinOrMerge[] = {{"merge", false}, {"join", true}};

// Table child's lines onto parent's (a lower number), by a join or by a merge from child's board.
Refusal mergeOrJoin(bool join, int child, int parent) {
    if (join) {
        const auto r = JoinTables(gDBBasic, {child, parent});
        return r ? r->refusal : Refusal::NoSuchTable;
    }
    const auto r = MergeTable(gDBBasic, child, parent, 20);
    return r ? r->refusal : Refusal::NoSuchTable;
}
}  // namespace

// A free line never folds into a charged line of the same product (the close would book the free
// quantity as sold with no money for it), nor a charged one into a free one; lines of one kind sum.
TEST_F(TableData, MergeAndJoinKeepFreeAndChargedLinesApart) {
    for (const JoinOrMerge c : kJoinOrMerge) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM Sale");
        exec("DELETE FROM Hap");
        addLine(3, "000001", 2, 16000, 1);
        addLine(3, "000003", 1, 0, 2);
        addLine(8, "000001", 1, 0, 1);      // free, onto a charged line of 3
        addLine(8, "000003", 2, 9000, 2);   // charged, onto a free line of 3
        addLine(8, "000003", 1, 0, 3);      // free, onto the free line of 3
        addLine(8, "000001", 1, 8000, 4);   // charged, onto the charged line of 3
        ASSERT_EQ(mergeOrJoin(c.join, 8, 3), Refusal::None);
        EXPECT_EQ(sale(), QStringList({"3:000001:3:24000:1", "3:000003:2:0:2", "3:000001:1:0:3", "3:000003:2:9000:4"}));
    }
}

// A dish no ticket carried yet never folds into a printed line (it would never reach the kitchen),
// nor a printed one into a line on no ticket yet (it would be made twice); lines of one print state
// sum. The lines of either state reach the next ticket as they stand: the unprinted quantities of
// each product are those the two tables held.
TEST_F(TableData, MergeAndJoinKeepPrintedAndUnprintedLinesApart) {
    for (const JoinOrMerge c : kJoinOrMerge) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM Sale");
        exec("DELETE FROM Hap");
        addLine(7, "000001", 1, 8000, 1);   // printed at the parent
        addLine(7, "000002", 1, 7000, 2);   // on no ticket yet at the parent
        addLine(8, "000001", 1, 8000, 1);   // on no ticket yet, onto the printed line of 7
        addLine(8, "000002", 2, 14000, 2);  // printed, onto the unprinted line of 7
        addLine(8, "000001", 2, 16000, 3);  // printed, onto the printed line of 7
        addLine(8, "000002", 1, 7000, 4);   // on no ticket yet, onto the unprinted line of 7
        exec("UPDATE Sale SET bPrint = 1 WHERE (Code = 7 AND Seq = 1) OR (Code = 8 AND Seq IN (2, 3))");
        ASSERT_EQ(mergeOrJoin(c.join, 8, 7), Refusal::None);
        EXPECT_EQ(rows("SELECT Code||':'||PCode||':'||Quant||':'||Kum||':'||Seq||':'||bPrint FROM Sale ORDER BY Code, Seq"),
                  QStringList({"7:000001:3:24000:1:1", "7:000002:2:14000:2:0", "7:000001:1:8000:3:0",
                               "7:000002:2:14000:4:1"}));
    }
}

TEST_F(TableData, JoinMakesTheLowestTheParent) {
    addLine(7, "000001", 1, 8000, 1);
    addLine(3, "000001", 2, 16000, 1);
    addLine(12, "000003", 1, 0, 1);
    auto j = JoinTables(gDBBasic, {7, 3, 12});
    ASSERT_TRUE(j.ok());
    EXPECT_EQ(j->parent, 3);
    EXPECT_EQ(j->children, std::vector<int>({7, 12}));
    EXPECT_EQ(hap(), QStringList({"3<-7", "3<-12"}));
    EXPECT_EQ(sale(), QStringList({"3:000001:3:24000:1", "3:000003:1:0:2"}));

    EXPECT_EQ(JoinTables(gDBBasic, {5})->parent, 0);  // one table: nothing joined
    EXPECT_EQ(JoinTables(gDBBasic, {5, 12})->refusal, Refusal::AlreadyJoined);
    EXPECT_EQ(hap(), QStringList({"3<-7", "3<-12"}));
    EXPECT_EQ(CancelJoin(gDBBasic, 7, 12)->refusal, Refusal::LineGone);  // not joined to 12
    EXPECT_EQ(hap(), QStringList({"3<-7", "3<-12"}));
    EXPECT_EQ(CancelJoin(gDBBasic, 7, 3)->refusal, Refusal::None);
    EXPECT_EQ(hap(), QStringList({"3<-12"}));
}

// Join 4+5, staff on 5, 5 moved away from a board still open for it, then 4 paid or cleared: the
// move is refused, and the end of the party leaves nothing of either table's party behind.
TEST_F(TableData, AJoinedChildStaysWithItsPartyUntilThePartyEnds) {
    const struct {
        const char* what;
        std::function<bool()> end;
    } cases[] = {
        {"paid",
         [] {
             sql::Transaction tr(gDBBasic);
             return ReleaseJoinedTables(gDBBasic, 4).ok() && EndTableSale(gDBBasic, 4) && tr.commit();
         }},
        {"cleared", [] { return ClearTable(gDBBasic, 4).ok(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(SeatTable(gDBBasic, 5, 2).ok());
        ASSERT_EQ(JoinTables(gDBBasic, {4, 5})->refusal, Refusal::None);
        ASSERT_TRUE(AssignStaff(gDBBasic, 5, 7).ok());
        EXPECT_EQ(MoveTable(gDBBasic, 5, 16, 20)->refusal, Refusal::SourceJoined);
        EXPECT_EQ(RefusalText(Refusal::SourceJoined), "다른 테이블과 합석중인 테이블은 자리를 옮길 수 없습니다.");
        EXPECT_EQ(tableInfo(), QStringList({"5:2"}));
        EXPECT_EQ(servMan(), QStringList({"5:7"}));
        ASSERT_TRUE(c.end());
        EXPECT_TRUE(tableInfo().isEmpty());
        EXPECT_TRUE(servMan().isEmpty());
        EXPECT_TRUE(hap().isEmpty());
    }
}

// The board's guest count is stored for any table that holds a party: seated, with order lines,
// or the parent of a join; a table whose party has ended is refused and nothing is written.
TEST_F(TableData, GuestCountOfEveryLiveParty) {
    addLine(7, "000001", 1, 8000, 1);
    ASSERT_EQ(JoinTables(gDBBasic, {9, 10})->refusal, Refusal::None);
    ASSERT_TRUE(SeatTable(gDBBasic, 3, 2).ok());
    const struct {
        const char* what;
        int table;
        Refusal refusal;
        const char* stored;  // the table's TableInfo row after, "" for none
    } cases[] = {
        {"seated", 3, Refusal::None, "3:6"},
        {"order lines, no seating row", 7, Refusal::None, "7:6"},
        {"the parent of a join", 9, Refusal::None, "9:6"},
        {"a joined child", 10, Refusal::NotSeated, ""},
        {"a free table", 12, Refusal::NotSeated, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto done = SetGuestCount(gDBBasic, c.table, 6);
        ASSERT_TRUE(done.ok());
        EXPECT_EQ(done->refusal, c.refusal);
        EXPECT_EQ(value("SELECT TableNo||':'||CustomerNum FROM TableInfo WHERE TableNo = ?", {c.table}).toString(),
                  QString::fromUtf8(c.stored));
        auto facts = ReadBoardFacts(gDBBasic, c.table);
        ASSERT_TRUE(facts.ok());
        EXPECT_EQ(facts->guests, c.refusal == Refusal::None ? 6 : 0);
    }
    EXPECT_EQ(value("SELECT SeatTime FROM TableInfo WHERE TableNo = 9").toString(), "18:30");
}

// A board still open for a table that another station has joined to another one: an order, a
// service line or a clear there is refused and nothing is stored, so the group's bill holds every
// line of the party.
TEST_F(TableData, AJoinedChildTakesNoOrderAndIsNotClearedAlone) {
    sql::Database other;
    ASSERT_TRUE(other.open(appState().gDBBasicFile));
    ASSERT_TRUE(SeatTable(gDBBasic, 5, 2).ok());
    ASSERT_EQ(JoinTables(other, {4, 5})->refusal, Refusal::None);
    const struct {
        const char* what;
        std::function<Refusal()> act;
        Refusal refusal;
        const char* text;
    } cases[] = {
        {"order", [] { return AddOrderLine(gDBBasic, 5, test::ProductNow(gDBBasic, "000001"), 1, false)->refusal; }, Refusal::OrderOnJoined,
         "다른 테이블과 합석중인 테이블에는 주문할 수 없습니다."},
        {"service", [] { return AddOrderLine(gDBBasic, 5, test::ProductNow(gDBBasic, "000001"), 1, true)->refusal; }, Refusal::OrderOnJoined,
         "다른 테이블과 합석중인 테이블에는 주문할 수 없습니다."},
        {"clear", [] { return ClearTable(gDBBasic, 5)->refusal; }, Refusal::ClearJoined,
         "다른 테이블과 합석중인 테이블은 자리를 비울 수 없습니다."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.act(), c.refusal);
        EXPECT_EQ(RefusalText(c.refusal), QString::fromUtf8(c.text));
        EXPECT_TRUE(sale().isEmpty());
        EXPECT_EQ(tableInfo(), QStringList({"5:2"}));
        EXPECT_EQ(hap(), QStringList({"4<-5"}));
        EXPECT_EQ(nowStock("000001"), 50);
    }
    // The group orders on its parent and pays it all there.
    ASSERT_EQ(AddOrderLine(other, 4, test::ProductNow(other, "000002"), 1, false)->refusal, Refusal::None);
    auto due = ReadOpenLines(other, 4);
    ASSERT_TRUE(due.ok());
    EXPECT_EQ(due->total, Currency::fromWhole(7000));
}

// Staff picked on a board whose party has ended elsewhere is refused, as the guest count is: no
// row is left to greet the next party at that table.
TEST_F(TableData, StaffNeedsALiveParty) {
    sql::Database other;
    ASSERT_TRUE(other.open(appState().gDBBasicFile));
    exec("INSERT INTO Maneage (Code, Name) VALUES (1, '김철수')");
    auto pay = [&other](int table) {
        sql::Transaction tr(other);
        ASSERT_TRUE(ReleaseJoinedTables(other, table).ok());
        ASSERT_TRUE(EndTableSale(other, table));
        ASSERT_TRUE(tr.commit());
    };
    const struct {
        const char* what;
        int table;
        std::function<void()> before;  // what the stations did before the staff was picked
        Refusal refusal;
    } cases[] = {
        {"seated", 3, [] { ASSERT_TRUE(SeatTable(gDBBasic, 3, 2).ok()); }, Refusal::None},
        {"order lines, no seating row", 7, [this] { addLine(7, "000001", 1, 8000, 1); }, Refusal::None},
        {"the parent of a join", 9, [] { ASSERT_EQ(JoinTables(gDBBasic, {9, 10})->refusal, Refusal::None); },
         Refusal::None},
        {"a free table", 12, [] {}, Refusal::NotSeated},
        {"cleared at another station", 8,
         [&other] {
             ASSERT_TRUE(SeatTable(gDBBasic, 8, 2).ok());
             ASSERT_TRUE(ClearTable(other, 8).ok());
         },
         Refusal::NotSeated},
        {"paid at another station", 14,
         [&] {
             ASSERT_TRUE(SeatTable(gDBBasic, 14, 2).ok());
             addLine(14, "000001", 1, 8000, 1);
             pay(14);
         },
         Refusal::NotSeated},
        {"a child released by its parent's payment", 16,
         [&] {
             ASSERT_TRUE(SeatTable(gDBBasic, 16, 3).ok());
             ASSERT_EQ(JoinTables(other, {15, 16})->refusal, Refusal::None);
             pay(15);
         },
         Refusal::NotSeated},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        auto done = AssignStaff(gDBBasic, c.table, 1);
        ASSERT_TRUE(done.ok());
        EXPECT_EQ(done->refusal, c.refusal);
        EXPECT_EQ(value("SELECT count(*) FROM ServMan WHERE TCode = ?", {c.table}).toInt(),
                  c.refusal == Refusal::None ? 1 : 0);
        if (c.refusal == Refusal::None) continue;
        // The next party there meets no staff of the one before.
        ASSERT_TRUE(SeatTable(other, c.table, 4).ok());
        auto facts = ReadBoardFacts(other, c.table);
        ASSERT_TRUE(facts.ok());
        EXPECT_FALSE(facts->staffCode.has_value());
        EXPECT_EQ(facts->staffName, "");
    }
}

// A guest count below 0 is refused at the seating and at the board's box, and nothing is stored.
TEST_F(TableData, GuestCountBelowZeroIsRefused) {
    ASSERT_TRUE(SeatTable(gDBBasic, 3, 2).ok());
    const struct {
        const char* what;
        std::function<Refusal()> act;
    } cases[] = {
        {"guest count", [] { return SetGuestCount(gDBBasic, 3, -1)->refusal; }},
        {"seating a seated table", [] { return SeatTable(gDBBasic, 3, -1)->refusal; }},
        {"seating a free table", [] { return SeatTable(gDBBasic, 4, -5)->refusal; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.act(), Refusal::NegativeGuests);
        EXPECT_EQ(tableInfo(), QStringList({"3:2"}));
    }
    EXPECT_EQ(RefusalText(Refusal::NegativeGuests), "손님수는 0명 이상으로 입력하여 주세요.");
    EXPECT_EQ(SetGuestCount(gDBBasic, 3, 0)->refusal, Refusal::None);  // no guests yet is a count
}

TEST_F(TableData, GuestCountNeedsASeatedTable) {
    EXPECT_EQ(SetGuestCount(gDBBasic, 3, 5)->refusal, Refusal::NotSeated);
    EXPECT_TRUE(tableInfo().isEmpty());
    ASSERT_TRUE(SeatTable(gDBBasic, 3, 0).ok());
    ASSERT_TRUE(SeatTable(gDBBasic, 3, 2).ok());  // seating again overwrites
    EXPECT_EQ(SetGuestCount(gDBBasic, 3, 5)->refusal, Refusal::None);
    EXPECT_EQ(tableInfo(), QStringList({"3:5"}));
    auto facts = ReadBoardFacts(gDBBasic, 3);
    ASSERT_TRUE(facts.ok());
    EXPECT_EQ(facts->guests, 5);
    EXPECT_FALSE(facts->staffCode.has_value());
}

// ------------------------------------------------------------------ order staff

TEST_F(TableData, StaffCodesAreNeverReused) {
    exec("INSERT INTO Maneage (Code, Name) VALUES (1, '민지'), (2, '서연'), (5, '지훈')");
    exec("INSERT INTO ServMan (TCode, MCode) VALUES (3, 7)");  // someone deleted, still on a table
    auto added = AddStaff(gDBBasic, "하늘");
    ASSERT_TRUE(added.ok());
    EXPECT_EQ(added->code, 8);
    ASSERT_TRUE(DeleteStaff(gDBBasic, 8).ok());
    EXPECT_EQ(AddStaff(gDBBasic, "도윤")->code, 8);  // 8 is referenced nowhere any more
    EXPECT_EQ(AddStaff(gDBBasic, "가나다라마바사아자차카")->refusal, Refusal::NameTooLong);
    EXPECT_EQ(AddStaff(gDBBasic, "   ")->refusal, Refusal::EmptyName);
    EXPECT_EQ(AddStaff(gDBBasic, "가나다라마바사아자차")->refusal, Refusal::None);  // ten fit
    EXPECT_EQ(GetStaffName(gDBBasic, 5), "지훈");
    EXPECT_EQ(GetStaffName(gDBBasic, 7), "");
}

TEST_F(TableData, StaffSearchByNameOrCode) {
    exec("INSERT INTO Maneage (Code, Name) VALUES (2, '민지'), (12, '서연'), (20, '민%호'), (3, '하늘')");
    auto names = [&](const QString& text) {
        QStringList out;
        auto r = SearchStaff(gDBBasic, text);
        EXPECT_TRUE(r.ok());
        for (const auto& s : *r) out << s.name;
        return out;
    };
    EXPECT_EQ(names(""), QStringList({"민%호", "민지", "서연", "하늘"}));
    EXPECT_EQ(names("2"), QStringList({"민%호", "민지", "서연"}));
    EXPECT_EQ(names("민"), QStringList({"민%호", "민지"}));
    EXPECT_EQ(names("민%"), QStringList({"민%호"}));  // a typed % is a character
    EXPECT_EQ(names("'하'늘"), QStringList({"하늘"}));
}

// ------------------------------------------------------------------ locks and failures

TEST_F(TableData, LockedDatabaseFailsWithoutWritingOrShowingABox) {
    addLine(3, "000001", 1, 8000, 1);
    sqlite3_busy_timeout(gDBBasic.raw(), 50);
    sql::Database other;
    ASSERT_TRUE(other.open(appState().gDBBasicFile));
    ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
    {
        test::LockProbe probe(appState().gDBBasicFile);
        auto add = AddOrderLine(gDBBasic, 3, test::ProductNow(gDBBasic, "000001"), 1, false);
        ASSERT_FALSE(add.ok());
        EXPECT_EQ(add.failure().kind, DbErrorKind::Busy);
        EXPECT_FALSE(MergeTable(gDBBasic, 3, 5, 20).ok());
        EXPECT_FALSE(ClearTable(gDBBasic, 3).ok());
        EXPECT_TRUE(probe.boxes.isEmpty());
    }
    ASSERT_TRUE(other.exec("ROLLBACK"));
    EXPECT_EQ(sale(), QStringList({"3:000001:1:8000:1"}));
    EXPECT_EQ(nowStock("000001"), 50);

    exec("DROP TABLE Hap");
    auto map = ReadTableMap(gDBBasic, 20);
    ASSERT_FALSE(map.ok());
    EXPECT_EQ(map.failure().kind, DbErrorKind::NoSuchTable);
}

// A line and its stock move land together or not at all.
TEST_F(TableData, FailedStockMoveTakesTheLineBack) {
    addLine(3, "000001", 2, 16000, 1);
    exec("CREATE TRIGGER NoStock BEFORE UPDATE OF NowStock ON Product BEGIN SELECT RAISE(ABORT, 'stock locked'); END");
    const QStringList before = sale();
    EXPECT_FALSE(AddOrderLine(gDBBasic, 3, test::ProductNow(gDBBasic, "000001"), 1, false).ok());
    EXPECT_FALSE(ChangeLineQuantity(gDBBasic, 3, 1, 5).ok());
    EXPECT_FALSE(CancelOrderLine(gDBBasic, 3, 1).ok());
    EXPECT_FALSE(ClearTable(gDBBasic, 3).ok());
    EXPECT_EQ(sale(), before);
    EXPECT_EQ(nowStock("000001"), 50);
}

// The close of a sale and the day close call these inside their own transaction: a rollback there
// must take the rows back, a commit removes exactly what each names.
TEST_F(TableData, EndingASaleOrADayLandsWithTheCallersTransaction) {
    struct Case {
        const char* what;
        std::function<VoidOutcome()> call;
        QStringList sale, tableInfo, servMan, hap;  // after the commit
    } cases[] = {
        {"EndTableSale", [] { return EndTableSale(gDBBasic, 3); }, {"4:000002:1:7000:1"}, {"4:2"}, {"4:2"}, {"8<-9"}},
        // Every party ends with the day: seating, order staff and joins (lines block the close itself).
        {"EndAllParties", [] { return EndAllParties(gDBBasic); },
         {"3:000001:2:16000:1", "3:000003:1:0:2", "4:000002:1:7000:1"}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM Sale");
        exec("DELETE FROM TableInfo");
        exec("DELETE FROM ServMan");
        exec("DELETE FROM Hap");
        addLine(3, "000001", 2, 16000, 1);
        addLine(3, "000003", 1, 0, 2);  // a free line goes with the others
        addLine(4, "000002", 1, 7000, 1);
        exec("INSERT INTO TableInfo (TableNo, CustomerNum) VALUES (3, 4), (4, 2)");
        exec("INSERT INTO ServMan (TCode, MCode) VALUES (3, 1), (4, 2)");
        exec("INSERT INTO Hap (PCode, CCode) VALUES (8, 9)");
        const QStringList sale0 = sale(), info0 = tableInfo(), staff0 = servMan(), hap0 = hap();
        {
            sql::Transaction tr(gDBBasic);
            ASSERT_TRUE(tr.active());
            ASSERT_TRUE(c.call());
        }  // rolled back
        EXPECT_EQ(sale(), sale0);
        EXPECT_EQ(tableInfo(), info0);
        EXPECT_EQ(servMan(), staff0);
        EXPECT_EQ(hap(), hap0);
        {
            sql::Transaction tr(gDBBasic);
            ASSERT_TRUE(c.call());
            ASSERT_TRUE(tr.commit());
        }
        EXPECT_EQ(sale(), c.sale);
        EXPECT_EQ(tableInfo(), c.tableInfo);
        EXPECT_EQ(servMan(), c.servMan);
        EXPECT_EQ(hap(), c.hap);
        EXPECT_EQ(nowStock("000001"), 50);  // stock moved when the lines were ordered, not here
    }
}

// An order line's row key is its own for good: whatever deletes the newest lines (a payment, a
// clear, a cancel, a fold by a join or a merge), the next line ordered, at that table or another,
// takes a key above every key given before. A ticket, a board or a payment that read a line
// therefore never finds the next guest's dish under its key.
TEST_F(TableData, AnOrderLinesKeyIsNeverGivenAgain) {
    const auto order = [](int table, const char* pcode) {
        const auto added = AddOrderLine(gDBBasic, table, test::ProductNow(gDBBasic, QString::fromUtf8(pcode)), 1, false);
        ASSERT_TRUE(added && added->refusal == Refusal::None);
    };
    const struct {
        const char* what;
        std::function<void()> freeTheNewest;
        int orderedAt;  // the table whose party goes on (a joined child takes no order)
    } cases[] = {
        {"the sale closed",
         [] {
             sql::Transaction tr(gDBBasic);
             ASSERT_TRUE(EndTableSale(gDBBasic, 6));
             ASSERT_TRUE(tr.commit());
         },
         6},
        {"the table cleared", [] { ASSERT_EQ(ClearTable(gDBBasic, 6)->refusal, Refusal::None); }, 6},
        {"the newest line cancelled", [] { ASSERT_EQ(CancelOrderLine(gDBBasic, 6, 1)->refusal, Refusal::None); }, 6},
        {"folded into the parent's line by a join",
         [] { ASSERT_EQ(JoinTables(gDBBasic, {5, 6})->refusal, Refusal::None); }, 5},
        {"folded into the target's line by a merge",
         [] { ASSERT_EQ(MergeTable(gDBBasic, 6, 5, 20)->refusal, Refusal::None); }, 5},
        {"every line deleted by another program", [this] { exec("DELETE FROM Sale"); }, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM Sale");
        exec("DELETE FROM Hap");
        order(5, "000001");
        order(6, "000001");  // the newest key
        const long long given = value("SELECT max(rowid) FROM Sale").toLongLong();
        c.freeTheNewest();
        ASSERT_LT(value("SELECT ifnull(max(rowid), 0) FROM Sale").toLongLong(), given);
        order(c.orderedAt, "000001");
        order(7, "000001");
        // The two new lines, by their keys above the highest given before.
        EXPECT_EQ(test::Rows(gDBBasic, "SELECT Code, rowid - ?1 FROM Sale WHERE rowid > ?1 ORDER BY rowid", {given}),
                  (QStringList{QString::number(c.orderedAt) + "|1", "7|2"}));
    }
    // A line another program stored above the keeper's figure is passed over too.
    exec("INSERT INTO Sale (rowid, Code, PCode, Quant, Kum, Seq, OrdTime, bPrint) VALUES (900, 8, '000001', 1, 8000, 1, '18:00', 0)");
    order(8, "000001");
    EXPECT_EQ(value("SELECT max(rowid) FROM Sale WHERE Code = 8 AND Seq = 2").toLongLong(), 901);
    // A keeper whose row another program deleted starts again above every stored key.
    exec("DELETE FROM SaleKey");
    order(8, "000001");
    EXPECT_EQ(value("SELECT max(rowid) FROM Sale WHERE Code = 8 AND Seq = 3").toLongLong(), 902);
    EXPECT_EQ(rows("SELECT LastKey FROM SaleKey"), QStringList{"902"});
}

// Sale's keys are 64-bit, and so is their keeper: a line another program stored past 2^31 (or a
// second keeper row it added) is passed over, before and after a restart; only at the largest key
// there is is an order refused, in a sentence, with nothing stored (the engine's next figure there
// would be a real, no key).
TEST_F(TableData, AnOrderLinesKeyFitsItsKeeperAtAnySize) {
    const struct {
        const char* what;
        const char* stored;            // what another program stored before the order
        std::optional<long long> key;  // the new line's key; none: refused
        const char* keeper;            // the keeper's rows after the order
    } cases[] = {
        {"a line at 3,000,000,000", "INSERT INTO Sale (rowid, Code, PCode, Quant, Kum, Seq) VALUES (3000000000, 9, '000002', 1, 7000, 1)",
         3000000001, "3000000001"},
        {"a keeper at 2^31", "UPDATE SaleKey SET LastKey = 2147483648", 2147483649, "2147483649"},
        {"a second keeper row above the first", "INSERT INTO SaleKey (LastKey) VALUES (5000000000)", 5000000001,
         "5000000001"},
        {"a second keeper row below the first", "UPDATE SaleKey SET LastKey = 40; INSERT INTO SaleKey (LastKey) VALUES (7)", 41,
         "41"},
        {"a keeper one below the largest key", "UPDATE SaleKey SET LastKey = 9223372036854775806", 9223372036854775807,
         "9223372036854775807"},
        {"a keeper at the largest key", "UPDATE SaleKey SET LastKey = 9223372036854775807", std::nullopt,
         "9223372036854775807"},
        {"a line at the largest key",
         "INSERT INTO Sale (rowid, Code, PCode, Quant, Kum, Seq) VALUES (9223372036854775807, 9, '000002', 1, 7000, 1)",
         std::nullopt, "0"},
        {"a line at the largest key and no keeper row",
         "DELETE FROM SaleKey; INSERT INTO Sale (rowid, Code, PCode, Quant, Kum, Seq) VALUES (9223372036854775807, 9, "
         "'000002', 1, 7000, 1)",
         std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM Sale");
        exec("DELETE FROM SaleKey");
        exec("INSERT INTO SaleKey (LastKey) VALUES (0)");
        ASSERT_TRUE(gDBBasic.execScript(QString::fromUtf8(c.stored)));
        const QStringList before = rows("SELECT rowid||':'||Code||':'||Seq FROM Sale ORDER BY rowid");
        const double stock = nowStock("000001");
        const auto added = AddOrderLine(gDBBasic, 3, test::ProductNow(gDBBasic, "000001"), 1, false);
        ASSERT_TRUE(added.ok());
        if (c.key) {
            EXPECT_EQ(added->refusal, Refusal::None);
            EXPECT_EQ(value("SELECT rowid FROM Sale WHERE Code = 3").toLongLong(), *c.key);
        } else {
            EXPECT_EQ(added->refusal, Refusal::NoOrderKey);
            EXPECT_EQ(RefusalText(added->refusal), "주문 번호를 더 이상 만들 수 없습니다. 관리자에게 문의하세요.");
            EXPECT_EQ(rows("SELECT rowid||':'||Code||':'||Seq FROM Sale ORDER BY rowid"), before);
            EXPECT_EQ(nowStock("000001"), stock);
        }
        EXPECT_EQ(rows("SELECT LastKey FROM SaleKey").join(' '), QString::fromUtf8(c.keeper));
    }

    // After a restart (the start-up steps run again) the next key is still one above.
    exec("DELETE FROM Sale");
    exec("DELETE FROM SaleKey");
    exec("INSERT INTO SaleKey (LastKey) VALUES (0)");
    exec("INSERT INTO Sale (rowid, Code, PCode, Quant, Kum, Seq) VALUES (3000000000, 9, '000002', 1, 7000, 1)");
    for (long long expected : {3000000001LL, 3000000002LL}) {
        gDBBasic.close();
        ASSERT_TRUE(OpenDB(gDBBasic, appState().gDBBasicFile));
        sql::Database credit;
        ASSERT_TRUE(credit.open(appState().gDBCreditFile));
        ASSERT_TRUE(RunSchemaSteps(gDBBasic, credit).ok());
        const auto added = AddOrderLine(gDBBasic, 3, test::ProductNow(gDBBasic, "000001"), 1, false);
        ASSERT_TRUE(added && added->refusal == Refusal::None);
        EXPECT_EQ(value("SELECT max(rowid) FROM Sale WHERE Code = 3").toLongLong(), expected);
    }
}

// Line numbers are Long in the stored layout and int on every board: after a number another program
// stored at the largest one, a line that would need the next is refused in a sentence and nothing is
// stored (it would otherwise be numbered negative, which no board changes or cancels). A line that
// needs no new number (one folded into a line of the same product) is taken.
TEST_F(TableData, ALineNumberPastTheLargestIsRefused) {
    const QString full = "주문 순번을 더 이상 만들 수 없는 테이블입니다. 계산을 마친 뒤 다시 하세요.";
    const struct {
        const char* what;
        int topSeq;          // the highest line number of table 3
        const char* moved;   // products of table 8's lines (merged or joined onto 3); "" for an order at 3
        Refusal refusal;
    } cases[] = {
        {"an order after the largest number", 2147483647, "", Refusal::NoLineNumber},
        {"an order taking the largest number", 2147483646, "", Refusal::None},
        {"a line moved after the largest number", 2147483647, "000002", Refusal::NoLineNumber},
        {"a line folded into the line of the largest number", 2147483647, "000001", Refusal::None},
        {"the second of two lines moved past the largest number", 2147483646, "000002 000003", Refusal::NoLineNumber},
    };
    for (const auto& c : cases) {
        for (const JoinOrMerge how : kJoinOrMerge) {
            const QString moved = QString::fromUtf8(c.moved);
            if (moved.isEmpty() && how.join) continue;
            SCOPED_TRACE(std::string(c.what) + (moved.isEmpty() ? "" : std::string(" by ") + how.what));
            exec("DELETE FROM Sale");
            exec("DELETE FROM Hap");
            addLine(3, "000001", 1, 8000, c.topSeq);
            int n = 0;
            for (const QString& p : moved.split(' ', Qt::SkipEmptyParts)) addLine(8, p, 1, 7000, ++n);
            const QStringList before = sale(), haps = hap();
            const QString keeper = rows("SELECT LastKey FROM SaleKey").join(' ');
            const Refusal r = moved.isEmpty() ? AddOrderLine(gDBBasic, 3, test::ProductNow(gDBBasic, "000002"), 1, false)->refusal
                                              : mergeOrJoin(how.join, 8, 3);
            EXPECT_EQ(r, c.refusal);
            if (c.refusal != Refusal::None) {
                EXPECT_EQ(RefusalText(r), full);
                EXPECT_EQ(sale(), before);
                EXPECT_EQ(hap(), haps);
                EXPECT_EQ(rows("SELECT LastKey FROM SaleKey").join(' '), keeper);
                continue;
            }
            // Every line of table 3 keeps a number a board acts on: the last one is changed, then cancelled.
            EXPECT_EQ(value("SELECT count(*) FROM Sale WHERE Seq < 1").toInt(), 0);
            const int last = value("SELECT max(Seq) FROM Sale WHERE Code = 3").toInt();
            EXPECT_EQ(last, 2147483647);
            EXPECT_EQ(ChangeLineQuantity(gDBBasic, 3, last, 3)->refusal, Refusal::None);
            EXPECT_EQ(value("SELECT Quant FROM Sale WHERE Code = 3 AND Seq = ?", {last}).toInt(), 3);
            EXPECT_EQ(CancelOrderLine(gDBBasic, 3, last)->refusal, Refusal::None);
            EXPECT_EQ(value("SELECT count(*) FROM Sale WHERE Code = 3 AND Seq = ?", {last}).toInt(), 0);
        }
    }
}
