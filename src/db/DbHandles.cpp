/*
 * The storage behind the three program-wide database handles the header declares.
 */
#include "db/DbHandles.h"

pel::sql::Database gDBBasic;
pel::sql::Database gDBCredit;
pel::sql::Database gDBReport;
