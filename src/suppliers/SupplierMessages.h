#pragma once
// The one place that turns what the supplier record gave back into the box the user sees. Call it
// after the transaction that refused or failed has ended.
#include "suppliers/SupplierRecord.h"

namespace pel::suppliers {

// The user action a result belongs to: it decides the box's words.
enum class SupplierAction {
    Save,          // 저장 of the supplier dialog
    Delete,        // 삭제 of a supplier
    MoveBalance,   // a payable moved by a purchase line or a payment
    Read,          // a supplier or the list read
};

// Nothing for a value; otherwise the refusal's or the failure's box. True for a value.
void ShowRefusal(SupplierAction action, const Refused& r);
template <class T>
bool ShowResult(SupplierAction action, const Result<T>& r);
bool ShowFailure(const DbFailure& f);

template <class T>
bool ShowResult(SupplierAction action, const Result<T>& r) {
    if (r.ok()) return true;
    if (r.refused())
        ShowRefusal(action, r.refusal());
    else
        ShowFailure(r.failure());
    return false;
}

// The refusal of a change that would carry supplier code's payable past the money range.
QString PayableRangeText(const QString& code);

// A Trader column as the supplier dialog labels it ("C_Name" -> "상호명").
QString FieldCaption(const QString& column);

}  // namespace pel::suppliers
