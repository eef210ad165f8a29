// The buttons of the product register window: a new product, saved, changed or deleted, and the
// display order started again.
#include <QLineEdit>
#include <QPushButton>

#include "common/AppState.h"
#include "common/FormHelpers.h"
#include "common/GridHelpers.h"
#include "common/Messages.h"
#include "common/TextHelpers.h"
#include "platform/Spread.h"
#include "products/ProductMessages.h"
#include "products/ProductRegister.h"
#include "products/ProductRegisterParts.h"
#include "products/ProductRegisterWindow.h"

namespace pel {

using namespace products;
using namespace product_register;

void ProductRegisterWindow::btnNew_Click() {
    if (!classChosen()) return;
    ClearProductBoxes();
    txtCode->clear();
    m_state = StateNew;
    btnSave->setEnabled(true);
    btnModify->setEnabled(false);
    btnDelete->setEnabled(false);
    txtinput[BoxBarcode]->setFocus();
    const Outcome<long> proposal = ProposeSortOrd(m_db);
    if (ShowResult(ProductAction::SaveProduct, proposal)) txtinput[BoxSort]->setText(QString::number(*proposal));
}

void ProductRegisterWindow::btnSave_Click() {
    if (!checkName()) return;
    if (txtinput[BoxBarcode]->text().isEmpty()) {
        MsgWarn(QStringLiteral("바코드를 입력하여 주십시요."), QStringLiteral("상품저장 오류"));
        txtinput[BoxBarcode]->setFocus();
        return;
    }
    if (!classChosen()) return;
    // The class as the grid lists it: its code may name another class by the time this is stored.
    const Picked listedClass{activeClassCode(), activeClassName()};
    // 저장 checks the barcode whenever none has been checked yet.
    const std::optional<ProductFields> f = checkedFields(true);
    if (!f) return;
    const Result<QString> saved = InsertProduct(m_db, *f, listedClass, m_barcode);
    if (!ShowResult(ProductAction::SaveProduct, saved)) {
        // Another station deleted the class, or gave its code to another: the class list is read
        // again, as stored.
        if (saved.refused() &&
            (saved.refusal().reason == Refusal::ClassGone || saved.refusal().reason == Refusal::Changed))
            InitForm();
        return;
    }
    LoadProductList(listedClass.code);
    ShowFloatMsg(QStringLiteral("상품을 저장하였습니다."), 500, 1, 0xFFFF00);
    txtCode->clear();
    btnNew_Click();
}

void ProductRegisterWindow::btnModify_Click() {
    // The product loaded in the boxes, never whatever row the list cursor is on; only a product
    // read as shown can be changed: one whose read failed names nothing to check it against.
    if (txtCode->text().isEmpty() || !m_loaded) return;
    if (!checkName()) return;
    const std::optional<ProductFields> f = checkedFields(false);
    if (!f) return;
    const Result<Modified> out = ModifyProduct(m_db, *m_loaded, *f, m_barcode);
    if (!ShowResult(ProductAction::ModifyProduct, out)) {
        // The product loaded is gone from under its code, or changed: the list is read again.
        if (out.refused() &&
            (out.refusal().reason == Refusal::ProductGone || out.refusal().reason == Refusal::Changed))
            productGoneElsewhere();
        return;
    }
    // The product as now stored is what the next 수정 checks, and its display order what the box
    // shows (the one stored stays unless the box changed it).
    m_loaded = out->stored;
    txtinput[BoxSort]->setText(QString::number(m_loaded->f.sortOrd));
    if (const int row = listRowOf(m_loaded->code)) {
        const int dp = appState().gDecimalPlaces;
        grdList->SetText(lName, row, txtinput[BoxName]->text());
        grdList->SetText(lNorm, row, txtinput[BoxNorm]->text());
        grdList->SetText(lBuy, row, MoneyText(f->buyPrice, dp, false));
        grdList->SetText(lSale, row, MoneyText(f->salePrice, dp, false));
        grdList->SetText(lFair, row, Spread::FormatNumber(f->fairStock, dp, false));
        grdList->SetText(lBase, row, Spread::FormatNumber(f->baseStock, dp, false));
        grdList->SetText(lStock, row, Spread::FormatNumber(m_loaded->nowStock, dp, false));
        FitFigureColumns(*grdList, {lBuy, lSale, lStock});
    }
    ShowFloatMsg(QStringLiteral("상품정보를 수정하였습니다."), 500, 1, 0xFFFF00);
}

void ProductRegisterWindow::btnDelete_Click() {
    const QString code = txtCode->text();
    // Only a product read as shown can go: one whose read failed names nothing to check it against.
    if (code.isEmpty() || !m_loaded) return;
    const int row = listRowOf(code);
    const std::optional<DoneResult> r = DeleteMarkedRow(
        *grdList, 1, row, true,
        QStringLiteral("선택하신 상품을 삭제하시면 상품에 관계된 \r\n모든 사항을 삭제합니다.\r\n\r\n삭제하시겠습니까?"),
        QStringLiteral("상품 삭제"), [&] { return DeleteProduct(m_db, *m_loaded); });
    if (!r) return;
    if (!ShowResult(ProductAction::DeleteProduct, *r)) {
        if (r->refused() &&
            (r->refusal().reason == Refusal::ProductGone || r->refusal().reason == Refusal::Changed)) {
            // Another station deleted it, or changed it, or gave its code to another product: the
            // list is read again, as stored.
            LoadProductList(activeClassCode());
            forgetProduct();
        }
        return;
    }
    if (row) SpreadDeleteRows(*grdList, row, 1);
    forgetProduct();
    ShowFloatMsg(QStringLiteral("상품을 삭제하였습니다."), 500, 1, 0xFFFF00);
    m_productCount = std::max(0, m_productCount - 1);
    ShowProductCount();
    grdList->setFocus();
}

void ProductRegisterWindow::btnSortInit_Click() {
    if (MsgYesNo(QStringLiteral("모든상품의 정렬순서를 초기화 하시겠습니까?"), QString(), false) != vbYes) return;
    const Outcome<int> n = ResetSortOrd(m_db);
    if (!ShowResult(ProductAction::ResetOrder, n)) return;
    MsgInfo(QStringLiteral("정렬순서를 초기화 하였습니다.(변경된 자료수:%1건)").arg(*n), QString());
}

}  // namespace pel
