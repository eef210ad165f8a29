#pragma once
// Records of the start-of-day window: the one row of Init (table count, starting cash) and
// whether the reservation book has a reservation for a day. No box is shown here.
#include <optional>

#include <QDate>
#include <QVariant>

#include "db/Currency.h"
#include "db/Outcome.h"
#include "db/Sql.h"

namespace pel {

// The map holds at most this many tables.
inline constexpr int kMaxTables = 160;

struct StartOfDayRecord {
    int tableCount = 0;  // the number of tables: whole (halves to even), held to 0..kMaxTables
    Currency startKum;   // the starting cash as stored
    // Another program may have stored a starting cash past the money range: then startKum holds
    // no figure (0) and storedCash the figure as stored, which is shown and copied as it is.
    bool cashPastRange = false;
    CurrencyTotal storedCash;
};

// The Init row, read here for every area (the map, the table names, this window); nullopt when
// the table has no row. Opens no transaction: inside a caller's it reads there.
Outcome<std::optional<StartOfDayRecord>> ReadStartOfDay(sql::Database& db);

// The starting cash as the day close copies it: as stored (0 without an Init row). One stored past
// the money range has no figure (0) and comes as the column holds it (pastRange, null otherwise), to
// be written as it is, never reckoned with. Opens no transaction: the close reads it in its own.
struct ClosingStartCash {
    Currency startKum;
    QVariant pastRange;
};
Outcome<ClosingStartCash> ReadClosingStartCash(sql::Database& db);

enum class StartOfDaySave { Saved, NoInitRow, TableInUse, Changed };
struct StartOfDaySaved {
    StartOfDaySave status = StartOfDaySave::Saved;
    int tableInUse = 0;  // TableInUse: the highest table that is seated or has order lines
};
// What one save writes: a field left nullopt stays as stored (also as another station stored it).
struct StartOfDayChange {
    std::optional<int> tables;
    std::optional<Currency> startKum;
};
// Updates the one Init row (never inserts it: a missing row is reported as NoInitRow) in one
// transaction. shown is the row as the window read it through ReadStartOfDay (nullopt: none): a
// field written whose stored value is no longer as shown was changed at another station meanwhile,
// and the save is refused (Changed), nothing written. A count below the highest table that is
// seated or has order lines is refused (TableInUse), the count left as stored included: the map
// would no longer show that table, and the day could not be closed.
Outcome<StartOfDaySaved> SaveStartOfDay(sql::Database& db, const std::optional<StartOfDayRecord>& shown,
                                        const StartOfDayChange& change);

// Whether the day has started: the start-of-day settings were saved in this run, or a table is
// seated or has order lines (a day carried on after a restart). The table map is reachable from
// the menu and toolbar only then. None when the read failed (another station holding the file):
// that says nothing of the day.
std::optional<bool> DayHasStarted(sql::Database& db);
// Set by the start-of-day save (and by tests).
void SetDayStarted(bool started);

// True when the reservation book of db (the credit database) has a reservation dated day.
Outcome<bool> HasReservationOn(sql::Database& db, const QDate& day);

}  // namespace pel
