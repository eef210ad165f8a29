#include "common/ProgressWindow.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include "common/FormHelpers.h"

namespace pel {

ProgressWindow::ProgressWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QString::fromLatin1(kFormName));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    // Not modal: it reports a long operation and never stops the rest of the program.
    setWindowModality(Qt::NonModal);
    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    progressBar->setTextVisible(false);
    progressBar->setFixedSize(TwipsToPixelsX(7485), TwipsToPixelsY(285));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(6, 6, 6, 6);
    lay->addWidget(progressBar);
    // Fixed both ways: a resizable window shows a resize handle along its bottom edge.
    setFixedSize(sizeHint().expandedTo(QSize(TwipsToPixelsX(7680), 0)));
}

void ProgressWindow::SetFormMode(const QString& sTitle, long lMaxValue) {
    setWindowTitle(sTitle);
    if (lMaxValue > 32767) progressBar->setMaximum(32767);
    else if (lMaxValue > 0) progressBar->setMaximum(static_cast<int>(lMaxValue));
    progressBar->setValue(0);
    if (!isVisible()) {
        adjustSize();
        if (const QScreen* s = QGuiApplication::primaryScreen())
            move(s->availableGeometry().center() - rect().center());
    }
    show();
    QCoreApplication::processEvents();
}

void ProgressWindow::ProgInc() {
    progressBar->setValue(progressBar->value() < progressBar->maximum() ? progressBar->value() + 1 : 0);
}

}  // namespace pel
