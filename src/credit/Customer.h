#pragma once
// The credit customer (record class Customer, one row of Client in the credit database) and the
// customer lists. Nothing here shows a box: each operation gives back its value, the reason it was
// refused or the database failure, and the screen tells the user after the transaction has ended.
#include <optional>
#include <vector>

#include <QString>

#include "credit/CreditDb.h"

namespace pel::credit {

// Field widths of Client, which the dialog's boxes take as their limits.
struct ClientWidths {
    static constexpr int Name = 40, Phone = 14, Post = 7, Addr1 = 60, Addr2 = 40, Date = 10, Memo = 50;
};

// One customer of the register and of the picker as the list read it: every stored field, though
// the lists show only some. A delete compares it whole with the stored row, since a code nothing
// refers to comes back to the next customer registered, who may match in every field shown.
struct ClientRow {
    QString code, enterDate, name, phone1, phone2, post, addr1, addr2, memo, birthDay, memoDay;
    sql::StoredFigure baseBalance, nowBalance;  // as stored, exactly
    // The address as the lists show it: both lines with a blank between.
    QString address() const { return addr1 + QLatin1Char(' ') + addr2; }
    bool operator==(const ClientRow&) const = default;
};

// One customer held in memory. A new object starts cleared.
class Customer {
public:
    QString fldCode, fldName, fldTel1, fldTel2, fldZipCode, fldAddr1, fldAddr2, fldMemo;

    const QString& fldBirthDay() const { return m_birthDay; }
    const QString& fldMemoDay() const { return m_memoDay; }
    // Eight digits ("19800315") are stored as "1980-03-15"; a text without any digit (an empty
    // masked box gives "--") is stored as ""; anything else unchanged.
    void setFldBirthDay(const QString& s) { m_birthDay = dayText(s); }
    void setFldMemoDay(const QString& s) { m_memoDay = dayText(s); }

    Currency fldBaseBalance() const { return m_base; }
    // A new opening balance moves the held current balance by the difference.
    void setFldBaseBalance(Currency v);
    Currency fldNowBalance() const { return m_now; }
    // The day the customer was registered, as stored (Find, and each save).
    const QString& fldEnterDate() const { return m_enterDate; }

    void ClearField();

    // Loads the customer whose code is in fldCode. false: no such customer (the object is left as it
    // was). A Null field reads as "" or 0.
    Outcome<bool> Find(sql::Database& db);

    // Inserts (bNew: under a new code above every code in use, NowBalance = BaseBalance, EnterDate =
    // today) or rewrites the held customer, in one transaction. A rewrite applies the change of the
    // opening balance to the stored current balance as a difference, so a move another station made
    // meanwhile is kept; the held current balance becomes the stored one. Refused: NoClient (no code
    // to rewrite), ClientGone (deleted meanwhile), TooLong, BadDate (a birthday or memorial day that
    // is no date), OutOfRange (a balance past the money range or one its column would not give back
    // as written; about the code, or a new customer's name). The code of a deleted customer that
    // nothing refers to comes back, so a rewrite given the customer as the screen loaded it (loaded)
    // is refused RowChanged, with nothing written, unless the stored customer still stands as loaded
    // in every field but the current balance (which credits and receipts move meanwhile).
    DoneResult Save(sql::Database& db, bool bNew, const std::optional<Customer>& loaded = std::nullopt);

    // Deletes the customer a list showed as listed (its code is listed.code). The code of a deleted
    // customer nothing refers to comes back, so the customer stored under it must still stand
    // exactly as listed in every stored field, shown or not (balances, post code, enter date...):
    // refused RowChanged otherwise, nothing deleted. Refused too: ClientGone when no row has the
    // code, ClientInUse while credit sales or receipts refer to it.
    static DoneResult Delete(sql::Database& db, const ClientRow& listed);

    // Whether two customers hold the same stored fields, the current balance aside.
    bool StandsAsLoaded(const Customer& loaded) const;

    // Moves the stored receivable of any customer by cValue in its own transaction (the credit and
    // receipt writes move balances inside theirs through MoveBalance). Refused: NoClient, ClientUnknown.
    static DoneResult UpdateBalance(sql::Database& db, const QString& sCode, Currency cValue);

    // The stored name of a customer; "" when there is none.
    static Outcome<QString> GetClientName(sql::Database& db, const QString& sCode);

    // The text a date box gives, as stored.
    static QString dayText(const QString& s);
    // Whether a date box's text may be stored: empty, or a date that exists.
    static bool isDayText(const QString& s);

private:
    QString m_birthDay, m_memoDay, m_enterDate;
    Currency m_base, m_now;
};

// The next customer code: above every code stored in Client or referred to by CREDIT and Receive.
Outcome<QString> NextClientCode(sql::Database& db);

// The row a list keeps of a customer just saved, as its read would list it (every field as the
// save wrote it).
ClientRow RowOfClient(const Customer& c);
// The register's list: customers whose name contains text (typed wildcards match themselves; empty
// = all), by name, then code.
Outcome<std::vector<ClientRow>> LoadClientRows(sql::Database& db, const QString& text);

// The picker's list (by name, then code), the text read as ReadPartySearch reads it: an empty text
// lists everyone; up to three digits find the house number in Addr2 or the code, as typed or
// zero-padded; more digits the ending of either phone number or the code; any other text a part of
// the name.
Outcome<std::vector<ClientRow>> SearchClientRows(sql::Database& db, const QString& text);

}  // namespace pel::credit
