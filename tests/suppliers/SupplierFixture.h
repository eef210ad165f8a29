/*
 * Gives supplier tests a base class whose static helpers write rows straight into the Trader,
 * Product, Buy and Pay tables through gDBBasic and read Trader columns back. A test can then set
 * up and check state without going through the supplier record it tests. Every write goes through
 * exec, so a failed statement fails the test with the database's own message.
 */
#pragma once
// A current main database in a temp folder with small builders for suppliers, products, purchase
// lines and payments.
#include <gtest/gtest.h>

#include <QDir>

#include "common/AppState.h"
#include "db/Dao.h"
#include "db/DbHandles.h"
#include "db/InitDb.h"
#include "suppliers/SupplierRecord.h"
#include "support/ScriptedPrompter.h"
#include "support/CurrentDbs.h"

// Lets gtest print a QString in a failed comparison as its quoted text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace pel::test {

class SupplierDb : public CurrentDbs {
protected:
    // The ASSERT returns from this helper only, so a caller that must stop on a failed write
    // checks HasFatalFailure or wraps the call in ASSERT_NO_FATAL_FAILURE.
    static void exec(const QString& sql, const sql::Params& p = {}) {
        ASSERT_TRUE(gDBBasic.exec(sql, p)) << gDBBasic.lastError().message.toStdString();
    }
    // base and now are whole amounts, so addSupplier(code, name, 0, 200000) reads back through
    // payable as won(200000).
    static void addSupplier(const QString& code, const QString& name, qint64 base = 0, qint64 now = 0) {
        exec(QStringLiteral("INSERT INTO Trader (CODE, C_Name, BaseBalance, NowBalance) VALUES (?,?,?,?)"),
             {code, name, base, now});
    }
    static void addProduct(const QString& code) {
        exec(QStringLiteral("INSERT INTO Product (Code, PName, NowStock, NonStock) VALUES (?, '상품', 0, 0)"), {code});
    }
    static void addBuy(int key, const QString& supplier, const QString& product) {
        exec(QStringLiteral("INSERT INTO Buy (CODE, BuyDate, TCode, PCode, Quantity, Price, DC, Total, Bigo)"
                            " VALUES (?, '2026-12-01', ?, ?, 1.0, 1000.0, 0, 1000, '')"),
             {key, supplier, product});
    }
    static void addPay(int key, const QString& supplier) {
        exec(QStringLiteral("INSERT INTO Pay (CODE, PayDate, TCode, Amount, DC, Bigo) VALUES (?, '2026-12-02', ?, 500, 0, '')"),
             {key, supplier});
    }
    // field is pasted into the statement as a column name, while code is bound; a missing row
    // reads as the text "<no row>", so a deleted supplier can be checked with a string comparison.
    static QVariant stored(const QString& field, const QString& code) {
        return gDBBasic.scalar(QStringLiteral("SELECT %1 FROM Trader WHERE CODE = ?").arg(field), {code})
            .value_or(QVariant(QStringLiteral("<no row>")));
    }
    static Currency payable(const QString& code) { return sql::toCurrency(stored(QStringLiteral("NowBalance"), code)); }
    static int suppliers() { return gDBBasic.scalar(QStringLiteral("SELECT COUNT(*) FROM Trader"))->toInt(); }
};

// Turns a whole amount into a Currency, so won(100000) matches a stored 100000.
inline Currency won(qint64 n) { return Currency::fromWhole(n); }

}  // namespace pel::test
