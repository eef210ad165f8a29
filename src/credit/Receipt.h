#pragma once
// A receipt from a credit customer (record class Receipt, one row of Receive in the credit
// database) and the receipts list. Saving or deleting a receipt moves the customer's receivable by
// amount + discount in the same transaction as the row. Nothing here shows a box.
#include <optional>
#include <utility>
#include <vector>

#include <QString>

#include "credit/CreditDb.h"

namespace pel::credit {

// One line of the receipts list.
struct ReceiptRow {
    long code = 0;
    QString date, clientName;
    Currency amount, dc;
    QString memo;
    QString clientCode;  // read with the line, not shown: the customer the line is about
    // Amount and D/C as stored when one of them lies past the money range (another program's
    // row), which amount and dc, read as the range's end, do not hold: the list shows these.
    std::optional<std::pair<CurrencyTotal, CurrencyTotal>> asStored{};
};

class Receipt {
public:
    Currency fldDC;
    Currency fldAmount;
    QString fldClientCode;
    QString fldReceiveDate;
    long fldCode = 0;
    QString fldMemo;
    // Set by Find: the amount or D/C is stored past the money range (another program's row), which
    // fldAmount and fldDC, read as the range's end, do not hold.
    bool pastRange = false;

    static constexpr int kMemoWidth = 50;

    // Key -1, empty texts, zero amounts.
    void ClearField();

    // Inserts (bNew: key = highest + 1) or rewrites the held receipt on client, the customer as the
    // dialog picked it (fldClientCode takes its code), with the balance moves:
    // a new receipt lowers its customer by amount + discount; a receipt moved to another customer
    // gives the former one its stored amount + discount back and lowers the new one; otherwise the
    // customer moves by the difference. Refused before anything is written: NoClient (a customer
    // never looked up), ClientUnknown, ClientChanged (the code names another customer than the one
    // picked, or the one picked renamed: CheckPicked), BadDate, TooLong, ReceiptGone (rewrite of a deleted receipt),
    // OutOfRange (amount + discount or a balance past the money range, or an amount that its
    // column would not give back as written). Keys come back (highest + 1 after the last receipt
    // was deleted), so a rewrite goes only with the receipt as the screen loaded it (shown): without
    // it the rewrite is refused NoReceiptKey, and it is refused RowChanged, with nothing written,
    // unless that receipt still stands under the key as shown.
    DoneResult Save(sql::Database& db, const Picked& client, bool bNew,
                    const std::optional<ReceiptRow>& shown = std::nullopt);

    // Deletes the receipt of fldCode and gives its amount + discount back. Refused: NoReceiptKey
    // (key below 1), ReceiptGone, RowChanged (shown no longer stands as shown, as for Save).
    DoneResult Delete(sql::Database& db, const std::optional<ReceiptRow>& shown = std::nullopt);

    // Loads the receipt of fldCode and sets pastRange; false when there is none (the object is
    // left as it was).
    Outcome<bool> Find(sql::Database& db);
};

// The receivable that a new receipt of amount and dc leaves of before, as Save moves it: no value
// when the receipt's sum or that receivable is past the money range, or a figure would not be
// stored as it is. The receipt dialog's 잔액 shows it.
std::optional<Currency> BalanceAfterReceipt(Currency before, Currency amount, Currency dc);


// The line of a receipt as found or saved (the customer's name given).
ReceiptRow RowOfReceipt(const Receipt& r, const QString& clientName = QString());
// Whether the receipt r (as stored) still is the one shown: key, date, customer, amounts and memo.
bool StandsAsShown(const Receipt& r, const ReceiptRow& shown);
// The receipts dated from..to (both ends included), of one customer when clientCode is not empty,
// by date then key; a customer that no longer exists gives an empty name.
Outcome<std::vector<ReceiptRow>> LoadReceiptRows(sql::Database& db, const QString& from, const QString& to,
                                                 const QString& clientCode);

}  // namespace pel::credit
