#pragma once
// The purchase lines (Buy): loading a period, storing a new line, changing one field of a line and
// deleting one. Every line counts +Quantity in its product's stock and +Total in its supplier's
// payable; each change moves both by its difference in the same transaction as the row, so they
// never drift from the rows. Total is always computed here from the stored quantity, price and
// discount. Nothing here shows a box (purchase/PurchaseMessages.h).
#include <array>
#include <deque>
#include <optional>
#include <vector>

#include <QDate>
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
    // Price, D/C and total as stored when one of them lies past the money range (another
    // program's line), which price, dc and total, read as the range's end, do not hold: the book
    // shows these.
    std::optional<std::array<CurrencyTotal, 3>> asStored{};
};

// A year holds some 10^4 lines: kept in chunks, so a load never regrows and copies one large block.
using PurchaseLines = std::deque<PurchaseLine>;
// Whether a line was stored past the money range or a column's total passes it: the book says so.
bool PastRange(const PurchaseLines& lines);

// The lines dated from..to ("YYYY-MM-DD", both included), of one supplier when supplierCode is not
// empty, by date and key, with the supplier's and the product's names ("" when gone).
Outcome<PurchaseLines> LoadPurchases(sql::Database& db, const QString& from, const QString& to,
                                                 const QString& supplierCode);

// The line's amount: quantity x price - discount, to whole units, halves away from zero, worked
// exactly on the quantity's four decimals and the price's ten-thousandths (no binary drift). The
// one reckoning of it: the book and the data check both call this. No value for a quantity or an
// amount beyond what stock and money arithmetic hold.
std::optional<Currency> LineTotal(double quantity, Currency price, Currency dc);

// A unit price from its column: whole prices come back as integers, the rest as doubles.
Currency PriceOf(const QVariant& v);

// A unit price from its column, which keeps prices as binary doubles: the decimal that was
// written (up to 15 significant digits), read back exactly.
Currency PriceOfReal(double stored);

// Stores a new line for the date, supplier and product under the highest key + 1 with quantity 1,
// the product's purchase price and the resulting amount, raising the product's stock and the
// supplier's payable, all in one transaction. Gives the stored line. Refused: NoSupplierCode,
// SupplierGone, NoProductCode, ProductGone, BadFigure. Codes nobody refers to come back, so the
// supplier and the product go as the book showed them: refused SupplierChanged or ProductChanged,
// with nothing stored or moved, unless each still stands under its code.
Result<PurchaseLine> AddPurchase(sql::Database& db, const QString& date, const Picked& supplier,
                                 const Picked& product);

// The edits of one stored line (key code). Each writes its field with the moves it causes in one
// transaction and gives the stored line; refused NoPurchaseCode (code <= 0), PurchaseGone and the
// moves' refusals besides what is listed with it. The screen reads what was typed; these take the
// value it read. Quantity, price, discount and product recompute the amount and move the payable
// by its difference (refused NotANumber "매입금액" when the amount is beyond what money holds).
// Keys come back (highest + 1 after the last line was deleted), so the book passes the line as it
// showed it (shown): the edit is then refused RowChanged, with nothing written, unless the stored
// line still holds the shown date, supplier, product, quantity, price, discount, amount and memo.
// A line holding a price, discount or amount stored past the money range is refused
// StoredPastRange, nothing written.
using ShownLine = std::optional<PurchaseLine>;

// The line's date; a date that is not valid is refused by the table.
Result<PurchaseLine> SetPurchaseDate(sql::Database& db, int code, const QDate& date, const ShownLine& shown = {});
// The line's supplier, as the book showed it when picked: the amount moves from the old
// supplier's payable to the new one's. Refused SupplierChanged, nothing written or moved, unless
// the picked supplier still stands under its code.
Result<PurchaseLine> SetPurchaseSupplier(sql::Database& db, int code, const Picked& supplier,
                                         const ShownLine& shown = {});
// The line's product, as the book showed it when picked: the quantity moves from the old
// product's stock to the new one's and, as a product chosen anew, the line takes quantity 1 when it
// had none and the product's purchase price. Refused ProductChanged, nothing written or moved,
// unless the picked product still stands under its code.
Result<PurchaseLine> SetPurchaseProduct(sql::Database& db, int code, const Picked& product,
                                        const ShownLine& shown = {});
// The line's quantity: the product's stock moves by the difference. Refused NotANumber "수량" for
// a figure beyond what stock arithmetic holds.
Result<PurchaseLine> SetPurchaseQuantity(sql::Database& db, int code, Decimal4 quantity, const ShownLine& shown = {});
// The line's unit price or discount. Refused NotANumber "단가" for a price the price column
// cannot give back exactly.
enum class PurchaseAmount { Price, DC };
Result<PurchaseLine> SetPurchaseAmount(sql::Database& db, int code, PurchaseAmount field, Currency value,
                                       const ShownLine& shown = {});
// The line's memo; one longer than its field is refused by the table.
Result<PurchaseLine> SetPurchaseMemo(sql::Database& db, int code, const QString& memo, const ShownLine& shown = {});

// Deletes line code, taking its quantity off the product's stock and its amount off the
// supplier's payable, in one transaction. Refused: NoPurchaseCode (code <= 0), PurchaseGone,
// RowChanged (a shown line that no longer stands as shown), StoredPastRange (a figure of the line
// stored past the money range).
DoneResult DeletePurchase(sql::Database& db, int code, const ShownLine& shown = {});

// The data check's repair of a stored amount: writes total as line code's Total and moves nothing
// (the data check sets the payables right in a check of its own). Runs inside the caller's
// transaction, which reads the lines and repairs them as one.
VoidOutcome RepairPurchaseTotal(sql::Database& db, int code, Currency total);

}  // namespace pel::purchase
