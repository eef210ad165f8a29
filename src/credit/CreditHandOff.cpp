/*
 * Books a credit sale handed over from the payment side. Refusals are turned into warning-box
 * failures, so callers see a single VoidOutcome. AddPendingCredit wraps the booking in a
 * transaction of its own.
 */
#include "credit/CreditHandOff.h"

#include "credit/CreditBook.h"
#include "credit/CreditMessages.h"
#include "platform/Services.h"

namespace pel::credit {

VoidOutcome BookPendingCredit(sql::Database& db, const payment::PendingCredit& p, const QDateTime& at) {
    CreditRecord rec;
    rec.creditDate = at.date().toString(QStringLiteral("yyyy-MM-dd"));
    rec.detail = p.detail;
    rec.price = p.amount;
    rec.total = p.amount;
    rec.memo = p.memo;
    // The amount is checked with no remaining limit, before any database work.
    if (auto r = CheckCreditAmount(p.amount, std::nullopt)) {
        DbFailure f;
        f.box = DbFailure::Box::Warning;
        f.sentence = RefusalText(*r);
        return f;
    }
    // Picked while the payment screen stayed open: the booking takes the code only while it still
    // names that customer.
    const auto booked = BookCredit(db, p.client, rec, at);
    // Database failures pass through unchanged; only refusals are reworded below.
    if (booked.ok()) return {};
    if (booked.failed()) return booked.failure();
    DbFailure f;
    f.box = DbFailure::Box::Warning;
    f.sentence = RefusalText(booked.refusal());
    return f;
}

VoidOutcome AddPendingCredit(sql::Database& db, const payment::PendingCredit& p) {
    sql::Transaction tx(db);
    if (!tx.active()) return creditFailure(db, kSaveFailed);
    // A refusal or failure returns before commit, so nothing is committed.
    if (auto booked = BookPendingCredit(db, p, clock().now()); !booked) return booked;
    if (!tx.commit()) return creditFailure(db, kSaveFailed);
    return {};
}

}  // namespace pel::credit
