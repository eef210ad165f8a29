// Editing in the grid: the keys, the editor over the active cell, and moving between cells, with the
// events each fires in their tested order.
#include "platform/SpreadImpl.h"
#include "platform/TextLimit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTimer>

namespace pel {

using namespace spread;

namespace {

// The key a key event reports: its Qt key; a key event without one (input-method keys) reports
// Qt::Key_unknown, so that 0 keeps meaning "swallowed".
int keyOf(const QKeyEvent* e) { return e->key() ? e->key() : int(Qt::Key_unknown); }

}  // namespace

bool Spread::Impl::editable(int c, int r) const {
    if (!inGrid(c, r) || operationMode != OperationNormal) return false;
    if (locked(c, r)) return false;
    Format f = format(c, r);
    return f.type != SpreadCellType::StaticText && f.type != SpreadCellType::CheckBox;
}

void Spread::Impl::placeEditor() {
    if (!editing) return;
    QRect rc = cellRect(editCol, editRow);
    if (rc.isEmpty()) {
        editor->hide();
        return;
    }
    editor->setGeometry(rc.adjusted(1, 1, -1, -1));
}

void Spread::Impl::openEditor(const QString* typed, bool caret) {
    if (editing || !editable(activeCol, activeRow)) return;
    editing = true;
    editCol = activeCol;
    editRow = activeRow;
    caretMode = caret;
    editStart = value(editCol, editRow);
    Format f = format(editCol, editRow);
    QSignalBlocker block(editor);
    editor->setValidator(nullptr);
    LimitChars(editor, f.type == SpreadCellType::Edit ? f.maxLen : 0);  // characters, as the columns count them
    if (f.isNumeric()) {
        // The point is taken even where no decimals are kept: refusing it would read "2.5" as 25.
        // A figure with more decimals than the cell's places is refused when the edit ends.
        editor->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("-?[0-9,]*\\.?[0-9]*")), editor));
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
        // What a person typed is cleaned as typing into the box cleans it; the cell's own text
        // (below) goes in as stored, so that opening and leaving a cell is never an edit.
        editor->setText(OneLineText(*typed));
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
void Spread::Impl::endEdit(bool commit) {
    if (!editing) return;
    ++transition;
    const int c = editCol, r = editRow;
    QString typed = editor->text();
    bool hadFocus = editor->hasFocus();
    editing = false;
    editor->hide();
    if (hadFocus) view->setFocus(Qt::OtherFocusReason);
    QString newValue = editStart;
    bool refused = false;
    if (commit && inGrid(c, r)) {
        Format f = format(c, r);
        if (f.isNumeric()) {
            double v;
            if (typed.trimmed().isEmpty()) {
                newValue.clear();
            } else if (Spread::ParseNumber(typed.trimmed(), v) && figurePlaces(typed.trimmed()) <= f.places() &&
                       (!f.min || v >= *f.min) && (!f.max || v <= *f.max)) {
                // A person's figure is taken as typed: one with more decimals than the cell keeps is
                // refused, never rounded into another figure. Written from the typed digits, so a
                // figure of more digits than a double holds keeps them.
                newValue = plainRounded(typed.trimmed(), f.places());
            } else {
                refused = true;
            }
        } else {
            // The cell's own text, cleaned by the first key and then typed back, is no edit: the
            // cell keeps the stored text, and with it the record it names.
            newValue = AsStoredIfUnedited(typed, editStart);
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
    if (refused) emit q->figureRefused(c, r, typed.trimmed());
    if (changed) emit q->change(c, r);
    emitChanges(ch);
    --transition;
}

// The user moves the active cell: edit end, leave (cancellable), move, edit start.
bool Spread::Impl::moveTo(int nc, int nr) {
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

int Spread::Impl::nextVisibleCol(int c, int step) const {
    int n = c + step;
    while (n >= 1 && n <= maxCols() && cols[size_t(n)].hidden) n += step;
    if (n < 1 || n > maxCols()) return -1;
    return n;
}

int Spread::Impl::firstVisibleCol() const {
    for (int c = 1; c <= maxCols(); ++c)
        if (!cols[size_t(c)].hidden) return c;
    return 1;
}

int Spread::Impl::lastVisibleCol() const {
    for (int c = maxCols(); c >= 1; --c)
        if (!cols[size_t(c)].hidden) return c;
    return maxCols();
}

void Spread::Impl::toggleCheck(int c, int r) {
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

void Spread::Impl::beep() const {
    if (!noBeep) QApplication::beep();
}

bool Spread::Impl::handleKey(QKeyEvent* e, bool fromEditor) {
    const int qkey = e->key();
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    int key = keyOf(e);
    emit q->keyDown(key, e->modifiers());
    if (key == 0) return true;

    QString text = e->text();
    int ascii = 0;
    if (isEnterKey(qkey))
        ascii = '\r';
    else if (qkey == Qt::Key_Backspace)
        ascii = '\b';
    else if (qkey == Qt::Key_Escape)
        ascii = 0x1B;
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
        bool back = qkey == Qt::Key_Backtab || shift;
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

void Spread::Impl::keyReleased(QKeyEvent* e) {
    int key = keyOf(e);
    emit q->keyUp(key, e->modifiers());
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
            d->keyReleased(static_cast<QKeyEvent*>(event));
            return false;
        }
        if (event->type() == QEvent::ShortcutOverride) {
            // Keys the grid uses itself must not trigger window shortcuts while editing.
            auto* ke = static_cast<QKeyEvent*>(event);
            if (isEnterKey(ke->key()) || ke->key() == Qt::Key_Escape) {
                event->accept();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace pel
