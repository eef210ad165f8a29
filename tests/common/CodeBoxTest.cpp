// A code box's pick and the text it shows: typing forgets the pick, typing back the text it was
// shown with (as typing cleans a stored name) names it again, and a pick cleared is gone for good.
#include <gtest/gtest.h>

#include <QTest>

#include "common/CodeBox.h"

using namespace pel;

TEST(CodeBox, ThePickShownAndTypedBackIsThePickUntilCleared) {
    const QString stored = QString::fromLatin1("Kim\nCS");
    CodeBox box;
    box.show();
    box.setResolved("000001", stored);
    box.setFocus();
    box.end(false);
    QTest::keyClick(&box, Qt::Key_X);
    EXPECT_EQ(box.code(), "");
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), "000001 Kim\nCS");  // no limit: the box keeps what it shows
    EXPECT_EQ(box.code(), "000001");
    EXPECT_EQ(box.pickedName(), stored);

    // Nobody picked: the same text typed again is a search, not the pick that was cleared.
    box.clearResolved();
    QTest::keyClicks(&box, "000001 Kim CS");  // the shown text as typing gives it
    EXPECT_EQ(box.code(), "");
}
