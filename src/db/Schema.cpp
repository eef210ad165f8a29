#include "db/Schema.h"

#include "db/Dao.h"
#include "db/TableDefs.h"

namespace pel {

namespace {

using sql::Database;
using schema::Column;
using schema::Kind;
using schema::Table;

// A step's failure: the engine's last error on db (start-up names it in its closing box).
DbFailure engineFailure(const Database& db) {
    DbFailure f = DbFailure::fromDatabase(db);
    if (db.isOpen() && db.lastError().ok()) {
        f.number = SQLITE_ERROR;
        f.description = QStringLiteral("알 수 없는 오류입니다.");
    }
    return f;
}

// Undoes the transaction after taking the error that caused it to fail.
DbFailure undo(sql::Transaction& tr, const Database& db) {
    DbFailure f = engineFailure(db);
    tr.rollback();
    return f;
}

VoidOutcome execAll(Database& db, const QStringList& statements) {
    for (const QString& s : statements)
        if (!db.exec(s)) return engineFailure(db);
    return {};
}

// The step's notices go to the caller's list; a failure ends the steps.
struct Steps {
    Database& b;
    Database& c;
    std::vector<DbFailure>& notices;
};

// A table with its indexes and the rows of fill (statements run once it is made), all or nothing.
// Looked for again under the write lock: another station starting at the same time may have
// made it since the caller looked.
VoidOutcome createTable(Database& db, const Table& t, const QStringList& fill) {
    sql::Transaction tr(db);
    if (!tr.active()) return engineFailure(db);
    const auto there = HasTable(db, t.name);
    if (!there.ok()) return undo(tr, db);
    if (there.value()) return {};
    if (!execAll(db, schema::createStatements(t) + fill) || !tr.commit()) return undo(tr, db);
    return {};
}

// Creates t, with the rows of fill, when db has no table of its name.
VoidOutcome tableIfMissing(Database& db, const Table& t, const QStringList& fill = {}) {
    const auto there = HasTable(db, t.name);
    if (!there.ok()) return there.failure();
    if (there.value()) return {};
    return createTable(db, t, fill);
}

// New fields of a delivered table and the values its old rows get, all or nothing.
VoidOutcome addFields(Database& db, const QString& table, const std::vector<Column>& cols, const QString& update) {
    sql::Transaction tr(db);
    if (!tr.active()) return engineFailure(db);
    // Another station starting at the same time may have added them since the caller looked.
    const auto there = HasField(db, table, cols.front().name);
    if (!there.ok()) return undo(tr, db);
    if (there.value()) return {};
    for (const Column& c : cols) {
        if (!db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(sql::quoteIdent(table), schema::columnDefinition(c))))
            return undo(tr, db);
    }
    if (!db.exec(update) || !tr.commit()) return undo(tr, db);
    return {};
}

// Adds cols to table when the table is there and lacks the first of them.
VoidOutcome fieldsIfMissing(Database& db, const QString& table, const std::vector<Column>& cols, const QString& update) {
    const auto table_ = HasTable(db, table);
    if (!table_.ok()) return table_.failure();
    if (!table_.value()) return {};
    const auto field = HasField(db, table, cols.front().name);
    if (!field.ok()) return field.failure();
    if (field.value()) return {};
    return addFields(db, table, cols, update);
}

// The definition a table is stored with ("" when there is no such table).
Outcome<QString> storedDefinition(Database& db, const QString& table) {
    const QString q = QStringLiteral(
        "SELECT ifnull((SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE), '')");
    const auto v = db.scalar(q, {table});
    if (!v) return DbFailure::fromDatabase(db, q);
    return sql::toText(*v);
}

// A table a step made in an earlier layout (the order-line keeper was 32-bit, below Sale's keys)
// is laid down again as t, its rows copied as they are, all or nothing: the new table, its rows,
// the old one dropped and the new one given the name. Only for a table without indexes. Looked at
// again under the write lock: another station starting at the same time may have done it.
VoidOutcome relaidIfOlder(Database& db, const Table& t) {
    const QString today = schema::createTableSql(t);
    const auto stored = storedDefinition(db, t.name);
    if (!stored) return stored.failure();
    if (stored->isEmpty() || *stored == today) return {};
    sql::Transaction tr(db);
    if (!tr.active()) return engineFailure(db);
    const auto again = storedDefinition(db, t.name);
    if (!again) return undo(tr, db);
    if (again->isEmpty() || *again == today) return {};
    Table fresh = t;
    fresh.name = t.name + QStringLiteral("_new");
    QStringList cols;
    for (const Column& c : t.columns) cols << sql::quoteIdent(c.name);
    const QString list = cols.join(QStringLiteral(", "));
    if (!execAll(db, {schema::createTableSql(fresh),
                      QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3")
                          .arg(sql::quoteIdent(fresh.name), list, sql::quoteIdent(t.name)),
                      QStringLiteral("DROP TABLE %1").arg(sql::quoteIdent(t.name)),
                      QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(sql::quoteIdent(fresh.name), sql::quoteIdent(t.name))}) ||
        !tr.commit())
        return undo(tr, db);
    return {};
}

VoidOutcome cardStaffTables(Database& b) {
    for (const Table& t : {schema::cardTotalTable(), schema::servManTable(), schema::maneageTable()})
        if (auto r = tableIfMissing(b, t); !r) return r;
    return fieldsIfMissing(b, QStringLiteral("SaleView"), {{QStringLiteral("Gubun"), Kind::Byte, 0, schema::kNone}},
                           QStringLiteral("UPDATE SaleView SET Gubun = 0"));
}

VoidOutcome saleOrderFields(Database& b) {
    return fieldsIfMissing(b, QStringLiteral("Sale"),
                           {{QStringLiteral("Seq"), Kind::Long, 0, schema::kNone},
                            {QStringLiteral("OrdTime"), Kind::Text, 5, schema::kZeroLength},
                            {QStringLiteral("bPrint"), Kind::Boolean, 0, schema::kNone}},
                           QStringLiteral("UPDATE Sale SET Seq = 0, OrdTime ='00:00', bPrint = true"));
}

VoidOutcome defaultCards(Steps& s) {
    Database& b = s.b;
    const auto count = RecCount(b, QStringLiteral("CARD"));
    if (!count) {
        s.notices.push_back(count.failure());  // told, and start-up goes on without new cards
        return {};
    }
    struct Card {
        int code;
        const char* name;
    };
    static const Card all[] = {{11, "하나카드"}, {12, "아메리칸EXP"}, {13, "씨티은행카드"}};
    std::vector<Card> wanted;
    if (*count <= 10) wanted.assign(std::begin(all), std::end(all));
    else if (*count == 12) wanted.push_back(all[2]);
    if (wanted.empty()) return {};
    // A code already there is left alone: the row count alone cannot tell which codes are missing.
    sql::Transaction tr(b);
    if (!tr.active()) return engineFailure(b);
    for (const Card& c : wanted) {
        if (!b.exec(QStringLiteral("INSERT INTO CARD (CODE, NAME, VAT) SELECT ?, ?, ? "
                                   "WHERE NOT EXISTS (SELECT 1 FROM CARD WHERE CODE = ?)"),
                    {c.code, QString::fromUtf8(c.name), 1.5, c.code}))
            return undo(tr, b);
    }
    if (!tr.commit()) return undo(tr, b);
    return {};
}

VoidOutcome purchaseTables(Database& b) {
    if (auto r = fieldsIfMissing(b, QStringLiteral("Product"),
                                 {{QStringLiteral("NowStock"), Kind::Single, 0, schema::kNone},
                                  {QStringLiteral("NonStock"), Kind::Boolean, 0, schema::kNone}},
                                 QStringLiteral("UPDATE Product SET BaseStock = 0, NowStock = 0, NonStock = true"));
        !r)
        return r;
    for (const Table& t : {schema::traderTable(), schema::buyTable(), schema::payTable()})
        if (auto r = tableIfMissing(b, t); !r) return r;
    return {};
}

// Its failure is told and start-up goes on without the rights table.
void authorityTable(Steps& s) {
    if (auto r = tableIfMissing(s.b, schema::formAuthorityTable()); !r) {
        DbFailure f = r.failure();
        s.notices.push_back(f.asProcedure(QStringLiteral(") in procedure CreateAuthorityTable of Module modAuthority")));
    }
}

VoidOutcome tableInfoTable(Steps& s) {
    Database& b = s.b;
    const auto there = HasTable(b, QStringLiteral("TableInfo"));
    if (!there.ok()) return there.failure();
    if (there.value()) return {};
    // Every table with open order lines becomes a seated table with one guest; the table and its
    // rows land together.
    sql::Transaction tr(b);
    if (!tr.active()) return engineFailure(b);
    const auto made = HasTable(b, QStringLiteral("TableInfo"));  // another station may have made it
    if (!made.ok()) return undo(tr, b);
    if (made.value()) return {};
    if (!execAll(b, schema::createStatements(schema::tableInfoTable()))) return undo(tr, b);
    auto rs = OpenSnapshot(b, QStringLiteral("SELECT Code FROM Sale WHERE Code IS NOT NULL GROUP BY Code"));
    if (!rs) {
        // Told after the steps; the table stays, without seated tables.
        s.notices.push_back(rs.failure());
        if (!tr.commit()) return undo(tr, b);
        return {};
    }
    for (rs->MoveFirst(); !rs->atEnd(); rs->MoveNext()) {
        if (!b.exec(QStringLiteral("INSERT INTO TableInfo (TableNo, CustomerNum) VALUES (?, 1)"), {rs->field(QStringLiteral("Code"))}))
            return undo(tr, b);
    }
    if (!tr.commit()) return undo(tr, b);
    return {};
}

// A failed field ends start-up like every other step: the program must not run on a layout it
// does not know.
VoidOutcome upgradeFields(Steps& s) {
    const struct {
        Database* db;
        const char* table;
        NewField field;
        const char* update;
    } fields[] = {
        {&s.b, "Saleview", {.name = QStringLiteral("TableNo"), .type = dbLong}, "UPDATE saleview SET TableNo = 1"},
        {&s.b, "Deposit", {.name = QStringLiteral("TableNo"), .type = dbLong}, "UPDATE Deposit SET TableNo = 1"},
        {&s.c, "Credit", {.name = QStringLiteral("CreditTime"), .type = dbText, .size = 8},
         "UPDATE Credit SET CreditTime = '00-00-00'"},
        {&s.b, "Product", {.name = QStringLiteral("SortOrd"), .type = dbLong}, "UPDATE Product SET SortOrd = 1"},
    };
    for (const auto& f : fields) {
        const auto r = AddField(*f.db, QString::fromLatin1(f.table), f.field, QString::fromLatin1(f.update));
        if (!r.ok()) return r.failure();
    }
    return {};
}

VoidOutcome runAll(Steps& s) {
    if (auto r = cardStaffTables(s.b); !r) return r;
    if (auto r = saleOrderFields(s.b); !r) return r;
    if (auto r = defaultCards(s); !r) return r;
    if (auto r = purchaseTables(s.b); !r) return r;
    authorityTable(s);
    if (auto r = tableIfMissing(s.b, schema::optionsTable()); !r) return r;
    if (auto r = tableIfMissing(s.b, schema::editStockTable()); !r) return r;
    if (auto r = tableInfoTable(s); !r) return r;
    if (auto r = tableIfMissing(s.b, schema::tableNameTable()); !r) return r;
    // The keeper of order-line keys, made once with the highest key the lines hold then: rows keep
    // their keys, and no key given before is given again.
    if (auto r = tableIfMissing(s.b, schema::saleKeyTable(),
                                {QStringLiteral("INSERT INTO SaleKey (LastKey) SELECT ifnull(max(rowid), 0) FROM Sale")});
        !r)
        return r;
    // A keeper the version before made 32-bit takes any key Sale holds, keeping its figure.
    if (auto r = relaidIfOlder(s.b, schema::saleKeyTable()); !r) return r;
    if (auto r = tableIfMissing(s.c, schema::reservationTable()); !r) return r;
    return upgradeFields(s);
}

}  // namespace

SchemaResult RunSchemaSteps(Database& basic, Database& credit) {
    SchemaResult result;
    if (!basic.isOpen() || !credit.isOpen()) {
        DbFailure f = DbFailure::procedureError(91, QStringLiteral("데이터베이스가 열려 있지 않습니다."), QString());
        result.failure = f.asErrorBox(QStringLiteral("데이터베이스가 열려 있지 않아 구조를 확인할 수 없습니다."));
        return result;
    }
    Steps s{basic, credit, result.notices};
    if (auto r = runAll(s); !r) {
        DbFailure f = r.failure();
        result.failure = f.asErrorBox(QStringLiteral("데이터베이스 구조를 최신으로 바꾸지 못했습니다.") + QStringLiteral("\r\n") +
                                      QStringLiteral("프로그램을 종료합니다."));
    }
    return result;
}

VoidOutcome AddSaleOrderFields(Database& basic) { return saleOrderFields(basic); }

}  // namespace pel
