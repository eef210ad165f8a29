#pragma once
// Bringing the main and credit databases up to the current layout at every start. Each step acts
// only when its table or field is missing (the card step decides by the row count of Card), so
// the statements tied to a new table or field run once in the life of a database.
#include "db/Sql.h"

namespace pel {

// The eleven steps in their fixed order on gDBBasic and gDBCredit. On an engine error the box
// with the error number and description is shown and the result is false: start-up must end
// before the login. Whatever earlier steps did stays.
bool RunSchemaSteps();
// The same on any pair of open databases (fixtures, tools).
bool RunSchemaSteps(sql::Database& basic, sql::Database& credit);

// The single steps, on gDBBasic / gDBCredit. Each returns false on an engine error it does not
// handle itself (the caller shows it: see RunSchemaSteps).
bool CreateCardStaffTables();
bool AddSaleOrderFields();
bool AddDefaultCards();
bool CreatePurchaseTables();
bool CreateAuthorityTable();   // reports its own failures and carries on; true when it reached its end
bool CreateOptionsTable();
bool CreateEditStockTable();
bool CreateTableInfoTable();
bool CreateTableNameTable();
bool CreateReservationTable();
bool AddUpgradeFields();

}  // namespace pel
