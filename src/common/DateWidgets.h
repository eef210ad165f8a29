#pragma once
// The calendar popup and the date-range bar that every list with a period shows: two one-day
// date boxes, a step control and a calendar button beside each, and the toggle that keeps both
// dates equal. F5 asks the screen to fill its list again; a date change alone does not.
// A key, or a button that takes no focus, leaves what was typed in a box as it stands, a short form
// too ("1213"); stored dates compare as text, so everything that reads the period completes the
// boxes first (DateRangeBar::completeDates).
#include <array>
#include <functional>
#include <initializer_list>

#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <QString>
#include <QWidget>

class QCalendarWidget;
class QToolButton;

class QShortcut;

namespace pel {

// ---- calendar ----

// The small modal month calendar (form FrmCalendar). Text is "yyyy-MM-dd", empty in a new
// window; a click on a day or Enter picks that day and closes; Esc or the close box closes and
// keeps Text.
class CalendarPopup : public QDialog {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmCalendar";

    explicit CalendarPopup(QWidget* parent = nullptr);
    QString Text() const { return m_text; }
    // A valid date is stored and shown; any other text is ignored.
    void setText(const QString& text);
    QCalendarWidget* calendarView() const { return m_view; }

private:
    void pick(const QDate& d);
    QCalendarWidget* m_view;
    QString m_text;
};

// How a date is picked for a control: the real one opens CalendarPopup under ctl; tests install
// their own.
class CalendarPicker {
public:
    virtual ~CalendarPicker() = default;
    virtual QString pick(const QString& sText, QWidget* ctl);
};
CalendarPicker& calendarPicker();
void setCalendarPicker(CalendarPicker* p);  // nullptr restores the real one; the caller owns p

// Opens a fresh calendar on sText just below ctl; returns the date picked, or sText when it was a
// valid date and nothing was picked, or "" when it was not.
QString PopupCalendar(const QString& sText, QWidget* ctl);

// ---- date boxes and the bar ----

// Every date box is checked when it is left, whichever way: Tab, Enter, a click on another control.
// check runs once the focus has settled elsewhere in the box's window (a box must not open inside
// a focus change); it shows its own message and puts the focus back on refusal. No check when the
// focus came back to the box, when the window lost the focus as a whole (a message box, another
// program), while another modal window stands over it (a save telling the date itself), when the window closed, or when the focus went to one of noCheck (a 닫기 button that
// leaves without checking).
void CheckDateOnLeave(QLineEdit* box, std::function<bool()> check, std::initializer_list<QWidget*> noCheck = {});

// A one-day date box: "yyyy-MM-dd" in blue bold 10 pt; Enter moves the focus on as Tab does.
// What is typed is checked as every date field checks it (CheckDate), on Enter and when the box
// is left: a short form becomes the full date; anything else shows the accepted forms and the
// box gets back the date it held, keeping the focus.
class DateBox : public QLineEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);
    QDate date() const;  // invalid unless the text is a "yyyy-MM-dd" date
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }  // a squeezed date reads "20"…
    // The check of Enter and of leaving; true when the box holds a date afterwards.
    bool checkTyped();
    // A short form the box holds becomes the full date, without a box; true when the box holds a
    // date afterwards. The arrows and the calendar act on the date the box means.
    bool completeShortForm();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QString m_lastDate;  // the last full date the box held
};

// Sets a date box up and shows today, or the first of this month with bFirstOfMonth.
void InitDateCell(DateBox& box, bool bFirstOfMonth);

// The up-down step control beside a date box. The lower arrow means one day later, the upper
// arrow one day earlier.
class DateStepper : public QWidget {
    Q_OBJECT
public:
    explicit DateStepper(QWidget* parent = nullptr);
    QToolButton* upperArrow() const { return m_up; }
    QToolButton* lowerArrow() const { return m_down; }
    QSize sizeHint() const override;

signals:
    void earlierClicked();
    void laterClicked();

private:
    QToolButton* m_up;
    QToolButton* m_down;
};

class DateRangeBar : public QWidget {
    Q_OBJECT
public:
    explicit DateRangeBar(QWidget* parent = nullptr);

    DateBox* spDate(int i) const { return m_date.at(static_cast<size_t>(i)); }
    DateStepper* udDateCng(int i) const { return m_step.at(static_cast<size_t>(i)); }
    QToolButton* btnMonthView(int i) const { return m_cal.at(static_cast<size_t>(i)); }
    QToolButton* chkChain() const { return m_chain; }

    QString text(int i) const;
    void setText(int i, const QString& text);
    QDate fromDate() const;  // box 0; invalid when it holds no date
    QDate toDate() const;    // box 1
    bool isChained() const;
    void setChained(bool on);

    // Both boxes checked as Enter checks them (DateBox::checkTyped): a short form becomes the full
    // date; a text that is no date shows the accepted forms, its box gets back the date it held and
    // the focus, and the answer is false. Every search, print or export that reads the period calls
    // it first, and does nothing on false.
    bool completeDates();

    // Box i one day later / earlier (a short form completed first), then the other box follows
    // when chained. A box without a date is left alone.
    void stepLater(int i);
    void stepEarlier(int i);
    // Box i := the calendar's pick, then chaining; the focus returns to box i. The calendar opens
    // on the date a short form means.
    void openCalendar(int i);

    // The bar answers F5 anywhere in the screen that holds it (the child window inside the main
    // window's work area, or its own window), once its boxes are complete (completeDates). A screen
    // that serves F5 itself switches this off, since two F5 shortcuts over one widget are ambiguous
    // and neither would fire.
    void setOwnF5(bool on);

signals:
    void refreshRequested();        // F5 anywhere in the screen, the boxes complete
    void dateChanged(int index);    // box index's text changed (by typing, stepping or the calendar)

protected:
    void showEvent(QShowEvent* e) override;

private:
    void step(int i, int days);
    bool m_ownF5 = true;
    QShortcut* m_f5 = nullptr;
    std::array<DateBox*, 2> m_date{};
    std::array<DateStepper*, 2> m_step{};
    std::array<QToolButton*, 2> m_cal{};
    QToolButton* m_chain = nullptr;
};

// When bar's chain toggle is pressed in, copies date box index into the other one (0 into 1,
// 1 into 0). Another index is a programming fault ("코딩누락"): a log line and a debug assertion.
void ChainDates(DateRangeBar& bar, int index);

}  // namespace pel
