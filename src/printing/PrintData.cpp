#include "printing/PrintData.h"

#include "db/Dao.h"

namespace pel::printing {

Outcome<std::vector<UnprintedLine>> ReadUnprintedLines(sql::Database& db, int tableNo) {
    auto rs = OpenSnapshot(db,
                           QStringLiteral("SELECT s.rowid AS RowId, ifnull(s.PCode, '') AS PCode, p.PName,"
                                          " ifnull(s.Quant, 0) AS Quant, ifnull(s.Seq, 0) AS Seq,"
                                          " ifnull(s.OrdTime, '') AS OrdTime FROM Sale s"
                                          " LEFT JOIN Product p ON p.Code = s.PCode"
                                          " WHERE s.Code = ? AND NOT ifnull(s.bPrint, 0) ORDER BY s.Seq, s.PCode"),
                           {tableNo});
    if (!rs) return rs.failure();
    std::vector<UnprintedLine> out;
    for (rs->MoveFirst(); !rs->atEnd(); rs->MoveNext()) {
        UnprintedLine l;
        l.stored = {sql::toInt64(rs->field(QStringLiteral("RowId"))), sql::toText(rs->field(QStringLiteral("PCode"))),
                    sql::toInt64(rs->field(QStringLiteral("Quant"))),
                    static_cast<int>(sql::toInt64(rs->field(QStringLiteral("Seq")))),
                    sql::toText(rs->field(QStringLiteral("OrdTime")))};
        l.line = {sql::toText(rs->field(QStringLiteral("PName"))), l.stored.quant};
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
    if (!shop || !shop->has_value()) return {};
    return **shop;
}

}  // namespace pel::printing
