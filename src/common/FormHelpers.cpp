/*
 * Small helpers shared by the forms: a wait-cursor guard, placing popups and forms relative to a
 * control or a screen, Enter and arrow keys that move focus like Tab, input-method hints, MDI
 * window placement and activation, and required-field and column-width checks. Placement is split
 * into pure arithmetic (PlacePopupPos, PlaceNearPos, CenteredTopLevelPos, KeepOnScreen) and
 * wrappers that measure real widgets in global coordinates and convert twips offsets with the
 * screen's DPI. Key handling rests on two event filters: one installed once on the application so
 * Enter clicks a focused push button, and one per form that turns Enter, Down and Up into Tab
 * moves.
 */
#include "common/FormHelpers.h"

#include <cmath>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextEdit>
#include <QTimer>

#include "common/AppState.h"
#include "common/Messages.h"
#include "db/TableDefs.h"
#include "platform/ModalRunner.h"
#include "platform/TextLimit.h"

namespace pel {

// Qt keeps override cursors on a stack, so nested BusyCursor guards restore properly as long as
// each pair balances.
BusyCursor::BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
BusyCursor::~BusyCursor() { QApplication::restoreOverrideCursor(); }

// ---------------------------------------------------------------------------------------------
// arithmetic

std::optional<QPoint> PlacePopupPos(const QRect& ctl, const QSize& popup, int mode) {
    // Every mode puts the popup just below the control; the mode picks the horizontal alignment: 0
    // left, 1 right, 2 centred. With the control at x=100 and 80 wide, a popup 120 wide in mode 2
    // gets x = 100 - 20 = 80.
    const int top = ctl.y() + ctl.height();
    switch (mode) {
    case 0: return QPoint(ctl.x(), top);
    case 1: return QPoint(ctl.x() + ctl.width() - popup.width(), top);
    case 2: return QPoint(ctl.x() - (popup.width() - ctl.width()) / 2, top);
    default: return std::nullopt;
    }
}

// hAlign works as in PlacePopupPos. vAlign is 3 below, 4 above, 5 centred, 6 top-aligned. An
// unknown code leaves that coordinate at 0, and dx and dy are added afterwards, in pixels.
QPoint PlaceNearPos(const QRect& ctl, const QSize& popup, int hAlign, int vAlign, int dx, int dy) {
    int x = 0;
    switch (hAlign) {
    case 0: x = ctl.x(); break;
    case 1: x = ctl.x() + ctl.width() - popup.width(); break;
    case 2: x = ctl.x() - (popup.width() - ctl.width()) / 2; break;
    default: break;
    }
    int y = 0;
    switch (vAlign) {
    case 3: y = ctl.y() + ctl.height(); break;
    case 4: y = ctl.y() - popup.height(); break;
    case 5: y = ctl.y() - (popup.height() - ctl.height()) / 2; break;
    case 6: y = ctl.y(); break;
    default: break;
    }
    return QPoint(x + dx, y + dy);
}

QPoint CenteredTopLevelPos(const QSize& frm, const QRect& screen, int lift) {
    // lift is subtracted inside the halving, so the window sits lift/2 above the true centre.
    return QPoint(screen.x() + (screen.width() - frm.width()) / 2,
                  screen.y() + (screen.height() - frm.height() - lift) / 2);
}

QPoint KeepOnScreen(const QPoint& pos, const QSize& size, const QRect& avail) {
    if (!avail.isValid()) return pos;
    // Right and bottom are clamped first, then left and top, so a window larger than avail ends at
    // avail's top-left corner.
    int x = std::min(pos.x(), avail.x() + avail.width() - size.width());
    int y = std::min(pos.y(), avail.y() + avail.height() - size.height());
    x = std::max(x, avail.x());
    y = std::max(y, avail.y());
    return QPoint(x, y);
}

namespace {

const QScreen* screenOr(const QScreen* s) { return s ? s : QGuiApplication::primaryScreen(); }

// 1440 twips make an inch: 1500 twips at 96 dpi give 100 pixels.
int twipsToPx(int twips, double dpi) { return static_cast<int>(std::lround(twips * dpi / 1440.0)); }

}  // namespace

int TwipsToPixelsX(int twips, const QScreen* screen) {
    const QScreen* s = screenOr(screen);
    // Falls back to 96 dpi when there is not even a primary screen.
    return twipsToPx(twips, s ? s->logicalDotsPerInchX() : 96.0);
}

int TwipsToPixelsY(int twips, const QScreen* screen) {
    const QScreen* s = screenOr(screen);
    return twipsToPx(twips, s ? s->logicalDotsPerInchY() : 96.0);
}

// ---------------------------------------------------------------------------------------------
// placing real windows

namespace {

QRect anchorOf(const QWidget* ctl) { return QRect(ctl->mapToGlobal(QPoint(0, 0)), ctl->size()); }

// Windows are measured with their frame, so the title bar counts toward staying on screen.
QSize outerSize(const QWidget* frm) { return frm->isWindow() ? frm->frameGeometry().size() : frm->size(); }

const QScreen* screenFor(const QWidget* w, const QPoint& at) {
    // The screen under the anchor point wins, then the widget's own screen, then the primary one.
    if (const QScreen* s = QGuiApplication::screenAt(at)) return s;
    if (w && w->screen()) return w->screen();
    return QGuiApplication::primaryScreen();
}

// Moves frm (a window, or a child given in screen coordinates) to pos, kept on the screen.
void moveOnScreen(QWidget* frm, QPoint pos, const QScreen* screen) {
    if (screen) pos = KeepOnScreen(pos, outerSize(frm), screen->availableGeometry());
    // KeepOnScreen works in global coordinates, but a child widget's move() takes parent
    // coordinates, hence the mapping after clamping.
    if (!frm->isWindow() && frm->parentWidget()) pos = frm->parentWidget()->mapFromGlobal(pos);
    frm->move(pos);
}

}  // namespace

void PlacePopup(QWidget* frm, const QWidget* ctl, int mode) {
    if (!frm || !ctl) return;
    const QRect a = anchorOf(ctl);
    const auto pos = PlacePopupPos(a, outerSize(frm), mode);
    // For an unknown mode, frm is left where it is.
    if (!pos) return;
    moveOnScreen(frm, *pos, screenFor(ctl, a.topLeft()));
}

void PlaceFormNearControl(QWidget* frm, const QWidget* ctl, int hAlign, int vAlign, int dx, int dy) {
    if (!frm || !ctl) return;
    const QRect a = anchorOf(ctl);
    const QScreen* s = screenFor(ctl, a.topLeft());
    // dx and dy arrive in twips and become pixels on the anchor's screen.
    const QPoint pos = PlaceNearPos(a, outerSize(frm), hAlign, vAlign, TwipsToPixelsX(dx, s), TwipsToPixelsY(dy, s));
    moveOnScreen(frm, pos, s);
}

void MoveFormToControl(QWidget* frm, const QWidget* ctl) {
    if (!frm || !ctl) return;
    const QRect a = anchorOf(ctl);
    const QScreen* s = screenFor(ctl, a.topLeft());
    // Offset by 100 twips right and down from the control's top-left corner.
    moveOnScreen(frm, a.topLeft() + QPoint(TwipsToPixelsX(100, s), TwipsToPixelsY(100, s)), s);
}

void MoveFormFixed(QWidget* frm, const QWidget* ctl) {
    if (!frm) return;
    const QScreen* s = ctl ? screenFor(ctl, ctl->mapToGlobal(QPoint(0, 0))) : screenOr(frm->screen());
    const QPoint origin = s ? s->geometry().topLeft() : QPoint();
    // A fixed spot 5000 by 3000 twips from the top-left of the control's screen, or of frm's own
    // screen when there is no control.
    moveOnScreen(frm, origin + QPoint(TwipsToPixelsX(5000, s), TwipsToPixelsY(3000, s)), s);
}

namespace {

QMdiSubWindow* subWindowOf(QWidget* w) {
    // Accepts either the sub-window itself or its content widget, whose parent is the sub-window.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) return sub;
    return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
}

QIcon mainWindowIcon() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && !w->windowIcon().isNull()) return w->windowIcon();
    return QApplication::windowIcon();
}

}  // namespace

void UseFixedFrame(QWidget* w) { pel::useFixedFrame(w); }

void CenterForm(QWidget* frm, bool bSetIcon) {
    if (!frm) return;
    // Each centred form also makes sure the application-wide Enter filter is in place.
    InstallEnterPressesButtons();
    const int own = frm->property(kStartUpPositionProperty).toInt();
    // A form is moved only when its start-up property equals Manual; otherwise it only gets the
    // icon.
    if (own == static_cast<int>(StartUpPosition::Manual)) {
        if (QMdiSubWindow* sub = subWindowOf(frm); sub && sub->mdiArea()) {
            const int areaW = sub->mdiArea()->viewport()->width();
            // MDI children are centred horizontally in the viewport and pinned to its top.
            sub->move((areaW - sub->width()) / 2, 0);
        } else if (frm->isWindow()) {
            const QScreen* s = screenOr(frm->screen());
            if (s) {
                // Top-level windows are centred on the screen, raised by the 500-twip lift, then
                // kept inside the available area.
                const QPoint pos = CenteredTopLevelPos(outerSize(frm), s->geometry(), TwipsToPixelsY(500, s));
                frm->move(KeepOnScreen(pos, outerSize(frm), s->availableGeometry()));
            }
        }
    }
    if (bSetIcon) {
        const QIcon icon = mainWindowIcon();
        if (!icon.isNull()) frm->setWindowIcon(icon);
    }
}

// ---------------------------------------------------------------------------------------------
// focus and keys

namespace {

// A masked box's text keeps the mask's separators ("--" for an empty date box).
bool hasTypedCharacter(const QString& text) {
    for (QChar c : text)
        if (c.isLetterOrNumber()) return true;
    return false;
}

}  // namespace

void SelectAllText(QWidget* w) {
    if (!w) return;
    QPointer<QWidget> guard(w);
    // Deferred to the next event-loop turn so the selection lands after the focus change. The
    // widget is the timer's context, and the guard is checked again before use.
    QTimer::singleShot(0, w, [guard] {
        QWidget* c = guard.data();
        if (!c) return;
        if (auto* le = qobject_cast<QLineEdit*>(c)) {
            // A masked box with nothing typed gets only the caret at its start.
            if (!le->inputMask().isEmpty() && !hasTypedCharacter(le->text()))
                le->setCursorPosition(0);
            else
                le->selectAll();
        } else if (auto* sb = qobject_cast<QAbstractSpinBox*>(c)) {
            sb->selectAll();
        } else if (auto* te = qobject_cast<QTextEdit*>(c)) {
            te->selectAll();
        } else if (auto* pe = qobject_cast<QPlainTextEdit*>(c)) {
            pe->selectAll();
        } else if (auto* cb = qobject_cast<QComboBox*>(c); cb && cb->lineEdit()) {
            cb->lineEdit()->selectAll();
        }
    });
}

// Acts on whichever widget has focus at the time of the call.
void SelectAllText() { SelectAllText(QApplication::focusWidget()); }

namespace {
bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// A push button (not a check box or a radio button, whose Enter moves on as in a box).
QAbstractButton* pressableButton(QWidget* w) {
    auto* b = qobject_cast<QAbstractButton*>(w);
    // Checkable buttons, buttons flagged to move on, and hidden or disabled buttons never count.
    if (!b || b->isCheckable() || b->property(kEnterMovesOnProperty).toBool()) return nullptr;
    return b->isEnabled() && b->isVisible() ? b : nullptr;
}

class EnterPressesButtons : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* ke = static_cast<QKeyEvent*>(event);
        // Only a bare Enter is handled. The keypad flag is ignored so keypad Enter counts; any
        // other modifier lets the key through.
        if (!isEnter(ke->key()) || (ke->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        auto* b = qobject_cast<QAbstractButton*>(watched);
        if (!b || !b->hasFocus() || b->isCheckable()) return false;
        // A button flagged with kEnterMovesOnProperty moves focus on instead of being clicked.
        if (b->property(kEnterMovesOnProperty).toBool()) {
            EnterToTab(ke->key(), b);
            return true;
        }
        if (!pressableButton(b)) return false;
        b->click();
        return true;
    }
};
}  // namespace

void InstallEnterPressesButtons() {
    // The filter is parented to qApp and installed once. The QPointer lets a later call install it
    // again if it was deleted, and before a QApplication exists the call does nothing.
    static QPointer<EnterPressesButtons> installed;
    if (installed || !qApp) return;
    installed = new EnterPressesButtons(qApp);
    qApp->installEventFilter(installed);
}

bool EnterToTab(int key, QWidget* from) {
    if (!from) from = QApplication::focusWidget();
    if (!from) return false;
    if (isEnter(key)) {
        // Enter on a push button clicks it rather than moving on.
        if (QAbstractButton* b = pressableButton(from)) {
            b->click();
            return true;
        }
    }
    bool forward = true;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    // Down moves forward like Enter, Up moves back as Shift+Tab, and any other key is left
    // unhandled.
    case Qt::Key_Down: forward = true; break;
    case Qt::Key_Up: forward = false; break;
    default: return false;
    }
    // The same event a Tab key press makes, so the focus follows the form's tab order.
    QKeyEvent tab(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                  forward ? Qt::NoModifier : Qt::ShiftModifier);
    QApplication::sendEvent(from, &tab);
    // True only when focus actually left from; false also covers a tab order with nowhere else to
    // go.
    QWidget* now = from->window()->focusWidget();
    return now && now != from;
}

bool EnterToTabFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w) return false;
    const auto* ke = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = ke->modifiers() & ~Qt::KeypadModifier;
    // Any modifier other than the keypad flag leaves the key to the widget.
    if (mods != Qt::NoModifier) return false;
    switch (ke->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
    case Qt::Key_Up:
        EnterToTab(ke->key(), w);
        return true;  // swallowed: a dialog's default button never sees this Enter
    default:
        return false;
    }
}

namespace {

bool takesArrowKeys(QLineEdit* le) {
    // The editors inside spin boxes, combos and grids keep their own Up/Down and Enter.
    for (QWidget* p = le->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QComboBox*>(p) ||
            qobject_cast<QAbstractItemView*>(p))
            return false;
        if (p->isWindow()) break;
    }
    return true;
}

EnterToTabFilter* filterOf(QWidget* form) {
    // Reuses the form's direct-child filter so that repeated installs share one instance. A new
    // filter is parented to the form and dies with it.
    auto* f = form->findChild<EnterToTabFilter*>(QString(), Qt::FindDirectChildrenOnly);
    return f ? f : new EnterToTabFilter(form);
}

}  // namespace

EnterToTabFilter* InstallEnterToTab(QWidget* form) {
    if (!form) return nullptr;
    InstallEnterPressesButtons();
    EnterToTabFilter* f = filterOf(form);
    // Only the line edits that exist now are covered; editors added later need the two-argument
    // overload.
    for (QLineEdit* le : form->findChildren<QLineEdit*>())
        if (takesArrowKeys(le)) le->installEventFilter(f);
    return f;
}

void InstallEnterToTab(QWidget* form, QWidget* box) {
    if (!form || !box) return;
    // Covers a single box, such as one created after InstallEnterToTab or one that is not a line
    // edit.
    box->installEventFilter(filterOf(form));
}

QShortcut* AddKey(QWidget* owner, const QKeySequence& key, std::function<void()> action) {
    auto* s = new QShortcut(key, owner);
    // The shortcut fires while owner or any of its children has focus. owner is the connection's
    // context, so the action goes away with it.
    s->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(s, &QShortcut::activated, owner, std::move(action));
    return s;
}

namespace {

class LeaveWatch : public QObject {
public:
    // Parented to the watched box, so the watcher is deleted together with the box.
    LeaveWatch(QWidget* box, std::function<void()> fn) : QObject(box), m_fn(std::move(fn)) {
        box->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Runs fn on every focus loss and never consumes the event.
        if (event->type() == QEvent::FocusOut && watched == parent()) m_fn();
        return false;
    }

private:
    std::function<void()> m_fn;
};

}  // namespace

void OnLeave(QWidget* box, std::function<void()> fn) {
    // Each call adds another watcher, so calling twice for one box runs both functions.
    if (box && fn) new LeaveWatch(box, std::move(fn));
}

int ColumnTextWidth(const QString& table, const QString& column) {
    using namespace schema;
    auto widthIn = [&](const Table& t) -> std::optional<int> {
        // Returns nullopt for a different table so the search goes on. In the matching table, a
        // missing or non-text column gives 0 and ends the search.
        if (t.name.compare(table, Qt::CaseInsensitive) != 0) return std::nullopt;
        for (const Column& c : t.columns)
            if (c.name.compare(column, Qt::CaseInsensitive) == 0) return c.kind == Kind::Text ? c.size : 0;
        return 0;
    };
    // The delivered table lists are searched before the single tables, and the first table with a
    // matching name decides. The result is 0 when no table matches.
    for (const auto* list : {&deliveredBasicTables(), &deliveredCreditTables(), &deliveredPostTables(),
                             &deliveredMemoTables()})
        for (const Table& t : *list)
            if (auto w = widthIn(t)) return *w;
    for (const Table* t : {&cardTotalTable(), &servManTable(), &maneageTable(), &traderTable(), &buyTable(),
                           &payTable(), &formAuthorityTable(), &optionsTable(), &editStockTable(), &tableInfoTable(),
                           &tableNameTable(), &reservationTable()})
        if (auto w = widthIn(*t)) return *w;
    return 0;
}

void LimitToColumn(QLineEdit* box, const QString& table, const QString& column) {
    if (!box) return;
    const int width = ColumnTextWidth(table, column);
    LimitChars(box, width);
}

namespace {

QString controlText(const QWidget* ctl) {
    if (auto* le = qobject_cast<const QLineEdit*>(ctl)) return le->text();
    if (auto* cb = qobject_cast<const QComboBox*>(ctl)) return cb->currentText();
    if (auto* sb = qobject_cast<const QAbstractSpinBox*>(ctl)) return sb->text();
    if (auto* te = qobject_cast<const QTextEdit*>(ctl)) return te->toPlainText();
    if (auto* pe = qobject_cast<const QPlainTextEdit*>(ctl)) return pe->toPlainText();
    if (auto* lb = qobject_cast<const QLabel*>(ctl)) return lb->text();
    return ctl->property("text").toString();
}

}  // namespace

bool CheckRequired(QWidget* ctl, const QString& caption, bool bZeroIsEmpty) {
    if (!ctl) return false;
    const QString t = controlText(ctl);
    // With bZeroIsEmpty, the exact text "0" also counts as missing; other spellings of zero do
    // not.
    const bool missing = t.isEmpty() || (bZeroIsEmpty && t == QStringLiteral("0"));
    if (!missing) return false;
    MsgInfo(caption.isEmpty() ? QStringLiteral("필수 입력사항을 입력하지 않았습니다.")
                              : QStringLiteral("[") + caption + QStringLiteral("]") +
                                    QStringLiteral("은(는) 필수 입력 사항입니다."),
            QStringLiteral("필수입력"));
    // Focus goes back to the field only if it can take it. true means the field was missing and
    // the message was shown; a null ctl gives false.
    if (ctl->isEnabled() && ctl->isVisible()) ctl->setFocus(Qt::OtherFocusReason);
    return true;
}

void SetHangulIME(QWidget* w, bool bHangul) {
    if (!w) return;
    // Password and other non-normal echo boxes are left alone.
    if (auto* le = qobject_cast<QLineEdit*>(w); le && le->echoMode() != QLineEdit::Normal) return;
    Qt::InputMethodHints h = w->inputMethodHints();
    // Both Latin hints are cleared first, so Hangul mode ends with neither and Latin mode with
    // only PreferLatin.
    h &= ~(Qt::ImhLatinOnly | Qt::ImhPreferLatin);
    if (!bHangul) h |= Qt::ImhPreferLatin;
    w->setInputMethodHints(h);
    // The input method is told about the change only for the focused widget.
    if (w->hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImHints);
}

void SetHangulIME(bool bHangul) { SetHangulIME(QApplication::focusWidget(), bHangul); }

// ---------------------------------------------------------------------------------------------
// windows

void KeepInWorkArea(QWidget* w) {
    if (!w) return;
    QMdiSubWindow* sub = subWindowOf(w);
    // Maximised or minimised sub-windows, and widgets outside an MDI area, are left alone.
    if (!sub || !sub->mdiArea() || (sub->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))) return;
    // The whole area: a window that runs past it brings up scroll bars, which go once it fits.
    const QSize area = sub->mdiArea()->contentsRect().size();
    // Shrunk to the area but never below the minimum size, so a minimum larger than the area still
    // overflows.
    const QSize size = sub->size().boundedTo(area).expandedTo(sub->minimumSize());
    if (size != sub->size()) sub->resize(size);
    // Then moved back inside, in the area's own coordinates, whose origin is 0,0.
    const QPoint pos = KeepOnScreen(sub->pos(), sub->size(), QRect(QPoint(0, 0), area));
    if (pos != sub->pos()) sub->move(pos);
}

void PlaceChildWindow(QWidget* w, const QRect& normal, Qt::WindowState state) {
    if (!w) return;
    QMdiSubWindow* sub = subWindowOf(w);
    QWidget* frame = sub ? static_cast<QWidget*>(sub) : w;
    // The work area may open it maximised (its last active window was): a place set then is only
    // the maximised frame's size, and maximising again does nothing. Normal first.
    if (frame->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)) frame->showNormal();
    // normal is applied to the sub-window frame when there is one, so it is the frame's geometry
    // within the area.
    frame->setGeometry(normal);
    KeepInWorkArea(frame);
    if (state == Qt::WindowMaximized) frame->showMaximized();
    else if (state == Qt::WindowMinimized) frame->showMinimized();
}

void ShowAndFocus(QWidget* frm) {
    if (!frm) return;
    if (QMdiSubWindow* sub = subWindowOf(frm); sub && sub != frm) {
        frm->show();
        // The content widget is shown as well as its frame. A minimised frame is restored, then
        // made the area's active sub-window.
        if (sub->isMinimized()) sub->showNormal(); else sub->show();
        if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
    } else {
        QWidget* win = frm->window();
        // A top-level window is restored or shown, then raised and activated.
        if (win->isMinimized()) win->showNormal(); else win->show();
        win->raise();
        win->activateWindow();
    }
    // Focus goes to frm itself last, after its window has been activated.
    frm->setFocus(Qt::OtherFocusReason);
}

namespace {

bool isFormWindow(const QWidget* w) {
    const Qt::WindowType t = w->windowType();
    // Only plain windows and dialogs count; popups, tool windows and the like are skipped.
    return t == Qt::Window || t == Qt::Dialog;
}

// Loaded windows: top-level windows and the windows inside MDI areas (the MDI child itself).
QList<QWidget*> loadedForms() {
    QList<QWidget*> out;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!isFormWindow(top)) continue;
        out.append(top);
        for (QMdiArea* area : top->findChildren<QMdiArea*>())
            for (QMdiSubWindow* sub : area->subWindowList())
                if (sub->widget()) out.append(sub->widget());
    }
    return out;
}

}  // namespace

bool ActivateIfLoaded(const QString& formName) {
    const QList<QWidget*> forms = loadedForms();
    // Searched backwards, so the last listed window wins when several share the name. The match
    // here is case-sensitive.
    for (auto it = forms.crbegin(); it != forms.crend(); ++it) {
        QWidget* w = *it;
        if (w->objectName() != formName) continue;
        ShowAndFocus(w);
        return true;
    }
    return false;
}

void UnloadFormsExcept(const QString& formName) {
    // Forms are collected first and closed afterwards through QPointers, since closing one may
    // delete widgets that are still on the list.
    QList<QPointer<QWidget>> doomed;
    for (QWidget* w : loadedForms()) {
        // Windows without a name are Qt's own helpers, never forms.
        if (w->objectName().isEmpty()) continue;
        if (w->objectName().compare(formName, Qt::CaseInsensitive) == 0) continue;
        doomed.append(w);
    }
    for (const QPointer<QWidget>& w : doomed) {
        if (!w) continue;
        // MDI content is closed through its sub-window so that the frame closes too.
        if (QMdiSubWindow* sub = subWindowOf(w); sub && sub != w.data())
            sub->close();
        else
            w->close();
    }
}

void MakeFigureOnly(QLineEdit* box) {
    // Read-only and unfocusable, so the box only shows its figure.
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
}

int LineEditTextRoom(const QLineEdit* box) {
    QStyleOptionFrame opt;
    opt.initFrom(box);
    opt.rect = box->rect();
    opt.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box) : 0;
    const QRect r = box->style()->subElementRect(QStyle::SE_LineEditContents, &opt, box);
    const QMargins m = box->textMargins();
    // The room left for text is the style's contents rectangle minus the text margins and a
    // further 4 pixels.
    return r.width() - m.left() - m.right() - 4;
}

void StyleCaptionPanel(QWidget* panel) {
    if (!panel) return;
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, QColor(234, 233, 233));
    pal.setColor(QPalette::WindowText, QColor(87, 159, 174));
    panel->setPalette(pal);
    QFont f = panel->font();
    f.setBold(true);
    f.setPointSize(16);
    panel->setFont(f);
    // Frame style and centring apply only to a QFrame or a QLabel. A QLabel is a QFrame, so a
    // label gets both.
    if (auto* fr = qobject_cast<QFrame*>(panel)) fr->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    if (auto* lb = qobject_cast<QLabel*>(panel)) lb->setAlignment(Qt::AlignCenter);
}

// Read from the shared application state on each call.
QString GetStoreName() { return appState().gStoreName; }

}  // namespace pel
