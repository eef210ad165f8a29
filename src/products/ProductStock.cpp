#include "products/ProductStock.h"

#include "common/Messages.h"
#include "db/DbHandles.h"
#include "products/ProductsDb.h"

namespace pel {

using products::openSnap;
using products::showProcFailure;

bool UpdateProductQnt(const QString& code, double change) { return UpdateProductQnt(gDBBasic, code, change); }

bool UpdateProductQnt(sql::Database& db, const QString& code, double change) {
    if (code.isEmpty()) {
        MsgWarn(QStringLiteral("상품코드 정의 오류입니다."), QString());
        return false;
    }
    const QString select = QStringLiteral("SELECT NonStock FROM Product WHERE Code = ?");
    sql::Snapshot rs;
    if (!openSnap(db, rs, select, {code})) return false;
    if (rs.RecordCount() == 0) {
        MsgWarn(QStringLiteral("상품코드[%1]에 해당하는 자료를 찾을 수 없습니다.").arg(code), QString());
        return false;
    }
    // A product that is not stock-managed (or whose flag is empty) is never moved.
    const QVariant flag = rs.field(0);
    if (flag.isNull() || sql::toBool(flag)) return true;

    // The addition happens inside the statement, on the value stored at that moment.
    if (!db.exec(QStringLiteral("UPDATE Product SET NowStock = ifnull(NowStock, 0) + ? WHERE Code = ? AND NonStock = 0"),
                 {change, code})) {
        showProcFailure(db, QStringLiteral("UpdateProductQnt"), QStringLiteral("Module ModModule"));
        return false;
    }
    if (db.changes() != 1) {
        // The row vanished or changed its flag between the two statements: nothing was moved.
        sql::Error e{SQLITE_NOTFOUND, SQLITE_NOTFOUND, QStringLiteral("재고가 변경되지 않았습니다.")};
        db.setError(e);
        showProcFailure(db, QStringLiteral("UpdateProductQnt"), QStringLiteral("Module ModModule"));
        return false;
    }
    return true;
}

std::optional<double> GetCalcProductQnt(const QString& code) { return GetCalcProductQnt(gDBBasic, code); }

std::optional<double> GetCalcProductQnt(sql::Database& db, const QString& code) {
    // One read; each sum over no rows (or over empty quantities only) counts as 0.
    const QString q = QStringLiteral(
        "SELECT BaseStock,"
        " (SELECT ifnull(SUM(Quantity), 0) FROM Buy WHERE PCode = ?1),"
        " (SELECT ifnull(SUM(Quant), 0) FROM Sale WHERE PCode = ?1),"
        " (SELECT ifnull(SUM(Quant), 0) FROM SaleView WHERE PCode = ?1),"
        " (SELECT ifnull(SUM(QUANTITY), 0) FROM EditStock WHERE PCODE = ?1)"
        " FROM Product WHERE Code = ?1");
    sql::Snapshot rs;
    if (!openSnap(db, rs, q, {code})) return std::nullopt;
    if (rs.RecordCount() == 0) return std::nullopt;
    if (rs.field(0).isNull()) {
        ShowProcError({94, QStringLiteral("Invalid use of Null")},
                      QStringLiteral(") in procedure GetCalcProductQnt of Module ModModule"));
        return std::nullopt;
    }
    return sql::toDouble(rs.field(0)) + sql::toDouble(rs.field(1)) - sql::toDouble(rs.field(2)) -
           sql::toDouble(rs.field(3)) + sql::toDouble(rs.field(4));
}

namespace {
QVariant firstValue(const QString& q, const QString& code) {
    sql::Snapshot rs;
    if (!openSnap(gDBBasic, rs, q, {code}) || rs.RecordCount() == 0) return {};
    return rs.field(0);
}
}  // namespace

QString GetProductName(const QString& code) {
    return sql::toText(firstValue(QStringLiteral("SELECT PName FROM Product WHERE Code = ?"), code));
}
QString GetProductPName(const QString& code) { return GetProductName(code); }
QString GetProductNorm(const QString& code) {
    return sql::toText(firstValue(QStringLiteral("SELECT PNorm FROM Product WHERE Code = ?"), code));
}
double GetProductPrice(const QString& code, bool salePrice) {
    const QString q = salePrice ? QStringLiteral("SELECT SalePrice FROM Product WHERE Code = ?")
                                : QStringLiteral("SELECT BuyPrice FROM Product WHERE Code = ?");
    return sql::toDouble(firstValue(q, code));
}
QString GetPClassName(const QString& classCode) {
    return sql::toText(firstValue(QStringLiteral("SELECT ClassName FROM PClass WHERE Code = ?"), classCode));
}

}  // namespace pel
