#pragma once
// The one place that turns a data failure into the box the user sees. Call it after the
// transaction that failed has ended.
#include "db/Outcome.h"

namespace pel {

// Shows f in the box its DbFailure::Box names. Always returns false, so a failing action can end
// with its result.
bool ShowDbFailure(const DbFailure& f);

}  // namespace pel
