/*
 * Test helpers that lay down delivered basic and credit databases in a temporary environment and
 * turn their contents into numbers and text for comparison. DeliveredDbs creates both files
 * through initdb and then opens separate handles on them; count, columnsOf and dump query any open
 * handle. Failures are recorded with non-fatal EXPECT checks, so each helper still returns (-1 or
 * partial text) and the test goes on.
 */
#pragma once
// Delivered and upgraded databases in a temp folder, opened on their own handles.
#include <gtest/gtest.h>

#include <ostream>

#include <QDir>

#include "db/InitDb.h"
#include "db/Schema.h"
#include "db/Sql.h"
#include "support/TempDir.h"

// Readable failure messages for texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace pel::test {

// env is declared first, so it is destroyed after both database handles.
struct DeliveredDbs {
    TempEnv env;
    sql::Database basic;
    sql::Database credit;
    QString basicPath, creditPath;

    explicit DeliveredDbs(bool withSeed = true) {
        basicPath = env.file(QStringLiteral("dbBasic.db"));
        creditPath = env.file(QStringLiteral("dbCredit.db"));
        QString err;
        EXPECT_TRUE(initdb::CreateDeliveredBasic(basicPath, &err, withSeed)) << err.toStdString();
        EXPECT_TRUE(initdb::CreateDeliveredCredit(creditPath, &err)) << err.toStdString();
        EXPECT_TRUE(basic.open(basicPath));
        EXPECT_TRUE(credit.open(creditPath));
    }
};

// Returns -1 when the query yields no value, after a failed expectation that names the engine
// error and the SQL.
inline qint64 count(sql::Database& db, const QString& sqlText, const sql::Params& p = {}) {
    const auto v = db.scalar(sqlText, p);
    EXPECT_TRUE(v.has_value()) << db.lastError().message.toStdString() << " in " << sqlText.toStdString();
    return v ? sql::toInt64(*v) : -1;
}

// "Name:T Name2:I ..." from PRAGMA table_info (declared type's first letter).
inline QString columnsOf(sql::Database& db, const QString& table) {
    sql::Snapshot s;
    EXPECT_TRUE(s.load(db, QStringLiteral("SELECT name, type FROM pragma_table_info(?) ORDER BY cid"), {table}));
    QStringList out;
    // Only the first letter of the declared type is kept, so INTEGER gives I; a column with no
    // declared type ends in a bare colon.
    for (const auto& r : s.rows()) out << sql::toText(r[0]) + QLatin1Char(':') + sql::toText(r[1]).left(1);
    return out.join(QLatin1Char(' '));
}

// Every schema object and every row, as text: two equal dumps mean nothing changed.
inline QString dump(sql::Database& db) {
    QString out;
    sql::Snapshot m;
    // Ordered by name so the dump does not depend on the order objects were created in; indexes
    // and triggers add only their type, name and SQL.
    EXPECT_TRUE(m.load(db, QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name")));
    for (const auto& r : m.rows()) {
        out += sql::toText(r[0]) + QLatin1Char(' ') + sql::toText(r[1]) + QLatin1Char('\n') + sql::toText(r[2]) + QLatin1Char('\n');
        if (sql::toText(r[0]) != QLatin1String("table")) continue;
        sql::Snapshot rows;
        EXPECT_TRUE(rows.load(db, QStringLiteral("SELECT * FROM ") + sql::quoteIdent(sql::toText(r[1]))));
        for (const auto& row : rows.rows()) {
            // NULL prints as <null> so it stays distinct from an empty string; every value ends in
            // a bar.
            for (const auto& v : row) out += (v.isNull() ? QStringLiteral("<null>") : sql::toText(v)) + QLatin1Char('|');
            out += QLatin1Char('\n');
        }
    }
    return out;
}

}  // namespace pel::test
