#pragma once
// Spread: the grid every list, book and register is built on.
//
// Addressing is the one the screens were written against: columns and rows count from 1, row 0 is
// the column header, column 0 the row header. Properties that act on "the current cell" act on
// Col/Row: Col -1 with Row r is all of row r, Row -1 with Col c all of column c, both -1 the whole
// grid. With BlockMode on they act on the block Col..Col2 x Row..Row2 (callers switch BlockMode off
// again right after the one operation). Colours are the old 0xBBGGRR values.
//
// Values are kept as entered (numbers as plain digits without separators); the display formats them
// by the cell type. GetText returns the plain value, for formula cells the computed one.
//
// Storage is one vector of rows with sparse per-cell attributes, so 10^5..10^6 rows stay cheap;
// switch ReDraw off while filling a long list.
#include <QString>
#include <QWidget>

#include "platform/SpreadTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTableView;

namespace pel {

class SpreadModel;
class SpreadView;

class Spread : public QWidget {
    Q_OBJECT
public:
    explicit Spread(QWidget* parent = nullptr);
    ~Spread() override;

    // ---- size ----
    int MaxRows() const;
    void setMaxRows(int n);  // rows dropped at the bottom lose their data; new rows are empty
    int MaxCols() const;
    void setMaxCols(int n);
    int DataRowCnt() const;  // the number of the last row that holds a text (0 = none), not a count
    int DataColCnt() const;  // the number of the last column that holds a text

    // ---- current cell and block (the old addressing) ----
    int Col() const;
    void setCol(int c);
    int Row() const;
    void setRow(int r);
    int Col2() const;
    void setCol2(int c);
    int Row2() const;
    void setRow2(int r);
    bool BlockMode() const;
    void setBlockMode(bool on);
    int DestCol() const;
    void setDestCol(int c);
    int DestRow() const;
    void setDestRow(int r);
    // Runs an Action on Col/Row (or the block); see SpreadAction.
    void setAction(int action);
    // SortKey/SortKeyOrder for ActionSort: one key column, ascending (1) or descending (2).
    void setSortKey(int col);
    void setSortKeyOrder(int order);

    // ---- cell texts ----
    // Text of the current cell (Col/Row; with a block or -1 sets all of it).
    QString Text() const;
    void setText(const QString& text);
    // The value of a cell as text: plain digits for numbers, the computed value of a formula cell.
    // Returns false for a cell outside the grid or an empty cell (value then "").
    bool GetText(int col, int row, QString& value) const;
    QString GetText(int col, int row) const;
    // Writes a value; numbers may carry separators ("1,234" is stored as 1234). Recalculates formulas
    // at once. Row 0 writes a column header, column 0 a row header. Outside the grid: ignored.
    void SetText(int col, int row, const QString& text);
    // The text as displayed (separators, decimals), for printing and export.
    QString DisplayText(int col, int row) const;
    // Rows row..row2 of column col (within the grid) in classes of cells that hold the same text in
    // the same format, so their GetText and DisplayText are the same: classOf[i] is the class of
    // row max(row, 1) + i, and the result one row of each class. Sums and width checks over a long
    // list read one cell per class instead of one per row.
    std::vector<int> CellClasses(int col, int row, int row2, std::vector<int>& classOf) const;
    // Whether rows row and row2 of column col are of one class (false outside the grid).
    bool SameCell(int col, int row, int row2) const;
    // The figure GetText gives for a number cell, in whole ten-thousandths, read from its digits
    // without making a text: false for a text cell, an empty cell, or a figure of more than four
    // decimals (read those through GetText). Sums over long lists read each class's figure so.
    bool CellTenThousandths(int col, int row, std::int64_t& value) const;
    // The figures of number cells over rows row..row2 of col, as CellTenThousandths reads them and
    // past 64 bits too, summed; a figure beyond +-limit counts as 0; the rows that give none are
    // appended to others (read those through GetText).
    __int128 SumCellFigures(int col, int row, int row2, __int128 limit, std::vector<int>& others) const;
    // The last row from row on (at most last) of one class with row (SameCell): a walk over a
    // sorted list steps over a run of equal keys at once.
    int SameCellRunEnd(int col, int row, int last) const;

    // Formula of the current cell, R1C1 only: SUM(RaCc:RbCc), RCn, R[k]Cn, numbers, + - * / and
    // brackets. "" removes the formula and keeps its last value as plain text.
    // Col c with Row -1 gives the formula to every row of column c (row-relative forms only).
    QString Formula() const;
    void setFormula(const QString& r1c1);
    void SetRefStyle(int style);  // 2 = R1C1; the only style supported, kept for the callers
    int RefStyle() const;

    // ---- cell types and their settings (current cell / block / -1) ----
    SpreadCellType CellType() const;
    void setCellType(SpreadCellType t);
    void setTypeEditLen(int maxLength);  // Edit: 0 = unlimited
    void setTypeFloatDecimalPlaces(int d);
    void setTypeFloatMin(double v);
    void setTypeFloatMax(double v);
    void setTypeFloatSeparator(bool on);
    void setTypeIntegerMin(double v);
    void setTypeIntegerMax(double v);
    void setTypeCurrencyDecPlaces(int d);
    void setTypeCurrencyShowSep(bool on);
    void setTypeCurrencyShowSymbol(bool on);  // accepted; a symbol is never shown
    void setTypeCurrencyMin(double v);
    void setTypeCurrencyMax(double v);
    void setTypeNumberDecPlaces(int d);
    void setTypeNumberShowSep(bool on);
    void setTypeNumberMin(double v);
    void setTypeNumberMax(double v);
    void setTypeHAlign(int a);  // SpreadHAlign
    void setTypeVAlign(int a);  // SpreadVAlign
    int TypeHAlign() const;
    int TypeVAlign() const;
    // The smallest and largest figure a number cell takes; no value where it sets none (and for a
    // cell that is no number cell).
    std::optional<double> NumberMin(int col, int row) const;
    std::optional<double> NumberMax(int col, int row) const;
    // The decimals a number cell takes from a person's edit (what it rounds the program's figures
    // to); no value for a cell that is no number cell or lies outside the grid.
    std::optional<int> NumberPlaces(int col, int row) const;

    // ---- locking ----
    bool Lock() const;
    void setLock(bool on);
    // Back colour of locked cells that have no colour of their own; 0xFFFFFFFF = none (the default).
    void setLockBackColor(VbColor c);
    VbColor LockBackColor() const;
    bool IsCellLocked(int col, int row) const;
    // Whether a person can change the cells of column col as the column itself is set (the rows
    // added later take it): not locked, a type that takes typing or a click (a check box), the grid
    // in normal operation. Rows locked one by one are not seen here.
    bool ColumnTakesEdits(int col) const;

    // ---- colours and fonts (current cell / row / column / block) ----
    VbColor BackColor() const;
    void setBackColor(VbColor c);
    VbColor ForeColor() const;
    void setForeColor(VbColor c);
    bool FontBold() const;
    void setFontBold(bool on);
    double FontSize() const;
    void setFontSize(double points);
    void SetOddEvenRowColor(VbColor oddBack, VbColor oddFore, VbColor evenBack, VbColor evenFore);
    VbColor SelBackColor() const;
    void setSelBackColor(VbColor c);
    VbColor GrayAreaBackColor() const;
    void setGrayAreaBackColor(VbColor c);
    void setBackColorStyle(int style);  // kept for the callers; colours above are what counts
    // The colours a cell is drawn with (after row, column, odd/even, locked and selection rules).
    // A cell of a merged run shows a row's or a cell's own colour only when every row of the run
    // has it (a class name over its products does not take the first product's colour).
    VbColor CellBackColor(int col, int row) const;
    VbColor CellForeColor(int col, int row) const;
    bool CellBold(int col, int row) const;

    // ---- columns and rows ----
    bool ColHidden() const;  // acts on Col
    void setColHidden(bool hidden);
    bool IsColHidden(int col) const;
    double ColWidth(int col) const;  // characters (UnitNormal) or twips (UnitTwips); column 0 = row headers
    void setColWidth(int col, double width);
    // One column at once, without the Col/Row cursor: the same as Col = col, Row = -1 and then the
    // property (the whole column, rows added later included); Col and Row stay as they are.
    void setColType(int col, SpreadCellType type);
    void setColDecimals(int col, int decimals);  // Float, Currency and Number columns: 0..8
    void setColLock(int col, bool locked);
    double RowHeight(int row) const;  // points (UnitNormal) or twips
    void setRowHeight(int row, double height);
    int UnitType() const;
    void setUnitType(int unitType);
    QString ColID() const;  // acts on Col: the database field the column shows
    void setColID(const QString& id);
    QString ColIDOf(int col) const;
    SpreadMerge ColMerge() const;  // acts on Col
    void setColMerge(SpreadMerge m);
    // Joins a block of cells into one drawn cell (the top-left one's text).
    void AddCellSpan(int col, int row, int numCols, int numRows);
    void RemoveCellSpan(int col, int row);
    // Moves columns col..col2 (with header, width, format, merge, tag and data) to stand before
    // destCol's current position.
    void MoveColumns(int col, int col2, int destCol);
    bool RowHeadersShow() const;
    void setRowHeadersShow(bool on);
    bool ColHeadersShow() const;
    void setColHeadersShow(bool on);
    // Rows that stay where they are when rows are sorted (total and subtotal rows).
    bool RowPinned(int row) const;
    void setRowPinned(int row, bool pinned);
    // The run of rows that column col draws as one merged cell around row (first == last when the
    // cell stands alone), by the column's merge setting; for printing and export.
    void MergeSpan(int col, int row, int& first, int& last) const;
    // 0 none, 1 horizontal, 2 vertical, 3 both (the default, shown when needed).
    int ScrollBars() const;
    void setScrollBars(int bars);

    // ---- rows ----
    // As the old control did, neither changes MaxRows: callers grow MaxRows before inserting (the
    // last rows would otherwise drop off the bottom) and shrink it after deleting.
    // InsertRows: count empty rows at row; rows from there move down; formulas follow.
    void InsertRows(int row, int count);
    // DeleteRows: count rows from row go, empty rows come in at the bottom; formulas follow and
    // references into the deleted rows shrink their ranges (an emptied SUM is 0).
    void DeleteRows(int row, int count);
    // Inserts one empty row before each of the given rows (numbers of the current grid, ascending,
    // may repeat; MaxRows + 1 appends) in one pass, so many inserts into a long list stay linear.
    // MaxRows grows by their number. Returns the new numbers of the inserted rows.
    std::vector<int> InsertRowsBefore(const std::vector<int>& rowsBefore);
    // Sorts rows row..row2 by col; pinned rows keep their places and the rows between them are sorted
    // each on their own. Numbers compare as numbers, texts by their characters; empty values last.
    void SortRows(int col, bool ascending, int row = 1, int row2 = -1);

    // ---- active cell and modes ----
    int ActiveCol() const;
    int ActiveRow() const;
    // Moves the active cell without firing leave-cell events (an open edit is ended first, which does
    // fire editMode(…, 0, changed)). A row or column outside the grid is ignored; (0, 0) leaves the
    // grid without an active cell (ActiveCol/ActiveRow 0) until the next move.
    void SetActiveCell(int col, int row);
    int OperationMode() const;
    void setOperationMode(int mode);
    void setSelectBlockOptions(int options);  // 0 = no block selection; kept for the callers
    void setNoBeep(bool on);
    void setCursorType(int t);   // kept for the callers: the grid always shows the arrow
    void setCursorStyle(int s);  // kept for the callers
    void setDAutoCellTypes(bool on);  // kept for the callers
    bool EditModePermanent() const;
    void setEditModePermanent(bool on);
    bool EditModeReplace() const;
    void setEditModeReplace(bool on);
    SpreadEnterAction EditEnterAction() const;
    void setEditEnterAction(SpreadEnterAction a);
    bool EditMode() const;  // true while the active cell is being edited
    void setEditMode(bool on);  // opens or ends the editor on the active cell
    int UserColAction() const;
    void setUserColAction(int action);  // 1 = a header click sorts by that column

    // ---- drawing ----
    bool ReDraw() const;
    // Off: no repainting and no view updates while a list is filled (formula cells are recalculated
    // when they are read, and once more when ReDraw goes on). On: one reset of the view.
    void setReDraw(bool on);
    void Refresh();

    // Runs fn once the current input event has been handled and the editor is closed. Handlers that
    // open a modal window from editMode/leaveCell use this, so the window never runs inside a commit.
    void runAfterEdit(std::function<void()> fn);
    // Commits an open edit and runs what its handlers queued now, before the caller reloads or
    // re-sorts the grid under them.
    void FinishEdit();

    // Number formatting used by the grid, independent of the system locale: "#,##0" style with the
    // given decimals, halves away from zero.
    static QString FormatNumber(double value, int decimals, bool separator);
    // Strict reading of a typed or stored number: optional sign, digits with optional "," groups,
    // optional decimals. Returns false for anything else (no exponents, hex or brackets).
    static bool ParseNumber(const QString& text, double& value);
    // The decimals a figure of ParseNumber's grammar has, trailing zeros aside; -1 for no figure.
    // A number cell refuses a typed figure with more than NumberPlaces.
    static int FigurePlaces(const QString& text);
    // The plain text of a figure in whole ten-thousandths, of any size ("-1234.5", "0"), as the
    // grid's SUM writes one: a sum of SumCellFigures written into a cell.
    static QString FigureText(__int128 tenThousandths);

    // The view, for placing the grid and for test drivers.
    QTableView* view() const;
    // The open editor, or nullptr.
    QWidget* editor() const;
    // The cell rectangle in view() viewport coordinates (for drivers and drawing).
    QRect cellRect(int col, int row) const;

signals:
    // In this order for a key: keyDown, keyPress, then when the key moves the cell:
    // editMode(col,row,0,changed), leaveCell(...), editMode(new,1).
    // keyDown and keyUp carry the Qt key (Qt::Key_Return, Qt::Key_Up, Qt::Key_F4, Qt::Key_A ...;
    // Qt::Key_unknown for input-method keys), as the focus helpers (EnterToTab) expect them.
    // keyPress carries the character typed: printable characters, '\r' for Enter, '\b' for
    // Backspace, 0x1B for Esc; a handler may change it. Setting key or character to 0 swallows it.
    void keyDown(int& key, Qt::KeyboardModifiers modifiers);
    void keyPress(int& character);
    void keyUp(int& key, Qt::KeyboardModifiers modifiers);
    // mode 1 = the editor opened on (col,row), 0 = it closed; changeMade only with mode 0, true when
    // the text differs from the text at the start of the edit. Fires on every edit end, except
    // when the grid's window is being destroyed: then the grid goes silently, so a form need not
    // disconnect it in its destructor.
    void editMode(int col, int row, int mode, bool changeMade);
    // The user is moving the active cell from (col,row) to (newCol,newRow) (keys or a click; moves
    // made by the program and the focus leaving the grid do not fire it). Setting cancel keeps it
    // where it is.
    void leaveCell(int col, int row, int newCol, int newRow, bool& cancel);
    void click(int col, int row);     // row 0 = a column header
    void dblClick(int col, int row);  // row 0 = a column header
    // A number cell's edit ended on a text the cell does not take (no number, more decimals than its
    // places, or past its minimum or maximum): the cell keeps its figure, editMode(…, 0, false) has
    // fired, and this follows it with what was typed, so the screen can say why.
    void figureRefused(int col, int row, const QString& typed);
    // A cell's value changed by the user, or a formula cell's computed value changed.
    void change(int col, int row);
    void colWidthChange(int col1, int col2);
    // Around a header-click sort; cancel in beforeUserSort stops it.
    void beforeUserSort(int col, bool& cancel);
    void afterUserSort(int col);
    void lostFocus();  // the focus left the grid (not fired while its window is being destroyed)

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runPendingAfterEdit();
    friend class SpreadModel;
    friend class SpreadView;
    friend class SpreadDelegate;
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace pel
