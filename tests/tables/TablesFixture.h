/*
 * Test fixture built on CurrentDbs. SetUp lets the base prepare the database, then replaces the
 * Init row and seeds one product class with three stocked products through exec, which fails the
 * test on any SQL error. Tests add Sale lines with addLine and read results back as sorted, joined
 * strings, so an assertion can compare a whole table as one string list.
 */
#pragma once
// A current main database in a temp folder with a few priced products, and readers for the rows
// that table service writes (Sale, TableInfo, Hap, ServMan, Product.NowStock).
#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>

#include "common/AppState.h"
#include "db/Dao.h"
#include "db/DbHandles.h"
#include "db/InitDb.h"
#include "support/FixedClock.h"
#include "support/QtPrinters.h"
#include "support/ScriptedPrompter.h"
#include "support/CurrentDbs.h"


namespace pel::test {

class TablesDb : public CurrentDbs {
protected:
    void SetUp() override {
        CurrentDbs::SetUp();
        // Seeding stops when the base setup already hit a fatal failure, since the database may be
        // unusable.
        if (HasFatalFailure()) return;
        // Init is cleared first so the insert leaves exactly one row.
        exec("DELETE FROM Init");
        exec("INSERT INTO Init (TableNum, StartKum) VALUES (20, 0)");
        exec("INSERT INTO PClass (Code, ClassName, Used) VALUES ('00001', '식사', 1)");
        addProduct("000001", "김치찌개", 8000, 50);
        addProduct("000002", "된장찌개", 7000, 50);
        addProduct("000003", "소주", 4500, 100);
    }

    // ASSERT_TRUE only returns from this helper, so callers keep running after a failure unless
    // they check HasFatalFailure.
    void exec(const char* q, const sql::Params& p = {}) {
        ASSERT_TRUE(gDBBasic.exec(QString::fromUtf8(q), p)) << gDBBasic.lastError().message.toStdString() << " : " << q;
    }
    void addProduct(const QString& code, const QString& name, const QVariant& price, double stock,
                    bool nonStock = false) {
        // The stock value fills both BaseStock and NowStock, so nowStock starts equal to the stock
        // passed here.
        exec("INSERT INTO Product (Code, PName, PNorm, PTax, PPices, BuyPrice, SalePrice, BaseStock, FairStock, Bigo,"
             " Unit, ClassCode, NowStock, NonStock, SortOrd) VALUES (?,?,'',1,0,0,?,?,0,'','','00001',?,?,1)",
             {code, name, price, stock, stock, nonStock});
    }
    // A stored line as an older station or another step left it.
    void addLine(int table, const QString& pcode, int quant, int kum, int seq, const QString& time = "12:00") {
        exec("INSERT INTO Sale (Code, PCode, Quant, Kum, Seq, OrdTime, bPrint) VALUES (?,?,?,?,?,?,0)",
             {table, pcode, quant, kum, seq, time});
    }
    QVariant value(const char* q, const sql::Params& p = {}) {
        auto v = gDBBasic.scalar(QString::fromUtf8(q), p);
        // A missing result or failed query yields an invalid QVariant, which nowStock reads as 0.
        return v ? *v : QVariant();
    }
    double nowStock(const QString& code) { return value("SELECT NowStock FROM Product WHERE Code = ?", {code}).toDouble(); }
    // "code:pcode:quant:kum:seq" per line, by table and line number.
    QStringList sale() { return rows("SELECT Code||':'||PCode||':'||Quant||':'||Kum||':'||Seq FROM Sale ORDER BY Code, Seq"); }
    QStringList tableInfo() { return rows("SELECT TableNo||':'||CustomerNum FROM TableInfo ORDER BY TableNo"); }
    QStringList hap() { return rows("SELECT PCode||'<-'||CCode FROM Hap ORDER BY PCode, CCode"); }
    QStringList servMan() { return rows("SELECT TCode||':'||MCode FROM ServMan ORDER BY TCode"); }
    QStringList rows(const char* q) {
        sql::Snapshot rs;
        // EXPECT rather than ASSERT, so a failed load still returns a list.
        EXPECT_TRUE(rs.load(gDBBasic, QString::fromUtf8(q))) << gDBBasic.lastError().message.toStdString();
        QStringList out;
        // Only the first column of each row is kept.
        for (const auto& r : rs.rows()) out << r[0].toString();
        return out;
    }

    ScriptedPrompter prompts;
    FixedClock clockAt{QDate(2026, 3, 14), QTime(18, 30)};
};

}  // namespace pel::test
