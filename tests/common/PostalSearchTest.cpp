/*
 * Checks the postal-code search against a temporary SQLite file built from kPostRows. Typed text
 * is matched as plain text, a leading digit turns it into a code search, and short codes are
 * padded and dashed. The tests also cover how a read failure is reported, how a row becomes a code
 * and an address, and how PostalCodeDialog::InitForm returns a match count, taking a single match
 * without showing itself. The dialog test points the shared appState().gDBPostFile at the fixture
 * and clears it at the end.
 */
#include <gtest/gtest.h>

#include "support/FileFixtures.h"
#include "common/PostalCodeDialog.h"
#include "common/PostalCodes.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

using namespace pel;

namespace {

// The two 역삼 rows share the prefix 135-08. 001-234 serves padding, 612020 has no dash, one row has
// an empty code, and one name holds a percent sign.
const QString kPostRows = QStringLiteral(
    "INSERT INTO Post VALUES('135-080', '서울', '강남구', '역삼동', '1~100');"
    "INSERT INTO Post VALUES('135-081', '서울', '강남구', '역삼1동', '101~200');"
    "INSERT INTO Post VALUES('001-234', '경기', '가상군', '시험면', '');"
    "INSERT INTO Post VALUES('612020', '부산', '해운대구', '우동', '1');"
    "INSERT INTO Post VALUES('', '부산', '해운대구', '중동', '');"
    "INSERT INTO Post VALUES('700-100', '대구', '중구', '50%할인동', '');");

// The file holds a single table, Post, with ZIPCODE, SIDO, GUGUN, DONG and BUNJI, all text.
QString postDb(const test::TempEnv& env) {
    const QString path = env.file("dbPost.db");
    test::makeDb(path, QStringLiteral("CREATE TABLE Post(ZIPCODE TEXT, SIDO TEXT, GUGUN TEXT, DONG TEXT, BUNJI TEXT);") +
                               kPostRows);
    return path;
}

// A failed search gives "<failed>", so it never equals any expected list, the empty one included.
QStringList zips(const Outcome<std::vector<PostRow>>& rows) {
    QStringList out;
    if (!rows) return {"<failed>"};
    for (const auto& r : *rows) out << r.zip;
    return out;
}

}  // namespace

TEST(PostalSearch, TypedTextIsMatchedAsTextNeverAsAPattern) {
    test::TempEnv env;
    test::ScriptedPrompter p;
    sql::Database db;
    ASSERT_TRUE(db.open(postDb(env), sql::Database::Mode::ReadOnly));
    const struct {
        QString typed;
        QStringList expected;
    } cases[] = {
        {"역삼", {"135-080", "135-081"}},
        {"우동", {"612020"}},
        {"역삼_동", {}},         // _ is a letter here, not "any one character"
        {"%", {}},               // not "everything"
        {"50%", {}},             // a code search: no code holds a percent sign
        {"50%할인", {}},         // starts with a digit: searched in ZIPCODE
        {"할인", {"700-100"}},
        {"역삼%", {}},
        {"135080", {"135-080"}}, // six digits find the dashed form
        {"1234", {"001-234"}},   // fewer digits are padded to six
        {"135-08", {"135-080", "135-081"}},
        {"'", {}},
        {"", {"", "001-234", "135-080", "135-081", "612020", "700-100"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(zips(postal::SearchPostalCodes(db, c.typed)), c.expected);
    }
    EXPECT_EQ(p.count(), 0u);
}

// The file has no Post table, so the search returns a NoSuchTable failure rather than rows.
TEST(PostalSearch, AFailedReadIsReportedNotShown) {
    test::TempEnv env;
    test::ScriptedPrompter p;
    const QString path = env.file("dbPost.db");
    test::makeDb(path, QStringLiteral("CREATE TABLE Other(x);"));
    sql::Database db;
    ASSERT_TRUE(db.open(path, sql::Database::Mode::ReadOnly));
    const auto rows = postal::SearchPostalCodes(db, "역삼");
    ASSERT_FALSE(rows);
    EXPECT_EQ(rows.failure().kind, DbErrorKind::NoSuchTable);
    EXPECT_EQ(p.count(), 0u);  // the dialog shows the box, the search never does
}

// A row with an empty code gives nothing. Six digits gain a dash (612020 becomes 612-020), five
// digits stay as they are, and the address joins SIDO, GUGUN and DONG with blanks, leaving BUNJI
// out.
TEST(PostalSearch, TakingARow) {
    EXPECT_FALSE(postal::take({"", "부산", "해운대구", "중동", ""}));
    const auto six = postal::take({"612020", "부산", "해운대구", "우동", "1"});
    ASSERT_TRUE(six);
    EXPECT_EQ(six->post, "612-020");
    EXPECT_EQ(six->addr, "부산 해운대구 우동");
    const auto dashed = postal::take({"135-080", "서울", "강남구", "역삼동", "1~100"});
    EXPECT_EQ(dashed->post, "135-080");
    EXPECT_EQ(dashed->addr, "서울 강남구 역삼동");
    EXPECT_EQ(postal::take({"12345", "a", "b", "c", "d"})->post, "12345");
}

TEST(PostalSearch, CodePattern) {
    // Digits are left-padded to six and the last three split off: 1234 becomes 001234, then
    // 001-234. Eight digits become 12345-678, and text that is not digits is unchanged.
    EXPECT_EQ(postal::zipPattern("1234"), "001-234");
    EXPECT_EQ(postal::zipPattern("135080"), "135-080");
    EXPECT_EQ(postal::zipPattern("12345678"), "12345-678");
    EXPECT_EQ(postal::zipPattern("135-080"), "135-080");
    EXPECT_EQ(postal::zipPattern("abc"), "abc");
    EXPECT_TRUE(postal::startsWithDoubleByte("똠양꿍"));
    EXPECT_FALSE(postal::startsWithDoubleByte("a역삼"));
}

// The dialog itself, on the same fixture, never shown for results 0 and 1.
#include <QLineEdit>
#include <QPushButton>

#include "common/AppState.h"
#include "platform/ModalRunner.h"
#include "platform/Spread.h"

TEST(PostalCodeDialog, InitFormResultsAndTheFindButton) {
    test::TempEnv env;
    test::ScriptedPrompter p;
    // The dialog reads its database path from this shared state, which is cleared at the end.
    appState().gDBPostFile = postDb(env);
    {
        PostalCodeDialog f;
        // A single match is taken straight away and the dialog is never shown.
        EXPECT_EQ(f.InitForm("우동"), 1);
        EXPECT_EQ(f.Post(), "612-020");
        EXPECT_EQ(f.Addr(), "부산 해운대구 우동");
        EXPECT_FALSE(f.isVisible());
        // Again: the earlier pick is not handed back.
        EXPECT_EQ(f.InitForm("없는동"), 0);
        EXPECT_EQ(f.Post(), "");
        EXPECT_EQ(f.InitForm("역삼"), 2);
        EXPECT_EQ(f.spList->MaxRows(), 2);
        // Opened again for an empty text: a new search, nothing of the last one in box or list.
        EXPECT_EQ(f.InitForm(""), 2);
        EXPECT_EQ(f.spList->MaxRows(), 0);
        EXPECT_EQ(f.txtInput->text(), "");
        QWidget* focused = nullptr;
        // The handler notes the focused widget and rejects. Resetting it afterwards keeps it from
        // answering later modal runs.
        setModalHandler([&](QDialog& d) {
            focused = d.focusWidget();
            d.reject();
        });
        runModal(f);
        setModalHandler({});
        EXPECT_EQ(focused, f.txtInput) << "the search box, ready for typing";
        EXPECT_EQ(p.count(), 0u);
    }
    {
        SCOPED_TRACE("the single match has no code");
        PostalCodeDialog f;
        // 중동 is the only match but has no code, so take() fails, one box is shown, and 0 is
        // returned.
        EXPECT_EQ(f.InitForm("중동"), 0);
        ASSERT_EQ(p.count(), 1u);
        EXPECT_EQ(p.last().text, "데이터에 문제가 있어 우편번호를 찾을 수 없습니다.");
    }
    p.clear();
    {
        SCOPED_TRACE("find with an empty box asks first, default No");
        PostalCodeDialog f;
        EXPECT_EQ(f.InitForm(""), 2);
        // Answering No to the empty-box question leaves the list empty. Yes at 305 lists all six
        // rows.
        p.answer(MsgAnswer::No);
        f.btnFind->click();
        EXPECT_EQ(f.spList->MaxRows(), 0);
        EXPECT_EQ(p.last().caption, "우편번호 검색");
        EXPECT_EQ(p.last().defaultAnswer, MsgAnswer::No);
        p.answer(MsgAnswer::Yes);
        f.btnFind->click();
        EXPECT_EQ(f.spList->MaxRows(), 6);
        // The underscore matches nothing, so the not-found box names the text.
        f.txtInput->setText("역삼_동");
        f.btnFind->click();
        EXPECT_EQ(p.last().text, "'역삼_동' 를 찾을 수 없습니다.");
        // Select without a row: asked to pick; with a row: taken and closed.
        f.btnSelect->click();
        EXPECT_EQ(p.last().text, "리스트에서 선택하세요.");
        f.txtInput->setText("135");
        // Only the last text, 135080, is searched, and it finds exactly 135-080.
        f.txtInput->setText("135080");
        f.btnFind->click();
        ASSERT_EQ(f.spList->MaxRows(), 1);
        f.spList->SetActiveCell(1, 1);
        f.btnSelect->click();
        // With a row active, Select takes it and accepts the dialog.
        EXPECT_EQ(f.result(), QDialog::Accepted);
        EXPECT_EQ(f.Post(), "135-080");
        EXPECT_EQ(f.Addr(), "서울 강남구 역삼동");
    }
    {
        SCOPED_TRACE("no postal database");
        appState().gDBPostFile = env.file("none.db");
        PostalCodeDialog f;
        // A database file that does not exist gives 0 matches.
        EXPECT_EQ(f.InitForm("역삼"), 0);
    }
    appState().gDBPostFile.clear();
}
