#pragma once
// A payment to a supplier (지불, shown as 출금): one Pay row. Every payment lowers its supplier's
// payable by its amount plus its discount; adding, changing and deleting one moves the payable by
// the difference, in the same transaction as the row. Nothing here shows a box: each operation
// gives back what happened and the screen tells the user (purchase/PurchaseMessages.h).
#include <optional>
#include <utility>
#include <vector>

#include <QString>

#include "db/Currency.h"
#include "db/Sql.h"
#include "purchase/PurchaseDb.h"

namespace pel::purchase {

// One payment of the payments list.
struct PaymentRow {
    int code = 0;
    QString payDate, supplierName;  // "" when the supplier row is missing
    Currency amount, dc;
    QString memo;
    QString supplierCode;  // read with the line, not shown: the supplier the line is about
    // Amount and D/C as stored when one of them lies past the money range (another program's
    // row), which amount and dc, read as the range's end, do not hold: the list shows these.
    std::optional<std::pair<CurrencyTotal, CurrencyTotal>> asStored{};
};

class SupplierPayment {
public:
    // A new object holds code 0 (no payment yet); ClearField sets -1, which stands for none.
    int fldCode = 0;
    QString fldPaymentDate;  // "YYYY-MM-DD"
    QString fldClientCode;   // the supplier's code
    Currency fldAmount;
    Currency fldDC;  // discount granted with the payment; lowers the payable like the amount
    QString fldMemo;
    // Set by Find: the amount or D/C is stored past the money range (another program's row), which
    // fldAmount and fldDC, read as the range's end, do not hold.
    bool pastRange = false;

    void ClearField();

    // Adds the row under a new key (bNew: the highest key + 1, read inside the transaction; the
    // object then holds it) or rewrites the row of fldCode, moving the payables first:
    // a new payment -(amount + DC); the same supplier by the difference; another supplier gives
    // the stored payment back to the old one and takes the new one from the new. Zero moves are
    // skipped. All of it lands or none of it does. Refused: NoPaymentCode (a correction of a
    // cleared object), PaymentGone, NoSupplierCode, SupplierGone, PayableOutOfRange (amount + DC
    // or a payable past the money range, or an amount its column would not give back as written:
    // nothing written); a failure is told in the error box "자료를 저장하는 중 오류가 발생했습니다.".
    // Keys come back (highest + 1 after the last payment was deleted), so a correction goes only
    // with the payment as the screen loaded it (shown): without it the correction is refused
    // NoPaymentCode, and it is refused RowChanged, with nothing written, unless that payment still
    // stands under the key as shown.
    // Supplier codes come back too, so the payment is booked on the supplier as the screen showed
    // it (supplier; fldClientCode becomes its code): refused SupplierChanged, or SupplierGone, with
    // nothing written or moved, unless that supplier still stands under the code.
    DoneResult Save(sql::Database& db, bool bNew, const Picked& supplier,
                    const std::optional<PaymentRow>& shown = std::nullopt);

    // Gives the payment back to its supplier's payable and deletes the row, in one transaction.
    // The object keeps its values. Refused: BadPaymentCode (below 1), PaymentGone, SupplierGone,
    // RowChanged (shown no longer stands as shown, as for Save).
    DoneResult Delete(sql::Database& db, const std::optional<PaymentRow>& shown = std::nullopt);

    // Loads the row of fldCode (an empty field read as "" or 0) and sets pastRange. False when
    // there is no such row; the held values then stay as they were.
    Outcome<bool> Find(sql::Database& db);
};

// The line of a payment as found or saved (the supplier's name given).
PaymentRow RowOfPayment(const SupplierPayment& p, const QString& supplierName = QString());
// Whether the payment p (as stored) still is the one shown: key, date, supplier, amounts and memo.
bool StandsAsShown(const SupplierPayment& p, const PaymentRow& shown);

// The payments dated from..to ("YYYY-MM-DD", both included), of one supplier when supplierCode is
// not empty, by date and key.
Outcome<std::vector<PaymentRow>> LoadPayments(sql::Database& db, const QString& from, const QString& to,
                                              const QString& supplierCode);

// The sum that a payment takes off its supplier's payable; no value past the money range.
inline std::optional<Currency> PaymentWeight(Currency amount, Currency dc) { return Currency::sum({amount, dc}); }

// The payable that a new payment of amount and dc leaves of before, as Save moves it: no value when
// the payment's sum or that payable is past the money range, or a figure would not be stored as it
// is. The payment dialog's 잔액 shows it.
std::optional<Currency> PayableAfterPayment(Currency before, Currency amount, Currency dc);

}  // namespace pel::purchase
