#pragma once
// The few boxes every screen talks through: information, warning, Yes/No question, the error box
// of an error handler, the plain "Error n (...) in procedure ..." box and the floating message.
#include <QColor>
#include <QString>

class QWidget;

namespace pel {

// An error being reported: the engine's or the program's number and description.
struct AppError {
    long long number = 0;
    QString description;
};

constexpr int vbYes = 6;
constexpr int vbNo = 7;

// Caption: title, or the program's title when title is exactly "" (a title of blanks is kept).
// owner: the window the box opens over (none: the window the user works in).
void MsgInfo(const QString& prompt, const QString& title = QString(), QWidget* owner = nullptr);
void MsgWarn(const QString& prompt, const QString& title = QString());
// OK only, no icon, the program's title as caption: the counter's and the day close's plain notices.
void MsgPlain(const QString& prompt);
// Answers vbYes or vbNo; no Cancel. Esc answers No.
int MsgYesNo(const QString& prompt, const QString& title, bool bDefaultYes, QWidget* owner = nullptr);
// The question icon with OK (the default) and Cancel; true for OK.
bool MsgOkCancel(const QString& prompt, const QString& title);

// Three lines: text, "오류번호 : " + number, "오류내용 : " + description; caption "오류",
// warning icon. Always returns false, so a failing operation can end with its result.
bool ShowErrorBox(const QString& text, const AppError& err);

// "Error " + number + " (" + description + tail, e.g. tail ") in procedure RecCount of Module mdlCommonQW";
// OK only, no icon, the program's title as caption.
void ShowProcError(const AppError& err, const QString& tail);

// VB colours are 0xBBGGRR.
QColor fromVbColor(unsigned int bgr);
inline constexpr unsigned int kFloatCyan = 0xFFFF00;

// Shows strMsg for lDelay ms; showMode 1 modal (returns after the delay), 0 modeless.
void ShowFloatMsg(const QString& strMsg, int lDelay = 500, int showMode = 1, unsigned int bkColor = kFloatCyan);

}  // namespace pel
