// Closing a sale on one busy year: the data module's CloseSale (a card payment with a cash part and
// its receipt lines, on a table of eight lines with a joined table, checked against the party the
// board read) against the same statements run
// bare. Full sync, as the data folder may be a network share. The year's payments are added to a
// private copy: 130,000 Deposit rows and 30,000 CardTotal rows beside the 450,000 history rows.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "BusyYear.h"
#include "db/Sql.h"
#include "payment/SaleClosing.h"

using namespace pel;

namespace {

// Every close runs on this one table, and kTable + 1 is the table joined to it. Its Sale,
// TableInfo, ServMan and Hap rows are cleared once in payments(), so each run starts from only
// what openTable writes.
constexpr int kTable = 7;

// Both benchmarks share one static copy of the year, built on the first call and returned from
// then on. BM_CloseSaleSql therefore runs on the Deposit and CardTotal rows that BM_CloseSale has
// already added. On failure this returns nullptr with ready still false.
sql::Database* payments(benchmark::State& state) {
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
    // The clearing and all 130,000 inserts share one transaction. commit is reached only when
    // every step succeeded.
    sql::Transaction tr(db);
    bool ok = db.exec(QStringLiteral("DELETE FROM Sale WHERE Code = ?"), {kTable}) &&
              db.exec(QStringLiteral("DELETE FROM TableInfo WHERE TableNo = ?"), {kTable}) &&
              db.exec(QStringLiteral("DELETE FROM ServMan WHERE TCode = ?"), {kTable}) &&
              db.exec(QStringLiteral("DELETE FROM Hap WHERE PCode = ? OR CCode = ?"), {kTable, kTable + 1});
    sql::Statement dep(db, QStringLiteral("INSERT INTO Deposit (DealDate, Gubun, Kum, DC, TableNo) VALUES (?,?,?,?,?)"));
    sql::Statement card(db, QStringLiteral("INSERT INTO CardTotal (Code, TradeKum, VatKum, DealDate) VALUES (?,?,?,?)"));
    for (int i = 0; ok && i < 130000; ++i) {
        // Each day holds 356 payments, so i = 20000 gives day 56. That is month 56 / 31 % 12 + 1 =
        // 2, day 56 % 28 + 1 = 1 and hour 11 + 20000 % 12 = 19, giving "2025-02-01-19-20-00".
        const int day = i / 356;
        const QString stamp = QStringLiteral("2025-%1-%2-%3-%4-00")
                                  .arg(day / 31 % 12 + 1, 2, 10, QLatin1Char('0'))
                                  .arg(day % 28 + 1, 2, 10, QLatin1Char('0'))
                                  .arg(11 + i % 12, 2, 10, QLatin1Char('0'))
                                  .arg(i % 60, 2, 10, QLatin1Char('0'));
        // 3 of every 13 payments are by card, so 130,000 × 3 / 13 = 30,000 CardTotal rows.
        const bool byCard = i % 13 < 3;
        dep.reset();
        // Amounts run from 30,000 to 79,000 in steps of 1,000, spread over tables 1 to 40.
        dep.bindAll({stamp, byCard ? 1 : 0, 30000 + i % 50 * 1000, byCard ? 450 : 0, 1 + i % 40});
        ok = dep.step() == SQLITE_DONE;
        if (ok && byCard) {
            card.reset();
            // A card row's i % 13 is 0, 1 or 2 here, so only card codes 1 to 3 are written.
            card.bindAll({1 + i % 13, 30000 + i % 50 * 1000, 450, stamp});
            ok = card.step() == SQLITE_DONE;
        }
    }
    if (!ok || !tr.commit()) {
        state.SkipWithError("cannot add the year's payments");
        return nullptr;
    }
    // ready is set only after the commit, so a failed build is tried again on the next call.
    ready = true;
    return &db;
}

// Eight lines on the table (one free), seated, with order staff and a joined table.
bool openTable(sql::Database& db) {
    sql::Transaction tr(db);
    bool ok = true;
    for (int l = 1; ok && l <= 8; ++l)
        ok = db.exec(QStringLiteral("INSERT INTO Sale (Code, PCode, Quant, Kum, Seq, OrdTime, bPrint) VALUES (?,?,?,?,?,'19:00',1)"),
                     {kTable, QStringLiteral("%1").arg(l * 37, 6, 10, QLatin1Char('0')), 2, l == 8 ? 0 : 14000, l});
    ok = ok && db.exec(QStringLiteral("INSERT INTO TableInfo (TableNo, CustomerNum, SeatTime) VALUES (?, 4, '18:40')"), {kTable}) &&
         db.exec(QStringLiteral("INSERT INTO ServMan (TCode, MCode) VALUES (?, 1)"), {kTable}) &&
         db.exec(QStringLiteral("INSERT INTO Hap (PCode, CCode) VALUES (?, ?)"), {kTable, kTable + 1});
    return ok && tr.commit();
}

}  // namespace

static void BM_CloseSale(benchmark::State& state) {
    sql::Database* db = payments(state);
    if (!db) return;
    payment::SaleToClose sale;
    sale.tableNo = kTable;
    // This is the sum of the seven priced lines that openTable writes.
    sale.shownDue = Currency::fromWhole(7 * 14000);
    sale.tender = {payment::PayKind::Card, Currency::fromWhole(80000), Currency::fromWhole(20000), 3, 1.5};
    sale.printReceipt = true;  // the receipt's lines are read; no printer is plugged in
    for (auto _ : state) {
        state.PauseTiming();
        // openTable runs untimed before each close, because the close deletes the table's rows.
        if (!openTable(*db)) state.SkipWithError("cannot open the table");
        // As the payment screen closes it: checked against the party its board read.
        const auto board = tables::ReadBoard(*db, kTable, false);
        if (!board) state.SkipWithError("board read failed");
        sale.shownParty = board ? board->party : tables::PartyShown{};
        state.ResumeTiming();
        const auto closed = payment::CloseSale(*db, sale);
        if (!closed || closed->refusal != payment::PayRefusal::None) state.SkipWithError("close failed");
    }
}
BENCHMARK(BM_CloseSale)->Unit(benchmark::kMillisecond);

static void BM_CloseSaleSql(benchmark::State& state) {
    sql::Database* db = payments(state);
    if (!db) return;
    const QString stamp = QStringLiteral("2026-01-02-19-30-00");
    for (auto _ : state) {
        state.PauseTiming();
        if (!openTable(*db)) state.SkipWithError("cannot open the table");
        state.ResumeTiming();
        // The whole close runs as one BEGIN IMMEDIATE … COMMIT, taking the write lock before the
        // first read.
        bool ok = db->exec(QStringLiteral("BEGIN IMMEDIATE"));
        ok = ok && db->scalar(QStringLiteral("SELECT SUM(Kum) FROM Sale WHERE Code = ?"), {kTable}).has_value();
        ok = ok && db->exec(QStringLiteral("DELETE FROM ServMan WHERE TCode = ?"), {kTable});
        ok = ok && db->exec(QStringLiteral("INSERT INTO SaleView (PCode, DealDate, Quant, Gubun, TableNo)"
                                           " SELECT PCode, ?, CAST(SUM(Quant) AS REAL), CASE WHEN Kum = 0 THEN 1 ELSE 0 END, ?"
                                           " FROM Sale WHERE Code = ? GROUP BY PCode, CASE WHEN Kum = 0 THEN 1 ELSE 0 END"),
                            {stamp, kTable, kTable});
        sql::Snapshot rs;
        // rs first holds the tables joined to this one, and is then reused for the receipt lines.
        ok = ok && rs.load(*db, QStringLiteral("SELECT CCode FROM Hap WHERE PCode = ?"), {kTable});
        ok = ok && db->exec(QStringLiteral("DELETE FROM Hap WHERE CCode = ?"), {kTable + 1});
        // Kum <> 0 leaves out the free line, so the receipt has seven rows.
        ok = ok && rs.load(*db, QStringLiteral("SELECT s.PCode, p.PName, SUM(s.Quant), SUM(s.Kum) FROM Sale s"
                                               " LEFT JOIN Product p ON p.Code = s.PCode WHERE s.Code = ? AND s.Kum <> 0"
                                               " GROUP BY s.PCode, p.PName ORDER BY p.PName, s.PCode"),
                           {kTable});
        ok = ok && db->exec(QStringLiteral("DELETE FROM Sale WHERE Code = ?"), {kTable});
        ok = ok && db->exec(QStringLiteral("DELETE FROM TableInfo WHERE TableNo = ?"), {kTable});
        // The card row's 78,800 plus 1,200 makes the 80,000 card part. With the 18,000 cash row,
        // the deposits add up to the 98,000 due.
        ok = ok && db->exec(QStringLiteral("INSERT INTO Deposit (DealDate, Gubun, Kum, DC, TableNo) VALUES (?, 1, 78800, 1200, ?)"),
                            {stamp, kTable});
        ok = ok && db->exec(QStringLiteral("INSERT INTO Deposit (DealDate, Gubun, Kum, DC, TableNo) VALUES (?, 0, 18000, 0, ?)"),
                            {stamp, kTable});
        ok = ok && db->exec(QStringLiteral("INSERT INTO CardTotal (Code, TradeKum, VatKum, DealDate) VALUES (3, 78800, 1200, ?)"),
                            {stamp});
        ok = ok && db->exec(QStringLiteral("COMMIT"));
        // A failure marks the benchmark as skipped and leaves the loop running.
        if (!ok) state.SkipWithError("statements failed");
    }
}
BENCHMARK(BM_CloseSaleSql)->Unit(benchmark::kMillisecond);
