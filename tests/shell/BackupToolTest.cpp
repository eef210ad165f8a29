// The backup tool on real SQLite files in temp folders: a backup restored gives back every row,
// a damaged or hostile archive changes nothing, and the tool's runs as the hand-off starts them.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QAbstractFileIconProvider>
#include <QFileDialog>
#include <QtEndian>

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

const QDateTime kTaken(QDate(2026, 12, 14), QTime(9, 30, 5));
const QDateTime kRestored(QDate(2026, 12, 15), QTime(10, 0, 0));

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
        EXPECT_TRUE(rows.load(db, "SELECT * FROM \"" + name + "\" ORDER BY 1"));
        for (const auto& r : rows.rows()) {
            QStringList cells;
            for (const auto& v : r) cells << (v.isNull() ? "<null>" : sql::toText(v));
            out << name + ": " + cells.join('|');
        }
    }
    return out;
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& b) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
}

// The four databases of a shop, with enough rows to span many pages.
struct DataFolder {
    explicit DataFolder(const QString& dir) : dir(dir) {
        QDir().mkpath(dir);
        QString sales = "BEGIN; CREATE TABLE Sale(No INTEGER PRIMARY KEY, Product TEXT, Kum CURRENCY);";
        for (int i = 1; i <= 3000; ++i)
            sales += QString("INSERT INTO Sale VALUES(%1, '생선구이 %1', %2);").arg(i).arg(i * 1000);
        makeDb(file("dbBasic.db"),
               sales + "CREATE TABLE PClass(Code TEXT, Name TEXT); INSERT INTO PClass VALUES('00001','주류'); COMMIT;");
        makeDb(file("dbCredit.db"), "CREATE TABLE Client(Code TEXT, Name TEXT, Pic BLOB);"
                                    "INSERT INTO Client VALUES('000001','김손님', x'00FF10');");
        makeDb(file("dbMemo.db"), "CREATE TABLE MEMO(SEQ INTEGER, Memo TEXT); INSERT INTO MEMO VALUES(0,'메모');");
        makeDb(file("dbPost.db"), "CREATE TABLE Post(Zip TEXT, Addr TEXT); INSERT INTO Post VALUES('04524','서울 중구');");
        writeBytes(file("readme.txt"), "not a database");
    }
    QString file(const QString& name) const { return QDir(dir).filePath(name); }
    QString dir;
};

const QStringList kNames = {"dbBasic.db", "dbCredit.db", "dbMemo.db", "dbPost.db"};

TEST(BackupArchive, BackupRestoredGivesBackEveryRow) {
    test::TempEnv e;
    const DataFolder data(e.file("Dbs"));
    const QString dest = e.file("backups");
    QDir().mkpath(dest);
    std::map<QString, QStringList> before;
    for (const QString& n : kNames) before[n] = dump(data.file(n));
    ASSERT_EQ(before["dbBasic.db"].size(), 3001);

    // Another station holds a write transaction with rows not yet committed: the copy is consistent
    // and holds only what was committed.
    sql::Database writer;
    ASSERT_TRUE(writer.open(data.file("dbBasic.db"), sql::Database::Mode::ReadWrite));
    ASSERT_TRUE(writer.execScript("BEGIN; INSERT INTO PClass VALUES('00002','미완료');"));

    const BackupOutcome b = CreateBackup(data.dir, dest, kTaken);
    ASSERT_TRUE(b.ok) << b.error.toStdString();
    ASSERT_TRUE(writer.execScript("ROLLBACK;"));
    writer.close();
    EXPECT_EQ(b.archive, QDir(dest).filePath("Pelmora-20261214-093005.pbk"));
    ASSERT_EQ(b.files.size(), 4u) << "every *.db, nothing else";
    EXPECT_EQ(QDir(dest).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"Pelmora-20261214-093005.pbk"})
        << "no work files left";
    const ArchiveInfo info = ReadArchiveInfo(b.archive);
    ASSERT_TRUE(info.ok) << info.error.toStdString();
    EXPECT_EQ(info.takenAt, kTaken);
    // A second backup in the same second gets a name of its own.
    EXPECT_EQ(CreateBackup(data.dir, dest, kTaken).archive, QDir(dest).filePath("Pelmora-20261214-093005-2.pbk"));

    // Work goes on after the backup; a database appears that the backup does not hold.
    makeDb(data.file("dbBasic.db"), "DELETE FROM Sale WHERE No > 10; UPDATE PClass SET Name='바뀜';");
    makeDb(data.file("dbMemo.db"), "INSERT INTO MEMO VALUES(1,'나중');");
    makeDb(data.file("dbExtra.db"), "CREATE TABLE T(x); INSERT INTO T VALUES(1);");
    const QStringList changedBasic = dump(data.file("dbBasic.db"));
    writeBytes(data.file("dbMemo.db-journal"), "");  // a leftover journal must not touch the restored file

    const RestoreOutcome r = RestoreBackup(b.archive, data.dir, kRestored);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.restored, kNames);
    for (const QString& n : kNames) EXPECT_EQ(dump(data.file(n)), before[n]) << n.toStdString();
    // The replaced files are kept aside under a dated name, unchanged.
    EXPECT_EQ(r.keptAside.size(), 4);
    EXPECT_EQ(dump(data.file("dbBasic.db.20261215-100000")), changedBasic);
    EXPECT_TRUE(QFileInfo::exists(data.file("dbMemo.db.20261215-100000-journal")));
    EXPECT_FALSE(QFileInfo::exists(data.file("dbMemo.db-journal")));
    EXPECT_EQ(dump(data.file("dbExtra.db")), QStringList{"T: 1"});
    EXPECT_EQ(bytesOf(data.file("readme.txt")), "not a database");
    EXPECT_TRUE(QDir(data.dir).entryList({".pelmora-restore-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
    EXPECT_EQ(DatabasesIn(data.dir), (QStringList{"dbBasic.db", "dbCredit.db", "dbExtra.db", "dbMemo.db", "dbPost.db"}))
        << "the kept files are not taken for databases by the next backup";
}

// An archive in the documented layout with any names and contents (checksums right).
QByteArray archiveOf(const std::vector<std::pair<QByteArray, QByteArray>>& files) {
    QByteArray a = "PELMORABAK";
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
    test::TempEnv e;
    const DataFolder data(e.file("Dbs"));
    const QString dest = e.file("backups");
    QDir().mkpath(dest);
    const BackupOutcome b = CreateBackup(data.dir, dest, kTaken);
    ASSERT_TRUE(b.ok) << b.error.toStdString();
    const QByteArray good = bytesOf(b.archive);
    const QByteArray sqliteFile = bytesOf(data.file("dbPost.db"));

    QByteArray flipped = good;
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
        for (const QString& n : kNames) EXPECT_EQ(bytesOf(data.file(n)), before[n]) << n.toStdString();
        EXPECT_EQ(QDir(data.dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), entriesBefore);
        EXPECT_FALSE(QFileInfo::exists(e.file("dbBasic.db")));
    }
}

TEST(BackupTool, BuiltBesideTheProgramUnderTheNameTheHandOffStarts) {
    // The test programs are built into the program's folder, where the hand-off looks.
    const QString tool = FindCompressionTool();
    ASSERT_FALSE(tool.isEmpty()) << AppPaths::programDir().toStdString();
    EXPECT_TRUE(QFileInfo(tool).isExecutable());
    EXPECT_TRUE(QFileInfo::exists(QDir(AppPaths::programDir()).filePath("pelmora")));
}

struct ModalScript {
    explicit ModalScript(ModalHandler h) { setModalHandler(std::move(h)); }
    ~ModalScript() { setModalHandler({}); }
};

class BackupClock : public Clock {
public:
    BackupClock() { setClock(this); }
    ~BackupClock() override { setClock(nullptr); }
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
            static_cast<QDialog&>(f).accept();  // the file dialog checks the choice as a click on its button would
        });
        EXPECT_EQ(RunTool({}), 0);
    }
    const QString archive = QDir(dest).filePath("Pelmora-20261214-093005.pbk");
    ASSERT_TRUE(QFileInfo::exists(archive)) << (p.count() ? p.last().text.toStdString() : "");
    EXPECT_EQ(SettingsStore::get("Backup", "백업경로", "경로"), dest);
    ASSERT_EQ(p.count(), 1u);
    EXPECT_TRUE(p.last().text.startsWith("백업을 마쳤습니다.")) << p.last().text.toStdString();

    // Restore: the archive picked is checked, the user agrees, the data comes back.
    makeDb(data.file("dbBasic.db"), "DELETE FROM Sale;");
    clk.at = kRestored;
    p.clear();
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
        EXPECT_EQ(RunTool({" UNZIP"}), 0);
    }
    ASSERT_EQ(p.count(), 2u);
    EXPECT_TRUE(p.shown()[0].req.text.contains("복구하시겠습니까?"));
    EXPECT_TRUE(p.last().text.startsWith("복구를 마쳤습니다.")) << p.last().text.toStdString();
    EXPECT_EQ(dump(data.file("dbBasic.db")), before);
    EXPECT_TRUE(QFileInfo::exists(data.file("dbBasic.db.20261215-100000")));

    // Server jobs: no server is configured.
    for (const QString job : {"SERVERUP", "AS"}) {
        p.clear();
        EXPECT_NE(RunTool({job}), 0);
        ASSERT_EQ(p.count(), 1u);
        EXPECT_TRUE(p.last().text.startsWith("서버가 설정되어 있지 않습니다.")) << job.toStdString();
    }
}

}  // namespace
}  // namespace pel
