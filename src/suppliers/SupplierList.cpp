/*
 * Reads supplier rows from Trader into SupplierRow values for the register, the pick list and
 * single-supplier lookups. One shared SELECT (kSelect) is extended with a WHERE and ORDER BY per
 * caller and handed to read, which looks every column up by name and copies it into a row.
 * kSupplierTexts pairs each text column with the SupplierFields member it fills, and the supplier
 * record walks the same table. Because of that, a text column added there is read, written and
 * width-checked in one step. Money is kept exactly as stored so that a listed row can later be
 * compared whole with the stored one.
 */
#include "suppliers/SupplierList.h"

#include "common/TextHelpers.h"

namespace pel::suppliers {

// Read, the record's Find and Save, and the width check all iterate this table, so its order fixes
// the order of SELECT, INSERT and UPDATE placeholders built from it.
const std::array<SupplierTextColumn, 13> kSupplierTexts{{
    {"C_Name", &SupplierFields::name},
    {"U_Name", &SupplierFields::ceoName},
    {"Serial", &SupplierFields::serialNum},
    {"Phone1", &SupplierFields::tel1},
    {"Phone2", &SupplierFields::tel2},
    {"Phone3", &SupplierFields::tel3},
    {"Phone4", &SupplierFields::tel4},
    {"Addr1", &SupplierFields::addr1},
    {"Addr2", &SupplierFields::addr2},
    {"Post", &SupplierFields::zipCode},
    {"Status", &SupplierFields::status},
    {"Item", &SupplierFields::item},
    {"Bigo", &SupplierFields::memo},
}};

namespace {

// The statement has no WHERE or ORDER BY so each caller can append its own; read finds columns by
// name, so this column order need not match any other list.
const QString kSelect = QStringLiteral(
    "SELECT CODE, C_Name, U_Name, Serial, Phone1, Phone2, Phone3, Phone4, Addr1, Addr2, Post, Status, Item, Bigo,"
    " BaseBalance, NowBalance, EnterDate FROM Trader");

// Every stored field, read by column name; money exactly as stored.
Outcome<std::vector<SupplierRow>> read(sql::Database& db, const QString& q, const sql::Params& p) {
    sql::Snapshot rs;
    if (!rs.load(db, q, p)) return DbFailure::fromDatabase(db, q);
    // Column indexes are looked up once, before the row loop, rather than per row.
    const auto col = [&rs](const char* name) { return rs.fieldIndex(QString::fromLatin1(name)); };
    std::array<int, kSupplierTexts.size()> texts{};
    for (size_t i = 0; i < texts.size(); ++i) texts[i] = col(kSupplierTexts[i].column);
    const int code = col("CODE"), enter = col("EnterDate"), base = col("BaseBalance"), now = col("NowBalance");
    std::vector<SupplierRow> out;
    out.reserve(rs.rows().size());
    for (const auto& r : rs.rows()) {
        SupplierRow s;
        // The member pointer picks the SupplierFields text that column i fills, so the loop covers
        // all 13 texts without naming them.
        for (size_t i = 0; i < texts.size(); ++i) s.*kSupplierTexts[i].field = sql::toText(r[texts[i]]);
        s.code = sql::toText(r[code]);
        s.enterDate = sql::toText(r[enter]);
        // StoredFigure keeps the figure as the column held it, so a later whole-row == against a
        // fresh read matches exactly.
        s.baseBalance = sql::StoredFigure::read(r[base]);
        s.nowBalance = sql::StoredFigure::read(r[now]);
        out.push_back(std::move(s));
    }
    return out;
}

}  // namespace

Outcome<std::optional<SupplierRow>> ReadSupplierRow(sql::Database& db, const QString& code) {
    // Only the first row read is taken; an empty result is a missing supplier, not a failure.
    const auto rows = read(db, kSelect + QStringLiteral(" WHERE CODE = ?"), {code});
    if (!rows) return rows.failure();
    if (rows->empty()) return std::optional<SupplierRow>();
    return std::optional<SupplierRow>(rows->front());
}

// Both parts are always joined with the blank, so an empty Addr2 leaves a trailing space ("A" and
// "" give "A ").
QString JoinedAddress(const QString& addr1, const QString& addr2) { return addr1 + QLatin1Char(' ') + addr2; }

Outcome<std::vector<SupplierRow>> LoadSupplierRegister(sql::Database& db, const QString& nameFilter) {
    // With no filter there is no WHERE and no parameter.
    if (nameFilter.isEmpty()) return read(db, kSelect + QStringLiteral(" ORDER BY C_Name"), {});
    // The pattern is built in SQL around the bound value; escapeLike together with ESCAPE '\'
    // makes a typed % or _ match only itself.
    return read(db, kSelect + QStringLiteral(" WHERE C_Name LIKE '%' || ? || '%' ESCAPE '\\' ORDER BY C_Name"),
                {sql::escapeLike(nameFilter)});
}

// ReadPartySearch classifies the typed text, and each branch binds only what its SQL names; CODE
// comparisons use equality, so they get the raw or padded code and not the escaped text.
Outcome<std::vector<SupplierRow>> SearchSuppliers(sql::Database& db, const QString& text) {
    const QString order = QStringLiteral(" ORDER BY C_Name, CODE");
    const PartySearch search = ReadPartySearch(text);
    if (search.by == PartySearch::By::Everyone) return read(db, kSelect + order, {});
    const QString like = sql::escapeLike(text);
    // ?1 is the escaped text for the Addr2 contains-match; ?2 and ?3 are the two code forms
    // ReadPartySearch gave.
    if (search.by == PartySearch::By::ShortNumber) {
        return read(db,
                    kSelect + QStringLiteral(" WHERE Addr2 LIKE '%' || ?1 || '%' ESCAPE '\\' OR CODE = ?2 OR CODE = ?3") +
                        order,
                    {like, search.codes[0], search.codes[1]});
    }
    // No trailing % means each phone must end with the text; the same ?1 serves all four phones,
    // and ?2 compares CODE with the text as typed.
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
