// The settlement summary of one day and of one month of a busy year, against the same queries run
// bare. The year gets its payments (one cash or card row per paid table, card rows with their
// CardTotal), a closing every night at 23:30 and a credit book.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "BusyYear.h"
#include "db/Sql.h"
#include "settlement/Settlement.h"

using namespace pel;

namespace {

// The two connections of the prepared year: the sales database (dbBasic.db) and the credit book
// (dbCredit.db).
struct Year {
    sql::Database main, credit;
};

// The directory, the Year and the ready flag are statics, so the year is built once per process
// and both benchmarks, with both arguments, read the same files. On failure the benchmark is
// marked skipped, nullptr is returned and ready stays false.
Year* closedYear(benchmark::State& state) {
    static QTemporaryDir dir;
    static Year y;
    static bool ready = false;
    if (ready) return &y;
    const QString shared = bench::SharedBusyYear();
    const QString from = QFileInfo(shared).absolutePath();
    const QString mainPath = QDir(dir.path()).filePath(QStringLiteral("dbBasic.db"));
    const QString creditPath = QDir(dir.path()).filePath(QStringLiteral("dbCredit.db"));
    // Copies the shared busy year and the dbCredit.db beside it into this process's own folder, so
    // the payments added below never reach the shared files; an empty shared path stops the chain
    // before any copy.
    if (shared.isEmpty() || !QFile::copy(shared, mainPath) ||
        !QFile::copy(QDir(from).filePath(QStringLiteral("dbCredit.db")), creditPath) || !y.main.open(mainPath) ||
        !y.credit.open(creditPath)) {
        state.SkipWithError("cannot build or open the busy year");
        return nullptr;
    }
    bool ok;
    {
        // The three inserts share one transaction; the && chain stops at the first failing
        // statement and then commit is not reached.
        sql::Transaction tr(y.main);
        // One Deposit row per stamp and table of SaleView, with Gubun 1 when TableNo is a multiple
        // of 3; for example table 6 with 4 items sold gives Gubun 1 and Kum 28000. Each such row
        // then gets a CardTotal row split 97 % / 3 % (27160 and 840) under Code 1 + 6 % 4 = 3.
        // Finally there is one Magam closing per distinct day, stamped at 23-30-00.
        ok = y.main.exec(QStringLiteral(
                 "INSERT INTO Deposit (DealDate, Gubun, Kum, DC, TableNo) SELECT DealDate, TableNo % 3 = 0,"
                 " SUM(Quant) * 7000, 0, TableNo FROM SaleView GROUP BY DealDate, TableNo")) &&
             y.main.exec(QStringLiteral(
                 "INSERT INTO CardTotal (Code, TradeKum, VatKum, DealDate) SELECT 1 + TableNo % 4, Kum * 0.97,"
                 " Kum * 0.03, DealDate FROM Deposit WHERE Gubun = 1")) &&
             y.main.exec(QStringLiteral("INSERT INTO Magam (DealDate, StartKum) SELECT DISTINCT"
                                        " substr(DealDate, 1, 10) || '-23-30-00', 100000 FROM SaleView")) &&
             tr.commit();
    }
    if (ok) {
        // Runs only when the main inserts committed.
        sql::Transaction tr(y.credit);
        sql::Statement st(y.credit, QStringLiteral("INSERT INTO CREDIT (CODE, CREDITDATE, TCODE, DETAIL, PRICE, DC, TOTAL,"
                                                   " BIGO, CreditTime) VALUES (?, ?, '000001', '', 0, 0, ?, '', ?)"));
        const QDate first(2025, 1, 1);
        // 5000 credit rows spread over the year by (i * 365) / 5000 days after 2025-01-01: i = 1
        // gives day 0 and i = 5000 gives day 365. CreditTime is hour 12 + i % 10, so i = 7 gives
        // "19-30-00".
        for (int i = 1; ok && i <= 5000; ++i) {
            st.reset();
            st.bindAll({i, first.addDays((i * 365) / 5000).toString(QStringLiteral("yyyy-MM-dd")), 20000,
                        QStringLiteral("%1-30-00").arg(12 + i % 10, 2, 10, QLatin1Char('0'))});
            // Any result other than SQLITE_DONE ends the loop, and the && below then skips the
            // commit.
            ok = st.step() == SQLITE_DONE;
        }
        ok = ok && tr.commit();
    }
    if (!ok) {
        state.SkipWithError("cannot lay the payments");
        return nullptr;
    }
    ready = true;
    return &y;
}

// Arg 0 covers one day, from the closing of 2025-12-13 at 23:30 to that of 2025-12-14. Any other
// arg covers a month, from the closing of November 30 to that of December 31. The queries treat
// the start as exclusive and the end as inclusive.
settlement::Period period(const benchmark::State& state) {
    if (state.range(0) == 0) return {QStringLiteral("2025-12-13-23-30-00"), QStringLiteral("2025-12-14-23-30-00")};
    return {QStringLiteral("2025-11-30-23-30-00"), QStringLiteral("2025-12-31-23-30-00")};
}

// Steps through every row of one statement.
bool runBare(sql::Database& db, const QString& q, const sql::Params& p) {
    sql::Statement st(db, q);
    // A statement that fails to prepare or bind reports failure without stepping.
    if (!st.prepared() || !st.bindAll(p)) return false;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) benchmark::DoNotOptimize(st.value(0));
    // True only when stepping reached the end; a step error returns false.
    return rc == SQLITE_DONE;
}

}  // namespace

// Times the summary as the program builds it; a failed load marks the run skipped but the loop
// goes on.
static void BM_SettlementSummary(benchmark::State& state) {
    Year* y = closedYear(state);
    if (!y) return;
    const settlement::Period p = period(state);
    for (auto _ : state) {
        auto s = settlement::LoadSummary(y->main, y->credit, p);
        if (!s) state.SkipWithError("summary failed");
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_SettlementSummary)->Arg(0)->Arg(1)->ArgName("month")->Unit(benchmark::kMillisecond);

// The bare twin: the same six queries stepped with runBare, without building a summary.
static void BM_SettlementSummarySql(benchmark::State& state) {
    Year* y = closedYear(state);
    if (!y) return;
    const settlement::Period p = period(state);
    // The full stamps bound as the first two parameters of the queries on the main database.
    const sql::Params pp{p.start, p.end};
    for (auto _ : state) {
        // The && chain stops at the first failed query. The credit book keeps the day and the time
        // apart, so rows are narrowed first by day (the first 10 characters of each stamp) and
        // then by the joined stamp against the full bounds; for example a row of 2025-12-14 with
        // 19-30-00 gives 2025-12-14-19-30-00, which is within the one-day period. Receive is
        // compared by day alone.
        bool ok = runBare(y->main, QStringLiteral("SELECT StartKum FROM Magam WHERE DealDate > ? AND DealDate <= ?"), pp) &&
                  runBare(y->main,
                          QStringLiteral("SELECT v.Gubun, p.PName, v.PCode, p.SalePrice, SUM(v.Quant) FROM SaleView v"
                                         " LEFT JOIN Product p ON p.Code = v.PCode WHERE v.DealDate > ? AND"
                                         " v.DealDate <= ? GROUP BY v.Gubun, p.PName, v.PCode, p.SalePrice"
                                         " ORDER BY v.Gubun, p.PName, v.PCode"),
                          pp) &&
                  runBare(y->main,
                          QStringLiteral("SELECT c.NAME, t.Code, SUM(t.TradeKum), SUM(t.VatKum) FROM CardTotal t"
                                         " LEFT JOIN Card c ON c.CODE = t.Code WHERE t.DealDate > ? AND"
                                         " t.DealDate <= ? GROUP BY c.NAME, t.Code ORDER BY c.NAME, t.Code"),
                          pp) &&
                  runBare(y->main,
                          QStringLiteral("SELECT Gubun, SUM(Kum), SUM(DC) FROM Deposit WHERE DealDate > ? AND"
                                         " DealDate <= ? GROUP BY Gubun"),
                          pp) &&
                  runBare(y->credit,
                          QStringLiteral("SELECT SUM(TOTAL) FROM CREDIT WHERE CREDITDATE BETWEEN ? AND ? AND"
                                         " CREDITDATE || '-' || ifnull(CreditTime, '') > ? AND"
                                         " CREDITDATE || '-' || ifnull(CreditTime, '') <= ?"),
                          {p.start.left(10), p.end.left(10), p.start, p.end}) &&
                  runBare(y->credit,
                          QStringLiteral("SELECT SUM(ifnull(Amount, 0) + ifnull(DC, 0)) FROM Receive"
                                         " WHERE ReceiveDate > ? AND ReceiveDate <= ?"),
                          {p.start.left(10), p.end.left(10)});
        // A failure marks the run skipped, but later passes still run.
        if (!ok) state.SkipWithError("a query failed");
    }
}
BENCHMARK(BM_SettlementSummarySql)->Arg(0)->Arg(1)->ArgName("month")->Unit(benchmark::kMillisecond);
