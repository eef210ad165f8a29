#pragma once
// The sibling programs (cash book, scheduler), the support web links and the help window.
#include <QDialog>
#include <QString>

class QPlainTextEdit;

namespace pel {

// Support settings, under "식당관리" / "환경설정" (an installer sets them; the defaults are placeholders).
QString SupportHostName();     // the support web site's host name ("지원홈페이지")
QString RemoteSupportUrl();    // the remote-support service's start page ("원격지원주소")
QString SupportPhoneNumber();  // the support telephone number ("지원전화번호")

// A sibling program: its program file and where it records its own folder.
struct SiblingProgram {
    QString programFile;   // "Fundlog", "VEDuvuduvi"
    QString settingsApp;   // "Fundlog", "Vostrel스케줄"
    QString notFoundText;  // shown when it cannot be found
};
const SiblingProgram& FundlogProgram();
const SiblingProgram& ScheduleProgram();

// The program path of a sibling by the lookup rules (own folder, then its recorded AppPath, which is
// rewritten with our folder when it is gone), or "" after the not-found message has been shown.
QString FindSiblingProgram(const SiblingProgram& sib);

// Starts the cash book on dataFolder, after the one-time migration of oldFileName (may be "").
void ShowFundlog(QString dataFolder, const QString& oldFileName);
// Starts the scheduler on dataFolder.
void ShowSchedule(QString dataFolder);
void GoHomePage();
void GoRemoteSupport();

// Help window: an empty text box and "닫기(&X)"; shown without being modal.
class HelpWindow : public QDialog {
public:
    static constexpr auto kFormName = "frm메모장";

    explicit HelpWindow(QWidget* parent = nullptr);
    QPlainTextEdit* txt_Memo;
};

// Shows the help window (one at a time), modeless.
void ShowHelpWindow(QWidget* parent = nullptr);

}  // namespace pel
