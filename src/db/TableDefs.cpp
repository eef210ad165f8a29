/*
 * Turns table layouts into SQLite DDL. Short helpers build each Column kind and render key,
 * relation and index SQL. columnDefinition renders one column with its type, NOT NULL, default and
 * CHECK constraints. createTableSql joins those column clauses with the table constraints, and
 * createStatements adds the index statements after the CREATE TABLE. Each table accessor builds
 * its layout once in a function-local static and returns a reference, so all callers share one
 * instance for the life of the program.
 */
#include "db/TableDefs.h"

#include <QVariant>

#include "db/Sql.h"

namespace pel::schema {

namespace {

using sql::quoteIdent;

// Text that allows the empty text unless told otherwise: a passed flag replaces kZeroLength rather
// than adding to it, so T("x", 6, kRequired) would refuse empty text as well as NULL.
Column T(const char* n, int size, unsigned f = kZeroLength) { return {QString::fromUtf8(n), Kind::Text, size, f}; }
// A text field that refuses the empty text.
Column Tn(const char* n, int size, unsigned f = kNone) { return {QString::fromUtf8(n), Kind::Text, size, f}; }
// Memo: no width limit, the empty text is always allowed, and a memo column can never be made
// required.
Column M(const char* n) { return {QString::fromUtf8(n), Kind::Memo, 0, kZeroLength}; }
// Long and Key differ only in their checks: Long is limited to the 32-bit range, while Key only
// has to be an integer.
Column L(const char* n, unsigned f = kNone) { return {QString::fromUtf8(n), Kind::Long, 0, f}; }
Column K(const char* n, unsigned f = kNone) { return {QString::fromUtf8(n), Kind::Key, 0, f}; }
// The remaining makers take no flags, so Integer, Byte, Boolean, Currency, Single, Double and
// AutoNumber columns are always nullable.
Column I(const char* n) { return {QString::fromUtf8(n), Kind::Integer, 0, kNone}; }
Column Y(const char* n) { return {QString::fromUtf8(n), Kind::Byte, 0, kNone}; }
Column B(const char* n) { return {QString::fromUtf8(n), Kind::Boolean, 0, kNone}; }
Column C(const char* n) { return {QString::fromUtf8(n), Kind::Currency, 0, kNone}; }
Column S(const char* n) { return {QString::fromUtf8(n), Kind::Single, 0, kNone}; }
Column D(const char* n) { return {QString::fromUtf8(n), Kind::Double, 0, kNone}; }
Column AN(const char* n) { return {QString::fromUtf8(n), Kind::AutoNumber, 0, kNone}; }

// Takes a single column, quoted with quoteIdent like the constraint name, so a composite key
// cannot be written with this helper.
QString pk(const char* name, const char* col) {
    return QStringLiteral("CONSTRAINT %1 PRIMARY KEY (%2)").arg(quoteIdent(QString::fromUtf8(name)),
                                                               quoteIdent(QString::fromUtf8(col)));
}
// The parent table need not exist yet, because SQLite resolves a relation only when rows are
// written. It enforces the relation only on connections that have foreign keys turned on.
QString fk(const char* name, const char* col, const char* parent, const char* parentCol) {
    return QStringLiteral("CONSTRAINT %1 FOREIGN KEY (%2) REFERENCES %3 (%4)")
        .arg(quoteIdent(QString::fromUtf8(name)), quoteIdent(QString::fromUtf8(col)),
             quoteIdent(QString::fromUtf8(parent)), quoteIdent(QString::fromUtf8(parentCol)));
}
// Index names are database-wide: <Table>_<Name>.
QString idx(const char* table, const char* name, const char* cols, bool unique = false) {
    // cols is inserted unquoted, so callers quote it themselves and may list several columns. For
    // example, idx("Buy", "TCode", "\"TCode\", \"BuyDate\"") renders CREATE INDEX on the quoted
    // name Buy_TCode ON the quoted Buy ("TCode", "BuyDate"). The "UNIQUE " text carries its own
    // trailing space, so %1INDEX reads right either way.
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(unique ? QStringLiteral("UNIQUE ") : QString(),
             quoteIdent(QString::fromUtf8(table) + QLatin1Char('_') + QString::fromUtf8(name)),
             quoteIdent(QString::fromUtf8(table)), QString::fromUtf8(cols));
}

}  // namespace

QString sqlLiteral(const QVariant& v) {
    // Both a null and an invalid QVariant become the bare keyword NULL.
    if (v.isNull() || !v.isValid()) return QStringLiteral("NULL");
    switch (v.typeId()) {
    // 1 and 0 are the only values a Boolean column's CHECK accepts.
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    // Every integer type goes through toLongLong, so a UInt such as 4000000000 still prints in
    // full.
    case QMetaType::ULongLong: return QString::number(v.toLongLong());
    case QMetaType::Double:
    // 17 significant digits let a double read back as the same value. For example, 0.1 prints as
    // 0.10000000000000001.
    case QMetaType::Float: return QString::number(v.toDouble(), 'g', 17);
    default: {
        // Every other type becomes a quoted text literal with each single quote doubled, so it's
        // becomes 'it''s'.
        QString s = v.toString();
        s.replace(QLatin1Char('\''), QStringLiteral("''"));
        return QLatin1Char('\'') + s + QLatin1Char('\'');
    }
    }
}

// Codes 8, 9, 11 and any other unlisted code return false and leave *kind untouched.
bool kindForType(int type, Kind* kind) {
    switch (type) {
    case 1: *kind = Kind::Boolean; return true;
    case 2: *kind = Kind::Byte; return true;
    case 3: *kind = Kind::Integer; return true;
    case 4: *kind = Kind::Long; return true;
    case 5: *kind = Kind::Currency; return true;
    case 6: *kind = Kind::Single; return true;
    case 7: *kind = Kind::Double; return true;
    case 10: *kind = Kind::Text; return true;
    case 12: *kind = Kind::Memo; return true;
    default: return false;
    }
}

// A caller that passes defaultLiteral must pass it as ready SQL (for example from sqlLiteral),
// because it is appended as is.
QString columnDefinition(const Column& c, const QString& defaultLiteral) {
    const QString q = quoteIdent(c.name);
    QString type;
    QStringList checks;
    // SQLite's column affinity still lets a real such as 1.5 into an INTEGER column, and a range
    // check alone would accept it. This typeof test refuses it, and it lists 'null' so a nullable
    // column still takes NULL.
    const QString isInt = QStringLiteral("typeof(%1) IN ('integer','null')").arg(q);
    switch (c.kind) {
    case Kind::Boolean:
        type = QStringLiteral("INTEGER");
        // There is no typeof test here: a NULL makes IN (0,1) yield NULL, which a CHECK lets
        // through, so only kRequired keeps NULL out.
        checks << QStringLiteral("%1 IN (0,1)").arg(q);
        break;
    case Kind::Byte:
        type = QStringLiteral("INTEGER");
        checks << isInt << QStringLiteral("%1 BETWEEN 0 AND 255").arg(q);
        break;
    case Kind::Integer:
        type = QStringLiteral("INTEGER");
        checks << isInt << QStringLiteral("%1 BETWEEN -32768 AND 32767").arg(q);
        break;
    case Kind::Long:
        type = QStringLiteral("INTEGER");
        checks << isInt << QStringLiteral("%1 BETWEEN -2147483648 AND 2147483647").arg(q);
        break;
    // No range check: any 64-bit integer SQLite stores is accepted.
    case Kind::Key:
        type = QStringLiteral("INTEGER");
        checks << isInt;
        break;
    case Kind::Currency:
        // SQLite gives a declared type of CURRENCY numeric affinity, so either integers or reals
        // may be stored.
        type = QStringLiteral("CURRENCY");
        checks << QStringLiteral("typeof(%1) IN ('integer','real','null')").arg(q);
        break;
    case Kind::Single:
    case Kind::Double:
        // Single gets no narrower range or precision than Double; both are stored as REAL.
        type = QStringLiteral("REAL");
        checks << QStringLiteral("typeof(%1) IN ('real','null')").arg(q);
        break;
    case Kind::Text:
    case Kind::Memo:
        // NOCASE makes comparisons and index lookups ignore letter case; SQLite's built-in NOCASE
        // folds only ASCII letters.
        type = QStringLiteral("TEXT COLLATE NOCASE");
        // length counts characters. Only Text with a size above 0 is width-checked, never Memo.
        // For example, Tn("Name", 10) gives length(Name) <= 10 AND Name <> ''.
        if (c.kind == Kind::Text && c.size > 0) checks << QStringLiteral("length(%1) <= %2").arg(q).arg(c.size);
        // A NULL still passes this test, so a text column refuses NULL only when kRequired is also
        // set.
        if (!(c.flags & kZeroLength)) checks << QStringLiteral("%1 <> ''").arg(q);
        break;
    case Kind::AutoNumber:
        // Returns early: flags, default and checks are all ignored. The column becomes the rowid,
        // AUTOINCREMENT keeps keys from being reused, and a table with such a column cannot take a
        // separate pk() constraint.
        return q + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    }
    // The clause order is name, type, NOT NULL, DEFAULT, then one CHECK that joins every test with
    // AND.
    QString out = q + QLatin1Char(' ') + type;
    if (c.flags & kRequired) out += QStringLiteral(" NOT NULL");
    if (!defaultLiteral.isEmpty()) out += QStringLiteral(" DEFAULT ") + defaultLiteral;
    if (!checks.isEmpty()) out += QStringLiteral(" CHECK (") + checks.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    return out;
}

// No default is passed here, so none of the layouts in this file gets a DEFAULT clause. Column
// clauses come first, then the table constraints, one per line.
QString createTableSql(const Table& t) {
    QStringList parts;
    for (const Column& c : t.columns) parts << columnDefinition(c);
    parts << t.constraints;
    return QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(quoteIdent(t.name), parts.join(QStringLiteral(",\n  ")));
}

// The indexes follow the table because CREATE INDEX fails on a table that does not exist yet.
QStringList createStatements(const Table& t) {
    QStringList out;
    out << createTableSql(t);
    out << t.indexes;
    return out;
}

// ---------------------------------------------------------------- tables the steps create

const Table& cardTotalTable() {
    // Built on the first call only; C++ makes that first initialisation happen once even if
    // several threads call at the same time. The table has no key, only two plain indexes.
    static const Table t{QStringLiteral("CardTotal"),
                         {L("Code"), L("TradeKum"), L("VatKum"), Tn("DealDate", 19)},
                         {},
                         {idx("CardTotal", "DealDate", "\"DealDate\""), idx("CardTotal", "Code", "\"Code\"")}};
    return t;
}

const Table& servManTable() {
    // The index named PK is not unique, so more than one row may share a TCode.
    static const Table t{QStringLiteral("ServMan"), {L("TCode"), L("MCode")}, {}, {idx("ServMan", "PK", "\"TCode\"")}};
    return t;
}

const Table& maneageTable() {
    static const Table t{QStringLiteral("Maneage"), {L("Code"), Tn("Name", 10)}, {}, {idx("Maneage", "PK", "\"Code\"")}};
    return t;
}

// CODE passes kRequired to Tn, so it refuses NULL and the empty text and is at most 6 characters
// long. Every other text column here allows the empty text.
const Table& traderTable() {
    static const Table t{QStringLiteral("Trader"),
                         {Tn("CODE", 6, kRequired), T("C_Name", 40), T("U_Name", 20), T("Serial", 15),
                          T("Phone1", 14), T("Phone2", 14), T("Phone3", 14), T("Phone4", 14), T("Addr1", 60),
                          T("Addr2", 40), T("Post", 7), T("Status", 40), T("Item", 40), T("Bigo", 50),
                          C("BaseBalance"), C("NowBalance"), T("EnterDate", 10)},
                         {pk("PrimaryKey_Trader", "CODE")},
                         {}};
    return t;
}

const Table& buyTable() {
    // The TCode and PCode indexes lead with the related code and then the date, serving per-trader
    // and per-product lookups ordered by day.
    static const Table t{QStringLiteral("Buy"),
                         {L("CODE", kRequired), Tn("BuyDate", 10, kRequired), Tn("TCode", 6, kRequired),
                          Tn("PCode", 6, kRequired), D("Quantity"), D("Price"), C("DC"), C("Total"), T("Bigo", 50)},
                         {pk("PrimaryKey_Buy", "CODE"), fk("Product_Buy", "PCode", "Product", "Code"),
                          fk("Trader_Buy", "TCode", "Trader", "CODE")},
                         {idx("Buy", "BuyDate", "\"BuyDate\""), idx("Buy", "TCode", "\"TCode\", \"BuyDate\""),
                          idx("Buy", "PCode", "\"PCode\", \"BuyDate\"")}};
    return t;
}

const Table& payTable() {
    // Pay mirrors Buy's layout for payments, with a relation only to Trader.
    static const Table t{QStringLiteral("Pay"),
                         {L("CODE", kRequired), Tn("PayDate", 10, kRequired), Tn("TCode", 6, kRequired), C("Amount"),
                          C("DC"), T("Bigo", 50)},
                         {pk("PrimaryKey_Pay", "CODE"), fk("Trader_Pay", "TCode", "Trader", "CODE")},
                         {idx("Pay", "PayDate", "\"PayDate\""), idx("Pay", "TCode", "\"TCode\", \"PayDate\"")}};
    return t;
}

const Table& formAuthorityTable() {
    // FormName is the key and is limited to 30 characters, which form names such as "FrmCard" must
    // fit.
    static const Table t{QStringLiteral("FormAuthority"),
                         {Tn("FormName", 30, kRequired), Tn("FormDesc", 50), L("AuthorityLevel"), T("Memo", 50)},
                         {pk("PrimaryKey_FormAuthority", "FormName")},
                         {}};
    return t;
}

const Table& optionsTable() {
    // OPTValue holds the stored form of the administrator password: two salted hashes.
    static const Table t{QStringLiteral("Options"),
                         {Tn("OPTName", 20, kRequired), T("OPTValue", 255)},
                         {pk("Options_PK", "OPTName")},
                         {}};
    return t;
}

const Table& editStockTable() {
    // SEQ is a plain required Long key, so the caller chooses each key value.
    static const Table t{QStringLiteral("EditStock"),
                         {L("SEQ", kRequired), Tn("EDATE", 10), Tn("PCODE", 6), D("QUANTITY"), T("MEMO", 50)},
                         {pk("EditStock_PK", "SEQ")},
                         {idx("EditStock", "EDATE", "\"EDATE\""), idx("EditStock", "PCODE", "\"PCODE\", \"EDATE\"")}};
    return t;
}

const Table& tableInfoTable() {
    // SeatTime is 19 characters wide, the same width as the DealDate columns elsewhere.
    static const Table t{QStringLiteral("TableInfo"),
                         {L("TableNo", kRequired), L("CustomerNum"), T("SeatTime", 19), T("MEMO", 50)},
                         {pk("TableInfo_PK", "TableNo")},
                         {}};
    return t;
}

const Table& saleKeyTable() {
    // One row: the highest row key ever given to an order line (Sale has no key column of its own).
    // Sale's keys are 64-bit, so the keeper takes any of them.
    static const Table t{QStringLiteral("SaleKey"), {K("LastKey", kRequired)}, {}, {}};
    return t;
}

const Table& tableNameTable() {
    // No key and no index, so duplicate table numbers are accepted.
    static const Table t{QStringLiteral("TableName"), {L("TableNo"), T("NAME", 50)}, {}, {}};
    return t;
}

const Table& reservationTable() {
    // RDate, RTime and Name refuse the empty text, while Date and Time allow it. The index serves
    // Date and Time, not RDate.
    static const Table t{QStringLiteral("Reservation"),
                         {Tn("RDate", 10), Tn("RTime", 5), T("Date", 10), T("Time", 5), Tn("Name", 40),
                          T("TelNum", 15), T("Memo", 50), L("MemNum"), T("TableNum", 50), D("Earnest"),
                          D("MoneyLeft"), AN("Code")},
                         {},
                         // The book is listed and searched by the reserved day and time.
                         {idx("Reservation", "Date", "\"Date\", \"Time\"")}};
    return t;
}

// ---------------------------------------------------------------- delivered tables

const std::vector<Table>& deliveredBasicTables() {
    // Tables are created in the order of this vector. Product comes first, ahead of Buy's relation
    // to it, which is created elsewhere.
    static const std::vector<Table> v{
        {QStringLiteral("Product"),
         {Tn("Code", 6, kRequired), T("PName", 50), T("PNorm", 50), Y("PTax"), I("PPices"), D("BuyPrice"),
          D("SalePrice"), S("BaseStock"), S("FairStock"), T("Bigo", 50), T("Unit", 20), T("ClassCode", 5)},
         {pk("Product_PK", "Code")},
         {idx("Product", "ClassCode", "\"ClassCode\"")}},
        {QStringLiteral("PClass"),
         {Tn("Code", 5, kRequired), T("ClassName", 50), B("Used")},
         {pk("PClass_PK", "Code")},
         {}},
        {QStringLiteral("BarCode"),
         {Tn("Code", 50), Tn("PCode", 6)},
         {},
         {idx("BarCode", "Code", "\"Code\""), idx("BarCode", "PCode", "\"PCode\"")}},
        {QStringLiteral("Sale"),
         {L("Code"), T("PCode", 6), L("Quant"), L("Kum")},
         {},
         {idx("Sale", "Code", "\"Code\""), idx("Sale", "PCode", "\"PCode\"")}},
        {QStringLiteral("SaleView"),
         {T("PCode", 6), T("DealDate", 19), D("Quant")},
         {},
         {idx("SaleView", "DealDate", "\"DealDate\""), idx("SaleView", "PCode", "\"PCode\", \"DealDate\"")}},
        {QStringLiteral("Deposit"),
         {T("DealDate", 19), Y("Gubun"), C("Kum"), C("DC")},
         {},
         {idx("Deposit", "DealDate", "\"DealDate\"")}},
        {QStringLiteral("Card"), {L("CODE", kRequired), T("NAME", 30), D("VAT")}, {pk("Card_PK", "CODE")}, {}},
        {QStringLiteral("Magam"), {T("DealDate", 19), C("StartKum")}, {}, {idx("Magam", "DealDate", "\"DealDate\"")}},
        {QStringLiteral("Init"), {I("TableNum"), C("StartKum")}, {}, {}},
        {QStringLiteral("Hap"), {L("PCode"), L("CCode")}, {}, {idx("Hap", "PCode", "\"PCode\"")}},
        {QStringLiteral("User"),
         {T("Company", 50), T("phone", 20), T("Serial", 12), T("Delegate", 20), T("Status", 40), T("Item", 40)},
         {},
         {}},
        // PassWord holds a salted hash.
        {QStringLiteral("Environment"), {T("PassWord", 255)}, {}, {}},
    };
    return v;
}

const std::vector<Table>& deliveredCreditTables() {
    // CREDIT and Receive keep the TCODE-then-date index pattern used by Buy and Pay, but they
    // declare no relation to Client.
    static const std::vector<Table> v{
        {QStringLiteral("Client"),
         {Tn("CODE", 6, kRequired), T("EnterDate", 10), T("Name", 40), C("BaseBalance"), C("NowBalance"),
          T("Phone1", 14), T("Phone2", 14), T("Post", 7), T("Addr1", 60), T("Addr2", 40), T("BirthDay", 10),
          T("MemoDay", 10), T("Bigo", 50)},
         {pk("Client_PK", "CODE")},
         {}},
        {QStringLiteral("CREDIT"),
         {L("CODE", kRequired), T("CREDITDATE", 10), T("TCODE", 6), T("DETAIL", 100), D("PRICE"), C("DC"), C("TOTAL"),
          T("BIGO", 50)},
         {pk("CREDIT_PK", "CODE")},
         {idx("CREDIT", "CREDITDATE", "\"CREDITDATE\""), idx("CREDIT", "TCODE", "\"TCODE\", \"CREDITDATE\"")}},
        {QStringLiteral("Receive"),
         {L("CODE", kRequired), T("ReceiveDate", 10), T("TCODE", 6), C("Amount"), C("DC"), T("BIGO", 50)},
         {pk("Receive_PK", "CODE")},
         {idx("Receive", "ReceiveDate", "\"ReceiveDate\""), idx("Receive", "TCODE", "\"TCODE\", \"ReceiveDate\"")}},
    };
    return v;
}

const std::vector<Table>& deliveredPostTables() {
    // Carries no key or index, so lookups by ZIPCODE scan the whole table.
    static const std::vector<Table> v{
        {QStringLiteral("Post"),
         {T("ZIPCODE", 7), T("SIDO", 20), T("GUGUN", 30), T("DONG", 50), T("BUNJI", 30)},
         {},
         {}},
    };
    return v;
}

const std::vector<Table>& deliveredMemoTables() {
    // CONTENTS is a Memo, so the text has no length limit and may be empty.
    static const std::vector<Table> v{
        {QStringLiteral("MEMO"), {L("SEQ", kRequired), T("TITLE", 50), M("CONTENTS")}, {pk("MEMO_PK", "SEQ")}, {}},
    };
    return v;
}

// ---------------------------------------------------------------- report work tables

const std::vector<Table>& reportTables() {
    // Throw-away data: no width checks; numbers hold money and fractional quantities.
    auto t = [](const char* n) { return Column{QString::fromUtf8(n), Kind::Memo, 0, kZeroLength}; };
    // Report numbers use Double, and money uses Currency, without range checks.
    auto n = [](const char* c) { return Column{QString::fromUtf8(c), Kind::Double, 0, kNone}; };
    auto m = [](const char* c) { return Column{QString::fromUtf8(c), Kind::Currency, 0, kNone}; };
    // Built once even though the lambdas are local: they only run while the static is being
    // initialised. The non-ASCII table and column names work as identifiers because every one of
    // them is quoted.
    static const std::vector<Table> v{
        {QStringLiteral("고객별미수금"),
         {t("고객코드"), t("고객명"), t("연락처"), m("이월"), m("판매금액"), m("입금액"), m("미수금액")},
         {},
         {idx("고객별미수금", "고객코드", "\"고객코드\"")}},
        {QStringLiteral("매입대출금"),
         {AN("순번"), t("고객코드"), t("고객명"), t("일자"), t("상품명"), n("수량"), n("단가"), m("할인금액"),
          m("구매금액"), m("출금액"), m("잔액")},
         {},
         {idx("매입대출금", "고객코드", "\"고객코드\", \"일자\", \"순번\"")}},
        {QStringLiteral("기간재고현황"),
         {t("상품코드"), t("상품명"), t("규격"), n("전일재고수량"), n("기간입고수량"), n("기간출고수량"),
          n("기간수정수량"), n("기말재고수량"), n("재고단가"), n("재고금액"), B("비재고여부"), t("분류코드"),
          t("분류명")},
         {},
         {idx("기간재고현황", "상품코드", "\"상품코드\"")}},
    };
    return v;
}

}  // namespace pel::schema
