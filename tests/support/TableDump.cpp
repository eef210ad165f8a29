/*
 * Turns database contents into comparable text and stores test rows. Rows runs one query through a
 * Snapshot and renders each row as a line. Dump calls Rows once for the table list and once per
 * table. StoreRow builds a parameterised INSERT from name/value pairs.
 */
#include "support/TableDump.h"

#include <gtest/gtest.h>

namespace pel::test {

QStringList Rows(sql::Database& db, const QString& q, const sql::Params& p) {
    sql::Snapshot rs;
    // A failed load is recorded as a nonfatal failure naming the query and database error, and the
    // function still returns.
    EXPECT_TRUE(rs.load(db, q, p)) << q.toStdString() << ": " << db.lastError().message.toStdString();
    QStringList out;
    for (const auto& r : rs.rows()) {
        QStringList cols;
        // NULL becomes "NULL" so it differs from an empty string: a row (1, NULL, "a") gives
        // "1|NULL|a".
        for (const auto& v : r) cols << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        out << cols.join(QLatin1Char('|'));
    }
    return out;
}

QStringList Dump(sql::Database& db) {
    QStringList out;
    for (const QString& t :
         Rows(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name"))) {
        out << QStringLiteral("== ") + t;
        // Ordering by rowid keeps each table's lines in a stable order between two dumps.
        out << Rows(db, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(sql::quoteIdent(t)));
    }
    return out;
}

Columns WithChanges(Columns columns, const Columns& changes) {
    for (const auto& [name, value] : changes)
        for (auto& c : columns)
            if (c.first == name) c.second = value;
    return columns;
}

void StoreRow(sql::Database& db, const QString& table, const Columns& columns) {
    QStringList names;
    sql::Params values;
    for (const auto& [name, value] : columns) {
        names << name;
        values.push_back(value);
    }
    // Names are spliced in unquoted while values are bound, so two columns give "VALUES (?,?)"; a
    // failed insert returns from StoreRow only.
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, names.join(','), QStringList(names.size(), QStringLiteral("?")).join(',')),
                        values))
        << db.lastError().message.toStdString();
}

}  // namespace pel::test
