/*
 * Builds each message box as one request to the prompter; the boxes differ only in caption, icon,
 * buttons and default answer. The prompter's answer is mapped back to vbYes/vbNo or a bool. The
 * caption falls back to the program title from appState when the given title is empty.
 */
#include "common/Messages.h"

#include "common/AppState.h"
#include "platform/Prompter.h"

namespace pel {

namespace {
QString captionFor(const QString& title) { return title.isEmpty() ? appState().gAppTitle : title; }
}  // namespace

void MsgInfo(const QString& prompt, const QString& title, QWidget* owner) {
    prompter().ask({captionFor(title), prompt, MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, owner});
}

void MsgWarn(const QString& prompt, const QString& title) {
    prompter().ask({captionFor(title), prompt, MsgIcon::Warning, MsgButtons::Ok, MsgAnswer::Ok});
}

void MsgPlain(const QString& prompt) {
    prompter().ask({appState().gAppTitle, prompt, MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok});
}

int MsgYesNo(const QString& prompt, const QString& title, bool bDefaultYes, QWidget* owner) {
    const MsgAnswer a = prompter().ask({captionFor(title), prompt, MsgIcon::Question, MsgButtons::YesNo,
                                        bDefaultYes ? MsgAnswer::Yes : MsgAnswer::No, owner});
    // Any answer other than Yes, including a box closed without a choice, becomes vbNo.
    return a == MsgAnswer::Yes ? vbYes : vbNo;
}

bool MsgOkCancel(const QString& prompt, const QString& title) {
    return prompter().ask({captionFor(title), prompt, MsgIcon::Question, MsgButtons::OkCancel, MsgAnswer::Ok}) ==
           MsgAnswer::Ok;
}

bool ShowErrorBox(const QString& text, const AppError& err) {
    const QString msg = text + QStringLiteral("\r\n") + QStringLiteral("오류번호 : ") + QString::number(err.number) +
                        QStringLiteral("\r\n") + QStringLiteral("오류내용 : ") + err.description;
    prompter().ask({QStringLiteral("오류"), msg, MsgIcon::Warning, MsgButtons::Ok, MsgAnswer::Ok});
    return false;
}

void ShowProcError(const AppError& err, const QString& tail) {
    const QString msg = QStringLiteral("Error ") + QString::number(err.number) + QStringLiteral(" (") +
                        err.description + tail;
    prompter().ask({appState().gAppTitle, msg, MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok});
}

// Example: kFloatCyan 0xFFFF00 gives red 0x00 from the low byte, green 0xFF from the middle byte
// and blue 0xFF from the high byte, a cyan.
QColor fromVbColor(unsigned int bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

void ShowFloatMsg(const QString& strMsg, int lDelay, int showMode, unsigned int bkColor) {
    // Only showMode 1 is modal; any other value gives a modeless message.
    prompter().floatMsg({strMsg, lDelay, showMode == 1, fromVbColor(bkColor)});
}

}  // namespace pel
