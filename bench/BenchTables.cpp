// Table service on one busy year with a full evening: 40 tables open with 1,500 order lines, a few
// joins, 60 tables on the map. The map rebuild, one button, an order line with its stock move and
// a merge of two full tables, and the marking of an order ticket.
#include <benchmark/benchmark.h>

#include <random>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "BusyYear.h"
#include "db/Sql.h"
#include "printing/PrintData.h"
#include "products/ProductStock.h"
#include "tables/TableService.h"

using namespace pel;

namespace {

constexpr int kTables = 60;
constexpr int kOpenTables = 40;
constexpr int kOpenLines = 1500;

QString productCode(std::mt19937& rng) {
    return QStringLiteral("%1").arg(std::uniform_int_distribution<int>(1, 400)(rng), 6, 10, QLatin1Char('0'));
}

bool insertLines(sql::Database& db, int table, int count, std::mt19937& rng) {
    sql::Statement st(db, QStringLiteral("INSERT INTO Sale (Code, PCode, Quant, Kum, Seq, OrdTime, bPrint)"
                                         " VALUES (?,?,?,?,?,?,0)"));
    for (int l = 1; l <= count; ++l) {
        const int q = std::uniform_int_distribution<int>(1, 3)(rng);
        st.reset();
        st.bindAll({table, productCode(rng), q, q * 7000, l,
                    QStringLiteral("%1:%2").arg(17 + l / 12).arg((l * 7) % 60, 2, 10, QLatin1Char('0'))});
        if (st.step() != SQLITE_DONE) return false;
    }
    return true;
}

// A private copy of the busy year with the evening's tables, opened once.
sql::Database* evening(benchmark::State& state) {
    static QTemporaryDir dir;
    static sql::Database db;
    static bool ready = false;
    if (ready) return &db;
    const QString shared = bench::SharedBusyYear();
    const QString path = QDir(dir.path()).filePath(QStringLiteral("dbBasic.db"));
    if (shared.isEmpty() || !QFile::copy(shared, path) || !db.open(path)) {
        state.SkipWithError("cannot build or open the busy year");
        return nullptr;
    }
    std::mt19937 rng(20251224u);
    sql::Transaction tr(db);
    bool ok = db.exec(QStringLiteral("DELETE FROM Sale")) &&
              db.exec(QStringLiteral("UPDATE Init SET TableNum = ?"), {kTables});
    for (int t = 1; ok && t <= kOpenTables; ++t) {
        const int lines = kOpenLines / kOpenTables + (t <= kOpenLines % kOpenTables ? 1 : 0);
        ok = insertLines(db, t, lines, rng) &&
             db.exec(QStringLiteral("INSERT INTO TableInfo (TableNo, CustomerNum, SeatTime) VALUES (?, 4, '18:00')"), {t});
    }
    for (int c = 41; ok && c <= 44; ++c) ok = db.exec(QStringLiteral("INSERT INTO Hap (PCode, CCode) VALUES (1, ?)"), {c});
    if (!ok || !tr.commit()) {
        state.SkipWithError("cannot lay the evening's tables");
        return nullptr;
    }
    ready = true;
    return &db;
}

}  // namespace

static void BM_TableMapFull(benchmark::State& state) {
    sql::Database* db = evening(state);
    if (!db) return;
    for (auto _ : state) {
        auto map = tables::ReadTableMap(*db, kTables);
        if (!map) state.SkipWithError("map read failed");
        benchmark::DoNotOptimize(map);
    }
}
BENCHMARK(BM_TableMapFull)->Unit(benchmark::kMillisecond);

static void BM_TableMapButton(benchmark::State& state) {
    sql::Database* db = evening(state);
    if (!db) return;
    for (auto _ : state) {
        auto b = tables::ReadTableButton(*db, 17);
        if (!b) state.SkipWithError("button read failed");
        benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(BM_TableMapButton)->Unit(benchmark::kMillisecond);

// One order line with its stock move (a committed transaction on a synchronous=FULL file), as the
// board asks for it: checked against the party the board read, of the product as its button showed
// it; the line is taken back outside the timing, which leaves that party as it was read.
static void BM_OrderLineAdd(benchmark::State& state) {
    sql::Database* db = evening(state);
    if (!db) return;
    const auto board = tables::ReadBoard(*db, 17, false);
    const auto facts = ReadProductFacts(*db, QStringLiteral("000123"));
    if (!board || !facts || !*facts) {
        state.SkipWithError("board read failed");
        return;
    }
    const Picked button{QStringLiteral("000123"), (*facts)->name};
    for (auto _ : state) {
        auto r = tables::AddOrderLine(*db, 17, button, 2, false, &board->party);
        state.PauseTiming();
        if (!r || r->refusal != tables::Refusal::None) state.SkipWithError("order line refused or failed");
        else tables::CancelOrderLine(*db, 17, r->seq);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OrderLineAdd)->Unit(benchmark::kMillisecond);

// Merging one full table (about 37 lines) into another from its board (checked against the party
// the board read); both are laid again and the board read outside the timing.
static void BM_OrderLineMerge(benchmark::State& state) {
    sql::Database* db = evening(state);
    if (!db) return;
    std::mt19937 rng(7u);
    for (auto _ : state) {
        state.PauseTiming();
        {
            sql::Transaction tr(*db);
            const bool ok = db->exec(QStringLiteral("DELETE FROM Sale WHERE Code IN (51, 52)")) &&
                            db->exec(QStringLiteral("DELETE FROM Hap WHERE CCode = 51")) &&
                            insertLines(*db, 51, kOpenLines / kOpenTables, rng) &&
                            insertLines(*db, 52, kOpenLines / kOpenTables, rng) && tr.commit();
            if (!ok) state.SkipWithError("cannot lay the two tables");
        }
        const auto board = tables::ReadBoard(*db, 51, false);
        if (!board) state.SkipWithError("board read failed");
        const tables::PartyShown shown = board ? board->party : tables::PartyShown{};
        state.ResumeTiming();
        auto r = tables::MergeTable(*db, 51, 52, kTables, &shown);
        if (!r || r->refusal != tables::Refusal::None) state.SkipWithError("merge refused or failed");
    }
}
BENCHMARK(BM_OrderLineMerge)->Unit(benchmark::kMillisecond);

// An order ticket's data work for one full table (about 37 lines): its unprinted lines read, then,
// once the ticket went out, marked printed as they were read (each checked still the line printed).
// The table is laid again outside the timing.
static void BM_OrderTicketMark(benchmark::State& state) {
    sql::Database* db = evening(state);
    if (!db) return;
    std::mt19937 rng(11u);
    for (auto _ : state) {
        state.PauseTiming();
        {
            sql::Transaction tr(*db);
            const bool ok = db->exec(QStringLiteral("DELETE FROM Sale WHERE Code = 53")) &&
                            insertLines(*db, 53, kOpenLines / kOpenTables, rng) && tr.commit();
            if (!ok) state.SkipWithError("cannot lay the table");
        }
        state.ResumeTiming();
        auto lines = printing::ReadUnprintedLines(*db, 53);
        if (!lines) {
            state.SkipWithError("ticket read failed");
            break;
        }
        std::vector<tables::ShownLine> printed;
        for (const printing::UnprintedLine& l : *lines) printed.push_back(l.stored);
        auto marked = tables::MarkLinesPrinted(*db, 53, printed);
        if (!marked || *marked != int(printed.size())) state.SkipWithError("marking failed");
    }
}
BENCHMARK(BM_OrderTicketMark)->Unit(benchmark::kMillisecond);
