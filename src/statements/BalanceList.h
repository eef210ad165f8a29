#pragma once
// The balance lists: per client the balance carried into a period, the period's debits, its
// credits with their discounts and the balance at its end, built into the work table 고객별미수금
// of the report scratch database. Customers read the credit database, suppliers the main one.
#include <vector>

#include <QString>

#include "db/Currency.h"
#include "db/Outcome.h"
#include "db/Sql.h"
#include "statements/StatementsDb.h"

namespace pel::statements {

// Empties 고객별미수금 and fills one row per client (only the client with code clientCode when
// that is not empty) for from..to ("YYYY-MM-DD", both included). Empty amounts count as 0; every
// stored amount is read as its column holds it and summed exactly (StatementsDb.h). The book is
// read and the table written in one transaction on the scratch database.
VoidOutcome CreateBalanceList(sql::Database& book, sql::Database& report, Side side, const QString& from,
                              const QString& to, const QString& clientCode, const QString& formName);

struct BalanceRow {
    QString code, name, phone;
    CurrencyTotal carry, debits, credits, balance;  // sums, which may pass the money range
};

// The last build by client name and code; without the zero balances unless zeroToo.
Outcome<std::vector<BalanceRow>> LoadBalanceList(sql::Database& report, bool zeroToo);

// Whether a figure of rows, or the total of a column of them, lies past the money range: the
// list shows it whole and says so.
bool PastRange(const std::vector<BalanceRow>& rows);

// Empties 고객별미수금.
VoidOutcome ClearBalanceList(sql::Database& report);

}  // namespace pel::statements
