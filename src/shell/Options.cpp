/*
 * Reads and writes name/value rows of the Options table with bound parameters, and hands each
 * database failure back as a value so the caller decides when its box appears. ReadOption,
 * ReadAdminPassword and UpgradeAdminPassword share one select. ReadOption adds a missing row with
 * its default, and SetOption upserts. UpgradeAdminPassword rewrites the administrator row only
 * while it still holds the value the caller checked, inside its own transaction. ReadOptions is
 * the one function here that shows boxes itself.
 */
#include "shell/Options.h"

#include "common/DbMessages.h"
#include "db/Dao.h"

namespace pel {

namespace {
const QString kProgramError = QStringLiteral("프로그램 수행도중 오류가 발생했습니다.");
const QString kSelect = QStringLiteral("SELECT OPTValue FROM Options WHERE OPTName = ?");
}  // namespace

Outcome<OptionValue> ReadOption(sql::Database& db, const QString& name, const QString& def) {
    auto rs = OpenSnapshot(db, kSelect, {name});
    if (!rs) return rs.failure();
    OptionValue v;
    if (rs->RecordCount() > 0) {
        v.value = sql::toText(rs->field(QStringLiteral("OPTValue")));
        return v;
    }
    // From here the value is def whether or not the insert succeeds. A failed insert is kept in
    // notInserted instead of being returned, so the caller still gets a usable value.
    v.value = def;
    if (!db.exec(QStringLiteral("INSERT INTO Options (OPTName, OPTValue) VALUES (?, ?)"), {name, def}))
        v.notInserted = DbFailure::fromDatabase(db).asErrorBox(kProgramError);
    return v;
}

VoidOutcome SetOption(sql::Database& db, const QString& name, const QString& value) {
    const QString statement = QStringLiteral(
        "INSERT INTO Options (OPTName, OPTValue) VALUES (?, ?) "
        "ON CONFLICT(OPTName) DO UPDATE SET OPTValue = excluded.OPTValue");
    // An unset handle gives the box an open on it gives.
    if (!db.isOpen()) return DbFailure::fromDatabase(db, QStringLiteral("SELECT * FROM Options WHERE OPTName = ?"));
    // ON CONFLICT(OPTName) turns the insert into an update of the existing row, so one statement
    // covers both a missing and a present option.
    if (!db.exec(statement, {name, value})) return DbFailure::fromDatabase(db, statement).asErrorBox(kProgramError);
    return {};
}

VoidOutcome StoreAdminPassword(sql::Database& db, const QString& stored) {
    return SetOption(db, kAdminPasswordOption, stored);
}

Outcome<QString> ReadAdminPassword(sql::Database& db) {
    auto rs = OpenSnapshot(db, kSelect, {kAdminPasswordOption});
    if (!rs) return rs.failure();
    return rs->RecordCount() > 0 ? sql::toText(rs->field(QStringLiteral("OPTValue"))) : QString();
}

Outcome<PasswordUpgrade> UpgradeAdminPassword(sql::Database& db, const QString& plain, const QString& stored) {
    if (!db.isOpen()) return DbFailure::fromDatabase(db, QStringLiteral("SELECT * FROM Options WHERE OPTName = ?"));
    // The OPTValue = ? condition makes the write a compare-and-set: it changes a row only while
    // plain is still what is stored.
    const QString statement = QStringLiteral("UPDATE Options SET OPTValue = ? WHERE OPTName = ? AND OPTValue = ?");
    PasswordUpgrade up;
    {
        sql::Transaction tx(db);
        if (!tx.active()) return DbFailure::fromDatabase(db, QStringLiteral("BEGIN IMMEDIATE")).asErrorBox(kProgramError);
        if (!db.exec(statement, {stored, kAdminPasswordOption, plain}))
            return DbFailure::fromDatabase(db, statement).asErrorBox(kProgramError);
        // Zero changes means another value, or no row, is there now. The select runs inside the
        // same transaction, so storedNow is the value that stopped the write, and it stays empty
        // when the row is missing.
        up.written = db.changes() > 0;
        if (!up.written) {
            auto rs = OpenSnapshot(db, kSelect, {kAdminPasswordOption});
            if (!rs) return rs.failure();
            if (rs->RecordCount() > 0) up.storedNow = sql::toText(rs->field(QStringLiteral("OPTValue")));
        }
        if (!tx.commit()) return DbFailure::fromDatabase(db, QStringLiteral("COMMIT")).asErrorBox(kProgramError);
    }
    return up;
}

bool ReadOptions(sql::Database& db) {
    // An empty default adds a missing row as "no password". A failed insert shows its box yet
    // still returns true.
    const auto v = ReadOption(db, kAdminPasswordOption, QString());
    if (!v) {
        ShowDbFailure(v.failure());
        return false;
    }
    if (v->notInserted) ShowDbFailure(*v->notInserted);
    return true;
}

}  // namespace pel
