// The pick-list behaviour the product, supplier, customer and table-name pickers share, on a small
// list of its own: search on Enter, the first row active once shown, a pick by Enter or double
// click, the question when no row is there.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/ListWindow.h"
#include "common/PickListDialog.h"
#include "platform/ModalRunner.h"
#include "platform/Spread.h"
#include "support/ModalSteps.h"
#include "support/ScriptedPrompter.h"
#include "support/SpreadDriver.h"

namespace pel {
namespace {

// Code in column 2, name in column 3 and the first row activated on column 1, so that a mix-up of
// the three columns shows.
class PickProbeDialog : public PickListDialog {
public:
    // Creates the find box, both buttons and the list before calling connectPickList(), so every
    // member that call reaches is already set.
    PickProbeDialog()
        : PickListDialog({.codeCol = 2, .nameCol = 3, .startCol = 1, .noRowText = QStringLiteral("리스트에서 품목을 선택하세요.")}) {
        TxtFind = new QLineEdit(this);
        btnSelect = new QPushButton(QStringLiteral("선택(&S)"), this);
        btnClose = new QPushButton(QStringLiteral("닫기(&C)"), this);
        spList = new Spread(this);
        // There are three headings, with category in column 1, code in column 2 and name in column
        // 3, matching codeCol 2 and nameCol 3 given to the base class.
        SetListColumns(*spList, {"분류", "코드", "이름"}, {6, 6, 12});
        connectPickList();
    }
    using PickListDialog::listMatches;
    using PickListDialog::pickedCode;
    using PickListDialog::pickedName;

    // fillList appends to this before the failRead check, so a failed read is recorded too.
    QStringList searched;  // each text the list was read for
    bool failRead = false;

protected:
    // Keeps the rows whose name contains the text. For example, "찌개" keeps 001 and 002, and "김"
    // keeps 001 and 003. It returns false before touching the list when failRead is set.
    bool fillList(const QString& text) override {
        searched << text;
        if (failRead) return false;
        std::vector<std::pair<QString, QString>> rows;
        for (const auto& [code, name] : kPickProbeRows)
            if (name.contains(text)) rows.emplace_back(code, name);
        FillListRows(*spList, rows, [this](int r, const std::pair<QString, QString>& row) {
            // Texts start at column 1: a fixed category, then the code in column 2 and the name in
            // column 3.
            SetRowTexts(*spList, r, 1, {QStringLiteral("가"), row.first, row.second});
        });
        return true;
    }

private:
    // Two names share "찌개" and two share "김", so a search can give two rows or one.
    inline static const std::vector<std::pair<QString, QString>> kPickProbeRows = {
        {"001", "김치찌개"}, {"002", "된장찌개"}, {"003", "김밥"}};
};

// Only a single match fills pickedCode and pickedName. Two matches or none leave both empty, and
// the typed text always lands in the find box.
TEST(PickList, ListMatchesTakesOnlyASingleMatch) {
    test::ScriptedPrompter prompter;
    const struct {
        const char* typed;
        int count;
        const char* code;
        const char* name;
    } cases[] = {
        {"찌개", 2, "", ""}, {"김밥", 1, "003", "김밥"}, {"된장", 1, "002", "된장찌개"}, {"없음", 0, "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        PickProbeDialog dlg;
        EXPECT_EQ(dlg.listMatches(QString::fromUtf8(c.typed)), c.count);
        EXPECT_EQ(dlg.TxtFind->text(), QString::fromUtf8(c.typed));
        EXPECT_EQ(dlg.pickedCode(), QString::fromUtf8(c.code));
        EXPECT_EQ(dlg.pickedName(), QString::fromUtf8(c.name));
    }
    // A read that fails counts as no match, picks nothing and shows no box.
    PickProbeDialog failing;
    failing.failRead = true;
    EXPECT_EQ(failing.listMatches(QStringLiteral("김밥")), 0);
    EXPECT_TRUE(failing.pickedCode().isEmpty());
    EXPECT_EQ(prompter.count(), 0u);
}

TEST(PickList, EnterSearchesAndEnterOrDoubleClickPicks) {
    test::ScriptedPrompter prompter;
    struct PickCase {
        const char* how;
        void (*pick)(PickProbeDialog&);
    };
    // Each way must end on row 2 of the "김" search, which holds 003 김밥.
    const PickCase picks[] = {
        {"Enter on the row", [](PickProbeDialog& d) {
             test::SpreadDriver g(*d.spList);
             // Down moves from the first row to row 2, and Enter there picks it.
             g.press(Qt::Key_Down);
             g.press(Qt::Key_Return);
         }},
        {"double click", [](PickProbeDialog& d) { test::SpreadDriver(*d.spList).doubleClickCell(3, 2); }},
        {"선택", [](PickProbeDialog& d) {
             // Arguments are column then row, as in SetActiveCell(3, 2) below, so this is row 2.
             d.spList->SetActiveCell(1, 2);
             d.btnSelect->click();
         }},
    };
    for (const PickCase& p : picks) {
        SCOPED_TRACE(p.how);
        PickProbeDialog dlg;
        // Two matches leave the choice to the user, so the dialog is then run modally.
        ASSERT_EQ(dlg.listMatches(QStringLiteral("찌개")), 2);
        test::ModalSteps steps;
        steps.then([&](QDialog&) {
            EXPECT_EQ(dlg.spList->ActiveRow(), 1);
            // Moving the cell away from column 1, row 1 first shows that the new search puts it
            // back there.
            dlg.spList->SetActiveCell(3, 2);
            // A new search: Enter in the box reads the list for the typed text, from its first row.
            dlg.TxtFind->setText(QStringLiteral("김"));
            QTest::keyClick(dlg.TxtFind, Qt::Key_Return);
            EXPECT_EQ(dlg.searched.last(), QStringLiteral("김"));
            // "김" matches 김치찌개 and 김밥, so two rows.
            ASSERT_EQ(dlg.spList->MaxRows(), 2);
            EXPECT_EQ(dlg.spList->ActiveCol(), 1);
            EXPECT_EQ(dlg.spList->ActiveRow(), 1);
            EXPECT_TRUE(dlg.isVisible()) << "Enter in the box does not close the list";
            p.pick(dlg);
        });
        EXPECT_EQ(runModal(dlg), QDialog::Accepted);
        EXPECT_EQ(dlg.pickedCode(), QStringLiteral("003"));
        EXPECT_EQ(dlg.pickedName(), QStringLiteral("김밥"));
    }
    EXPECT_EQ(prompter.count(), 0u);
}

TEST(PickList, SelectWithoutARowAsksAndStaysOpen) {
    test::ScriptedPrompter prompter;
    PickProbeDialog dlg;
    ASSERT_EQ(dlg.listMatches(QStringLiteral("찌개")), 2);
    test::ModalSteps steps;
    steps.then([&](QDialog&) {
        // "없음" matches no row, so the list is left empty.
        dlg.TxtFind->setText(QStringLiteral("없음"));
        QTest::keyClick(dlg.TxtFind, Qt::Key_Return);
        // With no row, Select shows noRowText once and keeps the dialog open.
        dlg.btnSelect->click();
        EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("리스트에서 품목을 선택하세요.")});
        EXPECT_TRUE(dlg.isVisible());
        // Close rejects the dialog, so nothing is picked.
        dlg.btnClose->click();
    });
    EXPECT_EQ(runModal(dlg), QDialog::Rejected);
    EXPECT_TRUE(dlg.pickedCode().isEmpty());
}

}  // namespace
}  // namespace pel
