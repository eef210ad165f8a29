/*
 * Builds the date-entry widgets: a modal month calendar, a one-day date box with its own checks,
 * an up-down stepper, and the range bar that puts two of each together. The bar connects each
 * box's text change to ChainDates and dateChanged, each stepper to step, and each calendar button
 * to openCalendar. It adds its F5 shortcut the first time it is shown. A date box is checked on
 * Enter, and again by a zero-delay timer after the focus leaves it. Calendars open through
 * calendarPicker(), so an installed CalendarPicker replaces the dialog; dates are always
 * "yyyy-MM-dd" text.
 */
#include "common/DateWidgets.h"

#include <memory>

#include <QApplication>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QMdiSubWindow>
#include <QShortcut>
#include <QTextCharFormat>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/FormHelpers.h"
#include "common/InputChecks.h"
#include "common/TextHelpers.h"
#include "platform/ModalRunner.h"
#include "platform/Services.h"

namespace pel {

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

QDate parseDate(const QString& text) {
    // Only text of exactly ten characters is parsed, so empty text and anything shorter or longer
    // give an invalid date.
    if (text.size() != 10) return {};
    return QDate::fromString(text, kDateFormat);
}

QLocale koreanLocale() { return QLocale(QLocale::Korean, QLocale::SouthKorea); }

// Korean reads "2026 12월", year first; the month view's heading puts the month first.
void putYearBeforeMonth(QCalendarWidget* view) {
    // These are the object names inside QCalendarWidget's navigation bar; if any is missing, or
    // the bar has no box layout, the heading is left as it is.
    auto* bar = view->findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"));
    auto* month = view->findChild<QWidget*>(QStringLiteral("qt_calendar_monthbutton"));
    auto* year = view->findChild<QWidget*>(QStringLiteral("qt_calendar_yearbutton"));
    auto* lay = bar ? qobject_cast<QBoxLayout*>(bar->layout()) : nullptr;
    if (!lay || !month || !year) return;
    const int mi = lay->indexOf(month);
    const int yi = lay->indexOf(year);
    // The year already stands before the month, or either is not in this layout: nothing is moved,
    // so a second call is harmless. Putting the year at the month's index pushes the month one
    // place to the right.
    if (mi < 0 || yi < 0 || yi < mi) return;
    lay->removeWidget(year);
    lay->insertWidget(mi, year);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// calendar

CalendarPopup::CalendarPopup(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_view(new QCalendarWidget(this)) {
    setObjectName(QString::fromLatin1(kFormName));
    setWindowTitle(QStringLiteral("일자 선택"));
    m_view->setObjectName(QStringLiteral("calendarView"));
    m_view->setLocale(koreanLocale());
    m_view->setFirstDayOfWeek(Qt::Sunday);
    m_view->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_view->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    // Sundays red and Saturdays blue, as Korean calendars print them.
    QTextCharFormat sun = m_view->weekdayTextFormat(Qt::Sunday);
    sun.setForeground(QColor(0xD0, 0x20, 0x20));
    m_view->setWeekdayTextFormat(Qt::Sunday, sun);
    QTextCharFormat sat = m_view->weekdayTextFormat(Qt::Saturday);
    sat.setForeground(QColor(0x20, 0x40, 0xC0));
    m_view->setWeekdayTextFormat(Qt::Saturday, sat);
    // A new popup shows today selected, but m_text stays empty, so closing it without a pick gives
    // "".
    m_view->setSelectedDate(clock().today());
    putYearBeforeMonth(m_view);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(3, 3, 3, 3);
    lay->addWidget(m_view);
    // The size is fixed after the layout is set, so the dialog keeps the calendar's natural size
    // and cannot be resized.
    setFixedSize(sizeHint());

    connect(m_view, &QCalendarWidget::clicked, this, &CalendarPopup::pick);
    // A click and activated (Enter or a double click) both go to pick, which closes the dialog as
    // accepted.
    connect(m_view, &QCalendarWidget::activated, this, &CalendarPopup::pick);  // Enter
}

void CalendarPopup::setText(const QString& text) {
    const QDate d = parseDate(text);
    // Text that is no date changes neither m_text nor the view; a valid date also turns the view
    // to its month, so the day is visible.
    if (!d.isValid()) return;
    m_text = text;
    m_view->setSelectedDate(d);
    m_view->setCurrentPage(d.year(), d.month());
}

void CalendarPopup::pick(const QDate& d) {
    if (!d.isValid()) return;
    // A click on 5 March 2026, for example, leaves Text() as "2026-03-05".
    m_text = d.toString(kDateFormat);
    accept();
}

QString CalendarPicker::pick(const QString& sText, QWidget* ctl) {
    // The popup belongs to ctl's window and sits 3 px below ctl; after runModal, Text() is the
    // pick or the text set at the start.
    CalendarPopup cal(ctl ? ctl->window() : nullptr);
    cal.setText(sText);
    if (ctl) PlaceFormNearControl(&cal, ctl, 0, 3, 0, 0);
    runModal(cal);
    return cal.Text();
}

namespace {
CalendarPicker g_realPicker;
// While g_picker is null the built-in picker answers; setCalendarPicker only stores the pointer
// and never deletes it.
CalendarPicker* g_picker = nullptr;
}  // namespace

CalendarPicker& calendarPicker() { return g_picker ? *g_picker : g_realPicker; }
void setCalendarPicker(CalendarPicker* p) { g_picker = p; }

QString PopupCalendar(const QString& sText, QWidget* ctl) { return calendarPicker().pick(sText, ctl); }

// ---------------------------------------------------------------------------------------------
// date box

void CheckDateOnLeave(QLineEdit* box, std::function<bool()> check, std::initializer_list<QWidget*> noCheck) {
    // A null box or an empty check installs nothing.
    if (!box || !check) return;
    const QList<QPointer<QWidget>> exempt(noCheck.begin(), noCheck.end());
    // The flag is shared by the leave handler and its timer, so several leave notices before the
    // timer fires run the check only once.
    auto pending = std::make_shared<bool>(false);
    OnLeave(box, [box, check = std::move(check), exempt, pending] {
        if (*pending) return;
        *pending = true;
        // The timer belongs to box, so the check runs after the focus change is over and is
        // dropped if the box is destroyed first.
        QTimer::singleShot(0, box, [box, check, exempt, pending] {
            *pending = false;
            QWidget* win = box->window();
            // A hidden window (a screen being closed) is not checked.
            if (!win->isVisible()) return;
            // A box stands over the window (a save that checked the date itself is telling it): the
            // date is being answered already.
            if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != win) return;
            // The window's focus still on the box: it came back, or the whole window lost the focus.
            QWidget* now = win->focusWidget();
            if (now == box) return;
            // Exempt widgets are held by QPointer, so a deleted one reads as null and is skipped.
            for (const auto& w : exempt)
                if (w && w == now) return;
            check();
        });
    });
}

DateBox::DateBox(QWidget* parent) : QLineEdit(parent) {
    // Ten characters is the full length of "yyyy-MM-dd".
    setMaxLength(10);
    QFont f = font();
    f.setPointSize(10);
    f.setBold(true);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::Text, QColor(0, 0, 255));
    setPalette(pal);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(this, &QLineEdit::textChanged, this, [this](const QString& t) {
        // Only text that parses as a full date is kept, so a half-typed short form never replaces
        // the last good date that checkTyped restores.
        if (parseDate(t).isValid()) m_lastDate = t;
    });
    CheckDateOnLeave(this, [this] { return checkTyped(); });
}

QDate DateBox::date() const { return parseDate(text()); }

bool DateBox::checkTyped() {
    QString t = text();
    // Text left as it was passes at once with no message. This includes a box that never held a
    // date and is still empty, since both texts are then empty.
    if (t == m_lastDate) return true;
    if (CheckDate(t)) {  // the short forms become a full date
        setText(t);
        return true;
    }
    // CheckDate has shown the accepted forms; the box keeps the date it held and the focus.
    setText(m_lastDate);
    setFocus();
    selectAll();
    return false;
}

// Unlike checkTyped this shows nothing: text that ParseTypedDate cannot read is left as typed and
// the answer is false.
bool DateBox::completeShortForm() {
    if (date().isValid()) return true;
    const std::optional<QDate> d = ParseTypedDate(text());
    if (!d) return false;
    setText(d->toString(kDateFormat));
    return true;
}

QSize DateBox::sizeHint() const {
    const QFontMetrics fm(font());
    const QSize base = QLineEdit::sizeHint();
    // Wide enough for "0000-00-00" in the box's font plus 14 px for the frame; the height is the
    // line edit's own.
    return QSize(fm.horizontalAdvance(QStringLiteral("0000-00-00")) + 14, base.height());
}

void DateBox::keyPressEvent(QKeyEvent* e) {
    // Only Enter with no modifier counts, keypad Enter included because its keypad flag is masked
    // out; Shift+Enter and the like go to QLineEdit.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        e->accept();
        // On a refusal checkTyped has already restored the box and put the focus back, so nothing
        // moves on.
        if (checkTyped()) EnterToTab(Qt::Key_Return, this);
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void InitDateCell(DateBox& box, bool bFirstOfMonth) {
    // Today comes from the program's clock(); on 2025-07-19 with bFirstOfMonth, for example, the
    // box shows "2025-07-01".
    QDate d = clock().today();
    if (bFirstOfMonth) d = QDate(d.year(), d.month(), 1);
    box.setText(d.toString(kDateFormat));
}

// ---------------------------------------------------------------------------------------------
// step control

DateStepper::DateStepper(QWidget* parent) : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this)) {
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    for (QToolButton* b : {m_up, m_down}) {
        b->setArrowType(b == m_up ? Qt::UpArrow : Qt::DownArrow);
        b->setAutoRepeat(true);
        // The arrows take no focus, so clicking them does not run the date box's leave check;
        // auto-repeat steps again and again while one is held down.
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        b->setFixedWidth(16);
        b->setIconSize(QSize(7, 7));
        lay->addWidget(b);
    }
    m_up->setToolTip(QStringLiteral("하루 전"));
    m_down->setToolTip(QStringLiteral("하루 후"));
    connect(m_up, &QToolButton::clicked, this, &DateStepper::earlierClicked);
    connect(m_down, &QToolButton::clicked, this, &DateStepper::laterClicked);
}

QSize DateStepper::sizeHint() const { return QSize(17, 24); }

// ---------------------------------------------------------------------------------------------
// the bar

namespace {

QIcon calendarIcon() {
    // Draws the button's icon by hand: a white page with a red header, a 4-by-3 grid of day dots
    // and two rings at the top.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(90, 90, 90));
    p.setBrush(Qt::white);
    p.drawRect(1, 2, 13, 12);
    p.fillRect(2, 3, 12, 3, QColor(200, 50, 50));  // the page's red header
    p.setPen(QColor(60, 60, 60));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) p.drawPoint(3 + c * 3, 8 + r * 2);
    p.setPen(QColor(90, 90, 90));
    p.drawLine(4, 1, 4, 3);
    p.drawLine(11, 1, 11, 3);
    return QIcon(pm);
}

}  // namespace

DateRangeBar::DateRangeBar(QWidget* parent) : QWidget(parent) {
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(1);
    const QIcon calIcon = calendarIcon();
    // Box 0 is the start of the period and box 1 its end; each widget's object name ends in its
    // index, for example spDate0 and spDate1.
    for (int i = 0; i < 2; ++i) {
        auto* box = new DateBox(this);
        box->setObjectName(QStringLiteral("spDate%1").arg(i));
        auto* st = new DateStepper(this);
        st->setObjectName(QStringLiteral("udDateCng%1").arg(i));
        auto* cal = new QToolButton(this);
        cal->setObjectName(QStringLiteral("btnMonthView%1").arg(i));
        cal->setIcon(calIcon);
        cal->setToolTip(QStringLiteral("달력"));
        cal->setFocusPolicy(Qt::NoFocus);
        cal->setFixedWidth(24);
        cal->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        m_date[static_cast<size_t>(i)] = box;
        m_step[static_cast<size_t>(i)] = st;
        m_cal[static_cast<size_t>(i)] = cal;

        // The box is filled before textChanged is connected, so the first date shown causes no
        // chaining and no dateChanged.
        InitDateCell(*box, false);
        connect(box, &QLineEdit::textChanged, this, [this, i] {
            // The other box is set only when its text differs. Its own textChanged then tries to
            // copy back, finds equal text and stops there.
            ChainDates(*this, i);
            emit dateChanged(i);
        });
        connect(st, &DateStepper::laterClicked, this, [this, i] { stepLater(i); });
        connect(st, &DateStepper::earlierClicked, this, [this, i] { stepEarlier(i); });
        connect(cal, &QToolButton::clicked, this, [this, i] { openCalendar(i); });

        lay->addWidget(box);
        lay->addWidget(st);
        lay->addWidget(cal);
        if (i == 0) {
            // The chain toggle stands between the two groups, with 3 px on each side.
            lay->addSpacing(3);
            m_chain = new QToolButton(this);
            m_chain->setObjectName(QStringLiteral("chkChain"));
            m_chain->setText(QStringLiteral("-"));
            m_chain->setCheckable(true);
            m_chain->setToolTip(QStringLiteral("양쪽 날짜 동시에 변경"));
            m_chain->setFocusPolicy(Qt::NoFocus);
            m_chain->setFixedWidth(17);
            m_chain->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
            lay->addWidget(m_chain);
            lay->addSpacing(3);
        }
    }
    lay->addStretch(1);
    // Buttons as tall as the boxes, so the bar reads as one row.
    const int h = m_date[0]->sizeHint().height();
    for (int i = 0; i < 2; ++i) {
        m_step[static_cast<size_t>(i)]->setFixedHeight(h);
        m_cal[static_cast<size_t>(i)]->setFixedHeight(h);
    }
    m_chain->setFixedHeight(h);
}

void DateRangeBar::setOwnF5(bool on) {
    m_ownF5 = on;
    // Before the first show m_f5 is null; showEvent then creates the shortcut with m_ownF5 as its
    // enabled state.
    if (m_f5) m_f5->setEnabled(on);
}

void DateRangeBar::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (m_f5) return;
    // The screen is known only once the bar is placed: the widget inside an MDI child window,
    // else the bar's own window. A window-wide shortcut would span the whole main window and
    // collide with every other open screen's F5.
    QWidget* host = this;
    // The walk stops at a window, or at the widget whose parent is a QMdiSubWindow, so host is the
    // screen's top widget.
    while (host->parentWidget() && !host->isWindow() && !qobject_cast<QMdiSubWindow*>(host->parentWidget()))
        host = host->parentWidget();
    m_f5 = new QShortcut(QKeySequence(Qt::Key_F5), host);
    // This context makes F5 fire only while the focus is inside host.
    m_f5->setContext(Qt::WidgetWithChildrenShortcut);
    m_f5->setEnabled(m_ownF5);
    connect(m_f5, &QShortcut::activated, this, [this] {
        // The boxes are completed first, so a refresh never reads a short form or text that is no
        // date.
        if (completeDates()) emit refreshRequested();
    });
    // The shortcut belongs to host, not the bar, so it is deleted with the bar instead of staying
    // on host.
    connect(this, &QObject::destroyed, m_f5, &QObject::deleteLater);
}

QString DateRangeBar::text(int i) const { return spDate(i)->text(); }

void DateRangeBar::setText(int i, const QString& text) {
    // Setting the same text is skipped, which sends no textChanged; this is what ends the copying
    // between chained boxes.
    if (spDate(i)->text() != text) spDate(i)->setText(text);
}

QDate DateRangeBar::fromDate() const { return spDate(0)->date(); }
QDate DateRangeBar::toDate() const { return spDate(1)->date(); }

bool DateRangeBar::completeDates() {
    for (int i = 0; i < 2; ++i)
        if (!spDate(i)->checkTyped()) return false;
    return true;
}

bool DateRangeBar::isChained() const { return m_chain->isChecked(); }
void DateRangeBar::setChained(bool on) { m_chain->setChecked(on); }

void DateRangeBar::step(int i, int days) {
    // An index other than 0 or 1 is ignored.
    if (i < 0 || i > 1) return;
    // A short form still being typed steps from the date it means. Without a date there is
    // nothing to step from; the user types or picks a date first.
    if (!spDate(i)->completeShortForm()) return;
    const QDate d = spDate(i)->date();
    // "2025-12-31" stepped later, for example, becomes "2026-01-01". The setText already chains
    // through textChanged, so the call after it finds equal text and changes nothing.
    setText(i, d.addDays(days).toString(kDateFormat));
    ChainDates(*this, i);
}

void DateRangeBar::stepLater(int i) { step(i, 1); }
void DateRangeBar::stepEarlier(int i) { step(i, -1); }

void DateRangeBar::openCalendar(int i) {
    if (i < 0 || i > 1) return;
    DateBox* box = spDate(i);
    box->completeShortForm();  // the calendar opens on the date a short form means
    // PopupCalendar answers with the pick, or else the text it was given when that was a full
    // date.
    setText(i, PopupCalendar(box->text(), box));
    ChainDates(*this, i);
    // The calendar button takes no focus, so this puts the focus back in the box that was picked
    // for.
    box->setFocus(Qt::OtherFocusReason);
}

void ChainDates(DateRangeBar& bar, int index) {
    // When unchained, the boxes change on their own.
    if (!bar.isChained()) return;
    if (index != 0 && index != 1) {
        // A programmer's slip, not the cashier's business: a log line, and a stop in debug builds.
        qWarning("ChainDates: 코딩누락 (index %d is neither 0 nor 1)", index);
        // Q_ASSERT_X does nothing in release builds; the return is what keeps an index such as 2
        // from reaching setText with 1 - index = -1.
        Q_ASSERT_X(false, "ChainDates", "코딩누락: index neither 0 nor 1");
        return;
    }
    // Copy only a real difference, so the two boxes' change handlers do not call each other
    // back and forth.
    bar.setText(1 - index, bar.text(index));
}

}  // namespace pel
