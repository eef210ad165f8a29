#pragma once
// A supplier or product as a window listing it at this moment would pass it to a write: its code
// and the name stored under it now ("" when nobody holds the code), or a supplier's row as a list
// reads it. For tests that book on or delete records they have just stored; a test of a record
// replaced meanwhile takes it before the replacement.
#include <QString>

#include "db/Picked.h"
#include "db/Sql.h"
#include "products/ProductStock.h"
#include "purchase/PurchaseDb.h"
#include "suppliers/SupplierList.h"

namespace pel::test {

inline Picked SupplierNow(sql::Database& db, const QString& code) {
    const auto s = purchase::ReadSupplierBalance(db, code);
    return {code, s.ok() && s->has_value() ? (*s)->name : QString()};
}

inline Picked ProductNow(sql::Database& db, const QString& code) {
    const auto p = ReadProductFacts(db, code);
    return {code, p.ok() && p->has_value() ? (*p)->name : QString()};
}

inline suppliers::SupplierRow SupplierRowNow(sql::Database& db, const QString& code) {
    const auto r = suppliers::ReadSupplierRow(db, code);
    if (r.ok() && r->has_value()) return **r;
    suppliers::SupplierRow none;
    none.code = code;
    return none;
}

}  // namespace pel::test
