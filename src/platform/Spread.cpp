#include "platform/Spread.h"

#include "platform/SpreadData.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QApplication>
#include <QFocusEvent>
#include <QHash>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <typeindex>
#include <typeinfo>
#include <cmath>
#include <numeric>

namespace pel {

using namespace spread;

namespace {

QColor toQColor(VbColor c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// Plain text of a computed or stored number: no separators, no exponent, no trailing zeros.
QString plainNumber(double v) {
    if (!std::isfinite(v)) return QStringLiteral("0");
    if (v == 0) return QStringLiteral("0");
    if (std::abs(v) < 1e15 && v == std::floor(v)) return QString::number(qint64(v));
    QString s = QString::number(v, 'f', 6);
    while (s.endsWith('0')) s.chop(1);
    if (s.endsWith('.')) s.chop(1);
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s;
}

double roundHalfAway(double v, int decimals) {
    static const double kPow10[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    const double m = kPow10[std::clamp(decimals, 0, 8)];
    const double x = v * m;
    if (x == std::floor(x)) return v;  // nothing to round: most amounts and quantities
    // The 15-digit step keeps 2.675 from becoming 2.67499999.
    double scaled = QString::number(x, 'g', 15).toDouble();
    return std::round(scaled) / m;
}

QString columnLetters(int c) {
    QString s;
    while (c > 0) {
        int m = (c - 1) % 26;
        s.prepend(QChar('A' + m));
        c = (c - 1) / 26;
    }
    return s;
}

int vbKeyCode(const QKeyEvent* e) {
    int k = e->key();
    switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    default:
        break;
    }
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 112 + (k - Qt::Key_F1);
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return k;
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;
    if (k > 0 && k < 128) return k;
    return 229;  // a key the old codes have no number for (input-method keys)
}

int vbShift(Qt::KeyboardModifiers m) {
    int s = 0;
    if (m & Qt::ShiftModifier) s |= 1;
    if (m & Qt::ControlModifier) s |= 2;
    if (m & Qt::AltModifier) s |= 4;
    return s;
}

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

// ---------------------------------------------------------------------------------------------
class SpreadModel : public QAbstractTableModel {
public:
    explicit SpreadModel(Spread* s) : QAbstractTableModel(s), s_(s) {}
    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : shownRows; }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : shownCols;
    }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
    }
    void insertShown(int first, int last) {
        beginInsertRows(QModelIndex(), first, last);
        shownRows = last + 1;
        endInsertRows();
    }
    void removeShown(int first, int last) {
        beginRemoveRows(QModelIndex(), first, last);
        shownRows = first;
        endRemoveRows();
    }
    void resetTo(int rows, int cols) {
        beginResetModel();
        shownRows = rows;
        shownCols = cols;
        endResetModel();
    }
    int shownRows = 0;
    int shownCols = 0;

private:
    Spread* s_;
};

class SpreadView : public QTableView {
public:
    explicit SpreadView(Spread* s) : QTableView(s), s_(s) {}
    using QTableView::viewportSizeHint;

protected:
    bool event(QEvent* e) override {
        // Tab moves between cells, not out of the grid.
        if (e->type() == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(e);
            if ((ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) &&
                !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                keyPressEvent(ke);
                return true;
            }
        }
        return QTableView::event(e);
    }
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
    void mouseMoveEvent(QMouseEvent* e) override { e->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    bool edit(const QModelIndex&, EditTrigger, QEvent*) override { return false; }
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    Spread* s_;
};

class SpreadDelegate : public QStyledItemDelegate {
public:
    explicit SpreadDelegate(Spread* s) : QStyledItemDelegate(s), s_(s) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QStyledItemDelegate::sizeHint(option, index);
    }

private:
    Spread* s_;
};

// ---------------------------------------------------------------------------------------------
struct Spread::Impl {
    Spread* q = nullptr;
    SpreadView* view = nullptr;
    SpreadModel* model = nullptr;
    SpreadDelegate* delegate = nullptr;
    QLineEdit* editor = nullptr;

    std::vector<RowData> rows;  // rows[0] is grid row 1
    std::vector<ColInfo> cols;  // cols[0] is the row-header column
    Attrs sheet;
    std::vector<Span> spans;
    QString corner;

    int col = 1, row = 1, col2 = 1, row2 = 1;
    bool blockMode = false;
    int destCol = 1, destRow = 1;
    int sortKey = 1, sortKeyOrder = 1;

    int activeCol = 1, activeRow = 1;
    bool oddEven = false;
    VbColor oddBack = 0xFFFFFF, oddFore = 0, evenBack = 0xFFFFFF, evenFore = 0;
    VbColor selBack = 0xF7E3C9;  // a pale blue until the design sets its own
    VbColor grayArea = 0xF0F0F0;
    std::optional<VbColor> lockBack;
    int operationMode = OperationNormal;
    bool editPermanent = false;
    bool editReplace = false;
    SpreadEnterAction enterAction = SpreadEnterAction::None;
    int userColAction = 0;
    int unitType = UnitNormal;
    int refStyle = 2;
    bool rowHeadersShow = true;
    bool colHeadersShow = true;
    bool redraw = true;
    bool noBeep = false;

    // editing
    bool editing = false;
    int editCol = 0, editRow = 0;
    QString editStart;
    bool caretMode = false;
    // Work queued by runAfterEdit, run once the input event is over or by FinishEdit.
    std::vector<std::function<void()>> afterEdit;
    int transition = 0;  // >0 while a move or an edit end is firing events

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

    int lastSortCol = 0;
    bool lastSortAsc = false;
    int programmaticResize = 0;
    QMetaObject::Connection focusConn;
    QAbstractButton* cornerButton = nullptr;
    // The windows around the grid as they were when it last took the focus. A form's destructor
    // runs before Qt's own teardown hides the window and takes the focus away; the grid must not
    // call back into a form that is already half gone.
    struct Ancestor {
        QPointer<QWidget> w;
        std::type_index type;
        const QMetaObject* meta;
    };
    std::vector<Ancestor> ancestry;

    int maxRows() const { return int(rows.size()); }
    int maxCols() const { return int(cols.size()) - 1; }
    bool inGrid(int c, int r) const { return c >= 1 && r >= 1 && c <= maxCols() && r <= maxRows(); }

    // ---- attributes ----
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
    Format format(int c, int r) const {
        auto f = resolve(c, r, [](const Attrs& a) { return a.fmt; });
        return f ? *f : Format();
    }
    bool locked(int c, int r) const { return resolve(c, r, [](const Attrs& a) { return a.lock; }).value_or(false); }
    VbColor backColor(int c, int r) const {
        if (r >= 1 && r <= maxRows()) {
            const RowData& rd = rows[size_t(r - 1)];
            if (rd.x) {
                auto it = rd.x->cells.find(c);
                if (it != rd.x->cells.end() && it->second.a.back) return *it->second.a.back;
                if (rd.x->a.back) return *rd.x->a.back;
            }
        }
        if (c >= 0 && c <= maxCols() && cols[size_t(c)].a.back) return *cols[size_t(c)].a.back;
        if (lockBack && locked(c, r)) return *lockBack;
        if (oddEven && r >= 1) return (r % 2) ? oddBack : evenBack;
        return sheet.back.value_or(0xFFFFFF);
    }
    VbColor foreColor(int c, int r) const {
        if (auto v = resolve(c, r, [](const Attrs& a) { return a.fore; })) return *v;
        if (oddEven && r >= 1) return (r % 2) ? oddFore : evenFore;
        return 0;
    }
    // A merged run stands for several rows (a class name over its products), so it takes a colour
    // set on a row or a cell only when every row of the run has it; otherwise the colour the
    // column, the locked colour or the odd/even rule gives its top row.
    VbColor runBackColor(int c, int g1, int g2) const {
        const VbColor top = backColor(c, g1);
        for (int r = g1 + 1; r <= g2; ++r) {
            if (backColor(c, r) == top) continue;
            if (c >= 0 && c <= maxCols() && cols[size_t(c)].a.back) return *cols[size_t(c)].a.back;
            if (lockBack && locked(c, g1)) return *lockBack;
            if (oddEven && g1 >= 1) return (g1 % 2) ? oddBack : evenBack;
            return sheet.back.value_or(0xFFFFFF);
        }
        return top;
    }
    VbColor runForeColor(int c, int g1, int g2) const {
        const VbColor top = foreColor(c, g1);
        for (int r = g1 + 1; r <= g2; ++r) {
            if (foreColor(c, r) == top) continue;
            if (c >= 0 && c <= maxCols() && cols[size_t(c)].a.fore) return *cols[size_t(c)].a.fore;
            if (sheet.fore) return *sheet.fore;
            if (oddEven && g1 >= 1) return (g1 % 2) ? oddFore : evenFore;
            return 0;
        }
        return top;
    }

    void noteAncestry() {
        ancestry.clear();
        for (QWidget* w = q->parentWidget(); w; w = w->parentWidget())
            ancestry.push_back({w, std::type_index(typeid(*w)), w->metaObject()});
    }
    // True while a window around the grid is being destroyed: its own destructor has already run,
    // so the object has become one of its base classes. (A window whose constructor was still
    // running when the grid took the focus has become a derived class instead: not dying.)
    bool windowDying() const {
        for (QWidget* w = q->parentWidget(); w; w = w->parentWidget()) {
            for (const Ancestor& a : ancestry) {
                if (a.w != w || std::type_index(typeid(*w)) == a.type) continue;
                const QMetaObject* now = w->metaObject();
                if (now == a.meta || a.meta->inherits(now)) return true;
            }
        }
        return false;
    }

    struct Scope {
        int c1, r1, c2, r2;  // -1 = whole
    };
    Scope scope() const {
        if (!blockMode) return {col, row, col, row};
        Scope s{std::min(col, col2), std::min(row, row2), std::max(col, col2), std::max(row, row2)};
        if (col == -1 || col2 == -1) s.c1 = s.c2 = -1;
        if (row == -1 || row2 == -1) s.r1 = s.r2 = -1;
        return s;
    }

    // Sets an attribute over the current scope; clear removes it from more specific levels.
    template <class Set, class Clear>
    void apply(Set set, Clear clear) {
        Scope s = scope();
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
        update();
    }
    // The format at the current cell of the scope (the one a Type* setting starts from).
    Format scopeFormat() const {
        Scope s = scope();
        if (s.c1 == -1 && s.r1 == -1) return sheet.fmt.value_or(Format());
        if (s.c1 == -1) {
            int r = std::max(1, s.r1);
            if (r <= maxRows() && rows[size_t(r - 1)].x && rows[size_t(r - 1)].x->a.fmt) return *rows[size_t(r - 1)].x->a.fmt;
            return sheet.fmt.value_or(Format());
        }
        if (s.r1 == -1) {
            int c = std::max(0, s.c1);
            if (c <= maxCols() && cols[size_t(c)].a.fmt) return *cols[size_t(c)].a.fmt;
            return sheet.fmt.value_or(Format());
        }
        return format(s.c1, s.r1);
    }
    template <class F>
    void changeFormat(F f) {
        Format base = scopeFormat();
        Scope s = scope();
        if (s.c1 != -1 && s.r1 != -1 && (s.c1 != s.c2 || s.r1 != s.r2)) {
            // A block of cells: each keeps its own format and gets the one setting.
            for (int r = std::max(1, s.r1); r <= std::min(s.r2, maxRows()); ++r) {
                for (int c = std::max(0, s.c1); c <= std::min(s.c2, maxCols()); ++c) {
                    Format fm = format(c, r);
                    f(fm);
                    rows[size_t(r - 1)].extra().cells[c].a.fmt = fm;
                }
            }
            update();
            return;
        }
        f(base);
        apply([&](Attrs& a) { a.fmt = base; }, [](Attrs& a) { a.fmt.reset(); });
    }

    // ---- values ----
    const QString& raw(int c, int r) const {
        static const QString kEmpty;
        if (r < 1 || r > maxRows()) return kEmpty;
        return rows[size_t(r - 1)].text(c);
    }
    void setRaw(int c, int r, const QString& t) {
        RowData& rd = rows[size_t(r - 1)];
        if (int(rd.t.size()) <= c) {
            if (t.isEmpty()) return;
            // Room for every column of an ordinary grid at once; wide grids grow as they are written.
            rd.t.resize(size_t(maxCols() <= 64 ? maxCols() + 1 : c + 1));
        }
        rd.t[size_t(c)] = t;
    }
    bool hasFormula(int c, int r) const {
        if (!inGrid(c, r)) return false;
        const CellExtra* ce = rows[size_t(r - 1)].cell(c);
        if (ce && ce->fo != FormulaOverride::Inherit) return ce->fo == FormulaOverride::Own;
        return bool(cols[size_t(c)].formula);
    }
    NodePtr formulaAt(int c, int r) const {
        const CellExtra* ce = rows[size_t(r - 1)].cell(c);
        if (ce && ce->fo == FormulaOverride::Own) return ce->formula;
        if (ce && ce->fo == FormulaOverride::None) return nullptr;
        return cols[size_t(c)].formula;
    }
    void ensureCalc() const {
        if (dirty) const_cast<Impl*>(this)->recalcAll(nullptr);
    }
    QString value(int c, int r) const {
        if (r == 0) {
            if (c == 0) return corner;
            if (c < 1 || c > maxCols()) return {};
            return cols[size_t(c)].header;
        }
        if (r < 1 || r > maxRows() || c < 0 || c > maxCols()) return {};
        if (dirty && hasFormula(c, r)) ensureCalc();
        const QString& t = raw(c, r);
        if (t.isEmpty() || c == 0) return t;
        Format f = format(c, r);
        if (f.isNumeric()) {
            double v;
            if (!Spread::ParseNumber(t, v)) return {};
            int dec = f.type == SpreadCellType::Integer ? 0 : f.decimals;
            return plainNumber(roundHalfAway(v, dec));
        }
        return t;
    }
    QString display(int c, int r) const {
        if (r == 0 || c == 0) return headerText(c, r);
        if (dirty && hasFormula(c, r)) ensureCalc();
        const QString& t = raw(c, r);
        if (t.isEmpty()) return t;
        Format f = format(c, r);
        if (f.isNumeric()) {
            double v;
            if (!Spread::ParseNumber(t, v)) return {};
            int dec = f.type == SpreadCellType::Integer ? 0 : f.decimals;
            return Spread::FormatNumber(v, dec, f.separator);
        }
        if (f.type == SpreadCellType::CheckBox) return {};
        return t;
    }
    QString headerText(int c, int r) const {
        if (r == 0 && c == 0) return corner;
        if (r == 0) {
            if (c < 1 || c > maxCols()) return {};
            const ColInfo& ci = cols[size_t(c)];
            return ci.headerSet ? ci.header : columnLetters(c);
        }
        if (r < 1 || r > maxRows()) return {};
        const RowData& rd = rows[size_t(r - 1)];
        if (!rd.t.empty() && !rd.t[0].isNull()) return rd.t[0];
        return QString::number(r);
    }
    double number(int c, int r) const {
        if (r < 1 || r > maxRows() || c < 1 || c > maxCols()) return 0;
        double v = 0;
        return Spread::ParseNumber(raw(c, r), v) ? v : 0;
    }

    // ---- formulas ----
    double eval(const Node& n, int c, int r) const {
        switch (n.kind) {
        case Node::Num:
            return n.num;
        case Node::CellRef: {
            int rr = n.a.rowRel ? r + n.a.row : n.a.row;
            int cc = n.a.colRel ? c + n.a.col : n.a.col;
            if (rr == r && cc == c) return 0;
            return number(cc, rr);
        }
        case Node::Sum: {
            double s = 0;
            for (const auto& [a, b] : n.ranges) {
                int ra = a.rowRel ? r + a.row : a.row, rb = b.rowRel ? r + b.row : b.row;
                int ca = a.colRel ? c + a.col : a.col, cb = b.colRel ? c + b.col : b.col;
                // An empty range (end before start) adds nothing; the cell itself is never read.
                ra = std::max(ra, 1);
                rb = std::min(rb, maxRows());
                ca = std::max(ca, 1);
                cb = std::min(cb, maxCols());
                for (int cc = ca; cc <= cb; ++cc) {
                    for (int rr = ra; rr <= rb; ++rr) {
                        if (rr == r && cc == c) continue;
                        const QString& t = rows[size_t(rr - 1)].text(cc);
                        double v;
                        if (!t.isEmpty() && Spread::ParseNumber(t, v)) s += v;
                    }
                }
            }
            return s;
        }
        case Node::Neg:
            return -eval(*n.l, c, r);
        case Node::Add:
            return eval(*n.l, c, r) + eval(*n.r, c, r);
        case Node::Sub:
            return eval(*n.l, c, r) - eval(*n.r, c, r);
        case Node::Mul:
            return eval(*n.l, c, r) * eval(*n.r, c, r);
        case Node::Div: {
            double d = eval(*n.r, c, r);
            return d == 0 ? 0 : eval(*n.l, c, r) / d;
        }
        }
        return 0;
    }
    // Evaluates one formula cell; records it when its value changed.
    bool evalCell(int c, int r, const Node& n, std::vector<std::pair<int, int>>* changed) {
        QString v = plainNumber(eval(n, c, r));
        if (raw(c, r) == v) return false;
        setRaw(c, r, v);
        if (changed) changed->emplace_back(c, r);
        return true;
    }
    void rebuildCache() {
        if (cacheValid) return;
        fcells.clear();
        maxOffset = 0;
        cellFormulaCount = 0;
        for (int r = 1; r <= maxRows(); ++r) {
            const RowData& rd = rows[size_t(r - 1)];
            if (!rd.x) continue;
            for (const auto& [c, ce] : rd.x->cells) {
                if (ce.fo == FormulaOverride::Own && ce.formula && c >= 1 && c <= maxCols()) {
                    fcells.push_back({r, c, hasAbsoluteRows(*ce.formula)});
                    maxOffset = std::max(maxOffset, maxRowOffset(*ce.formula));
                    ++cellFormulaCount;
                }
            }
        }
        colFormulaCount = 0;
        for (int c = 1; c <= maxCols(); ++c) {
            if (cols[size_t(c)].formula) {
                ++colFormulaCount;
                maxOffset = std::max(maxOffset, maxRowOffset(*cols[size_t(c)].formula));
            }
        }
        chained = formulasReadFormulas();
        cacheValid = true;
    }
    // Whether some formula reads a cell that another formula computes; only then does one
    // evaluation pass not settle every value.
    bool formulasReadFormulas() const {
        if (fcells.size() > 64) return true;
        std::vector<std::pair<int, int>> cellsRead;  // (col, row) of other formula cells
        auto reads = [&](const Node& n, int fc, int fr, auto&& self) -> bool {
            auto cover = [&](const Ref& a, const Ref& b, int c, int r) {
                int ra = a.rowRel ? fr + a.row : a.row, rb = b.rowRel ? fr + b.row : b.row;
                int ca = a.colRel ? fc + a.col : a.col, cb = b.colRel ? fc + b.col : b.col;
                return c >= ca && c <= cb && (r < 0 ? rb >= ra : (r >= ra && r <= rb));
            };
            auto hit = [&](const Ref& a, const Ref& b) {
                for (int c = 1; c <= maxCols(); ++c)
                    if (cols[size_t(c)].formula && cover(a, b, c, -1)) return true;
                for (const FCell& g : fcells)
                    if (!(g.col == fc && g.row == fr) && cover(a, b, g.col, g.row)) return true;
                return false;
            };
            if (n.kind == Node::CellRef && hit(n.a, n.a)) return true;
            for (const auto& [a, b] : n.ranges)
                if (hit(a, b)) return true;
            return (n.l && self(*n.l, fc, fr, self)) || (n.r && self(*n.r, fc, fr, self));
        };
        for (const FCell& f : fcells) {
            const CellExtra* ce = rows[size_t(f.row - 1)].cell(f.col);
            if (ce && ce->formula && reads(*ce->formula, f.col, f.row, reads)) return true;
        }
        for (int c = 1; c <= maxCols(); ++c) {
            // A row-relative column formula: check it as if it stood in row 1 (refs are relative).
            if (cols[size_t(c)].formula && reads(*cols[size_t(c)].formula, c, 1, reads)) return true;
        }
        return false;
    }
    bool anyFormula() {
        rebuildCache();
        return colFormulaCount > 0 || cellFormulaCount > 0;
    }
    bool recalcColumnFormulas(int r1, int r2, std::vector<std::pair<int, int>>* changed) {
        bool any = false;
        if (colFormulaCount == 0) return false;
        for (int c = 1; c <= maxCols(); ++c) {
            const NodePtr& f = cols[size_t(c)].formula;
            if (!f) continue;
            for (int r = std::max(1, r1); r <= std::min(r2, maxRows()); ++r) {
                const CellExtra* ce = rows[size_t(r - 1)].cell(c);
                if (ce && ce->fo != FormulaOverride::Inherit) continue;
                any |= evalCell(c, r, *f, changed);
            }
        }
        return any;
    }
    void recalcAll(std::vector<std::pair<int, int>>* changed) {
        dirty = false;
        rebuildCache();
        for (int pass = 0; pass < 6; ++pass) {
            bool any = recalcColumnFormulas(1, maxRows(), changed);
            for (const FCell& f : fcells) {
                const CellExtra* ce = rows[size_t(f.row - 1)].cell(f.col);
                if (ce && ce->formula) any |= evalCell(f.col, f.row, *ce->formula, changed);
            }
            if (!any || !chained) break;
        }
    }
    // After a value changed at (c, r): the row's own formulas, then the block formulas.
    void recalcAfter(int r, std::vector<std::pair<int, int>>* changed) {
        if (!anyFormula()) return;
        if (!redraw) {
            dirty = true;
            return;
        }
        if (dirty) {
            recalcAll(changed);
            return;
        }
        for (int pass = 0; pass < 6; ++pass) {
            bool any = recalcColumnFormulas(r - maxOffset, r + maxOffset, changed);
            for (const FCell& f : fcells) {
                if (!f.global && std::abs(f.row - r) > maxOffset) continue;
                const CellExtra* ce = rows[size_t(f.row - 1)].cell(f.col);
                if (ce && ce->formula) any |= evalCell(f.col, f.row, *ce->formula, changed);
            }
            if (!any || !chained) break;
        }
    }
    // Recalculates after formulas were set or rows moved (callers invalidate the cache first).
    void formulasChanged() {
        if (!redraw) {
            dirty = true;
            return;
        }
        std::vector<std::pair<int, int>> ch;
        recalcAll(&ch);
        emitChanges(ch);
    }
    void emitChanges(const std::vector<std::pair<int, int>>& ch) {
        for (const auto& [c, r] : ch) emit q->change(c, r);
    }
    // Maps the absolute row references of every formula after rows moved.
    void mapFormulaRows(const std::function<int(int, int)>& f) {
        for (auto& rd : rows) {
            if (!rd.x) continue;
            for (auto& [c, ce] : rd.x->cells) {
                if (ce.fo == FormulaOverride::Own && ce.formula && hasAbsoluteRows(*ce.formula))
                    ce.formula = mapRows(*ce.formula, f);
            }
        }
        for (auto& ci : cols) {
            if (ci.formula && hasAbsoluteRows(*ci.formula)) ci.formula = mapRows(*ci.formula, f);
        }
        cacheValid = false;
    }

    // ---- view ----
    void update() {
        if (redraw) view->viewport()->update();
    }
    double charWidthPx() const {
        QFontMetricsF fm(view->font());
        return fm.horizontalAdvance(QLatin1Char('0'));
    }
    int widthToPx(double w) const {
        if (w <= 0) return 0;  // width 0 shows nothing of the column
        if (unitType == UnitTwips) return int(std::lround(w / 15.0));
        return int(std::lround(w * charWidthPx() + 10));
    }
    double pxToWidth(int px) const {
        if (unitType == UnitTwips) return px * 15.0;
        return std::max(0.0, (px - 10) / charWidthPx());
    }
    int defaultRowHeightPx() const { return QFontMetrics(view->font()).height() + 6; }
    void applyLayout() {
        ++programmaticResize;
        view->horizontalHeader()->setVisible(colHeadersShow);
        view->verticalHeader()->setVisible(rowHeadersShow);
        int shownCols = model->shownCols;
        for (int c = 1; c <= std::min(maxCols(), shownCols); ++c) {
            const ColInfo& ci = cols[size_t(c)];
            view->setColumnHidden(c - 1, ci.hidden);
            if (!ci.hidden) view->setColumnWidth(c - 1, widthToPx(ci.widthChars));
        }
        view->verticalHeader()->setFixedWidth(std::max(widthToPx(cols[0].widthChars), 20));
        for (int r = 1; r <= std::min(maxRows(), model->shownRows); ++r) {
            const RowData& rd = rows[size_t(r - 1)];
            if (rd.x && rd.x->heightPt) view->setRowHeight(r - 1, int(std::lround(*rd.x->heightPt * 4.0 / 3.0)));
        }
        view->clearSpans();
        for (const Span& s : spans) {
            if (s.row <= model->shownRows && s.col <= model->shownCols)
                view->setSpan(s.row - 1, s.col - 1, s.nRows, s.nCols);
        }
        --programmaticResize;
    }
    // Structure changed (rows or columns added, removed or moved).
    void structureChanged() {
        if (!redraw) return;
        model->resetTo(maxRows(), maxCols());
        applyLayout();
        syncCurrent();
        placeEditor();
    }
    void syncCurrent() {
        if (!redraw) return;
        if (inGrid(activeCol, activeRow) && activeRow <= model->shownRows && activeCol <= model->shownCols) {
            QModelIndex idx = model->index(activeRow - 1, activeCol - 1);
            view->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::NoUpdate);
            view->scrollTo(idx);
        }
        view->viewport()->update();
    }
    QRect cellRect(int c, int r) const {
        if (!inGrid(c, r) || r > model->shownRows || c > model->shownCols) return {};
        return view->visualRect(model->index(r - 1, c - 1));
    }

    // ---- editing ----
    bool editable(int c, int r) const {
        if (!inGrid(c, r) || operationMode != OperationNormal) return false;
        if (locked(c, r)) return false;
        Format f = format(c, r);
        return f.type != SpreadCellType::StaticText && f.type != SpreadCellType::CheckBox;
    }
    void placeEditor() {
        if (!editing) return;
        QRect rc = cellRect(editCol, editRow);
        if (rc.isEmpty()) {
            editor->hide();
            return;
        }
        editor->setGeometry(rc.adjusted(1, 1, -1, -1));
    }
    void openEditor(const QString* typed, bool caret) {
        if (editing || !editable(activeCol, activeRow)) return;
        editing = true;
        editCol = activeCol;
        editRow = activeRow;
        caretMode = caret;
        editStart = value(editCol, editRow);
        Format f = format(editCol, editRow);
        QSignalBlocker block(editor);
        editor->setValidator(nullptr);
        editor->setMaxLength(f.type == SpreadCellType::Edit && f.maxLen > 0 ? f.maxLen : 32767);
        if (f.isNumeric()) {
            bool dec = f.type != SpreadCellType::Integer && f.decimals > 0;
            editor->setValidator(new QRegularExpressionValidator(
                QRegularExpression(dec ? QStringLiteral("-?[0-9,]*\\.?[0-9]*") : QStringLiteral("-?[0-9,]*")), editor));
        }
        int h = f.hAlign;
        if (h == HAlignDefault) h = f.isNumeric() ? HAlignRight : HAlignLeft;
        editor->setAlignment((h == HAlignRight ? Qt::AlignRight : h == HAlignCenter ? Qt::AlignHCenter : Qt::AlignLeft) |
                             Qt::AlignVCenter);
        QFont font = view->font();
        font.setBold(resolve(editCol, editRow, [](const Attrs& a) { return a.bold; }).value_or(false));
        if (auto fs = resolve(editCol, editRow, [](const Attrs& a) { return a.fontSize; })) font.setPointSizeF(*fs);
        editor->setFont(font);
        QPalette pal = editor->palette();
        pal.setColor(QPalette::Base, toQColor(backColor(editCol, editRow)));
        pal.setColor(QPalette::Text, toQColor(foreColor(editCol, editRow)));
        editor->setPalette(pal);
        if (typed) {
            editor->setText(*typed);
            editor->end(false);
        } else {
            editor->setText(editStart);
            if (editReplace && !caret)
                editor->selectAll();
            else
                editor->end(false);
        }
        placeEditor();
        editor->show();
        if (q->isVisible()) editor->setFocus(Qt::OtherFocusReason);
        emit q->editMode(editCol, editRow, 1, false);
    }
    // Ends the edit; commit=false keeps the old value. Fires editMode(…, 0, changed), then change.
    void endEdit(bool commit) {
        if (!editing) return;
        ++transition;
        const int c = editCol, r = editRow;
        QString typed = editor->text();
        bool hadFocus = editor->hasFocus();
        editing = false;
        editor->hide();
        if (hadFocus) view->setFocus(Qt::OtherFocusReason);
        QString newValue = editStart;
        if (commit && inGrid(c, r)) {
            Format f = format(c, r);
            if (f.isNumeric()) {
                double v;
                if (typed.trimmed().isEmpty()) {
                    newValue.clear();
                } else if (Spread::ParseNumber(typed.trimmed(), v) && (!f.min || v >= *f.min) && (!f.max || v <= *f.max)) {
                    int dec = f.type == SpreadCellType::Integer ? 0 : f.decimals;
                    newValue = plainNumber(roundHalfAway(v, dec));
                }
            } else {
                newValue = typed;
            }
        }
        bool changed = newValue != editStart;
        std::vector<std::pair<int, int>> ch;
        if (changed) {
            setRaw(c, r, newValue);
            recalcAfter(r, &ch);
            update();
        }
        emit q->editMode(c, r, 0, changed);
        if (changed) emit q->change(c, r);
        emitChanges(ch);
        --transition;
    }
    // The user moves the active cell: edit end, leave (cancellable), move, edit start.
    bool moveTo(int nc, int nr) {
        nc = std::clamp(nc, 1, std::max(1, maxCols()));
        nr = std::clamp(nr, 1, std::max(1, maxRows()));
        if (!inGrid(nc, nr)) return false;
        if (nc == activeCol && nr == activeRow) return false;
        ++transition;
        endEdit(true);
        const int c = activeCol, r = activeRow;
        bool cancel = false;
        emit q->leaveCell(c, r, nc, nr, cancel);
        bool moved = false;
        if (!cancel && activeCol == c && activeRow == r) {
            activeCol = nc;
            activeRow = nr;
            moved = true;
            syncCurrent();
        }
        --transition;
        if (editPermanent && !editing) openEditor(nullptr, false);
        return moved;
    }
    int nextVisibleCol(int c, int step) const {
        int n = c + step;
        while (n >= 1 && n <= maxCols() && cols[size_t(n)].hidden) n += step;
        if (n < 1 || n > maxCols()) return -1;
        return n;
    }
    int firstVisibleCol() const {
        for (int c = 1; c <= maxCols(); ++c)
            if (!cols[size_t(c)].hidden) return c;
        return 1;
    }
    int lastVisibleCol() const {
        for (int c = maxCols(); c >= 1; --c)
            if (!cols[size_t(c)].hidden) return c;
        return maxCols();
    }
    int pageRows() const {
        int h = view->viewport()->height();
        return std::max(1, h / std::max(1, defaultRowHeightPx()) - 1);
    }
    void toggleCheck(int c, int r) {
        if (!inGrid(c, r) || operationMode != OperationNormal || locked(c, r)) return;
        if (format(c, r).type != SpreadCellType::CheckBox) return;
        ++transition;
        emit q->editMode(c, r, 1, false);
        setRaw(c, r, raw(c, r) == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1"));
        std::vector<std::pair<int, int>> ch;
        recalcAfter(r, &ch);
        update();
        emit q->editMode(c, r, 0, true);
        emit q->change(c, r);
        emitChanges(ch);
        --transition;
    }
    void beep() const {
        if (!noBeep) QApplication::beep();
    }

    bool handleKey(QKeyEvent* e, bool fromEditor);
    void userSort(int c);
};

// ---------------------------------------------------------------------------------------------
QVariant SpreadModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const auto* d = s_->d.get();
    int c = index.column() + 1, r = index.row() + 1;
    if (!d->inGrid(c, r)) return {};
    if (role == Qt::DisplayRole) return d->display(c, r);
    if (role == Qt::EditRole) return d->value(c, r);
    return {};
}

QVariant SpreadModel::headerData(int section, Qt::Orientation o, int role) const {
    const auto* d = s_->d.get();
    if (role == Qt::DisplayRole) {
        return o == Qt::Horizontal ? d->headerText(section + 1, 0) : d->headerText(0, section + 1);
    }
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    return {};
}

// ---------------------------------------------------------------------------------------------
void SpreadDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* d = s_->d.get();
    const int c = index.column() + 1, r = index.row() + 1;
    if (!d->inGrid(c, r)) return;
    const QTableView* v = d->view;

    // Merged run of equal texts in this column: draw it as one cell.
    int g1 = r, g2 = r;
    s_->MergeSpan(c, r, g1, g2);

    const bool rowMode = d->operationMode == OperationRow;
    const bool active = c == d->activeCol && r == d->activeRow;
    VbColor back = g1 == g2 ? d->backColor(c, r) : d->runBackColor(c, g1, g2);
    if (rowMode && r == d->activeRow) back = d->selBack;  // merged cells too: the whole row reads as chosen
    if (!rowMode && d->operationMode != OperationNormal && active) back = d->selBack;
    const QRect cell = option.rect;
    p->save();
    p->fillRect(cell, toQColor(back));

    // Text (or check box), centred over the whole merged run.
    QRect textRect = cell;
    if (g1 != g2) {
        int top = v->rowViewportPosition(g1 - 1);
        int bottom = v->rowViewportPosition(g2 - 1) + v->rowHeight(g2 - 1);
        textRect = QRect(cell.left(), top, cell.width(), bottom - top);
    }
    p->setClipRect(cell);
    spread::Format f = d->format(c, g1);
    if (f.type == SpreadCellType::CheckBox) {
        QStyleOptionButton box;
        int sz = std::min(16, cell.height() - 4);
        box.rect = QRect(textRect.center().x() - sz / 2, textRect.center().y() - sz / 2, sz, sz);
        box.state = QStyle::State_Enabled | (d->raw(c, g1) == QLatin1String("1") ? QStyle::State_On : QStyle::State_Off);
        QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, p, v);
    } else {
        QString text = d->display(c, g1);
        if (!text.isEmpty()) {
            QFont font = option.font;
            font.setBold(d->resolve(c, g1, [](const Attrs& a) { return a.bold; }).value_or(false));
            if (auto fs = d->resolve(c, g1, [](const Attrs& a) { return a.fontSize; })) font.setPointSizeF(*fs);
            p->setFont(font);
            p->setPen(toQColor(g1 == g2 ? d->foreColor(c, r) : d->runForeColor(c, g1, g2)));
            int h = f.hAlign;
            if (h == HAlignDefault) h = f.isNumeric() ? HAlignRight : HAlignLeft;
            int va = f.vAlign == VAlignTop ? int(Qt::AlignTop) : f.vAlign == VAlignBottom ? int(Qt::AlignBottom) : int(Qt::AlignVCenter);
            int ha = h == HAlignRight ? int(Qt::AlignRight) : h == HAlignCenter ? int(Qt::AlignHCenter) : int(Qt::AlignLeft);
            QRect tr = textRect.adjusted(3, 1, -3, -1);
            QString shown = QFontMetrics(font).elidedText(text, f.isNumeric() ? Qt::ElideNone : Qt::ElideRight, tr.width());
            if (f.isNumeric() && QFontMetrics(font).horizontalAdvance(text) > tr.width()) shown = QStringLiteral("#");
            p->drawText(tr, ha | va | Qt::TextSingleLine, shown);
        }
    }
    p->setClipping(false);

    // Grid lines: none between the rows of a merged run.
    p->setPen(QColor(0xC0, 0xC0, 0xC0));
    p->drawLine(cell.topRight(), cell.bottomRight());
    if (r >= g2) p->drawLine(cell.bottomLeft(), cell.bottomRight());
    if (active && !d->editing && d->operationMode == OperationNormal && v->hasFocus()) {
        QPen pen(QColor(0x20, 0x20, 0x20));
        pen.setWidth(2);
        p->setPen(pen);
        p->drawRect(cell.adjusted(1, 1, -1, -1));
    }
    p->restore();
}

// ---------------------------------------------------------------------------------------------
void SpreadView::keyPressEvent(QKeyEvent* e) {
    if (!s_->d->handleKey(e, false)) QAbstractScrollArea::keyPressEvent(e);
}

void SpreadView::keyReleaseEvent(QKeyEvent* e) {
    int k = vbKeyCode(e);
    emit s_->keyUp(k, vbShift(e->modifiers()));
    e->accept();
}

void SpreadView::mousePressEvent(QMouseEvent* e) {
    auto* d = s_->d.get();
    setFocus(Qt::MouseFocusReason);
    QModelIndex idx = indexAt(e->position().toPoint());
    if (!idx.isValid()) {
        e->accept();
        return;
    }
    int c = idx.column() + 1, r = idx.row() + 1;
    if (e->button() == Qt::LeftButton) {
        bool same = c == d->activeCol && r == d->activeRow;
        if (!same) d->moveTo(c, r);
        if (c == d->activeCol && r == d->activeRow) {
            if (same && d->editPermanent && !d->editing) d->openEditor(nullptr, false);
            // The press took the focus from an open replace-mode editor (which drops its
            // selection): what is typed next still replaces the whole text.
            if (same && d->editing && d->editReplace && !d->caretMode) {
                d->editor->setFocus(Qt::MouseFocusReason);
                d->editor->selectAll();
            }
            d->toggleCheck(c, r);
        }
    }
    emit s_->click(c, r);
    e->accept();
}

void SpreadView::mouseDoubleClickEvent(QMouseEvent* e) {
    auto* d = s_->d.get();
    QModelIndex idx = indexAt(e->position().toPoint());
    if (!idx.isValid()) return;
    int c = idx.column() + 1, r = idx.row() + 1;
    if (c != d->activeCol || r != d->activeRow) d->moveTo(c, r);  // a press normally did this already
    emit s_->dblClick(c, r);
    if (c == d->activeCol && r == d->activeRow && !d->editing) d->openEditor(nullptr, true);
    e->accept();
}

void SpreadView::inputMethodEvent(QInputMethodEvent* e) {
    auto* d = s_->d.get();
    // Korean typed while no editor is open: open one (replacing the text) and hand it the input.
    if (!d->editing && d->editable(d->activeCol, d->activeRow)) {
        QString none;
        d->openEditor(&none, false);
    }
    if (d->editing) {
        QApplication::sendEvent(d->editor, e);
        return;
    }
    e->ignore();
}

void SpreadView::focusInEvent(QFocusEvent* e) {
    QTableView::focusInEvent(e);
    auto* d = s_->d.get();
    if (d->editPermanent && !d->editing && !d->transition && e->reason() != Qt::OtherFocusReason)
        QTimer::singleShot(0, s_, [d] {
            if (d->editPermanent && !d->editing && !d->transition && d->view->hasFocus()) d->openEditor(nullptr, false);
        });
}

void SpreadView::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    s_->d->placeEditor();
}

void SpreadView::resizeEvent(QResizeEvent* e) {
    QTableView::resizeEvent(e);
    s_->d->placeEditor();
}

// ---------------------------------------------------------------------------------------------
bool Spread::Impl::handleKey(QKeyEvent* e, bool fromEditor) {
    const int qkey = e->key();
    const int shift = vbShift(e->modifiers());
    int code = vbKeyCode(e);
    emit q->keyDown(code, shift);
    if (code == 0) return true;

    QString text = e->text();
    int ascii = 0;
    if (isEnter(qkey))
        ascii = 13;
    else if (qkey == Qt::Key_Backspace)
        ascii = 8;
    else if (qkey == Qt::Key_Escape)
        ascii = 27;
    else if (!text.isEmpty() && text[0].isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        ascii = text[0].unicode();
    if (ascii) {
        int a = ascii;
        emit q->keyPress(a);
        if (a == 0) return true;
        if (a != ascii && ascii >= 32) text = QString(QChar(a));
    }

    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    switch (qkey) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        ++transition;
        endEdit(true);
        int nc = activeCol, nr = activeRow;
        switch (enterAction) {
        case SpreadEnterAction::Up: nr = activeRow - 1; break;
        case SpreadEnterAction::Down: nr = activeRow + 1; break;
        case SpreadEnterAction::Left: nc = nextVisibleCol(activeCol, -1); break;
        case SpreadEnterAction::Right: nc = nextVisibleCol(activeCol, 1); break;
        case SpreadEnterAction::Next:
            nc = nextVisibleCol(activeCol, 1);
            if (nc < 0 && activeRow < maxRows()) {
                nc = firstVisibleCol();
                nr = activeRow + 1;
            }
            break;
        case SpreadEnterAction::None: break;
        }
        --transition;
        if (nc < 0) nc = activeCol;
        if (!moveTo(nc, nr) && editPermanent && !editing) openEditor(nullptr, false);
        return true;
    }
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        bool back = qkey == Qt::Key_Backtab || (shift & 1);
        int nc = nextVisibleCol(activeCol, back ? -1 : 1), nr = activeRow;
        if (nc < 0) {
            if (back && activeRow > 1) {
                nc = lastVisibleCol();
                nr = activeRow - 1;
            } else if (!back && activeRow < maxRows()) {
                nc = firstVisibleCol();
                nr = activeRow + 1;
            } else {
                return true;
            }
        }
        moveTo(nc, nr);
        return true;
    }
    case Qt::Key_Up:
        moveTo(activeCol, activeRow - 1);
        return true;
    case Qt::Key_Down:
        moveTo(activeCol, activeRow + 1);
        return true;
    case Qt::Key_PageUp:
        moveTo(activeCol, activeRow - pageRows());
        return true;
    case Qt::Key_PageDown:
        moveTo(activeCol, activeRow + pageRows());
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        if (editing && caretMode) return false;
        int nc = nextVisibleCol(activeCol, qkey == Qt::Key_Left ? -1 : 1);
        if (operationMode == OperationRow) {
            // Row mode: the active cell is the row; scroll sideways only.
            QScrollBar* sb = view->horizontalScrollBar();
            sb->setValue(sb->value() + (qkey == Qt::Key_Left ? -sb->singleStep() : sb->singleStep()));
            return true;
        }
        if (nc > 0) moveTo(nc, activeRow);
        return true;
    }
    case Qt::Key_Home:
    case Qt::Key_End:
        if (editing && !ctrl) return false;
        if (ctrl)
            moveTo(qkey == Qt::Key_Home ? firstVisibleCol() : lastVisibleCol(), qkey == Qt::Key_Home ? 1 : maxRows());
        else
            moveTo(qkey == Qt::Key_Home ? firstVisibleCol() : lastVisibleCol(), activeRow);
        return true;
    case Qt::Key_Escape:
        // Esc restores the text being edited; otherwise it belongs to the window (a dialog closes).
        if (!editing) return false;
        editor->setText(editStart);
        editor->selectAll();
        return true;
    case Qt::Key_F2:
        if (editing)
            caretMode = true;
        else
            openEditor(nullptr, true);
        if (editing) editor->end(false);
        return true;
    case Qt::Key_Space:
        if (!editing && format(activeCol, activeRow).type == SpreadCellType::CheckBox) {
            toggleCheck(activeCol, activeRow);
            return true;
        }
        break;
    case Qt::Key_Delete:
        if (editing) return false;
        if (editable(activeCol, activeRow) && !raw(activeCol, activeRow).isEmpty()) {
            QString none;
            openEditor(&none, false);
            endEdit(true);
            if (editPermanent) openEditor(nullptr, false);
        }
        return true;
    case Qt::Key_Backspace:
        if (editing) return false;
        if (editable(activeCol, activeRow)) {
            QString none;
            openEditor(&none, false);
        }
        return true;
    default:
        break;
    }
    if (!text.isEmpty() && text[0].isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (editing) {
            if (fromEditor) {
                if (text != e->text()) {
                    editor->insert(text);
                    return true;
                }
                return false;
            }
            editor->insert(text);
            return true;
        }
        if (editable(activeCol, activeRow)) {
            openEditor(&text, false);
        } else {
            beep();
        }
        return true;
    }
    // Anything else (function keys and the like) goes on to the editor or the window.
    return false;
}

void Spread::Impl::userSort(int c) {
    if (c < 1 || c > maxCols()) return;
    endEdit(true);
    bool cancel = false;
    emit q->beforeUserSort(c, cancel);
    if (cancel) return;
    bool asc = !(lastSortCol == c && lastSortAsc);
    q->SortRows(c, asc, 1, -1);
    lastSortCol = c;
    lastSortAsc = asc;
    emit q->afterUserSort(c);
}

// ---------------------------------------------------------------------------------------------
Spread::Spread(QWidget* parent) : QWidget(parent), d(std::make_unique<Impl>()) {
    d->q = this;
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    d->view = new SpreadView(this);
    d->model = new SpreadModel(this);
    d->delegate = new SpreadDelegate(this);
    d->view->setModel(d->model);
    d->view->setItemDelegate(d->delegate);
    d->view->setShowGrid(false);
    d->view->setSelectionMode(QAbstractItemView::NoSelection);
    d->view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    d->view->setTabKeyNavigation(false);
    d->view->setWordWrap(false);
    d->view->setAttribute(Qt::WA_InputMethodEnabled, true);
    d->view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    d->view->verticalHeader()->setDefaultSectionSize(d->defaultRowHeightPx());
    d->view->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    d->view->horizontalHeader()->setHighlightSections(false);
    d->view->horizontalHeader()->setSectionsClickable(true);
    d->view->horizontalHeader()->setMinimumSectionSize(0);
    d->view->verticalHeader()->setHighlightSections(false);
    lay->addWidget(d->view);
    setFocusProxy(d->view);

    // The corner above the row headers shows the text of cell (0, 0) ("No").
    if (auto* corner = d->view->findChild<QAbstractButton*>()) {
        d->cornerButton = corner;
        corner->installEventFilter(this);
    }

    d->editor = new QLineEdit(d->view->viewport());
    d->editor->setFrame(false);
    d->editor->hide();
    d->editor->installEventFilter(this);

    d->cols.resize(1);
    d->cols[0].widthChars = 4;
    setMaxCols(500);
    setMaxRows(500);

    connect(d->view->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        int c = logical + 1;
        emit click(c, 0);
        if (d->userColAction == 1) d->userSort(c);
    });
    connect(d->view->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this](int logical) { emit dblClick(logical + 1, 0); });
    connect(d->view->verticalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        int r = logical + 1;
        if (d->operationMode == OperationRow) d->moveTo(d->activeCol, r);
        emit click(0, r);
    });
    connect(d->view->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int newSize) {
        if (d->programmaticResize) return;
        int c = logical + 1;
        if (c < 1 || c > d->maxCols()) return;
        if (newSize == 0) return;  // hiding
        d->cols[size_t(c)].widthChars = d->pxToWidth(newSize);
        d->placeEditor();
        emit colWidthChange(c, c);
    });
    d->focusConn = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        auto inside = [this](QWidget* w) { return w && (w == this || isAncestorOf(w)); };
        if (!inside(old) && inside(now)) d->noteAncestry();
        if (inside(old) && !inside(now)) {
            if (d->windowDying()) {
                // Torn down with its window: nothing is committed and nobody is told.
                d->editing = false;
                return;
            }
            if (d->editing && !d->transition) d->endEdit(true);
            emit lostFocus();
        }
    });
}

Spread::~Spread() {
    // The view and the editor go while the grid's state still exists: their focus changes call back.
    disconnect(d->focusConn);
    d->editing = false;
    delete d->view;
    d->view = nullptr;
}

// ---- size ----
int Spread::MaxRows() const { return d->maxRows(); }

void Spread::setMaxRows(int n) {
    n = std::max(0, n);
    const int old = d->maxRows();
    if (n == old) return;
    if (d->editing && d->editRow > n) d->endEdit(true);
    // Lists often grow one row per record: growing must not cost a pass over the whole grid.
    d->rebuildCache();
    bool formulaRowsGone = false;
    for (const auto& f : d->fcells) formulaRowsGone |= f.row > n;
    d->rows.resize(size_t(n));
    if (formulaRowsGone) d->cacheValid = false;
    if (d->activeRow > n) d->activeRow = std::max(1, n);
    if (d->redraw && d->model->shownRows == old && d->model->shownCols == d->maxCols()) {
        if (n > old) {
            d->model->insertShown(old, n - 1);
        } else {
            d->view->clearSpans();  // spans are put back by the layout below
            d->model->removeShown(n, old - 1);
            d->applyLayout();
        }
        d->syncCurrent();
        d->placeEditor();
    } else {
        d->structureChanged();
    }
    if (!d->anyFormula()) return;
    if (n > old) {
        // New rows are empty and carry no formulas of their own: only the whole-column formulas
        // have something to compute there.
        if (d->colFormulaCount == 0) return;
        if (!d->redraw) {
            d->dirty = true;
            return;
        }
        std::vector<std::pair<int, int>> ch;
        if (d->recalcColumnFormulas(old + 1, n, &ch) && d->cellFormulaCount > 0) d->recalcAll(&ch);
        d->emitChanges(ch);
        return;
    }
    d->formulasChanged();
}

int Spread::MaxCols() const { return d->maxCols(); }

void Spread::setMaxCols(int n) {
    n = std::max(0, n);
    if (n == d->maxCols()) return;
    if (d->editing && d->editCol > n) d->endEdit(true);
    int old = d->maxCols();
    d->cols.resize(size_t(n + 1));
    if (n < old) {
        for (auto& rd : d->rows) {
            if (int(rd.t.size()) > n + 1) rd.t.resize(size_t(n + 1));
            if (rd.x) {
                for (auto it = rd.x->cells.begin(); it != rd.x->cells.end();) {
                    if (it->first > n)
                        it = rd.x->cells.erase(it);
                    else
                        ++it;
                }
            }
        }
    }
    d->cacheValid = false;
    if (d->activeCol > n) d->activeCol = std::max(1, n);
    d->structureChanged();
}

int Spread::DataRowCnt() const {
    d->ensureCalc();
    for (int r = d->maxRows(); r >= 1; --r) {
        const RowData& rd = d->rows[size_t(r - 1)];
        for (int c = 1; c < int(rd.t.size()); ++c) {
            if (rd.t[size_t(c)].isEmpty()) continue;
            // A value that only a whole-column formula put there is not data of the row.
            if (d->cols[size_t(c)].formula) {
                const CellExtra* ce = rd.cell(c);
                if (!ce || ce->fo == FormulaOverride::Inherit) continue;
            }
            // Nor is a text that a number cell cannot show.
            if (d->value(c, r).isEmpty()) continue;
            return r;
        }
    }
    return 0;
}

int Spread::DataColCnt() const {
    d->ensureCalc();
    int m = 0;
    for (const auto& rd : d->rows) {
        for (int c = int(rd.t.size()) - 1; c > m; --c) {
            if (!rd.t[size_t(c)].isEmpty()) {
                m = c;
                break;
            }
        }
    }
    return m;
}

// ---- addressing ----
int Spread::Col() const { return d->col; }
void Spread::setCol(int c) { d->col = c; }
int Spread::Row() const { return d->row; }
void Spread::setRow(int r) { d->row = r; }
int Spread::Col2() const { return d->col2; }
void Spread::setCol2(int c) { d->col2 = c; }
int Spread::Row2() const { return d->row2; }
void Spread::setRow2(int r) { d->row2 = r; }
bool Spread::BlockMode() const { return d->blockMode; }
void Spread::setBlockMode(bool on) { d->blockMode = on; }
int Spread::DestCol() const { return d->destCol; }
void Spread::setDestCol(int c) { d->destCol = c; }
int Spread::DestRow() const { return d->destRow; }
void Spread::setDestRow(int r) { d->destRow = r; }
void Spread::setSortKey(int col) { d->sortKey = col; }
void Spread::setSortKeyOrder(int order) { d->sortKeyOrder = order; }

void Spread::setAction(int action) {
    Impl::Scope s = d->scope();
    int c1 = s.c1 == -1 ? 1 : s.c1, c2 = s.c1 == -1 ? d->maxCols() : s.c2;
    int r1 = s.r1 == -1 ? 1 : s.r1, r2 = s.r1 == -1 ? d->maxRows() : s.r2;
    switch (action) {
    case ActionActiveCell:
        SetActiveCell(d->col, d->row);
        break;
    case ActionGotoCell:
        if (d->inGrid(d->col, d->row) && d->redraw) d->view->scrollTo(d->model->index(d->row - 1, d->col - 1));
        break;
    case ActionSelectBlock:
        break;
    case ActionClear:
    case ActionClearText: {
        if (d->editing && d->editCol >= c1 && d->editCol <= c2 && d->editRow >= r1 && d->editRow <= r2) d->endEdit(false);
        bool formulas = action == ActionClear;
        c1 = std::max(c1, 1);
        r1 = std::max(r1, 1);
        c2 = std::min(c2, d->maxCols());
        r2 = std::min(r2, d->maxRows());
        bool wholeCols = r1 <= 1 && r2 >= d->maxRows();
        for (int r = r1; r <= r2; ++r) {
            RowData& rd = d->rows[size_t(r - 1)];
            for (int c = c1; c <= std::min(c2, int(rd.t.size()) - 1); ++c) rd.t[size_t(c)].clear();
            if (formulas) {
                for (int c = c1; c <= c2; ++c) {
                    if (!wholeCols && d->cols[size_t(c)].formula) {
                        auto& ce = rd.extra().cells[c];
                        ce.fo = FormulaOverride::None;
                        ce.formula.reset();
                    } else if (rd.x) {
                        auto it = rd.x->cells.find(c);
                        if (it != rd.x->cells.end() && it->second.fo != FormulaOverride::Inherit) {
                            it->second.fo = FormulaOverride::Inherit;
                            it->second.formula.reset();
                        }
                    }
                }
            }
        }
        if (formulas && wholeCols) {
            for (int c = c1; c <= c2; ++c) d->cols[size_t(c)].formula.reset();
        }
        d->cacheValid = false;
        std::vector<std::pair<int, int>> ch;
        if (d->anyFormula()) {
            if (d->redraw)
                d->recalcAll(&ch);
            else
                d->dirty = true;
        }
        d->update();
        d->emitChanges(ch);
        break;
    }
    case ActionDeleteCol:
    case ActionInsertCol: {
        // Columns: moved by MoveColumns; here only the count changes with the data shifted.
        int at = std::max(1, c1), n = action == ActionDeleteCol ? std::max(1, c2 - c1 + 1) : 1;
        if (at > d->maxCols()) break;
        d->endEdit(true);
        for (auto& rd : d->rows) {
            if (int(rd.t.size()) <= at) continue;
            rd.t.resize(size_t(d->maxCols() + 1));
            if (action == ActionDeleteCol) {
                rd.t.erase(rd.t.begin() + at, rd.t.begin() + std::min(int(rd.t.size()), at + n));
                rd.t.resize(size_t(d->maxCols() + 1));
            } else {
                rd.t.insert(rd.t.begin() + at, QString());
                rd.t.resize(size_t(d->maxCols() + 1));
            }
        }
        const int total = d->maxCols();
        if (action == ActionDeleteCol) {
            n = std::min(n, total - at + 1);
            d->cols.erase(d->cols.begin() + at, d->cols.begin() + at + n);
            d->cols.resize(size_t(total + 1));
        } else {
            d->cols.insert(d->cols.begin() + at, ColInfo());
            d->cols.pop_back();
        }
        // Cell settings, joined cells and formula references follow their columns.
        auto mapCol = [&](int c) {
            if (c < at) return c;
            if (action == ActionInsertCol) return c + 1;
            return c >= at + n ? c - n : -1;  // -1: the column is gone
        };
        for (auto& rd : d->rows) {
            if (!rd.x || rd.x->cells.empty()) continue;
            std::map<int, CellExtra> m;
            for (auto& [c, ce] : rd.x->cells) {
                const int nc = mapCol(c);
                if (nc >= 0 && nc <= total) m[nc] = std::move(ce);
            }
            rd.x->cells = std::move(m);
        }
        d->spans.erase(std::remove_if(d->spans.begin(), d->spans.end(), [&](const Span& sp) { return mapCol(sp.col) < 0; }),
                       d->spans.end());
        for (auto& sp : d->spans) sp.col = mapCol(sp.col);
        auto mapRef = [&](int c) {
            const int nc = mapCol(c);
            return nc < 0 ? at : nc;
        };
        for (auto& rd : d->rows) {
            if (!rd.x) continue;
            for (auto& [c, ce] : rd.x->cells)
                if (ce.formula) ce.formula = mapCols(*ce.formula, mapRef);
        }
        for (auto& ci : d->cols)
            if (ci.formula) ci.formula = mapCols(*ci.formula, mapRef);
        d->cacheValid = false;
        d->structureChanged();
        break;
    }
    case ActionDeleteRow:
        DeleteRows(r1, r2 - r1 + 1);
        break;
    case ActionInsertRow:
        InsertRows(r1, 1);
        break;
    case ActionReCalc: {
        std::vector<std::pair<int, int>> ch;
        d->cacheValid = false;
        d->recalcAll(&ch);
        d->update();
        d->emitChanges(ch);
        break;
    }
    case ActionMoveRange: {
        c1 = std::max(c1, 1);
        r1 = std::max(r1, 1);
        c2 = std::min(c2, d->maxCols());
        r2 = std::min(r2, d->maxRows());
        if (c2 < c1 || r2 < r1) break;
        d->endEdit(true);
        struct Cell {
            QString t;
            std::optional<CellExtra> x;
        };
        const int w = c2 - c1 + 1, h = r2 - r1 + 1;
        std::vector<Cell> buf(size_t(w) * size_t(h));
        for (int r = r1; r <= r2; ++r) {
            RowData& rd = d->rows[size_t(r - 1)];
            for (int c = c1; c <= c2; ++c) {
                Cell& b = buf[size_t(r - r1) * size_t(w) + size_t(c - c1)];
                if (c < int(rd.t.size())) b.t = std::move(rd.t[size_t(c)]), rd.t[size_t(c)].clear();
                if (rd.x) {
                    auto it = rd.x->cells.find(c);
                    if (it != rd.x->cells.end()) {
                        b.x = std::move(it->second);
                        rd.x->cells.erase(it);
                    }
                }
            }
        }
        for (int r = 0; r < h; ++r) {
            int tr = d->destRow + r;
            if (tr < 1 || tr > d->maxRows()) continue;
            RowData& rd = d->rows[size_t(tr - 1)];
            for (int c = 0; c < w; ++c) {
                int tc = d->destCol + c;
                if (tc < 1 || tc > d->maxCols()) continue;
                Cell& b = buf[size_t(r) * size_t(w) + size_t(c)];
                d->setRaw(tc, tr, b.t);
                if (b.x)
                    rd.extra().cells[tc] = std::move(*b.x);
                else if (rd.x)
                    rd.x->cells.erase(tc);
            }
        }
        d->cacheValid = false;
        if (d->anyFormula()) d->formulasChanged();
        d->update();
        break;
    }
    case ActionSort:
        SortRows(d->sortKey, d->sortKeyOrder != 2, r1, r2);
        break;
    default:
        break;
    }
}

// ---- texts ----
QString Spread::Text() const { return d->value(d->col, d->row); }

void Spread::setText(const QString& text) {
    Impl::Scope s = d->scope();
    if (s.c1 != -1 && s.r1 != -1 && s.c1 == s.c2 && s.r1 == s.r2) {
        SetText(s.c1, s.r1, text);
        return;
    }
    int c1 = s.c1 == -1 ? 1 : s.c1, c2 = s.c1 == -1 ? d->maxCols() : s.c2;
    int r1 = s.r1 == -1 ? 1 : s.r1, r2 = s.r1 == -1 ? d->maxRows() : s.r2;
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c) SetText(c, r, text);
}

bool Spread::GetText(int col, int row, QString& value) const {
    value = d->value(col, row);
    return !value.isEmpty();
}

QString Spread::GetText(int col, int row) const { return d->value(col, row); }

void Spread::SetText(int col, int row, const QString& text) {
    if (row < 0 || col < 0 || row > d->maxRows() || col > d->maxCols()) return;
    if (row == 0) {
        if (col == 0) {
            d->corner = text;
            if (d->cornerButton) d->cornerButton->update();
        } else {
            d->cols[size_t(col)].header = text;
            d->cols[size_t(col)].headerSet = true;
        }
        if (d->redraw) d->view->horizontalHeader()->viewport()->update();
        return;
    }
    if (col == 0) {
        RowData& rd = d->rows[size_t(row - 1)];
        if (rd.t.empty()) rd.t.resize(1);
        rd.t[0] = text;
        if (d->redraw) d->view->verticalHeader()->viewport()->update();
        return;
    }
    if (d->raw(col, row) == text && !text.isEmpty()) return;
    d->setRaw(col, row, text);
    if (d->editing && d->editCol == col && d->editRow == row) {
        d->editStart = d->value(col, row);
        QSignalBlocker b(d->editor);
        d->editor->setText(d->editStart);
    }
    if (d->cellFormulaCount || d->colFormulaCount || !d->cacheValid) {
        std::vector<std::pair<int, int>> ch;
        d->recalcAfter(row, &ch);
        d->emitChanges(ch);
    }
    if (d->redraw) d->view->viewport()->update();
}

QString Spread::DisplayText(int col, int row) const { return d->display(col, row); }

// ---- formulas ----
QString Spread::Formula() const {
    if (d->row == -1 && d->col >= 1 && d->col <= d->maxCols()) {
        const NodePtr& f = d->cols[size_t(d->col)].formula;
        return f ? formulaText(*f) : QString();
    }
    if (!d->inGrid(d->col, d->row)) return {};
    NodePtr f = d->formulaAt(d->col, d->row);
    return f ? formulaText(*f) : QString();
}

void Spread::setFormula(const QString& r1c1) {
    NodePtr f;
    if (!r1c1.trimmed().isEmpty()) {
        f = parseFormula(r1c1);
        if (!f) {
            qWarning("Spread: formula not understood: %s", qPrintable(r1c1));
            return;
        }
    }
    d->ensureCalc();
    Impl::Scope s = d->scope();
    auto setCell = [&](int c, int r) {
        RowData& rd = d->rows[size_t(r - 1)];
        if (f) {
            auto& ce = rd.extra().cells[c];
            ce.fo = FormulaOverride::Own;
            ce.formula = f;
        } else if (d->cols[size_t(c)].formula) {
            auto& ce = rd.extra().cells[c];
            ce.fo = FormulaOverride::None;
            ce.formula.reset();
        } else if (rd.x) {
            auto it = rd.x->cells.find(c);
            if (it != rd.x->cells.end()) {
                it->second.fo = FormulaOverride::Inherit;
                it->second.formula.reset();
            }
        }
    };
    int c1 = s.c1 == -1 ? 1 : std::max(1, s.c1), c2 = s.c1 == -1 ? d->maxCols() : std::min(s.c2, d->maxCols());
    if (s.r1 == -1) {
        // Whole columns: the formula goes to every row, rows added later included.
        for (int c = c1; c <= c2; ++c) {
            d->cols[size_t(c)].formula = f;
            for (auto& rd : d->rows) {
                if (!rd.x) continue;
                auto it = rd.x->cells.find(c);
                if (it != rd.x->cells.end()) {
                    it->second.fo = FormulaOverride::Inherit;
                    it->second.formula.reset();
                }
            }
        }
    } else {
        int r1 = std::max(1, s.r1), r2 = std::min(s.r2, d->maxRows());
        for (int r = r1; r <= r2; ++r)
            for (int c = c1; c <= c2; ++c) setCell(c, r);
    }
    d->cacheValid = false;
    if (f) {
        d->formulasChanged();
    } else {
        d->rebuildCache();
    }
    d->update();
}

void Spread::SetRefStyle(int style) { d->refStyle = style; }
int Spread::RefStyle() const { return d->refStyle; }

// ---- cell types ----
SpreadCellType Spread::CellType() const { return d->format(d->col, d->row).type; }

void Spread::setCellType(SpreadCellType t) {
    d->changeFormat([t](spread::Format& f) {
        if (f.type == t) return;
        spread::Format n = spread::Format::forType(t);
        n.hAlign = f.hAlign;
        n.vAlign = f.vAlign;
        f = n;
    });
}

void Spread::setTypeEditLen(int maxLength) { d->changeFormat([=](spread::Format& f) { f.maxLen = maxLength; }); }
void Spread::setTypeFloatDecimalPlaces(int n) { d->changeFormat([=](spread::Format& f) { f.decimals = std::clamp(n, 0, 8); }); }
void Spread::setTypeFloatMin(double v) { d->changeFormat([=](spread::Format& f) { f.min = v; }); }
void Spread::setTypeFloatMax(double v) { d->changeFormat([=](spread::Format& f) { f.max = v; }); }
void Spread::setTypeFloatSeparator(bool on) { d->changeFormat([=](spread::Format& f) { f.separator = on; }); }
void Spread::setTypeIntegerMin(double v) { d->changeFormat([=](spread::Format& f) { f.min = v; }); }
void Spread::setTypeIntegerMax(double v) { d->changeFormat([=](spread::Format& f) { f.max = v; }); }
void Spread::setTypeCurrencyDecPlaces(int n) { d->changeFormat([=](spread::Format& f) { f.decimals = std::clamp(n, 0, 8); }); }
void Spread::setTypeCurrencyShowSep(bool on) { d->changeFormat([=](spread::Format& f) { f.separator = on; }); }
void Spread::setTypeCurrencyShowSymbol(bool) {}
void Spread::setTypeCurrencyMin(double v) { d->changeFormat([=](spread::Format& f) { f.min = v; }); }
void Spread::setTypeCurrencyMax(double v) { d->changeFormat([=](spread::Format& f) { f.max = v; }); }
void Spread::setTypeNumberDecPlaces(int n) { d->changeFormat([=](spread::Format& f) { f.decimals = std::clamp(n, 0, 8); }); }
void Spread::setTypeNumberShowSep(bool on) { d->changeFormat([=](spread::Format& f) { f.separator = on; }); }
void Spread::setTypeNumberMin(double v) { d->changeFormat([=](spread::Format& f) { f.min = v; }); }
void Spread::setTypeNumberMax(double v) { d->changeFormat([=](spread::Format& f) { f.max = v; }); }
void Spread::setTypeHAlign(int a) { d->changeFormat([=](spread::Format& f) { f.hAlign = a; }); }
void Spread::setTypeVAlign(int a) { d->changeFormat([=](spread::Format& f) { f.vAlign = a; }); }
int Spread::TypeHAlign() const { return d->format(d->col, d->row).hAlign; }
int Spread::TypeVAlign() const { return d->format(d->col, d->row).vAlign; }

// ---- locking ----
bool Spread::Lock() const { return d->locked(d->col, d->row); }

void Spread::setLock(bool on) {
    if (on && d->editing) {
        Impl::Scope s = d->scope();
        auto in = [](int v, int a, int b) { return a == -1 || (v >= a && v <= b); };
        if (in(d->editCol, s.c1, s.c2) && in(d->editRow, s.r1, s.r2)) d->endEdit(true);
    }
    d->apply([on](Attrs& a) { a.lock = on; }, [](Attrs& a) { a.lock.reset(); });
}

void Spread::setLockBackColor(VbColor c) {
    if (c == 0xFFFFFFFFu)
        d->lockBack.reset();
    else
        d->lockBack = c;
    d->update();
}

VbColor Spread::LockBackColor() const { return d->lockBack.value_or(0xFFFFFFFFu); }
bool Spread::IsCellLocked(int col, int row) const { return d->locked(col, row); }

// ---- colours and fonts ----
VbColor Spread::BackColor() const { return d->backColor(d->col, d->row); }
void Spread::setBackColor(VbColor c) {
    d->apply([c](Attrs& a) { a.back = c; }, [](Attrs& a) { a.back.reset(); });
}
VbColor Spread::ForeColor() const { return d->foreColor(d->col, d->row); }
void Spread::setForeColor(VbColor c) {
    d->apply([c](Attrs& a) { a.fore = c; }, [](Attrs& a) { a.fore.reset(); });
}
bool Spread::FontBold() const { return CellBold(d->col, d->row); }
void Spread::setFontBold(bool on) {
    d->apply([on](Attrs& a) { a.bold = on; }, [](Attrs& a) { a.bold.reset(); });
}
double Spread::FontSize() const {
    return d->resolve(d->col, d->row, [](const Attrs& a) { return a.fontSize; }).value_or(font().pointSizeF());
}
void Spread::setFontSize(double points) {
    d->apply([points](Attrs& a) { a.fontSize = points; }, [](Attrs& a) { a.fontSize.reset(); });
}

void Spread::SetOddEvenRowColor(VbColor oddBack, VbColor oddFore, VbColor evenBack, VbColor evenFore) {
    d->oddEven = true;
    d->oddBack = oddBack;
    d->oddFore = oddFore;
    d->evenBack = evenBack;
    d->evenFore = evenFore;
    d->update();
}

VbColor Spread::SelBackColor() const { return d->selBack; }
void Spread::setSelBackColor(VbColor c) {
    d->selBack = c;
    d->update();
}
VbColor Spread::GrayAreaBackColor() const { return d->grayArea; }
void Spread::setGrayAreaBackColor(VbColor c) {
    d->grayArea = c;
    QPalette pal = d->view->palette();
    pal.setColor(QPalette::Base, toQColor(c));
    d->view->setPalette(pal);
}
void Spread::setBackColorStyle(int) {}
VbColor Spread::CellBackColor(int col, int row) const {
    int g1 = row, g2 = row;
    MergeSpan(col, row, g1, g2);
    return g1 == g2 ? d->backColor(col, row) : d->runBackColor(col, g1, g2);
}
VbColor Spread::CellForeColor(int col, int row) const {
    int g1 = row, g2 = row;
    MergeSpan(col, row, g1, g2);
    return g1 == g2 ? d->foreColor(col, row) : d->runForeColor(col, g1, g2);
}
bool Spread::CellBold(int col, int row) const {
    return d->resolve(col, row, [](const Attrs& a) { return a.bold; }).value_or(false);
}

// ---- columns and rows ----
bool Spread::ColHidden() const { return IsColHidden(d->col); }

void Spread::setColHidden(bool hidden) {
    Impl::Scope s = d->scope();
    int c1 = s.c1 == -1 ? 1 : s.c1, c2 = s.c1 == -1 ? d->maxCols() : s.c2;
    for (int c = std::max(1, c1); c <= std::min(c2, d->maxCols()); ++c) {
        if (hidden && d->editing && d->editCol == c) d->endEdit(true);
        d->cols[size_t(c)].hidden = hidden;
        if (d->redraw && c <= d->model->shownCols) {
            ++d->programmaticResize;
            d->view->setColumnHidden(c - 1, hidden);
            if (!hidden) d->view->setColumnWidth(c - 1, d->widthToPx(d->cols[size_t(c)].widthChars));
            --d->programmaticResize;
        }
    }
}

bool Spread::IsColHidden(int col) const {
    return col >= 1 && col <= d->maxCols() && d->cols[size_t(col)].hidden;
}

double Spread::ColWidth(int col) const {
    if (col < 0 || col > d->maxCols()) return 0;
    double w = d->cols[size_t(col)].widthChars;
    if (d->unitType == UnitTwips) return d->widthToPx(w) * 15.0;
    return w;
}

void Spread::setColWidth(int col, double width) {
    if (col < 0 || col > d->maxCols()) return;
    double chars = width;
    if (d->unitType == UnitTwips) {
        int px = int(std::lround(width / 15.0));
        chars = std::max(0.0, (px - 10) / d->charWidthPx());
    }
    d->cols[size_t(col)].widthChars = chars;
    if (!d->redraw) return;
    ++d->programmaticResize;
    if (col == 0) {
        d->view->verticalHeader()->setFixedWidth(std::max(d->widthToPx(chars), 20));
    } else if (col <= d->model->shownCols && !d->cols[size_t(col)].hidden) {
        d->view->setColumnWidth(col - 1, d->unitType == UnitTwips ? int(std::lround(width / 15.0)) : d->widthToPx(chars));
    }
    --d->programmaticResize;
    d->placeEditor();
}

double Spread::RowHeight(int row) const {
    double pt = d->defaultRowHeightPx() * 0.75;
    if (row >= 1 && row <= d->maxRows() && d->rows[size_t(row - 1)].x && d->rows[size_t(row - 1)].x->heightPt)
        pt = *d->rows[size_t(row - 1)].x->heightPt;
    return d->unitType == UnitTwips ? pt * 20.0 : pt;
}

void Spread::setRowHeight(int row, double height) {
    double pt = d->unitType == UnitTwips ? height / 20.0 : height;
    auto apply = [&](int r) {
        d->rows[size_t(r - 1)].extra().heightPt = pt;
        if (d->redraw && r <= d->model->shownRows) d->view->setRowHeight(r - 1, int(std::lround(pt * 4.0 / 3.0)));
    };
    if (row == -1) {
        d->view->verticalHeader()->setDefaultSectionSize(int(std::lround(pt * 4.0 / 3.0)));
        return;
    }
    if (row >= 1 && row <= d->maxRows()) apply(row);
    d->placeEditor();
}

int Spread::UnitType() const { return d->unitType; }
void Spread::setUnitType(int unitType) { d->unitType = unitType; }

QString Spread::ColID() const { return ColIDOf(d->col); }
void Spread::setColID(const QString& id) {
    if (d->col >= 1 && d->col <= d->maxCols()) d->cols[size_t(d->col)].id = id;
}
QString Spread::ColIDOf(int col) const {
    return col >= 1 && col <= d->maxCols() ? d->cols[size_t(col)].id : QString();
}

SpreadMerge Spread::ColMerge() const {
    return d->col >= 1 && d->col <= d->maxCols() ? d->cols[size_t(d->col)].merge : SpreadMerge::None;
}
void Spread::setColMerge(SpreadMerge m) {
    Impl::Scope s = d->scope();
    int c1 = s.c1 == -1 ? 1 : s.c1, c2 = s.c1 == -1 ? d->maxCols() : s.c2;
    for (int c = std::max(1, c1); c <= std::min(c2, d->maxCols()); ++c) d->cols[size_t(c)].merge = m;
    d->update();
}

void Spread::AddCellSpan(int col, int row, int numCols, int numRows) {
    if (!d->inGrid(col, row) || numCols < 1 || numRows < 1) return;
    RemoveCellSpan(col, row);
    d->spans.push_back({col, row, numCols, numRows});
    if (d->redraw && row <= d->model->shownRows && col <= d->model->shownCols && (numCols > 1 || numRows > 1))
        d->view->setSpan(row - 1, col - 1, numRows, numCols);
}

void Spread::RemoveCellSpan(int col, int row) {
    auto it = std::find_if(d->spans.begin(), d->spans.end(), [&](const Span& s) { return s.col == col && s.row == row; });
    if (it == d->spans.end()) return;
    d->spans.erase(it);
    if (d->redraw && row <= d->model->shownRows && col <= d->model->shownCols) d->view->setSpan(row - 1, col - 1, 1, 1);
}

void Spread::MoveColumns(int col, int col2, int destCol) {
    const int n = d->maxCols();
    if (col < 1 || col2 < col || col2 > n || destCol < 1 || destCol > n + 1) return;
    if (destCol >= col && destCol <= col2 + 1) return;
    d->endEdit(true);
    // order[newPos] = oldCol
    std::vector<int> order;
    order.reserve(size_t(n));
    for (int c = 1; c <= n; ++c) {
        if (c == destCol)
            for (int m = col; m <= col2; ++m) order.push_back(m);
        if (c < col || c > col2) order.push_back(c);
    }
    if (destCol == n + 1)
        for (int m = col; m <= col2; ++m) order.push_back(m);
    std::vector<int> newOf(size_t(n + 1));
    newOf[0] = 0;
    for (int i = 0; i < n; ++i) newOf[size_t(order[size_t(i)])] = i + 1;

    std::vector<ColInfo> nc(size_t(n + 1));
    nc[0] = std::move(d->cols[0]);
    for (int c = 1; c <= n; ++c) nc[size_t(newOf[size_t(c)])] = std::move(d->cols[size_t(c)]);
    d->cols = std::move(nc);
    auto mapCol = [&](int c) { return c >= 1 && c <= n ? newOf[size_t(c)] : c; };
    for (auto& rd : d->rows) {
        if (!rd.t.empty()) {
            rd.t.resize(size_t(n + 1));
            std::vector<QString> t(size_t(n + 1));
            t[0] = std::move(rd.t[0]);
            for (int c = 1; c <= n; ++c) t[size_t(newOf[size_t(c)])] = std::move(rd.t[size_t(c)]);
            rd.t = std::move(t);
        }
        if (rd.x && !rd.x->cells.empty()) {
            std::map<int, CellExtra> m;
            for (auto& [c, ce] : rd.x->cells) {
                if (ce.formula) ce.formula = mapCols(*ce.formula, mapCol);
                m[mapCol(c)] = std::move(ce);
            }
            rd.x->cells = std::move(m);
        }
    }
    for (auto& ci : d->cols)
        if (ci.formula) ci.formula = mapCols(*ci.formula, mapCol);
    for (auto& s : d->spans) s.col = mapCol(s.col);
    d->activeCol = mapCol(d->activeCol);
    d->cacheValid = false;
    d->structureChanged();
}

bool Spread::RowHeadersShow() const { return d->rowHeadersShow; }
void Spread::setRowHeadersShow(bool on) {
    d->rowHeadersShow = on;
    d->view->verticalHeader()->setVisible(on);
}
bool Spread::ColHeadersShow() const { return d->colHeadersShow; }
void Spread::setColHeadersShow(bool on) {
    d->colHeadersShow = on;
    d->view->horizontalHeader()->setVisible(on);
}

void Spread::MergeSpan(int col, int row, int& first, int& last) const {
    first = last = row;
    if (!d->inGrid(col, row) || d->cols[size_t(col)].merge == SpreadMerge::None) return;
    // Rows ra and ra + 1 are drawn as one cell in column cc: equal texts, no total row between,
    // and with the restricted setting only inside a merged cell of the column to the left.
    auto joined = [this](int cc, int ra, auto&& self) -> bool {
        if (cc < 1 || cc > d->maxCols()) return false;
        const SpreadMerge m = d->cols[size_t(cc)].merge;
        if (m == SpreadMerge::None) return false;
        const QString& a = d->raw(cc, ra);
        if (a.isEmpty() || a != d->raw(cc, ra + 1)) return false;
        if (RowPinned(ra) || RowPinned(ra + 1)) return false;
        return m == SpreadMerge::Restricted ? self(cc - 1, ra, self) : true;
    };
    const int kScan = 2000;  // enough for any screenful; keeps painting cheap on long equal runs
    while (first > 1 && row - first < kScan && joined(col, first - 1, joined)) --first;
    while (last < d->maxRows() && last - row < kScan && joined(col, last, joined)) ++last;
}

int Spread::ScrollBars() const {
    int b = 0;
    if (d->view->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) b |= 1;
    if (d->view->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) b |= 2;
    return b;
}

void Spread::setScrollBars(int bars) {
    d->view->setHorizontalScrollBarPolicy((bars & 1) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    d->view->setVerticalScrollBarPolicy((bars & 2) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

bool Spread::RowPinned(int row) const {
    return row >= 1 && row <= d->maxRows() && d->rows[size_t(row - 1)].x && d->rows[size_t(row - 1)].x->pinned;
}
void Spread::setRowPinned(int row, bool pinned) {
    if (row < 1 || row > d->maxRows()) return;
    RowData& rd = d->rows[size_t(row - 1)];
    if (!pinned && !rd.x) return;
    rd.extra().pinned = pinned;
}

// ---- rows ----
void Spread::InsertRows(int row, int count) {
    const int n = d->maxRows();
    if (row < 1 || row > n || count < 1) return;
    count = std::min(count, n - row + 1);
    if (d->editing && d->editRow >= row) d->endEdit(true);
    d->rows.erase(d->rows.end() - count, d->rows.end());
    std::vector<RowData> blanks(static_cast<size_t>(count));
    d->rows.insert(d->rows.begin() + (row - 1), std::make_move_iterator(blanks.begin()),
                   std::make_move_iterator(blanks.end()));
    for (auto& s : d->spans)
        if (s.row >= row) s.row += count;
    d->mapFormulaRows([&](int x, int end) {
        if (x < row) return x;
        int y = x + count;
        if (y > n) return end == 1 ? n + 1 : (end == 2 ? n : -1);
        return y;
    });
    d->structureChanged();
    if (d->anyFormula()) d->formulasChanged();
}

void Spread::DeleteRows(int row, int count) {
    const int n = d->maxRows();
    if (row < 1 || row > n || count < 1) return;
    count = std::min(count, n - row + 1);
    const int last = row + count - 1;
    if (d->editing && d->editRow >= row) d->endEdit(d->editRow > last);
    d->rows.erase(d->rows.begin() + (row - 1), d->rows.begin() + last);
    d->rows.resize(size_t(n));
    d->spans.erase(std::remove_if(d->spans.begin(), d->spans.end(), [&](const Span& s) { return s.row >= row && s.row <= last; }),
                   d->spans.end());
    for (auto& s : d->spans)
        if (s.row > last) s.row -= count;
    d->mapFormulaRows([&](int x, int end) {
        if (x < row) return x;
        if (x > last) return x - count;
        // Inside the deleted rows: a range keeps what is left of it, a single reference is gone.
        return end == 1 ? row : (end == 2 ? row - 1 : -1);
    });
    d->structureChanged();
    if (d->anyFormula()) d->formulasChanged();
}

std::vector<int> Spread::InsertRowsBefore(const std::vector<int>& rowsBefore) {
    std::vector<int> pos = rowsBefore;
    std::sort(pos.begin(), pos.end());
    const int n = d->maxRows();
    pos.erase(std::remove_if(pos.begin(), pos.end(), [n](int p) { return p < 1 || p > n + 1; }), pos.end());
    std::vector<int> result;
    if (pos.empty()) return result;
    if (d->editing) d->endEdit(true);
    std::vector<RowData> out;
    out.reserve(d->rows.size() + pos.size());
    size_t k = 0;
    for (int r = 1; r <= n + 1; ++r) {
        while (k < pos.size() && pos[k] == r) {
            result.push_back(int(out.size()) + 1);
            out.emplace_back();
            ++k;
        }
        if (r <= n) out.push_back(std::move(d->rows[size_t(r - 1)]));
    }
    d->rows = std::move(out);
    // Rows at or after an insertion point move down by the number of insertions before them.
    auto shift = [&pos](int x) { return x + int(std::upper_bound(pos.begin(), pos.end(), x) - pos.begin()); };
    for (auto& s : d->spans) s.row = shift(s.row);
    d->mapFormulaRows([&](int x, int) { return x < 1 ? x : shift(x); });
    d->structureChanged();
    if (d->anyFormula()) d->formulasChanged();
    return result;
}

void Spread::SortRows(int col, bool ascending, int row, int row2) {
    if (col < 1 || col > d->maxCols()) return;
    d->endEdit(true);
    d->ensureCalc();
    int r1 = std::max(1, row), r2 = row2 < 0 ? d->maxRows() : std::min(row2, d->maxRows());
    if (r2 <= r1) return;
    const bool numeric = d->format(col, 1).isNumeric();
    auto sortSegment = [&](int a, int b) {  // rows a..b, none pinned
        if (b <= a) return;
        const int len = b - a + 1;
        std::vector<int> idx(static_cast<size_t>(len));
        std::iota(idx.begin(), idx.end(), 0);
        if (numeric) {
            std::vector<double> key(static_cast<size_t>(len));
            std::vector<char> has(static_cast<size_t>(len));
            for (int i = 0; i < len; ++i) {
                double v = 0;
                has[size_t(i)] = Spread::ParseNumber(d->raw(col, a + i), v) ? 1 : 0;
                key[size_t(i)] = v;
            }
            std::stable_sort(idx.begin(), idx.end(), [&](int x, int y) {
                if (has[size_t(x)] != has[size_t(y)]) return has[size_t(x)] > has[size_t(y)];
                return ascending ? key[size_t(x)] < key[size_t(y)] : key[size_t(x)] > key[size_t(y)];
            });
        } else {
            // Lists repeat a few hundred names over many rows: rank the distinct texts once, then a
            // stable counting sort by rank (empty texts last either way).
            QHash<QString, int> ids;
            std::vector<const QString*> distinct;
            std::vector<int> idOf(static_cast<size_t>(len));
            for (int i = 0; i < len; ++i) {
                const QString& t = d->raw(col, a + i);
                if (t.isEmpty()) {
                    idOf[size_t(i)] = -1;
                    continue;
                }
                auto it = ids.constFind(t);
                if (it == ids.constEnd()) {
                    it = ids.insert(t, int(distinct.size()));
                    distinct.push_back(&t);
                }
                idOf[size_t(i)] = it.value();
            }
            const int nd = int(distinct.size());
            std::vector<int> order(static_cast<size_t>(nd));
            std::iota(order.begin(), order.end(), 0);
            std::sort(order.begin(), order.end(), [&](int x, int y) {
                int cmp = distinct[size_t(x)]->compare(*distinct[size_t(y)]);
                return ascending ? cmp < 0 : cmp > 0;
            });
            std::vector<int> rank(static_cast<size_t>(nd));
            for (int k = 0; k < nd; ++k) rank[size_t(order[size_t(k)])] = k;
            std::vector<int> count(static_cast<size_t>(nd + 2), 0);
            for (int i = 0; i < len; ++i) {
                int rk = idOf[size_t(i)] < 0 ? nd : rank[size_t(idOf[size_t(i)])];
                idOf[size_t(i)] = rk;
                ++count[size_t(rk + 1)];
            }
            for (int k = 1; k <= nd + 1; ++k) count[size_t(k)] += count[size_t(k - 1)];
            for (int i = 0; i < len; ++i) idx[size_t(count[size_t(idOf[size_t(i)])]++)] = i;
        }
        std::vector<RowData> moved(static_cast<size_t>(len));
        for (int i = 0; i < len; ++i) moved[size_t(i)] = std::move(d->rows[size_t(a - 1 + idx[size_t(i)])]);
        for (int i = 0; i < len; ++i) d->rows[size_t(a - 1 + i)] = std::move(moved[size_t(i)]);
    };
    int start = r1;
    for (int r = r1; r <= r2; ++r) {
        if (RowPinned(r)) {
            sortSegment(start, r - 1);
            start = r + 1;
        }
    }
    sortSegment(start, r2);
    d->cacheValid = false;
    d->structureChanged();
    if (d->anyFormula()) d->formulasChanged();
}

// ---- active cell and modes ----
int Spread::ActiveCol() const { return d->activeCol; }
int Spread::ActiveRow() const { return d->activeRow; }

void Spread::SetActiveCell(int col, int row) {
    if (col == 0 && row == 0) {
        // (0, 0): no cell of the sheet is active.
        d->endEdit(true);
        d->activeCol = 0;
        d->activeRow = 0;
        d->update();
        return;
    }
    if (!d->inGrid(col, row)) return;
    if (d->editing && (d->editCol != col || d->editRow != row)) d->endEdit(true);
    d->activeCol = col;
    d->activeRow = row;
    d->syncCurrent();
    if (d->editPermanent && !d->editing && (d->view->hasFocus() || (d->editor->isVisible() && d->editor->hasFocus())))
        d->openEditor(nullptr, false);
}

int Spread::OperationMode() const { return d->operationMode; }
void Spread::setOperationMode(int mode) {
    if (mode != OperationNormal) d->endEdit(true);
    d->operationMode = mode;
    d->update();
}
void Spread::setSelectBlockOptions(int) {}
void Spread::setNoBeep(bool on) { d->noBeep = on; }
void Spread::setCursorType(int) {}
void Spread::setCursorStyle(int) {}
void Spread::setDAutoCellTypes(bool) {}
bool Spread::EditModePermanent() const { return d->editPermanent; }
void Spread::setEditModePermanent(bool on) { d->editPermanent = on; }
bool Spread::EditModeReplace() const { return d->editReplace; }
void Spread::setEditModeReplace(bool on) { d->editReplace = on; }
SpreadEnterAction Spread::EditEnterAction() const { return d->enterAction; }
void Spread::setEditEnterAction(SpreadEnterAction a) { d->enterAction = a; }
bool Spread::EditMode() const { return d->editing; }
void Spread::setEditMode(bool on) {
    if (on)
        d->openEditor(nullptr, true);
    else
        d->endEdit(true);
}
int Spread::UserColAction() const { return d->userColAction; }
void Spread::setUserColAction(int action) { d->userColAction = action; }

// ---- drawing ----
bool Spread::ReDraw() const { return d->redraw; }

void Spread::setReDraw(bool on) {
    if (on == d->redraw) return;
    d->redraw = on;
    d->view->setUpdatesEnabled(on);
    if (on) {
        if (d->dirty) d->recalcAll(nullptr);
        d->model->resetTo(d->maxRows(), d->maxCols());
        d->applyLayout();
        d->syncCurrent();
        d->placeEditor();
    }
}

void Spread::Refresh() {
    if (d->redraw) {
        d->view->viewport()->update();
        d->view->horizontalHeader()->viewport()->update();
        d->view->verticalHeader()->viewport()->update();
    }
}

void Spread::runAfterEdit(std::function<void()> fn) {
    const bool idle = d->afterEdit.empty();
    d->afterEdit.push_back(std::move(fn));
    if (idle) QTimer::singleShot(0, this, [this] { runPendingAfterEdit(); });
}

void Spread::runPendingAfterEdit() {
    // One at a time from the front: a handler may open a modal window (whose event loop may come
    // back here) or queue more work.
    while (!d->afterEdit.empty()) {
        std::function<void()> fn = std::move(d->afterEdit.front());
        d->afterEdit.erase(d->afterEdit.begin());
        fn();
    }
}

void Spread::FinishEdit() {
    d->endEdit(true);
    runPendingAfterEdit();
}

QString Spread::FormatNumber(double value, int decimals, bool separator) {
    decimals = std::clamp(decimals, 0, 8);
    double v = roundHalfAway(value, decimals);
    QString s = QString::number(std::abs(v), 'f', decimals);
    bool neg = v < 0 && s.contains(QRegularExpression(QStringLiteral("[1-9]")));
    if (separator) {
        int dot = s.indexOf('.');
        int intEnd = dot < 0 ? int(s.size()) : dot;
        for (int i = intEnd - 3; i > 0; i -= 3) s.insert(i, ',');
    }
    return neg ? '-' + s : s;
}

bool Spread::ParseNumber(const QString& text, double& value) {
    const QChar* p = text.constData();
    const int n = int(text.size());
    int i = 0;
    while (i < n && p[i] == ' ') ++i;
    int end = n;
    while (end > i && p[end - 1] == ' ') --end;
    if (i >= end) return false;
    bool neg = false;
    if (p[i] == '-' || p[i] == '+') {
        neg = p[i] == '-';
        ++i;
    }
    double intPart = 0;
    int digits = 0;
    int groupLen = -1;  // digits since the last ','; -1 = no ',' yet
    for (; i < end; ++i) {
        ushort ch = p[i].unicode();
        if (ch >= '0' && ch <= '9') {
            intPart = intPart * 10 + (ch - '0');
            ++digits;
            if (groupLen >= 0) ++groupLen;
        } else if (ch == ',') {
            if (digits == 0 || (groupLen >= 0 && groupLen != 3)) return false;
            groupLen = 0;
        } else {
            break;
        }
    }
    if (groupLen >= 0 && groupLen != 3) return false;
    double frac = 0, scale = 1;
    int fracDigits = 0;
    if (i < end && p[i] == '.') {
        ++i;
        for (; i < end; ++i) {
            ushort ch = p[i].unicode();
            if (ch < '0' || ch > '9') break;
            frac = frac * 10 + (ch - '0');
            scale *= 10;
            ++fracDigits;
        }
    }
    if (i != end || (digits == 0 && fracDigits == 0)) return false;
    if (digits + fracDigits > 15) {
        // Long numbers: let the library round them exactly.
        QString s = text.trimmed();
        s.remove(',');
        bool ok = false;
        value = s.toDouble(&ok);
        return ok;
    }
    value = intPart + frac / scale;
    if (neg) value = -value;
    if (value == 0) value = 0;  // no negative zero
    return true;
}

QTableView* Spread::view() const { return d->view; }
QWidget* Spread::editor() const { return d->editing ? d->editor : nullptr; }
QRect Spread::cellRect(int col, int row) const { return d->cellRect(col, row); }

bool Spread::eventFilter(QObject* watched, QEvent* event) {
    if (watched == d->cornerButton && event->type() == QEvent::Paint) {
        auto* btn = d->cornerButton;
        QPainter p(btn);
        QStyleOptionHeader opt;
        opt.initFrom(btn);
        opt.rect = btn->rect();
        opt.position = QStyleOptionHeader::OnlyOneSection;
        opt.text = d->corner;
        opt.textAlignment = Qt::AlignCenter;
        btn->style()->drawControl(QStyle::CE_Header, &opt, &p, btn);
        return true;
    }
    if (watched == d->editor) {
        // In replace mode the editor stands for the whole cell: a click keeps the text selected so
        // that typing replaces it (no caret dropped into the middle of a figure); a double click
        // places the caret, as F2 does.
        if (d->editReplace && !d->caretMode) {
            switch (event->type()) {
            case QEvent::MouseButtonPress:
                if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                    d->editor->setFocus(Qt::MouseFocusReason);
                    d->editor->selectAll();
                    emit click(d->editCol, d->editRow);
                    return true;
                }
                break;
            case QEvent::MouseButtonRelease:
            case QEvent::MouseMove:
                return true;
            case QEvent::MouseButtonDblClick:
                d->caretMode = true;
                emit dblClick(d->editCol, d->editRow);
                break;
            default:
                break;
            }
        }
        if (event->type() == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(event);
            return d->handleKey(ke, true);
        }
        if (event->type() == QEvent::KeyRelease) {
            auto* ke = static_cast<QKeyEvent*>(event);
            int k = vbKeyCode(ke);
            emit keyUp(k, vbShift(ke->modifiers()));
            return false;
        }
        if (event->type() == QEvent::ShortcutOverride) {
            // Keys the grid uses itself must not trigger window shortcuts while editing.
            auto* ke = static_cast<QKeyEvent*>(event);
            if (isEnter(ke->key()) || ke->key() == Qt::Key_Escape) {
                event->accept();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace pel
