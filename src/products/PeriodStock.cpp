#include "products/PeriodStock.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>

#include <QStringList>

#include "common/DbMessages.h"
#include "common/Messages.h"
#include "db/DbHandles.h"
#include "db/ReportDb.h"
#include "products/ProductsDb.h"

namespace pel::products {

namespace {

const QString kTable = QStringLiteral("\"기간재고현황\"");

struct Acc {
    double before = 0, received = 0, issued = 0, corrected = 0;
};

// The rows of one movement table up to the later period bound, as (product code, dated before
// the period, quantity), summed per product in C++: one pass over the rows, no sorting.
// Movements of a product that no longer exists are skipped; an empty quantity counts as 0.
bool sumPass(sql::Database& basic, const QString& q, const QStringList& params,
             std::unordered_map<std::string, Acc>& acc, bool periodIsEmpty, double Acc::*inPeriod, double beforeSign) {
    // Straight on the engine: text is read without making a QString per row.
    sqlite3_stmt* st = nullptr;
    const QByteArray sqlText = q.toUtf8();
    int rc = basic.isOpen() ? sqlite3_prepare_v2(basic.raw(), sqlText.constData(), -1, &st, nullptr) : SQLITE_MISUSE;
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(st, sqlite3_finalize);
    for (int i = 0; rc == SQLITE_OK && i < params.size(); ++i) {
        const QByteArray v = params[i].toUtf8();
        rc = sqlite3_bind_text(st, i + 1, v.constData(), v.size(), SQLITE_TRANSIENT);
    }
    if (rc == SQLITE_OK) {
        std::string key;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            if (!text) continue;
            key.assign(text, static_cast<size_t>(sqlite3_column_bytes(st, 0)));
            auto found = acc.find(key);
            if (found == acc.end()) continue;
            const double qty = sqlite3_column_double(st, 2);
            if (sqlite3_column_int(st, 1))
                found->second.before += beforeSign * qty;
            else if (!periodIsEmpty)
                found->second.*inPeriod += qty;
        }
    }
    if (rc != SQLITE_DONE) {
        if (basic.isOpen()) basic.setErrorFromHandle(rc);
        showOpenFailure(basic, q);
        return false;
    }
    return true;
}

}  // namespace

bool ClearStockReport(sql::Database& report) {
    if (&report == &gDBReport) {
        const auto r = RPTClearTblDao(report, QStringLiteral("기간재고현황"));
        return r || ShowDbFailure(r.failure());
    }
    if (!report.exec(QStringLiteral("DELETE FROM ") + kTable)) {
        showProcFailure(report, QStringLiteral("RPTClearTblDao"), QStringLiteral("Module modReportDB"));
        return false;
    }
    return true;
}

bool CreateStockReport(sql::Database& basic, sql::Database& report, const QString& from, const QString& to) {
    const QString owner = QStringLiteral("Form FrmListStock");
    sql::Snapshot products;
    const QString pq = QStringLiteral(
        "SELECT Product.Code, PName, PNorm, BaseStock, BuyPrice, NonStock, ClassCode, ClassName"
        " FROM Product LEFT JOIN PClass ON Product.ClassCode = PClass.Code ORDER BY Product.Code");
    if (!openSnap(basic, products, pq)) return false;

    std::unordered_map<std::string, Acc> acc;
    acc.reserve(products.RecordCount() * 2);
    for (const auto& r : products.rows()) acc.emplace(sql::toText(r[0]).toStdString(), Acc{sql::toDouble(r[3]), 0, 0, 0});

    // A stamp "YYYY-MM-DD-HH-MM-SS" of the to-date sorts at or below to + "-99-99-99". Rows up to
    // the later of the two bounds matter: a from-date after the to-date still has an opening stock.
    const QString toStamp = to + QStringLiteral("-99-99-99");
    const QString upperDate = std::max(from, to);
    const QString upperStamp = std::max(from, toStamp);
    const bool empty = from > to;
    // The opening stock needs every sale before the period, so the sales history is read in one
    // pass in stored order; through the date index each row is a random lookup and the same rows
    // take about twice as long (docs/performance.md).
    const bool ok =
        sumPass(basic, QStringLiteral("SELECT PCode, BuyDate < ?1, Quantity FROM Buy WHERE BuyDate <= ?2"),
                {from, upperDate}, acc, empty, &Acc::received, 1.0) &&
        sumPass(basic, QStringLiteral("SELECT PCode, DealDate < ?1, Quant FROM SaleView NOT INDEXED WHERE DealDate <= ?2"),
                {from, upperStamp}, acc, empty, &Acc::issued, -1.0) &&
        sumPass(basic, QStringLiteral("SELECT PCODE, EDATE < ?1, QUANTITY FROM EditStock WHERE EDATE <= ?2"),
                {from, upperDate}, acc, empty, &Acc::corrected, 1.0) &&
        // Open order lines have no date: all of them count as issued in any period.
        sumPass(basic, QStringLiteral("SELECT PCode, 0, Quant FROM Sale"), {}, acc, false, &Acc::issued, 1.0);
    if (!ok) return false;

    sql::Transaction tr(report);
    if (!tr.active()) {
        showProcFailure(report, QStringLiteral("CreateReport"), owner);
        return false;
    }
    if (!ClearStockReport(report)) return false;
    const QString ins = QStringLiteral(
                            "INSERT INTO %1 (\"상품코드\", \"상품명\", \"규격\", \"전일재고수량\", \"기간입고수량\", \"기간출고수량\","
                            " \"기간수정수량\", \"기말재고수량\", \"재고단가\", \"재고금액\", \"비재고여부\", \"분류코드\", \"분류명\")"
                            " VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)")
                            .arg(kTable);
    sql::Statement st(report, ins);
    if (!st.prepared()) {
        showProcFailure(report, QStringLiteral("CreateReport"), owner);
        return false;
    }
    for (const auto& r : products.rows()) {
        const QString code = sql::toText(r[0]);
        const Acc& a = acc.at(code.toStdString());
        const double closing = a.before + a.received - a.issued + a.corrected;
        const double cost = sql::toDouble(r[4]);
        st.reset();
        st.bindAll({code, sql::toText(r[1]), sql::toText(r[2]), a.before, a.received, a.issued, a.corrected, closing,
                    cost, cost * closing, sql::toBool(r[5]), sql::toText(r[6]), sql::toText(r[7])});
        if (st.step() != SQLITE_DONE) {
            showProcFailure(report, QStringLiteral("CreateReport"), owner);
            return false;
        }
    }
    if (!tr.commit()) {
        showProcFailure(report, QStringLiteral("CreateReport"), owner);
        return false;
    }
    return true;
}

std::optional<std::vector<StockReportRow>> LoadStockReport(sql::Database& report, bool includeNonStock, int sortKey) {
    QString q = QStringLiteral(
                    "SELECT \"상품코드\", \"상품명\", \"규격\", \"전일재고수량\", \"기간입고수량\", \"기간출고수량\", \"기간수정수량\","
                    " \"기말재고수량\", \"재고단가\", \"재고금액\", \"비재고여부\", \"분류코드\", \"분류명\" FROM %1")
                    .arg(kTable);
    if (!includeNonStock) q += QStringLiteral(" WHERE \"비재고여부\" = 0");
    q += sortKey == 1 ? QStringLiteral(" ORDER BY \"분류코드\", \"상품코드\"")
                      : QStringLiteral(" ORDER BY \"분류명\", \"분류코드\", \"상품명\", \"상품코드\"");
    sql::Snapshot rs;
    if (!openSnap(report, rs, q)) return std::nullopt;
    std::vector<StockReportRow> out;
    out.reserve(rs.RecordCount());
    for (const auto& r : rs.rows()) {
        StockReportRow x;
        x.code = sql::toText(r[0]);
        x.name = sql::toText(r[1]);
        x.norm = sql::toText(r[2]);
        x.opening = sql::toDouble(r[3]);
        x.received = sql::toDouble(r[4]);
        x.issued = sql::toDouble(r[5]);
        x.corrected = sql::toDouble(r[6]);
        x.closing = sql::toDouble(r[7]);
        x.unitCost = sql::toDouble(r[8]);
        x.value = sql::toDouble(r[9]);
        x.nonStock = sql::toBool(r[10]);
        x.classCode = sql::toText(r[11]);
        x.className = sql::toText(r[12]);
        out.push_back(std::move(x));
    }
    return out;
}

}  // namespace pel::products
