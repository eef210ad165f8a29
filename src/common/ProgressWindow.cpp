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
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setFixedSize(TwipsToPixelsX(7485), TwipsToPixelsY(285));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(6, 6, 6, 6);
    lay->addWidget(ProgressBar1);
    setFixedWidth(TwipsToPixelsX(7680));
}

void ProgressWindow::SetFormMode(const QString& sTitle, long lMaxValue) {
    setWindowTitle(sTitle);
    if (lMaxValue > 32767) ProgressBar1->setMaximum(32767);
    else if (lMaxValue > 0) ProgressBar1->setMaximum(static_cast<int>(lMaxValue));
    ProgressBar1->setValue(0);
    if (!isVisible()) {
        adjustSize();
        if (const QScreen* s = QGuiApplication::primaryScreen())
            move(s->availableGeometry().center() - rect().center());
    }
    show();
    QCoreApplication::processEvents();
}

void ProgressWindow::ProgInc() {
    ProgressBar1->setValue(ProgressBar1->value() < ProgressBar1->maximum() ? ProgressBar1->value() + 1 : 0);
}

}  // namespace pel
