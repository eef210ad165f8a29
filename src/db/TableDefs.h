#pragma once
// Table layouts written once, rendered to SQLite DDL. The stored databases were designed for an
// engine that refused over-long text, empty text where it was not allowed, missing required
// values and values of the wrong type; later screens rely on those refusals, so each column
// carries them as constraints. Text compares without regard to letter case.
#include <initializer_list>
#include <vector>

#include <QString>
#include <QStringList>

namespace pel::schema {

// Key: a whole number of any size SQLite holds (64 bits), for row keys, which outgrow a Long.
enum class Kind { Boolean, Byte, Integer, Long, Key, Currency, Single, Double, Text, Memo, AutoNumber };

enum ColFlag : unsigned {
    kNone = 0,
    kZeroLength = 1,  // text: the empty text is allowed
    kRequired = 2,    // NOT NULL
};

struct Column {
    QString name;
    Kind kind = Kind::Long;
    int size = 0;  // text width in characters; 0 = no limit
    unsigned flags = kNone;
};

struct Table {
    QString name;
    std::vector<Column> columns;
    QStringList constraints;  // table constraints (keys, relations), already SQL
    QStringList indexes;      // complete CREATE INDEX statements
};

// "Name" TYPE [NOT NULL] [DEFAULT ...] CHECK(...)
QString columnDefinition(const Column& c, const QString& defaultLiteral = QString());
QString createTableSql(const Table& t);
// CREATE TABLE followed by its indexes, in that order.
QStringList createStatements(const Table& t);

// A SQL literal for a program constant (defaults in DDL cannot be bound).
QString sqlLiteral(const QVariant& v);

// Column kind for a field type code (1 Boolean, 2 Byte, 3 Integer, 4 Long, 5 Currency,
// 6 Single, 7 Double, 10 Text, 12 Memo). False for an unknown code.
bool kindForType(int type, Kind* kind);

// Tables that the start-up steps create.
const Table& cardTotalTable();
const Table& servManTable();
const Table& maneageTable();
const Table& traderTable();
const Table& buyTable();
const Table& payTable();
const Table& formAuthorityTable();
const Table& optionsTable();
const Table& editStockTable();
const Table& tableInfoTable();
const Table& tableNameTable();
const Table& reservationTable();
const Table& saleKeyTable();

// Delivered tables (new-installation databases), in creation order.
const std::vector<Table>& deliveredBasicTables();
const std::vector<Table>& deliveredCreditTables();
const std::vector<Table>& deliveredPostTables();
const std::vector<Table>& deliveredMemoTables();

// Work tables of the report scratch database.
const std::vector<Table>& reportTables();

}  // namespace pel::schema
