#pragma once
// The data-compression tool "데이터압축" that the backup hand-off starts beside the program: disk
// backup (no argument), restore ("UNZIP"); "SERVERUP" and "AS" say that no server is configured.
// It finds the data folder where start-up writes it (Backup / DB경로 / 경로) and remembers the
// folder the user keeps backups in (Backup / 백업경로 / 경로).
#include <QString>
#include <QStringList>

namespace pel::backup {

inline const QString kToolSettings = QStringLiteral("Backup");
inline const QString kDataFolderSection = QStringLiteral("DB경로");
inline const QString kArchiveFolderSection = QStringLiteral("백업경로");
inline const QString kPathKey = QStringLiteral("경로");

// The tool's run for its command-line arguments (without the program name); the exit status.
int RunTool(const QStringList& args);

// Whether backups can go to a server: no server destination can be set up, so never; the program
// asks before it closes for a server backup, and the tool answers "SERVERUP" and "AS" with
// ServerMissingText.
bool HasBackupServer();
// "서버가 설정되어 있지 않습니다. …" for a server backup, or for the A/S transfer (asData).
QString ServerMissingText(bool asData);
inline const QString kBackupCaption = QStringLiteral("데이터 백업");

// The two jobs; true when they were done.
bool RunDiskBackup();
bool RunRestore();

}  // namespace pel::backup
