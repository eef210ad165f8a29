#include "db/ReportDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "common/AppState.h"
#include "common/Messages.h"
#include "db/Dao.h"
#include "db/DbHandles.h"
#include "db/TableDefs.h"
#include "platform/AppPaths.h"

namespace pel {

namespace {

using sql::Database;

constexpr int kErrNoDatabase = 91;
constexpr int kErrInvalidNull = 94;

AppError errorOf(const Database& db) {
    if (!db.isOpen()) return {kErrNoDatabase, QStringLiteral("Object variable or With block variable not set")};
    return {db.lastError().extended, db.lastError().message};
}

QString scratchFolder() { return AppPaths::writableDir() + QStringLiteral("/DBS"); }

// Scratch files of programs that ended without cleaning up (a crash, a kill).
void removeOrphans(const QString& folder) {
    static const QRegularExpression re(QStringLiteral("^dbReport-(\\d+)\\.db(-journal)?$"));
    const qint64 self = QCoreApplication::applicationPid();
    const QStringList names = QDir(folder).entryList(QDir::Files);
    for (const QString& n : names) {
        const auto m = re.match(n);
        if (!m.hasMatch()) continue;
        const qint64 pid = m.captured(1).toLongLong();
        if (pid == self) continue;
        if (QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid))) continue;
        QFile::remove(QDir(folder).filePath(n));
    }
}

void missingFileBox(const QString& path) {
    MsgWarn(QStringLiteral("레포트DB파일이 없어졌거나 옮겨졌습니다.") + QStringLiteral("\r\n") +
                QStringLiteral("레포트DB파일을 확인하세요.") + QStringLiteral("\r\n") + path,
            QStringLiteral("파일 오류"));
}

}  // namespace

QString ReportScratchPath() {
    return scratchFolder() + QStringLiteral("/dbReport-%1.db").arg(QCoreApplication::applicationPid());
}

bool CreateReportTables(Database& db) {
    sql::Transaction tr(db);
    if (!tr.active()) return false;
    for (const schema::Table& t : schema::reportTables())
        for (const QString& s : schema::createStatements(t))
            if (!db.exec(s)) return false;
    return tr.commit();
}

bool CreateRPTFile() {
    const QString tail = QStringLiteral(") in procedure CreateRPTFile of Module modReportDB");
    CloseObject(gDBReport);
    const QString folder = scratchFolder();
    const QString path = ReportScratchPath();
    if (!QDir().mkpath(folder)) {
        missingFileBox(path);
        return false;
    }
    removeOrphans(folder);
    // A file of an earlier program with the same process id is stale: start afresh.
    if (QFileInfo::exists(path) && !QFile::remove(path)) {
        missingFileBox(path);
        return false;
    }
    Database db;
    if (!db.open(path, Database::Mode::ReadWriteCreate, /*fastScratch=*/true)) {
        missingFileBox(path);
        return false;
    }
    appState().gRptDBFile = path;
    if (!CreateReportTables(db)) {
        ShowProcError(errorOf(db), tail);
        db.close();
        QFile::remove(path);
        appState().gRptDBFile.clear();
        return false;
    }
    gDBReport = std::move(db);
    return true;
}

void CloseRPTFile() {
    CloseObject(gDBReport);
    QString& file = appState().gRptDBFile;
    if (!file.isEmpty() && QFileInfo::exists(file)) {
        QFile::remove(file);
        QFile::remove(file + QStringLiteral("-journal"));
    }
    file.clear();
}

void RemoveReportScratch() { CloseRPTFile(); }

bool RPTClearTblDao(const QString& table) {
    if (!gDBReport.isOpen() || !gDBReport.exec(QStringLiteral("DELETE FROM ") + sql::quoteIdent(table))) {
        ShowProcError(errorOf(gDBReport), QStringLiteral(") in procedure RPTClearTblDao of Module modReportDB"));
        return false;
    }
    return true;
}

bool RPTUpdate(const QString& sqlText, const QString& table, const QString& valueField, int valueCol,
               const QString& keyField, int keyCol, const QString& valueField2, int valueCol2, Database* db,
               const sql::Params& params) {
    const QString tail = QStringLiteral(") in procedure RPTUpdate of Module modReportDB");
    Database& src = db ? *db : gDBBasic;
    sql::Snapshot rs;
    if (!OpenSnapshot(src, rs, sqlText, params)) return false;
    if (!gDBReport.isOpen()) {
        ShowProcError(errorOf(gDBReport), tail);
        return false;
    }
    const bool two = !valueField2.isEmpty();
    QString upd = QStringLiteral("UPDATE %1 SET %2 = %2 + ?1").arg(sql::quoteIdent(table), sql::quoteIdent(valueField));
    if (two) upd += QStringLiteral(", %1 = %1 + ?2").arg(sql::quoteIdent(valueField2));
    upd += QStringLiteral(" WHERE %1 = ?3").arg(sql::quoteIdent(keyField));

    // One transaction for all rows unless the report build already runs in one. A failure keeps
    // the rows already updated, as it always did.
    const bool ownTx = sqlite3_get_autocommit(gDBReport.raw()) != 0;
    if (ownTx && !gDBReport.exec(QStringLiteral("BEGIN"))) {
        ShowProcError(errorOf(gDBReport), tail);
        return false;
    }
    sql::Statement st(gDBReport, upd);
    auto finish = [&](bool ok) {
        st.reset();
        if (ownTx) gDBReport.exec(QStringLiteral("COMMIT"));
        return ok;
    };
    if (!st.prepared()) {
        const AppError e = errorOf(gDBReport);
        finish(false);
        ShowProcError(e, tail);
        return false;
    }
    const int cols = rs.fieldCount();
    for (rs.MoveFirst(); !rs.atEnd(); rs.MoveNext()) {
        AppError err;
        bool bad = false;
        auto numberAt = [&](int col, QVariant* out) {
            if (col < 0 || col >= cols) {
                err = {3265, QStringLiteral("Item not found in this collection.")};
                return false;
            }
            const QVariant v = rs.field(col);
            if (v.isNull()) {
                err = {kErrInvalidNull, QStringLiteral("Invalid use of Null")};
                return false;
            }
            bool ok = false;
            const double d = v.toDouble(&ok);
            if (!ok) {
                err = {13, QStringLiteral("Type mismatch")};
                return false;
            }
            *out = (v.typeId() == QMetaType::LongLong) ? v : QVariant(d);
            return true;
        };
        QVariant v1, v2;
        if (!numberAt(valueCol, &v1) || (two && !numberAt(valueCol2, &v2))) bad = true;
        if (!bad && (keyCol < 0 || keyCol >= cols)) {
            err = {3265, QStringLiteral("Item not found in this collection.")};
            bad = true;
        }
        if (!bad) {
            st.reset();
            // The key keeps its type: a text code '000012' is compared as text.
            if (!st.bind(1, v1) || (two && !st.bind(2, v2)) || !st.bind(3, rs.field(keyCol)) ||
                st.step() != SQLITE_DONE) {
                err = errorOf(gDBReport);
                bad = true;
            }
        }
        if (bad) {
            finish(false);
            CloseObject(rs);
            ShowProcError(err, tail);
            return false;
        }
    }
    CloseObject(rs);
    return finish(true);
}

}  // namespace pel
