#pragma once
// A thin RAII layer over the SQLite C API: a database handle, a prepared statement with typed
// binding, a materialised read-only result ("snapshot") and a transaction guard.
// Values travel as QVariant: null <-> NULL, integers <-> INTEGER, double <-> REAL,
// QString <-> TEXT, bool -> 0/1, Currency -> INTEGER when whole, else REAL.
#include <sqlite3.h>

#include <memory>
#include <optional>
#include <vector>

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "db/Currency.h"

Q_DECLARE_METATYPE(pel::Currency)

namespace pel::sql {

struct Error {
    int code = SQLITE_OK;      // primary result code (SQLITE_BUSY, SQLITE_CONSTRAINT, ...)
    int extended = SQLITE_OK;  // extended code (787 foreign key, 275 check, 1299 not null, ...)
    QString message;  // for the boxes: a Korean sentence, never the engine's text
    QString engine{};  // the engine's own text, when it came from the engine
    bool ok() const { return code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE; }
};

using Params = std::vector<QVariant>;

class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    Database(Database&& o) noexcept;
    Database& operator=(Database&& o) noexcept;

    enum class Mode { ReadWrite, ReadWriteCreate, ReadOnly };
    // Opens path. ReadWrite never creates a missing file and refuses an empty one; a file made by
    // ReadWriteCreate is never left empty. Runs a probe query so that a damaged or non-database
    // file fails here, and sets the connection options (foreign keys, busy timeout,
    // journal, synchronous) unless fastScratch is set (throw-away report data).
    bool open(const QString& path, Mode mode = Mode::ReadWrite, bool fastScratch = false);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    sqlite3* raw() const { return m_db; }
    QString path() const { return m_path; }

    // Runs one statement with bound parameters. Returns false on failure (see lastError()). Text
    // after the first statement (other than blanks, ';' and comments) is refused: nothing runs.
    bool exec(const QString& sql, const Params& params = {});
    // Runs several statements separated by ';' without parameters (schema scripts).
    bool execScript(const QString& sql);
    // The first column of the first row, or nullopt when there is no row or the query failed.
    std::optional<QVariant> scalar(const QString& sql, const Params& params = {});

    int changes() const;
    int64_t lastInsertId() const;
    const Error& lastError() const { return m_error; }
    void setError(const Error& e) { m_error = e; }
    void setErrorFromHandle(int rc);

private:
    friend class Statement;
    // Statements run before keep their compiled form here, idle and reset, by their text: a
    // connection runs the same few statements all day, and compiling one can cost as much as
    // running it. A statement in use is out of this list, so the same text can run nested.
    static constexpr int kIdleLimit = 64;
    sqlite3_stmt* takeIdle(const QString& sql);
    void giveBack(const QString& sql, sqlite3_stmt* st, int schemas);
    void dropIdle();
    int schemaCount() const;  // main, temp and the attached ones

    sqlite3* m_db = nullptr;
    uint64_t m_openId = 0;  // new for every open, 0 while closed; a handle's address can come again
    QString m_path;
    Error m_error;
    QHash<QString, sqlite3_stmt*> m_idle;
    int m_idleSchemas = 0;  // how many databases the kept statements were compiled for
};

class Statement {
public:
    Statement() = default;
    Statement(Database& db, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool prepared() const { return m_stmt != nullptr; }
    // 1-based position, as SQLite numbers parameters.
    bool bind(int pos, const QVariant& v);
    bool bindAll(const Params& params);
    // SQLITE_ROW while rows come, SQLITE_DONE at the end, an error code otherwise (recorded on the db).
    int step();
    void reset();

    // Read after the first step() where the text may name columns by "*": a kept statement is
    // compiled again by its first step when its table has changed.
    int columnCount() const;
    QString columnName(int i) const;
    QVariant value(int i) const;  // 0-based
    // The column's text as the engine holds it (UTF-8), valid until the next step or reset; for
    // readers that stream long lists through a TextPool instead of making a QVariant per cell.
    QByteArrayView textBytes(int i) const;
    bool isNull(int i) const;
    // The column read as toCurrency and toInt64 read its value, without making a QVariant: for
    // readers that stream long lists.
    Currency money(int i) const;
    // The column read as toFigure reads its value: for readers that add or compare stored money.
    CurrencyTotal figure(int i) const;
    int64_t int64(int i) const;
    // Binds column col of from's current row as the engine holds it (its type and value), and
    // UTF-8 text as it is: for copying long lists from one statement into another.
    bool bindColumn(int pos, const Statement& from, int col);
    bool bindText(int pos, QByteArrayView utf8);

private:
    Database* m_dbo = nullptr;
    uint64_t m_openId = 0;  // the opening of the connection it was compiled on
    int m_schemas = 0;      // the databases attached when it was compiled
    sqlite3_stmt* m_stmt = nullptr;
    QString m_sql;
};

// A read-only, materialised result with a cursor, for the screens that walk rows.
class Snapshot {
public:
    Snapshot() = default;
    // Runs sql on db; false on failure with db.lastError() telling why. On failure *this is unchanged.
    bool load(Database& db, const QString& sql, const Params& params = {});

    bool isOpen() const { return m_open; }
    void close();
    int RecordCount() const { return static_cast<int>(m_rows.size()); }
    bool atEnd() const { return m_pos >= m_rows.size(); }
    bool BOF() const { return m_rows.empty(); }
    void MoveFirst() { m_pos = 0; }
    void MoveNext() { if (m_pos < m_rows.size()) ++m_pos; }
    void MoveLast() { m_pos = m_rows.empty() ? 0 : m_rows.size() - 1; }
    size_t position() const { return m_pos; }
    void setPosition(size_t p) { m_pos = p; }

    int fieldCount() const { return m_columns.size(); }
    QString fieldName(int i) const { return m_columns.value(i); }
    int fieldIndex(const QString& name) const;  // case-insensitive; -1 when absent
    // Value of the current row (null QVariant past the end or for an unknown field).
    QVariant field(int i) const;
    QVariant field(const QString& name) const { return field(fieldIndex(name)); }
    // Random access.
    const std::vector<QVariant>& row(size_t r) const { return m_rows[r]; }
    const std::vector<std::vector<QVariant>>& rows() const { return m_rows; }

private:
    bool m_open = false;
    QStringList m_columns;
    std::vector<std::vector<QVariant>> m_rows;
    size_t m_pos = 0;
};

// BEGIN IMMEDIATE on construction (or a deferred BEGIN, which takes its locks at the first read
// and the first write); ROLLBACK on destruction unless commit() succeeded.
class Transaction {
public:
    enum class Begin { Immediate, Deferred };
    explicit Transaction(Database& db, Begin begin = Begin::Immediate);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    bool active() const { return m_active; }
    bool commit();
    void rollback();

private:
    Database& m_db;
    bool m_active = false;
};

// A deferred read transaction: every query of one read (a search, a list, a report build) sees the
// same rows. It writes nothing, so it ends with a rollback at destruction, or earlier with end().
// Inside a caller's transaction it reads in that one and ends nothing.
class ReadTransaction {
public:
    explicit ReadTransaction(Database& db);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;
    // Reading inside a transaction: its own or the caller's. False when BEGIN failed.
    bool active() const { return m_own || m_joined; }
    // Releases the read lock now; false (with the engine's error on the database) when that failed.
    bool end();

private:
    Database& m_db;
    bool m_own = false;
    bool m_joined = false;
};

// Helpers for reading values the way the screens expect.
QString toText(const QVariant& v);        // Null -> ""; a real past 15 whole digits as "9.22337203685478e+18"
double toDouble(const QVariant& v);       // Null or non-number -> 0
// Null -> 0; a real rounded to the nearest whole number (halves away from zero). A real no 64-bit
// whole number stands for (NaN, an infinity, one past -2^63..2^63) -> 0, as a non-number: the
// range's end would pass for a figure stored, and a row compared or written back with it would
// carry a number no one stored. Readers of keys and line numbers that can reach the end of the
// range check for it before the engine's arithmetic turns their next one into a real.
int64_t toInt64(const QVariant& v);
// Null -> 0. A figure past what Currency holds (another program may have stored one) is the
// range's end, fromRaw(±INT64_MAX), past the money range: fit only to show a single figure.
Currency toCurrency(const QVariant& v);
// A stored figure exactly, also past the money range: an integer as that many units, a double as
// CurrencyTotal::fromDouble reads it; Null -> 0. Every reader that adds, compares or writes back
// stored money reads it so, and says what lies past the range (value() has none).
CurrencyTotal toFigure(const QVariant& v);
bool toBool(const QVariant& v);           // Null -> false

// A money column's value exactly as the engine holds it (an integer, a real, Null), never clamped
// or rounded: a row carried with it compares equal to the row stored as it was read, also with a
// figure past the money range, and differs from a row holding any other figure.
class StoredFigure {
public:
    StoredFigure() = default;  // Null
    // The column's value as Statement::value gives it.
    static StoredFigure read(const QVariant& stored);
    // What the column holds once c is written (Statement::bind).
    static StoredFigure written(Currency c);
    bool operator==(const StoredFigure& o) const { return m_value.typeId() == o.m_value.typeId() && m_value == o.m_value; }

private:
    QVariant m_value;
};

// The Korean sentence a person reads for an engine result (what Error::message holds), for code
// that works on a raw handle.
QString KoreanReason(int primary, int extended, const QString& engineText);

// Double-quoted identifier, with embedded quotes doubled.
QString quoteIdent(const QString& name);
// Escapes LIKE wildcards (%, _ and the escape character \) so typed text matches itself;
// use with "LIKE ? ESCAPE '\'".
QString escapeLike(const QString& text);

}  // namespace pel::sql
