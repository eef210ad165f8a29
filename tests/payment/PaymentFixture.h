#pragma once
// Payment tests: current main and credit databases in a temp folder on the program's handles, a few
// products and a customer, readers that give whole tables as text, and a credit booker writing the
// credit book the way the credit helper does (a CREDIT row, then the customer's balance).
#include <gtest/gtest.h>

#include <ostream>

#include <QDir>
#include <QStringList>

#include "common/AppState.h"
#include "db/Dao.h"
#include "db/DbHandles.h"
#include "db/InitDb.h"
#include "payment/CounterSeams.h"
#include "support/FixedClock.h"
#include "support/QtPrinters.h"
#include "support/ScriptedPrompter.h"
#include "support/TableDump.h"  // Rows, Dump
#include "support/CurrentDbs.h"
#include "tables/TableScreensFixture.h"  // ModalSteps, u8
#include "tables/TableService.h"

namespace pel::test {

class PaymentDb : public CurrentDbs {
protected:
    PaymentDb() : CurrentDbs(kWithCredit) {}
    void SetUp() override {
        CurrentDbs::SetUp();
        if (HasFatalFailure()) return;
        exec("INSERT INTO PClass (Code, ClassName, Used) VALUES ('00001', '식사', 1)");
        addProduct("000001", "김치찌개", 8000, 50);
        addProduct("000002", "된장찌개", 7000, 50);
        addProduct("000003", "소주", 4500, 100);
        credit("INSERT INTO Client (CODE, Name, BaseBalance, NowBalance) VALUES ('000001', '홍길동', 0, 10000)");
    }
    void TearDown() override {
        payment::SetCreditBooker({});
        payment::SetCreditDialog({});
        payment::SetReceiptPrinter({});
        payment::SetDrawerOpener({});
        CurrentDbs::TearDown();
    }

    void exec(const char* q, const sql::Params& p = {}) {
        ASSERT_TRUE(gDBBasic.exec(u8(q), p)) << q << ": " << gDBBasic.lastError().message.toStdString();
    }
    void credit(const char* q, const sql::Params& p = {}) {
        ASSERT_TRUE(gDBCredit.exec(u8(q), p)) << q << ": " << gDBCredit.lastError().message.toStdString();
    }
    void addProduct(const QString& code, const QString& name, const QVariant& price, double stock) {
        exec("INSERT INTO Product (Code, PName, PNorm, PTax, PPices, BuyPrice, SalePrice, BaseStock, FairStock, Bigo,"
             " Unit, ClassCode, NowStock, NonStock, SortOrd) VALUES (?,?,'',1,0,0,?,?,0,'','','00001',?,0,1)",
             {code, name, price, stock, stock});
    }
    // An order line as table service leaves it (its stock already taken).
    void addLine(int table, const QString& pcode, int quant, int kum, int seq, const QString& time = "18:00") {
        exec("INSERT INTO Sale (Code, PCode, Quant, Kum, Seq, OrdTime, bPrint) VALUES (?,?,?,?,?,?,1)",
             {table, pcode, quant, kum, seq, time});
    }
    // The party a menu board of the table shows now: what the payment screen and the close take.
    static tables::PartyShown boardParty(int table, sql::Database& db = gDBBasic) {
        const auto read = tables::ReadBoard(db, table, false);
        EXPECT_TRUE(read.ok());
        return read ? read->party : tables::PartyShown{};
    }
    QStringList basic(const char* q) { return Rows(gDBBasic, u8(q)); }
    QStringList creditRows(const char* q) { return Rows(gDBCredit, u8(q)); }

    // Books a credit the way the credit book does: the row (highest code + 1), then the balance.
    static void PlugCreditBook() {
        payment::SetCreditBooker([](sql::Database& db, const payment::PendingCredit& c, const QDateTime& at) -> VoidOutcome {
            const QString row = QStringLiteral(
                "INSERT INTO CREDIT (CODE, CREDITDATE, TCODE, DETAIL, PRICE, DC, TOTAL, BIGO, CreditTime)"
                " SELECT ifnull(MAX(CODE), 0) + 1, ?, ?, ?, ?, 0, ?, ?, ? FROM CREDIT");
            if (!db.exec(row, {at.toString("yyyy-MM-dd"), c.client.code, c.detail, c.amount.toDouble(),
                               QVariant::fromValue(c.amount), c.memo, at.toString("HH-mm-ss")}))
                return DbFailure::fromDatabase(db, row);
            const QString bal = QStringLiteral("UPDATE Client SET NowBalance = NowBalance + ? WHERE CODE = ?");
            if (!db.exec(bal, {QVariant::fromValue(c.amount), c.client.code})) return DbFailure::fromDatabase(db, bal);
            return {};
        });
    }

    ScriptedPrompter prompts;
    FixedClock clockAt{QDate(2026, 3, 14), QTime(18, 30, 5)};
};

}  // namespace pel::test
