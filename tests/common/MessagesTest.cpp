// The message helpers: captions, icons, buttons and default answers as each box asks them, recorded
// through the scripted prompter.
#include <gtest/gtest.h>

#include "common/AppState.h"
#include "common/Messages.h"
#include "support/ScriptedPrompter.h"

namespace pel {
namespace {

// Each test runs with the shared program title set to "Pelmora", and the previous title is
// restored so later tests see it unchanged.
class MessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedTitle = appState().gAppTitle;
        appState().gAppTitle = QStringLiteral("Pelmora");
    }
    void TearDown() override { appState().gAppTitle = m_savedTitle; }
    // Records each box the message helpers ask for (shown(), last(), count()) and each floating
    // message (floats()), and answers a Yes/No box with the answer queued through answer().
    test::ScriptedPrompter p;

private:
    QString m_savedTitle;
};

// Both a null and an empty title fall back to the program title. A title made only of blanks is
// kept as it is, because only an empty title is replaced.
TEST_F(MessagesTest, CaptionFallsBackToProgramTitleOnlyForEmptyTitle) {
    const struct {
        QString title;
        QString caption;
    } cases[] = {
        {QString(), QStringLiteral("Pelmora")},
        {QStringLiteral(""), QStringLiteral("Pelmora")},
        {QStringLiteral("외상등록"), QStringLiteral("외상등록")},
        {QStringLiteral("   "), QStringLiteral("   ")},  // blanks are a title
    };
    for (const auto& c : cases) {
        p.clear();
        MsgInfo(QStringLiteral("i"), c.title);
        MsgWarn(QStringLiteral("w"), c.title);
        // MsgYesNo needs an answer from the prompter, so Yes is queued before it is called.
        p.answer(MsgAnswer::Yes);
        MsgYesNo(QStringLiteral("q"), c.title, true);
        // clear() at the top of each case resets the record, so each case sees exactly its own
        // three boxes.
        ASSERT_EQ(p.count(), 3u);
        for (const auto& s : p.shown()) EXPECT_EQ(s.req.caption, c.caption) << s.req.text.toStdString();
    }
}

TEST_F(MessagesTest, EachBoxHasItsIconAndButtons) {
    MsgInfo(QStringLiteral("저장했습니다."));
    MsgWarn(QStringLiteral("코드를 입력하세요."));
    p.answer(MsgAnswer::No);
    MsgYesNo(QStringLiteral("삭제하시겠습니까?"), QString(), false);
    ShowErrorBox(QStringLiteral("x"), {1, QStringLiteral("y")});
    ShowProcError({3021, QStringLiteral("d")}, QStringLiteral(") in procedure P of Form F"));
    MsgPlain(QStringLiteral("이미 사용중인 테이블입니다"));
    ASSERT_EQ(p.count(), 6u);
    const auto& s = p.shown();
    EXPECT_EQ(s[0].req.icon, MsgIcon::Information);
    EXPECT_EQ(s[0].req.buttons, MsgButtons::Ok);
    EXPECT_EQ(s[0].req.text, QStringLiteral("저장했습니다."));
    EXPECT_EQ(s[1].req.icon, MsgIcon::Warning);
    EXPECT_EQ(s[1].req.buttons, MsgButtons::Ok);
    EXPECT_EQ(s[2].req.icon, MsgIcon::Question);
    EXPECT_EQ(s[2].req.buttons, MsgButtons::YesNo);  // no Cancel
    EXPECT_EQ(s[3].req.icon, MsgIcon::Warning);
    EXPECT_EQ(s[3].req.caption, QStringLiteral("오류"));
    EXPECT_EQ(s[4].req.icon, MsgIcon::None);
    EXPECT_EQ(s[4].req.buttons, MsgButtons::Ok);
    EXPECT_EQ(s[4].req.caption, QStringLiteral("Pelmora"));
    EXPECT_EQ(s[5].req.icon, MsgIcon::None);
    EXPECT_EQ(s[5].req.buttons, MsgButtons::Ok);
    EXPECT_EQ(s[5].req.caption, QStringLiteral("Pelmora"));
    EXPECT_EQ(s[5].req.text, QStringLiteral("이미 사용중인 테이블입니다"));
}

// The third argument chooses the default answer: false makes No the default and true makes Yes the
// default. The answer returned is always the one the prompter gave, whatever the default.
TEST_F(MessagesTest, YesNoDefaultAndAnswers) {
    p.answer(MsgAnswer::Yes);
    EXPECT_EQ(MsgYesNo(QStringLiteral("q"), QString(), false), vbYes);
    EXPECT_EQ(p.last().defaultAnswer, MsgAnswer::No);
    p.answer(MsgAnswer::No);
    EXPECT_EQ(MsgYesNo(QStringLiteral("q"), QString(), true), vbNo);
    EXPECT_EQ(p.last().defaultAnswer, MsgAnswer::Yes);
    // The return values are fixed at 6 for Yes and 7 for No, and callers compare against these
    // numbers.
    EXPECT_EQ(vbYes, 6);
    EXPECT_EQ(vbNo, 7);
}

// The error box joins the text, "오류번호 : <number>" and "오류내용 : <description>" with CR LF. An empty
// text leaves the message starting with CR LF, and an empty description leaves the label with
// nothing after it, so the split always gives three parts.
TEST_F(MessagesTest, ErrorBoxHasThreeLinesAndReturnsFalse) {
    const struct {
        QString text;
        long long number;
        QString desc;
        QString shown;
    } cases[] = {
        {QStringLiteral("프로그램 수행도중 오류가 발생했습니다."), 3022, QStringLiteral("중복된 값"),
         QStringLiteral("프로그램 수행도중 오류가 발생했습니다.\r\n오류번호 : 3022\r\n오류내용 : 중복된 값")},
        {QString(), 5, QStringLiteral("database is locked"),
         QStringLiteral("\r\n오류번호 : 5\r\n오류내용 : database is locked")},
        {QStringLiteral("x"), -2147217900, QString(), QStringLiteral("x\r\n오류번호 : -2147217900\r\n오류내용 : ")},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(ShowErrorBox(c.text, {c.number, c.desc}));
        EXPECT_EQ(p.last().text, c.shown);
        EXPECT_EQ(p.last().text.split(QStringLiteral("\r\n")).size(), 3);
    }
}

// The text is "Error <number> (<description>" followed by the suffix as given, so the suffix
// supplies the closing parenthesis.
TEST_F(MessagesTest, ProcedureErrorText) {
    ShowProcError({-2147467259, QStringLiteral("Unspecified error")},
                  QStringLiteral(") in procedure RecCount of Module mdlCommonQW"));
    EXPECT_EQ(p.last().text,
              QStringLiteral("Error -2147467259 (Unspecified error) in procedure RecCount of Module mdlCommonQW"));
}

// The colour is read as 0xBBGGRR. For example, 0xBAFEFE gives red 0xFE = 254, green 0xFE = 254 and
// blue 0xBA = 186, and 0x0000FF is pure red.
TEST_F(MessagesTest, VbColoursAreBlueGreenRed) {
    EXPECT_EQ(fromVbColor(0xFFFF00), QColor(0, 255, 255));
    EXPECT_EQ(fromVbColor(0xBAFEFE), QColor(254, 254, 186));
    EXPECT_EQ(fromVbColor(0xE0F0E0), QColor(224, 240, 224));
    EXPECT_EQ(fromVbColor(0x0000FF), QColor(255, 0, 0));
}

// Mode 1 marks the message as modal and mode 0 as modeless. The delay is passed through unchanged,
// and the colour is converted as above. Floating messages are kept apart from boxes, so count()
// stays at zero.
TEST_F(MessagesTest, FloatMessageGoesThroughThePrompter) {
    ShowFloatMsg(QStringLiteral("자료가 저장되었습니다."), 500, 1, 0xFFFF00);
    ShowFloatMsg(QStringLiteral("b"), 300, 0, 0xE0F0E0);
    ASSERT_EQ(p.floats().size(), 2u);
    EXPECT_EQ(p.floats()[0].text, QStringLiteral("자료가 저장되었습니다."));
    EXPECT_EQ(p.floats()[0].delayMs, 500);
    EXPECT_TRUE(p.floats()[0].modal);
    EXPECT_EQ(p.floats()[0].back, QColor(0, 255, 255));
    EXPECT_FALSE(p.floats()[1].modal);
    EXPECT_EQ(p.floats()[1].back, QColor(224, 240, 224));
    EXPECT_EQ(p.count(), 0u) << "a floating message is not a box";
}

}  // namespace
}  // namespace pel
