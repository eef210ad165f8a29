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
#include "support/TypedDates.h"

namespace pel::test {
namespace {

enum class ReservPress { F5, Search };

struct ReservDateCase {
    ReservPress press;
    int box;
    const char* typed;  // a short form of its date: 2026-12-12 (box 0) or 2026-12-13 (box 1)
};

QStringList reservRows(const Spread& g) {
    QStringList out;
    for (int r = 1; r <= g.MaxRows(); ++r) {
        QStringList cells;
        for (int c = 1; c <= g.MaxCols(); ++c) cells << g.GetText(c, r);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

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
    std::unique_ptr<ReservationBookWindow> open() {
        auto w = std::make_unique<ReservationBookWindow>(gDBCredit);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->dateBar->setText(0, "2026-12-12");
        w->dateBar->setText(1, "2026-12-13");
        EXPECT_TRUE(showActive(*w));
        return w;
    }
    static void press(ReservationBookWindow& w, ReservPress p) {
        if (p == ReservPress::F5) pressKey(Qt::Key_F5);
        else clickButton(w.btnView);
    }

    FixedClock today{QDate(2026, 12, 14), QTime(10, 30)};
};

TEST_F(ShortDateReservations, AShortFormIsCompletedBeforeTheBookIsRead) {
    QStringList whole;
    {
        auto w = open();
        w->btnView->click();
        whole = reservRows(*w->spList);
    }
    ASSERT_EQ(whole.size(), 3);  // the 12th, the 13th and the entry row
    const ReservDateCase cases[] = {{ReservPress::F5, 1, "20261213"}, {ReservPress::Search, 0, "1212"}, {ReservPress::F5, 1, "13"}};
    for (const ReservDateCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.box) + " " + c.typed);
        auto w = open();
        typeInto(w->dateBar->spDate(c.box), c.typed);
        press(*w, c.press);
        EXPECT_EQ(w->dateBar->text(0), "2026-12-12");
        EXPECT_EQ(w->dateBar->text(1), "2026-12-13");
        EXPECT_EQ(reservRows(*w->spList), whole);
    }
}

TEST_F(ShortDateReservations, AnUnreadableDateIsRefusedAndNothingIsRead) {
    for (const ReservDateCase& c : {ReservDateCase{ReservPress::F5, 1, "2026139"}, ReservDateCase{ReservPress::Search, 0, "2026139"}}) {
        SCOPED_TRACE(c.box);
        prompts.clear();
        auto w = open();
        w->btnView->click();
        const QStringList listed = reservRows(*w->spList);
        const QString held = c.box == 0 ? "2026-12-10" : "2026-12-15";  // not searched yet
        w->dateBar->setText(c.box, held);
        DateBox* box = w->dateBar->spDate(c.box);
        typeInto(box, c.typed);
        press(*w, c.press);
        ASSERT_EQ(prompts.count(), 1u) << prompts.texts().join('\n').toStdString();
        EXPECT_TRUE(prompts.last().text.startsWith("[2026139]는 날짜형식이 아닙니다.")) << prompts.last().text.toStdString();
        EXPECT_EQ(box->text(), held);
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(reservRows(*w->spList), listed);
    }
}

}  // namespace
}  // namespace pel::test
