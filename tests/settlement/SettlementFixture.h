/*
 * Sets up, for each settlement test, main and credit databases with a known start: Init reset to
 * 20 tables and a start amount of 100,000, Card emptied, one product class and three products at
 * 8,000, 7,000 and 4,500 won. The exec helpers stop the helper on a failed statement, the row
 * writers each insert one row of one table, and the readers flatten a query's first column into a
 * QStringList for comparison. SmallDay runs SettlementDb::SetUp first and then writes one service
 * day of rows on top, so its tests start from fixed figures.
 */
#pragma once
// Current main and credit databases in a temp folder on the program's handles, with a few priced
// products, and writers for the rows a closed sale leaves (SaleView, Deposit, CardTotal) and for
// closings, credit sales and receipts.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <ostream>

#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QStringList>

#include "common/AppState.h"
#include "db/Dao.h"
#include "db/DbHandles.h"
#include "db/InitDb.h"
#include "platform/ModalRunner.h"
#include "settlement/Settlement.h"
#include "shell/PasswordGate.h"
#include "support/FixedClock.h"
#include "support/ModalSteps.h"
#include "support/ScriptedPrompter.h"
#include "support/CurrentDbs.h"

// gtest prints QString and QStringList values in failure messages through these overloads, as
// quoted text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{';
    // Every element gets a trailing ", ", the last one too: {"a", "b", }.
    for (const auto& s : l) *os << '"' << s.toStdString() << "\", ";
    *os << '}';
}

namespace pel::test {

// Decodes the UTF-8 literals the tests use for Korean names and messages.
inline QString u8(const char* s) { return QString::fromUtf8(s); }

class SettlementDb : public CurrentDbs {
protected:
    SettlementDb() : CurrentDbs(kWithCredit) {}
    void SetUp() override {
        CurrentDbs::SetUp();
        // A fatal failure in the base SetUp leaves the databases unready, so nothing more is
        // written.
        if (HasFatalFailure()) return;
        exec("DELETE FROM Init");
        // One Init row, so the start amount read from it is always 100,000.
        exec("INSERT INTO Init (TableNum, StartKum) VALUES (20, 100000)");
        // Card starts empty; SmallDay adds card 1 itself.
        exec("DELETE FROM Card");
        exec("INSERT INTO PClass (Code, ClassName, Used) VALUES ('00001', '식사', 1)");
        addProduct("000001", "김치찌개", 8000, 50);
        addProduct("000002", "된장찌개", 7000, 50);
        addProduct("000003", "소주", 4500, 100);
    }

    // With no database named, rows go to gDBBasic; credit tables need the overload given
    // gDBCredit.
    void exec(const char* q, const sql::Params& p = {}) { exec(gDBBasic, q, p); }
    void exec(sql::Database& db, const char* q, const sql::Params& p = {}) {
        // A failed ASSERT returns from this helper only; the calling test carries on, marked
        // failed.
        ASSERT_TRUE(db.exec(QString::fromUtf8(q), p)) << db.lastError().message.toStdString() << " : " << q;
    }
    // The stock given fills both BaseStock and NowStock, and every product goes in class '00001'.
    void addProduct(const QString& code, const QString& name, const QVariant& price, double stock) {
        exec("INSERT INTO Product (Code, PName, PNorm, PTax, PPices, BuyPrice, SalePrice, BaseStock, FairStock, Bigo,"
             " Unit, ClassCode, NowStock, NonStock, SortOrd) VALUES (?,?,'',1,0,0,?,?,0,'','','00001',?,0,1)",
             {code, name, price, stock, stock});
    }
    void saleView(const QString& pcode, const QString& stamp, double quant, int gubun, int table) {
        exec("INSERT INTO SaleView (PCode, DealDate, Quant, Gubun, TableNo) VALUES (?,?,?,?,?)",
             {pcode, stamp, quant, gubun, table});
    }
    void deposit(const QString& stamp, int gubun, const QVariant& kum, const QVariant& dc, int table) {
        exec("INSERT INTO Deposit (DealDate, Gubun, Kum, DC, TableNo) VALUES (?,?,?,?,?)", {stamp, gubun, kum, dc, table});
    }
    void cardTotal(int code, int trade, int vat, const QString& stamp) {
        exec("INSERT INTO CardTotal (Code, TradeKum, VatKum, DealDate) VALUES (?,?,?,?)", {code, trade, vat, stamp});
    }
    void card(int code, const QString& name, double vat) {
        exec("INSERT INTO Card (CODE, NAME, VAT) VALUES (?,?,?)", {code, name, vat});
    }
    void magam(const QString& stamp, int startKum) {
        exec("INSERT INTO Magam (DealDate, StartKum) VALUES (?,?)", {stamp, startKum});
    }
    // The total is stored as both PRICE and TOTAL with no discount; the date and time are kept
    // apart, unlike the single stamp of the main tables.
    void creditSale(int code, const QString& date, const QString& time, int total) {
        exec(gDBCredit,
             "INSERT INTO CREDIT (CODE, CREDITDATE, TCODE, DETAIL, PRICE, DC, TOTAL, BIGO, CreditTime)"
             " VALUES (?,?,'000001','',?,0,?,'',?)",
             {code, date, total, total, time});
    }
    void receipt(int code, const QString& date, int amount, int dc) {
        exec(gDBCredit, "INSERT INTO Receive (CODE, ReceiveDate, TCODE, Amount, DC, BIGO) VALUES (?,?,'000001',?,?,'')",
             {code, date, amount, dc});
    }
    void addLine(int table, const QString& pcode, int quant, int kum, int seq) {
        exec("INSERT INTO Sale (Code, PCode, Quant, Kum, Seq, OrdTime, bPrint) VALUES (?,?,?,?,?,'12:00',0)",
             {table, pcode, quant, kum, seq});
    }
    // An empty result gives an invalid QVariant, so nowStock of an unknown code reads 0.
    QVariant value(const char* q, const sql::Params& p = {}) {
        auto v = gDBBasic.scalar(QString::fromUtf8(q), p);
        return v ? *v : QVariant();
    }
    double nowStock(const QString& code) { return value("SELECT NowStock FROM Product WHERE Code = ?", {code}).toDouble(); }
    QStringList rows(const char* q) { return rows(gDBBasic, q); }
    // Callers join columns with || so one string holds a row, e.g. "2026-03-13-23-00-00:100000". A
    // failed load only records a failure and returns an empty list.
    QStringList rows(sql::Database& db, const char* q) {
        sql::Snapshot rs;
        EXPECT_TRUE(rs.load(db, QString::fromUtf8(q))) << db.lastError().message.toStdString();
        QStringList out;
        for (const auto& r : rs.rows()) out << r[0].toString();
        return out;
    }
    QStringList magamRows() { return rows("SELECT DealDate||':'||StartKum FROM Magam ORDER BY DealDate"); }
    // A full ORDER BY keeps the comparison independent of insertion order.
    QStringList saleViewRows() {
        return rows("SELECT PCode||':'||DealDate||':'||Quant||':'||Gubun||':'||TableNo FROM SaleView"
                    " ORDER BY DealDate, TableNo, PCode, Gubun");
    }
    QStringList depositRows() {
        return rows("SELECT DealDate||':'||Gubun||':'||Kum||':'||DC||':'||TableNo FROM Deposit"
                    " ORDER BY DealDate, TableNo, Gubun");
    }

    // Both live as long as the fixture; tests script and read prompts through prompts.
    ScriptedPrompter prompts;
    FixedClock clockAt{QDate(2026, 3, 14), QTime(23, 0)};
};

// One day's service between yesterday's closing (23:00) and today's (22:00), with rows just
// outside the period on both sides.
class SmallDay : public SettlementDb {
protected:
    void SetUp() override {
        SettlementDb::SetUp();
        // VAT 3 matches table 4 below: 20,000 on the card at 3% gives a 600 fee and 19,400 taken.
        card(1, u8("신한카드"), 3);
        // Yesterday, and a payment stamped with yesterday's closing: both in the earlier period.
        magam("2026-03-13-23-00-00", 100000);
        saleView("000001", "2026-03-13-20-00-00", 5, 0, 1);
        deposit("2026-03-13-20-00-00", 0, 40000, 0, 1);
        saleView("000002", "2026-03-13-23-00-00", 1, 0, 3);
        deposit("2026-03-13-23-00-00", 0, 7000, 0, 3);
        creditSale(1, "2026-03-13", "22-00-00", 3000);
        receipt(1, "2026-03-13", 2000, 0);  // on the period's start date: receipts go by date only
        // Table 2 in cash: two stews and a free soju, 1,000 off.
        saleView("000001", "2026-03-14-12-00-00", 2, 0, 2);
        saleView("000003", "2026-03-14-12-00-00", 1, 1, 2);
        // Two stews at 8,000 make 16,000; 1,000 off leaves 15,000 in cash.
        deposit("2026-03-14-12-00-00", 0, 15000, 1000, 2);
        // Table 4 by card: 20,000 on the card at 3% and 1,000 in cash.
        saleView("000002", "2026-03-14-13-00-00", 3, 0, 4);
        deposit("2026-03-14-13-00-00", 1, 19400, 600, 4);
        deposit("2026-03-14-13-00-00", 0, 1000, 0, 4);
        // The card total repeats table 4's card deposit, so the card grid shows 19,400 and 600.
        cardTotal(1, 19400, 600, "2026-03-14-13-00-00");
        // Table 5 wholly on credit.
        saleView("000001", "2026-03-14-14-00-00", 1, 0, 5);
        // A deposit of zero still marks table 5 as paid; its 8,000 is in the credit sale.
        deposit("2026-03-14-14-00-00", 0, 0, 0, 5);
        creditSale(2, "2026-03-14", "14-00-00", 8000);
        // A product deleted since it was sold.
        saleView("000009", "2026-03-14-15-00-00", 1, 0, 6);
        // Table 9 paid in the very second of the closing: inside.
        saleView("000003", "2026-03-14-22-00-00", 2, 0, 9);
        // Two soju at 4,500 make 9,000.
        deposit("2026-03-14-22-00-00", 0, 9000, 0, 9);
        // 120,000 is the start amount the summary shows for this period.
        magam("2026-03-14-22-00-00", 120000);
        // 5,000 received plus 500 off makes the 5,500 of credit collected.
        receipt(2, "2026-03-14", 5000, 500);
        // After the closing: the open period.
        saleView("000001", "2026-03-14-22-00-01", 1, 0, 2);
        deposit("2026-03-14-22-00-01", 0, 8000, 0, 2);
        creditSale(3, "2026-03-14", "22-00-01", 4000);
    }
    // The same stamps as the two Magam rows: the period between the closings.
    const settlement::Period day{"2026-03-13-23-00-00", "2026-03-14-22-00-00"};
};

}  // namespace pel::test
