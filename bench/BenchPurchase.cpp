// The purchase book on one busy year: loading a month and the whole year of purchase lines, the
// screen's load of a month, and one cell edit with its stock and payable moves. Each "Sql" twin
// runs the bare statements of the same work on the same data, so our code's overhead shows beside it.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <deque>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "BusyYear.h"
#include "common/AppState.h"
#include "common/DateWidgets.h"
#include "db/DbHandles.h"
#include "platform/Spread.h"
#include "purchase/PurchaseBook.h"
#include "purchase/PurchaseBookWindow.h"

using namespace pel;
using namespace pel::purchase;

namespace {

// A private copy of the busy year (the edits write), opened once.
sql::Database* purchaseYear(benchmark::State& state) {
    static sql::Database db;
    static QTemporaryDir scratch;
    if (!db.isOpen()) {
        const QString shared = bench::SharedBusyYear();
        const QString path = QDir(scratch.path()).filePath("purchase.db");
        if (shared.isEmpty() || !QFile::copy(shared, path) || !db.open(path)) {
            state.SkipWithError("cannot copy or open the busy year");
            return nullptr;
        }
    }
    return &db;
}

std::pair<QString, QString> period(int which) {
    return which == 0 ? std::make_pair(QString("2025-06-01"), QString("2025-06-30"))
                      : std::make_pair(QString("2025-01-01"), QString("2025-12-31"));
}

}  // namespace

static void BM_PurchaseLoad(benchmark::State& state, int which) {
    sql::Database* db = purchaseYear(state);
    if (!db) return;
    const auto [from, to] = period(which);
    for (auto _ : state) {
        const auto lines = LoadPurchases(*db, from, to, QString());
        if (!lines.ok()) {
            state.SkipWithError("load failed");
            break;
        }
        benchmark::DoNotOptimize(lines->size());
    }
}
BENCHMARK_CAPTURE(BM_PurchaseLoad, Month, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PurchaseLoad, Year, 1)->Unit(benchmark::kMillisecond);

// The same rows through the bare sqlite3 API, read as a hand-written loader would read them: one
// struct per line in a deque, each text made from the engine's UTF-8, the quantity as a number, the
// price and the amounts into Currency from their integer or real cells.
static void BM_PurchaseLoadSql(benchmark::State& state, int which) {
    sql::Database* db = purchaseYear(state);
    if (!db) return;
    const auto [from, to] = period(which);
    struct BareLine {
        int code = 0;
        QString date, tcode, tname, pcode, pname, norm;
        double quantity = 0;
        Currency price, dc, total;
        QString memo;
    };
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db->raw(),
                           "SELECT Buy.CODE, Buy.BuyDate, Buy.TCode, Trader.C_Name, Buy.PCode, Product.PName,"
                           " Product.PNorm, Buy.Quantity, Buy.Price, Buy.DC, Buy.Total, Buy.Bigo"
                           " FROM (Buy LEFT JOIN Trader ON Buy.TCode = Trader.CODE)"
                           " LEFT JOIN Product ON Buy.PCode = Product.Code"
                           " WHERE Buy.BuyDate BETWEEN ? AND ? ORDER BY Buy.BuyDate, Buy.CODE",
                           -1, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError("prepare failed");
        return;
    }
    const QByteArray f = from.toUtf8(), t = to.toUtf8();
    auto text = [st](int c) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
    };
    auto money = [st](int c) {
        return sqlite3_column_type(st, c) == SQLITE_INTEGER ? Currency::fromWhole(sqlite3_column_int64(st, c))
                                                            : Currency::fromDouble(sqlite3_column_double(st, c));
    };
    for (auto _ : state) {
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, f.constData(), int(f.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 2, t.constData(), int(t.size()), SQLITE_STATIC);
        std::deque<BareLine> lines;
        while (sqlite3_step(st) == SQLITE_ROW) {
            BareLine& l = lines.emplace_back();
            l.code = sqlite3_column_int(st, 0);
            l.date = text(1);
            l.tcode = text(2);
            l.tname = text(3);
            l.pcode = text(4);
            l.pname = text(5);
            l.norm = text(6);
            l.quantity = sqlite3_column_double(st, 7);
            l.price = money(8);
            l.dc = money(9);
            l.total = money(10);
            l.memo = text(11);
        }
        benchmark::DoNotOptimize(lines.size());
    }
    sqlite3_finalize(st);
}
BENCHMARK_CAPTURE(BM_PurchaseLoadSql, Month, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PurchaseLoadSql, Year, 1)->Unit(benchmark::kMillisecond);

// The screen's load: the lines read and laid into the grid with formulas, entry row and sums.
static void BM_PurchaseBookScreen(benchmark::State& state, int which) {
    sql::Database* db = purchaseYear(state);
    if (!db) return;
    appState().gDecimalPlaces = 0;
    const auto [from, to] = period(which);
    PurchaseBookWindow w(*db);
    w.dateBar->setText(0, from);
    w.dateBar->setText(1, to);
    for (auto _ : state) {
        w.RefreshSheet();
        benchmark::DoNotOptimize(w.spList->MaxRows());
    }
}
BENCHMARK_CAPTURE(BM_PurchaseBookScreen, Month, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PurchaseBookScreen, Year, 1)->Unit(benchmark::kMillisecond);

// One quantity typed over a stored line: the stock and payable moves, the line with its new
// amount, all in one committed transaction. Alternates between two figures so each run moves.
static void BM_PurchaseEdit(benchmark::State& state) {
    sql::Database* db = purchaseYear(state);
    if (!db) return;
    int i = 0;
    for (auto _ : state) {
        const auto r = SetPurchaseQuantity(*db, 100, Decimal4::fromRaw((i++ % 2) ? 30000 : 40000));
        if (!r.ok()) {
            state.SkipWithError("edit failed");
            break;
        }
    }
}
BENCHMARK(BM_PurchaseEdit)->Unit(benchmark::kMillisecond);

// The bare statements of the same edit: read the line, move stock and payable, write the line.
static void BM_PurchaseEditSql(benchmark::State& state) {
    sql::Database* db = purchaseYear(state);
    if (!db) return;
    sql::Statement read(*db, "SELECT TCode, PCode, Quantity, Price, DC, Total FROM Buy WHERE CODE = 100");
    sql::Statement stock(*db, "UPDATE Product SET NowStock = NowStock + ? WHERE Code = ? AND NonStock = 0");
    sql::Statement payable(*db, "UPDATE Trader SET NowBalance = NowBalance + ? WHERE CODE = ?");
    sql::Statement write(*db, "UPDATE Buy SET Quantity = ?, Total = ? WHERE CODE = 100");
    int i = 0;
    for (auto _ : state) {
        const double q = (i++ % 2) ? 3 : 4;
        db->exec("BEGIN IMMEDIATE");
        read.reset();
        read.step();
        const QString tcode = read.value(0).toString(), pcode = read.value(1).toString();
        const double oldQ = read.value(2).toDouble(), price = read.value(3).toDouble();
        const qint64 dc = read.value(4).toLongLong(), oldTotal = read.value(5).toLongLong();
        read.reset();
        const qint64 total = static_cast<qint64>(q * price) - dc;
        stock.reset();
        stock.bind(1, q - oldQ);
        stock.bind(2, pcode);
        stock.step();
        payable.reset();
        payable.bind(1, total - oldTotal);
        payable.bind(2, tcode);
        payable.step();
        write.reset();
        write.bind(1, q);
        write.bind(2, total);
        write.step();
        db->exec("COMMIT");
    }
}
BENCHMARK(BM_PurchaseEditSql)->Unit(benchmark::kMillisecond);
