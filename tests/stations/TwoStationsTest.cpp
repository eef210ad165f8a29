// Two counter stations and the office on one data folder, as real processes started together: the
// test program starts itself again once per station (StationChild.Run, which does nothing unless
// the environment names its role), then reads the folder back with its own SQL.
#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <map>
#include <string>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>

#include "credit/CreditHandOff.h"
#include "credit/Receipt.h"
#include "db/Dao.h"
#include "db/InitDb.h"
#include "payment/SaleClosing.h"
#include "platform/Services.h"
#include "purchase/Payment.h"
#include "purchase/PurchaseBook.h"
#include "support/PickedNow.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "tables/TableService.h"

namespace pel::test {
namespace {

constexpr auto kStRoleVar = "PELMORA_STATION_ROLE";
constexpr auto kStFolderVar = "PELMORA_STATION_FOLDER";
constexpr auto kStReady = "STATION-READY";
// Each counter serves its own tables; every third sale puts part of the bill on a customer's credit.
constexpr int kStTablesPerCounter = 4;
constexpr int kStRounds = 2;
constexpr int kStLinesPerTable = 6;
constexpr long long kStCreditPart = 5000;
constexpr int kStPurchases = 12;
constexpr int kStPayments = 6;
constexpr int kStReceipts = 6;

struct StProduct {
    const char* code;
    long long salePrice, buyPrice, stock;
};
constexpr StProduct kStProducts[] = {{"000001", 8000, 3000, 1000}, {"000002", 7000, 2500, 1000}, {"000003", 4500, 1500, 1000}};
struct StAccount {
    const char* code;
    long long opening;
};
constexpr StAccount kStSuppliers[] = {{"000001", 100000}, {"000002", 0}};
constexpr StAccount kStCustomers[] = {{"000001", 50000}, {"000002", 0}};

// A customer as the stations' pickers list it: named 고객 and its code.
Picked StPicked(const QString& code) { return Picked{code, QStringLiteral("고객") + code}; }

QString StFile(const QString& folder, const char* name) { return QDir(folder).filePath(QString::fromLatin1(name)); }

// A new installation's databases with the products, suppliers and customers the stations use.
void StSeedFolder(const QString& folder) {
    QString err;
    ASSERT_TRUE(initdb::CreateCurrentDatabases(folder, &err)) << err.toStdString();
    sql::Database basic, credit;
    ASSERT_TRUE(basic.open(StFile(folder, initdb::kBasicFile)));
    ASSERT_TRUE(credit.open(StFile(folder, initdb::kCreditFile)));
    auto run = [](sql::Database& db, const char* q, const sql::Params& p = {}) {
        ASSERT_TRUE(db.exec(QString::fromUtf8(q), p)) << q << ": " << db.lastError().message.toStdString();
    };
    run(basic, "DELETE FROM Init");
    run(basic, "INSERT INTO Init (TableNum, StartKum) VALUES (20, 0)");
    run(basic, "INSERT INTO PClass (Code, ClassName, Used) VALUES ('00001', '식사', 1)");
    for (const auto& p : kStProducts)
        run(basic,
            "INSERT INTO Product (Code, PName, PNorm, PTax, PPices, BuyPrice, SalePrice, BaseStock, FairStock, Bigo,"
            " Unit, ClassCode, NowStock, NonStock, SortOrd) VALUES (?, '상품' || ?, '', 1, 0, ?, ?, ?, 0, '', '', '00001', ?, 0, 1)",
            {p.code, p.code, p.buyPrice, p.salePrice, p.stock, p.stock});
    for (const auto& s : kStSuppliers)
        run(basic, "INSERT INTO Trader (CODE, C_Name, BaseBalance, NowBalance) VALUES (?, '거래처' || ?, ?, ?)",
            {s.code, s.code, s.opening, s.opening});
    for (const auto& c : kStCustomers)
        run(credit, "INSERT INTO Client (CODE, Name, BaseBalance, NowBalance) VALUES (?, '고객' || ?, ?, ?)",
            {c.code, c.code, c.opening, c.opening});
}

// A station's clock: one second later at every reading, so each sale a station closes has a stamp
// of its own, as it has at a real counter.
class StTickingClock : public Clock {
public:
    StTickingClock() { setClock(this); }
    ~StTickingClock() override { setClock(nullptr); }
    QDateTime now() const override { return QDateTime(QDate(2026, 3, 14), QTime(18, 0)).addSecs(m_ticks++); }

private:
    mutable int m_ticks = 0;
};

// ------------------------------------------------------------------ one station (child process)

// What a station did, one line per stored thing:
//   L table seq pcode quant kum      an order line
//   S table stamp due credit client  a closed sale (credit 0: all cash)
//   P code tcode pcode quantity total  a purchase line as finally stored
//   Y code tcode amount dc           a payment to a supplier
//   R code tcode amount dc           a receipt from a customer
class StReport {
public:
    void add(const QStringList& fields) { m_lines << fields.join(QLatin1Char(' ')); }
    bool save(const QString& file) const {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
        QTextStream(&f) << m_lines.join(QLatin1Char('\n')) << '\n';
        return true;
    }

private:
    QStringList m_lines;
};

QString StN(long long v) { return QString::number(v); }
QString StMoney(Currency c) { return c.toPlainString(); }

void StRunCounter(sql::Database& basic, const QString& creditFile, int firstTable, StReport& report) {
    payment::SetCreditBooker(&credit::BookPendingCredit);
    int sales = 0;
    for (int round = 0; round < kStRounds; ++round) {
        for (int t = firstTable; t < firstTable + kStTablesPerCounter; ++t) {
            for (int i = 0; i < kStLinesPerTable; ++i) {
                const auto& p = kStProducts[(t + i) % 3];
                const long long quant = 1 + (i % 2);
                const bool service = i == kStLinesPerTable - 1;
                const auto added = tables::AddOrderLine(basic, t, test::ProductNow(basic, QString::fromLatin1(p.code)), quant, service);
                ASSERT_TRUE(added.ok()) << added.failure().description.toStdString();
                ASSERT_EQ(added->refusal, tables::Refusal::None);
                report.add({"L", StN(t), StN(added->seq), p.code, StN(quant), StN(service ? 0 : p.salePrice * quant)});
            }
            const auto due = payment::ReadDue(basic, t);
            ASSERT_TRUE(due.ok()) << due.failure().description.toStdString();
            const auto board = tables::ReadBoard(basic, t, false);  // the party its board shows
            ASSERT_TRUE(board.ok()) << board.failure().description.toStdString();
            payment::SaleToClose sale;
            sale.tableNo = t;
            sale.shownParty = board->party;
            sale.shownDue = *due;
            const QString client = QString::fromLatin1(kStCustomers[sales % 2].code);
            Currency credit;
            if (++sales % 3 == 0) {
                credit = Currency::fromWhole(kStCreditPart);
                sale.credits.push_back({StPicked(client), credit, QStringLiteral("[%1]18:00").arg(t, 2, 10, QLatin1Char('0')), {}});
                sale.creditFile = creditFile;
            }
            sale.tender.received = *due - credit;
            const auto closed = payment::CloseSale(basic, sale);
            ASSERT_TRUE(closed.ok()) << closed.failure().description.toStdString();
            ASSERT_EQ(closed->refusal, payment::PayRefusal::None);
            report.add({"S", StN(t), closed->stamp, StMoney(*due), StMoney(credit), client});
        }
    }
    payment::SetCreditBooker({});
}

void StRunOffice(sql::Database& basic, sql::Database& credit, StReport& report) {
    const QString day = QStringLiteral("2026-03-14");
    for (int i = 0; i < kStPurchases; ++i) {
        const QString tcode = QString::fromLatin1(kStSuppliers[i % 2].code);
        const QString pcode = QString::fromLatin1(kStProducts[i % 3].code);
        const auto added = purchase::AddPurchase(basic, day, test::SupplierNow(basic, tcode), test::ProductNow(basic, pcode));
        ASSERT_TRUE(added.ok()) << (added.failed() ? added.failure().description.toStdString() : "refused");
        // The quantity typed afterwards: a second write of the same line.
        const auto edited = purchase::SetPurchaseQuantity(basic, added->code, Decimal4::fromRaw((2 + i % 4) * 10000));
        ASSERT_TRUE(edited.ok()) << (edited.failed() ? edited.failure().description.toStdString() : "refused");
        report.add({"P", StN(edited->code), edited->tcode, edited->pcode, StN(static_cast<long long>(edited->quantity)),
                    StMoney(edited->total)});
    }
    for (int i = 0; i < kStPayments; ++i) {
        purchase::SupplierPayment pay;
        pay.fldPaymentDate = day;
        pay.fldClientCode = QString::fromLatin1(kStSuppliers[i % 2].code);
        pay.fldAmount = Currency::fromWhole(10000 + 1000 * i);
        pay.fldDC = Currency::fromWhole(i % 2 ? 500 : 0);
        const auto saved = pay.Save(basic, true, test::SupplierNow(basic, pay.fldClientCode));
        ASSERT_TRUE(saved.ok()) << (saved.failed() ? saved.failure().description.toStdString() : "refused");
        report.add({"Y", StN(pay.fldCode), pay.fldClientCode, StMoney(pay.fldAmount), StMoney(pay.fldDC)});
    }
    for (int i = 0; i < kStReceipts; ++i) {
        credit::Receipt rec;
        rec.fldReceiveDate = day;
        rec.fldAmount = Currency::fromWhole(3000 + 100 * i);
        rec.fldDC = Currency::fromWhole(i % 3 ? 0 : 200);
        const auto saved = rec.Save(credit, StPicked(QString::fromLatin1(kStCustomers[i % 2].code)), true);
        ASSERT_TRUE(saved.ok()) << (saved.failed() ? saved.failure().description.toStdString() : "refused");
        report.add({"R", StN(rec.fldCode), rec.fldClientCode, StMoney(rec.fldAmount), StMoney(rec.fldDC)});
    }
}

// Runs only as a station started by TwoStations.SameEveningOnOneDataFolder.
TEST(StationChild, Run) {
    const QString role = qEnvironmentVariable(kStRoleVar);
    if (role.isEmpty()) GTEST_SKIP() << "a station process of the two-station test";
    const QString folder = qEnvironmentVariable(kStFolderVar);
    TempEnv env;
    ScriptedPrompter prompts;
    StTickingClock ticking;
    sql::Database basic, credit;
    const QString creditFile = StFile(folder, initdb::kCreditFile);
    ASSERT_TRUE(OpenDB(basic, StFile(folder, initdb::kBasicFile)).ok());
    ASSERT_TRUE(OpenDB(credit, creditFile).ok());

    // The start barrier: ready, then wait for the word to go.
    std::printf("%s\n", kStReady);
    std::fflush(stdout);
    std::string go;
    std::getline(std::cin, go);
    ASSERT_EQ(go, "go");

    StReport report;
    if (role == QLatin1String("office"))
        StRunOffice(basic, credit, report);
    else
        StRunCounter(basic, creditFile, role == QLatin1String("counter1") ? 1 : 1 + kStTablesPerCounter, report);
    // Waits for the other station's lock stay within the busy timeout: no box, no failure.
    EXPECT_EQ(prompts.count(), 0u) << prompts.texts().join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(report.save(QDir(folder).filePath(role + QStringLiteral(".report"))));
}

// ------------------------------------------------------------------ the evening (parent)

QStringList StRows(sql::Database& db, const char* q) {
    sql::Snapshot rs;
    EXPECT_TRUE(rs.load(db, QString::fromUtf8(q))) << q << ": " << db.lastError().message.toStdString();
    QStringList out;
    for (const auto& r : rs.rows()) {
        QStringList cols;
        for (const auto& v : r) cols << sql::toText(v);
        out << cols.join(QLatin1Char(' '));
    }
    return out;
}

Currency StSum(sql::Database& db, const char* q, const QString& code) {
    const auto v = db.scalar(QString::fromUtf8(q), {code});
    EXPECT_TRUE(v.has_value()) << q;
    return v ? sql::toCurrency(*v) : Currency();
}

TEST(TwoStations, SameEveningOnOneDataFolder) {
    TempEnv env;
    const QString folder = env.file(QStringLiteral("Dbs"));
    ASSERT_NO_FATAL_FAILURE(StSeedFolder(folder));

    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    const QStringList roles = {QStringLiteral("counter1"), QStringLiteral("counter2"), QStringLiteral("office")};
    std::vector<std::unique_ptr<QProcess>> stations;
    std::vector<QByteArray> output(roles.size());
    for (const QString& role : roles) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QString::fromLatin1(kStRoleVar), role);
        e.insert(QString::fromLatin1(kStFolderVar), folder);
        p->setProcessEnvironment(e);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(self, {QStringLiteral("--gtest_filter=StationChild.Run")});
        ASSERT_TRUE(p->waitForStarted(10000)) << role.toStdString();
        stations.push_back(std::move(p));
    }
    // Every station has its databases open before any starts working.
    for (size_t i = 0; i < stations.size(); ++i) {
        while (!output[i].contains(kStReady)) {
            ASSERT_TRUE(stations[i]->waitForReadyRead(30000)) << output[i].toStdString();
            output[i] += stations[i]->readAllStandardOutput();
        }
    }
    // Written out to every station at once: a QProcess holds what is written until it is flushed.
    for (auto& p : stations) p->write("go\n");
    for (auto& p : stations) {
        ASSERT_TRUE(p->waitForBytesWritten(10000));
        p->closeWriteChannel();
    }
    for (size_t i = 0; i < stations.size(); ++i) {
        ASSERT_TRUE(stations[i]->waitForFinished(120000)) << roles[i].toStdString();
        output[i] += stations[i]->readAllStandardOutput();
        ASSERT_EQ(stations[i]->exitStatus(), QProcess::NormalExit) << roles[i].toStdString();
        ASSERT_EQ(stations[i]->exitCode(), 0) << roles[i].toStdString() << "\n" << output[i].toStdString();
    }

    // What the stations say they stored.
    QStringList lines, sales, purchases, payments, receipts;
    for (const QString& role : roles) {
        QFile f(QDir(folder).filePath(role + QStringLiteral(".report")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << role.toStdString();
        for (const QString& l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QString kind = l.left(1), rest = l.mid(2);
            if (kind == "L") lines << rest;
            else if (kind == "S") sales << rest;
            else if (kind == "P") purchases << rest;
            else if (kind == "Y") payments << rest;
            else if (kind == "R") receipts << rest;
        }
    }
    ASSERT_EQ(lines.size(), 2 * kStRounds * kStTablesPerCounter * kStLinesPerTable);
    ASSERT_EQ(sales.size(), 2 * kStRounds * kStTablesPerCounter);

    // The expected history, payments and credits, from the lines each sale closed.
    QStringList history, deposits, credits;
    std::map<QString, long long> sold;  // product -> quantity taken off stock
    std::map<QString, Currency> creditOf;
    Currency lineTotal, paidTotal;
    for (const QString& s : sales) {
        const QStringList f = s.split(QLatin1Char(' '));  // table stamp due credit client
        const Currency due = Currency::fromWhole(f[2].toLongLong());
        const Currency credit = Currency::fromWhole(f[3].toLongLong());
        deposits << QStringLiteral("%1 %2 0 %3 0").arg(f[0], f[1], StMoney(due - credit));
        if (credit != Currency()) {
            credits << f[4] + QLatin1Char(' ') + StMoney(credit);
            creditOf[f[4]] += credit;
        }
        paidTotal += due;
    }
    // Lines per table in order (each counter reports a table's lines before the sale that closed
    // them); each sale of a table closes the next kStLinesPerTable of them.
    {
        std::map<int, QStringList> perTable;
        for (const QString& l : lines) perTable[l.split(QLatin1Char(' '))[0].toInt()] << l;
        std::map<int, int> taken;
        for (const QString& s : sales) {
            const QStringList f = s.split(QLatin1Char(' '));
            const int table = f[0].toInt();
            std::map<std::pair<QString, int>, long long> group;
            for (int k = 0; k < kStLinesPerTable; ++k) {
                const QStringList l = perTable[table][taken[table]++].split(QLatin1Char(' '));
                const long long quant = l[3].toLongLong(), kum = l[4].toLongLong();
                group[{l[2], kum == 0 ? 1 : 0}] += quant;
                sold[l[2]] += quant;
                lineTotal += Currency::fromWhole(kum);
            }
            for (const auto& [key, quant] : group)
                history << QStringLiteral("%1 %2 %3 %4 %5").arg(table).arg(f[1], key.first).arg(key.second).arg(quant);
        }
    }
    EXPECT_EQ(lineTotal, paidTotal);

    sql::Database basic, credit;
    ASSERT_TRUE(basic.open(StFile(folder, initdb::kBasicFile)));
    ASSERT_TRUE(credit.open(StFile(folder, initdb::kCreditFile)));
    auto sorted = [](QStringList l) {
        l.sort();
        return l;
    };
    // Every thing stored exactly once: the rows are the reported ones, no more, no fewer.
    EXPECT_EQ(StRows(basic, "SELECT count(*) FROM Sale"), QStringList{"0"});
    EXPECT_EQ(StRows(basic, "SELECT count(*) FROM TableInfo"), QStringList{"0"});
    EXPECT_EQ(sorted(StRows(basic, "SELECT TableNo, DealDate, PCode, Gubun, CAST(Quant AS INTEGER) FROM SaleView")),
              sorted(history));
    EXPECT_EQ(sorted(StRows(basic, "SELECT TableNo, DealDate, Gubun, Kum, DC FROM Deposit")), sorted(deposits));
    EXPECT_EQ(sorted(StRows(credit, "SELECT TCODE, TOTAL FROM CREDIT")), sorted(credits));
    EXPECT_EQ(sorted(StRows(basic, "SELECT CODE, TCode, PCode, CAST(Quantity AS INTEGER), Total FROM Buy")),
              sorted(purchases));
    EXPECT_EQ(sorted(StRows(basic, "SELECT CODE, TCode, Amount, DC FROM Pay")), sorted(payments));
    EXPECT_EQ(sorted(StRows(credit, "SELECT CODE, TCODE, Amount, DC FROM Receive")), sorted(receipts));

    // Balances are the opening plus the moves; stock is the opening plus purchases less orders.
    for (const auto& s : kStSuppliers) {
        Currency expected = Currency::fromWhole(s.opening);
        for (const QString& p : purchases)
            if (p.section(' ', 1, 1) == s.code) expected += Currency::fromWhole(p.section(' ', 4, 4).toLongLong());
        for (const QString& y : payments)
            if (y.section(' ', 1, 1) == s.code)
                expected -= Currency::fromWhole(y.section(' ', 2, 2).toLongLong() + y.section(' ', 3, 3).toLongLong());
        EXPECT_EQ(StSum(basic, "SELECT NowBalance FROM Trader WHERE CODE = ?", s.code), expected) << s.code;
    }
    for (const auto& c : kStCustomers) {
        Currency expected = Currency::fromWhole(c.opening) + creditOf[c.code];
        for (const QString& r : receipts)
            if (r.section(' ', 1, 1) == c.code)
                expected -= Currency::fromWhole(r.section(' ', 2, 2).toLongLong() + r.section(' ', 3, 3).toLongLong());
        EXPECT_EQ(StSum(credit, "SELECT NowBalance FROM Client WHERE CODE = ?", c.code), expected) << c.code;
    }
    for (const auto& p : kStProducts) {
        long long expected = p.stock - sold[p.code];
        for (const QString& b : purchases)
            if (b.section(' ', 2, 2) == p.code) expected += b.section(' ', 3, 3).toLongLong();
        EXPECT_EQ(StSum(basic, "SELECT NowStock FROM Product WHERE Code = ?", p.code), Currency::fromWhole(expected))
            << p.code;
    }
}

}  // namespace
}  // namespace pel::test
