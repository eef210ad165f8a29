#pragma once
// Look shared by the counter's windows: the old layout's font and its twips positions.
#include <QFont>
#include <QRect>

namespace pel::tables {

// 굴림 where it is installed, else the Korean fonts shipped with the system.
QFont CounterFont(double points, bool bold = true);
// A rectangle of the old layout, given in twips, in pixels.
QRect TwipsRect(int left, int top, int width, int height);

}  // namespace pel::tables
