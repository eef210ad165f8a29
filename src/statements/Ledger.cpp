#include "statements/Ledger.h"

#include <QHash>

#include "db/Dao.h"
#include "db/ReportDb.h"

namespace pel::statements {

namespace {

const QString kTable = QStringLiteral("매입대출금");

QString tail(const QString& formName) {
    return QStringLiteral(") in procedure CreateReport of Form ") + formName;
}

// The clients and the period's movements over the attached book, in the ledger's order: each
// client's own row first (group 0: its name and opening balance), then its debits (group 1) and
// credits (group 2) by date, debits before credits on one day, and key, which the list's tie on
// one day falls back on. ?1..?2 the period, ?3 the client. Columns: code, date, group, key, name
// or item, quantity, price, discount, amount.
QString movementsSql(Side side, bool one) {
    const SideTables& t = tablesOf(side);
    const QString only = one ? QStringLiteral(" AND TCODE = ?3") : QString();
    const QString clients = QStringLiteral("SELECT k.CODE, '', 0, 0, ifnull(k.%1,''), NULL, NULL, NULL, k.BaseBalance"
                                           " FROM book.%2 k%3")
                                .arg(t.nameField, t.clients, one ? QStringLiteral(" WHERE k.CODE = ?3") : QString());
    const QString debits =
        side == Side::Customer
            ? QStringLiteral("SELECT TCODE, CREDITDATE, 1, CODE, ifnull(DETAIL,''), 0.0, 0.0, DC, TOTAL"
                             " FROM book.CREDIT WHERE CREDITDATE BETWEEN ?1 AND ?2%1")
                  .arg(only)
            : QStringLiteral("SELECT b.TCode, b.BuyDate, 1, b.CODE, CASE WHEN ifnull(p.PNorm,'') = ''"
                             " THEN ifnull(p.PName,'') ELSE ifnull(p.PName,'') || '(' || p.PNorm || ')' END,"
                             " ifnull(b.Quantity,0.0), ifnull(b.Price,0.0), b.DC, b.Total"
                             " FROM book.Buy b LEFT JOIN book.Product p ON b.PCode = p.Code"
                             " WHERE b.BuyDate BETWEEN ?1 AND ?2%1")
                  .arg(one ? QStringLiteral(" AND b.TCode = ?3") : QString());
    const QString credits = QStringLiteral("SELECT TCODE, %1, 2, CODE, '', 0.0, 0.0, DC, Amount FROM book.%2"
                                           " WHERE %1 BETWEEN ?1 AND ?2%3")
                                .arg(t.creditDate, t.credits, only);
    return clients + QStringLiteral(" UNION ALL ") + debits + QStringLiteral(" UNION ALL ") + credits +
           QStringLiteral(" ORDER BY 1, 2, 3, 4");
}

// Each client's movements before the period, debits less credits and their discounts. ?1 the
// period's first day, ?2 the client.
std::optional<DbFailure> addCarried(sql::Database& report, Side side, const QString& from, const QString& clientCode,
                                    QHash<QByteArray, CurrencyTotal>& carried, const QString& tail) {
    const SideTables& t = tablesOf(side);
    const QString only = clientCode.isEmpty() ? QString() : QStringLiteral(" AND TCODE = ?2");
    const struct {
        QString q;
        bool credit;
    } passes[] = {
        {QStringLiteral("SELECT TCODE, TOTAL, NULL FROM book.%1 WHERE %2 < ?1%3").arg(t.debits, t.debitDate, only), false},
        {QStringLiteral("SELECT TCODE, Amount, DC FROM book.%1 WHERE %2 < ?1%3").arg(t.credits, t.creditDate, only), true},
    };
    for (const auto& p : passes) {
        sql::Statement st(report, p.q);
        if (!st.prepared() || !st.bindAll(clientCode.isEmpty() ? sql::Params{from} : sql::Params{from, clientCode}))
            return procedureFailure(report, tail, p.q);
        int rc;
        while ((rc = st.step()) == SQLITE_ROW) {
            CurrencyTotal& sum = carried[st.textBytes(0).toByteArray()];
            if (p.credit) {
                sum -= st.figure(1);
                sum -= st.figure(2);
            } else {
                sum += st.figure(1);
            }
        }
        if (rc != SQLITE_DONE) return procedureFailure(report, tail, p.q);
    }
    return std::nullopt;
}

// A row of the ledger as it is written.
struct LedgerRowValues {
    QVariant code;
    QByteArray name, date, item;
    QVariant quantity, price;
    CurrencyTotal discount, paid, gross, balance;
};

bool bindLedgerRow(sql::Statement& st, int& pos, const LedgerRowValues& r) {
    return st.bind(++pos, r.code) && st.bindText(++pos, r.name) && st.bindText(++pos, r.date) &&
           st.bindText(++pos, r.item) && st.bind(++pos, r.quantity) && st.bind(++pos, r.price) &&
           st.bind(++pos, FigureValue(r.discount)) && st.bind(++pos, FigureValue(r.gross)) &&
           st.bind(++pos, FigureValue(r.paid)) && st.bind(++pos, FigureValue(r.balance));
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

    QHash<QByteArray, CurrencyTotal> carried;
    if (auto f = addCarried(report, side, from, clientCode, carried, tail(formName))) return *f;

    RowWriter<LedgerRowValues> rows(report,
                                    QStringLiteral("INSERT INTO main.\"매입대출금\" (\"고객코드\", \"고객명\", \"일자\", \"상품명\","
                                                   " \"수량\", \"단가\", \"할인금액\", \"구매금액\", \"출금액\", \"잔액\") VALUES "),
                                    10, bindLedgerRow);
    const QString q = movementsSql(side, one);
    sql::Statement st(report, q);
    if (!st.prepared() || !st.bindAll(one ? sql::Params{from, to, clientCode} : sql::Params{from, to}))
        return procedureFailure(report, tail(formName), q);

    LedgerTotals totals;
    // The client whose rows come now: its name, its running balance and the sums its subtotal
    // row will show. A client's own row waits until its first movement, or the next client,
    // shows whether it has any: a client without movement is in the ledger only when it carries
    // a balance.
    QVariant code;
    QByteArray codeBytes, name;
    CurrencyTotal balance, gross, discount, paid, allGross, allDiscount, allPaid;
    bool carryWaits = false;
    const auto tell = [&](const CurrencyTotal& sum) {
        if (!sum.value()) totals.pastRange = true;
    };
    const QByteArray carryLabel = kCarryLabel.toUtf8();
    const auto writeCarry = [&] {
        carryWaits = false;
        totals.carry += balance;
        tell(balance);
        return rows.add({code, name, carryLabel, QByteArray(), 0.0, 0.0, {}, {}, {}, balance});
    };
    const QByteArray creditText = tablesOf(side).creditText.toUtf8();
    // The client's rows are all written: its subtotals and balance are known.
    const auto endClient = [&]() -> bool {
        if (carryWaits && balance != CurrencyTotal() && !writeCarry()) return false;
        carryWaits = false;
        for (const CurrencyTotal* sum : {&gross, &discount, &paid}) tell(*sum);
        allGross += gross;
        allDiscount += discount;
        allPaid += paid;
        gross = discount = paid = CurrencyTotal();
        return true;
    };
    const auto insertFailed = [&] { return procedureFailure(report, tail(formName), rows.failedStatement()); };
    int rc;
    bool any = false;
    while ((rc = st.step()) == SQLITE_ROW) {
        const int64_t group = st.int64(2);
        if (!any || st.textBytes(0) != codeBytes) {
            if (any && !endClient()) return insertFailed();
            any = true;
            code = st.value(0);
            codeBytes = st.textBytes(0).toByteArray();
            // Movements of a code no client has: a group of their own, without a carried balance.
            name.clear();
            balance = CurrencyTotal();
        }
        if (group == 0) {
            name = st.textBytes(4).toByteArray();
            balance = st.figure(8);
            balance += carried.value(codeBytes);
            carryWaits = true;
            continue;
        }
        if (carryWaits && !writeCarry()) return insertFailed();
        // Each figure as stored, also past the money range (another program's row): shown whole and told.
        const CurrencyTotal dc = st.figure(7);
        const CurrencyTotal amount = st.figure(8);
        // A debit raises the balance by its amount; a credit lowers it by its amount and discount.
        CurrencyTotal rowGross, delta, rowPaid;
        if (group == 1) {
            rowGross = amount;
            rowGross += dc;
            delta = amount;
        } else {
            rowPaid = amount;
            delta -= amount;
            delta -= dc;
        }
        balance += delta;
        totals.close += delta;
        gross += rowGross;
        discount += dc;
        paid += rowPaid;
        for (const CurrencyTotal& figure : {dc, rowPaid, rowGross, balance}) tell(figure);
        if (!rows.add({code, name, st.textBytes(1).toByteArray(), group == 1 ? st.textBytes(4).toByteArray() : creditText,
                       st.value(5), st.value(6), dc, rowPaid, rowGross, balance}))
            return insertFailed();
    }
    if (rc != SQLITE_DONE) return procedureFailure(report, tail(formName), q);
    if ((any && !endClient()) || !rows.flush()) return insertFailed();
    totals.close += totals.carry;
    for (const CurrencyTotal* sum : {&allGross, &allDiscount, &allPaid, &totals.carry, &totals.close}) tell(*sum);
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
    // Made once at its size: a year's ledger grown row by row moves its rows again and again.
    if (const auto rows = report.scalar(QStringLiteral("SELECT count(*) FROM \"매입대출금\""))) out.reserve(size_t(sql::toInt64(*rows)));
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) {
        LedgerRow& x = out.emplace_back();
        text(0, x.code);
        text(1, x.name);
        text(2, x.date);
        text(3, x.item);
        x.quantity = sql::toDouble(st.value(4));
        x.price = st.money(5);
        x.discount = st.figure(6);
        x.gross = st.figure(7);
        x.paid = st.figure(8);
        x.balance = st.figure(9);
        // As the ledger has always told its rows apart: a credit row is one with an amount paid.
        x.kind = x.date == kCarryLabel       ? LedgerRowKind::Carry
                 : x.paid != CurrencyTotal() ? LedgerRowKind::Credit
                                        : LedgerRowKind::Debit;
    }
    if (rc != SQLITE_DONE) return DbFailure::fromDatabase(report, q);
    return out;
}

}  // namespace pel::statements
