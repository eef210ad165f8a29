/*
 * Shows the stock corrections of a date range, optionally narrowed to one product typed into a
 * code box, with a total row that sums the quantities. The constructor adds the product caption
 * and box to the search row and sets the sheet up once. Each view click first checks the box.
 * RefreshSheet then reads the rows through LoadEditStockHistory and fills, totals and fits the
 * sheet.
 */
#include "products/StockCorrectionHistoryWindow.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "common/AppState.h"
#include "common/DateWidgets.h"
#include "common/GridHelpers.h"
#include "db/DbHandles.h"
#include "platform/Spread.h"
#include "products/ProductMessages.h"
#include "common/CodeBox.h"
#include "common/LookupDriver.h"
#include "products/StockCorrection.h"

namespace pel {

namespace {
// Sheet columns start at 1, and this order matches the texts that SetRowTexts writes from
// cClassCode onward.
enum Col { cClassCode = 1, cCode, cDate, cClass, cName, cNorm, cQty };
}  // namespace

StockCorrectionHistoryWindow::StockCorrectionHistoryWindow(sql::Database& db, QWidget* parent)
    : ListWindow({.objectName = QString::fromLatin1(kFormName), .title = QStringLiteral("재고수정내역"),
                  .size = QSize(940, 613), .sortKey = QStringLiteral("재고수정내역SORTKEY"), .dateBar = true},
                 parent),
      m_db(db) {
    pnlTitle = MakeBoxCaption(QStringLiteral("상품"), pnlSearch);
    txtProduct = new CodeBox(pnlSearch);
    txtProduct->setPlaceholderText(QStringLiteral("전체 상품"));
    txtProduct->setFixedWidth(200);
    txtProduct->addNoValidate(btnClose);
    // The typed text is resolved to a product code through SearchProduct; that code is what
    // narrows RefreshSheet's query.
    txtProduct->setResolver(
        [](QString& text, QString* code) { return SearchProduct(text, false, code, TypedText::SearchAsTyped); });
    searchRow()->addWidget(pnlTitle);
    searchRow()->addWidget(txtProduct);
    searchRow()->addSpacing(12);
    InitSheet();
}

void StockCorrectionHistoryWindow::viewClicked() {
    // The list is read only when checkPendingLeave returns true, so it is never read while the
    // product text is still unresolved.
    if (txtProduct->checkPendingLeave()) RefreshSheet();
}

void StockCorrectionHistoryWindow::InitSheet() {
    CommonSpreadDesign(*spList, {.listMode = true, .clearRows = true, .rowMode = true, .oddEven = true});
    SetListColumns(*spList, {"분류코드", "상품코드", "수정일자", "대분류명", "상품명", "규격", "수정량"},
                   {0, 0, 13.75, 18.75, 29.62, 27.62, 11.75});
    SpreadDecimalCol(*spList, cQty, appState().gDecimalPlaces, false);
    spList->setCol(cDate);
    // Dates merge in Always mode and the class and product names in Restricted mode, so each day
    // reads as one block.
    spList->setColMerge(SpreadMerge::Always);
    for (int c : {cClass, cName}) {
        spList->setCol(c);
        spList->setColMerge(SpreadMerge::Restricted);
    }
}

void StockCorrectionHistoryWindow::RefreshSheet() {
    // The rows are cleared first, so a failed read reported by ShowResult leaves an empty sheet
    // rather than the previous list.
    spList->setMaxRows(0);
    // An unresolved text holds no code: every product is listed.
    const auto rows = products::LoadEditStockHistory(m_db, dateBar->text(0), dateBar->text(1), txtProduct->code(),
                                                     sortIndex());
    if (!products::ShowResult(products::ProductAction::CorrectStock, rows)) return;
    const int dp = appState().gDecimalPlaces;
    // Redraw stays off while the rows and the total are added, and is turned on only after the sum
    // formula is set.
    spList->setReDraw(false);
    FillListRows(*spList, *rows, [&](int r, const products::EditHistoryRow& h) {
        SetRowTexts(*spList, r, cClassCode,
                    {h.classCode, h.pcode, h.date, h.className, h.name, h.norm,
                     Spread::FormatNumber(h.quantity, dp, false)});
    });
    // The total row follows the data rows, so MaxRows() > 1 below means at least one correction is
    // listed besides the total.
    AddTotalRow(*spList, cDate, true);
    SetSumFormula(*spList, cQty);
    spList->setReDraw(true);
    FitFigureColumns(*spList, {cQty});  // the quantities and their total whole, never "#"
    if (spList->MaxRows() > 1 && isVisible()) spList->setFocus();
}

}  // namespace pel
