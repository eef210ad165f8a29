/*
 * Lists the stock-managed products so the user can type a counted stock into the stock column;
 * each changed entry is saved at once through SetCountedStock. onEditMode is connected to the
 * sheet's editMode signal. It keeps the cell text when editing starts and, after a changed edit,
 * defers parsing and saving until the editor has closed. An unparsable entry or a save that
 * ShowResult does not report as done puts the old text back, and a Changed refusal rereads the
 * whole list. The list is read the first time the window is shown, not when it is built.
 */
#include "products/StockCorrectionWindow.h"

#include <QLineEdit>

#include "common/AppState.h"
#include "common/GridHelpers.h"
#include "common/Messages.h"
#include "common/TextHelpers.h"
#include "db/DbHandles.h"
#include "platform/Services.h"
#include "platform/Spread.h"
#include "products/ProductMessages.h"
#include "products/StockCorrection.h"

namespace pel {

namespace {
enum Col { cClassCode = 1, cCode, cClass, cName, cNorm, cStock,  };
}  // namespace

StockCorrectionWindow::StockCorrectionWindow(sql::Database& db, QWidget* parent)
    : ListWindow({.objectName = QString::fromLatin1(kFormName), .title = QStringLiteral("재고수정"),
                  .size = QSize(690, 586), .sortKey = QStringLiteral("재고수정SORTKEY"), .framedPanel = false,
                  .fixed = true},
                 parent),
      m_db(db) {
    InitSheet();
    connect(spList, &Spread::editMode, this, &StockCorrectionWindow::onEditMode);
}

void StockCorrectionWindow::InitSheet() {
    CommonSpreadDesign(*spList, {.clearRows = true, .userColAction = true, .rowMode = true, .oddEven = true});
    SetListColumns(*spList, {"분류코드", "상품코드", "대분류명", "상품명", "규격", "현재고"},
                   {0, 0, 16.12, 26.12, 22.5, 9.75});
    for (int c = cClassCode; c <= cNorm; ++c) SpreadLockCol(*spList, c, false);
    SpreadDecimalCol(*spList, cStock, appState().gDecimalPlaces, false);
    spList->setCol(cClass);
    spList->setColMerge(SpreadMerge::Always);
    spList->setCol(cName);
    spList->setColMerge(SpreadMerge::Restricted);
    // Enter commits and moves down, so a column of counts can be typed in one pass.
    spList->setEditEnterAction(SpreadEnterAction::Down);
    spList->setEditModeReplace(true);  // a count is typed over the old figure
    // A count the cell refuses (beyond its range, no number) is told with the limit.
    TellRefusedFigures(*spList, [this](int col, int row, const QString& typed) {
        QString why;
        // When CheckNumberText accepts the text as a number, the refusal concerns the cell's own
        // limits, and RefusedFigureText builds that message. Otherwise the reason CheckNumberText
        // wrote is shown.
        if (CheckNumberText(QStringLiteral("현재고"), typed, {.decimals = 99}, &why))
            why = RefusedFigureText(*spList, col, row, typed);
        MsgWarn(why, QStringLiteral("재고수정 오류"));
    });
}

void StockCorrectionWindow::RefreshSheet() {
    spList->setMaxRows(0);
    const auto rows = products::LoadEditStockList(m_db, sortIndex());
    if (!products::ShowResult(products::ProductAction::CorrectStock, rows)) return;
    const int dp = appState().gDecimalPlaces;
    FillListRows(*spList, *rows, [&](int r, const products::EditStockRow& p) {
        SetRowTexts(*spList, r, cClassCode,
                    {p.classCode, p.code, p.className, p.name, p.norm, Spread::FormatNumber(p.nowStock, dp, false)});
    });
    // With more than one product listed, the cursor starts on the first stock cell, ready for
    // typing.
    if (rows->size() > 1 && isVisible()) {
        spList->SetActiveCell(cStock, 1);
        spList->setFocus();
    }
}

void StockCorrectionWindow::onEditMode(int col, int row, int mode, bool changed) {
    // Edits of any other column are ignored; only the stock cell saves.
    if (col != cStock) return;
    // In mode 1 the text before the edit is kept in m_oldText, so it can be put back if the save
    // does not go through.
    if (mode == 1) {
        m_oldText = spList->GetText(col, row);
        // The count is typed over the book figure, as a box selects its text on focus.
        if (auto* editor = qobject_cast<QLineEdit*>(spList->editor())) editor->selectAll();
        return;
    }
    if (!changed) return;
    // Everything the deferred save needs is copied now, because m_oldText and the row's cells may
    // differ by the time it runs.
    const QString oldText = m_oldText;
    const QString newText = spList->GetText(col, row);
    const QString code = spList->GetText(cCode, row);
    const QString name = spList->GetText(cName, row);
    // Boxes are shown once the editor has closed, never inside its commit.
    spList->runAfterEdit([this, col, row, oldText, newText, code, name] {
        const std::optional<Decimal4> counted = ParseQuantity(newText);
        // Text that is not a number shows the error, restores the old figure, and writes nothing.
        if (!counted) {
            ShowProcError({13, QStringLiteral("Type mismatch")},
                          QStringLiteral(") in procedure spList_EditMode of Form ") + QString::fromLatin1(kFormName));
            spList->SetText(col, row, oldText);
            return;
        }
        // The row's code and name are passed as the picked product, so a code that now names
        // another product is refused as Changed.
        const products::DoneResult set = products::SetCountedStock(m_db, {code, name}, *counted, clock().today());
        // A true result means the save is done, and the cell keeps the typed count, which is now
        // the stored stock.
        if (products::ShowResult(products::ProductAction::CorrectStock, set)) return;
        // Another product under the code the row shows: the list is read again.
        if (set.refused() && set.refusal().reason == products::Refusal::Changed)
            RefreshSheet();
        else
            spList->SetText(col, row, oldText);
    });
}

void StockCorrectionWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The flag makes only the first show read the list; later shows keep the sheet as it is.
    if (m_toRead) {
        m_toRead = false;
        RefreshSheet();
    }
}

}  // namespace pel
