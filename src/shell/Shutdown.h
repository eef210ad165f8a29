#pragma once
// Closing the program down: every window but the main one, the databases and the report scratch
// file. Safe to call more than once.
#include <QString>
#include <QStringList>

namespace pel {

void CloseAll();

// The temporary report databases of an older program family. Their fixed folder does not exist on
// this system, so at exit nothing is deleted; RemoveTempReportDBsIn serves a folder that is given
// and refuses any folder outside Pelmora's own writable folder.
void RemoveTempReportDBs();
int RemoveTempReportDBsIn(const QString& folder);
const QStringList& TempReportDBNames();

}  // namespace pel
