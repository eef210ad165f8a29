#pragma once
// Reading one product's facts by code and moving its running stock. Every sale, purchase and
// correction of the program moves stock through UpdateProductQnt. Nothing here shows a box: the
// caller shows products/ProductMessages.h's box for a refusal or failure once its own transaction
// has ended.
#include <array>
#include <optional>

#include <QString>

#include "db/Currency.h"
#include "db/Sql.h"
#include "products/ProductsDb.h"

namespace pel {

// Adds change (signed) to the product's NowStock unless the product is not stock-managed. Done
// when the stock moved or the product is not stock-managed. Refused: NoCode for an empty code,
// ProductGone for an unknown one, BadFigure for a change, or a stock it would leave, beyond what
// four-decimal arithmetic holds. Runs no transaction of its own: a caller runs it inside
// the transaction of the row that causes the move, and shows the box after that has ended.
products::DoneResult UpdateProductQnt(sql::Database& db, const QString& code, Decimal4 change);
// A failed UpdateProductQnt as its own procedure box tells it: the helper leaves the box's tail to
// its caller, and every caller that tells the failure gives it this one.
DbFailure StockMoveFailure(const products::DoneResult& failed);

// A product's stock from its movements, exactly at four decimals (each stored quantity is taken at
// four decimals, halves away from zero, and summed in integers): opening + received - issued +
// corrected. The one reckoning of it: the stock query below, the period stock report and the data
// check all sum into this.
struct StockMoves {
    Decimal4 opening, received, issued, corrected;
    Decimal4 closing() const { return opening + received - issued + corrected; }
};
// A stored quantity as stock reckons it; an empty one, or one beyond what stock holds, is 0.
inline Decimal4 StockQuantity(double stored) { return Decimal4::fromDouble(stored).value_or(Decimal4()); }

// Every kind of row that moves stock, and which way it moves it: the one list the stock query
// below, the period stock report and the data check read.
struct StockMovement {
    const char* table;
    const char* product;   // the product code column
    const char* quantity;  // the quantity column
    const char* date;      // the date column; nullptr: no date (open order lines count in every period)
    bool stamped;          // the date column holds a stamp "YYYY-MM-DD-HH-MM-SS", not a day
    bool history;          // the sales history, by far the longest: read in stored order, not by its date index
    Decimal4 StockMoves::*into;  // received and corrected add to the stock, issued takes from it
    bool takes() const { return into == &StockMoves::issued; }
};
const std::array<StockMovement, 4>& StockMovements();

// BaseStock + purchases - open order lines - sales history + corrections (StockMoves); no value
// when the product does not exist. Missing quantities count as 0; an empty BaseStock is a failure.
Outcome<std::optional<double>> GetCalcProductQnt(sql::Database& db, const QString& code);

// Sets a stock-managed product's stored NowStock to what its movements give (the data check's
// repair). Runs inside the caller's transaction.
VoidOutcome RepairStoredStock(sql::Database& db, const QString& code, Decimal4 stock);

// The name and prices of one product, as the other areas show and price it (purchase lines, the
// statements' boxes, the settlement, the table board); no value when no product has the code. It
// reads on db as it stands, so inside the caller's transaction when one is open.
struct ProductFacts {
    QString name;
    Currency buyPrice, salePrice;
    bool salePriceEmpty = false;  // no sale price stored (salePrice reads 0): nothing to order it at
};
Outcome<std::optional<ProductFacts>> ReadProductFacts(sql::Database& db, const QString& code);

}  // namespace pel
