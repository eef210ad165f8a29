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

// What RPTUpdate adds where: for every row of the source query, the value of valueColumn (and
// valueColumn2 into valueField2 when that is set) is added to the work-table row whose keyField
// equals the row's keyColumn. Columns are named as the query names them.
struct ReportSum {
    QString table;
    QString keyField;
    QString keyColumn;
    QString valueField;
    QString valueColumn;
    QString valueField2{};
    QString valueColumn2{};
};

// Runs sql on source and adds its rows into report as sum says. Keys and values are bound; a key
// keeps its type (a text code '000012' is compared as text). Runs in report's open transaction, or
// in one of its own. A Null value, an unknown column or an engine error stops it with its failure;
// rows already updated keep their update.
VoidOutcome RPTUpdate(sql::Database& report, const ReportSum& sum, sql::Database& source, const QString& sql,
                      const sql::Params& params = {});

// Creates the work tables on an open database (used by CreateRPTFile and fixtures).
bool CreateReportTables(sql::Database& db);

}  // namespace pel
