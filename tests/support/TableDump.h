#pragma once
// Whole tables as text, for tests that check what a database holds or that nothing was written.
#include <QStringList>

#include "db/Sql.h"

namespace pel::test {

// The rows of a query, each row's columns joined with '|' (a NULL as "NULL").
QStringList Rows(sql::Database& db, const QString& q, const sql::Params& p = {});

// Every row of every table of a database, in a fixed order: two equal dumps mean nothing changed.
QStringList Dump(sql::Database& db);

}  // namespace pel::test
