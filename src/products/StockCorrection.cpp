/*
 * Writes a counted stock figure over a product's stored NowStock and keeps one EditStock row per
 * product and day that holds the summed difference. It also reads the rows that the correction
 * list and the correction history show. SetCountedStock runs all its reads and writes in one
 * sql::Transaction. It checks that the product still stands under its code, computes the
 * difference against the stored stock, rewrites NowStock through RepairStoredStock, and then adds
 * to, creates or deletes the day's EditStock row. The two loaders only read: each builds one query
 * whose ORDER BY depends on sortKey and copies the snapshot's rows into plain structs.
 */
#include "products/StockCorrection.h"

#include "products/ProductStock.h"

namespace pel::products {

namespace {
// How a failed statement of the correction is told: its own sentence, then the engine's number and text.
DbFailure correctionFailure(const sql::Database& db) {
    // The failure is built from db's last error, and the box text is then set on it, so each
    // failed step of SetCountedStock shows the same sentence.
    DbFailure f = DbFailure::fromDatabase(db);
    f.asErrorBox(QStringLiteral("자료를 수정하는 중 오류가 발생했습니다."));
    return f;
}
}  // namespace

// Every outcome is given back after the guard has rolled the transaction back, so that no write
// lock is held while the screen's box waits.
DoneResult SetCountedStock(sql::Database& db, const Picked& product, Decimal4 counted, const QDate& today) {
    const QString& code = product.code;
    // An empty code is refused before any transaction opens, so nothing is locked or written.
    if (code.isEmpty()) return Refused{Refusal::NoCode, code};
    if (!isStockFigure(counted)) return Refused{Refusal::BadFigure, code};
    sql::Transaction tr(db);
    if (!tr.active()) return correctionFailure(db);

    const QString pq = QStringLiteral("SELECT NowStock, PName FROM Product WHERE Code = ?");
    const Outcome<sql::Snapshot> prod = readRows(db, pq, {code});
    if (!prod) return prod.failure();
    // No row means the product was deleted after the list was read; the guard's rollback leaves
    // everything as it was.
    if (prod->RecordCount() == 0) return Refused{Refusal::ProductGone, code};
    // The product's name is compared with the stored PName. A code reused for another product
    // gives Changed, and the correction window then reads its list again.
    if (!product.standsAs(sql::toText(prod->field(1)))) return Refused{Refusal::Changed, code};
    // Against the stock stored now, not the figure the list showed: orders may have moved it since.
    const std::optional<Decimal4> stored = StockFigure(sql::toDouble(prod->field(0)));
    // The difference is counted minus stored: stored 12.5 and counted 10 give -2.5. An unreadable
    // stored figure, or a sum that four decimals cannot hold, leaves no value and ends as
    // BadFigure.
    const std::optional<Decimal4> difference = stored ? StockSum(counted, Decimal4() - *stored) : std::nullopt;
    if (!difference) return Refused{Refusal::BadFigure, code};
    // NowStock is rewritten before the correction row. Both writes are inside the transaction, so
    // a failure in the later steps rolls this write back too.
    if (!RepairStoredStock(db, code, counted)) return correctionFailure(db);

    enum Col { cSeq, cQty };
    const QString day = today.toString(QStringLiteral("yyyy-MM-dd"));
    // If the day has more than one row for the product, ORDER BY SEQ LIMIT 1 picks the lowest key,
    // and only that row is summed into.
    const QString rq = QStringLiteral("SELECT SEQ, QUANTITY FROM EditStock WHERE PCODE = ? AND EDATE = ? ORDER BY SEQ LIMIT 1");
    const Outcome<sql::Snapshot> row = readRows(db, rq, {code, day});
    if (!row) return row.failure();
    // There is no correction yet today, so a new row carries this difference alone.
    if (row->RecordCount() == 0) {
        // The key is the highest + 1 read inside this transaction, so it can be neither 0 nor taken.
        const std::optional<QVariant> top = db.scalar(QStringLiteral("SELECT ifnull(MAX(SEQ), 0) + 1 FROM EditStock"));
        // A failed read or a key below 1 is reported as a database failure, and nothing is
        // inserted.
        if (!top || sql::toInt64(*top) < 1) return correctionFailure(db);
        // The day is stored as yyyy-MM-dd text, which is the form the history's BETWEEN compares
        // as text.
        if (!db.exec(QStringLiteral("INSERT INTO EditStock (SEQ, EDATE, PCODE, QUANTITY, MEMO) VALUES (?, ?, ?, ?, '')"),
                     {*top, day, code, difference->toDouble()}))
            return correctionFailure(db);
    } else {
        const auto& r = row->row(0);
        // This is the difference already recorded today. Earlier -2.5 plus a new -1 stores -3.5.
        const std::optional<Decimal4> earlier = StockFigure(sql::toDouble(r[cQty]));
        const std::optional<Decimal4> sum = earlier ? StockSum(*earlier, *difference) : std::nullopt;
        if (!sum) return Refused{Refusal::BadFigure, code};
        // A sum of exactly zero deletes the row. For example, earlier -2.5 and now +2.5, when the
        // count goes back to the first book figure, leave no history line for that day.
        const bool ok = *sum == Decimal4()
                            ? db.exec(QStringLiteral("DELETE FROM EditStock WHERE SEQ = ?"), {r[cSeq]})
                            : db.exec(QStringLiteral("UPDATE EditStock SET QUANTITY = ? WHERE SEQ = ?"),
                                      {sum->toDouble(), r[cSeq]});
        if (!ok) return correctionFailure(db);
    }
    // The commit comes only after both writes; every return before it leaves the guard to roll
    // back.
    if (!tr.commit()) return correctionFailure(db);
    return Done{};
}

// NonStock = 0 keeps only stock-managed products. The LEFT JOIN keeps a product whose class row is
// missing, with an empty class name. Any sortKey other than 1 takes the name order.
Outcome<std::vector<EditStockRow>> LoadEditStockList(sql::Database& db, int sortKey) {
    enum Col { cClassCode, cClassName, cCode, cName, cNorm, cNow };
    QString q = QStringLiteral(
        "SELECT Product.ClassCode, PClass.ClassName, Product.Code, Product.PName, Product.PNorm, Product.NowStock"
        " FROM Product LEFT JOIN PClass ON Product.ClassCode = PClass.Code WHERE Product.NonStock = 0");
    q += sortKey == 1 ? QStringLiteral(" ORDER BY Product.ClassCode, Product.Code")
                      : QStringLiteral(" ORDER BY PClass.ClassName, Product.ClassCode, Product.PName, Product.Code");
    const Outcome<sql::Snapshot> rs = readRows(db, q);
    if (!rs) return rs.failure();
    std::vector<EditStockRow> out;
    out.reserve(rs->RecordCount());
    // The struct is filled in its declaration order, which differs from the SELECT order; the Col
    // indexes map one to the other.
    for (const auto& r : rs->rows())
        out.push_back({sql::toText(r[cClassCode]), sql::toText(r[cCode]), sql::toText(r[cClassName]),
                       sql::toText(r[cName]), sql::toText(r[cNorm]), sql::toDouble(r[cNow])});
    return out;
}

// Both joins are LEFT, so a correction of a deleted product still appears, with empty name, class
// and norm. The dates are compared as text, so from and to must have the same yyyy-MM-dd form as
// EDATE.
Outcome<std::vector<EditHistoryRow>> LoadEditStockHistory(sql::Database& db, const QString& from, const QString& to,
                                                           const QString& pcode, int sortKey) {
    enum Col { cPCode, cDate, cQty, cName, cClassCode, cClassName, cNorm };
    QString q = QStringLiteral(
        "SELECT EditStock.PCODE, EditStock.EDATE, EditStock.QUANTITY, Product.PName, Product.ClassCode,"
        " PClass.ClassName, Product.PNorm"
        " FROM (EditStock LEFT JOIN Product ON EditStock.PCODE = Product.Code)"
        " LEFT JOIN PClass ON Product.ClassCode = PClass.Code"
        " WHERE EditStock.EDATE BETWEEN ? AND ?");
    sql::Params params{from, to};
    // An empty pcode adds no condition, so the corrections of every product in the range are
    // listed.
    if (!pcode.isEmpty()) {
        q += QStringLiteral(" AND EditStock.PCODE = ?");
        params.push_back(pcode);
    }
    // EDATE leads both orders, so the history window's date column can merge runs of equal days.
    q += sortKey == 1
             ? QStringLiteral(" ORDER BY EditStock.EDATE, Product.ClassCode, EditStock.PCODE")
             : QStringLiteral(" ORDER BY EditStock.EDATE, PClass.ClassName, Product.ClassCode, Product.PName, EditStock.PCODE");
    const Outcome<sql::Snapshot> rs = readRows(db, q, params);
    if (!rs) return rs.failure();
    std::vector<EditHistoryRow> out;
    out.reserve(rs->RecordCount());
    for (const auto& r : rs->rows())
        out.push_back({sql::toText(r[cClassCode]), sql::toText(r[cPCode]), sql::toText(r[cDate]),
                       sql::toText(r[cClassName]), sql::toText(r[cName]), sql::toText(r[cNorm]), sql::toDouble(r[cQty])});
    return out;
}

}  // namespace pel::products
