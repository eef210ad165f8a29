#pragma once
// The shared look and the common operations of every grid: standard design and colours, column
// formats, locking, reading cells (GetCellText is the one way cells are read), blocks, deleting
// rows, the one-cell date box, total rows, sum formulas, subtotals and the totals grid.
#include "platform/Spread.h"

#include <QString>
#include <functional>
#include <initializer_list>
#include <vector>

namespace pel {

// Standard colours (0xBBGGRR).
inline constexpr VbColor kSpreadSelBackColor = 0xBAFEFE;
inline constexpr VbColor kSpreadOddRowBack = 0xFFFFFF;
inline constexpr VbColor kSpreadOddRowFore = 0x000000;
inline constexpr VbColor kSpreadEvenRowBack = 0xF5F5F5;  // RGB(245,245,245)
inline constexpr VbColor kSpreadEvenRowFore = 0x000000;
inline constexpr VbColor kSpreadLockedColColor = 0xE1E1E1;  // RGB(225,225,225)
inline constexpr VbColor kSpreadDateForeColor = 0xFF0000;   // RGB(0,0,255), blue
inline constexpr VbColor kSpreadDeleteMsgColor = 0xFFFF00;
inline constexpr VbColor kTotalRowColor = 0xE0F0E0;
inline constexpr VbColor kSubTotalRowColor = 0xE0FFE0;

inline const QString kTotalLabel = QStringLiteral("[합 계]");
inline const QString kSubTotalLabel = QStringLiteral("[소 계]");

// Design and colours.
struct SpreadDesign {
    // A list: every cell locked, no beep; otherwise an entry grid whose editor stays open as the
    // cursor moves and where typing replaces the text.
    bool listMode = false;
    bool clearRows = false;      // start with no rows (MaxRows 0)
    bool userColAction = false;  // a header click sorts by that column
    bool rowMode = false;        // with listMode: the whole active row is highlighted
    bool oddEven = false;        // odd and even rows in the standard colours
};
// Every grid it designs tells a figure its number cells refuse (TellRefusedFigures).
void CommonSpreadDesign(Spread& grid, const SpreadDesign& design);
void SpreadStdColors(Spread& grid);
void SpreadListMode(Spread& grid);

// Column formats (the whole column).
void SpreadCurrencyCol(Spread& grid, int col, bool bVCenter = false);
void SpreadNumberCol(Spread& grid, int col, bool bVCenter = false);
void SpreadQuantityCol(Spread& grid, int col);  // gDecimalPlaces at the time of the call
void SpreadDecimalCol(Spread& grid, int col, int decimals, bool bVCenter = false);
void SpreadIntegerCol(Spread& grid, int col);
// The largest figure an entry grid's amount cell takes, either sign (SpreadDecimalCol's limit).
inline constexpr long long kEntryFigureLimit = 999999999999;
// An amount column of an entry grid whose size the window checks: the grid passes any number on,
// so the window's refusal can say why (SpreadDecimalCol's grid drops a figure past its limit
// without a word).
void SpreadCheckedDecimalCol(Spread& grid, int col, int decimals);
// The widest text of a figure up to limit (either sign) at decimals places, as a cell shows it:
// "-999,999,999,999.99" for kEntryFigureLimit at 2.
QString WidestFigure(long long limit, int decimals);
// Widens col, where needed, so figure shows whole (not as "#"): a column keeps room for the widest
// figure its cells accept or hold.
void FitFigureColumn(Spread& grid, int col, const QString& figure);
// Column col (a name or memo) takes the width the window leaves over: the other columns keep
// theirs, so none is left behind a scroll bar at 1024×768, and a wider window widens col.
void StretchColumn(Spread& grid, int col);
// Widens each of cols, where needed, so every figure it holds shows whole (a figure wider than its
// cell is drawn as "#"). Called after a fill: the widest figure and the decimals set decide.
void FitFigureColumns(Spread& grid, std::initializer_list<int> cols);
// A figure a number cell refuses (no number, more decimals than it takes, or past the cell's limits;
// the cell keeps its figure) is told once the editor has closed, never dropped without a word. By
// default the box says RefusedFigureText; a screen with a sentence of its own passes tell, which
// shows its box for the column and what was typed. One teller per grid: a later call replaces the
// earlier one.
using FigureRefusalTeller = std::function<void(int col, int row, const QString& typed)>;
void TellRefusedFigures(Spread& grid, FigureRefusalTeller tell = {});
// The grid's own sentence, naming the column by its header: "[수량]에 숫자를 입력하세요." for what
// is no number, the boxes' decimals sentence (RefusedDecimalsText) for more decimals than the cell
// takes, else the cell's limits: "[수량]에는 -999,999,999,999부터 999,999,999,999까지 입력할 수
// 있습니다.", "[판매량]은(는) 0 이상이어야 합니다." or "… 이하여야 합니다."
QString RefusedFigureText(const Spread& grid, int col, int row, const QString& typed);
// When typed is a figure with more decimals than the cell takes, the sentence a box says of it
// (DecimalsRefusalText): "[수량]에는 소수점 이하를 입력할 수 없습니다. 정수로 입력하세요."; else no value.
// A screen whose teller words other refusals its own way tells this one as the boxes do.
std::optional<QString> RefusedDecimalsText(const Spread& grid, int col, int row, const QString& typed);
// Widens each of the list's cols, where needed, so the figure the totals strip shows under it
// (row 1) shows whole: the strip follows the list's widths (FollowListGrid). Called once the
// strip's figures are written.
void FitStripFigures(Spread& listGrid, const Spread& totalGrid, std::initializer_list<int> cols);
// The report grids' column set-up: dataType is the stored field's type code (1 Boolean, 3 Integer,
// 4 Long, 5 Currency, 6 Single, 7 Double, 10 Text). Tags the column with dataField in every case.
void SpreadDataColConfig(Spread& grid, int col, const QString& dataField, int dataType);

// Locking.
void SpreadLockCol(Spread& grid, int col, bool bGrey);
void SpreadLockRow(Spread& grid, int row);

// Cells and blocks. -2 as col or row of GetCellText = the active column or row.
QString GetCellText(const Spread& grid, int col, int row);
void SpreadGotoCell(Spread& grid, int col, int row);
// A saved record's texts from firstCol on: a new row at the end when added, else the active row
// (nothing without one); that row becomes active, on nameCol or right of it.
void PutSavedRow(Spread& grid, bool added, int firstCol, int nameCol, std::initializer_list<QString> texts);
void SpreadClearBlock(Spread& grid, int col, int row, int col2, int row2);
void SpreadClearSheet(Spread& grid);
void SpreadMoveBlock(Spread& grid, int col, int row, int col2, int row2, int destCol, int destRow);
void SpreadBlockColor(Spread& grid, int col, int row, int col2, int row2, VbColor backColor);

// Rows. SpreadDeleteRow: row -2 = the active row. SpreadDeleteRows: row -1 = the active row.
void SpreadDeleteRow(Spread& grid, int row, bool bMsg, bool bShrink);
void SpreadDeleteRows(Spread& grid, int row, int count);

// Turns a one-cell grid into a date box showing today (or the first of the month).
void InitDateCell(Spread& grid, bool bFirstOfMonth);

// Totals.
void AddTotalRow(Spread& grid, int labelCol, bool bBold);
void SetSumFormula(Spread& grid, int col);
void MakeTotalSheet(Spread& totalGrid, Spread& listGrid, int labelCol);
// The totals strip under a list keeps the list's column widths, whether dragged or widened by the
// program for a figure, and shows no active cell once it has lost the focus. Connect once, when the
// two grids are made.
void FollowListGrid(Spread& totalGrid, Spread& listGrid);
// Subtotal rows (locked, pinned, "[소 계]" in labelCol) after each group of rows with equal keys.
struct SubTotalOptions {
    int keyCol = 1;             // rows with equal texts here form a group
    std::vector<int> sumCols{};  // summed per group; an entry below 1 stands for no column
    int labelCol = 1;
    int copyCol = 0;            // copied from the group's last row (0 = none)
    int startRow = 1;
    bool hasTotal = false;      // the grid ends in its total row (its sum formulas are taken off)
    int lastRow = 0;            // the row after the last one walked; 0 = the total row or the data's end
    bool twoColKey = false;     // the key is the texts of keyCol - 1 and keyCol together
    int copyCol2 = 0;           // a second column copied from the group's last row
    bool showKey = false;       // the key text written into the subtotal row
    int keyCopyCol = 0;         // with showKey: also copied from the group's last row
    bool bold = false;
    bool singleRows = false;    // a group of a single row gets its subtotal too
};
void InsertSubTotal(Spread& grid, const SubTotalOptions& o);

}  // namespace pel
