// The program's own presentation: real message boxes answered with the keyboard, and the real
// floating message window, offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "common/AppState.h"
#include "common/Messages.h"
#include "platform/FloatMsgWindow.h"
#include "platform/ModalRunner.h"
#include "platform/Prompter.h"

namespace pel {
namespace {

// Runs f while a timer presses key on the first modal message box that appears; records what the
// box looked like.
struct SeenBox {
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString defaultButton;
};

template <class F>
SeenBox pressOnBox(Qt::Key key, F f) {
    SeenBox seen;
    QTimer t;
    QElapsedTimer age;
    age.start();
    t.setInterval(10);
    QObject::connect(&t, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            if (age.elapsed() > 5000) t.stop();
            return;
        }
        t.stop();
        seen.caption = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        if (box->defaultButton()) seen.defaultButton = box->defaultButton()->text();
        QTest::keyClick(box, key);
        // A box that ignored the key would hang the test: close it.
        QTimer::singleShot(1000, box, [box] { box->done(-1); });
    });
    t.start();
    f();
    return seen;
}

class QtBoxes : public ::testing::Test {
protected:
    void SetUp() override {
        setPrompter(nullptr);  // the program's own message boxes
        appState().gAppTitle = QStringLiteral("Pelmora");
    }
};

TEST_F(QtBoxes, EnterTakesTheDefaultAnswerAndEscapeSaysNo) {
    int answer = 0;
    SeenBox b = pressOnBox(Qt::Key_Return, [&] { answer = MsgYesNo(QStringLiteral("삭제할까요?"), QString(), false); });
    EXPECT_EQ(answer, vbNo);
    EXPECT_EQ(b.caption, QStringLiteral("Pelmora"));
    EXPECT_EQ(b.icon, QMessageBox::Question);
    EXPECT_EQ(b.defaultButton, QStringLiteral("아니요(&N)"));

    pressOnBox(Qt::Key_Y, [&] { answer = MsgYesNo(QStringLiteral("저장할까요?"), QString(), false); });
    EXPECT_EQ(answer, vbYes) << "Y answers Yes";

    pressOnBox(Qt::Key_Enter, [&] { answer = MsgYesNo(QStringLiteral("저장할까요?"), QStringLiteral("외상등록"), true); });
    EXPECT_EQ(answer, vbYes);

    pressOnBox(Qt::Key_Escape, [&] { answer = MsgYesNo(QStringLiteral("저장할까요?"), QString(), true); });
    EXPECT_EQ(answer, vbNo) << "Esc is the safe answer";
}

// A box opens over the window the user works in (the wrong-password box over the login window,
// not at the top left of the screen), with title and close box only.
TEST_F(QtBoxes, OpensCentredOnTheWindowInUseWithoutMinimiseOrMaximise) {
    QDialog login;
    login.setGeometry(500, 300, 400, 250);
    login.show();
    QApplication::setActiveWindow(&login);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&login));
    QPoint offset;
    Qt::WindowFlags flags;
    QTimer t;
    t.setInterval(10);
    QObject::connect(&t, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        t.stop();
        offset = box->frameGeometry().center() - login.frameGeometry().center();
        flags = box->windowFlags();
        box->done(QMessageBox::Ok);
    });
    t.start();
    MsgWarn(QStringLiteral("비밀번호가 틀립니다."));
    EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
}

TEST(BoxPlacement, CentredOnTheOwnerAndKeptOnTheScreen) {
    const QRect screen(0, 0, 1024, 768);
    EXPECT_EQ(centredOn(QRect(100, 100, 400, 300), QSize(200, 100), screen), QPoint(200, 200));
    EXPECT_EQ(centredOn(QRect(900, 700, 100, 60), QSize(300, 120), screen), QPoint(724, 648));  // held inside
    EXPECT_EQ(centredOn(QRect(-50, -40, 60, 40), QSize(300, 120), screen), QPoint(0, 0));
}

TEST_F(QtBoxes, ErrorBoxShowsLinesWithWarningIcon) {
    bool r = true;
    SeenBox b = pressOnBox(Qt::Key_Return, [&] { r = ShowErrorBox(QStringLiteral("오류 발생"), {-7, QStringLiteral("메모리 부족")}); });
    EXPECT_FALSE(r);
    EXPECT_EQ(b.caption, QStringLiteral("오류"));
    EXPECT_EQ(b.icon, QMessageBox::Warning);
    EXPECT_EQ(b.text, QStringLiteral("오류 발생\n오류번호 : -7\n오류내용 : 메모리 부족"));
    EXPECT_EQ(b.defaultButton, QStringLiteral("확인"));

    b = pressOnBox(Qt::Key_Return, [&] { MsgInfo(QStringLiteral("a\rb")); });
    EXPECT_EQ(b.icon, QMessageBox::Information);
    EXPECT_EQ(b.text, QStringLiteral("a\nb")) << "a lone CR is a line break on screen";
    b = pressOnBox(Qt::Key_Return, [&] { ShowProcError({1, QStringLiteral("x")}, QStringLiteral(") in procedure P of Form F")); });
    EXPECT_EQ(b.icon, QMessageBox::NoIcon);
}

// ---------------------------------------------------------------- floating message

bool waitUntil(const std::function<bool()>& cond, int ms) {
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > ms) return false;
        QTest::qWait(10);
    }
    return true;
}

class FloatWindow : public ::testing::Test {
protected:
    void SetUp() override { setPrompter(nullptr); }
    void TearDown() override {
        // Leave no message on screen for the next test.
        waitUntil([] { return !FloatMsgWindow::instance().isVisible(); }, 15000);
    }
    FloatMsgWindow& w = FloatMsgWindow::instance();
};

// Limits on how long a call took are kept far from the delays asked for, so that a busy
// two-core build machine cannot push a correct run over them.
TEST_F(FloatWindow, ModelessReturnsAtOnceAndClosesByItself) {
    QElapsedTimer t;
    t.start();
    ShowFloatMsg(QStringLiteral("자료가 저장되었습니다."), 1500, 0, kFloatCyan);
    EXPECT_LT(t.elapsed(), 1000);
    EXPECT_TRUE(w.isVisible()) << "the call came back before the message's time was up";
    EXPECT_FALSE(w.isModal());
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w.text(), QStringLiteral("자료가 저장되었습니다."));
    EXPECT_TRUE(waitUntil([&] { return !w.isVisible(); }, 15000));
    EXPECT_GE(t.elapsed(), 1400);  // timers may fire up to 5% early
}

TEST_F(FloatWindow, ModalReturnsAfterTheDelayAndKeysDoNotCloseIt) {
    QTimer::singleShot(50, &w, [this] {
        EXPECT_TRUE(w.isVisible());
        QTest::keyClick(&w, Qt::Key_Escape);
        QTest::keyClick(&w, Qt::Key_Return);
        w.close();
    });
    QElapsedTimer t;
    t.start();
    ShowFloatMsg(QStringLiteral("자료를 삭제하였습니다."), 400, 1, kFloatCyan);
    EXPECT_GE(t.elapsed(), 350);  // timers may fire up to 5% early
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(FloatWindow, NoDelayClosesAtOnce) {
    for (int delay : {0, -1}) {
        for (int mode : {0, 1}) {
            QElapsedTimer t;
            t.start();
            ShowFloatMsg(QStringLiteral("x"), delay, mode, kFloatCyan);
            EXPECT_LT(t.elapsed(), 1000) << delay << " " << mode;
            EXPECT_FALSE(w.isVisible()) << delay << " " << mode;
        }
    }
}

TEST_F(FloatWindow, SecondMessageReusesTheWindow) {
    ShowFloatMsg(QStringLiteral("첫째"), 20000, 0, kFloatCyan);
    ASSERT_TRUE(w.isVisible());
    QElapsedTimer t;
    t.start();
    ShowFloatMsg(QStringLiteral("둘째"), 200, 0, kFloatCyan);
    EXPECT_EQ(&FloatMsgWindow::instance(), &w);
    EXPECT_EQ(w.text(), QStringLiteral("둘째"));
    // The new, shorter delay is the one in force.
    EXPECT_TRUE(waitUntil([&] { return !w.isVisible(); }, 15000));
    // A modal message while a modeless one shows: it waits out its own delay.
    ShowFloatMsg(QStringLiteral("셋째"), 20000, 0, kFloatCyan);
    bool blocking = false;
    QTimer::singleShot(100, &w, [&] { blocking = QApplication::activeModalWidget() == &w; });
    t.restart();
    ShowFloatMsg(QStringLiteral("넷째"), 300, 1, kFloatCyan);
    EXPECT_GE(t.elapsed(), 250);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(blocking) << "the screen below cannot be used meanwhile";
}

TEST_F(FloatWindow, MakeTopmostKeepsPlaceAndSize) {
    QWidget other;
    other.setGeometry(50, 60, 300, 200);
    other.show();
    const QRect before = other.geometry();
    MakeTopmost(&other);
    EXPECT_TRUE(other.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(other.isVisible());
    EXPECT_EQ(other.geometry(), before);
}

TEST_F(FloatWindow, CentredOverTheWindowInUse) {
    QWidget owner;
    owner.setGeometry(100, 120, 800, 600);
    owner.show();
    QApplication::setActiveWindow(&owner);
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &owner; }, 10000));
    ShowFloatMsg(QStringLiteral("자료가 저장되었습니다."), 200, 0, kFloatCyan);
    const QPoint d = w.frameGeometry().center() - owner.frameGeometry().center();
    EXPECT_LE(d.manhattanLength(), 4) << d.x() << "," << d.y();
}

}  // namespace
}  // namespace pel
