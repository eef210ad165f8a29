// Spread, the front: the members the screens call, with the old addressing, over the data core
// (SpreadCore), the editing (SpreadEdit.cpp) and the view (SpreadView.cpp).
#include "platform/Spread.h"

#include "platform/SpreadImpl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace pel {

using namespace spread;

// Records every ancestor with its dynamic type and meta object when the grid takes the focus;
// windowDying compares against this record when the focus leaves.
void Spread::Impl::noteAncestry() {
    ancestry.clear();
    for (QWidget* w = q->parentWidget(); w; w = w->parentWidget())
        ancestry.push_back({w, std::type_index(typeid(*w)), w->metaObject()});
}

// A window whose own destructor has already run has become one of its base classes. (A window
// whose constructor was still running when the grid took the focus has become a derived class
// instead: not dying.)
bool Spread::Impl::windowDying() const {
    // During a destructor, typeid and metaObject report the class being destroyed, a base class. A
    // recorded meta object that equals or inherits the current one therefore means destruction,
    // e.g. a window recorded as a subclass of QMainWindow that now reports QMainWindow.
    for (QWidget* w = q->parentWidget(); w; w = w->parentWidget()) {
        for (const Ancestor& a : ancestry) {
            // Unrecorded widgets and widgets whose type has not changed are skipped.
            if (a.w != w || std::type_index(typeid(*w)) == a.type) continue;
            const QMetaObject* now = w->metaObject();
            if (now == a.meta || a.meta->inherits(now)) return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
Spread::Spread(QWidget* parent) : QWidget(parent), d(std::make_unique<Impl>()) {
    // q is set first, because Impl reaches the widget through it from here on.
    d->q = this;
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    d->view = new SpreadView(this);
    d->model = new SpreadModel(this);
    d->delegate = new SpreadDelegate(this);
    d->view->setModel(d->model);
    d->view->setItemDelegate(d->delegate);
    d->view->setShowGrid(false);
    // The view neither selects nor edits; the active cell and the separate QLineEdit editor are
    // the grid's own state.
    d->view->setSelectionMode(QAbstractItemView::NoSelection);
    d->view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    d->view->setTabKeyNavigation(false);
    d->view->setWordWrap(false);
    // Lets input-method text typed on the view itself be delivered, not only text typed in the
    // editor.
    d->view->setAttribute(Qt::WA_InputMethodEnabled, true);
    d->view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    d->view->verticalHeader()->setDefaultSectionSize(d->defaultRowHeightPx());
    d->view->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    d->view->horizontalHeader()->setHighlightSections(false);
    d->view->horizontalHeader()->setSectionsClickable(true);
    // A minimum of zero lets sections shrink to nothing; the sectionResized handler treats size 0
    // as hiding.
    d->view->horizontalHeader()->setMinimumSectionSize(0);
    d->view->verticalHeader()->setHighlightSections(false);
    lay->addWidget(d->view);
    // Focusing the grid focuses the view, which is what the focusChanged handler checks against.
    setFocusProxy(d->view);

    // The corner above the row headers shows the text of cell (0, 0) ("No").
    if (auto* corner = d->view->findChild<QAbstractButton*>()) {
        d->cornerButton = corner;
        corner->installEventFilter(this);
    }

    // The editor is a child of the viewport, so it sits over the cells and scrolls with them; it
    // stays hidden until an edit opens.
    d->editor = new QLineEdit(d->view->viewport());
    d->editor->setFrame(false);
    d->editor->hide();
    d->editor->installEventFilter(this);

    // The grid starts with 500 columns and 500 rows.
    setMaxCols(500);
    setMaxRows(500);

    // Header sections are 0-based and grid columns 1-based, so section 0 is column 1. A header
    // click reports row 0, and with UserColAction 1 it also sorts by that column.
    connect(d->view->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        int c = logical + 1;
        emit click(c, 0);
        if (d->userColAction == 1) d->userSort(c);
    });
    connect(d->view->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this](int logical) { emit dblClick(logical + 1, 0); });
    connect(d->view->verticalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        int r = logical + 1;
        // In row mode a row header click moves the active row, keeping the column, before click is
        // emitted.
        if (d->operationMode == OperationRow) d->moveTo(d->activeCol, r);
        emit click(0, r);
    });
    connect(d->view->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int newSize) {
        // programmaticResize is nonzero while the grid sizes columns itself, so only user drags
        // change widthChars and emit colWidthChange.
        if (d->programmaticResize) return;
        int c = logical + 1;
        if (c < 1 || c > d->maxCols()) return;
        if (newSize == 0) return;  // hiding
        // The width is stored in characters and the editor is moved to follow the column.
        d->cols[size_t(c)].widthChars = d->pxToWidth(newSize);
        d->placeEditor();
        emit colWidthChange(c, c);
    });
    // The connection is kept so the destructor can cut it before the view goes.
    d->focusConn = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        auto inside = [this](QWidget* w) { return w && (w == this || isAncestorOf(w)); };
        // Focus coming in from outside records the window chain that windowDying checks later.
        if (!inside(old) && inside(now)) d->noteAncestry();
        if (inside(old) && !inside(now)) {
            if (d->windowDying()) {
                // Torn down with its window: nothing is committed and nobody is told.
                d->editing = false;
                return;
            }
            // An open edit is committed when the focus leaves, unless a transition is in progress.
            if (d->editing && !d->transition) d->endEdit(true);
            emit lostFocus();
        }
    });
}

Spread::~Spread() {
    // The view and the editor go while the grid's state still exists: their focus changes call back.
    disconnect(d->focusConn);
    // With editing cleared, no focus callback during teardown commits anything.
    d->editing = false;
    delete d->view;
    d->view = nullptr;
}

// ---- size ----
int Spread::MaxRows() const { return d->maxRows(); }

void Spread::setMaxRows(int n) {
    // A negative count becomes 0.
    n = std::max(0, n);
    const int old = d->maxRows();
    if (n == old) return;
    // An edit on a row that is being cut off is committed first.
    if (d->editing && d->editRow > n) d->endEdit(true);
    Changes ch;
    d->setRowCount(n, &ch);
    // The active row is clamped into the new size, staying at least 1 even with no rows.
    if (d->activeRow > n) d->activeRow = std::max(1, n);
    // The fast path is taken only when the model shows exactly the old rows and all columns;
    // otherwise the view is rebuilt. Example: 10 to 12 rows inserts model rows 10 and 11, which
    // are grid rows 11 and 12.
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
    // Changes are emitted after the view matches the data.
    d->emitChanges(ch);
}

int Spread::MaxCols() const { return d->maxCols(); }

void Spread::setMaxCols(int n) {
    n = std::max(0, n);
    if (n == d->maxCols()) return;
    if (d->editing && d->editCol > n) d->endEdit(true);
    // A column count change always rebuilds the whole view.
    d->setColCount(n);
    if (d->activeCol > n) d->activeCol = std::max(1, n);
    d->structureChanged();
}

int Spread::DataRowCnt() const { return d->dataRowCnt(); }

int Spread::DataColCnt() const { return d->dataColCnt(); }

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
    const Scope s = d->scope();
    // A first column of -1 in the scope means all columns from 1 to MaxCols, and a first row of -1
    // means all rows.
    int c1 = s.c1 == -1 ? 1 : s.c1, c2 = s.c1 == -1 ? d->maxCols() : s.c2;
    int r1 = s.r1 == -1 ? 1 : s.r1, r2 = s.r1 == -1 ? d->maxRows() : s.r2;
    switch (action) {
    case ActionActiveCell:
        // Uses Col and Row, not the block.
        SetActiveCell(d->col, d->row);
        break;
    case ActionGotoCell:
        if (d->inGrid(d->col, d->row) && d->redraw) d->view->scrollTo(d->model->index(d->row - 1, d->col - 1));
        break;
    case ActionSelectBlock:
        break;
    case ActionClear:
    case ActionClearText: {
        // An editor inside the cleared block is closed without committing, so its old text is not
        // written over the cleared cell. The flag tells clearBlock whether this is ActionClear or
        // ActionClearText.
        if (d->editing && d->editCol >= c1 && d->editCol <= c2 && d->editRow >= r1 && d->editRow <= r2) d->endEdit(false);
        Changes ch;
        d->clearBlock(c1, r1, c2, r2, action == ActionClear, &ch);
        d->update();
        d->emitChanges(ch);
        break;
    }
    case ActionDeleteCol:
    case ActionInsertCol: {
        // Columns: moved by MoveColumns; here only the count changes with the data shifted.
        const int at = std::max(1, c1);
        if (at > d->maxCols()) break;
        d->endEdit(true);
        if (action == ActionDeleteCol)
            d->deleteColumns(at, std::max(1, c2 - c1 + 1));
        else
            d->insertColumn(at);
        d->structureChanged();
        break;
    }
    case ActionDeleteRow:
        // DeleteRows clamps the count to the rows that exist.
        DeleteRows(r1, r2 - r1 + 1);
        break;
    case ActionInsertRow:
        // Always inserts one row at the block's first row.
        InsertRows(r1, 1);
        break;
    case ActionReCalc: {
        Changes ch;
        d->recalcFromScratch(&ch);
        d->update();
        d->emitChanges(ch);
        break;
    }
    case ActionMoveRange: {
        // Nothing is moved when the block lies wholly outside the grid after clamping.
        if (std::min(c2, d->maxCols()) < std::max(c1, 1) || std::min(r2, d->maxRows()) < std::max(r1, 1)) break;
        d->endEdit(true);
        Changes ch;
        d->moveRange(c1, r1, c2, r2, d->destCol, d->destRow, &ch);
        d->update();
        d->emitChanges(ch);
        break;
    }
    case ActionSort:
        // SortKeyOrder 2 sorts descending; any other value sorts ascending.
        SortRows(d->sortKey, d->sortKeyOrder != 2, r1, r2);
        break;
    default:
        break;
    }
}

// ---- texts ----
QString Spread::Text() const { return d->value(d->col, d->row); }

void Spread::setText(const QString& text) {
    const Scope s = d->scope();
    // A single cell goes straight to SetText. A block gets the text in every cell, one SetText
    // each, so each cell emits its own changes.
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
    // Returns false whenever the text is empty.
    return !value.isEmpty();
}

QString Spread::GetText(int col, int row) const { return d->value(col, row); }

void Spread::SetText(int col, int row, const QString& text) {
    // Row 0 holds the column headers, column 0 the row headers, and (0, 0) the corner.
    if (row < 0 || col < 0 || row > d->maxRows() || col > d->maxCols()) return;
    if (row == 0) {
        if (col == 0) {
            d->corner = text;
            if (d->cornerButton) d->cornerButton->update();
        } else {
            d->cols[size_t(col)].header = text;
            // headerSet marks the column header as given by the program.
            d->cols[size_t(col)].headerSet = true;
        }
        if (d->redraw) d->view->horizontalHeader()->viewport()->update();
        return;
    }
    if (col == 0) {
        // Row header text is stored as a raw value in column 0, with no change signals.
        d->setRaw(0, row, text);
        if (d->redraw) d->view->verticalHeader()->viewport()->update();
        return;
    }
    Changes ch;
    // false from setCellText means nothing changed, so no signal and no repaint follow.
    if (!d->setCellText(col, row, text, &ch)) return;
    // An editor open on this cell shows the new text. editStart is reset to it, and the signal
    // blocker keeps the editor's own text signals quiet.
    if (d->editing && d->editCol == col && d->editRow == row) {
        d->editStart = d->value(col, row);
        QSignalBlocker b(d->editor);
        d->editor->setText(d->editStart);
    }
    d->emitChanges(ch);
    if (d->redraw) d->view->viewport()->update();
}

QString Spread::DisplayText(int col, int row) const { return d->display(col, row); }

std::vector<int> Spread::CellClasses(int col, int row, int row2, std::vector<int>& classOf) const {
    return d->cellClasses(col, row, row2, classOf);
}

bool Spread::SameCell(int col, int row, int row2) const { return d->sameCell(col, row, row2); }

bool Spread::CellTenThousandths(int col, int row, std::int64_t& value) const {
    return d->tenThousandths(col, row, value);
}

__int128 Spread::SumCellFigures(int col, int row, int row2, __int128 limit, std::vector<int>& others) const {
    return d->sumFigures(col, row, row2, limit, others);
}

int Spread::SameCellRunEnd(int col, int row, int last) const { return d->sameCellRunEnd(col, row, last); }

// ---- formulas ----
QString Spread::Formula() const {
    // Row -1 with a valid column reads that column's own formula.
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
    // Blank text clears the formula. Text that does not parse is refused with a warning and
    // changes nothing.
    if (!r1c1.trimmed().isEmpty()) {
        f = parseFormula(r1c1);
        if (!f) {
            qWarning("Spread: formula not understood: %s", qPrintable(r1c1));
            return;
        }
    }
    Changes ch;
    d->setFormula(d->scope(), f, &ch);
    d->update();
    d->emitChanges(ch);
}

void Spread::SetRefStyle(int style) { d->refStyle = style; }
int Spread::RefStyle() const { return d->refStyle; }

// ---- cell types ----
SpreadCellType Spread::CellType() const { return d->format(d->col, d->row).type; }

namespace {

// A new type brings its own settings; the alignment stays.
void retype(Format& f, SpreadCellType t) {
    // The same type keeps its settings, such as decimals; a new type starts from its defaults
    // except for the alignment.
    if (f.type == t) return;
    Format n = Format::forType(t);
    n.hAlign = f.hAlign;
    n.vAlign = f.vAlign;
    f = n;
}

// A column scope is the whole column: rows -1 to -1 mean all rows.
Scope columnScope(int col) { return {col, -1, col, -1}; }

}  // namespace

void Spread::setCellType(SpreadCellType t) {
    d->changeScopeFormat([t](Format& f) { retype(f, t); });
}

void Spread::setColType(int col, SpreadCellType type) {
    if (col < 0 || col > d->maxCols()) return;
    d->changeFormat(columnScope(col), [type](Format& f) { retype(f, type); });
    d->update();
}

void Spread::setColDecimals(int col, int decimals) {
    if (col < 0 || col > d->maxCols()) return;
    // Decimals are clamped to 0..8, e.g. 12 becomes 8.
    d->changeFormat(columnScope(col), [decimals](Format& f) { f.decimals = std::clamp(decimals, 0, 8); });
    d->update();
}

void Spread::setColLock(int col, bool locked) {
    if (col < 0 || col > d->maxCols()) return;
    // Locking a column commits an edit open in that column first.
    if (locked && d->editing && d->editCol == col) d->endEdit(true);
    d->apply(columnScope(col), [locked](Attrs& a) { a.lock = locked; }, [](Attrs& a) { a.lock.reset(); });
    d->update();
}

void Spread::setTypeEditLen(int maxLength) { d->changeScopeFormat([=](spread::Format& f) { f.maxLen = maxLength; }); }
void Spread::setTypeFloatDecimalPlaces(int n) { d->changeScopeFormat([=](spread::Format& f) { f.decimals = std::clamp(n, 0, 8); }); }
void Spread::setTypeFloatMin(double v) { d->changeScopeFormat([=](spread::Format& f) { f.min = v; }); }
void Spread::setTypeFloatMax(double v) { d->changeScopeFormat([=](spread::Format& f) { f.max = v; }); }
void Spread::setTypeFloatSeparator(bool on) { d->changeScopeFormat([=](spread::Format& f) { f.separator = on; }); }
void Spread::setTypeIntegerMin(double v) { d->changeScopeFormat([=](spread::Format& f) { f.min = v; }); }
void Spread::setTypeIntegerMax(double v) { d->changeScopeFormat([=](spread::Format& f) { f.max = v; }); }
void Spread::setTypeCurrencyDecPlaces(int n) { d->changeScopeFormat([=](spread::Format& f) { f.decimals = std::clamp(n, 0, 8); }); }
void Spread::setTypeCurrencyShowSep(bool on) { d->changeScopeFormat([=](spread::Format& f) { f.separator = on; }); }
void Spread::setTypeCurrencyShowSymbol(bool) {}
void Spread::setTypeCurrencyMin(double v) { d->changeScopeFormat([=](spread::Format& f) { f.min = v; }); }
void Spread::setTypeCurrencyMax(double v) { d->changeScopeFormat([=](spread::Format& f) { f.max = v; }); }
void Spread::setTypeNumberDecPlaces(int n) { d->changeScopeFormat([=](spread::Format& f) { f.decimals = std::clamp(n, 0, 8); }); }
void Spread::setTypeNumberShowSep(bool on) { d->changeScopeFormat([=](spread::Format& f) { f.separator = on; }); }
void Spread::setTypeNumberMin(double v) { d->changeScopeFormat([=](spread::Format& f) { f.min = v; }); }
void Spread::setTypeNumberMax(double v) { d->changeScopeFormat([=](spread::Format& f) { f.max = v; }); }
void Spread::setTypeHAlign(int a) { d->changeScopeFormat([=](spread::Format& f) { f.hAlign = a; }); }
void Spread::setTypeVAlign(int a) { d->changeScopeFormat([=](spread::Format& f) { f.vAlign = a; }); }
int Spread::TypeHAlign() const { return d->format(d->col, d->row).hAlign; }
int Spread::TypeVAlign() const { return d->format(d->col, d->row).vAlign; }

std::optional<double> Spread::NumberMin(int col, int row) const {
    if (!d->inGrid(col, row)) return std::nullopt;
    const spread::Format f = d->format(col, row);
    return f.isNumeric() ? f.min : std::nullopt;
}

std::optional<double> Spread::NumberMax(int col, int row) const {
    if (!d->inGrid(col, row)) return std::nullopt;
    const spread::Format f = d->format(col, row);
    return f.isNumeric() ? f.max : std::nullopt;
}

std::optional<int> Spread::NumberPlaces(int col, int row) const {
    if (!d->inGrid(col, row)) return std::nullopt;
    const spread::Format f = d->format(col, row);
    return f.isNumeric() ? std::optional<int>(f.places()) : std::nullopt;
}

// ---- locking ----
bool Spread::Lock() const { return d->locked(d->col, d->row); }

void Spread::setLock(bool on) {
    if (on && d->editing) {
        const Scope s = d->scope();
        // A bound of -1 matches any value.
        auto in = [](int v, int a, int b) { return a == -1 || (v >= a && v <= b); };
        if (in(d->editCol, s.c1, s.c2) && in(d->editRow, s.r1, s.r2)) d->endEdit(true);
    }
    d->applyToScope([on](Attrs& a) { a.lock = on; }, [](Attrs& a) { a.lock.reset(); });
}

void Spread::setLockBackColor(VbColor c) {
    // 0xFFFFFFFF means no lock colour; LockBackColor reports the same value while none is set.
    if (c == 0xFFFFFFFFu)
        d->lockBack.reset();
    else
        d->lockBack = c;
    d->update();
}

VbColor Spread::LockBackColor() const { return d->lockBack.value_or(0xFFFFFFFFu); }
bool Spread::IsCellLocked(int col, int row) const { return d->locked(col, row); }

bool Spread::ColumnTakesEdits(int col) const {
    // A column takes edits only in normal mode, when it is not locked at column level (row -1) and
    // its type is not static text.
    if (col < 1 || col > MaxCols() || d->operationMode != OperationNormal || d->locked(col, -1)) return false;
    return d->format(col, -1).type != SpreadCellType::StaticText;
}

// ---- colours and fonts ----
VbColor Spread::BackColor() const { return d->backColor(d->col, d->row); }
void Spread::setBackColor(VbColor c) {
    d->applyToScope([c](Attrs& a) { a.back = c; }, [](Attrs& a) { a.back.reset(); });
}
VbColor Spread::ForeColor() const { return d->foreColor(d->col, d->row); }
void Spread::setForeColor(VbColor c) {
    d->applyToScope([c](Attrs& a) { a.fore = c; }, [](Attrs& a) { a.fore.reset(); });
}
bool Spread::FontBold() const { return CellBold(d->col, d->row); }
void Spread::setFontBold(bool on) {
    d->applyToScope([on](Attrs& a) { a.bold = on; }, [](Attrs& a) { a.bold.reset(); });
}
double Spread::FontSize() const {
    // Without a size set for the cell, the widget's own font size is reported.
    return d->resolve(d->col, d->row, [](const Attrs& a) { return a.fontSize; }).value_or(font().pointSizeF());
}
void Spread::setFontSize(double points) {
    d->applyToScope([points](Attrs& a) { a.fontSize = points; }, [](Attrs& a) { a.fontSize.reset(); });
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
    // The gray area colour is the view's Base palette role.
    pal.setColor(QPalette::Base, toQColor(c));
    d->view->setPalette(pal);
}
void Spread::setBackColorStyle(int) {}
VbColor Spread::CellBackColor(int col, int row) const {
    // MergeSpan widens g1..g2 to the merged run; a run of more than one row takes the run's
    // colour.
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
    const Scope s = d->scope();
    int c1 = s.c1 == -1 ? 1 : s.c1, c2 = s.c1 == -1 ? d->maxCols() : s.c2;
    for (int c = std::max(1, c1); c <= std::min(c2, d->maxCols()); ++c) {
        if (hidden && d->editing && d->editCol == c) d->endEdit(true);
        d->cols[size_t(c)].hidden = hidden;
        // The view changes only while drawing is on and the column is shown. Showing a column
        // restores its width from widthChars, because the hidden section had size 0.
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
    // Twips are pixels times 15, e.g. 100 px reports 1500.
    if (d->unitType == UnitTwips) return d->widthToPx(w) * 15.0;
    return w;
}

void Spread::setColWidth(int col, double width) {
    if (col < 0 || col > d->maxCols()) return;
    double chars = width;
    if (d->unitType == UnitTwips) {
        // Twips divided by 15 give pixels, then 10 px are taken off before dividing by the
        // character width. Example: 1500 twips gives 100 px, then 90 / charWidthPx characters,
        // never below 0.
        int px = int(std::lround(width / 15.0));
        chars = std::max(0.0, (px - 10) / d->charWidthPx());
    }
    d->cols[size_t(col)].widthChars = chars;
    if (!d->redraw) return;
    ++d->programmaticResize;
    if (col == 0) {
        // Column 0 is the row header, at least 20 px wide.
        d->view->verticalHeader()->setFixedWidth(std::max(d->widthToPx(chars), 20));
    } else if (col <= d->model->shownCols && !d->cols[size_t(col)].hidden) {
        // In twips the exact pixel count is used, not the round trip through characters.
        d->view->setColumnWidth(col - 1, d->unitType == UnitTwips ? int(std::lround(width / 15.0)) : d->widthToPx(chars));
    }
    --d->programmaticResize;
    d->placeEditor();
}

double Spread::RowHeight(int row) const {
    // Pixels times 0.75 give points, e.g. a default of 20 px gives 15 pt; twips are points times
    // 20.
    double pt = d->defaultRowHeightPx() * 0.75;
    if (row >= 1 && row <= d->maxRows() && d->rows[size_t(row - 1)].x && d->rows[size_t(row - 1)].x->heightPt)
        pt = *d->rows[size_t(row - 1)].x->heightPt;
    return d->unitType == UnitTwips ? pt * 20.0 : pt;
}

void Spread::setRowHeight(int row, double height) {
    double pt = d->unitType == UnitTwips ? height / 20.0 : height;
    auto apply = [&](int r) {
        d->rows[size_t(r - 1)].extra().heightPt = pt;
        // Points times 4/3 give pixels again, e.g. 15 pt gives 20 px.
        if (d->redraw && r <= d->model->shownRows) d->view->setRowHeight(r - 1, int(std::lround(pt * 4.0 / 3.0)));
    };
    // Row -1 changes only the default row height; stored heights stay and the editor is not moved.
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
    const Scope s = d->scope();
    int c1 = s.c1 == -1 ? 1 : s.c1, c2 = s.c1 == -1 ? d->maxCols() : s.c2;
    for (int c = std::max(1, c1); c <= std::min(c2, d->maxCols()); ++c) d->cols[size_t(c)].merge = m;
    d->update();
}

void Spread::AddCellSpan(int col, int row, int numCols, int numRows) {
    if (!d->inGrid(col, row) || numCols < 1 || numRows < 1) return;
    // Removing the old span first keeps one span per anchor cell. The view gets a span only when
    // it is larger than one cell.
    RemoveCellSpan(col, row);
    d->spans.push_back({col, row, numCols, numRows});
    if (d->redraw && row <= d->model->shownRows && col <= d->model->shownCols && (numCols > 1 || numRows > 1))
        d->view->setSpan(row - 1, col - 1, numRows, numCols);
}

void Spread::RemoveCellSpan(int col, int row) {
    auto it = std::find_if(d->spans.begin(), d->spans.end(), [&](const Span& s) { return s.col == col && s.row == row; });
    if (it == d->spans.end()) return;
    d->spans.erase(it);
    // The view's span is reset to a single cell.
    if (d->redraw && row <= d->model->shownRows && col <= d->model->shownCols) d->view->setSpan(row - 1, col - 1, 1, 1);
}

void Spread::MoveColumns(int col, int col2, int destCol) {
    const int n = d->maxCols();
    if (col < 1 || col2 < col || col2 > n || destCol < 1 || destCol > n + 1) return;
    // A destination inside the block or just after it would leave the columns where they are.
    if (destCol >= col && destCol <= col2 + 1) return;
    d->endEdit(true);
    const std::vector<int> newOf = d->moveColumns(col, col2, destCol);
    // newOf maps each old column number to its new one, so the active column follows its data.
    if (d->activeCol >= 1 && d->activeCol <= n) d->activeCol = newOf[size_t(d->activeCol)];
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

void Spread::MergeSpan(int col, int row, int& first, int& last) const { d->mergeSpan(col, row, first, last); }

int Spread::ScrollBars() const {
    int b = 0;
    // Bit 1 is the horizontal bar and bit 2 the vertical bar, so 3 means both.
    if (d->view->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) b |= 1;
    if (d->view->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) b |= 2;
    return b;
}

void Spread::setScrollBars(int bars) {
    d->view->setHorizontalScrollBarPolicy((bars & 1) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    d->view->setVerticalScrollBarPolicy((bars & 2) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

bool Spread::RowPinned(int row) const { return d->rowPinned(row); }
void Spread::setRowPinned(int row, bool pinned) { d->setRowPinned(row, pinned); }

// ---- rows ----
void Spread::InsertRows(int row, int count) {
    if (row < 1 || row > d->maxRows() || count < 1) return;
    if (d->editing && d->editRow >= row) d->endEdit(true);
    Changes ch;
    d->insertRows(row, count, &ch);
    d->structureChanged();
    d->emitChanges(ch);
}

void Spread::DeleteRows(int row, int count) {
    const int n = d->maxRows();
    if (row < 1 || row > n || count < 1) return;
    // The count is clamped to the rows that exist, e.g. row 9 with count 5 in 10 rows deletes 2.
    count = std::min(count, n - row + 1);
    // An edit below the deleted rows is committed and moves up with its row; an edit inside them
    // is not committed.
    if (d->editing && d->editRow >= row) d->endEdit(d->editRow > row + count - 1);
    Changes ch;
    d->deleteRows(row, count, &ch);
    d->structureChanged();
    d->emitChanges(ch);
}

std::vector<int> Spread::InsertRowsBefore(const std::vector<int>& rowsBefore) {
    const int n = d->maxRows();
    // Nothing happens unless some position lies in 1..n+1, where n+1 means after the last row.
    if (std::none_of(rowsBefore.begin(), rowsBefore.end(), [n](int p) { return p >= 1 && p <= n + 1; })) return {};
    if (d->editing) d->endEdit(true);
    Changes ch;
    std::vector<int> result = d->insertRowsBefore(rowsBefore, &ch);
    d->structureChanged();
    d->emitChanges(ch);
    return result;
}

void Spread::SortRows(int col, bool ascending, int row, int row2) {
    if (col < 1 || col > d->maxCols()) return;
    d->endEdit(true);
    // ensureCalc brings formula values up to date before they are compared.
    d->ensureCalc();
    // A negative row2 means the last row. Fewer than two rows leave nothing to sort.
    const int r1 = std::max(1, row), r2 = row2 < 0 ? d->maxRows() : std::min(row2, d->maxRows());
    if (r2 <= r1) return;
    Changes ch;
    d->sortRows(col, ascending, r1, r2, &ch);
    d->structureChanged();
    d->emitChanges(ch);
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
    // In permanent edit mode the editor opens on the new cell while the grid has the focus.
    if (d->editPermanent && !d->editing && (d->view->hasFocus() || (d->editor->isVisible() && d->editor->hasFocus())))
        d->openEditor(nullptr, false);
}

int Spread::OperationMode() const { return d->operationMode; }
void Spread::setOperationMode(int mode) {
    // Any mode but normal ends the edit.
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
    // While drawing is off, updates stop and calculation is lazy. Turning it on recalculates stale
    // cells, rebuilds the model to the current size and reapplies the layout, so everything
    // changed meanwhile shows at once.
    d->lazyCalc = !on;
    d->view->setUpdatesEnabled(on);
    if (on) {
        d->recalcStale(nullptr);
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

QString Spread::FormatNumber(double value, int decimals, bool separator) {
    return formatNumber(value, decimals, separator);
}

bool Spread::ParseNumber(const QString& text, double& value) { return parseNumber(text, value); }
int Spread::FigurePlaces(const QString& text) { return figurePlaces(text); }

QString Spread::FigureText(__int128 tenThousandths) { return exactText(tenThousandths); }

QTableView* Spread::view() const { return d->view; }
// nullptr unless an edit is open.
QWidget* Spread::editor() const { return d->editing ? d->editor : nullptr; }
QRect Spread::cellRect(int col, int row) const { return d->cellRect(col, row); }

}  // namespace pel
