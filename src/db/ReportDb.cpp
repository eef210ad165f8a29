/*
 * Manages this process's report scratch database in gDBReport: CreateRPTFile closes any earlier
 * one, removes files of ended programs, opens a fresh file and lays down the work tables,
 * returning a warning or procedure failure; CloseRPTFile closes and deletes it; RPTClearTblDao
 * empties one work table.
 */
#include "db/ReportDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <optional>

#include "db/Dao.h"
#include "db/DbHandles.h"
#include "db/TableDefs.h"
#include "platform/AppPaths.h"

namespace pel {

namespace {

using sql::Database;

constexpr int kErrNoDatabase = 91;

// The failure of a procedure on db: its engine error, or "not set" for an unset handle.
DbFailure procFailure(const Database& db, const QString& procedure) {
    const QString tail = QStringLiteral(") in procedure ") + procedure + QStringLiteral(" of Module modReportDB");
    // An unset handle has no engine error to show, so it gets number 91 and the "not set" text.
    if (!db.isOpen())
        return DbFailure::procedureError(kErrNoDatabase, QStringLiteral("Object variable or With block variable not set"),
                                         tail);
    DbFailure f = DbFailure::fromDatabase(db);
    return f.asProcedure(tail);
}

QString scratchFolder() { return AppPaths::writableDir() + QStringLiteral("/ReportScratch"); }

// Scratch files of programs that ended without cleaning up (a crash, a kill).
void removeOrphans(const QString& folder) {
    // Capture 1 is the process id: "dbReport-4312.db-journal" gives 4312.
    static const QRegularExpression re(QStringLiteral("^dbReport-(\\d+)\\.db(-journal)?$"));
    const qint64 self = QCoreApplication::applicationPid();
    const QStringList names = QDir(folder).entryList(QDir::Files);
    for (const QString& n : names) {
        const auto m = re.match(n);
        if (!m.hasMatch()) continue;
        const qint64 pid = m.captured(1).toLongLong();
        if (pid == self) continue;
        // A process id with a /proc entry counts as running and its files stay; without one the
        // file is removed.
        if (QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid))) continue;
        QFile::remove(QDir(folder).filePath(n));
    }
}

DbFailure missingFile(const QString& path) {
    DbFailure f;
    f.box = DbFailure::Box::Warning;
    f.sentence = QStringLiteral("레포트DB파일이 없어졌거나 옮겨졌습니다.") + QStringLiteral("\r\n") +
                 QStringLiteral("레포트DB파일을 확인하세요.") + QStringLiteral("\r\n") + path;
    f.caption = QStringLiteral("파일 오류");
    return f;
}

void removeFile(const QString& file) {
    QFile::remove(file);
    // The journal beside the file is deleted with it so nothing of this process is left behind.
    QFile::remove(file + QStringLiteral("-journal"));
}

}  // namespace

QString ReportScratchPath() {
    return scratchFolder() + QStringLiteral("/dbReport-%1.db").arg(QCoreApplication::applicationPid());
}

bool CreateReportTables(Database& db) {
    // Every work table is made in one transaction; the first failed statement returns false before
    // any commit.
    sql::Transaction tr(db);
    if (!tr.active()) return false;
    for (const schema::Table& t : schema::reportTables())
        for (const QString& s : schema::createStatements(t))
            if (!db.exec(s)) return false;
    return tr.commit();
}

VoidOutcome CreateRPTFile() {
    // Closing first deletes this process's earlier file, so a second call starts afresh.
    CloseRPTFile();
    const QString folder = scratchFolder();
    const QString path = ReportScratchPath();
    if (!QDir().mkpath(folder)) return missingFile(path);
    removeOrphans(folder);
    // A file of an earlier program with the same process id is stale: start afresh.
    if (QFileInfo::exists(path) && !QFile::remove(path)) return missingFile(path);
    Database db;
    if (!db.open(path, Database::Mode::ReadWriteCreate, /*fastScratch=*/true)) return missingFile(path);
    if (!CreateReportTables(db)) {
        // The failure is taken while db is still open: after close procFailure would report 91
        // instead of the engine error.
        const DbFailure f = procFailure(db, QStringLiteral("CreateRPTFile"));
        db.close();
        removeFile(path);
        return f;
    }
    // gDBReport is set only here, so every failure above leaves it closed.
    gDBReport = std::move(db);
    return {};
}

void CloseRPTFile() {
    if (!gDBReport.isOpen()) return;
    // The path is read before close, which the removal needs.
    const QString file = gDBReport.path();
    gDBReport.close();
    removeFile(file);
}

VoidOutcome RPTClearTblDao(Database& report, const QString& table) {
    // A closed handle skips the exec and procFailure reports it as not set.
    if (!report.isOpen() || !report.exec(QStringLiteral("DELETE FROM ") + sql::quoteIdent(table)))
        return procFailure(report, QStringLiteral("RPTClearTblDao"));
    return {};
}

}  // namespace pel
