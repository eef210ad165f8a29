/*
 * Drives a Spread through real Qt input events, so the grid's own handlers run as they would for a
 * person, and reads grids back as text. Grid coordinates are 1-based (col, row), while the view's
 * model and columns are 0-based, so each step subtracts one. Each action ends with flush().
 * SpreadEventLog turns the grid's signals into one line each, in the order they arrive.
 */
#include "support/SpreadDriver.h"

#include "platform/Spread.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QTableView>
#include <QTest>

namespace pel::test {

namespace {

// Maps a character to the key a keyboard would report: letters to their upper-case key, digits and
// other ASCII to the key with the same code, and anything else, such as Hangul, to Key_unknown.
// The event text still carries the character itself.
Qt::Key keyFor(QChar ch) {
    ushort u = ch.toUpper().unicode();
    if ((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')) return Qt::Key(u);
    if (u == ' ') return Qt::Key_Space;
    if (u == '-') return Qt::Key_Minus;
    if (u == '.') return Qt::Key_Period;
    if (u == ',') return Qt::Key_Comma;
    if (u < 128) return Qt::Key(u);
    return Qt::Key_unknown;
}

}  // namespace

// Walks rows 1..MaxRows, joining columns 1..MaxCols of each; an empty grid gives an empty list.
QStringList spreadRows(const Spread& grid) {
    QStringList out;
    for (int r = 1; r <= grid.MaxRows(); ++r) {
        QStringList cells;
        for (int c = 1; c <= grid.MaxCols(); ++c) cells << grid.GetText(c, r);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

QStringList unfitCells(const Spread& grid, std::initializer_list<int> cols) {
    QTableView* v = grid.view();
    QFont bold = v->font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    QStringList out;
    // Every row of each requested column is measured in the bold font. For example, text 55 pixels
    // wide in a 60-pixel column is reported, since 55 + 6 > 60.
    for (int c : cols)
        for (int r = 1; r <= grid.MaxRows(); ++r) {
            // Uses the model's display text rather than GetText, so the text measured is the text
            // the view draws.
            const QString shown = v->model()->data(v->model()->index(r - 1, c - 1), Qt::DisplayRole).toString();
            // The cell draws its text 3 pixels in from either side.
            if (fm.horizontalAdvance(shown) + 6 > v->columnWidth(c - 1))
                out << QStringLiteral("column %1 row %2 \"%3\"").arg(c).arg(r).arg(shown);
        }
    return out;
}

// Hidden list columns are skipped because their width never shows; the same 0-based column index
// is read from both views.
QStringList stripDrift(const Spread& list, const Spread& strip, int lastCol) {
    QStringList out;
    for (int c = 1; c <= lastCol; ++c) {
        if (list.IsColHidden(c)) continue;
        const int want = list.view()->columnWidth(c - 1), got = strip.view()->columnWidth(c - 1);
        if (want != got) out << QStringLiteral("column %1: list %2, strip %3").arg(c).arg(want).arg(got);
    }
    return out;
}

SpreadDriver::SpreadDriver(Spread& grid) : g_(grid) {
    QWidget* w = g_.window();
    if (!w->isVisible()) {
        // A grid that is its own top-level window and narrower than 200 pixels is resized to 640
        // by 400 first, so its cells have room to be clicked.
        if (w == &g_ && g_.width() < 200) g_.resize(640, 400);
        w->show();
    }
    w->activateWindow();
    QApplication::setActiveWindow(w);
    (void)QTest::qWaitForWindowExposed(w, 10000);  // returns as soon as it shows; a busy machine may be slow
    g_.view()->setFocus(Qt::OtherFocusReason);
    flush();
}

void SpreadDriver::clickCell(int col, int row) {
    // Scrolling the cell into view first gives cellRect a visible rectangle, so the click at its
    // centre lands on that cell.
    g_.view()->scrollTo(g_.view()->model()->index(row - 1, col - 1));
    QRect rc = g_.cellRect(col, row);
    QTest::mouseClick(g_.view()->viewport(), Qt::LeftButton, Qt::NoModifier, rc.center());
    flush();
}

void SpreadDriver::doubleClickCell(int col, int row) {
    g_.view()->scrollTo(g_.view()->model()->index(row - 1, col - 1));
    QRect rc = g_.cellRect(col, row);
    // A person's double click: press and release, then the double click.
    QTest::mouseClick(g_.view()->viewport(), Qt::LeftButton, Qt::NoModifier, rc.center());
    QTest::mouseDClick(g_.view()->viewport(), Qt::LeftButton, Qt::NoModifier, rc.center());
    flush();
}

void SpreadDriver::clickHeader(int col) {
    QHeaderView* h = g_.view()->horizontalHeader();
    // x is the middle of the column's header section at the current scroll position; y is half the
    // header's height.
    int x = h->sectionViewportPosition(col - 1) + h->sectionSize(col - 1) / 2;
    QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, h->height() / 2));
    flush();
}

void SpreadDriver::type(const QString& text) {
    for (QChar ch : text) {
        // The target is looked up again before the release because the press can open or close the
        // cell editor, and the release must reach whichever widget now has the keys.
        QWidget* target = g_.editor() ? g_.editor() : g_.view();
        QTest::sendKeyEvent(QTest::Press, target, keyFor(ch), QString(ch), Qt::NoModifier);
        target = g_.editor() ? g_.editor() : g_.view();
        QTest::sendKeyEvent(QTest::Release, target, keyFor(ch), QString(ch), Qt::NoModifier);
    }
    flush();
}

void SpreadDriver::commitText(const QString& text) {
    QWidget* target = g_.editor() ? g_.editor() : g_.view();
    // The text arrives as one event, with no key press or release around it.
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(target, &e);
    flush();
}

void SpreadDriver::press(Qt::Key key, Qt::KeyboardModifiers mods) {
    QWidget* target = g_.editor() ? g_.editor() : g_.view();
    QString text;
    // Enter, Escape, Backspace and Tab carry their control character as the event text, as a
    // keyboard sends them; other keys carry no text.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) text = QStringLiteral("\r");
    else if (key == Qt::Key_Escape) text = QString(QChar(27));
    else if (key == Qt::Key_Backspace) text = QString(QChar(8));
    else if (key == Qt::Key_Tab) text = QStringLiteral("\t");
    QTest::sendKeyEvent(QTest::Press, target, key, text, mods);
    target = g_.editor() ? g_.editor() : g_.view();
    QTest::sendKeyEvent(QTest::Release, target, key, text, mods);
    flush();
}

void SpreadDriver::editCell(int col, int row, const QString& text, bool pressEnter) {
    clickCell(col, row);
    type(text);
    if (pressEnter) press(Qt::Key_Return);
}

// Three rounds of processEvents, so that events posted while the previous round was handled also
// run before the test checks results.
void SpreadDriver::flush() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

SpreadEventLog::SpreadEventLog(Spread& g, bool withKeys) {
    auto add = [this](const QString& s) { lines << s; };
    if (withKeys) {
        // The key code is written by its Qt name, taken from QKeySequence, and the modifiers as an
        // integer.
        QObject::connect(&g, &Spread::keyDown, &g, [add](int& k, Qt::KeyboardModifiers m) {
            add(QStringLiteral("keyDown %1 %2").arg(QKeySequence(k).toString()).arg(int(m)));
        });
        QObject::connect(&g, &Spread::keyPress, &g, [add](int& a) { add(QStringLiteral("keyPress %1").arg(a)); });
    }
    QObject::connect(&g, &Spread::editMode, &g, [add](int c, int r, int m, bool ch) {
        add(m == 1 ? QStringLiteral("editMode %1 %2 1").arg(c).arg(r)
                   : QStringLiteral("editMode %1 %2 0 %3").arg(c).arg(r).arg(ch ? 1 : 0));
    });
    QObject::connect(&g, &Spread::leaveCell, &g, [this, add](int c, int r, int nc, int nr, bool& cancel) {
        add(QStringLiteral("leaveCell %1 %2 %3 %4").arg(c).arg(r).arg(nc).arg(nr));
        // Cancelling clears the flag, so only the first leaveCell after it is set is vetoed.
        if (cancelNextLeave) {
            cancel = true;
            cancelNextLeave = false;
        }
    });
    QObject::connect(&g, &Spread::click, &g, [add](int c, int r) { add(QStringLiteral("click %1 %2").arg(c).arg(r)); });
    QObject::connect(&g, &Spread::dblClick, &g, [add](int c, int r) { add(QStringLiteral("dblClick %1 %2").arg(c).arg(r)); });
    QObject::connect(&g, &Spread::change, &g, [add](int c, int r) { add(QStringLiteral("change %1 %2").arg(c).arg(r)); });
    QObject::connect(&g, &Spread::colWidthChange, &g,
                     [add](int a, int b) { add(QStringLiteral("colWidthChange %1 %2").arg(a).arg(b)); });
    QObject::connect(&g, &Spread::beforeUserSort, &g,
                     [add](int c, bool&) { add(QStringLiteral("beforeUserSort %1").arg(c)); });
    QObject::connect(&g, &Spread::afterUserSort, &g, [add](int c) { add(QStringLiteral("afterUserSort %1").arg(c)); });
}

QStringList SpreadEventLog::only(const QStringList& words) const {
    QStringList out;
    for (const QString& l : lines) {
        const QString w = l.section(' ', 0, 0);
        if (words.contains(w)) out << l;
    }
    return out;
}

}  // namespace pel::test
