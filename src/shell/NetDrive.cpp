/*
 * Shows a dialog where the user picks or types a folder and asks for it to be connected as a
 * network drive. Connect passes the trimmed path to MapNetworkDrive and reports in lblResult.
 * MapNetworkDrive, as shown, connects nothing and returns an empty name. So the result line only
 * ever says that an existing folder is already reachable, or that the connection failed.
 */
#include "shell/NetDrive.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ModalRunner.h"

namespace pel {

// Gives true only outside the range 2..6: for example, 0 and 7 give true, while 2, 4 and 6 give
// false.
bool IsFreeDriveType(int driveType) { return driveType < 2 || driveType > 6; }

// Both arguments are ignored and an empty name comes back, which Connect reads as "nothing was
// mapped".
QString MapNetworkDrive(const QString& remoteName, const QString& password) {
    Q_UNUSED(remoteName);
    Q_UNUSED(password);
    return {};
}

NetworkDriveDialog::NetworkDriveDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QString::fromLatin1(kFormName));
    setWindowTitle(QStringLiteral("네트워크 드라이브 연결"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    lblNote = new QLabel(this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    lblNote->setText(QStringLiteral(
        "이 컴퓨터에서는 네트워크 공유 폴더를 프로그램이 직접 연결하지 않습니다.\n"
        "공유 폴더는 시스템(파일 관리자 또는 관리자 설정)에서 연결하며, 연결된 공유 폴더는 "
        "경로 설정 화면의 드라이브 목록에 나타납니다."));
    lblNote->setFrameShape(QFrame::StyledPanel);
    lblNote->setContentsMargins(6, 6, 6, 6);

    txtPath = new QLineEdit(this);
    txtPath->setObjectName(QStringLiteral("txtPath"));
    btnPath = new QPushButton(QStringLiteral("경로설정"), this);
    btnPath->setObjectName(QStringLiteral("btnPath"));
    connectButton = new QPushButton(QStringLiteral("네트워크 드라이브 연결"), this);
    connectButton->setObjectName(QStringLiteral("connectButton"));
    btnExit = new QPushButton(QStringLiteral("종료(&X)"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    lblResult = new QLabel(this);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    lblResult->setWordWrap(true);
    // Auto-default is off on all three buttons, so pressing Enter in the path field does not click
    // whichever button last had focus.
    for (QPushButton* b : {btnPath, connectButton, btnExit}) b->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("경로명"), this), 0, 0);
    grid->addWidget(txtPath, 0, 1);
    grid->addWidget(btnPath, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("결  과 :"), this), 1, 0);
    grid->addWidget(lblResult, 1, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(connectButton);
    buttons->addWidget(btnExit);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(lblNote);
    lay->addLayout(grid);
    lay->addLayout(buttons);
    // Fixed both ways: a resizable window shows a resize handle along its bottom edge.
    setFixedSize(sizeHint().expandedTo(QSize(460, 0)));

    // The picker opens at the typed path. Cancelling clears the field instead of keeping the old
    // text.
    connect(btnPath, &QPushButton::clicked, this, [this] {
        QFileDialog dlg(this, QStringLiteral("경로 설정"), txtPath->text());
        dlg.setFileMode(QFileDialog::Directory);
        dlg.setOption(QFileDialog::ShowDirsOnly);
        dlg.setLabelText(QFileDialog::LookIn, QStringLiteral("찾는 위치:"));
        dlg.setLabelText(QFileDialog::FileName, QStringLiteral("폴더 이름:"));
        dlg.setLabelText(QFileDialog::FileType, QStringLiteral("종류:"));
        dlg.setLabelText(QFileDialog::Accept, QStringLiteral("선택"));
        dlg.setLabelText(QFileDialog::Reject, QStringLiteral("취소"));
        // The selection list is checked for emptiness before constFirst is read below, so an empty
        // list is never indexed.
        const bool picked = runModal(dlg) == QDialog::Accepted && !dlg.selectedFiles().isEmpty();
        txtPath->setText(picked ? dlg.selectedFiles().constFirst() : QString());
    });
    connect(connectButton, &QPushButton::clicked, this, &NetworkDriveDialog::Connect);
    // The exit button accepts rather than rejects, so the dialog always ends as Accepted through
    // this button.
    connect(btnExit, &QPushButton::clicked, this, &QDialog::accept);
}

void NetworkDriveDialog::Connect() {
    // Trimming keeps spaces around a pasted path from failing the folder check below.
    const QString path = txtPath->text().trimmed();
    const QString drive = MapNetworkDrive(path, QString());
    if (!drive.isEmpty()) {
        // A backslash and the message are appended to the returned drive name.
        lblResult->setText(drive + QStringLiteral("\\ 드라이브로 네트워크 드라이브 연결이 되었습니다."));
    } else if (!path.isEmpty() && QFileInfo(path).isDir()) {
        // Already reachable through the system: nothing was connected, and nothing needs to be.
        lblResult->setText(QStringLiteral("이 폴더는 이미 시스템에 연결되어 있습니다. 경로 설정 화면에서 선택하세요."));
    } else {
        // An empty path lands here as well, because it skips the folder check.
        lblResult->setText(QStringLiteral("드라이브 연결이 실패되었습니다."));
    }
}

}  // namespace pel
