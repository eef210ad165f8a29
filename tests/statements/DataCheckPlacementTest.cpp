// The data check window, opened from the menu, is at its place before it is shown: a window moved
// after it is shown reaches its place only when the window manager answers, and the run that the
// first activation starts would centre its box on where the window was first put.
#include <QApplication>
#include <QPointer>
#include <QTest>

#include "StatementsFixture.h"
#include "shell/ScreenRegistry.h"
#include "statements/DataCheck.h"
#include "statements/DataCheckWindow.h"
#include "statements/StatementScreens.h"

using namespace pel;
using pel::test::StatementsDb;

namespace {

// Notes, for the check window, whether it was moved once it had been shown.
class MovesAfterShow : public QObject {
public:
    QPointer<QWidget> window;
    QPoint shownAt;
    int movesAfterShow = 0;
    bool shown = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* w = qobject_cast<DataCheckWindow*>(o);
        if (!w) return false;
        if (e->type() == QEvent::Show && !shown) {
            shown = true;
            window = w;
            shownAt = w->pos();
        } else if (e->type() == QEvent::Move && shown) {
            ++movesAfterShow;
        }
        return false;
    }
};

class DataCheckOpening : public StatementsDb {};

TEST_F(DataCheckOpening, TheWindowIsPlacedBeforeItIsShownAndItsRunBoxOpensOverIt) {
    clearScreens();
    RegisterStatementScreens();
    MovesAfterShow watch;
    qApp->installEventFilter(&watch);
    ASSERT_TRUE(openScreen(QString::fromLatin1(DataCheckWindow::kFormName)));
    // The run the first activation starts (a loaded machine may take a while to activate it).
    for (int waited = 0; prompts.count() == 0 && waited < 3000; waited += 10) QTest::qWait(10);
    qApp->removeEventFilter(&watch);

    ASSERT_TRUE(watch.shown);
    ASSERT_FALSE(watch.window.isNull());
    EXPECT_EQ(watch.movesAfterShow, 0);
    EXPECT_EQ(watch.window->pos(), watch.shownAt);
    // Centred on the screen, not left where a new window starts.
    EXPECT_NE(watch.shownAt, QPoint(0, 0));
    ASSERT_EQ(prompts.texts(), QStringList{"검색대상 자료가 없습니다."});
    EXPECT_EQ(prompts.last().owner, watch.window.data());
    delete watch.window.data();
    clearScreens();
}

}  // namespace
