#pragma once
// Current main and credit databases in a temp folder, the credit one open in gDBCredit, with
// builders for customers, credits and receipts and the balance rule checked over every customer.
#include <gtest/gtest.h>

#include <QDir>

#include "common/AppState.h"
#include "credit/CreditBook.h"
#include "credit/CreditScreens.h"
#include "credit/Customer.h"
#include "db/Dao.h"
#include "db/DbHandles.h"
#include "db/InitDb.h"
#include "db/Picked.h"
#include "platform/ModalRunner.h"
#include "support/FixedClock.h"
#include "support/ScriptedPrompter.h"
#include "support/CurrentDbs.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace pel::test {

class CreditDb : public CurrentDbs {
protected:
    CreditDb() : CurrentDbs(kWithCredit) {}
    QString creditFile() const { return QDir(folder).filePath(QStringLiteral("dbCredit.db")); }

    void addClient(const QString& code, const QString& name, long long base = 0, long long now = 0,
                   const QString& phone1 = QString(), const QString& addr2 = QString(),
                   const QString& phone2 = QString()) {
        ASSERT_TRUE(gDBCredit.exec(
            "INSERT INTO Client (CODE, EnterDate, Name, BaseBalance, NowBalance, Phone1, Phone2, Post, Addr1, Addr2,"
            " BirthDay, MemoDay, Bigo) VALUES (?,'2026-01-01',?,?,?,?,?,'','',?,'','','')",
            {code, name, base, now, phone1, phone2, addr2}))
            << gDBCredit.lastError().message.toStdString();
    }
    QVariant value(const QString& q, const sql::Params& p = {}) {
        auto v = gDBCredit.scalar(q, p);
        return v ? *v : QVariant();
    }
    // A customer as a window on db picks it now: its code and its stored name.
    static Picked picked(const QString& code, sql::Database& db = gDBCredit) {
        const auto name = credit::Customer::GetClientName(db, code);
        EXPECT_TRUE(name.ok());
        return Picked{code, name.ok() ? *name : QString()};
    }
    // A customer as the register on db lists it now.
    static credit::ClientRow listedClient(const QString& code, sql::Database& db = gDBCredit) {
        const auto rows = credit::LoadClientRows(db, QString());
        EXPECT_TRUE(rows.ok());
        if (rows.ok())
            for (const credit::ClientRow& r : *rows)
                if (r.code == code) return r;
        ADD_FAILURE() << "customer not listed: " << code.toStdString();
        credit::ClientRow none;
        none.code = code;
        return none;
    }
    // A credit booked on db for the customer; its key (0 when refused, a failure).
    long bookOn(sql::Database& db, const QString& client, long long price, const QString& detail = QString(),
                const QString& date = "2026-03-14") {
        credit::CreditRecord r;
        r.creditDate = date;
        r.detail = detail;
        r.price = r.total = Currency::fromWhole(price);
        const auto booked = credit::AddCredit(db, picked(client, db), r);
        EXPECT_TRUE(booked.ok());
        return booked.ok() ? *booked : 0;
    }
    long long now(const QString& code) {
        return value("SELECT NowBalance FROM Client WHERE CODE = ?", {code}).toLongLong();
    }
    long long count(const QString& table) { return value("SELECT count(*) FROM " + table).toLongLong(); }
    // Every customer: NowBalance = BaseBalance + credits - (receipts + discounts). Empty when all hold.
    QString unbalanced() {
        sql::Snapshot rs;
        EXPECT_TRUE(rs.load(gDBCredit,
                            "SELECT CODE, NowBalance, BaseBalance"
                            " + ifnull((SELECT sum(TOTAL) FROM CREDIT WHERE TCODE = c.CODE), 0)"
                            " - ifnull((SELECT sum(Amount + DC) FROM Receive WHERE TCODE = c.CODE), 0)"
                            " FROM Client c"));
        QString out;
        for (const auto& r : rs.rows())
            if (sql::toCurrency(r[1]) != sql::toCurrency(r[2]))
                out += sql::toText(r[0]) + ":" + sql::toText(r[1]) + "!=" + sql::toText(r[2]) + " ";
        return out;
    }

    ScriptedPrompter prompts;
    FixedClock clockAt{QDateTime(QDate(2026, 3, 14), QTime(14, 5, 9))};
};

// This station on the program's handles and the other station, a second connection on the same
// credit file; the credit screens registered, and no modal window left open at the end.
class CreditStationsDb : public CreditDb {
protected:
    void SetUp() override {
        CreditDb::SetUp();
        if (HasFatalFailure()) return;
        RegisterCreditScreens();
        ASSERT_TRUE(other.open(creditFile()));
    }
    void TearDown() override {
        setModalHandler({});
        EXPECT_EQ(takeModalLeftOpen(), 0);
        other.close();
        CreditDb::TearDown();
    }

    sql::Database other;  // the other station
};

}  // namespace pel::test
