// Per-form rights: rows made on first use, the decision, and the rights screen.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QPushButton>

#include "shell/Rights.h"
#include "shell/PasswordGate.h"
#include "shell/PasswordHash.h"
#include "shell/ShellFixture.h"

namespace pel::test {
namespace {

// One FormAuthority row in the shape rowOf returns it, so a test can compare description, level
// and memo one by one.
struct Row {
    QString desc;
    qint64 level;
    QString memo;
};
// Reads the row by exact FormName, which is why callers pass upper-case names: a call made with
// "frmcard" is later found as FRMCARD. No match, or more than one, gives "<missing>" with level
// -1, and a Null level gives -99, so each case fails an assertion with its own value instead of
// passing as 0.
Row rowOf(const QString& formName) {
    sql::Snapshot s;
    EXPECT_TRUE(s.load(gDBBasic, u("SELECT FormDesc, AuthorityLevel, Memo FROM FormAuthority WHERE FormName = ?"),
                       {formName}));
    if (s.RecordCount() != 1) return {u("<missing>"), -1, {}};
    return {sql::toText(s.field(0)), s.field(1).isNull() ? -99 : sql::toInt64(s.field(1)), sql::toText(s.field(2))};
}

// Types the password and presses OK. If the dialog is still showing afterwards, it presses Cancel,
// so a refused password ends the modal loop instead of leaving the test waiting.
ModalScript::Step answerAdmin(const QString& pwdText) {
    return [pwdText](QDialog& d) {
        auto& w = static_cast<AdminPasswordDialog&>(d);
        w.passwordBox->setText(pwdText);
        w.okButton->click();
        if (w.isVisible()) w.cancelButton->click();
    };
}
// Dismisses the admin password dialog, which PassAuthority takes as a refusal.
ModalScript::Step cancelAdmin() {
    return [](QDialog& d) { static_cast<AdminPasswordDialog&>(d).cancelButton->click(); };
}

TEST(PassAuthority, FirstUseDescriptionAndDecision) {
    ShellDbs dbs;
    // The password is stored as "Boss1", yet "boss1" and "BOSS1" both pass below, so these tests
    // expect the comparison to ignore case.
    ASSERT_TRUE(StoreAdminPassword(gDBBasic, *pwd::adminStoredForm(u("Boss1"))));
    ScriptedPrompter prompter;
    ModalScript windows;

    // Level 1 on first use: the row is made, then the password is asked.
    windows.then(cancelAdmin());
    // Cancel is queued before the call, so the question this call raises is refused and the result
    // is false. The row must still exist afterwards, because it is written before the question is
    // asked.
    EXPECT_FALSE(PassAuthority(gDBBasic, u("FrmProduct"), u("상품등록 관리"), 1));
    Row r = rowOf(u("FRMPRODUCT"));
    EXPECT_EQ(r.desc, u("상품등록 관리"));
    EXPECT_EQ(r.level, 1);
    // A newly made row has an empty memo.
    EXPECT_EQ(r.memo, QString());
    windows.then(answerAdmin(u("boss1")));
    EXPECT_TRUE(PassAuthority(gDBBasic, u("FrmProduct"), u("상품등록 관리"), 1));

    // Level 0: no question.
    EXPECT_TRUE(PassAuthority(gDBBasic, u("FrmCard"), u("카드수수료 관리"), 0));
    EXPECT_EQ(rowOf(u("FRMCARD")).level, 0);
    // Two dialogs so far, both from the FrmProduct calls: the level-0 call raised none.
    EXPECT_EQ(windows.shown(), 2);

    // A stored level wins over the caller's default, and a changed description is written.
    ASSERT_TRUE(gDBBasic.exec(u("UPDATE FormAuthority SET AuthorityLevel = 1 WHERE FormName = 'FRMCARD'")));
    windows.then(answerAdmin(u("BOSS1")));
    // The name is given in lower case and the caller's default is 0, but the stored level 1
    // decides and the password is asked. The new description passed here replaces the stored one.
    EXPECT_TRUE(PassAuthority(gDBBasic, u("frmcard"), u("카드 수수료"), 0));
    EXPECT_EQ(rowOf(u("FRMCARD")).desc, u("카드 수수료"));
    // Still two rows: the lower-case name found the existing row instead of adding one.
    EXPECT_EQ(count(gDBBasic, u("SELECT COUNT(*) FROM FormAuthority")), 2);

    // Any level but 0 asks, Null included.
    ASSERT_TRUE(gDBBasic.exec(u("UPDATE FormAuthority SET AuthorityLevel = NULL WHERE FormName = 'FRMCARD'")));
    windows.then(cancelAdmin());
    EXPECT_FALSE(PassAuthority(gDBBasic, u("FrmCard"), u("카드 수수료"), 0));
    // The Null level made a fourth dialog appear, the same as level 1 would.
    EXPECT_EQ(windows.shown(), 4);
    // None of the calls above raised a message box; only password dialogs were shown.
    EXPECT_EQ(prompter.count(), 0u);
}

TEST(PassAuthority, NoAdminPasswordOpensEveryLevel) {
    ShellDbs dbs;
    // Options are read with no admin password stored. In that state even level 1 passes without a
    // dialog, but the row is still created with the caller's level.
    ASSERT_TRUE(ReadOptions(gDBBasic));
    ModalScript windows;
    EXPECT_TRUE(PassAuthority(gDBBasic, u("FrmEditStock"), u("재고수정"), 1));
    EXPECT_EQ(rowOf(u("FRMEDITSTOCK")).level, 1);
    EXPECT_EQ(windows.shown(), 0);
}

TEST(PassAuthority, UnreadableRightsAskThePassword) {
    ShellDbs dbs;
    ASSERT_TRUE(StoreAdminPassword(gDBBasic, *pwd::adminStoredForm(u("Boss1"))));
    // With the table gone the rights cannot be read. The test expects an error box followed by the
    // password question, not open access.
    ASSERT_TRUE(gDBBasic.exec(u("DROP TABLE FormAuthority")));
    ScriptedPrompter prompter;
    ModalScript windows;
    windows.then(cancelAdmin());
    EXPECT_FALSE(PassAuthority(gDBBasic, u("FrmCard"), u("카드수수료 관리"), 0));
    EXPECT_EQ(windows.shown(), 1);
    EXPECT_EQ(prompter.count(), 1u) << "the open-failure box first";
}

// ---- the rights screen -------------------------------------------------------------------------

struct RightsFixture : ::testing::Test {
    // SetUp inserts four rows with levels 1, 0, 2 and 0. The level-2 row is neither ticked nor
    // unticked on the screen, which the tests below depend on.
    ShellDbs dbs;
    void SetUp() override {
        ASSERT_TRUE(ReadOptions(gDBBasic));
        for (const auto& [name, desc, level] : std::vector<std::tuple<QString, QString, int>>{
                 {u("FRMPRODUCT"), u("상품등록 관리"), 1}, {u("FRMCARD"), u("카드수수료 관리"), 0},
                 {u("FRMLISTSTOCK"), u("재고현황"), 2}, {u("FRMCREDIT"), u("외상등록"), 0}})
            ASSERT_TRUE(gDBBasic.exec(u("INSERT INTO FormAuthority (FormName, FormDesc, AuthorityLevel, Memo) "
                                        "VALUES (?, ?, ?, '')"),
                                      {name, desc, level}));
    }
    // Renders every row as "NAME=level", sorted by FormName and joined by spaces, for example
    // "FRMCARD=0 FRMCREDIT=0 FRMLISTSTOCK=2 FRMPRODUCT=1" right after SetUp.
    QString levels() {
        sql::Snapshot s;
        EXPECT_TRUE(s.load(gDBBasic, u("SELECT FormName, AuthorityLevel FROM FormAuthority ORDER BY FormName")));
        QStringList out;
        for (const auto& r : s.rows()) out << sql::toText(r[0]) + u("=") + sql::toText(r[1]);
        return out.join(u(" "));
    }
};

TEST_F(RightsFixture, ListSortedByDescriptionTickedForLevelOne) {
    RightsDialog w(gDBBasic);
    EXPECT_EQ(w.windowTitle(), u("사용 권한 설정"));
    ASSERT_EQ(w.formList->count(), 4);
    QStringList shown;
    for (int i = 0; i < w.formList->count(); ++i)
        shown << w.formList->item(i)->text() + (w.formList->item(i)->checkState() == Qt::Checked ? u("[v]") : u("[ ]"));
    // The list is sorted by description, not by FormName. Only the level-1 row is ticked; the
    // level-2 row shows unticked.
    EXPECT_EQ(shown, (QStringList{u("상품등록 관리[v]"), u("외상등록[ ]"), u("재고현황[ ]"), u("카드수수료 관리[ ]")}));
}

TEST_F(RightsFixture, TickOneAndConfirmWritesExactlyThatRow) {
    const QString before = levels();
    ModalScript windows;
    windows.then([](QDialog& d) {
        auto& w = static_cast<RightsDialog&>(d);
        // Row 1 in description order is FRMCREDIT, so only its level changes, from 0 to 1.
        w.formList->item(1)->setCheckState(Qt::Checked);  // 외상등록
        w.okButton->click();
    });
    ShowRightsDialog(gDBBasic);
    EXPECT_EQ(levels(), u("FRMCARD=0 FRMCREDIT=1 FRMLISTSTOCK=2 FRMPRODUCT=1"));
    EXPECT_NE(levels(), before);

    // Touching the level-2 row writes 0; cancel writes nothing.
    windows.then([](QDialog& d) {
        auto& w = static_cast<RightsDialog&>(d);
        // The level-2 row is ticked and then unticked. Once touched, it is written from its tick
        // state, so it becomes 0.
        w.formList->item(2)->setCheckState(Qt::Checked);
        w.formList->item(2)->setCheckState(Qt::Unchecked);
        w.okButton->click();
    });
    ShowRightsDialog(gDBBasic);
    EXPECT_EQ(levels(), u("FRMCARD=0 FRMCREDIT=1 FRMLISTSTOCK=0 FRMPRODUCT=1"));
    windows.then([](QDialog& d) {
        auto& w = static_cast<RightsDialog&>(d);
        w.formList->item(0)->setCheckState(Qt::Unchecked);
        // Unticking FRMPRODUCT and then cancelling leaves every level as it was.
        w.cancelButton->click();
    });
    ShowRightsDialog(gDBBasic);
    EXPECT_EQ(levels(), u("FRMCARD=0 FRMCREDIT=1 FRMLISTSTOCK=0 FRMPRODUCT=1"));
}

TEST_F(RightsFixture, SpaceBarTicksTheCurrentRow) {
    ModalScript windows;
    windows.then([](QDialog& d) {
        auto& w = static_cast<RightsDialog&>(d);
        w.formList->setFocus();
        w.formList->setCurrentRow(3);  // 카드수수료 관리
        // The space key toggles the current row's tick. Row 3 is FRMCARD, which goes from 0 to 1.
        QTest::keyClick(w.formList, Qt::Key_Space);
        EXPECT_EQ(w.formList->item(3)->checkState(), Qt::Checked);
        w.okButton->click();
    });
    ShowRightsDialog(gDBBasic);
    EXPECT_EQ(levels(), u("FRMCARD=1 FRMCREDIT=0 FRMLISTSTOCK=2 FRMPRODUCT=1"));
}

TEST_F(RightsFixture, AllOnThenAllOff) {
    ModalScript windows;
    windows.then([](QDialog& d) {
        auto& w = static_cast<RightsDialog&>(d);
        // One click on the all box ticks every row, the level-2 row included, so every level
        // becomes 1.
        w.allBox->click();
        w.okButton->click();
    });
    ShowRightsDialog(gDBBasic);
    EXPECT_EQ(levels(), u("FRMCARD=1 FRMCREDIT=1 FRMLISTSTOCK=1 FRMPRODUCT=1"));
    windows.then([](QDialog& d) {
        auto& w = static_cast<RightsDialog&>(d);
        // Two clicks tick every row and then untick every row, so every level becomes 0.
        w.allBox->click();
        w.allBox->click();
        w.okButton->click();
    });
    ShowRightsDialog(gDBBasic);
    EXPECT_EQ(levels(), u("FRMCARD=0 FRMCREDIT=0 FRMLISTSTOCK=0 FRMPRODUCT=0"));
}

// A failing update: the box, the window stays open with its marks, earlier rows stay written.
TEST_F(RightsFixture, FailedUpdateKeepsTheWindowOpen) {
    ScriptedPrompter prompter;
    ModalScript windows;
    // The trigger refuses updates to FRMLISTSTOCK only, so the rows written before it succeed.
    ASSERT_TRUE(gDBBasic.exec(u("CREATE TRIGGER refuse BEFORE UPDATE ON FormAuthority WHEN NEW.FormName = 'FRMLISTSTOCK' "
                                "BEGIN SELECT RAISE(ABORT, 'locked'); END")));
    bool stayedOpen = false;
    windows.then([&](QDialog& d) {
        auto& w = static_cast<RightsDialog&>(d);
        w.allBox->click();
        w.okButton->click();
        // Visibility is read after OK and before Cancel is pressed to end the loop.
        stayedOpen = w.isVisible();
        w.cancelButton->click();
    });
    ShowRightsDialog(gDBBasic);
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(prompter.count(), 1u);
    EXPECT_TRUE(prompter.last().text.startsWith(u("프로그램 수행도중 오류가 발생했습니다.")));
    // Rows are written in list order: FRMPRODUCT=1 and FRMCREDIT=1 are stored, FRMLISTSTOCK fails,
    // and FRMCARD is never reached, so it stays 0.
    EXPECT_EQ(levels(), u("FRMCARD=0 FRMCREDIT=1 FRMLISTSTOCK=2 FRMPRODUCT=1"));
}

}  // namespace
}  // namespace pel::test
