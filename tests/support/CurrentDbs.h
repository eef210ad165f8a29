#pragma once
// The current databases made fresh in a temp folder, the program's paths pointed at them and the
// handles a test works on opened (the main one always). Fixtures derive from CurrentDbs, naming the
// further handles in their constructor and calling CurrentDbs::SetUp first in their own SetUp;
// TearDown closes them.
#include <gtest/gtest.h>

#include <initializer_list>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/AppState.h"
#include "db/Dao.h"
#include "db/DbHandles.h"
#include "db/InitDb.h"
#include "db/ReportDb.h"
#include "support/TempDir.h"

namespace pel::test {

// Handles opened besides the main one: the credit database, the report scratch database (a file of
// env's).
enum AlsoOpen : unsigned { kMainDbOnly = 0, kWithCredit = 1, kWithReport = 2 };

// Points the program's paths at the databases in folder and opens the handles.
inline void OpenDbsIn(const TempEnv& env, const QString& folder, unsigned also) {
    AppState& s = appState();
    s.gDBPath = folder;
    s.gDBBasicFile = QDir(folder).filePath(QString::fromLatin1(initdb::kBasicFile));
    s.gDBCreditFile = QDir(folder).filePath(QString::fromLatin1(initdb::kCreditFile));
    s.gDecimalPlaces = 0;
    ASSERT_TRUE(OpenDB(gDBBasic, s.gDBBasicFile));
    if (also & kWithCredit) {
        ASSERT_TRUE(OpenDB(gDBCredit, s.gDBCreditFile));
    }
    if (also & kWithReport) {
        ASSERT_TRUE(gDBReport.open(env.file(QStringLiteral("report.db")), sql::Database::Mode::ReadWriteCreate, true));
        ASSERT_TRUE(CreateReportTables(gDBReport));
    }
}

inline void OpenCurrentDbs(const TempEnv& env, const QString& folder, unsigned also) {
    QString err;
    ASSERT_TRUE(initdb::CreateCurrentDatabases(folder, &err)) << err.toStdString();
    OpenDbsIn(env, folder, also);
}

// Copies the named files (initdb's kBasicFile, kCreditFile, ...) of a new installation's databases
// into folder, made if missing. The installation is laid down once per test program, which is
// quicker than making it for each run.
inline void CopyNewInstallation(const QString& folder, std::initializer_list<const char*> files) {
    static QTemporaryDir dir;
    static const QString made = [] {
        const QString dbs = dir.filePath(QStringLiteral("Dbs"));
        QString err;
        const bool ok = initdb::CreateCurrentDatabases(dbs, &err);
        EXPECT_TRUE(ok) << err.toStdString();
        return dbs;
    }();
    QDir().mkpath(folder);
    for (const char* f : files) {
        const QString name = QString::fromLatin1(f);
        EXPECT_TRUE(QFile::copy(QDir(made).filePath(name), QDir(folder).filePath(name))) << f;
    }
}

inline void CloseCurrentDbs(unsigned also) {
    gDBBasic.close();
    if (also & kWithCredit) gDBCredit.close();
    if (also & kWithReport) gDBReport.close();
}

class CurrentDbs : public ::testing::Test {
protected:
    explicit CurrentDbs(unsigned also = kMainDbOnly) : m_also(also) {}
    void SetUp() override { OpenCurrentDbs(env, folder, m_also); }
    void TearDown() override { CloseCurrentDbs(m_also); }

    TempEnv env;
    const QString folder = env.file(QStringLiteral("Dbs"));

private:
    unsigned m_also;
};

}  // namespace pel::test
