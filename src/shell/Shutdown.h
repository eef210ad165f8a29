#pragma once
// Closing the program down: every window but the main one, the databases and the report scratch
// file. Safe to call more than once.
#include <QString>
#include <QStringList>

namespace pel {

void CloseAll();

// The hand-off to the backup tool: every window but keepForm (empty: the main window) closes while
// the databases are still open, then the databases close. A later CloseAll does not ask those
// windows again, since a window that only hides (the menu board) would read on its second closing
// from databases that are gone.
void CloseForBackup(const QString& keepForm);

// The temporary report databases of an older program family. Their fixed folder does not exist on
// this system, so at exit nothing is deleted; RemoveTempReportDBsIn serves a folder that is given
// and refuses any folder outside Pelmora's own writable folder.
void RemoveTempReportDBs();
int RemoveTempReportDBsIn(const QString& folder);
const QStringList& TempReportDBNames();

}  // namespace pel
