#pragma once
// Small database conveniences of the product screens: a read with the standard open-failure box,
// and the plain "Error n (...) in procedure ..." box built from the engine's last error.
#include <QString>

#include "db/Sql.h"

namespace pel::products {

// Loads sql into snap; on failure shows the open-failure box (first line, CR, the SQL) and returns
// false with snap unchanged.
bool openSnap(sql::Database& db, sql::Snapshot& snap, const QString& sql, const sql::Params& params = {});

// The open-failure box for a statement that could not run (same texts as a failed read).
void showOpenFailure(const sql::Database& db, const QString& sql);

// "Error n (desc) in procedure <proc> of <owner>" from db's last error.
void showProcFailure(const sql::Database& db, const QString& proc, const QString& owner);

// Stock and money compare at four decimals.
bool sameQty(double a, double b);
// A quantity at the four decimals stock is kept and compared at (drops binary noise such as 0.30000000000000004).
double qty4(double a);

}  // namespace pel::products
