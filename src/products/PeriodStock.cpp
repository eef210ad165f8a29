#include "products/PeriodStock.h"

#include <algorithm>
#include <unordered_map>

#include "common/Messages.h"
#include "products/ProductsDb.h"

namespace pel::products {

namespace {

const QString kTable = QStringLiteral("\"기간재고현황\"");

struct Acc {
    double before = 0, received = 0, issued = 0, corrected = 0;
};

// Sums of one movement table per product, before the period and within it, in one pass.
// The conditions compare the stored date or stamp itself, so the date index serves them.
bool sumPass(sql::Database& basic, const QString& q, const sql::Params& params,
             std::unordered_map<QString, Acc>& acc, double Acc::*inPeriod, double sign) {
    sql::Statement st(basic, q);
    if (!st.prepared() || !st.bindAll(params)) {
        showOpenFailure(basic, q);
        return false;
    }
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) {
        auto it = acc.find(st.value(0).toString());
        if (it == acc.end()) continue;  // movements of a product that no longer exists
        it->second.before += sign * sql::toDouble(st.value(1));
        it->second.*inPeriod += sql::toDouble(st.value(2));
    }
    if (rc != SQLITE_DONE) {
        showOpenFailure(basic, q);
        return false;
    }
    return true;
}

}  // namespace

bool ClearStockReport(sql::Database& report) {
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

    std::unordered_map<QString, Acc> acc;
    acc.reserve(products.RecordCount() * 2);
    for (const auto& r : products.rows()) acc.emplace(sql::toText(r[0]), Acc{sql::toDouble(r[3]), 0, 0, 0});

    // A stamp "YYYY-MM-DD-HH-MM-SS" of the to-date sorts at or below to + "-99-99-99".
    const QString toStamp = to + QStringLiteral("-99-99-99");
    // Rows up to the later of the two bounds matter (a from-date after the to-date still has an
    // opening stock); the bound keeps every pass on its date index.
    const QString upperDate = std::max(from, to);
    const QString upperStamp = std::max(from, toStamp);
    const bool ok =
        sumPass(basic,
                QStringLiteral("SELECT PCode, SUM(CASE WHEN BuyDate < ?1 THEN Quantity END),"
                               " SUM(CASE WHEN BuyDate BETWEEN ?1 AND ?2 THEN Quantity END)"
                               " FROM Buy WHERE BuyDate <= ?3 GROUP BY PCode"),
                {from, to, upperDate}, acc, &Acc::received, 1.0) &&
        sumPass(basic,
                QStringLiteral("SELECT PCode, SUM(CASE WHEN DealDate < ?1 THEN Quant END),"
                               " SUM(CASE WHEN DealDate BETWEEN ?1 AND ?2 THEN Quant END)"
                               " FROM SaleView WHERE DealDate <= ?3 GROUP BY PCode"),
                {from, toStamp, upperStamp}, acc, &Acc::issued, -1.0) &&
        sumPass(basic,
                QStringLiteral("SELECT PCODE, SUM(CASE WHEN EDATE < ?1 THEN QUANTITY END),"
                               " SUM(CASE WHEN EDATE BETWEEN ?1 AND ?2 THEN QUANTITY END)"
                               " FROM EditStock WHERE EDATE <= ?3 GROUP BY PCODE"),
                {from, to, upperDate}, acc, &Acc::corrected, 1.0) &&
        // Open order lines have no date: all of them count as issued in any period.
        sumPass(basic, QStringLiteral("SELECT PCode, 0, SUM(Quant) FROM Sale GROUP BY PCode"), {}, acc, &Acc::issued, 1.0);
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
        const Acc& a = acc.at(code);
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

std::vector<int> SubtotalBreaks(const std::vector<QString>& keys) {
    std::vector<int> out;
    if (keys.size() < 2) return out;
    bool single = true;
    for (const auto& k : keys) single = single && k == keys.front();
    if (single) return out;
    size_t start = 0;
    for (size_t i = 1; i <= keys.size(); ++i) {
        if (i == keys.size() || keys[i] != keys[start]) {
            if (i - start >= 2) out.push_back(static_cast<int>(i - 1));
            start = i;
        }
    }
    return out;
}

}  // namespace pel::products
