// The settlement summary's date boxes, left or read by 검색 and 출력's keys (Alt+F, Alt+P) with a
// text that is no date, get back the date and closing time of the period whose figures the window
// shows, and nothing is searched or printed on it: the boxes name the figures below them. The
// focus may stay in a box through a search by its key, so the date the box held when it took the
// focus need not be the one searched.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include "settlement/SettlementReport.h"
#include "settlement/SettlementSummaryWindow.h"
#include "support/TypedDates.h"
#include "SettlementFixture.h"

namespace pel::test {
namespace {

// Three days' closings, the last day closed twice, each period with a total of its own:
// 12-11 22:00 ~ 12-12 22:00 128,000; 12-12 22:00 ~ 12-13 15:00 16,000; 12-13 15:00 ~ 22:00 62,000.
class HalfTypedDate : public SettlementDb {
protected:
    void SetUp() override {
        SettlementDb::SetUp();
        magam("2026-12-11-22-00-00", 100000);
        saleView("000001", "2026-12-12-12-00-00", 16, 0, 1);
        magam("2026-12-12-22-00-00", 100000);
        saleView("000001", "2026-12-13-12-00-00", 2, 0, 2);
        magam("2026-12-13-15-00-00", 100000);
        saleView("000001", "2026-12-13-18-00-00", 6, 0, 3);
        saleView("000002", "2026-12-13-18-00-00", 2, 0, 3);
        magam("2026-12-13-22-00-00", 100000);
    }
};

QString boxPeriod(const SettlementSummaryWindow& w) {
    return w.txtDate[0]->text() + " " + w.cmbTime[0]->currentText() + " ~ " + w.txtDate[1]->text() + " " +
           w.cmbTime[1]->currentText();
}

// Alt+key pressed where the focus is, and the button it clicks waited for.
void pressAlt(Qt::Key key, QPushButton* button) {
    QSignalSpy clicked(button, &QPushButton::clicked);
    pressKey(key, Qt::AltModifier);
    ASSERT_TRUE(clicked.count() > 0 || clicked.wait(5000));
}

enum class HalfPress { Search, Print, Leave };

TEST_F(HalfTypedDate, AHalfTypedBoxGetsBackThePeriodWhoseFiguresStand) {
    struct Case {
        const char* what;
        bool searchFirst;  // 12-11 ~ 12-12 typed and searched by Alt+F, the focus staying in box 1
        HalfPress press;
        const char* period;   // the boxes afterwards
        const char* caption;  // the figures shown, before and after
    } cases[] = {
        {"searched by key, then Alt+F", true, HalfPress::Search, "2026-12-11 22-00-00 ~ 2026-12-12 22-00-00",
         "총합계 :  128,000원 "},
        {"searched by key, then Alt+P", true, HalfPress::Print, "2026-12-11 22-00-00 ~ 2026-12-12 22-00-00",
         "총합계 :  128,000원 "},
        {"searched by key, then left", true, HalfPress::Leave, "2026-12-11 22-00-00 ~ 2026-12-12 22-00-00",
         "총합계 :  128,000원 "},
        // The day's second closing, searched at the opening, comes back with its date, not the first.
        {"opened, then Alt+F", false, HalfPress::Search, "2026-12-13 15-00-00 ~ 2026-12-13 22-00-00",
         "총합계 :  62,000원 "},
        {"opened, then left", false, HalfPress::Leave, "2026-12-13 15-00-00 ~ 2026-12-13 22-00-00",
         "총합계 :  62,000원 "},
    };
    const QString pdf = env.file("report.pdf");
    settlement::SetReportPdfOutput(pdf);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettlementSummaryWindow w(gDBBasic, gDBCredit);
        w.InitForm();
        ASSERT_TRUE(showActive(w));
        ASSERT_EQ(boxPeriod(w), "2026-12-13 15-00-00 ~ 2026-12-13 22-00-00");
        QLineEdit* box = w.txtDate[1];
        if (c.searchFirst) {
            typeInto(w.txtDate[0], "20261211");
            typeInto(box, "20261212");
            pressAlt(Qt::Key_F, w.btnSearch);
        }
        ASSERT_EQ(boxPeriod(w), QString::fromUtf8(c.period));
        ASSERT_EQ(w.pnlCaption->text(), QString::fromUtf8(c.caption));
        prompts.clear();
        QFile::remove(pdf);

        typeInto(box, "2026121");
        ASSERT_EQ(box->text(), "2026-12-1");
        switch (c.press) {
        case HalfPress::Search: pressAlt(Qt::Key_F, w.btnSearch); break;
        case HalfPress::Print: pressAlt(Qt::Key_P, w.Printing); break;
        case HalfPress::Leave: pressKey(Qt::Key_Tab); break;
        }
        EXPECT_EQ(boxPeriod(w), QString::fromUtf8(c.period));
        EXPECT_EQ(w.pnlCaption->text(), QString::fromUtf8(c.caption));
        if (c.press != HalfPress::Leave) {
            EXPECT_EQ(QApplication::focusWidget(), box);
        }
        EXPECT_EQ(prompts.texts(), QStringList{});
        EXPECT_FALSE(QFile::exists(pdf));

        // The boxes as they stand search the very figures shown.
        clickButton(w.btnSearch);
        EXPECT_EQ(prompts.texts(), QStringList{});
        EXPECT_EQ(w.pnlCaption->text(), QString::fromUtf8(c.caption));
    }
    settlement::SetReportPdfOutput(QString());
}

// The window opens on 12-14 23:00 ~ 12-15 23:00 (16,000); 12-10 22:00 ~ 12-14 23:00 holds 24,000
// more, so a search of another period shows another total.
class TwoBoxesTyped : public SettlementDb {
protected:
    void SetUp() override {
        SettlementDb::SetUp();
        magam("2026-12-10-22-00-00", 100000);
        saleView("000001", "2026-12-11-12-00-00", 3, 0, 1);
        magam("2026-12-14-23-00-00", 100000);
        saleView("000001", "2026-12-15-12-00-00", 2, 0, 2);
        magam("2026-12-15-23-00-00", 100000);
    }
};

// Keys sent to a box that has not the focus, the focus staying where it is: how two boxes come
// to hold half-typed dates at once (leaving a box puts its date back).
void typeAside(QLineEdit* box, const QString& typed) {
    box->selectAll();
    QTest::keyClicks(box, typed);
}

// A refused search or print puts both boxes back to the period searched, not only the box that
// holds no date: a date typed into the other was never searched either. The first box without a
// date takes the focus.
TEST_F(TwoBoxesTyped, ARefusalPutsBothBoxesBackToThePeriodSearched) {
    const char* const searched = "2026-12-14 23-00-00 ~ 2026-12-15 23-00-00";
    const char* const caption = "총합계 :  16,000원 ";
    struct Case {
        const char* what;
        int firstBox;  // typed first, with the focus
        const char* first;
        int thenBox;  // then typed, with the focus or aside
        const char* then;
        bool aside;   // the second typing leaves the focus in the first box
        int refused;  // the box that takes the focus
    } cases[] = {
        {"start whole, end half", 0, "20261210", 1, "2026121", false, 1},
        {"end whole, start half", 1, "20261216", 0, "2026121", false, 0},
        {"both half, the focus in the start", 0, "2026121", 1, "202612", true, 0},
        {"both half, the focus in the end", 1, "2026121", 0, "202612", true, 0},
    };
    const QString pdf = env.file("report.pdf");
    settlement::SetReportPdfOutput(pdf);
    for (const Case& c : cases) {
        for (HalfPress press : {HalfPress::Search, HalfPress::Print}) {
            SCOPED_TRACE(std::string(c.what) + (press == HalfPress::Search ? ", Alt+F" : ", Alt+P"));
            SettlementSummaryWindow w(gDBBasic, gDBCredit);
            w.InitForm();
            ASSERT_TRUE(showActive(w));
            ASSERT_EQ(boxPeriod(w), searched);
            ASSERT_EQ(w.pnlCaption->text(), QString::fromUtf8(caption));
            prompts.clear();
            QFile::remove(pdf);

            typeInto(w.txtDate[c.firstBox], c.first);
            if (c.aside) typeAside(w.txtDate[c.thenBox], c.then);
            else typeInto(w.txtDate[c.thenBox], c.then);
            ASSERT_NE(w.txtDate[0]->text(), "2026-12-14");
            ASSERT_NE(w.txtDate[1]->text(), "2026-12-15");
            if (press == HalfPress::Search) pressAlt(Qt::Key_F, w.btnSearch);
            else pressAlt(Qt::Key_P, w.Printing);

            EXPECT_EQ(boxPeriod(w), searched);
            EXPECT_EQ(w.pnlCaption->text(), QString::fromUtf8(caption));
            EXPECT_EQ(QApplication::focusWidget(), w.txtDate[c.refused]);
            EXPECT_EQ(prompts.texts(), QStringList{});
            EXPECT_FALSE(QFile::exists(pdf));

            // The boxes as they stand search the very figures shown.
            clickButton(w.btnSearch);
            EXPECT_EQ(prompts.texts(), QStringList{});
            EXPECT_EQ(boxPeriod(w), searched);
            EXPECT_EQ(w.pnlCaption->text(), QString::fromUtf8(caption));
        }
    }
    settlement::SetReportPdfOutput(QString());
}

}  // namespace
}  // namespace pel::test
