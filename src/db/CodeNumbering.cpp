#include "db/CodeNumbering.h"

#include <algorithm>

namespace pel {

namespace {

// The highest all-digit code of one column, or 0 when it holds none.
Outcome<qint64> highestIn(sql::Database& db, const CodeColumn& c, int width, bool anyWidth) {
    const QString t = sql::quoteIdent(c.table), col = sql::quoteIdent(c.column);
    // Owner: a small table, every all-digit code of any length counts, as it always did.
    // Reference: history tables of a year are large; walking the column's index down from its top
    // stops at the first code of the width (codes sort as numbers there), so the read stays short.
    const QString q =
        anyWidth ? QStringLiteral("SELECT MAX(CAST(%1 AS INTEGER)) FROM %2 WHERE %1 <> '' AND %1 NOT GLOB '*[^0-9]*'")
                       .arg(col, t)
                 : QStringLiteral("SELECT CAST(%1 AS INTEGER) FROM %2 WHERE %1 <= ? AND length(%1) = ?"
                                  " AND %1 NOT GLOB '*[^0-9]*' ORDER BY %1 DESC LIMIT 1")
                       .arg(col, t);
    sql::Params params;
    if (!anyWidth) params = {QString(width, QLatin1Char('9')), width};
    sql::Snapshot rs;
    if (!rs.load(db, q, params)) return DbFailure::fromDatabase(db, q);
    return rs.RecordCount() ? static_cast<qint64>(sql::toInt64(rs.field(0))) : qint64{0};
}

}  // namespace

Outcome<QString> NextUnusedCode(sql::Database& db, const CodeSpace& space) {
    const Outcome<qint64> own = highestIn(db, space.owner, space.width, true);
    if (!own) return own.failure();
    qint64 highest = *own;
    for (const CodeColumn& r : space.references) {
        const Outcome<qint64> h = highestIn(db, r, space.width, false);
        if (!h) return h.failure();
        highest = std::max(highest, *h);
    }
    const QString code = QStringLiteral("%1").arg(highest + 1, space.width, 10, QLatin1Char('0'));
    if (code.size() > space.width)
        return DbFailure::procedureError(6, QStringLiteral("Overflow"),
                                         QStringLiteral(") in procedure NextUnusedCode of Module modDao"));
    return code;
}

}  // namespace pel
