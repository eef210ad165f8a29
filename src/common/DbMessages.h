#pragma once
// The one place that turns a data failure into the box the user sees. Call it after the
// transaction that failed has ended.
#include "db/Outcome.h"
#include "db/Schema.h"

namespace pel {

// Shows f in the box its DbFailure::Box names. Always returns false, so a failing action can end
// with its result.
bool ShowDbFailure(const DbFailure& f);
// Whether a record was found: true when it was; false when it was not there, or after the failure
// box when it could not be read.
bool ShowFound(const Outcome<bool>& found);

// Reads the rows of sql on db into rs; on failure shows the open-failure box, leaves rs closed and
// returns false. For reads outside any transaction: a write path reads with OpenSnapshot and shows
// the failure after its transaction has ended.
bool ReadRows(sql::Database& db, sql::Snapshot& rs, const QString& sql, const sql::Params& params = {});

// Tells what the start-up schema steps reported, in order: each notice, then the failure that
// ends start-up. True when start-up goes on.
bool ShowSchemaResult(const SchemaResult& r);

}  // namespace pel
