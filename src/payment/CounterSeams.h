#pragma once
// Where closing a sale meets the printers and the credit book. Each side is plugged in by the
// screens' registration, so the payment code needs neither the printing nor the credit code to
// build, and tests plug in their own.
//
// The order a sale is closed in: the receipt's lines are read inside the sale's transaction (the
// order lines are deleted by it), the credit part is booked inside the same transaction, and the
// receipt is printed only after the commit, so a printer failure never reopens or doubles a sale.
#include <functional>
#include <optional>
#include <vector>

#include <QDateTime>
#include <QString>

#include "db/Currency.h"
#include "db/Outcome.h"
#include "db/Picked.h"

class QWidget;

namespace pel::sql {
class Database;
}

namespace pel::payment {

// One printed line of a receipt: a product's priced order lines summed.
struct ReceiptLine {
    long productCode = 0;
    QString productName;  // empty when the product no longer exists
    double quantity = 0;
    Currency amount;
};

// What the receipt needs once the table's lines are gone.
struct ReceiptJob {
    long tableNo = 0;
    QDateTime printedAt;
    std::vector<ReceiptLine> lines;  // ordered by name, then code
};

// Prints a receipt with the shop record of db, the connection the sale was closed on; returns an
// empty text when it printed, else the Korean message to show.
using ReceiptPrinter = std::function<QString(sql::Database& db, const ReceiptJob&)>;
void SetReceiptPrinter(ReceiptPrinter printer);  // an empty function: no receipt printer
const ReceiptPrinter& receiptPrinter();

// Opens the cash drawer; returns an empty text when it opened, else the message to show.
using DrawerOpener = std::function<QString()>;
void SetDrawerOpener(DrawerOpener opener);
const DrawerOpener& drawerOpener();

// A credit the customer takes for (part of) the sale, booked when the sale closes.
struct PendingCredit {
    // The customer as the credit dialog picked it: the booking takes the code only while it still
    // names that customer (a code of one deleted unused is given to the next one registered).
    Picked client;
    Currency amount;
    QString detail;  // "[NN]HH:MM, name x qty, ..."
    QString memo;
};

// Books a credit inside the caller's open transaction. The database is the main one with the credit
// database attached, so the credit tables are named without a schema. No transaction of its own.
using CreditBooker = std::function<VoidOutcome(sql::Database&, const PendingCredit&, const QDateTime& at)>;
void SetCreditBooker(CreditBooker booker);
const CreditBooker& creditBooker();

// The credit dialog, opened over the payment screen on the screen's credit database with what is
// left to pay and the detail text; nothing when the user closed it without a customer and an amount.
using CreditDialog = std::function<std::optional<PendingCredit>(QWidget* paymentScreen, sql::Database& credit,
                                                                Currency remaining, const QString& detail)>;
void SetCreditDialog(CreditDialog dialog);  // an empty function: the credit button stays disabled
const CreditDialog& creditDialog();

// A credit part above what remains to pay, remaining as shown ("#,##0"): the credit dialog's
// refusal, and the payment screen's when the due drops below a credit part taken before.
QString CreditOverDueText(const QString& remaining);

}  // namespace pel::payment
