#pragma once
// Small seams onto the world outside the program: the clock, opening files and web addresses,
// starting other programs. Each has a real implementation; tests install their own.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace pel {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const { return QDateTime::currentDateTime(); }
    QDate today() const { return now().date(); }
};

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool open(const QUrl& url);  // QDesktopServices::openUrl
};

class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // Starts program with an argument list, never through a shell; does not wait.
    virtual bool startDetached(const QString& program, const QStringList& args, const QString& workDir = {});
};

Clock& clock();
void setClock(Clock* c);  // nullptr restores the system clock
UrlOpener& urlOpener();
void setUrlOpener(UrlOpener* u);
ProcessLauncher& processLauncher();
void setProcessLauncher(ProcessLauncher* p);

}  // namespace pel
