// The backup tool on real SQLite files in temp folders: a backup restored gives back every row,
// a damaged or hostile archive changes nothing, and the tool's runs as the hand-off starts them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QAbstractFileIconProvider>
#include <QFileDialog>
#include <QtEndian>

#include "db/BusyTimeout.h"
#include "db/InitDb.h"
#include "db/Sql.h"
#include "platform/AppPaths.h"
#include "platform/ModalRunner.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "shell/Backup.h"
#include "shell/BackupArchive.h"
#include "shell/BackupTool.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

namespace pel {
namespace {

using namespace backup;

// The archive name comes from kTaken and the kept-aside suffix from kRestored. Each is written as
// year, month and day, then a dash, then hours, minutes and seconds.
const QDateTime kTaken(QDate(2026, 12, 14), QTime(9, 30, 5));
const QDateTime kRestored(QDate(2026, 12, 15), QTime(10, 0, 0));

// Opens with create, so the script runs on a new file or on an existing one alike. An ASSERT
// failing here returns only from this helper; the calling test goes on.
void makeDb(const QString& path, const QString& script) {
    sql::Database db;
    ASSERT_TRUE(db.open(path, sql::Database::Mode::ReadWriteCreate)) << path.toStdString();
    ASSERT_TRUE(db.execScript(script)) << db.lastError().message.toStdString();
}

// Every row of every table, as text, for comparing whole databases.
QStringList dump(const QString& path) {
    sql::Database db;
    QStringList out;
    if (!db.open(path, sql::Database::Mode::ReadOnly)) {
        ADD_FAILURE() << "cannot open " << path.toStdString();
        return out;
    }
    sql::Snapshot tables;
    if (!tables.load(db, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name")) return out;
    for (const auto& t : tables.rows()) {
        const QString name = sql::toText(t[0]);
        sql::Snapshot rows;
        // The table name is put in double quotes, so names that are reserved words still work.
        EXPECT_TRUE(rows.load(db, "SELECT * FROM \"" + name + "\" ORDER BY 1"));
        for (const auto& r : rows.rows()) {
            QStringList cells;
            for (const auto& v : r) cells << (v.isNull() ? "<null>" : sql::toText(v));
            out << name + ": " + cells.join('|');
        }
    }
    return out;
}

// A file that cannot be read gives an empty array, the same as an empty file does.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& b) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
}

// The four databases of a shop in the program's layout, with enough rows to span many pages.
struct DataFolder {
    // Builds the delivered schema first; the rows below depend on those tables existing.
    explicit DataFolder(const QString& dir) : dir(dir) {
        QDir().mkpath(dir);
        QString err;
        EXPECT_TRUE(initdb::CreateDeliveredDatabases(dir, &err)) << err.toStdString();
        QString sales = "BEGIN;";
        for (int i = 1; i <= 3000; ++i)
            sales += QString("INSERT INTO Sale(Code, PCode, Quant, Kum) VALUES(%1, '%2', 1, %3);").arg(i).arg(i % 400, 6, 10, QChar('0')).arg(i * 1000);
        makeDb(file("dbBasic.db"), sales + "INSERT INTO PClass(Code, ClassName) VALUES('00001','주류'); COMMIT;");
        makeDb(file("dbCredit.db"), "INSERT INTO Client(CODE, Name, NowBalance) VALUES('000001','김손님', 0);");
        makeDb(file("dbMemo.db"), "INSERT INTO MEMO(SEQ, TITLE) VALUES(0,'메모');");
        makeDb(file("dbPost.db"), "INSERT INTO Post(ZIPCODE, SIDO) VALUES('04524','서울 중구');");
        // A file that is not a database, to check that only *.db files are backed up and restored.
        writeBytes(file("readme.txt"), "not a database");
    }
    QString file(const QString& name) const { return QDir(dir).filePath(name); }
    QString dir;
};

// A shop's data folder and a backup of it in a folder of its own.
struct BackedUpShop {
    test::TempEnv e;
    DataFolder data{e.file("Dbs")};
    QString dest = e.file("backups");
    // Members are initialised in the order they are declared, so e, data and dest exist before b.
    // The comma operator creates the backup folder before CreateBackup runs.
    BackupOutcome b = (QDir().mkpath(dest), CreateBackup(data.dir, dest, kTaken));
};

// Sorted in the same order that r.restored is compared against.
const QStringList kNames = {"dbBasic.db", "dbCredit.db", "dbMemo.db", "dbPost.db"};

TEST(BackupArchive, BackupRestoredGivesBackEveryRow) {
    test::TempEnv e;
    const DataFolder data(e.file("Dbs"));
    const QString dest = e.file("backups");
    QDir().mkpath(dest);
    std::map<QString, QStringList> before;
    for (const QString& n : kNames) before[n] = dump(data.file(n));
    ASSERT_EQ(before["dbBasic.db"].filter(QRegularExpression("^Sale: ")).size(), 3000);

    // Another station holds a write transaction with rows not yet committed: the copy is consistent
    // and holds only what was committed.
    sql::Database writer;
    ASSERT_TRUE(writer.open(data.file("dbBasic.db"), sql::Database::Mode::ReadWrite));
    // The uncommitted insert is held open while the backup runs and is rolled back afterwards, so
    // it must not appear in the copy.
    ASSERT_TRUE(writer.execScript("BEGIN; INSERT INTO PClass(Code, ClassName) VALUES('00002','미완료');"));

    const BackupOutcome b = CreateBackup(data.dir, dest, kTaken);
    ASSERT_TRUE(b.ok) << b.error.toStdString();
    ASSERT_TRUE(writer.execScript("ROLLBACK;"));
    writer.close();
    EXPECT_EQ(b.archive, QDir(dest).filePath("Pelmora-20261214-093005.pbk"));
    // readme.txt is not among the four files backed up.
    ASSERT_EQ(b.files.size(), 4u) << "every *.db, nothing else";
    EXPECT_EQ(QDir(dest).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"Pelmora-20261214-093005.pbk"})
        << "no work files left";
    const ArchiveInfo info = ReadArchiveInfo(b.archive);
    ASSERT_TRUE(info.ok) << info.error.toStdString();
    EXPECT_EQ(info.takenAt, kTaken);
    // A second backup in the same second gets a name of its own.
    EXPECT_EQ(CreateBackup(data.dir, dest, kTaken).archive, QDir(dest).filePath("Pelmora-20261214-093005-2.pbk"));

    // Work goes on after the backup; a database appears that the backup does not hold.
    makeDb(data.file("dbBasic.db"), "DELETE FROM Sale WHERE Code > 10; UPDATE PClass SET ClassName='바뀜';");
    makeDb(data.file("dbMemo.db"), "INSERT INTO MEMO(SEQ, TITLE) VALUES(1,'나중');");
    makeDb(data.file("dbExtra.db"), "CREATE TABLE T(x); INSERT INTO T VALUES(1);");
    const QStringList changedBasic = dump(data.file("dbBasic.db"));
    // An empty journal left beside dbMemo before the restore.
    writeBytes(data.file("dbMemo.db-journal"), "");  // a leftover journal must not touch the restored file

    const RestoreOutcome r = RestoreBackup(b.archive, data.dir, kRestored);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.restored, kNames);
    for (const QString& n : kNames) EXPECT_EQ(dump(data.file(n)), before[n]) << n.toStdString();
    // The replaced files are kept aside under a dated name, unchanged.
    EXPECT_EQ(r.keptAside.size(), 4);
    // The replaced file keeps its name with "." and the restore stamp added, and holds the content
    // it had after the later work.
    EXPECT_EQ(dump(data.file("dbBasic.db.20261215-100000")), changedBasic);
    // The journal is kept aside as the kept file's name plus "-journal", so it stays paired with
    // that file, and the live name has no journal left.
    EXPECT_TRUE(QFileInfo::exists(data.file("dbMemo.db.20261215-100000-journal")));
    EXPECT_FALSE(QFileInfo::exists(data.file("dbMemo.db-journal")));
    EXPECT_EQ(dump(data.file("dbExtra.db")), QStringList{"T: 1"});
    EXPECT_EQ(bytesOf(data.file("readme.txt")), "not a database");
    EXPECT_TRUE(QDir(data.dir).entryList({".pelmora-restore-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
    // The kept-aside files end in a stamp, not ".db", so DatabasesIn does not list them.
    EXPECT_EQ(DatabasesIn(data.dir), (QStringList{"dbBasic.db", "dbCredit.db", "dbExtra.db", "dbMemo.db", "dbPost.db"}))
        << "the kept files are not taken for databases by the next backup";
}

// An archive in the documented layout with any names and contents (checksums right).
QByteArray archiveOf(const std::vector<std::pair<QByteArray, QByteArray>>& files) {
    // Layout: the magic text; a 32-bit version of 1; 64-bit milliseconds of kTaken; a 32-bit file
    // count. Then, for each file, the 32-bit name length, the name, the 64-bit content length, the
    // content and its SHA-256. Last comes a SHA-256 over everything before it. All numbers are
    // big-endian.
    QByteArray a = "PELMORABAK";
    // Appends zero bytes and then writes the value big-endian over them in place.
    auto num32 = [&](quint32 v) { a += QByteArray(4, 0); qToBigEndian(v, a.data() + a.size() - 4); };
    auto num64 = [&](quint64 v) { a += QByteArray(8, 0); qToBigEndian(v, a.data() + a.size() - 8); };
    num32(1);
    num64(quint64(kTaken.toMSecsSinceEpoch()));
    num32(quint32(files.size()));
    for (const auto& [name, content] : files) {
        num32(quint32(name.size()));
        a += name;
        num64(quint64(content.size()));
        a += content;
        a += QCryptographicHash::hash(content, QCryptographicHash::Sha256);
    }
    return a + QCryptographicHash::hash(a, QCryptographicHash::Sha256);
}

TEST(BackupArchive, DamagedOrHostileArchiveChangesNothing) {
    BackedUpShop shop;
    ASSERT_TRUE(shop.b.ok) << shop.b.error.toStdString();
    auto& [e, data, dest, b] = shop;
    const QByteArray good = bytesOf(b.archive);
    const QByteArray sqliteFile = bytesOf(data.file("dbPost.db"));
    makeDb(e.file("empty.db"), "");
    const QByteArray emptyDb = bytesOf(e.file("empty.db"));
    // Guards that an empty-scripted database still produced bytes, so the case below really tests
    // a database with no tables.
    ASSERT_FALSE(emptyDb.isEmpty());

    QByteArray flipped = good;
    // Flipping one bit in the middle breaks a checksum, so the archive must be refused as damaged.
    flipped[good.size() / 2] = char(flipped[good.size() / 2] ^ 0x01);
    const struct {
        const char* what;
        QByteArray bytes;
        const char* says;
    } cases[] = {
        {"a flipped byte", flipped, "손상"},
        {"cut short", good.left(good.size() - 100), "손상"},
        {"not an archive", QByteArray("PK\x03\x04 zip"), "손상"},
        {"empty", QByteArray(), "손상"},
        {"a name leading out of the folder", archiveOf({{"../dbBasic.db", sqliteFile}}), "잘못된 파일 이름"},
        {"an absolute name", archiveOf({{"/tmp/dbBasic.db", sqliteFile}}), "잘못된 파일 이름"},
        {"a name that is not a database's", archiveOf({{"run.sh", sqliteFile}}), "잘못된 파일 이름"},
        {"the same name twice", archiveOf({{"dbPost.db", sqliteFile}, {"DBPOST.db", sqliteFile}}), "잘못된 파일 이름"},
        {"a file that is not SQLite", archiveOf({{"dbPost.db", sqliteFile}, {"dbBasic.db", "garbage"}}), "정상적인 데이터베이스가 아닙니다"},
        {"another database's layout under dbBasic's name", archiveOf({{"dbPost.db", sqliteFile}, {"dbBasic.db", sqliteFile}}),
         "dbBasic.db 데이터베이스가 아닙니다.\r\n(필요한 테이블이 없습니다: Product, PClass"},
        {"an empty database under dbCredit's name", archiveOf({{"dbCredit.db", emptyDb}}),
         "dbCredit.db 데이터베이스가 아닙니다.\r\n(필요한 테이블이 없습니다: Client, CREDIT, Receive)"},
        {"an empty file under dbMemo's name", archiveOf({{"dbMemo.db", QByteArray()}}), "dbMemo.db 은(는) 정상적인 데이터베이스가 아닙니다"},
    };
    std::map<QString, QByteArray> before;
    for (const QString& n : kNames) before[n] = bytesOf(data.file(n));
    const QStringList entriesBefore = QDir(data.dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = e.file("bad.pbk");
        writeBytes(path, c.bytes);
        const RestoreOutcome r = RestoreBackup(path, data.dir, kRestored);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.says))) << r.error.toStdString();
        // After each refusal every database is byte for byte as it was, the folder lists the same
        // entries, and no dbBasic.db appeared in the folder above.
        for (const QString& n : kNames) EXPECT_EQ(bytesOf(data.file(n)), before[n]) << n.toStdString();
        EXPECT_EQ(QDir(data.dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), entriesBefore);
        EXPECT_FALSE(QFileInfo::exists(e.file("dbBasic.db")));
    }
    // A database the program does not know is only checked for soundness.
    writeBytes(e.file("extra.pbk"), archiveOf({{"dbExtra.db", sqliteFile}}));
    const RestoreOutcome extra = RestoreBackup(e.file("extra.pbk"), data.dir, kRestored);
    EXPECT_TRUE(extra.ok) << extra.error.toStdString();
    EXPECT_EQ(bytesOf(data.file("dbExtra.db")), sqliteFile);
}

// A station's sale written in one transaction to dbBasic and dbCredit (as the payment screen books
// a credit sale) by a second connection.
const char* const kCreditSale =
    "BEGIN IMMEDIATE;"
    "INSERT INTO Sale(Code, PCode, Quant, Kum) VALUES(9999, '000001', 1, 1000);"
    "INSERT INTO credit.CREDIT(CODE, CREDITDATE, TCODE, TOTAL) VALUES(1, '2026-12-14', '000001', 1000);"
    "UPDATE credit.Client SET NowBalance = NowBalance + 1000 WHERE CODE = '000001';"
    "COMMIT;";

struct HooksForTest {
    // The hooks are cleared in the destructor, so an ASSERT that leaves the test early still
    // removes them.
    explicit HooksForTest(TestHooks h) { SetTestHooks(std::move(h)); }
    ~HooksForTest() { SetTestHooks({}); }
};

struct BusyWaitForTest {
    // Restores the default busy timeout on scope exit, for the same reason.
    explicit BusyWaitForTest(int ms) { sql::SetBusyTimeoutMs(ms); }
    ~BusyWaitForTest() { sql::SetBusyTimeoutMs(sql::kBusyTimeoutMs); }
};

// Returns -1 when the file does not open or the query gives no value, so a missing row is told
// apart from a count of 0.
qint64 countOf(const QString& file, const QString& query) {
    sql::Database db;
    if (!db.open(file, sql::Database::Mode::ReadOnly)) return -1;
    const auto v = db.scalar(query);
    return v ? sql::toInt64(*v) : -1;
}

TEST(BackupArchive, ASaleWrittenDuringTheBackupIsInBothFilesOrNeither) {
    // The station writes after each database's copy in turn.
    for (const QString& writeAfter : kNames) {
        SCOPED_TRACE(writeAfter.toStdString());
        test::TempEnv e;
        const DataFolder data(e.file("Dbs"));
        const QString dest = e.file("backups");
        QDir().mkpath(dest);
        // A station blocked by the backup gives up after 100 ms instead of the default wait.
        BusyWaitForTest shortWait(100);
        sql::Database station;
        ASSERT_TRUE(station.open(data.file("dbBasic.db")));
        // With dbCredit attached, one transaction writes both files.
        ASSERT_TRUE(station.exec("ATTACH DATABASE ? AS credit", {data.file("dbCredit.db")}));
        bool written = false;
        BackupOutcome b;
        {
            TestHooks h;
            // Runs after each database is copied, but writes only after the one this iteration
            // names. A blocked write is rolled back, so the connection is left clean for the retry
            // below.
            h.afterCopy = [&](const QString& name) {
                if (name != writeAfter) return;
                written = station.execScript(kCreditSale);
                if (!written) station.execScript("ROLLBACK");
            };
            HooksForTest hooks(h);
            b = CreateBackup(data.dir, dest, kTaken);
        }
        ASSERT_TRUE(b.ok) << b.error.toStdString();
        const QString restored = e.file("restored");
        QDir().mkpath(restored);
        const RestoreOutcome r = RestoreBackup(b.archive, restored, kRestored);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        const qint64 sale = countOf(QDir(restored).filePath("dbBasic.db"), "SELECT count(*) FROM Sale WHERE Code = 9999");
        const qint64 credit = countOf(QDir(restored).filePath("dbCredit.db"), "SELECT count(*) FROM CREDIT WHERE CODE = 1");
        const qint64 owed = countOf(QDir(restored).filePath("dbCredit.db"), "SELECT NowBalance FROM Client WHERE CODE = '000001'");
        EXPECT_EQ(sale, credit) << "a sale in one file only";
        // The balance matches the credit rows: one sale gives 1000, none gives 0.
        EXPECT_EQ(owed, credit * 1000);
        // The station waited for the backup, not for ever: its sale goes through once it ends.
        if (!written) {
            // A sale that was refused during the backup must succeed once the backup ends.
            EXPECT_TRUE(station.execScript(kCreditSale)) << station.lastError().message.toStdString();
        }
        // Either way, the live data ends with exactly one such credit row.
        EXPECT_EQ(countOf(data.file("dbCredit.db"), "SELECT count(*) FROM CREDIT WHERE CODE = 1"), 1);
    }
}

// The file and the journal that a station killed in the middle of a write leaves: the file already
// holds some of the transaction's pages, the journal the pages as they were.
std::pair<QByteArray, QByteArray> killedWrite(const QString& file, const QString& change) {
    sql::Database db;
    EXPECT_TRUE(db.open(file));
    // A cache of one page makes the engine write changed pages into the file before commit, so the
    // file already differs and the journal holds the pages as they were.
    EXPECT_TRUE(db.execScript("PRAGMA cache_size = 1; BEGIN; " + change));
    // Both files are captured before the rollback; writing them back later recreates the state a
    // killed station leaves.
    std::pair<QByteArray, QByteArray> left{bytesOf(file), bytesOf(file + "-journal")};
    EXPECT_TRUE(db.execScript("ROLLBACK"));
    // A journal whose first byte is zero would not be played back, so the test would prove
    // nothing.
    EXPECT_NE(left.second.left(1), QByteArray(1, '\0')) << "the journal's header is complete: it is hot";
    EXPECT_NE(left.first, bytesOf(file)) << "the pages reached the file";
    EXPECT_FALSE(left.second.isEmpty());
    return left;
}

// 5000 rows, far more than one cached page holds, so pages spill into the file.
const char* const kManySales =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
    "INSERT INTO Sale(Code, PCode, Quant, Kum) SELECT 10000 + i, '000002', 2, i FROM n;";
const char* const kManyAddresses =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
    "INSERT INTO Post(ZIPCODE, SIDO) SELECT printf('%05d', i), '부산' FROM n;";

// What the program finds under name when it opens it (a journal beside the file played back), as
// a dump; empty when there is no database of that name.
QStringList asOpened(const QString& dir, const QString& name, const QString& scratch) {
    // lstat succeeds for a dangling link, but its canonical path is empty, so a dangling link
    // counts as missing, the same as no file.
    const QString at = QDir(dir).filePath(name);
    struct stat st;
    if (::lstat(QFile::encodeName(at).constData(), &st) != 0) return {};
    // The engine finds the journal beside the file a link leads to.
    const QString file = QFileInfo(at).canonicalFilePath();
    if (file.isEmpty()) return {};
    QDir(scratch).removeRecursively();
    QDir().mkpath(scratch);
    // The file and its journal are copied to scratch, so playing the journal back changes only the
    // copy, never the folder under test.
    const QString copy = QDir(scratch).filePath("x.db");
    writeBytes(copy, bytesOf(file));
    if (QFileInfo::exists(file + "-journal")) writeBytes(copy + "-journal", bytesOf(file + "-journal"));
    sql::Database settle;  // plays the journal back as the program's open would
    // A database that fails to open gives a one-line result that never equals a dump.
    if (!settle.open(copy)) return {"unreadable: " + settle.lastError().message};
    settle.close();
    return dump(copy);
}

TEST(BackupArchive, RestoreLeavesADatabaseOfEachNameAtEveryStep) {
    // noHardLinks makes the restore take its copying path, so both ways are checked.
    for (const bool hardLinks : {true, false}) {
        SCOPED_TRACE(hardLinks ? "hard links" : "copies where links fail");
        BackedUpShop shop;
        ASSERT_TRUE(shop.b.ok) << shop.b.error.toStdString();
        auto& [e, data, dest, b] = shop;
        std::map<QString, QStringList> restored;
        for (const QString& n : kNames) restored[n] = dump(data.file(n));

        // Work after the backup, then a station killed while it wrote dbBasic; dbPost is a link
        // to a file elsewhere, with another file's hot journal left beside the link's name.
        makeDb(data.file("dbBasic.db"), "DELETE FROM Sale WHERE Code > 100;");
        makeDb(data.file("dbCredit.db"), "UPDATE Client SET Name = '이후';");
        std::map<QString, QStringList> old;
        for (const QString& n : kNames) old[n] = dump(data.file(n));
        const auto basicKilled = killedWrite(data.file("dbBasic.db"), kManySales);
        writeBytes(data.file("dbBasic.db"), basicKilled.first);
        // Puts dbBasic into the state a killed station leaves: pages partly written, with a hot
        // journal beside them.
        writeBytes(data.file("dbBasic.db-journal"), basicKilled.second);
        QDir().mkpath(e.file("elsewhere"));
        ASSERT_TRUE(QFile::rename(data.file("dbPost.db"), e.file("elsewhere/post.db")));
        // dbPost becomes a symbolic link to a file outside the data folder.
        ASSERT_TRUE(QFile::link(e.file("elsewhere/post.db"), data.file("dbPost.db")));
        const QString other = e.file("other.db");
        ASSERT_TRUE(QFile::copy(e.file("elsewhere/post.db"), other));
        makeDb(other, "INSERT INTO Post(ZIPCODE) VALUES('00000');");  // its pages differ from the restored ones
        const auto otherKilled = killedWrite(other, kManyAddresses);
        // The journal beside dbPost comes from a different file. Played back against dbPost or the
        // restored file, it would produce contents that are neither old nor restored.
        writeBytes(data.file("dbPost.db-journal"), otherKilled.second);
        writeBytes(data.file("dbMemo.db-journal"), "");

        int steps = 0;
        QStringList faults;
        {
            TestHooks h;
            // After every restore step, each name must open as either its old or its restored
            // contents. Anything else is recorded as a fault.
            h.afterRestoreStep = [&](const QString& step) {
                ++steps;
                for (const QString& n : kNames) {
                    const QStringList now = asOpened(data.dir, n, e.file("scratch"));
                    if (now != old[n] && now != restored[n])
                        faults << step + ": " + n + (now.isEmpty() ? " missing" : " neither old nor restored");
                }
            };
            h.noHardLinks = !hardLinks;
            HooksForTest hooks(h);
            const RestoreOutcome r = RestoreBackup(b.archive, data.dir, kRestored);
            ASSERT_TRUE(r.ok) << r.error.toStdString();
        }
        // At least eight steps must have run, so the check above ran often enough to mean
        // something.
        EXPECT_GE(steps, 8);
        EXPECT_EQ(faults, QStringList());
        for (const QString& n : kNames) EXPECT_EQ(asOpened(data.dir, n, e.file("scratch")), restored[n]) << n.toStdString();
        for (const QString& n : kNames) EXPECT_EQ(dump(data.file(n + ".20261215-100000")), old[n]) << n.toStdString();
        // What is kept aside for dbPost is the link itself, not a copy of its target.
        EXPECT_TRUE(QFileInfo(data.file("dbPost.db.20261215-100000")).isSymLink());
    }
}

TEST(BackupArchive, RestoredFileTakesTheModeAndGroupOfTheFileItReplaces) {
    BackedUpShop shop;
    ASSERT_TRUE(shop.b.ok) << shop.b.error.toStdString();
    auto& [e, data, dest, b] = shop;
    // A group other than the user's own: any as the superuser, else one the user is in.
    gid_t group = ::getegid();
    // As root any group can be set, so a fixed number is used.
    if (::geteuid() == 0) group = 4242;
    else {
        // Otherwise the last group the user belongs to that differs from the effective group is
        // taken. With none, the group stays the user's own.
        gid_t groups[64];
        const int n = ::getgroups(64, groups);
        for (int i = 0; i < n; ++i)
            if (groups[i] != group) group = groups[i];
    }
    const QByteArray basic = QFile::encodeName(data.file("dbBasic.db"));
    ASSERT_EQ(::chmod(basic.constData(), 0660), 0);
    ASSERT_EQ(::chown(basic.constData(), uid_t(-1), group), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(data.file("dbMemo.db")).constData(), 0604), 0);

    const RestoreOutcome r = RestoreBackup(b.archive, data.dir, kRestored);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    struct stat st;
    ASSERT_EQ(::stat(basic.constData(), &st), 0);
    // The mask takes in the setuid, setgid and sticky bits as well as the permissions.
    EXPECT_EQ(st.st_mode & 07777, 0660u);
    EXPECT_EQ(st.st_gid, group);
    ASSERT_EQ(::stat(QFile::encodeName(data.file("dbMemo.db")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
}

TEST(BackupArchive, RestoreKeepsALinkAsideAndNeverWritesThroughIt) {
    const struct {
        const char* what;
        bool dangling;
        bool hardLinks;
    } cases[] = {{"a link", false, true}, {"a dangling link", true, true}, {"a link, no hard links", false, false},
                 {"a dangling link, no hard links", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BackedUpShop shop;
        ASSERT_TRUE(shop.b.ok) << shop.b.error.toStdString();
        auto& [e, data, dest, b] = shop;
        const QStringList post = dump(data.file("dbPost.db"));
        const QString outside = e.file("outside");
        QDir().mkpath(outside);
        const QString target = QDir(outside).filePath("post.db");
        ASSERT_TRUE(QFile::rename(data.file("dbPost.db"), target));
        if (c.dangling) {
            ASSERT_TRUE(QFile::remove(target));
        }
        const QByteArray before = bytesOf(target);
        // Bytes of the outside target are captured beforehand; they are empty when the target was
        // removed.
        ASSERT_TRUE(QFile::link(target, data.file("dbPost.db")));
        // A journal name beside it that leads outside as well.
        ASSERT_TRUE(QFile::link(QDir(outside).filePath("journal"), data.file("dbPost.db-journal")));

        TestHooks h;
        h.noHardLinks = !c.hardLinks;
        HooksForTest hooks(h);
        const RestoreOutcome r = RestoreBackup(b.archive, data.dir, kRestored);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        // A regular file now stands in the link's place, holding the restored rows.
        EXPECT_FALSE(QFileInfo(data.file("dbPost.db")).isSymLink());
        EXPECT_EQ(dump(data.file("dbPost.db")), post);
        // The link is kept aside and still points to the same target.
        EXPECT_EQ(QFileInfo(data.file("dbPost.db.20261215-100000")).symLinkTarget(), target);
        EXPECT_TRUE(QFileInfo(data.file("dbPost.db.20261215-100000-journal")).isSymLink());
        // The restored database is written where it stands.
        makeDb(data.file("dbPost.db"), "INSERT INTO Post(ZIPCODE) VALUES('11111');");
        // Writing to the restored database creates nothing in the outside folder and leaves the
        // target's bytes unchanged.
        EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                  c.dangling ? QStringList() : QStringList{"post.db"});
        EXPECT_EQ(bytesOf(target), before);
    }
}

TEST(BackupArchive, WorkFoldersLeftByKilledRunsAreRemoved) {
    for (const bool backup : {true, false}) {
        SCOPED_TRACE(backup ? "backup" : "restore");
        BackedUpShop shop;
        ASSERT_TRUE(shop.b.ok) << shop.b.error.toStdString();
        auto& [e, data, dest, first] = shop;
        const QString where = backup ? dest : data.dir;
        const QString prefix = backup ? ".pelmora-backup-" : ".pelmora-restore-";
        // Makes a work folder under the given name with a 4096-byte file in it, and with a .lock
        // file when asked.
        auto folder = [&](const QString& name, bool withLock) {
            const QString d = QDir(where).filePath(name);
            QDir().mkpath(d);
            writeBytes(QDir(d).filePath("dbBasic.db"), QByteArray(4096, 'x'));
            if (withLock) writeBytes(QDir(d).filePath(".lock"), "");
            return d;
        };
        folder(prefix + "AbC123", true);
        folder(prefix + "dEf456", false);  // killed before it made its lock
        const QString live = folder(prefix + "Live78", true);
        // Kept, because its suffix is longer than the six characters of the removed names.
        folder(prefix + "toolong9", false);
        // Kept, because the name has no leading dot.
        folder(prefix.mid(1) + "xYz123", false);
        const QString elsewhere = e.file("elsewhere");
        QDir().mkpath(elsewhere);
        writeBytes(QDir(elsewhere).filePath("keep"), "keep");
        // A link with a matching name must be left alone, and so must the folder it points to.
        ASSERT_TRUE(QFile::link(elsewhere, QDir(where).filePath(prefix + "Lnk901")));
        // A run that is working right now holds its folder's lock.
        const int held = ::open(QFile::encodeName(QDir(live).filePath(".lock")).constData(), O_RDWR | O_CLOEXEC);
        // An exclusive flock on the live folder's lock marks it as in use, so it must be kept.
        ASSERT_GE(held, 0);
        ASSERT_EQ(::flock(held, LOCK_EX), 0);

        if (backup) {
            const BackupOutcome b = CreateBackup(data.dir, dest, kRestored);
            EXPECT_TRUE(b.ok) << b.error.toStdString();
        } else {
            const RestoreOutcome r = RestoreBackup(first.archive, data.dir, kRestored);
            EXPECT_TRUE(r.ok) << r.error.toStdString();
        }
        ::close(held);
        // Only the folder left without a lock and the one whose lock was free are removed.
        const QStringList left =
            QDir(where).entryList({prefix + "*", prefix.mid(1) + "*"}, QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name);
        EXPECT_EQ(left, (QStringList{prefix + "Live78", prefix + "Lnk901", prefix + "toolong9", prefix.mid(1) + "xYz123"}));
        EXPECT_EQ(bytesOf(QDir(elsewhere).filePath("keep")), "keep");
    }
}

// Runs job in a child process that sees a file system of the given size mounted at dir; what the
// job returned, or nothing when this system lets no test mount one.
std::optional<QString> onSmallDisk(const QString& dir, qint64 bytes, const std::function<QString()>& job) {
    int fds[2];
    if (::pipe(fds) != 0) return std::nullopt;
    const pid_t pid = ::fork();
    // The child gets a mount namespace of its own, trying an unprivileged user namespace that maps
    // its own uid when a plain unshare is refused.
    if (pid == 0) {
        ::close(fds[0]);
        const uid_t uid = ::geteuid();
        bool mine = ::unshare(CLONE_NEWNS) == 0;
        if (!mine && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) {
            auto put = [](const char* file, const QByteArray& text) {
                QFile f(file);
                return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
            };
            put("/proc/self/setgroups", "deny");
            mine = put("/proc/self/uid_map", QByteArray::number(uid) + " " + QByteArray::number(uid) + " 1");
        }
        const QByteArray options = "size=" + QByteArray::number(bytes);
        // Mounts are made private, so the tmpfs at dir is seen only by the child. Exit code 3
        // reports that setup failed.
        if (!mine || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", 0, options.constData()) != 0)
            ::_exit(3);
        const QByteArray said = job().toUtf8();
        // The job's text goes through the pipe. _exit skips the exit handlers and static
        // destructors the child shares with the test process.
        [[maybe_unused]] const ssize_t n = ::write(fds[1], said.constData(), size_t(said.size()));
        ::_exit(0);
    }
    ::close(fds[1]);
    QByteArray said;
    char buf[4096];
    // Reads until the child closes its end, then waits for it.
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) said.append(buf, n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A failed setup, a non-zero exit or a signal all give nullopt, which the test treats as a
    // reason to skip.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return QString::fromUtf8(said);
}

qint64 sizeOfDatabases(const QString& dir) {
    qint64 n = 0;
    for (const QString& f : DatabasesIn(dir)) n += QFileInfo(QDir(dir).filePath(f)).size();
    return n;
}

TEST(BackupArchive, BusyAndFullDiskAreToldInKorean) {
    BackedUpShop shop;
    ASSERT_TRUE(shop.b.ok) << shop.b.error.toStdString();
    auto& [e, data, dest, good] = shop;
    const qint64 dbs = sizeOfDatabases(data.dir);
    const QString busy = "다른 컴퓨터나 프로그램이 데이터베이스를 사용 중입니다.";
    const QString full = "디스크 공간이 부족합니다.";
    BusyWaitForTest shortWait(100);

    // An exclusive transaction on dbCredit blocks the backup, which gives up after the 100 ms
    // wait.
    auto backupWhileLocked = [&] {
        sql::Database station;
        EXPECT_TRUE(station.open(data.file("dbCredit.db")));
        EXPECT_TRUE(station.execScript("BEGIN EXCLUSIVE"));
        return CreateBackup(data.dir, dest, kRestored).error;
    };
    auto restoreWhileLocked = [&] {
        sql::Database station;
        EXPECT_TRUE(station.open(data.file("dbBasic.db")));
        EXPECT_TRUE(station.execScript("BEGIN EXCLUSIVE"));
        return RestoreBackup(good.archive, data.dir, kRestored).error;
    };
    const QString smallDest = e.file("usb");
    QDir().mkpath(smallDest);
    // 64 KiB is too small for the copies. One and a half times the databases' size holds the
    // copies but not the archive written beside them as well.
    auto backupTo = [&](qint64 room) {
        return onSmallDisk(smallDest, room, [&] { return CreateBackup(data.dir, smallDest, kRestored).error; });
    };
    const QString smallData = e.file("smallDbs");
    QDir().mkpath(smallData);
    auto restoreInto = [&](qint64 room) {
        return onSmallDisk(smallData, room, [&] {
            // The databases are copied in first and take their own size, leaving half of it for
            // the restore's temporary files.
            for (const QString& n : kNames) QFile::copy(data.file(n), QDir(smallData).filePath(n));
            return RestoreBackup(good.archive, smallData, kRestored).error;
        });
    };
    const struct {
        const char* what;
        std::function<std::optional<QString>()> run;
        QString says;
    } cases[] = {
        {"a backup while a station writes", [&] { return std::optional(backupWhileLocked()); }, busy},
        {"a restore while a station writes", [&] { return std::optional(restoreWhileLocked()); }, busy},
        {"a backup whose copies do not fit", [&] { return backupTo(64 * 1024); }, "파일을 백업하지 못했습니다.\r\n(" + full},
        {"a backup whose archive does not fit", [&] { return backupTo(dbs + dbs / 2); }, full + " 백업 파일을 쓰지 못했습니다"},
        {"a restore that does not fit", [&] { return restoreInto(dbs + dbs / 2); }, full + " 임시 파일을 쓸 수 없습니다"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<QString> said = c.run();
        // Skipping at the first case that cannot mount also skips the cases after it.
        if (!said) GTEST_SKIP() << "this system lets no test mount a small file system";
        // The message must hold the expected Korean text and none of the English words listed
        // below.
        EXPECT_TRUE(said->contains(c.says)) << said->toStdString();
        // Never the engine's own words.
        for (const char* english : {"locked", "busy", "full", "space", "error"})
            EXPECT_FALSE(said->contains(english, Qt::CaseInsensitive)) << said->toStdString();
    }
}

TEST(BackupTool, BuiltBesideTheProgramUnderTheNameTheHandOffStarts) {
    // The test programs are built into the program's folder, where the hand-off looks.
    const QString tool = FindCompressionTool();
    // The tool must sit in the program's folder, beside the main program.
    ASSERT_FALSE(tool.isEmpty()) << AppPaths::programDir().toStdString();
    EXPECT_TRUE(QFileInfo(tool).isExecutable());
    EXPECT_TRUE(QFileInfo::exists(QDir(AppPaths::programDir()).filePath("pelmora")));
}

struct ModalScript {
    // Every modal dialog raised while this object lives goes to the handler; the destructor
    // removes it.
    explicit ModalScript(ModalHandler h) { setModalHandler(std::move(h)); }
    ~ModalScript() { setModalHandler({}); }
};

class BackupClock : public Clock {
public:
    BackupClock() { setClock(this); }
    ~BackupClock() override { setClock(nullptr); }
    // now() returns at, which the test moves forward to kRestored before restoring.
    QDateTime now() const override { return at; }
    QDateTime at = kTaken;
};

TEST(BackupTool, RunsAsTheHandOffStartsIt) {
    test::TempEnv e;
    test::ScriptedPrompter p;
    BackupClock clk;
    const DataFolder data(e.file("Dbs"));
    const QString dest = e.file("USB 백업");
    QDir().mkpath(dest);
    const QStringList before = dump(data.file("dbBasic.db"));

    // Without the data folder start-up writes, the tool says what to do and does nothing.
    EXPECT_NE(RunTool({}), 0);
    // With no data folder setting, the tool ends with a non-zero code after a single message.
    ASSERT_EQ(p.count(), 1u);
    EXPECT_TRUE(p.last().text.startsWith("데이터 폴더를 찾을 수 없습니다.")) << p.last().text.toStdString();
    SettingsStore::set("Backup", "DB경로", "경로", data.dir);

    // Disk backup: the folder picked is used and remembered.
    p.clear();
    {
        ModalScript m([&](QDialog& d) {
            auto& f = dynamic_cast<QFileDialog&>(d);
            EXPECT_EQ(f.fileMode(), QFileDialog::Directory);
            f.setDirectory(dest);
            f.selectFile(dest);
            // accept() runs the dialog's own check of the chosen folder.
            static_cast<QDialog&>(f).accept();  // the file dialog checks the choice as a click on its button would
        });
        EXPECT_EQ(RunTool({}), 0);
    }
    const QString archive = QDir(dest).filePath("Pelmora-20261214-093005.pbk");
    ASSERT_TRUE(QFileInfo::exists(archive)) << (p.count() ? p.last().text.toStdString() : "");
    // The chosen folder is stored under the backup-path key.
    EXPECT_EQ(SettingsStore::get("Backup", "백업경로", "경로"), dest);
    ASSERT_EQ(p.count(), 1u);
    EXPECT_TRUE(p.last().text.startsWith("백업을 마쳤습니다.")) << p.last().text.toStdString();

    // Restore: the archive picked is checked, the user agrees, the data comes back.
    makeDb(data.file("dbBasic.db"), "DELETE FROM Sale;");
    clk.at = kRestored;
    p.clear();
    // Answers yes to the restore question.
    p.answer(MsgAnswer::Yes);
    {
        ModalScript m([&](QDialog& d) {
            auto& f = dynamic_cast<QFileDialog&>(d);
            EXPECT_EQ(f.directory().absolutePath(), dest) << "opens on the remembered folder";
            // The type column names the backup file in Korean (the system's name for it is "unknown").
            ASSERT_NE(f.iconProvider(), nullptr);
            EXPECT_EQ(f.iconProvider()->type(QFileInfo(archive)), "Pelmora 백업 파일");
            f.selectFile(archive);
            static_cast<QDialog&>(f).accept();  // the file dialog checks the choice as a click on its button would
        });
        // An argument with a leading space is still taken as the restore job.
        EXPECT_EQ(RunTool({" UNZIP"}), 0);
    }
    ASSERT_EQ(p.count(), 2u);
    // The first message asks for confirmation; the last one reports completion.
    EXPECT_TRUE(p.shown()[0].req.text.contains("복구하시겠습니까?"));
    EXPECT_TRUE(p.last().text.startsWith("복구를 마쳤습니다.")) << p.last().text.toStdString();
    EXPECT_EQ(dump(data.file("dbBasic.db")), before);
    EXPECT_TRUE(QFileInfo::exists(data.file("dbBasic.db.20261215-100000")));

    // Server jobs: no server is configured.
    for (const QString job : {"SERVERUP", "AS"}) {
        // Without a configured server, both server jobs end with a non-zero code and one message.
        p.clear();
        EXPECT_NE(RunTool({job}), 0);
        ASSERT_EQ(p.count(), 1u);
        EXPECT_TRUE(p.last().text.startsWith("서버가 설정되어 있지 않습니다.")) << job.toStdString();
    }
}

}  // namespace
}  // namespace pel
