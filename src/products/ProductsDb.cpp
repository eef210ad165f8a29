#include "products/ProductsDb.h"

#include <cmath>

#include "db/TableDefs.h"

namespace pel::products {

Outcome<sql::Snapshot> readRows(sql::Database& db, const QString& sqlText, const sql::Params& params) {
    sql::Snapshot rs;
    if (!rs.load(db, sqlText, params)) return DbFailure::fromDatabase(db, sqlText);
    return rs;
}

DbFailure writeFailure(const sql::Database& db) {
    DbFailure f = DbFailure::fromDatabase(db);
    f.box = DbFailure::Box::Procedure;
    return f;
}

std::optional<Refused> fieldRefusal(const sql::Database& db, const QString& table) {
    const sql::Error& e = db.lastError();
    if (e.code != SQLITE_CONSTRAINT) return std::nullopt;
    if (e.extended != SQLITE_CONSTRAINT_CHECK && e.extended != SQLITE_CONSTRAINT_NOTNULL) return std::nullopt;
    // The engine names the column in its text: "CHECK constraint failed: ... length("PName") <= 50 ..."
    // or "NOT NULL constraint failed: Product.Code".
    const QString text = e.engine.isEmpty() ? e.message : e.engine;
    for (const schema::Table& t : schema::deliveredBasicTables()) {
        if (t.name.compare(table, Qt::CaseInsensitive) != 0) continue;
        for (const schema::Column& c : t.columns) {
            const bool named = text.contains(QLatin1Char('"') + c.name + QLatin1Char('"'), Qt::CaseInsensitive) ||
                               text.endsWith(QLatin1Char('.') + c.name, Qt::CaseInsensitive);
            if (!named) continue;
            Refused r(Refusal::FieldRefused, t.name + QLatin1Char('.') + c.name);
            // Too long unless the column is a text that may be empty (then it can only be the width).
            if (c.kind == schema::Kind::Text && c.size > 0 && e.extended == SQLITE_CONSTRAINT_CHECK) r.limit = c.size;
            return r;
        }
    }
    return std::nullopt;
}

bool sameQty(double a, double b) { return std::llround(a * 10000.0) == std::llround(b * 10000.0); }
double qty4(double a) { return static_cast<double>(std::llround(a * 10000.0)) / 10000.0; }

}  // namespace pel::products
