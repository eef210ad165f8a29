/*
 * Builds SQLite files in place by running a script, reads query results back as text rows, and
 * creates a one-byte file together with any missing parent folders.
 */
#pragma once
// SQLite files built in place and read back, and files made to exist, for tests of any folder.
#include <gtest/gtest.h>

#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "db/Sql.h"

namespace pel::test {

inline void makeDb(const QString& path, const QString& script) {
    pel::sql::Database db;
    ASSERT_TRUE(db.open(path, pel::sql::Database::Mode::ReadWriteCreate)) << path.toStdString();
    ASSERT_TRUE(db.execScript(script)) << db.lastError().message.toStdString();
}

// Opens the file read-only so the check cannot change it. Each row becomes a list of cell texts,
// with NULL written as "<null>" so it differs from an empty string. If the open or the query
// fails, the test is marked failed and an empty list is returned.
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

inline void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

}  // namespace pel::test
