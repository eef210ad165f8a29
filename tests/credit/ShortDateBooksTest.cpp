// The credit book and the receipts list read their period as the boxes show it: a short form typed
// and never left ("20260311", "0311", "11") is completed before a key or a button reads the list
// (F5, 검색, Esc that drops the customer filter, F4 that reads the list again after a refusal); a
// text that is no date is refused and nothing is read.
#include <functional>
#include <memory>

#include <QPushButton>

#include "CreditFixture.h"
#include "common/CodeBox.h"
#include "common/DateWidgets.h"
#include "credit/CreditBookWindow.h"
#include "credit/ReceiptScreens.h"
#include "platform/Spread.h"
#include "support/TypedDates.h"

using namespace pel;
using namespace pel::credit;
using pel::test::CreditDb;

namespace {

enum class BookPress { F5, Search, Esc };

const char* bookPressName(BookPress p) { return p == BookPress::F5 ? "F5" : p == BookPress::Search ? "검색" : "Esc"; }

// One of the two windows, as the cases reach it.
struct DatedBook {
    std::unique_ptr<QWidget> window;
    DateRangeBar* dateBar = nullptr;
    Spread* spList = nullptr;
    QPushButton* btnView = nullptr;
    CodeBox* txtClient = nullptr;
};

struct BookDateCase {
    const char* form;
    BookPress press;
    int box;
    const char* typed;  // a short form of its date: 2026-03-10 (box 0) or 2026-03-11 (box 1)
};

QStringList bookRows(const Spread& g) {
    QStringList out;
    for (int r = 1; r <= g.MaxRows(); ++r) {
        QStringList cells;
        for (int c = 1; c <= g.MaxCols(); ++c) cells << g.GetText(c, r);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

void pressOnBook(DatedBook& b, BookPress p) {
    switch (p) {
    case BookPress::F5: test::pressKey(Qt::Key_F5); break;
    case BookPress::Search: test::clickButton(b.btnView); break;
    case BookPress::Esc: test::pressKey(Qt::Key_Escape); break;
    }
}

class ShortDateBooks : public CreditDb {
protected:
    void SetUp() override {
        CreditDb::SetUp();
        addClient("000001", "김철수");
        // A week up to today (2026-03-14): read as typed, a to-date "20260311" takes in the 12th to
        // the 14th.
        for (int d = 9; d <= 14; ++d) {
            const QString date = QStringLiteral("2026-03-%1").arg(d, 2, 10, QLatin1Char('0'));
            ASSERT_TRUE(gDBCredit.exec("INSERT INTO CREDIT (CODE, CREDITDATE, TCODE, DETAIL, PRICE, DC, TOTAL, BIGO,"
                                       " CreditTime) VALUES (?, ?, '000001', '외상', ?, 0, ?, '', '12-00-00')",
                                       {d - 8, date, 1000 * d, 1000 * d}));
            ASSERT_TRUE(gDBCredit.exec("INSERT INTO Receive (CODE, ReceiveDate, TCODE, Amount, DC, BIGO)"
                                       " VALUES (?, ?, '000001', ?, 0, '')",
                                       {d - 8, date, 100 * d}));
        }
    }
    DatedBook open(const QString& form) {
        DatedBook b;
        if (form == CreditBookWindow::kFormName) {
            auto* w = new CreditBookWindow(gDBCredit);
            b = {std::unique_ptr<QWidget>(w), w->dateBar, w->spList, w->btnView, w->txtClient};
        } else if (form == ReceiptListWindow::kFormName) {
            auto* w = new ReceiptListWindow(gDBCredit);
            b = {std::unique_ptr<QWidget>(w), w->dateBar, w->spList, w->btnView, w->txtClient};
        } else {
            ADD_FAILURE() << form.toStdString();
            return b;
        }
        b.window->setAttribute(Qt::WA_DeleteOnClose, false);
        b.dateBar->setText(0, "2026-03-10");
        b.dateBar->setText(1, "2026-03-11");
        EXPECT_TRUE(test::showActive(*b.window));
        return b;
    }
    // The list of 2026-03-10 – 2026-03-11, the dates set whole.
    QStringList listedWhole(const QString& form) {
        DatedBook b = open(form);
        if (!b.window) return {};
        b.btnView->click();
        return bookRows(*b.spList);
    }
};

TEST_F(ShortDateBooks, AShortFormIsCompletedBeforeTheListIsRead) {
    const BookDateCase cases[] = {
        {"FrmCredit", BookPress::F5, 1, "20260311"},
        {"FrmCredit", BookPress::Search, 0, "0310"},
        {"FrmCredit", BookPress::Esc, 1, "11"},
        {"FrmReceiveList", BookPress::F5, 0, "20260310"},
        {"FrmReceiveList", BookPress::Search, 1, "311"},
    };
    for (const BookDateCase& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + bookPressName(c.press) + " box " + std::to_string(c.box) + " " +
                     c.typed);
        const QStringList whole = listedWhole(c.form);
        ASSERT_FALSE(whole.isEmpty());
        EXPECT_FALSE(whole.join('\n').contains("2026-03-12"));
        DatedBook b = open(c.form);
        ASSERT_TRUE(b.window);
        if (c.press == BookPress::Esc) b.txtClient->setText("김");  // a filter for Esc to drop
        test::typeInto(b.dateBar->spDate(c.box), c.typed);
        pressOnBook(b, c.press);
        EXPECT_EQ(b.dateBar->text(0), "2026-03-10");
        EXPECT_EQ(b.dateBar->text(1), "2026-03-11");
        EXPECT_EQ(bookRows(*b.spList), whole);
        EXPECT_EQ(prompts.count(), 0u) << prompts.texts().join('\n').toStdString();
    }
}

// F4 on a receipt another station deleted since the list showed it is refused and reads the list
// again: the period as the boxes show it, a short form still in a box completed first.
TEST_F(ShortDateBooks, TheReceiptsReadAgainAfterARefusedF4CompleteTheBoxesFirst) {
    DatedBook b = open(ReceiptListWindow::kFormName);
    b.btnView->click();
    ASSERT_EQ(b.spList->GetText(ReceiptListWindow::cDate, 1), "2026-03-10");
    ASSERT_TRUE(gDBCredit.exec("DELETE FROM Receive WHERE CODE = 2"));  // the 10th's, elsewhere
    b.spList->SetActiveCell(ReceiptListWindow::cName, 1);
    test::typeInto(b.dateBar->spDate(1), "0311");
    prompts.answer(MsgAnswer::Yes);
    test::pressKey(Qt::Key_F4);
    ASSERT_EQ(prompts.count(), 2u);
    EXPECT_EQ(prompts.texts().value(0), "선택된 수금자료를 정말로 삭제 하시겠습니까?");
    EXPECT_EQ(b.dateBar->text(1), "2026-03-11");
    QStringList dates;
    for (int r = 1; r <= b.spList->MaxRows(); ++r) dates << b.spList->GetText(ReceiptListWindow::cDate, r);
    EXPECT_EQ(dates, (QStringList{"2026-03-11", "[합 계]"}));
}

TEST_F(ShortDateBooks, AnUnreadableDateIsRefusedAndNothingIsRead) {
    const BookDateCase cases[] = {
        {"FrmCredit", BookPress::F5, 1, "2026139"},
        {"FrmCredit", BookPress::Search, 0, "2026139"},
        {"FrmCredit", BookPress::Esc, 1, "2026139"},
        {"FrmReceiveList", BookPress::F5, 0, "2026139"},
        {"FrmReceiveList", BookPress::Search, 1, "2026139"},
    };
    for (const BookDateCase& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + bookPressName(c.press) + " box " + std::to_string(c.box));
        prompts.clear();
        DatedBook b = open(c.form);
        ASSERT_TRUE(b.window);
        b.btnView->click();
        const QStringList listed = bookRows(*b.spList);
        const QString held = c.box == 0 ? "2026-03-09" : "2026-03-13";  // not searched yet
        b.dateBar->setText(c.box, held);
        if (c.press == BookPress::Esc) b.txtClient->setText("김");
        DateBox* box = b.dateBar->spDate(c.box);
        test::typeInto(box, c.typed);
        pressOnBook(b, c.press);
        ASSERT_EQ(prompts.count(), 1u) << prompts.texts().join('\n').toStdString();
        EXPECT_TRUE(prompts.last().text.startsWith("[2026139]는 날짜형식이 아닙니다.")) << prompts.last().text.toStdString();
        EXPECT_EQ(box->text(), held);
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(bookRows(*b.spList), listed);
    }
}

}  // namespace
