#include "db/Schema.h"

#include "common/Messages.h"
#include "db/Dao.h"
#include "db/DbHandles.h"
#include "db/TableDefs.h"

namespace pel {

namespace {

using sql::Database;
using schema::Column;
using schema::Kind;
using schema::Table;

// The engine error that stopped the last step (shown by RunSchemaSteps).
sql::Error g_stepError;

bool hasTable(Database& db, const QString& table) {
    const auto r = HasTable(db, table);
    return r.ok() && r.value();
}

bool hasField(Database& db, const QString& table, const QString& field) {
    const auto r = HasField(db, table, field);
    return r.ok() && r.value();
}

bool stop(Database& db) {
    g_stepError = db.lastError();
    if (g_stepError.ok()) g_stepError = {SQLITE_ERROR, SQLITE_ERROR, QStringLiteral("unknown error")};
    return false;
}

bool execAll(Database& db, const QStringList& statements) {
    for (const QString& s : statements)
        if (!db.exec(s)) return false;
    return true;
}

// A table with its indexes, all or nothing.
// Looked for again under the write lock: another station starting at the same time may have
// made it since the caller looked.
bool createTable(Database& db, const Table& t) {
    sql::Transaction tr(db);
    if (!tr.active()) return stop(db);
    if (hasTable(db, t.name)) return true;
    if (!execAll(db, schema::createStatements(t)) || !tr.commit()) return stop(db);
    return true;
}

// New fields of a delivered table and the values its old rows get, all or nothing.
bool addFields(Database& db, const QString& table, const std::vector<Column>& cols, const QString& update) {
    sql::Transaction tr(db);
    if (!tr.active()) return stop(db);
    // Another station starting at the same time may have added them since the caller looked.
    if (hasField(db, table, cols.front().name)) return true;
    for (const Column& c : cols) {
        if (!db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                         .arg(sql::quoteIdent(table), schema::columnDefinition(c)))) {
            const bool r = stop(db);
            tr.rollback();
            return r;
        }
    }
    if (!db.exec(update) || !tr.commit()) {
        const bool r = stop(db);
        tr.rollback();
        return r;
    }
    return true;
}

bool cardStaffTables(Database& b) {
    if (!hasTable(b, QStringLiteral("CardTotal")) && !createTable(b, schema::cardTotalTable())) return false;
    if (!hasTable(b, QStringLiteral("ServMan")) && !createTable(b, schema::servManTable())) return false;
    if (!hasTable(b, QStringLiteral("Maneage")) && !createTable(b, schema::maneageTable())) return false;
    if (hasTable(b, QStringLiteral("SaleView")) && !hasField(b, QStringLiteral("SaleView"), QStringLiteral("Gubun")))
        return addFields(b, QStringLiteral("SaleView"), {{QStringLiteral("Gubun"), Kind::Byte, 0, schema::kNone}},
                         QStringLiteral("UPDATE SaleView SET Gubun = 0"));
    return true;
}

bool saleOrderFields(Database& b) {
    if (!hasTable(b, QStringLiteral("Sale")) || hasField(b, QStringLiteral("Sale"), QStringLiteral("Seq"))) return true;
    return addFields(b, QStringLiteral("Sale"),
                     {{QStringLiteral("Seq"), Kind::Long, 0, schema::kNone},
                      {QStringLiteral("OrdTime"), Kind::Text, 5, schema::kZeroLength},
                      {QStringLiteral("bPrint"), Kind::Boolean, 0, schema::kNone}},
                     QStringLiteral("UPDATE Sale SET Seq = 0, OrdTime ='00:00', bPrint = true"));
}

bool defaultCards(Database& b) {
    sql::Snapshot rs;
    if (!OpenSnapshot(b, rs, QStringLiteral("SELECT COUNT(*) FROM CARD"))) return true;  // its box was shown
    const qint64 count = sql::toInt64(rs.field(0));
    CloseObject(rs);
    struct Card {
        int code;
        const char* name;
    };
    static const Card all[] = {{11, "하나카드"}, {12, "아메리칸EXP"}, {13, "씨티은행카드"}};
    std::vector<Card> wanted;
    if (count <= 10) wanted.assign(std::begin(all), std::end(all));
    else if (count == 12) wanted.push_back(all[2]);
    if (wanted.empty()) return true;
    // A code already there is left alone: the row count alone cannot tell which codes are missing.
    sql::Transaction tr(b);
    if (!tr.active()) return stop(b);
    for (const Card& c : wanted) {
        if (!b.exec(QStringLiteral("INSERT INTO CARD (CODE, NAME, VAT) SELECT ?, ?, ? "
                                   "WHERE NOT EXISTS (SELECT 1 FROM CARD WHERE CODE = ?)"),
                    {c.code, QString::fromUtf8(c.name), 1.5, c.code})) {
            const bool r = stop(b);
            tr.rollback();
            return r;
        }
    }
    if (!tr.commit()) return stop(b);
    return true;
}

bool purchaseTables(Database& b) {
    if (hasTable(b, QStringLiteral("Product")) && !hasField(b, QStringLiteral("Product"), QStringLiteral("NowStock"))) {
        if (!addFields(b, QStringLiteral("Product"),
                       {{QStringLiteral("NowStock"), Kind::Single, 0, schema::kNone},
                        {QStringLiteral("NonStock"), Kind::Boolean, 0, schema::kNone}},
                       QStringLiteral("UPDATE Product SET BaseStock = 0, NowStock = 0, NonStock = true")))
            return false;
    }
    if (!hasTable(b, QStringLiteral("Trader")) && !createTable(b, schema::traderTable())) return false;
    if (!hasTable(b, QStringLiteral("Buy")) && !createTable(b, schema::buyTable())) return false;
    if (!hasTable(b, QStringLiteral("Pay")) && !createTable(b, schema::payTable())) return false;
    return true;
}

// Reports its own failure and lets start-up go on.
bool authorityTable(Database& b) {
    if (!b.isOpen()) return false;
    if (hasTable(b, QStringLiteral("FormAuthority"))) return true;
    if (!createTable(b, schema::formAuthorityTable())) {
        ShowProcError({g_stepError.extended, g_stepError.message},
                      QStringLiteral(") in procedure CreateAuthorityTable of Module modAuthority"));
        g_stepError = {};
        return false;
    }
    return true;
}

bool tableIfMissing(Database& db, const Table& t) {
    if (DAO_ExistTable(db, t.name)) return true;
    return createTable(db, t);
}

bool tableInfoTable(Database& b) {
    if (DAO_ExistTable(b, QStringLiteral("TableInfo"))) return true;
    // Every table with open order lines becomes a seated table with one guest; the table and its
    // rows land together.
    sql::Transaction tr(b);
    if (tr.active() && DAO_ExistTable(b, QStringLiteral("TableInfo"))) return true;  // another station made it
    if (!tr.active() || !execAll(b, schema::createStatements(schema::tableInfoTable()))) {
        const bool r = stop(b);
        tr.rollback();
        return r;
    }
    sql::Snapshot rs;
    if (!OpenSnapshot(b, rs, QStringLiteral("SELECT Code FROM Sale WHERE Code IS NOT NULL GROUP BY Code"))) {
        if (!tr.commit()) return stop(b);
        return true;  // its box was shown; the table stays
    }
    for (const auto& row : rs.rows()) {
        if (!b.exec(QStringLiteral("INSERT INTO TableInfo (TableNo, CustomerNum) VALUES (?, 1)"), {row[0]})) {
            const bool r = stop(b);
            tr.rollback();
            return r;
        }
    }
    CloseObject(rs);
    if (!tr.commit()) return stop(b);
    return true;
}

bool upgradeFields(Database& b, Database& c) {
    DAO_AddField(b, QStringLiteral("Saleview"), QStringLiteral("TableNo"), dbLong, 0, false,
                 QStringLiteral("UPDATE saleview SET TableNo = 1"));
    DAO_AddField(b, QStringLiteral("Deposit"), QStringLiteral("TableNo"), dbLong, 0, false,
                 QStringLiteral("UPDATE Deposit SET TableNo = 1"));
    DAO_AddField(c, QStringLiteral("Credit"), QStringLiteral("CreditTime"), dbText, 8, false,
                 QStringLiteral("UPDATE Credit SET CreditTime = '00-00-00'"));
    DAO_AddField(b, QStringLiteral("Product"), QStringLiteral("SortOrd"), dbLong, 0, false,
                 QStringLiteral("UPDATE Product SET SortOrd = 1"));
    return true;
}

bool runAll(Database& b, Database& c) {
    if (!cardStaffTables(b)) return false;
    if (!saleOrderFields(b)) return false;
    if (!defaultCards(b)) return false;
    if (!purchaseTables(b)) return false;
    authorityTable(b);
    if (!tableIfMissing(b, schema::optionsTable())) return false;
    if (!tableIfMissing(b, schema::editStockTable())) return false;
    if (!tableInfoTable(b)) return false;
    if (!tableIfMissing(b, schema::tableNameTable())) return false;
    if (!tableIfMissing(c, schema::reservationTable())) return false;
    return upgradeFields(b, c);
}

}  // namespace

bool RunSchemaSteps(Database& basic, Database& credit) {
    g_stepError = {};
    if (!basic.isOpen() || !credit.isOpen()) {
        return ShowErrorBox(QStringLiteral("데이터베이스가 열려 있지 않아 구조를 확인할 수 없습니다."),
                            {91, QStringLiteral("database is not open")});
    }
    if (runAll(basic, credit)) return true;
    return ShowErrorBox(QStringLiteral("데이터베이스 구조를 최신으로 바꾸지 못했습니다.") + QStringLiteral("\r\n") +
                            QStringLiteral("프로그램을 종료합니다."),
                        {g_stepError.extended, g_stepError.message});
}

bool RunSchemaSteps() { return RunSchemaSteps(gDBBasic, gDBCredit); }

bool CreateCardStaffTables() { return cardStaffTables(gDBBasic); }
bool AddSaleOrderFields() { return saleOrderFields(gDBBasic); }
bool AddDefaultCards() { return defaultCards(gDBBasic); }
bool CreatePurchaseTables() { return purchaseTables(gDBBasic); }
bool CreateAuthorityTable() { return authorityTable(gDBBasic); }
bool CreateOptionsTable() { return tableIfMissing(gDBBasic, schema::optionsTable()); }
bool CreateEditStockTable() { return tableIfMissing(gDBBasic, schema::editStockTable()); }
bool CreateTableInfoTable() { return tableInfoTable(gDBBasic); }
bool CreateTableNameTable() { return tableIfMissing(gDBBasic, schema::tableNameTable()); }
bool CreateReservationTable() { return tableIfMissing(gDBCredit, schema::reservationTable()); }
bool AddUpgradeFields() { return upgradeFields(gDBBasic, gDBCredit); }

}  // namespace pel
