/*
 * Resolves the program's folders: a folder set through a setter wins, and otherwise each is
 * derived. Writable data goes under the generic data location, and the data, report and export
 * folders are always built on writableDir(), so overriding it moves all three. Resources are
 * looked for beside the program, then in a sibling share folder, then in a build-time source path.
 */
#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace pel {

namespace {
// An empty string means no override, so setting "" restores the derived folder.
QString g_writable, g_resource, g_program;
}

QString AppPaths::writableDir() {
    if (!g_writable.isEmpty()) return g_writable;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Pelmora");
}
QString AppPaths::defaultDataDir() { return writableDir() + QStringLiteral("/Dbs"); }
QString AppPaths::defaultReportDir() { return writableDir() + QStringLiteral("/Rpt"); }
QString AppPaths::exportDir() { return writableDir() + QStringLiteral("/ExpExcel"); }

QString AppPaths::programDir() {
    if (!g_program.isEmpty()) return g_program;
    // Without an application object, the working directory stands in for the program folder.
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString AppPaths::resourceDir() {
    if (!g_resource.isEmpty()) return g_resource;
    const QString beside = programDir();
    if (QFileInfo(beside + QStringLiteral("/Image")).isDir()) return beside;
    // For a program in /usr/bin this gives /usr/share/pelmora.
    const QString shared = QDir::cleanPath(beside + QStringLiteral("/../share/pelmora"));
    if (QFileInfo(shared).isDir()) return shared;
#ifdef PELMORA_SOURCE_DIR
    return QStringLiteral(PELMORA_SOURCE_DIR "/resources");
#else
    return beside;
#endif
}

void AppPaths::setWritableDir(const QString& dir) { g_writable = dir; }
void AppPaths::setResourceDir(const QString& dir) { g_resource = dir; }
void AppPaths::setProgramDir(const QString& dir) { g_program = dir; }

}  // namespace pel
