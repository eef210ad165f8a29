#pragma once
// The credit side of closing a sale on credit: the booking the payment screen's close-sale
// transaction runs (payment/CounterSeams.h SetCreditBooker).
#include <QDateTime>

#include "payment/CounterSeams.h"

namespace pel::credit {

// Books p as a credit row of today (of at) inside the caller's transaction and raises the
// receivable of p.client, the customer as picked; a refusal (the customer deleted meanwhile or
// another now under its code, a text too long) comes back as a warning-box failure naming it, so
// the sale is not closed.
VoidOutcome BookPendingCredit(sql::Database& db, const payment::PendingCredit& p, const QDateTime& at);

// BookPendingCredit in a transaction of its own, dated now (the credit dialog opened outside the
// payment screen): a customer picked there and since deleted, whose code now names another, is
// refused with nothing stored.
VoidOutcome AddPendingCredit(sql::Database& db, const payment::PendingCredit& p);

}  // namespace pel::credit
