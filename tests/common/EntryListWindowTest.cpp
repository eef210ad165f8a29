// Where the entry lists put their own buttons and their party box: 추가/수정/삭제 stand in the panel's
// row between the search button and 닫기, and a party box given a stretch takes the room a wider
// window gains.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/AppState.h"
#include "common/ListWindow.h"
#include "common/TextHelpers.h"
#include "support/SpreadDriver.h"

namespace pel {
namespace {

class EntryProbeList : public EntryListWindow {
public:
    explicit EntryProbeList(int partyStretch)
        : EntryListWindow(Layout{.objectName = QStringLiteral("EntryProbe"), .title = QStringLiteral("수금현황"),
                                 .size = QSize(1000, 500), .viewCaption = QStringLiteral("검색(&S)")},
                          Texts{.headers = {"코드", "입금일자", "고객명", "입금액", "할인금액", "메모"},
                                .entry = QStringLiteral("수금자료"),
                                .deleteCaption = QStringLiteral("수금자료 삭제")},
                          nullptr) {
        party = new QLineEdit(pnlSearch);
        setPartyBox(MakeBoxCaption(QStringLiteral("고객명"), pnlSearch), party, partyStretch);
    }
    void ActionAdd() override {}

    QLineEdit* party = nullptr;
    std::vector<Entry> entries;  // what a search finds

protected:
    std::optional<std::vector<Entry>> loadEntries() override { return entries; }
    void editEntry(long) override {}
    bool deleteEntry(long) override { return false; }
};

TEST(EntryListLayout, ButtonsShareTheRowOfCloseInOrder) {
    EntryProbeList list(0);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    const QPushButton* order[] = {list.btnView, list.btnAdd, list.btnEdit, list.btnDelete, list.btnClose};
    for (qsizetype i = 1; i < std::ssize(order); ++i) {
        const QRect prev = order[i - 1]->geometry(), cur = order[i]->geometry();
        EXPECT_EQ(cur.top(), list.btnClose->geometry().top()) << order[i]->text().toStdString();
        EXPECT_LT(prev.right(), cur.left()) << order[i - 1]->text().toStdString() << " before "
                                            << order[i]->text().toStdString();
    }
    // In the row of the party box and the period, not above or below it.
    EXPECT_LT(list.party->geometry().right(), list.btnView->geometry().left());
    EXPECT_LT(list.btnAdd->geometry().top(), list.party->geometry().bottom());
    EXPECT_GT(list.btnAdd->geometry().bottom(), list.party->geometry().top());
    for (const QPushButton* b : order) EXPECT_FALSE(b->autoDefault()) << b->text().toStdString();
}

TEST(EntryListLayout, StretchedPartyBoxTakesTheWiderWindow) {
    struct Case {
        int stretch;
        bool grows;
    };
    for (const Case c : {Case{0, false}, Case{1, true}}) {
        EntryProbeList list(c.stretch);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
        list.resize(1200, 500);
        QTest::qWait(50);
        const int narrow = list.party->width();
        list.resize(1400, 500);
        QTest::qWait(50);
        EXPECT_EQ(list.party->width() > narrow, c.grows) << "stretch " << c.stretch;
        if (c.grows) {
            EXPECT_GE(narrow, list.party->sizeHint().width());
        }
    }
}

// Amounts and discounts as large as the entry dialogs take show whole, never as "#", with their
// totals: after a search and after an entry is put in.
TEST(EntryListFigures, AmountsAndTotalsShowWhole) {
    const int saved = appState().gDecimalPlaces;
    appState().gDecimalPlaces = 2;
    const auto money = [](const char* text) { return ParseMoney(QString::fromLatin1(text)).value(); };
    EntryProbeList list(0);
    list.entries = {{1, "2026-03-14", "김철수", money("450000000000000.25"), money("0.25"), ""},
                    {2, "2026-03-14", "박영희", money("450000000000000.5"), money("-800000000000000"), ""}};
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    test::SpreadDriver::flush();
    Spread& g = *list.spList;
    ASSERT_EQ(g.MaxRows(), 3);
    EXPECT_EQ(g.DisplayText(EntryListWindow::cAmount, 3), "900,000,000,000,000.75");
    EXPECT_EQ(g.DisplayText(EntryListWindow::cDc, 3), "-799,999,999,999,999.75");
    EXPECT_EQ(test::unfitCells(g, {EntryListWindow::cAmount, EntryListWindow::cDc}), QStringList{});

    list.entries.clear();
    list.RefreshSheet();
    ASSERT_EQ(g.MaxRows(), 1);
    list.putEntry({3, "2026-03-14", "김철수", money("-922337203685477"), money("922337203685477"), ""}, true);
    EXPECT_EQ(g.DisplayText(EntryListWindow::cAmount, 2), "-922,337,203,685,477.00");
    EXPECT_EQ(test::unfitCells(g, {EntryListWindow::cAmount, EntryListWindow::cDc}), QStringList{});
    appState().gDecimalPlaces = saved;
}

}  // namespace
}  // namespace pel
