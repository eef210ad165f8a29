#pragma once
// Screen and data tests of table names, reservations and the memo pad: current databases in a
// temp folder on the program's main and credit handles, a scripted prompter, scripted windows.
#include <QDir>

#include "db/DbHandles.h"
#include "tables/TableScreensFixture.h"

namespace pel::test {

class ReservDb : public TableDb {
protected:
    ReservDb() : TableDb(kWithCredit) {}
    void execCredit(const QString& q, const sql::Params& p = {}) {
        ASSERT_TRUE(gDBCredit.exec(q, p)) << q.toStdString() << ": " << gDBCredit.lastError().message.toStdString();
    }
    QVariant creditValue(const QString& q, const sql::Params& p = {}) {
        auto v = gDBCredit.scalar(q, p);
        return v ? *v : QVariant();
    }
    QString memoPath() const { return QDir(appState().gDBPath).filePath(QString::fromLatin1(initdb::kMemoFile)); }
};

}  // namespace pel::test
