/*
 * Reads what the order ticket and the bill print for one table, each through one snapshot query
 * over Sale joined to Product, and the shop record. A query failure is passed back as the
 * outcome's failure, while a failed or missing shop read falls back to empty fields.
 */
#include "printing/PrintData.h"

#include "db/Dao.h"

namespace pel::printing {

// A line counts as unprinted when bPrint is 0 or null, since ifnull turns a null into 0.
Outcome<std::vector<UnprintedLine>> ReadUnprintedLines(sql::Database& db, int tableNo) {
    auto rs = OpenSnapshot(db,
                           QStringLiteral("SELECT s.rowid AS RowId, s.Seq, s.PCode, p.PName, s.Quant, s.Kum, s.OrdTime"
                                          " FROM Sale s LEFT JOIN Product p ON p.Code = s.PCode"
                                          " WHERE s.Code = ? AND NOT ifnull(s.bPrint, 0) ORDER BY s.Seq, s.PCode"),
                           {tableNo});
    if (!rs) return rs.failure();
    // Fields are found by their aliases, so reordering the SELECT list does not shift what each
    // member reads.
    const auto col = [&rs](const char* name) { return rs->fieldIndex(QString::fromLatin1(name)); };
    const int key = col("RowId"), seq = col("Seq"), pcode = col("PCode"), name = col("PName"), quant = col("Quant"),
              kum = col("Kum"), time = col("OrdTime");
    std::vector<UnprintedLine> out;
    out.reserve(rs->rows().size());
    for (const auto& r : rs->rows()) {
        UnprintedLine l;
        l.stored = {sql::toInt64(r[key]),  static_cast<int>(sql::toInt64(r[seq])), sql::toText(r[pcode]),
                    sql::toInt64(r[quant]), sql::toCurrency(r[kum]),                 sql::toText(r[time])};
        // The ticket shows the product name and the same quantity as the stored line; the stored
        // line keeps the row's keys for the later marking.
        l.line = {sql::toText(r[name]), l.stored.quant};
        out.push_back(std::move(l));
    }
    return out;
}

Outcome<std::vector<PricedLine>> ReadBillLines(sql::Database& db, int tableNo) {
    auto rs = OpenSnapshot(db,
                           QStringLiteral("SELECT p.PName, s.Quant, s.Kum FROM Sale s"
                                          " LEFT JOIN Product p ON p.Code = s.PCode"
                                          " WHERE s.Code = ? AND s.Kum <> 0 ORDER BY s.Seq, s.PCode"),
                           {tableNo});
    if (!rs) return rs.failure();
    std::vector<PricedLine> out;
    for (const auto& row : rs->rows())
        out.push_back({sql::toText(row[0]), sql::toInt64(row[1]), sql::toCurrency(row[2])});
    return out;
}

ShopFields ReadShopForPrint(sql::Database& db) {
    auto shop = ReadShopRecord(db);
    // A failed read and a read that found no row both give default-constructed fields.
    if (!shop || !shop->has_value()) return {};
    return **shop;
}

}  // namespace pel::printing
