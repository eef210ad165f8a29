/*
 * Builds the period stock window: a date range, a box for including products that are not
 * stock-managed and a name or code sort choice, above a grid. The view button, F5 and the date
 * bar's refresh request all rebuild the report work table for the chosen dates through
 * CreateReport and, only when that succeeds, reload the grid with RefreshSheet. Changing the sort
 * or the box only reloads the last build, so the grid shows the dates last built, not those now in
 * the bar. RefreshSheet writes a row per product, colours non-stock rows and adds a grand total
 * and class subtotals; the destructor empties the work table.
 */
#include "products/FrmListStock.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "common/AppState.h"
#include "common/DateWidgets.h"
#include "common/GridHelpers.h"
#include "db/DbHandles.h"
#include "platform/SettingsStore.h"
#include "platform/Spread.h"
#include "products/PeriodStock.h"
#include "products/StockCorrection.h"

namespace pel {

namespace {
// The sort choice is stored under kAppSettings, while the non-stock choice below is stored under
// the application title; both use the environment section.
const QString kSortKey = QStringLiteral("재고현황SORTKEY");
const QString kAllKey = QStringLiteral("재고현황_비재고포함");
// The order from cOpening to cCost must match the nums array in RefreshSheet, which maps a column
// to nums[c - cOpening]; cCount aliases the last column.
enum Col {
    cClassCode = 1, cCode, cClass, cName, cNorm, cOpening, cIn, cOut, cEdit, cClosing, cCost, cValue, cNonStock,
    cCount = cNonStock
};
constexpr VbColor kNonStockFore = 0xFA5000;
constexpr VbColor kClosingBack = 0xE0FFE0;
}  // namespace

FrmListStock::FrmListStock(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmListStock"));
    setWindowTitle(QStringLiteral("기간 재고현황"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1100, 613);
    setMinimumSize(333, 333);

    auto* pnlSearch = new QFrame(this);
    pnlSearch->setFrameShape(QFrame::StyledPanel);
    dateBar = new DateRangeBar(pnlSearch);
    for (int i = 0; i < 2; ++i) {
        DateBox* box = dateBar->spDate(i);
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 18);
    }
    dateBar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    chkALL = new QCheckBox(QStringLiteral("비재고 포함"), pnlSearch);
    optSort[0] = new QRadioButton(QStringLiteral("이름순"), pnlSearch);
    optSort[1] = new QRadioButton(QStringLiteral("코드순"), pnlSearch);
    auto* group = new QButtonGroup(this);
    group->addButton(optSort[0], 0);
    group->addButton(optSort[1], 1);
    btnView = new QPushButton(QStringLiteral("조회(F5)"), pnlSearch);
    btnClose = new QPushButton(QStringLiteral("닫기(&C)"), pnlSearch);
    auto* row = new QHBoxLayout(pnlSearch);
    row->addWidget(dateBar);
    row->addSpacing(12);
    row->addWidget(chkALL);
    row->addSpacing(12);
    row->addWidget(optSort[0]);
    row->addWidget(optSort[1]);
    row->addStretch(1);
    row->addWidget(btnView);
    row->addWidget(btnClose);
    spList = new Spread(this);
    auto* lay = new QVBoxLayout(this);
    lay->setSpacing(2);
    lay->addWidget(pnlSearch);
    lay->addWidget(spList, 1);

    // Any stored value other than "0" ticks the box, and with nothing saved the default "1" ticks
    // it.
    chkALL->setChecked(SettingsStore::get(appState().gAppTitle, kSectionEnv, kAllKey, QStringLiteral("1")) != "0");
    optSort[products::ClampSortKey(SettingsStore::get(kAppSettings, kSectionEnv, kSortKey, QStringLiteral("0")))]
        ->setChecked(true);
    InitSheet();

    connect(group, &QButtonGroup::idClicked, this, &FrmListStock::onSort);
    // clicked is emitted only on a user click, not on setChecked, so restoring the saved state
    // does not write it back.
    connect(chkALL, &QCheckBox::clicked, this, &FrmListStock::onAll);
    connect(btnView, &QPushButton::clicked, this, [this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The wait cursor is restored before RefreshSheet, which sets its own; a failed build
        // leaves the grid as it was.
        const bool built = CreateReport();
        QApplication::restoreOverrideCursor();
        if (built) RefreshSheet();
    });
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(dateBar, &DateRangeBar::refreshRequested, btnView, &QPushButton::click);
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this, [this] { btnView->click(); });
    f5->setContext(Qt::WidgetWithChildrenShortcut);
}

FrmListStock::~FrmListStock() {
    // The grid is cut off from this window first; the work table is then emptied only when the
    // report database is open, and that result is ignored.
    spList->disconnect(this);
    if (gDBReport.isOpen()) products::ClearStockReport(gDBReport);
}

void FrmListStock::InitSheet() {
    CommonSpreadDesign(*spList, true, true, false, true, true);
    spList->setMaxCols(cCount);
    const char* headers[] = {"분류코드", "상품코드", "대분류명", "상품명", "규격", "전일재고", "기간입고",
                             "기간출고", "재고수정", "현재고", "재고단가", "재고금액", "비재고"};
    // The hidden columns have width 0; cNonStock holds "1" or "0" per row.
    const double widths[] = {0, 0, 15.37, 24.62, 16.87, 9, 9, 9, 9, 9, 9, 12.12, 0};
    for (int c = 1; c <= cCount; ++c) {
        spList->SetText(c, 0, QString::fromUtf8(headers[c - 1]));
        spList->setColWidth(c, widths[c - 1]);
    }
    for (int c : {cClassCode, cCode, cNonStock}) {
        spList->setCol(c);
        spList->setColHidden(true);
    }
    // Quantities and the unit cost use the configured decimal places; the stock value is an
    // integer column.
    for (int c = cOpening; c <= cCost; ++c) SpreadDecimalCol(*spList, c, appState().gDecimalPlaces, false);
    SpreadIntegerCol(*spList, cValue);
    spList->setCol(cClass);
    spList->setColMerge(SpreadMerge::Always);
    spList->setCol(cName);
    spList->setColMerge(SpreadMerge::Restricted);
    spList->setCol(cClosing);
    // Column cClosing with row -1 addresses the whole column, as column -1 with a row addresses a
    // whole row further down.
    spList->setRow(-1);
    spList->setBackColor(kClosingBack);
}

bool FrmListStock::CreateReport() {
    return products::CreateStockReport(gDBBasic, gDBReport, dateBar->text(0), dateBar->text(1));
}

void FrmListStock::RefreshSheet() {
    // Every return below restores this cursor, including the early one on a failed load.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    spList->setMaxRows(0);
    // Reads the work table as last built; a failed read returns with the grid already emptied.
    const auto rows = products::LoadStockReport(gDBReport, chkALL->isChecked(), optSort[1]->isChecked() ? 1 : 0);
    if (!rows) {
        QApplication::restoreOverrideCursor();
        return;
    }
    const int dp = appState().gDecimalPlaces;
    spList->setReDraw(false);
    spList->setMaxRows(static_cast<int>(rows->size()));
    int r = 1;
    for (const auto& x : *rows) {
        spList->SetText(cClassCode, r, x.classCode);
        spList->SetText(cCode, r, x.code);
        spList->SetText(cClass, r, x.className);
        spList->SetText(cName, r, x.name);
        spList->SetText(cNorm, r, x.norm);
        // Listed in column order: for example cIn, which is cOpening + 1, gets nums[1], the
        // received quantity.
        const double nums[] = {x.opening, x.received, x.issued, x.corrected, x.closing, x.unitCost};
        for (int c = cOpening; c <= cCost; ++c) spList->SetText(c, r, Spread::FormatNumber(nums[c - cOpening], dp, false));
        // The value is written with 0 decimals to match its integer column.
        spList->SetText(cValue, r, Spread::FormatNumber(x.value, 0, false));
        spList->SetText(cNonStock, r, x.nonStock ? QStringLiteral("1") : QStringLiteral("0"));
        // A non-stock row is coloured across every column.
        if (x.nonStock) {
            spList->setCol(-1);
            spList->setRow(r);
            spList->setForeColor(kNonStockFore);
        }
        ++r;
    }
    AddTotalRow(*spList, cClass, true);
    // The grand total sums the four quantity movements, the closing stock and the value; the unit
    // cost is not summed.
    for (int c : {cOpening, cIn, cOut, cEdit, cClosing, cValue}) SetSumFormula(*spList, c);
    // Subtotals are taken over the hidden class-code column and the same six columns, after the
    // total row already exists.
    InsertSubTotal(*spList, cClassCode, {cOpening, cIn, cOut, cEdit, cClosing, cValue}, 5, cClass, 0, 1, true, 0,
                   false, 0, false, 0, true, false);
    spList->setReDraw(true);
    // More than one row means at least one product besides the total row, so focus moves only when
    // there is data and the window is shown.
    if (spList->MaxRows() > 1 && isVisible()) spList->setFocus();
    QApplication::restoreOverrideCursor();
}

void FrmListStock::onSort(int index) {
    // Clicks while the window is hidden are ignored.
    if (!isVisible()) return;
    SettingsStore::set(kAppSettings, kSectionEnv, kSortKey, QString::number(index));
    RefreshSheet();
}

void FrmListStock::onAll(bool checked) {
    if (!isVisible()) return;
    SettingsStore::set(appState().gAppTitle, kSectionEnv, kAllKey, checked ? QStringLiteral("1") : QStringLiteral("0"));
    // Only a grid that already holds rows is reloaded; the filter applies to the last build, so no
    // rebuild is needed.
    if (spList->MaxRows() >= 1) RefreshSheet();
}

}  // namespace pel
