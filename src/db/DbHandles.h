#pragma once
// The program-wide database handles. A handle is "unset" while it holds no open database.
#include "db/Sql.h"

extern pel::sql::Database gDBBasic;   // dbBasic.db, the main database
extern pel::sql::Database gDBCredit;  // dbCredit.db: Client, CREDIT, Receive, Reservation
extern pel::sql::Database gDBReport;  // the report scratch database
