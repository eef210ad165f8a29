/*
 * Sets up a test base on CurrentDbs built with the report database, and seeds trader '000001',
 * which every purchase row from addBuy names. Each add helper writes one row into gDBBasic and
 * fails the test with the database's error message if the write fails. The read helpers rebuild
 * what the register shows through the library's own reads, ReadProduct and LoadProductRows. value
 * and nowStock read single figures back, and tests clear and inspect prompts to check the messages
 * a call put up.
 */
#pragma once
// A current main database and a report scratch database in a temp folder, with small builders
// for the rows the product tests need.
#include <gtest/gtest.h>

#include <QDir>

#include "common/AppState.h"
#include "db/Dao.h"
#include "db/DbHandles.h"
#include "db/InitDb.h"
#include "db/ReportDb.h"
#include "products/ProductRegister.h"
#include "products/ProductRegisterWindow.h"
#include "support/PickedNow.h"
#include "support/ScriptedPrompter.h"
#include "support/SpreadDriver.h"
#include "support/CurrentDbs.h"

// Readable values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// Each element is quoted and followed by a comma and a blank, the last one too, so {"a","b"}
// prints as {"a", "b", }.
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{';
    for (const auto& s : l) *os << '"' << s.toStdString() << "\", ";
    *os << '}';
}

namespace pel::test {

class ProductDb : public CurrentDbs {
protected:
    ProductDb() : CurrentDbs(kWithReport) {}
    void SetUp() override {
        CurrentDbs::SetUp();
        // Stops after a fatal failure in the base setup, so the trader insert does not run on top
        // of it and report a second failure.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(gDBBasic.exec("INSERT INTO Trader (CODE, C_Name) VALUES ('000001', '한솔식자재')"));
    }

    void addClass(const QString& code, const QString& name, bool used = true) {
        ASSERT_TRUE(gDBBasic.exec("INSERT INTO PClass (Code, ClassName, Used) VALUES (?,?,?)", {code, name, used}))
            << gDBBasic.lastError().message.toStdString();
    }
    // Tax type is fixed at 1, and sale price, fair stock and PPices at 0. The bound values follow
    // the placeholders in order, so base fills BaseStock and now fills NowStock separately. A test
    // can therefore store a running stock that disagrees with the opening one.
    void addProduct(const QString& code, const QString& name, const QString& cls, double base, double now,
                    bool nonStock = false, int sortOrd = 1, double buyPrice = 0, const QString& norm = QString()) {
        ASSERT_TRUE(gDBBasic.exec(
            "INSERT INTO Product (Code, PName, PNorm, PTax, PPices, BuyPrice, SalePrice, BaseStock, FairStock, Bigo,"
            " Unit, ClassCode, NowStock, NonStock, SortOrd) VALUES (?,?,?,1,0,?,0,?,0,'','',?,?,?,?)",
            {code, name, norm, buyPrice, base, cls, now, nonStock, sortOrd}))
            << gDBBasic.lastError().message.toStdString();
    }
    // Quantity is a QVariant so a test can store any value; price, discount and total are 0.
    void addBuy(int code, const QString& date, const QString& pcode, const QVariant& qty) {
        ASSERT_TRUE(gDBBasic.exec("INSERT INTO Buy (CODE, BuyDate, TCode, PCode, Quantity, Price, DC, Total, Bigo)"
                                  " VALUES (?,?,'000001',?,?,0,0,0,'')",
                                  {code, date, pcode, qty}))
            << gDBBasic.lastError().message.toStdString();
    }
    void addOpenLine(int table, const QString& pcode, const QVariant& qty) {
        ASSERT_TRUE(gDBBasic.exec("INSERT INTO Sale (Code, PCode, Quant, Kum, Seq, OrdTime, bPrint) VALUES (?,?,?,0,1,'12:00',1)",
                                  {table, pcode, qty}))
            << gDBBasic.lastError().message.toStdString();
    }
    void addSold(const QString& pcode, const QString& stamp, const QVariant& qty) {
        ASSERT_TRUE(gDBBasic.exec("INSERT INTO SaleView (PCode, DealDate, Quant, Gubun, TableNo) VALUES (?,?,?,0,1)",
                                  {pcode, stamp, qty}))
            << gDBBasic.lastError().message.toStdString();
    }
    // The quantity is signed; a negative correction lowers stock.
    void addCorrection(int seq, const QString& date, const QString& pcode, const QVariant& qty) {
        ASSERT_TRUE(gDBBasic.exec("INSERT INTO EditStock (SEQ, EDATE, PCODE, QUANTITY, MEMO) VALUES (?,?,?,?,'')",
                                  {seq, date, pcode, qty}))
            << gDBBasic.lastError().message.toStdString();
    }
    // The product register shown, with the first class chosen as a person would click it.
    static void openOnFirstClass(ProductRegisterWindow& f) {
        f.show();
        f.InitForm();
        // Column 2, row 1 is the first class's name cell; flushing lets the work queued by the
        // click finish before the test looks.
        SpreadDriver(*f.grdClassList).clickCell(2, 1);
        SpreadDriver::flush();
    }
    // What the register shows, read as its window reads it: a product as loaded into the boxes (with
    // its barcode; a product not stored is its code alone), a class as the class grid lists it, and
    // with the products its list shows under it.
    static products::ProductRecord loaded(const QString& code, sql::Database& db = gDBBasic) {
        const auto read = products::ReadProduct(db, code);
        // A failed read fails the test but still returns a record, so the caller goes on. A
        // product not found comes back holding only its code.
        EXPECT_TRUE(read.ok());
        if (read.ok() && read->has_value()) return **read;
        products::ProductRecord none;
        none.code = code;
        return none;
    }
    static Picked classShown(const QString& code, sql::Database& db = gDBBasic) {
        const auto name = db.scalar(QStringLiteral("SELECT ClassName FROM PClass WHERE Code = ?"), {code});
        return {code, name ? name->toString() : QString()};
    }
    static products::ListedClass classListed(const QString& code, sql::Database& db = gDBBasic) {
        products::ListedClass listed{code, classShown(code, db).name, {}};
        const auto rows = products::LoadProductRows(db, code);
        EXPECT_TRUE(rows.ok());
        if (rows.ok())
            for (const products::ProductRow& r : *rows) listed.products.push_back({r.code, r.name});
        return listed;
    }
    QVariant value(const QString& q, const sql::Params& p = {}) {
        auto v = gDBBasic.scalar(q, p);
        // Nothing read gives a null QVariant, and nowStock turns both that and a NULL stock into
        // 0. A test that must tell NULL from 0 reads the column through value instead.
        return v ? *v : QVariant();
    }
    double nowStock(const QString& code) {
        return value("SELECT NowStock FROM Product WHERE Code = ?", {code}).toDouble();
    }

    ScriptedPrompter prompts;
};

}  // namespace pel::test
