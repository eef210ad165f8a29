/*
 * Moves the old cash book's accounts and entries into the new cash-book database once, before the
 * cash book starts. ConvFundlog decides from two files in the data folder whether anything is left
 * to do: the renamed old file means done, and a missing old file means nothing to move. It opens
 * the old file read-only and the new one read-write, and copyAll inserts every row and a marker
 * row in one transaction. Only after that commit is the old file renamed to the marker name. A run
 * that stopped between the two finds the marker row and goes straight to the rename.
 */
#include "shell/CashBookMigration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/DbMessages.h"
#include "common/Messages.h"
#include "common/TextHelpers.h"
#include "db/Dao.h"
#include "db/Sql.h"
#include "platform/AppPaths.h"
#include "platform/Services.h"
#include "shell/Links.h"

namespace pel {

namespace {

// Appended to every error text this file shows.
const QString kTail = QStringLiteral(") in procedure ConvFundlog of Module modFundlogLink");

void reportDbError(const sql::Database& db) {
    // Shows the extended result code when there is one, otherwise the primary code.
    ShowProcError({db.lastError().extended ? db.lastError().extended : db.lastError().code,
                   db.lastError().message},
                  kTail);
}

// Looks in sqlite_master first, so a target without the marker table answers false instead of
// failing the query. A failed query also counts as no mark, which lets the copy run.
bool markerPresent(sql::Database& target, const QString& oldFileName) {
    const auto exists = target.scalar(
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?"),
        {kMigrationMarkTable});
    if (!exists || sql::toInt64(*exists) == 0) return false;
    const auto n = target.scalar(
        QStringLiteral("SELECT count(*) FROM %1 WHERE OldFile = ?").arg(sql::quoteIdent(kMigrationMarkTable)),
        {oldFileName});
    return n && sql::toInt64(*n) > 0;
}

// Copies accounts and entries and records the mark, all in one transaction on the target.
bool copyAll(sql::Database& source, sql::Database& target, const QString& oldFileName) {
    // Both reads finish before the transaction opens, so a failed read returns before anything on
    // the target is touched.
    sql::Snapshot accounts;
    if (!ReadRows(source, accounts, QStringLiteral(
            "SELECT Code, Content, Section FROM Content where content is not null order by code")))
        return false;
    sql::Snapshot entries;
    if (!ReadRows(source, entries, QStringLiteral(
            "SELECT Code, CurDate, Bigo, Sub, Detail, Cash FROM InOutCash where sub is not null order by code")))
        return false;

    sql::Transaction tx(target);
    if (!tx.active()) {
        reportDbError(target);
        return false;
    }
    // Content is stored as the account's Name; Code and Section keep their names.
    for (const auto& r : accounts.rows()) {
        if (!target.exec(QStringLiteral("INSERT INTO accounts (Code, Name, Section) VALUES (?, ?, ?)"),
                         {r[0], r[1], r[2]})) {
            tx.rollback();  // the lock goes before the box
            reportDbError(target);
            return false;
        }
    }
    // An entry is income only when its Sub column, trimmed of blanks, equals this text; any other
    // value makes it an outlay.
    const QString income = QStringLiteral("수 입");
    for (const auto& r : entries.rows()) {
        const QVariant& cash = r[5];
        // Entries with no amount are skipped, not copied with zeros.
        if (cash.isNull()) continue;
        const bool isIncome = TrimBlanks(sql::toText(r[3])) == income;
        // Dots in the date become dashes, so yyyy.MM.dd is stored as yyyy-MM-dd; a null date stays
        // null.
        const QVariant date = r[1].isNull() ? QVariant() : QVariant(sql::toText(r[1]).replace(QLatin1Char('.'), QLatin1Char('-')));
        // Detail becomes AcntName and Bigo becomes detail. The amount goes to one column and 0 to
        // the other: a Cash of 500 under the income text gives income 500 and outlay 0.
        if (!target.exec(QStringLiteral("INSERT INTO fundlog (code, sDate, AcntName, detail, income, outlay) "
                                        "VALUES (?, ?, ?, ?, ?, ?)"),
                         {r[0], date, r[4], r[2], isIncome ? cash : QVariant(0), isIncome ? QVariant(0) : cash})) {
            tx.rollback();  // the lock goes before the box
            reportDbError(target);
            return false;
        }
    }
    const QString mark = sql::quoteIdent(kMigrationMarkTable);
    // The marker table is created inside the same transaction, so a rollback removes it with the
    // rows. OldFile as the primary key refuses a second mark for the same old file.
    if (!target.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (OldFile TEXT PRIMARY KEY, DoneAt TEXT)").arg(mark)) ||
        !target.exec(QStringLiteral("INSERT INTO %1 (OldFile, DoneAt) VALUES (?, ?)").arg(mark),
                     {oldFileName, clock().now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))})) {
        tx.rollback();
        reportDbError(target);
        return false;
    }
    // On a failed commit the transaction is rolled back before the error box.
    if (!tx.commit()) {
        tx.rollback();
        reportDbError(target);
        return false;
    }
    return true;
}

}  // namespace

bool ConvFundlog(QString& dataFolder, const QString& oldFileName) {
    // The caller's variable is written, so it sees which folder was used.
    if (dataFolder.isEmpty()) dataFolder = AppPaths::defaultDataDir();
    const QDir dir(dataFolder);
    const QString oldMark = dir.filePath(kOldFundlogFile);
    const QString oldFile = dir.filePath(oldFileName);
    const QString newFile = dir.filePath(kNewFundlogFile);

    // An earlier run finished when the renamed old file exists. This is checked first, so a folder
    // holding both files returns at once.
    if (QFileInfo::exists(oldMark)) return true;
    // No old cash book: nothing to move, and the cash book may start.
    if (!QFileInfo::exists(oldFile)) return true;

    MsgInfo(QStringLiteral("현금출납장 DB가 업데이트 되었습니다.\r\n"
                           "신버전으로 교체작업이 진행 될 것이며,\r\n"
                           "등록된 자료의 양에 따라 다소 시간이 걸릴 수도 있습니다."),
            QStringLiteral("현금출납장DB 업그레이드"));

    // Returns false: the cash book is not started while its new database is missing.
    if (!QFileInfo::exists(newFile)) {
        MsgWarn(QStringLiteral("현금출납장 신버전 DB를 찾을 수 없습니다.\r\n"
                               "재설치를 하지 않은 경우 재설치를 하여 주시고,\r\n"
                               "재설치를 한 경우 [%1]로 문의 바랍니다.")
                    .arg(SupportPhoneNumber()),
                QDir::toNativeSeparators(newFile));
        return false;
    }

    {
        // The block closes both databases before the old file is renamed.
        sql::Database source;
        sql::Database target;
        // An open failure returns false with no message from this function.
        if (!source.open(oldFile, sql::Database::Mode::ReadOnly)) return false;
        if (!target.open(newFile, sql::Database::Mode::ReadWrite)) return false;

        // A run that copied but could not rename has left its mark: only the rename is left to do.
        if (!markerPresent(target, oldFileName) && !copyAll(source, target, oldFileName)) return false;
    }

    MsgInfo(QStringLiteral("현금출납장 DB 업그레이드가 완료 되었습니다.\r\n\r\n"
                           "곧 뜨게 될 신버전 현금출납장에서 최초 한번만 아래 설명대로 [잔액 재정리] 처리를 해 주세요.\r\n\r\n"
                           "[잔액 재정리 방법]\r\n"
                           " 현금출납장 프로그램 메뉴상의 [도구] - [잔액 재정리]를 실행하여 주세요."));

    // A leftover marker file is removed so the rename has a free target. Its result is not
    // checked; a failed remove shows up as a failed rename.
    if (QFileInfo::exists(oldMark)) QFile::remove(oldMark);
    QFile f(oldFile);
    // A failed rename leaves the committed marker row behind, so the next run skips the copy and
    // only tries the rename again.
    if (!f.rename(oldMark)) {
        ShowProcError({static_cast<long long>(f.error()), f.errorString()}, kTail);
        return false;
    }
    return true;
}

}  // namespace pel
