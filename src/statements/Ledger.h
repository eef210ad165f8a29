#pragma once
// The client ledger: for a period and one client or all, each client's balance carried into the
// period, its debits and credits of the period in date order and the balance after each, built
// into the work table 매입대출금 of the report scratch database. Customers read the credit
// database, suppliers the main database; neither is changed.
#include <vector>

#include <QString>

#include "db/Currency.h"
#include "db/Outcome.h"
#include "db/Sql.h"
#include "statements/StatementsDb.h"

namespace pel::statements {

inline const QString kCarryLabel = QStringLiteral("[전기이월]");

// Exact, also where the clients' figures together pass the money range.
struct LedgerTotals {
    CurrencyTotal carry;  // balances carried into the period of the clients in the ledger
    CurrencyTotal close;  // their balances at the end of the period
    // A sum the ledger shows (a row's amount or running balance, a client's subtotal, a total)
    // lies past the money range: the ledger shows it whole and says so.
    bool pastRange = false;
};

// Empties 매입대출금 and builds the ledger of from..to ("YYYY-MM-DD", both included) for the client
// with code clientCode, or every client when it is empty. A client is in the ledger when it has a
// movement in the period or a carried balance other than 0. Movements of a code that no client
// has form a group of their own without a carry-forward row. Every stored amount is read as its
// column holds it and summed exactly (StatementsDb.h). The book is read and the table written in
// one transaction on the scratch database; formName names the procedure of a failure.
Outcome<LedgerTotals> CreateLedger(sql::Database& book, sql::Database& report, Side side, const QString& from,
                                   const QString& to, const QString& clientCode, const QString& formName);

enum class LedgerRowKind { Carry, Debit, Credit };

struct LedgerRow {
    QString code, name, date, item;
    double quantity = 0;
    Currency price;                              // as stored
    CurrencyTotal discount, paid, gross, balance;  // as stored and sums, which may pass the money range
    LedgerRowKind kind = LedgerRowKind::Debit;
};

// The last build in the order the ledger is shown: client name, code, the carry-forward row first,
// then date and insertion order.
Outcome<std::vector<LedgerRow>> LoadLedger(sql::Database& report);

// Empties 매입대출금.
VoidOutcome ClearLedger(sql::Database& report);

}  // namespace pel::statements
