#pragma once
// Handing backups, uploads and restores to the external compression tool "데이터압축" in the
// program folder. The other windows and then the databases are closed before the tool starts (it
// works on the files); the databases are opened again when it cannot be started. The tool is
// started with an argument list.
#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;

namespace pel {

// Tool arguments: backup 0 none (disk), 1 "SERVERUP", 2 "AS"; restore 1 "UNZIP". Other modes: none.
QStringList BackupArg(int mode);
QStringList RestoreArg(int mode);
// The word of the backup question's title: "하드", "서버", "AS".
QString BackupModeWord(int mode);

// True once the tool was started in this run (never cleared).
bool IsBackupStarted();
void ResetBackupStateForTests();

// The tool's path in the program folder ("데이터압축", with or without ".EXE"), or "" when absent.
QString FindCompressionTool();

// True when the tool was started. keepForm: the object name of a window to keep; every other
// window is closed before the start (empty keeps only the main window).
bool ExecBackUp(int mode, bool skipQuestion, const QString& keepForm);
bool ExecRestore(int mode, const QString& keepForm);
// The exit-time prompt; false when the user cancels it, or asks for a server backup while no
// server is set up (the program stays open).
bool ExecBackUpAuto(const QString& keepForm);

class BackupChoiceDialog : public QDialog {
    Q_OBJECT
public:
    explicit BackupChoiceDialog(QWidget* parent = nullptr);
    // The window's result: index of the pressed button: 0 server, 1 disk, 2 end, 3 cancel (also
    // the close box and Esc).
    int choice() const { return m_result; }

    QPlainTextEdit* Text1;
    QPushButton* btnResult[4];

private:
    int m_result = 3;
};

}  // namespace pel
