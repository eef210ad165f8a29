#include "purchase/PurchaseDb.h"

#include "products/ProductStock.h"

namespace pel::purchase {

DoneResult MovePayable(sql::Database& db, const QString& supplierCode, Currency delta) {
    if (supplierCode.isEmpty()) return Refused{Refusal::NoSupplierCode};
    // The addition happens inside the statement, on the value stored at that moment.
    if (!db.exec(QStringLiteral("UPDATE Trader SET NowBalance = ifnull(NowBalance, 0) + ? WHERE CODE = ?"),
                 {QVariant::fromValue(delta), supplierCode}))
        return errorBoxFailure(db, QStringLiteral("자료를 수정하는 중 오류가 발생했습니다."));
    if (db.changes() != 1) return Refused{Refusal::SupplierGone, supplierCode};
    return Done{};
}

DoneResult MoveStock(sql::Database& db, const QString& productCode, double change) {
    const products::DoneResult r = UpdateProductQnt(db, productCode, change);
    if (r.ok()) return Done{};
    if (r.failed()) return r.failure();
    switch (r.refusal().reason) {
    case products::Refusal::NoCode: return Refused{Refusal::NoProductCode};
    case products::Refusal::ProductGone: return Refused{Refusal::ProductGone, productCode};
    default: return Refused{Refusal::BadFigure, productCode};
    }
}

DbFailure errorBoxFailure(const sql::Database& db, const QString& firstLine) {
    DbFailure f = DbFailure::fromDatabase(db);
    f.asErrorBox(firstLine);
    return f;
}

Outcome<std::optional<SupplierBalance>> ReadSupplierBalance(sql::Database& db, const QString& code) {
    const QString q = QStringLiteral("SELECT C_Name, NowBalance FROM Trader WHERE CODE = ?");
    sql::Snapshot rs;
    if (!rs.load(db, q, {code})) return DbFailure::fromDatabase(db, q);
    if (rs.RecordCount() == 0) return std::optional<SupplierBalance>();
    return std::optional<SupplierBalance>(SupplierBalance{sql::toText(rs.field(0)), sql::toCurrency(rs.field(1))});
}

}  // namespace pel::purchase
