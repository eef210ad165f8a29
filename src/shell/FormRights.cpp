/*
 * Reads and writes rows of table FormAuthority, looking forms up by upper-cased name.
 * CheckFormAccess finds one form's row; it inserts the row with the default level on first use and
 * keeps its description current. LoadRights lists every row, and SaveRightsLevels writes levels
 * one statement at a time. Failures are returned as DbFailure values for the caller to show.
 */
#include "shell/FormRights.h"

#include "db/Dao.h"

namespace pel {

namespace {
const QString kTail = QStringLiteral(") in procedure PassAuthority of Module modAuthority");
const QString kProgramError = QStringLiteral("프로그램 수행도중 오류가 발생했습니다.");
}  // namespace

// The key is upper-cased before the insert as well, so a created row always matches the later
// upper(FormName) lookups.
FormAccess CheckFormAccess(sql::Database& db, const QString& formName, const QString& formDesc, int defaultLevel) {
    const QString key = formName.toUpper();
    FormAccess a;
    auto rs = OpenSnapshot(db,
                           QStringLiteral("SELECT FormName, FormDesc, AuthorityLevel FROM FormAuthority "
                                          "WHERE upper(FormName) = ?"),
                           {key});
    // The returned value keeps everyone false, so unreadable rights leave the screen to the
    // administrator.
    if (!rs) {
        a.failure = rs.failure();  // rights unreadable: administrator-only
        return a;
    }
    if (rs->RecordCount() == 0) {
        if (!db.exec(QStringLiteral("INSERT INTO FormAuthority (FormName, FormDesc, AuthorityLevel, Memo) "
                                    "VALUES (?, ?, ?, '')"),
                     {key, formDesc, defaultLevel})) {
            a.failure = DbFailure::fromDatabase(db).asProcedure(kTail);
            return a;
        }
        // A new row decides from the default, e.g. defaultLevel 0 gives everyone true and
        // defaultLevel 2 gives administrator only.
        a.everyone = defaultLevel == 0;
        return a;
    }
    const QVariant level = rs->field(QStringLiteral("AuthorityLevel"));
    // A stored Null level counts as administrator only, the same as any non-zero level.
    a.everyone = !level.isNull() && sql::toInt64(level) == 0;
    // A failed description update only sets failure; everyone keeps the value just read.
    if (sql::toText(rs->field(QStringLiteral("FormDesc"))) != formDesc &&
        !db.exec(QStringLiteral("UPDATE FormAuthority SET FormDesc = ? WHERE upper(FormName) = ?"), {formDesc, key}))
        a.failure = DbFailure::fromDatabase(db).asProcedure(kTail);
    return a;
}

Outcome<std::vector<RightsRow>> LoadRights(sql::Database& db) {
    auto rs = OpenSnapshot(
        db, QStringLiteral("SELECT FormName, FormDesc, AuthorityLevel FROM FormAuthority ORDER BY FormDesc"));
    if (!rs) return rs.failure();
    std::vector<RightsRow> rows;
    for (; !rs->atEnd(); rs->MoveNext()) {
        const QVariant level = rs->field(QStringLiteral("AuthorityLevel"));
        rows.push_back({sql::toText(rs->field(QStringLiteral("FormName"))),
                        sql::toText(rs->field(QStringLiteral("FormDesc"))),
                        level.isNull() ? std::nullopt : std::optional<long long>(sql::toInt64(level))});
    }
    return rows;
}

VoidOutcome SaveRightsLevels(sql::Database& db, const std::vector<RightsLevel>& levels) {
    // No transaction here: each statement commits by itself, so earlier rows stay written when a
    // later one fails.
    for (const RightsLevel& l : levels) {
        if (!db.exec(QStringLiteral("UPDATE FormAuthority SET AuthorityLevel = ? WHERE upper(FormName) = ?"),
                     {l.level, l.formName.toUpper()}))
            return DbFailure::fromDatabase(db).asErrorBox(kProgramError);
    }
    return {};
}

}  // namespace pel
