#pragma once
// The one place that turns what a credit data function gave back into the box the user sees.
// Call it after the transaction that refused or failed has ended.
#include "credit/CreditDb.h"

namespace pel::credit {

// The sentence for a refusal (lines joined by "\r\n").
QString RefusalText(const Refused& r);
// The box for a refusal: an information box for a customer in use or a row stored past the
// money range (as the lists tell it), a warning otherwise.
void ShowRefusal(const Refused& r);
// The failure's box (common/DbMessages.h). Always false.
bool ShowFailure(const DbFailure& f);

// Whether a refusal says that the row a list showed is no longer stored as shown (deleted,
// changed, or another under its key): the list is then read again.
inline bool ListedRowGone(Refusal why) {
    return why == Refusal::RowChanged || why == Refusal::ReceiptGone || why == Refusal::CreditGone ||
           why == Refusal::ClientGone;
}

// Nothing for a value; otherwise the refusal's or the failure's box. True for a value.
template <class T>
bool ShowResult(const Result<T>& r) {
    if (r.ok()) return true;
    if (r.refused())
        ShowRefusal(r.refusal());
    else
        ShowFailure(r.failure());
    return false;
}
template <class T>
bool ShowResult(const Outcome<T>& r) {
    if (r.ok()) return true;
    ShowFailure(r.failure());
    return false;
}
}  // namespace pel::credit
