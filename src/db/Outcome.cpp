/*
 * Builds DbFailure values: fromDatabase turns a handle's last engine error into a kind the
 * screens' boxes know, and procedureError fills the procedure box from the program's own number
 * and text.
 */
#include "db/Outcome.h"

namespace pel {

DbFailure DbFailure::fromDatabase(const sql::Database& db, const QString& statement) {
    DbFailure f;
    f.statement = statement;
    const sql::Error& e = db.lastError();
    // A closed handle always reports 91 as NoDatabase, keeping the engine's message only when its
    // last error is not ok.
    if (!db.isOpen()) {
        f.kind = DbErrorKind::NoDatabase;
        f.number = 91;
        f.description = e.ok() ? QStringLiteral("데이터베이스가 열려 있지 않습니다.") : e.message;
        return f;
    }
    f.number = e.extended;
    f.description = e.message;
    f.engine = e.engine;
    // Other codes stay Other; "no such table" is found by prefix of the engine text, or of the
    // message when that is empty.
    if (e.code == SQLITE_BUSY || e.code == SQLITE_LOCKED)
        f.kind = DbErrorKind::Busy;
    else if (e.code == SQLITE_ERROR && (e.engine.isEmpty() ? e.message : e.engine).startsWith(QLatin1String("no such table")))
        f.kind = DbErrorKind::NoSuchTable;
    return f;
}

DbFailure DbFailure::procedureError(long long number, const QString& description, const QString& procedure) {
    DbFailure f;
    f.box = Box::Procedure;
    f.number = number;
    f.description = description;
    f.procedure = procedure;
    return f;
}

}  // namespace pel
