#include "purchase/PurchaseDb.h"

#include "products/ProductStock.h"
#include "suppliers/SupplierRecord.h"

namespace pel::purchase {

DoneResult MovePayable(sql::Database& db, const QString& supplierCode, Currency add, Currency less) {
    const suppliers::DoneResult r = suppliers::Supplier::UpdateBalance(db, supplierCode, add, less);
    if (r.ok()) return Done{};
    if (r.failed()) return r.failure();
    if (r.refusal().reason == suppliers::Refusal::NoCode) return Refused{Refusal::NoSupplierCode};
    if (r.refusal().reason == suppliers::Refusal::OutOfRange) return Refused{Refusal::PayableOutOfRange, supplierCode};
    return Refused{Refusal::SupplierGone, supplierCode};
}

DoneResult MoveStock(sql::Database& db, const QString& productCode, Decimal4 change) {
    const products::DoneResult r = UpdateProductQnt(db, productCode, change);
    if (r.ok()) return Done{};
    if (r.failed()) return StockMoveFailure(r);
    switch (r.refusal().reason) {
    case products::Refusal::NoCode: return Refused{Refusal::NoProductCode};
    case products::Refusal::ProductGone: return Refused{Refusal::ProductGone, productCode};
    default: return Refused{Refusal::BadFigure, productCode};
    }
}

namespace {

// The record stored under picked's code, read by read, still named as picked.
template <class Read>
DoneResult checkPicked(const Picked& picked, Read read, Refusal noCode, Refusal gone, Refusal changed,
                       const QString& firstLine) {
    if (picked.code.isEmpty()) return Refused{noCode};
    const auto stored = read(picked.code);
    if (!stored) {
        DbFailure f = stored.failure();
        return f.asErrorBox(firstLine);
    }
    if (!stored->has_value()) return Refused{gone, picked.code};
    if (!picked.standsAs((*stored)->name)) return Refused{changed, picked.code};
    return Done{};
}

}  // namespace

DoneResult CheckPickedSupplier(sql::Database& db, const Picked& supplier, const QString& firstLine) {
    return checkPicked(
        supplier, [&db](const QString& code) { return ReadSupplierBalance(db, code); }, Refusal::NoSupplierCode,
        Refusal::SupplierGone, Refusal::SupplierChanged, firstLine);
}

DoneResult CheckPickedProduct(sql::Database& db, const Picked& product, const QString& firstLine) {
    return checkPicked(
        product, [&db](const QString& code) { return ReadProductFacts(db, code); }, Refusal::NoProductCode,
        Refusal::ProductGone, Refusal::ProductChanged, firstLine);
}

DbFailure errorBoxFailure(const sql::Database& db, const QString& firstLine) {
    DbFailure f = DbFailure::fromDatabase(db);
    f.asErrorBox(firstLine);
    return f;
}

Outcome<std::optional<SupplierBalance>> ReadSupplierBalance(sql::Database& db, const QString& code) {
    suppliers::Supplier supplier(db);
    supplier.setCode(code);
    const Outcome<bool> found = supplier.Find();
    if (!found.ok()) return found.failure();
    if (!found.value()) return std::optional<SupplierBalance>();
    return std::optional<SupplierBalance>(SupplierBalance{supplier.fields.name, supplier.nowBalance()});
}

}  // namespace pel::purchase
