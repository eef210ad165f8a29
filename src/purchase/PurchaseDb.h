#pragma once
// What the purchase and payment data functions give back instead of showing a box. Nothing here
// talks to the user: a screen turns a result into its box (purchase/PurchaseMessages.h) after the
// transaction has ended, so no box holds the write lock the other stations wait for.
#include <optional>
#include <utility>
#include <variant>

#include <QString>

#include "db/Currency.h"
#include "db/Outcome.h"
#include "db/Picked.h"
#include "db/Sql.h"

namespace pel::purchase {

// Why a write was not made although the database did its part. The screen words it.
enum class Refusal {
    NoPaymentCode,     // a payment saved as a correction without a key (or numbering gave none)
    BadPaymentCode,    // a payment key below 1 to delete
    PaymentGone,       // no payment has the key (another station may have deleted it)
    RowChanged,        // the payment or purchase line under the key no longer stands as the list
                       // showed it: changed elsewhere, or deleted and another stored under its key
    NoPurchaseCode,    // a purchase line without a key
    PurchaseGone,      // no purchase line has the key
    NoSupplierCode,    // a payable move for an empty supplier code
    SupplierGone,      // no supplier has the code
    NoProductCode,     // a stock move for an empty product code
    ProductGone,       // no product has the code
    BadFigure,         // a stock figure beyond what four-decimal arithmetic holds
    NotANumber,        // an empty or non-numeric text for a number field; subject names the field
    KeyTaken,          // the new key was taken between reading and writing it
    PayableOutOfRange, // the change would carry the supplier's payable past the money range
    StoredPastRange,   // the purchase line holds a price, D/C or amount stored past the money range
                       // (another program's), which no edit or delete reads or moves by (subject: the key)
    SupplierChanged,   // the supplier picked is no longer the one under its code (deleted, and its code
                       // given to the next one registered, or renamed): subject the code
    ProductChanged,    // the same of the product picked
};

struct Refused {
    Refused(Refusal why, QString about = QString()) : reason(why), subject(std::move(about)) {}
    Refusal reason;
    QString subject;  // the code, key or field it is about
};

// A value, the reason it was refused, or the database failure that stopped it.
template <class T>
using Result = Refusable<T, Refused>;
struct Done {};
using DoneResult = Result<Done>;

// Moves the supplier's payable by add - less through Supplier::UpdateBalance, inside the caller's
// transaction; its refusals mapped onto NoSupplierCode, SupplierGone and PayableOutOfRange.
DoneResult MovePayable(sql::Database& db, const QString& supplierCode, Currency add, Currency less = Currency());

// Moves the product's running stock by change through UpdateProductQnt; its refusals mapped onto
// NoProductCode, ProductGone and BadFigure.
DoneResult MoveStock(sql::Database& db, const QString& productCode, Decimal4 change);

// Whether the supplier or product a window picked is still the one under its code, read inside the
// caller's transaction before anything moves: Done, or refused NoSupplierCode/NoProductCode (no
// code), SupplierGone/ProductGone (nobody holds it) or SupplierChanged/ProductChanged (the name
// stored under it is not the one picked, or none was picked). A failed read is told in the error box
// with firstLine, the write's own.
DoneResult CheckPickedSupplier(sql::Database& db, const Picked& supplier, const QString& firstLine);
DoneResult CheckPickedProduct(sql::Database& db, const Picked& product, const QString& firstLine);

// A failed statement told in the error box with firstLine above the engine's number and text.
DbFailure errorBoxFailure(const sql::Database& db, const QString& firstLine);

// The supplier's name ("" when there is none) and payable; no value when no supplier has the code.
struct SupplierBalance {
    QString name;
    Currency nowBalance;
};
Outcome<std::optional<SupplierBalance>> ReadSupplierBalance(sql::Database& db, const QString& code);

}  // namespace pel::purchase
