#include "platform/ModalRunner.h"

#include <QDialog>

namespace pel {

namespace {
ModalHandler g_handler;
int g_leftOpen = 0;
}  // namespace

int runModal(QDialog& dlg) {
    if (!g_handler) return dlg.exec();
    ModalHandler h = g_handler;  // a handler may open a nested modal through the same seam
    dlg.setResult(QDialog::Rejected);
    dlg.setModal(true);
    dlg.show();
    h(dlg);
    if (dlg.isVisible()) {
        ++g_leftOpen;
        dlg.reject();
    }
    return dlg.result();
}

ModalHandler setModalHandler(ModalHandler h) {
    ModalHandler old = std::move(g_handler);
    g_handler = std::move(h);
    return old;
}

int takeModalLeftOpen() {
    const int n = g_leftOpen;
    g_leftOpen = 0;
    return n;
}

}  // namespace pel
