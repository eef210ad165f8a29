#pragma once
// The data-compression tool's work without its windows: a consistent copy of every database of the
// data folder into one archive file, and putting an archive's databases back.
//
// Archive (.pbk), all integers big-endian:
//   "PELMORABAK" (10 bytes), format version (uint32, 1), taken at (int64, ms since the epoch, UTC),
//   number of files (uint32), then per file:
//     name length (uint32) and name (UTF-8, a bare file name ending in ".db"),
//     size (uint64), the file's bytes, SHA-256 of those bytes (32 bytes);
//   and at the end SHA-256 of everything before it (32 bytes).
// Every database is copied from one moment: each file's read is begun (its shared lock taken)
// before the first copy and held until the last, so a sale written to two files in one
// transaction is in the archive in both or in neither. Each copy is SQLite's online backup taken
// under that read.
#include <functional>
#include <vector>

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace pel::backup {

inline const QString kArchiveSuffix = QStringLiteral(".pbk");

struct ArchivedFile {
    QString name;
    qint64 size = 0;
};

struct BackupOutcome {
    bool ok = false;
    QString archive;                  // the archive written
    std::vector<ArchivedFile> files;  // what it holds
    QString error;                    // Korean, when !ok
};

struct ArchiveInfo {
    bool ok = false;
    QDateTime takenAt;
    std::vector<ArchivedFile> files;
    QString error;  // Korean, when !ok
};

struct RestoreOutcome {
    bool ok = false;
    QStringList restored;  // database names put back
    QStringList keptAside; // the previous files, renamed
    QString error;         // Korean, when !ok; nothing in the data folder changed then
};

// The databases of the data folder (*.db, sorted by name).
QStringList DatabasesIn(const QString& dataDir);

// "Pelmora-YYYYMMDD-HHMMSS.pbk".
QString ArchiveName(const QDateTime& at);

// Copies every database of dataDir into one new archive in destDir, named for now (a suffix "-2",
// "-3"... when that name is taken). The archive appears only when complete and flushed to disk.
// Work folders that killed runs left in destDir are removed first.
BackupOutcome CreateBackup(const QString& dataDir, const QString& destDir, const QDateTime& now);

// Reads the archive's header and file list and checks every checksum.
ArchiveInfo ReadArchiveInfo(const QString& archive);

// Checks the archive (checksums, safe names, each file a sound SQLite database, and the program's
// own databases with the tables they must hold) before anything moves; keeps each database it
// replaces aside as "<name>.<YYYYMMDD-HHMMSS>" (its journal with it), then puts the archive's
// databases in place. A database of each name exists at every instant (the old file is linked to
// its kept name first, the restored one renamed over it), a name that is a symbolic link is kept
// aside as the link and never written through, and a restored file takes the mode and group of
// the file it replaces. Databases of the folder that the archive does not hold stay.
RestoreOutcome RestoreBackup(const QString& archive, const QString& dataDir, const QDateTime& now);

// Tests only: called while a backup or a restore runs, to act or look at those moments.
struct TestHooks {
    std::function<void(const QString& name)> afterCopy;        // a database's copy was taken
    std::function<void(const QString& step)> afterRestoreStep; // the data folder was changed
    bool noHardLinks = false;  // a folder where hard links fail: old files are kept aside as copies
};
void SetTestHooks(TestHooks hooks);

}  // namespace pel::backup
