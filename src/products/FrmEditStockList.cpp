/*
 * Builds the stock-correction history window: a search bar with a date range, an optional product
 * code box and a name or code sort choice, above a grid filled from
 * products::LoadEditStockHistory. The constructor lays out the widgets, restores the saved sort
 * choice, shapes the columns through InitSheet and routes the view button, the date bar's refresh
 * request and F5 to one click that runs RefreshSheet under a wait cursor. RefreshSheet empties the
 * grid, reads the corrections for the current bounds, product and sort, writes one row each and
 * appends a total row summing the quantity. A sort click saves the choice and reloads.
 */
#include "products/FrmEditStockList.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "common/AppState.h"
#include "common/DateWidgets.h"
#include "common/FormHelpers.h"
#include "common/GridHelpers.h"
#include "db/DbHandles.h"
#include "platform/SettingsStore.h"
#include "platform/Spread.h"
#include "products/CodeBox.h"
#include "products/LookupDriver.h"
#include "products/StockCorrection.h"

namespace pel {

namespace {
// Settings key under which the sort choice is kept between sessions: 0 for name order, 1 for code
// order.
const QString kSortKey = QStringLiteral("재고수정내역SORTKEY");
// Grid columns start at 1 because row and column 0 hold headers; cCount aliases the last column,
// so it sizes the grid and bounds the header loop.
enum Col { cClassCode = 1, cCode, cDate, cClass, cName, cNorm, cQty, cCount = cQty };
}  // namespace

FrmEditStockList::FrmEditStockList(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmEditStockList"));
    setWindowTitle(QStringLiteral("재고수정내역"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(940, 613);
    setMinimumSize(333, 333);

    auto* pnlSearch = new QFrame(this);
    pnlSearch->setFrameShape(QFrame::StyledPanel);
    dateBar = new DateRangeBar(pnlSearch);
    for (int i = 0; i < 2; ++i) {
        DateBox* box = dateBar->spDate(i);
        // Each date box stays wide enough for a full "0000-00-00" plus 18 pixels of room.
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 18);
    }
    dateBar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    pnlTitle = new QLabel(QStringLiteral("상품"), pnlSearch);
    pnlTitle->setFrameShape(QFrame::Panel);
    pnlTitle->setFrameShadow(QFrame::Sunken);
    pnlTitle->setAlignment(Qt::AlignCenter);
    pnlTitle->setMinimumWidth(48);
    txtProduct = new CodeBox(pnlSearch);
    txtProduct->setPlaceholderText(QStringLiteral("전체 상품"));
    txtProduct->setFixedWidth(200);
    optSort[0] = new QRadioButton(QStringLiteral("이름순"), pnlSearch);
    optSort[1] = new QRadioButton(QStringLiteral("코드순"), pnlSearch);
    auto* group = new QButtonGroup(this);
    group->addButton(optSort[0], 0);
    group->addButton(optSort[1], 1);
    btnView = new QPushButton(QStringLiteral("조회(F5)"), pnlSearch);
    btnClose = new QPushButton(QStringLiteral("닫기(&C)"), pnlSearch);
    txtProduct->addNoValidate(btnClose);
    // Typed text is resolved to one product through SearchProduct, which on a pick rewrites the
    // text to code and name and hands back the code; false means no offer to register a new
    // record.
    txtProduct->setResolver([](QString& text, QString* code) { return SearchProduct(text, false, code); });

    auto* row = new QHBoxLayout(pnlSearch);
    row->addWidget(dateBar);
    row->addSpacing(8);
    row->addWidget(pnlTitle);
    row->addWidget(txtProduct);
    row->addSpacing(8);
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

    // The stored key, "0" when none is saved, goes through ClampSortKey before it indexes the
    // two-element optSort array; this runs before the group is connected, so restoring the choice
    // does not call onSort.
    optSort[products::ClampSortKey(SettingsStore::get(kAppSettings, kSectionEnv, kSortKey, QStringLiteral("0")))]
        ->setChecked(true);
    InitSheet();

    connect(group, &QButtonGroup::idClicked, this, &FrmEditStockList::onSort);
    connect(btnView, &QPushButton::clicked, this, [this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        RefreshSheet();
        QApplication::restoreOverrideCursor();
    });
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    // The date bar's refresh request clicks the view button, so it takes the same wait-cursor path
    // as a direct click.
    connect(dateBar, &DateRangeBar::refreshRequested, btnView, &QPushButton::click);
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this, [this] { btnView->click(); });
    // F5 fires only while focus is inside this window, so several open list windows do not compete
    // for the key.
    f5->setContext(Qt::WidgetWithChildrenShortcut);
}

FrmEditStockList::~FrmEditStockList() {
    // The grid outlives this part of the object: its last signals must not reach it.
    spList->disconnect(this);
}

void FrmEditStockList::InitSheet() {
    CommonSpreadDesign(*spList, true, true, false, true, true);
    spList->setMaxCols(cCount);
    const char* headers[] = {"분류코드", "상품코드", "수정일자", "대분류명", "상품명", "규격", "수정량"};
    // The two code columns get width 0 and are hidden below, yet each row still holds its codes in
    // them.
    const double widths[] = {0, 0, 13.75, 18.75, 29.62, 27.62, 11.75};
    for (int c = 1; c <= cCount; ++c) {
        spList->SetText(c, 0, QString::fromUtf8(headers[c - 1]));
        spList->setColWidth(c, widths[c - 1]);
    }
    for (int c : {cClassCode, cCode}) {
        spList->setCol(c);
        spList->setColHidden(true);
    }
    // Quantities show the application's decimal places, the same count RefreshSheet formats with.
    SpreadDecimalCol(*spList, cQty, appState().gDecimalPlaces, false);
    spList->setCol(cDate);
    // The date column merges repeated dates in every case, while class and name use the restricted
    // merge mode.
    spList->setColMerge(SpreadMerge::Always);
    for (int c : {cClass, cName}) {
        spList->setCol(c);
        spList->setColMerge(SpreadMerge::Restricted);
    }
}

void FrmEditStockList::RefreshSheet() {
    // Emptying first means a failed load leaves an empty grid instead of the previous rows.
    spList->setMaxRows(0);
    // An unresolved text holds no code: every product is listed.
    const auto rows = products::LoadEditStockHistory(gDBBasic, dateBar->text(0), dateBar->text(1), txtProduct->code(),
                                                     optSort[1]->isChecked() ? 1 : 0);
    if (!rows) return;
    // Painting is off while rows are written and back on at the end, so the grid redraws once.
    spList->setReDraw(false);
    // Data rows run from 1 to the number of corrections; row 0 keeps the headers.
    spList->setMaxRows(static_cast<int>(rows->size()));
    int r = 1;
    for (const auto& h : *rows) {
        spList->SetText(cClassCode, r, h.classCode);
        spList->SetText(cCode, r, h.pcode);
        spList->SetText(cDate, r, h.date);
        spList->SetText(cClass, r, h.className);
        spList->SetText(cName, r, h.name);
        spList->SetText(cNorm, r, h.norm);
        spList->SetText(cQty, r, Spread::FormatNumber(h.quantity, appState().gDecimalPlaces, false));
        ++r;
    }
    // The total row is added after the data rows, and its quantity cell becomes the column's sum.
    AddTotalRow(*spList, cDate, true);
    SetSumFormula(*spList, cQty);
    spList->setReDraw(true);
    // More than one row means at least one correction besides the total row; with none found
    // MaxRows is 1 and focus stays where it is.
    if (spList->MaxRows() > 1 && isVisible()) spList->setFocus();
}

void FrmEditStockList::onSort(int index) {
    // Clicks while the window is hidden are ignored, so nothing is saved or reloaded then.
    if (!isVisible()) return;
    SettingsStore::set(kAppSettings, kSectionEnv, kSortKey, QString::number(index));
    RefreshSheet();
}

}  // namespace pel
