#pragma once
// Every modal window goes through runModal, so that a test can operate the window (fill boxes,
// press buttons) and close it instead of blocking in exec().
#include <functional>

#include <QPoint>
#include <QRect>
#include <QSize>

class QDialog;
class QString;
class QWidget;

namespace pel {

using ModalHandler = std::function<void(QDialog&)>;

// Title and close box only (no minimise or maximise button, which do nothing on a window of fixed
// size). Keeps the window's type; a shown window is shown again.
void useFixedFrame(QWidget* w);

// The width a window of its own needs for its whole caption in the window manager's title bar: the
// caption in a bold title font, the window icon on the left and the buttons on the right (a window
// manager may show all three even on a window of fixed size), with the frame's margins.
int TitleBarWidth(const QString& caption);

// The window a box or dialog belongs to: the modal window in front, else the active window, else
// the window holding the focus, else the front visible top-level window; nullptr when none shows.
QWidget* ownerWindow();
// A window of size size centred on owner (its frame), kept on avail as far as it fits.
QPoint centredOn(const QRect& owner, const QSize& size, const QRect& avail);
// Moves w to the centre of owner (ownerWindow() when nullptr), or of owner's screen without one.
void centreOnOwner(QWidget* w, const QWidget* owner = nullptr);

// Shows dlg modally and returns its result code. A dialog of fixed size shows title and close box
// only. With a handler installed, the handler is called
// with the dialog instead; it must close the dialog (accept/reject/done), otherwise the dialog is
// rejected and the handler's owner is told through modalLeftOpen().
int runModal(QDialog& dlg);

// Installs a handler (an empty one restores exec()). Returns the previous handler.
ModalHandler setModalHandler(ModalHandler h);

// Number of dialogs a handler left open since the last call (tests assert this is 0).
int takeModalLeftOpen();

}  // namespace pel
