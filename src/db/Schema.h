#pragma once
// Bringing the main and credit databases up to the current layout at every start. Each step acts
// only when its table or field is missing (the card step decides by the row count of Card), so
// the statements tied to a new table or field run once in the life of a database.
#include <optional>
#include <vector>

#include "db/Outcome.h"
#include "db/Sql.h"

namespace pel {

// What the steps did, for the start-up to tell after they are done (no box holds a lock).
struct SchemaResult {
    // Failures told to the user while start-up goes on: the rights table that could not be made,
    // a list of open orders or the card count that could not be read. In the order they happened.
    std::vector<DbFailure> notices;
    // The failure that ends start-up before the login (the error box "데이터베이스 구조를 최신으로
    // 바꾸지 못했습니다." with the engine's number and text). Whatever earlier steps did stays.
    std::optional<DbFailure> failure;
    bool ok() const { return !failure.has_value(); }
};

// The eleven steps in their fixed order on the open main and credit databases.
SchemaResult RunSchemaSteps(sql::Database& basic, sql::Database& credit);

// Step 2 alone, for tests of two stations starting at once.
VoidOutcome AddSaleOrderFields(sql::Database& basic);

}  // namespace pel
