#pragma once
// Laying down the databases of a new installation in their delivered layout (the tables the
// start-up steps do not create, with their seed rows). Used by the pelmora-initdb tool and by
// test fixtures; the program itself never creates dbBasic or dbCredit.
#include <QString>
#include <QStringList>

#include "db/Sql.h"

namespace pel::initdb {

inline constexpr auto kBasicFile = "dbBasic.db";
inline constexpr auto kCreditFile = "dbCredit.db";
inline constexpr auto kPostFile = "dbPost.db";
inline constexpr auto kMemoFile = "dbMemo.db";

// Creates dbBasic.db, dbCredit.db, dbPost.db and dbMemo.db in folder (made when missing).
// Refuses to overwrite: when any of them exists nothing is written. On failure *error tells why
// (Korean) and files this call created are removed.
bool CreateDeliveredDatabases(const QString& folder, QString* error = nullptr);

// The pelmora-initdb run on folder. A folder without dbBasic.db gets the four databases
// (CreateDeliveredDatabases). A folder with dbBasic.db is an installation in use: only its missing
// memo and postal databases are laid down, and no file that is there is opened or changed (the main
// and credit databases hold the restaurant's records, so a missing one is never replaced by an
// empty one). made lists the files laid down. False with *error (Korean) when a file could not be
// made (files this call made are then removed), when dbCredit.db is missing (named, with the
// restore from a backup; what was laid down stays and is in made), or when there was nothing to
// lay down.
bool LayDownMissingDatabases(const QString& folder, QStringList* made, QString* error = nullptr);

// Single files (refuse an existing path). withSeed false leaves the tables empty (fixtures that
// want their own rows).
bool CreateDeliveredBasic(const QString& path, QString* error = nullptr, bool withSeed = true);
bool CreateDeliveredCredit(const QString& path, QString* error = nullptr);
bool CreateDeliveredPost(const QString& path, QString* error = nullptr);
bool CreateDeliveredMemo(const QString& path, QString* error = nullptr);

// Delivered tables on an already open, empty database (fixtures).
bool CreateDeliveredBasicTables(sql::Database& db, bool withSeed = true);
bool CreateDeliveredCreditTables(sql::Database& db);

// Delivered databases in folder brought to the current layout by the start-up steps, as a test
// fixture for the later screens: the four files exist afterwards with the full schema.
bool CreateCurrentDatabases(const QString& folder, QString* error = nullptr);

}  // namespace pel::initdb
