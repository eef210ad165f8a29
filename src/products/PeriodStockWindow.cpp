/*
 * Shows a period stock report in a grid: per product the opening, received, issued and corrected
 * quantities, the closing stock, its unit cost and value, with class subtotals and a grand total.
 * Pressing view first builds the report into the scratch database through CreateReport and, only
 * when that succeeds, RefreshSheet reads it back into the grid. The checkbox decides whether
 * non-stock products are read; its state is kept in the settings store and a change rereads the
 * current build without rebuilding it. The destructor clears the scratch report while that
 * database is open.
 */
#include "products/PeriodStockWindow.h"

#include "common/TextHelpers.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>

#include "common/AppState.h"
#include "common/DateWidgets.h"
#include "common/FormHelpers.h"
#include "common/GridHelpers.h"
#include "db/DbHandles.h"
#include "platform/SettingsStore.h"
#include "platform/Spread.h"
#include "products/ProductMessages.h"
#include "products/PeriodStock.h"
#include "products/StockCorrection.h"

namespace pel {

namespace {
// Settings key under which the checkbox state is stored as "1" or "0".
const QString kAllKey = QStringLiteral("재고현황_비재고포함");
// Grid column indices, starting at 1 with cClassCode; the captions and widths in InitSheet follow
// the same order, so a column added here must be added there at the same place.
enum Col {
    cClassCode = 1, cCode, cClass, cName, cNorm, cOpening, cIn, cOut, cEdit, cClosing, cCost, cValue, cNonStock };
// Fore color of the rows of non-stock products.
constexpr VbColor kNonStockFore = 0xFA5000;
// Back color of the current-stock column.
constexpr VbColor kClosingBack = 0xE0FFE0;
}  // namespace

PeriodStockWindow::PeriodStockWindow(sql::Database& db, sql::Database& report, QWidget* parent)
    : ListWindow({.objectName = QString::fromLatin1(kFormName), .title = QStringLiteral("기간 재고현황"),
                  .size = QSize(1000, 613), .sortKey = QStringLiteral("재고현황SORTKEY"), .dateBar = true},
                 parent),
      m_db(db),
      m_report(report) {
    chkALL = new QCheckBox(QStringLiteral("비재고 포함"), pnlSearch);
    searchRow()->addWidget(chkALL);
    searchRow()->addSpacing(12);
    // Any stored value but "0" checks the box, and a missing key falls back to "1", so the box
    // starts checked when nothing was saved.
    chkALL->setChecked(SettingsStore::get(appState().gAppTitle, kSectionEnv, kAllKey, QStringLiteral("1")) != "0");
    InitSheet();
    connect(chkALL, &QCheckBox::clicked, this, &PeriodStockWindow::onAll);
}

PeriodStockWindow::~PeriodStockWindow() {
    // The scratch report is cleared only while its database is open; a failed clear is shown in
    // the report-build box.
    if (m_report.isOpen())
        products::ShowResult(products::ProductAction::BuildStockReport, products::ClearStockReport(m_report));
}

void PeriodStockWindow::viewClicked() {
    // A failed build has already shown its box, and the grid keeps what it held.
    if (CreateReport()) RefreshSheet();
}

void PeriodStockWindow::InitSheet() {
    CommonSpreadDesign(*spList, {.listMode = true, .clearRows = true, .rowMode = true, .oddEven = true});
    SetListColumns(*spList,
                   {"분류코드", "상품코드", "대분류명", "상품명", "규격", "전일재고", "기간입고", "기간출고", "재고수정",
                    "현재고", "재고단가", "재고금액", "비재고"},
                   // Every column, the value last, within a 1024-pixel-wide screen.
                   {0, 0, 12, 20, 12, 9, 9, 9, 9, 9, 9, 12.12, 0});
    // Column 4 is cName, so the product name takes up the width the other columns leave.
    StretchColumn(*spList, 4);
    // cOpening through cCost are the five quantities and the unit cost, shown with the app's
    // decimal places; the value column alone is whole money.
    for (int c = cOpening; c <= cCost; ++c) SpreadDecimalCol(*spList, c, appState().gDecimalPlaces, false);
    SpreadIntegerCol(*spList, cValue);
    spList->setCol(cClass);
    // Equal class names in neighbouring rows are always merged; names are merged in the restricted
    // mode.
    spList->setColMerge(SpreadMerge::Always);
    spList->setCol(cName);
    spList->setColMerge(SpreadMerge::Restricted);
    spList->setCol(cClosing);
    // Row -1 makes the back color apply to the whole current-stock column rather than to one cell.
    spList->setRow(-1);
    spList->setBackColor(kClosingBack);
}

bool PeriodStockWindow::CreateReport() {
    return products::ShowResult(products::ProductAction::BuildStockReport,
                                products::CreateStockReport(m_db, m_report, dateBar->text(0), dateBar->text(1)));
}

void PeriodStockWindow::RefreshSheet() {
    const BusyCursor busy;
    // Rows are cleared before the read, so a failed read leaves an empty grid, never the previous
    // rows.
    spList->setMaxRows(0);
    // The checkbox decides whether non-stock products are read, and the list window's sort choice
    // gives the order.
    const auto rows = products::LoadStockReport(m_report, chkALL->isChecked(), sortIndex());
    if (!products::ShowResult(products::ProductAction::BuildStockReport, rows)) return;
    const int dp = appState().gDecimalPlaces;
    // Drawing stays off through the fill, the totals and the subtotals, and is turned back on once
    // the grid is complete.
    spList->setReDraw(false);
    FillListRows(*spList, *rows, [&](int r, const products::StockReportRow& x) {
        SetRowTexts(*spList, r, cClassCode,
                    {x.classCode, x.code, x.className, x.name, x.norm, Spread::FormatNumber(x.opening, dp, false),
                     Spread::FormatNumber(x.received, dp, false), Spread::FormatNumber(x.issued, dp, false),
                     Spread::FormatNumber(x.corrected, dp, false), Spread::FormatNumber(x.closing, dp, false),
                     MoneyText(x.unitCost, dp, false), MoneyText(x.value, 0, false),
                     x.nonStock ? QStringLiteral("1") : QStringLiteral("0")});
        if (x.nonStock) {
            // Column -1 with row r gives the whole row of a non-stock product its fore color.
            spList->setCol(-1);
            spList->setRow(r);
            spList->setForeColor(kNonStockFore);
        }
    });
    // The grand total row goes in first and gets its sum formulas; InsertSubTotal then adds a row
    // at each change of class code with the same six summed columns, labelled in the class column.
    AddTotalRow(*spList, cClass, true);
    for (int c : {cOpening, cIn, cOut, cEdit, cClosing, cValue}) SetSumFormula(*spList, c);
    InsertSubTotal(*spList, {.keyCol = cClassCode,
                             .sumCols = {cOpening, cIn, cOut, cEdit, cClosing, cValue},
                             .labelCol = cClass,
                             .hasTotal = true,
                             .bold = true});
    spList->setReDraw(true);
    // Widths are fitted last, so they also fit the total and subtotal figures.
    FitFigureColumns(*spList, {cOpening, cIn, cOut, cEdit, cClosing, cCost, cValue});
    // More than one row means at least one product besides the total row; focus is only moved
    // while the window is shown.
    if (spList->MaxRows() > 1 && isVisible()) spList->setFocus();
}

void PeriodStockWindow::onAll(bool checked) {
    // While the window is hidden a click neither saves the setting nor rereads.
    if (!isVisible()) return;
    SettingsStore::set(appState().gAppTitle, kSectionEnv, kAllKey, checked ? QStringLiteral("1") : QStringLiteral("0"));
    // Only a grid that already holds rows, from an earlier view, is reread; the report is not
    // rebuilt, so the periods shown stay those of the last build.
    if (spList->MaxRows() >= 1) RefreshSheet();
}

}  // namespace pel
