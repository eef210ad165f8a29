#pragma once
// What the credit data functions give back instead of showing a box: a value, the reason the write
// was refused, or the database failure. The screens word refusals (credit/CreditMessages.h) after
// the transaction has ended, so no box holds the write lock the other stations wait for.
//
// Tables (credit database): Client (customers and their receivable), CREDIT (credit sales) and
// Receive (receipts). Balance rule, kept by every write here in the same transaction as the row
// that causes it: NowBalance = BaseBalance + sum(CREDIT.TOTAL) - sum(Receive.Amount + Receive.DC).
#include <optional>
#include <utility>
#include <variant>

#include <QString>

#include "db/Currency.h"
#include "db/Outcome.h"
#include "db/Picked.h"
#include "db/Sql.h"

namespace pel::credit {

enum class Refusal {
    NoClient,       // no customer code was given (a name typed but never looked up)
    ClientUnknown,  // no customer has the code (subject: the code)
    ClientInUse,    // credit sales or receipts still refer to the customer (subject: its name)
    ClientGone,     // the customer to change was deleted meanwhile (subject: the code)
    ClientChanged,  // the customer a window picked is no longer the one stored under its code:
                    // deleted and another registered under it, or renamed (subject: the code)
    CreditGone,     // no credit row has the key (subject: the key)
    ReceiptGone,    // no receipt has the key (subject: the key)
    RowChanged,     // the row under the key no longer stands as the list showed it: another station
                    // changed it, or deleted it and booked another under the same key (subject: the key)
    NoCreditKey,    // a credit key below 1
    NoReceiptKey,   // a receipt key below 1
    CodeTaken,      // the new key was found stored (subject: the key)
    TooLong,        // a text longer than its field (subject: the field's caption, limit: its width)
    BadNumber,      // a number cell emptied or holding no number (subject: the field's caption)
    BadDate,        // a date that is no "YYYY-MM-DD" date
    NoAmount,       // amount and discount both 0 / a credit amount of 0
    OverDue,        // a credit above what remains to pay (subject: the remaining amount, as text)
    OutOfRange,     // the change would carry the customer's balance past the money range, or store a
                    // figure its column would not give back (subject: the code)
    StoredPastRange,  // the row holds a figure stored past the money range (another program's), which
                      // no edit reads or replaces (subject: the key)
};

struct Refused {
    Refused(Refusal why, QString about = QString(), int width = 0)
        : reason(why), subject(std::move(about)), limit(width) {}
    Refusal reason;
    QString subject;
    int limit = 0;
};

template <class T>
using Result = Refusable<T, Refused>;
struct Done {};
using DoneResult = Result<Done>;

// Moves the stored receivable of customer code by add - less (no transaction of its own: run it
// inside the one that writes the row causing the move). Refused: NoClient for an empty code,
// ClientUnknown when no customer has it, OutOfRange when the balance it leaves is past the money
// range or would not be read back as written (nothing written). The sum is made exactly by
// Currency::storableSum, not by the engine.
DoneResult MoveBalance(sql::Database& db, const QString& code, Currency add, Currency less = Currency());

// MoveBalance for a row being changed or taken back: a customer that is gone since (rows left from an
// older version) moves nothing and stops nothing; an empty code or no change moves nothing. A balance
// carried past the range is refused all the same.
DoneResult MoveBalanceIfStored(sql::Database& db, const QString& code, Currency add, Currency less = Currency());

// The exact sum of a row's amounts (a receipt's amount and discount), refused OutOfRange for code's
// balance when it is past the money range.
Result<Currency> AmountSum(const QString& code, std::initializer_list<Currency> terms);

// Refused OutOfRange (about subject: the customer's code, or a new one's name) when a column of
// that kind would not give one of amounts back as written (Currency::storable); every amount a
// write stores is checked with it before anything is written.
std::optional<Refused> checkStorable(const QString& subject, std::initializer_list<Currency> amounts,
                                     Currency::Column column = Currency::Column::Currency);

// Whether a customer with the code is stored.
Outcome<bool> ClientExists(sql::Database& db, const QString& code);

// Whether the customer a window picked is still the one stored under its code (a code nothing
// refers to comes back to the next customer registered). Run inside the write's own transaction,
// before anything is written. Refused: NoClient (no code), ClientUnknown (no customer has it),
// ClientChanged (the customer stored there does not stand as picked).
DoneResult CheckPicked(sql::Database& db, const Picked& client);

// The failure of db's last statement (engine code and text), shown in the error box led by sentence.
DbFailure creditFailure(const sql::Database& db, const QString& sentence, const QString& statement = QString());
// The sentences that lead the error box of a failed save, edit or delete.
inline const QString kSaveFailed = QStringLiteral("자료를 저장하는 중 오류가 발생했습니다.");
inline const QString kEditFailed = QStringLiteral("자료를 수정하는 중 오류가 발생했습니다.");
inline const QString kDeleteFailed = QStringLiteral("자료를 삭제하는 중 오류가 발생했습니다.");

// An amount bound to a CURRENCY column, exactly.
inline QVariant money(Currency c) { return QVariant::fromValue(c); }

// An amount for a box: "#,##0", with its decimals only when it has any ("1,234.5").
QString AmountText(Currency c);

// Texts that will not fit their field are refused before anything is written: the field's caption
// and width, or nothing when text fits (width counted in characters, as the column checks it).
std::optional<Refused> checkWidth(const QString& text, int width, const QString& caption);

}  // namespace pel::credit
