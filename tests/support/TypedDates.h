#pragma once
// Typing a date as a person does, the focus staying in the box, then pressing a key or a button of
// the window: the screens must complete what the box holds before they read the period.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

namespace pel::test {

// Shown and active: a window's keys (F5, F8) answer only then.
inline bool showActive(QWidget& w) {
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

// The box's text replaced by what is typed, key by key; the focus stays in the box.
inline void typeInto(QLineEdit* box, const QString& typed) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, typed);
}

// A key pressed where the focus is.
inline void pressKey(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, mods);
}

// A click as the mouse makes it: the button takes the focus on the press, the click comes with the
// release, before anything queued on the focus change has run.
inline void clickButton(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

// The push button of w with the caption text; null when there is none.
inline QPushButton* buttonCaptioned(const QWidget& w, const QString& text) {
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

// The text of a printed PDF as pdftotext reads it, each run of white space one space.
inline QString printedText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(20000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

}  // namespace pel::test
