#pragma once
// The purchase lines (Buy): loading a period, storing a new line, changing one field of a line and
// deleting one. Every line counts +Quantity in its product's stock and +Total in its supplier's
// payable; each change moves both by its difference in the same transaction as the row, so they
// never drift from the rows. Total is always computed here from the stored quantity, price and
// discount. Nothing here shows a box (purchase/PurchaseMessages.h).
#include <deque>
#include <optional>
#include <vector>

#include <QString>

#include "db/Currency.h"
#include "db/Sql.h"
#include "purchase/PurchaseDb.h"

namespace pel::purchase {

struct PurchaseLine {
    int code = 0;
    QString buyDate, tcode, supplierName, pcode, productName, norm;
    double quantity = 0;  // a stock figure
    Currency price, dc, total;
    QString memo;
};

// A year holds some 10^4 lines: kept in chunks, so a load never regrows and copies one large block.
using PurchaseLines = std::deque<PurchaseLine>;

// The lines dated from..to ("YYYY-MM-DD", both included), of one supplier when supplierCode is not
// empty, by date and key, with the supplier's and the product's names ("" when gone).
Outcome<PurchaseLines> LoadPurchases(sql::Database& db, const QString& from, const QString& to,
                                                 const QString& supplierCode);

// The line's amount: quantity x price - discount, to whole units, halves away from zero, worked
// exactly on the quantity's four decimals and the price's ten-thousandths (no binary drift).
Currency LineTotal(double quantity, Currency price, Currency dc);

// A unit price from its column, which keeps prices as binary doubles: the decimal that was
// written (up to 15 significant digits), read back exactly.
Currency PriceOfReal(double stored);

// Stores a new line for the date, supplier and product under the highest key + 1 with quantity 1,
// the product's purchase price and the resulting amount, raising the product's stock and the
// supplier's payable, all in one transaction. Gives the stored line. Refused: NoSupplierCode,
// SupplierGone, NoProductCode, ProductGone, BadFigure.
Result<PurchaseLine> AddPurchase(sql::Database& db, const QString& date, const QString& tcode, const QString& pcode);

// The fields of a line a cell edit changes, by their stored names.
enum class PurchaseField { BuyDate, TCode, PCode, Quantity, Price, DC, Bigo };
// The field a column tag names (letter case ignored); no value for another name.
std::optional<PurchaseField> FieldOfTag(const QString& tag);

// Writes one field of line code from the text of its cell, with its moves, in one transaction:
// quantity moves the stock by the difference; a product moves the quantity from the old product to
// the new one and, as a product chosen anew, takes quantity 1 when it had none and the new
// product's purchase price; a supplier carries the amount from the old supplier to the new one;
// quantity, price, discount and product recompute the amount and move the payable by its
// difference. Gives the stored line. Refused: NoPurchaseCode, PurchaseGone, NotANumber (an empty
// or non-numeric number text), the moves' refusals.
Result<PurchaseLine> RecordEditCol(sql::Database& db, int code, PurchaseField field, const QString& text);

// Deletes line code, taking its quantity off the product's stock and its amount off the
// supplier's payable, in one transaction. Refused: NoPurchaseCode (code <= 0), PurchaseGone.
DoneResult DeletePurchase(sql::Database& db, int code);

}  // namespace pel::purchase
