#include "db/Dao.h"

#include <unistd.h>

#include <limits>

#include <QFile>
#include <QFileInfo>

#include "db/DbHandles.h"
#include "db/TableDefs.h"

namespace pel {

namespace {

using sql::Database;
using sql::Params;
using sql::Snapshot;

// The value of a one-column, one-row read (an aggregate: COUNT, MAX), whose column has no name
// worth looking up; Null when the read gave no row.
QVariant onlyValue(const Snapshot& rs) {
    Q_ASSERT(rs.fieldCount() == 1);
    return rs.RecordCount() == 1 ? rs.row(0).front() : QVariant();
}

// MAX(field) + 1, 1 for Null. A value that is no whole number, or whose successor would not fit,
// is an overflow reported with the procedure tail given.
Outcome<int> nextAfterMax(Database& db, const QString& table, const QString& field, const QString& overflowTail) {
    const QString sql = QStringLiteral("SELECT MAX(%1) FROM %2").arg(sql::quoteIdent(field), sql::quoteIdent(table));
    const auto rs = OpenSnapshot(db, sql);
    if (!rs) return rs.failure();
    const QVariant v = onlyValue(*rs);
    if (v.isNull()) return 1;
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (!ok || n >= std::numeric_limits<int>::max() || n < 0)
        return DbFailure::procedureError(6, QStringLiteral("Overflow"), overflowTail);
    return static_cast<int>(n + 1);
}

const QString kExistTableTail = QStringLiteral(") in procedure DAO_ExistTable of Module mdlCommonQW");

}  // namespace

namespace {
DbFailure openFailure(const QString& path, const sql::Error& e) {
    DbFailure f;
    f.kind = (e.code == SQLITE_BUSY || e.code == SQLITE_LOCKED) ? DbErrorKind::Busy : DbErrorKind::Other;
    f.number = e.extended;
    f.description = e.message;
    f.engine = e.engine;
    f.file = path;
    return f;
}
}  // namespace

VoidOutcome OpenDB(Database& db, const QString& path) {
    Database fresh;
    if (!fresh.open(path, Database::Mode::ReadWrite)) return openFailure(path, fresh.lastError());
    // The engine quietly opens a write-protected file for reading only; every save would then fail.
    if (sqlite3_db_readonly(fresh.raw(), "main") == 1)
        return openFailure(path, {SQLITE_READONLY, SQLITE_READONLY,
                                  QStringLiteral("데이터베이스에 쓸 수 없습니다. 파일과 폴더의 쓰기 권한을 확인하십시오."),
                                  QStringLiteral("attempt to write a readonly database")});
    // The engine creates its journal beside the file at every write: a folder that takes no new
    // file would let the open succeed and then fail every save.
    if (const QString folder = QFileInfo(path).absolutePath();
        ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0) {
        const QString engine = QStringLiteral("attempt to write a readonly directory: ") + folder;
        return openFailure(path, {SQLITE_READONLY, SQLITE_READONLY_DIRECTORY,
                                  QStringLiteral("데이터베이스 폴더에 쓸 수 없습니다. 폴더의 쓰기 권한을 확인하십시오."),
                                  engine});
    }
    db = std::move(fresh);
    return {};
}

Outcome<Snapshot> OpenSnapshot(Database& db, const QString& sql, const Params& params) {
    Snapshot rs;
    if (!db.isOpen() || !rs.load(db, sql, params)) return DbFailure::fromDatabase(db, sql);
    return rs;
}

Outcome<int> RecCount(Database& db, const QString& table, const QString& where, const Params& params) {
    const auto rs = OpenSnapshot(db, QStringLiteral("SELECT COUNT(*) FROM ") + table + where, params);
    if (!rs) return rs.failure();
    bool ok = false;
    const qlonglong n = onlyValue(*rs).toLongLong(&ok);
    if (!ok || n > std::numeric_limits<int>::max())
        return DbFailure::procedureError(6, QStringLiteral("Overflow"),
                                         QStringLiteral(") in procedure RecCount of Module mdlCommonQW"));
    return static_cast<int>(n);
}

VoidOutcome OpenDatabases(const QString& basicFile, const QString& creditFile) {
    if (VoidOutcome basic = OpenDB(gDBBasic, basicFile); !basic) return basic;
    return OpenDB(gDBCredit, creditFile);
}

Outcome<int> NextNumber(Database& db, const QString& table, const QString& field) {
    return nextAfterMax(db, table, field, QStringLiteral(") in procedure NextNumber of Module modDao"));
}

Outcome<bool> HasTable(Database& db, const QString& table) {
    const auto v = db.scalar(
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type IN ('table','view') AND name = ? COLLATE NOCASE"),
        {table});
    if (!v) return DbFailure::fromDatabase(db).asProcedure(kExistTableTail);
    return sql::toInt64(*v) > 0;
}

Outcome<bool> HasField(Database& db, const QString& table, const QString& field) {
    const auto v = db.scalar(QStringLiteral("SELECT count(*) FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"),
                             {table, field});
    if (!v) return DbFailure::fromDatabase(db).asProcedure(QStringLiteral(") in procedure HasField of Module modDao"));
    return sql::toInt64(*v) > 0;
}

Outcome<bool> AddField(Database& db, const QString& table, const NewField& field, const QString& sqlAfter) {
    const QString tail = QStringLiteral(") in procedure DAO_AddField of Module mdlCommonQW") + QStringLiteral("\r\n") +
                         QStringLiteral("[TABLE]: ") + table + QStringLiteral(",    [FIELD]: ") + field.name;
    auto engineFailure = [&]() { return DbFailure::fromDatabase(db).asProcedure(tail); };
    auto ownFailure = [&](long long number, const char* text) {
        return DbFailure::procedureError(number, QString::fromUtf8(text), tail);
    };
    if (!db.isOpen()) return engineFailure();

    // The table's own spelling, so the new column lands in the stored table whatever case was passed.
    sql::Snapshot t;
    if (!t.load(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                {table}))
        return engineFailure();
    if (t.RecordCount() == 0) return ownFailure(3265, "테이블을 찾을 수 없습니다.");
    const QString stored = sql::toText(t.field(QStringLiteral("name")));
    const auto there = HasField(db, stored, field.name);
    if (!there.ok()) return engineFailure();
    if (there.value()) return false;

    schema::Column col;
    col.name = field.name;
    if (!schema::kindForType(field.type, &col.kind)) return ownFailure(3259, "필드의 데이터 형식이 올바르지 않습니다.");
    col.size = (col.kind == schema::Kind::Text && field.size > 0) ? field.size : 0;
    if (col.kind == schema::Kind::Text && field.allowZeroLength) col.flags |= schema::kZeroLength;
    if (col.kind == schema::Kind::Memo) col.flags |= schema::kZeroLength;
    QString def;
    if (!field.defaultValue.isNull() && field.defaultValue.isValid()) {
        def = schema::sqlLiteral(field.defaultValue);
        col.flags |= schema::kRequired;
    }

    // The new field and the values its old rows get land together or not at all.
    sql::Transaction tr(db);
    if (!tr.active()) return engineFailure();
    // Another station may have added it since the look above; now the write lock is held.
    const auto thereNow = HasField(db, stored, field.name);
    if (!thereNow.ok()) return engineFailure();
    if (thereNow.value()) return false;
    auto undo = [&]() {
        DbFailure f = engineFailure();
        tr.rollback();
        return f;
    };
    if (!db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                     .arg(sql::quoteIdent(stored), schema::columnDefinition(col, def))))
        return undo();
    if (!sqlAfter.isEmpty() && !db.exec(sqlAfter)) return undo();
    if (!tr.commit()) return undo();
    return true;
}

}  // namespace pel
