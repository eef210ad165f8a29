#pragma once
// The data check: recomputes the running values the books keep (each purchase line's total, each
// supplier's and customer's balance, each stock-managed product's stock) from the rows they
// summarise, writes the recomputed value over every stored one that differs (an empty stored value
// differs from any) and tells one line per repair. Money is compared exactly as kept (four
// decimals), stock at four decimals (products/ProductStock.h, StockMoves); an empty purchase figure
// or stock quantity keeps what it touches, other empty movement values count as 0. Each check reads and
// repairs in one transaction on its database, so its repairs all land or none does.
#include <functional>
#include <vector>

#include <QString>
#include <QStringList>

#include "db/Outcome.h"
#include "db/Sql.h"
#include "statements/StatementsDb.h"

namespace pel::statements {

using CheckProgress = std::function<void()>;

// The steps a run advances the progress by: 3 per supplier and per customer, 1 per purchase line,
// 5 per stock-managed product. A database that cannot be read counts nothing.
long long CountCheckSteps(sql::Database& basic, sql::Database& credit);

// What the checks found: one line per repair and per value kept as it was, in the order found.
struct Findings {
    QStringList lines;
    int kept = 0;  // lines that tell of a value kept, not repaired
};

// Purchase totals: quantity x price - discount, reckoned by the purchase book's own LineTotal. A
// line with an empty quantity, price or discount (or figures no amount can hold) keeps its stored
// total and is reported, naming the empty field; nothing moves because of it.
VoidOutcome CheckPurchaseTotals(sql::Database& basic, Findings& found, const CheckProgress& step);
// Balances of one side: opening balance + debits - (credits + their discounts), over every row.
VoidOutcome CheckBalances(sql::Database& book, sql::Database& report, Side side, Findings& found,
                          const CheckProgress& step);
// Stock: opening stock + purchased - sales history - open order lines + corrections, over the
// movements products/ProductStock.h lists. A product that a movement row with an empty quantity
// names keeps its stored stock and is reported when that differs: the row moves nothing here either.
VoidOutcome CheckStock(sql::Database& basic, sql::Database& report, Findings& found, const CheckProgress& step);

struct CheckRun : Findings {
    std::vector<DbFailure> failures;   // checks that could not finish; the others still ran
};
// Purchase totals first and supplier balances right after them, so a repaired total enters the
// balance in the same run; then customer balances and stock.
CheckRun RunDataCheck(sql::Database& basic, sql::Database& credit, sql::Database& report, const CheckProgress& step);

// Empties the work table the checks compare in (고객별미수금).
VoidOutcome ClearCheckTable(sql::Database& report);

// Numbers in the report lines: the plain general form (7, 2.5, -3).
QString GeneralNumber(double v);

}  // namespace pel::statements
