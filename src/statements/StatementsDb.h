#pragma once
// What the statements share: the two sides of the books (customers on the credit database,
// suppliers on the main database), the book attached to the scratch connection, and exact money
// sums. Nothing here shows a box.
#include <utility>
#include <vector>

#include <QString>

#include "db/Currency.h"
#include "db/Outcome.h"
#include "db/Sql.h"

namespace pel::statements {

// Customers: Client, CREDIT (debits) and Receive (credits) on the credit database.
// Suppliers: Trader, Buy (debits) and Pay (credits) on the main database.
enum class Side { Customer, Supplier };

struct SideTables {
    QString clients;     // register
    QString nameField;   // the client's name in the register
    QString debits;      // table raising the balance
    QString debitDate;
    QString credits;     // table lowering it
    QString creditDate;
    QString creditText;  // item text of a credit row in the ledger
};
const SideTables& tablesOf(Side side);

// The connections a statements screen works on, given by its opener: the main book (suppliers,
// sales), the credit book (customers) and the report scratch database the lists are built in.
struct Connections {
    sql::Database& basic;
    sql::Database& credit;
    sql::Database& report;
    sql::Database& of(Side side) const { return side == Side::Customer ? credit : basic; }
};

// The book attached to the report scratch connection under the schema name "book", so that a build
// reads it and writes its work table in one statement. Reads see the book as committed. Detaches
// on destruction; the report connection must not be inside a transaction at either end.
class AttachedBook {
public:
    AttachedBook(sql::Database& report, sql::Database& book);
    ~AttachedBook();
    AttachedBook(const AttachedBook&) = delete;
    AttachedBook& operator=(const AttachedBook&) = delete;
    bool attached() const { return m_attached; }

private:
    sql::Database& m_report;
    bool m_attached = false;
};

// Stored amounts are read one by one as the column holds them (sql::toFigure: a whole amount
// kept as an integer is that integer, exactly, whatever its size) and added in C++
// (CurrencyTotal), never by the engine's arithmetic: ROUND over a REAL is not exact near the top
// of the money range, and SUM over integers fails once the figures together pass what 64 bits
// hold.

// How a figure is written to a work table's CURRENCY column: a whole one as an integer of units,
// so that it reads back exactly (sql::toFigure) whatever its size; one with a fraction as its
// amount.
QVariant FigureValue(const CurrencyTotal& figure);

// A work table's rows written a hundred to one INSERT: inside a build's transaction a statement of
// a single row costs the engine more than the row (measured: about 13 µs a row). head is
// "INSERT INTO t (a, b, ...) VALUES ", columns the number of values of a row, which bind binds from
// position pos + 1 on, leaving pos at the last one. Rows are written in the order added; flush()
// writes what is left.
template <class Row>
class RowWriter {
public:
    using Bind = bool (*)(sql::Statement& st, int& pos, const Row& row);
    RowWriter(sql::Database& db, QString head, int columns, Bind bind)
        : m_db(db), m_head(std::move(head)), m_columns(columns), m_bind(bind) {
        m_rows.reserve(kBatch);
    }
    bool add(Row row) {
        m_rows.push_back(std::move(row));
        return m_rows.size() < kBatch || flush();
    }
    bool flush() {
        if (m_rows.empty()) return true;
        QString tuple = QStringLiteral("?");
        for (int i = 1; i < m_columns; ++i) tuple += QStringLiteral(",?");
        QString q = m_head;
        for (size_t i = 0; i < m_rows.size(); ++i) q += (i == 0 ? QStringLiteral("(") : QStringLiteral(",(")) + tuple + QLatin1Char(')');
        sql::Statement ins(m_db, q);
        bool ok = ins.prepared();
        int pos = 0;
        for (const Row& r : m_rows) ok = ok && m_bind(ins, pos, r);
        ok = ok && ins.step() == SQLITE_DONE;
        if (!ok) m_failed = q;
        m_rows.clear();
        return ok;
    }
    // The statement that failed, for the failure's box.
    const QString& failedStatement() const { return m_failed; }

private:
    static constexpr size_t kBatch = 100;
    sql::Database& m_db;
    QString m_head;
    int m_columns;
    Bind m_bind;
    std::vector<Row> m_rows;
    QString m_failed;
};

// The failure of the last statement on db, told in the procedure box with tail.
DbFailure procedureFailure(const sql::Database& db, const QString& tail, const QString& statement = QString());

// Stamp bounds of a period: from + "-" + fromTime .. to + "-" + toTime.
QString stampOf(const QString& date, const QString& time);

// A time box's text as the stamps hold it ("HH-MM-SS"): HH-MM-SS or HH:MM:SS with a real time of
// day; nullopt-like empty result for anything else.
QString NormaliseTime(const QString& typed);

}  // namespace pel::statements
