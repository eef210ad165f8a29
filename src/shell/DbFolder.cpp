/*
 * Lets the user choose the folder that holds the program's databases and saves the choice to the
 * application settings. It runs either as a child window in the main window or as a modal dialog
 * at start-up. PathsForFolder derives the three database paths from a folder, and SaveDbFolder
 * writes those paths and the folder to settings. DataFolderWindow shows a drive list and a folder
 * tree over one QFileSystemModel and keeps the chosen path in a label; every button acts on that
 * label's text. Setting a folder either reports to the finish handler, when one is set, or offers
 * to close the program, through the exit hook when one is set.
 */
#include "shell/DbFolder.h"

#include <memory>

#include <QComboBox>
#include <QDialog>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

#include "common/AppState.h"
#include "common/FormHelpers.h"
#include "common/Messages.h"
#include "common/TextHelpers.h"
#include "platform/ModalRunner.h"
#include "platform/Prompter.h"
#include "platform/SettingsStore.h"
#include "shell/NetDrive.h"
#include "shell/ScreenRegistry.h"
#include "shell/ShellUi.h"
#include "shell/Shutdown.h"

namespace pel {

namespace {

// The longest new folder name accepted, counted in characters as typed.
const int kMaxPathName = 260;

// A function-local static, so it exists before its first use; it is empty until SetProgramExitHook
// fills it.
std::function<void()>& exitHook() {
    static std::function<void()> hook;
    return hook;
}

// Adds "/" only when the folder lacks one: "/" and "dbBasic.db" give "/dbBasic.db", not
// "//dbBasic.db".
QString inFolder(const QString& folder, const QString& file) {
    return folder.endsWith(QLatin1Char('/')) ? folder + file : folder + QLatin1Char('/') + file;
}

}  // namespace

DbFolderPaths PathsForFolder(const QString& chosen) {
    QString folder = TrimBlanks(chosen);
    // Drops one trailing "/" or "\" unless the folder is a single character, so "/" stays "/" and
    // "/data/" becomes "/data".
    if (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))) folder.chop(1);
    return {folder, inFolder(folder, QStringLiteral("dbBasic.db")), inFolder(folder, QStringLiteral("dbCredit.db")),
            inFolder(folder, QStringLiteral("dbPost.db"))};
}

// An empty name gets no refusal, since callers treat it as a cancel. The length is checked on the
// name as typed and the rest on the trimmed name, so " .. " is refused like "..".
std::optional<QString> NewFolderNameRefusal(const QString& name) {
    if (name.isEmpty()) return std::nullopt;
    if (name.size() > kMaxPathName)
        return QStringLiteral("경로명의 최대길이는 ") + QString::number(kMaxPathName) + QStringLiteral("입니다.");
    const QString t = TrimBlanks(name);
    if (t.isEmpty() || t == QLatin1String(".") || t == QLatin1String("..") || t.contains(QLatin1Char('/')) ||
        t.contains(QLatin1Char('\\')) || t.contains(QChar(0)))
        return QStringLiteral("폴더 이름에는 '/', '\\' 기호나 '..' 를 쓸 수 없습니다.\r\n다른 이름을 입력하세요.");
    return std::nullopt;
}

bool MakeNewFolder(const QString& parent, const QString& name) {
    // An empty name has no refusal text but still creates nothing.
    if (NewFolderNameRefusal(name) || name.isEmpty()) return false;
    // Creates one level under parent. The name is trimmed, matching what the refusal checked.
    // QDir::mkdir returns false when the folder already exists.
    return QDir(parent).mkdir(TrimBlanks(name));
}

bool RemoveEmptyFolder(const QString& path) {
    const QFileInfo fi(path);
    // A symbolic link is refused, even one that points to a folder.
    if (!fi.isDir() || fi.isSymLink()) return false;
    // Hidden and system entries count, so a folder that only looks empty is kept.
    if (!QDir(path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) return false;
    return QDir().rmdir(path);  // the system refuses a folder that is not empty
}

QString NearestExistingFolder(const QString& path) {
    // Relative or blank paths fall back to home. Otherwise the loop walks up parent by parent: for
    // "/a/b/c" where only "/a" exists, it returns "/a".
    const QString p = QDir::cleanPath(path.trimmed());
    if (!path.trimmed().isEmpty() && QDir::isAbsolutePath(p)) {
        for (QString q = p;; q = QFileInfo(q).path()) {
            if (QFileInfo(q).isDir()) return q;
            // QFileInfo("/").path() is "/" again, so the loop stops here once the root itself is
            // not a folder.
            if (q == QLatin1String("/")) break;
        }
    }
    return QDir::homePath();
}

DbFolderPaths SaveDbFolder(const QString& chosen) {
    DbFolderPaths p = PathsForFolder(chosen);
    // The && chain stops at the first failed write, so later keys keep their old values; saved is
    // true only when all four writes succeeded.
    p.saved = SettingsStore::set(kAppSettings, kSectionEnv, QStringLiteral("db경로"), p.folder) &&
              SettingsStore::set(kAppSettings, kSectionEnv, QStringLiteral("db기초"), p.basic) &&
              SettingsStore::set(kAppSettings, kSectionEnv, QStringLiteral("db외상"), p.credit) &&
              SettingsStore::set(kAppSettings, kSectionEnv, QStringLiteral("dbPost"), p.post);
    return p;
}

void SetProgramExitHook(std::function<void()> hook) { exitHook() = std::move(hook); }

// ---- window --------------------------------------------------------------------------------

DataFolderWindow::DataFolderWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QString::fromLatin1(kFormName));
    setWindowTitle(QStringLiteral("경로 설정"));
    setAttribute(Qt::WA_DeleteOnClose);

    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    m_model = new QFileSystemModel(this);
    // Only folders and drives are listed, no files.
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_model->setRootPath(QStringLiteral("/"));
    Dir1 = new QTreeView(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setModel(m_model);
    // Every column but the name is hidden.
    for (int c = 1; c < m_model->columnCount(); ++c) Dir1->hideColumn(c);
    Dir1->header()->hide();
    pnlPath = new QLabel(this);
    pnlPath->setObjectName(QStringLiteral("pnlPath"));
    pnlPath->setFrameShape(QFrame::Panel);
    pnlPath->setFrameShadow(QFrame::Sunken);
    pnlPath->setAutoFillBackground(true);
    QPalette pp = pnlPath->palette();
    pp.setColor(QPalette::Window, Qt::white);
    pnlPath->setPalette(pp);
    pnlPath->setMinimumHeight(24);

    btnNew = new QPushButton(QStringLiteral("새 폴더...(&F)"), this);
    btnDelete = new QPushButton(QStringLiteral("폴더 삭제(&D)"), this);
    btnNetwork = new QPushButton(QStringLiteral("네트워크(&N)"), this);
    btnNetwork->setToolTip(QStringLiteral("네트워크 드라이브 연결"));
    btnSet = new QPushButton(QStringLiteral("설정(&S)"), this);
    btnExit = new QPushButton(QStringLiteral("종료(&X)"), this);
    btnNew->setObjectName(QStringLiteral("btnNew"));
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnNetwork->setObjectName(QStringLiteral("btnNetwork"));
    btnSet->setObjectName(QStringLiteral("btnSet"));
    btnExit->setObjectName(QStringLiteral("btnExit"));

    auto* left = new QVBoxLayout;
    left->addWidget(shellui::captionPanel(QStringLiteral("드라이브"), this));
    left->addWidget(Drive1);
    left->addWidget(shellui::captionPanel(QStringLiteral("디렉토리"), this));
    left->addWidget(Dir1, 1);
    left->addWidget(shellui::captionPanel(QStringLiteral("설정 경로"), this));
    left->addWidget(pnlPath);
    auto* right = new QVBoxLayout;
    for (QPushButton* b : {btnNew, btnDelete, btnNetwork}) right->addWidget(b);
    right->addStretch();
    right->addWidget(btnSet);
    right->addWidget(btnExit);
    auto* lay = new QHBoxLayout(this);
    lay->addLayout(left, 1);
    lay->addLayout(right);
    setFixedSize(520, 420);

    connect(Drive1, &QComboBox::currentIndexChanged, this, &DataFolderWindow::driveChanged);
    // m_filling marks changes the code makes itself. Those must not overwrite the label, which
    // showFolder sets afterwards.
    connect(Dir1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& idx) {
        // The label keeps a leading space before the path; chosenFolder strips it.
        if (idx.isValid() && !m_filling) pnlPath->setText(QLatin1Char(' ') + m_model->filePath(idx));
    });
    connect(btnNew, &QPushButton::clicked, this, &DataFolderWindow::NewFolder);
    connect(btnDelete, &QPushButton::clicked, this, &DataFolderWindow::DeleteFolder);
    connect(btnNetwork, &QPushButton::clicked, this, &DataFolderWindow::Network);
    connect(btnSet, &QPushButton::clicked, this, &DataFolderWindow::SetFolder);
    // With a finish handler, as in the start-up dialog, the handler decides. Otherwise the child
    // window closes and, with WA_DeleteOnClose, is deleted.
    connect(btnExit, &QPushButton::clicked, this, [this] {
        if (m_done) m_done(false);
        else close();
    });

    // The folder list is read in the background and sorted after each read, which moves the rows;
    // until the user moves about in the list, the chosen folder is brought into view again whenever
    // that happens and when the window is shown.
    connect(m_model, &QFileSystemModel::directoryLoaded, this, [this] { revealChosen(); });
    connect(m_model, &QAbstractItemModel::layoutChanged, this, [this] { revealChosen(); });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] { revealChosen(); });
    // A press or a scroll by the user stops the re-centring.
    connect(Dir1, &QTreeView::pressed, this, [this] { m_userMoved = true; });
    connect(Dir1->verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { m_userMoved = true; });
    // A current change counts as the user's move unless m_filling marks it as made by showFolder
    // or refreshDrives.
    connect(Dir1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { m_userMoved = m_userMoved || !m_filling; });

    // Drives are listed first, because showFolder looks its drive up in that list.
    refreshDrives();
    // Starts at the stored data folder, its nearest existing parent, or home.
    showFolder(NearestExistingFolder(appState().gDBPath));
}

void DataFolderWindow::revealChosen() {
    // Once the user has moved, later model updates no longer pull the view back.
    if (m_userMoved) return;
    const QModelIndex idx = m_model->index(chosenFolder());
    // The model may not have loaded the path yet. A later directoryLoaded or rowsInserted signal
    // calls this again.
    if (!idx.isValid()) return;
    // Every ancestor is expanded so the row exists to be scrolled to.
    for (QModelIndex p = idx.parent(); p.isValid(); p = p.parent()) Dir1->expand(p);
    Dir1->scrollTo(idx, QAbstractItemView::PositionAtCenter);
}

void DataFolderWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Scrolling before the list had its size left the folder out of view.
    QMetaObject::invokeMethod(this, [this] { revealChosen(); }, Qt::QueuedConnection);
}

// mid(1) drops the leading space every setter adds; an empty label gives "".
QString DataFolderWindow::chosenFolder() const { return pnlPath->text().mid(1); }

void DataFolderWindow::refreshDrives() {
    // Clearing and refilling the combo box fires currentIndexChanged; m_filling makes driveChanged
    // ignore those signals.
    m_filling = true;
    const QString current = Drive1->currentData().toString();
    Drive1->clear();
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        // Volumes that are not ready are left out of the list.
        if (!v.isValid() || !v.isReady()) continue;
        const QString root = v.rootPath();
        const QString name = v.displayName();
        // The text shows the root and, when it differs, the display name in brackets. The item
        // data is the bare root, which findData matches.
        Drive1->addItem(name == root || name.isEmpty() ? root : root + QStringLiteral("  [") + name + QLatin1Char(']'),
                        root);
    }
    const int i = Drive1->findData(current);
    // Reselects the previous drive by its root. If it has gone, the entry the refill selected
    // stays.
    if (i >= 0) Drive1->setCurrentIndex(i);
    m_filling = false;
}

void DataFolderWindow::showFolder(const QString& path) {
    m_filling = true;
    // The tree is rooted at the volume that holds the path.
    const QString root = QStorageInfo(path).rootPath();
    const int i = Drive1->findData(root);
    if (i >= 0) Drive1->setCurrentIndex(i);
    // A path on no known volume gives an empty root, so the tree falls back to "/".
    Dir1->setRootIndex(m_model->index(root.isEmpty() ? QStringLiteral("/") : root));
    const QModelIndex idx = m_model->index(path);
    Dir1->setCurrentIndex(idx);
    m_filling = false;
    // Set after setCurrentIndex, so the label shows the path as given even when the model has no
    // index for it yet.
    pnlPath->setText(QLatin1Char(' ') + path);
    // A new folder to show clears the user's move, so revealChosen brings it into view.
    m_userMoved = false;
    revealChosen();
}

void DataFolderWindow::driveChanged(int index) {
    if (m_filling || index < 0) return;
    const QString root = Drive1->itemData(index).toString();
    // The label is set to the drive root, so the root is the chosen folder until the user picks
    // another.
    if (!QFileInfo(root).isDir()) return;  // not ready: the list stays where it was
    m_filling = true;
    Dir1->setRootIndex(m_model->index(root));
    m_filling = false;
    pnlPath->setText(QLatin1Char(' ') + root);
}

void DataFolderWindow::NewFolder() {
    QInputDialog dlg(this);
    dlg.setWindowTitle(QStringLiteral("디렉토리 생성"));
    dlg.setLabelText(QStringLiteral("새로 생성할 디렉토리명을 입력하세요."));
    dlg.setTextValue(QString());
    dlg.setOkButtonText(QStringLiteral("확인"));
    dlg.setCancelButtonText(QStringLiteral("취소"));
    // Fixed size: a window that can be resized gets a resize handle along its bottom edge.
    if (dlg.layout()) dlg.layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Cancel gives an empty name, which returns below without a message.
    const QString name = runModal(dlg) == QDialog::Accepted ? dlg.textValue() : QString();
    if (name.isEmpty()) return;
    // A refused name is reported here; MakeNewFolder checks the name again.
    if (const auto refusal = NewFolderNameRefusal(name)) {
        MsgPlain(*refusal);
        return;
    }
    // The new folder only joins the list (the model watches the folders): choosing it here would
    // leave 설정 pointing the data at an empty folder.
    if (MakeNewFolder(chosenFolder(), name)) MsgPlain(QStringLiteral("디렉토리를 생성하였습니다."));
}

void DataFolderWindow::DeleteFolder() {
    const QString path = chosenFolder();
    if (path.isEmpty()) return;
    const MsgAnswer a = prompter().ask({QStringLiteral("디렉토리 삭제"),
                                        QStringLiteral("선택하신 '") + path + QStringLiteral("' 디렉토리를 삭제하시겠습니까?"),
                                        MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::Yes});
    if (a != MsgAnswer::Yes) return;
    // Only an empty folder is removed. The view then moves to the removed folder's nearest
    // existing parent.
    if (RemoveEmptyFolder(path)) {
        showFolder(NearestExistingFolder(path));
    } else {
        MsgPlain(QStringLiteral("삭제하는 중 오류가 발생했습니다."));
    }
}

void DataFolderWindow::Network() {
    NetworkDriveDialog dlg(this);
    runModal(dlg);
    // Drives are re-listed so a drive just connected or disconnected appears or disappears. The
    // chosen folder may have been on a drive that has gone, so its nearest existing folder is
    // shown.
    refreshDrives();
    showFolder(NearestExistingFolder(chosenFolder()));
}

void DataFolderWindow::SetFolder() {
    const DbFolderPaths p = PathsForFolder(chosenFolder());
    // The folder is empty only when the label is blank.
    if (p.folder.isEmpty()) return;
    // Without the basic database the program will not start next time, so the user must confirm
    // the choice.
    if (!QFileInfo::exists(p.basic) &&
        prompter().ask({QStringLiteral("경로 설정"),
                        QStringLiteral("선택하신 폴더에 dbBasic.db 파일이 없습니다.\r\n"
                                       "이 폴더로 설정하면 다음 실행 때 프로그램이 시작되지 않습니다.\r\n\r\n"
                                       "그래도 설정하시겠습니까?"),
                        MsgIcon::Warning, MsgButtons::YesNo, MsgAnswer::No}) != MsgAnswer::Yes)
        return;
    // SaveDbFolder derives the paths again from p.folder, which gives the same paths as p.
    if (!SaveDbFolder(p.folder).saved) {
        // Nothing changes at the next start: say so instead of announcing the new folder.
        MsgWarn(QStringLiteral("데이터베이스 파일의 경로를 저장하지 못했습니다.\r\n"
                               "설정 파일을 확인하십시오."),
                QStringLiteral("경로 설정"));
        return;
    }
    // In the start-up dialog the handler accepts, and no restart is offered.
    if (m_done) {
        m_done(true);
        return;
    }
    const MsgAnswer a = prompter().ask({QStringLiteral("경로 설정"),
                                        QStringLiteral("Pelmora의 데이터베이스 파일의 경로를 변경하였습니다.\r\n"
                                                       "변경된 파일을 사용하기 위해서는\r\n"
                                                       "프로그램을 다시 실행하여야 합니다.\r\n\r\n"
                                                       "프로그램을 종료하시겠습니까?"),
                                        MsgIcon::Warning, MsgButtons::YesNo, MsgAnswer::Yes});
    if (a != MsgAnswer::Yes) return;
    // Child windows are closed and the temporary report databases removed before the program
    // leaves.
    CloseAll();
    RemoveTempReportDBs();
    if (exitHook()) exitHook()();
    else QCoreApplication::exit(0);  // leaves the event loop without the main window's backup prompt
}

void DataFolderWindow::keyPressEvent(QKeyEvent* e) {
    // Escape acts like the exit button.
    if (e->key() == Qt::Key_Escape) {
        if (m_done) m_done(false);
        else close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void ShowDbFolderWindow() {
    // The QPointer turns null when the window deletes itself on close, so the next call builds a
    // new window.
    static QPointer<DataFolderWindow> s_win;
    const bool fresh = !s_win;
    if (fresh) s_win = new DataFolderWindow;
    showChild(s_win);
    // Only a new window is placed; an existing one keeps wherever the user moved it.
    if (!fresh) return;
    // Its fixed place inside the main window.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(s_win->parentWidget()))
        frame->move(TwipsToPixelsX(3405), TwipsToPixelsY(1365));
}

bool ChooseDbFolderAtStart() {
    QDialog dlg;
    dlg.setWindowTitle(QStringLiteral("경로 설정"));
    dlg.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    auto* w = new DataFolderWindow(&dlg);
    w->setAttribute(Qt::WA_DeleteOnClose, false);  // the dialog owns it
    // true (a saved folder) accepts the dialog. false (the exit button or Escape) rejects it, so
    // the result tells the caller whether a folder was saved.
    w->setFinishHandler([&dlg](bool saved) { saved ? dlg.accept() : dlg.reject(); });
    auto* lay = new QVBoxLayout(&dlg);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(w);
    return runModal(dlg) == QDialog::Accepted;
}

}  // namespace pel
