#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/AppState.h"
#include "common/DateWidgets.h"
#include "platform/ModalRunner.h"
#include "platform/Services.h"
#include "support/ScriptedPrompter.h"
#include "support/FixedClock.h"

using namespace pel;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Answers the calendar with a date the test chooses, and remembers what it was asked.
class ScriptedPicker : public CalendarPicker {
public:
    ScriptedPicker() { setCalendarPicker(this); }
    ~ScriptedPicker() override { setCalendarPicker(nullptr); }
    QString pick(const QString& sText, QWidget* ctl) override {
        askedText = sText;
        askedFor = ctl;
        return reply;
    }
    QString reply, askedText;
    QWidget* askedFor = nullptr;
};

// A list screen with the bar and one more box after it.
struct ListScreen {
    QWidget win;
    DateRangeBar* bar = new DateRangeBar(&win);
    QLineEdit* find = new QLineEdit(&win);
    ListScreen() {
        auto* lay = new QVBoxLayout(&win);
        lay->addWidget(bar);
        lay->addWidget(find);
    }
};

}  // namespace

TEST(DateRangeBar, OpensOnTodayInBlueBold) {
    test::FixedClock clk(QDate(2026, 12, 14), QTime(9, 30));
    DateRangeBar bar;
    EXPECT_EQ(bar.text(0), u("2026-12-14"));
    EXPECT_EQ(bar.text(1), u("2026-12-14"));
    EXPECT_EQ(bar.fromDate(), QDate(2026, 12, 14));
    EXPECT_FALSE(bar.isChained());
    EXPECT_EQ(bar.chkChain()->text(), u("-"));
    EXPECT_EQ(bar.chkChain()->toolTip(), u("양쪽 날짜 동시에 변경"));
    const QFont f = bar.spDate(0)->font();
    EXPECT_TRUE(f.bold());
    EXPECT_EQ(f.pointSize(), 10);
    EXPECT_EQ(bar.spDate(1)->palette().color(QPalette::Text), QColor(0, 0, 255));

    DateBox first;
    InitDateCell(first, true);
    EXPECT_EQ(first.text(), u("2026-12-01"));
}

TEST(DateRangeBar, ArrowsStepADayAndChain) {
    test::FixedClock clk(QDate(2026, 12, 31), QTime(9, 30));
    struct Case { bool chained; int box; bool lower; const char* d0; const char* d1; };
    const Case cases[] = {
        {false, 1, true, "2026-12-31", "2027-01-01"},  // the lower arrow is one day later, across the year
        {false, 0, false, "2026-12-30", "2026-12-31"},  // the upper arrow one day earlier
        {true, 1, true, "2027-01-01", "2027-01-01"},
        {true, 0, false, "2026-12-30", "2026-12-30"},
    };
    for (const Case& c : cases) {
        DateRangeBar bar;
        bar.setChained(c.chained);
        QSignalSpy refresh(&bar, &DateRangeBar::refreshRequested);
        DateStepper* st = bar.udDateCng(c.box);
        QTest::mouseClick(c.lower ? st->lowerArrow() : st->upperArrow(), Qt::LeftButton);
        EXPECT_EQ(bar.text(0), u(c.d0)) << c.chained << c.box << c.lower;
        EXPECT_EQ(bar.text(1), u(c.d1)) << c.chained << c.box << c.lower;
        EXPECT_EQ(refresh.count(), 0);  // a date change alone does not fill the list
    }
    // Month end and leap day.
    DateRangeBar bar;
    bar.setText(0, u("2028-02-28"));
    bar.stepLater(0);
    EXPECT_EQ(bar.text(0), u("2028-02-29"));
    bar.stepLater(0);
    EXPECT_EQ(bar.text(0), u("2028-03-01"));
    bar.stepEarlier(0);
    EXPECT_EQ(bar.text(0), u("2028-02-29"));
}

TEST(DateRangeBar, TypingChainsOnlyWhenTheToggleIsIn) {
    test::FixedClock clk(QDate(2026, 12, 14), QTime(9, 30));
    ListScreen s;
    s.win.show();
    DateBox* from = s.bar->spDate(0);
    from->selectAll();
    QTest::keyClicks(from, u("2026-11-01"));
    EXPECT_EQ(s.bar->text(0), u("2026-11-01"));
    EXPECT_EQ(s.bar->text(1), u("2026-12-14"));

    QTest::mouseClick(s.bar->chkChain(), Qt::LeftButton);
    ASSERT_TRUE(s.bar->isChained());
    DateBox* to = s.bar->spDate(1);
    to->selectAll();
    QTest::keyClicks(to, u("2026-10-05"));
    EXPECT_EQ(s.bar->text(0), u("2026-10-05"));
    EXPECT_EQ(s.bar->text(1), u("2026-10-05"));
}

TEST(DateRangeBar, AnEmptiedBoxIgnoresTheArrows) {
    test::FixedClock clk(QDate(2026, 12, 14), QTime(9, 30));
    DateRangeBar bar;
    bar.spDate(0)->clear();
    QTest::mouseClick(bar.udDateCng(0)->lowerArrow(), Qt::LeftButton);
    QTest::mouseClick(bar.udDateCng(0)->upperArrow(), Qt::LeftButton);
    EXPECT_EQ(bar.text(0), QString());
    EXPECT_EQ(bar.text(1), u("2026-12-14"));
    bar.setText(1, u("2026-13-45"));  // a typed text that is no date
    bar.stepLater(1);
    EXPECT_EQ(bar.text(1), u("2026-13-45"));
}

// A date box takes only dates, checked as every date field checks them: the short forms become
// the full date; "abcd" shows the accepted forms and the box keeps the date it held.
TEST(DateRangeBar, ATypedTextIsCheckedOnEnterAndOnLeaving) {
    test::FixedClock clk(QDate(2026, 12, 14), QTime(9, 30));
    test::ScriptedPrompter prompts;
    ListScreen s;
    s.win.show();
    s.win.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s.win));
    DateBox* box = s.bar->spDate(0);
    auto typeInto = [&](const char* text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, u(text));
    };

    typeInto("abcd");
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_TRUE(prompts.last().text.startsWith(u("[abcd]는 날짜형식이 아닙니다."))) << prompts.last().text.toStdString();
    EXPECT_EQ(box->text(), u("2026-12-14"));
    EXPECT_EQ(QApplication::focusWidget(), box);

    typeInto("0101");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->text(), u("2026-01-01"));
    EXPECT_EQ(QApplication::focusWidget(), s.bar->spDate(1));

    typeInto("2026-02-30");
    s.find->setFocus();  // left without Enter
    QTest::qWait(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts.count(), 2u);
    EXPECT_EQ(box->text(), u("2026-01-01"));
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(s.bar->fromDate(), QDate(2026, 1, 1));
}

TEST(DateRangeBar, F5AsksForTheListAndEnterMovesOn) {
    test::FixedClock clk(QDate(2026, 12, 14), QTime(9, 30));
    ListScreen s;
    s.win.show();
    s.win.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s.win));
    QSignalSpy refresh(s.bar, &DateRangeBar::refreshRequested);

    s.bar->spDate(0)->setFocus();
    QTest::keyClick(s.bar->spDate(0), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), s.bar->spDate(1));  // the buttons take no focus
    QTest::keyClick(s.bar->spDate(1), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), s.find);
    EXPECT_EQ(refresh.count(), 0);

    QTest::keyClick(s.find, Qt::Key_F5);  // anywhere in the window
    EXPECT_EQ(refresh.count(), 1);
    QTest::keyClick(s.bar->spDate(0), Qt::Key_F5);
    EXPECT_EQ(refresh.count(), 2);
}

// F5 while a short form is still in a box: the boxes are completed first, as Enter completes them,
// so the list is asked for the period the boxes show; a text that is no date is refused with the
// accepted forms, its box gets back its date, and no list is asked for.
TEST(DateRangeBar, F5CompletesTheBoxesBeforeAskingForTheList) {
    test::FixedClock clk(QDate(2026, 12, 14), QTime(9, 30));
    test::ScriptedPrompter prompts;
    struct Case {
        int box;
        const char* typed;
        const char* d0;
        const char* d1;
        int asked;  // lists asked for
    };
    const Case cases[] = {
        {1, "20261213", "2026-12-14", "2026-12-13", 1},
        {0, "1201", "2026-12-01", "2026-12-14", 1},
        {1, "5", "2026-12-14", "2026-12-05", 1},
        {0, "2026139", "2026-12-14", "2026-12-14", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        prompts.clear();
        ListScreen s;
        s.win.show();
        s.win.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&s.win));
        QSignalSpy refresh(s.bar, &DateRangeBar::refreshRequested);
        DateBox* box = s.bar->spDate(c.box);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, u(c.typed));
        QTest::keyClick(box, Qt::Key_F5);
        EXPECT_EQ(s.bar->text(0), u(c.d0));
        EXPECT_EQ(s.bar->text(1), u(c.d1));
        EXPECT_EQ(refresh.count(), c.asked);
        EXPECT_EQ(prompts.count(), c.asked ? 0u : 1u);
        if (!c.asked) {
            EXPECT_TRUE(prompts.last().text.startsWith(u("[2026139]는 날짜형식이 아닙니다.")));
            EXPECT_EQ(QApplication::focusWidget(), box);
        }
    }
}

// The arrows and the calendar of a box still holding a short form act on the date it means, and
// the other box follows when chained; nothing is said, as stepping says nothing.
TEST(DateRangeBar, ArrowsAndCalendarActOnTheDateAShortFormMeans) {
    test::FixedClock clk(QDate(2026, 12, 14), QTime(9, 30));
    test::ScriptedPrompter prompts;
    ScriptedPicker picker;
    enum class Act { Later, Earlier, CalendarEsc, CalendarPick };
    struct Case {
        Act act;
        bool chained;
        const char* typed;  // into box 1
        const char* asked;  // the date the calendar was opened on
        const char* d0;
        const char* d1;
    };
    const Case cases[] = {
        {Act::Later, false, "20261213", "", "2026-12-14", "2026-12-14"},
        {Act::Earlier, true, "1213", "", "2026-12-12", "2026-12-12"},
        {Act::CalendarEsc, false, "13", "2026-12-13", "2026-12-14", "2026-12-13"},
        {Act::CalendarPick, true, "1213", "2026-12-13", "2026-12-20", "2026-12-20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ListScreen s;
        s.win.show();
        s.win.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&s.win));
        DateBox* box = s.bar->spDate(1);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, u(c.typed));
        s.bar->setChained(c.chained);
        picker.askedText.clear();
        switch (c.act) {
        case Act::Later: QTest::mouseClick(s.bar->udDateCng(1)->lowerArrow(), Qt::LeftButton); break;
        case Act::Earlier: QTest::mouseClick(s.bar->udDateCng(1)->upperArrow(), Qt::LeftButton); break;
        case Act::CalendarEsc:
        case Act::CalendarPick:
            // The calendar hands back what it was given when nothing is picked.
            picker.reply = c.act == Act::CalendarPick ? u("2026-12-20") : u(c.asked);
            QTest::mouseClick(s.bar->btnMonthView(1), Qt::LeftButton);
            break;
        }
        EXPECT_EQ(picker.askedText, u(c.asked));
        EXPECT_EQ(s.bar->text(0), u(c.d0));
        EXPECT_EQ(s.bar->text(1), u(c.d1));
        EXPECT_EQ(prompts.count(), 0u);
    }
}

TEST(DateRangeBar, F5ServesOnlyTheChildWindowThatHasTheFocus) {
    // Two period screens open side by side in the main window's work area.
    test::FixedClock clk(QDate(2026, 12, 14), QTime(9, 30));
    QMdiArea area;
    auto makeScreen = [&area] {
        auto* w = new QWidget;
        auto* lay = new QVBoxLayout(w);
        auto* bar = new DateRangeBar(w);
        auto* find = new QLineEdit(w);
        lay->addWidget(bar);
        lay->addWidget(find);
        area.addSubWindow(w)->show();
        return std::pair{bar, find};
    };
    auto [bar1, find1] = makeScreen();
    auto [bar2, find2] = makeScreen();
    area.show();
    area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    QSignalSpy spy1(bar1, &DateRangeBar::refreshRequested);
    QSignalSpy spy2(bar2, &DateRangeBar::refreshRequested);

    find1->setFocus();
    QTest::keyClick(find1, Qt::Key_F5);
    EXPECT_EQ(spy1.count(), 1);
    EXPECT_EQ(spy2.count(), 0);
    bar2->spDate(1)->setFocus();
    QTest::keyClick(bar2->spDate(1), Qt::Key_F5);
    EXPECT_EQ(spy1.count(), 1);
    EXPECT_EQ(spy2.count(), 1);

    bar2->setOwnF5(false);  // a screen that serves F5 itself
    QTest::keyClick(find2, Qt::Key_F5);
    EXPECT_EQ(spy2.count(), 1);
}

TEST(DateRangeBar, CalendarButtonPutsThePickInTheBoxAndChains) {
    test::FixedClock clk(QDate(2026, 12, 14), QTime(9, 30));
    ListScreen s;
    s.win.show();
    s.win.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s.win));
    ScriptedPicker picker;
    s.bar->setChained(true);
    s.find->setFocus();

    picker.reply = u("2026-02-03");
    QTest::mouseClick(s.bar->btnMonthView(1), Qt::LeftButton);
    EXPECT_EQ(picker.askedText, u("2026-12-14"));
    EXPECT_EQ(picker.askedFor, s.bar->spDate(1));
    EXPECT_EQ(s.bar->text(0), u("2026-02-03"));
    EXPECT_EQ(s.bar->text(1), u("2026-02-03"));
    EXPECT_EQ(QApplication::focusWidget(), s.bar->spDate(1));
    // Picking the day the box already shows still carries it over to the other box.
    s.bar->setChained(false);
    s.bar->setText(0, u("2026-01-15"));
    s.bar->setChained(true);
    QTest::mouseClick(s.bar->btnMonthView(1), Qt::LeftButton);
    EXPECT_EQ(s.bar->text(0), u("2026-02-03"));
    EXPECT_EQ(s.bar->text(1), u("2026-02-03"));

    // Esc on a box without a date hands back "", and the box is emptied.
    s.bar->setChained(false);
    s.bar->setText(0, u("2026-99-99"));
    picker.reply = QString();
    s.bar->openCalendar(0);
    EXPECT_EQ(s.bar->text(0), QString());
    EXPECT_EQ(s.bar->text(1), u("2026-02-03"));
}

TEST(ChainDates, CopiesOnlyWhenChained) {
    test::FixedClock clk(QDate(2026, 12, 14), QTime(9, 30));
    DateRangeBar bar;
    {
        QSignalSpy changed(&bar, &DateRangeBar::dateChanged);
        bar.spDate(0)->setText(u("2026-01-01"));
        ChainDates(bar, 0);
        EXPECT_EQ(bar.text(1), u("2026-12-14"));
        EXPECT_EQ(changed.count(), 1);
    }
    bar.setChained(true);
    ChainDates(bar, 0);
    EXPECT_EQ(bar.text(1), u("2026-01-01"));

    bar.setText(1, u("2026-05-05"));  // chained: box 0 follows
    EXPECT_EQ(bar.text(0), u("2026-05-05"));
}

TEST(ChainDatesDeathTest, ABadIndexIsAProgrammerErrorNotABox) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    test::FixedClock clk(QDate(2026, 12, 14), QTime(9, 30));
    test::ScriptedPrompter p;
    DateRangeBar bar;
    bar.setChained(true);
    bar.setText(0, u("2026-05-05"));
    EXPECT_DEBUG_DEATH(ChainDates(bar, 2), "코딩누락");
    EXPECT_EQ(p.count(), 0u);  // never a box for the cashier
    EXPECT_EQ(bar.text(0), u("2026-05-05"));
    EXPECT_EQ(bar.text(1), u("2026-05-05"));
    bar.setChained(false);
    ChainDates(bar, 2);  // not chained: nothing to copy, nothing checked
    EXPECT_EQ(p.count(), 0u);
}

// ---------------------------------------------------------------------------------------------
// the real calendar window, operated through the modal seam

namespace {

struct CalendarRun {
    ModalHandler old;
    explicit CalendarRun(std::function<void(CalendarPopup&)> act) {
        old = setModalHandler([act](QDialog& d) {
            auto* cal = qobject_cast<CalendarPopup*>(&d);
            ASSERT_NE(cal, nullptr);
            act(*cal);
        });
    }
    ~CalendarRun() {
        setModalHandler(old);
        EXPECT_EQ(takeModalLeftOpen(), 0);
    }
};

QWidget* monthGrid(CalendarPopup& cal) { return cal.calendarView()->findChild<QAbstractItemView*>(); }

}  // namespace

TEST(PopupCalendar, EscKeepsWhatTheBoxHeld) {
    test::FixedClock clk(QDate(2026, 12, 14), QTime(9, 30));
    QWidget host;
    auto* box = new DateBox(&host);
    host.show();
    struct Case { const char* start; const char* result; };
    const Case cases[] = {{"2004-01-01", "2004-01-01"}, {"", ""}, {"2004-02-30", ""}, {"abc", ""}};
    for (const Case& c : cases) {
        CalendarRun run([](CalendarPopup& cal) { QTest::keyClick(monthGrid(cal), Qt::Key_Escape); });
        EXPECT_EQ(PopupCalendar(u(c.start), box), u(c.result)) << c.start;
    }
}

TEST(PopupCalendar, EnterOrAClickPicksTheDay) {
    test::FixedClock clk(QDate(2026, 12, 14), QTime(9, 30));
    QWidget host;
    host.move(100, 100);
    auto* box = new DateBox(&host);
    host.show();
    QPoint placedAt, expectedAt;
    {
        CalendarRun run([&](CalendarPopup& cal) {
            EXPECT_EQ(cal.windowTitle(), u("일자 선택"));
            EXPECT_EQ(cal.calendarView()->selectedDate(), QDate(2004, 1, 1));
            placedAt = cal.pos();
            expectedAt = box->mapToGlobal(QPoint(0, box->height()));
            QWidget* grid = monthGrid(cal);
            QTest::keyClick(grid, Qt::Key_Right);  // the next day
            QTest::keyClick(grid, Qt::Key_Return);
        });
        EXPECT_EQ(PopupCalendar(u("2004-01-01"), box), u("2004-01-02"));
    }
    EXPECT_EQ(placedAt, expectedAt);  // just below the box, left edges aligned

    {
        CalendarRun run([](CalendarPopup& cal) {
            auto* grid = qobject_cast<QAbstractItemView*>(monthGrid(cal));
            // Find the cell of the 20th of the month shown and click it.
            QAbstractItemModel* m = grid->model();
            for (int r = 0; r < m->rowCount(); ++r)
                for (int col = 0; col < m->columnCount(); ++col) {
                    const QModelIndex i = m->index(r, col);
                    if (r >= 2 && m->data(i).toInt() == 20) {  // row 1 may hold last month's days
                        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(i).center());
                        return;
                    }
                }
        });
        EXPECT_EQ(PopupCalendar(QString(), box), u("2026-12-20"));  // opens on today's month
    }
}

TEST(CalendarPopup, TextIgnoresInvalidDates) {
    CalendarPopup cal;
    EXPECT_EQ(cal.Text(), QString());
    cal.setText(u("2005-06-07"));
    EXPECT_EQ(cal.Text(), u("2005-06-07"));
    EXPECT_EQ(cal.calendarView()->yearShown(), 2005);
    EXPECT_EQ(cal.calendarView()->monthShown(), 6);
    cal.setText(u("2005-02-30"));
    cal.setText(u("오늘"));
    EXPECT_EQ(cal.Text(), u("2005-06-07"));
}

