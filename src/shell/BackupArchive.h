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
// The copies are taken with SQLite's online backup, so each database is consistent even while
// another station writes to it.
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
// "-3"... when that name is taken). The archive appears only when complete.
BackupOutcome CreateBackup(const QString& dataDir, const QString& destDir, const QDateTime& now);

// Reads the archive's header and file list and checks every checksum.
ArchiveInfo ReadArchiveInfo(const QString& archive);

// Checks the archive (checksums, safe names, each file opens as a sound SQLite database), keeps
// each database it replaces aside as "<name>.<YYYYMMDD-HHMMSS>" (its journal with it), then puts
// the archive's databases in place. Databases of the folder that the archive does not hold stay.
RestoreOutcome RestoreBackup(const QString& archive, const QString& dataDir, const QDateTime& now);

}  // namespace pel::backup
