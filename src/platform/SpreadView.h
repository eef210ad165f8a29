/*
 * Declares the Qt layer that shows Spread's data core. SpreadModel exposes a table of shownRows by
 * shownCols cells and reads data and headers through Spread's d. SpreadView sends keys, mouse,
 * focus, scroll and resize to that same state. SpreadDelegate draws each cell itself. The model's
 * counts change only through insertShown, removeShown and resetTo, which wrap Qt's begin/end
 * notifications. All three objects are parented to the Spread and keep a pointer to it.
 */
#pragma once
// The grid's view: the table model over the data core, the view that takes the mouse and the keys,
// and the delegate that paints cells (colours, merged runs, check boxes). Internal to Spread.
#include "platform/Spread.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QTableView>

namespace pel {

// VbColor keeps red in the low byte, so 0x0000FF gives QColor(255, 0, 0) and 0xFF0000 gives
// QColor(0, 0, 255).
inline QColor toQColor(VbColor c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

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
    // shownRows becomes last + 1, which equals the new row count only when first is the old count,
    // that is, rows are appended at the end.
    void insertShown(int first, int last) {
        beginInsertRows(QModelIndex(), first, last);
        shownRows = last + 1;
        endInsertRows();
    }
    // shownRows becomes first, so the rows from first to the end are dropped.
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
    // Tab and Backtab are caught here, before the widget's focus chain sees them, and go through
    // keyPressEvent. Ctrl or Alt combinations still reach QTableView::event.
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
    // Release and move are accepted and do nothing, so the base view never drags a selection.
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
    void mouseMoveEvent(QMouseEvent* e) override { e->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    // Returning false keeps QTableView's own item editors closed; editing goes through the Impl's
    // QLineEdit.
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

}  // namespace pel
