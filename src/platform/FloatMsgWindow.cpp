/*
 * Shows one shared frameless, always-on-top note whose text and background InitForm sets and which
 * a single-shot timer closes. showMessage centres it over the owner window or the primary screen.
 * It then either runs the note modally, with exec returning when the timer calls done, or shows it
 * modelessly and raises it. Keys are ignored and closes are refused until the timer has fired, so
 * only the delay ends the note.
 */
#include "platform/FloatMsgWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/ModalRunner.h"

namespace pel {

namespace {
// 5490 x 405 twips at 1440 twips per logical inch.
int twipsToPixels(int twips, int dpi) { return twips * dpi / 1440; }
}  // namespace

FloatMsgWindow& FloatMsgWindow::instance() {
    static FloatMsgWindow* w = new FloatMsgWindow();  // lives as long as the application
    return *w;
}

FloatMsgWindow::FloatMsgWindow()
    : QDialog(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_label(new QLabel(this)),
      m_timer(new QTimer(this)) {
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    QFont f(QStringLiteral("NanumGothic"));
    f.setPointSizeF(11.25);
    f.setBold(true);
    m_label->setFont(f);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setFrameStyle(QFrame::Panel | QFrame::Raised);  // the 3-D caption panel
    m_label->setStyleSheet(QStringLiteral("color: rgb(0,0,192);"));
    lay->addWidget(m_label);
    // At 96 dpi this gives 5490*96/1440 = 366 by 405*96/1440 = 27 + 8 = 35 pixels; the 8 covers
    // the layout's 4-pixel top and bottom margins.
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    setFixedSize(twipsToPixels(5490, dpi), twipsToPixels(405, dpi) + 8);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // Set before closing so that closeEvent accepts the close.
        m_timedOut = true;
        if (isModal() && isVisible()) done(0);
        else hide();
    });
}

void FloatMsgWindow::InitForm(const QString& strMsg, int lDelay, const QColor& back) {
    m_label->setText(strMsg);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, back.isValid() ? back : QColor(0, 255, 255));
    setPalette(pal);
    setAutoFillBackground(true);
    // Stops a timer left from an earlier message so it cannot close this one early.
    m_timer->stop();
    m_timedOut = false;
    if (lDelay > 0) m_timer->start(lDelay);
}

void FloatMsgWindow::showMessage(const FloatRequest& req) {
    // Centred over the window the user is working in, else over the screen.
    QWidget* owner = ownerWindow();
    // The note may itself be the active window, and it is not centred on itself.
    if (owner == this) owner = nullptr;
    if (owner) move(owner->frameGeometry().center() - rect().center());
    else if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
    InitForm(req.text, req.delayMs, req.back);
    if (req.delayMs <= 0) {
        hide();
        return;
    }
    if (req.modal) {
        // A modeless message still showing is taken over; modality only applies from a fresh show.
        if (isVisible()) hide();
        setModal(true);
        exec();
    } else {
        setModal(false);
        show();
        MakeTopmost(this);
    }
}

void MakeTopmost(QWidget* w) {
    if (!w) return;
    if (!(w->windowFlags() & Qt::WindowStaysOnTopHint)) {
        const bool visible = w->isVisible();
        const QRect geo = w->geometry();
        // Saved geometry is restored because changing flags hides the window.
        w->setWindowFlag(Qt::WindowStaysOnTopHint, true);  // hides the window
        w->setGeometry(geo);
        if (visible) w->show();
    }
    w->raise();
}

QString FloatMsgWindow::text() const { return m_label->text(); }

void FloatMsgWindow::keyPressEvent(QKeyEvent* e) { e->ignore(); }  // cannot be dismissed early

void FloatMsgWindow::closeEvent(QCloseEvent* e) {
    // Closes from the window manager before the delay ends are refused.
    if (m_timedOut) e->accept();
    else e->ignore();
}

}  // namespace pel
