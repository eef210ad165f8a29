#include "db/Dao.h"

#include <limits>

#include "common/AppState.h"
#include "common/Messages.h"
#include "db/DbHandles.h"
#include "db/TableDefs.h"

namespace pel {

namespace {

using sql::Database;
using sql::Params;
using sql::Snapshot;

// The number an unset handle has always been reported with.
constexpr int kErrNoDatabase = 91;
const char* const kNoDatabaseText = "database is not open";

AppError engineError(const Database& db) {
    if (!db.isOpen() && db.lastError().ok()) return {kErrNoDatabase, QString::fromLatin1(kNoDatabaseText)};
    if (!db.isOpen()) return {kErrNoDatabase, db.lastError().message};
    return {db.lastError().extended, db.lastError().message};
}

// A failed open leaves the out-recordset closed, so no caller walks rows of an earlier query.
bool openRecordset(Database& db, Snapshot& rs, const QString& sql, const Params& params) {
    Snapshot fresh;
    if (!db.isOpen() || !fresh.load(db, sql, params)) {
        rs.close();
        ShowOpenFailure(db, sql);
        return false;
    }
    rs = std::move(fresh);
    return true;
}

enum class MaxResult { Ok, OpenFailed, Bad };

// MAX(field) + 1, 1 for Null. Bad: the value is no whole number, or the next one would not fit.
MaxResult nextAfterMax(Database& db, const QString& table, const QString& field, int* out) {
    Snapshot rs;
    const QString sql = QStringLiteral("SELECT MAX(%1) FROM %2").arg(sql::quoteIdent(field), sql::quoteIdent(table));
    if (!OpenSnapshot(db, rs, sql)) return MaxResult::OpenFailed;
    const QVariant v = rs.field(0);
    CloseObject(rs);
    if (v.isNull()) {
        *out = 1;
        return MaxResult::Ok;
    }
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (!ok || n >= std::numeric_limits<int>::max() || n < 0) return MaxResult::Bad;
    *out = static_cast<int>(n + 1);
    return MaxResult::Ok;
}

}  // namespace

namespace {
OpenDBFailure& lastOpenFailure() {
    static OpenDBFailure f;
    return f;
}
}  // namespace

const OpenDBFailure& LastOpenDBFailure() { return lastOpenFailure(); }

bool OpenDB(Database& db, const QString& path, bool exclusive) {
    Database fresh;
    if (!fresh.open(path, Database::Mode::ReadWrite) ||
        (exclusive && !fresh.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE")))) {
        lastOpenFailure() = {path, fresh.lastError()};
        return false;
    }
    // The engine quietly opens a write-protected file for reading only; every save would then fail.
    if (sqlite3_db_readonly(fresh.raw(), "main") == 1) {
        const sql::Error readOnly{SQLITE_READONLY, SQLITE_READONLY,
                                  QStringLiteral("attempt to write a readonly database")};
        lastOpenFailure() = {path, readOnly};
        return false;
    }
    if (lastOpenFailure().path == path) lastOpenFailure() = {};
    db = std::move(fresh);
    return true;
}

void ShowOpenFailure(const Database& db, const QString& sql) {
    QString first;
    QString caption;
    const sql::Error& e = db.lastError();
    if (!db.isOpen()) {
        first = QStringLiteral("Data Base MDB가 선언되지 않았습니다.");
        caption = QStringLiteral("MDB 오류");
    } else if (e.code == SQLITE_ERROR && e.message.startsWith(QLatin1String("no such table"))) {
        first = QStringLiteral("Jet Data Base Engine의 식을 확인하세요.");
        caption = QStringLiteral("Query");
    } else if (e.code == SQLITE_BUSY || e.code == SQLITE_LOCKED) {
        first = e.message;
        caption = QStringLiteral("MDB 오류");
    } else {
        first = e.message;
        caption = QStringLiteral("ERROR");
    }
    MsgInfo(first + QLatin1Char('\r') + sql, caption);
}

bool OpenDynaset(Database& db, Snapshot& rs, const QString& sql, const Params& params) {
    return openRecordset(db, rs, sql, params);
}
bool OpenSnapshot(Database& db, Snapshot& rs, const QString& sql, const Params& params) {
    return openRecordset(db, rs, sql, params);
}
bool DAO_OpenDynaset(Database& db, Snapshot& rs, const QString& sql, const Params& params) {
    return openRecordset(db, rs, sql, params);
}
bool DAO_OpenSnapshot(Database& db, Snapshot& rs, const QString& sql, const Params& params) {
    return openRecordset(db, rs, sql, params);
}

void CloseObject(Database& db) {
    if (db.isOpen()) db.close();
}

void CloseObject(Snapshot& rs) {
    if (rs.isOpen()) rs.close();
}

int RecCount(Database& db, const QString& table, const QString& where, const Params& params) {
    Snapshot rs;
    if (!OpenSnapshot(db, rs, QStringLiteral("SELECT COUNT(*) FROM ") + table + where, params)) return 0;
    const QVariant v = rs.field(0);
    CloseObject(rs);
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (!ok || n > std::numeric_limits<int>::max()) {
        ShowProcError({6, QStringLiteral("Overflow")}, QStringLiteral(") in procedure RecCount of Module mdlCommonQW"));
        return 0;
    }
    return static_cast<int>(n);
}

void OpenDatabases() {
    AppState& st = appState();
    if (!OpenDB(gDBBasic, st.gDBBasicFile, false)) return;
    OpenDB(gDBCredit, st.gDBCreditFile, false);
}

std::optional<int> NextNumber(Database& db, const QString& table, const QString& field) {
    int n = 0;
    switch (nextAfterMax(db, table, field, &n)) {
    case MaxResult::Ok: return n;
    case MaxResult::OpenFailed: return std::nullopt;
    case MaxResult::Bad:
        ShowProcError({6, QStringLiteral("Overflow")}, QStringLiteral(") in procedure NextNumber of Module modDao"));
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<int> DAO_NewSEQ(Database& db, const QString& table, const QString& field) {
    int n = 0;
    switch (nextAfterMax(db, table, field, &n)) {
    case MaxResult::Ok: return n;
    case MaxResult::OpenFailed: return std::nullopt;
    case MaxResult::Bad:
        ShowProcError({6, QStringLiteral("Overflow")}, QStringLiteral(") in procedure DAO_NewSEQ of Module mdlCommonQW"));
        return std::nullopt;
    }
    return std::nullopt;
}

bool HasTable(Database& db, const QString& table) {
    const auto v = db.scalar(
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type IN ('table','view') AND name = ? COLLATE NOCASE"),
        {table});
    return v && sql::toInt64(*v) > 0;
}

bool DAO_ExistTable(Database& db, const QString& table) {
    const auto v = db.scalar(
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type IN ('table','view') AND name = ? COLLATE NOCASE"),
        {table});
    if (!v) {
        ShowProcError(engineError(db), QStringLiteral(") in procedure DAO_ExistTable of Module mdlCommonQW"));
        return false;
    }
    return sql::toInt64(*v) > 0;
}

bool HasField(Database& db, const QString& table, const QString& field) {
    const auto v = db.scalar(QStringLiteral("SELECT count(*) FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"),
                             {table, field});
    return v && sql::toInt64(*v) > 0;
}

bool DAO_AddField(Database& db, const QString& table, const QString& field, int type, int size,
                  bool allowZeroLength, const QString& sqlAfter, const QVariant& defaultValue) {
    const QString tail = QStringLiteral(") in procedure DAO_AddField of Module mdlCommonQW") + QStringLiteral("\r\n") +
                         QStringLiteral("[TABLE]: ") + table + QStringLiteral(",    [FIELD]: ") + field;
    auto fail = [&](const AppError& e) {
        ShowProcError(e, tail);
        return false;
    };
    if (!db.isOpen()) return fail(engineError(db));

    // The table's own spelling, so the new column lands in the stored table whatever case was passed.
    sql::Snapshot t;
    if (!t.load(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                {table}))
        return fail(engineError(db));
    if (t.RecordCount() == 0) return fail({3265, QStringLiteral("Item not found in this collection.")});
    const QString stored = sql::toText(t.field(0));
    if (HasField(db, stored, field)) return false;
    if (db.lastError().code != SQLITE_OK) return fail(engineError(db));

    schema::Column col;
    col.name = field;
    if (!schema::kindForType(type, &col.kind)) return fail({3259, QStringLiteral("Invalid field data type.")});
    col.size = (col.kind == schema::Kind::Text && size > 0) ? size : 0;
    if (col.kind == schema::Kind::Text && allowZeroLength) col.flags |= schema::kZeroLength;
    if (col.kind == schema::Kind::Memo) col.flags |= schema::kZeroLength;
    QString def;
    if (!defaultValue.isNull() && defaultValue.isValid()) {
        def = schema::sqlLiteral(defaultValue);
        col.flags |= schema::kRequired;
    }

    // The new field and the values its old rows get land together or not at all.
    sql::Transaction tr(db);
    if (!tr.active()) return fail(engineError(db));
    // Another station may have added it since the look above; now the write lock is held.
    if (HasField(db, stored, field)) return false;
    auto undo = [&]() {
        const AppError e = engineError(db);
        tr.rollback();
        return fail(e);
    };
    if (!db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                     .arg(sql::quoteIdent(stored), schema::columnDefinition(col, def))))
        return undo();
    if (!sqlAfter.isEmpty() && !db.exec(sqlAfter)) return undo();
    if (!tr.commit()) return undo();
    return true;
}

}  // namespace pel
