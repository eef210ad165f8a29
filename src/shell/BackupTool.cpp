/*
 * Runs the data tool's two jobs behind their windows. RunTool picks a job from the first argument.
 * Each job finds the data folder in the settings, lets the user pick a folder or an archive in a
 * Qt-drawn file dialog, and hands the work to CreateBackup, or to ReadArchiveInfo and then
 * RestoreBackup. It reports the outcome in a message box. A restore reads and checks the archive
 * and asks first, so nothing in the data folder changes without a Yes. Only a disk backup stores
 * the folder it used; both pickers open there next time.
 */
#include "shell/BackupTool.h"

#include <algorithm>

#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QTreeView>

#include "common/Messages.h"
#include "platform/ModalRunner.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "shell/BackupArchive.h"

namespace pel::backup {

namespace {

const QString kRestoreCaption = QStringLiteral("데이터 내려받기");
// Every line of the message boxes built here ends with CR LF.
const QString kNl = QStringLiteral("\r\n");

// The data folder start-up wrote for us, or "" after telling the user why there is none.
QString dataFolder(const QString& caption) {
    // Read fresh on each call. A stored path that is no longer a folder is shown in the warning;
    // an empty setting is reported without a path.
    const QString dir = SettingsStore::get(kToolSettings, kDataFolderSection, kPathKey);
    if (!dir.isEmpty() && QFileInfo(dir).isDir()) return dir;
    MsgWarn(QStringLiteral("데이터 폴더를 찾을 수 없습니다.") + kNl +
                (dir.isEmpty() ? QString() : QDir::toNativeSeparators(dir) + kNl) + kNl +
                QStringLiteral("Pelmora 프로그램을 한 번 실행한 뒤 다시 시도하십시오."),
            caption);
    // Callers take the empty string as the end of the job, with nothing more to say.
    return QString();
}

// The pickers' type column in Korean: the system has no name for a backup file and would say "unknown".
class FileTypeNames : public QFileIconProvider {
public:
    // Only the type column changes; icons stay the provider's defaults. The suffix test ignores
    // case, so a name ending in ".PBK" also shows as a backup file.
    QString type(const QFileInfo& info) const override {
        if (info.isDir()) return QStringLiteral("폴더");
        if (info.fileName().endsWith(kArchiveSuffix, Qt::CaseInsensitive)) return QStringLiteral("Pelmora 백업 파일");
        return QStringLiteral("파일");
    }
};

// The picker lists in detail view with each column as wide as its widest entry (sizes, the Korean
// type and the dates show whole), in a window wide enough for them.
void showWholeColumns(QFileDialog& pick) {
    pick.setViewMode(QFileDialog::Detail);
    // The tree view is a child only of the Qt-drawn dialog, which both callers choose before
    // calling this. When it is not found, the columns keep their default sizes.
    if (auto* tree = pick.findChild<QTreeView*>()) {
        // With the last section not stretched, every column can take exactly its contents' width;
        // the window is widened below to make room.
        tree->header()->setStretchLastSection(false);
        tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    }
    // The window only ever grows: a dialog already larger than 820 by 480 keeps its size.
    pick.resize(std::max(pick.width(), 820), std::max(pick.height(), 480));
}

QString rememberedFolder() {
    const QString dir = SettingsStore::get(kToolSettings, kArchiveFolderSection, kPathKey);
    // Falls back to the home folder when nothing is stored or the stored folder has gone.
    return !dir.isEmpty() && QFileInfo(dir).isDir() ? dir : QDir::homePath();
}

// Joins the archived names with ", " for the messages; no files give an empty string.
QString names(const std::vector<ArchivedFile>& files) {
    QStringList l;
    for (const ArchivedFile& f : files) l << f.name;
    return l.join(QStringLiteral(", "));
}

}  // namespace

bool RunDiskBackup() {
    const QString data = dataFolder(kBackupCaption);
    if (data.isEmpty()) return false;

    QFileDialog pick;
    pick.setWindowTitle(QStringLiteral("백업 파일을 저장할 폴더를 선택하십시오"));
    pick.setOption(QFileDialog::DontUseNativeDialog);
    FileTypeNames types;
    pick.setIconProvider(&types);
    pick.setFileMode(QFileDialog::Directory);
    pick.setOption(QFileDialog::ShowDirsOnly);
    pick.setDirectory(rememberedFolder());
    showWholeColumns(pick);
    // Cancel, or an accept with nothing selected, ends the job as not done, with no message.
    if (runModal(pick) != QDialog::Accepted || pick.selectedFiles().isEmpty()) return false;
    // cleanPath drops a trailing separator and "." or ".." parts, so the stored folder and the
    // archive's place use one form.
    const QString dest = QDir::cleanPath(pick.selectedFiles().constFirst());
    // Stored before the backup runs, so the folder is remembered even when the backup then fails.
    SettingsStore::set(kToolSettings, kArchiveFolderSection, kPathKey, dest);

    const BackupOutcome r = CreateBackup(data, dest, clock().now());
    if (!r.ok) {
        MsgWarn(QStringLiteral("백업하지 못했습니다.") + kNl + kNl + r.error, kBackupCaption);
        return false;
    }
    MsgInfo(QStringLiteral("백업을 마쳤습니다.") + kNl + kNl + QStringLiteral("백업 파일 : ") +
                QDir::toNativeSeparators(r.archive) + kNl + QStringLiteral("데이터베이스 : ") + names(r.files),
            kBackupCaption);
    return true;
}

bool RunRestore() {
    const QString data = dataFolder(kRestoreCaption);
    if (data.isEmpty()) return false;

    QFileDialog pick;
    pick.setWindowTitle(QStringLiteral("복구할 백업 파일을 선택하십시오"));
    pick.setOption(QFileDialog::DontUseNativeDialog);
    FileTypeNames types;
    pick.setIconProvider(&types);
    pick.setFileMode(QFileDialog::ExistingFile);
    pick.setNameFilter(QStringLiteral("Pelmora 백업 파일 (*") + kArchiveSuffix + QLatin1Char(')'));
    pick.setDirectory(rememberedFolder());
    showWholeColumns(pick);
    if (runModal(pick) != QDialog::Accepted || pick.selectedFiles().isEmpty()) return false;
    // The archive's folder is not stored: only a disk backup changes the remembered folder.
    const QString archive = pick.selectedFiles().constFirst();

    // The checksums are checked here, before the question, so a damaged archive is refused without
    // asking anything.
    const ArchiveInfo info = ReadArchiveInfo(archive);
    if (!info.ok) {
        MsgWarn(QStringLiteral("복구하지 않았습니다.") + kNl + kNl + info.error, kRestoreCaption);
        return false;
    }
    const QString question =
        QStringLiteral("백업 파일 : ") + QDir::toNativeSeparators(archive) + kNl + QStringLiteral("백업한 때 : ") +
        info.takenAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + kNl +
        QStringLiteral("데이터베이스 : ") + names(info.files) + kNl + kNl +
        QStringLiteral("데이터 폴더의 같은 이름의 데이터베이스는 이름 뒤에 날짜를 붙여 보관한 뒤 바꿉니다.") + kNl +
        QStringLiteral("모든 계산대의 Pelmora 프로그램을 종료한 뒤 진행하십시오.") + kNl + kNl +
        QStringLiteral("복구하시겠습니까?");
    // Any answer but Yes returns before the data folder is touched.
    if (MsgYesNo(question, kRestoreCaption, false) != vbYes) return false;

    // RestoreBackup checks the archive again itself; the read above only fills the question.
    const RestoreOutcome r = RestoreBackup(archive, data, clock().now());
    if (!r.ok) {
        MsgWarn(QStringLiteral("복구하지 못했습니다. 데이터 폴더는 바뀌지 않았습니다.") + kNl + kNl + r.error,
                kRestoreCaption);
        return false;
    }
    // One kept file a line: a list of long names would be broken inside a name.
    QString kept;
    // Each kept file goes on its own indented line by file name only, in the
    // "<name>.<YYYYMMDD-HHMMSS>" form the restore gives it.
    for (const QString& k : r.keptAside) kept += kNl + QStringLiteral("    ") + QFileInfo(k).fileName();
    MsgInfo(QStringLiteral("복구를 마쳤습니다.") + kNl + kNl + QStringLiteral("복구한 데이터베이스 : ") +
                r.restored.join(QStringLiteral(", ")) +
                (kept.isEmpty() ? QString() : kNl + QStringLiteral("보관한 이전 파일 :") + kept),
            kRestoreCaption);
    return true;
}

bool HasBackupServer() { return false; }

// asData picks the second line: the A/S transfer text instead of the server backup text.
QString ServerMissingText(bool asData) {
    return QStringLiteral("서버가 설정되어 있지 않습니다.") + kNl +
           (asData ? QStringLiteral("A/S 자료를 전송할 수 없습니다.") : QStringLiteral("서버로 백업할 수 없습니다.")) + kNl +
           QStringLiteral("하드백업을 이용하십시오.");
}

int RunTool(const QStringList& args) {
    // The job is trimmed and upper-cased, so " unzip " runs the restore. Exit status: 0 when done,
    // 1 when not done (cancelled, failed or a server job), 2 for an unknown job.
    const QString job = args.isEmpty() ? QString() : args.constFirst().trimmed().toUpper();
    if (job.isEmpty()) return RunDiskBackup() ? 0 : 1;
    if (job == QLatin1String("UNZIP")) return RunRestore() ? 0 : 1;
    // HasBackupServer is always false, so both server jobs always end here with status 1.
    if ((job == QLatin1String("SERVERUP") || job == QLatin1String("AS")) && !HasBackupServer()) {
        MsgInfo(ServerMissingText(job == QLatin1String("AS")), kBackupCaption);
        return 1;
    }
    // The unknown job is shown as it was typed, not trimmed or upper-cased.
    MsgWarn(QStringLiteral("알 수 없는 작업입니다: ") + args.constFirst(), kBackupCaption);
    return 2;
}

}  // namespace pel::backup
