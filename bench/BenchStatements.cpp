// The statements on one busy year (and the data check also on five years of books): each list and
// ledger as the screen builds it against its bare SQL (the "Sql" twin runs the queries of the same
// result and only steps the rows), and the sales list of a whole year filled into its window with
// the memory that takes.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <random>

#include "BusyYear.h"
#include "common/AppState.h"
#include "common/DateWidgets.h"
#include "db/DbHandles.h"
#include "db/ReportDb.h"
#include "platform/Spread.h"
#include "statements/BalanceList.h"
#include "statements/DataCheck.h"
#include "statements/Ledger.h"
#include "statements/PeriodListWindow.h"
#include "statements/PeriodLists.h"

using namespace pel;
using namespace pel::statements;

namespace {

// Adds what the busy year lacks for the statements: payments to suppliers, a credit book of 300
// customers, and the counter's payments (one per sale stamp and table, 70 % by card).
bool addBooks(const QString& folder, int years, QString* err) {
    // Both databases of the folder the busy year was built in; a failed open sets err to "open".
    sql::Database basic, credit;
    if (!basic.open(QDir(folder).filePath("dbBasic.db")) || !credit.open(QDir(folder).filePath("dbCredit.db"))) {
        *err = "open";
        return false;
    }
    // A fixed seed makes every build lay the same rows.
    std::mt19937 rng(20250102);
    // Returns a value from lo to hi inclusive; for example pick(1, 10) <= 7 holds for 7 of the 10
    // values.
    auto pick = [&](int lo, int hi) { return lo + int(rng() % uint32_t(hi - lo + 1)); };
    // A random day of 2025 (0 to 364 days after January 1), whatever the number of years.
    auto day = [&] { return QDate(2025, 1, 1).addDays(pick(0, 364)).toString("yyyy-MM-dd"); };
    // A six-digit code padded with zeros: 7 gives "000007".
    auto code = [](int n) { return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')); };
    // Wraps a whole amount as a Currency in a QVariant for binding.
    auto money = [](int v) { return QVariant::fromValue(Currency::fromWhole(v)); };
    {
        sql::Transaction tr(basic);
        sql::Statement pay(basic, "INSERT INTO Pay (CODE, PayDate, TCode, Amount, DC) VALUES (?,?,?,?,?)");
        // 1500 supplier payments per year to suppliers 000001 to 000040, each 10,000 to 500,000
        // with a discount of 0 to 500.
        for (int i = 1; i <= 1500 * years; ++i) {
            pay.reset();
            pay.bindAll({i, day(), code(pick(1, 40)), money(pick(10, 500) * 1000), money(pick(0, 5) * 100)});
            // The comma expression sets err and returns false, so the transaction is left without
            // a commit.
            if (pay.step() != SQLITE_DONE) return *err = "Pay", false;
        }
        // One payment per stamp and table of the sales history.
        sql::Statement dep(basic, "INSERT INTO Deposit (DealDate, Gubun, Kum, DC, TableNo) VALUES (?,?,?,?,?)");
        sql::Statement card(basic, "INSERT INTO CardTotal (Code, TradeKum, VatKum, DealDate) VALUES (?,?,?,?)");
        // One row per distinct stamp and table of the sales history, read while the inserts run on
        // the same connection.
        sql::Statement st(basic, "SELECT DealDate, TableNo FROM SaleView GROUP BY DealDate, TableNo");
        // About 130,000 a year, spread over the whole year.
        while (st.step() == SQLITE_ROW) {
            // Skips a group unless pick(1, 450) is at most 130, which keeps about 130 groups in
            // 450.
            if (pick(1, 450) > 130) continue;
            const QVariant stamp = st.value(0), table = st.value(1);
            const int amount = pick(10, 200) * 1000;
            const bool byCard = pick(1, 10) <= 7;
            dep.reset();
            // A card payment keeps 2 % as DC: an amount of 100,000 gives Kum 98,000, DC 2,000 and
            // Gubun 1. A cash payment gives the whole amount with DC 0 and Gubun 0.
            dep.bindAll({stamp, byCard ? 1 : 0, money(amount - (byCard ? amount / 50 : 0)), money(byCard ? amount / 50 : 0), table});
            if (dep.step() != SQLITE_DONE) return *err = "Deposit", false;
            if (byCard) {
                card.reset();
                // The card row carries the same 98 % / 2 % split and the deposit's stamp, under a
                // card code from 1 to 8. Unlike the Deposit row, it binds plain ints.
                card.bindAll({pick(1, 8), amount - amount / 50, amount / 50, stamp});
                if (card.step() != SQLITE_DONE) return *err = "CardTotal", false;
            }
        }
        if (!tr.commit()) return *err = "commit", false;
    }
    {
        sql::Transaction tr(credit);
        // 300 customers, 000001 to 000300, each with a base balance from 0 to 100,000 and
        // NowBalance 0.
        for (int c = 1; c <= 300; ++c)
            if (!credit.exec("INSERT INTO Client (CODE, Name, Phone1, BaseBalance, NowBalance) VALUES (?,?,?,?,0)",
                             {code(c), QStringLiteral("고객%1").arg(c), "010-0000-0000", money(pick(0, 100) * 1000)}))
                return *err = "Client", false;
        sql::Statement cr(credit, "INSERT INTO CREDIT (CODE, CREDITDATE, TCODE, DETAIL, PRICE, DC, TOTAL) VALUES (?,?,?,?,?,?,?)");
        // 5000 credit sales per year. TOTAL is the price less the discount; for example 150,000
        // and 1,500 give 148,500. PRICE is bound as a double, while DC and TOTAL are bound as
        // Currency.
        for (int i = 1; i <= 5000 * years; ++i) {
            const int price = pick(10, 300) * 1000, dc = pick(0, 3) * 500;
            cr.reset();
            cr.bindAll({i, day(), code(pick(1, 300)), "김치찌개 외 2", double(price), money(dc), money(price - dc)});
            if (cr.step() != SQLITE_DONE) return *err = "CREDIT", false;
        }
        sql::Statement rc(credit, "INSERT INTO Receive (CODE, ReceiveDate, TCODE, Amount, DC) VALUES (?,?,?,?,?)");
        // 2500 receipts per year from random customers, each 10,000 to 300,000 with a discount of
        // 0 to 200.
        for (int i = 1; i <= 2500 * years; ++i) {
            rc.reset();
            rc.bindAll({i, day(), code(pick(1, 300)), money(pick(10, 300) * 1000), money(pick(0, 2) * 100)});
            if (rc.step() != SQLITE_DONE) return *err = "Receive", false;
        }
        if (!tr.commit()) return *err = "commit", false;
    }
    return true;
}

// One built set of books. The temporary folder owns the files and lasts as long as the Books
// object. ok records whether the build succeeded, so later calls neither rebuild nor retry.
struct Books {
    QTemporaryDir dir;
    sql::Database basic, credit;
    bool ok = false;
};

// The year (1) or five years (5) of books, built once per process; gDBReport opened beside them.
Books* books(int years, benchmark::State& state) {
    // Indexed directly by the number of years, so years must lie from 0 to 5; each slot is built
    // at most once per process.
    static std::unique_ptr<Books> set[6];
    std::unique_ptr<Books>& b = set[years];
    if (!b) {
        b = std::make_unique<Books>();
        // Sales rows, purchase lines and corrections scale with the years. Suppliers stay at 40,
        // matching the 1 to 40 supplier codes addBooks draws.
        bench::BusyYearSize size;
        size.salesRows *= years;
        size.purchaseLines *= years;
        size.corrections *= years;
        size.suppliers = 40;
        QString err;
        // The chain stops at the first failure, leaving its reason in err.
        b->ok = bench::BuildBusyYear(b->dir.path(), 20250101u, size, &err) && addBooks(b->dir.path(), years, &err) &&
                b->basic.open(QDir(b->dir.path()).filePath("dbBasic.db")) &&
                b->credit.open(QDir(b->dir.path()).filePath("dbCredit.db"));
        // The report connection is opened and given its tables only by the first build; later sets
        // reuse it as it stands.
        if (!gDBReport.isOpen())
            b->ok = b->ok && gDBReport.open(QDir(b->dir.path()).filePath("report.db"), sql::Database::Mode::ReadWriteCreate, true) &&
                    CreateReportTables(gDBReport);
        if (!b->ok) qWarning("statements bench data: %s", qPrintable(err));
    }
    // A failed build stays stored as failed, so every later call skips at once.
    if (!b->ok) state.SkipWithError("cannot build the books");
    return b->ok ? b.get() : nullptr;
}

// The bare engine: q prepared through the C API, its text parameters bound, every row stepped and
// each column read as a list reads it (text as bytes, numbers as numbers). Returns the rows.
int64_t bare(sqlite3* db, const char* q, std::initializer_list<QString> params = {}) {
    sqlite3_stmt* st = nullptr;
    // Returns -1 on a prepare error, which sets it apart from a query that returns no rows.
    if (sqlite3_prepare_v2(db, q, -1, &st, nullptr) != SQLITE_OK) {
        qWarning("bare: %s", sqlite3_errmsg(db));
        return -1;
    }
    int pos = 0;
    // Parameters bind by position in list order, starting at 1; SQLITE_TRANSIENT makes SQLite copy
    // the bytes, because b is destroyed at the end of each iteration.
    for (const QString& p : params) {
        const QByteArray b = p.toUtf8();
        sqlite3_bind_text(st, ++pos, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    int64_t n = 0, sum = 0;
    double real = 0;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        // Every column is folded into sum or real so that the reads stay in the timed code; a text
        // adds its first byte and its length.
        for (int i = 0, cols = sqlite3_column_count(st); i < cols; ++i) {
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER: sum += sqlite3_column_int64(st, i); break;
            case SQLITE_FLOAT: real += sqlite3_column_double(st, i); break;
            case SQLITE_TEXT: sum += *sqlite3_column_text(st, i) + sqlite3_column_bytes(st, i); break;
            default: break;
            }
        }
        ++n;
    }
    // An error while stepping is only logged; the count returned is of the rows stepped before it.
    if (rc != SQLITE_DONE) qWarning("bare: %s", sqlite3_errmsg(db));
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(real);
    return n;
}

int64_t stepAll(sql::Database& db, const QString& q, std::initializer_list<QString> params = {}) {
    // The Database's own handle passed to the C API, with the query as UTF-8.
    return bare(db.raw(), q.toUtf8().constData(), params);
}

// Indexed by the benchmark argument: 0 starts in December, 1 at the start of the year; both end at
// kTo.
const char* kFrom[] = {"2025-12-01", "2025-01-01"};
const char* kTo = "2025-12-31";

// Scans /proc/self/status for the line starting with field; for example "VmRSS:   123456 kB" gives
// 123456. Returns 0 when the file cannot be read or the field is absent.
long kbOf(const char* field) {
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLong();
    return 0;
}

}  // namespace

// Arg 0: December, 1: the whole year; all clients.
static void BM_SupplierLedger(benchmark::State& state) {
    Books* b = books(1, state);
    if (!b) return;
    for (auto _ : state) {
        // Builds the ledger table in the report database from the supplier book and then reads it
        // back; both halves are timed.
        const auto t = CreateLedger(b->basic, gDBReport, Side::Supplier, kFrom[state.range(0)], kTo, "", "FrmListLedger");
        const auto rows = LoadLedger(gDBReport);
        benchmark::DoNotOptimize(rows->size());
    }
}
BENCHMARK(BM_SupplierLedger)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The bare SQL of a ledger: the book attached to the scratch connection, the table built by one
// INSERT … SELECT (carried balances, the period's rows, the running balance by a window sum), the
// two totals read from it, then every row read back in list order.
void bareLedger(sqlite3* report, const QString& book, bool supplier, const QString& from) {
    // carry gives each account's balance before the period: its base balance plus purchases (or
    // credit sales) before from, minus payments or receipts with their discounts. mv lists the
    // period's movements with grp 1 for a purchase or sale and grp 2 for a payment, and delta
    // signed to match.
    const char* build = supplier
        ? "WITH carry(code, name, bal) AS (SELECT CODE, C_Name, ifnull(BaseBalance,0)"
          " + ifnull((SELECT SUM(Total) FROM book.Buy WHERE TCode = t.CODE AND BuyDate < ?1),0)"
          " - ifnull((SELECT SUM(ifnull(Amount,0) + ifnull(DC,0)) FROM book.Pay WHERE TCode = t.CODE AND PayDate < ?1),0)"
          " FROM book.Trader t),"
          " mv(code, d, grp, k, item, qty, price, dc, gross, paid, delta) AS ("
          "SELECT b.TCode, b.BuyDate, 1, b.CODE, CASE WHEN ifnull(p.PNorm,'') = '' THEN ifnull(p.PName,'')"
          " ELSE ifnull(p.PName,'') || '(' || p.PNorm || ')' END, ifnull(b.Quantity,0), ifnull(b.Price,0), ifnull(b.DC,0),"
          " ifnull(b.Total,0) + ifnull(b.DC,0), 0, ifnull(b.Total,0)"
          " FROM book.Buy b LEFT JOIN book.Product p ON b.PCode = p.Code WHERE b.BuyDate BETWEEN ?1 AND ?2"
          " UNION ALL SELECT TCode, PayDate, 2, CODE, '출금', 0, 0, ifnull(DC,0), 0, ifnull(Amount,0),"
          " -(ifnull(Amount,0) + ifnull(DC,0)) FROM book.Pay WHERE PayDate BETWEEN ?1 AND ?2),"
        : "WITH carry(code, name, bal) AS (SELECT CODE, Name, ifnull(BaseBalance,0)"
          " + ifnull((SELECT SUM(TOTAL) FROM book.CREDIT WHERE TCODE = t.CODE AND CREDITDATE < ?1),0)"
          " - ifnull((SELECT SUM(ifnull(Amount,0) + ifnull(DC,0)) FROM book.Receive WHERE TCODE = t.CODE"
          " AND ReceiveDate < ?1),0) FROM book.Client t),"
          " mv(code, d, grp, k, item, qty, price, dc, gross, paid, delta) AS ("
          "SELECT TCODE, CREDITDATE, 1, CODE, DETAIL, 0, 0, ifnull(DC,0), ifnull(TOTAL,0) + ifnull(DC,0), 0, ifnull(TOTAL,0)"
          " FROM book.CREDIT WHERE CREDITDATE BETWEEN ?1 AND ?2"
          " UNION ALL SELECT TCODE, ReceiveDate, 2, CODE, '입금', 0, 0, ifnull(DC,0), 0, ifnull(Amount,0),"
          " -(ifnull(Amount,0) + ifnull(DC,0)) FROM book.Receive WHERE ReceiveDate BETWEEN ?1 AND ?2),";
    // r adds one carried row (grp 0, empty date) for each account with a nonzero carry or any
    // movement. The balance column is a running sum of delta by date, then grp, then code, so the
    // carried row comes first. For example, carry 50,000, then a purchase of 20,000, then a
    // payment of 30,000 gives 50,000, 70,000 and 40,000.
    const QByteArray insert = QByteArray(build) +
        " r AS (SELECT code, '' AS d, 0 AS grp, 0 AS k, '' AS item, 0 AS qty, 0 AS price, 0 AS dc, 0 AS gross, 0 AS paid,"
        " bal AS delta FROM carry WHERE bal <> 0 OR code IN (SELECT code FROM mv) UNION ALL SELECT * FROM mv)"
        " INSERT INTO \"매입대출금\" (\"고객코드\", \"고객명\", \"일자\", \"상품명\", \"수량\", \"단가\", \"할인금액\","
        " \"구매금액\", \"출금액\", \"잔액\")"
        " SELECT r.code, c.name, CASE WHEN r.grp = 0 THEN '[전기이월]' ELSE r.d END, r.item, r.qty, r.price, r.dc, r.gross,"
        " r.paid, SUM(r.delta) OVER (PARTITION BY r.code ORDER BY r.d, r.grp, r.k ROWS UNBOUNDED PRECEDING)"
        " FROM r LEFT JOIN carry c ON c.code = r.code ORDER BY r.code, r.d, r.grp, r.k";
    // The book's path is bound as a parameter, and the book is detached at the end so that the
    // next call can attach under the same name.
    bare(report, "ATTACH DATABASE ?1 AS book", {book});
    bare(report, "BEGIN");
    bare(report, "DELETE FROM \"매입대출금\"");
    bare(report, insert.constData(), {from, kTo});
    // The two totals: the carried balances alone, and the carried balances plus each period row's
    // purchase less its discount and payment.
    bare(report, "SELECT total(CASE WHEN \"일자\" = '[전기이월]' THEN \"잔액\" END), total(CASE WHEN \"일자\" = '[전기이월]'"
                 " THEN \"잔액\" ELSE \"구매금액\" - \"할인금액\" - \"출금액\" END) FROM \"매입대출금\"");
    bare(report, "COMMIT");
    // Every row read back in the list's order, with each account's carried row ahead of its dated
    // rows.
    bare(report, "SELECT \"고객코드\", \"고객명\", \"일자\", \"상품명\", \"수량\", \"단가\", \"할인금액\", \"구매금액\","
                 " \"출금액\", \"잔액\" FROM \"매입대출금\" ORDER BY \"고객명\", \"고객코드\", (\"일자\" <> '[전기이월]'),"
                 " \"일자\", \"순번\"");
    bare(report, "DETACH DATABASE book");
}

// What a build left in a work table, to see that a twin builds the same rows as ours: the count,
// and sums weighted by the row's place in list order.
QString tableSignature(const char* q) {
    // An empty string when the query gives no value.
    const auto v = gDBReport.scalar(QString::fromUtf8(q));
    return v ? v->toString() : QString();
}
// Each row is weighted by its place in list order, so the same rows in another order give other
// sums.
const char* kLedgerSignature =
    "SELECT count(*) || '|' || total(\"잔액\" * n) || '|' || total(\"할인금액\" * n) FROM (SELECT \"잔액\", \"할인금액\","
    " row_number() OVER (ORDER BY \"고객명\", \"고객코드\", (\"일자\" <> '[전기이월]'), \"일자\", \"순번\") AS n"
    " FROM \"매입대출금\")";
const char* kBalanceSignature =
    "SELECT count(*) || '|' || total(\"미수금액\" * n) || '|' || total(\"이월\" * n) FROM (SELECT \"미수금액\", \"이월\","
    " row_number() OVER (ORDER BY \"고객명\", \"고객코드\") AS n FROM \"고객별미수금\")";

// Ours, then the twin: both must leave the same ledger.
bool sameLedger(benchmark::State& state, sql::Database& book, Side side, const QString& from) {
    // Builds ours first. The twin then deletes and rebuilds the same table, so the second
    // signature measures the twin's rows alone.
    CreateLedger(book, gDBReport, side, from, kTo, "", "F");
    const QString ours = tableSignature(kLedgerSignature);
    bareLedger(gDBReport.raw(), book.path(), side == Side::Supplier, from);
    if (ours == tableSignature(kLedgerSignature)) return true;
    state.SkipWithError("the twin builds other rows");
    return false;
}

static void BM_SupplierLedgerSql(benchmark::State& state) {
    Books* b = books(1, state);
    // The twin is checked against ours once, untimed; a mismatch skips the benchmark.
    if (!b || !sameLedger(state, b->basic, Side::Supplier, kFrom[state.range(0)])) return;
    for (auto _ : state) bareLedger(gDBReport.raw(), b->basic.path(), true, kFrom[state.range(0)]);
}
BENCHMARK(BM_SupplierLedgerSql)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

static void BM_CustomerLedger(benchmark::State& state) {
    Books* b = books(1, state);
    if (!b) return;
    for (auto _ : state) {
        // The customer ledger from the credit book, built and read back on each pass.
        const auto t = CreateLedger(b->credit, gDBReport, Side::Customer, kFrom[state.range(0)], kTo, "", "F");
        const auto rows = LoadLedger(gDBReport);
        benchmark::DoNotOptimize(rows->size());
    }
}
BENCHMARK(BM_CustomerLedger)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

static void BM_CustomerLedgerSql(benchmark::State& state) {
    Books* b = books(1, state);
    if (!b || !sameLedger(state, b->credit, Side::Customer, kFrom[state.range(0)])) return;
    for (auto _ : state) bareLedger(gDBReport.raw(), b->credit.path(), false, kFrom[state.range(0)]);
}
BENCHMARK(BM_CustomerLedgerSql)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Both balance lists of December.
static void BM_BalanceLists(benchmark::State& state) {
    Books* b = books(1, state);
    if (!b) return;
    for (auto _ : state) {
        // Each pass builds and reads both sides for December.
        CreateBalanceList(b->basic, gDBReport, Side::Supplier, kFrom[0], kTo, "", "F");
        benchmark::DoNotOptimize(LoadBalanceList(gDBReport, true)->size());
        CreateBalanceList(b->credit, gDBReport, Side::Customer, kFrom[0], kTo, "", "F");
        benchmark::DoNotOptimize(LoadBalanceList(gDBReport, true)->size());
    }
}
BENCHMARK(BM_BalanceLists)->Unit(benchmark::kMillisecond);

// The bare SQL of both balance lists: per side the book attached, 고객별미수금 built by one
// INSERT … SELECT of grouped sums before and within the period, and read back in list order.
static void BM_BalanceListsSql(benchmark::State& state) {
    Books* b = books(1, state);
    if (!b) return;
    sqlite3* report = gDBReport.raw();
    auto twin = [&](bool supplier) {
        bare(report, "ATTACH DATABASE ?1 AS book", {supplier ? b->basic.path() : b->credit.path()});
        bare(report, "BEGIN");
        bare(report, "DELETE FROM \"고객별미수금\"");
        // d sums purchases (or credit sales) before and within the period, and c sums payments (or
        // receipts) with their discounts. Every account gets a row through the LEFT JOINs; for
        // example base 10,000, 5,000 bought and 3,000 paid before, then 8,000 bought and 4,000
        // paid within, give a carry of 12,000 and a balance of 16,000.
        bare(report,
             supplier
                 ? "WITH d(code, before, within) AS (SELECT TCode, total(CASE WHEN BuyDate < ?1 THEN Total END),"
                   " total(CASE WHEN BuyDate >= ?1 THEN Total END) FROM book.Buy WHERE BuyDate <= ?2 GROUP BY TCode),"
                   " c(code, before, within) AS (SELECT TCode, total(CASE WHEN PayDate < ?1 THEN ifnull(Amount,0) + ifnull(DC,0) END),"
                   " total(CASE WHEN PayDate >= ?1 THEN ifnull(Amount,0) + ifnull(DC,0) END) FROM book.Pay WHERE PayDate <= ?2"
                   " GROUP BY TCode)"
                   " INSERT INTO \"고객별미수금\" SELECT t.CODE, t.C_Name, t.Phone1, ifnull(t.BaseBalance,0) + ifnull(d.before,0) -"
                   " ifnull(c.before,0), ifnull(d.within,0), ifnull(c.within,0), ifnull(t.BaseBalance,0) + ifnull(d.before,0) -"
                   " ifnull(c.before,0) + ifnull(d.within,0) - ifnull(c.within,0) FROM book.Trader t"
                   " LEFT JOIN d ON d.code = t.CODE LEFT JOIN c ON c.code = t.CODE"
                 : "WITH d(code, before, within) AS (SELECT TCODE, total(CASE WHEN CREDITDATE < ?1 THEN TOTAL END),"
                   " total(CASE WHEN CREDITDATE >= ?1 THEN TOTAL END) FROM book.CREDIT WHERE CREDITDATE <= ?2 GROUP BY TCODE),"
                   " c(code, before, within) AS (SELECT TCODE, total(CASE WHEN ReceiveDate < ?1 THEN ifnull(Amount,0) + ifnull(DC,0) END),"
                   " total(CASE WHEN ReceiveDate >= ?1 THEN ifnull(Amount,0) + ifnull(DC,0) END) FROM book.Receive"
                   " WHERE ReceiveDate <= ?2 GROUP BY TCODE)"
                   " INSERT INTO \"고객별미수금\" SELECT t.CODE, t.Name, t.Phone1, ifnull(t.BaseBalance,0) + ifnull(d.before,0) -"
                   " ifnull(c.before,0), ifnull(d.within,0), ifnull(c.within,0), ifnull(t.BaseBalance,0) + ifnull(d.before,0) -"
                   " ifnull(c.before,0) + ifnull(d.within,0) - ifnull(c.within,0) FROM book.Client t"
                   " LEFT JOIN d ON d.code = t.CODE LEFT JOIN c ON c.code = t.CODE",
             {kFrom[0], kTo});
        bare(report, "COMMIT");
        bare(report, "SELECT \"고객코드\", \"고객명\", \"연락처\", \"이월\", \"판매금액\", \"입금액\", \"미수금액\""
                     " FROM \"고객별미수금\" ORDER BY \"고객명\", \"고객코드\"");
        bare(report, "DETACH DATABASE book");
    };
    // Both sides are checked once against ours before timing; the first mismatch marks the run
    // skipped and returns.
    for (bool supplier : {true, false}) {
        CreateBalanceList(supplier ? b->basic : b->credit, gDBReport, supplier ? Side::Supplier : Side::Customer, kFrom[0], kTo, "", "F");
        const QString ours = tableSignature(kBalanceSignature);
        twin(supplier);
        if (ours != tableSignature(kBalanceSignature)) return state.SkipWithError("the twin builds other rows");
    }
    for (auto _ : state) {
        twin(true);
        twin(false);
    }
}
BENCHMARK(BM_BalanceListsSql)->Unit(benchmark::kMillisecond);

// Arg: years of books. Consistent data after the first run, so every later run reads and compares.
static void BM_DataCheck(benchmark::State& state) {
    Books* b = books(int(state.range(0)), state);
    if (!b) return;
    // An untimed run first, with an empty callback; the timed passes then start from the books as
    // that run leaves them.
    RunDataCheck(b->basic, b->credit, gDBReport, {});
    for (auto _ : state) {
        const CheckRun run = RunDataCheck(b->basic, b->credit, gDBReport, [] {});
        benchmark::DoNotOptimize(run.lines.size());
    }
}
BENCHMARK(BM_DataCheck)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(2);

static void BM_DataCheckSql(benchmark::State& state) {
    Books* b = books(int(state.range(0)), state);
    if (!b) return;
    for (auto _ : state) {
        // The bare reads of the check: every purchase in date order, each side's accounts with
        // their purchase and payment sums, then products and their stock movements.
        stepAll(b->basic, "SELECT CODE, BUYDATE, TCODE, PCODE, QUANTITY, PRICE, DC, TOTAL FROM BUY ORDER BY BUYDATE, CODE");
        for (auto* db : {&b->basic, &b->credit}) {
            const bool s = db == &b->basic;
            stepAll(*db, QString("SELECT CODE, BASEBALANCE, NOWBALANCE FROM %1 ORDER BY CODE").arg(s ? "TRADER" : "CLIENT"));
            stepAll(*db, QString("SELECT TCODE, SUM(TOTAL) FROM %1 GROUP BY TCODE").arg(s ? "BUY" : "CREDIT"));
            stepAll(*db, QString("SELECT TCODE, SUM(AMOUNT+DC)*-1 FROM %1 GROUP BY TCODE").arg(s ? "PAY" : "RECEIVE"));
        }
        stepAll(b->basic, "SELECT CODE, PNAME, PNORM, BASESTOCK, NOWSTOCK FROM PRODUCT WHERE NonStock = FALSE ORDER BY CODE");
        // Purchased, sold and corrected quantities per stocked product, each from its own table.
        for (const char* q : {"SELECT BUY.PCODE, SUM(QUANTITY) FROM BUY Left Join PRODUCT On BUY.PCODE = PRODUCT.CODE"
                              " Where NonStock = false And QUANTITY<>0 GROUP BY BUY.PCODE",
                              "SELECT SALEVIEW.PCODE, SUM(Quant) FROM SALEVIEW Left Join PRODUCT On SALEVIEW.PCODE = PRODUCT.CODE"
                              " Where NonStock = false And QUANT<>0 GROUP BY SALEVIEW.PCODE",
                              "SELECT SALE.PCODE, SUM(Quant) FROM SALE Left Join PRODUCT On SALE.PCODE = PRODUCT.CODE"
                              " Where NonStock = false And QUANT<>0 GROUP BY SALE.PCODE",
                              "SELECT EDITSTOCK.PCODE, SUM(QUANTITY) FROM EDITSTOCK Left Join PRODUCT On EDITSTOCK.PCODE ="
                              " PRODUCT.CODE Where NonStock = false And QUANTITY<>0 GROUP BY EDITSTOCK.PCODE"})
            stepAll(b->basic, q);
    }
}
BENCHMARK(BM_DataCheckSql)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(2);

// Arg 0: December, 1: the year.
static void BM_CollectionList(benchmark::State& state) {
    Books* b = books(1, state);
    if (!b) return;
    // Whole days: from the first day at 00-00-00 to kTo at 23-59-59.
    const ReceiptFilter f{.fromStamp = QString(kFrom[state.range(0)]) + "-00-00-00", .toStamp = QString(kTo) + "-23-59-59"};
    for (auto _ : state) benchmark::DoNotOptimize(LoadReceipts(b->basic, f)->size());
}
BENCHMARK(BM_CollectionList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

static void BM_CollectionListSql(benchmark::State& state) {
    Books* b = books(1, state);
    if (!b) return;
    for (auto _ : state)
        stepAll(b->basic,
                "SELECT substr(DealDate,1,10), substr(DealDate,-8), TableNo, Gubun, Kum, DC, DealDate FROM Deposit"
                " WHERE DealDate BETWEEN ? AND ? ORDER BY DealDate, TableNo, Gubun",
                {QString(kFrom[state.range(0)]) + "-00-00-00", QString(kTo) + "-23-59-59"});
}
BENCHMARK(BM_CollectionListSql)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The sales list's lines as the window reads them. Arg 0: a day, 1: December, 2: the year.
const char* kSalesFrom[] = {"2025-12-31", "2025-12-01", "2025-01-01"};

static void BM_SalesList(benchmark::State& state) {
    Books* b = books(1, state);
    if (!b) return;
    const SalesFilter f{.fromStamp = QString(kSalesFrom[state.range(0)]) + "-00-00-00", .toStamp = QString(kTo) + "-23-59-59"};
    for (auto _ : state) {
        size_t n = 0;
        // Counts the lines of every chunk the callback receives, returning true each time.
        StreamSales(b->basic, f, [&](const std::vector<SalesLine>& lines, const std::vector<SalesProduct>&) {
            n += lines.size();
            return true;
        });
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_SalesList)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

static void BM_SalesListSql(benchmark::State& state) {
    Books* b = books(1, state);
    if (!b) return;
    // The sales lines (Gubun 0) of the period, grouped by day, time, table and product and read in
    // list order.
    for (auto _ : state)
        stepAll(b->basic,
                "SELECT substr(DealDate,1,10), substr(DealDate,-8), TableNo, PName, PNorm, SalePrice, SUM(Quant) AS PQnt,"
                " PCode FROM SaleView LEFT JOIN Product ON SaleView.PCode = Product.Code WHERE DealDate BETWEEN ? AND ?"
                " AND Gubun = 0 GROUP BY substr(DealDate,1,10), substr(DealDate,-8), TableNo, PName, PNorm, SalePrice, PCode"
                " ORDER BY substr(DealDate,1,10), substr(DealDate,-8), TableNo, PName, PNorm",
                {QString(kSalesFrom[state.range(0)]) + "-00-00-00", QString(kTo) + "-23-59-59"});
}
BENCHMARK(BM_SalesListSql)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The window filled with the whole year: time to the first rows on screen, the whole fill with
// totals and subtotals, and the program's resident memory (peak and after the fill).
static void BM_SalesListWindowYear(benchmark::State& state) {
    Books* b = books(1, state);
    if (!b) return;
    // The window reads through gDBBasic, so the global is pointed at the books' file for the run
    // and reopened on its earlier path afterwards; when no path was open, it is left closed.
    QString saved = gDBBasic.path();
    gDBBasic.close();
    gDBBasic.open(b->basic.path());
    for (auto _ : state) {
        // A new window on each pass; the counters record the lines filled and the memory read
        // right after the fill.
        SalesListWindow w(gDBBasic);
        w.resize(1000, 700);
        w.show();
        w.dateBar->setText(0, "2025-01-01");
        w.dateBar->setText(1, kTo);
        w.RefreshSheet();
        state.counters["lines"] = w.spList->MaxRows();
        state.counters["rss_MB"] = double(kbOf("VmRSS:")) / 1024.0;
        state.counters["peak_rss_MB"] = double(kbOf("VmHWM:")) / 1024.0;
    }
    gDBBasic.close();
    if (!saved.isEmpty()) gDBBasic.open(saved);
}
BENCHMARK(BM_SalesListWindowYear)->Unit(benchmark::kMillisecond)->Iterations(1);

// The first lines of the year's list: how long until the window has rows to show.
static void BM_SalesListFirstRows(benchmark::State& state) {
    Books* b = books(1, state);
    if (!b) return;
    const SalesFilter f{.fromStamp = "2025-01-01-00-00-00", .toStamp = QString(kTo) + "-23-59-59"};
    for (auto _ : state)
        StreamSales(b->basic, f, [&](const std::vector<SalesLine>& lines, const std::vector<SalesProduct>&) {
            benchmark::DoNotOptimize(lines.size());
            // Returns false on the first chunk, where BM_SalesList returns true.
            return false;
        });
}
BENCHMARK(BM_SalesListFirstRows)->Unit(benchmark::kMillisecond);

// The ledger's two halves apart: reading the books and writing the table, and reading it back.
static void BM_SupplierLedgerLoad(benchmark::State& state) {
    Books* b = books(1, state);
    if (!b) return;
    // The table is built once, untimed, so the loop times only reading it back.
    CreateLedger(b->basic, gDBReport, Side::Supplier, kFrom[1], kTo, "", "F");
    for (auto _ : state) benchmark::DoNotOptimize(LoadLedger(gDBReport)->size());
}
BENCHMARK(BM_SupplierLedgerLoad)->Unit(benchmark::kMillisecond);
