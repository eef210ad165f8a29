#pragma once
// Credit sales (table CREDIT of the credit database): booking one (AddCredit, also for the payment
// screen inside the sale's own transaction), the credit book's reads, its column writes and its
// deletes. Every balance move runs in the same transaction as the row that causes it, and a
// customer that does not exist is refused before anything is written. Nothing here shows a box.
#include <array>
#include <optional>
#include <vector>

#include <QDateTime>
#include <QString>

#include "credit/CreditDb.h"

namespace pel::credit {

struct CreditWidths {
    static constexpr int DetailBytes = 60;  // what the credit dialog keeps of a detail text
    static constexpr int Detail = 100, Bigo = 50;
};

// One credit row as a caller hands it over, its customer apart (the booking takes the customer as
// picked); code is set by the booking.
struct CreditRecord {
    long code = 0;
    QString creditDate;  // "YYYY-MM-DD"
    QString detail;
    Currency price;  // the amount before discount (PRICE, a Double column, holds it to four places)
    Currency dc;
    Currency total;  // what the customer owes: raises NowBalance
    QString memo;    // BIGO
    QString creditTime;  // CreditTime "HH-MM-SS", set by the booking
};

// Books rec on client, the customer as the window picked it, in the caller's open transaction:
// the customer stored under client's code must still stand as picked (refused NoClient,
// ClientUnknown or ClientChanged otherwise, CheckPicked; OutOfRange for a figure its column would
// not give back as written), the row takes the highest CODE + 1 and CreditTime "HH-MM-SS" of at,
// and the customer's NowBalance rises by total. Table names are unqualified, so this works on the
// credit database or on the main database with the credit database attached. rec.code receives
// the key, rec.creditTime the time.
Result<long> BookCredit(sql::Database& db, const Picked& client, CreditRecord& rec, const QDateTime& at);

// BookCredit in a transaction of its own (the credit dialog opened outside the payment screen and
// the credit book's entry row).
Result<long> AddCredit(sql::Database& db, const Picked& client, CreditRecord& rec);

// One row of the credit book.
struct CreditRow {
    long code = 0;
    QString date, clientCode, clientName, detail;
    Currency price;
    Currency dc, total;
    QString memo;
    QString time;  // CreditTime as stored: a row booked anew under the key differs in it
    // Price, D/C and total as stored when one of them lies past the money range (another
    // program's row), which price, dc and total, read as the range's end, do not hold: the list
    // shows these.
    std::optional<std::array<CurrencyTotal, 3>> asStored{};
};
// Whether a row was stored past the money range or a column's total passes it: the list says so.
bool PastRange(const std::vector<CreditRow>& rows);
// The credits dated from..to (text compare, both ends included), of one customer when clientCode is
// not empty, by date then key. A customer that no longer exists gives an empty name.
Outcome<std::vector<CreditRow>> LoadCreditRows(sql::Database& db, const QString& from, const QString& to,
                                               const QString& clientCode);

// What an edit of a credit row left stored.
struct CreditWrite {
    Currency price;
    Currency dc, total;
    QString clientCode;
    QString date, detail, memo;
    QString time;  // CreditTime, which no edit changes
};

// The edits of one stored credit row (key code). Each runs in one transaction with the balance
// moves it causes, and is refused NoCreditKey (code below 1) or CreditGone (no such row) besides
// what is listed with it. The screen reads what was typed; these take the value it read.
// Keys come back (highest + 1 after the last row was deleted), so a list passes the row as it
// showed it (shown): the edit is then refused RowChanged, with nothing written, unless the stored
// row still holds the shown date, customer, detail, figures, memo and booking time (CreditTime).
// A row holding a figure stored past the money range is refused StoredPastRange, nothing written.

// The figures of a row: PRICE and DC set TOTAL to PRICE - DC rounded to a whole amount (halves
// away from zero); TOTAL set directly is rounded the same way. The customer moves by the change
// of TOTAL. Refused OutOfRange when TOTAL rounds past the money range, the balance would leave
// it, or a figure would not be read back as written (PRICE is a Double column).
enum class CreditAmount { Price, Dc, Total };
Result<CreditWrite> SetCreditAmount(sql::Database& db, long code, CreditAmount field, Currency value,
                                    const std::optional<CreditRow>& shown = std::nullopt);
// The row's date. Refused BadDate for a date that is not valid.
Result<CreditWrite> SetCreditDate(sql::Database& db, long code, const QDate& date,
                                  const std::optional<CreditRow>& shown = std::nullopt);
// The row's customer: client, as the window picked it. TOTAL moves from the old customer to the
// new one, which must still stand under its code as picked (refused NoClient, ClientUnknown or
// ClientChanged otherwise, CheckPicked).
Result<CreditWrite> SetCreditClient(sql::Database& db, long code, const Picked& client,
                                    const std::optional<CreditRow>& shown = std::nullopt);
// The row's texts, refused TooLong beyond their width.
enum class CreditText { Detail, Memo };
Result<CreditWrite> SetCreditText(sql::Database& db, long code, CreditText field, const QString& text,
                                  const std::optional<CreditRow>& shown = std::nullopt);

// Deletes credit row code and lowers its customer's balance by its TOTAL, in one transaction.
// Refused: NoCreditKey, CreditGone, RowChanged (a shown row that no longer stands as shown).
DoneResult DeleteCredit(sql::Database& db, long code, const std::optional<CreditRow>& shown = std::nullopt);

// The credit dialog's amount rule: above 0 and at most what remains to pay. Refused NoAmount /
// OverDue (subject: the remaining amount as "#,##0").
std::optional<Refused> CheckCreditAmount(Currency amount, std::optional<Currency> remaining);

}  // namespace pel::credit
