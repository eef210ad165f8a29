#include "statements/BalanceList.h"

#include <map>

#include "db/Dao.h"
#include "db/ReportDb.h"

namespace pel::statements {

namespace {
const QString kTable = QStringLiteral("고객별미수금");
}  // namespace

VoidOutcome ClearBalanceList(sql::Database& report) { return RPTClearTblDao(report, kTable); }

VoidOutcome CreateBalanceList(sql::Database& book, sql::Database& report, Side side, const QString& from,
                              const QString& to, const QString& clientCode, const QString& formName) {
    const SideTables& t = tablesOf(side);
    const bool one = !clientCode.isEmpty();
    const QString tail = QStringLiteral(") in procedure CreateReport of Form ") + formName;
    std::vector<BalanceRow> rows;
    std::map<QString, size_t> byCode;

    ReadTransaction reading(book);
    {
        const QString q = QStringLiteral("SELECT CODE, %1, Phone1, BaseBalance FROM %2%3 ORDER BY CODE")
                              .arg(t.nameField, t.clients, one ? QStringLiteral(" WHERE CODE = ?1") : QString());
        const auto rs = OpenSnapshot(book, q, one ? sql::Params{clientCode} : sql::Params{});
        if (!rs) return rs.failure();
        rows.reserve(rs->rows().size());
        for (const auto& r : rs->rows()) {
            BalanceRow b;
            b.code = sql::toText(r[0]);
            b.name = sql::toText(r[1]);
            b.phone = sql::toText(r[2]);
            b.carry = sql::toCurrency(r[3]);
            byCode.emplace(b.code, rows.size());
            rows.push_back(std::move(b));
        }
    }
    const QString debit = rawMoneySum(QStringLiteral("TOTAL"));
    const QString credit = rawMoneySum(QStringLiteral("AMOUNT")) + QStringLiteral(" + ") + rawMoneySum(QStringLiteral("DC"));
    const QString before = QStringLiteral("%1 < ?1"), within = QStringLiteral("%1 BETWEEN ?1 AND ?2");
    const struct {
        QString sum, table, date, cond;
        int sign;
        Currency BalanceRow::*into;
    } steps[] = {
        {debit, t.debits, t.debitDate, before, 1, &BalanceRow::carry},
        {credit, t.credits, t.creditDate, before, -1, &BalanceRow::carry},
        {debit, t.debits, t.debitDate, within, 1, &BalanceRow::debits},
        {credit, t.credits, t.creditDate, within, 1, &BalanceRow::credits},
    };
    for (const auto& s : steps) {
        const bool range = s.cond == within;
        const QString q = QStringLiteral("SELECT TCODE, %1 FROM %2 WHERE %3%4 GROUP BY TCODE")
                              .arg(s.sum, s.table, s.cond.arg(s.date),
                                   one ? QStringLiteral(" AND TCODE = ?%1").arg(range ? 3 : 2) : QString());
        sql::Params p{from};
        if (range) p.push_back(to);
        if (one) p.push_back(clientCode);
        const auto rs = OpenSnapshot(book, q, p);
        if (!rs) return rs.failure();
        for (const auto& r : rs->rows()) {
            const auto it = byCode.find(sql::toText(r[0]));
            if (it == byCode.end()) continue;
            const Currency sum = moneyFromRaw(r[1]);
            rows[it->second].*s.into += s.sign > 0 ? sum : -sum;
        }
    }
    reading.end();

    sql::Transaction tr(report);
    if (!tr.active()) return procedureFailure(report, tail);
    if (const VoidOutcome cleared = ClearBalanceList(report); !cleared) return cleared.failure();
    // By position: the table's column order is what the lists and the data check share.
    sql::Statement ins(report, QStringLiteral("INSERT INTO \"고객별미수금\" VALUES (?,?,?,?,?,?,?)"));
    if (!ins.prepared()) return procedureFailure(report, tail);
    for (BalanceRow& b : rows) {
        b.balance = b.carry + b.debits - b.credits;
        ins.reset();
        ins.bindAll({b.code, b.name, b.phone, QVariant::fromValue(b.carry), QVariant::fromValue(b.debits),
                     QVariant::fromValue(b.credits), QVariant::fromValue(b.balance)});
        if (ins.step() != SQLITE_DONE) return procedureFailure(report, tail);
    }
    if (!tr.commit()) return procedureFailure(report, tail);
    return {};
}

Outcome<std::vector<BalanceRow>> LoadBalanceList(sql::Database& report, bool zeroToo) {
    QString q = QStringLiteral("SELECT \"고객코드\", \"고객명\", \"연락처\", \"이월\", \"판매금액\", \"입금액\", \"미수금액\""
                               " FROM \"고객별미수금\"");
    // Money is compared at four decimals, as it is kept.
    if (!zeroToo) q += QStringLiteral(" WHERE ROUND(ifnull(\"미수금액\",0), 4) <> 0");
    q += QStringLiteral(" ORDER BY \"고객명\", \"고객코드\"");
    const auto rs = OpenSnapshot(report, q);
    if (!rs) return rs.failure();
    std::vector<BalanceRow> out;
    out.reserve(rs->rows().size());
    for (const auto& r : rs->rows())
        out.push_back({sql::toText(r[0]), sql::toText(r[1]), sql::toText(r[2]), sql::toCurrency(r[3]),
                       sql::toCurrency(r[4]), sql::toCurrency(r[5]), sql::toCurrency(r[6])});
    return out;
}

}  // namespace pel::statements
