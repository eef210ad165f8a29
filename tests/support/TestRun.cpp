#include "support/TestRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

namespace {

// A modal window that nobody operates would block the run until the test times out. This fails
// the test that left it open, names the window and closes it, so the run goes on.
class ModalWatchdog {
public:
    static constexpr int kLimitMs = 30000;

    ModalWatchdog() {
        m_timer.setInterval(250);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { check(); });
        m_timer.start();
    }

private:
    void check() {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) {
            m_seen = nullptr;
            return;
        }
        if (w != m_seen) {
            m_seen = w;
            m_since.restart();
            return;
        }
        if (m_since.elapsed() < kLimitMs) return;
        ADD_FAILURE() << "a modal window was never closed: " << w->metaObject()->className() << " \""
                      << w->windowTitle().toStdString() << "\"";
        m_seen = nullptr;
        if (auto* d = qobject_cast<QDialog*>(w)) d->done(QDialog::Rejected);
        else w->close();
    }

    QTimer m_timer;
    QPointer<QWidget> m_seen;
    QElapsedTimer m_since;
};

}  // namespace

namespace pel::test {

int RunTests(int argc, char** argv, const char* platform) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", platform ? platform : "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    ModalWatchdog watchdog;
    return RUN_ALL_TESTS();
}

}  // namespace pel::test
