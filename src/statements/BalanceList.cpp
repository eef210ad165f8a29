#include "statements/BalanceList.h"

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
    if (!book.isOpen()) return DbFailure::fromDatabase(book);
    const AttachedBook attached(report, book);
    if (!attached.attached()) return procedureFailure(report, tail);
    // Deferred: the scratch file is locked at the first write, the attached book only read-locked.
    sql::Transaction tr(report, sql::Transaction::Begin::Deferred);
    if (!tr.active()) return procedureFailure(report, tail);
    if (const VoidOutcome cleared = ClearBalanceList(report); !cleared) return cleared.failure();
    // One pass over each movement table sums what lies before the period and what lies in it, in
    // ten-thousandths (exact, Null as 0); rows go in by position, the column order the lists and
    // the data check share.
    const QString only = one ? QStringLiteral(" AND TCODE = ?3") : QString();
    const QString credit = rawMoney(QStringLiteral("AMOUNT")) + QStringLiteral(" + ") + rawMoney(QStringLiteral("DC"));
    const QString build =
        QStringLiteral(
            "WITH d(code, before, within) AS (SELECT TCODE, SUM(CASE WHEN %1 < ?1 THEN %2 END),"
            " SUM(CASE WHEN %1 BETWEEN ?1 AND ?2 THEN %2 END) FROM book.%3 WHERE (%1 < ?1 OR %1 BETWEEN ?1 AND ?2)%4"
            " GROUP BY TCODE),"
            " c(code, before, within) AS (SELECT TCODE, SUM(CASE WHEN %5 < ?1 THEN %6 END),"
            " SUM(CASE WHEN %5 BETWEEN ?1 AND ?2 THEN %6 END) FROM book.%7 WHERE (%5 < ?1 OR %5 BETWEEN ?1 AND ?2)%4"
            " GROUP BY TCODE),"
            " b(code, name, phone, carry, debits, credits) AS (SELECT k.CODE, ifnull(k.%8,''), ifnull(k.Phone1,''),"
            " %9 + ifnull(d.before,0) - ifnull(c.before,0), ifnull(d.within,0), ifnull(c.within,0)"
            " FROM book.%10 k LEFT JOIN d ON d.code = k.CODE LEFT JOIN c ON c.code = k.CODE%11)"
            " INSERT INTO main.\"고객별미수금\" SELECT code, name, phone, carry / 10000.0, debits / 10000.0,"
            " credits / 10000.0, (carry + debits - credits) / 10000.0 FROM b ORDER BY code")
            .arg(t.debitDate, rawMoney(QStringLiteral("TOTAL")), t.debits, only, t.creditDate, credit, t.credits,
                 t.nameField, rawMoney(QStringLiteral("k.BaseBalance")))
            .arg(t.clients, one ? QStringLiteral(" WHERE k.CODE = ?3") : QString());
    if (!report.exec(build, one ? sql::Params{from, to, clientCode} : sql::Params{from, to})) return procedureFailure(report, tail, build);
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
