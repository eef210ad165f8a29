/*
 * Moves and reckons product stock on the Product table. UpdateProductQnt checks the code and
 * figure, reads the stock-managed flag and the current stock, and then adds the change in one
 * UPDATE. GetCalcProductQnt rebuilds a product's stock from BaseStock and the tables
 * StockMovements lists, in a single UNION ALL query summed in Decimal4. ReadProductFacts and
 * RepairStoredStock each run one statement. Every function returns an outcome or a refusal and
 * shows no box.
 */
#include "products/ProductStock.h"

namespace pel {

using products::Refusal;
using products::Refused;

// Fills in the procedure tail only for a procedure-box failure that has none. A tail already set,
// and every other kind of failure, pass through unchanged.
DbFailure StockMoveFailure(const products::DoneResult& failed) {
    DbFailure f = failed.failure();
    if (f.box == DbFailure::Box::Procedure && f.procedure.isEmpty())
        f.asProcedure(QStringLiteral(") in procedure UpdateProductQnt of Module ModModule"));
    return f;
}

products::DoneResult UpdateProductQnt(sql::Database& db, const QString& code, Decimal4 change) {
    if (code.isEmpty()) return Refused{Refusal::NoCode, code};
    if (!products::isStockFigure(change)) return Refused{Refusal::BadFigure, code};
    enum Col { cNon, cNow };
    const QString select = QStringLiteral("SELECT NonStock, NowStock FROM Product WHERE Code = ?");
    const Outcome<sql::Snapshot> rs = products::readRows(db, select, {code});
    if (!rs) return rs.failure();
    if (rs->RecordCount() == 0) return Refused{Refusal::ProductGone, code};
    // A product that is not stock-managed (or whose flag is empty) is never moved.
    const QVariant flag = rs->row(0)[cNon];
    if (flag.isNull() || sql::toBool(flag)) return products::Done{};
    // The figure the move would leave must stay where stock arithmetic is exact.
    const std::optional<Decimal4> now = products::StockFigure(sql::toDouble(rs->row(0)[cNow]));
    // For example, a stored stock of 9e14 and a change of +1 would leave more than
    // kMaxStockFigure. StockSum gives no value, so the move is refused before anything is written.
    if (!now || !products::StockSum(*now, change)) return Refused{Refusal::BadFigure, code};

    // The addition happens inside the statement, on the value stored at that moment.
    if (!db.exec(QStringLiteral("UPDATE Product SET NowStock = ifnull(NowStock, 0) + ? WHERE Code = ? AND NonStock = 0"),
                 {change.toDouble(), code}))
        return products::writeFailure(db);
    if (db.changes() != 1) {
        // The row vanished or changed its flag between the two statements: nothing was moved.
        return DbFailure::procedureError(SQLITE_NOTFOUND, QStringLiteral("재고가 변경되지 않았습니다."), QString());
    }
    return products::Done{};
}

const std::array<StockMovement, 4>& StockMovements() {
    // Each entry gives the table, the product column, the quantity column, the date column,
    // whether the date is a stamp, whether it is the history table, and the total it feeds.
    // GetCalcProductQnt numbers the entries from 1 in this order.
    static const std::array<StockMovement, 4> list{{
        {"Buy", "PCode", "Quantity", "BuyDate", false, false, &StockMoves::received},
        {"SaleView", "PCode", "Quant", "DealDate", true, true, &StockMoves::issued},
        {"Sale", "PCode", "Quant", nullptr, false, false, &StockMoves::issued},
        {"EditStock", "PCODE", "QUANTITY", "EDATE", false, false, &StockMoves::corrected},
    }};
    return list;
}

Outcome<std::optional<double>> GetCalcProductQnt(sql::Database& db, const QString& code) {
    // One read: the opening stock (kind 0), then every movement row (kind = its place in the list + 1),
    // each summed exactly.
    static const QString q = [] {
        // Built once. ?1 binds the one code to every branch, so the second branch reads "SELECT 1,
        // Quantity FROM Buy WHERE PCode = ?1".
        QString text = QStringLiteral("SELECT 0, BaseStock FROM Product WHERE Code = ?1");
        int kind = 0;
        for (const StockMovement& m : StockMovements())
            text += QStringLiteral(" UNION ALL SELECT %1, %2 FROM %3 WHERE %4 = ?1")
                        .arg(++kind)
                        .arg(QLatin1String(m.quantity), QLatin1String(m.table), QLatin1String(m.product));
        return text;
    }();
    sql::Statement st(db, q);
    if (!st.prepared() || !st.bindAll({code})) return DbFailure::fromDatabase(db, q);
    StockMoves moves;
    bool found = false, baseEmpty = false;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) {
        const QVariant v = st.value(1);
        // An empty quantity, or one beyond what stock holds, counts as 0 rather than stopping the
        // sum.
        const Decimal4 qty = StockQuantity(sql::toDouble(v));
        const auto kind = sql::toInt64(st.value(0));
        if (kind == 0) {
            found = true;
            // An empty BaseStock is noted but the rows are still read to the end. It is reported
            // only after the read has succeeded.
            baseEmpty = v.isNull();
            moves.opening = qty;
        } else {
            // kind 1 is Buy and goes into received; kinds 2 and 3 are SaleView and Sale and go
            // into issued, which closing subtracts; kind 4 is EditStock and goes into corrected.
            moves.*(StockMovements()[static_cast<size_t>(kind - 1)].into) += qty;
        }
    }
    if (rc != SQLITE_DONE) return DbFailure::fromDatabase(db, q);
    // With no Product row the result is an empty value, not a failure. Movement rows for the code
    // are then ignored.
    if (!found) return std::optional<double>();
    if (baseEmpty)
        return DbFailure::procedureError(94, QStringLiteral("Invalid use of Null"),
                                         QStringLiteral(") in procedure GetCalcProductQnt of Module ModModule"));
    return std::optional<double>(moves.closing().toDouble());
}

Outcome<std::optional<ProductFacts>> ReadProductFacts(sql::Database& db, const QString& code) {
    enum Col { cName, cBuy, cSale };
    const Outcome<sql::Snapshot> rs =
        products::readRows(db, QStringLiteral("SELECT PName, BuyPrice, SalePrice FROM Product WHERE Code = ?"), {code});
    if (!rs) return rs.failure();
    if (rs->RecordCount() == 0) return std::optional<ProductFacts>();
    const auto& r = rs->row(0);
    // salePriceEmpty records that the stored price was null, which the salePrice field alone
    // cannot show.
    return std::optional<ProductFacts>(ProductFacts{sql::toText(r[cName]), sql::toCurrency(r[cBuy]),
                                                    sql::toCurrency(r[cSale]), r[cSale].isNull()});
}

VoidOutcome RepairStoredStock(sql::Database& db, const QString& code, Decimal4 stock) {
    // Neither the stock-managed flag nor the number of rows changed is checked, so an unknown code
    // still succeeds without changing anything.
    const QString q = QStringLiteral("UPDATE Product SET NowStock = ? WHERE Code = ?");
    if (!db.exec(q, {stock.toDouble(), code})) return DbFailure::fromDatabase(db, q);
    return {};
}

}  // namespace pel
