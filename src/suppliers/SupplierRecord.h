#pragma once
// The supplier record (record class Supplier): one row of Trader, the suppliers the restaurant
// buys from, with each supplier's opening payable (BaseBalance) and running payable (NowBalance).
//
// Nothing here shows a box: each operation gives back its value, the reason it refused, or the
// database failure, and the screen tells the user (suppliers/SupplierMessages.h) after the
// transaction has ended.
//
// Payables move in two ways only:
// - UpdateBalance adds a signed amount to the stored payable. It opens no transaction of its own:
//   the purchase book and the payments call it inside the transaction that writes the row that
//   causes the move, so the move and its row land together or not at all.
// - A changed opening payable moves the payable by the difference (new - old opening payable),
//   applied to the value stored at the moment of the save, so a move another station made
//   meanwhile is kept.
#include <optional>
#include <utility>
#include <variant>

#include <QString>

#include "db/Currency.h"
#include "db/Outcome.h"
#include "db/Sql.h"
#include "suppliers/SupplierList.h"

namespace pel::suppliers {

// Why an operation was not carried out although the database did its part. The screen words it.
enum class Refusal {
    NoCode,        // no supplier code was given
    NotFound,      // no supplier has the code (another station may have deleted it)
    InUse,         // purchase lines or payments name the supplier: it cannot be deleted
    FieldRefused,  // a text longer than its column: field names the column, limit its width
    OutOfRange,    // the change would carry the payable past the money range, or store a figure its
                   // column would not give back as written (Currency::storable)
    Changed,       // the supplier under the code is no longer the one the screen showed or loaded
                   // (changed elsewhere, or deleted and another registered under its code)
};

struct Refused {
    Refused(Refusal why, QString about, QString column = QString(), int width = 0)
        : reason(why), code(std::move(about)), field(std::move(column)), limit(width) {}
    Refusal reason = Refusal::NotFound;
    QString code;   // the supplier code it is about
    QString field;  // FieldRefused: the Trader column ("C_Name")
    int limit = 0;  // FieldRefused: the column's width
};

// A value, the reason it was refused, or the database failure that stopped it.
template <class T>
using Result = Refusable<T, Refused>;
struct Done {};
using DoneResult = Result<Done>;

// One supplier held in memory. Uses:
// - add: a cleared record, fields and setBaseBalance set, Save(true); code() then holds the new code;
// - edit: setCode, Find, fields changed, Save(false);
// - show a name and payable: setCode, Find, then fields.name and nowBalance();
// - delete: setCode, Delete with the row a list showed.
class Supplier {
public:
    explicit Supplier(sql::Database& db) : m_db(&db) {}

    const QString& code() const { return m_code; }
    void setCode(const QString& code) { m_code = code; }
    SupplierFields fields;

    Currency baseBalance() const { return m_base; }
    // The held payable moves by (new - old opening payable) before the new value is held: after
    // Find of a supplier owing 250,000 on an opening 100,000, setting 80,000 holds 230,000.
    void setBaseBalance(Currency base);
    Currency nowBalance() const { return m_now; }
    // The day the supplier was registered, as stored (Find, and each save).
    const QString& enterDate() const { return m_enterDate; }

    // Code, texts, enter date and both amounts cleared.
    void ClearField();

    // Loads the supplier of code() into the held values. False (and nothing changed) when no
    // supplier has the code. An empty field reads as an empty text or 0.
    Outcome<bool> Find();

    // isNew: adds a row under the next code (above every supplier code still in use, read in the
    // same transaction) with today's EnterDate, and code() becomes that code; a supplier's payable
    // starts at the held one. Otherwise rewrites the row of code() and moves its stored payable by
    // (held - stored opening payable); the held payable is then the stored one. Refused: NoCode,
    // NotFound (edit of a supplier deleted meanwhile), FieldRefused (a text too long), OutOfRange
    // (a payable carried past the money range or one its column would not give back as written;
    // about the code, or a new supplier's name). The code of a deleted supplier that nothing refers
    // to comes back, so an edit given the supplier as the screen loaded it (loaded) is refused
    // Changed, with nothing written, unless the stored supplier still stands as loaded in its texts
    // and opening payable (the current payable is moved by purchases and payments meanwhile).
    DoneResult Save(bool isNew, const std::optional<Supplier>& loaded = std::nullopt);

    // Deletes the row of code(), the supplier as a list showed it (listed, read by SupplierList.h);
    // the held values stay. Refused: NotFound, InUse, Changed (the supplier stored under the code
    // no longer reads as listed in any stored field, shown or not (payables, telephones, 업태,
    // enter date...), or listed is of another code: a deleted supplier's code comes back to the
    // next one registered), with nothing deleted.
    DoneResult Delete(const SupplierRow& listed);

    // Moves the stored payable of supplier code by add - less, exactly, on the value stored at
    // that moment. Opens no transaction: the caller runs it inside the transaction of the row that
    // causes the move. Refused: NoCode for an empty code, NotFound when no supplier has it,
    // OutOfRange when the payable it leaves is past the money range or would not be read back as
    // written (Currency::storableSum; nothing written). Reads and changes no held value.
    static DoneResult UpdateBalance(sql::Database& db, const QString& code, Currency add, Currency less = Currency());

    // Sets the stored payable of supplier code to balance, as the rows that move it give it (the data
    // check's repair). Opens no transaction: the caller runs it inside the one it read those rows in.
    static VoidOutcome RepairBalance(sql::Database& db, const QString& code, Currency balance);

private:
    sql::Database* m_db;
    QString m_code, m_enterDate;
    Currency m_base, m_now;
};

}  // namespace pel::suppliers
