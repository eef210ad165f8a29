#pragma once
// The one place that turns what a purchase or payment data function gave back into the box the
// user sees. Call it after the transaction that refused or failed has ended.
#include "common/DbMessages.h"
#include "purchase/PurchaseDb.h"

namespace pel::purchase {

// The user action a result belongs to: it decides the words of a missing-key box.
enum class PurchaseAction { SavePayment, DeletePayment, FindPayment, AddPurchase, EditPurchase, DeletePurchase, Read };

void ShowRefusal(PurchaseAction action, const Refused& r);

// Whether a refusal says that the payment or line a list showed is no longer stored as shown
// (deleted, changed, or another under its key): the list is then read again.
inline bool ListedRowGone(Refusal why) {
    return why == Refusal::RowChanged || why == Refusal::PaymentGone || why == Refusal::PurchaseGone;
}

// Nothing for a value; otherwise the refusal's or the failure's box. True for a value.
template <class T>
bool ShowResult(PurchaseAction action, const Result<T>& r) {
    if (r.ok()) return true;
    if (r.refused())
        ShowRefusal(action, r.refusal());
    else
        ShowDbFailure(r.failure());
    return false;
}
template <class T>
bool ShowResult(PurchaseAction, const Outcome<T>& r) {
    if (r.ok()) return true;
    ShowDbFailure(r.failure());
    return false;
}

}  // namespace pel::purchase
