// Length limits count characters as the database does: an emoji is one character (two UTF-16
// units), and no limit ever cuts one in half.
#include "platform/Spread.h"
#include "platform/TextLimit.h"
#include "support/SpreadDriver.h"

#include <functional>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

using namespace pel;

namespace {

const QString kSmile = QString::fromUtf8("\xF0\x9F\x98\x80");  // one character, a surrogate pair

QString smiles(int n) { return kSmile.repeated(n); }

// A grid whose first column takes text of width characters (0: no limit).
void textColumn(Spread& g, int cols, int rows, int width) {
    g.resize(400, 200);
    g.setMaxCols(cols);
    g.setMaxRows(rows);
    g.setCol(1);
    g.setRow(-1);
    g.setTypeEditLen(width);
}

// No half of a pair left alone anywhere in the text.
bool wholeCharacters(const QString& s) {
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.at(i).isHighSurrogate() && (i + 1 >= s.size() || !s.at(i + 1).isLowSurrogate())) return false;
        if (s.at(i).isLowSurrogate() && (i == 0 || !s.at(i - 1).isHighSurrogate())) return false;
    }
    return true;
}

// A box that takes a drop as the window system hands it over (the application delivers drops
// only inside a drag it runs itself).
struct DropBox : QLineEdit {
    using QLineEdit::dropEvent;
};

}  // namespace

TEST(TextLimit, CountsAndCutsWholeCharacters) {
    const struct {
        QString text;
        qsizetype chars;
        qsizetype leftOf;
        QString left;
    } cases[] = {
        {"", 0, 3, ""},
        {"abc", 3, 2, "ab"},
        {"김치찌개", 4, 2, "김치"},
        {"a" + smiles(20), 21, 20, "a" + smiles(19)},
        {smiles(2), 2, 1, kSmile},
        {smiles(2), 2, 5, smiles(2)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CharCount(c.text), c.chars) << c.text.toStdString();
        EXPECT_EQ(LeftChars(c.text, c.leftOf), c.left) << c.text.toStdString();
    }
    EXPECT_TRUE(FitsChars(smiles(20), 20));
    EXPECT_FALSE(FitsChars("a" + smiles(20), 20));
    EXPECT_TRUE(FitsChars("a" + smiles(20), 0));
}

// A box of 20 characters: "a" and 20 emoji keep "a" and 19 emoji, whole; a text inserted into a
// full box changes nothing; what a box held stays when an insertion is cut.
TEST(TextLimit, ABoxTakesItsWidthInCharacters) {
    QLineEdit box;
    LimitChars(&box, 20);
    box.insert("a");
    box.insert(smiles(20));
    EXPECT_EQ(box.text(), "a" + smiles(19));
    EXPECT_TRUE(wholeCharacters(box.text()));
    box.insert("b");
    EXPECT_EQ(box.text(), "a" + smiles(19));

    box.setText(smiles(18));  // two characters of room, 36 units used
    box.setCursorPosition(2);  // after the first emoji
    box.insert("xyz");
    EXPECT_EQ(box.text(), kSmile + "xy" + smiles(17));
    EXPECT_EQ(CharCount(box.text()), 20);

    box.setText(smiles(25));  // put in by the program: cut at a whole character as well
    EXPECT_EQ(box.text(), smiles(20));

    QLineEdit typed;  // key by key
    LimitChars(&typed, 3);
    typed.show();
    QTest::keyClicks(&typed, "abcd");
    EXPECT_EQ(typed.text(), "abc");
}

// A grid text cell with a limit counts the same way.
TEST(TextLimit, AGridTextCellTakesItsWidthInCharacters) {
    Spread g;
    textColumn(g, 2, 2, 20);
    test::SpreadDriver drv(g);
    drv.clickCell(1, 1);
    drv.commitText("a" + smiles(20));
    drv.press(Qt::Key_Return);
    EXPECT_EQ(g.GetText(1, 1), "a" + smiles(19));
}

// Text that arrives other than by typing (a paste, a drop, an insertion) is taken as typing takes
// it: a line break becomes one blank, every other control character is dropped, and only then is
// the width measured. The same for a box with a limit, without one, and a grid text cell with and
// without one (a cell without a limit once had no check at all).
TEST(TextLimit, PastedControlCharactersNeverReachTheText) {
    const QString esc(QChar(0x1b));
    const struct {
        const char* what;
        int width;
        QString held;
        int at;  // the caret before the paste
        QString pasted;
        QString text;
        int caret;
    } cases[] = {
        {"a shop name with printer commands", 50, "", 0, "맛집" + esc + "@" + esc + "p0ZZ\n2층", "맛집@p0ZZ 2층", 10},
        {"a product name with a reset and a cut", 0, "", 0, "김치" + esc + "@" + QChar(0x1d) + "V", "김치@V", 4},
        {"CR LF is one blank", 0, "", 0, "김치\r\n찌개", "김치 찌개", 5},
        {"CR alone and LF alone are one blank each", 0, "", 0, "가\r나\n다", "가 나 다", 5},
        {"two line breaks are two blanks", 0, "", 0, "가\n\n나", "가  나", 4},
        {"tab, NUL, DEL and the other controls are dropped", 0, "", 0,
         QString("a\tb") + QChar(0) + "c" + QChar(0x7f) + "d" + QChar(0x07) + QChar(0x1f) + "e", "abcde", 5},
        {"C1 controls (a CSI, U+0080) are dropped too", 0, "", 0, "가" + QString(QChar(0x9b)) + "2J" + QChar(0x80) + "나",
         "가2J나", 4},
        {"a line or paragraph separator is one blank", 0, "", 0,
         "가" + QString(QChar(0x2028)) + "나" + QChar(0x2029) + "다", "가 나 다", 5},
        {"direction overrides and isolates are dropped", 0, "", 0,
         QString(QChar(0x202E)) + "가" + QChar(0x2066) + "나" + QChar(0x2069), "가나", 2},
        {"into the middle: the caret ends after the pasted text", 0, "[]", 1, "x\r\ny", "[x y]", 4},
        {"the limit counts what is left: no room taken by dropped characters", 5, "", 0,
         "ab" + esc + esc + esc + "cdefg", "abcde", 5},
        {"the limit counts the blank of a line break", 4, "ab", 2, "\r\ncdef", "ab c", 4},
        {"what the box held stays", 4, "abcd", 4, esc + "x", "abcd", 4},
        {"an emoji stays whole", 3, "", 0, "a\n" + kSmile + "b", "a " + kSmile, 4},
        {"into a stored text with a line break: the whole text is taken so", 0, "김\n철수", 4, "x\ty", "김 철수xy", 6},
    };
    for (const auto& c : cases) {
        const std::string what = c.what;
        QGuiApplication::clipboard()->setText(c.pasted);
        // Ctrl+V and a drop into a box of the screens, and the program's insert().
        for (const char* way : {"Ctrl+V", "drop", "insert"}) {
            DropBox box;
            LimitChars(&box, c.width);
            box.setText(c.held);
            box.show();
            box.setCursorPosition(c.at);
            if (way == std::string("Ctrl+V")) {
                QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
            } else if (way == std::string("drop")) {
                QMimeData data;
                data.setText(c.pasted);
                const QPoint at = box.inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
                QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                box.dropEvent(&drop);
            } else {
                box.insert(c.pasted);
            }
            EXPECT_EQ(box.text(), c.text) << what << " by " << way;
            EXPECT_EQ(box.cursorPosition(), c.caret) << what << " by " << way;
        }
        // A grid text cell: the editor opened with F2 at the end of the text, then Ctrl+V.
        Spread g;
        textColumn(g, 1, 1, c.width);
        g.SetText(1, 1, c.held);
        test::SpreadDriver drv(g);
        drv.clickCell(1, 1);
        drv.press(Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(g.editor());
        ASSERT_TRUE(editor && editor->isVisible()) << what;
        editor->setCursorPosition(c.at);
        drv.press(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(editor->text(), c.text) << what << " in a grid cell";
        drv.press(Qt::Key_Return);
        EXPECT_EQ(g.GetText(1, 1), c.text) << what << " in a grid cell";
    }
}

// A single-line text as boxes, cells and printouts take it, with a place in it carried along: the
// line and paragraph separators are line breaks, the direction overrides and isolates are
// dropped; the characters beside them stay.
TEST(TextLimit, OneLineTextKeepsThePlaceInTheText) {
    const auto u = [](char16_t c) { return QString(QChar(c)); };
    struct Case {
        const char* what;
        QString text;
        int pos;
        QString line;
        int linePos;
    };
    std::vector<Case> cases = {
        {"a line separator", "김치" + u(0x2028) + "찌개", 3, "김치 찌개", 3},
        {"a paragraph separator", "김치" + u(0x2029) + "찌개", 2, "김치 찌개", 2},
        {"CR LF then a line separator: two blanks", "가\r\n" + u(0x2028) + "나", 4, "가  나", 3},
        {"the place after a dropped override", "a" + u(0x2066) + "b" + u(0x2069) + "c", 4, "abc", 2},
        {"the place on a dropped override", u(0x202E) + "가나", 0, "가나", 0},
        {"the place at the end", "가" + u(0x202D) + "나" + u(0x202C), 4, "가나", 2},
        {"neighbours stay: U+2027, U+202F, U+2065, U+206A",
         "a" + u(0x2027) + "b" + u(0x202F) + "c" + u(0x2065) + "d" + u(0x206A), 3,
         "a" + u(0x2027) + "b" + u(0x202F) + "c" + u(0x2065) + "d" + u(0x206A), 3},
        {"plain text", "김치찌개 2인분", 5, "김치찌개 2인분", 5},
    };
    for (char16_t c : {0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2066, 0x2067, 0x2068, 0x2069})
        cases.push_back({"each override and isolate", "가" + u(c) + "나", 2, "가나", 1});
    for (const Case& c : cases) {
        int pos = c.pos;
        EXPECT_EQ(OneLineText(c.text, &pos), c.line) << c.what;
        EXPECT_EQ(pos, c.linePos) << c.what;
        EXPECT_EQ(OneLineText(c.text), c.line) << c.what;
    }
}

namespace {

// Texts stored before boxes cleaned what goes into them: each keeps its control characters.
struct StoredText {
    const char* what;
    QString text;
};
std::vector<StoredText> storedTexts() {
    const QString esc(QChar(0x1b));
    return {
        {"a name with a line break", QString::fromUtf8("김\n철수")},
        {"a name with CR LF", QString::fromUtf8("김치\r\n찌개")},
        {"a shop name with printer commands", QString::fromUtf8("맛집") + esc + "@" + esc + "p0ZZ\n" + QString::fromUtf8("2층")},
        {"a tab and a cut", "A\tB" + QString(QChar(0x1d)) + "V"},
        {"a C1 control", QString::fromUtf8("가") + QChar(0x9b) + QString::fromUtf8("나")},
        {"a line break at the end", QString::fromUtf8("외상\n")},
        {"a line separator", QString::fromUtf8("김") + QChar(0x2028) + QString::fromUtf8("철수")},
        {"a direction override", QString::fromUtf8("한솔") + QChar(0x202E) + QString::fromUtf8("식자재")},
        {"a NUL", QString::fromUtf8("김") + QChar(0) + QString::fromUtf8("철수")},
    };
}

}  // namespace

// A text the program sets into a box is the stored text: it keeps every character, the box counts
// as not edited, and it goes on so through the focus coming and going. A person's edit then takes
// the whole text as typing takes it. The same in a box without a limit, with one, and one whose
// limit the text fills exactly.
TEST(TextLimit, ATextTheProgramSetsStaysAsStoredUntilAPersonEditsIt) {
    for (const StoredText& s : storedTexts()) {
        for (const int width : {0, 50, int(CharCount(s.text))}) {
            const std::string what = std::string(s.what) + ", width " + std::to_string(width);
            QLineEdit box;
            LimitChars(&box, width);
            box.show();
            box.setText(s.text);
            EXPECT_EQ(box.text(), s.text) << what;
            EXPECT_FALSE(box.isModified()) << what;
            EXPECT_TRUE(box.hasAcceptableInput()) << what;
            QLineEdit other;  // the focus comes and goes
            other.show();
            box.setFocus();
            other.setFocus();
            QCoreApplication::processEvents();
            EXPECT_EQ(box.text(), s.text) << what << " after the focus left";

            // A person's edit: a letter typed at the end (in a box the text fills exactly, the letter
            // finds room only where a control character was dropped).
            box.setFocus();
            box.end(false);
            QTest::keyClick(&box, Qt::Key_X);
            const QString cleaned = OneLineText(s.text) + "x";
            EXPECT_EQ(box.text(), FitsChars(cleaned, width) ? cleaned : LeftChars(cleaned, width)) << what;
        }
    }
}

// Typing into a full box over a stored text: the typed letter is measured against what the box
// held as a person's edit takes it (cleaned), so what the box held stays whole, its line break a
// blank, wherever the caret stands.
TEST(TextLimit, TypingIntoAFullBoxOverAStoredTextKeepsWhatItHeld) {
    const struct {
        QString stored;
        int width;
        int caret;
        QString text;
    } cases[] = {
        {"a\nb", 3, 0, "a b"},
        {"a\nb", 3, 1, "a b"},
        {"a\nb", 3, 3, "a b"},
        {"a\r\nb", 4, 0, "ca b"},  // CR LF became one blank: the letter finds room
    };
    for (const auto& c : cases) {
        QLineEdit box;
        LimitChars(&box, c.width);
        box.show();
        box.setText(c.stored);
        box.setFocus();
        box.setCursorPosition(c.caret);
        QTest::keyClick(&box, Qt::Key_C);
        EXPECT_EQ(box.text(), c.text) << c.stored.toStdString() << " at " << c.caret;
    }
}

// A text put into a box or cell the program filled: the stored text itself where it comes to the
// stored text as typing shows it, else what it is.
TEST(TextLimit, AnEditThatComesBackToTheStoredTextIsTheStoredText) {
    const QString lf = QString::fromUtf8("김\n철수"), esc = QString::fromUtf8("배추") + QChar(0x1b) + "10kg";
    const struct {
        const char* what;
        QString text, stored, result;
    } cases[] = {
        {"a line break typed back as a blank", QString::fromUtf8("김 철수"), lf, lf},
        {"a dropped control typed back", QString::fromUtf8("배추10kg"), esc, esc},
        {"the stored text itself", lf, lf, lf},
        {"another text", QString::fromUtf8("김 철수x"), lf, QString::fromUtf8("김 철수x")},
        {"the blank typed away", QString::fromUtf8("김철수"), lf, QString::fromUtf8("김철수")},
        {"a stored text without controls", QString::fromUtf8("김철"), QString::fromUtf8("김철수"), QString::fromUtf8("김철")},
        {"emptied", QString(), lf, QString()},
    };
    for (const auto& c : cases) EXPECT_EQ(AsStoredIfUnedited(c.text, c.stored), c.result) << c.what;
}

// A grid text cell holding a stored text, opened however a person opens it and left however a
// person leaves it, keeps the text to the last character and reports no change; the editor
// shows it as stored. So it does when a key was typed at its end and taken back: the first key
// cleans the whole text, Backspace leaves the stored text as typing shows it.
TEST(TextLimit, AGridCellOpenedAndLeftKeepsItsStoredText) {
    enum class Open { F2, DoubleClick, ClickPermanent };
    enum class Leave { Enter, Tab, Down, EscEnter, ClickAway };
    const struct {
        const char* what;
        Open open;
    } opens[] = {{"F2", Open::F2}, {"a double click", Open::DoubleClick}, {"a click, the editor permanent", Open::ClickPermanent}};
    const struct {
        const char* what;
        Leave leave;
    } leaves[] = {{"Enter", Leave::Enter},
                  {"Tab", Leave::Tab},
                  {"Down", Leave::Down},
                  {"Esc, Enter", Leave::EscEnter},
                  {"a click away", Leave::ClickAway}};
    for (const StoredText& s : storedTexts()) {
        for (const int width : {0, 40}) {
            for (const auto& o : opens) {
                for (const auto& l : leaves) {
                    for (const bool typedBack : {false, true}) {
                        const std::string what = std::string(s.what) + ", width " + std::to_string(width) + ", " +
                                                 o.what + (typedBack ? ", x typed and taken back, " : ", ") + l.what;
                        Spread g;
                        textColumn(g, 2, 2, width);
                        g.setEditModePermanent(o.open == Open::ClickPermanent);
                        g.SetText(1, 1, s.text);
                        test::SpreadDriver drv(g);
                        test::SpreadEventLog log(g, false);
                        switch (o.open) {
                        case Open::F2:
                            drv.clickCell(1, 1);
                            drv.press(Qt::Key_F2);
                            break;
                        case Open::DoubleClick: drv.doubleClickCell(1, 1); break;
                        case Open::ClickPermanent: drv.clickCell(1, 1); break;
                        }
                        auto* editor = qobject_cast<QLineEdit*>(g.editor());
                        ASSERT_TRUE(editor) << what;
                        EXPECT_EQ(editor->text(), s.text) << what;
                        if (typedBack) {
                            drv.press(Qt::Key_End);
                            drv.type("x");
                            ASSERT_EQ(editor->text(), OneLineText(s.text) + "x") << what;
                            drv.press(Qt::Key_Backspace);
                        }
                        switch (l.leave) {
                        case Leave::Enter: drv.press(Qt::Key_Return); break;
                        case Leave::Tab: drv.press(Qt::Key_Tab); break;
                        case Leave::Down: drv.press(Qt::Key_Down); break;
                        case Leave::EscEnter:
                            drv.press(Qt::Key_Escape);
                            drv.press(Qt::Key_Return);
                            break;
                        case Leave::ClickAway: drv.clickCell(2, 2); break;
                        }
                        EXPECT_EQ(g.GetText(1, 1), s.text) << what;
                        // The edit ended unchanged (a permanent editor may open on the cell again).
                        const QStringList events = log.only({"editMode", "change"});
                        EXPECT_TRUE(events.contains("editMode 1 1 0 0")) << what << ": " << events.join(',').toStdString();
                        EXPECT_FALSE(events.contains("editMode 1 1 0 1")) << what;
                        EXPECT_FALSE(events.contains("change 1 1")) << what;
                    }
                }
            }
        }
    }
}

// What a person puts into a cell holding a stored text is cleaned, and the whole text with it:
// typing after F2, a paste, and the key that opens the editor replacing the text.
TEST(TextLimit, APersonsEditOfAStoredCellTextIsCleaned) {
    const QString stored = QString::fromUtf8("김\n철수") + QChar(0x1b);
    const QString esc(QChar(0x1b));
    const struct {
        const char* what;
        std::function<void(test::SpreadDriver&)> edit;
        QString text;
    } cases[] = {
        {"a letter typed after F2",
         [](test::SpreadDriver& d) {
             d.press(Qt::Key_F2);
             d.type("x");
         },
         QString::fromUtf8("김 철수x")},
        {"a paste after F2",
         [esc](test::SpreadDriver& d) {
             QGuiApplication::clipboard()->setText("y" + esc + "\nz");
             d.press(Qt::Key_F2);
             d.press(Qt::Key_V, Qt::ControlModifier);
         },
         QString::fromUtf8("김 철수y z")},
        {"a key whose text carries a control character opens the cell",
         [esc](test::SpreadDriver&) {
             QWidget* grid = QApplication::focusWidget();
             ASSERT_TRUE(grid);
             QTest::sendKeyEvent(QTest::Press, grid, Qt::Key_Q, "q" + esc, Qt::NoModifier);
             QTest::sendKeyEvent(QTest::Release, grid, Qt::Key_Q, "q" + esc, Qt::NoModifier);
         },
         "q"},
    };
    for (const auto& c : cases) {
        Spread g;
        textColumn(g, 2, 2, 0);
        g.SetText(1, 1, stored);
        test::SpreadDriver drv(g);
        drv.clickCell(1, 1);
        test::SpreadEventLog log(g, false);
        c.edit(drv);
        drv.press(Qt::Key_Return);
        EXPECT_EQ(g.GetText(1, 1), c.text) << c.what;
        EXPECT_TRUE(log.lines.contains("editMode 1 1 0 1")) << c.what << ": " << log.lines.join(',').toStdString();
    }
}
