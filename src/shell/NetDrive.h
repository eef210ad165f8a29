#pragma once
// "네트워크 드라이브 연결". On this system shares are mounted by the system (file manager, fstab,
// the administrator), never by the program: the window says so, and reports a connection only
// when there is one.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace pel {

// Drive-type rule kept for the callers: the types 2..6 are in use, everything else is free.
bool IsFreeDriveType(int driveType);

// The program cannot connect a share itself: always "" (no drive connected). The caller shows
// its failure text.
QString MapNetworkDrive(const QString& remoteName, const QString& password);

class NetworkDriveDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmNetDrive";
    explicit NetworkDriveDialog(QWidget* parent = nullptr);

    QLineEdit* txtPath;
    QPushButton* btnPath;
    QPushButton* connectButton;
    QPushButton* btnExit;
    QLabel* lblResult;
    QLabel* lblNote;

    void Connect();  // what connectButton runs
};

}  // namespace pel
