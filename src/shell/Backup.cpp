#include "shell/Backup.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/AppState.h"
#include "common/FormHelpers.h"
#include "common/Messages.h"
#include "db/Dao.h"
#include "db/DbHandles.h"
#include "platform/AppPaths.h"
#include "platform/ModalRunner.h"
#include "platform/Services.h"
#include "shell/BackupTool.h"
#include "shell/MainWindow.h"
#include "shell/Shutdown.h"

namespace pel {

namespace {

// Set when the databases could not be opened again after a failed start: the program must end,
// and the exit prompt has nothing left to offer.
bool g_mustEnd = false;

QString lineBreak() { return QStringLiteral("\r\n"); }

bool reopenDatabases() {
    return OpenDatabases(appState().gDBBasicFile, appState().gDBCreditFile).ok();
}

// Starts the tool with args. The databases are closed first; when the start fails they are opened
// again (reopen) and the failure is reported. True when the tool runs.
bool startTool(const QStringList& args, const QString& keepForm, const QString& tail, bool reopen) {
    const QString tool = FindCompressionTool();
    if (tool.isEmpty()) {
        MsgWarn(QStringLiteral("데이터압축 프로그램을 찾을 수 없습니다.") + lineBreak() +
                    QStringLiteral("프로그램 폴더를 확인하세요.") + lineBreak() +
                    QDir::toNativeSeparators(AppPaths::programDir()),
                QStringLiteral("데이터 백업"));
        return false;
    }
    // The program ends once the tool runs: the other windows close now, while the databases they
    // may still write to are open, and the databases close before the tool looks at the files.
    CloseForBackup(keepForm);
    if (processLauncher().startDetached(tool, args, QFileInfo(tool).absolutePath())) {
        appState().gBackupStarted = true;
        return true;
    }
    ShowProcError({5, QStringLiteral("데이터압축 프로그램을 실행할 수 없습니다")}, tail);
    if (reopen && !reopenDatabases()) {
        MsgWarn(QStringLiteral("데이터베이스를 다시 열지 못했습니다.") + lineBreak() +
                QStringLiteral("프로그램을 종료합니다."));
        g_mustEnd = true;
        return true;  // the caller ends the program
    }
    return false;
}

}  // namespace

QStringList BackupArg(int mode) {
    if (mode == 1) return {QStringLiteral("SERVERUP")};
    if (mode == 2) return {QStringLiteral("AS")};
    return {};
}

QStringList RestoreArg(int mode) {
    if (mode == 1) return {QStringLiteral("UNZIP")};
    return {};
}

QString BackupModeWord(int mode) {
    if (mode == 1) return QStringLiteral("서버");
    if (mode == 2) return QStringLiteral("AS");
    if (mode == 0) return QStringLiteral("하드");
    return QString();
}

bool IsBackupStarted() { return appState().gBackupStarted; }

void ResetBackupStateForTests() {
    appState().gBackupStarted = false;
    g_mustEnd = false;
}

QString FindCompressionTool() {
    const QDir dir(AppPaths::programDir());
    for (const QString& name : {QStringLiteral("데이터압축"), QStringLiteral("데이터압축.EXE"),
                                QStringLiteral("데이터압축.exe")}) {
        const QFileInfo fi(dir.filePath(name));
        if (fi.isFile()) return fi.absoluteFilePath();
    }
    return QString();
}

bool ExecBackUp(int mode, bool skipQuestion, const QString& keepForm) {
    if (IsBackupStarted()) return false;
    if (!skipQuestion) {
        const QString q = QStringLiteral("안전한 백업을 위하여 현재 사용중인 ") + appState().gAppTitle +
                          QStringLiteral(" 프로그램을 종료합니다.") + lineBreak() + QStringLiteral("계속하시겠습니까?");
        if (MsgYesNo(q, QStringLiteral("데이터 백업(") + BackupModeWord(mode) + QStringLiteral(")"), true) != vbYes)
            return false;
    }
    // At exit (question skipped) the program ends whatever happens: no need to reopen.
    return startTool(BackupArg(mode), keepForm, QStringLiteral(") in procedure ExecBackUp of Module mdlBackUp"),
                     !skipQuestion);
}

bool ExecRestore(int mode, const QString& keepForm) {
    if (IsBackupStarted()) return false;
    const QString q = QStringLiteral("안전한 복구를 위하여 현재 사용중인 ") + appState().gAppTitle +
                      QStringLiteral(" 프로그램을 종료합니다.") + lineBreak() + QStringLiteral("계속하시겠습니까?");
    if (MsgYesNo(q, QStringLiteral("데이터 내려받기"), true) != vbYes) return false;
    return startTool(RestoreArg(mode), keepForm, QStringLiteral(") in procedure ExecRestore of Module mdlBackUp"),
                     true);
}

bool ExecBackUpAuto(const QString& keepForm) {
    if (IsBackupStarted() || g_mustEnd) return true;
    int choice = 3;
    {
        BackupChoiceDialog dlg(MainWindow::current());
        runModal(dlg);
        choice = dlg.choice();
    }
    switch (choice) {
    case 0:
        // Told before anything closes: with no server the program stays open for a disk backup.
        if (!backup::HasBackupServer()) {
            MsgInfo(backup::ServerMissingText(false), backup::kBackupCaption);
            return false;
        }
        ExecBackUp(1, true, keepForm);
        return true;
    case 1: ExecBackUp(0, true, keepForm); return true;
    case 2: return true;
    default: return false;
    }
}

// ---- BackupChoiceDialog ------------------------------------------------------------------------------

BackupChoiceDialog::BackupChoiceDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("데이터 백업"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    Text1 = new QPlainTextEdit(this);
    Text1->setReadOnly(true);
    Text1->setFocusPolicy(Qt::NoFocus);
    // A fixed text that fits: no scroll bars.
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setStyleSheet(QStringLiteral("QPlainTextEdit { background: white; font-size: 10.5pt; }"));
    const QString b4 = QStringLiteral("    ");
    const QString nl = QStringLiteral("\n");
    Text1->setPlainText(nl + nl + b4 + QStringLiteral("                         [데이터 백업]") + nl + nl + b4 +
                        QStringLiteral("※프로그램의 안전한 사용을 위하여 현재까지 작업한") + nl + b4 +
                        QStringLiteral("데이터를 보관하세요.") + nl + nl + b4 +
                        QStringLiteral("데이터 문제 발생시 보관한 파일로 복구가 가능합니다."));
    auto* row = new QHBoxLayout;
    const QString captions[4] = {QStringLiteral("서버백업"), QStringLiteral("하드백업"), QStringLiteral("종료"),
                                 QStringLiteral("취소")};
    for (int i = 0; i < 4; ++i) {
        btnResult[i] = new QPushButton(captions[i], this);
        btnResult[i]->setObjectName(QStringLiteral("btnResult_%1").arg(i));
        btnResult[i]->setMinimumSize(96, 36);
        btnResult[i]->setAutoDefault(false);
        row->addWidget(btnResult[i]);
        connect(btnResult[i], &QPushButton::clicked, this, [this, i] {
            m_result = i;
            done(i == 3 ? QDialog::Rejected : QDialog::Accepted);
        });
    }
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(12, 12, 12, 12);
    v->addWidget(Text1, 1);
    v->addLayout(row);
    setFixedSize(470, 290);
}

}  // namespace pel
