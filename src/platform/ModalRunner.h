#pragma once
// Every modal window goes through runModal, so that a test can operate the window (fill boxes,
// press buttons) and close it instead of blocking in exec().
#include <functional>

class QDialog;

namespace pel {

using ModalHandler = std::function<void(QDialog&)>;

// Shows dlg modally and returns its result code. With a handler installed, the handler is called
// with the dialog instead; it must close the dialog (accept/reject/done), otherwise the dialog is
// rejected and the handler's owner is told through modalLeftOpen().
int runModal(QDialog& dlg);

// Installs a handler (an empty one restores exec()). Returns the previous handler.
ModalHandler setModalHandler(ModalHandler h);

// Number of dialogs a handler left open since the last call (tests assert this is 0).
int takeModalLeftOpen();

}  // namespace pel
