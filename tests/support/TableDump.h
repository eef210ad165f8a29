#pragma once
// Whole tables as text, for tests that check what a database holds or that nothing was written;
// and a row stored by column names exactly as a test gives it.
#include <utility>
#include <vector>

#include <QStringList>
#include <QVariant>

#include "db/Sql.h"

namespace pel::test {

// The rows of a query, each row's columns joined with '|' (a NULL as "NULL").
QStringList Rows(sql::Database& db, const QString& q, const sql::Params& p = {});

// Every row of every table of a database, in a fixed order: two equal dumps mean nothing changed.
QStringList Dump(sql::Database& db);

// The values of one row, by column name.
using Columns = std::vector<std::pair<QString, QVariant>>;

// columns with each of changes put in place of its column.
Columns WithChanges(Columns columns, const Columns& changes);

// Stores the row of table made of columns on db, exactly as given (a fatal failure if it is not).
void StoreRow(sql::Database& db, const QString& table, const Columns& columns);

}  // namespace pel::test
