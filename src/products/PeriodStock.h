#pragma once
// The period stock report: per product the stock at the start of a period, what came in, went
// out and was corrected within it, the closing stock and its value, built into the work table
// 기간재고현황 of the report scratch database.
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <QString>
#include <QStringList>

#include "db/Outcome.h"
#include "db/Sql.h"
#include "products/ProductStock.h"

namespace pel::products {

// Empties 기간재고현황 and fills it for the period from..to ("YYYY-MM-DD", both included) from the
// main database. Open order lines carry no date and always count as issued. The passes over the
// main database read in one read transaction, so rows another station writes or deletes between
// two passes cannot make one report disagree with itself; one transaction on the scratch database.
VoidOutcome CreateStockReport(sql::Database& basic, sql::Database& report, const QString& from, const QString& to);

// The period a movement is summed over: rows dated before from go to the opening stock, rows up to
// to ("YYYY-MM-DD", both included) into the period's sums; when from is after to the period holds
// nothing but rows up to from still make the opening stock. Undated rows always count in the period.
struct StockPeriod {
    QString from, to;
};

// Adds the rows of one movement (products/ProductStock.h StockMovements) to acc in one pass,
// straight on the engine (no sorting, no QString per row): over period, or every row into its sum
// when there is none. Codes not in acc are skipped; an empty quantity counts as 0, and its product's
// code goes into emptyQuantity when that is given.
VoidOutcome SumStockMovement(sql::Database& basic, const StockMovement& movement, const std::optional<StockPeriod>& period,
                             std::unordered_map<std::string, StockMoves>& acc,
                             std::unordered_set<std::string>* emptyQuantity = nullptr);

// Empties the work table.
VoidOutcome ClearStockReport(sql::Database& report);

struct StockReportRow {
    QString code, name, norm;
    double opening = 0, received = 0, issued = 0, corrected = 0, closing = 0;
    Currency unitCost, value;  // the buying price and the closing stock at it
    bool nonStock = false;
    QString classCode, className;
};

// The last build; without the products that are not stock-managed unless includeNonStock;
// sortKey 0 by class name and product name, 1 by codes.
Outcome<std::vector<StockReportRow>> LoadStockReport(sql::Database& report, bool includeNonStock, int sortKey);

}  // namespace pel::products
