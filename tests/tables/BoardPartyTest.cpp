// A board's writes act only on the party it loaded (PartyShown, read with ReadBoard): another
// station, a second connection on the same files, renumbers a line, pays, clears, moves, closes
// the day or seats a new party, and every write the open board then asks for is refused with
// nothing stored. Also the rule by which a party stands, case by case.
#include "tables/TableService.h"

#include <functional>

#include "TablesFixture.h"
#include "common/AppState.h"
#include "support/PickedNow.h"

using namespace pel;
using namespace pel::tables;

namespace {

class BoardParty : public test::TablesDb {
protected:
    void SetUp() override {
        TablesDb::SetUp();
        if (HasFatalFailure()) return;
        addProduct("000004", "공기밥", 1000, 100);
        exec("INSERT INTO Maneage (Code, Name) VALUES (1, '김철수'), (2, '박지영')");
        ASSERT_TRUE(other.open(appState().gDBBasicFile));
    }
    void TearDown() override {
        other.close();
        TablesDb::TearDown();
    }
    // Every case starts from no party anywhere and the opening stock.
    void startOver() {
        for (const char* q : {"DELETE FROM Sale", "DELETE FROM TableInfo", "DELETE FROM ServMan", "DELETE FROM Hap",
                              "UPDATE Product SET NowStock = BaseStock"})
            exec(q);
    }
    // The other station seats a party, gives it its staff and orders its lines (product code,
    // quantity), in order.
    void seatElsewhere(int table, long long guests, std::initializer_list<std::pair<const char*, int>> lines) {
        ASSERT_EQ(SeatTable(other, table, guests)->refusal, Refusal::None);
        ASSERT_EQ(AssignStaff(other, table, 1)->refusal, Refusal::None);
        orderElsewhere(table, lines);
    }
    void orderElsewhere(int table, std::initializer_list<std::pair<const char*, int>> lines) {
        for (const auto& [pcode, quant] : lines)
            ASSERT_EQ(AddOrderLine(other, table, test::ProductNow(other, pcode), quant, false)->refusal, Refusal::None);
    }
    void payElsewhere(int table) {
        sql::Transaction tr(other);
        ASSERT_TRUE(ReleaseJoinedTables(other, table).ok());
        ASSERT_TRUE(EndTableSale(other, table));
        ASSERT_TRUE(tr.commit());
    }
    // What this station's board loaded.
    PartyShown boardOf(int table) {
        const auto read = ReadBoard(gDBBasic, table, false);
        EXPECT_TRUE(read.ok());
        return read ? read->party : PartyShown{};
    }
    // Everything a board's write may touch.
    QStringList everything() {
        return sale() + rows("SELECT Code||':'||Seq||':'||bPrint||':'||OrdTime FROM Sale ORDER BY Code, Seq") +
               rows("SELECT TableNo||':'||CustomerNum||':'||SeatTime FROM TableInfo ORDER BY TableNo") + servMan() +
               hap() + rows("SELECT Code||':'||NowStock FROM Product ORDER BY Code");
    }

    sql::Database other;  // the other station
};

using Write = std::function<Refusal(int table, int seq, const PartyShown&)>;
struct NamedWrite {
    const char* what;
    Write write;
};

}  // namespace

// Line numbers come back: a cancelled last line's number goes to the next order, a merge re-keys
// the merged lines with the next numbers, and a new party starts again at 1. A quantity change, a
// cancel or a print mark of the line the board listed is refused once that number holds another
// line, and nothing moves (lines, stock, marks); a line still as listed in the same party is
// changed as before.
TEST_F(BoardParty, ALineActionNeedsTheLineAsListed) {
    const NamedWrite actions[] = {
        {"quantity", [](int t, int seq, const PartyShown& p) { return ChangeLineQuantity(gDBBasic, t, seq, 4, &p)->refusal; }},
        {"cancel", [](int t, int seq, const PartyShown& p) { return CancelOrderLine(gDBBasic, t, seq, &p)->refusal; }},
        {"print mark", [](int t, int seq, const PartyShown& p) { return SetLinePrinted(gDBBasic, t, seq, true, &p)->refusal; }},
    };
    const struct {
        const char* what;
        int table;
        std::function<void()> party;      // what the board loads
        std::function<void()> elsewhere;  // what the other station does after
        int seq;                          // the listed line acted on
        int standingSeq;                  // a line still as listed (0: none)
    } cases[] = {
        {"a cancelled last line's number ordered again", 8,
         [this] { seatElsewhere(8, 2, {{"000001", 1}, {"000003", 1}}); },
         [this] {
             ASSERT_EQ(CancelOrderLine(other, 8, 2)->refusal, Refusal::None);
             orderElsewhere(8, {{"000002", 2}});  // line 2 again
         },
         2, 1},
        {"a merge re-keys another table's line onto the number", 8,
         [this] {
             seatElsewhere(8, 2, {{"000001", 1}, {"000003", 1}});
             seatElsewhere(9, 2, {{"000004", 2}});
         },
         [this] {
             ASSERT_EQ(CancelOrderLine(other, 8, 2)->refusal, Refusal::None);
             ASSERT_EQ(MergeTable(other, 9, 8, 20)->refusal, Refusal::None);  // 공기밥 becomes line 2
         },
         2, 1},
        {"paid, and a new party ordered", 5,
         [this] { seatElsewhere(5, 4, {{"000001", 2}, {"000003", 1}, {"000004", 2}}); },
         [this] {
             payElsewhere(5);
             seatElsewhere(5, 3, {{"000002", 1}, {"000003", 3}});
         },
         1, 0},
        {"paid, and a new party ordered the same product under the number", 5,
         [this] { seatElsewhere(5, 4, {{"000001", 2}, {"000003", 1}, {"000004", 2}}); },
         [this] {
             payElsewhere(5);
             seatElsewhere(5, 3, {{"000002", 1}, {"000003", 3}});
         },
         2, 0},
    };
    for (const auto& c : cases) {
        for (const NamedWrite& a : actions) {
            SCOPED_TRACE(std::string(c.what) + " / " + a.what);
            startOver();
            c.party();
            const PartyShown shown = boardOf(c.table);
            c.elsewhere();
            const QStringList before = everything();
            EXPECT_EQ(a.write(c.table, c.seq, shown), Refusal::LineGone);
            EXPECT_EQ(everything(), before);
            if (c.standingSeq) {
                EXPECT_EQ(a.write(c.table, c.standingSeq, shown), Refusal::None);
                EXPECT_NE(everything(), before);
            }
        }
    }
    // The new party's bill stays what it ordered.
    EXPECT_EQ(ReadOpenLines(gDBBasic, 5)->total, Currency::fromWhole(20500));
}

// After the party the board loaded ended elsewhere, or another took its place, every party action
// of that board is refused and stores nothing: an order or a service line (which would start a
// party billed to the next guests), the guest count, the staff, a clear, a move and a merge.
TEST_F(BoardParty, APartyActionNeedsThePartyAsLoaded) {
    const NamedWrite actions[] = {
        {"order", [](int t, int, const PartyShown& p) { return AddOrderLine(gDBBasic, t, test::ProductNow(gDBBasic, "000002"), 1, false, &p)->refusal; }},
        {"service", [](int t, int, const PartyShown& p) { return AddOrderLine(gDBBasic, t, test::ProductNow(gDBBasic, "000004"), 1, true, &p)->refusal; }},
        {"guest count", [](int t, int, const PartyShown& p) { return SetGuestCount(gDBBasic, t, 6, &p)->refusal; }},
        {"staff", [](int t, int, const PartyShown& p) { return AssignStaff(gDBBasic, t, 2, &p)->refusal; }},
        {"clear", [](int t, int, const PartyShown& p) { return ClearTable(gDBBasic, t, &p)->refusal; }},
        {"move", [](int t, int, const PartyShown& p) { return MoveTable(gDBBasic, t, 15, 20, &p)->refusal; }},
        {"merge", [](int t, int, const PartyShown& p) { return MergeTable(gDBBasic, t, 16, 20, &p)->refusal; }},
    };
    const struct {
        const char* what;
        std::function<void()> party;
        std::function<void()> elsewhere;
    } cases[] = {
        {"paid", [this] { seatElsewhere(5, 4, {{"000001", 2}, {"000003", 1}}); }, [this] { payElsewhere(5); }},
        {"paid, and a new party ordered",
         [this] { seatElsewhere(5, 4, {{"000001", 2}, {"000003", 1}}); },
         [this] {
             payElsewhere(5);
             seatElsewhere(5, 3, {{"000002", 1}, {"000003", 3}});
         }},
        {"cleared, and a new party seated", [this] { seatElsewhere(5, 4, {}); },
         [this] {
             ASSERT_EQ(ClearTable(other, 5)->refusal, Refusal::None);
             seatElsewhere(5, 6, {});
         }},
        {"moved away", [this] { seatElsewhere(5, 4, {{"000001", 2}}); },
         [this] { ASSERT_EQ(MoveTable(other, 5, 12, 20)->refusal, Refusal::None); }},
        {"closed with the day", [this] { seatElsewhere(5, 4, {}); },
         [this] {
             sql::Transaction tr(other);
             ASSERT_TRUE(EndAllParties(other));
             ASSERT_TRUE(tr.commit());
         }},
        {"a free table seated and ordered elsewhere", [] {}, [this] { seatElsewhere(5, 2, {{"000001", 1}}); }},
    };
    for (const auto& c : cases) {
        for (const NamedWrite& a : actions) {
            SCOPED_TRACE(std::string(c.what) + " / " + a.what);
            startOver();
            c.party();
            const PartyShown shown = boardOf(5);
            c.elsewhere();
            const QStringList before = everything();
            EXPECT_EQ(a.write(5, 0, shown), Refusal::LineGone);
            EXPECT_EQ(everything(), before);
        }
    }
}

// The rule by which the party a board loaded still stands on its table, and whether the table
// then holds just the lines the board listed, each as listed (what a payment takes).
TEST_F(BoardParty, WhatAPartyIsToldBy) {
    const struct {
        const char* what;
        std::function<void()> party;
        std::function<void()> elsewhere;
        bool stands;
        bool asListed;
    } cases[] = {
        {"nothing changed", [this] { seatElsewhere(5, 4, {{"000001", 2}, {"000003", 1}}); }, [] {}, true, true},
        {"a line ordered", [this] { seatElsewhere(5, 4, {{"000001", 2}}); }, [this] { orderElsewhere(5, {{"000002", 1}}); },
         true, false},
        {"a quantity changed, another line as listed", [this] { seatElsewhere(5, 4, {{"000001", 2}, {"000003", 1}}); },
         [this] { ASSERT_EQ(ChangeLineQuantity(other, 5, 2, 3)->refusal, Refusal::None); }, true, false},
        {"a line cancelled, another as listed", [this] { seatElsewhere(5, 4, {{"000001", 2}, {"000003", 1}}); },
         [this] { ASSERT_EQ(CancelOrderLine(other, 5, 1)->refusal, Refusal::None); }, true, false},
        {"a line cancelled and another ordered for the same amount", [this] { seatElsewhere(5, 4, {{"000001", 1}, {"000002", 1}}); },
         [this] {
             ASSERT_EQ(CancelOrderLine(other, 5, 2)->refusal, Refusal::None);
             orderElsewhere(5, {{"000004", 7}});  // 공기밥 x 7: 7,000 as 된장찌개 was
         },
         true, false},
        {"a line's amount changed by another program, another as listed",
         [this] { seatElsewhere(5, 4, {{"000001", 2}, {"000003", 1}}); },
         [this] { ASSERT_TRUE(other.exec("UPDATE Sale SET Kum = Kum + 1000 WHERE Code = 5 AND Seq = 1")); }, true, false},
        {"a table merged into it", [this] {
             seatElsewhere(5, 4, {{"000001", 2}, {"000003", 1}});
             seatElsewhere(6, 2, {{"000001", 1}});
         },
         [this] { ASSERT_EQ(MergeTable(other, 6, 5, 20)->refusal, Refusal::None); }, true, false},
        {"its only line changed", [this] { seatElsewhere(5, 4, {{"000001", 2}}); },
         [this] { ASSERT_EQ(ChangeLineQuantity(other, 5, 1, 3)->refusal, Refusal::None); }, false, false},
        {"the guest count changed", [this] { seatElsewhere(5, 4, {{"000001", 2}}); },
         [this] { ASSERT_EQ(SetGuestCount(other, 5, 6)->refusal, Refusal::None); }, false, false},
        {"seated again", [this] { seatElsewhere(5, 4, {}); }, [this] { seatElsewhere(5, 2, {}); }, false, false},
        {"a seating without lines, lines ordered under it", [this] { seatElsewhere(5, 4, {}); },
         [this] { orderElsewhere(5, {{"000001", 1}}); }, true, false},
        {"lines without a seating, a seating added", [this] { orderElsewhere(5, {{"000001", 1}}); },
         [this] { ASSERT_EQ(SetGuestCount(other, 5, 3)->refusal, Refusal::None); }, false, false},
        {"a free table, still free", [] {}, [] {}, true, true},
        {"a free table, seated", [] {}, [this] { seatElsewhere(5, 2, {}); }, false, false},
        {"a free table, a line ordered", [] {}, [this] { orderElsewhere(5, {{"000001", 1}}); }, false, false},
        {"every line moved away", [this] { seatElsewhere(5, 4, {{"000001", 2}}); },
         [this] { ASSERT_EQ(MoveTable(other, 5, 12, 20)->refusal, Refusal::None); }, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startOver();
        c.party();
        const PartyShown shown = boardOf(5);
        c.elsewhere();
        const auto stands = PartyStands(gDBBasic, 5, shown);
        ASSERT_TRUE(stands.ok());
        EXPECT_EQ(stands.value(), c.stands);
        const auto asListed = PartyStandsAsListed(gDBBasic, 5, shown);
        ASSERT_TRUE(asListed.ok());
        EXPECT_EQ(asListed.value(), c.asListed);
    }
}

// Lines an older version left all carry number 0: the print mark of one is the mark of all of
// them, as it always was, while the party stands; a quantity or a cancel is refused as before.
// Once the party is no longer as shown, the mark is refused too.
TEST_F(BoardParty, OldLinesKeepTheirMarkByNumber) {
    seatElsewhere(5, 2, {{"000001", 1}});
    exec("INSERT INTO Sale (Code, PCode, Quant, Kum, Seq, OrdTime, bPrint) VALUES"
         " (5, '000002', 1, 7000, 0, '00:00', 1), (5, '000003', 2, 9000, 0, '00:00', 1)");
    const PartyShown shown = boardOf(5);
    EXPECT_EQ(SetLinePrinted(gDBBasic, 5, 0, false, &shown)->refusal, Refusal::None);
    EXPECT_EQ(rows("SELECT Seq||':'||bPrint FROM Sale WHERE Code = 5 ORDER BY Seq, PCode"),
              (QStringList{"0:0", "0:0", "1:0"}));
    EXPECT_EQ(ChangeLineQuantity(gDBBasic, 5, 0, 3, &shown)->refusal, Refusal::OldLine);
    EXPECT_EQ(CancelOrderLine(gDBBasic, 5, 0, &shown)->refusal, Refusal::OldLine);
    ASSERT_EQ(SetGuestCount(other, 5, 3)->refusal, Refusal::None);  // another seating than shown
    EXPECT_EQ(SetLinePrinted(gDBBasic, 5, 0, true, &shown)->refusal, Refusal::LineGone);
    EXPECT_EQ(value("SELECT sum(bPrint) FROM Sale WHERE Code = 5").toInt(), 0);
}

// What the board reads at once: the boxes, the grid and the party agree, and each listed line
// carries the row it names.
TEST_F(BoardParty, TheBoardReadsItsPartyWithWhatItShows) {
    seatElsewhere(5, 4, {{"000001", 2}, {"000003", 1}});
    ASSERT_EQ(AssignStaff(other, 5, 2)->refusal, Refusal::None);
    exec("INSERT INTO Sale (Code, PCode, Quant, Kum, Seq, OrdTime, bPrint) VALUES (5, '000002', 0, 0, 3, '18:31', 0)");
    const auto read = ReadBoard(gDBBasic, 5, true);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read->facts.guests, 4);
    EXPECT_EQ(read->facts.staffName, "박지영");
    ASSERT_EQ(read->lines.lines.size(), 2u);
    EXPECT_EQ(read->groups.lines.size(), 2u);
    EXPECT_EQ(read->party.seating, (Seating{true, 4, "18:30"}));
    ASSERT_EQ(read->party.lines.size(), 2u);  // the line of quantity 0 is not listed
    for (size_t i = 0; i < 2; ++i) {
        const OrderLine& l = read->lines.lines[i];
        EXPECT_EQ(read->party.lines[i], (ShownLine{l.rowId, l.seq, l.pcode, l.quant, l.kum, l.ordTime}));
        EXPECT_EQ(value("SELECT Seq FROM Sale WHERE rowid = ? AND Code = 5", {l.rowId}).toInt(), l.seq);
    }
}

// 전체취소 takes every line of the table, so it takes them only while the table holds just the lines
// the board listed, each as listed: a line ordered, raised or merged in at another station since
// (the party still standing) is not deleted unseen. A line cancelled elsewhere leaves less to
// clear. 자리이동 and 합석 move the party whole, lines added to it with it.
TEST_F(BoardParty, AClearTakesOnlyTheLinesTheBoardListed) {
    const NamedWrite clear{"clear", [](int t, int, const PartyShown& p) { return ClearTable(gDBBasic, t, &p)->refusal; }};
    const NamedWrite move{"move", [](int t, int, const PartyShown& p) { return MoveTable(gDBBasic, t, 15, 20, &p)->refusal; }};
    const NamedWrite merge{"merge", [](int t, int, const PartyShown& p) { return MergeTable(gDBBasic, t, 16, 20, &p)->refusal; }};
    const struct {
        const char* what;
        std::function<void()> party;
        std::function<void()> elsewhere;
        const NamedWrite& write;
        Refusal refusal;
    } cases[] = {
        {"a line ordered", [this] { seatElsewhere(5, 4, {{"000001", 2}, {"000003", 1}}); },
         [this] { orderElsewhere(5, {{"000001", 1}, {"000004", 2}}); }, clear, Refusal::LineGone},
        {"a quantity raised", [this] { seatElsewhere(5, 4, {{"000001", 2}, {"000003", 1}}); },
         [this] { ASSERT_EQ(ChangeLineQuantity(other, 5, 2, 3)->refusal, Refusal::None); }, clear, Refusal::LineGone},
        {"a table merged into it", [this] {
             seatElsewhere(5, 4, {{"000001", 2}});
             seatElsewhere(6, 2, {{"000003", 1}});
         },
         [this] { ASSERT_EQ(MergeTable(other, 6, 5, 20)->refusal, Refusal::None); }, clear, Refusal::LineGone},
        {"a seating without lines, a line ordered under it", [this] { seatElsewhere(5, 4, {}); },
         [this] { orderElsewhere(5, {{"000001", 1}}); }, clear, Refusal::LineGone},
        {"a line cancelled", [this] { seatElsewhere(5, 4, {{"000001", 2}, {"000003", 1}}); },
         [this] { ASSERT_EQ(CancelOrderLine(other, 5, 1)->refusal, Refusal::None); }, clear, Refusal::None},
        {"nothing", [this] { seatElsewhere(5, 4, {{"000001", 2}, {"000003", 1}}); }, [] {}, clear, Refusal::None},
        {"a line ordered, then moved", [this] { seatElsewhere(5, 4, {{"000001", 2}}); },
         [this] { orderElsewhere(5, {{"000003", 1}}); }, move, Refusal::None},
        {"a line ordered, then merged", [this] { seatElsewhere(5, 4, {{"000001", 2}}); },
         [this] { orderElsewhere(5, {{"000003", 1}}); }, merge, Refusal::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " / " + c.write.what);
        startOver();
        c.party();
        const PartyShown shown = boardOf(5);
        c.elsewhere();
        const QStringList before = everything();
        EXPECT_EQ(c.write.write(5, 0, shown), c.refusal);
        if (c.refusal != Refusal::None) EXPECT_EQ(everything(), before);
        else EXPECT_EQ(rows("SELECT count(*) FROM Sale WHERE Code = 5"), QStringList{"0"});
    }
}
