/*
 * Test doubles that register themselves as the program's process launcher and URL opener when
 * constructed and clear that slot when destroyed. They record each call in order, so a test can
 * check what would have been started or opened without anything running.
 */
#pragma once
// Recording fakes for the program launcher and the URL opener, installed for their lifetime.
#include <vector>

#include <QStringList>
#include <QUrl>

#include "platform/Services.h"

namespace pel::test {

struct Launch {
    QString program;
    QStringList args;
};

class FakeLauncher : public pel::ProcessLauncher {
public:
    FakeLauncher() { pel::setProcessLauncher(this); }
    ~FakeLauncher() override { pel::setProcessLauncher(nullptr); }
    bool startDetached(const QString& program, const QStringList& args, const QString&) override {
        launches.push_back({program, args});
        return true;
    }
    std::vector<Launch> launches;
};

class FakeOpener : public pel::UrlOpener {
public:
    FakeOpener() { pel::setUrlOpener(this); }
    ~FakeOpener() override { pel::setUrlOpener(nullptr); }
    bool open(const QUrl& url) override {
        urls.push_back(url);
        return result;
    }
    std::vector<QUrl> urls;
    // The answer every open call returns; set it to false to make opening a URL fail.
    bool result = true;
};

}  // namespace pel::test
