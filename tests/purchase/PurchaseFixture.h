#pragma once
// A current main database in a temp folder with two suppliers and three products, a supplier and
// a product pick list over those tables, and the figures the data check would compute from the
// rows (payables from Trader, Buy and Pay; stock from Product and Buy).
#include <gtest/gtest.h>

#include <QDir>

#include "common/AppState.h"
#include "db/Dao.h"
#include "db/DbHandles.h"
#include "db/InitDb.h"
#include "common/LookupDriver.h"
#include "platform/ModalRunner.h"
#include "support/FixedClock.h"
#include "support/PickedNow.h"
#include "support/ScriptedPrompter.h"
#include "support/CurrentDbs.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace pel::test {

// A pick list over one table: every row whose name contains the text; a test sets pickRow to
// choose from a list of several (-1 closes it without a pick).
class TablePickList : public LookupDialog {
public:
    TablePickList(LookupKind kind, int* pickRow, QStringList* searches) : m_kind(kind), m_pick(pickRow), m_log(searches) {}
    LookupKind kind() const override { return m_kind; }
    int FindRecords(const QString& text) override {
        if (m_log) *m_log << text;
        const QString q = m_kind == LookupKind::Supplier
                              ? QStringLiteral("SELECT CODE, C_Name FROM Trader WHERE C_Name LIKE ? ESCAPE '\\' ORDER BY C_Name, CODE")
                              : QStringLiteral("SELECT Code, PName FROM Product WHERE PName LIKE ? ESCAPE '\\' ORDER BY PName, Code");
        sql::Snapshot rs;
        rs.load(gDBBasic, q, {QStringLiteral("%") + sql::escapeLike(text) + QStringLiteral("%")});
        for (const auto& r : rs.rows()) m_rows.push_back({sql::toText(r[0]), sql::toText(r[1])});
        if (m_rows.size() == 1) m_result = m_rows.front();
        return static_cast<int>(m_rows.size());
    }
    QString ResultCode() const override { return m_result.first; }
    QString ResultName() const override { return m_result.second; }
    void showModal() override {
        if (m_pick && *m_pick >= 0 && *m_pick < static_cast<int>(m_rows.size())) m_result = m_rows[*m_pick];
    }

private:
    LookupKind m_kind;
    int* m_pick;
    QStringList* m_log;
    std::vector<std::pair<QString, QString>> m_rows;
    std::pair<QString, QString> m_result;
};

class PurchaseDb : public CurrentDbs {
protected:
    void SetUp() override {
        CurrentDbs::SetUp();
        if (HasFatalFailure()) return;
        addSupplier("000001", "한솔식자재", 200000);
        addSupplier("000002", "바다수산", 0);
        addProduct("000001", "배추", 1200, 10);
        addProduct("000002", "고등어", 3000, 5);
        addProduct("000003", "봉투", 50, 0, true);
        for (LookupKind k : {LookupKind::Supplier, LookupKind::Product})
            setLookupFactory(k, [this, k] {
                return std::unique_ptr<LookupDialog>(std::make_unique<TablePickList>(k, &pickRow, &searches));
            });
    }
    void TearDown() override {
        setLookupFactory(LookupKind::Supplier, {});
        setLookupFactory(LookupKind::Product, {});
        setEntryAction(LookupKind::Supplier, {});
        CurrentDbs::TearDown();
    }
    void addSupplier(const QString& code, const QString& name, qint64 balance) {
        ASSERT_TRUE(gDBBasic.exec("INSERT INTO Trader (CODE, C_Name, BaseBalance, NowBalance) VALUES (?,?,?,?)",
                                  {code, name, balance, balance}))
            << gDBBasic.lastError().message.toStdString();
    }
    void addProduct(const QString& code, const QString& name, double buyPrice, double stock, bool nonStock = false) {
        ASSERT_TRUE(gDBBasic.exec(
            "INSERT INTO Product (Code, PName, PNorm, PTax, PPices, BuyPrice, SalePrice, BaseStock, FairStock, Bigo,"
            " Unit, ClassCode, NowStock, NonStock, SortOrd) VALUES (?,?,?,1,0,?,0,?,0,'','','00001',?,?,1)",
            {code, name, name + "규격", buyPrice, stock, stock, nonStock}))
            << gDBBasic.lastError().message.toStdString();
    }
    QVariant value(const QString& q, const sql::Params& p = {}) {
        auto v = gDBBasic.scalar(q, p);
        return v ? *v : QVariant();
    }
    qint64 payable(const QString& code) { return value("SELECT NowBalance FROM Trader WHERE CODE = ?", {code}).toLongLong(); }
    double stock(const QString& code) { return value("SELECT NowStock FROM Product WHERE Code = ?", {code}).toDouble(); }
    // What the data check computes from the rows.
    qint64 recomputedPayable(const QString& code) {
        return value("SELECT BaseBalance + (SELECT ifnull(SUM(Total), 0) FROM Buy WHERE TCode = ?1)"
                     " - (SELECT ifnull(SUM(Amount + DC), 0) FROM Pay WHERE TCode = ?1) FROM Trader WHERE CODE = ?1",
                     {code})
            .toLongLong();
    }
    double recomputedStock(const QString& code) {
        return value("SELECT CASE WHEN NonStock THEN NowStock ELSE BaseStock +"
                     " (SELECT ifnull(SUM(Quantity), 0) FROM Buy WHERE PCode = ?1) END FROM Product WHERE Code = ?1",
                     {code})
            .toDouble();
    }
    // Every payable and stock equal to what the rows give.
    void expectBooksAgree(const char* where) {
        for (const char* s : {"000001", "000002"})
            EXPECT_EQ(payable(s), recomputedPayable(s)) << where << " supplier " << s;
        for (const char* p : {"000001", "000002", "000003"})
            EXPECT_DOUBLE_EQ(stock(p), recomputedStock(p)) << where << " product " << p;
    }
    int count(const QString& table) { return value("SELECT COUNT(*) FROM " + table).toInt(); }

    ScriptedPrompter prompts;
    FixedClock clockAt{QDate(2026, 3, 15)};
    int pickRow = 0;
    QStringList searches;
};

// This station on the program's handles and the other station, a second connection on the same
// main file; no modal window left open at the end.
class PurchaseStationsDb : public PurchaseDb {
protected:
    void SetUp() override {
        PurchaseDb::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(other.open(appState().gDBBasicFile));
    }
    void TearDown() override {
        setModalHandler({});
        EXPECT_EQ(takeModalLeftOpen(), 0);
        other.close();
        PurchaseDb::TearDown();
    }

    sql::Database other;  // the other station
};

}  // namespace pel::test
