/*
 * Turns the data layer's failure records and outcomes into message boxes. ShowDbFailure picks the
 * box from the failure's Box value. ShowFound, ReadRows and ShowSchemaResult unwrap Outcome,
 * snapshot and SchemaResult values and send any failure through ShowDbFailure, so these callers
 * report failures the same way.
 */
#include "common/DbMessages.h"

#include "common/Messages.h"
#include "db/Dao.h"

namespace pel {

bool ShowDbFailure(const DbFailure& f) {
    switch (f.box) {
    case DbFailure::Box::OpenFailure: {
        QString first = f.description;
        QString caption = QStringLiteral("ERROR");
        // For an open failure, the kind picks a fixed first sentence and caption. Busy keeps the
        // description but takes the data-base caption. Other keeps both defaults.
        switch (f.kind) {
        case DbErrorKind::NoDatabase:
            first = QStringLiteral("Data Base MDB가 선언되지 않았습니다.");
            caption = QStringLiteral("MDB 오류");
            break;
        case DbErrorKind::NoSuchTable:
            first = QStringLiteral("Jet Data Base Engine의 식을 확인하세요.");
            caption = QStringLiteral("Query");
            break;
        case DbErrorKind::Busy: caption = QStringLiteral("MDB 오류"); break;
        case DbErrorKind::Other: break;
        }
        // The statement stays in the failure for the record, never in a box: a person reads what
        // went wrong, in a sentence of the program's own.
        QString text = first;
        // The description follows on a second line only when it adds something, which happens when
        // the kind replaced the first sentence.
        if (!f.description.isEmpty() && f.description != first) text += QLatin1Char('\r') + f.description;
        MsgInfo(text, caption);
        return false;
    }
    case DbFailure::Box::Procedure: ShowProcError({f.number, f.description}, f.procedure); return false;
    case DbFailure::Box::ErrorBox: return ShowErrorBox(f.sentence, {f.number, f.description});
    case DbFailure::Box::Warning: MsgWarn(f.sentence, f.caption); return false;
    }
    return false;
}

bool ShowFound(const Outcome<bool>& found) {
    if (!found.ok()) return ShowDbFailure(found.failure());
    return found.value();
}

bool ReadRows(sql::Database& db, sql::Snapshot& rs, const QString& sql, const sql::Params& params) {
    auto read = OpenSnapshot(db, sql, params);
    if (!read) {
        rs.close();
        return ShowDbFailure(read.failure());
    }
    rs = std::move(*read);
    return true;
}

bool ShowSchemaResult(const SchemaResult& r) {
    for (const DbFailure& n : r.notices) ShowDbFailure(n);
    // Notices are shown first, in order. The short-circuit means the failure box appears only when
    // r is not ok.
    return r.ok() || ShowDbFailure(*r.failure);
}

}  // namespace pel
