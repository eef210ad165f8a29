// A process killed mid-write: the child (this same program, started again in child mode) repeats
// one user action on a data folder; the parent kills it with SIGKILL at a random moment, reopens
// the folder as the program starts (open, start-up schema steps), and requires every database to
// pass the engine's integrity check, the data check to find nothing to repair and the action's own
// rules to hold. PELMORA_KILLS sets the number of kills over all actions (20 when unset);
// PELMORA_CRASH_SEED repeats a run whose seed was printed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <random>
#include <thread>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "crash/CrashWorkloads.h"
#include "db/Dao.h"
#include "db/DbHandles.h"
#include "db/InitDb.h"
#include "db/ReportDb.h"
#include "db/Schema.h"
#include "statements/DataCheck.h"
#include "support/TempDir.h"

extern char** environ;

namespace pel::test::crash {
namespace {

constexpr int kCrashReadyFd = 100;  // the child's end of the "ready" pipe
constexpr const char* kCrashHotJournal = "HotJournal";

QString crashEnv(const char* name) { return QString::fromLocal8Bit(qgetenv(name)); }

// The total kills of a run and this action's share of it.
int crashKillsFor(int index) {
    bool ok = false;
    int total = crashEnv("PELMORA_KILLS").toInt(&ok);
    if (!ok || total < kCrashWorkloadCount) total = 20;
    return total / kCrashWorkloadCount + (index < total % kCrashWorkloadCount ? 1 : 0);
}

uint64_t crashSeed() {
    bool ok = false;
    const qulonglong given = crashEnv("PELMORA_CRASH_SEED").toULongLong(&ok);
    return ok ? given : std::random_device{}();
}

QString crashTail(const QString& log) {
    QFile f(log);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray all = f.readAll();
    return QString::fromUtf8(all.right(2000));
}

// A child run of this program in child mode: its id and the pipe it says "ready" on.
struct CrashChild {
    pid_t pid = -1;
    int readyFd = -1;
};

CrashChild crashSpawn(const QString& work, const QString& folder, int round, uint64_t seed, const QString& log) {
    CrashChild child;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return child;
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return child;
    self[n] = '\0';

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "PELMORA_CRASH_", 14) != 0) env.emplace_back(*e);
    env.push_back("PELMORA_CRASH_CHILD=" + work.toStdString());
    env.push_back("PELMORA_CRASH_DIR=" + folder.toStdString());
    env.push_back("PELMORA_CRASH_ROUND=" + std::to_string(round));
    env.push_back("PELMORA_CRASH_CHILD_SEED=" + std::to_string(seed));
    std::vector<char*> envp;
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string filter = "--gtest_filter=CrashChild.Run";
    char* argv[] = {self, filter.data(), nullptr};

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    const QByteArray logPath = QFile::encodeName(log);
    posix_spawn_file_actions_addopen(&fa, 1, logPath.constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    posix_spawn_file_actions_adddup2(&fa, fds[1], kCrashReadyFd);  // a dup carries no close-on-exec
    const int rc = posix_spawn(&child.pid, self, &fa, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&fa);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        child.pid = -1;
        return child;
    }
    child.readyFd = fds[0];
    return child;
}

// Waits for the child's "ready" byte; false when it ended or stayed silent for 30 s.
bool crashAwaitReady(const CrashChild& c) {
    pollfd p{c.readyFd, POLLIN, 0};
    if (::poll(&p, 1, 30000) != 1) return false;
    char b = 0;
    return ::read(c.readyFd, &b, 1) == 1;
}

// Kills the child; true when SIGKILL was what ended it (it had not ended on its own).
bool crashKill(CrashChild& c) {
    ::kill(c.pid, SIGKILL);
    int status = 0;
    ::waitpid(c.pid, &status, 0);
    ::close(c.readyFd);
    c = {};
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Journals the engine would play back: a journal whose header was never completed (its first byte
// still 0) holds no page the file lacks, and the engine leaves it for the next write to reuse. A
// super-journal ("-mj", written when a sale books credit in the attached credit file) that no hot
// journal names any more is inert: the engine never reads it again.
QStringList crashHotJournals(const QString& dataFolder) {
    QStringList hot;
    for (const QString& j : QDir(dataFolder).entryList({QStringLiteral("*-journal")}, QDir::Files)) {
        QFile f(QDir(dataFolder).filePath(j));
        if (f.open(QIODevice::ReadOnly) && f.read(1) != QByteArray(1, '\0') && f.size() > 0) hot << j;
    }
    return hot;
}

// What the restart finds wrong: the folder opened as the program opens it, the start-up steps, the
// engine's integrity check on every database, the data check and the action's own rules.
QStringList crashRestartCheck(const CrashWorkload& w, const QString& folder, const QString& data) {
    QStringList problems;
    const QDir dir(data);
    const QString basic = dir.filePath(QString::fromLatin1(initdb::kBasicFile));
    const QString credit = dir.filePath(QString::fromLatin1(initdb::kCreditFile));
    if (auto opened = OpenDatabases(basic, credit); !opened) return {QStringLiteral("open: ") + opened.failure().description};
    const SchemaResult steps = RunSchemaSteps(gDBBasic, gDBCredit);
    if (!steps.ok()) problems << QStringLiteral("start-up steps: ") + steps.failure->description;
    for (const DbFailure& f : steps.notices) problems << QStringLiteral("start-up notice: ") + f.description;

    auto integrity = [&](sql::Database& db, const char* name) {
        sql::Snapshot rs;
        if (!rs.load(db, QStringLiteral("PRAGMA integrity_check"))) {
            problems << QStringLiteral("%1: integrity check failed to run").arg(QLatin1String(name));
            return;
        }
        for (const auto& r : rs.rows())
            if (sql::toText(r[0]) != QLatin1String("ok"))
                problems << QStringLiteral("%1: %2").arg(QLatin1String(name), sql::toText(r[0]));
    };
    integrity(gDBBasic, initdb::kBasicFile);
    integrity(gDBCredit, initdb::kCreditFile);
    for (const char* name : {initdb::kPostFile, initdb::kMemoFile}) {
        sql::Database other;
        if (!other.open(dir.filePath(QString::fromLatin1(name)))) problems << QStringLiteral("%1 does not open").arg(QLatin1String(name));
        else integrity(other, name);
    }

    // The action's rules first: the data check repairs what it finds.
    problems << w.check(folder);
    if (auto made = CreateRPTFile(); !made) {
        problems << QStringLiteral("report scratch: ") + made.failure().description;
    } else {
        const statements::CheckRun run = statements::RunDataCheck(gDBBasic, gDBCredit, gDBReport, {});
        for (const QString& l : run.lines) problems << QStringLiteral("data check repaired: ") + l;
        for (const DbFailure& f : run.failures) problems << QStringLiteral("data check failed: ") + f.description;
        CloseRPTFile();
    }
    gDBCredit.close();
    gDBBasic.close();
    for (const QString& j : crashHotJournals(data)) problems << QStringLiteral("hot journal left after the restart: ") + j;
    return problems;
}

class KilledMidWrite : public ::testing::TestWithParam<int> {
protected:
    TempEnv env;
};

TEST_P(KilledMidWrite, RestartFindsNothingHalfWritten) {
    const CrashWorkload& w = CrashWorkloadAt(GetParam());
    const QString folder = env.file(QStringLiteral("crash"));
    const QString log = env.file(QStringLiteral("child.log"));
    QDir().mkpath(folder);
    const QString prepared = w.prepare(folder);
    ASSERT_TRUE(prepared.isEmpty()) << prepared.toStdString();

    const uint64_t seed = crashSeed();
    std::mt19937_64 rng(seed + static_cast<uint64_t>(GetParam()));
    std::uniform_int_distribution<int> delayUs(0, w.maxDelayMs * 1000);
    const int kills = crashKillsFor(GetParam());
    int journals = 0, missed = 0;
    for (int round = 0; round < kills; ++round) {
        if (w.beforeRound) {
            const QString laid = w.beforeRound(folder);
            ASSERT_TRUE(laid.isEmpty()) << laid.toStdString();
        }
        CrashChild child = crashSpawn(QString::fromLatin1(w.name), folder, round, rng(), log);
        ASSERT_GT(child.pid, 0) << "cannot start the child";
        const bool ready = crashAwaitReady(child);
        if (ready) std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        const bool killed = crashKill(child);
        ASSERT_TRUE(ready && killed) << "the child ended on its own (seed " << seed << ", round " << round << "):\n"
                                     << crashTail(log).toStdString();
        const QString data = w.dataFolder(folder);
        if (data.isEmpty()) {
            ++missed;
            continue;
        }
        if (!crashHotJournals(data).isEmpty()) ++journals;
        const QStringList problems = crashRestartCheck(w, folder, data);
        ASSERT_TRUE(problems.isEmpty()) << w.name << " killed in round " << round << " of seed " << seed
                                        << " (PELMORA_CRASH_SEED=" << seed << "):\n"
                                        << problems.join(QLatin1Char('\n')).toStdString();
    }
    std::cout << "[ kills    ] " << w.name << ": " << kills << " kills, " << journals
              << " left a hot journal to roll back, " << missed << " before the folder was laid; seed " << seed << '\n';
}

INSTANTIATE_TEST_SUITE_P(Actions, KilledMidWrite, ::testing::Range(0, kCrashWorkloadCount),
                         [](const ::testing::TestParamInfo<int>& i) { return std::string(CrashWorkloadAt(i.param).name); });

// A transaction too large for the page cache writes into the database file before its commit;
// killed then, only the journal beside the file can undo it. The program's open must roll it back,
// never lose it.
TEST(HotJournal, KilledTransactionIsRolledBackAtOpen) {
    TempEnv env;
    const QString folder = env.file(QStringLiteral("crash"));
    QString err;
    ASSERT_TRUE(initdb::CreateCurrentDatabases(folder, &err)) << err.toStdString();
    const QString basic = QDir(folder).filePath(QString::fromLatin1(initdb::kBasicFile));
    {
        sql::Database db;
        ASSERT_TRUE(db.open(basic));
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO PClass (Code, ClassName, Used) VALUES ('00001', 'c', 1)")));
        ASSERT_TRUE(db.exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
            " INSERT INTO Product (Code, PName, PNorm, PTax, PPices, BuyPrice, SalePrice, BaseStock, FairStock, Bigo,"
            " Unit, ClassCode, NowStock, NonStock, SortOrd)"
            " SELECT printf('%06d', i), 'original name of product ' || i, '', 1, 0, 0, 1000, 0, 0, '', '', '00001', 0, 1, 1"
            " FROM n")));
    }
    QFile before(basic);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray committed = before.readAll();
    before.close();

    CrashChild child = crashSpawn(QString::fromLatin1(kCrashHotJournal), folder, 0, 0, env.file(QStringLiteral("child.log")));
    ASSERT_GT(child.pid, 0);
    const bool ready = crashAwaitReady(child);
    QFile during(basic);
    ASSERT_TRUE(during.open(QIODevice::ReadOnly));
    const bool fileTouched = during.readAll() != committed;
    const bool journal = QFileInfo(basic + QStringLiteral("-journal")).size() > 0;
    ASSERT_TRUE(crashKill(child));
    ASSERT_TRUE(ready) << crashTail(env.file(QStringLiteral("child.log"))).toStdString();
    // The fixture shows the danger: uncommitted pages in the file, the journal the only way back.
    ASSERT_TRUE(fileTouched);
    ASSERT_TRUE(journal);

    ASSERT_TRUE(OpenDatabases(basic, QDir(folder).filePath(QString::fromLatin1(initdb::kCreditFile))));
    const auto changed = gDBBasic.scalar(QStringLiteral("SELECT COUNT(*) FROM Product WHERE PName NOT LIKE 'original%'"));
    const auto integrity = gDBBasic.scalar(QStringLiteral("PRAGMA integrity_check"));
    gDBCredit.close();
    gDBBasic.close();
    ASSERT_TRUE(changed && integrity);
    EXPECT_EQ(sql::toInt64(*changed), 0);
    EXPECT_EQ(sql::toText(*integrity), QStringLiteral("ok"));
    EXPECT_TRUE(crashHotJournals(folder).isEmpty());
}

// The hot-journal child: a transaction that spills into the file, then waits to be killed.
[[noreturn]] void crashHoldSpilledTransaction(const QString& folder) {
    sql::Database db;
    if (!OpenDB(db, QDir(folder).filePath(QString::fromLatin1(initdb::kBasicFile)))) std::_Exit(3);
    if (!db.exec(QStringLiteral("PRAGMA cache_size = 10"))) std::_Exit(3);
    auto* tr = new sql::Transaction(db);  // never ended: the kill ends it
    if (!tr->active() || !db.exec(QStringLiteral("UPDATE Product SET PName = 'changed ' || Code"))) std::_Exit(3);
    if (::write(kCrashReadyFd, "R", 1) != 1) std::_Exit(3);
    for (;;) ::pause();
}

// The child side of every kill run; skipped when run as an ordinary test.
TEST(CrashChild, Run) {
    const QString work = crashEnv("PELMORA_CRASH_CHILD");
    if (work.isEmpty()) GTEST_SKIP() << "runs only as the child of a kill run";
    const QString folder = crashEnv("PELMORA_CRASH_DIR");
    if (work == QLatin1String(kCrashHotJournal)) crashHoldSpilledTransaction(folder);
    const CrashWorkload* w = FindCrashWorkload(work);
    ASSERT_NE(w, nullptr) << work.toStdString();
    InstallCrashClock(crashEnv("PELMORA_CRASH_ROUND").toInt());
    std::mt19937_64 rng(crashEnv("PELMORA_CRASH_CHILD_SEED").toULongLong());
    ASSERT_EQ(::write(kCrashReadyFd, "R", 1), 1);
    w->loop(folder, rng);
}

}  // namespace
}  // namespace pel::test::crash
