#include "products/StockCorrection.h"

#include "common/Messages.h"
#include "products/ProductsDb.h"

namespace pel::products {

namespace {
// Ends the transaction (keeping the engine's error) before the box, so that no write lock is held
// while it waits.
bool failEdit(sql::Database& db, sql::Transaction* tr = nullptr) {
    if (tr) tr->rollback();
    const sql::Error& e = db.lastError();
    return ShowErrorBox(QStringLiteral("자료를 수정하는 중 오류가 발생했습니다."),
                        AppError{e.extended ? e.extended : e.code, e.message});
}
}  // namespace

bool RecordEditCol(sql::Database& db, const QString& code, double counted, const QDate& today) {
    if (code.isEmpty()) {
        MsgWarn(QStringLiteral("품목코드 정의 오류입니다."), QString());
        return false;
    }
    sql::Transaction tr(db);
    if (!tr.active()) return failEdit(db);

    sql::Snapshot prod;
    if (!openSnap(db, prod, QStringLiteral("SELECT NowStock FROM Product WHERE Code = ?"), {code})) return false;
    if (prod.RecordCount() == 0) {
        tr.rollback();  // no write lock held while the box waits
        MsgWarn(QStringLiteral("품목코드[%1]에 해당하는 자료를 찾을 수 없습니다.").arg(code), QString());
        return false;
    }
    // Against the stock stored now, not the figure the list showed: orders may have moved it since.
    const double difference = qty4(counted - sql::toDouble(prod.field(0)));
    if (!db.exec(QStringLiteral("UPDATE Product SET NowStock = ? WHERE Code = ?"), {counted, code})) return failEdit(db, &tr);

    const QString day = today.toString(QStringLiteral("yyyy-MM-dd"));
    sql::Snapshot row;
    if (!openSnap(db, row, QStringLiteral("SELECT SEQ, QUANTITY FROM EditStock WHERE PCODE = ? AND EDATE = ? ORDER BY SEQ LIMIT 1"),
                  {code, day}))
        return false;
    if (row.RecordCount() == 0) {
        // The key is the highest + 1 read inside this transaction, so it can be neither 0 nor taken.
        const std::optional<QVariant> top = db.scalar(QStringLiteral("SELECT ifnull(MAX(SEQ), 0) + 1 FROM EditStock"));
        if (!top || sql::toInt64(*top) < 1) return failEdit(db, &tr);
        if (!db.exec(QStringLiteral("INSERT INTO EditStock (SEQ, EDATE, PCODE, QUANTITY, MEMO) VALUES (?, ?, ?, ?, '')"),
                     {*top, day, code, difference}))
            return failEdit(db, &tr);
    } else {
        const double sum = qty4(sql::toDouble(row.field(1)) + difference);
        const bool ok = sameQty(sum, 0)
                            ? db.exec(QStringLiteral("DELETE FROM EditStock WHERE SEQ = ?"), {row.field(0)})
                            : db.exec(QStringLiteral("UPDATE EditStock SET QUANTITY = ? WHERE SEQ = ?"), {sum, row.field(0)});
        if (!ok) return failEdit(db, &tr);
    }
    if (!tr.commit()) return failEdit(db, &tr);
    return true;
}

std::optional<std::vector<EditStockRow>> LoadEditStockList(sql::Database& db, int sortKey) {
    QString q = QStringLiteral(
        "SELECT Product.ClassCode, PClass.ClassName, Product.Code, Product.PName, Product.PNorm, Product.NowStock"
        " FROM Product LEFT JOIN PClass ON Product.ClassCode = PClass.Code WHERE Product.NonStock = 0");
    q += sortKey == 1 ? QStringLiteral(" ORDER BY Product.ClassCode, Product.Code")
                      : QStringLiteral(" ORDER BY PClass.ClassName, Product.ClassCode, Product.PName, Product.Code");
    sql::Snapshot rs;
    if (!openSnap(db, rs, q)) return std::nullopt;
    std::vector<EditStockRow> out;
    out.reserve(rs.RecordCount());
    for (const auto& r : rs.rows())
        out.push_back({sql::toText(r[0]), sql::toText(r[2]), sql::toText(r[1]), sql::toText(r[3]), sql::toText(r[4]),
                       sql::toDouble(r[5])});
    return out;
}

std::optional<std::vector<EditHistoryRow>> LoadEditStockHistory(sql::Database& db, const QString& from,
                                                                 const QString& to, const QString& pcode, int sortKey) {
    QString q = QStringLiteral(
        "SELECT EditStock.PCODE, EditStock.EDATE, EditStock.QUANTITY, Product.PName, Product.ClassCode,"
        " PClass.ClassName, Product.PNorm"
        " FROM (EditStock LEFT JOIN Product ON EditStock.PCODE = Product.Code)"
        " LEFT JOIN PClass ON Product.ClassCode = PClass.Code"
        " WHERE EditStock.EDATE BETWEEN ? AND ?");
    sql::Params params{from, to};
    if (!pcode.isEmpty()) {
        q += QStringLiteral(" AND EditStock.PCODE = ?");
        params.push_back(pcode);
    }
    q += sortKey == 1
             ? QStringLiteral(" ORDER BY EditStock.EDATE, Product.ClassCode, EditStock.PCODE")
             : QStringLiteral(" ORDER BY EditStock.EDATE, PClass.ClassName, Product.ClassCode, Product.PName, EditStock.PCODE");
    sql::Snapshot rs;
    if (!openSnap(db, rs, q, params)) return std::nullopt;
    std::vector<EditHistoryRow> out;
    out.reserve(rs.RecordCount());
    for (const auto& r : rs.rows())
        out.push_back({sql::toText(r[4]), sql::toText(r[0]), sql::toText(r[1]), sql::toText(r[5]), sql::toText(r[3]),
                       sql::toText(r[6]), sql::toDouble(r[2])});
    return out;
}

}  // namespace pel::products
