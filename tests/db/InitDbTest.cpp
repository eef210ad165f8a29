/*
 * Tests that lay down database files in a folder. CreateDeliveredDatabases makes all four files
 * and refuses the whole run if any one exists. LayDownMissingDatabases adds only a missing memo or
 * postal file beside a main database. CreateCurrentDatabases yields the layout the schema steps
 * produce. Each test works in its own TempEnv and compares file bytes before and after, which
 * shows that a refusal wrote nothing. The last test drives the built pelmora-initdb executable
 * through several runs on one folder, reading its exit code, standard output and standard error.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <map>

#include "db/Dao.h"
#include "db/InitDb.h"
#include "DbFixture.h"
#include "support/ScriptedPrompter.h"

using namespace pel;
using namespace pel::sql;

TEST(InitDb, LaysDownTheFourDatabasesWithTheirSeedRows) {
    test::TempEnv env;
    const QString folder = env.file("new/Dbs");
    QString err;
    // The folder new/Dbs does not exist yet, so creation has to make it before the files can be
    // opened below.
    ASSERT_TRUE(initdb::CreateDeliveredDatabases(folder, &err)) << err.toStdString();
    Database basic, credit, post, memo;
    ASSERT_TRUE(basic.open(folder + "/dbBasic.db"));
    ASSERT_TRUE(credit.open(folder + "/dbCredit.db"));
    ASSERT_TRUE(post.open(folder + "/dbPost.db"));
    ASSERT_TRUE(memo.open(folder + "/dbMemo.db"));
    // Exactly one Init row, holding TableNum 20 and StartKum 0.
    EXPECT_EQ(test::count(basic, "SELECT count(*) FROM Init WHERE TableNum = 20 AND StartKum = 0"), 1);
    EXPECT_EQ(test::count(basic, "SELECT count(*) FROM Init"), 1);
    EXPECT_EQ(test::count(basic, "SELECT count(*) FROM Environment WHERE PassWord = ''"), 1);
    Snapshot cards;
    ASSERT_TRUE(cards.load(basic, "SELECT CODE, NAME, VAT FROM Card ORDER BY CODE"));
    // Ten seed cards ordered by CODE; the last has CODE 10 and VAT 1.5.
    ASSERT_EQ(cards.RecordCount(), 10);
    EXPECT_EQ(toText(cards.row(0)[1]), "비씨카드");
    EXPECT_EQ(toText(cards.row(7)[1]), "NH농협카드");
    EXPECT_EQ(toInt64(cards.row(9)[0]), 10);
    EXPECT_DOUBLE_EQ(toDouble(cards.row(9)[2]), 1.5);
    EXPECT_EQ(test::columnsOf(post, "Post"), "ZIPCODE:T SIDO:T GUGUN:T DONG:T BUNJI:T");
    EXPECT_EQ(test::count(post, "SELECT count(*) FROM Post"), 0);
    EXPECT_EQ(test::columnsOf(memo, "MEMO"), "SEQ:I TITLE:T CONTENTS:T");
    // The delivered layout: none of what the start-up steps add.
    EXPECT_EQ(test::columnsOf(basic, "Sale"), "Code:I PCode:T Quant:I Kum:I");
    EXPECT_FALSE(HasTable(basic, "Options").value());
    EXPECT_EQ(test::columnsOf(credit, "CREDIT"), "CODE:I CREDITDATE:T TCODE:T DETAIL:T PRICE:R DC:C TOTAL:C BIGO:T");

    // The steps then bring them up to date; the first start adds cards 11 to 13.
    test::ScriptedPrompter p;
    // Running the steps on the delivered pair adds three cards, so the count goes from 10 to 13.
    ASSERT_TRUE(RunSchemaSteps(basic, credit).ok());
    EXPECT_EQ(test::count(basic, "SELECT count(*) FROM Card"), 13);
}

// A credit file holding plain text makes the whole run refuse. The existence check comes before
// any file is written, so the basic and postal files never appear.
TEST(InitDb, RefusesToOverwriteAndLeavesEverythingAsItWas) {
    test::TempEnv env;
    const QString folder = env.path();
    QFile credit(folder + "/dbCredit.db");
    ASSERT_TRUE(credit.open(QIODevice::WriteOnly));
    credit.write("precious");
    credit.close();
    QString err;
    EXPECT_FALSE(initdb::CreateDeliveredDatabases(folder, &err));
    EXPECT_TRUE(err.contains("덮어쓰지 않습니다")) << err.toStdString();
    EXPECT_TRUE(err.contains("dbCredit.db"));
    EXPECT_FALSE(QFile::exists(folder + "/dbBasic.db"));
    EXPECT_FALSE(QFile::exists(folder + "/dbPost.db"));
    ASSERT_TRUE(credit.open(QIODevice::ReadOnly));
    EXPECT_EQ(credit.readAll(), "precious");
}

// Reads a whole file. A file that cannot be opened yields the text <missing>, which never equals
// the contents the tests write.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A folder in use that lost its memo or postal database gets only what is missing; the files that
// are there keep every byte (the main one here is not even a database: it is never opened). A lost
// credit database is never made again: the run lays down the rest, names dbCredit.db with the
// restore from a backup, and does not report success.
TEST(InitDb, AFolderInUseGetsOnlyItsMissingMemoAndPostalDatabases) {
    // Each case says which files exist beforehand (the main one always does) and which file names
    // the run must report as made, in that order.
    const struct {
        bool creditThere, memoThere, postThere;
        QStringList made;
    } cases[] = {
        {true, false, true, {"dbMemo.db"}},
        {true, true, false, {"dbPost.db"}},
        {true, false, false, {"dbMemo.db", "dbPost.db"}},
        {false, false, false, {"dbMemo.db", "dbPost.db"}},
        {false, false, true, {"dbMemo.db"}},
        {false, true, true, {}},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Failures are labelled with the case index n.
        SCOPED_TRACE(n);
        test::TempEnv env;
        const QString folder = env.path();
        std::map<QString, QByteArray> before;
        QStringList there = {"dbBasic.db"};
        if (c.creditThere) there << "dbCredit.db";
        if (c.memoThere) there << "dbMemo.db";
        if (c.postThere) there << "dbPost.db";
        for (const QString& name : there) {
            QFile f(folder + "/" + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // The file holds plain text rather than a database, so any rewrite by the run would
            // show up as changed bytes.
            f.write("kept " + name.toUtf8());
            before[name] = "kept " + name.toUtf8();
        }
        QStringList made;
        QString err;
        // The call succeeds exactly when the credit file exists. In the last case only credit is
        // missing, so nothing is made and the call still fails.
        EXPECT_EQ(initdb::LayDownMissingDatabases(folder, &made, &err), c.creditThere) << err.toStdString();
        if (c.creditThere) {
            EXPECT_TRUE(err.isEmpty()) << err.toStdString();
        } else {
            EXPECT_TRUE(err.contains("dbCredit.db")) << err.toStdString();
            EXPECT_TRUE(err.contains("백업에서 되살리십시오")) << err.toStdString();
        }
        QStringList madeNames;
        // made holds full paths; only the file names are compared.
        for (const QString& f : made) madeNames << QFileInfo(f).fileName();
        EXPECT_EQ(madeNames, c.made);
        for (const auto& [name, bytes] : before) EXPECT_EQ(fileBytes(folder + "/" + name), bytes) << name.toStdString();
        // A missing credit file stays missing.
        EXPECT_EQ(QFile::exists(folder + "/dbCredit.db"), c.creditThere);
        Database memo, post;
        // A freshly made memo file has to open and carry the memo layout.
        if (!c.memoThere) {
            ASSERT_TRUE(memo.open(folder + "/dbMemo.db"));
            EXPECT_EQ(test::columnsOf(memo, "MEMO"), "SEQ:I TITLE:T CONTENTS:T");
        }
        if (!c.postThere) {
            ASSERT_TRUE(post.open(folder + "/dbPost.db"));
            EXPECT_EQ(test::columnsOf(post, "Post"), "ZIPCODE:T SIDO:T GUGUN:T DONG:T BUNJI:T");
        }
        ++n;
    }
}

// Nothing missing: refused, nothing changed. A folder without a main database gets all four.
TEST(InitDb, LayingDownMissingFilesRefusesAWholeFolderAndFillsAnEmptyOne) {
    test::TempEnv env;
    QStringList made;
    QString err;
    // With no main database and a folder not yet made, all four files are laid down and reported.
    ASSERT_TRUE(initdb::LayDownMissingDatabases(env.file("Dbs"), &made, &err)) << err.toStdString();
    EXPECT_EQ(made.size(), 4);
    for (const char* name : {"dbBasic.db", "dbCredit.db", "dbPost.db", "dbMemo.db"})
        EXPECT_TRUE(QFile::exists(env.file("Dbs/") + name)) << name;
    const QByteArray memo = fileBytes(env.file("Dbs/dbMemo.db"));
    made.clear();
    // A second call finds nothing to add. It refuses with the refusal text, reports nothing made
    // and leaves the memo file's bytes as they were.
    EXPECT_FALSE(initdb::LayDownMissingDatabases(env.file("Dbs"), &made, &err));
    EXPECT_TRUE(made.isEmpty());
    EXPECT_TRUE(err.contains("덮어쓰지 않습니다")) << err.toStdString();
    EXPECT_EQ(fileBytes(env.file("Dbs/dbMemo.db")), memo);
}

TEST(InitDb, CurrentFixtureHasTheFullSchema) {
    test::TempEnv env;
    test::ScriptedPrompter p;
    QString err;
    // The current databases already hold what the schema steps add, such as Product.SortOrd and
    // the TableName table.
    ASSERT_TRUE(initdb::CreateCurrentDatabases(env.file("Dbs"), &err)) << err.toStdString();
    Database basic;
    ASSERT_TRUE(basic.open(env.file("Dbs/dbBasic.db")));
    EXPECT_TRUE(HasField(basic, "Product", "SortOrd").value());
    EXPECT_TRUE(HasTable(basic, "TableName").value());
}

TEST(InitDbTool, ExitsNonZeroWithAMessageWhenItCannotLayDown) {
    const QString tool = QCoreApplication::applicationDirPath() + "/pelmora-initdb";
    // Skipped, not failed, when the executable is not beside the test binary.
    if (!QFileInfo(tool).isExecutable()) GTEST_SKIP() << "tool not built beside the tests";
    test::TempEnv env;
    QProcess run;
    // Run one on an absent folder lays everything down and exits 0; each run waits up to 30
    // seconds.
    run.start(tool, {env.file("Dbs")});
    ASSERT_TRUE(run.waitForFinished(30000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(env.file("Dbs/dbBasic.db")));
    // Run two on the same full folder exits nonzero and puts the refusal text on standard error.
    run.start(tool, {env.file("Dbs")});
    ASSERT_TRUE(run.waitForFinished(30000));
    EXPECT_NE(run.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(run.readAllStandardError()).contains("덮어쓰지 않습니다"));
    // A lost memo database is laid down again beside the main one, which keeps its bytes.
    const QByteArray basic = fileBytes(env.file("Dbs/dbBasic.db"));
    ASSERT_TRUE(QFile::remove(env.file("Dbs/dbMemo.db")));
    // Run three, with only dbMemo.db gone, exits 0 and names that file on standard output.
    run.start(tool, {env.file("Dbs")});
    ASSERT_TRUE(run.waitForFinished(30000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    EXPECT_TRUE(QString::fromUtf8(run.readAllStandardOutput()).contains("dbMemo.db"));
    EXPECT_TRUE(QFile::exists(env.file("Dbs/dbMemo.db")));
    EXPECT_EQ(fileBytes(env.file("Dbs/dbBasic.db")), basic);
    // A lost credit database too: the memo database is laid down and said so, the credit one is
    // named with the way back, and the run fails.
    ASSERT_TRUE(QFile::remove(env.file("Dbs/dbMemo.db")));
    ASSERT_TRUE(QFile::remove(env.file("Dbs/dbCredit.db")));
    // Run four, with memo and credit both gone, still makes the memo file but exits nonzero and
    // puts the restore-from-backup text on standard error.
    run.start(tool, {env.file("Dbs")});
    ASSERT_TRUE(run.waitForFinished(30000));
    EXPECT_NE(run.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(run.readAllStandardOutput()).contains("dbMemo.db"));
    const QString told = QString::fromUtf8(run.readAllStandardError());
    EXPECT_TRUE(told.contains("dbCredit.db")) << told.toStdString();
    EXPECT_TRUE(told.contains("백업에서 되살리십시오")) << told.toStdString();
    EXPECT_TRUE(QFile::exists(env.file("Dbs/dbMemo.db")));
    EXPECT_FALSE(QFile::exists(env.file("Dbs/dbCredit.db")));
    EXPECT_EQ(fileBytes(env.file("Dbs/dbBasic.db")), basic);
    // Run five gives no folder argument at all and has to exit nonzero.
    run.start(tool, {});
    ASSERT_TRUE(run.waitForFinished(30000));
    EXPECT_NE(run.exitCode(), 0);
}
