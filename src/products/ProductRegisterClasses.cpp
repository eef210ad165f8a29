// The class grid of the product register window: its classes read, chosen, added, renamed and
// deleted.
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "common/FormHelpers.h"
#include "common/GridHelpers.h"
#include "common/ListWindow.h"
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

namespace {
constexpr int kClassRows = 50;
}  // namespace

void ProductRegisterWindow::InitClassGrid() {
    CommonSpreadDesign(*grdClassList, {.clearRows = true, .oddEven = true});
    SetListColumns(*grdClassList, {"코드", "대분류명"}, {7.5, 18.25});
    grdClassList->setMaxRows(kClassRows);
    grdClassList->setRowHeadersShow(false);  // the code column already tells the rows apart
    SpreadLockCol(*grdClassList, 1, true);
    grdClassList->setCol(2);
    grdClassList->setRow(-1);
    grdClassList->setCellType(SpreadCellType::Edit);
    grdClassList->setTypeEditLen(ColumnTextWidth(QStringLiteral("PClass"), QStringLiteral("ClassName")));
    grdClassList->setEditModePermanent(true);
}

void ProductRegisterWindow::connectClassGrid() {
    connect(grdClassList, &Spread::click, this, &ProductRegisterWindow::onClassClick);
    connect(grdClassList, &Spread::leaveCell, this, &ProductRegisterWindow::onClassLeaveCell);
    connect(grdClassList, &Spread::editMode, this, &ProductRegisterWindow::onClassEditMode);
    connect(grdClassList, &Spread::keyDown, this, [this](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Delete) {
            key = 0;
            grdClassList->runAfterEdit([this] { deleteClass_Click(); });
        } else if (key == Qt::Key_Up) {
            onClassClick(2, grdClassList->ActiveRow());
        }
    });
}

bool ProductRegisterWindow::LoadClassList() {
    const BusyCursor busy;
    const auto rows = products::LoadClassList(m_db);
    if (!ShowResult(ProductAction::AddClass, rows)) return false;
    SpreadClearSheet(*grdClassList);
    // The grid grows with the classes and always keeps an entry row.
    grdClassList->setMaxRows(std::max<int>(kClassRows, static_cast<int>(rows->size()) + 1));
    int r = 1;
    for (const auto& c : *rows) {
        grdClassList->SetText(1, r, c.code);
        grdClassList->SetText(2, r, c.name);
        ++r;
    }
    m_classCount = static_cast<int>(rows->size());
    m_addingClass = rows->empty();
    return true;
}

QString ProductRegisterWindow::activeClassCode() const { return GetCellText(*grdClassList, 1, grdClassList->ActiveRow()); }
QString ProductRegisterWindow::activeClassName() const { return GetCellText(*grdClassList, 2, grdClassList->ActiveRow()); }

bool ProductRegisterWindow::classChosen() {
    if (!activeClassName().isEmpty() && !activeClassCode().isEmpty()) return true;
    MsgInfo(QStringLiteral("대분류를 먼저 선택하여 주십시요."), QString());
    grdClassList->setFocus();
    return false;
}

void ProductRegisterWindow::proposeClassCode(int row) {
    if (const auto next = NextClassCode(m_db)) grdClassList->SetText(1, row, *next);
}

void ProductRegisterWindow::onClassClick(int, int row) {
    if (row < 1) return;
    m_clickedCode = GetCellText(*grdClassList, 1, row);
    m_clickedName = GetCellText(*grdClassList, 2, row);
    if (m_addingClass) return;
    const BusyCursor busy;
    const bool hasCode = !m_clickedCode.isEmpty() && !m_clickedName.isEmpty();
    setFrameCaption(hasCode ? m_clickedName : QString());
    setPrompt(hasCode ? kChooseClassPrompt : kTypeClassPrompt);
    LoadProductList(hasCode ? m_clickedCode : QString());
    ClearProductBoxes();
}

void ProductRegisterWindow::onClassLeaveCell(int, int row, int, int newRow, bool&) {
    // The code column is locked, so the cursor never rests in it: no move back to the name.
    if (newRow == -1 || m_addingClass || newRow == row) return;
    const BusyCursor busy;
    const QString name = GetCellText(*grdClassList, 2, newRow);
    const QString code = GetCellText(*grdClassList, 1, newRow);
    if (!name.isEmpty() && !code.isEmpty()) {
        setFrameCaption(name);
        setPrompt(kChooseClassPrompt);
    } else if (!name.isEmpty()) {
        grdClassList->SetText(1, row, QString());
    } else {
        if (newRow == m_classCount + 1) proposeClassCode(newRow);
        setFrameCaption(QString());
        setPrompt(kTypeClassPrompt);
    }
    // A proposed code does not stay on a row left blank.
    if (row >= 1 && GetCellText(*grdClassList, 2, row).isEmpty()) grdClassList->SetText(1, row, QString());
    LoadProductList(!name.isEmpty() && !code.isEmpty() ? code : QString());
    ClearProductBoxes();
}

void ProductRegisterWindow::onClassEditMode(int col, int row, int mode, bool changed) {
    if (col != 2 || row < 1) return;
    if (mode == 1) {
        m_clickedCode = GetCellText(*grdClassList, 1, row);
        m_clickedName = GetCellText(*grdClassList, 2, row);
        return;
    }
    // Questions and boxes wait until the editor has closed; the name remembered when this edit
    // began goes with them (a permanent editor reopens, and remembers again, before they run).
    if (!changed) {
        m_addingClass = false;
        return;
    }
    // Only a listed class can be renamed: on the entry row the edit is always a new class, whatever
    // the reopening editor remembered (blanks typed and refused a moment before).
    const QString name = row <= m_classCount ? m_clickedName : QString();
    grdClassList->runAfterEdit([this, row, name] { classEditEnded(row, name); });
}

void ProductRegisterWindow::classEditEnded(int row, const QString& oldName) {
    // Blanks around a name are not part of it: a name of blanks alone is no name, and "찌개류 "
    // is the class "찌개류" already there.
    const QString typed = GetCellText(*grdClassList, 2, row);
    const QString name = TrimBlanks(typed);
    if (name != typed) grdClassList->SetText(2, row, name);
    const QString code = GetCellText(*grdClassList, 1, row);
    if (!oldName.isEmpty()) {
        // An existing class gets a new name.
        if (name.isEmpty()) {
            grdClassList->SetText(2, row, oldName);
        } else if (MsgYesNo(QStringLiteral("대분류명을 변경하시겠습니까?"), QStringLiteral("대분류명 변경"), true) == vbYes) {
            const DoneResult renamed = RenameClass(m_db, {code, oldName}, name);
            if (!ShowResult(ProductAction::RenameClass, renamed)) {
                grdClassList->SetText(2, row, oldName);
                // The class is gone, its code names another class, or the class has another name:
                // read again.
                if (renamed.refused() && (renamed.refusal().reason == Refusal::Changed ||
                                          renamed.refusal().reason == Refusal::ClassGone))
                    reloadClasses(std::max(1, grdClassList->ActiveRow()));
                return;
            }
            // The edit may have ended by choosing another class: the frame names the chosen one.
            if (grdClassList->ActiveRow() == row) setFrameCaption(name);
            grdClassList->setFocus();
        } else {
            grdClassList->SetText(2, row, oldName);
            grdClassList->setFocus();
        }
    } else {
        // A new class typed into the entry row.
        if (name.isEmpty()) return;
        // The name is checked inside the insert's transaction: another station may have added it.
        const Result<QString> newCode = InsertClass(m_db, name);
        if (newCode.refused() && newCode.refusal().reason == Refusal::ClassNameTaken) {
            ShowResult(ProductAction::AddClass, newCode);
            grdClassList->SetText(2, row, QString());
            grdClassList->SetActiveCell(2, row);
            grdClassList->setFocus();
        } else if (ShowResult(ProductAction::AddClass, newCode)) {
            ++m_classCount;
            const int at = m_classCount;
            if (row != at) {
                grdClassList->SetText(2, row, QString());
                grdClassList->SetText(1, row, QString());
            }
            grdClassList->SetText(1, at, *newCode);
            grdClassList->SetText(2, at, name);
            if (grdClassList->MaxRows() < m_classCount + 1) grdClassList->setMaxRows(m_classCount + 1);
            grdClassList->SetActiveCell(2, at);
            m_clickedCode = *newCode;
            m_clickedName = name;
            setFrameCaption(name);
            LoadProductList(*newCode);
        }
    }
    btnNewClass->setEnabled(true);
    m_addingClass = false;
}

void ProductRegisterWindow::newClass_Click() {
    m_addingClass = true;
    const int entry = m_classCount + 1;
    if (grdClassList->MaxRows() < entry) grdClassList->setMaxRows(entry);
    proposeClassCode(entry);
    grdClassList->setFocus();
    grdClassList->SetActiveCell(2, entry);
}

void ProductRegisterWindow::deleteClass_Click() {
    const int row = grdClassList->ActiveRow();
    if (row < 1 || GetCellText(*grdClassList, 2, row).isEmpty()) return;
    const ListedClass listed = listedClass(row);
    const std::optional<DoneResult> deleted =
        DeleteMarkedRow(*grdClassList, 2, row, false, QStringLiteral("선택하신 대분류를 삭제하시겠습니까?"),
                        QStringLiteral("대분류 삭제"), [&] { return DeleteClass(m_db, listed); });
    if (!deleted) return;
    ShowResult(ProductAction::DeleteClass, *deleted);
    reloadClasses(row);
}

ListedClass ProductRegisterWindow::listedClass(int row) const {
    const QString code = GetCellText(*grdClassList, 1, row);
    ListedClass listed{code, GetCellText(*grdClassList, 2, row), {}};
    if (code.isEmpty() || code != m_listedClass) return listed;
    for (int r = 1; r <= grdList->MaxRows(); ++r)
        listed.products.push_back({GetCellText(*grdList, lCode, r), GetCellText(*grdList, lName, r)});
    return listed;
}

void ProductRegisterWindow::reloadClasses(int row) {
    LoadClassList();
    if (row == m_classCount + 1) proposeClassCode(row);
    const QString rowCode = row <= m_classCount ? GetCellText(*grdClassList, 1, row) : QString();
    LoadProductList(rowCode);
    setFrameCaption(GetCellText(*grdClassList, 2, row));
    ClearProductBoxes();
    grdClassList->setFocus();
    grdClassList->SetActiveCell(2, std::min(row, grdClassList->MaxRows()));
}

std::optional<DoneResult> product_register::DeleteMarkedRow(Spread& grid, int fromCol, int row, bool markSelected,
                                                            const QString& question, const QString& title,
                                                            const std::function<DoneResult()>& del) {
    auto mark = [&](VbColor c) {
        if (row) SpreadBlockColor(grid, fromCol, row, grid.MaxCols(), row, c);
    };
    mark(kDeleteMark);
    const VbColor selBack = grid.SelBackColor();
    if (markSelected && row && row == grid.ActiveRow()) grid.setSelBackColor(kDeleteMark);
    const int answer = MsgYesNo(question, title, true);
    if (markSelected) grid.setSelBackColor(selBack);
    if (answer != vbYes) {
        mark(kWhite);
        return std::nullopt;
    }
    const BusyCursor busy;
    const DoneResult done = del();
    mark(kWhite);
    return done;
}

}  // namespace pel
