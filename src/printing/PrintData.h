#pragma once
// What the printed documents read from the main database. Shows no box: reads give outcomes, and
// the screen shows a failure after the call has returned.
#include <vector>

#include "db/Outcome.h"
#include "db/Sql.h"
#include "printing/CounterDocuments.h"
#include "shell/ShopRecord.h"
#include "tables/TableService.h"

namespace pel::printing {

// An order line not yet on a ticket, by Seq then product code; `stored` is the line as read, which
// the marking finds it by.
struct UnprintedLine {
    tables::ShownLine stored;
    TicketLine line;
};
Outcome<std::vector<UnprintedLine>> ReadUnprintedLines(sql::Database& db, int tableNo);

// The bill: every priced line (amount not 0) of the table, by Seq then product code.
Outcome<std::vector<PricedLine>> ReadBillLines(sql::Database& db, int tableNo);

// The shop record for a document; every field empty without a row or when the read fails.
ShopFields ReadShopForPrint(sql::Database& db);

}  // namespace pel::printing
