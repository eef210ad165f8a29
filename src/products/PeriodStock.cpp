/*
 * Builds and reads the period stock report. CreateStockReport reads every product inside one read
 * transaction on the main database, seeds a per-code accumulator with its base stock and runs
 * SumStockMovement once per entry of StockMovements. Each pass moves rows dated before the period
 * into the opening stock and the rest into that movement's own sum. Then, in one transaction on
 * the scratch database, it clears the work table and inserts a row per product with its closing
 * stock and its value at the buying price. LoadStockReport reads the table back, filtered and
 * sorted for the screen; ClearStockReport empties it.
 */
#include "products/PeriodStock.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>

#include <QStringList>

#include "products/ProductStock.h"
#include "products/ProductsDb.h"

namespace pel::products {

namespace {

const QString kTable = QStringLiteral("\"기간재고현황\"");

// A failed statement on the report scratch database, told in the procedure box (its tail is the screen's).
DbFailure reportFailure(const sql::Database& report) {
    // Failures on the scratch database are reported in the procedure box instead of the default
    // one.
    DbFailure f = DbFailure::fromDatabase(report);
    f.box = DbFailure::Box::Procedure;
    return f;
}

}  // namespace

// The second selected column is a 0 or 1 flag from date < ?1; without a period or a date column it
// is the constant 0, so every row goes into the movement's own sum.
VoidOutcome SumStockMovement(sql::Database& basic, const StockMovement& m, const std::optional<StockPeriod>& period,
                             std::unordered_map<std::string, StockMoves>& acc,
                             std::unordered_set<std::string>* emptyQuantity) {
    // Each row: (product code, dated before the period, quantity).
    QString q = QStringLiteral("SELECT %1, %2, %3 FROM %4")
                    .arg(QLatin1String(m.product),
                         period && m.date ? QLatin1String(m.date) + QStringLiteral(" < ?1") : QStringLiteral("0"),
                         QLatin1String(m.quantity), QLatin1String(m.table));
    // Without a period every row is read, in stored order.
    if (!period || m.history) q += QStringLiteral(" NOT INDEXED");
    QStringList params;
    bool periodIsEmpty = false;
    // ?1 is the from-date, used in the before-period flag; ?2 is the upper bound of the rows read.
    if (period && m.date) {
        // A stamp of the to-date sorts at or below to + "-99-99-99". Rows up to the later of the two
        // bounds matter: a from-date after the to-date still has an opening stock.
        const QString to = m.stamped ? period->to + QStringLiteral("-99-99-99") : period->to;
        q += QStringLiteral(" WHERE %1 <= ?2").arg(QLatin1String(m.date));
        // With from after to, rows up to from are read: those before from go to the opening stock,
        // and those dated exactly from reach the sum branch, where periodIsEmpty drops them.
        params = {period->from, std::max(period->from, to)};
        // Plain string comparison, which orders correctly because both dates are "YYYY-MM-DD".
        periodIsEmpty = period->from > period->to;
    }
    // Before the period, a movement that takes stock lowers the opening stock; inside the period
    // its quantity is added unsigned to its own field.
    const bool beforeTaken = m.takes();
    // Straight on the engine: text is read without making a QString per row.
    sqlite3_stmt* st = nullptr;
    const QByteArray sqlText = q.toUtf8();
    // A closed database yields SQLITE_MISUSE, so the failure path below runs instead of a call on
    // a null handle.
    int rc = basic.isOpen() ? sqlite3_prepare_v2(basic.raw(), sqlText.constData(), -1, &st, nullptr) : SQLITE_MISUSE;
    // The guard finalizes on every return; finalizing a null statement does nothing.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(st, sqlite3_finalize);
    for (int i = 0; rc == SQLITE_OK && i < params.size(); ++i) {
        const QByteArray v = params[i].toUtf8();
        // SQLITE_TRANSIENT makes the engine copy the text, because v is destroyed at the end of
        // each iteration.
        rc = sqlite3_bind_text(st, i + 1, v.constData(), v.size(), SQLITE_TRANSIENT);
    }
    if (rc == SQLITE_OK) {
        // One key string is reused across rows so a row does not allocate a new one.
        std::string key;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            if (!text) continue;
            key.assign(text, static_cast<size_t>(sqlite3_column_bytes(st, 0)));
            auto found = acc.find(key);
            // Codes that are not products in acc, and null codes above, contribute nothing.
            if (found == acc.end()) continue;
            // SQLite reads a NULL quantity as 0.0, so such a row adds zero and is only recorded.
            if (emptyQuantity && sqlite3_column_type(st, 2) == SQLITE_NULL) emptyQuantity->insert(key);
            const Decimal4 qty = StockQuantity(sqlite3_column_double(st, 2));
            // Flagged rows go to opening; the others go to the StockMoves field that m.into points
            // to, unless the period is empty.
            if (sqlite3_column_int(st, 1))
                found->second.opening += beforeTaken ? Decimal4() - qty : qty;
            else if (!periodIsEmpty)
                found->second.*(m.into) += qty;
        }
    }
    // A full pass ends with SQLITE_DONE; any prepare, bind or step error leaves a different code,
    // which is copied onto the handle before the failure is built.
    if (rc != SQLITE_DONE) {
        if (basic.isOpen()) basic.setErrorFromHandle(rc);
        return DbFailure::fromDatabase(basic, q);
    }
    return {};
}

VoidOutcome ClearStockReport(sql::Database& report) {
    if (!report.exec(QStringLiteral("DELETE FROM ") + kTable)) {
        DbFailure f = reportFailure(report);
        // The failure carries the procedure tail that names the clearing routine.
        f.asProcedure(QStringLiteral(") in procedure RPTClearTblDao of Module modReportDB"));
        return f;
    }
    return {};
}

VoidOutcome CreateStockReport(sql::Database& basic, sql::Database& report, const QString& from, const QString& to) {
    // Indexes follow the SELECT order below.
    enum Col { cCode, cName, cNorm, cBase, cBuyPrice, cNon, cClassCode, cClassName };
    const QString pq = QStringLiteral(
        "SELECT Product.Code, PName, PNorm, BaseStock, BuyPrice, NonStock, ClassCode, ClassName"
        " FROM Product LEFT JOIN PClass ON Product.ClassCode = PClass.Code ORDER BY Product.Code");
    sql::ReadTransaction reading(basic);
    // Every pass below reads under this one transaction; it ends only after the last movement.
    if (!reading.active()) return DbFailure::fromDatabase(basic, pq);
    const Outcome<sql::Snapshot> products = readRows(basic, pq);
    if (!products) return products.failure();

    std::unordered_map<std::string, StockMoves> acc;
    acc.reserve(products->RecordCount() * 2);
    // Each product starts with its base stock as opening and empty sums; if a code repeats,
    // emplace keeps the first entry.
    for (const auto& r : products->rows())
        acc.emplace(sql::toText(r[cCode]).toStdString(), StockMoves{StockQuantity(sql::toDouble(r[cBase])), {}, {}, {}});

    // The opening stock needs every sale before the period, so the sales history is read in one
    // pass in stored order; through the date index each row is a random lookup and the same rows
    // take about twice as long (docs/performance.md).
    for (const StockMovement& m : StockMovements())
        if (const VoidOutcome done = SumStockMovement(basic, m, StockPeriod{from, to}, acc); !done) return done.failure();
    if (!reading.end()) return DbFailure::fromDatabase(basic, pq);

    sql::Transaction tr(report);
    if (!tr.active()) return reportFailure(report);
    // The table is cleared inside the same transaction as the inserts.
    if (const VoidOutcome cleared = ClearStockReport(report); !cleared) return cleared.failure();
    const QString ins = QStringLiteral(
                            "INSERT INTO %1 (\"상품코드\", \"상품명\", \"규격\", \"전일재고수량\", \"기간입고수량\", \"기간출고수량\","
                            " \"기간수정수량\", \"기말재고수량\", \"재고단가\", \"재고금액\", \"비재고여부\", \"분류코드\", \"분류명\")"
                            " VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)")
                            .arg(kTable);
    // Prepared once and reset per row.
    sql::Statement st(report, ins);
    if (!st.prepared()) return reportFailure(report);
    for (const auto& r : products->rows()) {
        const QString code = sql::toText(r[cCode]);
        // at() cannot miss: every product row was seeded into acc above.
        const StockMoves& a = acc.at(code.toStdString());
        const Decimal4 closing = a.closing();
        const Currency cost = sql::toCurrency(r[cBuyPrice]);
        // The stock's value to four places, halves to even, as the report always kept it.
        const Currency value = cost.times(closing, {4, Rounding::HalfEven}).value_or(Currency());
        st.reset();
        st.bindAll({code, sql::toText(r[cName]), sql::toText(r[cNorm]), a.opening.toDouble(), a.received.toDouble(),
                    a.issued.toDouble(), a.corrected.toDouble(), closing.toDouble(), QVariant::fromValue(cost),
                    QVariant::fromValue(value), sql::toBool(r[cNon]), sql::toText(r[cClassCode]),
                    sql::toText(r[cClassName])});
        // The first failed insert stops the build and returns before the commit.
        if (st.step() != SQLITE_DONE) return reportFailure(report);
    }
    if (!tr.commit()) return reportFailure(report);
    return {};
}

Outcome<std::vector<StockReportRow>> LoadStockReport(sql::Database& report, bool includeNonStock, int sortKey) {
    // Indexes follow the SELECT order below.
    enum Col { cCode, cName, cNorm, cOpening, cReceived, cIssued, cCorrected, cClosing, cUnitCost, cValue, cNon,
               cClassCode, cClassName };
    QString q = QStringLiteral(
                    "SELECT \"상품코드\", \"상품명\", \"규격\", \"전일재고수량\", \"기간입고수량\", \"기간출고수량\", \"기간수정수량\","
                    " \"기말재고수량\", \"재고단가\", \"재고금액\", \"비재고여부\", \"분류코드\", \"분류명\" FROM %1")
                    .arg(kTable);
    // Unless included, products flagged as not stock-managed are left out.
    if (!includeNonStock) q += QStringLiteral(" WHERE \"비재고여부\" = 0");
    // Only sortKey 1 gives code order; any other value sorts by class name, class code, product
    // name and product code.
    q += sortKey == 1 ? QStringLiteral(" ORDER BY \"분류코드\", \"상품코드\"")
                      : QStringLiteral(" ORDER BY \"분류명\", \"분류코드\", \"상품명\", \"상품코드\"");
    const Outcome<sql::Snapshot> rs = readRows(report, q);
    if (!rs) return rs.failure();
    std::vector<StockReportRow> out;
    // One output row per table row, in the query's order.
    out.reserve(rs->RecordCount());
    for (const auto& r : rs->rows()) {
        StockReportRow x;
        x.code = sql::toText(r[cCode]);
        x.name = sql::toText(r[cName]);
        x.norm = sql::toText(r[cNorm]);
        x.opening = sql::toDouble(r[cOpening]);
        x.received = sql::toDouble(r[cReceived]);
        x.issued = sql::toDouble(r[cIssued]);
        x.corrected = sql::toDouble(r[cCorrected]);
        x.closing = sql::toDouble(r[cClosing]);
        x.unitCost = sql::toCurrency(r[cUnitCost]);
        x.value = sql::toCurrency(r[cValue]);
        x.nonStock = sql::toBool(r[cNon]);
        x.classCode = sql::toText(r[cClassCode]);
        x.className = sql::toText(r[cClassName]);
        out.push_back(std::move(x));
    }
    return out;
}

}  // namespace pel::products
