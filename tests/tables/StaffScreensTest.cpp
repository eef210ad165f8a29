// The order-staff register and picker: numbering that never gives a code twice, names kept to their
// field, the picker's 0/1/2 results with its search rules, and picking from the list.
#include <functional>

#include <QLineEdit>
#include <QTableView>
#include <QPushButton>
#include <QTest>

#include "platform/Spread.h"
#include "platform/TextLimit.h"
#include "support/SpreadDriver.h"
#include "db/DbHandles.h"
#include "tables/TableService.h"
#include "tables/StaffScreens.h"
#include "tables/TableScreensFixture.h"

namespace pel::test {
namespace {

struct Staff : TableDb {
    void addStaff(long long code, const char* name) { exec(u8("INSERT INTO Maneage VALUES (?, ?)"), {code, u8(name)}); }
    QStringList stored() {
        QStringList out;
        const auto rows = tables::ReadStaffList(gDBBasic);
        for (const auto& r : *rows) out << QStringLiteral("%1 %2").arg(r.code).arg(r.name);
        return out;
    }
};

TEST_F(Staff, NewCodesAreNeverGivenTwice) {
    StaffRegisterWindow w(gDBBasic);
    w.InitForm();
    w.txtName->setText(u8("김민수"));
    w.Save();
    EXPECT_EQ(stored(), QStringList{u8("1 김민수")});
    EXPECT_EQ(w.txtName->text(), u8(""));
    ASSERT_EQ(prompts.floats().size(), 1u);
    EXPECT_EQ(prompts.floats()[0].text, u8("주문담당자를 저장하였습니다."));
    EXPECT_EQ(w.grdList->GetText(1, 1), u8("김민수"));

    // A deleted person still assigned to a table keeps the code: the next name gets a new one,
    // so that table never shows somebody else's name.
    addStaff(5, "박지영");
    exec(u8("INSERT INTO ServMan VALUES (3, 5)"));
    w.RefreshStaffList();
    w.grdList->SetActiveCell(1, 2);
    prompts.answer(MsgAnswer::Yes);
    w.Delete();
    EXPECT_EQ(prompts.last().text, u8("선택하신 담당자를 삭제하시겠습니까?"));
    EXPECT_EQ(prompts.last().caption, u8("주문담당자 삭제"));
    EXPECT_EQ(prompts.floats().back().text, u8("주문담당자를 삭제하였습니다."));
    w.txtName->setText(u8("이서연"));
    w.Save();
    EXPECT_EQ(stored(), (QStringList{u8("1 김민수"), u8("6 이서연")}));
    EXPECT_EQ(w.grdList->GetText(1, 2), u8("이서연"));

    // A code still assigned to a table counts as taken even when its name is gone.
    exec(u8("UPDATE ServMan SET MCode = 9"));
    w.txtName->setText(u8("최"));
    w.Save();
    EXPECT_EQ(stored().last(), u8("10 최"));
}

TEST_F(Staff, NamesAreCheckedBeforeSaving) {
    StaffRegisterWindow w(gDBBasic);
    w.InitForm();
    EXPECT_EQ(CharLimit(w.txtName), 10);
    for (const char* name : {"", "   "}) {
        prompts.clear();
        w.txtName->setText(u8(name));
        w.Save();
        ASSERT_EQ(prompts.count(), 1u);
        EXPECT_EQ(prompts.last().text, u8("주문담당자의 이름을 입력하여 주세요"));
    }
    // A name longer than the field is refused in Korean, also when it reached the box another way.
    prompts.clear();
    LimitChars(w.txtName, 0);
    w.txtName->setText(u8("가나다라마바사아자차카"));
    w.Save();
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().text, u8("주문담당자의 이름은 10자까지 입력할 수 있습니다."));
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(Staff, DeleteWithoutARowAsksNothingAndNoKeepsTheRow) {
    addStaff(1, "김민수");
    StaffRegisterWindow w(gDBBasic);
    w.InitForm();
    w.grdList->SetActiveCell(1, 3);
    w.Delete();
    EXPECT_EQ(prompts.count(), 0u);
    w.grdList->SetActiveCell(1, 1);
    prompts.answer(MsgAnswer::No);
    w.Delete();
    EXPECT_EQ(stored(), QStringList{u8("1 김민수")});
}

// The list showed 박지영 under code 2 when the other station deleted her, and perhaps gave the code
// to the next person. The delete takes only the person as listed: otherwise it is told, nothing
// is deleted and the list shows what is stored.
TEST_F(Staff, ADeleteTakesOnlyThePersonAsListed) {
    const struct {
        const char* what;
        std::function<void(sql::Database&)> elsewhere;
        bool refused;
        QStringList after;
    } cases[] = {
        {"deleted, the code given again",
         [](sql::Database& o) {
             ASSERT_EQ(tables::DeleteStaff(o, 2)->refusal, tables::Refusal::None);
             ASSERT_EQ(tables::AddStaff(o, u8("정우성"))->code, 2);
         },
         true, {u8("1 김민수"), u8("2 정우성")}},
        {"deleted", [](sql::Database& o) { ASSERT_EQ(tables::DeleteStaff(o, 2)->refusal, tables::Refusal::None); }, true,
         {u8("1 김민수")}},
        {"nothing done there", [](sql::Database&) {}, false, {u8("1 김민수")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        exec(u8("DELETE FROM Maneage"));
        addStaff(1, "김민수");
        addStaff(2, "박지영");
        StaffRegisterWindow w(gDBBasic);
        w.InitForm();
        sql::Database other;  // the other station
        ASSERT_TRUE(other.open(appState().gDBBasicFile));
        c.elsewhere(other);
        w.grdList->SetActiveCell(1, 2);
        ASSERT_EQ(w.grdList->GetText(1, 2), u8("박지영"));
        prompts.clear();
        prompts.answer(MsgAnswer::Yes);
        w.Delete();
        if (c.refused) {
            EXPECT_EQ(prompts.last().text, u8("다른 곳에서 자료가 변경되었습니다. 자료를 다시 확인하세요."));
            EXPECT_TRUE(prompts.floats().empty());
        } else {
            EXPECT_EQ(prompts.floats().size(), 1u);
        }
        EXPECT_EQ(stored(), c.after);
        EXPECT_EQ(w.grdList->GetText(1, 2), c.after.size() > 1 ? u8("정우성") : u8(""));
    }
}

TEST_F(Staff, PickerResultsAndSearch) {
    addStaff(2, "김민수");
    addStaff(12, "박김철");
    addStaff(20, "이서연");
    addStaff(3, "a%b");
    struct Case {
        const char* typed;
        int result;
        const char* target;  // after a result 1
        const char* listed;  // names in the list after a result 2
    } cases[] = {
        {"", 2, "", "a%b,김민수,박김철,이서연"},
        {"김", 2, "", "김민수,박김철"},
        {"이서", 1, "20", ""},
        {"2", 2, "", "김민수,박김철,이서연"},
        {"12", 1, "12", ""},
        {"'이'서", 1, "20", ""},
        {"홍", 0, "", ""},
        {"%", 0, "", ""},
        {"9", 0, "", ""},
    };
    for (const auto& c : cases) {
        QLineEdit target;
        StaffPicker p(gDBBasic);
        p.SetObject(TextTarget::of(&target));
        EXPECT_EQ(p.InitForm(u8(c.typed)), c.result) << c.typed;
        EXPECT_EQ(target.text(), u8(c.target)) << c.typed;
        if (c.result == 2) {
            QStringList names;
            for (int r = 1; r <= p.grdList->MaxRows(); ++r)
                if (!p.grdList->GetText(1, r).isEmpty()) names << p.grdList->GetText(1, r);
            EXPECT_EQ(names.join(u8(",")), u8(c.listed)) << c.typed;
            EXPECT_GE(p.grdList->MaxRows(), 7);
        }
    }
    EXPECT_EQ(prompts.count(), 0u);
}

TEST_F(Staff, PickingFromTheList) {
    addStaff(2, "김민수");
    addStaff(12, "박지영");
    QLineEdit target, later;
    {
        StaffPicker p(gDBBasic);
        p.SetObject(TextTarget::of(&target));
        p.SetObject(TextTarget::of(&later));
        ASSERT_EQ(p.InitForm(u8("")), 2);
        p.show();
        SpreadDriver(*p.grdList).doubleClickCell(1, 2);
        EXPECT_EQ(p.result(), QDialog::Accepted);
        EXPECT_EQ(target.text(), u8("12"));
        EXPECT_EQ(later.text(), u8(""));
    }
    for (const char* how : {"empty row", "quit", "esc", "enter"}) {
        target.clear();
        StaffPicker p(gDBBasic);
        p.SetObject(TextTarget::of(&target));
        ASSERT_EQ(p.InitForm(u8("")), 2);
        p.show();
        const QString h = u8(how);
        if (h == u8("empty row")) {
            p.grdList->SetActiveCell(1, 5);
            p.btnSelect->click();
            EXPECT_EQ(p.result(), 0);
            EXPECT_EQ(target.text(), u8(""));
        } else if (h == u8("quit")) {
            p.btnQuit->click();
            EXPECT_EQ(target.text(), u8(""));
        } else if (h == u8("esc")) {
            QTest::keyClick(&p, Qt::Key_Escape);
            EXPECT_EQ(target.text(), u8(""));
        } else {
            p.grdList->SetActiveCell(1, 1);
            p.grdList->setFocus();
            QTest::keyClick(p.grdList->view(), Qt::Key_Return);
            EXPECT_EQ(target.text(), u8("2"));
            EXPECT_EQ(p.result(), QDialog::Accepted);
        }
    }
    EXPECT_EQ(tables::GetStaffName(gDBBasic, 12), u8("박지영"));
    EXPECT_EQ(tables::GetStaffName(gDBBasic, 7), u8(""));
}

}  // namespace
}  // namespace pel::test
