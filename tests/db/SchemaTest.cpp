#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

#include "common/DbMessages.h"
#include "db/Dao.h"
#include "db/DbHandles.h"
#include "db/Schema.h"
#include "DbFixture.h"
#include "support/LockProbe.h"
#include "support/ReadDenial.h"
#include "support/ScriptedPrompter.h"
#include "support/TableDump.h"

using namespace pel;
using namespace pel::sql;

namespace {

// The full current layout: columns in stored order with their declared type (Integer, Real,
// Currency, Text).
const std::map<QString, QString> kBasicLayout = {
    {"Product", "Code:T PName:T PNorm:T PTax:I PPices:I BuyPrice:R SalePrice:R BaseStock:R FairStock:R Bigo:T "
                "Unit:T ClassCode:T NowStock:R NonStock:I SortOrd:I"},
    {"PClass", "Code:T ClassName:T Used:I"},
    {"BarCode", "Code:T PCode:T"},
    {"Sale", "Code:I PCode:T Quant:I Kum:I Seq:I OrdTime:T bPrint:I"},
    {"SaleView", "PCode:T DealDate:T Quant:R Gubun:I TableNo:I"},
    {"Deposit", "DealDate:T Gubun:I Kum:C DC:C TableNo:I"},
    {"Card", "CODE:I NAME:T VAT:R"},
    {"Magam", "DealDate:T StartKum:C"},
    {"Init", "TableNum:I StartKum:C"},
    {"Hap", "PCode:I CCode:I"},
    {"User", "Company:T phone:T Serial:T Delegate:T Status:T Item:T"},
    {"Environment", "PassWord:T"},
    {"CardTotal", "Code:I TradeKum:I VatKum:I DealDate:T"},
    {"ServMan", "TCode:I MCode:I"},
    {"Maneage", "Code:I Name:T"},
    {"Trader", "CODE:T C_Name:T U_Name:T Serial:T Phone1:T Phone2:T Phone3:T Phone4:T Addr1:T Addr2:T Post:T "
               "Status:T Item:T Bigo:T BaseBalance:C NowBalance:C EnterDate:T"},
    {"Buy", "CODE:I BuyDate:T TCode:T PCode:T Quantity:R Price:R DC:C Total:C Bigo:T"},
    {"Pay", "CODE:I PayDate:T TCode:T Amount:C DC:C Bigo:T"},
    {"FormAuthority", "FormName:T FormDesc:T AuthorityLevel:I Memo:T"},
    {"Options", "OPTName:T OPTValue:T"},
    {"EditStock", "SEQ:I EDATE:T PCODE:T QUANTITY:R MEMO:T"},
    {"TableInfo", "TableNo:I CustomerNum:I SeatTime:T MEMO:T"},
    {"TableName", "TableNo:I NAME:T"},
    {"SaleKey", "LastKey:I"},
};
const std::map<QString, QString> kCreditLayout = {
    {"Client", "CODE:T EnterDate:T Name:T BaseBalance:C NowBalance:C Phone1:T Phone2:T Post:T Addr1:T Addr2:T "
               "BirthDay:T MemoDay:T Bigo:T"},
    {"CREDIT", "CODE:I CREDITDATE:T TCODE:T DETAIL:T PRICE:R DC:C TOTAL:C BIGO:T CreditTime:T"},
    {"Receive", "CODE:I ReceiveDate:T TCODE:T Amount:C DC:C BIGO:T"},
    {"Reservation", "RDate:T RTime:T Date:T Time:T Name:T TelNum:T Memo:T MemNum:I TableNum:T Earnest:R "
                    "MoneyLeft:R Code:I"},
};

const QString kSaleKeyDefinition = QStringLiteral(
    "CREATE TABLE \"SaleKey\" (\n  \"LastKey\" INTEGER NOT NULL CHECK (typeof(\"LastKey\") IN ('integer','null'))\n)");
// The keeper as the version before made it: 32-bit, below Sale's keys.
const char* const kSaleKey32 =
    "CREATE TABLE \"SaleKey\" (\n  \"LastKey\" INTEGER NOT NULL CHECK (typeof(\"LastKey\") IN ('integer','null') AND "
    "\"LastKey\" BETWEEN -2147483648 AND 2147483647)\n)";

QStringList userTables(Database& db) {
    Snapshot s;
    EXPECT_TRUE(s.load(db, "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite%' ORDER BY rowid"));
    QStringList out;
    for (const auto& r : s.rows()) out << toText(r[0]);
    return out;
}

// Named indexes of a table with their columns, "Name(col,col)"; the primary key as "pk(col)".
QString indexesOf(Database& db, const QString& table) {
    QStringList out;
    Snapshot il;
    EXPECT_TRUE(il.load(db, "SELECT name, origin FROM pragma_index_list(?) ORDER BY name", {table}));
    for (const auto& r : il.rows()) {
        Snapshot ii;
        EXPECT_TRUE(ii.load(db, "SELECT name FROM pragma_index_info(?) ORDER BY seqno", {r[0]}));
        QStringList cols;
        for (const auto& c : ii.rows()) cols << toText(c[0]);
        const QString name = toText(r[1]) == "pk" ? QStringLiteral("pk") : toText(r[0]);
        out << name + "(" + cols.join(',') + ")";
    }
    Snapshot ti;  // an INTEGER primary key has no index of its own
    EXPECT_TRUE(ti.load(db, "SELECT name FROM pragma_table_info(?) WHERE pk = 1 AND type = 'INTEGER'", {table}));
    if (ti.RecordCount() == 1 && !out.join(' ').contains("pk(")) out << "pk(" + toText(ti.field(0)) + ")";
    out.sort();
    return out.join(' ');
}

QString relationsOf(Database& db, const QString& table) {
    Snapshot s;
    EXPECT_TRUE(s.load(db, "SELECT \"table\", \"from\", \"to\", on_update, on_delete FROM pragma_foreign_key_list(?) "
                           "ORDER BY \"from\"", {table}));
    QStringList out;
    for (const auto& r : s.rows())
        out << QStringLiteral("%1->%2.%3 %4/%5").arg(toText(r[1]), toText(r[0]), toText(r[2]), toText(r[3]), toText(r[4]));
    return out.join(' ');
}

void expectCurrentLayout(Database& basic, Database& credit) {
    QStringList expectedBasic = {"Product", "PClass", "BarCode", "Sale", "SaleView", "Deposit", "Card", "Magam",
                                 "Init", "Hap", "User", "Environment",
                                 // created by the steps, in their order
                                 "CardTotal", "ServMan", "Maneage", "Trader", "Buy", "Pay", "FormAuthority",
                                 "Options", "EditStock", "TableInfo", "TableName", "SaleKey"};
    EXPECT_EQ(userTables(basic), expectedBasic);
    EXPECT_EQ(userTables(credit), (QStringList{"Client", "CREDIT", "Receive", "Reservation"}));
    for (const auto& [t, cols] : kBasicLayout) EXPECT_EQ(test::columnsOf(basic, t), cols) << t.toStdString();
    for (const auto& [t, cols] : kCreditLayout) EXPECT_EQ(test::columnsOf(credit, t), cols) << t.toStdString();

    const std::map<QString, QString> idx = {
        {"CardTotal", "CardTotal_Code(Code) CardTotal_DealDate(DealDate)"},
        {"ServMan", "ServMan_PK(TCode)"},
        {"Maneage", "Maneage_PK(Code)"},
        {"Trader", "pk(CODE)"},
        {"Buy", "Buy_BuyDate(BuyDate) Buy_PCode(PCode,BuyDate) Buy_TCode(TCode,BuyDate) pk(CODE)"},
        {"Pay", "Pay_PayDate(PayDate) Pay_TCode(TCode,PayDate) pk(CODE)"},
        {"FormAuthority", "pk(FormName)"},
        {"Options", "pk(OPTName)"},
        {"EditStock", "EditStock_EDATE(EDATE) EditStock_PCODE(PCODE,EDATE) pk(SEQ)"},
        {"TableInfo", "pk(TableNo)"},
        {"TableName", ""},
        {"SaleKey", ""},
        {"Product", "Product_ClassCode(ClassCode) pk(Code)"},
        {"Sale", "Sale_Code(Code) Sale_PCode(PCode)"},
        {"SaleView", "SaleView_DealDate(DealDate) SaleView_PCode(PCode,DealDate)"},
        {"Deposit", "Deposit_DealDate(DealDate)"},
    };
    for (const auto& [t, i] : idx) EXPECT_EQ(indexesOf(basic, t), i) << t.toStdString();
    EXPECT_EQ(indexesOf(credit, "Reservation"), "Reservation_Date(Date,Time) pk(Code)");
    EXPECT_EQ(indexesOf(credit, "CREDIT"), "CREDIT_CREDITDATE(CREDITDATE) CREDIT_TCODE(TCODE,CREDITDATE) pk(CODE)");

    EXPECT_EQ(relationsOf(basic, "Buy"), "PCode->Product.Code NO ACTION/NO ACTION TCode->Trader.CODE NO ACTION/NO ACTION");
    EXPECT_EQ(relationsOf(basic, "Pay"), "TCode->Trader.CODE NO ACTION/NO ACTION");
    for (const auto& [t, cols] : kBasicLayout) {
        if (t != "Buy" && t != "Pay") {
            EXPECT_EQ(relationsOf(basic, t), "") << t.toStdString();
        }
    }
    EXPECT_EQ(test::count(basic, "SELECT count(*) FROM pragma_foreign_key_check"), 0);
    // The keeper of order-line keys takes any key Sale's rowid does.
    EXPECT_EQ(test::Rows(basic, "SELECT sql FROM sqlite_master WHERE name = 'SaleKey'"),
              QStringList{kSaleKeyDefinition});
}

}  // namespace

TEST(SchemaSteps, BringADeliveredDatabaseToTheCurrentLayoutOnceAndThenChangeNothing) {
    test::DeliveredDbs d;
    ASSERT_TRUE(d.basic.execScript(
        "INSERT INTO Product (Code, PName, BaseStock) VALUES ('000001','콜라',12), ('000002','사이다',3);"
        "INSERT INTO Sale (Code, PCode, Quant, Kum) VALUES (3,'000001',1,2000),(7,'000002',2,4000),(3,'000002',1,2000),"
        "(NULL,'000001',1,0);"
        "INSERT INTO SaleView (PCode, DealDate, Quant) VALUES ('000001','2026-01-02-10-00-00',1);"
        "INSERT INTO Deposit (DealDate, Gubun, Kum, DC) VALUES ('2026-01-02-10-00-00',0,2000,0);"));
    ASSERT_TRUE(d.credit.exec("INSERT INTO CREDIT (CODE, CREDITDATE, TCODE) VALUES (1,'2026-01-02','000001')"));
    test::ScriptedPrompter p;
    ASSERT_TRUE(ShowSchemaResult(RunSchemaSteps(d.basic, d.credit)));
    EXPECT_EQ(p.count(), 0u);
    expectCurrentLayout(d.basic, d.credit);

    // The values given to old rows.
    EXPECT_EQ(test::count(d.basic, "SELECT count(*) FROM Sale WHERE Seq = 0 AND OrdTime = '00:00' AND bPrint = 1"), 4);
    EXPECT_EQ(test::count(d.basic, "SELECT count(*) FROM Product WHERE BaseStock = 0 AND NowStock = 0 AND NonStock = 1 "
                                   "AND SortOrd = 1"), 2);
    EXPECT_EQ(test::count(d.basic, "SELECT count(*) FROM SaleView WHERE Gubun = 0 AND TableNo = 1"), 1);
    EXPECT_EQ(test::count(d.basic, "SELECT count(*) FROM Deposit WHERE TableNo = 1"), 1);
    EXPECT_EQ(test::count(d.credit, "SELECT count(*) FROM CREDIT WHERE CreditTime = '00-00-00'"), 1);
    // Tables 3 and 7 have open orders; the line without a table number is skipped.
    Snapshot ti;
    ASSERT_TRUE(ti.load(d.basic, "SELECT TableNo, CustomerNum, SeatTime FROM TableInfo ORDER BY TableNo"));
    ASSERT_EQ(ti.RecordCount(), 2);
    EXPECT_EQ(ti.row(0), (std::vector<QVariant>{qlonglong(3), qlonglong(1), QVariant()}));
    EXPECT_EQ(ti.row(1), (std::vector<QVariant>{qlonglong(7), qlonglong(1), QVariant()}));
    EXPECT_EQ(test::count(d.basic, "SELECT count(*) FROM Card"), 13);

    // Second start: values people changed since stay, and nothing at all is written.
    ASSERT_TRUE(d.basic.execScript("UPDATE Sale SET OrdTime = '12:30'; UPDATE SaleView SET TableNo = 9;"
                                   "UPDATE Deposit SET TableNo = 9; UPDATE Product SET SortOrd = 4, NonStock = 0;"));
    ASSERT_TRUE(d.credit.exec("UPDATE CREDIT SET CreditTime = '11-22-33'"));
    const QString before = test::dump(d.basic) + test::dump(d.credit);
    const int changesB = sqlite3_total_changes(d.basic.raw());
    const int changesC = sqlite3_total_changes(d.credit.raw());
    ASSERT_TRUE(ShowSchemaResult(RunSchemaSteps(d.basic, d.credit)));
    EXPECT_EQ(sqlite3_total_changes(d.basic.raw()), changesB);
    EXPECT_EQ(sqlite3_total_changes(d.credit.raw()), changesC);
    EXPECT_EQ(test::dump(d.basic) + test::dump(d.credit), before);
    EXPECT_EQ(p.count(), 0u);
}

// An order line's key is never given again: the first start of this layout keeps every line and its
// key, and the highest key stored then as the highest ever given (the lines above it may have been
// paid or cancelled already, and their keys must not come back either).
TEST(SchemaSteps, AnOlderFolderKeepsEveryOrderLineWithItsKey) {
    test::DeliveredDbs d;
    {
        test::ScriptedPrompter p;
        ASSERT_TRUE(ShowSchemaResult(RunSchemaSteps(d.basic, d.credit)));
    }
    // A folder of the version before: no keeper, lines with gaps in their keys.
    ASSERT_TRUE(d.basic.execScript(
        "DROP TABLE SaleKey;"
        "INSERT INTO Sale (rowid, Code, PCode, Quant, Kum, Seq, OrdTime, bPrint) VALUES"
        " (3, 4, '000001', 1, 100, 1, '18:05', 0), (7, 4, '000002', 2, 400, 2, '18:06', 1),"
        " (12, 9, '000001', 1, 100, 1, '18:10', 0);"));
    const QStringList lines = test::Rows(d.basic, "SELECT rowid, * FROM Sale ORDER BY rowid");
    test::ScriptedPrompter p;
    ASSERT_TRUE(ShowSchemaResult(RunSchemaSteps(d.basic, d.credit)));
    EXPECT_EQ(p.count(), 0u);
    EXPECT_EQ(test::Rows(d.basic, "SELECT rowid, * FROM Sale ORDER BY rowid"), lines);
    EXPECT_EQ(test::Rows(d.basic, "SELECT LastKey FROM SaleKey"), QStringList{"12"});

    // The next start changes nothing, also after the newest line was paid.
    ASSERT_TRUE(d.basic.exec("DELETE FROM Sale WHERE rowid = 12"));
    const int changes = sqlite3_total_changes(d.basic.raw());
    ASSERT_TRUE(ShowSchemaResult(RunSchemaSteps(d.basic, d.credit)));
    EXPECT_EQ(sqlite3_total_changes(d.basic.raw()), changes);
    EXPECT_EQ(test::Rows(d.basic, "SELECT LastKey FROM SaleKey"), QStringList{"12"});

    // A new folder starts from no key.
    test::DeliveredDbs fresh;
    ASSERT_TRUE(ShowSchemaResult(RunSchemaSteps(fresh.basic, fresh.credit)));
    EXPECT_EQ(test::Rows(fresh.basic, "SELECT LastKey FROM SaleKey"), QStringList{"0"});
}

// A keeper of order-line keys made 32-bit by the version before is laid down 64-bit at the next
// start, with its figure; a folder without one gets it even when a line another program stored holds
// a key past 2^31. Every line keeps its key, and the start after writes nothing.
TEST(SchemaSteps, TheOrderLineKeeperTakesEveryKeySaleHolds) {
    const struct {
        const char* what;
        const char* keeper;  // what the folder holds instead of today's keeper
        const char* after;   // the keeper's rows after the start
    } cases[] = {
        {"a 32-bit keeper", "INSERT INTO SaleKey (LastKey) VALUES (12)", "12"},
        {"a 32-bit keeper with a second row", "INSERT INTO SaleKey (LastKey) VALUES (12), (2147483647)", "12 2147483647"},
        {"a 32-bit keeper without a row", "", ""},
        {"no keeper", "DROP TABLE SaleKey", "3000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::DeliveredDbs d;
        {
            test::ScriptedPrompter p;
            ASSERT_TRUE(ShowSchemaResult(RunSchemaSteps(d.basic, d.credit)));
        }
        ASSERT_TRUE(d.basic.execScript(QStringLiteral("DROP TABLE SaleKey; %1; %2;"
                                                      "INSERT INTO Sale (rowid, Code, PCode, Quant, Kum, Seq, OrdTime, bPrint)"
                                                      " VALUES (3, 4, '000001', 1, 100, 1, '18:05', 0),"
                                                      " (3000000000, 9, '000002', 2, 400, 1, '18:06', 1);")
                                           .arg(QString::fromLatin1(kSaleKey32), QString::fromUtf8(c.keeper))));
        const QStringList lines = test::Rows(d.basic, "SELECT rowid, * FROM Sale ORDER BY rowid");
        test::ScriptedPrompter p;
        ASSERT_TRUE(ShowSchemaResult(RunSchemaSteps(d.basic, d.credit)));
        EXPECT_EQ(p.count(), 0u);
        expectCurrentLayout(d.basic, d.credit);
        EXPECT_EQ(test::Rows(d.basic, "SELECT rowid, * FROM Sale ORDER BY rowid"), lines);
        EXPECT_EQ(test::Rows(d.basic, "SELECT LastKey FROM SaleKey ORDER BY rowid").join(' '), QString::fromUtf8(c.after));
        // The keeper now holds a key past 2^31.
        EXPECT_TRUE(d.basic.exec("UPDATE SaleKey SET LastKey = 3000000001"));

        const QString before = test::dump(d.basic);
        const int changes = sqlite3_total_changes(d.basic.raw());
        ASSERT_TRUE(ShowSchemaResult(RunSchemaSteps(d.basic, d.credit)));
        EXPECT_EQ(sqlite3_total_changes(d.basic.raw()), changes);
        EXPECT_EQ(test::dump(d.basic), before);
    }
}

// Two stations starting at once on a folder with the 32-bit keeper: the one that finds the other
// widening it looks again under the write lock and copies nothing a second time.
TEST(SchemaSteps, AKeeperAnotherStationWidensMeanwhileIsLeftAsItMadeIt) {
    test::DeliveredDbs d;
    {
        test::ScriptedPrompter p;
        ASSERT_TRUE(ShowSchemaResult(RunSchemaSteps(d.basic, d.credit)));
    }
    ASSERT_TRUE(d.basic.execScript(QStringLiteral("DROP TABLE SaleKey; %1; INSERT INTO SaleKey (LastKey) VALUES (12);")
                                       .arg(QString::fromLatin1(kSaleKey32))));
    Database other;
    ASSERT_TRUE(other.open(d.basicPath));
    ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
    QString widened = kSaleKeyDefinition;
    widened.replace(QStringLiteral("\"SaleKey\""), QStringLiteral("\"SaleKey_new\""));
    ASSERT_TRUE(other.execScript(widened + QStringLiteral(";INSERT INTO SaleKey_new SELECT LastKey FROM SaleKey;"
                                                          "DROP TABLE SaleKey; ALTER TABLE SaleKey_new RENAME TO SaleKey;")));
    std::thread commitLater([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        other.exec("COMMIT");
    });
    test::ScriptedPrompter p;
    const int changes = sqlite3_total_changes(d.basic.raw());
    const SchemaResult r = RunSchemaSteps(d.basic, d.credit);
    commitLater.join();
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(sqlite3_total_changes(d.basic.raw()), changes);
    EXPECT_EQ(test::Rows(d.basic, "SELECT sql FROM sqlite_master WHERE name = 'SaleKey'"), QStringList{kSaleKeyDefinition});
    EXPECT_EQ(test::Rows(d.basic, "SELECT LastKey FROM SaleKey"), QStringList{"12"});
}

TEST(SchemaSteps, WorkOnTheProgramWideHandles) {
    test::DeliveredDbs d;
    gDBBasic = std::move(d.basic);
    gDBCredit = std::move(d.credit);
    test::ScriptedPrompter p;
    EXPECT_TRUE(ShowSchemaResult(RunSchemaSteps(gDBBasic, gDBCredit)));
    expectCurrentLayout(gDBBasic, gDBCredit);
    gDBCredit.close();
    EXPECT_FALSE(ShowSchemaResult(RunSchemaSteps(gDBBasic, gDBCredit)));  // both databases must be open
    EXPECT_EQ(p.count(), 1u);
    gDBBasic.close();
}

// Two stations starting at once: the other one has made the same change but not yet committed it
// when this one looks. The change must be looked for again once this one holds the write lock,
// not made twice (which fails and would end this station's start-up).
TEST(SchemaSteps, AChangeAnotherStationCommitsMeanwhileIsNotMadeTwice) {
    const struct {
        const char* what;
        const char* otherStation;
        std::function<bool()> step;
        bool expected;
    } cases[] = {
        {"new fields of a table",
         "ALTER TABLE Sale ADD COLUMN Seq INTEGER; ALTER TABLE Sale ADD COLUMN OrdTime TEXT;"
         "ALTER TABLE Sale ADD COLUMN bPrint INTEGER;",
         [] { return AddSaleOrderFields(gDBBasic).ok(); }, true},
        {"one field added by the shared helper", "ALTER TABLE Product ADD COLUMN SortOrd INTEGER;",
         [] {
             const auto r = AddField(gDBBasic, QStringLiteral("Product"), {.name = QStringLiteral("SortOrd")},
                                     QStringLiteral("UPDATE Product SET SortOrd = 1"));
             return r.ok() && r.value();
         },
         false},  // already there: nothing to add, no box
    };
    for (const auto& c : cases) {
        test::DeliveredDbs d;
        Database other;
        ASSERT_TRUE(other.open(d.basicPath));
        ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
        ASSERT_TRUE(other.execScript(QString::fromUtf8(c.otherStation))) << other.lastError().message.toStdString();
        gDBBasic = std::move(d.basic);
        std::thread commitLater([&other] {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            other.exec("COMMIT");
        });
        test::ScriptedPrompter p;
        EXPECT_EQ(c.step(), c.expected) << c.what;
        commitLater.join();
        EXPECT_EQ(p.count(), 0u) << c.what << ": " << p.texts().join('|').toStdString();
        gDBBasic.close();
    }
}

TEST(SchemaSteps, OlderGenerationWithTheFirstStepsDoneGetsOnlyWhatIsMissing) {
    // A database of a generation that had steps 1 to 4 but nothing later.
    test::DeliveredDbs d;
    {
        test::ScriptedPrompter p;
        ASSERT_TRUE(ShowSchemaResult(RunSchemaSteps(d.basic, d.credit)));
    }
    ASSERT_TRUE(d.basic.execScript(
        "DROP TABLE FormAuthority; DROP TABLE Options; DROP TABLE EditStock; DROP TABLE TableInfo; DROP TABLE TableName;"
        "DROP TABLE SaleKey;"
        "ALTER TABLE SaleView DROP COLUMN TableNo; ALTER TABLE Deposit DROP COLUMN TableNo;"
        "ALTER TABLE Product DROP COLUMN SortOrd;"
        "INSERT INTO Product (Code, BaseStock, NowStock, NonStock) VALUES ('000001', 5, 7, 0);"
        "INSERT INTO Sale (Code, PCode, Quant, Kum, Seq, OrdTime, bPrint) VALUES (4,'000001',1,100,2,'18:05',0);"));
    ASSERT_TRUE(d.credit.execScript("DROP TABLE Reservation; ALTER TABLE CREDIT DROP COLUMN CreditTime;"));
    test::ScriptedPrompter p;
    ASSERT_TRUE(ShowSchemaResult(RunSchemaSteps(d.basic, d.credit)));
    EXPECT_EQ(p.count(), 0u);
    expectCurrentLayout(d.basic, d.credit);
    // Steps 2 and 4 found their fields and left the rows alone.
    EXPECT_EQ(test::count(d.basic, "SELECT count(*) FROM Sale WHERE Seq = 2 AND OrdTime = '18:05' AND bPrint = 0"), 1);
    EXPECT_EQ(test::count(d.basic, "SELECT count(*) FROM Product WHERE BaseStock = 5 AND NowStock = 7 AND NonStock = 0 "
                                   "AND SortOrd = 1"), 1);
    EXPECT_EQ(test::count(d.basic, "SELECT count(*) FROM TableInfo WHERE TableNo = 4"), 1);
}

TEST(SchemaSteps, NameTestsIgnoreLetterCase) {
    test::DeliveredDbs d;
    // Tables and fields stored in another letter case are found, not created twice.
    ASSERT_TRUE(d.basic.execScript("CREATE TABLE cardtotal (Code INTEGER); ALTER TABLE SaleView ADD COLUMN GUBUN INTEGER;"
                                   "CREATE TABLE formauthority (FormName TEXT);"));
    test::ScriptedPrompter p;
    ASSERT_TRUE(ShowSchemaResult(RunSchemaSteps(d.basic, d.credit)));
    EXPECT_EQ(p.count(), 0u);
    EXPECT_EQ(test::columnsOf(d.basic, "CardTotal"), "Code:I");
    EXPECT_EQ(test::columnsOf(d.basic, "SaleView"), "PCode:T DealDate:T Quant:R GUBUN:I TableNo:I");
}

TEST(SchemaSteps, CardRowsFollowTheRowCountAndNeverDuplicateACode) {
    struct Case {
        QList<int> codes;   // codes present before the start
        QList<int> after;   // codes present after it
    } cases[] = {
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
        {{}, {11, 12, 13}},
        // Ten rows one of which is already 12: only the missing codes arrive.
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 12}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13}},
    };
    for (const Case& c : cases) {
        test::DeliveredDbs d(/*withSeed=*/false);
        for (int code : c.codes)
            ASSERT_TRUE(d.basic.exec("INSERT INTO Card (CODE, NAME, VAT) VALUES (?, ?, 1.5)", {code, QString("카드")}));
        test::ScriptedPrompter p;
        ASSERT_TRUE(ShowSchemaResult(RunSchemaSteps(d.basic, d.credit)));
        Snapshot s;
        ASSERT_TRUE(s.load(d.basic, "SELECT CODE FROM Card ORDER BY CODE"));
        QList<int> got;
        for (const auto& r : s.rows()) got << int(toInt64(r[0]));
        EXPECT_EQ(got, c.after) << c.codes.size();
    }
    test::DeliveredDbs d;
    test::ScriptedPrompter p;
    ASSERT_TRUE(ShowSchemaResult(RunSchemaSteps(d.basic, d.credit)));
    Snapshot s;
    ASSERT_TRUE(s.load(d.basic, "SELECT NAME, VAT FROM Card WHERE CODE >= 11 ORDER BY CODE"));
    ASSERT_EQ(s.RecordCount(), 3);
    EXPECT_EQ(toText(s.row(0)[0]), "하나카드");
    EXPECT_EQ(toText(s.row(1)[0]), "아메리칸EXP");
    EXPECT_EQ(toText(s.row(2)[0]), "씨티은행카드");
    EXPECT_DOUBLE_EQ(toDouble(s.row(2)[1]), 1.5);
}

TEST(SchemaSteps, AnEngineErrorEndsTheStepsWithABoxAndLeavesNoHalfTable) {
    test::DeliveredDbs d;
    // Another object already holds an index name the Buy table needs.
    ASSERT_TRUE(d.basic.exec("CREATE INDEX Buy_BuyDate ON Product (PName)"));
    test::ScriptedPrompter p;
    EXPECT_FALSE(ShowSchemaResult(RunSchemaSteps(d.basic, d.credit)));
    ASSERT_EQ(p.count(), 1u);
    EXPECT_EQ(p.last().caption, "오류");
    EXPECT_TRUE(p.last().text.contains("Buy_BuyDate 이름이 이미 있습니다.")) << p.last().text.toStdString();
    EXPECT_TRUE(HasTable(d.basic, "Trader").value());  // earlier work stays
    EXPECT_FALSE(HasTable(d.basic, "Buy").value());
    EXPECT_FALSE(HasTable(d.basic, "Options").value());  // later steps did not run
}

// The last step's field additions end start-up like every other step when one fails: the
// program must not run on a layout it does not know. The failed field is taken back.
TEST(SchemaSteps, AFailedFieldAdditionInTheLastStepEndsStartUp) {
    test::DeliveredDbs d;
    ASSERT_TRUE(d.basic.execScript("INSERT INTO Product (Code, PName) VALUES ('000001','콜라');"
                                   "CREATE TRIGGER NoSortOrd BEFORE UPDATE OF SortOrd ON Product "
                                   "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;"));
    const SchemaResult r = RunSchemaSteps(d.basic, d.credit);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.notices.empty());
    EXPECT_TRUE(r.failure->engine.contains("refused by the test")) << r.failure->engine.toStdString();
    EXPECT_FALSE(HasField(d.basic, "Product", "SortOrd").value());
    EXPECT_TRUE(HasField(d.basic, "Deposit", "TableNo").value());  // earlier work stays
    test::ScriptedPrompter p;
    EXPECT_FALSE(ShowSchemaResult(r));
    ASSERT_EQ(p.count(), 1u);
    EXPECT_EQ(p.last().caption, "오류");
    EXPECT_TRUE(p.last().text.startsWith("데이터베이스 구조를 최신으로 바꾸지 못했습니다.\r\n프로그램을 종료합니다.\r\n"))
        << p.last().text.toStdString();
}

// Failures start-up goes on after are told once the steps are done, in the order they happened;
// the rights table's names its procedure.
TEST(SchemaSteps, NoticesAreToldAfterTheStepsInOrder) {
    test::DeliveredDbs d;
    // The rights table cannot be made: its name is taken by an index.
    ASSERT_TRUE(d.basic.exec("CREATE INDEX FormAuthority ON Product (Unit)"));
    const SchemaResult r = RunSchemaSteps(d.basic, d.credit);
    ASSERT_TRUE(r.ok()) << r.failure->description.toStdString();
    ASSERT_EQ(r.notices.size(), 1u);
    EXPECT_TRUE(HasTable(d.basic, "Options").value());  // later steps ran
    test::ScriptedPrompter p;
    EXPECT_TRUE(ShowSchemaResult(r));
    ASSERT_EQ(p.count(), 1u);
    EXPECT_TRUE(p.last().text.endsWith(") in procedure CreateAuthorityTable of Module modAuthority"))
        << p.last().text.toStdString();
}

// A read that fails inside a step's transaction (the open orders the seated tables come from) is
// told after the transaction has ended: no box holds the write lock other stations wait on.
TEST(SchemaSteps, AReadFailingInsideAStepIsToldAfterItsTransaction) {
    test::DeliveredDbs d;
    ASSERT_TRUE(RunSchemaSteps(d.basic, d.credit).ok());
    ASSERT_TRUE(d.basic.exec("DROP TABLE TableInfo"));
    test::LockProbe probe(d.basicPath);
    {
        test::ReadDenial deny(d.basic, {"Sale"});
        EXPECT_TRUE(ShowSchemaResult(RunSchemaSteps(d.basic, d.credit)));
        EXPECT_GE(deny.refused(), 1);
    }
    ASSERT_EQ(probe.boxes.size(), 1);
    EXPECT_EQ(probe.boxesUnderLock(), "");
    EXPECT_TRUE(HasTable(d.basic, "TableInfo").value());  // the table stays, without seated tables
}

TEST(Constraints, TheEngineRefusesWhatTheOldEngineRefused) {
    test::DeliveredDbs d;
    test::ScriptedPrompter p;
    ASSERT_TRUE(ShowSchemaResult(RunSchemaSteps(d.basic, d.credit)));
    ASSERT_TRUE(d.basic.execScript("INSERT INTO Product (Code, PName) VALUES ('000001','콜라');"
                                   "INSERT INTO Trader (CODE, C_Name) VALUES ('000001','상사');"
                                   "INSERT INTO Pay (CODE, PayDate, TCode, Amount) VALUES (1,'2026-01-02','000001',1000);"));
    struct Case {
        const char* sql;
        int extended;  // 0: accepted
    } cases[] = {
        {"INSERT INTO Buy (CODE, BuyDate, TCode, PCode) VALUES (1,'2026-01-02','000001','000099')", SQLITE_CONSTRAINT_FOREIGNKEY},
        {"INSERT INTO Buy (CODE, BuyDate, TCode, PCode) VALUES (1,'2026-01-02','000099','000001')", SQLITE_CONSTRAINT_FOREIGNKEY},
        {"DELETE FROM Trader WHERE CODE = '000001'", SQLITE_CONSTRAINT_FOREIGNKEY},
        {"UPDATE Product SET Code = '000002' WHERE Code = '000001'", 0},  // no purchase refers to it yet
        {"INSERT INTO Buy (CODE, BuyDate, TCode, PCode) VALUES (2,'2026-01-02','000001','000002')", 0},
        {"DELETE FROM Product WHERE Code = '000002'", SQLITE_CONSTRAINT_FOREIGNKEY},
        {"INSERT INTO Buy (CODE, BuyDate, TCode, PCode) VALUES (2,'2026-01-03','000001','000002')", SQLITE_CONSTRAINT_PRIMARYKEY},
        {"INSERT INTO Buy (CODE, BuyDate, TCode, PCode) VALUES (3,NULL,'000001','000002')", SQLITE_CONSTRAINT_NOTNULL},
        {"INSERT INTO Buy (CODE, BuyDate, TCode, PCode) VALUES (3,'','000001','000002')", SQLITE_CONSTRAINT_CHECK},
        {"INSERT INTO Trader (CODE) VALUES ('0000001')", SQLITE_CONSTRAINT_CHECK},
        {"INSERT INTO Trader (CODE) VALUES ('')", SQLITE_CONSTRAINT_CHECK},
        {"UPDATE Trader SET C_Name = '' WHERE CODE = '000001'", 0},
        {"UPDATE Trader SET Bigo = printf('%.51c', 'x')", SQLITE_CONSTRAINT_CHECK},
        {"UPDATE Trader SET Bigo = printf('%.50c', 'x')", 0},
        {"INSERT INTO Maneage (Code, Name) VALUES (1, '')", SQLITE_CONSTRAINT_CHECK},
        {"INSERT INTO Maneage (Code, Name) VALUES ('abc', '김')", SQLITE_CONSTRAINT_CHECK},
        {"UPDATE Product SET NonStock = -1", SQLITE_CONSTRAINT_CHECK},
        {"UPDATE Product SET PTax = 256", SQLITE_CONSTRAINT_CHECK},
        {"INSERT INTO Options (OPTName, OPTValue) VALUES ('관리자암호', printf('%.200c', 'h'))", 0},
        {"INSERT INTO Options (OPTName, OPTValue) VALUES ('관리자암호', 'x')", SQLITE_CONSTRAINT_PRIMARYKEY},
        {"INSERT INTO EditStock (SEQ, EDATE, PCODE) VALUES (1, '2026-01-02', '')", SQLITE_CONSTRAINT_CHECK},
    };
    for (const Case& c : cases) {
        const bool ok = d.basic.exec(c.sql);
        if (c.extended == 0) {
            EXPECT_TRUE(ok) << c.sql << ": " << d.basic.lastError().message.toStdString();
        } else {
            EXPECT_FALSE(ok) << c.sql;
            EXPECT_EQ(d.basic.lastError().extended, c.extended) << c.sql << ": " << d.basic.lastError().message.toStdString();
        }
    }
    // Codes keep their leading zeros and compare without regard to letter case.
    EXPECT_EQ(test::count(d.basic, "SELECT count(*) FROM Product WHERE Code = '000002' AND PName = '콜라'"), 1);
    ASSERT_TRUE(d.basic.exec("INSERT INTO PClass (Code, ClassName, Used) VALUES ('00001', 'Drinks', 1)"));
    EXPECT_EQ(test::count(d.basic, "SELECT count(*) FROM PClass WHERE ClassName = 'DRINKS'"), 1);

    // Reservation numbers its rows itself.
    ASSERT_TRUE(d.credit.exec("INSERT INTO Reservation (RDate, RTime, Name) VALUES ('2026-01-02','18:00','홍길동')"));
    const int64_t first = d.credit.lastInsertId();
    ASSERT_TRUE(d.credit.exec("INSERT INTO Reservation (RDate, RTime, Name) VALUES ('2026-01-02','19:00','김철수')"));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(d.credit.lastInsertId(), 2);
    EXPECT_FALSE(d.credit.exec("INSERT INTO Reservation (RDate, RTime, Name) VALUES ('2026-01-02','19:00','')"));
}
