/*
 * Checks a window the way a person would look it over, and returns each problem as one line of
 * text that names the widget. LayoutFaults first checks the window (or its MDI frame) against the
 * given area and checks that its caption fits its title bar. It then walks every widget under the
 * window. isItem picks out the readable controls, and insideControl skips the parts of composite
 * controls. For each control, textFault compares the room the style gives its text with what the
 * font needs. Each control is also checked against its parent's edge and against its siblings for
 * overlap. No state is kept between calls; faults are listed in the order they are found.
 */
#include "layout/LayoutCheck.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>

#include "platform/ModalRunner.h"

namespace pel::test {

namespace {

// Builds the class name, then the object name if one is set, then the shown text collapsed by
// simplified() in quotes. For example, a QLabel named lbl showing "Total\n  due" becomes: QLabel
// lbl "Total due".
QString describe(const QWidget* w) {
    QString d = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty()) d += QLatin1Char(' ') + w->objectName();
    QString text;
    if (auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
    else if (auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
    else if (auto* e = qobject_cast<const QLineEdit*>(w)) text = e->displayText();
    else if (auto* c = qobject_cast<const QComboBox*>(w)) text = c->currentText();
    else if (auto* s = qobject_cast<const QAbstractSpinBox*>(w)) text = s->text();
    else if (auto* g = qobject_cast<const QGroupBox*>(w)) text = g->title();
    if (!text.isEmpty()) d += QStringLiteral(" \"%1\"").arg(text.simplified());
    return d;
}

// True for the widgets a person reads or types into; containers and decorations are left out.
bool isItem(const QWidget* w) {
    // A label with no text, such as one that only holds a picture or acts as a spacer, is not
    // something a person reads.
    if (auto* l = qobject_cast<const QLabel*>(w)) return !l->text().isEmpty();
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QGroupBox*>(w) ||
           qobject_cast<const QTabWidget*>(w);
}

// Inside another control (a grid's editor and headers, a combo box's line edit, the MDI area's
// windows): that control is checked as a whole, or the part is checked on its own.
bool insideControl(const QWidget* w, const QWidget* window) {
    // Walks the parent chain up to, but not including, the window. So a window that is itself an
    // item view does not make every widget count as inside a control.
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QComboBox*>(p) ||
            qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QMdiArea*>(p))
            return true;
    return false;
}

// "&&" stands for a literal ampersand. It is parked as \x01 so that removing the single mnemonic
// markers leaves it alone. For example, "Save && &Close" becomes "Save \x01 Close", which becomes
// "Save & Close".
QString withoutMnemonic(QString s) {
    s.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    s.remove(QLatin1Char('&'));
    s.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return s;
}

// Multi-line text is as wide as its widest line; empty text gives 0.
int widestLine(const QFontMetrics& fm, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

// The room the text of each kind of control has, against what its text needs. Empty when it fits.
QString textFault(QWidget* w) {
    const QFontMetrics fm(w->font());
    QStyle* st = w->style();
    if (auto* l = qobject_cast<QLabel*>(w)) {
        if (l->text().isEmpty()) return {};
        // A wrapped label can grow downward, so only the height it needs at its current width is
        // compared, with 1 px of slack.
        if (l->wordWrap()) {
            const int h = l->heightForWidth(l->width());
            if (h > l->height() + 1) return QStringLiteral("needs %1 px of height, has %2").arg(h).arg(l->height());
            return {};
        }
        // An unwrapped label may be 1 px narrower than its hint. Its height may fall short of the
        // hint by up to 2 px plus the font's descent before it counts as cut.
        const QSize need = l->minimumSizeHint();
        if (need.width() > l->width() + 1) return QStringLiteral("needs %1 px, has %2").arg(need.width()).arg(l->width());
        if (need.height() > l->height() + 2 + fm.descent())
            return QStringLiteral("needs %1 px of height, has %2").arg(need.height()).arg(l->height());
        return {};
    }
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        const QString text = e->displayText();
        if (text.isEmpty()) return {};
        const int frame = e->hasFrame() ? st->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) : 0;
        const QMargins m = e->textMargins();
        // Room is the width less the frame on both sides, 4 px of inner padding and the text
        // margins. For example, width 100 with frame 2 and no margins gives 92.
        const int room = e->width() - 2 * frame - 4 - m.left() - m.right();
        const int need = fm.horizontalAdvance(text);
        if (need > room) return QStringLiteral("text needs %1 px, has %2").arg(need).arg(room);
        // A read-only figure is read at a glance: a disabled box draws it pale grey on grey.
        if (!e->isEnabled()) return QStringLiteral("shows its text greyed out (a read-only box keeps dark text)");
        // Only the ascent must fit, so descenders clipped at the bottom are tolerated.
        const int height = e->height() - 2 * frame - m.top() - m.bottom();
        if (height < fm.ascent()) return QStringLiteral("text needs %1 px of height, has %2").arg(fm.ascent()).arg(height);
        return {};
    }
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        const QString text = c->currentText();
        if (text.isEmpty()) return {};
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        opt.frame = c->hasFrame();
        opt.currentText = text;
        // The style is asked for the edit field as it would lay it out with these options. The 4
        // px added to the text width allow for the field's padding.
        const QRect field = st->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        const int need = fm.horizontalAdvance(text) + 4;
        if (need > field.width()) return QStringLiteral("text needs %1 px, has %2").arg(need).arg(field.width());
        return {};
    }
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) {
        const QString text = s->text();
        if (text.isEmpty()) return {};
        QStyleOptionSpinBox opt;
        opt.initFrom(s);
        opt.frame = s->hasFrame();
        opt.buttonSymbols = s->buttonSymbols();
        opt.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField;
        // The arrow buttons are listed only when shown; without them the edit field takes their
        // room.
        if (s->buttonSymbols() != QAbstractSpinBox::NoButtons) opt.subControls |= QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
        const QRect field = st->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxEditField, s);
        const int need = fm.horizontalAdvance(text) + 4;
        if (need > field.width()) return QStringLiteral("text needs %1 px, has %2").arg(need).arg(field.width());
        return {};
    }
    // Check boxes and radio buttons come before the general button branch because they are
    // QAbstractButtons too. Their sizeHint already includes the indicator.
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        auto* b = static_cast<QAbstractButton*>(w);
        if (b->text().isEmpty()) return {};
        const QSize need = b->sizeHint();
        if (need.width() > b->width() + 1) return QStringLiteral("needs %1 px, has %2").arg(need.width()).arg(b->width());
        return {};
    }
    // Needs the widest line plus 8 px, plus the icon width and 4 px when the icon sits beside the
    // text. For example, 60 px of text with a 16 px icon needs 88. The height needed is the number
    // of lines times the font's line height.
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        const QString text = withoutMnemonic(b->text());
        if (text.isEmpty()) return {};
        auto* tb = qobject_cast<QToolButton*>(b);
        // An icon-only tool button draws no text, so there is nothing to cut.
        if (tb && tb->toolButtonStyle() == Qt::ToolButtonIconOnly) return {};
        int need = widestLine(fm, text) + 8;
        if (!b->icon().isNull() && !(tb && tb->toolButtonStyle() == Qt::ToolButtonTextUnderIcon))
            need += b->iconSize().width() + 4;
        if (need > b->width()) return QStringLiteral("text needs %1 px, has %2").arg(need).arg(b->width());
        const int lines = int(text.count(QLatin1Char('\n'))) + 1;
        const int height = lines * fm.height();
        if (height > b->height()) return QStringLiteral("text needs %1 px of height, has %2").arg(height).arg(b->height());
        return {};
    }
    if (auto* g = qobject_cast<QGroupBox*>(w)) {
        const QString title = withoutMnemonic(g->title());
        if (title.isEmpty()) return {};
        // The title needs its width plus 16 px for the frame's inset around it.
        const int need = fm.horizontalAdvance(title) + 16;
        if (need > g->width()) return QStringLiteral("title needs %1 px, has %2").arg(need).arg(g->width());
        return {};
    }
    if (auto* v = qobject_cast<QAbstractItemView*>(w)) {
        // A header view is itself an item view. It is left out here so that its captions are
        // checked only from the view that owns it.
        auto* table = qobject_cast<QHeaderView*>(w) ? nullptr : v;
        if (!table || !table->model()) return {};
        // Column captions fit their columns.
        QStringList cut;
        for (QHeaderView* h : table->findChildren<QHeaderView*>()) {
            // Only visible horizontal headers that are direct children of this view are read, so a
            // nested view's header is not counted twice.
            if (h->orientation() != Qt::Horizontal || !h->isVisibleTo(w) || h->parentWidget() != w) continue;
            const QFontMetrics hfm(h->font());
            const int margin = st->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
            for (int i = 0; i < h->count(); ++i) {
                if (h->isSectionHidden(i) || h->sectionSize(i) <= 0) continue;
                const QString caption = table->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
                if (caption.isEmpty()) continue;
                // Each caption gets the header margin on both sides; hidden or zero-width sections
                // were skipped above.
                const int need = widestLine(hfm, caption) + 2 * margin;
                if (need > h->sectionSize(i))
                    cut << QStringLiteral("column \"%1\" needs %2 px, has %3").arg(caption.simplified()).arg(need).arg(h->sectionSize(i));
            }
        }
        // The columns fit the grid as it opens: the last ones are not left behind a scroll bar.
        if (auto* tv = qobject_cast<QTableView*>(table); tv && tv->horizontalHeader()->isVisibleTo(w)) {
            const QHeaderView* h = tv->horizontalHeader();
            int total = 0;
            for (int i = 0; i < h->count(); ++i)
                if (!h->isSectionHidden(i)) total += h->sectionSize(i);
            // The visible sections' sizes are summed and compared with the viewport width, with 1
            // px of slack.
            if (total > table->viewport()->width() + 1 && h->count() > 0)
                cut << QStringLiteral("its columns need %1 px, it shows %2").arg(total).arg(table->viewport()->width());
        }
        // A tree's rows (a file picker's names, sizes, types and dates) show their texts whole.
        if (auto* tree = qobject_cast<QTreeView*>(table)) {
            const QFontMetrics tfm(tree->font());
            // The item delegate leaves the focus frame's margin and one pixel each side of a text.
            const int margin = 2 * (st->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
            const QModelIndex root = tree->rootIndex();
            // Only the rows directly under the root index are read; expanded children are not.
            for (int r = 0; r < tree->model()->rowCount(root); ++r)
                for (int c = 0; c < tree->model()->columnCount(root); ++c) {
                    if (tree->isColumnHidden(c)) continue;
                    const QModelIndex i = tree->model()->index(r, c, root);
                    const QString text = i.data(Qt::DisplayRole).toString();
                    if (text.isEmpty()) continue;
                    int need = tfm.horizontalAdvance(text) + margin;
                    // The first column also holds the icon: its width plus 4, or the font height
                    // plus 4 when the view has no valid icon size.
                    if (c == 0) need += tree->iconSize().isValid() ? tree->iconSize().width() + 4 : tfm.height() + 4;
                    if (need > tree->columnWidth(c))
                        cut << QStringLiteral("\"%1\" needs %2 px, its column has %3").arg(text).arg(need).arg(tree->columnWidth(c));
                }
        }
        // Every cut caption or cell is joined into one fault line; the result is empty when all
        // fit.
        return cut.join(QStringLiteral("; "));
    }
    return {};
}

// A window is measured with its frame decoration; a child is measured by its geometry in its
// parent's coordinates.
QRect outerOf(const QWidget* w) { return w->isWindow() ? w->frameGeometry() : w->geometry(); }

bool overlaps(const QRect& a, const QRect& b) {
    const QRect i = a.intersected(b);
    // Only an overlap larger than one pixel each way counts, so touching edges and one-pixel seams
    // pass.
    return i.width() > 1 && i.height() > 1;
}

}  // namespace

QStringList LayoutFaults(QWidget* window, const QRect& area) {
    QStringList faults;
    // For a screen inside an MDI frame, it is the frame that must fit the area.
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    const QWidget* frame = sub ? static_cast<QWidget*>(sub) : window;
    const QRect outer = outerOf(frame);
    if (!area.contains(outer))
        faults << QStringLiteral("the window (%1,%2 %3×%4) does not fit the area (%5×%6)")
                      .arg(outer.x()).arg(outer.y()).arg(outer.width()).arg(outer.height()).arg(area.width()).arg(area.height());

    // The window is compared, in the frame's coordinates, with the frame's contents rect grown by
    // 1 px each way.
    if (sub && !sub->contentsRect().adjusted(-1, -1, 1, 1).contains(window->geometry()))
        faults << QStringLiteral("the window (%1×%2) is larger than its frame shows (%3×%4)")
                      .arg(window->width()).arg(window->height()).arg(sub->contentsRect().width()).arg(sub->contentsRect().height());
    // A window of its own is wide enough for its caption in the window manager's title bar.
    if (!sub && window->isWindow() && !window->windowTitle().isEmpty() && outer.width() < TitleBarWidth(window->windowTitle()))
        faults << QStringLiteral("the caption \"%1\" needs a window %2 px wide, it is %3")
                      .arg(window->windowTitle()).arg(TitleBarWidth(window->windowTitle())).arg(outer.width());
    // The caption fits the MDI frame's title bar.
    if (sub && !window->windowTitle().isEmpty()) {
        // The title bar option is filled as the style would paint it, so that the label rect
        // leaves out the frame's buttons.
        QStyleOptionTitleBar opt;
        opt.initFrom(sub);
        opt.rect = QRect(0, 0, sub->width(), sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub));
        opt.titleBarFlags = sub->windowFlags();
        opt.titleBarState = sub->windowState();
        opt.subControls = QStyle::SC_All;
        opt.text = window->windowTitle();
        const QRect label = sub->style()->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarLabel, sub);
        // The font is the application font set for the MDI title bar class. The 4 px added next
        // allow for the label's padding.
        const QFontMetrics fm(QApplication::font("QMdiSubWindowTitleBar"));
        const int need = fm.horizontalAdvance(window->windowTitle()) + 4;
        if (need > label.width())
            faults << QStringLiteral("the caption \"%1\" needs %2 px, the title bar has %3").arg(window->windowTitle()).arg(need).arg(label.width());
    }

    const QList<QWidget*> all = window->findChildren<QWidget*>();
    for (QWidget* w : all) {
        // Hidden widgets, separate windows and parts of composite controls are skipped; the
        // composite control is checked as a whole.
        if (!w->isVisibleTo(window) || w->isWindow() || insideControl(w, window)) continue;
        // A control that holds a list (the grid) is read as a whole: its last rows or columns past
        // the window's edge are hidden there, however far it scrolls.
        const bool holdsList = !isItem(w) && w->findChild<QAbstractItemView*>(QString(), Qt::FindDirectChildrenOnly);
        // A widget that is not itself an item but holds an item view directly gets only the edge
        // check; it has no text of its own to measure.
        if (isItem(w) || holdsList) {
            const QString t = isItem(w) ? textFault(w) : QString();
            if (!t.isEmpty()) faults << QStringLiteral("%1 is cut: %2").arg(describe(w), t);
            // What runs past its container's edge is cut off there.
            const QWidget* p = w->parentWidget();
            // The parent's rect is grown by 1 px. Children of an item view are skipped because
            // they scroll within it.
            if (p && !p->rect().adjusted(-1, -1, 1, 1).contains(w->geometry()) && !qobject_cast<const QAbstractItemView*>(p))
                faults << QStringLiteral("%1 runs past the edge of %2").arg(describe(w), describe(p));
        }
        // No two items of one container lie over each other.
        QList<QWidget*> items;
        for (QObject* o : w->children())
            if (auto* c = qobject_cast<QWidget*>(o); c && !c->isWindow() && c->isVisibleTo(window) && isItem(c)) items << c;
        // Overlap is not checked among the parts of a composite control; the control places its
        // own parts.
        if (insideControl(w, window) || qobject_cast<QAbstractItemView*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QAbstractSpinBox*>(w))
            continue;
        for (int i = 0; i < items.size(); ++i)
            for (int j = i + 1; j < items.size(); ++j)
                if (overlaps(items[i]->geometry(), items[j]->geometry()))
                    faults << QStringLiteral("%1 overlaps %2").arg(describe(items[i]), describe(items[j]));
    }
    // Direct children of the window itself.
    QList<QWidget*> top;
    // findChildren does not return the window itself, so the window's direct children are gathered
    // here for the overlap check.
    for (QObject* o : window->children())
        if (auto* c = qobject_cast<QWidget*>(o); c && !c->isWindow() && c->isVisibleTo(window) && isItem(c)) top << c;
    for (int i = 0; i < top.size(); ++i)
        for (int j = i + 1; j < top.size(); ++j)
            if (overlaps(top[i]->geometry(), top[j]->geometry()))
                faults << QStringLiteral("%1 overlaps %2").arg(describe(top[i]), describe(top[j]));
    // The faults are listed in order: window fit, frame fit, caption, then per widget in
    // findChildren order, then the window's own children.
    return faults;
}

}  // namespace pel::test
