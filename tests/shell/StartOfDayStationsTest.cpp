// Two stations on one data folder with the start-of-day settings: a save writes only what its
// window changed, a field changed at both stations is refused and shown as stored, and the day
// close copies the starting cash the start-of-day module reads.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "settlement/Settlement.h"
#include "shell/ShellFixture.h"
#include "shell/StartOfDay.h"
#include "shell/StartOfDayDialog.h"
#include "tables/Keypad.h"
#include "tables/TableScreens.h"

namespace pel::test {
namespace {

const QString kSodChanged = QStringLiteral("다른 곳에서 자료가 변경되었습니다. 자료를 다시 확인하세요.");

// The main database, a second connection on its file (the other station), and the table service's
// keypad behind the start-of-day boxes, as the program wires it.
struct SodStations : ::testing::Test {
    ShellDbs dbs;
    sql::Database other;
    QStringList opened;
    void SetUp() override {
        ASSERT_TRUE(OpenDB(other, appState().gDBBasicFile));
        ASSERT_TRUE(gDBBasic.exec(u("UPDATE Init SET TableNum = 20, StartKum = 0")));
        registerScreen(u("FrmTrade"), [this] { opened << u("FrmTrade"); });
        SetNumberKeypad(RunStartOfDayKeypad);
    }
    void TearDown() override {
        SetNumberKeypad({});
        other.close();
    }
    static QString init() { return text(gDBBasic, u("SELECT TableNum || '/' || StartKum FROM Init")); }
};

// The keypad step: a new figure over the box's, confirmed.
ModalScript::Step sodKeypadEnters(const QString& digits) {
    return [digits](QDialog& d) {
        auto& k = dynamic_cast<OnScreenKeypad&>(d);
        k.reinput->click();
        for (QChar c : digits) QTest::keyClick(&k, c.toLatin1());
        k.comit->click();
    };
}

QLineEdit* sodBox(StartOfDayDialog& w, bool cash) { return cash ? w.startingCashBox : w.tableCountBox; }

// A's window shows 20 tables and 0 won and is left open; B enters a figure on the keypad and saves;
// A then saves without touching anything: B's figure stays, no box at either station, and the day
// close copies the starting cash B stored.
TEST_F(SodStations, AnUntouchedSaveKeepsWhatTheOtherStationStored) {
    const struct {
        bool cash;  // the box B changes: the starting cash, else the table count
        const char* keys;
        const char* init;
        const char* closed;  // the starting cash in the closing
    } cases[] = {
        {true, "1000005", "20/1000005", "1000005"},
        {false, "30", "30/0", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        ASSERT_TRUE(gDBBasic.exec(u("UPDATE Init SET TableNum = 20, StartKum = 0")));
        ASSERT_TRUE(gDBBasic.exec(u("DELETE FROM Magam")));
        opened.clear();
        ScriptedPrompter prompter;
        {
            ModalScript windows;
            StartOfDayDialog a(gDBBasic, gDBCredit);
            windows.then([&](QDialog&) {
                EXPECT_EQ(a.tableCountBox->text(), u("20"));
                EXPECT_EQ(a.startingCashBox->text(), u("0"));
                StartOfDayDialog b(other, gDBCredit);
                b.show();
                QTest::mouseClick(sodBox(b, c.cash), Qt::LeftButton);
                b.saveButton->click();
                EXPECT_FALSE(b.isVisible());
                EXPECT_EQ(init(), QString::fromUtf8(c.init)) << "B's save";
                a.saveButton->click();
            });
            windows.then(sodKeypadEnters(QString::fromUtf8(c.keys)));
            runModal(a);
            EXPECT_EQ(windows.pending(), 0u);
        }
        EXPECT_EQ(init(), QString::fromUtf8(c.init));
        EXPECT_EQ(prompter.texts(), QStringList{});
        EXPECT_EQ(opened, (QStringList{u("FrmTrade"), u("FrmTrade")}));
        ASSERT_TRUE(settlement::RecordClosing(gDBBasic, u("2026-05-04-23-00-00")).ok());
        EXPECT_EQ(text(gDBBasic, u("SELECT StartKum FROM Magam")), QString::fromUtf8(c.closed));
    }
}

// A field changed at both stations: refused with the back office's sentence, nothing stored (not
// even the other field), the window shows what is stored and stays; saved again, it goes.
TEST_F(SodStations, AFieldChangedAtBothStationsIsRefusedAndShownAsStored) {
    const struct {
        bool cash;          // the box both stations change
        const char* there;  // the other station's save
        const char* keys;   // typed here on the keypad
        const char* shownTables;
        const char* shownCash;
        const char* init;
    } cases[] = {
        {true, "UPDATE Init SET StartKum = 1000005", "500", "20", "1,000,005", "20/1000005"},
        {false, "UPDATE Init SET TableNum = 40", "30", "40", "0", "40/0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.there);
        ASSERT_TRUE(gDBBasic.exec(u("UPDATE Init SET TableNum = 20, StartKum = 0")));
        opened.clear();
        ScriptedPrompter prompter;
        ModalScript windows;
        StartOfDayDialog a(gDBBasic, gDBCredit);
        a.show();
        ASSERT_TRUE(other.exec(QString::fromUtf8(c.there)));
        windows.then(sodKeypadEnters(QString::fromUtf8(c.keys)));
        QTest::mouseClick(sodBox(a, c.cash), Qt::LeftButton);
        (c.cash ? a.tableCountBox : a.startingCashBox)->setText(c.cash ? u("25") : u("7,000"));  // the other field too
        a.saveButton->click();
        EXPECT_EQ(prompter.texts(), QStringList{kSodChanged});
        EXPECT_EQ(init(), QString::fromUtf8(c.init));
        EXPECT_TRUE(a.isVisible());
        EXPECT_EQ(opened, QStringList{});
        EXPECT_EQ(a.tableCountBox->text(), QString::fromUtf8(c.shownTables));
        EXPECT_EQ(a.startingCashBox->text(), QString::fromUtf8(c.shownCash));

        prompter.clear();
        a.saveButton->click();
        EXPECT_EQ(prompter.texts(), QStringList{});
        EXPECT_FALSE(a.isVisible());
        EXPECT_EQ(init(), QString::fromUtf8(c.init));
        EXPECT_EQ(opened, QStringList{u("FrmTrade")});
    }
}

// The save as the module takes it, the window having shown 20 tables and 0 won: a field changed
// here only is written, one changed elsewhere only is kept as stored there, one changed at both is
// refused with nothing stored. A count left as stored is still held above a table in use.
TEST_F(SodStations, TheSaveWritesWhatChangedHereAndKeepsWhatChangedElsewhere) {
    const std::optional<int> keep;
    const std::optional<Currency> keepCash;
    const struct {
        const char* name;
        const char* elsewhere;  // the other station's write after the window loaded, nullptr: none
        std::optional<int> tables;
        std::optional<Currency> cash;
        StartOfDaySave status;
        const char* init;
    } cases[] = {
        {"count here only", nullptr, 30, keepCash, StartOfDaySave::Saved, "30/0"},
        {"cash here only", nullptr, keep, Currency::fromWhole(500), StartOfDaySave::Saved, "20/500"},
        {"both here only", nullptr, 30, Currency::fromWhole(500), StartOfDaySave::Saved, "30/500"},
        {"count elsewhere only", "UPDATE Init SET TableNum = 40", keep, Currency::fromWhole(500),
         StartOfDaySave::Saved, "40/500"},
        {"cash elsewhere only", "UPDATE Init SET StartKum = 1000005", 30, keepCash, StartOfDaySave::Saved,
         "30/1000005"},
        {"nothing here", "UPDATE Init SET TableNum = 40, StartKum = 1000005", keep, keepCash,
         StartOfDaySave::Saved, "40/1000005"},
        {"stored again as shown", "UPDATE Init SET TableNum = 20.0, StartKum = 0.0", 30, Currency::fromWhole(500),
         StartOfDaySave::Saved, "30/500"},
        {"count at both", "UPDATE Init SET TableNum = 40", 30, Currency::fromWhole(500), StartOfDaySave::Changed,
         "40/0"},
        {"cash at both", "UPDATE Init SET StartKum = 1000005", 30, Currency::fromWhole(500),
         StartOfDaySave::Changed, "20/1000005"},
        {"cash past the range at both", "UPDATE Init SET StartKum = 1000000000000000", keep,
         Currency::fromWhole(500), StartOfDaySave::Changed, "20/1000000000000000"},
        {"a table in use above the count left", "INSERT INTO TableInfo (TableNo, CustomerNum) VALUES (25, 2)",
         keep, Currency::fromWhole(500), StartOfDaySave::TableInUse, "20/0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(gDBBasic.exec(u("UPDATE Init SET TableNum = 20, StartKum = 0")));
        ASSERT_TRUE(gDBBasic.exec(u("DELETE FROM TableInfo")));
        const auto shown = ReadStartOfDay(gDBBasic);
        ASSERT_TRUE(shown.ok());
        if (c.elsewhere) {
            ASSERT_TRUE(other.exec(QString::fromUtf8(c.elsewhere)));
        }
        const auto saved = SaveStartOfDay(gDBBasic, *shown, {.tables = c.tables, .startKum = c.cash});
        ASSERT_TRUE(saved.ok());
        EXPECT_EQ(saved->status, c.status);
        EXPECT_EQ(init(), QString::fromUtf8(c.init));
        if (c.status == StartOfDaySave::TableInUse) {
            EXPECT_EQ(saved->tableInUse, 25);
        }
    }
}

// The day close takes the starting cash through the start-of-day module: a figure whole (halves to
// even), none without an Init row, and one stored past the money range handed on as the column holds
// it (an integer or a real) and copied so.
TEST_F(SodStations, TheDayCloseCopiesTheStartingCashTheModuleReads) {
    const struct {
        const char* set;
        Currency startKum;
        bool pastRange;
        const char* closed;  // the closing's StartKum: its type and figure
    } cases[] = {
        {"UPDATE Init SET StartKum = 50000.5", Currency::fromRaw(500005000), false, "integer 50000"},
        {"UPDATE Init SET StartKum = 922337203685477", Currency::largest(), false, "integer 922337203685477"},
        {"UPDATE Init SET StartKum = 1000000000000000", Currency(), true, "integer 1000000000000000"},
        {"UPDATE Init SET StartKum = 1000000000000000.5", Currency(), true, "real 1000000000000000.5"},
        {"UPDATE Init SET StartKum = -1e16", Currency(), true, "integer -10000000000000000"},
        {"DELETE FROM Init", Currency(), false, "integer 0"},
    };
    const QString figure = u("SELECT typeof(StartKum) || ' ' || CASE typeof(StartKum) WHEN 'real'"
                             " THEN printf('%!.17g', StartKum) ELSE StartKum END FROM ");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        ASSERT_TRUE(gDBBasic.exec(u("DELETE FROM Magam")));
        ASSERT_TRUE(gDBBasic.exec(u("DELETE FROM Init")));
        ASSERT_TRUE(gDBBasic.exec(u("INSERT INTO Init (TableNum, StartKum) VALUES (20, 0)")));
        ASSERT_TRUE(gDBBasic.exec(QString::fromUtf8(c.set)));
        const auto cash = ReadClosingStartCash(gDBBasic);
        ASSERT_TRUE(cash.ok());
        EXPECT_EQ(cash->startKum, c.startKum);
        EXPECT_EQ(cash->pastRange.isNull(), !c.pastRange);
        if (c.pastRange) {
            const auto stored = gDBBasic.scalar(u("SELECT StartKum FROM Init"));
            ASSERT_TRUE(stored.has_value());
            EXPECT_EQ(cash->pastRange.typeId(), stored->typeId());
            EXPECT_EQ(cash->pastRange, *stored);
            EXPECT_EQ(text(gDBBasic, figure + u("Init")), QString::fromUtf8(c.closed));
        }
        ASSERT_TRUE(settlement::RecordClosing(gDBBasic, u("2026-05-04-23-00-00")).ok());
        EXPECT_EQ(text(gDBBasic, figure + u("Magam")), QString::fromUtf8(c.closed));
    }
}

}  // namespace
}  // namespace pel::test
