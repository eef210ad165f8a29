// The grid's view: the model over the data core, painting, and the mouse and the focus on the view.
#include "platform/SpreadImpl.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <cmath>

namespace pel {

using namespace spread;

// ---- layout ----
void Spread::Impl::update() {
    // Repaints only while redraw is on.
    if (redraw) view->viewport()->update();
}

// A character is the advance of '0' in the view's font.
double Spread::Impl::charWidthPx() const {
    QFontMetricsF fm(view->font());
    return fm.horizontalAdvance(QLatin1Char('0'));
}

// In normal units this is characters times the width of '0', plus 10 px of padding: 8 at 7 px
// gives 66. Twips use 15 per pixel, so 1440 gives 96.
int Spread::Impl::widthToPx(double w) const {
    if (w <= 0) return 0;  // width 0 shows nothing of the column
    if (unitType == UnitTwips) return int(std::lround(w / 15.0));
    return int(std::lround(w * charWidthPx() + 10));
}

// Inverse of widthToPx. It is clamped at 0, so columns narrower than the 10 px padding do not get
// a negative width.
double Spread::Impl::pxToWidth(int px) const {
    if (unitType == UnitTwips) return px * 15.0;
    return std::max(0.0, (px - 10) / charWidthPx());
}

int Spread::Impl::defaultRowHeightPx() const { return QFontMetrics(view->font()).height() + 6; }

// programmaticResize stays above zero while the sizes below are set, and it nests with outer
// callers. Grid column c is view column c - 1. cols[0] holds the row header's width, with a 20 px
// minimum.
void Spread::Impl::applyLayout() {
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
        // Only rows with a set height change. Points become pixels at 4/3, so 15 pt gives 20 px.
        if (rd.x && rd.x->heightPt) view->setRowHeight(r - 1, int(std::lround(*rd.x->heightPt * 4.0 / 3.0)));
    }
    // Spans are cleared first so that removed spans do not linger. Spans that start beyond the
    // shown part of the model are skipped.
    view->clearSpans();
    for (const Span& s : spans) {
        if (s.row <= model->shownRows && s.col <= model->shownCols)
            view->setSpan(s.row - 1, s.col - 1, s.nRows, s.nCols);
    }
    --programmaticResize;
}

// Structure changed (rows or columns added, removed or moved).
void Spread::Impl::structureChanged() {
    // Does nothing while redraw is off. The model is resized first, because the layout, the
    // current index and the editor's place all need indexes that exist.
    if (!redraw) return;
    model->resetTo(maxRows(), maxCols());
    applyLayout();
    syncCurrent();
    placeEditor();
}

// NoUpdate moves the current index without touching the selection. It only applies when the active
// cell lies inside the shown model.
void Spread::Impl::syncCurrent() {
    if (!redraw) return;
    if (inGrid(activeCol, activeRow) && activeRow <= model->shownRows && activeCol <= model->shownCols) {
        QModelIndex idx = model->index(activeRow - 1, activeCol - 1);
        view->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::NoUpdate);
        view->scrollTo(idx);
    }
    view->viewport()->update();
}

QRect Spread::Impl::cellRect(int c, int r) const {
    if (!inGrid(c, r) || r > model->shownRows || c > model->shownCols) return {};
    return view->visualRect(model->index(r - 1, c - 1));
}

// The viewport's height in default rows, minus one, and at least 1. A 400 px view with 26 px rows
// gives 14.
int Spread::Impl::pageRows() const {
    int h = view->viewport()->height();
    return std::max(1, h / std::max(1, defaultRowHeightPx()) - 1);
}


// Model indexes are 0-based, while the core's cells are 1-based.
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
        // The core takes 0 as the other coordinate, so (c, 0) is a column header and (0, r) is a
        // row header.
        return o == Qt::Horizontal ? d->headerText(section + 1, 0) : d->headerText(0, section + 1);
    }
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    return {};
}

// ---------------------------------------------------------------------------------------------
void SpreadDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // Paints one cell by hand: the background, a check box or text over a merged run, grid lines,
    // and the focus frame.
    const auto* d = s_->d.get();
    const int c = index.column() + 1, r = index.row() + 1;
    if (!d->inGrid(c, r)) return;
    const QTableView* v = d->view;

    // Merged run of equal texts in this column: draw it as one cell.
    int g1 = r, g2 = r;
    // MergeSpan widens g1..g2 to the run of rows around r, and the colours then come from the
    // whole run.
    s_->MergeSpan(c, r, g1, g2);

    const bool rowMode = d->operationMode == OperationRow;
    const bool active = c == d->activeCol && r == d->activeRow;
    VbColor back = g1 == g2 ? d->backColor(c, r) : d->runBackColor(c, g1, g2);
    // In row mode, every cell of the active row gets selBack. The other non-normal modes fill only
    // the active cell. Normal mode never uses selBack here.
    if (rowMode && r == d->activeRow) back = d->selBack;  // merged cells too: the whole row reads as chosen
    if (!rowMode && d->operationMode != OperationNormal && active) back = d->selBack;
    const QRect cell = option.rect;
    p->save();
    p->fillRect(cell, toQColor(back));

    // Text (or check box), centred over the whole merged run.
    QRect textRect = cell;
    // For a run, textRect spans every row of the run while drawing stays clipped to this cell, so
    // each cell paints its own slice of one centred text.
    if (g1 != g2) {
        int top = v->rowViewportPosition(g1 - 1);
        int bottom = v->rowViewportPosition(g2 - 1) + v->rowHeight(g2 - 1);
        textRect = QRect(cell.left(), top, cell.width(), bottom - top);
    }
    p->setClipRect(cell);
    // The format and value come from the run's first row, g1.
    spread::Format f = d->format(c, g1);
    if (f.type == SpreadCellType::CheckBox) {
        QStyleOptionButton box;
        // The box is at most 16 px, and 4 px less than the cell's height.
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
            // Numbers are never elided. If too wide, they are shown as "#".
            QString shown = QFontMetrics(font).elidedText(text, f.isNumeric() ? Qt::ElideNone : Qt::ElideRight, tr.width());
            if (f.isNumeric() && QFontMetrics(font).horizontalAdvance(text) > tr.width()) shown = QStringLiteral("#");
            p->drawText(tr, ha | va | Qt::TextSingleLine, shown);
        }
    }
    p->setClipping(false);

    // Grid lines: none between the rows of a merged run.
    p->setPen(QColor(0xC0, 0xC0, 0xC0));
    p->drawLine(cell.topRight(), cell.bottomRight());
    // The bottom line is drawn only at the run's last row.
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
    // Keys that handleKey leaves go to QAbstractScrollArea, skipping QTableView's own cursor
    // handling.
    if (!s_->d->handleKey(e, false)) QAbstractScrollArea::keyPressEvent(e);
}

void SpreadView::keyReleaseEvent(QKeyEvent* e) {
    s_->d->keyReleased(e);
    e->accept();
}

// The press takes the focus first. A press outside any cell is accepted without a click signal.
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
        // moveTo can be cancelled, so the position is checked again. toggleCheck runs on each left
        // press that ends on the active cell.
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
    // click fires for every button, not only the left one.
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
    // Opens the editor in caret mode after dblClick has fired.
    if (c == d->activeCol && r == d->activeRow && !d->editing) d->openEditor(nullptr, true);
    e->accept();
}

void SpreadView::inputMethodEvent(QInputMethodEvent* e) {
    auto* d = s_->d.get();
    // Korean typed while no editor is open: open one (replacing the text) and hand it the input.
    if (!d->editing && d->editable(d->activeCol, d->activeRow)) {
        // An empty typed text opens the editor with its content replaced.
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
    // The editor opens once the event is over, and the conditions are checked again because the
    // focus may have moved on by then. OtherFocusReason never opens it.
    if (d->editPermanent && !d->editing && !d->transition && e->reason() != Qt::OtherFocusReason)
        QTimer::singleShot(0, s_, [d] {
            if (d->editPermanent && !d->editing && !d->transition && d->view->hasFocus()) d->openEditor(nullptr, false);
        });
}

// The editor follows its cell after a scroll or a resize.
void SpreadView::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    s_->d->placeEditor();
}

void SpreadView::resizeEvent(QResizeEvent* e) {
    QTableView::resizeEvent(e);
    s_->d->placeEditor();
}

}  // namespace pel
