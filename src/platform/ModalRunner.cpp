#include "platform/ModalRunner.h"

#include <algorithm>

#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QFontMetrics>
#include <QScreen>
#include <QWidget>

namespace pel {

void useFixedFrame(QWidget* w) {
    if (!w) return;
    const bool shown = w->isVisible();
    const Qt::WindowFlags type = w->windowFlags() & Qt::WindowType_Mask;
    w->setWindowFlags(type | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                      Qt::WindowCloseButtonHint);
    if (shown) w->show();
}

int TitleBarWidth(const QString& caption) {
    QFont title = QApplication::font("QMdiSubWindowTitleBar");
    title.setBold(true);
    const QFontMetrics fm(title);
    // Icon and three buttons of about a line's height each, their gaps, and the frame's margins.
    return fm.horizontalAdvance(caption) + 6 * fm.height() + 40;
}

QWidget* ownerWindow() {
    if (QWidget* w = QApplication::activeModalWidget()) return w;
    if (QWidget* w = QApplication::activeWindow()) return w;
    if (QWidget* f = QApplication::focusWidget()) return f->window();
    // No window is active yet (a window manager that has not given the focus): the newest
    // visible main or dialog window, never a tooltip or popup.
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (auto it = tops.crbegin(); it != tops.crend(); ++it) {
        QWidget* w = *it;
        const Qt::WindowType t = w->windowType();
        if (w->isVisible() && !w->isMinimized() && (t == Qt::Window || t == Qt::Dialog)) return w;
    }
    return nullptr;
}

QPoint centredOn(const QRect& owner, const QSize& size, const QRect& avail) {
    QPoint p(owner.x() + (owner.width() - size.width()) / 2, owner.y() + (owner.height() - size.height()) / 2);
    if (avail.isValid()) {
        p.setX(std::max(avail.left(), std::min(p.x(), avail.right() + 1 - size.width())));
        p.setY(std::max(avail.top(), std::min(p.y(), avail.bottom() + 1 - size.height())));
    }
    return p;
}

void centreOnOwner(QWidget* w, const QWidget* owner) {
    if (!w) return;
    if (!owner) owner = ownerWindow();
    if (owner == w) owner = nullptr;
    if (owner) owner = owner->window();
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect();
    const QRect around = owner ? owner->frameGeometry() : avail;
    if (!around.isValid()) return;
    // The frame is what the user sees; before the first show it is the widget's own size.
    const QSize frame = w->frameGeometry().size().expandedTo(w->size());
    w->move(centredOn(around, frame, avail));
}

namespace {
ModalHandler g_handler;
int g_leftOpen = 0;
}  // namespace

int runModal(QDialog& dlg) {
    if (dlg.minimumSize() == dlg.maximumSize() && !(dlg.windowFlags() & Qt::CustomizeWindowHint))
        useFixedFrame(&dlg);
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
