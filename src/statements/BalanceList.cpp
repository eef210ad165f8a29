#include "statements/BalanceList.h"

#include <QHash>

#include "db/Dao.h"
#include "db/ReportDb.h"

namespace pel::statements {

namespace {

const QString kTable = QStringLiteral("고객별미수금");

struct Sums {
    CurrencyTotal before, within;
};

// A client's row as it is written: code, name and telephone as the register holds them, then
// the carry, the period's debits and credits and the balance.
struct BalanceRowValues {
    QByteArray code, name, phone;
    CurrencyTotal carry, debits, credits, balance;
};

bool bindBalanceRow(sql::Statement& st, int& pos, const BalanceRowValues& r) {
    return st.bindText(++pos, r.code) && st.bindText(++pos, r.name) && st.bindText(++pos, r.phone) &&
           st.bind(++pos, FigureValue(r.carry)) && st.bind(++pos, FigureValue(r.debits)) &&
           st.bind(++pos, FigureValue(r.credits)) && st.bind(++pos, FigureValue(r.balance));
}

// Adds one movement table's amounts (one or two columns) per client, before the period and in
// it, exactly. The engine sums what its columns keep as integers (whole amounts) exactly; a sum
// that comes back as a double (a client with an amount kept as a double, a fraction) or a sum
// the engine cannot make (integers past 64 bits) is made here instead, from the rows read one by
// one as their columns hold them. ?1..?2 the period, ?3 the client when one is asked for.
std::optional<DbFailure> addMovements(sql::Database& report, const QString& table, const QString& date,
                                      const QStringList& amounts, const sql::Params& params,
                                      QHash<QByteArray, Sums>& into, const QString& tail) {
    const bool one = params.size() > 2;
    const QString inPeriod = QStringLiteral("(%1 < ?1 OR %1 BETWEEN ?1 AND ?2)").arg(date);
    QStringList sums;
    for (const QString& when : {QStringLiteral("%1 < ?1").arg(date), QStringLiteral("%1 >= ?1").arg(date)})
        for (const QString& a : amounts) sums << QStringLiteral("SUM(CASE WHEN %1 THEN %2 END)").arg(when, a);
    const QString q = QStringLiteral("SELECT TCODE, %1 FROM book.%2 WHERE %3%4 GROUP BY TCODE")
                          .arg(sums.join(QStringLiteral(", ")), table, inPeriod, one ? QStringLiteral(" AND TCODE = ?3") : QString());
    const int n = int(sums.size());  // the sums before the period, then those in it
    QList<QByteArray> byRows;        // clients whose sums are made from their rows
    bool allByRows = false;
    {
        sql::Statement st(report, q);
        if (!st.prepared() || !st.bindAll(params)) return procedureFailure(report, tail, q);
        QHash<QByteArray, Sums> made;
        int rc;
        while ((rc = st.step()) == SQLITE_ROW) {
            const QByteArray code = st.textBytes(0).toByteArray();
            bool whole = true;
            for (int i = 1; i <= n; ++i) {
                const int type = st.value(i).typeId();
                whole = whole && (type == QMetaType::LongLong || type == QMetaType::UnknownType);
            }
            if (!whole) {
                byRows << code;
                continue;
            }
            Sums& s = made[code];
            for (int i = 0; i < n; ++i) (i < n / 2 ? s.before : s.within) += CurrencyTotal::fromWhole(st.int64(1 + i));
        }
        if (rc == SQLITE_DONE) {
            for (auto it = made.cbegin(); it != made.cend(); ++it) into[it.key()] = it.value();
        } else {
            allByRows = true;  // the engine's integers overflowed: every client from its rows
            byRows.clear();
        }
    }
    if (!allByRows && byRows.isEmpty()) return std::nullopt;
    const QString rows = QStringLiteral("SELECT TCODE, %1 < ?1, %2 FROM book.%3 WHERE %4%5")
                             .arg(date, amounts.join(QStringLiteral(", ")), table, inPeriod,
                                  allByRows ? (one ? QStringLiteral(" AND TCODE = ?3") : QString()) : QStringLiteral(" AND TCODE = ?3"));
    const QList<QByteArray> codes = allByRows ? QList<QByteArray>{QByteArray()} : byRows;
    for (const QByteArray& code : codes) {
        sql::Statement st(report, rows);
        const bool bound = allByRows ? st.bindAll(params) : st.bindAll({params[0], params[1], QString::fromUtf8(code)});
        if (!st.prepared() || !bound) return procedureFailure(report, tail, rows);
        int rc;
        while ((rc = st.step()) == SQLITE_ROW) {
            Sums& s = into[st.textBytes(0).toByteArray()];
            CurrencyTotal& sum = st.int64(1) != 0 ? s.before : s.within;
            for (int i = 0; i < amounts.size(); ++i) sum += st.figure(2 + i);
        }
        if (rc != SQLITE_DONE) return procedureFailure(report, tail, rows);
    }
    return std::nullopt;
}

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
    const sql::Params params = one ? sql::Params{from, to, clientCode} : sql::Params{from, to};

    // Each movement table summed per client, what lies before the period and what lies in it.
    QHash<QByteArray, Sums> debits, credits;
    if (auto f = addMovements(report, t.debits, t.debitDate, {QStringLiteral("TOTAL")}, params, debits, tail)) return *f;
    if (auto f = addMovements(report, t.credits, t.creditDate, {QStringLiteral("AMOUNT"), QStringLiteral("DC")}, params,
                              credits, tail))
        return *f;

    // A row per client, in the column order the lists and the data check share.
    const QString q = QStringLiteral("SELECT CODE, ifnull(%1,''), ifnull(Phone1,''), BaseBalance FROM book.%2%3 ORDER BY CODE")
                          .arg(t.nameField, t.clients, one ? QStringLiteral(" WHERE CODE = ?1") : QString());
    sql::Statement clients(report, q);
    if (!clients.prepared() || (one && !clients.bindAll({clientCode}))) return procedureFailure(report, tail, q);
    RowWriter<BalanceRowValues> rows(report, QStringLiteral("INSERT INTO main.\"고객별미수금\" VALUES "), 7, bindBalanceRow);
    int rc;
    while ((rc = clients.step()) == SQLITE_ROW) {
        const QByteArray code = clients.textBytes(0).toByteArray();
        const Sums d = debits.value(code), c = credits.value(code);
        CurrencyTotal carry = clients.figure(3);
        carry += d.before;
        carry -= c.before;
        CurrencyTotal balance = carry;
        balance += d.within;
        balance -= c.within;
        if (!rows.add({code, clients.textBytes(1).toByteArray(), clients.textBytes(2).toByteArray(), carry, d.within,
                       c.within, balance}))
            return procedureFailure(report, tail, rows.failedStatement());
    }
    if (rc != SQLITE_DONE) return procedureFailure(report, tail, q);
    if (!rows.flush()) return procedureFailure(report, tail, rows.failedStatement());
    if (!tr.commit()) return procedureFailure(report, tail);
    return {};
}

bool PastRange(const std::vector<BalanceRow>& rows) {
    return pel::PastRange(rows, &BalanceRow::carry, &BalanceRow::debits, &BalanceRow::credits, &BalanceRow::balance);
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
        out.push_back({sql::toText(r[0]), sql::toText(r[1]), sql::toText(r[2]), sql::toFigure(r[3]), sql::toFigure(r[4]),
                       sql::toFigure(r[5]), sql::toFigure(r[6])});
    return out;
}

}  // namespace pel::statements
