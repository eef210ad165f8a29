#pragma once
// The grid's data core: rows and columns, cell formats and colours as they resolve, values and their
// display texts, formulas and their recalculation, row and column operations and sorting. No widget:
// it is tested and measured on its own, and Spread puts the view, the editor and the events around
// it. Not for screens: they use Spread.h only.
//
// Addressing is the grid's: rows and columns from 1, row 0 the column headers, column 0 the row
// headers. Operations that change computed values report the formula cells whose value changed in
// a Changes list; the caller tells its listeners.
#include "platform/SpreadData.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace pel::spread {

using Changes = std::vector<std::pair<int, int>>;  // (col, row) of cells whose computed value changed

// Numbers as the grid reads and writes them, independent of the system locale.
QString formatNumber(double value, int decimals, bool separator);
bool parseNumber(const QString& text, double& value);
// Plain text of a computed or stored number: no separators, no exponent, no trailing zeros.
QString plainNumber(double v);
double roundHalfAway(double v, int decimals);

// Figures of at most four decimals, as the grid's money and quantities are, in whole
// ten-thousandths: read, rounded and written from their digits, so a figure of more digits than a
// double holds (the money range has 19) keeps every one of them.
using Exact = __int128;
// A text of parseNumber's grammar with at most four decimals (trailing zeros aside) and at most
// 30 digits before the point; false for anything else.
bool readExact(const QString& text, Exact& tenThousandths);
// The plain text of a figure: "-1234.5", "0".
QString exactText(Exact tenThousandths);
// The plain text of a typed or stored number rounded to decimals, halves away from zero: exact
// from its digits where readExact reads it, else through a double. "" when it is no number.
QString plainRounded(const QString& text, int decimals);
// The decimals a text of parseNumber's grammar has, trailing zeros aside ("2.50" has one, "3." none);
// -1 for a text of any other form. A typed figure with more than its cell's places is refused.
int figurePlaces(const QString& text);

// A block of cells; -1 as c1 or r1 = every column or every row.
struct Scope {
    int c1, r1, c2, r2;
};

class Core {
public:
    Core();

    // The cells' texts: each distinct text once in the table, each column (index 0 = the row
    // headers) the text id of every row. A column has no ids until it is first written, then one per
    // row: a wide grid pays only for the columns it uses.
    TextTable texts;
    std::vector<std::vector<TextTable::Id>> cellIds;
    std::vector<RowData> rows;  // rows[0] is grid row 1
    std::vector<ColInfo> cols;  // cols[0] is the row-header column
    Attrs sheet;
    std::vector<Span> spans;
    QString corner;

    bool oddEven = false;
    VbColor oddBack = 0xFFFFFF, oddFore = 0, evenBack = 0xFFFFFF, evenFore = 0;
    std::optional<VbColor> lockBack;

    // While a long list is filled, formulas are only marked stale and computed when read or when
    // lazyCalc goes off (recalcStale).
    bool lazyCalc = false;

    int maxRows() const { return int(rows.size()); }
    int maxCols() const { return int(cols.size()) - 1; }
    bool inGrid(int c, int r) const { return c >= 1 && r >= 1 && c <= maxCols() && r <= maxRows(); }

    // ---- size ----
    // Rows dropped at the bottom lose their data; new rows are empty. Column formulas are computed
    // on new rows (only there: growing a list one row per record stays cheap).
    void setRowCount(int n, Changes* ch);
    void setColCount(int n);
    int dataRowCnt() const;
    int dataColCnt() const;

    // ---- attributes (cell, then row, then column, then sheet) ----
    template <class F>
    auto resolve(int c, int r, F get) const -> decltype(get(std::declval<const Attrs&>())) {
        if (r >= 1 && r <= maxRows()) {
            const RowData& rd = rows[size_t(r - 1)];
            if (rd.x) {
                auto it = rd.x->cells.find(c);
                if (it != rd.x->cells.end()) {
                    if (auto v = get(it->second.a)) return v;
                }
                if (auto v = get(rd.x->a)) return v;
            }
        }
        if (c >= 0 && c <= maxCols()) {
            if (auto v = get(cols[size_t(c)].a)) return v;
        }
        return get(sheet);
    }
    Format format(int c, int r) const { return formatRef(c, r); }
    // The same without a copy, for walks over many cells.
    const Format& formatRef(int c, int r) const {
        static const Format kDefault;
        const Format* f = resolve(c, r, [](const Attrs& a) -> const Format* { return a.fmt ? &*a.fmt : nullptr; });
        return f ? *f : kDefault;
    }
    bool locked(int c, int r) const { return resolve(c, r, [](const Attrs& a) { return a.lock; }).value_or(false); }
    bool bold(int c, int r) const { return resolve(c, r, [](const Attrs& a) { return a.bold; }).value_or(false); }
    VbColor backColor(int c, int r) const;
    VbColor foreColor(int c, int r) const;
    // A merged run stands for several rows (a class name over its products), so it takes a colour
    // set on a row or a cell only when every row of the run has it; otherwise the colour the
    // column, the locked colour or the odd/even rule gives its top row.
    VbColor runBackColor(int c, int g1, int g2) const;
    VbColor runForeColor(int c, int g1, int g2) const;

    // Sets an attribute over a scope; clear removes it from the more specific levels inside it.
    template <class Set, class Clear>
    void apply(const Scope& s, Set set, Clear clear) {
        auto clearRowCells = [&](RowData& rd, int c) {
            if (!rd.x) return;
            if (c < 0) {
                for (auto& [cc, ce] : rd.x->cells) clear(ce.a);
            } else {
                auto it = rd.x->cells.find(c);
                if (it != rd.x->cells.end()) clear(it->second.a);
            }
        };
        if (s.c1 == -1 && s.r1 == -1) {
            set(sheet);
            for (auto& ci : cols) clear(ci.a);
            for (auto& rd : rows) {
                if (rd.x) {
                    clear(rd.x->a);
                    clearRowCells(rd, -1);
                }
            }
        } else if (s.c1 == -1) {
            for (int r = std::max(1, s.r1); r <= std::min(s.r2, maxRows()); ++r) {
                RowData& rd = rows[size_t(r - 1)];
                set(rd.extra().a);
                clearRowCells(rd, -1);
            }
        } else if (s.r1 == -1) {
            for (int c = std::max(0, s.c1); c <= std::min(s.c2, maxCols()); ++c) {
                set(cols[size_t(c)].a);
                for (auto& rd : rows) clearRowCells(rd, c);
            }
        } else {
            for (int r = std::max(1, s.r1); r <= std::min(s.r2, maxRows()); ++r) {
                for (int c = std::max(0, s.c1); c <= std::min(s.c2, maxCols()); ++c) {
                    set(rows[size_t(r - 1)].extra().cells[c].a);
                }
            }
        }
    }
    // The format at the first cell of the scope (the one a Type* setting starts from).
    Format scopeFormat(const Scope& s) const;
    // Changes one setting of the format over a scope: a block of cells keeps each cell's own
    // format, a row, column or the sheet gets the format of its first cell with the setting.
    template <class F>
    void changeFormat(const Scope& s, F f) {
        Format base = scopeFormat(s);
        if (s.c1 != -1 && s.r1 != -1 && (s.c1 != s.c2 || s.r1 != s.r2)) {
            for (int r = std::max(1, s.r1); r <= std::min(s.r2, maxRows()); ++r) {
                for (int c = std::max(0, s.c1); c <= std::min(s.c2, maxCols()); ++c) {
                    Format fm = format(c, r);
                    f(fm);
                    rows[size_t(r - 1)].extra().cells[c].a.fmt = fm;
                }
            }
            return;
        }
        f(base);
        apply(s, [&](Attrs& a) { a.fmt = base; }, [](Attrs& a) { a.fmt.reset(); });
    }

    // ---- values ----
    TextTable::Id cellId(int c, int r) const {
        if (c < 0 || c >= int(cellIds.size())) return TextTable::kNull;
        const std::vector<TextTable::Id>& ids = cellIds[size_t(c)];
        return size_t(r - 1) < ids.size() ? ids[size_t(r - 1)] : TextTable::kNull;
    }
    const QString& raw(int c, int r) const { return texts.at(cellId(c, r)); }
    void setRaw(int c, int r, const QString& t) {
        // A data cell keeps no empty text (empty reads as never written); a row header does: an
        // empty one hides the row number.
        const bool none = t.isNull() || (c != 0 && t.isEmpty());
        std::vector<TextTable::Id>& ids = cellIds[size_t(c)];
        if (ids.empty()) {
            if (none) return;
            ids.reserve(rows.capacity());  // the room the rows keep for rows added later
            ids.resize(rows.size(), TextTable::kNull);
        }
        TextTable::Id& id = ids[size_t(r - 1)];
        const TextTable::Id now = none ? TextTable::kNull : texts.acquire(t);  // before the release: t may be the old text
        texts.release(id);
        id = now;
    }
    // The value as GetText returns it: plain digits for numbers, the computed value of a formula.
    QString value(int c, int r) const;
    // The text as shown: separators and decimals by the cell type.
    QString display(int c, int r) const;
    QString headerText(int c, int r) const;
    double number(int c, int r) const {
        if (r < 1 || r > maxRows() || c < 1 || c > maxCols()) return 0;
        double v = 0;
        return texts.number(cellId(c, r), v) ? v : 0;
    }
    // Rows r1..r2 of column c (clamped to the grid) in classes of cells that hold the same text
    // under the same number format, and so read and show the same: classOf[i] is the class of row
    // max(r1, 1) + i, and the result one row of each class. A long list repeats a few hundred
    // figures, so a caller summing or measuring a column reads one cell per class.
    std::vector<int> cellClasses(int c, int r1, int r2, std::vector<int>& classOf) const;
    // Whether rows r1 and r2 of column c hold the same text under the same number format (false
    // outside the grid).
    bool sameCell(int c, int r1, int r2) const;
    // A number cell's value (rounded to its places, as value() reads it) in whole ten-thousandths;
    // false for a text cell, an empty cell, or a figure readExact does not read or 64 bits do not hold.
    bool tenThousandths(int c, int r, std::int64_t& value) const;
    // The sum of tenThousandths() over rows r1..r2 of column c (clamped to the grid), a figure
    // beyond +-limit counting as 0; the rows that give none are appended to others. A long list's
    // subtotals read so in one walk instead of one call per cell.
    Exact sumFigures(int c, int r1, int r2, Exact limit, std::vector<int>& others) const;
    // The last row from r on (at most last) whose cell of column c is of one class with row r's
    // (sameCell); r - 1 when r is outside the grid.
    int sameCellRunEnd(int c, int r, int last) const;
    // Writes the value of a data cell (col, row >= 1) and recalculates what depends on it.
    // Returns false when the cell already held that text.
    bool setCellText(int c, int r, const QString& text, Changes* ch);
    // Clears the texts of a block; withFormulas also its formulas (formats and colours stay).
    void clearBlock(int c1, int r1, int c2, int r2, bool withFormulas, Changes* ch);
    // Moves a block with its cell settings so that its top-left cell lands on (destCol, destRow).
    void moveRange(int c1, int r1, int c2, int r2, int destCol, int destRow, Changes* ch);

    // ---- formulas ----
    bool hasFormula(int c, int r) const;
    NodePtr formulaAt(int c, int r) const;
    // Gives f (nullptr: none, the last value stays) to every cell of a scope; a scope of whole
    // columns gives it to the columns, rows added later included.
    void setFormula(const Scope& s, const NodePtr& f, Changes* ch);
    // Stale formulas are computed before a value is read.
    void ensureCalc() const {
        if (dirty) const_cast<Core*>(this)->recalcAll(nullptr);
    }
    void recalcStale(Changes* ch) {
        if (dirty) recalcAll(ch);
    }
    void recalcAll(Changes* ch);
    // Recalculates every formula, the list of formula cells read again.
    void recalcFromScratch(Changes* ch) {
        cacheValid = false;
        recalcAll(ch);
    }
    // After a value changed in row r: the row's own formulas, then the block formulas.
    void recalcAfter(int r, Changes* ch);
    // Recalculates after formulas were set or rows moved.
    void formulasChanged(Changes* ch);
    bool anyFormula() {
        rebuildCache();
        return colFormulaCount > 0 || cellFormulaCount > 0;
    }
    bool formulasMayBeStale() const { return cellFormulaCount || colFormulaCount || !cacheValid; }

    // ---- rows and columns ----
    bool rowPinned(int r) const { return r >= 1 && r <= maxRows() && rows[size_t(r - 1)].x && rows[size_t(r - 1)].x->pinned; }
    void setRowPinned(int r, bool pinned);
    // count empty rows at row; the last rows drop off (MaxRows stays); formulas follow.
    void insertRows(int row, int count, Changes* ch);
    // count rows from row go, empty rows come in at the bottom; formulas follow.
    void deleteRows(int row, int count, Changes* ch);
    // One empty row before each of the given rows, in one pass; returns their new numbers.
    std::vector<int> insertRowsBefore(const std::vector<int>& rowsBefore, Changes* ch);
    // Sorts rows r1..r2 by col; pinned rows keep their places.
    void sortRows(int col, bool ascending, int r1, int r2, Changes* ch);
    // Inserts one empty column at `at`, or deletes n columns from `at` (MaxCols stays).
    void insertColumn(int at);
    void deleteColumns(int at, int n);
    // Moves columns col..col2 before destCol's current position; returns the new number of each
    // old column (index 0 = 0).
    std::vector<int> moveColumns(int col, int col2, int destCol);
    // The run of rows column col draws as one merged cell around row.
    void mergeSpan(int col, int row, int& first, int& last) const;

private:
    double eval(const Node& n, int c, int r) const;
    bool sum(const Node& n, int c, int r, Exact& exact, double& rest) const;
    bool evalCell(int c, int r, const Node& n, Changes* changed);
    void rebuildCache();
    bool formulasReadFormulas() const;
    bool recalcColumnFormulas(int r1, int r2, Changes* changed);
    void mapFormulaRows(const std::function<int(int, int)>& f);
    void mapFormulaCols(const std::function<int(int)>& f);
    void shiftColumns(int at, int n, bool insert);

    // formulas
    int colFormulaCount = 0;
    int cellFormulaCount = 0;
    int maxOffset = 0;
    bool dirty = false;
    bool cacheValid = false;
    bool chained = false;  // some formula reads another formula's cell
    struct FCell {
        int row, col;
        bool global;
    };
    std::vector<FCell> fcells;
};

}  // namespace pel::spread
