#pragma once
// Opening databases and recordsets, counting rows, numbering keys and small schema utilities.
// Every screen reaches the data through these. SQL text passed here is the program's own
// constant text; every value from a person or a file travels as a bound parameter.
#include <optional>

#include <QString>
#include <QVariant>

#include "db/Outcome.h"
#include "db/Sql.h"

namespace pel {

// Field type codes the schema utilities take (the codes the stored databases were designed with).
enum DaoType : int {
    dbBoolean = 1,
    dbByte = 2,
    dbInteger = 3,
    dbLong = 4,
    dbCurrency = 5,
    dbSingle = 6,
    dbDouble = 7,
    dbText = 10,
    dbMemo = 12,
};

// Opens an existing database file into db for reading and writing. Never creates a file; proves the
// file is a readable database and refuses one that cannot be written, or whose folder takes no new
// file (the engine's journal lives there: every save would fail). On failure shows nothing and
// leaves db as it was; the failure names the file and carries the engine's reason, so a caller can
// tell it without opening the file again (which would wait out a lock a second time).
VoidOutcome OpenDB(sql::Database& db, const QString& path);

// The rows of sql on db, read at once (the result closes itself). A failure carries the engine's
// error, its kind and the statement; ShowDbFailure shows it as the open-failure box (first line,
// "\r", the reason in a sentence; never the SQL).
Outcome<sql::Snapshot> OpenSnapshot(sql::Database& db, const QString& sql, const sql::Params& params = {});

// "SELECT COUNT(*) FROM " + table + where; where is empty or begins with a blank
// (" WHERE NonStock = ?"). A failed query is an open failure; a count beyond 32 bits is the
// procedure failure "Error 6 (Overflow) in procedure RecCount of Module mdlCommonQW".
Outcome<int> RecCount(sql::Database& db, const QString& table, const QString& where = QString(),
                      const sql::Params& params = {});

// Opens gDBBasic from basicFile and, only when that opened, gDBCredit from creditFile. Shows
// nothing; the failure is that of the file that did not open.
VoidOutcome OpenDatabases(const QString& basicFile, const QString& creditFile);

// Highest value of a numeric key field + 1 (1 for no rows or only Nulls). Read it inside the
// transaction that writes the row. A failed query is an open failure; a value that is no whole
// number or whose successor would not fit in 32 bits is the procedure failure
// "Error 6 (Overflow) in procedure NextNumber of Module modDao": no number at all, never a made-up one.
Outcome<int> NextNumber(sql::Database& db, const QString& table, const QString& field);

// Whether db has a table (or view) of that name, letter case ignored. A failure (an unset handle,
// an unreadable schema) is the procedure failure naming DAO_ExistTable of mdlCommonQW.
Outcome<bool> HasTable(sql::Database& db, const QString& table);
// Whether table has a field of that name, letter case ignored (false for a missing table).
// A failure is the procedure failure naming HasField of modDao.
Outcome<bool> HasField(sql::Database& db, const QString& table, const QString& field);

// A field for AddField. size <= 0: no size (only Text has one). allowZeroLength only matters for
// Text. A non-null defaultValue becomes the default and makes the field required.
struct NewField {
    QString name;
    DaoType type = dbLong;
    int size = 0;
    bool allowZeroLength = false;
    QVariant defaultValue{};
};

// Adds field to table when it is missing (letter case ignored, looked for again under the write
// lock) and runs sqlAfter (typically an UPDATE giving old rows a value) in the same transaction.
// true: added and sqlAfter ran; false: the field was there already, nothing ran. A failure changes
// nothing and is the procedure failure "Error n (text) in procedure DAO_AddField of Module
// mdlCommonQW\r\n[TABLE]: t,    [FIELD]: f".
Outcome<bool> AddField(sql::Database& db, const QString& table, const NewField& field,
                       const QString& sqlAfter = QString());

}  // namespace pel
