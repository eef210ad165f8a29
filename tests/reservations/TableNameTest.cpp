// Table names: the register shows the tables of the current count and stores a typed name, trimmed,
// on the first row of its number; the picker lists the stored names containing a text, by table
// number, taking a single match without showing itself.
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "platform/Spread.h"
#include "reservations/ReservationData.h"
#include "reservations/TableNameScreens.h"
#include "reservations/ReservationsFixture.h"
#include "support/SpreadDriver.h"

namespace pel::test {
namespace {

struct TableNames : ReservDb {
    void SetUp() override {
        ReservDb::SetUp();
        exec(u8("UPDATE Init SET TableNum = 12"));
    }
    void name(int no, const char* n) { exec(u8("INSERT INTO TableName (TableNo, NAME) VALUES (?, ?)"), {no, u8(n)}); }
    // "no:name" of every stored row, in stored order.
    QStringList stored() {
        QStringList out;
        sql::Snapshot rs;
        EXPECT_TRUE(rs.load(gDBBasic, u8("SELECT TableNo, NAME FROM TableName ORDER BY rowid")));
        for (const auto& r : rs.rows()) out << QStringLiteral("%1:%2").arg(r[0].toInt()).arg(r[1].toString());
        return out;
    }
};

TEST_F(TableNames, RegisterShowsTheCurrentTablesAndStoresTrimmedNames) {
    name(3, "창가");
    name(15, "별실");  // above the count: kept, not shown
    TableNameRegisterWindow w(gDBBasic);
    w.LoadTableNames();
    EXPECT_EQ(w.spList->MaxRows(), 12);
    EXPECT_EQ(w.spList->GetText(1, 3), u8("창가"));

    SpreadDriver d(*w.spList);
    d.editCell(1, 5, u8("  Room A  "));
    d.flush();
    EXPECT_EQ(stored(), (QStringList{u8("3:창가"), u8("15:별실"), u8("5:Room A")}));
    EXPECT_EQ(w.spList->GetText(1, 5), u8("Room A"));

    // Passing through a cell without changing it writes nothing.
    exec(u8("UPDATE TableName SET NAME = 'changed elsewhere' WHERE TableNo = 5"));
    d.clickCell(1, 5);
    d.press(Qt::Key_Down);
    d.flush();
    EXPECT_EQ(value(u8("SELECT NAME FROM TableName WHERE TableNo = 5")).toString(), u8("changed elsewhere"));

    // Clearing a name stores the empty name on the same row.
    d.clickCell(1, 3);
    d.press(Qt::Key_Backspace);
    d.press(Qt::Key_Return);
    d.flush();
    EXPECT_EQ(stored(), (QStringList{u8("3:"), u8("15:별실"), u8("5:changed elsewhere")}));

    // A changed table count shows at the next load.
    exec(u8("UPDATE Init SET TableNum = 4"));
    w.LoadTableNames();
    EXPECT_EQ(w.spList->MaxRows(), 4);
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u8(" | ")).toStdString();
}

// The list ends inside the window: walking down to the last table shows its row whole, and what is
// typed there is stored under that table.
TEST_F(TableNames, TheLastTableShowsInsideTheWindow) {
    for (const int count : {25, 160}) {
        SCOPED_TRACE(count);
        exec(u8("UPDATE Init SET TableNum = ?"), {count});
        TableNameRegisterWindow w(gDBBasic);
        w.LoadTableNames();
        SpreadDriver d(*w.spList);
        EXPECT_TRUE(w.rect().contains(w.spList->geometry()));
        d.clickCell(1, 1);
        for (int r = 1; r < count; ++r) d.press(Qt::Key_Down);
        d.flush();
        ASSERT_EQ(w.spList->ActiveRow(), count);
        const QRect cell = w.spList->cellRect(1, count);
        const QRect shown(w.spList->view()->viewport()->mapTo(&w, cell.topLeft()), cell.size());
        EXPECT_TRUE(w.rect().contains(shown)) << shown.y() << "+" << shown.height() << " in " << w.height();
        d.type(QStringLiteral("Last"));
        d.press(Qt::Key_Return);
        d.flush();
        EXPECT_EQ(value(u8("SELECT NAME FROM TableName WHERE TableNo = ?"), {count}).toString(), QStringLiteral("Last"));
    }
}

// The register lists the tables the map shows: a stored count past them is held to the largest.
TEST_F(TableNames, TheCountIsTheOneTheMapUses) {
    exec(u8("UPDATE Init SET TableNum = 200"));
    const auto names = reservations::ReadTableNames(gDBBasic);
    ASSERT_TRUE(names.ok());
    EXPECT_EQ(names->tableCount, 160);
}

TEST_F(TableNames, SaveWritesTheFirstRowOfANumberAndRefusesOverlongNames) {
    name(2, "old");
    name(2, "second");  // a duplicate left by another program: the first row is the one read
    auto saved = reservations::SaveTableName(gDBBasic, 2, u8(" new "));
    ASSERT_TRUE(saved.ok());
    EXPECT_TRUE(saved->isEmpty());
    EXPECT_EQ(stored(), (QStringList{u8("2:new"), u8("2:second")}));

    const QString fifty(50, QChar(u'가'));
    saved = reservations::SaveTableName(gDBBasic, 4, fifty + QStringLiteral("  "));
    ASSERT_TRUE(saved.ok());
    EXPECT_TRUE(saved->isEmpty());
    saved = reservations::SaveTableName(gDBBasic, 6, fifty + u8("나"));
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(*saved, u8("[이름]은(는) 최대 50자까지 입력할 수 있습니다."));
    EXPECT_EQ(stored(), (QStringList{u8("2:new"), u8("2:second"), u8("4:") + fifty}));

    // The register's grid takes no more than the field holds.
    TableNameRegisterWindow w(gDBBasic);
    w.LoadTableNames();
    SpreadDriver d(*w.spList);
    d.editCell(1, 7, QString(55, QLatin1Char('x')));
    d.flush();
    EXPECT_EQ(value(u8("SELECT NAME FROM TableName WHERE TableNo = 7")).toString(), QString(50, QLatin1Char('x')));
}

struct Picker : TableNames {
    void SetUp() override {
        TableNames::SetUp();
        name(3, "창가1");
        name(1, "창가2");
        name(7, "룸");
        name(9, "");
        name(4, "50%룸");
        name(8, "창가1");
    }
};

TEST_F(Picker, ListsStoredNamesContainingTheTextByTableNumber) {
    struct Case {
        const char* text;
        QStringList listed;
    } cases[] = {
        {"창가", {u8("창가2"), u8("창가1"), u8("창가1")}},  // a name of two tables comes twice
        {"", {u8("창가2"), u8("창가1"), u8("50%룸"), u8("룸"), u8("창가1")}},  // empty names never
        {"%", {u8("50%룸")}},  // typed wildcards are letters
        {"_", {}},
        {"없음", {}},
    };
    for (const Case& c : cases) {
        TableNamePicker p(gDBBasic);
        const int n = p.FindRecords(u8(c.text));
        QStringList listed;
        for (int r = 1; r <= p.spList->MaxRows(); ++r) listed << p.spList->GetText(1, r);
        EXPECT_EQ(n, c.listed.size()) << c.text;
        EXPECT_EQ(listed, c.listed) << c.text;
        EXPECT_EQ(p.ResultCode(), n == 1 ? c.listed.front() : QString()) << c.text;
    }
}

TEST_F(Picker, DriverTakesOneMatchAtOnceAndOffersSeveral) {
    const LookupFactory factory = [] { return std::make_unique<TableNamePicker>(gDBBasic); };
    int count = 0;
    QString code, nm;
    {
        ModalSteps steps;
        steps.then([](QDialog& d) {
            auto& p = dynamic_cast<TableNamePicker&>(d);
            EXPECT_EQ(p.spList->MaxRows(), 2);
            p.spList->SetActiveCell(1, 2);
            p.btnSelect->click();
        });
        EXPECT_TRUE(SearchDataForm(u8("룸"), factory, count, code, nm));
    }
    EXPECT_EQ(count, 2);  // 룸 and 50%룸
    EXPECT_EQ(code, u8("룸"));
    EXPECT_EQ(nm, u8("룸"));
    {
        ModalSteps none;  // one match: no window comes up
        code.clear();
        EXPECT_TRUE(SearchDataForm(u8("창가2"), factory, count, code, nm));
        EXPECT_EQ(count, 1);
        EXPECT_EQ(code, u8("창가2"));
    }
    {
        // Closed without a pick: nothing is taken.
        ModalSteps steps;
        steps.then([](QDialog& d) { dynamic_cast<TableNamePicker&>(d).btnClose->click(); });
        code.clear();
        EXPECT_FALSE(SearchDataForm(u8("창가"), factory, count, code, nm));
        EXPECT_EQ(count, 3);
        EXPECT_TRUE(code.isEmpty());
    }
    {
        // Selecting with no row active asks for one and stays open.
        ModalSteps steps;
        steps.then([this](QDialog& d) {
            auto& p = dynamic_cast<TableNamePicker&>(d);
            p.TxtFind->setText(u8("없음"));
            p.RefreshSheet();
            p.btnSelect->click();
            EXPECT_EQ(prompts.last().text, u8("리스트에서 테이블을 선택하세요."));
            EXPECT_TRUE(p.isVisible());
            p.btnClose->click();
        });
        EXPECT_FALSE(SearchDataForm(u8("창가"), factory, count, code, nm));
    }
}

}  // namespace
}  // namespace pel::test
