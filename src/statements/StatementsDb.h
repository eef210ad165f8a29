#pragma once
// What the statements share: the two sides of the books (customers on the credit database,
// suppliers on the main database), the book attached to the scratch connection, and exact money
// sums. Nothing here shows a box.
#include <QString>

#include "db/Currency.h"
#include "db/Outcome.h"
#include "db/Sql.h"

namespace pel::statements {

// Customers: Client, CREDIT (debits) and Receive (credits) on the credit database.
// Suppliers: Trader, Buy (debits) and Pay (credits) on the main database.
enum class Side { Customer, Supplier };

struct SideTables {
    QString clients;     // register
    QString nameField;   // the client's name in the register
    QString debits;      // table raising the balance
    QString debitDate;
    QString credits;     // table lowering it
    QString creditDate;
    QString creditText;  // item text of a credit row in the ledger
};
const SideTables& tablesOf(Side side);

// The connections a statements screen works on, given by its opener: the main book (suppliers,
// sales), the credit book (customers) and the report scratch database the lists are built in.
struct Connections {
    sql::Database& basic;
    sql::Database& credit;
    sql::Database& report;
    sql::Database& of(Side side) const { return side == Side::Customer ? credit : basic; }
};

// The book attached to the report scratch connection under the schema name "book", so that a build
// reads it and writes its work table in one statement. Reads see the book as committed. Detaches
// on destruction; the report connection must not be inside a transaction at either end.
class AttachedBook {
public:
    AttachedBook(sql::Database& report, sql::Database& book);
    ~AttachedBook();
    AttachedBook(const AttachedBook&) = delete;
    AttachedBook& operator=(const AttachedBook&) = delete;
    bool attached() const { return m_attached; }

private:
    sql::Database& m_report;
    bool m_attached = false;
};

// SQL of one stored amount in ten-thousandths, Null as 0, exact whatever the stored form.
QString rawMoney(const QString& expr);

// SQL of a money sum that is exact whatever the stored form (whole numbers or REAL with
// fractions): the sum in ten-thousandths, Null terms counted as 0. Read it with moneyFromRaw.
QString rawMoneySum(const QString& expr);
Currency moneyFromRaw(const QVariant& v);

// The failure of the last statement on db, told in the procedure box with tail.
DbFailure procedureFailure(const sql::Database& db, const QString& tail, const QString& statement = QString());

// Stamp bounds of a period: from + "-" + fromTime .. to + "-" + toTime.
QString stampOf(const QString& date, const QString& time);

// A time box's text as the stamps hold it ("HH-MM-SS"): HH-MM-SS or HH:MM:SS with a real time of
// day; nullopt-like empty result for anything else.
QString NormaliseTime(const QString& typed);

}  // namespace pel::statements
