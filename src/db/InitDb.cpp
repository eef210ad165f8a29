/*
 * Lays down new database files for an installation: each file is created fresh, filled with its
 * delivered tables from the schema definitions in one transaction, and removed again when anything
 * fails. The basic database can also get its seed rows. CreateDeliveredDatabases makes all four
 * files or none of them. LayDownMissingDatabases either does the same for an empty folder or,
 * beside an existing basic file, adds only the missing memo and post files. CreateCurrentDatabases
 * makes the delivered set and then runs the schema steps on the basic and credit files.
 */
#include "db/InitDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "db/Schema.h"
#include "db/TableDefs.h"

namespace pel::initdb {

namespace {

using sql::Database;

// A null error pointer means the caller wants no text.
void setError(QString* error, const QString& text) {
    if (error) *error = text;
}

// The engine's last message, followed by its extended code in parentheses.
QString engineText(const Database& db) {
    return QStringLiteral("%1 (%2)").arg(db.lastError().message).arg(db.lastError().extended);
}

// Stops at the first statement that fails; what already ran is left for the caller's transaction
// to undo.
bool createTables(Database& db, const std::vector<schema::Table>& tables) {
    for (const schema::Table& t : tables)
        for (const QString& s : schema::createStatements(t))
            if (!db.exec(s)) return false;
    return true;
}

// One Init row, one Environment row with an empty password, and ten Card rows with VAT 1.5 each;
// any failed insert stops the seeding.
bool seedBasic(Database& db) {
    if (!db.exec(QStringLiteral("INSERT INTO Init (TableNum, StartKum) VALUES (?, ?)"), {20, 0})) return false;
    if (!db.exec(QStringLiteral("INSERT INTO Environment (PassWord) VALUES (?)"), {QString()})) return false;
    static const char* const cards[] = {"비씨카드", "KB국민카드", "삼성카드", "신한카드", "현대카드",
                                        "롯데카드", "우리카드", "NH농협카드", "외환카드", "수협카드"};
    // Card codes run 1 to 10 in the order of the list.
    int code = 1;
    for (const char* name : cards)
        if (!db.exec(QStringLiteral("INSERT INTO Card (CODE, NAME, VAT) VALUES (?, ?, ?)"),
                     {code++, QString::fromUtf8(name), 1.5}))
            return false;
    return true;
}

// Creates path (which must not exist) and runs fill on it in one transaction; removes the file
// again when anything fails.
template <typename Fill>
bool createFile(const QString& path, QString* error, Fill fill) {
    // A database that already exists is never overwritten.
    if (QFileInfo::exists(path)) {
        setError(error, QStringLiteral("이미 있는 파일은 덮어쓰지 않습니다: %1").arg(path));
        return false;
    }
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        setError(error, QStringLiteral("폴더를 만들 수 없습니다: %1").arg(folder));
        return false;
    }
    Database db;
    if (!db.open(path, Database::Mode::ReadWriteCreate)) {
        setError(error, QStringLiteral("파일을 만들 수 없습니다: %1\n%2").arg(path, engineText(db)));
        // A failed open may still have left a file behind.
        QFile::remove(path);
        return false;
    }
    bool ok = false;
    {
        sql::Transaction tr(db);
        // Each step runs only after the one before it succeeds: fill needs an active transaction,
        // and commit needs a fill that succeeded. The block ends the transaction object before the
        // file is closed and removed below.
        ok = tr.active() && fill(db) && tr.commit();
    }
    if (!ok) {
        setError(error, QStringLiteral("데이터베이스를 만들지 못했습니다: %1\n%2").arg(path, engineText(db)));
        db.close();
        QFile::remove(path);
        // The engine keeps its journal beside the file while writing, so that file goes as well.
        QFile::remove(path + QStringLiteral("-journal"));
        return false;
    }
    return true;
}

}  // namespace

// With withSeed false the tables are left empty.
bool CreateDeliveredBasicTables(Database& db, bool withSeed) {
    return createTables(db, schema::deliveredBasicTables()) && (!withSeed || seedBasic(db));
}

bool CreateDeliveredCreditTables(Database& db) { return createTables(db, schema::deliveredCreditTables()); }

bool CreateDeliveredBasic(const QString& path, QString* error, bool withSeed) {
    return createFile(path, error, [&](Database& db) { return CreateDeliveredBasicTables(db, withSeed); });
}

bool CreateDeliveredCredit(const QString& path, QString* error) {
    return createFile(path, error, [](Database& db) { return CreateDeliveredCreditTables(db); });
}

bool CreateDeliveredPost(const QString& path, QString* error) {
    return createFile(path, error, [](Database& db) { return createTables(db, schema::deliveredPostTables()); });
}

bool CreateDeliveredMemo(const QString& path, QString* error) {
    return createFile(path, error, [](Database& db) { return createTables(db, schema::deliveredMemoTables()); });
}

bool CreateDeliveredDatabases(const QString& folder, QString* error) {
    const QDir dir(folder);
    // The order of the paths matches the creators called below: basic, credit, post, memo.
    const QString files[] = {dir.filePath(QString::fromLatin1(kBasicFile)), dir.filePath(QString::fromLatin1(kCreditFile)),
                             dir.filePath(QString::fromLatin1(kPostFile)), dir.filePath(QString::fromLatin1(kMemoFile))};
    for (const QString& f : files) {
        // All four are checked before any is made, so the cleanup below only ever removes files
        // this call created.
        if (QFileInfo::exists(f)) {
            setError(error, QStringLiteral("이미 있는 파일은 덮어쓰지 않습니다: %1").arg(f));
            return false;
        }
    }
    // Stops at the first file that fails; createFile has already removed that file, and the ones
    // made before it are removed below.
    const bool ok = CreateDeliveredBasic(files[0], error) && CreateDeliveredCredit(files[1], error) &&
                    CreateDeliveredPost(files[2], error) && CreateDeliveredMemo(files[3], error);
    if (!ok) {
        // Leave no half-laid installation behind (every file here was made by this call).
        for (const QString& f : files) QFile::remove(f);
    }
    return ok;
}

bool LayDownMissingDatabases(const QString& folder, QStringList* made, QString* error) {
    const QDir dir(folder);
    const QString basic = dir.filePath(QString::fromLatin1(kBasicFile));
    const QStringList all = {basic, dir.filePath(QString::fromLatin1(kCreditFile)),
                             dir.filePath(QString::fromLatin1(kPostFile)), dir.filePath(QString::fromLatin1(kMemoFile))};
    // With no basic file the folder counts as a new installation, and all four files are laid
    // down.
    if (!QFileInfo::exists(basic)) {
        if (!CreateDeliveredDatabases(folder, error)) return false;
        if (made) *made = all;
        return true;
    }
    // Checked one by one just before each is made: createFile refuses a path that appeared meanwhile.
    const struct {
        const char* file;
        bool (*create)(const QString&, QString*);
    } optional[] = {{kMemoFile, &CreateDeliveredMemo}, {kPostFile, &CreateDeliveredPost}};
    QStringList done;
    for (const auto& o : optional) {
        const QString path = dir.filePath(QString::fromLatin1(o.file));
        if (QFileInfo::exists(path)) continue;
        if (!o.create(path, error)) {
            // On failure only the files made in this run are removed.
            for (const QString& f : done) QFile::remove(f);
            return false;
        }
        done << path;
    }
    // made is filled before the credit check, so when false comes back for a missing credit file
    // it still lists the files laid down, which stay in place.
    if (made) *made = done;
    // The credit book is never laid down empty beside the records it belongs with: a folder in use
    // without it cannot start, so this run has not mended it, whatever else it laid down.
    const QString credit = dir.filePath(QString::fromLatin1(kCreditFile));
    if (!QFileInfo::exists(credit)) {
        setError(error, QStringLiteral("외상 데이터베이스 dbCredit.db 파일이 없습니다: %1\n"
                                       "외상 장부와 고객 잔액이 든 파일이므로 사용 중인 폴더에는 새로 만들지 않습니다. "
                                       "백업에서 되살리십시오(데이터압축 UNZIP).")
                            .arg(credit));
        return false;
    }
    // Finding nothing missing is reported as a failure.
    if (done.isEmpty()) {
        setError(error, QStringLiteral("메모와 우편번호 데이터베이스가 이미 있습니다. 이미 있는 파일은 덮어쓰지 않습니다: %1")
                            .arg(folder));
        return false;
    }
    return true;
}

bool CreateCurrentDatabases(const QString& folder, QString* error) {
    if (!CreateDeliveredDatabases(folder, error)) return false;
    const QDir dir(folder);
    Database basic, credit;
    if (!basic.open(dir.filePath(QString::fromLatin1(kBasicFile))) ||
        !credit.open(dir.filePath(QString::fromLatin1(kCreditFile)))) {
        setError(error, QStringLiteral("데이터베이스를 열 수 없습니다: %1").arg(folder));
        return false;
    }
    // On failure the files already laid down stay in the folder.
    if (!RunSchemaSteps(basic, credit).ok()) {
        setError(error, QStringLiteral("데이터베이스 구조를 최신으로 바꾸지 못했습니다: %1").arg(folder));
        return false;
    }
    return true;
}

}  // namespace pel::initdb
