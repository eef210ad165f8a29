/*
 * A stock correction window: a grid of products with their current stock, sorted by name or by
 * code, where a count typed into the stock column is recorded. The constructor restores the saved
 * sort choice and prepares the grid. The list is read on View or F5, on a sort change while the
 * window is visible, and on showing while m_toRead is set. Each committed edit is parsed and
 * recorded after the editor has closed, and the cell gets its old text back when parsing or
 * recording fails.
 */
#include "products/FrmEditStock.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "common/AppState.h"
#include "common/FormHelpers.h"
#include "common/GridHelpers.h"
#include "common/Messages.h"
#include "db/DbHandles.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "platform/Spread.h"
#include "products/StockCorrection.h"

namespace pel {

namespace {
const QString kSortKey = QStringLiteral("재고수정SORTKEY");
// Columns count from 1 and the stock column is the last, so the grid has six columns, of which the
// class code and the product code are hidden.
enum Col { cClassCode = 1, cCode, cClass, cName, cNorm, cStock, cCount = cStock };
}  // namespace

FrmEditStock::FrmEditStock(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmEditStock"));
    setWindowTitle(QStringLiteral("재고수정"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(640, 586);

    optSort[0] = new QRadioButton(QStringLiteral("이름순"), this);
    optSort[1] = new QRadioButton(QStringLiteral("코드순"), this);
    auto* group = new QButtonGroup(this);
    group->addButton(optSort[0], 0);
    group->addButton(optSort[1], 1);
    btnView = new QPushButton(QStringLiteral("조회(F5)"), this);
    btnClose = new QPushButton(QStringLiteral("닫기(&C)"), this);
    spList = new Spread(this);

    auto* top = new QHBoxLayout;
    top->addWidget(optSort[0]);
    top->addWidget(optSort[1]);
    top->addStretch(1);
    top->addWidget(btnView);
    top->addWidget(btnClose);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(spList, 1);

    // The sort buttons are connected only afterwards, so checking one here neither saves the key
    // nor reads the list.
    optSort[products::ClampSortKey(SettingsStore::get(kAppSettings, kSectionEnv, kSortKey, QStringLiteral("0")))]
        ->setChecked(true);
    InitSheet();

    connect(group, &QButtonGroup::idClicked, this, &FrmEditStock::onSort);
    connect(btnView, &QPushButton::clicked, this, [this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        RefreshSheet();
        QApplication::restoreOverrideCursor();
    });
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(spList, &Spread::editMode, this, &FrmEditStock::onEditMode);
    // With this context, F5 acts only while the focus is inside this window.
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this, [this] { btnView->click(); });
    f5->setContext(Qt::WidgetWithChildrenShortcut);
}

FrmEditStock::~FrmEditStock() {
    // The grid outlives this part of the object: its last signals must not reach it.
    spList->disconnect(this);
}

void FrmEditStock::InitSheet() {
    CommonSpreadDesign(*spList, false, true, true, false, true);
    spList->setMaxCols(cCount);
    const char* headers[] = {"분류코드", "상품코드", "대분류명", "상품명", "규격", "현재고"};
    // The two key columns get width 0 and are hidden below, since they are read only for
    // recording.
    const double widths[] = {0, 0, 16.12, 26.12, 22.5, 9.75};
    for (int c = 1; c <= cCount; ++c) {
        spList->SetText(c, 0, QString::fromUtf8(headers[c - 1]));
        spList->setColWidth(c, widths[c - 1]);
    }
    for (int c : {cClassCode, cCode}) {
        spList->setCol(c);
        spList->setColHidden(true);
    }
    for (int c = cClassCode; c <= cNorm; ++c) SpreadLockCol(*spList, c, false);
    SpreadDecimalCol(*spList, cStock, appState().gDecimalPlaces, false);
    spList->setCol(cClass);
    // Equal class names in adjacent rows merge always; product names merge only in the restricted
    // way.
    spList->setColMerge(SpreadMerge::Always);
    spList->setCol(cName);
    spList->setColMerge(SpreadMerge::Restricted);
    spList->setEditEnterAction(SpreadEnterAction::Down);
    spList->setEditModeReplace(true);  // a count is typed over the old figure
}

void FrmEditStock::RefreshSheet() {
    // Emptied first, so a failed load leaves an empty grid rather than stale rows.
    spList->setMaxRows(0);
    const auto rows = products::LoadEditStockList(gDBBasic, optSort[1]->isChecked() ? 1 : 0);
    if (!rows) return;
    // Drawing is paused while the rows are filled and is turned back on afterwards.
    spList->setReDraw(false);
    spList->setMaxRows(static_cast<int>(rows->size()));
    int r = 1;
    for (const auto& p : *rows) {
        spList->SetText(cClassCode, r, p.classCode);
        spList->SetText(cCode, r, p.code);
        spList->SetText(cClass, r, p.className);
        spList->SetText(cName, r, p.name);
        spList->SetText(cNorm, r, p.norm);
        spList->SetText(cStock, r, Spread::FormatNumber(p.nowStock, appState().gDecimalPlaces, false));
        ++r;
    }
    spList->setReDraw(true);
    // The cursor is moved to the first stock cell only when there is more than one row and the
    // window is visible.
    if (rows->size() > 1 && isVisible()) {
        spList->SetActiveCell(cStock, 1);
        spList->setFocus();
    }
}

bool FrmEditStock::RecordEditCol(const QString& code, double counted) {
    // Recorded against today's date from the clock service. False means nothing was recorded and
    // the caller restores the cell.
    return products::RecordEditCol(gDBBasic, code, counted, clock().today());
}

void FrmEditStock::onEditMode(int col, int row, int mode, bool changed) {
    if (col != cStock) return;
    // Mode 1 is the editor opening. The text is kept so that a failed edit can be put back.
    if (mode == 1) {
        m_oldText = spList->GetText(col, row);
        // The count is typed over the book figure, as a box selects its text on focus.
        if (auto* ed = qobject_cast<QLineEdit*>(spList->editor())) ed->selectAll();
        return;
    }
    if (!changed) return;
    // Copied because the deferred step runs later, when another edit may already have replaced
    // m_oldText.
    const QString oldText = m_oldText;
    const QString newText = spList->GetText(col, row);
    const QString code = spList->GetText(cCode, row);
    // Boxes are shown once the editor has closed, never inside its commit.
    spList->runAfterEdit([this, col, row, oldText, newText, code] {
        double counted = 0;
        // Worked example: "12.5" is recorded as 12.5. "abc" shows error 13 and restores the old
        // figure.
        if (!Spread::ParseNumber(newText.trimmed(), counted)) {
            ShowProcError({13, QStringLiteral("Type mismatch")},
                          QStringLiteral(") in procedure spList_EditMode of Form FrmEditStock"));
            spList->SetText(col, row, oldText);
            return;
        }
        if (!RecordEditCol(code, counted)) spList->SetText(col, row, oldText);
    });
}

void FrmEditStock::onSort(int index) {
    // Clicks while the window is hidden neither save the key nor read the list.
    if (!isVisible()) return;
    SettingsStore::set(kAppSettings, kSectionEnv, kSortKey, QString::number(index));
    RefreshSheet();
}

void FrmEditStock::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The flag is cleared before reading, so only the first show while it is set reads the list.
    if (m_toRead) {
        m_toRead = false;
        RefreshSheet();
    }
}

}  // namespace pel
