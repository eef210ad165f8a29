// Another station's write lock, met by each counter and office action: a wait shorter than the
// busy timeout passes unseen; a longer one ends in the Korean busy box with nothing written, and
// the same action done again afterwards is stored.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <future>
#include <thread>

#include <QDir>
#include <QElapsedTimer>

#include "common/DbMessages.h"
#include "credit/CreditHandOff.h"
#include "credit/CreditMessages.h"
#include "credit/Receipt.h"
#include "db/BusyTimeout.h"
#include "db/Dao.h"
#include "db/InitDb.h"
#include "payment/SaleClosing.h"
#include "purchase/Payment.h"
#include "purchase/PurchaseBook.h"
#include "purchase/PurchaseMessages.h"
#include "support/FixedClock.h"
#include "support/PickedNow.h"
#include "support/ScriptedPrompter.h"
#include "support/TableDump.h"
#include "support/TempDir.h"
#include "tables/TableService.h"

namespace pel::test {
namespace {

// The sentence the busy box must contain; the second test looks for it in the text of the last
// prompt.
const QString kBwBusySentence = QStringLiteral("다른 컴퓨터나 프로그램이 데이터베이스를 사용 중입니다.");

// The other station: holds the write lock of one file from its own connection and thread.
class BwOtherStation {
public:
    // Takes the lock and returns once it is held; lets go after holdMs, or at release() when holdMs < 0.
    BwOtherStation(const QString& file, int holdMs) {
        // The worker thread reports through this promise whether it got the lock, and the
        // constructor blocks on its future, so a test never acts before the lock exists or is
        // known to have failed.
        std::promise<bool> held;
        auto heldNow = held.get_future();
        // The thread opens its own sql::Database, so the lock belongs to a second connection, as
        // another station's would; the lambda is mutable so that the moved-in promise can be set.
        m_thread = std::thread([this, file, holdMs, held = std::move(held)]() mutable {
            sql::Database db;
            // BEGIN IMMEDIATE takes the write lock at once rather than at the first write; if open
            // fails, the && skips it and locked is false.
            const bool locked = db.open(file) && db.exec(QStringLiteral("BEGIN IMMEDIATE"));
            // Set before the early return, so the constructor's get() returns even when locking
            // failed.
            held.set_value(locked);
            if (!locked) return;
            // A hold of 60 sleeps 60 ms and then rolls back whether or not release() was called; a
            // negative hold waits until release() sets m_release.
            if (holdMs >= 0) std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
            else m_release.get_future().wait();
            // Rolling back ends the transaction without writing anything and frees the lock.
            db.exec(QStringLiteral("ROLLBACK"));
        });
        m_locked = heldNow.get();
    }
    // release() comes before join() so that a thread waiting on m_release (holdMs < 0) wakes;
    // otherwise join() would block forever.
    ~BwOtherStation() {
        release();
        m_thread.join();
    }
    bool locked() const { return m_locked; }
    void release() {
        // The flag keeps the promise from being set twice, which would throw std::future_error;
        // the second test calls release() and then the destructor calls it again.
        if (!m_released) m_release.set_value();
        m_released = true;
    }

private:
    std::promise<void> m_release;
    bool m_released = false;
    bool m_locked = false;
    std::thread m_thread;
};

class BusyWait : public ::testing::Test {
protected:
    // Seeds one class, one product (sale price 8000, stock 50), one trader and one client, all
    // coded 000001, which every action refers to.
    void SetUp() override {
        folder = env.file(QStringLiteral("Dbs"));
        QString err;
        ASSERT_TRUE(initdb::CreateCurrentDatabases(folder, &err)) << err.toStdString();
        basicFile = QDir(folder).filePath(QString::fromLatin1(initdb::kBasicFile));
        creditFile = QDir(folder).filePath(QString::fromLatin1(initdb::kCreditFile));
        ASSERT_TRUE(OpenDB(basic, basicFile).ok());
        ASSERT_TRUE(OpenDB(credit, creditFile).ok());
        run(basic, "INSERT INTO PClass (Code, ClassName, Used) VALUES ('00001', '식사', 1)");
        run(basic,
            "INSERT INTO Product (Code, PName, PNorm, PTax, PPices, BuyPrice, SalePrice, BaseStock, FairStock, Bigo,"
            " Unit, ClassCode, NowStock, NonStock, SortOrd) VALUES ('000001', '김치찌개', '', 1, 0, 3000, 8000, 50, 0,"
            " '', '', '00001', 50, 0, 1)");
        run(basic, "INSERT INTO Trader (CODE, C_Name, BaseBalance, NowBalance) VALUES ('000001', '한솔식자재', 0, 0)");
        run(credit, "INSERT INTO Client (CODE, Name, BaseBalance, NowBalance) VALUES ('000001', '홍길동', 0, 0)");
        // Installs credit::BookPendingCredit as payment's credit booker; TearDown clears it again.
        payment::SetCreditBooker(&credit::BookPendingCredit);
    }
    void TearDown() override {
        payment::SetCreditBooker({});
        // Restores the default timeout so that a test's shortened one does not outlive it.
        sql::SetBusyTimeoutMs(sql::kBusyTimeoutMs);
    }
    // The two connections of this station, opened again under the busy timeout a test chose.
    void reopen(int busyTimeoutMs) {
        // Set before the connections are reopened, since those reopened connections are the ones
        // the test means to run under this timeout.
        sql::SetBusyTimeoutMs(busyTimeoutMs);
        ASSERT_TRUE(OpenDB(basic, basicFile).ok());
        ASSERT_TRUE(OpenDB(credit, creditFile).ok());
    }
    static void run(sql::Database& db, const char* q) {
        // On failure the message carries the query and the connection's last error.
        ASSERT_TRUE(db.exec(QString::fromUtf8(q))) << q << ": " << db.lastError().message.toStdString();
    }
    // A table with two order lines, for a sale to close.
    void seatTable(int table) {
        for (int i = 0; i < 2; ++i) {
            // Two lines of one 000001 at 8000 each give 16000, the due amount saleOf shows.
            const auto added = tables::AddOrderLine(basic, table, test::ProductNow(basic, QStringLiteral("000001")), 1, false);
            ASSERT_TRUE(added.ok() && added->refusal == tables::Refusal::None);
        }
        const auto board = tables::ReadBoard(basic, table, false);  // the party its board shows
        ASSERT_TRUE(board.ok());
        // The sale must later present this party as the one its screen showed.
        shown[table] = board->party;
    }
    payment::SaleToClose saleOf(int table, bool withCredit) {
        payment::SaleToClose sale;
        sale.tableNo = table;
        sale.shownParty = shown[table];
        // Two lines × 8000 = 16000.
        sale.shownDue = Currency::fromWhole(16000);
        if (withCredit) {
            // With credit: 6000 on the client's account plus 10000 received in cash makes the
            // 16000 due; without credit, the whole 16000 is received.
            sale.credits.push_back({{QStringLiteral("000001"), QStringLiteral("홍길동")}, Currency::fromWhole(6000),
                                    QStringLiteral("[05]18:30"), {}});
            sale.creditFile = creditFile;
        }
        sale.tender.received = Currency::fromWhole(withCredit ? 10000 : 16000);
        return sale;
    }

    // One user action as its screen does it: the data call, then the box of a failure. True when stored.
    struct Action {
        const char* name;
        bool creditFileHeld;  // the file the other station holds: the credit database, else the main one
        std::function<bool()> act;
    };
    // Table 3 gets a new order line, while tables 4 and 5 must already be seated; the two
    // credit-book actions are marked so that the other station locks the credit file instead.
    std::vector<Action> actions() {
        return {
            {"order line", false,
             [this] {
                 const auto r = tables::AddOrderLine(basic, 3, test::ProductNow(basic, QStringLiteral("000001")), 2, false);
                 // A data failure returns whatever ShowDbFailure returns; the second test requires
                 // that to be false, with exactly one prompt.
                 if (!r) return ShowDbFailure(r.failure());
                 return r->refusal == tables::Refusal::None;
             }},
            {"sale close", false,
             [this] {
                 const auto r = payment::CloseSale(basic, saleOf(4, false));
                 if (!r) return ShowDbFailure(r.failure());
                 return r->refusal == payment::PayRefusal::None;
             }},
            {"sale close with credit, credit book held", true,
             [this] {
                 const auto r = payment::CloseSale(basic, saleOf(5, true));
                 if (!r) return ShowDbFailure(r.failure());
                 return r->refusal == payment::PayRefusal::None;
             }},
            {"purchase line", false,
             [this] {
                 // The purchase screen's ShowResult turns the AddPurchase result into the action's
                 // true or false, showing any box itself.
                 return purchase::ShowResult(purchase::PurchaseAction::AddPurchase,
                                             purchase::AddPurchase(
                                                 basic, QStringLiteral("2026-03-14"),
                                                 Picked{QStringLiteral("000001"), QStringLiteral("한솔식자재")},
                                                 Picked{QStringLiteral("000001"), QStringLiteral("김치찌개")}));
             }},
            {"supplier payment", false,
             [this] {
                 purchase::SupplierPayment pay;
                 pay.fldPaymentDate = QStringLiteral("2026-03-14");
                 pay.fldAmount = Currency::fromWhole(20000);
                 return purchase::ShowResult(
                     purchase::PurchaseAction::SavePayment,
                     pay.Save(basic, true, Picked{QStringLiteral("000001"), QStringLiteral("한솔식자재")}));
             }},
            {"customer receipt", true,
             [this] {
                 credit::Receipt rec;
                 rec.fldReceiveDate = QStringLiteral("2026-03-14");
                 rec.fldAmount = Currency::fromWhole(3000);
                 // The receipt is saved on the credit connection, which is why this action's lock
                 // is taken on the credit file.
                 return credit::ShowResult(rec.Save(credit, {QStringLiteral("000001"), QStringLiteral("홍길동")}, true));
             }},
        };
    }

    TempEnv env;
    ScriptedPrompter prompts;
    FixedClock clockAt{QDate(2026, 3, 14), QTime(18, 30, 5)};
    QString folder, basicFile, creditFile;
    sql::Database basic, credit;
    std::map<int, tables::PartyShown> shown;  // by table, as seatTable left it
};

TEST_F(BusyWait, WaitShorterThanTheTimeoutIsNeverShown) {
    constexpr int kHoldMs = 60;
    // A 3000 ms timeout is far longer than the 60 ms hold, so each action should wait out the lock
    // instead of failing.
    ASSERT_NO_FATAL_FAILURE(reopen(3000));
    for (int t : {4, 5}) ASSERT_NO_FATAL_FAILURE(seatTable(t));
    for (const Action& a : actions()) {
        SCOPED_TRACE(a.name);
        QElapsedTimer waited;
        waited.start();
        // The timer starts before the constructor, which returns only once the lock is held, so
        // the elapsed time covers the whole hold.
        BwOtherStation other(a.creditFileHeld ? creditFile : basicFile, kHoldMs);
        ASSERT_TRUE(other.locked());
        EXPECT_TRUE(a.act());
        EXPECT_GE(waited.elapsed(), kHoldMs);  // it came no sooner than the other station let go
        // prompts is never cleared in this loop, so the count covers every action so far.
        EXPECT_EQ(prompts.count(), 0u) << prompts.texts().join('\n').toStdString();
    }
}

TEST_F(BusyWait, LockHeldPastTheTimeoutGivesTheBusyBoxAndTheActionCanBeRepeated) {
    // With 150 ms of patience and a lock held until release(), each action's first attempt must
    // fail.
    ASSERT_NO_FATAL_FAILURE(reopen(150));
    for (int t : {4, 5}) ASSERT_NO_FATAL_FAILURE(seatTable(t));
    for (const Action& a : actions()) {
        SCOPED_TRACE(a.name);
        prompts.clear();
        // A snapshot of both databases, to show that the failed attempt left no partial write.
        const QStringList before = Dump(basic) + Dump(credit);
        {
            BwOtherStation other(a.creditFileHeld ? creditFile : basicFile, -1);
            ASSERT_TRUE(other.locked());
            EXPECT_FALSE(a.act());
            // The lock is freed inside the block, and the destructor joins the thread before the
            // checks that follow.
            other.release();
        }
        ASSERT_EQ(prompts.count(), 1u);
        EXPECT_TRUE(prompts.last().text.contains(kBwBusySentence)) << prompts.last().text.toStdString();
        EXPECT_EQ(Dump(basic) + Dump(credit), before);  // nothing half-written

        // The same action again, with the lock now gone; prompts.count() still 1 shows that no new
        // box appeared.
        EXPECT_TRUE(a.act());  // the same action again, the other station done
        EXPECT_EQ(prompts.count(), 1u) << prompts.texts().join('\n').toStdString();
        // The retry changed something, so the action was stored this time.
        EXPECT_NE(Dump(basic) + Dump(credit), before);
    }
}

}  // namespace
}  // namespace pel::test
