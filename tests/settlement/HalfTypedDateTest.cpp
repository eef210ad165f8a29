// The settlement summary's date boxes give way to their last valid date when they are left with a
// text that is no date. 검색 and 출력 by their keys (Alt+F, Alt+P) leave the box where it is: a half
// typed date gets back its last valid date as leaving does, and nothing is searched or printed on
// it.
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include "platform/Spread.h"
#include "settlement/SettlementReport.h"
#include "settlement/SettlementSummaryWindow.h"
#include "support/TypedDates.h"
#include "SettlementFixture.h"

namespace pel::test {
namespace {

QStringList halfTypedRows(const Spread& g) {
    QStringList out;
    for (int r = 1; r <= g.MaxRows(); ++r) out << g.GetText(1, r) + ":" + g.GetText(2, r) + ":" + g.GetText(3, r);
    return out;
}

using HalfTypedDate = SmallDay;

TEST_F(HalfTypedDate, TheKeysOfSearchAndPrintReadNoHalfTypedDate) {
    struct Case {
        const char* what;
        Qt::Key key;
        int box;
    } cases[] = {{"Alt+F", Qt::Key_F, 1}, {"Alt+P", Qt::Key_P, 0}};
    const QString pdf = env.file("report.pdf");
    settlement::SetReportPdfOutput(pdf);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettlementSummaryWindow w(gDBBasic, gDBCredit);
        w.InitForm();
        ASSERT_TRUE(showActive(w));
        prompts.clear();
        QFile::remove(pdf);
        const QStringList shown = halfTypedRows(*w.grdList);
        ASSERT_FALSE(shown.isEmpty());
        // The box moved on to the day before without a search, entered, then half typed over.
        QLineEdit* box = w.txtDate[c.box];
        w.grdList->setFocus();
        box->setText(c.box == 0 ? "2026-03-12" : "2026-03-13");
        const QString held = box->text();
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, "2026031");
        ASSERT_EQ(box->text(), "2026-03-1");
        QPushButton* button = c.key == Qt::Key_F ? w.btnSearch : w.Printing;
        QSignalSpy clicked(button, &QPushButton::clicked);
        pressKey(c.key, Qt::AltModifier);
        ASSERT_TRUE(clicked.count() > 0 || clicked.wait(5000));
        EXPECT_EQ(box->text(), held);
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(prompts.count(), 0u) << prompts.texts().join('\n').toStdString();
        EXPECT_EQ(halfTypedRows(*w.grdList), shown);
        EXPECT_FALSE(QFile::exists(pdf));
    }
    settlement::SetReportPdfOutput(QString());
}

}  // namespace
}  // namespace pel::test
