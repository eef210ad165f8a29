#pragma once
// Small pieces the shell's windows share: the caption panel beside a box, password boxes, the
// plain message box (OK, no icon, program title).
#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace pel::shellui {

// A sunken grey caption panel, as the screens put beside their boxes.
QLabel* captionPanel(const QString& text, QWidget* parent = nullptr);
// Hidden entry, Latin input, no prediction, never copied out.
void makePasswordBox(QLineEdit* box);

}  // namespace pel::shellui
