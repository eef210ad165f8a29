#pragma once
// Internal storage of Spread: texts by column with sparse row and cell attributes, column settings and the small
// R1C1 formula engine. Not for screens: they use Spread.h only.
#include "platform/SpreadTypes.h"

#include <QString>

#include <cstdint>
#include <deque>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace pel::spread {

struct Format {
    SpreadCellType type = SpreadCellType::Edit;
    int maxLen = 0;
    int decimals = 0;
    bool separator = false;
    std::optional<double> min;
    std::optional<double> max;
    int hAlign = HAlignDefault;
    int vAlign = VAlignDefault;

    bool isNumeric() const {
        return type == SpreadCellType::Float || type == SpreadCellType::Integer || type == SpreadCellType::Currency ||
               type == SpreadCellType::Number;
    }
    // The places a number cell rounds its figure to.
    int places() const { return type == SpreadCellType::Integer ? 0 : decimals; }
    static Format forType(SpreadCellType t);
};

struct Attrs {
    std::optional<Format> fmt;
    std::optional<bool> lock;
    std::optional<VbColor> back;
    std::optional<VbColor> fore;
    std::optional<bool> bold;
    std::optional<double> fontSize;
    bool empty() const { return !fmt && !lock && !back && !fore && !bold && !fontSize; }
};

// ---- formulas ----
struct Ref {
    int row = 0;  // absolute row, or offset when rowRel
    bool rowRel = true;
    int col = 0;  // absolute column, or offset when colRel
    bool colRel = false;
};

struct Node {
    enum Kind { Num, CellRef, Sum, Add, Sub, Mul, Div, Neg } kind = Num;
    double num = 0;
    Ref a, b;                           // CellRef: a; Sum: one range a..b per entry of ranges
    std::vector<std::pair<Ref, Ref>> ranges;
    std::vector<char> written;  // per entry of ranges: 1 = written as a block "a:b"
    std::shared_ptr<Node> l, r;
};
using NodePtr = std::shared_ptr<Node>;

// Parses an R1C1 formula (an optional leading "=" is allowed). nullptr when it is not one.
NodePtr parseFormula(const QString& text);
QString formulaText(const Node& n);
// Copies the tree with every absolute row reference mapped through f (returns -1 = reference gone;
// for range ends the caller's mapping decides). lo/hi tell range starts from ends.
NodePtr mapRows(const Node& n, const std::function<int(int row, int end)>& f);  // end: 0 single, 1 start, 2 end
NodePtr mapCols(const Node& n, const std::function<int(int col)>& f);
bool hasAbsoluteRows(const Node& n);
int maxRowOffset(const Node& n);

enum class FormulaOverride { Inherit, None, Own };

struct CellExtra {
    Attrs a;
    FormulaOverride fo = FormulaOverride::Inherit;
    NodePtr formula;  // with Own
};

struct RowExtra {
    Attrs a;
    bool pinned = false;
    std::optional<double> heightPt;
    std::map<int, CellExtra> cells;
    bool empty() const { return a.empty() && !pinned && !heightPt && cells.empty(); }
};

// Settings of a row. Its texts are kept by column (Core::cellIds), not here: a long list then
// costs a few bytes a row instead of a text object per cell.
struct RowData {
    std::unique_ptr<RowExtra> x;

    RowExtra& extra() {
        if (!x) x = std::make_unique<RowExtra>();
        return *x;
    }
    const CellExtra* cell(int col) const {
        if (!x) return nullptr;
        auto it = x->cells.find(col);
        return it == x->cells.end() ? nullptr : &it->second;
    }
};

// The distinct texts of one grid's cells, each held once with the number of cells that show it.
// A cell keeps the 4-byte number of its text. A period list repeats a few hundred names, dates and
// figures over hundreds of thousands of rows, so filling it writes small numbers into a column
// instead of making a text object per cell (fresh memory, which a long fill is bound by).
// Texts are found by their characters: equal texts made apart share one entry.
class TextTable {
public:
    using Id = std::uint32_t;
    static constexpr Id kNull = 0;  // no text (a cell never written or cleared)

    TextTable() { clear(); }
    const QString& at(Id id) const { return texts_[id]; }
    // The id of t, counted for one more cell. A null text is kNull (not counted).
    Id acquire(const QString& t);
    // One cell less shows the text; the entry goes when none does.
    void release(Id id) {
        if (id == kNull) return;
        if (--refs_[id] == 0) drop(id);
    }
    // parseNumber of the text, worked out once per entry (sums and sorts read it row after row).
    bool number(Id id, double& value) const {
        if (numState_[id] < 0) parse(id);
        value = num_[id];
        return numState_[id] > 0;
    }
    // The text's figure in whole ten-thousandths (readExact); false for a figure of more decimals
    // or past 64 bits (wideFigure reads the latter). A list of payments holds as many figures as
    // rows, so a sum reads each text once, exactly, and leaves the double to whoever asks for it.
    bool tenThousandths(Id id, std::int64_t& value) const {
        if (exactState_[id] < 0) parseExact(id);
        value = exact_[id];
        return exactState_[id] == 1;
    }
    // A figure readExact reads but 64 bits do not hold (far past the money range), read again from
    // its digits: rare, so it keeps no room of its own. False for any other text, and before
    // tenThousandths was asked.
    bool wideFigure(Id id, __int128& value) const;
    void clear();
    std::size_t size() const { return texts_.size(); }

private:
    static std::uint64_t hashOf(const QString& t);
    std::size_t slotOf(Id id) const;
    void drop(Id id);
    void grow();
    void parse(Id id) const;
    void parseExact(Id id) const;

    std::deque<QString> texts_;  // deque: a reference handed out stays valid while others are added
    std::vector<Id> refs_;
    std::vector<std::uint64_t> hashes_;
    mutable std::vector<double> num_;
    mutable std::vector<signed char> numState_;  // -1 not read yet, 0 not a number, 1 num_ holds it
    mutable std::vector<std::int64_t> exact_;
    // -1 not read yet, 0 no figure readExact reads, 1 exact_ holds it, 2 a figure past 64 bits
    mutable std::vector<signed char> exactState_;
    std::vector<Id> free_;
    // Open addressing with linear probing over the ids (kNull = free slot); at most half full.
    std::vector<Id> slots_;
    std::size_t used_ = 0;
    // The last id seen per text address: a text handed in again (shared from a reader's pool or a
    // literal) is found without reading its characters.
    std::vector<Id> recent_;
};

struct ColInfo {
    QString header;
    bool headerSet = false;
    Attrs a;
    double widthChars = 9.0;
    bool hidden = false;
    QString id;
    SpreadMerge merge = SpreadMerge::None;
    NodePtr formula;  // whole-column, row-relative
};

struct Span {
    int col, row, nCols, nRows;
};

}  // namespace pel::spread
