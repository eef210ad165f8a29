// The reservation book reads its period as the boxes show it: a short form typed and never left
// ("20261213", "1213", "13") is completed before F5 or 검색 reads the book; a text that is no date is
// refused and nothing is read.
#include <memory>

#include <QPushButton>

#include "common/DateWidgets.h"
#include "platform/Spread.h"
#include "reservations/ReservationBookWindow.h"
#include "reservations/ReservationsFixture.h"
#include "support/FixedClock.h"
#include "support/SpreadDriver.h"
#include "support/TypedDates.h"

namespace pel::test {
namespace {

constexpr const char* kReservBook = ReservationBookWindow::kFormName;

struct ShortDateReservations : ReservDb {
    void SetUp() override {
        ReservDb::SetUp();
        // A reservation a day: read as typed, a to-date "20261213" takes in the 14th and 15th.
        for (int d = 10; d <= 15; ++d)
            execCredit(QStringLiteral("INSERT INTO Reservation (RDate, RTime, \"Date\", \"Time\", Name, TelNum, Memo,"
                                      " MemNum, TableNum, Earnest, MoneyLeft)"
                                      " VALUES ('2026-12-01', '09:00', ?, '19:00', ?, '', '', 2, '', 0.0, 0.0)"),
                       {QStringLiteral("2026-12-%1").arg(d), QStringLiteral("손님%1").arg(d)});
    }
    // The book on 2026-12-12 – 2026-12-13.
    DatedWindow open() {
        DatedWindow w = datedWindow(std::make_unique<ReservationBookWindow>(gDBCredit));
        EXPECT_TRUE(showOnPeriod(w, "2026-12-12", "2026-12-13"));
        return w;
    }

    FixedClock today{QDate(2026, 12, 14), QTime(10, 30)};
};

TEST_F(ShortDateReservations, AShortFormIsCompletedBeforeTheBookIsRead) {
    QStringList whole;
    {
        DatedWindow w = open();
        w.btnView->click();
        whole = spreadRows(*w.spList);
    }
    ASSERT_EQ(whole.size(), 3);  // the 12th, the 13th and the entry row
    // Each a short form of its box's date: 2026-12-12 (box 0) or 2026-12-13 (box 1).
    const TypedDateCase cases[] = {
        {kReservBook, DatedPress::F5, 1, "20261213"},
        {kReservBook, DatedPress::Search, 0, "1212"},
        {kReservBook, DatedPress::F5, 1, "13"},
    };
    for (const TypedDateCase& c : cases) {
        SCOPED_TRACE(caseName(c));
        DatedWindow w = open();
        typeAndPress(w, c);
        EXPECT_EQ(w.dateBar->text(0), "2026-12-12");
        EXPECT_EQ(w.dateBar->text(1), "2026-12-13");
        EXPECT_EQ(spreadRows(*w.spList), whole);
    }
}

TEST_F(ShortDateReservations, AnUnreadableDateIsRefusedAndNothingIsRead) {
    const TypedDateCase cases[] = {
        {kReservBook, DatedPress::F5, 1, "2026139"},
        {kReservBook, DatedPress::Search, 0, "2026139"},
    };
    for (const TypedDateCase& c : cases) {
        SCOPED_TRACE(caseName(c));
        prompts.clear();
        DatedWindow w = open();
        w.btnView->click();
        const QStringList listed = spreadRows(*w.spList);
        const QString held = c.box == 0 ? "2026-12-10" : "2026-12-15";  // not searched yet
        w.dateBar->setText(c.box, held);
        DateBox* box = w.dateBar->spDate(c.box);
        typeAndPress(w, c);
        ASSERT_EQ(prompts.count(), 1u) << prompts.texts().join('\n').toStdString();
        EXPECT_TRUE(prompts.last().text.startsWith("[2026139]는 날짜형식이 아닙니다.")) << prompts.last().text.toStdString();
        EXPECT_EQ(box->text(), held);
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(spreadRows(*w.spList), listed);
    }
}

}  // namespace
}  // namespace pel::test
