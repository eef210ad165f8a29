/*
 * Holds the real clock, URL opener and process launcher, and accessors that return an installed
 * replacement when one is set, else the built-in object. The setters only store the pointer, so an
 * installed object must live as long as it stays installed.
 */
#include "platform/Services.h"

#include <QDesktopServices>
#include <QProcess>

namespace pel {

bool UrlOpener::open(const QUrl& url) { return QDesktopServices::openUrl(url); }

bool ProcessLauncher::startDetached(const QString& program, const QStringList& args, const QString& workDir) {
    return QProcess::startDetached(program, args, workDir);
}

namespace {
Clock g_sysClock;
UrlOpener g_sysOpener;
ProcessLauncher g_sysLauncher;
Clock* g_clock = nullptr;
UrlOpener* g_opener = nullptr;
ProcessLauncher* g_launcher = nullptr;
}  // namespace

Clock& clock() { return g_clock ? *g_clock : g_sysClock; }
void setClock(Clock* c) { g_clock = c; }
UrlOpener& urlOpener() { return g_opener ? *g_opener : g_sysOpener; }
void setUrlOpener(UrlOpener* u) { g_opener = u; }
ProcessLauncher& processLauncher() { return g_launcher ? *g_launcher : g_sysLauncher; }
void setProcessLauncher(ProcessLauncher* p) { g_launcher = p; }

}  // namespace pel
