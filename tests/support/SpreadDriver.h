#pragma once
// Operates a Spread as a person would: clicks cells and headers, types characters and presses keys,
// so that a screen test sees the same event sequence as the cashier's hands produce.
#include <QString>
#include <QStringList>
#include <Qt>
#include <initializer_list>

namespace pel {
class Spread;
}

namespace pel::test {

class SpreadDriver {
public:
    // Shows the grid's window when it is not shown yet and gives the grid the focus.
    explicit SpreadDriver(Spread& grid);

    void clickCell(int col, int row);
    void doubleClickCell(int col, int row);
    void clickHeader(int col);  // a column header (row 0)
    // Each character as one key press and release, sent where the keyboard focus of the grid is
    // (the open editor, else the grid).
    void type(const QString& text);
    // Text committed by an input method (how Hangul arrives on a real keyboard).
    void commitText(const QString& text);
    void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);
    // Click (col,row), type text, then Enter when asked.
    void editCell(int col, int row, const QString& text, bool pressEnter = true);
    // Runs what handlers queued with runAfterEdit (and other posted events).
    static void flush();

private:
    Spread& g_;
};

// Every row of the grid as shown, its cells joined with '|': what a list holds, for comparing two
// reads of it.
QStringList spreadRows(const Spread& grid);

// The cells of the given columns whose text does not show whole (drawn in bold, as a totals row
// may draw it), one "column c row r \"text\"" line each; empty when every figure fits.
QStringList unfitCells(const Spread& grid, std::initializer_list<int> cols);
// A totals strip against its list: each shown column 1..lastCol of the strip as wide as the list's,
// one "column c: list w, strip w" line for each that is not; empty when the strip keeps to them.
QStringList stripDrift(const Spread& list, const Spread& strip, int lastCol);

// Records the grid's events, one line each, for tests that pin the order down:
// "keyDown Return 0" (the Qt key's name, the modifiers), "keyPress 13" (the character), "editMode 2 3 0 1", "leaveCell 2 3 2 4", "click 2 3",
// "dblClick 2 0", "change 2 3", "colWidthChange 2 2", "beforeUserSort 2", "afterUserSort 2".
class SpreadEventLog {
public:
    explicit SpreadEventLog(Spread& grid, bool withKeys = true);
    QStringList lines;
    // Only the lines starting with one of the given words.
    QStringList only(const QStringList& words) const;
    void clear() { lines.clear(); }
    // Set to make the next leaveCell cancel.
    bool cancelNextLeave = false;
};

}  // namespace pel::test
