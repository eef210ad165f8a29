/*
 * Drives SearchDataForm, SearchProduct and SearchTrader with FakeDialog, a LookupDialog whose
 * search count and pick come from a Script the test owns. Each dialog writes into that Script, so
 * after a call the test can read how many dialogs were made, shown and destroyed, and what text
 * was searched. SearchDataForm gets its dialog from a factory passed in the call. The other two
 * get it through setLookupFactory and reach registration through setEntryAction; both are set for
 * each case and cleared afterwards. Prompts go to a ScriptedPrompter, whose recorded texts and
 * captions the cases compare.
 */
#include <gtest/gtest.h>

#include "common/LookupDriver.h"
#include "support/ScriptedPrompter.h"

using namespace pel;

namespace {

// Shared by the test and every FakeDialog it makes: the test sets matches and pick before a call,
// and each dialog counts into made, shown and destroyed.
struct Script {
    int matches = 0;
    bool pick = false;  // the user picks a row when the list is shown
    int shown = 0;
    int made = 0;
    int destroyed = 0;
    QString lastSearch;
};

class FakeDialog : public LookupDialog {
public:
    FakeDialog(Script& s, LookupKind k) : m_s(s), m_kind(k) { ++m_s.made; }
    ~FakeDialog() override { ++m_s.destroyed; }
    LookupKind kind() const override { return m_kind; }
    // Returns the scripted count. Only exactly one match fills C001, so with 0 or several matches
    // the code stays empty unless showModal picks a row.
    int FindRecords(const QString& text) override {
        m_s.lastSearch = text;
        if (m_s.matches == 1) {
            m_code = "C001";
            m_name = "홍길동";
        }
        return m_s.matches;
    }
    QString ResultCode() const override { return m_code; }
    QString ResultName() const override { return m_name; }
    // A pick overwrites whatever FindRecords left; without one, the dialog closes with its code
    // unchanged.
    void showModal() override {
        ++m_s.shown;
        if (m_s.pick) {
            m_code = "C002";
            m_name = "김철수";
        }
    }

private:
    Script& m_s;
    LookupKind m_kind;
    QString m_code, m_name;
};

}  // namespace

TEST(LookupDriver, SearchDataFormResultRules) {
    struct Case {
        int matches;
        bool pick;
        bool result;
        int shown;
        QString code;
    };
    // Case {3, false}: FindRecords returns 3 and fills nothing, and showModal picks nothing, so
    // the call returns false with an empty code while count still reads 3.
    const Case cases[] = {
        {0, false, false, 0, ""},
        {1, false, true, 0, "C001"},  // one match is taken without showing the list
        {3, true, true, 1, "C002"},
        {3, false, false, 1, ""},     // closed without a pick
    };
    for (const auto& c : cases) {
        Script s;
        s.matches = c.matches;
        s.pick = c.pick;
        // Starts at -1 so that an expected count of 0 proves SearchDataForm wrote it.
        int count = -1;
        QString code, name;
        const bool r = SearchDataForm("홍", [&] { return std::make_unique<FakeDialog>(s, LookupKind::Customer); }, count,
                                      code, name);
        EXPECT_EQ(r, c.result) << c.matches << c.pick;
        EXPECT_EQ(count, c.matches);
        EXPECT_EQ(s.shown, c.shown);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(s.made, 1);
        EXPECT_EQ(s.destroyed, 1);  // the dialog never outlives the call
    }
}

TEST(LookupDriver, SearchDataTextCases) {
    struct Case {
        const char* what;
        LookupKind kind;
        QString text;
        int matches;
        bool pick;
        bool offer;
        std::optional<MsgAnswer> answer;  // to the registration offer
        bool entrySaves;
        bool result;
        QString textAfter;
        QStringList boxes;
        bool searched;
        // This default holds for most cases: under it "C001 홍길동" is left unsearched, while the
        // cases whose text has a blank and must still be searched set SearchAsTyped.
        TypedText typed = TypedText::MayBeResolved;
    };
    const QString miss = "[김치 찌개]에 해당되는 자료를 찾을 수 없습니다.";
    const Case cases[] = {
        {"one match", LookupKind::Customer, "홍", 1, false, false, {}, false, true, "C001 홍길동", {}, true},
        {"picked", LookupKind::Customer, "김", 4, true, false, {}, false, true, "C002 김철수", {}, true},
        {"typed text, closed without pick", LookupKind::Customer, "김", 4, false, false, {}, false, true, "김", {}, true},
        {"empty text, closed without pick", LookupKind::Customer, "", 4, false, false, {}, false, false, "", {}, true},
        {"empty text, one record", LookupKind::Product, "", 1, false, false, {}, false, true, "C001 홍길동", {}, true},
        {"empty text, no records", LookupKind::Supplier, "", 0, false, true, {}, false, false, "",
         {"등록된 매입처이(가) 없습니다.\r\n매입처관리에서 매입처을(를) 등록하세요."}, true},
        {"blanks only", LookupKind::Customer, "   ", 0, false, true, {}, false, false, "   ", {}, false},
        // A box or cell that holds "code name" holds a record already taken: nothing is searched
        // or shown, and the text stays (every later picker relies on this).
        {"resolved code name", LookupKind::Customer, "C001 홍길동", 1, false, true, {}, false, false, "C001 홍길동", {},
         false},
        {"resolved product", LookupKind::Product, "000001 김치찌개", 3, true, false, {}, false, false,
         "000001 김치찌개", {}, false},
        {"unresolved text with a blank is searched", LookupKind::Product, "김치 찌개", 0, false, true, {}, false, false,
         "김치 찌개", {miss}, true, TypedText::SearchAsTyped},
        {"customer miss without offer", LookupKind::Customer, "김치 찌개", 0, false, false, {}, false, false, "김치 찌개",
         {miss}, true, TypedText::SearchAsTyped},
        {"offer refused", LookupKind::Customer, "김치 찌개", 0, false, true, MsgAnswer::No, false, false, "김치 찌개",
         {miss + "\r\n[김치 찌개] 고객을 등록하시겠습니까?"}, true, TypedText::SearchAsTyped},
        {"offer taken, entry closed unsaved", LookupKind::Supplier, "김치 찌개", 0, false, true, MsgAnswer::Yes, false,
         false, "김치 찌개", {miss + "\r\n[김치 찌개] 매입처을 등록하시겠습니까?"}, true, TypedText::SearchAsTyped},
        {"offer taken, entry saved", LookupKind::Supplier, "김치 찌개", 0, false, true, MsgAnswer::Yes, true, true,
         "T009 김치 찌개", {miss + "\r\n[김치 찌개] 매입처을 등록하시겠습니까?"}, true, TypedText::SearchAsTyped},
    };
    for (const auto& c : cases) {
        test::ScriptedPrompter prompts;
        if (c.answer) prompts.answer(*c.answer);
        Script s;
        s.matches = c.matches;
        s.pick = c.pick;
        // The factory captures this iteration's s and c by reference, so it is cleared at the end
        // of the loop, before they go away.
        setLookupFactory(c.kind, [&] { return std::make_unique<FakeDialog>(s, c.kind); });
        QString savedWith;
        // Records the text it got. When entrySaves is set it returns T009 with the typed text as
        // the name, so "김치 찌개" ends as "T009 김치 찌개".
        const EntryAction entry = [&](const QString& text, QString& code, QString& name) {
            savedWith = text;
            if (!c.entrySaves) return false;
            code = "T009";
            name = text;
            return true;
        };
        setEntryAction(LookupKind::Supplier, entry);
        setEntryAction(LookupKind::Customer, entry);
        QString text = c.text;
        QString picked;
        bool r = false;
        if (c.kind == LookupKind::Product)
            r = SearchProduct(text, c.offer, &picked, c.typed);
        else
            r = SearchTrader(text, c.offer, c.kind == LookupKind::Supplier, &picked, c.typed);
        EXPECT_EQ(r, c.result) << c.what;
        EXPECT_EQ(text, c.textAfter) << c.what;
        EXPECT_EQ(prompts.texts(), c.boxes) << c.what;
        // made > 0 shows whether a dialog was built, the sign that a search ran; resolved text
        // builds none.
        EXPECT_EQ(s.made > 0, c.searched) << c.what;
        // A text changed on success must start with the picked code; for example, "C002 김철수" gives
        // "C002".
        if (c.result && text != c.text) {
            EXPECT_EQ(picked, text.section(' ', 0, 0)) << c.what;
        }
        if (c.answer == MsgAnswer::Yes) {
            EXPECT_EQ(savedWith, c.text) << c.what;
        }
        if (c.answer) {
            // The first prompt shown is the registration offer, and its caption follows the kind.
            EXPECT_EQ(prompts.shown().front().req.caption, c.kind == LookupKind::Supplier ? "매입처등록" : "고객등록");
        }
        setLookupFactory(c.kind, {});
    }
    // Cleared so that later tests find no entry action left over.
    setEntryAction(LookupKind::Supplier, {});
    setEntryAction(LookupKind::Customer, {});
}
