#include "crash/CrashWorkloads.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "credit/CreditBook.h"
#include "credit/CreditHandOff.h"
#include "db/Dao.h"
#include "db/DbHandles.h"
#include "db/InitDb.h"
#include "db/Schema.h"
#include "payment/SaleClosing.h"
#include "platform/Services.h"
#include "purchase/PurchaseBook.h"
#include "support/PickedNow.h"
#include "tables/TableService.h"

namespace pel::test::crash {

namespace {

using sql::Database;

// ------------------------------------------------------------------ helpers

// A clock that moves one second on at every reading, so that no two sales share a stamp.
class CrashStepClock : public Clock {
public:
    QDateTime now() const override {
        m_at = m_at.addSecs(1);
        return m_at;
    }
    mutable QDateTime m_at;
};
CrashStepClock& crashClock() {
    static CrashStepClock c;
    return c;
}

[[noreturn]] void crashGiveUp(const QString& what) {
    std::fprintf(stderr, "crash child: %s\n", what.toUtf8().constData());
    std::fflush(stderr);
    std::_Exit(3);
}

QString crashFile(const QString& folder, const char* name) { return QDir(folder).filePath(QString::fromLatin1(name)); }

// Opens a data folder's main and credit databases as the program does (never creating them).
void crashOpen(const QString& folder, Database& basic, Database* credit) {
    if (auto r = OpenDB(basic, crashFile(folder, initdb::kBasicFile)); !r) crashGiveUp(r.failure().description);
    if (credit)
        if (auto r = OpenDB(*credit, crashFile(folder, initdb::kCreditFile)); !r) crashGiveUp(r.failure().description);
}

// Runs a fixture statement; the first failure is kept in *err.
void crashRun(Database& db, const char* q, const sql::Params& p, QString* err) {
    if (!err->isEmpty()) return;
    if (!db.exec(QString::fromUtf8(q), p)) *err = QString::fromUtf8(q) + QStringLiteral(": ") + db.lastError().message;
}

// The rows of a query on a reopened handle, columns joined with '|'; a failed read is one line
// starting with "read failed".
QStringList crashRows(Database& db, const QString& q) {
    sql::Snapshot rs;
    if (!rs.load(db, q)) return {QStringLiteral("read failed: ") + q + QStringLiteral(": ") + db.lastError().message};
    QStringList out;
    for (const auto& r : rs.rows()) {
        QStringList cols;
        for (const auto& v : r) cols << (v.isNull() ? QStringLiteral("NULL") : sql::toText(v));
        out << cols.join(QLatin1Char('|')).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    }
    return out;
}

// Every breach a query lists, each line prefixed with what rule it breaks.
void crashExpectNone(QStringList& breaches, Database& db, const char* rule, const char* q) {
    for (const QString& row : crashRows(db, QString::fromUtf8(q))) breaches << QString::fromUtf8(rule) + QStringLiteral(": ") + row;
}

// The products every sale-side workload sells: stock-managed, whole prices.
const char* const kCrashProducts[] = {"000001", "000002", "000003"};

QString crashCurrentFolder(const QString& folder, bool withProducts, bool withClients, bool withSuppliers) {
    QString err;
    if (!initdb::CreateCurrentDatabases(folder, &err)) return err;
    Database b, c;
    if (!b.open(crashFile(folder, initdb::kBasicFile)) || !c.open(crashFile(folder, initdb::kCreditFile)))
        return QStringLiteral("cannot open the new databases");
    if (withProducts) {
        crashRun(b, "INSERT INTO PClass (Code, ClassName, Used) VALUES ('00001', '식사', 1)", {}, &err);
        const struct {
            const char* code;
            const char* name;
            int price, buy;
        } products[] = {{"000001", "김치찌개", 8000, 3000}, {"000002", "된장찌개", 7000, 2500}, {"000003", "소주", 4500, 1200}};
        for (const auto& p : products)
            crashRun(b,
                     "INSERT INTO Product (Code, PName, PNorm, PTax, PPices, BuyPrice, SalePrice, BaseStock, FairStock,"
                     " Bigo, Unit, ClassCode, NowStock, NonStock, SortOrd) VALUES (?,?,'',1,0,?,?,1000,0,'','','00001',1000,0,1)",
                     {QString::fromLatin1(p.code), QString::fromUtf8(p.name), double(p.buy), double(p.price)}, &err);
    }
    if (withClients)
        for (const char* code : {"000001", "000002", "000003"})
            crashRun(c, "INSERT INTO Client (CODE, Name, BaseBalance, NowBalance) VALUES (?, '손님', 10000, 10000)",
                     {QString::fromLatin1(code)}, &err);
    if (withSuppliers)
        for (const char* code : {"000001", "000002"})
            crashRun(b, "INSERT INTO Trader (CODE, C_Name, BaseBalance, NowBalance) VALUES (?, '거래처', 50000, 50000)",
                     {QString::fromLatin1(code)}, &err);
    return err;
}

QString crashSameFolder(const QString& folder) { return folder; }

// ------------------------------------------------------------------ closing a sale

QString prepareSale(const QString& folder) { return crashCurrentFolder(folder, true, true, false); }

// Seats a table, orders two lines (one free now and then) and closes the sale; tables of even
// number put part of the bill on a customer's credit, booked inside the sale.
[[noreturn]] void loopSale(const QString& folder, std::mt19937_64& rng) {
    Database db;
    crashOpen(folder, db, nullptr);
    payment::SetCreditBooker(&credit::BookPendingCredit);
    for (;;) {
        const int table = 1 + static_cast<int>(rng() % 6);
        if (auto r = tables::SeatTable(db, table, 2); !r) crashGiveUp(r.failure().description);
        const auto first = tables::AddOrderLine(db, table, test::ProductNow(db, QStringLiteral("000001")), 1 + static_cast<long long>(rng() % 3), false);
        if (!first || first->refusal != tables::Refusal::None) crashGiveUp(QStringLiteral("order line refused or failed"));
        const auto second = tables::AddOrderLine(db, table, test::ProductNow(db, QStringLiteral("000003")), 1, rng() % 4 == 0);
        if (!second || second->refusal != tables::Refusal::None) crashGiveUp(QStringLiteral("order line refused or failed"));
        const auto due = payment::ReadDue(db, table);
        if (!due) crashGiveUp(due.failure().description);
        const auto board = tables::ReadBoard(db, table, false);  // the party its board shows
        if (!board) crashGiveUp(board.failure().description);
        payment::SaleToClose sale;
        sale.tableNo = table;
        sale.shownParty = board->party;
        sale.shownDue = *due;
        Currency credit;
        if (table % 2 == 0) {
            credit = Currency::fromWhole(5000);
            sale.credits.push_back({{QStringLiteral("00000%1").arg(table / 2), QStringLiteral("손님")}, credit,
                                    QStringLiteral("외상"), QString()});
            sale.creditFile = crashFile(folder, initdb::kCreditFile);
        }
        sale.tender.kind = payment::PayKind::Cash;
        sale.tender.received = *due - credit;
        const auto closed = payment::CloseSale(db, sale);
        if (!closed) crashGiveUp(closed.failure().description);
        if (closed->refusal != payment::PayRefusal::None) crashGiveUp(payment::PayRefusalText(closed->refusal));
    }
}

// Each closed sale has its history, its payment and its credit, or none of them; the history is
// worth what was paid and put on credit; a table with order lines is still seated.
QStringList checkSale(const QString&) {
    QStringList breaches;
    crashExpectNone(breaches, gDBBasic, "order lines of a table no longer seated",
                    "SELECT DISTINCT Code FROM Sale WHERE Code NOT IN (SELECT TableNo FROM TableInfo)");
    // A line leaves stock once: when ordered, whether it is still open or passed into the history.
    crashExpectNone(breaches, gDBBasic, "stock apart from the lines sold and open",
                    "SELECT p.Code, p.NowStock FROM Product p WHERE p.NowStock <> p.BaseStock"
                    " - (SELECT ifnull(SUM(v.Quant), 0) FROM SaleView v WHERE v.PCode = p.Code)"
                    " - (SELECT ifnull(SUM(s.Quant), 0) FROM Sale s WHERE s.PCode = p.Code)");
    crashExpectNone(breaches, gDBCredit, "balance apart from the credits",
                    "SELECT c.CODE, c.NowBalance FROM Client c WHERE c.NowBalance <>"
                    " c.BaseBalance + (SELECT ifnull(SUM(r.TOTAL), 0) FROM CREDIT r WHERE r.TCODE = c.CODE)");
    std::map<QString, Currency> sold, paid, credited;
    auto sum = [&](Database& db, const char* q, std::map<QString, Currency>& into) {
        sql::Snapshot rs;
        if (!rs.load(db, QString::fromUtf8(q))) {
            breaches << QStringLiteral("read failed: ") + db.lastError().message;
            return;
        }
        for (const auto& r : rs.rows()) into[sql::toText(r[0])] += sql::toCurrency(r[1]);
    };
    sum(gDBBasic,
        "SELECT v.DealDate || '/' || v.TableNo, SUM(CASE WHEN v.Gubun = 0 THEN v.Quant * p.SalePrice ELSE 0 END)"
        " FROM SaleView v JOIN Product p ON p.Code = v.PCode GROUP BY v.DealDate, v.TableNo",
        sold);
    sum(gDBBasic, "SELECT DealDate || '/' || TableNo, SUM(ifnull(Kum, 0) + ifnull(DC, 0)) FROM Deposit GROUP BY DealDate, TableNo",
        paid);
    // The credit row carries the sale's moment as its date and time; the table is the one whose
    // customer it names (table 2n books customer n).
    sum(gDBCredit,
        "SELECT CREDITDATE || '-' || CreditTime || '/' || (CAST(TCODE AS INTEGER) * 2), SUM(TOTAL)"
        " FROM CREDIT GROUP BY CREDITDATE, CreditTime, TCODE",
        credited);
    for (const auto& [key, amount] : sold) {
        const Currency expected = paid.count(key) ? paid[key] + (credited.count(key) ? credited[key] : Currency()) : Currency();
        if (!paid.count(key)) breaches << QStringLiteral("sales history without its payment: ") + key;
        else if (amount != expected)
            breaches << QStringLiteral("sale %1 sold %2 but took %3").arg(key, amount.toPlainString(), expected.toPlainString());
        const int table = key.section(QLatin1Char('/'), 1).toInt();
        if ((table % 2 == 0) != (credited.count(key) > 0)) breaches << QStringLiteral("sale %1 has its credit wrong").arg(key);
    }
    for (const auto& [key, amount] : paid)
        if (!sold.count(key)) breaches << QStringLiteral("payment without its sales history: ") + key;
    for (const auto& [key, amount] : credited)
        if (!paid.count(key)) breaches << QStringLiteral("credit without its sale: ") + key;
    return breaches;
}

// ------------------------------------------------------------------ order lines with their stock move

QString prepareLines(const QString& folder) { return crashCurrentFolder(folder, true, false, false); }

// Orders, changes and cancels lines on four tables at random, as the menu board does.
[[noreturn]] void loopLines(const QString& folder, std::mt19937_64& rng) {
    Database db;
    crashOpen(folder, db, nullptr);
    for (;;) {
        const int table = 1 + static_cast<int>(rng() % 4);
        const auto lines = tables::ReadOrderLines(db, table);
        if (!lines) crashGiveUp(lines.failure().description);
        const int pick = static_cast<int>(rng() % 100);
        const auto& held = lines->lines;
        if (held.empty() || pick < 45 - static_cast<int>(held.size())) {
            const auto r = tables::AddOrderLine(db, table, test::ProductNow(db, QString::fromLatin1(kCrashProducts[rng() % 3])),
                                                1 + static_cast<long long>(rng() % 3), rng() % 5 == 0);
            if (!r || r->refusal != tables::Refusal::None) crashGiveUp(QStringLiteral("order line refused or failed"));
            continue;
        }
        const tables::OrderLine& line = held[rng() % held.size()];
        const auto r = pick < 75 ? tables::ChangeLineQuantity(db, table, line.seq, 1 + static_cast<long long>(rng() % 4))
                                 : tables::CancelOrderLine(db, table, line.seq);
        if (!r || r->refusal != tables::Refusal::None) crashGiveUp(QStringLiteral("line change refused or failed"));
    }
}

// Each product's stock is its opening stock less its open lines (the data check's sum, kept here
// apart from it); line numbers stay unique per table and each line's amount follows its quantity.
QStringList checkLines(const QString&) {
    QStringList breaches;
    crashExpectNone(breaches, gDBBasic, "stock apart from the open lines",
                    "SELECT p.Code, p.NowStock FROM Product p WHERE p.NowStock <>"
                    " p.BaseStock - (SELECT ifnull(SUM(s.Quant), 0) FROM Sale s WHERE s.PCode = p.Code)");
    crashExpectNone(breaches, gDBBasic, "line number given twice",
                    "SELECT Code, Seq FROM Sale GROUP BY Code, Seq HAVING COUNT(*) > 1");
    crashExpectNone(breaches, gDBBasic, "line amount apart from its quantity",
                    "SELECT s.Code, s.Seq, s.Quant, s.Kum FROM Sale s JOIN Product p ON p.Code = s.PCode"
                    " WHERE s.Kum <> 0 AND s.Kum <> s.Quant * p.SalePrice");
    return breaches;
}

// ------------------------------------------------------------------ the purchase book

QString preparePurchase(const QString& folder) { return crashCurrentFolder(folder, true, false, true); }

// Adds purchase lines and edits their quantity, price, discount, supplier and product, or deletes
// them, as the purchase book's grid does.
[[noreturn]] void loopPurchase(const QString& folder, std::mt19937_64& rng) {
    Database db;
    crashOpen(folder, db, nullptr);
    auto code = [&](int n) { return QStringLiteral("00000%1").arg(1 + static_cast<int>(rng() % n)); };
    for (;;) {
        sql::Snapshot keys;
        if (!keys.load(db, QStringLiteral("SELECT CODE FROM Buy ORDER BY CODE"))) crashGiveUp(db.lastError().message);
        const int pick = static_cast<int>(rng() % 100);
        const int held = static_cast<int>(keys.rows().size());
        bool ok = true;
        if (held < 3 || pick < 35 - held) {
            ok = purchase::AddPurchase(db, QStringLiteral("2026-03-14"), test::SupplierNow(db, code(2)), test::ProductNow(db, code(3))).ok();
        } else {
            const int line = static_cast<int>(sql::toInt64(keys.rows()[rng() % held][0]));
            using A = purchase::PurchaseAmount;
            if (pick < 90) {
                const int kind = pick % 5;
                ok = (kind == 0   ? purchase::SetPurchaseQuantity(db, line, Decimal4::fromRaw((1 + rng() % 9) * 10000))
                      : kind == 1 ? purchase::SetPurchaseAmount(db, line, A::Price, Currency::fromWhole(100 * (1 + rng() % 50)))
                      : kind == 2 ? purchase::SetPurchaseAmount(db, line, A::DC, Currency::fromWhole(10 * (rng() % 30)))
                      : kind == 3 ? purchase::SetPurchaseSupplier(db, line, test::SupplierNow(db, code(2)))
                                  : purchase::SetPurchaseProduct(db, line, test::ProductNow(db, code(3))))
                         .ok();
            } else {
                ok = purchase::DeletePurchase(db, line).ok();
            }
        }
        if (!ok) crashGiveUp(QStringLiteral("purchase action refused or failed: ") + db.lastError().message);
    }
}

// Each purchase line moved its supplier's payable and its product's stock, or neither did (the data
// check sums the same, kept here apart from it).
QStringList checkPurchase(const QString&) {
    QStringList breaches;
    crashExpectNone(breaches, gDBBasic, "payable apart from the purchase lines",
                    "SELECT t.CODE, t.NowBalance FROM Trader t WHERE t.NowBalance <>"
                    " t.BaseBalance + (SELECT ifnull(SUM(b.Total), 0) FROM Buy b WHERE b.TCode = t.CODE)");
    crashExpectNone(breaches, gDBBasic, "stock apart from the purchase lines",
                    "SELECT p.Code, p.NowStock FROM Product p WHERE abs(p.NowStock - p.BaseStock -"
                    " (SELECT ifnull(SUM(b.Quantity), 0) FROM Buy b WHERE b.PCode = p.Code)) > 0.00005");
    return breaches;
}

// ------------------------------------------------------------------ the credit book

QString prepareCredit(const QString& folder) { return crashCurrentFolder(folder, false, true, false); }

// Books credits on their own and two in one transaction (as a sale books them), changes their
// amount and customer, and deletes them, as the credit book does.
[[noreturn]] void loopCredit(const QString& folder, std::mt19937_64& rng) {
    Database book;
    if (auto r = OpenDB(book, crashFile(folder, initdb::kCreditFile)); !r) crashGiveUp(r.failure().description);
    // A customer as the book's picker lists it: every one is named 손님.
    auto client = [&] { return Picked{QStringLiteral("00000%1").arg(1 + static_cast<int>(rng() % 3)), QStringLiteral("손님")}; };
    auto record = [&] {
        credit::CreditRecord rec;
        rec.creditDate = QStringLiteral("2026-03-14");
        rec.detail = QStringLiteral("외상");
        rec.price = Currency::fromWhole(1000 * static_cast<int64_t>(1 + rng() % 20));
        rec.dc = Currency::fromWhole(100 * static_cast<int64_t>(rng() % 5));
        rec.total = rec.price - rec.dc;
        return rec;
    };
    for (;;) {
        sql::Snapshot keys;
        if (!keys.load(book, QStringLiteral("SELECT CODE FROM CREDIT ORDER BY CODE"))) crashGiveUp(book.lastError().message);
        const int held = static_cast<int>(keys.rows().size());
        const int pick = static_cast<int>(rng() % 100);
        bool ok = true;
        if (held < 3 || pick < 35 - held) {
            credit::CreditRecord rec = record();
            ok = credit::AddCredit(book, client(), rec).ok();
        } else if (pick < 50) {
            sql::Transaction tr(book);
            if (!tr.active()) crashGiveUp(book.lastError().message);
            credit::CreditRecord a = record(), b = record();
            const QDateTime at = clock().now();
            ok = credit::BookCredit(book, client(), a, at).ok() && credit::BookCredit(book, client(), b, at).ok() &&
                 tr.commit();
        } else {
            const long code = static_cast<long>(sql::toInt64(keys.rows()[rng() % held][0]));
            if (pick < 70)
                ok = credit::SetCreditAmount(book, code, credit::CreditAmount::Price,
                                             Currency::fromWhole(1000 * (1 + rng() % 20)))
                         .ok();
            else if (pick < 85)
                ok = credit::SetCreditClient(book, code, client()).ok();
            else
                ok = credit::DeleteCredit(book, code).ok();
        }
        if (!ok) crashGiveUp(QStringLiteral("credit action refused or failed: ") + book.lastError().message);
    }
}

// Each customer's balance is its opening balance plus its credits (the data check's sum, kept here
// apart from it); each row keeps TOTAL = PRICE - DC.
QStringList checkCredit(const QString&) {
    QStringList breaches;
    crashExpectNone(breaches, gDBCredit, "balance apart from the credits",
                    "SELECT c.CODE, c.NowBalance FROM Client c WHERE c.NowBalance <>"
                    " c.BaseBalance + (SELECT ifnull(SUM(r.TOTAL), 0) FROM CREDIT r WHERE r.TCODE = c.CODE)");
    crashExpectNone(breaches, gDBCredit, "credit total apart from price and discount",
                    "SELECT CODE, PRICE, DC, TOTAL FROM CREDIT WHERE TOTAL <> round(PRICE - DC)");
    return breaches;
}

// ------------------------------------------------------------------ the schema upgrade

// A delivered installation with rows in the tables the steps reshape (open order lines, sales
// history, payments, credits), consistent as the data check sees it.
QString layDeliveredWithRows(const QString& folder) {
    QString err;
    if (!initdb::CreateDeliveredDatabases(folder, &err)) return err;
    Database b, c;
    if (!b.open(crashFile(folder, initdb::kBasicFile)) || !c.open(crashFile(folder, initdb::kCreditFile)))
        return QStringLiteral("cannot open the delivered databases");
    crashRun(b, "INSERT INTO Product (Code, PName, SalePrice, BaseStock) VALUES ('000001', '김치찌개', 8000, 0),"
                " ('000002', '소주', 4500, 0)", {}, &err);
    crashRun(b, "INSERT INTO Sale (Code, PCode, Quant, Kum) VALUES (1, '000001', 2, 16000), (1, '000002', 1, 4500),"
                " (3, '000001', 1, 8000)", {}, &err);
    crashRun(b, "INSERT INTO SaleView (PCode, DealDate, Quant) VALUES ('000001', '2025-12-01-19-00-00', 3)", {}, &err);
    crashRun(b, "INSERT INTO Deposit (DealDate, Gubun, Kum, DC) VALUES ('2025-12-01-19-00-00', 0, 24000, 0)", {}, &err);
    crashRun(c, "INSERT INTO Client (CODE, Name, BaseBalance, NowBalance) VALUES ('000001', '손님', 0, 7000)", {}, &err);
    crashRun(c, "INSERT INTO CREDIT (CODE, CREDITDATE, TCODE, DETAIL, PRICE, DC, TOTAL) VALUES"
                " (1, '2025-12-01', '000001', '외상', 7000.0, 0, 7000)", {}, &err);
    return err;
}

QString schemaGen(const QString& folder) { return QDir(folder).filePath(QStringLiteral("gen")); }
QString schemaLaid(const QString& folder) { return QDir(schemaGen(folder)).filePath(QStringLiteral("laid")); }

// Every table's layout and rows, in a fixed order: equal texts mean equal databases.
QStringList schemaDump(Database& db) {
    QStringList out = crashRows(db, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name"));
    for (const QString& t : crashRows(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"
                                                         " AND name NOT LIKE 'sqlite%' ORDER BY name"))) {
        out << QStringLiteral("== ") + t;
        out << crashRows(db, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(sql::quoteIdent(t)));
    }
    return out;
}

const char* const kSchemaFiles[] = {initdb::kBasicFile, initdb::kCreditFile, initdb::kPostFile, initdb::kMemoFile};

// The delivered template, and the reference: the template brought up by an uninterrupted start.
QString prepareSchema(const QString& folder) {
    const QString tpl = QDir(folder).filePath(QStringLiteral("template"));
    if (QString err = layDeliveredWithRows(tpl); !err.isEmpty()) return err;
    const QString ref = QDir(folder).filePath(QStringLiteral("reference"));
    QDir().mkpath(ref);
    for (const char* f : kSchemaFiles)
        if (!QFile::copy(crashFile(tpl, f), crashFile(ref, f))) return QStringLiteral("cannot copy the template");
    Database b, c;
    crashOpen(ref, b, &c);
    if (!RunSchemaSteps(b, c).ok()) return QStringLiteral("the reference did not upgrade");
    QFile out(QDir(folder).filePath(QStringLiteral("reference.txt")));
    if (!out.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write the reference");
    out.write((schemaDump(b) + QStringList{QStringLiteral("==== credit")} + schemaDump(c)).join(QLatin1Char('\n')).toUtf8());
    return {};
}

// A copy of the delivered installation in gen; the mark "laid" says the copy is whole.
QString layDeliveredCopy(const QString& folder) {
    const QString tpl = QDir(folder).filePath(QStringLiteral("template"));
    const QString gen = schemaGen(folder);
    QFile::remove(schemaLaid(folder));
    QDir(gen).removeRecursively();
    QDir().mkpath(gen);
    for (const char* f : kSchemaFiles)
        if (!QFile::copy(crashFile(tpl, f), crashFile(gen, f))) return QStringLiteral("cannot copy the template");
    QFile laid(schemaLaid(folder));
    if (!laid.open(QIODevice::WriteOnly)) return QStringLiteral("cannot mark the copy");
    return {};
}

// Starts on the copy the parent laid down: the start-up steps bring it to the current layout;
// then lays a new copy and starts again.
[[noreturn]] void loopSchema(const QString& folder, std::mt19937_64&) {
    for (bool first = true;; first = false) {
        if (!first)
            if (QString err = layDeliveredCopy(folder); !err.isEmpty()) crashGiveUp(err);
        Database b, c;
        crashOpen(schemaGen(folder), b, &c);
        const SchemaResult r = RunSchemaSteps(b, c);
        if (!r.ok()) crashGiveUp(r.failure->description);
    }
}

QString schemaFolder(const QString& folder) { return QFileInfo::exists(schemaLaid(folder)) ? schemaGen(folder) : QString(); }

// After the restart's steps the layout and rows are those of an upgrade that was never interrupted.
QStringList checkSchema(const QString& folder) {
    QFile ref(QDir(folder).filePath(QStringLiteral("reference.txt")));
    if (!ref.open(QIODevice::ReadOnly)) return {QStringLiteral("no reference")};
    const QStringList want = QString::fromUtf8(ref.readAll()).split(QLatin1Char('\n'));
    const QStringList got = schemaDump(gDBBasic) + QStringList{QStringLiteral("==== credit")} + schemaDump(gDBCredit);
    if (got == want) return {};
    QStringList breaches{QStringLiteral("the upgraded databases differ from an uninterrupted upgrade")};
    for (qsizetype i = 0; i < std::max(got.size(), want.size()); ++i) {
        const QString g = i < got.size() ? got[i] : QString(), w = i < want.size() ? want[i] : QString();
        if (g != w) {
            breaches << QStringLiteral("first difference: got [%1] want [%2]").arg(g, w);
            break;
        }
    }
    return breaches;
}

const CrashWorkload kCrashWorkloads[kCrashWorkloadCount] = {
    {"SaleClosing", 150, &prepareSale, nullptr, &loopSale, &crashSameFolder, &checkSale},
    {"OrderLines", 80, &prepareLines, nullptr, &loopLines, &crashSameFolder, &checkLines},
    {"PurchaseBook", 80, &preparePurchase, nullptr, &loopPurchase, &crashSameFolder, &checkPurchase},
    {"CreditBook", 80, &prepareCredit, nullptr, &loopCredit, &crashSameFolder, &checkCredit},
    {"SchemaUpgrade", 450, &prepareSchema, &layDeliveredCopy, &loopSchema, &schemaFolder, &checkSchema},
};

}  // namespace

const CrashWorkload* FindCrashWorkload(const QString& name) {
    for (const auto& w : kCrashWorkloads)
        if (name == QLatin1String(w.name)) return &w;
    return nullptr;
}

const CrashWorkload& CrashWorkloadAt(int index) { return kCrashWorkloads[index]; }

void InstallCrashClock(int round) {
    crashClock().m_at = QDateTime(QDate(2026, 1, 1).addDays(round), QTime(0, 0));
    setClock(&crashClock());
}

}  // namespace pel::test::crash
