#include "suppliers/SupplierList.h"

#include "common/TextHelpers.h"

namespace pel::suppliers {

namespace {

const QString kSelect = QStringLiteral(
    "SELECT CODE, C_Name, U_Name, Serial, Phone1, Phone2, Phone3, Phone4, Addr1, Addr2, Post, Status, Item, Bigo,"
    " BaseBalance, NowBalance, EnterDate FROM Trader");

// Every stored field, read by column name; money exactly as stored.
Outcome<std::vector<SupplierRow>> read(sql::Database& db, const QString& q, const sql::Params& p) {
    sql::Snapshot rs;
    if (!rs.load(db, q, p)) return DbFailure::fromDatabase(db, q);
    const auto col = [&rs](const char* name) { return rs.fieldIndex(QString::fromLatin1(name)); };
    const int code = col("CODE"), name = col("C_Name"), ceo = col("U_Name"), serial = col("Serial"),
              tel1 = col("Phone1"), tel2 = col("Phone2"), tel3 = col("Phone3"), tel4 = col("Phone4"),
              addr1 = col("Addr1"), addr2 = col("Addr2"), post = col("Post"), status = col("Status"),
              item = col("Item"), memo = col("Bigo"), base = col("BaseBalance"), now = col("NowBalance"),
              enter = col("EnterDate");
    std::vector<SupplierRow> out;
    out.reserve(rs.rows().size());
    for (const auto& r : rs.rows()) {
        SupplierRow s;
        s.code = sql::toText(r[code]);
        s.name = sql::toText(r[name]);
        s.ceoName = sql::toText(r[ceo]);
        s.tel1 = sql::toText(r[tel1]);
        s.serialNum = sql::toText(r[serial]);
        s.addr1 = sql::toText(r[addr1]);
        s.addr2 = sql::toText(r[addr2]);
        s.memo = sql::toText(r[memo]);
        s.tel2 = sql::toText(r[tel2]);
        s.tel3 = sql::toText(r[tel3]);
        s.tel4 = sql::toText(r[tel4]);
        s.zipCode = sql::toText(r[post]);
        s.status = sql::toText(r[status]);
        s.item = sql::toText(r[item]);
        s.enterDate = sql::toText(r[enter]);
        s.baseBalance = sql::StoredFigure::read(r[base]);
        s.nowBalance = sql::StoredFigure::read(r[now]);
        out.push_back(std::move(s));
    }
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
