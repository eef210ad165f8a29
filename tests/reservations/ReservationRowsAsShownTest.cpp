// The reservation book writes only the reservation it showed. Another station can change the
// reservation the book shows, or delete it and store another under its key (the layout laid down
// here numbers with AUTOINCREMENT, but a table laid down elsewhere, or another program, can give a
// key again); an edit or delete of the one shown is then refused, nothing is written, and the book
// reloads. The other station is a second connection on the same files.
#include <functional>

#include <QTest>

#include "common/DateWidgets.h"
#include "common/LookupDriver.h"
#include "platform/Spread.h"
#include "reservations/ReservationBookWindow.h"
#include "reservations/ReservationData.h"
#include "reservations/ReservationsFixture.h"
#include "support/FixedClock.h"
#include "support/LockProbe.h"
#include "support/SpreadDriver.h"
#include "support/TableDump.h"

namespace pel::test {
namespace {

const QString kReservationChanged = QStringLiteral("다른 곳에서 자료가 변경되었습니다. 자료를 다시 확인하세요.");

// Customers whose name contains the text; one match is taken, none is none.
class ShownCustomers : public LookupDialog {
public:
    LookupKind kind() const override { return LookupKind::Customer; }
    int FindRecords(const QString& text) override {
        sql::Snapshot rs;
        EXPECT_TRUE(rs.load(gDBCredit, QStringLiteral("SELECT CODE, Name FROM Client WHERE Name LIKE ? ORDER BY CODE"),
                            {QStringLiteral("%") + text + QStringLiteral("%")}));
        if (rs.RecordCount() == 1) {
            m_code = sql::toText(rs.field(0));
            m_name = sql::toText(rs.field(1));
        }
        return static_cast<int>(rs.RecordCount());
    }
    QString ResultCode() const override { return m_code; }
    QString ResultName() const override { return m_name; }
    void showModal() override {}

private:
    QString m_code, m_name;
};

struct ReservationsAsShown : ReservDb {
    void SetUp() override {
        ReservDb::SetUp();
        if (HasFatalFailure()) return;
        setLookupFactory(LookupKind::Customer, [] { return std::make_unique<ShownCustomers>(); });
        for (const auto& [code, name] : {std::pair{"000012", "홍길동"}, {"000013", "김철수"}, {"000014", "김영희"}})
            execCredit(u8("INSERT INTO Client (CODE, Name, Phone1) VALUES (?, ?, '')"), {u8(code), u8(name)});
        ASSERT_TRUE(other.open(appState().gDBCreditFile));
    }
    void TearDown() override {
        setLookupFactory(LookupKind::Customer, {});
        other.close();
        ReservDb::TearDown();
    }
    // A reservation stored on db for 2026-12-14 at time; its key.
    qint64 reserveOn(sql::Database& db, const char* time, const char* name) {
        const reservations::NewReservation r{u8("2026-12-01"), u8("09:00"), u8("2026-12-14"), u8(time), u8(name),
                                             u8(""),           u8(""),      u8("2"),          u8(""),   u8("0"),
                                             u8("0")};
        const auto added = reservations::AddReservation(db, r);
        EXPECT_TRUE(added && added->refusal.isEmpty());
        return added ? added->code : 0;
    }
    reservations::Reservation listed(qint64 code) {
        const auto rows = reservations::ListReservations(gDBCredit, u8("2000-01-01"), u8("2999-12-31"), QString());
        EXPECT_TRUE(rows.ok());
        for (const auto& r : *rows)
            if (r.code == code) return r;
        ADD_FAILURE() << "no reservation " << code;
        return {};
    }

    sql::Database other;  // the other station
    FixedClock clock{QDate(2026, 12, 14), QTime(10, 30)};
};

}  // namespace

// A reservation that differs from the one shown in any one field takes no write and no delete:
// nothing written. The one shown takes them, each naming it as the last write left it.
TEST_F(ReservationsAsShown, WritesAndDeleteCheckTheReservationAsShown) {
    using reservations::Field;
    const char* changes[][2] = {
        {"booked on", "UPDATE Reservation SET RDate = '2026-12-02'"},
        {"booked at", "UPDATE Reservation SET RTime = '09:01'"},
        {"date", "UPDATE Reservation SET \"Date\" = '2026-12-15'"},
        {"time", "UPDATE Reservation SET \"Time\" = '19:30'"},
        {"name", "UPDATE Reservation SET Name = '김영희'"},
        {"phone", "UPDATE Reservation SET TelNum = '010'"},
        {"memo", "UPDATE Reservation SET Memo = '창가'"},
        {"guests", "UPDATE Reservation SET MemNum = 3"},
        {"table", "UPDATE Reservation SET TableNum = '7'"},
        {"deposit", "UPDATE Reservation SET Earnest = 1000"},
        {"balance", "UPDATE Reservation SET MoneyLeft = 1000"},
    };
    const std::pair<Field, const char*> writes[] = {
        {Field::Time, "20:00"}, {Field::Name, "김철수"}, {Field::Memo, "생일"},     {Field::MemNum, "6"},
        {Field::TableNum, "3"}, {Field::Earnest, "50000"}, {Field::MoneyLeft, "10000"}, {Field::Date, "2026-12-20"},
    };
    for (const auto& [what, sql] : changes) {
        ASSERT_TRUE(gDBCredit.exec(u8("DELETE FROM Reservation")));
        const qint64 code = reserveOn(gDBCredit, "19:00", "홍길동");
        const reservations::Reservation shown = listed(code);
        ASSERT_TRUE(other.exec(u8(sql))) << what;
        const QStringList before = Dump(gDBCredit);
        for (const auto& [field, text] : writes) {
            const auto w = reservations::WriteReservationField(gDBCredit, code, field, u8(text), shown);
            ASSERT_TRUE(w.ok()) << what;
            EXPECT_TRUE(w->changed) << what << " changed, " << text;
            EXPECT_EQ(Dump(gDBCredit), before) << what << " changed, " << text;
        }
        EXPECT_EQ(reservations::DeleteReservation(gDBCredit, code, shown).value(), reservations::Deleted::Changed)
            << what;
        EXPECT_EQ(Dump(gDBCredit), before) << what;
    }
    ASSERT_TRUE(gDBCredit.exec(u8("DELETE FROM Reservation")));
    const qint64 code = reserveOn(gDBCredit, "19:00", "홍길동");
    reservations::Reservation shown = listed(code);
    for (const auto& [field, text] : writes) {
        const auto w = reservations::WriteReservationField(gDBCredit, code, field, u8(text), shown);
        ASSERT_TRUE(w.ok());
        EXPECT_FALSE(w->changed || w->gone) << text;
        EXPECT_EQ(w->stored, listed(code)) << text;
        shown = w->stored;
    }
    EXPECT_EQ(Rows(gDBCredit, u8("SELECT \"Date\", \"Time\", Name, Memo, MemNum, TableNum, Earnest, MoneyLeft"
                                 " FROM Reservation")),
              QStringList{u8("2026-12-20|20:00|김철수|생일|6|3|50000|10000")});
    EXPECT_EQ(reservations::DeleteReservation(gDBCredit, code, shown).value(), reservations::Deleted::Done);
    EXPECT_EQ(creditValue(u8("SELECT count(*) FROM Reservation")).toInt(), 0);
}

// The other station deletes the book's last reservation and stores another, for another customer,
// under the same key (given again, as a table numbering without AUTOINCREMENT would give it). Each edit and the delete of the one the book showed are refused with the
// sentence after the transaction, nothing is written, and the book reloads and shows the other
// station's reservation. A reservation unchanged elsewhere is still edited and deleted.
TEST_F(ReservationsAsShown, TheBookRefusesAReservationStoredAnewUnderItsKey) {
    using B = ReservationBookWindow;
    reserveOn(gDBCredit, "12:00", "김철수");
    reserveOn(gDBCredit, "19:00", "홍길동");
    B book(gDBCredit);
    book.show();
    SpreadDriver::flush();
    book.dateBar->setText(1, u8("2026-12-31"));
    Spread& g = *book.spList;
    SpreadDriver d(g);
    struct Act {
        const char* what;
        std::function<void()> run;
        const char* asks = nullptr;  // the question before the refusal
    };
    const Act acts[] = {
        {"date", [&] { d.editCell(B::cDate, 2, u8("1220")); }},
        {"time", [&] { d.editCell(B::cTime, 2, u8("2000")); }},
        {"name", [&] { d.editCell(B::cName, 2, u8("김철")); }},
        {"phone", [&] { d.editCell(B::cTelNum, 2, u8("02-111-2222")); }},
        {"memo", [&] { d.editCell(B::cMemo, 2, u8("생일")); }},
        {"guests", [&] { d.editCell(B::cMemNum, 2, u8("6")); }},
        {"table", [&] { d.editCell(B::cTableNum, 2, u8("3")); }},
        {"deposit", [&] { d.editCell(B::cEarnest, 2, u8("50000")); }},
        {"balance", [&] { d.editCell(B::cMoneyLeft, 2, u8("10000")); }},
        {"delete",
         [&] {
             prompts.answer(MsgAnswer::Yes);
             d.clickCell(B::cMemo, 2);
             book.ActionDelete();
         },
         "선택된 예약자료를 정말로 삭제 하시겠습니까?"},
    };
    // The other station stores each time for the customer the book's row does not show.
    const char* names[] = {"김영희", "홍길동"};
    int turn = 0;
    for (const Act& a : acts) {
        book.RefreshSheet();
        SpreadDriver::flush();
        ASSERT_EQ(g.MaxRows(), 3) << a.what;
        const qint64 code = book.GetRowCode(2);
        const QString name = u8(names[turn++ % 2]);
        ASSERT_NE(g.GetText(B::cName, 2), name) << a.what;
        ASSERT_EQ(reservations::DeleteReservation(other, code).value(), reservations::Deleted::Done) << a.what;
        const qint64 next = reserveOn(other, "19:00", names[(turn - 1) % 2]);
        ASSERT_TRUE(other.exec(u8("UPDATE Reservation SET Code = ? WHERE Code = ?"), {code, next})) << a.what;
        const QStringList before = Dump(gDBCredit);

        prompts.clear();
        if (a.asks) {
            a.run();
            SpreadDriver::flush();
            EXPECT_EQ(prompts.texts().join('|'), u8(a.asks) + u8("|") + kReservationChanged) << a.what;
        } else {
            LockProbe probe(appState().gDBCreditFile);
            a.run();
            SpreadDriver::flush();
            EXPECT_EQ(probe.boxes, QStringList{kReservationChanged.left(20)}) << a.what;
            EXPECT_EQ(probe.boxesUnderLock(), "") << a.what;
        }
        EXPECT_EQ(Dump(gDBCredit), before) << a.what;
        // Reloaded: the reservation under the key is the other station's.
        EXPECT_EQ(g.GetText(B::cName, 2), name) << a.what;
        EXPECT_EQ(g.GetText(B::cCode, 2), QString::number(code)) << a.what;
        EXPECT_EQ(g.GetText(B::cMemo, 2), u8("")) << a.what;
        EXPECT_EQ(g.GetText(B::cMemNum, 2), u8("2")) << a.what;
    }

    // Unchanged elsewhere (the first, and the last as reloaded): edited, then deleted.
    prompts.clear();
    d.editCell(B::cMemo, 1, u8("창가"));
    SpreadDriver::flush();
    d.editCell(B::cMemNum, 2, u8("4"));
    SpreadDriver::flush();
    d.editCell(B::cMemo, 2, u8("생일"));
    SpreadDriver::flush();
    EXPECT_EQ(prompts.texts().join('|'), u8(""));
    EXPECT_EQ(Rows(gDBCredit, u8("SELECT Name, Memo, MemNum FROM Reservation ORDER BY \"Time\"")),
              (QStringList{u8("김철수|창가|2"), u8("홍길동|생일|4")}));
    prompts.answer(MsgAnswer::Yes);
    d.clickCell(B::cMemo, 2);
    book.ActionDelete();
    EXPECT_EQ(creditValue(u8("SELECT count(*) FROM Reservation")).toInt(), 1);
}

}  // namespace pel::test
