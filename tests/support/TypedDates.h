#pragma once
// Typing a date as a person does, the focus staying in the box, then pressing a key or a button of
// the window: the screens must complete what the box holds before they read the period.
#include <memory>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

namespace pel {
class DateRangeBar;
class Spread;
}  // namespace pel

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

// What reads a dated window's list after a date is typed: a key, pressed where the focus is, or a
// button or option of the window, clicked as the mouse clicks it (the options that read the list
// again when clicked).
enum class DatedPress {
    F5,
    F8,
    Esc,          // drops the customer or supplier filter and reads the list again
    Search,       // the search button, captioned 검색
    View,         // the search button, captioned 조회
    Print,        // 인쇄(F8)
    Export,       // 엑셀(F7)
    Order,        // the window's second order option
    ZeroBalance,  // 잔액 0포함
};

const char* pressName(DatedPress p);

// A window with a period as a case reaches it: its from/to boxes, the list they read, and the
// controls a press clicks (null where the window has none). Its file says which window has which.
struct DatedWindow {
    std::unique_ptr<QWidget> window;
    DateRangeBar* dateBar = nullptr;
    Spread* spList = nullptr;
    QPushButton* btnView = nullptr;          // 검색 or 조회
    QAbstractButton* order = nullptr;        // the order option DatedPress::Order clicks
    QAbstractButton* zeroBalance = nullptr;  // 잔액 0포함
    QLineEdit* party = nullptr;              // the customer or supplier filter, for Esc to drop

    explicit operator bool() const { return window != nullptr; }
};

// The parts every dated window names alike: its boxes, its list, its search button, and its
// customer or supplier box where it has one.
template <class W>
DatedWindow datedWindow(std::unique_ptr<W> w) {
    DatedWindow d;
    d.dateBar = w->dateBar;
    d.spList = w->spList;
    d.btnView = w->btnView;
    if constexpr (requires { w->txtClient; }) d.party = w->txtClient;
    d.window = std::move(w);
    return d;
}

// The window kept by the test when closed, its boxes holding from – to set whole, shown and active;
// false when it did not become active.
bool showOnPeriod(DatedWindow& w, const QString& from, const QString& to);

// Presses p on w; a control w lacks is a failure.
void pressOn(DatedWindow& w, DatedPress p);

// A date typed into a box of a window and what then reads the list.
struct TypedDateCase {
    const char* form;   // the window's form name
    DatedPress press;
    int box;            // the box typed into: 0 the from-date, 1 the to-date
    const char* typed;  // a short form of the box's date, or a text that is no date
};

// "FrmCredit F5 box 1 20260311", for a trace.
std::string caseName(const TypedDateCase& c);

// The case's text typed into its box of w, then its press.
void typeAndPress(DatedWindow& w, const TypedDateCase& c);

}  // namespace pel::test
