/*
 * Reads the support settings, with fixed defaults. Finds and starts the cash book and scheduler
 * sibling programs, opens the support web pages after a yes/no prompt, and shows one modeless help
 * window. FindSiblingProgram decides each program path. ShowFundlog and ShowSchedule then drop one
 * trailing separator from the data folder and pass it as the only argument through startSibling.
 * ShowFundlog first migrates the old cash-book file when one is named.
 */
#include "shell/Links.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "common/AppState.h"
#include "common/Messages.h"
#include "platform/AppPaths.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "shell/CashBookMigration.h"

namespace pel {

// Each getter reads the settings at every call, so a changed value is used without a restart.
QString SupportHostName() {
    return SettingsStore::get(kAppSettings, kSectionEnv, QStringLiteral("지원홈페이지"),
                              QStringLiteral("www.pelmora.example"));
}

QString RemoteSupportUrl() {
    return SettingsStore::get(kAppSettings, kSectionEnv, QStringLiteral("원격지원주소"),
                              QStringLiteral("http://www.pelmora.example/remote"));
}

QString SupportPhoneNumber() {
    return SettingsStore::get(kAppSettings, kSectionEnv, QStringLiteral("지원전화번호"),
                              QStringLiteral("02-000-0000"));
}

// Built once on first use; the returned reference stays valid for the rest of the program.
const SiblingProgram& FundlogProgram() {
    static const SiblingProgram p{QStringLiteral("Fundlog"), QStringLiteral("Fundlog"),
                                  QStringLiteral("현금출납장 실행파일을 찾을 수 없습니다.")};
    return p;
}

const SiblingProgram& ScheduleProgram() {
    static const SiblingProgram p{QStringLiteral("VEDuvuduvi"), QStringLiteral("Vostrel스케줄"),
                                  QStringLiteral("Vostrel스케줄 실행파일을 찾을 수 없습니다.")};
    return p;
}

QString FindSiblingProgram(const SiblingProgram& sib) {
    const QString own = AppPaths::programDir();
    const QString section = QStringLiteral("General");
    const QString key = QStringLiteral("AppPath");
    QString folder;
    // Our own folder wins when the program file lies there. Otherwise the folder the sibling
    // recorded under General/AppPath in its own settings is used.
    if (QFileInfo::exists(QDir(own).filePath(sib.programFile))) {
        folder = own;
    } else {
        folder = SettingsStore::get(sib.settingsApp, section, key);
        // Nothing recorded: the message is shown and "" is returned.
        if (folder.isEmpty()) {
            MsgInfo(sib.notFoundText);
            return {};
        }
        // A recorded path that is no longer a folder is replaced by ours. It is written only when
        // it differs, and the search goes on in our folder.
        if (!QFileInfo(folder).isDir()) {
            // The recorded folder is gone: record ours instead, so the sibling finds its data again.
            if (folder != own) SettingsStore::set(sib.settingsApp, section, key, own);
            folder = own;
        }
    }
    const QString path = QDir(folder).filePath(sib.programFile);
    // A recorded folder that exists must still hold the program file. The message then adds the
    // native path that was searched.
    if (!QFileInfo::exists(path)) {
        MsgInfo(sib.notFoundText + QStringLiteral("\r\n") + QDir::toNativeSeparators(path));
        return {};
    }
    return path;
}

namespace {
// One trailing separator goes; the root folder stays itself.
QString withoutTrailingSeparator(QString folder) {
    // size() > 1 keeps a lone "/" intact. Only one separator goes: "D:/pos//" becomes "D:/pos/".
    if (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    return folder;
}

// Starts the sibling; a program that the system cannot start (not executable, damaged) gets the
// standard error box instead of silence.
void startSibling(const QString& path, const QString& dataFolder, const char* procedure) {
    // The data folder is the only argument. When the start fails, ShowProcError gets the fixed
    // code 53 and the procedure name for its location text.
    if (processLauncher().startDetached(path, {dataFolder})) return;
    ShowProcError({53, QStringLiteral("프로그램을 실행할 수 없습니다: ") + QDir::toNativeSeparators(path)},
                  QStringLiteral(") in procedure %1 of Module modFundlogLink").arg(QLatin1String(procedure)));
}
}  // namespace

void ShowFundlog(QString dataFolder, const QString& oldFileName) {
    const QString path = FindSiblingProgram(FundlogProgram());
    if (path.isEmpty()) return;
    dataFolder = withoutTrailingSeparator(dataFolder);
    // An empty oldFileName skips the migration. Otherwise the program starts only when ConvFundlog
    // returns true.
    if (oldFileName.isEmpty() || ConvFundlog(dataFolder, oldFileName)) startSibling(path, dataFolder, "ShowFundlog");
}

void ShowSchedule(QString dataFolder) {
    const QString path = FindSiblingProgram(ScheduleProgram());
    if (path.isEmpty()) return;
    startSibling(path, withoutTrailingSeparator(dataFolder), "ShowSchedule");
}

void GoHomePage() {
    if (MsgYesNo(QStringLiteral("고객지원센터 홈페이지로 이동하시겠습니까?"), QString(), true) != vbYes) return;
    urlOpener().open(QUrl(QStringLiteral("http://") + SupportHostName()));
}

void GoRemoteSupport() {
    if (MsgYesNo(QStringLiteral("원격지원서비스를 실행하시겠습니까?"), QString(), true) != vbYes) return;
    urlOpener().open(QUrl(RemoteSupportUrl()));
}

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QString::fromUtf8(kFormName));
    setWindowTitle(QStringLiteral("Pelmora 도움말"));
    // The window deletes itself when closed. This resets the QPointer in ShowHelpWindow, so the
    // next call builds a new window.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* lay = new QVBoxLayout(this);
    txt_Memo = new QPlainTextEdit(this);
    txt_Memo->setObjectName(QStringLiteral("txt_Memo"));
    lay->addWidget(txt_Memo);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* close = new QPushButton(QStringLiteral("닫기(&X)"), this);
    close->setObjectName(QStringLiteral("cmd취소"));
    row->addWidget(close);
    lay->addLayout(row);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    resize(480, 360);
}

void ShowHelpWindow(QWidget* parent) {
    // Null until the first call and again after the window is deleted. While a window exists, the
    // parent passed on later calls is ignored.
    static QPointer<HelpWindow> s_win;
    if (!s_win) s_win = new HelpWindow(parent);
    s_win->show();
    s_win->raise();
    s_win->activateWindow();
}

}  // namespace pel
