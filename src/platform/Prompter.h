#pragma once
// The one way the program shows a message box, asks a question or shows the floating message.
// The program installs the Qt prompter; tests install a scripted one that records every box.
#include <memory>

#include <QColor>
#include <QString>

class QMessageBox;
class QWidget;

namespace pel {

enum class MsgIcon { None, Information, Warning, Critical, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No };

struct MsgRequest {
    QString caption;
    QString text;            // line breaks as the caller wrote them ("\r" is kept; the Qt prompter shows it as a break)
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    MsgAnswer defaultAnswer = MsgAnswer::Ok;
    // The window the box opens over; none: the window the user works in.
    QWidget* owner = nullptr;
    // The text can be selected with the mouse and copied (a command the user is to run elsewhere).
    bool selectableText = false;
};

struct FloatRequest {
    QString text;
    int delayMs = 500;
    bool modal = true;
    QColor back;
};

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual MsgAnswer ask(const MsgRequest& req) = 0;
    virtual void floatMsg(const FloatRequest& req) = 0;
};

// The prompter in force (the Qt one unless a test installed another).
Prompter& prompter();
// Installs p (nullptr restores the Qt prompter). The caller keeps ownership.
void setPrompter(Prompter* p);

// The Qt prompter's box for req, owned by owner, ready to exec(): Korean buttons, the default and
// Esc answers, wide enough for its whole caption in the title bar, its text selectable when asked.
std::unique_ptr<QMessageBox> BuildMessageBox(const MsgRequest& req, QWidget* owner);

// Qt presentation: line breaks normalised ("\r\n" and lone "\r" become "\n").
QString toDisplayText(const QString& text);

}  // namespace pel
