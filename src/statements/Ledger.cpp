#include "statements/Ledger.h"

#include "db/Dao.h"
#include "db/ReportDb.h"

namespace pel::statements {

namespace {

const QString kTable = QStringLiteral("매입대출금");

QString tail(const QString& formName) {
    return QStringLiteral(") in procedure CreateReport of Form ") + formName;
}

// The ledger in one statement over the attached book. ?1..?2 the period, ?3 the client, ?4 the
// carry-forward label, ?5 the text of a credit row. Amounts travel in ten-thousandths, so sums and
// the running balance are exact; they are stored as amounts (a whole amount is kept as an integer
// by the column's numeric type). Rows enter in the ledger's order: client code, the carry-forward
// row, then date, debits before credits, and key, which the list's tie on one day falls back on.
QString ledgerSql(Side side, bool one) {
    const SideTables& t = tablesOf(side);
    const QString only = one ? QStringLiteral(" AND TCODE = ?3") : QString();
    const QString debits =
        side == Side::Customer
            ? QStringLiteral("SELECT TCODE, CREDITDATE, 1, CODE, ifnull(DETAIL,''), 0.0, 0.0, %1, %2 + %1,"
                             " 0, %2 FROM book.CREDIT WHERE CREDITDATE BETWEEN ?1 AND ?2%3")
                  .arg(rawMoney(QStringLiteral("DC")), rawMoney(QStringLiteral("TOTAL")), only)
            : QStringLiteral("SELECT b.TCode, b.BuyDate, 1, b.CODE, CASE WHEN ifnull(p.PNorm,'') = ''"
                             " THEN ifnull(p.PName,'') ELSE ifnull(p.PName,'') || '(' || p.PNorm || ')' END,"
                             " ifnull(b.Quantity,0.0), ifnull(b.Price,0.0), %1, %2 + %1, 0, %2"
                             " FROM book.Buy b LEFT JOIN book.Product p ON b.PCode = p.Code"
                             " WHERE b.BuyDate BETWEEN ?1 AND ?2%3")
                  .arg(rawMoney(QStringLiteral("b.DC")), rawMoney(QStringLiteral("b.Total")),
                       one ? QStringLiteral(" AND b.TCode = ?3") : QString());
    const QString credits = QStringLiteral("SELECT TCODE, %1, 2, CODE, ?5, 0.0, 0.0, %2, 0, %3, -(%3 + %2)"
                                           " FROM book.%4 WHERE %1 BETWEEN ?1 AND ?2%5")
                                .arg(t.creditDate, rawMoney(QStringLiteral("DC")), rawMoney(QStringLiteral("Amount")),
                                     t.credits, only);
    return QStringLiteral(
               "WITH carry(code, name, bal) AS (SELECT k.CODE, ifnull(k.%1,''), %2"
               " + ifnull((SELECT %5 FROM book.%6 WHERE TCODE = k.CODE AND %7 < ?1%8),0)"
               " - ifnull((SELECT %9 + %10 FROM book.%11 WHERE TCODE = k.CODE AND %12 < ?1%8),0)"
               " FROM book.%3 k%4),"
               " mv(code, d, grp, k, item, qty, price, dc, gross, paid, delta) AS (%13 UNION ALL %14),"
               // A client without movement stays when it carries a balance: the totals need it.
               " r(code, d, grp, k, item, qty, price, dc, gross, paid, delta) AS ("
               "SELECT code, '', 0, 0, '', 0.0, 0.0, 0, 0, 0, bal FROM carry"
               " WHERE bal <> 0 OR code IN (SELECT code FROM mv) UNION ALL SELECT * FROM mv)"
               " INSERT INTO main.\"매입대출금\" (\"고객코드\", \"고객명\", \"일자\", \"상품명\", \"수량\", \"단가\","
               " \"할인금액\", \"구매금액\", \"출금액\", \"잔액\")"
               " SELECT r.code, ifnull(carry.name,''), CASE WHEN r.grp = 0 THEN ?4 ELSE r.d END, r.item, r.qty, r.price,"
               " r.dc / 10000.0, r.gross / 10000.0, r.paid / 10000.0,"
               " SUM(r.delta) OVER (PARTITION BY r.code ORDER BY r.d, r.grp, r.k ROWS UNBOUNDED PRECEDING) / 10000.0"
               " FROM r LEFT JOIN carry ON carry.code = r.code ORDER BY r.code, r.d, r.grp, r.k")
        .arg(t.nameField, rawMoney(QStringLiteral("k.BaseBalance")), t.clients,
             one ? QStringLiteral(" WHERE k.CODE = ?3") : QString(), rawMoneySum(QStringLiteral("Total")), t.debits,
             t.debitDate, only, rawMoneySum(QStringLiteral("Amount")))
        .arg(rawMoneySum(QStringLiteral("DC")), t.credits, t.creditDate, debits, credits);
}

}  // namespace

VoidOutcome ClearLedger(sql::Database& report) { return RPTClearTblDao(report, kTable); }

Outcome<LedgerTotals> CreateLedger(sql::Database& book, sql::Database& report, Side side, const QString& from,
                                   const QString& to, const QString& clientCode, const QString& formName) {
    if (!book.isOpen()) return DbFailure::fromDatabase(book);
    const AttachedBook attached(report, book);
    if (!attached.attached()) return procedureFailure(report, tail(formName));
    // Deferred: the scratch file is locked at the first write, the attached book only read-locked.
    sql::Transaction tr(report, sql::Transaction::Begin::Deferred);
    if (!tr.active()) return procedureFailure(report, tail(formName));
    if (const VoidOutcome cleared = ClearLedger(report); !cleared) return cleared.failure();
    const bool one = !clientCode.isEmpty();
    const QString build = ledgerSql(side, one);
    if (!report.exec(build, {from, to, clientCode, kCarryLabel, tablesOf(side).creditText}))
        return procedureFailure(report, tail(formName), build);
    // The carried balances, and the closing ones: each client's carry plus its movements.
    const QString sums = QStringLiteral(
        "SELECT ifnull(SUM(CASE WHEN \"일자\" = ?1 THEN %1 END),0),"
        " ifnull(SUM(CASE WHEN \"일자\" = ?1 THEN %1 ELSE %2 - %3 - %4 END),0) FROM \"매입대출금\"")
                             .arg(rawMoney(QStringLiteral("\"잔액\"")), rawMoney(QStringLiteral("\"구매금액\"")),
                                  rawMoney(QStringLiteral("\"할인금액\"")), rawMoney(QStringLiteral("\"출금액\"")));
    LedgerTotals totals;
    {
        sql::Statement st(report, sums);
        if (!st.prepared() || !st.bindAll({kCarryLabel}) || st.step() != SQLITE_ROW)
            return procedureFailure(report, tail(formName), sums);
        totals.carry = moneyFromRaw(st.value(0));
        totals.close = moneyFromRaw(st.value(1));
    }
    if (!tr.commit()) return procedureFailure(report, tail(formName));
    return totals;
}

Outcome<std::vector<LedgerRow>> LoadLedger(sql::Database& report) {
    const QString q = QStringLiteral(
        "SELECT \"고객코드\", \"고객명\", \"일자\", \"상품명\", \"수량\", \"단가\", \"할인금액\", \"구매금액\", \"출금액\", \"잔액\""
        " FROM \"매입대출금\" ORDER BY \"고객명\", \"고객코드\", (\"일자\" <> ?1), \"일자\", \"순번\"");
    sql::Statement st(report, q);
    if (!report.isOpen() || !st.prepared() || !st.bindAll({kCarryLabel})) return DbFailure::fromDatabase(report, q);
    // Codes, names, dates and items repeat from row to row: an equal text shares the row above's.
    QString last[4];
    auto text = [&](int col, QString& into) {
        const QUtf8StringView bytes(st.textBytes(col));
        if (!QAnyStringView::equal(last[col], bytes)) last[col] = QString::fromUtf8(bytes);
        into = last[col];
    };
    std::vector<LedgerRow> out;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) {
        LedgerRow& x = out.emplace_back();
        text(0, x.code);
        text(1, x.name);
        text(2, x.date);
        text(3, x.item);
        x.quantity = sql::toDouble(st.value(4));
        x.price = sql::toCurrency(st.value(5));
        x.discount = sql::toCurrency(st.value(6));
        x.gross = sql::toCurrency(st.value(7));
        x.paid = sql::toCurrency(st.value(8));
        x.balance = sql::toCurrency(st.value(9));
        // As the ledger has always told its rows apart: a credit row is one with an amount paid.
        x.kind = x.date == kCarryLabel       ? LedgerRowKind::Carry
                 : x.paid != Currency() ? LedgerRowKind::Credit
                                        : LedgerRowKind::Debit;
    }
    if (rc != SQLITE_DONE) return DbFailure::fromDatabase(report, q);
    return out;
}

}  // namespace pel::statements
