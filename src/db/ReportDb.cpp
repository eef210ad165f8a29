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
constexpr int kErrInvalidNull = 94;
constexpr int kErrItemNotFound = 3265;
constexpr int kErrTypeMismatch = 13;

// The failure of a procedure on db: its engine error, or "not set" for an unset handle.
DbFailure procFailure(const Database& db, const QString& procedure) {
    const QString tail = QStringLiteral(") in procedure ") + procedure + QStringLiteral(" of Module modReportDB");
    if (!db.isOpen())
        return DbFailure::procedureError(kErrNoDatabase, QStringLiteral("Object variable or With block variable not set"),
                                         tail);
    DbFailure f = DbFailure::fromDatabase(db);
    return f.asProcedure(tail);
}

QString scratchFolder() { return AppPaths::writableDir() + QStringLiteral("/ReportScratch"); }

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
    QFile::remove(file + QStringLiteral("-journal"));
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

VoidOutcome CreateRPTFile() {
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
        const DbFailure f = procFailure(db, QStringLiteral("CreateRPTFile"));
        db.close();
        removeFile(path);
        return f;
    }
    gDBReport = std::move(db);
    return {};
}

void CloseRPTFile() {
    if (!gDBReport.isOpen()) return;
    const QString file = gDBReport.path();
    gDBReport.close();
    removeFile(file);
}

VoidOutcome RPTClearTblDao(Database& report, const QString& table) {
    if (!report.isOpen() || !report.exec(QStringLiteral("DELETE FROM ") + sql::quoteIdent(table)))
        return procFailure(report, QStringLiteral("RPTClearTblDao"));
    return {};
}

VoidOutcome RPTUpdate(Database& report, const ReportSum& sum, Database& source, const QString& sqlText,
                      const sql::Params& params) {
    auto rs = OpenSnapshot(source, sqlText, params);
    if (!rs) return rs.failure();
    auto failure = [](long long number, const char* text) {
        return DbFailure::procedureError(number, QString::fromUtf8(text),
                                         QStringLiteral(") in procedure RPTUpdate of Module modReportDB"));
    };
    if (!report.isOpen()) return procFailure(report, QStringLiteral("RPTUpdate"));
    const bool two = !sum.valueField2.isEmpty();
    const int keyCol = rs->fieldIndex(sum.keyColumn);
    const int valueCol = rs->fieldIndex(sum.valueColumn);
    const int valueCol2 = two ? rs->fieldIndex(sum.valueColumn2) : 0;
    if (keyCol < 0 || valueCol < 0 || valueCol2 < 0) return failure(kErrItemNotFound, "집계할 열을 찾을 수 없습니다.");

    QString upd = QStringLiteral("UPDATE %1 SET %2 = %2 + ?1").arg(sql::quoteIdent(sum.table), sql::quoteIdent(sum.valueField));
    if (two) upd += QStringLiteral(", %1 = %1 + ?2").arg(sql::quoteIdent(sum.valueField2));
    upd += QStringLiteral(" WHERE %1 = ?3").arg(sql::quoteIdent(sum.keyField));

    // One transaction for all rows unless the report build already runs in one. A failure keeps
    // the rows already updated, as it always did.
    const bool ownTx = sqlite3_get_autocommit(report.raw()) != 0;
    if (ownTx && !report.exec(QStringLiteral("BEGIN"))) return procFailure(report, QStringLiteral("RPTUpdate"));
    std::optional<DbFailure> failed;
    {
        sql::Statement st(report, upd);
        if (!st.prepared()) failed = procFailure(report, QStringLiteral("RPTUpdate"));
        auto numberAt = [&](int col, QVariant* out) -> bool {
            const QVariant v = rs->field(col);
            if (v.isNull()) {
                failed = failure(kErrInvalidNull, "Invalid use of Null");
                return false;
            }
            bool ok = false;
            const double d = v.toDouble(&ok);
            if (!ok) {
                failed = failure(kErrTypeMismatch, "Type mismatch");
                return false;
            }
            *out = (v.typeId() == QMetaType::LongLong) ? v : QVariant(d);
            return true;
        };
        for (size_t row = 0; !failed && row < rs->rows().size(); ++row) {
            rs->setPosition(row);
            QVariant v1, v2;
            if (!numberAt(valueCol, &v1) || (two && !numberAt(valueCol2, &v2))) break;
            st.reset();
            if (!st.bind(1, v1) || (two && !st.bind(2, v2)) || !st.bind(3, rs->field(keyCol)) ||
                st.step() != SQLITE_DONE)
                failed = procFailure(report, QStringLiteral("RPTUpdate"));
        }
    }
    if (ownTx) report.exec(QStringLiteral("COMMIT"));
    if (failed) return *failed;
    return {};
}

}  // namespace pel
