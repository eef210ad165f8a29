// Cases of the counter (WritesAsShown.h): the table map, the menu board and its staff picker, the
// order ticket, the payment with its credit part and the payment correction, the staff register.
#include <map>
#include <memory>
#include <optional>

#include <QCheckBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "credit/CreditHandOff.h"
#include "credit/Customer.h"
#include "payment/PaymentDialog.h"
#include "payment/SaleClosing.h"
#include "platform/SettingsStore.h"
#include "printing/CounterPrinting.h"
#include "printing/PrintData.h"
#include "stations/WritesAsShown.h"
#include "statements/PeriodLists.h"
#include "support/PickedNow.h"
#include "support/Pty.h"
#include "support/ScriptedPrompter.h"
#include "tables/TableService.h"

namespace pel::test::asshown {
namespace counter {

QString u(const char* s) { return QString::fromUtf8(s); }

// The tables every table-service write may touch.
const QStringList kServiceTables = {u("basic:Sale"), u("basic:TableInfo"), u("basic:ServMan"), u("basic:Hap"),
                                    u("basic:Product")};
// And those of a closed sale.
const QStringList kSaleTables = kServiceTables + QStringList{u("basic:SaleView"), u("basic:Deposit"),
                                                             u("basic:CardTotal"), u("credit:CREDIT"),
                                                             u("credit:Client")};

// A table-service answer: LineGone and StaffChanged are the "changed elsewhere" refusals.
Answer serviceAnswer(tables::Refusal r) {
    if (r == tables::Refusal::None) return Written();
    if (r == tables::Refusal::LineGone || r == tables::Refusal::StaffChanged) return Refused();
    return Failed(QStringLiteral("refused for another reason: ") + tables::RefusalText(r));
}
template <class T>
Answer serviceAnswer(const Outcome<T>& o) {
    if (!o) return Failed(o.failure().description);
    return serviceAnswer(o->refusal);
}

void addProduct(sql::Database& db, const char* code, const char* name, int price) {
    AddProduct(db, code, name, {.salePrice = price});
}

// A party seated with its staff, ordering (product, quantity) in order.
void seatParty(sql::Database& db, int table, long long guests, std::initializer_list<std::pair<const char*, int>> lines) {
    const auto seated = tables::SeatTable(db, table, guests);
    ASSERT_TRUE(seated && seated->refusal == tables::Refusal::None);
    const auto staffed = tables::AssignStaff(db, table, 1);
    ASSERT_TRUE(staffed && staffed->refusal == tables::Refusal::None);
    for (const auto& [pcode, quant] : lines) {
        const auto added = tables::AddOrderLine(db, table, test::ProductNow(db, u(pcode)), quant, false);
        ASSERT_TRUE(added && added->refusal == tables::Refusal::None);
    }
}

// The minute the seed seats and orders in (the run's clock before it moves on).
const QDateTime kSeedMinute(QDate(2026, 3, 14), QTime(18, 30));

// The menu, the staff and table 1's party: two guests, 김치찌개 x2 and 된장찌개 x1.
void seedParty(Env& e) {
    Exec(e.here.basic, "INSERT INTO PClass (Code, ClassName, Used) VALUES ('00001', '식사', 1)");
    addProduct(e.here.basic, "000001", "김치찌개", 8000);
    addProduct(e.here.basic, "000002", "된장찌개", 7000);
    addProduct(e.here.basic, "000003", "소주", 4500);
    Exec(e.here.basic, "INSERT INTO Maneage (Code, Name) VALUES (1, '김철수'), (2, '박지영')");
    seatParty(e.here.basic, 1, 2, {{"000001", 2}, {"000002", 1}});
}

// ------------------------------------------------------------------ what the other station does

// Staff member 2 (박지영) deleted and another registered under the code.
Interference staffReplaced() {
    return {.what = u("다른 자리에서 담당자를 지우고 새 담당자 등록(같은 번호)"), .run = [](Env& e) {
                const QString name = u("박지영");
                const auto gone = tables::DeleteStaff(e.other.basic, 2, &name);
                ASSERT_TRUE(gone && gone->refusal == tables::Refusal::None);
                const auto added = tables::AddStaff(e.other.basic, u("이수진"));
                ASSERT_TRUE(added && added->code == 2);
            }};
}

Interference staffRenamed() {
    return {.what = u("다른 프로그램이 같은 담당자의 이름 변경"),
            .run = [](Env& e) { Exec(e.other.basic, "UPDATE Maneage SET Name = '박지연' WHERE Code = 2"); }};
}

Interference partyReplaced(int table = 1) {
    return {.what = u("다른 자리에서 계산 후 새 손님 착석·주문"), .run = [table](Env& e) {
                PayInCash(e.other.basic, table);
                seatParty(e.other.basic, table, 4, {{"000001", 2}});
            }};
}
// The party paid at the other station, and in the same minute the next guests sit down at the same
// table, as many, and order the same dishes: only the lines' keys tell the two parties apart.
Interference partyReplacedAlike(int table = 1) {
    return {.what = u("다른 자리에서 계산 후 같은 분에 같은 인원·같은 주문의 새 손님"), .run = [table](Env& e) {
                const QDateTime minute = e.clock.at;
                PayInCash(e.other.basic, table);
                e.clock.at = kSeedMinute;
                seatParty(e.other.basic, table, 2, {{"000001", 2}, {"000002", 1}});
                e.clock.at = minute;
            }};
}
Interference guestsChanged(int table = 1) {
    return {.what = u("다른 자리에서 손님수 변경"), .run = [table](Env& e) {
                const auto done = tables::SetGuestCount(e.other.basic, table, 3);
                ASSERT_TRUE(done && done->refusal == tables::Refusal::None);
            }};
}
// The first line's quantity.
Interference lineChanged(int table = 1) {
    return {.what = u("다른 자리에서 같은 주문의 수량 변경"), .run = [table](Env& e) {
                const auto done = tables::ChangeLineQuantity(e.other.basic, table, 1, 5);
                ASSERT_TRUE(done && done->refusal == tables::Refusal::None);
            }};
}
// 된장찌개 (7,000) cancelled and 순두부찌개 at the same price ordered: the due stays as shown.
Interference lineSwappedForTheSameDue(int table = 1) {
    return {.what = u("다른 자리에서 주문을 취소하고 같은 값의 다른 주문"), .run = [table](Env& e) {
                addProduct(e.other.basic, "000004", "순두부찌개", 7000);
                const auto cancelled = tables::CancelOrderLine(e.other.basic, table, 2);
                ASSERT_TRUE(cancelled && cancelled->refusal == tables::Refusal::None);
                const auto added = tables::AddOrderLine(e.other.basic, table, test::ProductNow(e.other.basic, u("000004")), 1, false);
                ASSERT_TRUE(added && added->refusal == tables::Refusal::None);
            }};
}
Interference lineAdded(int table = 1) {
    return {.what = u("다른 자리에서 주문 추가"), .run = [table](Env& e) {
                const auto added = tables::AddOrderLine(e.other.basic, table, test::ProductNow(e.other.basic, u("000003")), 1, false);
                ASSERT_TRUE(added && added->refusal == tables::Refusal::None);
            }};
}

// The other station prints the parent table's order: its lines are on a ticket now, the child's
// not. Joined or merged, each dish keeps its print state: the printed and the unprinted quantities
// of each product stand.
Interference printedAtParent(int parent) {
    return {.what = u("다른 자리에서 부모 테이블의 주문 출력(자식 테이블은 출력 전)"),
            .run = [parent](Env& e) {
                const auto lines = printing::ReadUnprintedLines(e.other.basic, parent);
                ASSERT_TRUE(lines.ok() && !lines->empty());
                std::vector<tables::ShownLine> printed;
                for (const printing::UnprintedLine& l : *lines) printed.push_back(l.stored);
                const auto marked = tables::MarkLinesPrinted(e.other.basic, parent, printed);
                ASSERT_TRUE(marked.ok() && *marked == int(printed.size()));
            },
            .mustStand = u("basic: SELECT PCode, ifnull(bPrint, 0), sum(Quant) FROM Sale GROUP BY 1, 2 ORDER BY 1, 2")};
}

// ------------------------------------------------------------------ the menu board

// What the board read of table 1, and the write it then asks for with that party.
std::optional<tables::BoardRead> readBoard(Env& e, int table = 1) {
    const auto read = tables::ReadBoard(e.here.basic, table, false);
    EXPECT_TRUE(read.ok());
    if (!read.ok()) return std::nullopt;
    return *read;
}

using BoardWrite = std::function<Answer(sql::Database&, const tables::BoardRead&)>;
Case boardCase(const char* action, BoardWrite write, std::vector<Interference> others) {
    return {
        .form = u("frmmenu"),
        .action = u(action),
        .seed = seedParty,
        .read = [write](Env& e) -> Write {
            const auto read = readBoard(e);
            if (!read) return {};
            return [&db = e.here.basic, write, read = *read] { return write(db, read); };
        },
        .interferences = std::move(others),
        .tables = kServiceTables,
    };
}

std::vector<Case> board() {
    const auto party = [] { return std::vector<Interference>{partyReplaced(), partyReplacedAlike(), guestsChanged()}; };
    const auto line = [] {
        return std::vector<Interference>{partyReplaced(), partyReplacedAlike(), guestsChanged(), lineChanged()};
    };
    // The first listed line, as the grid's row names it.
    const auto seq = [](const tables::BoardRead& r) { return r.lines.lines.front().seq; };
    const BoardWrite merge = [](sql::Database& db, const tables::BoardRead& r) {
        const auto count = tables::ReadTableCount(db);
        if (!count) return Failed(count.failure().description);
        return serviceAnswer(tables::MergeTable(db, 1, 8, *count, &r.party));
    };
    return {
        boardCase("주문", [](sql::Database& db, const tables::BoardRead& r) {
            return serviceAnswer(tables::AddOrderLine(db, 1, test::ProductNow(db, u("000003")), 1, false, &r.party));
        }, party()),
        boardCase("서비스", [](sql::Database& db, const tables::BoardRead& r) {
            return serviceAnswer(tables::AddOrderLine(db, 1, test::ProductNow(db, u("000003")), 1, true, &r.party));
        }, party()),
        boardCase("수량 변경", [seq](sql::Database& db, const tables::BoardRead& r) {
            return serviceAnswer(tables::ChangeLineQuantity(db, 1, seq(r), 3, &r.party));
        }, line()),
        boardCase("주문 취소", [seq](sql::Database& db, const tables::BoardRead& r) {
            return serviceAnswer(tables::CancelOrderLine(db, 1, seq(r), &r.party));
        }, line()),
        boardCase("출력 표시", [seq](sql::Database& db, const tables::BoardRead& r) {
            return serviceAnswer(tables::SetLinePrinted(db, 1, seq(r), true, &r.party));
        }, line()),
        boardCase("손님수", [](sql::Database& db, const tables::BoardRead& r) {
            return serviceAnswer(tables::SetGuestCount(db, 1, 5, &r.party));
        }, party()),
        boardCase("담당자", [](sql::Database& db, const tables::BoardRead& r) {
            const QString picked = u("박지영");
            return serviceAnswer(tables::AssignStaff(db, 1, 2, &r.party, &picked));
        }, party()),
        boardCase("전체취소", [](sql::Database& db, const tables::BoardRead& r) {
            return serviceAnswer(tables::ClearTable(db, 1, &r.party));
        }, {partyReplaced(), partyReplacedAlike(), guestsChanged(), lineChanged(), lineAdded()}),
        boardCase("자리이동", [](sql::Database& db, const tables::BoardRead& r) {
            const auto count = tables::ReadTableCount(db);
            if (!count) return Failed(count.failure().description);
            return serviceAnswer(tables::MoveTable(db, 1, 9, *count, &r.party));
        }, party()),
        boardCase("합석", merge, party()),
        {
            .form = u("frmmenu"),
            .action = u("합석(출력 후)"),
            .seed = [](Env& e) {
                seedParty(e);
                seatParty(e.here.basic, 8, 2, {{"000001", 1}});
            },
            .read = [merge](Env& e) -> Write {
                const auto read = readBoard(e);
                if (!read) return {};
                return [&db = e.here.basic, merge, read = *read] { return merge(db, read); };
            },
            .interferences = {printedAtParent(8)},
            .tables = kServiceTables,
            .kind = Kind::OthersStand,
        },
    };
}

// The staff picker over the board: the person picked, by the code and name its list showed.
std::vector<Case> staffPicker() {
    return {{
        .form = u("FrmChargeList"),
        .action = u("선택"),
        .seed = seedParty,
        .read = [](Env& e) -> Write {
            const auto read = readBoard(e);
            const auto staff = tables::SearchStaff(e.here.basic, QString());
            EXPECT_TRUE(staff.ok());
            if (!read || !staff.ok()) return {};
            for (const tables::StaffRow& s : *staff)
                if (s.code == 2)
                    return [&db = e.here.basic, party = read->party, s] {
                        return serviceAnswer(tables::AssignStaff(db, 1, s.code, &party, &s.name));
                    };
            ADD_FAILURE() << "staff 2 not listed";
            return {};
        },
        .interferences = {
            staffReplaced(),
            staffRenamed(),
            partyReplaced(),
        },
        .tables = kServiceTables + QStringList{u("basic:Maneage")},
    }};
}

// The staff register's delete: the code and name its list showed.
std::vector<Case> staffRegister() {
    return {{
        .form = u("FrmCharge"),
        .action = u("삭제"),
        .seed = seedParty,
        .read = [](Env& e) -> Write {
            const auto staff = tables::ReadStaffList(e.here.basic);
            EXPECT_TRUE(staff.ok() && staff->size() == 2);
            if (!staff.ok() || staff->size() != 2) return {};
            return [&db = e.here.basic, s = staff->back()] {
                return serviceAnswer(tables::DeleteStaff(db, s.code, &s.name));
            };
        },
        .interferences = {
            staffReplaced(),
            staffRenamed(),
        },
        .tables = {u("basic:Maneage"), u("basic:ServMan")},
    }};
}

// ------------------------------------------------------------------ the table map

// 붙임확인 of tables 4 and 5, each as the click that picked it read it.
Write joinFourAndFive(Env& e) {
    std::map<int, tables::PartyShown> picked;
    for (int n : {4, 5}) {
        const auto read = tables::ReadTableForClick(e.here.basic, n);
        EXPECT_TRUE(read.ok());
        if (!read.ok()) return {};
        picked[n] = read->party;
    }
    return [&db = e.here.basic, picked] { return serviceAnswer(tables::JoinTables(db, {4, 5}, &picked)); };
}

std::vector<Case> tableMap() {
    auto seated = [](int table) {
        return Interference{.what = u("다른 자리에서 같은 테이블에 손님 착석"), .run = [table](Env& e) {
                                const auto s = tables::SeatTable(e.other.basic, table, 4);
                                ASSERT_TRUE(s && s->refusal == tables::Refusal::None);
                            }};
    };
    auto ordered = [](int table) {
        return Interference{.what = u("다른 자리에서 같은 테이블에 주문"), .run = [table](Env& e) {
                                const auto a = tables::AddOrderLine(e.other.basic, table, test::ProductNow(e.other.basic, u("000003")), 1, false);
                                ASSERT_TRUE(a && a->refusal == tables::Refusal::None);
                            }};
    };
    return {
        {
            .form = u("FrmTrade"),
            .action = u("착석"),
            .seed = seedParty,
            .read = [](Env& e) -> Write {
                const auto read = tables::ReadTableForClick(e.here.basic, 3);
                EXPECT_TRUE(read.ok());
                if (!read.ok()) return {};
                return [&db = e.here.basic, party = read->party] {
                    return serviceAnswer(tables::SeatTable(db, 3, 2, &party));
                };
            },
            .interferences = {seated(3), ordered(3)},
            .tables = kServiceTables,
        },
        {
            .form = u("FrmTrade"),
            .action = u("붙임확인"),
            .seed = seedParty,
            .read = joinFourAndFive,
            .interferences = {seated(5), ordered(4)},
            .tables = kServiceTables,
        },
        {
            .form = u("FrmTrade"),
            .action = u("붙임확인(출력 후)"),
            .seed = [](Env& e) {
                seedParty(e);
                seatParty(e.here.basic, 4, 2, {{"000001", 1}});
                seatParty(e.here.basic, 5, 2, {{"000001", 1}});
            },
            .read = joinFourAndFive,
            .interferences = {printedAtParent(4)},
            .tables = kServiceTables,
            .kind = Kind::OthersStand,
        },
        {
            .form = u("FrmTrade"),
            .action = u("합석 취소"),
            .seed = [](Env& e) {
                seedParty(e);
                const auto joined = tables::JoinTables(e.here.basic, {6, 7});
                ASSERT_TRUE(joined && joined->refusal == tables::Refusal::None);
            },
            .read = [](Env& e) -> Write {
                const auto read = tables::ReadTableForClick(e.here.basic, 7);
                EXPECT_TRUE(read.ok() && read->button.joinedTo == 6);
                if (!read.ok()) return {};
                return [&db = e.here.basic, parent = read->button.joinedTo] {
                    return serviceAnswer(tables::CancelJoin(db, 7, parent));
                };
            },
            .interferences = {
                {.what = u("다른 자리에서 합석을 취소하고 다른 테이블과 다시 합석"),
                 .run = [](Env& e) {
                     const auto c = tables::CancelJoin(e.other.basic, 7, 6);
                     ASSERT_TRUE(c && c->refusal == tables::Refusal::None);
                     const auto j = tables::JoinTables(e.other.basic, {2, 7});
                     ASSERT_TRUE(j && j->refusal == tables::Refusal::None);
                 }},
                {.what = u("다른 자리에서 합석 취소"),
                 .run = [](Env& e) {
                     const auto c = tables::CancelJoin(e.other.basic, 7, 6);
                     ASSERT_TRUE(c && c->refusal == tables::Refusal::None);
                 }},
            },
            .tables = kServiceTables,
        },
    };
}

// ------------------------------------------------------------------ the order ticket

// The ticket buttons: the printers each sends to.
struct TicketButton {
    const char* button;
    printing::TicketTarget target;
    bool counter, kitchen;
};
constexpr TicketButton kTicketButtons[] = {
    {"카운터", printing::TicketTarget::Counter, true, false},
    {"주방", printing::TicketTarget::Kitchen, false, true},
    {"카운터+주방", printing::TicketTarget::Both, true, true},
};

using Lines = std::vector<std::shared_ptr<Pty>>;
// A serial receipt printer of the test's own for a purpose ("주문내역", its direct value, its port key).
void serialRoute(Lines& lines, const char* purpose, const char* direct, const char* port) {
    lines.push_back(std::make_shared<Pty>());
    SettingsStore::set(kAppSettings, QStringLiteral("Drive"), u(purpose), u(direct));
    SettingsStore::set(kAppSettings, kSectionEnv, u(port), lines.back()->device());
}
Lines ticketRoutes(const TicketButton& b) {
    Lines lines;
    if (b.counter) serialRoute(lines, "주문내역", "카운터DirectControl", "카운터CommPort");
    if (b.kitchen) serialRoute(lines, "주방내역", "주방DirectControl", "주방CommPort");
    return lines;
}

printing::TicketRequest ticketRequest(printing::TicketTarget target, const tables::PartyShown& party) {
    printing::TicketRequest req;
    req.tableNo = 1;
    req.target = target;
    req.staff = u("김철수");
    req.party = party;
    return req;
}

Answer ticketAnswer(const printing::PrintResult& r) {
    if (r.failure) return Failed(r.failure->description);
    if (r.changedElsewhere) return Refused();
    return r.ok() ? Written() : Failed(r.message);
}

// What another station does while a press prints, after the press read its lines and before it
// marks them: the ticket stands as printed, and only the lines it carried are marked, where the
// party sits by then.
std::vector<Interference> whilePrinting() {
    // The lines as the other station left them: none of them is marked by the ticket.
    const QString allLines = u("basic: SELECT Code, PCode, Quant, Seq, OrdTime, ifnull(bPrint, 0) FROM Sale ORDER BY rowid");
    // The ticket's party paid, then the next guests order 김치찌개 x2 in the ticket's minute at table:
    // line 1, the same dish, quantity and minute as the ticket's first line.
    const auto nextGuests = [allLines](const char* what, int table) {
        return Interference{.what = u(what),
                            .run = [table](Env& e) {
                                const QDateTime minute = e.clock.at;
                                PayInCash(e.other.basic, 1);
                                e.clock.at = kSeedMinute;
                                seatParty(e.other.basic, table, 2, {{"000001", 2}});
                                e.clock.at = minute;
                            },
                            .mustStand = allLines};
    };
    return {
        nextGuests("다른 자리에서 계산 후 다음 손님이 같은 테이블에서 같은 음식 주문", 1),
        nextGuests("다른 자리에서 계산 후 다음 손님이 다른 테이블에서 같은 음식 주문", 9),
        {.what = u("다른 자리에서 주문을 모두 취소하고 다른 테이블에 같은 음식 입력"),
         .run = [](Env& e) {
             const QDateTime minute = e.clock.at;
             for (int seq : {2, 1}) {
                 const auto cancelled = tables::CancelOrderLine(e.other.basic, 1, seq);
                 ASSERT_TRUE(cancelled && cancelled->refusal == tables::Refusal::None);
             }
             e.clock.at = kSeedMinute;
             seatParty(e.other.basic, 9, 2, {{"000001", 2}});
             e.clock.at = minute;
         },
         .mustStand = allLines},
        // 된장찌개 is table 1's newest line: 소주 is ordered after it is cancelled.
        {.what = u("다른 자리에서 마지막 주문을 취소하고 다른 주문"),
         .run = [](Env& e) {
             const auto cancelled = tables::CancelOrderLine(e.other.basic, 1, 2);
             ASSERT_TRUE(cancelled && cancelled->refusal == tables::Refusal::None);
             const auto added = tables::AddOrderLine(e.other.basic, 1, test::ProductNow(e.other.basic, u("000003")), 1, false);
             ASSERT_TRUE(added && added->refusal == tables::Refusal::None);
         },
         .mustStand = u("basic: SELECT Code, PCode, Quant, ifnull(bPrint, 0) FROM Sale WHERE PCode = '000003'")},
        {.what = u("다른 자리에서 자리이동"),
         .run = [](Env& e) {
             const auto count = tables::ReadTableCount(e.other.basic);
             ASSERT_TRUE(count.ok());
             const auto moved = tables::MoveTable(e.other.basic, 1, 9, *count);
             ASSERT_TRUE(moved && moved->refusal == tables::Refusal::None);
         },
         .mustStand = u("basic: SELECT Code, PCode, Quant, Seq FROM Sale ORDER BY rowid"),
         .mustRead = u("basic: SELECT Code, PCode, ifnull(bPrint, 0) FROM Sale ORDER BY Seq"),
         .mustReadRows = {u("9|000001|1"), u("9|000002|1")}},
    };
}

// Each of the window's three ticket buttons, its printers on serial lines of the test's own: a
// fresh ticket is read only while the board's party stands; and, while it prints, another
// station's work is not marked printed (the press's read, then the send and the mark, as
// PrintOrderTickets makes them).
std::vector<Case> orderTicket() {
    std::vector<Case> out;
    for (const TicketButton& b : kTicketButtons) {
        out.push_back({
            .form = u("FrmPrint"),
            .action = u(b.button),
            .seed = seedParty,
            .read = [b](Env& e) -> Write {
                const auto read = readBoard(e);
                if (!read) return {};
                return [&db = e.here.basic, req = ticketRequest(b.target, read->party), lines = ticketRoutes(b)] {
                    return ticketAnswer(printing::PrintOrderTickets(db, req));
                };
            },
            .interferences = {partyReplaced(), partyReplacedAlike(), guestsChanged()},
            .tables = kServiceTables,
        });
        // The press as the button makes it: the other station works once the tickets are out and
        // before the press marks their lines.
        out.push_back({
            .form = u("FrmPrint"),
            .action = u(b.button) + u("(출력 중)"),
            .seed = seedParty,
            .read = [b](Env& e) -> Write {
                const auto read = readBoard(e);
                if (!read) return {};
                return [&e, req = ticketRequest(b.target, read->party), lines = ticketRoutes(b)] {
                    printing::SetTicketsSentHook([&e] {
                        if (e.meanwhile) e.meanwhile();
                    });
                    const printing::PrintResult r = printing::PrintOrderTickets(e.here.basic, req);
                    printing::SetTicketsSentHook({});
                    return ticketAnswer(r);
                };
            },
            .interferences = whilePrinting(),
            .tables = kServiceTables,
            .kind = Kind::OthersStand,
            .othersWhileWriting = true,
        });
    }
    // 카운터+주방 with kitchen 2 unreachable: the counter and kitchen 1 print, and the repeat the
    // box offers prints the same ticket on kitchen 2 once it is back, then marks.
    out.push_back({
        .form = u("FrmPrint"),
        .action = u("다시 출력"),
        .seed = seedParty,
        .read = [](Env& e) -> Write {
            const auto read = readBoard(e);
            if (!read) return {};
            Lines lines = ticketRoutes(kTicketButtons[2]);
            SettingsStore::set(kAppSettings, QStringLiteral("Drive"), u("주방2내역"), u("주방DirectControl"));
            SettingsStore::set(kAppSettings, kSectionEnv, u("주방2CommPort"), u("/dev/pelmora-no-such-port"));
            printing::TicketRequest req = ticketRequest(printing::TicketTarget::Both, read->party);
            const printing::PrintResult first = printing::PrintOrderTickets(e.here.basic, req);
            EXPECT_TRUE(first.reprint.has_value()) << first.message.toStdString();
            if (!first.reprint) return {};
            req.reprint = first.reprint;
            return [&db = e.here.basic, req, lines]() mutable {
                lines.push_back(std::make_shared<Pty>());
                SettingsStore::set(kAppSettings, kSectionEnv, u("주방2CommPort"), lines.back()->device());
                return ticketAnswer(printing::PrintOrderTickets(db, req));
            };
        },
        .interferences = whilePrinting(),
        .tables = kServiceTables,
        .kind = Kind::OthersStand,
    });
    return out;
}

// ------------------------------------------------------------------ the payment

// The close of the sale as the payment screen makes it, with the credit part booked in its commit.
Answer closeSale(sql::Database& db, const payment::SaleToClose& sale) {
    payment::SetCreditBooker(credit::BookPendingCredit);
    const auto closed = payment::CloseSale(db, sale);
    payment::SetCreditBooker({});
    if (!closed) {
        // The credit booker's refusal (the customer no longer the one picked) is a warning box.
        if (closed.failure().box == DbFailure::Box::Warning) return Refused();
        return Failed(closed.failure().description + closed.failure().sentence);
    }
    switch (closed->refusal) {
    case payment::PayRefusal::None: return Written();
    case payment::PayRefusal::PartyChanged:
    case payment::PayRefusal::DueChanged:
    case payment::PayRefusal::NoLines: return Refused();
    default: return Failed(payment::PayRefusalText(closed->refusal));
    }
}

// The screen as the board's 계산 opens it: the party shown and the due read.
std::optional<payment::SaleToClose> paymentScreen(Env& e) {
    const auto read = readBoard(e);
    const auto due = payment::ReadDue(e.here.basic, 1);
    EXPECT_TRUE(due.ok());
    if (!read || !due.ok()) return std::nullopt;
    payment::SaleToClose sale;
    sale.tableNo = 1;
    sale.shownDue = *due;
    sale.shownParty = read->party;
    sale.tender = {payment::PayKind::Cash, *due, Currency()};
    sale.creditFile = e.here.credit.path();
    return sale;
}

// 확인 of the payment screen, paid in cash with the due it shows: written when the sale closed with
// no box, refused when the screen said that the table changed elsewhere.
Answer payOnScreen(PaymentDialog& pay) {
    ScriptedPrompter boxes;
    pay.ChkNonKum->setChecked(false);  // no receipt printer here
    pay.chkOpenCashDrawer->setChecked(false);
    pay.txtInput[1]->setText(pay.txtInput[0]->text());
    pay.recompute(1);
    const bool paid = pay.Proc_Save();
    if (paid && boxes.count() == 0) return Written();
    const QStringList changed = {payment::PayRefusalText(payment::PayRefusal::PartyChanged),
                                 payment::PayRefusalText(payment::PayRefusal::DueChanged),
                                 payment::PayRefusalText(payment::PayRefusal::NoLines)};
    if (!paid && boxes.count() == 1 && changed.contains(boxes.texts().front())) return Refused();
    return Failed(u("boxes: ") + boxes.texts().join(u(" / ")));
}

// The correction opened from the collection list: the payment as the list names it, read at the open.
struct Shown {
    QString stamp;
    int table = 0;
    payment::StoredPayment stored;
};
std::optional<Shown> correctionScreen(Env& e) {
    statements::ReceiptFilter f;
    f.fromStamp = u("2026-03-14-00-00-00");
    f.toStamp = u("2026-03-14-99-99-99");
    const auto lines = statements::LoadReceipts(e.here.basic, f);
    EXPECT_TRUE(lines.ok() && !lines->empty());
    if (!lines.ok() || lines->empty()) return std::nullopt;
    const auto stored = payment::ReadStoredPayment(e.here.basic, lines->front().stamp, int(lines->front().table));
    EXPECT_TRUE(stored.ok() && stored->found);
    if (!stored.ok()) return std::nullopt;
    return Shown{lines->front().stamp, int(lines->front().table), *stored};
}

std::vector<Case> payments() {
    const QDateTime paidAt(QDate(2026, 3, 14), QTime(18, 30));
    return {
        {
            // The screen decides what it pays (the lines its board listed), so the case drives it.
            .form = u("FrmDeposit"),
            .action = u("계산"),
            .seed = seedParty,
            .read = [](Env& e) -> Write {
                const auto read = readBoard(e);
                if (!read) return {};
                auto screen = std::make_shared<PaymentDialog>(e.here.basic, e.here.credit, nullptr);
                screen->InitForm(1, read->party);
                return [screen] { return payOnScreen(*screen); };
            },
            .interferences = {partyReplaced(), partyReplacedAlike(), guestsChanged(), lineChanged(), lineAdded(),
                              lineSwappedForTheSameDue()},
            .tables = kSaleTables,
        },
        {
            .form = u("FrmDeposit"),
            .action = u("수금수정"),
            .seed = [](Env& e) {
                seedParty(e);
                PayInCash(e.here.basic, 1);
            },
            .read = [](Env& e) -> Write {
                const auto shown = correctionScreen(e);
                if (!shown) return {};
                return [&db = e.here.basic, shown = *shown] {
                    const payment::Tender tender{payment::PayKind::Cash, Currency::fromWhole(20000), Currency::fromWhole(3000)};
                    const auto done = payment::CorrectPayment(db, {shown.stamp, shown.table, shown.stored.cardTotal, tender},
                                                              &shown.stored);
                    if (!done) return Failed(done.failure().description);
                    if (done->refusal == payment::PayRefusal::PaymentGone) return Refused();
                    return done->refusal == payment::PayRefusal::None ? Written()
                                                                       : Failed(payment::PayRefusalText(done->refusal));
                };
            },
            .interferences = {
                {.what = u("다른 자리에서 같은 수금을 수정"),
                 .run = [](Env& e) {
                     const auto shown = correctionScreen(e);
                     ASSERT_TRUE(shown.has_value());
                     const payment::Tender tender{payment::PayKind::Cash, Currency::fromWhole(22000), Currency()};
                     const auto done = payment::CorrectPayment(e.other.basic, {shown->stamp, shown->table, std::nullopt, tender});
                     ASSERT_TRUE(done && done->refusal == payment::PayRefusal::None);
                 }},
                {.what = u("다른 자리에서 수금을 지우고 같은 시각·테이블로 새 계산"),
                 .run = [paidAt](Env& e) {
                     const auto shown = correctionScreen(e);
                     ASSERT_TRUE(shown.has_value());
                     ASSERT_TRUE(statements::DeletePayment(e.other.basic, shown->stamp, shown->table).ok());
                     e.clock.at = paidAt;
                     seatParty(e.other.basic, 1, 3, {{"000003", 2}});
                     PayInCash(e.other.basic, 1);
                 }},
            },
            .tables = kSaleTables,
        },
    };
}

// The credit part of the payment, and the credit dialog on its own: the customer as picked.
std::vector<Case> creditPart() {
    const auto seed = [](Env& e) {
        seedParty(e);
        AddClient(e.here.credit, "000001", "김철수");
        AddClient(e.here.credit, "000002", "박영희");
    };
    // The customer the picker listed first, as the dialog hands it over.
    const auto picked = [](Env& e, Currency amount) -> std::optional<payment::PendingCredit> {
        const auto rows = credit::SearchClientRows(e.here.credit, QString());
        EXPECT_TRUE(rows.ok() && !rows->empty());
        if (!rows.ok() || rows->empty()) return std::nullopt;
        for (const credit::ClientRow& r : *rows)
            if (r.code == u("000002")) return payment::PendingCredit{{r.code, r.name}, amount, u("[01]18:30"), QString()};
        ADD_FAILURE() << "customer 000002 not listed";
        return std::nullopt;
    };
    const std::vector<Interference> others = {
        CustomerReplacedElsewhere(),
        {.what = u("다른 자리에서 같은 고객의 이름 변경"),
         .run = [](Env& e) {
             credit::Customer c;
             c.fldCode = u("000002");
             ASSERT_TRUE(c.Find(e.other.credit).value());
             const credit::Customer loaded = c;
             c.fldName = u("박영미");
             ASSERT_TRUE(c.Save(e.other.credit, false, loaded).ok());
         }},
    };
    return {
        {
            .form = u("FrmCreditAdd"),
            .action = u("계산 중 외상"),
            .seed = seed,
            .read = [picked](Env& e) -> Write {
                auto sale = paymentScreen(e);
                if (!sale) return {};
                const auto part = picked(e, Currency::fromWhole(10000));
                if (!part) return {};
                sale->credits = {*part};
                sale->tender.received = sale->shownDue - part->amount;
                return [&db = e.here.basic, sale = *sale] { return closeSale(db, sale); };
            },
            .interferences = others,
            .tables = kSaleTables,
        },
        {
            .form = u("FrmCreditAdd"),
            .action = u("외상 등록"),
            .seed = seed,
            .read = [picked](Env& e) -> Write {
                const auto part = picked(e, Currency::fromWhole(10000));
                if (!part) return {};
                return [&db = e.here.credit, part = *part] {
                    const auto booked = credit::AddPendingCredit(db, part);
                    if (booked) return Written();
                    return booked.failure().box == DbFailure::Box::Warning ? Refused()
                                                                            : Failed(booked.failure().description);
                };
            },
            .interferences = others,
            .tables = {u("credit:CREDIT"), u("credit:Client")},
        },
    };
}

}  // namespace counter

std::vector<Case> CounterCases() {
    std::vector<Case> out;
    for (auto part : {counter::tableMap, counter::board, counter::staffPicker, counter::orderTicket, counter::payments,
                      counter::creditPart, counter::staffRegister})
        for (Case& c : part()) out.push_back(std::move(c));
    return out;
}

}  // namespace pel::test::asshown
