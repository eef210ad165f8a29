// The product side on one busy year: opening the product register, recomputing one product's
// stock, and the period stock report over a month and over the year. Each "Sql" twin runs the
// bare query of the same result on the same data, so the overhead of our code shows beside it.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include "BusyYear.h"
#include "common/AppState.h"
#include "db/DbHandles.h"
#include "db/ReportDb.h"
#include "platform/Spread.h"
#include "products/ProductRegisterWindow.h"
#include "products/PeriodStock.h"
#include "products/ProductStock.h"

using namespace pel;

namespace {

// gDBBasic on the busy year and a scratch report database, opened once.
bool openBusyYear(benchmark::State& state) {
    static bool ready = false;
    static QTemporaryDir scratch;
    if (!ready) {
        const QString path = bench::SharedBusyYear();
        if (path.isEmpty() || !gDBBasic.open(path)) {
            state.SkipWithError("cannot build or open the busy year");
            return false;
        }
        appState().gDBBasicFile = path;
        if (!gDBReport.open(QDir(scratch.path()).filePath("report.db"), sql::Database::Mode::ReadWriteCreate, true) ||
            !CreateReportTables(gDBReport)) {
            state.SkipWithError("cannot make the report scratch database");
            return false;
        }
        ready = true;
    }
    return true;
}

const char* kProduct = "000123";

}  // namespace

static void BM_ProductRegisterLoad(benchmark::State& state) {
    if (!openBusyYear(state)) return;
    for (auto _ : state) {
        ProductRegisterWindow f(gDBBasic);
        f.InitForm();              // the classes
        f.LoadProductList("00001");  // one class's products, as a click on it does
        benchmark::DoNotOptimize(f.productCount());
    }
}
BENCHMARK(BM_ProductRegisterLoad)->Unit(benchmark::kMillisecond);

// The screen already open: the menu opened again, then a class clicked.
static void BM_ProductRegisterReload(benchmark::State& state) {
    if (!openBusyYear(state)) return;
    ProductRegisterWindow f(gDBBasic);
    for (auto _ : state) {
        f.InitForm();
        f.LoadProductList("00001");
        benchmark::DoNotOptimize(f.productCount());
    }
}
BENCHMARK(BM_ProductRegisterReload)->Unit(benchmark::kMillisecond);

static void BM_ProductRegisterLoadSql(benchmark::State& state) {
    if (!openBusyYear(state)) return;
    for (auto _ : state) {
        sql::Snapshot classes, products;
        classes.load(gDBBasic, "SELECT Code, ClassName FROM PClass WHERE Used = 1 ORDER BY Code");
        products.load(gDBBasic,
                      "SELECT PName, PNorm, BuyPrice, SalePrice, FairStock, BaseStock, Code, NowStock, Bigo, PTax,"
                      " PPices, ClassCode FROM Product WHERE ClassCode = '00001' ORDER BY SortOrd, PName, PNorm");
        benchmark::DoNotOptimize(products.RecordCount());
    }
}
BENCHMARK(BM_ProductRegisterLoadSql)->Unit(benchmark::kMillisecond);

static void BM_GetCalcProductQnt(benchmark::State& state) {
    if (!openBusyYear(state)) return;
    for (auto _ : state) benchmark::DoNotOptimize(GetCalcProductQnt(gDBBasic, kProduct));
}
BENCHMARK(BM_GetCalcProductQnt)->Unit(benchmark::kMicrosecond);

static void BM_GetCalcProductQntSql(benchmark::State& state) {
    if (!openBusyYear(state)) return;
    sql::Statement st(gDBBasic,
                      "SELECT BaseStock + (SELECT ifnull(SUM(Quantity),0) FROM Buy WHERE PCode = ?1)"
                      " - (SELECT ifnull(SUM(Quant),0) FROM Sale WHERE PCode = ?1)"
                      " - (SELECT ifnull(SUM(Quant),0) FROM SaleView WHERE PCode = ?1)"
                      " + (SELECT ifnull(SUM(QUANTITY),0) FROM EditStock WHERE PCODE = ?1) FROM Product WHERE Code = ?1");
    for (auto _ : state) {
        st.reset();
        st.bind(1, QString::fromLatin1(kProduct));
        st.step();
        benchmark::DoNotOptimize(st.value(0));
    }
}
BENCHMARK(BM_GetCalcProductQntSql)->Unit(benchmark::kMicrosecond);

// Month: December (everything before it is the opening stock); Year: the whole year.
static std::pair<QString, QString> period(int which) {
    return which == 0 ? std::make_pair(QString("2025-12-01"), QString("2025-12-31"))
                      : std::make_pair(QString("2025-01-01"), QString("2025-12-31"));
}

static void BM_PeriodStockReport(benchmark::State& state, int which) {
    if (!openBusyYear(state)) return;
    const auto [from, to] = period(which);
    for (auto _ : state) {
        if (!products::CreateStockReport(gDBBasic, gDBReport, from, to)) {
            state.SkipWithError("build failed");
            break;
        }
        benchmark::DoNotOptimize(products::LoadStockReport(gDBReport, true, 0));
    }
}
BENCHMARK_CAPTURE(BM_PeriodStockReport, Month, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PeriodStockReport, Year, 1)->Unit(benchmark::kMillisecond);

// The same per-product figures from one bare statement, read to the end.
static void BM_PeriodStockReportSql(benchmark::State& state, int which) {
    if (!openBusyYear(state)) return;
    const auto [from, to] = period(which);
    sql::Statement st(
        gDBBasic,
        "SELECT p.Code, p.BaseStock + ifnull(b.pre,0) - ifnull(s.pre,0) + ifnull(e.pre,0), ifnull(b.inp,0),"
        " ifnull(s.inp,0) + ifnull(o.q,0), ifnull(e.inp,0), p.BuyPrice, p.NonStock, p.ClassCode, c.ClassName"
        " FROM Product p LEFT JOIN PClass c ON c.Code = p.ClassCode"
        " LEFT JOIN (SELECT PCode, SUM(CASE WHEN BuyDate < ?1 THEN Quantity END) pre,"
        "   SUM(CASE WHEN BuyDate BETWEEN ?1 AND ?2 THEN Quantity END) inp FROM Buy WHERE BuyDate <= ?2 GROUP BY PCode) b"
        "   ON b.PCode = p.Code"
        " LEFT JOIN (SELECT PCode, SUM(CASE WHEN DealDate < ?1 THEN Quant END) pre,"
        "   SUM(CASE WHEN DealDate >= ?1 THEN Quant END) inp FROM SaleView WHERE DealDate <= ?3 GROUP BY PCode) s"
        "   ON s.PCode = p.Code"
        " LEFT JOIN (SELECT PCODE, SUM(CASE WHEN EDATE < ?1 THEN QUANTITY END) pre,"
        "   SUM(CASE WHEN EDATE BETWEEN ?1 AND ?2 THEN QUANTITY END) inp FROM EditStock WHERE EDATE <= ?2 GROUP BY PCODE) e"
        "   ON e.PCODE = p.Code"
        " LEFT JOIN (SELECT PCode, SUM(Quant) q FROM Sale GROUP BY PCode) o ON o.PCode = p.Code"
        " ORDER BY c.ClassName, p.ClassCode, p.PName, p.Code");
    for (auto _ : state) {
        st.reset();
        st.bindAll({from, to, to + "-99-99-99"});
        int rows = 0;
        while (st.step() == SQLITE_ROW) ++rows;
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK_CAPTURE(BM_PeriodStockReportSql, Month, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PeriodStockReportSql, Year, 1)->Unit(benchmark::kMillisecond);

// The rows our build reads, stepped through without doing anything with them.
static void BM_PeriodStockReportScanSql(benchmark::State& state, int which) {
    if (!openBusyYear(state)) return;
    const auto [from, to] = period(which);
    sql::Statement buy(gDBBasic, "SELECT PCode, BuyDate < ?1, Quantity FROM Buy WHERE BuyDate <= ?2");
    sql::Statement sold(gDBBasic, "SELECT PCode, DealDate < ?1, Quant FROM SaleView NOT INDEXED WHERE DealDate <= ?2");
    sql::Statement edit(gDBBasic, "SELECT PCODE, EDATE < ?1, QUANTITY FROM EditStock WHERE EDATE <= ?2");
    for (auto _ : state) {
        int rows = 0;
        for (auto* st : {&buy, &sold, &edit}) {
            st->reset();
            st->bindAll({from, st == &sold ? to + "-99-99-99" : to});
            while (st->step() == SQLITE_ROW) ++rows;
        }
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK_CAPTURE(BM_PeriodStockReportScanSql, Month, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PeriodStockReportScanSql, Year, 1)->Unit(benchmark::kMillisecond);

// The sales-history pass of the build on its own, read in stored order (NOT INDEXED, as the build
// does) or as the planner would pick (through the date index), for an early month, December and
// the year: which of the two reads the rows up to the period's end faster.
static void BM_PeriodStockSalesPass(benchmark::State& state, int which, bool notIndexed) {
    if (!openBusyYear(state)) return;
    const auto [from, to] = which == 2 ? std::make_pair(QString("2025-02-01"), QString("2025-02-28")) : period(which);
    sql::Statement st(gDBBasic, QStringLiteral("SELECT PCode, DealDate < ?1, Quant FROM SaleView%1 WHERE DealDate <= ?2")
                                    .arg(notIndexed ? " NOT INDEXED" : ""));
    for (auto _ : state) {
        st.reset();
        st.bindAll({from, to + "-99-99-99"});
        double sum = 0;
        while (st.step() == SQLITE_ROW) sum += st.value(2).toDouble();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK_CAPTURE(BM_PeriodStockSalesPass, February/NotIndexed, 2, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PeriodStockSalesPass, February/Indexed, 2, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PeriodStockSalesPass, Month/NotIndexed, 0, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PeriodStockSalesPass, Month/Indexed, 0, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PeriodStockSalesPass, Year/NotIndexed, 1, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PeriodStockSalesPass, Year/Indexed, 1, false)->Unit(benchmark::kMillisecond);
