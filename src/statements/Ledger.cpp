#include "statements/Ledger.h"

#include <algorithm>
#include <map>

#include "db/Dao.h"
#include "db/ReportDb.h"

namespace pel::statements {

namespace {

const QString kTable = QStringLiteral("매입대출금");

struct Move {
    QString date, item;
    double quantity = 0;
    Currency price, discount, gross, paid;
    bool credit = false;
};

struct Account {
    QString name;
    Currency carry;
    bool registered = false;
    std::vector<Move> moves;
};

QString tail(const QString& formName) {
    return QStringLiteral(") in procedure CreateReport of Form ") + formName;
}

}  // namespace

VoidOutcome ClearLedger(sql::Database& report) { return RPTClearTblDao(report, kTable); }

Outcome<LedgerTotals> CreateLedger(sql::Database& book, sql::Database& report, Side side, const QString& from,
                                   const QString& to, const QString& clientCode, const QString& formName) {
    const SideTables& t = tablesOf(side);
    const bool one = !clientCode.isEmpty();
    std::map<QString, Account> accounts;  // by code: the build's walking order

    ReadTransaction reading(book);
    {
        const QString q = QStringLiteral("SELECT CODE, %1 AS NAME, BaseBalance FROM %2%3 ORDER BY CODE")
                              .arg(t.nameField, t.clients, one ? QStringLiteral(" WHERE CODE = ?1") : QString());
        const auto rs = OpenSnapshot(book, q, one ? sql::Params{clientCode} : sql::Params{});
        if (!rs) return rs.failure();
        for (const auto& r : rs->rows()) {
            Account& a = accounts[sql::toText(r[0])];
            a.name = sql::toText(r[1]);
            a.carry = sql::toCurrency(r[2]);
            a.registered = true;
        }
    }
    const QString clientCond = one ? QStringLiteral(" AND TCODE = ?3") : QString();
    sql::Params params{from, to};
    if (one) params.push_back(clientCode);

    // Carried balance: debits minus credits and their discounts before the from-date.
    const struct {
        QString table, date, amount;
        int sign;
    } before[] = {{t.debits, t.debitDate, rawMoneySum(QStringLiteral("Total")), 1},
                  {t.credits, t.creditDate, rawMoneySum(QStringLiteral("Amount")) + QStringLiteral(" + ") +
                                                rawMoneySum(QStringLiteral("DC")),
                   -1}};
    for (const auto& b : before) {
        const QString q = QStringLiteral("SELECT TCODE, %1 FROM %2 WHERE %3 < ?1%4 GROUP BY TCODE")
                              .arg(b.amount, b.table, b.date, one ? QStringLiteral(" AND TCODE = ?2") : QString());
        const auto rs = OpenSnapshot(book, q, one ? sql::Params{from, clientCode} : sql::Params{from});
        if (!rs) return rs.failure();
        for (const auto& r : rs->rows()) {
            auto it = accounts.find(sql::toText(r[0]));
            if (it == accounts.end()) continue;
            const Currency sum = moneyFromRaw(r[1]);
            it->second.carry += b.sign > 0 ? sum : -sum;
        }
    }

    // The period's debits, then its credits, each in date and key order.
    const QString debitQuery =
        side == Side::Customer
            ? QStringLiteral("SELECT TCODE, CREDITDATE, DETAIL, DC, TOTAL, NULL, NULL FROM CREDIT"
                             " WHERE CREDITDATE BETWEEN ?1 AND ?2%1 ORDER BY CREDITDATE, CODE")
                  .arg(clientCond)
            : QStringLiteral("SELECT Buy.TCode, BuyDate, CASE WHEN ifnull(PNorm,'') = '' THEN ifnull(PName,'')"
                             " ELSE ifnull(PName,'') || '(' || PNorm || ')' END, Buy.DC, Buy.Total, Buy.Quantity,"
                             " Buy.Price FROM Buy LEFT JOIN Product ON Buy.PCode = Product.Code"
                             " WHERE BuyDate BETWEEN ?1 AND ?2%1 ORDER BY BuyDate, Buy.CODE")
                  .arg(one ? QStringLiteral(" AND Buy.TCode = ?3") : QString());
    const QString creditQuery = QStringLiteral("SELECT TCODE, %1, DC, Amount FROM %2 WHERE %1 BETWEEN ?1 AND ?2%3"
                                               " ORDER BY %1, CODE")
                                    .arg(t.creditDate, t.credits, clientCond);
    {
        const auto rs = OpenSnapshot(book, debitQuery, params);
        if (!rs) return rs.failure();
        for (const auto& r : rs->rows()) {
            Move m;
            m.date = sql::toText(r[1]);
            m.item = sql::toText(r[2]);
            m.discount = sql::toCurrency(r[3]);
            m.gross = sql::toCurrency(r[4]) + m.discount;
            m.quantity = sql::toDouble(r[5]);
            m.price = sql::toCurrency(r[6]);
            accounts[sql::toText(r[0])].moves.push_back(std::move(m));
        }
    }
    {
        const auto rs = OpenSnapshot(book, creditQuery, params);
        if (!rs) return rs.failure();
        for (const auto& r : rs->rows()) {
            Move m;
            m.date = sql::toText(r[1]);
            m.item = t.creditText;
            m.discount = sql::toCurrency(r[2]);
            m.paid = sql::toCurrency(r[3]);
            m.credit = true;
            accounts[sql::toText(r[0])].moves.push_back(std::move(m));
        }
    }
    reading.end();

    LedgerTotals totals;
    sql::Transaction tr(report);
    if (!tr.active()) return procedureFailure(report, tail(formName));
    if (const VoidOutcome cleared = ClearLedger(report); !cleared) return cleared.failure();
    sql::Statement ins(report, QStringLiteral("INSERT INTO \"매입대출금\" (\"고객코드\", \"고객명\", \"일자\", \"상품명\","
                                              " \"수량\", \"단가\", \"할인금액\", \"구매금액\", \"출금액\", \"잔액\")"
                                              " VALUES (?,?,?,?,?,?,?,?,?,?)"));
    if (!ins.prepared()) return procedureFailure(report, tail(formName));
    auto insert = [&](const QString& code, const QString& name, const QString& date, const QString& item, double qty,
                      Currency price, Currency dc, Currency gross, Currency paid, Currency balance) {
        ins.reset();
        ins.bindAll({code, name, date, item, qty, QVariant::fromValue(price), QVariant::fromValue(dc), QVariant::fromValue(gross),
                     QVariant::fromValue(paid), QVariant::fromValue(balance)});
        return ins.step() == SQLITE_DONE;
    };
    for (auto& [code, a] : accounts) {
        // A client without movement stays when it carries a balance: the totals need it.
        if (a.moves.empty() && (!a.registered || a.carry == Currency())) continue;
        // Debits were read before credits, so on one day the debits come first.
        std::stable_sort(a.moves.begin(), a.moves.end(), [](const Move& x, const Move& y) { return x.date < y.date; });
        Currency balance = a.carry;
        if (a.registered && !insert(code, a.name, kCarryLabel, QString(), 0, {}, {}, {}, {}, a.carry))
            return procedureFailure(report, tail(formName));
        for (const Move& m : a.moves) {
            balance += m.credit ? -(m.paid + m.discount) : m.gross - m.discount;
            if (!insert(code, a.name, m.date, m.item, m.quantity, m.price, m.discount, m.gross, m.paid, balance))
                return procedureFailure(report, tail(formName));
        }
        totals.carry += a.carry;
        totals.close += balance;
    }
    if (!tr.commit()) return procedureFailure(report, tail(formName));
    return totals;
}

Outcome<std::vector<LedgerRow>> LoadLedger(sql::Database& report) {
    const QString q = QStringLiteral(
        "SELECT \"고객코드\", \"고객명\", \"일자\", \"상품명\", \"수량\", \"단가\", \"할인금액\", \"구매금액\", \"출금액\", \"잔액\""
        " FROM \"매입대출금\" ORDER BY \"고객명\", \"고객코드\", (\"일자\" <> ?1), \"일자\", \"순번\"");
    const auto rs = OpenSnapshot(report, q, {kCarryLabel});
    if (!rs) return rs.failure();
    std::vector<LedgerRow> out;
    out.reserve(rs->rows().size());
    for (const auto& r : rs->rows()) {
        LedgerRow x;
        x.code = sql::toText(r[0]);
        x.name = sql::toText(r[1]);
        x.date = sql::toText(r[2]);
        x.item = sql::toText(r[3]);
        x.quantity = sql::toDouble(r[4]);
        x.price = sql::toCurrency(r[5]);
        x.discount = sql::toCurrency(r[6]);
        x.gross = sql::toCurrency(r[7]);
        x.paid = sql::toCurrency(r[8]);
        x.balance = sql::toCurrency(r[9]);
        // As the ledger has always told its rows apart: a credit row is one with an amount paid.
        x.kind = x.date == kCarryLabel       ? LedgerRowKind::Carry
                 : x.paid != Currency() ? LedgerRowKind::Credit
                                        : LedgerRowKind::Debit;
        out.push_back(std::move(x));
    }
    return out;
}

}  // namespace pel::statements
