#pragma once
// The report scratch database: work tables where balance lists, ledgers, the period stock report
// and the data check sum and reorder, never touching the real data. Each running program has its
// own file (the process id is in its name), created fresh at start and deleted at exit.
// A report build runs in one transaction on the report database (sql::Transaction).
// Nothing here shows a box: failures come back for the caller to show (common/DbMessages.h).
#include <QString>

#include "db/Outcome.h"
#include "db/Sql.h"

namespace pel {

// Creates a fresh scratch database with empty work tables and opens it as gDBReport. Leftovers
// of programs that are no longer running are removed. A failure leaves gDBReport unset: the
// warning "레포트DB파일이 없어졌거나 옮겨졌습니다." naming the file when the file cannot be made,
// else the procedure failure of CreateRPTFile.
VoidOutcome CreateRPTFile();
// Closes gDBReport and deletes its file. Harmless when nothing was made.
void CloseRPTFile();
// The scratch file of this process: <writable folder>/ReportScratch/dbReport-<pid>.db. Its folder
// has a name of its own: the data folder (…/Dbs) must never be one letter case away from it.
QString ReportScratchPath();

// Deletes every row of a work table of report. A missing table or an unset handle is the
// procedure failure of RPTClearTblDao.
VoidOutcome RPTClearTblDao(sql::Database& report, const QString& table);

// Creates the work tables on an open database (used by CreateRPTFile and fixtures).
bool CreateReportTables(sql::Database& db);

}  // namespace pel
