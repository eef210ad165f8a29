#pragma once
// The one place that turns what a product data function gave back into the box the user sees.
// Call it after the transaction that refused or failed has ended.
#include "db/Outcome.h"
#include "products/ProductsDb.h"

namespace pel::products {

// The user action a result belongs to: it decides the box's words and the procedure named in a
// failure box.
enum class ProductAction {
    SaveProduct,      // 저장 of the product register
    ModifyProduct,    // 수정
    DeleteProduct,    // 삭제 of a product
    AddClass,         // a new class typed into the class grid
    RenameClass,      // a class given a new name
    DeleteClass,      // 삭제 of a class
    ResetOrder,       // 정렬초기화
    MoveStock,        // UpdateProductQnt from an order, settlement or purchase
    CorrectStock,     // a counted quantity of the stock correction
    BuildStockReport,  // the period stock report
    LoadProduct        // a product of the register's list read into its boxes
};

// The box for a refusal.
void ShowRefusal(ProductAction action, const Refused& r);
// The box for a failure: a failed read in the open-failure box with its statement; a failed write
// in the box its action names (the procedure box ending with the action's procedure, or its error box).
void ShowFailure(ProductAction action, const DbFailure& f);

// Nothing for a value; otherwise the refusal's or the failure's box. True for a value.
template <class T>
bool ShowResult(ProductAction action, const Result<T>& r) {
    if (r.ok()) return true;
    if (r.refused())
        ShowRefusal(action, r.refusal());
    else
        ShowFailure(action, r.failure());
    return false;
}
template <class T>
bool ShowResult(ProductAction action, const Outcome<T>& r) {
    if (r.ok()) return true;
    ShowFailure(action, r.failure());
    return false;
}

// A field of the product and class tables as the screens name it ("Product.PName" -> "상품명").
QString FieldCaption(const QString& tableDotColumn);

}  // namespace pel::products
