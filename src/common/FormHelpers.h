#pragma once
// Window helpers every screen shares: placing a popup next to the control that opened it,
// centring a screen, moving the focus with Enter and the arrow keys, selecting a box's text on
// focus, checking a required field, the Korean input-mode hint, showing and finding windows.
#include <functional>
#include <optional>

#include <QKeySequence>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QLineEdit;
class QScreen;
class QShortcut;
class QWidget;

namespace pel {

// The wait cursor for as long as the object lives (a long fill or a file write).
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// ---- placement arithmetic (any one unit: twips in the old layouts, pixels on screen) ----
// ctl is the control's anchor (its client origin on screen) and size; popup the window's size.

// Just below the control; mode 0 left edges aligned, 1 right edges aligned, 2 centred.
// Any other mode: no position (the window stays where it is).
std::optional<QPoint> PlacePopupPos(const QRect& ctl, const QSize& popup, int mode);
// hAlign 0 left, 1 right, 2 centred, other = 0; vAlign 3 below, 4 above, 5 centred on the
// control's height, 6 top edges aligned, other = 0. Then dx, dy are added.
QPoint PlaceNearPos(const QRect& ctl, const QSize& popup, int hAlign, int vAlign, int dx, int dy);
// A top-level window centred across the screen, lifted by lift (500 twips in the old layouts).
QPoint CenteredTopLevelPos(const QSize& frm, const QRect& screen, int lift);
// Moves a window of size size at pos so that it lies on avail as far as it can (its top-left
// corner always does).
QPoint KeepOnScreen(const QPoint& pos, const QSize& size, const QRect& avail);

// Twips <-> pixels for a screen (1440 twips per logical inch); nullptr = the primary screen.
int TwipsToPixelsX(int twips, const QScreen* screen = nullptr);
int TwipsToPixelsY(int twips, const QScreen* screen = nullptr);

// ---- placement of real windows (kept on the screen the control is on) ----

void PlacePopup(QWidget* frm, const QWidget* ctl, int mode);
void PlaceFormNearControl(QWidget* frm, const QWidget* ctl, int hAlign, int vAlign, int dx, int dy);
// Top-left at the control's client origin + 100 twips right and down.
void MoveFormToControl(QWidget* frm, const QWidget* ctl);
// The fixed position left 5000, top 3000 twips; ctl has no effect.
void MoveFormFixed(QWidget* frm, const QWidget* ctl = nullptr);

// How a window is placed when it first shows. A form with a position of its own sets the dynamic
// property kStartUpPositionProperty to one of these (unset = Manual).
enum class StartUpPosition { Manual = 0, CenterOwner = 1, CenterScreen = 2, WindowsDefault = 3 };
inline constexpr const char* kStartUpPositionProperty = "StartUpPosition";

// A window of fixed size has nothing to minimise or maximise: title and close box only.
void UseFixedFrame(QWidget* w);

// Unless frm has a start-up position of its own: a child window of the main window's MDI area at
// top 0, centred across the area; any other window centred on its screen, 500 twips above the
// middle. bSetIcon gives it the main window's icon.
void CenterForm(QWidget* frm, bool bSetIcon = true);

// ---- focus and keys ----

// Selects the whole text of the focused control (or of w). Done once the pending events have
// run, because the mouse press that gave the focus would clear the selection again.
void SelectAllText();
void SelectAllText(QWidget* w);

// Enter, Return and Down move the focus on as Tab does, Up back as Shift+Tab does; other keys do
// nothing. key is a Qt key (Qt::Key_Return, Qt::Key_Down ...); from defaults to the focused
// control. Enter on a push button presses it instead (the screens are worked from the keyboard).
// Returns true when the focus moved or the button was pressed. A caller handling keys itself
// consumes Enter afterwards, so that it never also presses a dialog's default button.
bool EnterToTab(int key, QWidget* from = nullptr);

// Enter on a focused, enabled push button presses it, in every window of the program (Qt presses
// a focused button only with the space bar, and in a dialog Enter goes to the default button).
// Installed once on the application; safe to call again. A button that must move the focus on
// instead sets the property kEnterMovesOnProperty to true.
void InstallEnterPressesButtons();
inline constexpr const char* kEnterMovesOnProperty = "pelEnterMovesOn";

// The same as an event filter: a form installs it once on itself and every line edit under it
// (masked boxes included; not combos or grids) moves the focus on those keys and swallows them.
class EnterToTabFilter : public QObject {
    Q_OBJECT
public:
    explicit EnterToTabFilter(QObject* parent = nullptr) : QObject(parent) {}
    bool eventFilter(QObject* watched, QEvent* event) override;
};
// Installs the filter on every line edit under form (now present) and returns it (owned by form).
EnterToTabFilter* InstallEnterToTab(QWidget* form);
// Installs it on one box.
void InstallEnterToTab(QWidget* form, QWidget* box);

// A key the window sees before its controls (the grid too): pressed while the focus is anywhere in
// owner, it runs action. The shortcut belongs to owner; a caller may keep it to switch it off.
QShortcut* AddKey(QWidget* owner, const QKeySequence& key, std::function<void()> action);

// fn runs each time the focus leaves box, whichever way it goes (Tab, Enter, a click elsewhere).
// A figure that others follow is worked out again here, not on the box's modified mark: a number
// box rewrites its own text while it is typed (the thousands separators), which clears that mark.
void OnLeave(QWidget* box, std::function<void()> fn);

// ---- text limits ----

// The width in characters of a text column as its table layout gives it (what the column's
// length check counts); 0 for a column without a limit or one that no layout names.
int ColumnTextWidth(const QString& table, const QString& column);
// box takes its column's width as its limit, in characters as the column counts them (typing stops
// there, a pasted text is cut there, never inside a character).
void LimitToColumn(QLineEdit* box, const QString& table, const QString& column);

// box shows a figure to read, not to type: read-only, so the figure stays dark where a disabled box
// draws it pale grey, and passed over by Tab and clicks.
void MakeFigureOnly(QLineEdit* box);

// The width box has for its text: inside its frame and text margins, less the 2 px a line edit
// keeps on each side.
int LineEditTextRoom(const QLineEdit* box);

// True (after telling the user) when ctl's text is empty, or "0" with bZeroIsEmpty; a text of
// blanks counts as filled. Box "[" + caption + "]은(는) 필수 입력 사항입니다." captioned "필수입력";
// the control gets the focus when enabled and visible.
bool CheckRequired(QWidget* ctl, const QString& caption, bool bZeroIsEmpty = false);

// Korean or alphanumeric typing for the focused control (or for w). Linux has no portable
// switch of the input method's mode, so this sets input-method hints; password boxes stay Latin.
void SetHangulIME(bool bHangul);
void SetHangulIME(QWidget* w, bool bHangul);

// ---- windows ----

// A child window's frame in the main window's work area, in its normal state, is moved (and made
// smaller when it is larger) so that it lies whole inside that area; a maximised or minimised one,
// and a window of its own, are left as they are.
void KeepInWorkArea(QWidget* w);
// w's child frame (or w itself) takes the normal place normal, a frame kept inside the work area,
// then the state: a frame is maximised or minimised the way its title-bar buttons do it, so its title bar,
// its frame and the menu bar's buttons agree.
void PlaceChildWindow(QWidget* w, const QRect& normal, Qt::WindowState state);

// Shows frm modeless, restored when minimised, in front, with the focus.
void ShowAndFocus(QWidget* frm);
// The loaded window (top-level or MDI child) whose object name is exactly formName: restored,
// shown and brought to the front; true. None: false, nothing else.
bool ActivateIfLoaded(const QString& formName);
// Closes every loaded window whose name differs from formName, ignoring letter case.
void UnloadFormsExcept(const QString& formName);
// The main window's heading panel: back RGB(234,233,233), text RGB(87,159,174), bold 16 pt.
void StyleCaptionPanel(QWidget* panel);
// The store name shown on the main window and printed on lists.
QString GetStoreName();

}  // namespace pel
