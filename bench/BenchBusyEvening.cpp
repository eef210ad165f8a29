// A busy evening on two stations: threads, each with its own connection to one copy of the busy
// year (as counter PCs on one data folder), enter order lines with their stock move and close
// sales as fast as they can. Arguments: seconds, stations. Each station works its own ten tables:
// five lines on a table (the board's grid read again after each, as the screen does), then the
// table's sale is closed (cash), then the next table.
// Reported: order lines and closed sales per second, the 50th, 90th and 99th percentile and the
// longest of each (from the call to its return, waits for the other station's lock included), and
// the failures (each one a busy message a user would have seen). The twin BM_BusyEveningSql runs
// the same statements bare through the sqlite3 C API on the same settings, with the engine's own
// busy wait (sqlite3_busy_timeout, 5 s).
//
// Quick run: pelmora_bench --benchmark_filter='BusyEvening.*/3/'; recorded: 'BusyEvening.*/30/'.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "BusyYear.h"
#include "db/BusyTimeout.h"
#include "db/Sql.h"
#include "payment/SaleClosing.h"
#include "tables/TableService.h"

using namespace pel;

namespace {

using EvClock = std::chrono::steady_clock;
constexpr int kEvTablesPerStation = 10;
constexpr int kEvLinesPerSale = 5;
constexpr int kEvFirstTable = 101;  // clear of the year's open tables

QString eveningProduct(int station, int n) {
    // Stock-managed products (every 10th of the year is not), a different run per station.
    int p = 1 + (station * 97 + n * 13) % 399;
    if (p % 10 == 0) ++p;  // at most 400
    return QStringLiteral("%1").arg(p, 6, 10, QLatin1Char('0'));
}

// A private copy of the busy year with nothing open on the evening's tables; its file.
QString eveningFile(benchmark::State& state, QTemporaryDir& dir) {
    const QString shared = bench::SharedBusyYear();
    const QString path = QDir(dir.path()).filePath(QStringLiteral("dbBasic.db"));
    if (shared.isEmpty() || !QFile::copy(shared, path)) {
        state.SkipWithError("cannot build or copy the busy year");
        return {};
    }
    return path;
}

struct EvTimings {
    std::vector<double> lineMs, closeMs;
    long failures = 0;
};

double evPercentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())));
    return v[i];
}

double evMsSince(EvClock::time_point t0) {
    return std::chrono::duration<double, std::milli>(EvClock::now() - t0).count();
}

// One station's work: for each table in turn, kEvLinesPerSale lines and the close.
struct EvStation {
    std::function<bool(int table, const QString& pcode, int n)> addLine;
    std::function<bool(int table)> closeSale;
    std::function<void(int table)> showLines;  // the board's grid read again after each line (not timed)
};

// Runs the stations (second argument) started together until the deadline and reports the counters.
void evRunEvening(benchmark::State& state, const std::function<EvStation(int)>& make) {
    const auto seconds = std::chrono::seconds(state.range(0));
    const int stations = static_cast<int>(state.range(1));
    for (auto _ : state) {
        std::vector<EvTimings> timings(static_cast<size_t>(stations));
        std::atomic<int> ready{0};
        const auto t0 = EvClock::now();
        std::vector<std::thread> threads;
        for (int s = 0; s < stations; ++s) {
            threads.emplace_back([&, s] {
                EvStation st = make(s);
                EvTimings& t = timings[static_cast<size_t>(s)];
                ++ready;
                while (ready < stations) std::this_thread::yield();
                const auto end = EvClock::now() + seconds;
                for (int round = 0; EvClock::now() < end; ++round) {
                    const int table = kEvFirstTable + s * kEvTablesPerStation + round % kEvTablesPerStation;
                    for (int l = 0; l < kEvLinesPerSale; ++l) {
                        const auto a = EvClock::now();
                        // A failed call counts with its time too: the user waited that long.
                        if (!st.addLine(table, eveningProduct(s, round * kEvLinesPerSale + l), 1 + l % 3))
                            ++t.failures;
                        t.lineMs.push_back(evMsSince(a));
                        st.showLines(table);
                    }
                    const auto a = EvClock::now();
                    if (!st.closeSale(table)) ++t.failures;
                    t.closeMs.push_back(evMsSince(a));
                }
            });
        }
        for (auto& th : threads) th.join();
        const double elapsed = std::chrono::duration<double>(EvClock::now() - t0).count();
        std::vector<double> lines, closes;
        long failures = 0;
        for (const auto& t : timings) {
            lines.insert(lines.end(), t.lineMs.begin(), t.lineMs.end());
            closes.insert(closes.end(), t.closeMs.begin(), t.closeMs.end());
            failures += t.failures;
        }
        state.SetIterationTime(elapsed);
        state.counters["lines/s"] = static_cast<double>(lines.size()) / elapsed;
        state.counters["closes/s"] = static_cast<double>(closes.size()) / elapsed;
        state.counters["line_p50_ms"] = evPercentile(lines, 0.50);
        state.counters["line_p90_ms"] = evPercentile(lines, 0.90);
        state.counters["line_p99_ms"] = evPercentile(lines, 0.99);
        state.counters["line_max_ms"] = evPercentile(lines, 1.0);
        state.counters["close_p50_ms"] = evPercentile(closes, 0.50);
        state.counters["close_p90_ms"] = evPercentile(closes, 0.90);
        state.counters["close_p99_ms"] = evPercentile(closes, 0.99);
        state.counters["close_max_ms"] = evPercentile(closes, 1.0);
        // A failure is a busy message the user would have seen: counted, not hidden.
        state.counters["failed"] = static_cast<double>(failures);
    }
}

}  // namespace

// The counter's own calls: tables::AddOrderLine and tables::ReadBoard + payment::ReadDue + payment::CloseSale.
static void BM_BusyEvening(benchmark::State& state) {
    QTemporaryDir dir;
    const QString file = eveningFile(state, dir);
    if (file.isEmpty()) return;
    std::vector<std::unique_ptr<sql::Database>> dbs;
    for (int s = 0; s < state.range(1); ++s) {
        dbs.push_back(std::make_unique<sql::Database>());
        if (!dbs.back()->open(file)) {
            state.SkipWithError("cannot open the busy year");
            return;
        }
    }
    evRunEvening(state, [&](int s) {
        sql::Database& db = *dbs[static_cast<size_t>(s)];
        // The menu board's buttons, drawn before the evening starts: each orders the product as
        // it shows it.
        auto menu = std::make_shared<std::map<QString, QString>>();
        sql::Snapshot products;
        if (products.load(db, QStringLiteral("SELECT Code, PName FROM Product")))
            for (const auto& row : products.rows()) (*menu)[row[0].toString()] = row[1].toString();
        return EvStation{
            [&db, menu](int table, const QString& pcode, int n) {
                const auto r = tables::AddOrderLine(db, table, {pcode, (*menu)[pcode]}, n, false);
                return r.ok() && r->refusal == tables::Refusal::None;
            },
            [&db](int table) {
                // As the pay button does: the party the board read, then the screen's due.
                const auto board = tables::ReadBoard(db, table, false);
                if (!board) return false;
                const auto due = payment::ReadDue(db, table);
                if (!due) return false;
                payment::SaleToClose sale;
                sale.tableNo = table;
                sale.shownParty = board->party;
                sale.shownDue = *due;
                sale.tender.received = *due;
                const auto closed = payment::CloseSale(db, sale);
                return closed.ok() && closed->refusal == payment::PayRefusal::None;
            },
            [&db](int table) { benchmark::DoNotOptimize(tables::ReadOrderLines(db, table)); }};
    });
}
BENCHMARK(BM_BusyEvening)->Args({3, 2})->Args({30, 2})->Args({30, 1})->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

namespace {

// A bare connection with the program's settings: the same journal, sync and busy wait.
struct EvBare {
    sqlite3* db = nullptr;
    explicit EvBare(const QString& file) {
        if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK)
            return;
        sqlite3_busy_timeout(db, sql::kBusyTimeoutMs);
        sqlite3_exec(db, "PRAGMA foreign_keys=ON; PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;", nullptr, nullptr,
                     nullptr);
    }
    ~EvBare() { sqlite3_close_v2(db); }
    bool exec(const char* q) { return sqlite3_exec(db, q, nullptr, nullptr, nullptr) == SQLITE_OK; }
    // Runs q with integer or text parameters; the first column of the first row, if any, into *out.
    bool run(const char* q, std::initializer_list<QVariant> params, long long* out = nullptr) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, q, -1, &st, nullptr) != SQLITE_OK) return false;
        int i = 1;
        for (const QVariant& v : params) {
            if (v.typeId() == QMetaType::QString) {
                const QByteArray b = v.toString().toUtf8();
                sqlite3_bind_text(st, i++, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_int64(st, i++, v.toLongLong());
            }
        }
        int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW && out) *out = sqlite3_column_int64(st, 0);
        while (rc == SQLITE_ROW) rc = sqlite3_step(st);
        sqlite3_finalize(st);
        return rc == SQLITE_DONE;
    }
};

}  // namespace

static void BM_BusyEveningSql(benchmark::State& state) {
    QTemporaryDir dir;
    const QString file = eveningFile(state, dir);
    if (file.isEmpty()) return;
    std::vector<std::unique_ptr<EvBare>> dbs;
    for (int s = 0; s < state.range(1); ++s) dbs.push_back(std::make_unique<EvBare>(file));
    evRunEvening(state, [&](int s) {
        EvBare& b = *dbs[static_cast<size_t>(s)];
        return EvStation{
            [&b](int table, const QString& pcode, int n) {
                long long price = 0, seq = 0;
                bool ok = b.exec("BEGIN IMMEDIATE") && b.run("SELECT SalePrice FROM Product WHERE Code = ?", {pcode}, &price) &&
                          b.run("SELECT ifnull(MAX(Seq), 0) + 1 FROM Sale WHERE Code = ?", {table}, &seq) &&
                          b.run("INSERT INTO Sale (Code, PCode, Quant, Kum, Seq, OrdTime, bPrint) VALUES (?, ?, ?, ?, ?, '19:00', 0)",
                                {table, pcode, n, price * n, seq}) &&
                          b.run("SELECT NonStock, NowStock FROM Product WHERE Code = ?", {pcode}) &&
                          b.run("UPDATE Product SET NowStock = ifnull(NowStock, 0) + ? WHERE Code = ? AND NonStock = 0",
                                {-n, pcode}) &&
                          b.exec("COMMIT");
                if (!ok) b.exec("ROLLBACK");
                return ok;
            },
            [&b](int table) {
                long long due = 0;
                const QString stamp = QStringLiteral("2026-01-02-19-30-00");
                bool ok = b.run("SELECT SUM(Kum) FROM Sale WHERE Code = ?", {table}, &due) && b.exec("BEGIN IMMEDIATE") &&
                          b.run("SELECT COUNT(*), SUM(Kum) FROM Sale WHERE Code = ?", {table}) &&
                          b.run("DELETE FROM ServMan WHERE TCode = ?", {table}) &&
                          b.run("INSERT INTO SaleView (PCode, DealDate, Quant, Gubun, TableNo)"
                                " SELECT PCode, ?, CAST(SUM(ifnull(Quant, 0)) AS REAL), CASE WHEN ifnull(Kum, 0) = 0 THEN 1 ELSE 0 END, ?"
                                " FROM Sale WHERE Code = ? GROUP BY PCode, CASE WHEN ifnull(Kum, 0) = 0 THEN 1 ELSE 0 END",
                                {stamp, table, table}) &&
                          b.run("SELECT DISTINCT CCode FROM Hap WHERE PCode = ? ORDER BY CCode", {table}) &&
                          b.run("DELETE FROM Sale WHERE Code = ?", {table}) &&
                          b.run("DELETE FROM TableInfo WHERE TableNo = ?", {table}) &&
                          b.run("INSERT INTO Deposit (DealDate, Gubun, Kum, DC, TableNo) VALUES (?, 0, ?, 0, ?)",
                                {stamp, due, table}) &&
                          b.exec("COMMIT");
                if (!ok) b.exec("ROLLBACK");
                return ok;
            },
            [&b](int table) {
                b.run("SELECT s.Seq, s.PCode, p.PName, s.Quant, s.Kum, s.OrdTime, s.bPrint FROM Sale s"
                      " LEFT JOIN Product p ON p.Code = s.PCode WHERE s.Code = ? ORDER BY s.Seq, s.PCode",
                      {table});
            }};
    });
}
BENCHMARK(BM_BusyEveningSql)->Args({3, 2})->Args({30, 2})->Args({30, 1})->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
