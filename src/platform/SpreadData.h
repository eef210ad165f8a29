#pragma once
// Internal storage of Spread: rows of texts with sparse attributes, column settings and the small
// R1C1 formula engine. Not for screens: they use Spread.h only.
#include "platform/Spread.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <memory_resource>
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

struct RowData {
    RowData() = default;
    // Texts drawn from the grid's pool: a long list must not cost one heap allocation per row.
    explicit RowData(std::pmr::memory_resource* pool) : t(pool) {}

    std::pmr::vector<QString> t;  // index 0 = the row header text; may be shorter than MaxCols + 1
    std::unique_ptr<RowExtra> x;

    const QString& text(int col) const {
        static const QString kEmpty;
        return col >= 0 && col < int(t.size()) ? t[size_t(col)] : kEmpty;
    }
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
