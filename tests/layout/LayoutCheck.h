#pragma once
// What a person would check on a window at the counter's screen size: every label, box and button
// shows its whole text, no two of them lie over each other, none runs past the edge of what holds
// it, the caption fits its title bar, and the window fits the area it opens in.
#include <QRect>
#include <QStringList>

class QWidget;

namespace pel::test {

// The faults found on window (a top-level window, a dialog or the screen inside an MDI frame), one
// line each, naming the widget; empty when the window passes. area: where the window must fit (the
// screen, or the MDI area's viewport for a child window).
QStringList LayoutFaults(QWidget* window, const QRect& area);

}  // namespace pel::test
