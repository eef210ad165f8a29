#pragma once
// Records of the per-form access rights (table FormAuthority): the check before a screen opens and
// the rights screen's list. No box is shown here.
#include <optional>
#include <vector>

#include <QString>

#include "db/Outcome.h"
#include "db/Sql.h"

namespace pel {

// What the rights say about one screen. everyone false: only with the administrator password
// (also when the rights could not be read). failure: what went wrong on the way, to be shown; a
// failed description update leaves the decision as read.
struct FormAccess {
    bool everyone = false;
    std::optional<DbFailure> failure;
};
// Reads the form's row (name compared in upper case); creates it with defaultLevel on first use
// and keeps its description current.
FormAccess CheckFormAccess(sql::Database& db, const QString& formName, const QString& formDesc, int defaultLevel);

struct RightsRow {
    QString formName, formDesc;
    std::optional<long long> level;  // nullopt: stored Null
};
// Every row, by description.
Outcome<std::vector<RightsRow>> LoadRights(sql::Database& db);

struct RightsLevel {
    QString formName;
    int level = 0;
};
// Writes the levels row by row, in order; the rows written before a failure stay written (each
// is a tick of its own, and the window stays open for another try).
VoidOutcome SaveRightsLevels(sql::Database& db, const std::vector<RightsLevel>& levels);

}  // namespace pel
