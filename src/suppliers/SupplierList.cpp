#include "suppliers/SupplierList.h"

#include "common/TextHelpers.h"

namespace pel::suppliers {

namespace {

const QString kSelect = QStringLiteral(
    "SELECT CODE, C_Name, U_Name, Phone1, Serial, Addr1, Addr2, Bigo FROM Trader");

Outcome<std::vector<SupplierRow>> read(sql::Database& db, const QString& q, const sql::Params& p) {
    sql::Snapshot rs;
    if (!rs.load(db, q, p)) return DbFailure::fromDatabase(db, q);
    std::vector<SupplierRow> out;
    out.reserve(rs.rows().size());
    for (const auto& r : rs.rows())
        out.push_back({sql::toText(r[0]), sql::toText(r[1]), sql::toText(r[2]), sql::toText(r[3]),
                       sql::toText(r[4]), sql::toText(r[5]), sql::toText(r[6]), sql::toText(r[7])});
    return out;
}

}  // namespace

Outcome<std::optional<SupplierRow>> ReadSupplierRow(sql::Database& db, const QString& code) {
    const auto rows = read(db, kSelect + QStringLiteral(" WHERE CODE = ?"), {code});
    if (!rows) return rows.failure();
    if (rows->empty()) return std::optional<SupplierRow>();
    return std::optional<SupplierRow>(rows->front());
}

QString JoinedAddress(const QString& addr1, const QString& addr2) { return addr1 + QLatin1Char(' ') + addr2; }

Outcome<std::vector<SupplierRow>> LoadSupplierRegister(sql::Database& db, const QString& nameFilter) {
    if (nameFilter.isEmpty()) return read(db, kSelect + QStringLiteral(" ORDER BY C_Name"), {});
    return read(db, kSelect + QStringLiteral(" WHERE C_Name LIKE '%' || ? || '%' ESCAPE '\\' ORDER BY C_Name"),
                {sql::escapeLike(nameFilter)});
}

Outcome<std::vector<SupplierRow>> SearchSuppliers(sql::Database& db, const QString& text) {
    const QString order = QStringLiteral(" ORDER BY C_Name, CODE");
    const PartySearch search = ReadPartySearch(text);
    if (search.by == PartySearch::By::Everyone) return read(db, kSelect + order, {});
    const QString like = sql::escapeLike(text);
    if (search.by == PartySearch::By::ShortNumber) {
        return read(db,
                    kSelect + QStringLiteral(" WHERE Addr2 LIKE '%' || ?1 || '%' ESCAPE '\\' OR CODE = ?2 OR CODE = ?3") +
                        order,
                    {like, search.codes[0], search.codes[1]});
    }
    if (search.by == PartySearch::By::LongNumber) {
        return read(db,
                    kSelect + QStringLiteral(" WHERE Phone1 LIKE '%' || ?1 ESCAPE '\\' OR Phone2 LIKE '%' || ?1 ESCAPE '\\'"
                                             " OR Phone3 LIKE '%' || ?1 ESCAPE '\\' OR Phone4 LIKE '%' || ?1 ESCAPE '\\'"
                                             " OR CODE = ?2") +
                        order,
                    {like, text});
    }
    return read(db, kSelect + QStringLiteral(" WHERE C_Name LIKE '%' || ? || '%' ESCAPE '\\'") + order, {like});
}

}  // namespace pel::suppliers
