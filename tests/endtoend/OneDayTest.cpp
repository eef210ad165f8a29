// One day of a restaurant, scripted through the functions the screens call: a month of purchases
// and a supplier payment, the start of day, forty tables seated and served (service lines, cancels,
// quantity changes, a join, a merge and a move), kitchen tickets on a serial printer, payments in
// every tender, a receipt from a credit customer, the day close and its summary. Two stations share
// the data folder as they do in the restaurant: the counter (the program's handles) and the back
// office (its own connections to the same files), which registers, buys, counts stock and takes the
// receipt while the counter serves. At the end every figure is checked against sums of the stored
// rows worked out here in SQL and against what the script itself entered, and the data check must
// find everything sound.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <vector>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QStringList>

#include "common/AppState.h"
#include "credit/CreditHandOff.h"
#include "credit/Customer.h"
#include "credit/Receipt.h"
#include "db/Dao.h"
#include "db/DbHandles.h"
#include "db/InitDb.h"
#include "db/ReportDb.h"
#include "db/Schema.h"
#include "payment/CardFees.h"
#include "payment/CounterSeams.h"
#include "payment/SaleClosing.h"
#include "platform/Cp949.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "printing/CounterPrinting.h"
#include "products/PeriodStock.h"
#include "products/ProductRegister.h"
#include "products/StockCorrection.h"
#include "purchase/Payment.h"
#include "purchase/PurchaseBook.h"
#include "settlement/Settlement.h"
#include "statements/BalanceList.h"
#include "shell/StartOfDay.h"
#include "statements/DataCheck.h"
#include "suppliers/SupplierRecord.h"
#include "support/CurrentDbs.h"
#include "support/PickedNow.h"
#include "support/Pty.h"
#include "support/ScriptedPrompter.h"
#include "support/TableDump.h"
#include "support/TempDir.h"
#include "tables/TableService.h"

namespace pel {
// Amounts in failure messages as the boxes show them, with the ten-thousandths.
inline void PrintTo(const Currency& c, std::ostream* os) { *os << c.raw() / 10000 << '.' << std::llabs(c.raw() % 10000); }
}  // namespace pel

namespace pel::test {
namespace {

Currency dayW(long long v) { return Currency::fromWhole(v); }

// The clock of the day: each step of the script moves it on, so stamps never collide.
class DayClock : public Clock {
public:
    explicit DayClock(QDateTime at) : m_at(std::move(at)) { setClock(this); }
    ~DayClock() override { setClock(nullptr); }
    DayClock(const DayClock&) = delete;
    DayClock& operator=(const DayClock&) = delete;
    QDateTime now() const override { return m_at; }
    void set(const QDateTime& at) { m_at = at; }
    void pass(int seconds) { m_at = m_at.addSecs(seconds); }

private:
    QDateTime m_at;
};

struct DayProduct {
    const char* name;
    long long salePrice, buyPrice;
    double openingStock;
    bool nonStock, drink;
    QString code;  // given by the register
};

// One open order line as the script knows it.
struct DayLine {
    int seq;
    QString pcode;
    long long quant, kum;  // kum 0: a service line
};

class OneDay : public ::testing::Test {
protected:
    void SetUp() override {
        // A new installation's files, brought to the current layout by the start-up steps.
        // Memory-backed when the system has it: the day commits some 600 transactions, each synced.
        if (QFileInfo(QStringLiteral("/dev/shm")).isWritable()) shm.emplace(QStringLiteral("/dev/shm/pelmora-day-XXXXXX"));
        folder = shm && shm->isValid() ? shm->filePath(QStringLiteral("Dbs")) : env.file(QStringLiteral("Dbs"));
        QString err;
        ASSERT_TRUE(initdb::CreateDeliveredDatabases(folder, &err)) << err.toStdString();
        test::OpenDbsIn(env, folder, test::kWithCredit | test::kWithReport);
        if (HasFatalFailure()) return;
        const AppState& s = appState();
        const SchemaResult steps = RunSchemaSteps(gDBBasic, gDBCredit);
        ASSERT_TRUE(steps.ok()) << steps.failure->description.toStdString();
        ASSERT_TRUE(steps.notices.empty());
        ASSERT_TRUE(OpenDB(office, s.gDBBasicFile));
        ASSERT_TRUE(OpenDB(officeCredit, s.gDBCreditFile));
        payment::SetCreditBooker(credit::BookPendingCredit);
    }
    void TearDown() override {
        payment::SetCreditBooker({});
        officeCredit.close();
        office.close();
        test::CloseCurrentDbs(test::kWithCredit | test::kWithReport);
    }

    static QVariant one(sql::Database& db, const QString& q, const sql::Params& p = {}) {
        auto v = db.scalar(q, p);
        EXPECT_TRUE(v.has_value()) << q.toStdString() << ": " << db.lastError().message.toStdString();
        return v ? *v : QVariant();
    }
    static Currency money(sql::Database& db, const QString& q, const sql::Params& p = {}) {
        return sql::toCurrency(one(db, q, p));
    }
    double stockOf(const QString& code) {
        return one(gDBBasic, QStringLiteral("SELECT NowStock FROM Product WHERE Code = ?"), {code}).toDouble();
    }
    const DayProduct& product(const QString& code) const {
        for (const auto& p : products)
            if (p.code == code) return p;
        ADD_FAILURE() << "no product " << code.toStdString();
        return products.front();
    }

    // ---------------------------------------------------------------- the registers

    void registerEverything() {
        const auto meals = products::InsertClass(office, QStringLiteral("식사"));
        const auto drinks = products::InsertClass(office, QStringLiteral("주류"));
        ASSERT_TRUE(meals.ok() && drinks.ok());
        for (auto& p : products) {
            products::ProductFields f;
            f.name = QString::fromUtf8(p.name);
            f.tax = 1;
            f.salePrice = dayW(p.salePrice);
            f.buyPrice = dayW(p.buyPrice);
            f.baseStock = p.openingStock;
            f.nonStock = p.nonStock;
            f.sortOrd = 1;
            const Picked cls = p.drink ? Picked{*drinks, QStringLiteral("주류")} : Picked{*meals, QStringLiteral("식사")};
            const auto added = products::InsertProduct(office, f, cls, QString());
            ASSERT_TRUE(added.ok()) << p.name;
            p.code = *added;
        }
        for (const char* name : {"김민수", "이영희", "박철수"}) {
            const auto added = tables::AddStaff(gDBBasic, QString::fromUtf8(name));
            ASSERT_TRUE(added.ok() && added->refusal == tables::Refusal::None);
            staff.push_back(added->code);
        }
        const std::pair<const char*, long long> supplierRows[] = {{"한빛식자재", 150000}, {"동해주류", 80000}};
        for (const auto& [name, opening] : supplierRows) {
            suppliers::Supplier s(office);
            s.ClearField();
            s.fields.name = QString::fromUtf8(name);
            s.setBaseBalance(dayW(opening));
            ASSERT_TRUE(s.Save(true).ok()) << name;
            supplierCodes.push_back(s.code());
            payable[s.code()] = dayW(opening);
        }
        const std::pair<const char*, long long> customerRows[] = {{"홍길동", 20000}, {"최영", 0}, {"강감찬", 55000}};
        for (const auto& [name, opening] : customerRows) {
            credit::Customer c;
            c.ClearField();
            c.fldName = QString::fromUtf8(name);
            c.setFldBaseBalance(dayW(opening));
            ASSERT_TRUE(c.Save(officeCredit, true).ok()) << name;
            customerCodes.push_back(c.fldCode);
            customerNames[c.fldCode] = c.fldName;
            receivable[c.fldCode] = dayW(opening);
        }
        // One card's fee is changed at the register; the others keep the fee they came with.
        ASSERT_EQ(*payment::SetCardFee(office, 12, 2.5), payment::FeeRefusal::None);
    }

    // ---------------------------------------------------------------- purchases

    // One line of the purchase book as it is typed: the line, then its quantity, price and discount.
    void buy(const QDate& day, const QString& tcode, const DayProduct& p, long long qty, long long price, long long dc) {
        const auto added = purchase::AddPurchase(office, day.toString(QStringLiteral("yyyy-MM-dd")), test::SupplierNow(office, tcode), test::ProductNow(office, p.code));
        ASSERT_TRUE(added.ok()) << "purchase on " << day.toString().toStdString();
        if (qty != 0) {
            ASSERT_TRUE(purchase::SetPurchaseQuantity(office, added->code, Decimal4::fromRaw(qty * 10000)).ok());
        }
        for (const auto& [field, v] : {std::pair{purchase::PurchaseAmount::Price, price}, std::pair{purchase::PurchaseAmount::DC, dc}})
            if (v != 0) {
                ASSERT_TRUE(purchase::SetPurchaseAmount(office, added->code, field, Currency::fromWhole(v)).ok());
            }
        purchased[p.code] += static_cast<double>(qty);
        payable[tcode] += dayW(qty * price - dc);
    }


    void buyForAMonth() {
        const QDate first(2026, 2, 14);
        for (int d = 0; d < 28; ++d) {
            const QDate day = first.addDays(d);
            clock.set(QDateTime(day, QTime(9, 0)));
            for (int k = 0; k < 2; ++k) {
                const QString tcode = supplierCodes[rng() % supplierCodes.size()];
                const DayProduct& p = products[rng() % 4];  // the stock-managed ones
                buy(day, tcode, p, 5 + rng() % 20, p.buyPrice + 100 * (rng() % 5), (d % 5 == 0) ? 500 : 0);
            }
        }
        // The month is paid off in part, with a discount granted by the supplier.
        purchase::SupplierPayment pay;
        pay.ClearField();
        pay.fldPaymentDate = QStringLiteral("2026-03-13");
        pay.fldClientCode = supplierCodes[0];
        pay.fldAmount = dayW(300000);
        pay.fldDC = dayW(5000);
        pay.fldMemo = QStringLiteral("2월분");
        ASSERT_TRUE(pay.Save(office, true, test::SupplierNow(office, pay.fldClientCode)).ok());
        payable[supplierCodes[0]] -= dayW(305000);
    }

    // ---------------------------------------------------------------- table service

    void order(int table, const QString& pcode, long long quant, bool service = false) {
        clock.pass(20);
        const auto r = tables::AddOrderLine(gDBBasic, table, test::ProductNow(gDBBasic, pcode), quant, service);
        ASSERT_TRUE(r.ok()) << r.failure().description.toStdString();
        ASSERT_EQ(r->refusal, tables::Refusal::None) << "table " << table;
        open[table].push_back({r->seq, pcode, quant, service ? 0 : product(pcode).salePrice * quant});
    }
    // Moves every line of `from` to `to` in the script's own picture of the tables.
    void carryLines(int from, int to) {
        for (const DayLine& l : open[from]) open[to].push_back(l);
        open.erase(from);
    }
    Currency modelDue(int table) {
        Currency due;
        for (const DayLine& l : open[table]) due += dayW(l.kum);
        return due;
    }

    // ---------------------------------------------------------------- the books after the close

    // Every figure of the period that ends at `stamp` against the stored rows and the script, stock
    // and balances against their rows, then the data check, which must find nothing to repair.
    void checkBooks(const QString& stamp) {
        const auto summary = settlement::LoadSummary(office, officeCredit, {settlement::kNoStamp, stamp});
        ASSERT_TRUE(summary.ok());
        const settlement::Summary& s = *summary;
        ASSERT_EQ(s.settlements, 1);
        EXPECT_TRUE(s.correctable());

        // ------------------------------------------------ the figures against the stored rows
        using namespace settlement;
        const QString dep = QStringLiteral("SELECT ifnull(SUM(%1), 0) FROM Deposit WHERE Gubun = %2");
        EXPECT_EQ(s.box[kCash], money(gDBBasic, dep.arg(QStringLiteral("Kum")).arg(0)));
        EXPECT_EQ(s.box[kCashDc], money(gDBBasic, dep.arg(QStringLiteral("DC")).arg(0)));
        EXPECT_EQ(s.box[kCard], money(gDBBasic, dep.arg(QStringLiteral("Kum")).arg(1)));
        EXPECT_EQ(s.box[kCardFee], money(gDBBasic, dep.arg(QStringLiteral("DC")).arg(1)));
        EXPECT_EQ(s.box[kDcTotal], money(gDBBasic, QStringLiteral("SELECT SUM(DC) FROM Deposit")));
        EXPECT_EQ(s.box[kStartCash], dayW(100000));
        EXPECT_EQ(s.box[kCredit], money(gDBCredit, QStringLiteral("SELECT SUM(TOTAL) FROM CREDIT")));
        EXPECT_EQ(s.box[kCredit], creditTotal);
        EXPECT_EQ(s.box[kCreditReceipts], receiptsTotal);
        // Every won that was due came in as money kept, a discount, a card fee or a credit.
        const Currency depositSum = money(gDBBasic, QStringLiteral("SELECT SUM(Kum) + SUM(DC) FROM Deposit"));
        EXPECT_EQ(depositSum + s.box[kCredit], dueTotal);

        // The card list is the card totals of the day, by card.
        sql::Snapshot cards;
        ASSERT_TRUE(cards.load(gDBBasic, QStringLiteral("SELECT Code, SUM(TradeKum), SUM(VatKum) FROM CardTotal GROUP BY Code ORDER BY Code")));
        ASSERT_EQ(s.cards.size(), static_cast<size_t>(cards.RecordCount()));
        for (const auto& r : cards.rows()) {
            bool found = false;
            for (const auto& c : s.cards)
                if (c.code == r[0].toString()) {
                    found = true;
                    EXPECT_EQ(c.trade, sql::toCurrency(r[1])) << c.code.toStdString();
                    EXPECT_EQ(c.fee, sql::toCurrency(r[2])) << c.code.toStdString();
                }
            EXPECT_TRUE(found) << r[0].toString().toStdString();
        }

        // Sold items: the history's quantities at the price, which is every priced line ordered.
        std::map<QString, double> soldModel, freeModel;
        Currency soldValue;
        sql::Snapshot history;
        ASSERT_TRUE(history.load(gDBBasic, QStringLiteral("SELECT PCode, Gubun, SUM(Quant) FROM SaleView GROUP BY PCode, Gubun")));
        std::map<QString, double> soldStored, freeStored;
        for (const auto& r : history.rows())
            (r[1].toInt() == 0 ? soldStored : freeStored)[r[0].toString()] += r[2].toDouble();
        Currency itemsTotal;
        for (const auto& item : s.sold) {
            EXPECT_EQ(item.quantity, soldStored[item.code]) << item.code.toStdString();
            EXPECT_EQ(item.amount, dayW(product(item.code).salePrice * static_cast<long long>(item.quantity)));
            itemsTotal += item.amount;
        }
        for (const auto& item : s.service) EXPECT_EQ(item.quantity, freeStored[item.code]) << item.code.toStdString();
        EXPECT_EQ(s.salesTotal, itemsTotal);
        // Nothing was repriced and every discount was on the bill: the items are worth what was due,
        // and so is the sales box (its received part is taken whole, card fees are kept to the 1/10000).
        EXPECT_EQ(s.salesTotal, dueTotal);
        EXPECT_LE(std::llabs((s.box[kSalesTotal] - dueTotal).raw()), 5000);

        // ------------------------------------------------ stock: opening + purchases - sales + corrections
        for (const DayProduct& p : products) {
            const QVariant code = p.code;
            if (p.nonStock) {
                EXPECT_EQ(stockOf(p.code), 0.0) << p.name;
                continue;
            }
            const double fromRows =
                one(gDBBasic, QStringLiteral("SELECT BaseStock FROM Product WHERE Code = ?"), {code}).toDouble() +
                one(gDBBasic, QStringLiteral("SELECT ifnull(SUM(Quantity), 0) FROM Buy WHERE PCode = ?"), {code}).toDouble() -
                one(gDBBasic, QStringLiteral("SELECT ifnull(SUM(Quant), 0) FROM SaleView WHERE PCode = ?"), {code}).toDouble() -
                one(gDBBasic, QStringLiteral("SELECT ifnull(SUM(Quant), 0) FROM Sale WHERE PCode = ?"), {code}).toDouble() +
                one(gDBBasic, QStringLiteral("SELECT ifnull(SUM(QUANTITY), 0) FROM EditStock WHERE PCODE = ?"), {code}).toDouble();
            EXPECT_EQ(stockOf(p.code), fromRows) << p.name;
            EXPECT_EQ(stockOf(p.code), p.openingStock + purchased[p.code] - soldStored[p.code] - freeStored[p.code] +
                                           corrected[p.code])
                << p.name;
        }

        // ------------------------------------------------ balances: opening + moves
        for (const QString& code : supplierCodes) {
            const Currency fromRows =
                money(gDBBasic, QStringLiteral("SELECT BaseBalance FROM Trader WHERE CODE = ?"), {code}) +
                money(gDBBasic, QStringLiteral("SELECT ifnull(SUM(Total), 0) FROM Buy WHERE TCode = ?"), {code}) -
                money(gDBBasic, QStringLiteral("SELECT ifnull(SUM(Amount), 0) + ifnull(SUM(DC), 0) FROM Pay WHERE TCode = ?"), {code});
            const Currency stored = money(gDBBasic, QStringLiteral("SELECT NowBalance FROM Trader WHERE CODE = ?"), {code});
            EXPECT_EQ(stored, fromRows) << code.toStdString();
            EXPECT_EQ(stored, payable[code]) << code.toStdString();
        }
        for (const QString& code : customerCodes) {
            const Currency fromRows =
                money(gDBCredit, QStringLiteral("SELECT BaseBalance FROM Client WHERE CODE = ?"), {code}) +
                money(gDBCredit, QStringLiteral("SELECT ifnull(SUM(TOTAL), 0) FROM CREDIT WHERE TCODE = ?"), {code}) -
                money(gDBCredit, QStringLiteral("SELECT ifnull(SUM(Amount), 0) + ifnull(SUM(DC), 0) FROM Receive WHERE TCODE = ?"),
                      {code});
            const Currency stored = money(gDBCredit, QStringLiteral("SELECT NowBalance FROM Client WHERE CODE = ?"), {code});
            EXPECT_EQ(stored, fromRows) << code.toStdString();
            EXPECT_EQ(stored, receivable[code]) << code.toStdString();
        }

        // ------------------------------------------------ the data check finds all sound, repairs nothing
        const QStringList basicBefore = Dump(gDBBasic), creditBefore = Dump(gDBCredit);
        const statements::CheckRun check = statements::RunDataCheck(office, officeCredit, gDBReport, {});
        EXPECT_TRUE(check.failures.empty());
        EXPECT_TRUE(check.lines.isEmpty()) << check.lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Dump(gDBBasic), basicBefore);
        EXPECT_EQ(Dump(gDBCredit), creditBefore);
        EXPECT_EQ(prompts.count(), 0u);
        checkStatements();
    }

    // The statements read the same books: the period stock report and both balance lists over the
    // month must tell what the rows and the script tell.
    void checkStatements() {
        const QString from = QStringLiteral("2026-02-01"), to = QStringLiteral("2026-03-14");
        ASSERT_TRUE(products::CreateStockReport(office, gDBReport, from, to).ok());
        const auto stock = products::LoadStockReport(gDBReport, false, 1);
        ASSERT_TRUE(stock.ok());
        ASSERT_EQ(stock->size(), 4u);
        for (const auto& r : *stock) {
            SCOPED_TRACE(r.name.toStdString());
            const DayProduct& p = product(r.code);
            const QVariant code = r.code;
            EXPECT_EQ(r.opening, p.openingStock);
            EXPECT_EQ(r.received, purchased[r.code]);
            EXPECT_EQ(r.issued, one(gDBBasic, QStringLiteral("SELECT ifnull(SUM(Quant), 0) FROM SaleView WHERE PCode = ?"), {code})
                                    .toDouble());
            EXPECT_EQ(r.corrected, corrected[r.code]);
            EXPECT_EQ(r.closing, stockOf(r.code));
        }
        ASSERT_TRUE(products::ClearStockReport(gDBReport).ok());

        struct Book {
            sql::Database* db;
            statements::Side side;
            const std::vector<QString>* codes;
            std::map<QString, Currency>* balances;
        };
        for (const Book& b : {Book{&office, statements::Side::Supplier, &supplierCodes, &payable},
                              Book{&officeCredit, statements::Side::Customer, &customerCodes, &receivable}}) {
            ASSERT_TRUE(statements::CreateBalanceList(*b.db, gDBReport, b.side, from, to, QString(), QStringLiteral("Day")).ok());
            const auto list = statements::LoadBalanceList(gDBReport, true);
            ASSERT_TRUE(list.ok());
            ASSERT_EQ(list->size(), b.codes->size());
            for (const auto& r : *list) {
                SCOPED_TRACE(r.code.toStdString());
                const Currency opening = money(*b.db, b.side == statements::Side::Supplier
                                                          ? QStringLiteral("SELECT BaseBalance FROM Trader WHERE CODE = ?")
                                                          : QStringLiteral("SELECT BaseBalance FROM Client WHERE CODE = ?"),
                                               {r.code});
                EXPECT_EQ(r.carry, opening);
                CurrencyTotal moved = r.carry;
                moved += r.debits;
                moved -= r.credits;
                EXPECT_EQ(moved, r.balance);
                EXPECT_EQ(r.balance, (*b.balances)[r.code]);
            }
            ASSERT_TRUE(statements::ClearBalanceList(gDBReport).ok());
        }
    }

    // ---------------------------------------------------------------- members

    TempEnv env;
    std::optional<QTemporaryDir> shm;
    sql::Database office, officeCredit;  // the back-office station
    ScriptedPrompter prompts;
    DayClock clock{QDateTime(QDate(2026, 2, 14), QTime(9, 0))};
    std::mt19937 rng{20260314};
    QString folder;

    std::vector<DayProduct> products = {
        {"김치찌개", 8000, 3000, 100, false, false, {}}, {"된장찌개", 7000, 2500, 80, false, false, {}},
        {"소주", 4500, 1500, 200, false, true, {}},      {"맥주", 5000, 2000, 150, false, true, {}},
        {"공기밥", 1000, 300, 0, true, false, {}},        {"계란찜", 3000, 800, 0, true, false, {}},
    };
    std::vector<long long> staff;
    std::vector<QString> supplierCodes, customerCodes;
    std::map<QString, QString> customerNames;  // by code, as the pickers list them
    std::map<QString, Currency> payable, receivable;
    std::map<QString, double> purchased, corrected;
    std::map<int, std::vector<DayLine>> open;  // table -> its open lines
    Currency dueTotal, creditTotal, receiptsTotal;  // what the day's sales and receipts came to
};

TEST_F(OneDay, EveryFigureAddsUpAndTheDataCheckFindsNothing) {
    registerEverything();
    buyForAMonth();
    ASSERT_FALSE(HasFatalFailure());

    // ------------------------------------------------ start of day: 50 tables, 100,000 in the till
    const QDate today(2026, 3, 14);
    clock.set(QDateTime(today, QTime(10, 30)));
    const auto shownInit = ReadStartOfDay(gDBBasic);
    ASSERT_TRUE(shownInit.ok());
    ASSERT_EQ(SaveStartOfDay(gDBBasic, *shownInit, {.tables = 50, .startKum = dayW(100000)})->status,
              StartOfDaySave::Saved);

    // A count in the morning: two bottles of soju broken, three beers more than the book says.
    for (const auto& [idx, delta] : std::vector<std::pair<int, double>>{{2, -2}, {3, 3}}) {
        const QString code = products[idx].code;
        const double counted = stockOf(code) + delta;
        ASSERT_TRUE(products::SetCountedStock(office, {code, QString::fromUtf8(products[idx].name)}, *Decimal4::fromDouble(counted), today).ok());
        corrected[code] += delta;
    }

    // ------------------------------------------------ forty parties
    clock.set(QDateTime(today, QTime(11, 30)));
    for (int t = 1; t <= 40; ++t) {
        clock.pass(60);
        const auto seated = tables::SeatTable(gDBBasic, t, 1 + static_cast<long long>(rng() % 6));
        ASSERT_TRUE(seated.ok() && seated->refusal == tables::Refusal::None) << t;
        ASSERT_TRUE(tables::AssignStaff(gDBBasic, t, staff[t % staff.size()]).ok());
    }
    // Tables 21 to 23 sit together before they order: 21 takes the orders.
    const auto joined = tables::JoinTables(gDBBasic, {23, 21, 22});
    ASSERT_TRUE(joined.ok() && joined->refusal == tables::Refusal::None);
    ASSERT_EQ(joined->parent, 21);

    for (int t = 1; t <= 40; ++t) {
        if (t == 22 || t == 23) continue;
        const int lines = 2 + static_cast<int>(rng() % 4);
        for (int k = 0; k < lines; ++k) order(t, products[rng() % products.size()].code, 1 + rng() % 4);
        if (t % 7 == 0) order(t, products[5].code, 1, true);  // 계란찜 on the house
        if (t % 5 == 0) {  // the first line was a mistake
            const DayLine first = open[t].front();
            const auto cancelled = tables::CancelOrderLine(gDBBasic, t, first.seq);
            ASSERT_TRUE(cancelled.ok() && cancelled->refusal == tables::Refusal::None);
            open[t].erase(open[t].begin());
        }
        if (t % 6 == 0) {  // one more of the last line
            DayLine& last = open[t].back();
            const auto changed = tables::ChangeLineQuantity(gDBBasic, t, last.seq, last.quant + 1);
            ASSERT_TRUE(changed.ok() && changed->refusal == tables::Refusal::None);
            last.kum = last.kum == 0 ? 0 : product(last.pcode).salePrice * (last.quant + 1);
            ++last.quant;
        }
    }
    // Table 30 joins its friends at 31; table 32 moves to the terrace (45); 33 gets a free soju.
    order(31, products[2].code, 2);
    order(30, products[2].code, 1, true);
    const auto merged = tables::MergeTable(gDBBasic, 30, 31, 50);
    ASSERT_TRUE(merged.ok() && merged->refusal == tables::Refusal::None);
    carryLines(30, 31);
    const auto moved = tables::MoveTable(gDBBasic, 32, 45, 50);
    ASSERT_TRUE(moved.ok() && moved->refusal == tables::Refusal::None);
    carryLines(32, 45);

    // Meanwhile at the back office: a delivery of soju is booked and a spoiled stew is counted out,
    // while the counter goes on selling both.
    clock.pass(120);
    buy(today, supplierCodes[1], products[2], 24, 1500, 0);
    {
        const QString stew = products[0].code;
        const double counted = one(office, QStringLiteral("SELECT NowStock FROM Product WHERE Code = ?"), {stew}).toDouble() - 1;
        ASSERT_TRUE(products::SetCountedStock(office, {stew, QString::fromUtf8(products[0].name)}, *Decimal4::fromDouble(counted), today).ok());
        corrected[stew] -= 1;
    }
    order(33, products[2].code, 3);
    order(33, products[0].code, 1);
    ASSERT_FALSE(HasFatalFailure());

    // What each open table owes, as the payment screen reads it, is what the script ordered.
    for (const auto& [table, lines] : open) {
        const auto due = payment::ReadDue(gDBBasic, table);
        ASSERT_TRUE(due.ok());
        EXPECT_EQ(*due, modelDue(table)) << "table " << table;
    }

    // The map's current takings: nothing taken yet, everything ordered still owed.
    {
        Currency owed;
        for (const auto& [table, lines] : open) owed += modelDue(table);
        const auto takings = settlement::ReadTakings(gDBBasic);
        ASSERT_TRUE(takings.ok());
        EXPECT_EQ(takings->received, Currency());
        EXPECT_EQ(takings->open, owed);
    }

    // ------------------------------------------------ kitchen tickets on a serial printer
    Pty kitchen;
    SettingsStore::set(kAppSettings, QStringLiteral("Drive"), QStringLiteral("주방내역"), QStringLiteral("주방DirectControl"));
    SettingsStore::set(kAppSettings, kSectionEnv, QStringLiteral("주방CommPort"), kitchen.device());
    SettingsStore::set(kAppSettings, kSectionEnv, QStringLiteral("주방CommBPS"), QStringLiteral("9600"));
    const auto line = [](const QString& s) { return QByteArray("\x1b\x61\x30", 3) + toCp949(s) + "\r\n"; };
    for (int t : {1, 2, 3, 45}) {
        clock.pass(30);
        const printing::PrintResult printed =
            printing::PrintOrderTickets(gDBBasic, {t, printing::TicketTarget::Kitchen, {}, 9});
        ASSERT_TRUE(printed.ok()) << printed.message.toStdString();
        // The guest count seated (45 carries 32's party).
        const qlonglong guests =
            one(gDBBasic, QStringLiteral("SELECT CustomerNum FROM TableInfo WHERE TableNo = ?"), {t}).toLongLong();
        ASSERT_GE(guests, 1) << "table " << t;
        QByteArray expected = line(QStringLiteral("*주문메뉴(TableNo.%1)").arg(t)) + line(QStringLiteral("--------------------")) +
                              line(QStringLiteral("*손님수:%1인").arg(guests));
        for (const DayLine& l : open[t])
            expected += line(QStringLiteral("%1 x %2").arg(QString::fromUtf8(product(l.pcode).name)).arg(l.quant));
        expected += line(clock.now().toString(QStringLiteral("MM월dd일 hh시mm분"))) +
                    QByteArray("\x1b\x64\x03\x1b\x69\x1b\x64\x01", 8);
        EXPECT_EQ(kitchen.readAll(100).toHex(' ').toStdString(), expected.toHex(' ').toStdString()) << "table " << t;
        EXPECT_EQ(one(gDBBasic, QStringLiteral("SELECT COUNT(*) FROM Sale WHERE Code = ? AND NOT bPrint"), {t}).toInt(), 0);
    }

    // ------------------------------------------------ payments in every tender
    const auto card11 = payment::ReadCard(gDBBasic, 11);
    const auto card12 = payment::ReadCard(gDBBasic, 12);
    ASSERT_TRUE(card11.ok() && card11->has_value() && card12.ok() && card12->has_value());
    int n = 0;
    QString discounted;  // the stamp of the first payment with a discount, and its table
    int discountedTable = 0;
    std::vector<int> payOrder;
    for (const auto& [table, lines] : open) payOrder.push_back(table);
    for (int table : payOrder) {
        clock.pass(97);
        const Currency due = modelDue(table);
        const auto board = tables::ReadBoard(gDBBasic, table, false);  // the party its board shows
        ASSERT_TRUE(board.ok()) << board.failure().description.toStdString();
        payment::SaleToClose sale;
        sale.tableNo = table;
        sale.shownParty = board->party;
        sale.shownDue = due;
        sale.creditFile = appState().gDBCreditFile;
        const long long whole = due.wholeUnits();
        switch (n++ % 5) {
            case 0:  // cash, change back from the next 10,000
                sale.tender = {payment::PayKind::Cash, dayW((whole / 10000 + 1) * 10000), {}, 0, 0};
                break;
            case 1: {  // cash with a discount of a tenth
                const long long dc = whole / 1000 * 100;
                sale.tender = {payment::PayKind::Cash, dayW(whole - dc), dayW(dc), 0, 0};
                break;
            }
            case 2: {  // the whole amount by card, with the card's fee
                const payment::CardRow& c = n % 2 ? **card11 : **card12;
                sale.tender = {payment::PayKind::Card, due, {}, c.code, c.feePercent};
                break;
            }
            case 3: {  // three quarters by card, the rest in cash with change back
                const long long byCard = whole * 3 / 4;
                sale.tender = {payment::PayKind::Card, dayW(byCard), dayW(whole - byCard + 5000), 12, (*card12)->feePercent};
                break;
            }
            case 4: {  // half on a customer's credit, the rest in cash
                const QString customer = customerCodes[table % customerCodes.size()];
                const auto detail = payment::CreditDetail(gDBBasic, table, clock.now().time());
                ASSERT_TRUE(detail.ok());
                const Currency onCredit = dayW(whole / 2);
                sale.credits.push_back({{customer, customerNames[customer]}, onCredit, *detail, QString()});
                sale.tender = {payment::PayKind::Cash, due - onCredit, {}, 0, 0};
                receivable[customer] += onCredit;
                creditTotal += onCredit;
                break;
            }
        }
        const auto closed = payment::CloseSale(gDBBasic, sale);
        ASSERT_TRUE(closed.ok()) << closed.failure().description.toStdString();
        ASSERT_EQ(closed->refusal, payment::PayRefusal::None) << "table " << table;
        dueTotal += due;
        if (sale.tender.kind == payment::PayKind::Cash && sale.tender.second != Currency() && discounted.isEmpty()) {
            discounted = closed->stamp;
            discountedTable = table;
        }
    }
    open.clear();

    {
        const auto takings = settlement::ReadTakings(gDBBasic);
        ASSERT_TRUE(takings.ok());
        EXPECT_EQ(takings->received, money(gDBBasic, QStringLiteral("SELECT SUM(Kum) FROM Deposit")));
        EXPECT_EQ(takings->dc, money(gDBBasic, QStringLiteral("SELECT SUM(DC) FROM Deposit")));
        EXPECT_EQ(takings->received + takings->dc + creditTotal, dueTotal);
        EXPECT_EQ(takings->open, Currency());
    }

    // ------------------------------------------------ a customer pays part of the account
    clock.pass(600);
    credit::Receipt receipt;
    receipt.ClearField();
    receipt.fldReceiveDate = today.toString(QStringLiteral("yyyy-MM-dd"));
    receipt.fldAmount = dayW(40000);
    receipt.fldDC = dayW(1000);
    ASSERT_TRUE(receipt.Save(officeCredit, {customerCodes[2], customerNames[customerCodes[2]]}, true).ok());
    receivable[customerCodes[2]] -= dayW(41000);
    receiptsTotal += dayW(41000);

    // ------------------------------------------------ the day close
    clock.set(QDateTime(today, QTime(23, 10)));
    const auto start = settlement::ReadCloseStart(gDBBasic);
    ASSERT_TRUE(start.ok());
    EXPECT_EQ(start->openLines, 0);
    EXPECT_EQ(start->lastStamp, settlement::kNoStamp);
    const QString stamp = settlement::StampOf(clock.now());
    const auto closedDay = settlement::RecordClosing(gDBBasic, stamp);
    ASSERT_TRUE(closedDay.ok());
    EXPECT_EQ(one(gDBBasic, QStringLiteral("SELECT COUNT(*) FROM TableInfo")).toInt(), 0);

    checkBooks(stamp);
    ASSERT_FALSE(HasFatalFailure());

    // ------------------------------------------------ the owner puts the day right afterwards
    // From the collection list: the discounted cash payment was really paid by card, in full.
    const auto stored = payment::ReadStoredPayment(office, discounted, discountedTable);
    ASSERT_TRUE(stored.ok() && stored->found && !stored->byCard);
    const payment::Tender byCard{payment::PayKind::Card, stored->cashKum + stored->cashDc, {}, 11, (*card11)->feePercent};
    const auto corrected = payment::CorrectPayment(office, {discounted, discountedTable, std::nullopt, byCard});
    ASSERT_TRUE(corrected.ok());
    ASSERT_EQ(corrected->refusal, payment::PayRefusal::None);
    // From the summary: one stew more was served than was booked, and its price is in the till.
    const QString stew = products[0].code;
    const auto before = settlement::LoadSummary(office, officeCredit, {settlement::kNoStamp, stamp});
    ASSERT_TRUE(before.ok());
    double stews = 0;
    for (const auto& item : before->sold)
        if (item.code == stew) stews = item.quantity;
    const auto fixed = settlement::SaveCorrection(office, {settlement::kNoStamp, stamp}, {{stew, *Decimal4::fromDouble(stews + 1), 0}},
                                                  dayW(products[0].salePrice));
    ASSERT_TRUE(fixed.ok());
    EXPECT_EQ(fixed->rows, 1);
    dueTotal += dayW(products[0].salePrice);
    checkBooks(stamp);
    ASSERT_FALSE(HasFatalFailure());

    // Then the closing is cancelled after all (its correction goes with it) and the day closed again.
    const auto cancelled = settlement::CancelSettlement(office, stamp);
    ASSERT_TRUE(cancelled.ok());
    EXPECT_EQ(cancelled->productsRestocked, 1);
    dueTotal -= dayW(products[0].salePrice);
    clock.set(QDateTime(today, QTime(23, 40)));
    const QString again = settlement::StampOf(clock.now());
    ASSERT_TRUE(settlement::RecordClosing(gDBBasic, again).ok());
    checkBooks(again);
}

}  // namespace
}  // namespace pel::test
