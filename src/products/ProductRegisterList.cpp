// The product list of the product register window, and the search that finds a product in it by
// name.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/AppState.h"
#include "common/FormHelpers.h"
#include "common/GridHelpers.h"
#include "common/ListWindow.h"
#include "common/LookupDriver.h"
#include "common/TextHelpers.h"
#include "platform/Spread.h"
#include "products/ProductMessages.h"
#include "products/ProductRegister.h"
#include "products/ProductRegisterParts.h"
#include "products/ProductRegisterWindow.h"

namespace pel {

using namespace products;
using namespace product_register;

// Columns given width 0 (적정보유량, 기초재고, 코드) are still filled by LoadProductList. The code column is
// what listRowOf and onListClick read. Figure columns show appState().gDecimalPlaces decimals.
void ProductRegisterWindow::InitProductGrid() {
    CommonSpreadDesign(*grdList, {.listMode = true, .clearRows = true, .rowMode = true, .oddEven = true});
    SetListColumns(*grdList, {"상품명", "규 격", "매입가", "판매가", "적정보유량", "기초재고", "코드", "재고량", "비고"},
                   {17.25, 11.12, 9, 9.37, 0, 0, 0, 7.0, 12.5});
    StretchColumn(*grdList, 9);
    for (int c : {lBuy, lSale, lBase, lStock}) SpreadDecimalCol(*grdList, c, appState().gDecimalPlaces, false);
}

void ProductRegisterWindow::connectProductList() {
    connect(grdList, &Spread::click, this, &ProductRegisterWindow::onListClick);
    // This runs on key release, after the grid has moved, so Up and Down load the new active row
    // just as a click would.
    connect(grdList, &Spread::keyUp, this, [this](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Up || key == Qt::Key_Down) onListClick(grdList->ActiveCol(), grdList->ActiveRow());
    });
    connect(grdList, &Spread::keyDown, this, [this](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F4) {
            // Setting the key to 0 keeps the grid from also handling F4.
            key = 0;
            btnDelete_Click();
        }
    });
}

// The list is emptied first, so an empty classCode or a failed read leaves it empty with a count
// of 0. m_listedClass records whose products are listed, and listedClass compares against it
// before it collects the rows. The count label is refreshed on every path.
void ProductRegisterWindow::LoadProductList(const QString& classCode) {
    const BusyCursor busy;
    grdList->setMaxRows(0);
    m_productCount = 0;
    m_listedClass = classCode;
    if (!classCode.isEmpty()) {
        const auto rows = LoadProductRows(m_db, classCode);
        if (ShowResult(ProductAction::ModifyProduct, rows)) {
            const int dp = appState().gDecimalPlaces;
            FillListRows(*grdList, *rows, [&](int r, const products::ProductRow& p) {
                SetRowTexts(*grdList, r, lName,
                            {p.name, p.norm, MoneyText(p.buyPrice, dp, false), MoneyText(p.salePrice, dp, false),
                             Spread::FormatNumber(p.fairStock, dp, false),
                             Spread::FormatNumber(p.baseStock, dp, false), p.code,
                             Spread::FormatNumber(p.nowStock, dp, false), p.bigo});
            });
            m_productCount = static_cast<int>(rows->size());
            FitFigureColumns(*grdList, {lBuy, lSale, lStock});
        }
    }
    ShowProductCount();
}

void ProductRegisterWindow::ShowProductCount() {
    const Outcome<int> total = CountProducts(m_db);
    if (!ShowResult(ProductAction::ModifyProduct, total)) return;
    // For example, 3 listed of 120 gives "등록수:    3/  120". When the count cannot be read, the
    // label keeps its old text.
    lblRecCnt->setText(QStringLiteral("등록수:%1/%2").arg(m_productCount, 5).arg(*total, 5));
}

// Rows start at 1, so 0 means the code is not listed. An empty code returns 0 without a scan.
int ProductRegisterWindow::listRowOf(const QString& code) const {
    if (code.isEmpty()) return 0;
    for (int r = 1; r <= grdList->MaxRows(); ++r)
        if (grdList->GetText(lCode, r) == code) return r;
    return 0;
}

void ProductRegisterWindow::onListClick(int, int row) {
    if (row < 1) return;
    const QString code = GetCellText(*grdList, lCode, row);
    // A row with a code loads that product. A blank row starts a new product with the boxes
    // forgotten. In both cases save and modify start disabled.
    if (!code.isEmpty()) {
        loadProduct(code, GetCellText(*grdList, lName, row));
    } else {
        m_state = StateNew;
        forgetProduct();
    }
    btnSave->setEnabled(false);
    btnModify->setEnabled(false);
}

void ProductRegisterWindow::loadProduct(const QString& code, const std::optional<QString>& listedName) {
    // The state and code are set before ShowProduct, and delete is enabled only when ShowProduct
    // succeeds.
    m_state = StateLoaded;
    txtCode->setText(code);
    if (!ShowProduct(code, listedName)) return;
    btnDelete->setEnabled(true);
}

void ProductRegisterWindow::productGoneElsewhere() {
    LoadProductList(activeClassCode());
    forgetProduct();
    m_state = StateNew;
    btnSave->setEnabled(false);
    btnModify->setEnabled(false);
}

void ProductRegisterWindow::leaveSearchMode() {
    m_search = false;
    txtinput[BoxName]->clear();
    setPrompt(txtinput[BoxName]->hasFocus() ? QString::fromUtf8(kPrompts[BoxName]) : QString());
}

void ProductRegisterWindow::searchByName() {
    QString text = TrimBlanks(txtinput[BoxName]->text());
    QString code;
    // One match is taken at once, several are offered in the product search window.
    if (!SearchProduct(text, false, &code, TypedText::SearchAsTyped) || code.isEmpty()) return;
    m_search = false;
    showFoundProduct(code);
}

// The row of the class grid that lists the product's stored class; 0 when none does or the read fails.
int ProductRegisterWindow::storedClassRowOf(const QString& code) const {
    const auto product = ReadProduct(m_db, code);
    if (!product.ok() || !*product) return 0;
    for (int r = 1; r <= m_classCount; ++r)
        if (GetCellText(*grdClassList, 1, r).compare((*product)->classCode, Qt::CaseInsensitive) == 0) return r;
    return 0;
}

// Chooses the class as a click would, then the product's row of its list; false when the list
// does not hold the product.
bool ProductRegisterWindow::chooseFoundIn(int classRow, const QString& code) {
    // onClassClick returns early while a class is being added, so that flag is cleared first.
    m_addingClass = false;
    grdClassList->SetActiveCell(2, classRow);
    onClassClick(2, classRow);
    const int at = listRowOf(code);
    if (!at) return false;
    grdList->SetActiveCell(1, at);
    onListClick(1, at);
    grdList->setFocus();
    return true;
}

void ProductRegisterWindow::showFoundProduct(const QString& code) {
    // The product's stored class is tried first. If that fails, each listed class's products are
    // loaded in turn until one holds the code. This leaves that class chosen as a click would.
    if (const int r = storedClassRowOf(code); r && chooseFoundIn(r, code)) return;
    // Its class was not found listed: each listed class is looked through.
    for (int r = 1; r <= m_classCount; ++r) {
        LoadProductList(GetCellText(*grdClassList, 1, r));
        if (listRowOf(code) && chooseFoundIn(r, code)) return;
    }
    // A product no listed class holds: shown in the boxes alone.
    LoadProductList(activeClassCode());
    loadProduct(code);
}

// Escape leaves this mode through leaveSearchMode, and searchByName runs on the name box.
void ProductRegisterWindow::enterSearchMode() {
    m_search = true;
    ClearProductBoxes();
    txtinput[BoxName]->setFocus();
    btnSave->setEnabled(false);
    btnModify->setEnabled(false);
    btnDelete->setEnabled(false);
}

}  // namespace pel
