// Length limits count characters as the database does: an emoji is one character (two UTF-16
// units), and no limit ever cuts one in half.
#include "platform/Spread.h"
#include "platform/TextLimit.h"
#include "support/SpreadDriver.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace pel;

namespace {

const QString kSmile = QString::fromUtf8("\xF0\x9F\x98\x80");  // one character, a surrogate pair

QString smiles(int n) { return kSmile.repeated(n); }

// No half of a pair left alone anywhere in the text.
bool wholeCharacters(const QString& s) {
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.at(i).isHighSurrogate() && (i + 1 >= s.size() || !s.at(i + 1).isLowSurrogate())) return false;
        if (s.at(i).isLowSurrogate() && (i == 0 || !s.at(i - 1).isHighSurrogate())) return false;
    }
    return true;
}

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
    g.resize(400, 200);
    g.setMaxCols(2);
    g.setMaxRows(2);
    g.setCol(1);
    g.setRow(-1);
    g.setTypeEditLen(20);
    test::SpreadDriver drv(g);
    drv.clickCell(1, 1);
    drv.commitText("a" + smiles(20));
    drv.press(Qt::Key_Return);
    EXPECT_EQ(g.GetText(1, 1), "a" + smiles(19));
}
