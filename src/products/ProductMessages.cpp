/*
 * Turns the refusals and failures that the product data functions give back into the message boxes
 * the user sees. ShowRefusal picks each refusal's words, and often its caption, from the refusal
 * reason and the user action it belongs to. ShowFailure fills in the procedure or error box a
 * failed write has not named yet and passes the failure on to ShowDbFailure. FieldCaption maps a
 * table.column to the caption the screens use, for field-length and bad-value messages.
 */
#include "products/ProductMessages.h"

#include <QStringList>

#include "common/DbMessages.h"
#include "common/Messages.h"

namespace pel::products {

namespace {

// Open order lines and purchases together give the combined words; open lines alone give their
// own; in every other case, including a holder with neither flag, the purchase words are returned.
QString holderReason(const Holder& h) {
    if (h.openLines && h.purchases) return QStringLiteral("계산하지 않은 테이블의 주문과 매입 내역");
    if (h.openLines) return QStringLiteral("계산하지 않은 테이블의 주문");
    return QStringLiteral("매입 내역");
}

// The caption of the register's warnings for an action.
QString registerCaption(ProductAction a) {
    // Adding and renaming a class share one caption; actions not listed here get an empty caption.
    switch (a) {
    case ProductAction::SaveProduct: return QStringLiteral("상품저장 오류");
    case ProductAction::ModifyProduct: return QStringLiteral("상품수정 오류");
    case ProductAction::DeleteProduct: return QStringLiteral("상품 삭제");
    case ProductAction::DeleteClass: return QStringLiteral("대분류 삭제");
    case ProductAction::AddClass:
    case ProductAction::RenameClass: return QStringLiteral("대분류명 변경");
    default: return QString();
    }
}

// The procedure named at the end of a failure's procedure box; every enumerator has one.
QString procedureOf(ProductAction a) {
    switch (a) {
    case ProductAction::SaveProduct: return QStringLiteral("btnSave_Click of Form FrmProduct");
    case ProductAction::ModifyProduct: return QStringLiteral("btnModify_Click of Form FrmProduct");
    case ProductAction::DeleteProduct: return QStringLiteral("btnDelete_Click of Form FrmProduct");
    case ProductAction::AddClass: return QStringLiteral("InsertClass of Form FrmProduct");
    case ProductAction::RenameClass: return QStringLiteral("grdClassList_EditMode of Form FrmProduct");
    case ProductAction::DeleteClass: return QStringLiteral("btnDel_Click of Form FrmProduct");
    case ProductAction::ResetOrder: return QStringLiteral("btnSortInit_Click of Form FrmProduct");
    case ProductAction::MoveStock: return QStringLiteral("UpdateProductQnt of Module ModModule");
    case ProductAction::CorrectStock: return QStringLiteral("spList_EditMode of Form FrmEditStock");
    case ProductAction::BuildStockReport: return QStringLiteral("CreateReport of Form FrmListStock");
    case ProductAction::LoadProduct: return QStringLiteral("ShowProduct of Form FrmProduct");
    }
    // Reached only for a value outside the enumerators.
    return {};
}

}  // namespace

QString FieldCaption(const QString& tableDotColumn) {
    // Pairs of table.column and screen caption, searched in order; the first match wins.
    static const std::pair<const char*, const char*> kNames[] = {
        {"Product.Code", "상품코드"},   {"Product.PName", "상품명"},     {"Product.PNorm", "규격"},
        {"Product.PTax", "부가세"},     {"Product.PPices", "내품수량"},  {"Product.BuyPrice", "매입가"},
        {"Product.SalePrice", "판매가"}, {"Product.BaseStock", "기초재고"}, {"Product.FairStock", "적정보유량"},
        {"Product.Bigo", "비고"},       {"Product.Unit", "단위"},        {"Product.ClassCode", "대분류"},
        {"Product.NowStock", "현재고"}, {"Product.NonStock", "비재고"},  {"Product.SortOrd", "정렬순서"},
        {"PClass.Code", "대분류코드"},  {"PClass.ClassName", "대분류명"}, {"BarCode.Code", "바코드"},
        {"BarCode.PCode", "상품코드"},
    };
    // Letter case is ignored, so "product.pname" finds the same caption as "Product.PName".
    for (const auto& [key, name] : kNames)
        if (tableDotColumn.compare(QLatin1String(key), Qt::CaseInsensitive) == 0) return QString::fromUtf8(name);
    // Any unlisted field shows its column part: "Buy.Qty" gives "Qty", and a text with no dot
    // gives an empty caption.
    return tableDotColumn.section(QLatin1Char('.'), 1);
}

void ShowRefusal(ProductAction a, const Refused& r) {
    const QString caption = registerCaption(a);
    switch (r.reason) {
    case Refusal::NoCode:
        // Stock correction speaks of an item code and everything else of a product code; neither
        // box has a caption.
        MsgWarn(a == ProductAction::CorrectStock ? QStringLiteral("품목코드 정의 오류입니다.")
                                                 : QStringLiteral("상품코드 정의 오류입니다."),
                QString());
        return;
    case Refusal::ProductGone:
        // A modify asks the user to reread the list and a delete says the list will be reread;
        // stock correction and every other action name the code in r.subject.
        switch (a) {
        case ProductAction::ModifyProduct:
            MsgWarn(QStringLiteral("수정할 상품을 찾을 수 없습니다. 목록을 다시 조회하세요."), caption);
            return;
        case ProductAction::DeleteProduct:
            MsgWarn(QStringLiteral("다른 곳에서 이미 삭제한 상품입니다. 목록을 다시 조회합니다."), caption);
            return;
        case ProductAction::CorrectStock:
            MsgWarn(QStringLiteral("품목코드[%1]에 해당하는 자료를 찾을 수 없습니다.").arg(r.subject), QString());
            return;
        default:
            MsgWarn(QStringLiteral("상품코드[%1]에 해당하는 자료를 찾을 수 없습니다.").arg(r.subject), QString());
            return;
        }
    case Refusal::BarcodeTaken:
        // Modify asks for a new barcode with no caption; any other action uses the barcode-input
        // caption.
        if (a == ProductAction::ModifyProduct)
            MsgInfo(QStringLiteral("존재하는 바코드입니다. 다시 입력하세요."), QString());
        else
            MsgInfo(QStringLiteral("존재하는 바코드입니다.  "), QStringLiteral("바코드입력오류"));
        return;
    case Refusal::StockUnreadable:
        MsgWarn(QStringLiteral("상품의 재고를 읽을 수 없어 수정하지 않았습니다."), caption);
        return;
    case Refusal::InUse: {
        if (a == ProductAction::DeleteClass) {
            QStringList shown;
            // At most the first ten holders are listed, each as name and reason; with 13 holders,
            // ten lines are shown and then "외 3개".
            for (size_t i = 0; i < r.holders.size() && i < 10; ++i)
                shown << QStringLiteral("%1 : %2").arg(r.holders[i].name, holderReason(r.holders[i]));
            if (r.holders.size() > 10) shown << QStringLiteral("외 %1개").arg(r.holders.size() - 10);
            MsgWarn(QStringLiteral("이 대분류의 다음 상품이 계산하지 않은 테이블의 주문이나 매입 내역에 있으므로 "
                                   "대분류를 삭제할 수 없습니다.\n\n%1")
                        .arg(shown.join(QLatin1Char('\n'))),
                    caption);
            return;
        }
        // Product deletes name the first holder; with no holders, r.subject is shown with both
        // flags false, which gives the purchase wording.
        const Holder h = r.holders.empty() ? Holder{r.subject, false, false} : r.holders.front();
        MsgWarn(QStringLiteral("[%1] 상품은 %2에 있으므로 삭제할 수 없습니다.").arg(h.name, holderReason(h)), caption);
        return;
    }
    case Refusal::ClassGone:
        // A failed rename gets the info box with no caption; any other action tells the user to
        // choose the class again.
        if (a == ProductAction::RenameClass)
            MsgInfo(QStringLiteral("대분류명을 변경하는 중 오류가 발생했습니다."), QString());
        else
            MsgWarn(QStringLiteral("선택한 대분류가 다른 곳에서 삭제되어 저장하지 않았습니다. 대분류를 다시 선택하세요."),
                    caption);
        return;
    case Refusal::ClassNameTaken: MsgInfo(QStringLiteral("이미 등록되어 있는 대분류명입니다."), QString()); return;
    case Refusal::BadFigure:
        MsgWarn(QStringLiteral("재고 수량이 계산할 수 있는 범위를 벗어나 저장하지 않았습니다."), caption);
        return;
    case Refusal::FieldRefused:
        // A positive limit is a length limit and is shown with the field's caption; zero means the
        // value itself was refused.
        if (r.limit > 0)
            MsgWarn(QStringLiteral("[%1]에는 %2자까지 입력할 수 있습니다.").arg(FieldCaption(r.subject)).arg(r.limit),
                    caption);
        else
            MsgWarn(QStringLiteral("[%1]에 저장할 수 없는 값입니다. 다시 입력하세요.").arg(FieldCaption(r.subject)),
                    caption);
        return;
    case Refusal::CodeTaken:
        // The caption is always the save-error one, whatever the action.
        MsgWarn(QStringLiteral("상품코드[%1]가 이미 있어 저장하지 않았습니다. 다시 저장하세요.").arg(r.subject),
                QStringLiteral("상품저장 오류"));
        return;
    case Refusal::Changed:
        MsgWarn(QStringLiteral("다른 곳에서 자료가 변경되었습니다. 자료를 다시 확인하세요."), caption);
        return;
    }
}

void ShowFailure(ProductAction a, const DbFailure& failure) {
    // Copied so the box and its fields can be filled in before it is shown.
    DbFailure f = failure;
    // Only a procedure box that names no procedure is completed here; a failure that already
    // carries a procedure, or any other box, is shown as it came.
    if (f.box == DbFailure::Box::Procedure && f.procedure.isEmpty()) {
        if (a == ProductAction::CorrectStock) {
            // Stock correction and class rename show a plain error box instead of the procedure
            // box.
            f.asErrorBox(QStringLiteral("자료를 수정하는 중 오류가 발생했습니다."));
        } else if (a == ProductAction::RenameClass) {
            // A refused rename (another station holding the lock among others) says why, as every
            // other failed write does.
            f.asErrorBox(QStringLiteral("대분류명을 변경하는 중 오류가 발생했습니다."));
        } else {
            // The text starts with ") in procedure " and is followed by the action's procedure
            // name from procedureOf.
            f.asProcedure(QStringLiteral(") in procedure ") + procedureOf(a));
        }
    }
    // A procedure box for a missing database is shown with error number 91 and the description set
    // here, in place of what the failure carried.
    if (f.box == DbFailure::Box::Procedure && f.kind == DbErrorKind::NoDatabase) {
        f.number = 91;
        f.description = QStringLiteral("Object variable or With block variable not set");
    }
    ShowDbFailure(f);
}

}  // namespace pel::products
