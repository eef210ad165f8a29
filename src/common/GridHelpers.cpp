#include "common/GridHelpers.h"

#include "common/AppState.h"
#include "common/FormHelpers.h"
#include "common/ListWindow.h"
#include "common/Messages.h"
#include "common/TextHelpers.h"
#include "platform/Services.h"

#include <QDate>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <optional>

namespace pel {

namespace {

constexpr double kMoneyMax = static_cast<double>(kEntryFigureLimit);

// One block operation: the block is set, BlockMode is on for the one call only.
template <class F>
void onBlock(Spread& grid, int col, int row, int col2, int row2, F op) {
    grid.setCol(col);
    grid.setRow(row);
    grid.setCol2(col2);
    grid.setRow2(row2);
    grid.setBlockMode(true);
    op();
    grid.setBlockMode(false);
}

void onColumn(Spread& grid, int col) {
    grid.setCol(col);
    grid.setRow(-1);
}

// Rows r1..r2 of a column in classes of cells that read the same (Spread::CellClasses): a year's
// list repeats a few hundred dates and amounts over half a million rows, so each is read once.
class ColumnCells {
public:
    ColumnCells() = default;
    ColumnCells(const Spread& grid, int col, int r1, int r2) { read(grid, col, r1, r2); }
    // Classes the rows of another column (or range), reusing the memory of the last.
    void read(const Spread& grid, int col, int r1, int r2) {
        r1_ = std::max(r1, 1);
        rows_ = grid.CellClasses(col, r1, r2, classOf_);
    }
    // The class of row r; -1 for a row outside those classed.
    int classOf(int r) const {
        return r >= r1_ && size_t(r - r1_) < classOf_.size() ? classOf_[size_t(r - r1_)] : -1;
    }
    // One row of each class.
    const std::vector<int>& rows() const { return rows_; }

private:
    int r1_ = 1;
    std::vector<int> classOf_;
    std::vector<int> rows_;
};

// Keeps the teller of a grid's refused figures: a child of the grid, found by its name, so a grid
// designed twice still tells each refusal once.
class RefusalTelling : public QObject {
public:
    static RefusalTelling& of(Spread& grid) {
        if (auto* found = dynamic_cast<RefusalTelling*>(grid.findChild<QObject*>(kName, Qt::FindDirectChildrenOnly)))
            return *found;
        return *new RefusalTelling(grid);
    }
    FigureRefusalTeller tell;

private:
    inline static const QString kName = QStringLiteral("refusedFigureTelling");
    explicit RefusalTelling(Spread& grid) : QObject(&grid) {
        setObjectName(kName);
        connect(&grid, &Spread::figureRefused, this, [this, &grid](int col, int row, const QString& typed) {
            // The box comes once the editor has closed, never inside its commit.
            grid.runAfterEdit([this, &grid, col, row, typed] {
                if (tell)
                    tell(col, row, typed);
                else
                    MsgInfo(RefusedFigureText(grid, col, row, typed));
            });
        });
    }
};

// A cell's limit as a person writes it: groups of three, only the decimals it has.
QString limitText(double v) {
    QString t = QString::number(std::fabs(v), 'f', 4);
    while (t.endsWith(u'0')) t.chop(1);
    if (t.endsWith(u'.')) t.chop(1);
    const qsizetype point = t.indexOf(u'.');
    const QString grouped = groupThousands(point < 0 ? t : t.left(point)) + (point < 0 ? QString() : t.mid(point));
    return v < 0 ? QStringLiteral("-") + grouped : grouped;
}

}  // namespace

// ---- design and colours ----
void CommonSpreadDesign(Spread& grid, const SpreadDesign& design) {
    if (design.listMode) {
        if (design.rowMode) grid.setOperationMode(OperationRow);
        grid.setNoBeep(true);
        grid.setCursorType(0);
        grid.setCursorStyle(2);
        grid.setSelectBlockOptions(0);
        grid.setCol(-1);
        grid.setRow(-1);
        grid.setLock(true);
    } else {
        // An entry grid: the editor stays open as the cursor moves and typing replaces the text.
        grid.setEditModePermanent(true);
        grid.setEditModeReplace(true);
    }
    if (design.userColAction) grid.setUserColAction(1);
    grid.setDAutoCellTypes(true);
    grid.setBackColorStyle(1);
    grid.setSelBackColor(kSpreadSelBackColor);
    if (design.clearRows) grid.setMaxRows(0);
    grid.SetRefStyle(2);
    if (design.oddEven) grid.SetOddEvenRowColor(kSpreadOddRowBack, kSpreadOddRowFore, kSpreadEvenRowBack, kSpreadEvenRowFore);
    if (grid.RowHeadersShow()) grid.SetText(0, 0, QStringLiteral("No"));
    RefusalTelling::of(grid);
}

void TellRefusedFigures(Spread& grid, FigureRefusalTeller tell) { RefusalTelling::of(grid).tell = std::move(tell); }

namespace {
QString columnName(const Spread& grid, int col) {
    const QString header = grid.DisplayText(col, 0).simplified();
    return header.isEmpty() ? QStringLiteral("이 칸") : QStringLiteral("[") + header + QStringLiteral("]");
}
}  // namespace

std::optional<QString> RefusedDecimalsText(const Spread& grid, int col, int row, const QString& typed) {
    const std::optional<int> places = grid.NumberPlaces(col, row);
    if (!places || Spread::FigurePlaces(typed.trimmed()) <= *places) return std::nullopt;
    return DecimalsRefusalText(columnName(grid, col), *places);
}

QString RefusedFigureText(const Spread& grid, int col, int row, const QString& typed) {
    const QString name = columnName(grid, col);
    const std::optional<double> lowest = grid.NumberMin(col, row);
    const std::optional<double> highest = grid.NumberMax(col, row);
    double v = 0;
    if (Spread::ParseNumber(typed.trimmed(), v)) {
        // Its decimals before its size, as a box checks a figure.
        if (std::optional<QString> decimals = RefusedDecimalsText(grid, col, row, typed)) return *decimals;
        if (lowest && highest)
            return name + QStringLiteral("에는 %1부터 %2까지 입력할 수 있습니다.").arg(limitText(*lowest), limitText(*highest));
        if (lowest && v < *lowest) return name + QStringLiteral("은(는) %1 이상이어야 합니다.").arg(limitText(*lowest));
        if (highest && v > *highest) return name + QStringLiteral("은(는) %1 이하여야 합니다.").arg(limitText(*highest));
    }
    return name + QStringLiteral("에 숫자를 입력하세요.");
}

void SpreadStdColors(Spread& grid) {
    grid.setCol(-1);
    grid.setRow(-1);
    grid.setBackColor(0xFFFFFF);
    grid.setSelBackColor(kSpreadSelBackColor);
    grid.SetOddEvenRowColor(kSpreadOddRowBack, kSpreadOddRowFore, kSpreadEvenRowBack, kSpreadEvenRowFore);
    grid.setBackColorStyle(1);
}

void SpreadListMode(Spread& grid) {
    grid.setOperationMode(OperationRow);
    SpreadStdColors(grid);
}

// ---- column formats ----
void SpreadCurrencyCol(Spread& grid, int col, bool bVCenter) {
    onColumn(grid, col);
    grid.setCellType(SpreadCellType::Currency);
    grid.setTypeCurrencyShowSymbol(false);
    grid.setTypeCurrencyDecPlaces(0);
    grid.setTypeCurrencyShowSep(true);
    grid.setTypeCurrencyMin(-kMoneyMax);
    grid.setTypeCurrencyMax(kMoneyMax);
    if (bVCenter) grid.setTypeVAlign(VAlignCenter);
}

void SpreadNumberCol(Spread& grid, int col, bool bVCenter) {
    onColumn(grid, col);
    grid.setCellType(SpreadCellType::Number);
    grid.setTypeNumberDecPlaces(0);
    if (bVCenter) grid.setTypeVAlign(VAlignCenter);
}

void SpreadQuantityCol(Spread& grid, int col) {
    onColumn(grid, col);
    grid.setCellType(SpreadCellType::Number);
    grid.setTypeNumberDecPlaces(appState().gDecimalPlaces);
    grid.setTypeNumberShowSep(true);
}

void SpreadDecimalCol(Spread& grid, int col, int decimals, bool bVCenter) {
    onColumn(grid, col);
    grid.setCellType(SpreadCellType::Float);
    grid.setTypeFloatDecimalPlaces(decimals);
    grid.setTypeFloatSeparator(true);
    grid.setTypeFloatMin(-kMoneyMax);
    grid.setTypeFloatMax(kMoneyMax);
    if (bVCenter) grid.setTypeVAlign(VAlignCenter);
}

void StretchColumn(Spread& grid, int col) {
    grid.view()->horizontalHeader()->setSectionResizeMode(col - 1, QHeaderView::Stretch);
}

namespace {
// The pixels a cell needs to show its text whole; bold measures it as a totals row may draw it.
// The cell draws its text 3 pixels in from either side, beside a 1-pixel grid line.
int figureWidthPx(const QFontMetrics& bold, const QString& shown) { return bold.horizontalAdvance(shown) + 8; }
}  // namespace

namespace {
QFontMetrics boldMetrics(const QTableView* v) {
    QFont boldFont = v->font();
    boldFont.setBold(true);
    return QFontMetrics(boldFont);
}

// Widths are kept in characters; a quarter character at a time, bounded, until need pixels fit. A
// grid not drawn for now (setReDraw(false)) does not show a new width: nothing is widened then.
void widenTo(Spread& grid, int col, int need) {
    const QTableView* v = grid.view();
    for (int step = 0; step < 200 && v->columnWidth(col - 1) < need; ++step) {
        const int before = v->columnWidth(col - 1);
        const double chars = grid.ColWidth(col);
        grid.setColWidth(col, chars + 0.25);
        if (v->columnWidth(col - 1) == before && step > 4) {
            grid.setColWidth(col, chars);
            return;
        }
    }
}
}  // namespace

void FitFigureColumns(Spread& grid, std::initializer_list<int> cols) {
    QTableView* v = grid.view();
    const QFontMetrics bold = boldMetrics(v);
    for (int c : cols) {
        if (c < 1 || c > grid.MaxCols() || grid.IsColHidden(c)) continue;
        // Cells of one class show the same text: each distinct one is measured once.
        int need = 0;
        const ColumnCells cells(grid, c, 1, grid.MaxRows());
        for (int r : cells.rows())
            need = std::max(need, figureWidthPx(bold, grid.DisplayText(c, r)));
        widenTo(grid, c, need);
    }
}

void FitFigureColumn(Spread& grid, int col, const QString& figure) {
    if (col < 1 || col > grid.view()->model()->columnCount() || grid.IsColHidden(col)) return;
    widenTo(grid, col, figureWidthPx(boldMetrics(grid.view()), figure));
}

void FitStripFigures(Spread& listGrid, const Spread& totalGrid, std::initializer_list<int> cols) {
    for (int c : cols) FitFigureColumn(listGrid, c, totalGrid.DisplayText(c, 1));
}

QString WidestFigure(long long limit, int decimals) {
    // Every digit drawn as the widest one would be is no wider than the limit's own digits.
    QString digits = QString::number(limit);
    digits.fill(u'9');
    QString t = QStringLiteral("-") + groupThousands(digits);
    if (decimals > 0) t += u'.' + QString(decimals, u'9');
    return t;
}

void SpreadCheckedDecimalCol(Spread& grid, int col, int decimals) {
    onColumn(grid, col);
    grid.setCellType(SpreadCellType::Float);
    grid.setTypeFloatDecimalPlaces(decimals);
    grid.setTypeFloatSeparator(true);
}

void SpreadIntegerCol(Spread& grid, int col) {
    onColumn(grid, col);
    grid.setCellType(SpreadCellType::Float);
    grid.setTypeFloatDecimalPlaces(0);
    grid.setTypeFloatSeparator(true);
}

void SpreadDataColConfig(Spread& grid, int col, const QString& dataField, int dataType) {
    switch (dataType) {
    case 1:
    case 10:
        break;
    case 3:
    case 4:
        SpreadNumberCol(grid, col, false);
        break;
    case 5:
        SpreadCurrencyCol(grid, col, false);
        break;
    case 6:
    case 7:
        if (dataField.contains(QStringLiteral("재고")) || dataField.contains(QStringLiteral("수량")) ||
            dataField.contains(QStringLiteral("단가"))) {
            SpreadQuantityCol(grid, col);
        } else {
            // A decimal field the report grids do not know: a programmer's slip, not the cashier's business.
            qWarning("SpreadDataColConfig: 코딩누락 (column %d, field %s)", col, qPrintable(dataField));
            Q_ASSERT_X(false, "SpreadDataColConfig", "코딩누락: decimal field without a known kind");
        }
        break;
    default:
        MsgPlain(QStringLiteral("정의되지 않은 TYPE: ") + QString::number(dataType));
        break;
    }
    grid.setCol(col);
    grid.setColID(dataField);
}

// ---- locking ----
void SpreadLockCol(Spread& grid, int col, bool bGrey) {
    onColumn(grid, col);
    grid.setLock(true);
    if (bGrey) grid.setBackColor(kSpreadLockedColColor);
}

void SpreadLockRow(Spread& grid, int row) {
    grid.setCol(-1);
    grid.setRow(row);
    grid.setLock(true);
}

// ---- cells and blocks ----
QString GetCellText(const Spread& grid, int col, int row) {
    if (col == -2) {
        col = grid.ActiveCol();
        if (col < 1) return {};
    }
    if (row == -2) {
        row = grid.ActiveRow();
        // No active row: never fall through to the header.
        if (row < 1) return {};
    }
    QString value;
    if (!grid.GetText(col, row, value)) return {};
    return value;
}

void SpreadGotoCell(Spread& grid, int col, int row) {
    if (col > grid.MaxCols()) col = grid.MaxCols();
    if (row > grid.MaxRows()) row = grid.MaxRows();
    grid.setCol(col);
    grid.setRow(row);
    grid.setAction(ActionActiveCell);  // a cell outside the grid (an empty grid) is left alone
}

void PutSavedRow(Spread& grid, bool added, int firstCol, int nameCol, std::initializer_list<QString> texts) {
    int row = grid.ActiveRow();
    if (added) {
        grid.setMaxRows(grid.MaxRows() + 1);
        row = grid.MaxRows();
    }
    if (row < 1) return;
    SetRowTexts(grid, row, firstCol, texts);
    SpreadGotoCell(grid, std::max(grid.ActiveCol(), nameCol), row);
}

void SpreadClearBlock(Spread& grid, int col, int row, int col2, int row2) {
    onBlock(grid, col, row, col2, row2, [&] { grid.setAction(ActionClear); });
}

void SpreadClearSheet(Spread& grid) {
    if (grid.MaxRows() < 1 || grid.MaxCols() < 1) return;
    SpreadClearBlock(grid, 1, 1, grid.MaxCols(), grid.MaxRows());
}

void SpreadMoveBlock(Spread& grid, int col, int row, int col2, int row2, int destCol, int destRow) {
    onBlock(grid, col, row, col2, row2, [&] {
        grid.setDestCol(destCol);
        grid.setDestRow(destRow);
        grid.setAction(ActionMoveRange);
    });
}

void SpreadBlockColor(Spread& grid, int col, int row, int col2, int row2, VbColor backColor) {
    onBlock(grid, col, row, col2, row2, [&] { grid.setBackColor(backColor); });
}

// ---- rows ----
void SpreadDeleteRow(Spread& grid, int row, bool bMsg, bool bShrink) {
    if (row == -2) row = grid.ActiveRow();
    if (row < 1 || row > grid.MaxRows()) return;  // no active row: the header is never touched
    grid.DeleteRows(row, 1);
    if (bShrink) grid.setMaxRows(grid.DataRowCnt());
    grid.Refresh();
    if (bMsg) ShowFloatMsg(QStringLiteral("자료를 삭제하였습니다."), 500, 1, kSpreadDeleteMsgColor);
}

void SpreadDeleteRows(Spread& grid, int row, int count) {
    if (row == -1) row = grid.ActiveRow();
    if (row < 1 || row > grid.MaxRows() || count < 1) return;
    count = std::min(count, grid.MaxRows() - row + 1);
    grid.setRow(row);
    grid.setRow2(row + count - 1);
    grid.setCol(1);
    grid.setCol2(grid.MaxCols());
    grid.setBlockMode(true);
    grid.setAction(ActionDeleteRow);
    grid.setBlockMode(false);
    grid.setMaxRows(grid.MaxRows() - count);
}

// ---- date box ----
void InitDateCell(Spread& grid, bool bFirstOfMonth) {
    // The one cell fills the control: no headers, no scroll bars.
    grid.setRowHeadersShow(false);
    grid.setColHeadersShow(false);
    grid.setScrollBars(0);
    const int frame = 2 * grid.view()->frameWidth();
    grid.setUnitType(UnitTwips);
    grid.setRowHeight(1, (grid.height() - frame) * 15.0);
    grid.setColWidth(1, (grid.width() - frame) * 15.0);
    grid.setUnitType(UnitNormal);
    const QDate today = clock().today();
    grid.SetText(1, 1, bFirstOfMonth ? today.toString(QStringLiteral("yyyy-MM-01")) : today.toString(QStringLiteral("yyyy-MM-dd")));
    grid.setCol(1);
    grid.setRow(1);
    grid.setFontSize(10);
    grid.setFontBold(true);
    grid.setForeColor(kSpreadDateForeColor);
    grid.setTypeHAlign(HAlignLeft);
}

// ---- totals ----
void AddTotalRow(Spread& grid, int labelCol, bool bBold) {
    grid.setMaxRows(grid.MaxRows() + 1);
    const int r = grid.MaxRows();
    grid.SetText(labelCol, r, kTotalLabel);
    grid.setCol(-1);
    grid.setRow(r);
    grid.setBackColor(kTotalRowColor);
    grid.setLock(true);
    if (bBold) grid.setFontBold(true);
    grid.setRowPinned(r, true);  // a header-click sort leaves it last
}

void SetSumFormula(Spread& grid, int col) {
    const int m = grid.MaxRows();
    if (m < 1) return;
    grid.setRow(m);
    grid.setCol(col);
    grid.setFormula(QStringLiteral("SUM(R1C%1:R%2C%1)").arg(col).arg(m - 1));
}

void FollowListGrid(Spread& totalGrid, Spread& listGrid) {
    // Every width the list's columns take, a drag, a figure widened by the program or the stretched
    // column giving up room, in the list's own pixels: the strip never drifts from the columns.
    QObject::connect(listGrid.view()->horizontalHeader(), &QHeaderView::sectionResized, &totalGrid,
                     [&totalGrid](int logical, int, int px) {
                         if (px <= 0) return;  // a column being hidden
                         const int unit = totalGrid.UnitType();
                         totalGrid.setUnitType(UnitTwips);
                         totalGrid.setColWidth(logical + 1, px * 15.0);
                         totalGrid.setUnitType(unit);
                     });
    QObject::connect(&totalGrid, &Spread::lostFocus, &totalGrid, [&totalGrid] { totalGrid.SetActiveCell(0, 0); });
}

void MakeTotalSheet(Spread& totalGrid, Spread& listGrid, int labelCol) {
    totalGrid.setMaxRows(1);  // a totals strip is one row, whatever the grid was made with
    totalGrid.setMaxCols(listGrid.MaxCols());
    for (int c = 1; c <= listGrid.MaxCols(); ++c) {
        if (listGrid.IsColHidden(c)) {
            totalGrid.setCol(c);
            totalGrid.setColHidden(true);
        } else {
            totalGrid.setColWidth(c, listGrid.ColWidth(c));
        }
    }
    CommonSpreadDesign(totalGrid, {.listMode = true, .userColAction = true, .rowMode = true, .oddEven = true});
    totalGrid.setOperationMode(OperationNormal);
    totalGrid.setSelectBlockOptions(0);
    totalGrid.SetText(labelCol, 1, kTotalLabel);
    totalGrid.SetActiveCell(0, 0);
    totalGrid.setCol(-1);
    totalGrid.setRow(1);
    totalGrid.setBackColor(kTotalRowColor);
    totalGrid.setGrayAreaBackColor(kTotalRowColor);
    if (listGrid.RowHeadersShow()) {
        totalGrid.setRowHeadersShow(true);
        totalGrid.setColWidth(0, listGrid.ColWidth(0));
        totalGrid.setCol(0);
        totalGrid.setRow(1);
        totalGrid.setCellType(SpreadCellType::StaticText);
        totalGrid.SetText(0, 1, QStringLiteral(" "));
    }
    // One row of figures under the list's own columns: the strip needs no header of its own (it
    // would show the grid's column letters) and no scroll bar, which would hide half the row.
    totalGrid.setColHeadersShow(false);
    totalGrid.setScrollBars(0);
    totalGrid.setFixedHeight(TwipsToPixelsY(375) + 4);
}

namespace {

// A group of rows with equal keys that gets a subtotal row.
struct PlannedSubTotal {
    int first;   // the group's first row
    int before;  // the row after its last, which the subtotal goes in front of (current numbering)
    QString key;
    std::vector<__int128> sums{};  // per summed column, in ten-thousandths
};

// The row after the last one InsertSubTotal walks.
int subTotalWalkEnd(const Spread& grid, const SubTotalOptions& o) {
    if (o.lastRow != 0) return o.lastRow;
    // Without a total row the last rows are data: walk them all, or the last group loses its last
    // row (and its subtotal).
    return o.hasTotal ? grid.MaxRows() : grid.DataRowCnt() + 1;
}

// The groups that get a subtotal, from a walk over the rows as they are: the rows go in afterwards
// in one pass, so a year's list with thousands of groups stays fast.
std::vector<PlannedSubTotal> planSubTotals(const Spread& grid, const SubTotalOptions& o, int end) {
    const int minRows = o.singleRows ? 0 : 1;
    auto keyOf = [&](int r) {
        QString k = GetCellText(grid, o.keyCol, r);
        return o.twoColKey ? GetCellText(grid, o.keyCol - 1, r) + k : k;
    };
    // A row whose key cells are of one class with those of the row the current key came from has
    // that key: the walk reads each group's key once.
    auto sameKeyCells = [&](int r, int s) {
        return grid.SameCell(o.keyCol, r, s) && (!o.twoColKey || grid.SameCell(o.keyCol - 1, r, s));
    };
    std::vector<PlannedSubTotal> plan;
    int cur = o.startRow;
    QString key = keyOf(cur);
    int keyRow = cur;  // a row whose key is key
    int groupFirst = cur;
    int changes = 0;
    int groupRows = 0;
    int runFrom = 0;  // the keyRow whose run was stepped over
    for (;;) {
        QString next;
        bool newKey = false;
        if (cur < end && cur > keyRow && runFrom != keyRow) {
            // Every row from keyRow to cur - 1 is of one class with keyRow: step over the rest of
            // that run at once (a sorted list's key repeats for a whole day).
            runFrom = keyRow;
            int runEnd = grid.SameCellRunEnd(o.keyCol, keyRow, end - 1);
            if (o.twoColKey) runEnd = std::min(runEnd, grid.SameCellRunEnd(o.keyCol - 1, keyRow, end - 1));
            if (runEnd >= cur) {
                groupRows += runEnd - cur + 1;
                cur = runEnd + 1;
                continue;
            }
        }
        if (cur < end) {
            if (!sameKeyCells(cur, keyRow)) {
                next = keyOf(cur);
                newKey = next != key;
                keyRow = cur;
            }
        } else {
            if ((o.hasTotal && changes == 0) || groupRows <= minRows) break;
            next = QLatin1Char(' ') + key;
            newKey = true;
        }
        if (newKey) {
            if (groupRows > minRows) plan.push_back({groupFirst, cur, key});
            ++changes;
            key = next;
            groupRows = 0;
            groupFirst = cur;
        }
        if (cur >= end) break;
        ++groupRows;
        ++cur;
    }
    return plan;
}

// Past every figure the grid reads from its digits (30 whole digits at most): no limit.
constexpr __int128 kEveryFigure = __int128(1) << 126;

// Each planned group's sums, one column at a time, exact and unbounded. The grid adds the figures
// it holds in its own digits (each distinct text read once), whatever their size, past the money
// range too (a row another program stored so), as the total's SUM counts them; a cell it holds none
// for (a text cell, a figure of more decimals) is read by the money reader, each distinct one once.
void sumSubTotals(const Spread& grid, const SubTotalOptions& o, int end, std::vector<PlannedSubTotal>& plan) {
    const size_t nSums = o.sumCols.size();
    ColumnCells cells;
    std::vector<std::optional<__int128>> readByClass;
    std::vector<int> others;
    for (PlannedSubTotal& p : plan) p.sums.assign(nSums, 0);
    for (size_t n = 0; n < nSums; ++n) {
        const int col = o.sumCols[n];
        if (col < 1) continue;
        bool classed = false;
        auto moneyReaderFigure = [&](int r) -> __int128 {
            if (!classed) {
                cells.read(grid, col, o.startRow, end - 1);
                readByClass.assign(cells.rows().size(), std::nullopt);
                classed = true;
            }
            const int k = cells.classOf(r);
            if (k < 0) return ParseMoney(GetCellText(grid, col, r)).value_or(Currency()).raw();
            std::optional<__int128>& known = readByClass[size_t(k)];
            if (!known) known = ParseMoney(GetCellText(grid, col, r)).value_or(Currency()).raw();
            return *known;
        };
        for (PlannedSubTotal& p : plan) {
            others.clear();
            __int128 sum = grid.SumCellFigures(col, p.first, p.before - 1, kEveryFigure, others);
            for (int r : others) sum += moneyReaderFigure(r);
            p.sums[n] = sum;
        }
    }
}

// The planned subtotal rows inserted in one pass, locked, coloured, pinned and written.
void writeSubTotals(Spread& grid, const SubTotalOptions& o, const std::vector<PlannedSubTotal>& plan) {
    const bool redraw = grid.ReDraw();
    grid.setReDraw(false);
    std::vector<int> before;
    before.reserve(plan.size());
    for (const PlannedSubTotal& p : plan) before.push_back(p.before);
    const std::vector<int> rows = grid.InsertRowsBefore(before);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int r = rows[i];
        const PlannedSubTotal& p = plan[i];
        SpreadLockRow(grid, r);
        if (o.bold) {
            grid.setCol(-1);
            grid.setRow(r);
            grid.setFontBold(true);
        }
        if (o.showKey) {
            grid.SetText(o.keyCol, r, p.key);
            if (o.keyCopyCol != 0) grid.SetText(o.keyCopyCol, r, GetCellText(grid, o.keyCopyCol, r - 1));
        }
        grid.SetText(o.labelCol, r, kSubTotalLabel);
        grid.setCol(-1);
        grid.setRow(r);
        grid.setBackColor(kSubTotalRowColor);
        for (size_t n = 0; n < o.sumCols.size(); ++n)
            if (o.sumCols[n] >= 1) grid.SetText(o.sumCols[n], r, Spread::FigureText(p.sums[n]));
        if (o.copyCol > 0) grid.SetText(o.copyCol, r, GetCellText(grid, o.copyCol, r - 1));
        if (o.copyCol2 > 0) grid.SetText(o.copyCol2, r, GetCellText(grid, o.copyCol2, r - 1));
        grid.setRowPinned(r, true);  // a header-click sort keeps it after its group
    }
    grid.setReDraw(redraw);
}

}  // namespace

void InsertSubTotal(Spread& grid, const SubTotalOptions& o) {
    if (grid.DataRowCnt() < 3) return;
    if (o.hasTotal) {
        // The total row keeps its figures (those of the data rows) but no longer sums anything.
        grid.setCol(-1);
        grid.setRow(grid.MaxRows());
        grid.setFormula(QString());
    }
    const int end = subTotalWalkEnd(grid, o);
    std::vector<PlannedSubTotal> plan = planSubTotals(grid, o, end);
    if (plan.empty()) return;
    sumSubTotals(grid, o, end, plan);
    writeSubTotals(grid, o, plan);
}

}  // namespace pel
