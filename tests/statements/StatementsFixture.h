/*
 * Test fixture base that opens the scratch databases with the credit and report ones included,
 * then gives one insert helper per table. Each helper sends a single parameterised INSERT through
 * run, so a failing insert fails the test with the engine's message and the query. Money arguments
 * are either whole units wrapped by money or a raw QVariant chosen by the caller.
 */
#pragma once
// The main, credit and report scratch databases in a temp folder, with builders for the rows the
// statements read: clients of both sides, purchases, payments, credit sales, receipts, products,
// sales history, payments at the counter and card totals.
#include <gtest/gtest.h>

#include <QDir>

#include "common/AppState.h"
#include "db/Dao.h"
#include "db/DbHandles.h"
#include "db/InitDb.h"
#include "db/ReportDb.h"
#include "support/ScriptedPrompter.h"
#include "support/CurrentDbs.h"

// gtest looks up PrintTo overloads to print values in failure messages, so QString and QStringList
// show as quoted text rather than raw bytes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{';
    for (const auto& s : l) *os << '"' << s.toStdString() << "\", ";
    *os << '}';
}

namespace pel::test {

class StatementsDb : public CurrentDbs {
protected:
    StatementsDb() : CurrentDbs(kWithCredit | kWithReport) {}

    // ASSERT_TRUE in a void helper ends only this helper on failure; the test itself continues, so
    // a failed insert shows up as a fatal failure plus whatever later checks report.
    static void run(sql::Database& db, const QString& q, const sql::Params& p) {
        ASSERT_TRUE(db.exec(q, p)) << db.lastError().message.toStdString() << " / " << q.toStdString();
    }
    // Wraps whole units as a Currency, so money(1000) stores Currency::fromWhole(1000) rather than
    // a plain integer.
    static QVariant money(qint64 whole) { return QVariant::fromValue(Currency::fromWhole(whole)); }

    // now is a raw QVariant so a caller can store a plain integer or double that Currency could
    // not hold, while base always goes through money.
    void addSupplier(const QString& code, const QString& name, qint64 base, const QVariant& now = QVariant(0),
                     const QString& phone = QString()) {
        run(gDBBasic, "INSERT INTO Trader (CODE, C_Name, Phone1, BaseBalance, NowBalance) VALUES (?,?,?,?,?)",
            {code, name, phone, money(base), now});
    }
    void addCustomer(const QString& code, const QString& name, qint64 base, const QVariant& now = QVariant(0),
                     const QString& phone = QString()) {
        run(gDBCredit, "INSERT INTO Client (CODE, Name, Phone1, BaseBalance, NowBalance) VALUES (?,?,?,?,?)",
            {code, name, phone, money(base), now});
    }
    // PTax, SortOrd and ClassCode are fixed; NowStock defaults to 0.0 and NonStock to false,
    // giving an ordinary stocked product.
    void addProduct(const QString& code, const QString& name, const QString& norm = QString(), double salePrice = 0,
                    double base = 0, const QVariant& now = 0.0, bool nonStock = false) {
        run(gDBBasic,
            "INSERT INTO Product (Code, PName, PNorm, PTax, PPices, BuyPrice, SalePrice, BaseStock, FairStock, Bigo,"
            " Unit, ClassCode, NowStock, NonStock, SortOrd) VALUES (?,?,?,1,0,0,?,?,0,'','','00001',?,?,1)",
            {code, name, norm, salePrice, base, now, nonStock});
    }
    void addBuy(int code, const QString& date, const QString& tcode, const QString& pcode, double qty, double price,
                const QVariant& dc, const QVariant& total) {
        run(gDBBasic, "INSERT INTO Buy (CODE, BuyDate, TCode, PCode, Quantity, Price, DC, Total) VALUES (?,?,?,?,?,?,?,?)",
            {code, date, tcode, pcode, qty, price, dc, total});
    }
    void addPay(int code, const QString& date, const QString& tcode, const QVariant& amount, const QVariant& dc) {
        run(gDBBasic, "INSERT INTO Pay (CODE, PayDate, TCode, Amount, DC) VALUES (?,?,?,?,?)", {code, date, tcode, amount, dc});
    }
    void addCredit(int code, const QString& date, const QString& tcode, const QString& detail, const QVariant& dc,
                   const QVariant& total) {
        run(gDBCredit, "INSERT INTO CREDIT (CODE, CREDITDATE, TCODE, DETAIL, DC, TOTAL) VALUES (?,?,?,?,?,?)",
            {code, date, tcode, detail, dc, total});
    }
    void addReceive(int code, const QString& date, const QString& tcode, const QVariant& amount, const QVariant& dc) {
        run(gDBCredit, "INSERT INTO Receive (CODE, ReceiveDate, TCODE, Amount, DC) VALUES (?,?,?,?,?)",
            {code, date, tcode, amount, dc});
    }
    // Defaults to Gubun 0 and table 1; the stamp goes into DealDate as given.
    void addSold(const QString& pcode, const QString& stamp, double qty, int gubun = 0, int table = 1) {
        run(gDBBasic, "INSERT INTO SaleView (PCode, DealDate, Quant, Gubun, TableNo) VALUES (?,?,?,?,?)",
            {pcode, stamp, qty, gubun, table});
    }
    // The table number is stored as the Sale Code, with Kum 0, Seq 1 and bPrint 1 fixed.
    void addOpenLine(int table, const QString& pcode, int qty) {
        run(gDBBasic, "INSERT INTO Sale (Code, PCode, Quant, Kum, Seq, OrdTime, bPrint) VALUES (?,?,?,0,1,'12:00',1)",
            {table, pcode, qty});
    }
    // Every correction gets the same fixed date and an empty memo; only seq, product and quantity
    // vary.
    void addCorrection(int seq, const QString& pcode, double qty) {
        run(gDBBasic, "INSERT INTO EditStock (SEQ, EDATE, PCODE, QUANTITY, MEMO) VALUES (?,'2026-01-01',?,?,'')",
            {seq, pcode, qty});
    }
    void addDeposit(const QString& stamp, int gubun, const QVariant& kum, const QVariant& dc, int table) {
        run(gDBBasic, "INSERT INTO Deposit (DealDate, Gubun, Kum, DC, TableNo) VALUES (?,?,?,?,?)",
            {stamp, gubun, kum, dc, table});
    }
    void addCardTotal(int card, const QString& stamp, qint64 trade, qint64 vat) {
        run(gDBBasic, "INSERT INTO CardTotal (Code, TradeKum, VatKum, DealDate) VALUES (?,?,?,?)", {card, trade, vat, stamp});
    }
    // Returns a null QVariant when scalar yields no value, so callers can compare or convert
    // without checking.
    static QVariant value(sql::Database& db, const QString& q, const sql::Params& p = {}) {
        auto v = db.scalar(q, p);
        return v ? *v : QVariant();
    }

    // Tests clear this before an action and compare texts() afterwards to see which prompts that
    // action raised.
    ScriptedPrompter prompts;
};

}  // namespace pel::test
