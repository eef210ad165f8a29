#pragma once
// The report scratch database: work tables where balance lists, ledgers, the period stock report
// and the data check sum and reorder, never touching the real data. Each running program has its
// own file (the process id is in its name), created fresh at start and deleted at exit.
// A report build runs in one transaction on gDBReport (sql::Transaction).
#include <QString>

#include "db/Sql.h"

namespace pel {

// Creates a fresh scratch database with empty work tables, opens it as gDBReport and sets
// gRptDBFile. Leftovers of programs that are no longer running are removed. False (after a box)
// when it cannot be made.
bool CreateRPTFile();
// Closes gDBReport and deletes this process's scratch file. Harmless when nothing was made.
void CloseRPTFile();
// For the shut-down: the same as CloseRPTFile.
void RemoveReportScratch();
// The scratch file of this process: <writable folder>/DBS/dbReport-<pid>.db.
QString ReportScratchPath();

// Deletes every row of a work table. False with the error box when the table is missing or no
// scratch database is open.
bool RPTClearTblDao(const QString& table);

// For every row of sql (run on db, or gDBBasic when db is null), adds the row's value in column
// valueCol (and valueCol2 into valueField2 when that is not empty) to the work-table row whose
// keyField equals the row's value in column keyCol. Keys and values are bound. A Null value is
// an error: box, false; rows already updated keep their update.
bool RPTUpdate(const QString& sql, const QString& table, const QString& valueField, int valueCol,
               const QString& keyField, int keyCol, const QString& valueField2 = QString(),
               int valueCol2 = 0, sql::Database* db = nullptr, const sql::Params& params = {});

// Creates the work tables on an open database (used by CreateRPTFile and fixtures).
bool CreateReportTables(sql::Database& db);

}  // namespace pel
