/*
 * Checks the form helpers from two sides: pure placement functions that turn a control rectangle,
 * a popup size and a mode code into a position, with twip-sized numbers worked by hand, and the
 * widget wrappers that apply them to real windows. The wrapper tests compute their expected
 * positions with those same pure functions, so they hold on any screen size. Keyboard tests build
 * small forms, wait until the form is active and then send key clicks, reading the focus and
 * button signals afterwards. A test::ScriptedPrompter records message boxes while it exists.
 * Shared program state, such as the store name, is saved and put back by the test that changes it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "common/AppState.h"
#include "common/FormHelpers.h"
#include "platform/TextLimit.h"
#include "support/ScriptedPrompter.h"

using namespace pel;

namespace {

// Hangul literals are turned into QString explicitly as UTF-8, so text comparisons do not depend
// on how a narrow string would otherwise be read.
QString formUtf8(const char* s) { return QString::fromUtf8(s); }

// Returns false if the window never becomes active; callers assert on it so that later key clicks
// reach a focused window.
bool activate(QWidget& w) {
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// placement arithmetic, in twips as the old layouts give it

TEST(Placement, PopupUnderAControl) {
    // The box's bottom edge is 1000 + 300 = 1300, which is the y for every placing mode. Mode 0
    // aligns left edges (x 8000), mode 1 aligns right edges (8000 + 1000 − 3000 = 6000), and mode
    // 2 centres the popup (8000 + (1000 − 3000) / 2 = 7000). Modes 3 and −1 give no position.
    const QRect box(8000, 1000, 1000, 300);  // anchor x 8000, a 1000-twip box
    const QSize keypad(3000, 2000);
    struct Case { int mode; std::optional<QPoint> pos; };
    const Case cases[] = {
        {0, QPoint(8000, 1300)}, {1, QPoint(6000, 1300)}, {2, QPoint(7000, 1300)},
        {3, std::nullopt},       {-1, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(PlacePopupPos(box, keypad, c.mode), c.pos) << c.mode;
}

TEST(Placement, NearAControlByCodes) {
    // Vertical code 3 places the popup below the control (4000 + 300). Code 4 puts the popup's
    // bottom on the control's top (4000 − 2000). Code 5 centres it (4000 + (300 − 2000) / 2 =
    // 3150). Code 6 aligns the tops. An unknown code on either axis leaves only the offset as the
    // coordinate.
    const QRect ctl(8000, 4000, 1000, 300);
    const QSize pop(3000, 2000);
    struct Case { int h, v, dx, dy; QPoint pos; };
    const Case cases[] = {
        {0, 3, 0, 0, {8000, 4300}},   // the calendar: left edges, just below
        {1, 4, 0, 0, {6000, 2000}},   // right edges, bottom on the control's top edge
        {2, 5, 0, 0, {7000, 3150}},   // centred both ways
        {0, 6, 10, 20, {8010, 4020}}, // top edges, offsets added
        {7, 3, 50, 0, {50, 4300}},    // an unknown horizontal code: x is dx
        {0, 2, 0, 5, {8000, 5}},      // 2 is no vertical code
    };
    for (const Case& c : cases) EXPECT_EQ(PlaceNearPos(ctl, pop, c.h, c.v, c.dx, c.dy), c.pos) << c.h << "/" << c.v;
}

TEST(Placement, CentredTopLevelSitsAboveTheMiddle) {
    // x = (15360 − 9000) / 2 = 3180. y = (11520 − 7000 − 500) / 2 = 2010, which is 250 above the
    // true centre of 2260.
    EXPECT_EQ(CenteredTopLevelPos(QSize(9000, 7000), QRect(0, 0, 15360, 11520), 500), QPoint(3180, 2010));
}

TEST(Placement, KeepOnScreen) {
    const QRect avail(0, 0, 800, 600);
    const QSize s(200, 100);
    EXPECT_EQ(KeepOnScreen({100, 100}, s, avail), QPoint(100, 100));
    // A 200×100 window at (700, 550) would end at (900, 650), so it is pulled back until its far
    // edges meet 800 and 600.
    EXPECT_EQ(KeepOnScreen({700, 550}, s, avail), QPoint(600, 500));
    EXPECT_EQ(KeepOnScreen({-50, -10}, s, avail), QPoint(0, 0));
    // A window larger than the area is pinned at the area's top-left corner rather than centred or
    // clipped on both sides.
    EXPECT_EQ(KeepOnScreen({10, 10}, QSize(1000, 700), avail), QPoint(0, 0));  // too big: top-left shows
}

TEST(Placement, RealPopupStaysOnTheScreen) {
    QScreen* scr = QGuiApplication::primaryScreen();
    ASSERT_NE(scr, nullptr);
    const QRect avail = scr->availableGeometry();
    QWidget host;
    // The host sits in the screen's bottom-right corner, so a 300×200 popup placed under the
    // button would cross the edges of the available area. The assertion shows that the real
    // placement clamps it back inside.
    host.setGeometry(avail.x() + avail.width() - 120, avail.y() + avail.height() - 40, 110, 30);
    auto* btn = new QPushButton(formUtf8("인원"), &host);
    btn->setGeometry(5, 5, 100, 20);
    host.show();
    QWidget popup(nullptr, Qt::Tool);
    popup.resize(300, 200);

    PlacePopup(&popup, btn, 1);
    EXPECT_TRUE(avail.contains(QRect(popup.pos(), popup.size()))) << popup.x() << "," << popup.y();

    popup.move(10, 20);
    // Mode 3 yields no position, so the popup keeps the place it was moved to just before.
    PlacePopup(&popup, btn, 3);
    EXPECT_EQ(popup.pos(), QPoint(10, 20));

    // Where there is room, exactly under the control.
    host.move(avail.topLeft() + QPoint(50, 50));
    // Lets the pending move take effect before mapToGlobal reads the button's new screen position.
    QTest::qWait(0);
    PlacePopup(&popup, btn, 0);
    const QPoint a = btn->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(popup.pos(), QPoint(a.x(), a.y() + btn->height()));
    MoveFormToControl(&popup, btn);
    // MoveFormToControl puts the popup at the control's top-left corner, shifted 100 twips right
    // and down, converted to pixels for this screen.
    EXPECT_EQ(popup.pos(), a + QPoint(TwipsToPixelsX(100, scr), TwipsToPixelsY(100, scr)));
}

TEST(CenterForm, CentresTopLevelAndMdiChildrenAndLeavesOwnPositions) {
    QScreen* scr = QGuiApplication::primaryScreen();
    QWidget top;
    top.setObjectName(formUtf8("FrmTop"));
    top.resize(400, 300);
    CenterForm(&top, false);
    // The 500-twip lift is converted to pixels, and the result is clamped to the available area,
    // exactly as the helper does, so the expectation follows the real screen.
    const QPoint expected = CenteredTopLevelPos(top.frameGeometry().size(), scr->geometry(), TwipsToPixelsY(500, scr));
    EXPECT_EQ(top.pos(), KeepOnScreen(expected, top.frameGeometry().size(), scr->availableGeometry()));

    QWidget own;
    own.resize(400, 300);
    own.move(7, 9);
    // With this start-up position property set, CenterForm leaves the form where it is; the only
    // change it makes is taking the main window's icon.
    own.setProperty(kStartUpPositionProperty, static_cast<int>(StartUpPosition::CenterScreen));
    QMainWindow mainWin;
    QPixmap pm(16, 16);
    pm.fill(Qt::red);
    mainWin.setWindowIcon(QIcon(pm));
    CenterForm(&own, true);
    EXPECT_EQ(own.pos(), QPoint(7, 9));  // only the icon
    EXPECT_FALSE(own.windowIcon().isNull());
    // Equal cache keys show that the icon is the main window's own icon, not merely an icon.
    EXPECT_EQ(own.windowIcon().cacheKey(), mainWin.windowIcon().cacheKey());

    auto* area = new QMdiArea;
    mainWin.setCentralWidget(area);
    mainWin.resize(1000, 700);
    mainWin.show();
    auto* child = new QWidget;
    child->resize(400, 300);
    QMdiSubWindow* sub = area->addSubWindow(child);
    sub->move(30, 40);
    sub->show();
    CenterForm(child, true);
    // An MDI child's subwindow is moved to the top of the area and centred horizontally in the
    // viewport. For example, an 800-pixel viewport and a 400-pixel subwindow give x = 200.
    EXPECT_EQ(sub->y(), 0);
    EXPECT_EQ(sub->x(), (area->viewport()->width() - sub->width()) / 2);
}

// ---------------------------------------------------------------------------------------------
// focus and keys

namespace {

// Five widgets are laid out in tab order e1, e2, combo, e3, ok. Because ok is the default button
// and accepts the dialog, an unfiltered Return in any field would press it.
struct EntryDialog {
    QDialog dlg;
    QLineEdit* e1 = new QLineEdit(&dlg);
    QLineEdit* e2 = new QLineEdit(&dlg);
    QComboBox* combo = new QComboBox(&dlg);
    QLineEdit* e3 = new QLineEdit(&dlg);
    QPushButton* ok = new QPushButton(formUtf8("저장"), &dlg);
    EntryDialog() {
        auto* lay = new QVBoxLayout(&dlg);
        for (QWidget* w : std::initializer_list<QWidget*>{e1, e2, combo, e3, ok}) lay->addWidget(w);
        combo->addItems({formUtf8("현금"), formUtf8("카드"), formUtf8("외상")});
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dlg, &QDialog::accept);
    }
};

}  // namespace

// The baseline without the filter: Return in a line edit presses the default button once.
TEST(EnterToTab, WithoutTheFilterEnterPressesTheDefaultButton) {
    // The fault the filter exists for, shown on the same form.
    EntryDialog f;
    ASSERT_TRUE(activate(f.dlg));
    f.e1->setFocus();
    QSignalSpy clicked(f.ok, &QPushButton::clicked);
    QTest::keyClick(f.e1, Qt::Key_Return);
    EXPECT_EQ(clicked.count(), 1);
}

TEST(EnterToTab, MovesTheFocusAndNeverPressesTheDefaultButton) {
    EntryDialog f;
    InstallEnterToTab(&f.dlg);
    ASSERT_TRUE(activate(f.dlg));
    f.e1->setFocus();
    QSignalSpy clicked(f.ok, &QPushButton::clicked);

    struct Step { QWidget* at; int key; QWidget* then; };
    // Return and keypad Enter move forward, Up moves back, and Down moves forward, except in a
    // combo, where Down changes the item. Left and Right leave the focus alone. Each step asserts
    // where the focus starts, so a wrong move stops the walk at once.
    const Step steps[] = {
        {f.e1, Qt::Key_Return, f.e2},
        {f.e2, Qt::Key_Up, f.e1},
        {f.e1, Qt::Key_Down, f.e2},
        {f.e2, Qt::Key_Enter, f.combo},   // keypad Enter too
        {f.combo, Qt::Key_Down, f.combo}, // a combo keeps its arrows: it picks the next item
        {f.combo, Qt::Key_Tab, f.e3},
        {f.e3, Qt::Key_Left, f.e3},       // other keys do nothing
        {f.e3, Qt::Key_Right, f.e3},
        {f.e3, Qt::Key_Return, f.ok},
    };
    for (const Step& s : steps) {
        ASSERT_EQ(QApplication::focusWidget(), s.at);
        QTest::keyClick(s.at, static_cast<Qt::Key>(s.key));
        EXPECT_EQ(QApplication::focusWidget(), s.then) << "key " << s.key;
    }
    // The single Down on the combo moved it from item 0 to item 1.
    EXPECT_EQ(f.combo->currentIndex(), 1);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_TRUE(f.dlg.isVisible());
    // On the button itself Enter is the button's own: it saves.
    QTest::keyClick(f.ok, Qt::Key_Return);
    EXPECT_EQ(clicked.count(), 1);
}

// The function form acts on the widget that currently has focus. It returns true only for keys it
// turned into a focus move.
TEST(EnterToTab, FunctionFormMovesOnlyOnItsKeys) {
    EntryDialog f;
    ASSERT_TRUE(activate(f.dlg));
    f.e1->setFocus();
    EXPECT_FALSE(EnterToTab(Qt::Key_Left));
    EXPECT_EQ(QApplication::focusWidget(), f.e1);
    EXPECT_TRUE(EnterToTab(Qt::Key_Return));
    EXPECT_EQ(QApplication::focusWidget(), f.e2);
    EXPECT_TRUE(EnterToTab(Qt::Key_Up));
    EXPECT_EQ(QApplication::focusWidget(), f.e1);
}

TEST(CheckRequired, ReportsAMissingValueAndFocusesTheBox) {
    QWidget form;
    auto* other = new QLineEdit(&form);
    auto* box = new QLineEdit(&form);
    auto* lay = new QVBoxLayout(&form);
    lay->addWidget(other);
    lay->addWidget(box);
    ASSERT_TRUE(activate(form));

    // A row is missing when the text is empty, or when it is "0" and zeroIsEmpty is set. Blanks
    // count as typed. An empty caption switches to a general sentence without a field name.
    struct Case { const char* text; const char* caption; bool zeroIsEmpty; bool missing; const char* msg; };
    const Case cases[] = {
        {"", "고객명", false, true, "[고객명]은(는) 필수 입력 사항입니다."},
        {"0", "수량", true, true, "[수량]은(는) 필수 입력 사항입니다."},
        {"0", "수량", false, false, nullptr},
        {"   ", "고객명", false, false, nullptr},  // blanks count as typed
        {"홍길동", "고객명", true, false, nullptr},
        {"", "", false, true, "필수 입력사항을 입력하지 않았습니다."},
    };
    for (const Case& c : cases) {
        // A fresh prompter for each case, so the count starts at zero every time.
        test::ScriptedPrompter p;
        box->setText(formUtf8(c.text));
        // Focus is parked on the other box first, so that a move to the checked box can be seen.
        other->setFocus();
        EXPECT_EQ(CheckRequired(box, formUtf8(c.caption), c.zeroIsEmpty), c.missing) << c.text;
        if (c.missing) {
            ASSERT_EQ(p.count(), 1u);
            EXPECT_EQ(p.last().text, formUtf8(c.msg));
            EXPECT_EQ(p.last().caption, formUtf8("필수입력"));
            EXPECT_EQ(p.last().icon, MsgIcon::Information);
            EXPECT_EQ(QApplication::focusWidget(), box);
        } else {
            EXPECT_EQ(p.count(), 0u);
            EXPECT_EQ(QApplication::focusWidget(), other);
        }
    }
    // A disabled box is reported but cannot take the focus.
    test::ScriptedPrompter p;
    box->clear();
    box->setEnabled(false);
    other->setFocus();
    // The check still returns true for the empty, disabled box; only the focus move is skipped.
    EXPECT_TRUE(CheckRequired(box, formUtf8("고객명"), false));
    EXPECT_EQ(QApplication::focusWidget(), other);
}

TEST(SelectAllText, SelectsOnceThePendingEventsHaveRun) {
    QWidget form;
    auto* box = new QLineEdit(formUtf8("김치찌개"), &form);
    auto* masked = new QLineEdit(&form);
    masked->setInputMask(formUtf8("0000-00-00;_"));
    masked->clear();
    auto* lay = new QVBoxLayout(&form);
    lay->addWidget(box);
    lay->addWidget(masked);
    ASSERT_TRUE(activate(form));

    box->setFocus();
    box->deselect();
    // The selection is deferred: it is checked only after processEvents has run the queued work.
    SelectAllText();
    QCoreApplication::processEvents();
    EXPECT_EQ(box->selectedText(), formUtf8("김치찌개"));

    masked->setFocus();
    masked->setCursorPosition(3);
    SelectAllText();
    QCoreApplication::processEvents();
    // A masked box whose slots are all blank gets no selection; its cursor goes back to position
    // 0.
    EXPECT_FALSE(masked->hasSelectedText());
    EXPECT_EQ(masked->cursorPosition(), 0);
}

TEST(SetHangulIME, SetsTheInputMethodHint) {
    QLineEdit name, pwd;
    pwd.setEchoMode(QLineEdit::Password);
    pwd.setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhLatinOnly);
    SetHangulIME(&name, false);
    // Passing false sets PreferLatin. Passing true clears both PreferLatin and LatinOnly, except
    // on a password box, which keeps LatinOnly.
    EXPECT_TRUE(name.inputMethodHints() & Qt::ImhPreferLatin);
    SetHangulIME(&name, true);
    EXPECT_FALSE(name.inputMethodHints() & (Qt::ImhPreferLatin | Qt::ImhLatinOnly));
    SetHangulIME(&pwd, true);  // a password box stays Latin
    EXPECT_TRUE(pwd.inputMethodHints() & Qt::ImhLatinOnly);
}

// ---------------------------------------------------------------------------------------------
// windows

TEST(Windows, ActivateIfLoadedAndUnloadFormsExcept) {
    QWidget mainForm;
    mainForm.setObjectName(formUtf8("FrmMain"));
    mainForm.show();
    QWidget memo;
    memo.setObjectName(formUtf8("FrmMiniNotePad"));
    memo.showMinimized();
    memo.hide();

    // Lookup by object name is case-sensitive. A failed lookup leaves the hidden form as it was.
    EXPECT_FALSE(ActivateIfLoaded(formUtf8("frmmininotepad")));  // names compare exactly
    EXPECT_FALSE(memo.isVisible());
    EXPECT_FALSE(ActivateIfLoaded(formUtf8("FrmNowhere")));
    // A match shows the hidden, minimised form and restores it from the minimised state.
    EXPECT_TRUE(ActivateIfLoaded(formUtf8("FrmMiniNotePad")));
    EXPECT_TRUE(memo.isVisible());
    EXPECT_FALSE(memo.isMinimized());

    // Here the name compares without regard to case. Every other matching top-level form, memo
    // included, ends up not visible.
    UnloadFormsExcept(formUtf8("frmmain"));  // letter case ignored
    EXPECT_TRUE(mainForm.isVisible());
    EXPECT_FALSE(memo.isVisible());
}

TEST(Windows, StoreNameComesFromTheProgramState) {
    // The store name lives in program-wide state, so it is saved here and put back at the end for
    // later tests.
    const QString old = appState().gStoreName;
    // A caption panel that still shows an older name is not where the name is read from.
    QLabel panel(formUtf8("옛날식당"));
    panel.setObjectName(formUtf8("pnlGubun"));
    panel.show();
    appState().gStoreName = formUtf8("한강식당");
    EXPECT_EQ(GetStoreName(), formUtf8("한강식당"));
    appState().gStoreName = formUtf8("두물머리");
    EXPECT_EQ(GetStoreName(), formUtf8("두물머리")) << "read each time, never kept from the first call";
    appState().gStoreName = old;
}

// The screens are worked from the keyboard: Enter on a focused button presses that button, in a
// screen (a plain widget, where Qt presses a button only with the space bar) and in a dialog
// (where Qt would press the default button instead).
TEST(EnterOnAButton, PressesTheFocusedButtonEverywhere) {
    // Installed once, before the loop; it takes no widget and serves both the plain form and the
    // dialog.
    InstallEnterPressesButtons();
    for (const bool dialog : {false, true}) {
        SCOPED_TRACE(dialog ? "dialog" : "screen");
        // The same form is built first as a plain widget, then as a dialog, whose default-button
        // handling would otherwise take Enter.
        std::unique_ptr<QWidget> form(dialog ? new QDialog : new QWidget);
        auto* box = new QLineEdit(form.get());
        auto* save = new QPushButton(formUtf8("저장"), form.get());
        auto* cancel = new QPushButton(formUtf8("취소"), form.get());
        auto* off = new QPushButton(formUtf8("삭제"), form.get());
        auto* moveOn = new QPushButton(formUtf8("종료"), form.get());
        auto* check = new QCheckBox(formUtf8("비재고"), form.get());
        auto* last = new QLineEdit(form.get());
        auto* lay = new QVBoxLayout(form.get());
        for (QWidget* w : std::initializer_list<QWidget*>{box, save, cancel, off, moveOn, check, last})
            lay->addWidget(w);
        save->setDefault(true);
        // A button carrying this property gives up its click on Enter and passes the focus on.
        off->setEnabled(false);
        moveOn->setProperty(kEnterMovesOnProperty, true);
        QSignalSpy saved(save, &QPushButton::clicked), cancelled(cancel, &QPushButton::clicked),
            closed(moveOn, &QPushButton::clicked);
        ASSERT_TRUE(activate(*form));

        cancel->setFocus();
        QTest::keyClick(cancel, Qt::Key_Return);
        EXPECT_EQ(cancelled.count(), 1);
        EXPECT_EQ(saved.count(), 0) << "the focused button, not the default one";
        save->setFocus();
        QTest::keyClick(save, Qt::Key_Enter);  // the keypad's Enter too
        EXPECT_EQ(saved.count(), 1);
        // Given the button explicitly, the function form presses it and returns true.
        EXPECT_TRUE(EnterToTab(Qt::Key_Return, save));  // the function form does the same
        EXPECT_EQ(saved.count(), 2);

        moveOn->setFocus();
        QTest::keyClick(moveOn, Qt::Key_Return);
        EXPECT_EQ(closed.count(), 0);
        EXPECT_EQ(QApplication::focusWidget(), check) << "a button marked so moves the focus on";
        // The one cancel and two saves are the only clicks, so moving on from the marked button
        // pressed nothing.
        EXPECT_EQ(saved.count() + cancelled.count(), 3);
        QTest::keyClick(check, Qt::Key_Return);
        EXPECT_FALSE(check->isChecked()) << "Enter does not tick a check box";
    }
}

TEST(TextLimits, ABoxTakesItsColumnsWidth) {
    struct Case {
        const char* table;
        const char* column;
        int width;
    };
    const Case cases[] = {
        {"Product", "PName", 50},   {"product", "UNIT", 20},        {"Product", "Code", 6},
        {"PClass", "ClassName", 50}, {"BarCode", "Code", 50},       {"Product", "BuyPrice", 0},  // not text
        {"Product", "NoSuchColumn", 0}, {"NoSuchTable", "PName", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColumnTextWidth(formUtf8(c.table), formUtf8(c.column)), c.width) << c.table << '.' << c.column;
    }
    QLineEdit box;
    LimitToColumn(&box, formUtf8("Product"), formUtf8("Unit"));
    EXPECT_EQ(CharLimit(&box), 20);
    box.setText(QString(30, u'가'));
    // The limit also cuts text set by code, not only typed text: 30 characters become 20.
    EXPECT_EQ(box.text().size(), 20) << "a pasted text is cut at the limit";
    LimitToColumn(&box, formUtf8("Product"), formUtf8("BuyPrice"));
    // A limit of 0 means no limit, so the same 30 characters are all kept.
    EXPECT_EQ(CharLimit(&box), 0);
    box.setText(QString(30, u'가'));
    EXPECT_EQ(box.text().size(), 30);
}
