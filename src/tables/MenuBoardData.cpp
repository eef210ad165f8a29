/*
 * Reads the code-and-name pairs behind the menu board's class and product buttons; both public
 * readers run their query through one shared helper that builds a pair from every row.
 */
#include "tables/MenuBoardData.h"

namespace pel::tables {

namespace {
template <class Row>
Outcome<std::vector<Row>> pairs(sql::Database& db, const QString& q, const sql::Params& p) {
    sql::Snapshot rs;
    if (!rs.load(db, q, p)) return DbFailure::fromDatabase(db, q);
    std::vector<Row> out;
    out.reserve(static_cast<size_t>(rs.RecordCount()));
    // Only columns 0 and 1 are read, so each query must select the code first and the name second.
    for (const auto& r : rs.rows()) out.push_back({sql::toText(r[0]), sql::toText(r[1])});
    return out;
}
}  // namespace

Outcome<std::vector<MenuClass>> ReadMenuClasses(sql::Database& db) {
    return pairs<MenuClass>(db, QStringLiteral("SELECT Code, ClassName FROM PClass ORDER BY Code"), {});
}

Outcome<std::vector<MenuProduct>> ReadMenuProducts(sql::Database& db, const QString& classCode) {
    return pairs<MenuProduct>(
        db, QStringLiteral("SELECT Code, PName FROM Product WHERE ClassCode = ? ORDER BY SortOrd, PName"), {classCode});
}

}  // namespace pel::tables
