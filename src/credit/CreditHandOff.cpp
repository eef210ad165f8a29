#include "credit/CreditHandOff.h"

#include "credit/CreditBook.h"
#include "credit/CreditMessages.h"

namespace pel::credit {

VoidOutcome BookPendingCredit(sql::Database& db, const payment::PendingCredit& p, const QDateTime& at) {
    CreditRecord rec;
    rec.creditDate = at.date().toString(QStringLiteral("yyyy-MM-dd"));
    rec.clientCode = p.clientCode;
    rec.detail = p.detail;
    rec.price = p.amount;
    rec.total = p.amount;
    rec.memo = p.memo;
    if (auto r = CheckCreditAmount(p.amount, std::nullopt)) {
        DbFailure f;
        f.box = DbFailure::Box::Warning;
        f.sentence = RefusalText(*r);
        return f;
    }
    const auto booked = BookCredit(db, rec, at);
    if (booked.ok()) return {};
    if (booked.failed()) return booked.failure();
    DbFailure f;
    f.box = DbFailure::Box::Warning;
    f.sentence = RefusalText(booked.refusal());
    return f;
}

}  // namespace pel::credit
