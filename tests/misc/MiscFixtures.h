#pragma once
// Small helpers shared by the tests of this folder: SQLite files built in place and recording fakes
// for the launcher and the URL opener.
#include <gtest/gtest.h>

#include <vector>

#include <QDir>
#include <QFile>
#include <QStringList>

#include "db/Sql.h"
#include "platform/Services.h"

namespace misctest {

inline void makeDb(const QString& path, const QString& script) {
    pel::sql::Database db;
    ASSERT_TRUE(db.open(path, pel::sql::Database::Mode::ReadWriteCreate)) << path.toStdString();
    ASSERT_TRUE(db.execScript(script)) << db.lastError().message.toStdString();
}

inline std::vector<QStringList> rows(const QString& path, const QString& sql) {
    pel::sql::Database db;
    std::vector<QStringList> out;
    if (!db.open(path, pel::sql::Database::Mode::ReadOnly)) {
        ADD_FAILURE() << "cannot open " << path.toStdString();
        return out;
    }
    pel::sql::Snapshot s;
    if (!s.load(db, sql)) {
        ADD_FAILURE() << db.lastError().message.toStdString();
        return out;
    }
    for (const auto& r : s.rows()) {
        QStringList l;
        for (const auto& v : r) l << (v.isNull() ? QStringLiteral("<null>") : pel::sql::toText(v));
        out.push_back(l);
    }
    return out;
}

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
    bool result = true;
};

inline void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

}  // namespace misctest
