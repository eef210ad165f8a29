#pragma once
// What a data function reports instead of showing a box: the data layer never talks to the user.
// A screen turns a DbFailure into its box (common/DbMessages.h) after its transaction has ended,
// so no box ever holds the write lock other stations wait for.
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <QString>

#include "db/Sql.h"

namespace pel {

// The four cases the screens' boxes know.
enum class DbErrorKind { NoDatabase, NoSuchTable, Busy, Other };

struct DbFailure {
    // How the failure is told: the recordset-open box (first line, then the reason), the
    // procedure box ("Error n (text) in procedure ..."), the error box (a sentence, then
    // 오류번호/오류내용), or a warning box of its own (sentence and caption: a file that cannot be made).
    enum class Box { OpenFailure, Procedure, ErrorBox, Warning };

    DbErrorKind kind = DbErrorKind::Other;
    Box box = Box::OpenFailure;
    long long number = 0;  // the engine's extended code, or the program's own number (6 overflow, 91 no database)
    QString description;   // the engine's or the program's text (a Korean sentence first for daily operation)
    QString statement;     // the SQL that failed (kept for the record; no box shows it)
    QString procedure;     // the procedure box's tail: ") in procedure X of Module Y"
    QString sentence;      // the error box's first line, or the warning box's text
    QString caption;       // the warning box's caption
    QString file;          // the database file an open failed on
    QString engine;        // the engine's own text, when the description leads with a Korean sentence

    // From the last error of db, for statement (kind worked out from the engine's code).
    static DbFailure fromDatabase(const sql::Database& db, const QString& statement = QString());
    // The program's own failure (overflow, item not found, ...) for the procedure box.
    static DbFailure procedureError(long long number, const QString& description, const QString& procedure);

    DbFailure& asProcedure(const QString& tail) {
        box = Box::Procedure;
        procedure = tail;
        return *this;
    }
    DbFailure& asErrorBox(const QString& firstLine) {
        box = Box::ErrorBox;
        sentence = firstLine;
        return *this;
    }
};

// A value or the failure that stopped it. Outcome<void> (= VoidOutcome) carries only success or failure.
template <class T>
class Outcome {
public:
    Outcome(T value) : m_v(std::move(value)) {}            // NOLINT: implicit by design
    Outcome(DbFailure failure) : m_v(std::move(failure)) {}  // NOLINT
    bool ok() const { return m_v.index() == 0; }
    // Not for Outcome<bool>: "if (HasTable(db, t))" would read as "the look succeeded", not as
    // "the table is there". Write .ok() and .value() there.
    explicit operator bool() const
        requires(!std::is_same_v<T, bool>)
    {
        return ok();
    }
    const T& value() const { return std::get<0>(m_v); }
    T& value() { return std::get<0>(m_v); }
    const T& operator*() const { return value(); }
    T& operator*() { return value(); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }
    const DbFailure& failure() const { return std::get<1>(m_v); }

private:
    std::variant<T, DbFailure> m_v;
};

template <>
class Outcome<void> {
public:
    Outcome() = default;
    Outcome(DbFailure failure) : m_f(std::move(failure)) {}  // NOLINT
    bool ok() const { return !m_f.has_value(); }
    explicit operator bool() const { return ok(); }
    const DbFailure& failure() const { return *m_f; }

private:
    std::optional<DbFailure> m_f;
};
using VoidOutcome = Outcome<void>;

// A value, the reason a data module refused it (the module's own Refused: a reason and its detail),
// or the database failure that stopped it. Each module names it: template <class T> using Result =
// Refusable<T, Refused>.
template <class T, class R>
class Refusable {
public:
    Refusable(T value) : m_v(std::move(value)) {}  // NOLINT: implicit by design
    Refusable(R r) : m_v(std::move(r)) {}          // NOLINT
    Refusable(DbFailure f) : m_v(std::move(f)) {}  // NOLINT
    bool ok() const { return m_v.index() == 0; }
    explicit operator bool() const { return ok(); }
    bool refused() const { return m_v.index() == 1; }
    bool failed() const { return m_v.index() == 2; }
    const T& value() const { return std::get<0>(m_v); }
    const T& operator*() const { return value(); }
    const T* operator->() const { return &value(); }
    const R& refusal() const { return std::get<1>(m_v); }
    const DbFailure& failure() const { return std::get<2>(m_v); }

private:
    std::variant<T, R, DbFailure> m_v;
};

// Steps of a data module that stops at the first failure: each answers the failure of its
// statement, or nothing when it went through.
namespace step {
inline DbFailure failure(const sql::Database& db, const QString& statement) {
    return DbFailure::fromDatabase(db, statement);
}
inline std::optional<DbFailure> load(sql::Database& db, sql::Snapshot& rs, const QString& q, const sql::Params& p = {}) {
    if (!rs.load(db, q, p)) return failure(db, q);
    return std::nullopt;
}
inline std::optional<DbFailure> run(sql::Database& db, const QString& q, const sql::Params& p = {}) {
    if (!db.exec(q, p)) return failure(db, q);
    return std::nullopt;
}
// Every row of q, each made into a Row by make (given the row's values); a failure names q.
template <class Row, class Make>
Outcome<std::vector<Row>> loadRows(sql::Database& db, const QString& q, const sql::Params& p, Make make) {
    sql::Snapshot rs;
    if (!rs.load(db, q, p)) return failure(db, q);
    std::vector<Row> out;
    out.reserve(rs.rows().size());
    for (const auto& r : rs.rows()) out.push_back(make(r));
    return out;
}
}  // namespace step

}  // namespace pel
