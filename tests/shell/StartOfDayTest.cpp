// The start-of-day settings: what the save stores for typed values, and what it opens.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "settlement/Settlement.h"
#include "shell/StartOfDay.h"
#include "shell/StartOfDayDialog.h"
#include "shell/ShellFixture.h"
#include <QDir>

namespace pel::test {
namespace {

struct StartOfDayClock : Clock {
    QDateTime at;
    QDateTime now() const override { return at; }
};

struct StartOfDay : ::testing::Test {
    ShellDbs dbs;
    QStringList opened;
    void SetUp() override {
        registerScreen(u("FrmTrade"), [this] { opened << u("FrmTrade"); });
        registerScreen(u("FrmReservation"), [this] { opened << u("FrmReservation"); });
    }
    static QString copies() { return SettingsStore::get(kAppSettings, u("Registration"), u("출력장수")); }
    static QString autoShow() { return SettingsStore::get(appState().gAppTitle, kSectionEnv, u("AutoShowCliCnt")); }
    static QString init() {
        return text(gDBBasic, u("SELECT TableNum || '/' || StartKum FROM Init"));
    }
};

TEST_F(StartOfDay, LoadShowsStoredValues) {
    ASSERT_TRUE(gDBBasic.exec(u("UPDATE Init SET TableNum = 36, StartKum = 150000")));
    SettingsStore::set(kAppSettings, u("Registration"), u("출력장수"), u("2"));
    SettingsStore::set(appState().gAppTitle, kSectionEnv, u("AutoShowCliCnt"), u("0"));
    StartOfDayDialog w(gDBBasic, gDBCredit);
    EXPECT_EQ(w.windowTitle(), u("시작 설정"));
    EXPECT_EQ(w.tableCountBox->text(), u("36"));
    EXPECT_EQ(w.startingCashBox->text(), u("150,000"));
    EXPECT_EQ(w.ticketCopiesBox->text(), u("2"));
    EXPECT_FALSE(w.autoGuestCountBox->isChecked());
}

// The one reader of the Init row: the count every area uses (map, table names) is held to the
// tables the map can show, a missing row reads as none, and the cash reads as stored: one past the
// money range (another program's) has no figure and is kept as stored, never held to the range.
TEST_F(StartOfDay, TheStoredRowAsEveryAreaReadsIt) {
    const struct {
        const char* set;
        std::optional<int> count;
        Currency startKum;
        const char* stored;  // the stored cash as shown, "" when it is startKum
    } cases[] = {
        {"UPDATE Init SET TableNum = 36, StartKum = 150000", 36, Currency::fromWhole(150000), ""},
        {"UPDATE Init SET TableNum = 160, StartKum = 0.5", 160, Currency::fromRaw(5000), ""},
        {"UPDATE Init SET TableNum = 200", kMaxTables, Currency::fromRaw(5000), ""},
        {"UPDATE Init SET TableNum = -3", 0, Currency::fromRaw(5000), ""},
        {"UPDATE Init SET TableNum = NULL, StartKum = NULL", 0, Currency(), ""},
        {"UPDATE Init SET TableNum = 5, StartKum = 922337203685477", 5, Currency::largest(), ""},
        {"UPDATE Init SET StartKum = -922337203685477", 5, -Currency::largest(), ""},
        {"UPDATE Init SET StartKum = 1000000000000000", 5, Currency(), "1000000000000000"},
        {"UPDATE Init SET StartKum = 1e15", 5, Currency(), "1000000000000000"},
        {"UPDATE Init SET StartKum = -1e15", 5, Currency(), "-1000000000000000"},
        {"UPDATE Init SET StartKum = 922337203685478", 5, Currency(), "922337203685478"},
        {"DELETE FROM Init", std::nullopt, Currency(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        ASSERT_TRUE(gDBBasic.exec(QString::fromUtf8(c.set)));
        const auto init = ReadStartOfDay(gDBBasic);
        ASSERT_TRUE(init.ok());
        ASSERT_EQ(init->has_value(), c.count.has_value());
        if (!c.count) continue;
        EXPECT_EQ((*init)->tableCount, *c.count);
        EXPECT_EQ((*init)->startKum, c.startKum);
        EXPECT_EQ((*init)->cashPastRange, *c.stored != 0);
        if (*c.stored) {
            EXPECT_EQ((*init)->storedCash.toPlainString(), QString::fromUtf8(c.stored));
        }
    }
}

// A starting cash stored past the money range shows as stored; saved untouched it stays as stored
// (the count still saves), the closing copies it as stored, and a figure typed over it is stored.
TEST_F(StartOfDay, AStartingCashPastTheRangeIsShownAndKeptAsStored) {
    ASSERT_TRUE(gDBBasic.exec(u("UPDATE Init SET TableNum = 20, StartKum = 1000000000000000")));
    {
        ScriptedPrompter prompter;
        StartOfDayDialog w(gDBBasic, gDBCredit);
        w.show();
        EXPECT_EQ(w.startingCashBox->text(), u("1000000000000000"));
        w.tableCountBox->setText(u("30"));
        EXPECT_TRUE(w.Save());
        EXPECT_EQ(prompter.texts(), QStringList{});
    }
    EXPECT_EQ(init(), u("30/1000000000000000"));
    EXPECT_EQ(text(gDBBasic, u("SELECT typeof(StartKum) FROM Init")), u("integer"));
    const auto closed = settlement::RecordClosing(gDBBasic, u("2026-05-04-23-00-00"));
    ASSERT_TRUE(closed.ok());
    EXPECT_EQ(text(gDBBasic, u("SELECT StartKum FROM Magam")), u("1000000000000000"));
    {
        ScriptedPrompter prompter;
        StartOfDayDialog w(gDBBasic, gDBCredit);
        w.show();
        w.startingCashBox->setText(u("50000"));
        EXPECT_TRUE(w.Save());
    }
    EXPECT_EQ(init(), u("30/50000"));
}

TEST_F(StartOfDay, ValidationTable) {
    struct Case {
        QString tables, cash, copiesIn;
        bool saved;
        QString init, copies;
        QStringList boxes;
    };
    const QString maxMsg = u("테이블은 160개까지 관리가능합니다.");
    const QString minMsg = u("메뉴출력장수는 최소 1이상입니다.");
    const Case cases[] = {
        {u("200"), u("0"), u("1"), true, u("160/0"), u("1"), {maxMsg}},
        {u("161"), u("0"), u("1"), true, u("160/0"), u("1"), {maxMsg}},  // the first count over the limit
        {u("1,60"), u("50,000"), u("1"), true, u("160/50000"), u("1"), {}},
        {u("12"), u("0"), u("0"), true, u("12/0"), u("1"), {minMsg}},
        {u("12"), u("0"), u("-2"), true, u("12/0"), u("1"), {minMsg}},
        {u("12"), u("0"), u("0.4"), true, u("12/0"), u("1"), {minMsg}},
        {u("12"), u("0"), u("1.6"), true, u("12/0"), u("2"), {}},
        {u("12"), u("0"), u("2"), true, u("12/0"), u("2"), {}},
        // Halves go to the even neighbour.
        {u("12"), u("0"), u("0.5"), true, u("12/0"), u("1"), {minMsg}},
        {u("12"), u("0"), u("2.5"), true, u("12/0"), u("2"), {}},
        {u("0"), u("0"), u("1"), true, u("0/0"), u("1"), {}},
        // Figures far beyond an int are capped, never wrapped round.
        {u("99,999,999,999"), u("0"), u("3,000,000,000"), true, u("160/0"), u("2147483647"), {maxMsg}},
        // Refused: nothing stored, the window stays.
        {u("abc"), u("0"), u("1"), false, u("20/0"), QString(), {u("[테이블갯수]에 숫자를 입력하세요.")}},
        {u("12"), u("1만"), u("1"), false, u("20/0"), QString(), {u("[시작 금액]에 숫자를 입력하세요.")}},
        {u("-3"), u("0"), u("1"), false, u("20/0"), QString(), {u("[테이블갯수]은(는) 0 이상이어야 합니다.")}},
        {u("12"), u("-100"), u("1"), false, u("20/0"), QString(), {u("[시작 금액]은(는) 0 이상이어야 합니다.")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tables.toStdString() + " " + c.cash.toStdString() + " " + c.copiesIn.toStdString());
        ASSERT_TRUE(gDBBasic.exec(u("UPDATE Init SET TableNum = 20, StartKum = 0")));
        SettingsStore::remove(kAppSettings, u("Registration"), u("출력장수"));
        opened.clear();
        ScriptedPrompter prompter;
        StartOfDayDialog w(gDBBasic, gDBCredit);
        w.show();
        w.tableCountBox->setText(c.tables);
        w.startingCashBox->setText(c.cash);
        w.ticketCopiesBox->setText(c.copiesIn);
        EXPECT_EQ(w.Save(), c.saved);
        EXPECT_EQ(w.isVisible(), !c.saved);
        EXPECT_EQ(init(), c.init);
        EXPECT_EQ(copies(), c.copies);
        EXPECT_EQ(prompter.texts(), c.boxes);
        if (c.copies == u("1") && !c.boxes.isEmpty() && c.boxes[0] == minMsg) {
            EXPECT_EQ(w.ticketCopiesBox->text(), u("1"));
        }
        EXPECT_EQ(opened, c.saved ? QStringList{u("FrmTrade")} : QStringList{});
    }
}

TEST_F(StartOfDay, CheckBoxAndTypingThroughTheWindow) {
    ModalScript windows;
    windows.then([](QDialog& d) {
        auto& w = static_cast<StartOfDayDialog&>(d);
        w.autoGuestCountBox->setChecked(false);
        w.tableCountBox->clear();
        QTest::keyClicks(w.tableCountBox, u("1500"));
        EXPECT_EQ(w.tableCountBox->text().trimmed(), u("1,500")) << "reformatted while typing";
        w.tableCountBox->setText(u("30"));
        w.saveButton->click();
    });
    StartOfDayDialog w(gDBBasic, gDBCredit);
    runModal(w);
    EXPECT_EQ(autoShow(), u("0"));
    EXPECT_EQ(init(), u("30/0"));
    EXPECT_EQ(opened, QStringList{u("FrmTrade")});
}

TEST_F(StartOfDay, MissingInitRowIsReportedAndTheWindowStays) {
    ASSERT_TRUE(gDBBasic.exec(u("DELETE FROM Init")));
    ScriptedPrompter prompter;
    StartOfDayDialog w(gDBBasic, gDBCredit);
    w.show();
    w.tableCountBox->setText(u("10"));
    w.startingCashBox->setText(u("0"));
    EXPECT_FALSE(w.Save());
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(prompter.count(), 1u);
    EXPECT_TRUE(prompter.last().text.contains(u("저장하지 못했습니다")));
    EXPECT_TRUE(copies().isEmpty()) << "nothing else stored";
    EXPECT_TRUE(opened.isEmpty());
}

// A count below a table that is seated or has order lines would hide that table from the map and
// keep the day from closing: refused, naming the table; a count that still shows it is taken.
TEST_F(StartOfDay, CountBelowAUsedTableIsRefused) {
    ASSERT_TRUE(gDBBasic.exec(u("INSERT INTO TableInfo (TableNo, CustomerNum, SeatTime) VALUES (18, 2, '12:00')")));
    ASSERT_TRUE(gDBBasic.exec(u("INSERT INTO Sale (Code, PCode, Quant, Kum, Seq, OrdTime, bPrint)"
                                " VALUES (25, '000001', 1, 8000, 1, '12:05', 0)")));
    ASSERT_TRUE(gDBBasic.exec(u("UPDATE Init SET TableNum = 30, StartKum = 0")));
    struct Case {
        QString tables;
        bool saved;
        QString init;
    };
    const Case cases[] = {
        {u("20"), false, u("30/0")},  // table 25 has lines
        {u("24"), false, u("30/0")},
        {u("25"), true, u("25/0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tables.toStdString());
        opened.clear();
        ScriptedPrompter prompter;
        StartOfDayDialog w(gDBBasic, gDBCredit);
        w.show();
        w.tableCountBox->setText(c.tables);
        EXPECT_EQ(w.Save(), c.saved);
        EXPECT_EQ(init(), c.init);
        if (c.saved) {
            EXPECT_EQ(prompter.count(), 0u);
        } else {
            EXPECT_EQ(prompter.texts(),
                      QStringList{u("25번 테이블이 사용중입니다.\r\n테이블갯수는 25개 이상이어야 합니다.")});
            EXPECT_TRUE(w.isVisible());
        }
        EXPECT_EQ(opened, c.saved ? QStringList{u("FrmTrade")} : QStringList{});
    }
}

TEST_F(StartOfDay, ReservationTodayOpensTheReservationBook) {
    StartOfDayClock clk;
    clk.at = QDateTime(QDate(2026, 3, 14), QTime(9, 0));
    setClock(&clk);
    ASSERT_TRUE(gDBCredit.exec(u("INSERT INTO Reservation (RDate, RTime, \"Date\", \"Time\", Name) "
                                 "VALUES ('2026-03-10', '10:00', '2026-03-14', '18:00', '홍길동')")));
    StartOfDayDialog w(gDBBasic, gDBCredit);
    w.show();
    EXPECT_TRUE(w.Save());
    EXPECT_EQ(opened, (QStringList{u("FrmTrade"), u("FrmReservation")}));
    clk.at = QDateTime(QDate(2026, 3, 15), QTime(9, 0));
    opened.clear();
    StartOfDayDialog w2(gDBBasic, gDBCredit);
    EXPECT_TRUE(w2.Save());
    EXPECT_EQ(opened, QStringList{u("FrmTrade")});
    setClock(nullptr);
}

// The print-copies setting cannot be written (a folder stands where its file belongs): the day
// still starts with the stored tables and starting cash, and the user is told what was not kept.
TEST_F(StartOfDay, SettingsThatCouldNotBeWrittenAreReported) {
    ASSERT_TRUE(QDir().mkpath(SettingsStore::fileFor(kAppSettings)));

    ScriptedPrompter prompter;
    StartOfDayDialog w(gDBBasic, gDBCredit);
    w.show();
    w.tableCountBox->setText(QStringLiteral("12"));
    w.startingCashBox->setText(QStringLiteral("50000"));
    w.ticketCopiesBox->setText(QStringLiteral("2"));
    EXPECT_TRUE(w.Save());
    EXPECT_EQ(text(gDBBasic, QStringLiteral("SELECT TableNum || '/' || StartKum FROM Init")), QStringLiteral("12/50000"));
    ASSERT_EQ(prompter.count(), 1u);
    EXPECT_TRUE(prompter.last().text.startsWith(QStringLiteral("메뉴출력장수와 손님수 입력 설정을 저장하지 못했습니다.")));
    EXPECT_EQ(opened, QStringList{QStringLiteral("FrmTrade")});
}

}  // namespace
}  // namespace pel::test

namespace pel::test {
namespace {

// The starting cash is money: a stored fraction shows as stored and is saved unchanged when nobody
// changed it, and a typed figure takes no more places than the decimals setting.
TEST_F(StartOfDay, TheStartingCashTakesTheSettingsPlacesAndKeepsAStoredFraction) {
    struct Case {
        int places;
        const char* typed;  // nullptr: the box left as loaded
        const char* shown;  // what the box shows when loaded
        bool saved;
        const char* init;
        const char* box;  // the refusal, "" for none
    };
    const Case cases[] = {
        {2, nullptr, "100.50", true, "20/100.5", ""},
        {0, nullptr, "100.5", true, "20/100.5", ""},
        {2, "100.25", "100.50", true, "20/100.25", ""},
        {2, "100.555", "100.50", false, "20/100.5", "[시작 금액]에는 소수점 이하 2자리까지 입력할 수 있습니다."},
        {0, "100.7", "100.5", false, "20/100.5", "[시작 금액]에는 소수점 이하를 입력할 수 없습니다. 정수로 입력하세요."},
        {0, "100.0", "100.5", true, "20/100", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.places) + " " + (c.typed ? c.typed : "(as loaded)"));
        ASSERT_TRUE(gDBBasic.exec(u("UPDATE Init SET TableNum = 20, StartKum = 100.5")));
        appState().gDecimalPlaces = c.places;
        ScriptedPrompter prompter;
        StartOfDayDialog w(gDBBasic, gDBCredit);
        w.show();
        EXPECT_EQ(w.startingCashBox->text(), QString::fromUtf8(c.shown));
        if (c.typed) w.startingCashBox->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(w.Save(), c.saved);
        EXPECT_EQ(init(), QString::fromUtf8(c.init));
        EXPECT_EQ(prompter.texts(), *c.box ? QStringList{QString::fromUtf8(c.box)} : QStringList{});
    }
    appState().gDecimalPlaces = 0;
}

}  // namespace
}  // namespace pel::test
