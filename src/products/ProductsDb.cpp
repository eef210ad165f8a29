/*
 * Helpers the product data functions share. They read into snapshots whose failure carries the
 * statement, and they turn the last database error into a procedure-box failure or into a
 * FieldRefused refusal that names the column. They also check that stock figures are in range and
 * add them exactly at four decimals.
 */
#include "products/ProductsDb.h"

#include "db/TableDefs.h"

namespace pel::products {

Outcome<sql::Snapshot> readRows(sql::Database& db, const QString& sqlText, const sql::Params& params) {
    sql::Snapshot rs;
    if (!rs.load(db, sqlText, params)) return DbFailure::fromDatabase(db, sqlText);
    return rs;
}

// The same failure fromDatabase gives, without a statement, and marked for the procedure box.
DbFailure writeFailure(const sql::Database& db) {
    DbFailure f = DbFailure::fromDatabase(db);
    f.box = DbFailure::Box::Procedure;
    return f;
}

// Only CHECK and NOT NULL failures are turned into refusals; any other error gives no value. The
// first column of the matching table whose name the message carries wins. For example, "NOT NULL
// constraint failed: Product.Code" matches Code by its ".Code" ending.
std::optional<Refused> fieldRefusal(const sql::Database& db, const QString& table) {
    const sql::Error& e = db.lastError();
    if (e.code != SQLITE_CONSTRAINT) return std::nullopt;
    if (e.extended != SQLITE_CONSTRAINT_CHECK && e.extended != SQLITE_CONSTRAINT_NOTNULL) return std::nullopt;
    // The engine names the column in its text: "CHECK constraint failed: ... length("PName") <= 50 ..."
    // or "NOT NULL constraint failed: Product.Code".
    const QString text = e.engine.isEmpty() ? e.message : e.engine;
    for (const schema::Table& t : schema::deliveredBasicTables()) {
        // The table name matches regardless of case, and the subject uses the schema's spelling of
        // it.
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

namespace {
// Figures are kept scaled by 10000, so the limit is 9e14 × 10000 = 9e18 raw, which still fits in
// int64.
constexpr int64_t kMaxStockRaw = static_cast<int64_t>(kMaxStockFigure) * 10000;
}  // namespace

bool isStockFigure(Decimal4 v) { return v.raw() <= kMaxStockRaw && v.raw() >= -kMaxStockRaw; }

std::optional<Decimal4> WholeStockFigure(long long units) {
    // The bound check comes before the multiplication by 10000, so that multiplication cannot
    // overflow.
    if (units > static_cast<long long>(kMaxStockFigure) || units < -static_cast<long long>(kMaxStockFigure))
        return std::nullopt;
    return Decimal4::fromRaw(units * 10000);
}

std::optional<Decimal4> StockFigure(double v) {
    if (!isStockFigure(v)) return std::nullopt;
    return Decimal4::fromDouble(v);
}

std::optional<Decimal4> StockSum(Decimal4 a, Decimal4 b) {
    // Two stock figures may add up beyond 64 bits.
    const __int128 sum = static_cast<__int128>(a.raw()) + b.raw();
    if (sum > kMaxStockRaw || sum < -kMaxStockRaw) return std::nullopt;
    return Decimal4::fromRaw(static_cast<int64_t>(sum));
}

std::optional<Decimal4> StockChange(double from, double to) {
    const std::optional<Decimal4> a = StockFigure(from), b = StockFigure(to);
    if (!a || !b) return std::nullopt;
    // Computes to - from as to + (-from). For example, from 2.5 to 1.25 gives -1.25. Negating from
    // cannot overflow, because its bound is the same on both sides of zero.
    return StockSum(*b, Decimal4() - *a);
}

}  // namespace pel::products
