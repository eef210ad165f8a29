/*
 * Fills a freshly created set of databases with a seeded, repeatable year of shop data: product
 * classes, products with barcodes, suppliers, sales, purchases and stock corrections spread over
 * the year, and a few open tables. BuildBusyYear writes it all into dbBasic.db inside one
 * transaction. SharedBusyYear runs that build at most once per process, with a fixed seed and
 * default sizes, and hands every caller the same file path, or an empty string if the build
 * failed.
 */
#include "BusyYear.h"

#include <memory>
#include <random>

#include <QDate>
#include <QDir>
#include <QTemporaryDir>

#include "db/InitDb.h"
#include "db/Sql.h"

namespace pel::bench {

namespace {
const char* const kClassNames[] = {"찌개류", "탕류", "구이류", "볶음류", "면류", "밥류", "전류", "안주류", "주류",
                                   "음료", "튀김류", "찜류", "무침류", "국수류", "분식", "세트메뉴", "디저트",
                                   "사이드", "반찬", "조림류", "회류", "탕수류", "죽류", "냉채류", "기타"};
const char* const kWords[] = {"김치", "된장", "순두부", "부대", "해물", "고추", "돼지", "소고기", "닭", "오징어",
                              "낙지", "새우", "두부", "버섯", "감자", "계란", "치즈", "야채", "매운", "얼큰"};
const char* const kNorms[] = {"1인분", "2인분", "소", "중", "대", "200g", "360ml", "500ml", ""};

// Sets error, when a pointer is given, to the step name followed by the database's last error
// message. It always returns false, so callers can return its result directly.
bool fail(QString* error, const QString& what, const sql::Database& db) {
    if (error) *error = what + QStringLiteral(": ") + db.lastError().message;
    return false;
}
}  // namespace

// n.classes must be at least 1 whenever n.products is positive, because it is the divisor when
// products are given their classes.
bool BuildBusyYear(const QString& folder, uint32_t seed, const BusyYearSize& n, QString* error) {
    if (!initdb::CreateCurrentDatabases(folder, error)) return false;
    sql::Database db;
    if (!db.open(QDir(folder).filePath(QStringLiteral("dbBasic.db")))) return fail(error, "open", db);
    // Gives up crash durability of this generated file in exchange for a faster bulk load.
    db.exec(QStringLiteral("PRAGMA synchronous = OFF"));
    std::mt19937 rng(seed);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

    // Every insert shares this transaction, and any failed step returns before the commit below.
    sql::Transaction tr(db);
    for (int c = 1; c <= n.classes; ++c) {
        if (!db.exec(QStringLiteral("INSERT INTO PClass (Code, ClassName, Used) VALUES (?, ?, 1)"),
                     {QStringLiteral("%1").arg(c, 5, 10, QLatin1Char('0')),
                      QString::fromUtf8(kClassNames[(c - 1) % std::size(kClassNames)])}))
            return fail(error, "PClass", db);
    }
    {
        sql::Statement st(db, QStringLiteral(
                                  "INSERT INTO Product (Code, PName, PNorm, PTax, PPices, BuyPrice, SalePrice, BaseStock,"
                                  " FairStock, Bigo, Unit, ClassCode, NowStock, NonStock, SortOrd)"
                                  " VALUES (?,?,?,1,0,?,?,?,0,'','개',?,?,?,?)"));
        for (int p = 1; p <= n.products; ++p) {
            // Classes are handed out round robin: with 25 classes, product 26 gets (25 % 25) + 1 =
            // 1.
            const int cls = (p - 1) % n.classes + 1;
            // Buy prices are whole hundreds from 300 to 9000, and the sale price is 2.5 times
            // that, so 4000 becomes 10000.
            const double buy = pick(3, 90) * 100;
            const double base = pick(0, 200);
            st.reset();
            // The name is a word, then the first two characters of the class name, then the
            // product number. NowStock starts equal to BaseStock, and NonStock is set on every
            // tenth product.
            st.bindAll({QStringLiteral("%1").arg(p, 6, 10, QLatin1Char('0')),
                        QString::fromUtf8(kWords[pick(0, std::size(kWords) - 1)]) +
                            QString::fromUtf8(kClassNames[cls - 1]).left(2) + QString::number(p),
                        QString::fromUtf8(kNorms[pick(0, std::size(kNorms) - 1)]), buy, buy * 2.5, base,
                        QStringLiteral("%1").arg(cls, 5, 10, QLatin1Char('0')), base, p % 10 == 0, pick(1, 30)});
            if (st.step() != SQLITE_DONE) return fail(error, "Product", db);
            // The barcode is a fixed prefix followed by the product number padded to nine digits,
            // so product 7 gets 8801000000007.
            if (!db.exec(QStringLiteral("INSERT INTO BarCode (Code, PCode) VALUES (?, ?)"),
                         {QStringLiteral("8801%1").arg(p, 9, 10, QLatin1Char('0')),
                          QStringLiteral("%1").arg(p, 6, 10, QLatin1Char('0'))}))
                return fail(error, "BarCode", db);
        }
    }
    for (int t = 1; t <= n.suppliers; ++t) {
        if (!db.exec(QStringLiteral("INSERT INTO Trader (CODE, C_Name, BaseBalance, NowBalance) VALUES (?, ?, 0, 0)"),
                     {QStringLiteral("%1").arg(t, 6, 10, QLatin1Char('0')), QStringLiteral("거래처%1").arg(t)}))
            return fail(error, "Trader", db);
    }
    const QDate first(n.year, 1, 1);
    const int days = first.daysInYear();
    // Picks uniformly among all product codes; the sales, purchases, corrections and open tables
    // all use it.
    auto productCode = [&] { return QStringLiteral("%1").arg(pick(1, n.products), 6, 10, QLatin1Char('0')); };
    {
        // Sales history, day by day, paid between 11:00 and 23:00.
        sql::Statement st(db, QStringLiteral("INSERT INTO SaleView (PCode, DealDate, Quant, Gubun, TableNo) VALUES (?,?,?,0,?)"));
        for (int i = 0; i < n.salesRows; ++i) {
            // Row i lands on day i * days / salesRows, so rows are spread evenly over the year.
            // The product is computed in 64 bits so large row counts cannot overflow int. With 365
            // days and 730 rows, row 3 falls on day 1.
            const QDate d = first.addDays(static_cast<qint64>(i) * days / n.salesRows);
            // The stamp's hour runs from 11 to 22, so every sale time falls before 23:00.
            const QString stamp = d.toString(QStringLiteral("yyyy-MM-dd")) +
                                  QStringLiteral("-%1-%2-%3").arg(pick(11, 22), 2, 10, QLatin1Char('0'))
                                      .arg(pick(0, 59), 2, 10, QLatin1Char('0'))
                                      .arg(pick(0, 59), 2, 10, QLatin1Char('0'));
            st.reset();
            st.bindAll({productCode(), stamp, static_cast<double>(pick(1, 4)), pick(1, 20)});
            if (st.step() != SQLITE_DONE) return fail(error, "SaleView", db);
        }
    }
    {
        sql::Statement st(db, QStringLiteral("INSERT INTO Buy (CODE, BuyDate, TCode, PCode, Quantity, Price, DC, Total, Bigo)"
                                             " VALUES (?,?,?,?,?,?,0,?,'')"));
        for (int i = 1; i <= n.purchaseLines; ++i) {
            // Purchases are numbered from 1, so i - 1 puts the first purchase on 1 January.
            const QDate d = first.addDays(static_cast<qint64>(i - 1) * days / n.purchaseLines);
            const double qty = pick(5, 60), price = pick(3, 90) * 100;
            st.reset();
            st.bindAll({i, d.toString(QStringLiteral("yyyy-MM-dd")),
                        QStringLiteral("%1").arg(pick(1, n.suppliers), 6, 10, QLatin1Char('0')), productCode(), qty,
                        price, qty * price});
            if (st.step() != SQLITE_DONE) return fail(error, "Buy", db);
        }
    }
    {
        sql::Statement st(db, QStringLiteral("INSERT INTO EditStock (SEQ, EDATE, PCODE, QUANTITY, MEMO) VALUES (?,?,?,?,'')"));
        for (int i = 1; i <= n.corrections; ++i) {
            const QDate d = first.addDays(static_cast<qint64>(i - 1) * days / n.corrections);
            st.reset();
            // Corrections range from -5 to +5, and zero is possible.
            st.bindAll({i, d.toString(QStringLiteral("yyyy-MM-dd")), productCode(), static_cast<double>(pick(-5, 5))});
            if (st.step() != SQLITE_DONE) return fail(error, "EditStock", db);
        }
    }
    // Each open table gets 2 to 8 lines, stored with Kum 0 and already flagged as printed.
    for (int t = 1; t <= n.openTables; ++t) {
        const int lines = pick(2, 8);
        for (int l = 1; l <= lines; ++l) {
            if (!db.exec(QStringLiteral("INSERT INTO Sale (Code, PCode, Quant, Kum, Seq, OrdTime, bPrint) VALUES (?,?,?,0,?,'19:00',1)"),
                         {t, productCode(), pick(1, 3), l}))
                return fail(error, "Sale", db);
        }
    }
    if (!tr.commit()) return fail(error, "commit", db);
    return true;
}

QString SharedBusyYear() {
    static std::unique_ptr<QTemporaryDir> dir;
    static QString path;
    // dir is set before the build, so a failed build is never retried and path stays empty.
    if (!dir) {
        // PELMORA_BUSY_YEAR=<new folder> keeps the data for a look with other tools.
        const QString keep = qEnvironmentVariable("PELMORA_BUSY_YEAR");
        // With the variable set, the directory is created under that folder with a random suffix
        // and is left on disk after exit.
        dir = keep.isEmpty() ? std::make_unique<QTemporaryDir>() : std::make_unique<QTemporaryDir>(keep + "/XXXXXX");
        if (!keep.isEmpty()) dir->setAutoRemove(false);
        QString err;
        if (BuildBusyYear(dir->path(), 20250101u, {}, &err)) path = QDir(dir->path()).filePath(QStringLiteral("dbBasic.db"));
        else qWarning("busy year: %s", qPrintable(err));
    }
    return path;
}

}  // namespace pel::bench
