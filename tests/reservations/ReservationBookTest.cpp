// The reservation book: the list of a period with its entry row, storing a reservation once its
// customer is entered (with the key the engine gave it), the checks of each column, writing one
// field of a stored reservation, deleting, and the name filter.
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/DateWidgets.h"
#include "platform/ModalRunner.h"
#include "platform/Spread.h"
#include "reservations/ReservationBookWindow.h"
#include "reservations/ReservationData.h"
#include "reservations/ReservationScreens.h"
#include "reservations/ReservationsFixture.h"
#include "reservations/TableNameScreens.h"
#include "shell/ScreenRegistry.h"
#include "shell/StartOfDayDialog.h"
#include "support/FixedClock.h"
#include "support/SpreadDriver.h"

namespace pel::test {
namespace {

using B = ReservationBookWindow;

// The customer list as the credit screens offer it: customers whose name contains the text.
class CustomerList : public QDialog, public LookupDialog {
public:
    LookupKind kind() const override { return LookupKind::Customer; }
    int FindRecords(const QString& text) override {
        sql::Snapshot rs;
        EXPECT_TRUE(rs.load(gDBCredit, QStringLiteral("SELECT CODE, Name FROM Client WHERE Name LIKE ? ORDER BY CODE"),
                            {QStringLiteral("%") + text + QStringLiteral("%")}));
        for (const auto& r : rs.rows()) rows.push_back({r[0].toString(), r[1].toString()});
        if (rows.size() == 1) pick(0);
        return static_cast<int>(rows.size());
    }
    QString ResultCode() const override { return code; }
    QString ResultName() const override { return name; }
    void showModal() override { runModal(*this); }
    void pick(size_t i) {
        code = rows[i].first;
        name = rows[i].second;
    }
    std::vector<std::pair<QString, QString>> rows;
    QString code, name;
};

struct Book : ReservDb {
    void SetUp() override {
        ReservDb::SetUp();
        setLookupFactory(LookupKind::Customer, [] { return std::make_unique<CustomerList>(); });
        setLookupFactory(LookupKind::TableName, [] { return std::make_unique<TableNamePicker>(gDBBasic); });
        customer("000012", "홍길동", "010-1234-5678");
        customer("000013", "김철수", "");
        customer("000014", "김영희", "02-555-0101");
    }
    void TearDown() override {
        setLookupFactory(LookupKind::Customer, {});
        setLookupFactory(LookupKind::TableName, {});
        setEntryAction(LookupKind::Customer, {});
        ReservDb::TearDown();
    }
    void customer(const char* code, const char* name, const char* phone) {
        execCredit(u8("INSERT INTO Client (CODE, Name, Phone1) VALUES (?, ?, ?)"), {u8(code), u8(name), u8(phone)});
    }
    qint64 reservation(const char* date, const char* time, const char* name, int guests = 2) {
        execCredit(u8("INSERT INTO Reservation (RDate, RTime, \"Date\", \"Time\", Name, TelNum, Memo, MemNum, "
                      "TableNum, Earnest, MoneyLeft) VALUES ('2026-12-01', '09:00', ?, ?, ?, '', '', ?, '', 0.0, 0.0)"),
                   {u8(date), u8(time), u8(name), guests});
        return gDBCredit.lastInsertId();
    }
    QString field(qint64 code, const char* column) {
        return creditValue(u8("SELECT %1 FROM Reservation WHERE Code = ?").arg(u8(column)), {code}).toString();
    }
    int reservations() { return creditValue(u8("SELECT count(*) FROM Reservation")).toInt(); }
    // The book opened and listed as its first showing does.
    std::unique_ptr<B> open() {
        auto w = std::make_unique<B>(gDBCredit);
        w->show();
        SpreadDriver::flush();
        return w;
    }
    QStringList row(B& w, int r, std::initializer_list<int> cols) {
        QStringList out;
        for (int c : cols) out << w.spList->GetText(c, r);
        return out;
    }

    FixedClock clock{QDate(2026, 12, 14), QTime(10, 30)};
};

TEST_F(Book, OpensOnTodayWithTheEntryRowLast) {
    reservation("2026-12-14", "19:00", "홍길동");
    reservation("2026-12-14", "12:00", "김철수");
    reservation("2026-12-15", "12:00", "김영희");
    auto w = open();
    ASSERT_EQ(w->spList->MaxRows(), 3);
    EXPECT_EQ(row(*w, 1, {B::cDate, B::cTime, B::cName}), (QStringList{u8("2026-12-14"), u8("12:00"), u8("김철수")}));
    EXPECT_EQ(row(*w, 2, {B::cDate, B::cTime, B::cName}), (QStringList{u8("2026-12-14"), u8("19:00"), u8("홍길동")}));
    EXPECT_EQ(row(*w, 3, {B::cRDate, B::cRTime, B::cDate, B::cName, B::cCode}),
              (QStringList{u8("2026-12-14"), u8("10:30"), u8("2026-12-14"), u8(""), u8("")}));
    EXPECT_EQ(w->spList->ActiveCol(), B::cDate);
    EXPECT_EQ(w->spList->ActiveRow(), 3);
    // The booking date and time of stored reservations are not edited; those of the entry row are.
    EXPECT_TRUE(w->spList->IsCellLocked(B::cRDate, 1));
    EXPECT_TRUE(w->spList->IsCellLocked(B::cRTime, 2));
    EXPECT_FALSE(w->spList->IsCellLocked(B::cRDate, 3));
    EXPECT_FALSE(w->spList->IsCellLocked(B::cName, 1));

    // The name filter takes the name part of "code name"; Esc empties it and lists everyone again.
    w->txtClient->setText(u8("000012 홍길동"));
    w->dateBar->setText(1, u8("2026-12-31"));
    w->RefreshSheet();
    ASSERT_EQ(w->spList->MaxRows(), 2);
    EXPECT_EQ(w->spList->GetText(B::cName, 1), u8("홍길동"));
    w->txtClient->setFocus();
    QTest::keyClick(w->txtClient, Qt::Key_Escape);
    EXPECT_TRUE(w->txtClient->text().isEmpty());
    EXPECT_EQ(w->spList->MaxRows(), 4);
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u8(" | ")).toStdString();
}

TEST_F(Book, ACustomerOnTheEntryRowStoresTheReservationUnderItsOwnKey) {
    // Another station adds a reservation at the same moment: the highest key is not ours.
    execCredit(u8("CREATE TRIGGER other_station AFTER INSERT ON Reservation WHEN NEW.Name <> 'other' BEGIN "
                  "INSERT INTO Reservation (RDate, RTime, \"Date\", \"Time\", Name, MemNum, Earnest, MoneyLeft) "
                  "VALUES ('2026-12-14', '10:30', '2026-12-20', '', 'other', 0, 0.0, 0.0); END"));
    auto w = open();
    SpreadDriver d(*w->spList);
    d.editCell(B::cDate, 1, u8("1224"));
    d.editCell(B::cTelNum, 1, u8("999"));  // replaced by the customer's number
    d.editCell(B::cName, 1, u8("홍길"));
    d.flush();
    ASSERT_EQ(reservations(), 2);
    const qint64 code = creditValue(u8("SELECT Code FROM Reservation WHERE Name = ?"), {u8("홍길동")}).toLongLong();
    ASSERT_GT(code, 0);
    EXPECT_EQ(w->spList->GetText(B::cCode, 1), QString::number(code));
    EXPECT_EQ(row(*w, 1, {B::cRDate, B::cRTime, B::cDate, B::cName, B::cTelNum}),
              (QStringList{u8("2026-12-14"), u8("10:30"), u8("2026-12-24"), u8("홍길동"), u8("010-1234-5678")}));
    EXPECT_EQ(field(code, "\"Date\"") + u8("|") + field(code, "TelNum") + u8("|") + field(code, "RTime"),
              u8("2026-12-24|010-1234-5678|10:30"));
    // A fresh entry row below, dated with the last valid date; the cursor goes on to the content.
    ASSERT_EQ(w->spList->MaxRows(), 2);
    EXPECT_EQ(row(*w, 2, {B::cDate, B::cName, B::cCode}), (QStringList{u8("2026-12-24"), u8(""), u8("")}));
    EXPECT_EQ(w->spList->ActiveCol(), B::cMemo);
    EXPECT_EQ(w->spList->ActiveRow(), 1);
    EXPECT_TRUE(w->spList->IsCellLocked(B::cRDate, 1));

    // The content is held to 50 bytes: 25 Korean characters pass, one more byte is refused.
    d.editCell(B::cMemo, 1, QString(25, QChar(u'가')));
    d.flush();
    EXPECT_EQ(field(code, "Memo"), QString(25, QChar(u'가')));
    d.editCell(B::cMemo, 1, QString(25, QChar(u'가')) + u8("a"));
    d.flush();
    EXPECT_EQ(prompts.last().text, u8("공백포함 최대 50자(한글 25자)를 넘을수 없습니다."));
    EXPECT_EQ(w->spList->GetText(B::cMemo, 1), QString(25, QChar(u'가')));
    EXPECT_EQ(field(code, "Memo"), QString(25, QChar(u'가')));
}

TEST_F(Book, EditsOfAStoredReservationWriteTheirFieldOrKeepTheStoredValue) {
    exec(u8("INSERT INTO TableName (TableNo, NAME) VALUES (3, '창가'), (4, '룸')"));
    const qint64 code = reservation("2026-12-14", "19:00", "홍길동", 4);
    execCredit(u8("UPDATE Reservation SET TelNum = '010', Earnest = 50000.0 WHERE Code = ?"), {code});
    auto w = open();
    SpreadDriver d(*w->spList);
    struct Case {
        int col;
        const char* typed;
        const char* shown;   // the cell afterwards
        const char* column;  // the stored field
        const char* stored;
        const char* box;     // the box shown, "" for none
    } cases[] = {
        {B::cTime, "1930", "19:30", "\"Time\"", "19:30", ""},
        {B::cTime, "2575", "19:30", "\"Time\"", "19:30", "*"},  // an impossible time: CheckTime's box
        {B::cTime, "123", "19:30", "\"Time\"", "19:30", ""},  // another length: refused quietly
        {B::cDate, "1225", "2026-12-25", "\"Date\"", "2026-12-25", ""},
        {B::cDate, "2530", "2026-12-25", "\"Date\"", "2026-12-25", "*"},
        {B::cMemNum, "6", "6", "MemNum", "6", ""},
        {B::cMemNum, "", "6", "MemNum", "6", ""},             // emptied: the stored count comes back
        {B::cEarnest, "", "50000", "CAST(Earnest AS INTEGER)", "50000", ""},  // likewise an amount
        {B::cEarnest, "70,000", "70000", "CAST(Earnest AS INTEGER)", "70000", ""},
        {B::cTelNum, "", "", "TelNum", "", ""},               // a field that takes the empty text
        {B::cTableNum, "창", "창가", "TableNum", "창가", ""},   // one named table matches
        {B::cTableNum, "테라스", "테라스", "TableNum", "테라스", ""},  // no named table: kept as typed
        {B::cName, "김영", "김영희", "Name", "김영희", ""},
    };
    for (const Case& c : cases) {
        prompts.clear();
        d.clickCell(B::cDate, 2);  // from another cell, so the text is selected and typing replaces it
        d.clickCell(c.col, 1);
        if (QString::fromUtf8(c.typed).isEmpty())
            d.press(Qt::Key_Delete);
        else
            d.type(u8(c.typed));
        d.press(Qt::Key_Return);
        d.flush();
        const std::string what = std::to_string(c.col) + " " + c.typed;
        EXPECT_EQ(w->spList->GetText(c.col, 1), u8(c.shown)) << what;
        EXPECT_EQ(field(code, c.column), u8(c.stored)) << what;
        EXPECT_EQ(prompts.count(), std::string(c.box).empty() ? 0u : 1u) << what << prompts.texts().join(u8("|")).toStdString();
    }
    // The customer's number came with the name and is written when its cell is left.
    EXPECT_EQ(w->spList->GetText(B::cTelNum, 1), u8("02-555-0101"));
    d.clickCell(B::cTelNum, 1);
    d.clickCell(B::cMemo, 1);
    EXPECT_EQ(field(code, "TelNum"), u8("02-555-0101"));
    EXPECT_EQ(w->lastValidDate(), u8("2026-12-25"));

    // A reservation another station deleted meanwhile is told, not written.
    execCredit(u8("DELETE FROM Reservation WHERE Code = ?"), {code});
    prompts.clear();
    d.editCell(B::cMemo, 1, u8("창가 자리"));
    d.flush();
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().text, u8("예약코드[%1]에 해당하는 자료를 찾을 수 없습니다.").arg(code));
}

// The content cell has no length limit of its own; a text pasted into it is still taken as typing
// takes it: the line break one blank, the control characters dropped.
TEST_F(Book, PastedContentIsStoredOnOneLineWithoutControlCharacters) {
    const qint64 code = reservation("2026-12-14", "19:00", "홍길동", 4);
    auto w = open();
    SpreadDriver d(*w->spList);
    d.clickCell(B::cMemo, 1);
    d.press(Qt::Key_F2);
    QGuiApplication::clipboard()->setText(u8("창가\r\n자리\x1b@"));
    d.press(Qt::Key_V, Qt::ControlModifier);
    d.press(Qt::Key_Return);
    d.flush();
    EXPECT_EQ(w->spList->GetText(B::cMemo, 1), u8("창가 자리@"));
    EXPECT_EQ(field(code, "Memo"), u8("창가 자리@"));
}

TEST_F(Book, AnUnknownCustomerIsOfferedForRegistration) {
    auto w = open();
    SpreadDriver d(*w->spList);
    // Declined: the cell gets its old text back and nothing is stored.
    prompts.answer(MsgAnswer::No);
    d.editCell(B::cName, 1, u8("박"));
    d.flush();
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().caption, u8("예약등록"));
    EXPECT_EQ(prompts.last().text, u8("[박]에 해당되는 자료를 찾을 수 없습니다.\r\n[박] 거래처을 등록하시겠습니까?"));
    EXPECT_EQ(w->spList->GetText(B::cName, 1), u8(""));
    EXPECT_EQ(reservations(), 0);

    // Accepted: the customer registered from the book is the reservation's customer.
    setEntryAction(LookupKind::Customer, [this](const QString& text, QString& code, QString& name) {
        customer("000015", "박민수", "010-9999-0000");
        code = u8("000015");
        name = text + u8("민수");
        return true;
    });
    prompts.answer(MsgAnswer::Yes);
    d.editCell(B::cName, 1, u8("박"));
    d.flush();
    ASSERT_EQ(reservations(), 1);
    EXPECT_EQ(row(*w, 1, {B::cName, B::cTelNum}), (QStringList{u8("박민수"), u8("010-9999-0000")}));

    // Several matches closed without a choice: refused without a further box.
    prompts.clear();
    ModalSteps steps;
    steps.then([](QDialog& dlg) { dlg.reject(); });
    d.editCell(B::cName, 2, u8("김"));
    d.flush();
    EXPECT_EQ(prompts.count(), 0u);
    EXPECT_EQ(reservations(), 1);
}

TEST_F(Book, DeleteRemovesTheActiveReservationAndTellsWhatStoppedIt) {
    const qint64 first = reservation("2026-12-14", "12:00", "김철수");
    const qint64 second = reservation("2026-12-14", "19:00", "홍길동");
    auto w = open();

    // The entry row is no reservation.
    w->spList->SetActiveCell(B::cName, 3);
    w->ActionDelete();
    EXPECT_EQ(prompts.last().text, u8("삭제할 예약자료를 선택하세요."));
    EXPECT_EQ(reservations(), 2);

    prompts.answer(MsgAnswer::Yes);
    w->spList->SetActiveCell(B::cName, 1);
    w->ActionDelete();
    EXPECT_EQ(prompts.last().text, u8("선택된 예약자료를 정말로 삭제 하시겠습니까?"));
    EXPECT_EQ(prompts.last().caption, u8("예약 삭제"));
    EXPECT_EQ(creditValue(u8("SELECT count(*) FROM Reservation WHERE Code = ?"), {first}).toInt(), 0);
    ASSERT_EQ(w->spList->MaxRows(), 2);
    EXPECT_EQ(w->spList->GetText(B::cCode, 1), QString::number(second));
    EXPECT_EQ(w->spList->GetText(B::cCode, 2), u8(""));

    // Failing: the engine's refusal is shown and the row stays.
    execCredit(u8("CREATE TRIGGER keep BEFORE DELETE ON Reservation BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    prompts.clear();
    prompts.answer(MsgAnswer::Yes);
    w->spList->SetActiveCell(B::cName, 1);
    w->ActionDelete();
    ASSERT_EQ(prompts.count(), 2u);
    EXPECT_TRUE(prompts.last().text.contains(u8("오류번호 : 1811"))) << prompts.last().text.toStdString();
    EXPECT_EQ(w->spList->MaxRows(), 2);

    // Gone meanwhile: said so, the row stays.
    execCredit(u8("DROP TRIGGER keep"));
    execCredit(u8("DELETE FROM Reservation"));
    prompts.clear();
    prompts.answer(MsgAnswer::Yes);
    w->ActionDelete();
    ASSERT_EQ(prompts.count(), 2u);
    EXPECT_EQ(prompts.last().text, u8("예약코드[%1]에 해당하는 자료를 찾을 수 없습니다.").arg(second));
    EXPECT_EQ(w->spList->MaxRows(), 2);
}

// A negative guest count and a telephone number longer than its field are refused with a box that
// says why, on a stored row and on the entry row alike; the number is never cut to fit.
TEST_F(Book, ANegativeGuestCountAndATooLongNumberAreRefusedAloud) {
    const qint64 code = reservation("2026-12-14", "19:00", "홍길동", 4);
    execCredit(u8("UPDATE Reservation SET TelNum = '010' WHERE Code = ?"), {code});
    auto w = open();
    SpreadDriver d(*w->spList);
    const int entry = w->spList->MaxRows();
    struct Case {
        int col, row;
        const char* typed;
        const char* shown;
        const char* box;
    } cases[] = {
        {B::cMemNum, 1, "-5", "4", "[인원수]은(는) 0 이상이어야 합니다."},
        {B::cTelNum, 1, "0101234567890123456", "010", "[전화번호]은(는) 최대 15자까지 입력할 수 있습니다."},
        {B::cMemNum, entry, "-5", "", "[인원수]은(는) 0 이상이어야 합니다."},
        {B::cTelNum, entry, "0101234567890123456", "", "[전화번호]은(는) 최대 15자까지 입력할 수 있습니다."},
    };
    for (const Case& c : cases) {
        prompts.clear();
        d.clickCell(B::cDate, 2 == c.row ? 1 : 2);
        d.clickCell(c.col, c.row);
        d.type(u8(c.typed));
        d.press(Qt::Key_Return);
        d.flush();
        const std::string what = std::to_string(c.col) + " " + c.typed;
        EXPECT_EQ(prompts.texts(), QStringList{u8(c.box)}) << what;
        EXPECT_EQ(w->spList->GetText(c.col, c.row), u8(c.shown)) << what;
    }
    EXPECT_EQ(field(code, "MemNum") + u8("|") + field(code, "TelNum"), u8("4|010"));
    EXPECT_EQ(reservations(), 1);
}

// A figure past what the guest count and amount cells take is told in the book's own words, not
// dropped without a word; the stored row keeps its figures.
TEST_F(Book, AFigureTheCellsRefuseIsTold) {
    const qint64 code = reservation("2026-12-14", "19:00", "홍길동", 4);
    auto w = open();
    SpreadDriver d(*w->spList);
    struct Case {
        int col;
        const char* typed;
        const char* box;
    } cases[] = {
        {B::cMemNum, "3000000000", "[인원수]에는 0부터 2,147,483,647까지 입력할 수 있습니다."},
        {B::cMemNum, "1,5", "[인원수]에 숫자를 입력하세요."},
        {B::cEarnest, "100000001", "[계약금]에는 -100,000,000부터 100,000,000까지 입력할 수 있습니다."},
        {B::cMoneyLeft, "-100000001", "[잔금]에는 -100,000,000부터 100,000,000까지 입력할 수 있습니다."},
    };
    for (const Case& c : cases) {
        prompts.clear();
        const QString before = w->spList->GetText(c.col, 1);
        d.editCell(c.col, 1, u8(c.typed));
        d.flush();
        EXPECT_EQ(prompts.texts(), QStringList{u8(c.box)}) << c.typed;
        EXPECT_EQ(w->spList->GetText(c.col, 1), before) << c.typed;
    }
    EXPECT_EQ(field(code, "MemNum"), u8("4"));
    EXPECT_EQ(reservations(), 1);
}

// A figure typed with more decimals than its cell takes (the amounts and the guest count are
// whole at every decimals setting) is refused in the book's own words, never rounded into another
// figure and stored; a figure of exactly the places its cell takes is stored.
TEST_F(Book, AFigureWithMoreDecimalsThanItsCellTakesIsRefused) {
    const char* whole = "에는 소수점 이하를 입력할 수 없습니다. 정수로 입력하세요.";
    struct Case {
        int decimals;
        int col;
        const char* typed;
        const char* caption;  // nullptr: taken
        const char* stored;   // Earnest/MoneyLeft/MemNum afterwards
    } cases[] = {
        {0, B::cEarnest, "1.5", "계약금", "0/0/4"},
        {2, B::cEarnest, "1.555", "계약금", "0/0/4"},
        {2, B::cMoneyLeft, "0.55", "잔금", "0/0/4"},
        {2, B::cMemNum, "2.5", "인원수", "0/0/4"},
        {2, B::cEarnest, "50000.00", nullptr, "50000/0/4"},
        {0, B::cMemNum, "6.0", nullptr, "0/0/6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        execCredit(u8("DELETE FROM Reservation"));
        const qint64 code = reservation("2026-12-14", "19:00", "홍길동", 4);
        appState().gDecimalPlaces = c.decimals;
        auto w = open();
        SpreadDriver d(*w->spList);
        prompts.clear();
        const QString before = w->spList->GetText(c.col, 1);
        d.editCell(c.col, 1, u8(c.typed));
        d.flush();
        EXPECT_EQ(prompts.texts(), c.caption ? QStringList{u8("[") + u8(c.caption) + u8("]") + u8(whole)} : QStringList{});
        if (c.caption) {
            EXPECT_EQ(w->spList->GetText(c.col, 1), before);
        }
        EXPECT_EQ(field(code, "Earnest") + u8("/") + field(code, "MoneyLeft") + u8("/") + field(code, "MemNum"),
                  u8(c.stored));
    }
}

TEST_F(Book, StoredValuesAreCheckedAgainstTheirFields) {
    using reservations::Field;
    struct Case {
        Field f;
        const char* text;
        bool accepted;
    } cases[] = {
        {Field::TelNum, "012345678901234", true},  {Field::TelNum, "0123456789012345", false},
        {Field::Name, "", false},                   {Field::Memo, "", true},
        {Field::MemNum, "12", true},                {Field::MemNum, "1.5", false},
        {Field::MemNum, "3000000000", false},       {Field::MemNum, "x", false},
        {Field::MemNum, "-5", false},               {Field::MemNum, "0", true},
        {Field::Earnest, "100,000,000", true},      {Field::Earnest, "100,000,001", false},
        {Field::RDate, "", false},                  {Field::RTime, "10:30:00", false},
    };
    const qint64 code = reservation("2026-12-14", "19:00", "홍길동");
    for (const Case& c : cases) {
        const auto w = reservations::WriteReservationField(gDBCredit, code, c.f, u8(c.text));
        ASSERT_TRUE(w.ok()) << c.text;
        EXPECT_EQ(w->refusal.isEmpty(), c.accepted) << c.text << " " << w->refusal.toStdString();
    }
    EXPECT_EQ(field(code, "CAST(Earnest AS INTEGER)"), u8("100000000"));
    reservations::NewReservation r;
    r.rDate = u8("2026-12-14");  // the booking time emptied
    r.name = u8("홍길동");
    const auto added = reservations::AddReservation(gDBCredit, r);
    ASSERT_TRUE(added.ok());
    EXPECT_EQ(added->refusal, u8("[접수시간]을(를) 입력하세요."));
    EXPECT_EQ(reservations(), 1);
}

TEST_F(Book, TheStartOfDaySaveOpensTheBookWhenTodayHasReservations) {
    RegisterReservationScreens();
    for (const char* form : {"FrmEnterTableName", "FrmReservation", "FrmMiniNotePad"})
        EXPECT_TRUE(hasScreen(u8(form))) << form;
    auto books = [] {
        std::vector<B*> out;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<B*>(t)) out.push_back(b);
        return out;
    };
    auto startDay = [] {
        StartOfDayDialog dlg(gDBBasic, gDBCredit);
        ASSERT_TRUE(dlg.Save());
        SpreadDriver::flush();
    };
    reservation("2026-12-15", "18:00", "김철수");  // tomorrow: the book stays closed
    startDay();
    EXPECT_TRUE(books().empty());

    reservation("2026-12-14", "18:00", "홍길동");
    startDay();
    ASSERT_EQ(books().size(), 1u);
    B* book = books().front();
    EXPECT_EQ(book->spList->MaxRows(), 2);
    EXPECT_EQ(book->spList->GetText(B::cName, 1), u8("홍길동"));
    delete book;
    clearScreens();
}

}  // namespace
}  // namespace pel::test
