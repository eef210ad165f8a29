// The daily closing and the current takings: the closing time as typed, the refusals, the row it
// records, and the figures of the takings window.
#include <QInputDialog>
#include <QLayout>
#include <QLineEdit>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>

#include "settlement/DayClose.h"
#include "settlement/SettlementSummaryWindow.h"
#include "settlement/Settlement.h"
#include "SettlementFixture.h"

namespace pel::test {
namespace {

using settlement::CheckClosingStamp;
using settlement::StampProblem;

struct StampCase {
    const char* typed;
    const char* last;
    const char* stamp;  // the normalised stamp ("" when not a date)
    std::optional<StampProblem> problem;
};

TEST(ClosingStamp, TypedTimesAreNormalisedAndMustLieAfterTheLastClosingAndNotAhead) {
    const QDateTime now(QDate(2026, 3, 14), QTime(18, 30, 0));
    const StampCase cases[] = {
        {"2026-03-14-18-30-00", "0000-00-00-00-00-00", "2026-03-14-18-30-00", std::nullopt},
        // A blank sorts before "-": stored as typed it would fall out of every text-compared period.
        {"2026-03-14 13:00:00", "2026-03-13-23-00-00", "2026-03-14-13-00-00", std::nullopt},
        {"2026-03-14-13-05", "2026-03-13-23-00-00", "2026-03-14-13-05-00", std::nullopt},
        {"2026/03/14 9:05:07", "0000-00-00-00-00-00", "2026-03-14-09-05-07", std::nullopt},
        {"  2026-03-14-18-00-00 ", "0000-00-00-00-00-00", "2026-03-14-18-00-00", std::nullopt},
        {"2026-02-30-10-00-00", "0000-00-00-00-00-00", "", StampProblem::NotADate},
        {"2026-03-14-24-00-00", "0000-00-00-00-00-00", "", StampProblem::NotADate},
        {"2026-03-14", "0000-00-00-00-00-00", "", StampProblem::NotADate},
        {"2026-03-14-12", "0000-00-00-00-00-00", "", StampProblem::NotADate},
        {"오늘 저녁", "0000-00-00-00-00-00", "", StampProblem::NotADate},
        // Equal to the last closing: a second row with the same stamp would make an empty period.
        {"2026-03-14-12-00-00", "2026-03-14-12-00-00", "2026-03-14-12-00-00", StampProblem::NotAfterLast},
        {"2026-03-14-11-59-59", "2026-03-14-12-00-00", "2026-03-14-11-59-59", StampProblem::NotAfterLast},
        // A last closing stored as typed by an older version is compared in the stored form.
        {"2026-03-14-11-00-00", "2026-03-14 12:00:00", "2026-03-14-11-00-00", StampProblem::NotAfterLast},
        // Ahead of the clock: the payments still to come would fall into a closed settlement.
        {"2026-03-14-18-30-01", "0000-00-00-00-00-00", "2026-03-14-18-30-01", StampProblem::InFuture},
        {"2026-03-15-00-00-00", "2026-03-14-12-00-00", "2026-03-15-00-00-00", StampProblem::InFuture},
    };
    for (const auto& c : cases) {
        const auto r = CheckClosingStamp(u8(c.typed), u8(c.last), now);
        EXPECT_EQ(r.problem, c.problem) << c.typed;
        if (c.problem != StampProblem::NotADate) {
            EXPECT_EQ(r.stamp, u8(c.stamp)) << c.typed;
        }
    }
}

using DayClose = SettlementDb;

// Every party ends with the day: seating, order staff (a party whose only line was cancelled) and
// joins (a join whose lines were cancelled), so none greets the next day's guests.
TEST_F(DayClose, RecordsTheStampWithTheWholeStartingCashAndEndsEveryParty) {
    exec("UPDATE Init SET StartKum = 50000.5");
    exec("INSERT INTO TableInfo (TableNo, CustomerNum) VALUES (3, 2), (5, 1)");
    exec("INSERT INTO ServMan (TCode, MCode) VALUES (5, 1)");
    exec("INSERT INTO Hap (PCode, CCode) VALUES (2, 3)");
    magam("2026-03-13-23-00-00", 100000);
    const auto r = settlement::RecordClosing(gDBBasic, "2026-03-14-22-00-00");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(magamRows(), (QStringList{"2026-03-13-23-00-00:100000", "2026-03-14-22-00-00:50000"}));
    EXPECT_EQ(value("SELECT COUNT(*) FROM TableInfo").toInt(), 0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM ServMan").toInt(), 0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM Hap").toInt(), 0);
}

TEST_F(DayClose, RefusesWhileOrderLinesAreOpenOrALaterClosingExistsAndChangesNothing) {
    exec("INSERT INTO TableInfo (TableNo, CustomerNum) VALUES (3, 2)");
    addLine(3, "000003", 1, 0, 1);  // a free line blocks as well
    auto r = settlement::RecordClosing(gDBBasic, "2026-03-14-22-00-00");
    ASSERT_TRUE(r.refused());
    EXPECT_EQ(r.refusal().reason, settlement::Refusal::OpenLines);

    exec("DELETE FROM Sale");
    magam("2026-03-14-22-00-00", 100000);  // another station closed the same second meanwhile
    r = settlement::RecordClosing(gDBBasic, "2026-03-14-22-00-00");
    ASSERT_TRUE(r.refused());
    EXPECT_EQ(r.refusal().reason, settlement::Refusal::NotAfterLast);
    EXPECT_EQ(magamRows(), QStringList{"2026-03-14-22-00-00:100000"});
    EXPECT_EQ(value("SELECT COUNT(*) FROM TableInfo").toInt(), 1);
}

// The closing as the owner does it: the gate, a mistyped time, one before the last closing, then a
// time typed with blanks and colons.
TEST_F(DayClose, AsksAgainUntilTheTimeIsAcceptedThenStoresItNormalised) {
    magam("2026-03-13-23-00-00", 100000);
    exec("INSERT INTO TableInfo (TableNo, CustomerNum) VALUES (5, 1)");
    QStringList offered;
    auto answer = [&](const char* typed) {
        return [&offered, typed](QDialog& d) {
            auto& in = static_cast<QInputDialog&>(d);
            // Fixed size: a resizable window shows a resize handle along its bottom edge.
            in.layout()->activate();
            EXPECT_EQ(in.minimumSize(), in.maximumSize());
            offered << in.textValue();
            in.setTextValue(u8(typed));
            in.accept();
        };
    };
    {
        ModalSteps steps;
        steps.passGate();
        steps.then(answer("2026-03-1422:00"));
        steps.then(answer("2026-03-13-22-00-00"));
        steps.then(answer("2026-03-14 22:00:00"));
        RunDayClose(gDBBasic);
    }
    EXPECT_EQ(offered, QStringList(3, "2026-03-14-23-00-00"));  // the clock each time, never the rejected text
    ASSERT_GE(prompts.count(), 3u);
    EXPECT_EQ(prompts.shown()[0].req.caption, u8("입력오류"));
    EXPECT_EQ(prompts.shown()[0].req.text, u8("날짜 형식이 아닙니다. 다시 입력하세요.\n입력값:2026-03-1422:00"));
    EXPECT_EQ(prompts.shown()[1].req.text,
              u8("최종 결산일보다 이전날짜로 결산처리를 할 수 없습니다.\n\n최종마감일시: 2026-03-13-23-00-00"));
    EXPECT_EQ(prompts.shown()[2].req.text, u8("결산작업이 완료되었습니다.\n\n결산보기 화면으로 넘어갑니다."));
    EXPECT_EQ(magamRows(), (QStringList{"2026-03-13-23-00-00:100000", "2026-03-14-22-00-00:100000"}));
    EXPECT_EQ(value("SELECT COUNT(*) FROM TableInfo").toInt(), 0);

    // The summary comes up on the period just closed.
    SettlementSummaryWindow* summary = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<SettlementSummaryWindow*>(w)) summary = s;
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->isVisible());
    EXPECT_EQ(summary->txtDate[0]->text() + " " + summary->cmbTime[0]->currentText(), "2026-03-13 23-00-00");
    EXPECT_EQ(summary->txtDate[1]->text() + " " + summary->cmbTime[1]->currentText(), "2026-03-14 22-00-00");
    EXPECT_TRUE(summary->Modify->isEnabled());
    delete summary;
}

TEST_F(DayClose, OpenLinesOrCancelLeaveEverythingAsItWas) {
    addLine(2, "000001", 1, 8000, 1);
    {
        ModalSteps steps;
        steps.passGate();
        RunDayClose(gDBBasic);
    }
    EXPECT_EQ(prompts.texts(), QStringList{u8("계산되지 않은 테이블이 존재합니다.\n\n계산처리 후 결산하여 주세요.")});
    exec("DELETE FROM Sale");
    prompts.clear();
    {
        ModalSteps steps;
        steps.passGate();
        steps.then([](QDialog& d) { d.reject(); });
        RunDayClose(gDBBasic);
    }
    EXPECT_EQ(prompts.count(), 0u);
    EXPECT_TRUE(magamRows().isEmpty());
}

using Takings = SettlementDb;

TEST_F(Takings, CountsThePaymentsAfterTheLatestClosingAndTheOpenLines) {
    deposit("2026-03-13-20-00-00", 0, 9000, 1000, 1);   // closed yesterday
    magam("2026-03-13-23-00-00", 100000);
    deposit("2026-03-13-23-00-00", 0, 500, 0, 0);       // a correction at the closing: inside it
    deposit("2026-03-14-12-00-00", 0, 15000, 0, 2);     // cash
    deposit("2026-03-14-13-00-00", 1, 19400, 600, 4);   // card less its fee
    deposit("2026-03-14-13-00-00", 0, 1000, 0, 4);      // the cash part
    addLine(7, "000001", 2, 16000, 1);
    addLine(7, "000003", 1, 0, 2);
    addLine(8, "000002", 1, 7000, 1);

    CurrentTakingsDialog w(gDBBasic);
    w.InitForm();
    EXPECT_EQ(w.txtInput[0]->text(), "35,400");
    EXPECT_EQ(w.txtInput[1]->text(), "600");
    EXPECT_EQ(w.txtInput[2]->text(), "23,000");

    exec("DELETE FROM Magam");  // before any closing every payment ever made counts
    w.InitForm();
    EXPECT_EQ(w.txtInput[0]->text(), "44,900");
    EXPECT_EQ(w.txtInput[1]->text(), "1,600");
}

}  // namespace
}  // namespace pel::test
