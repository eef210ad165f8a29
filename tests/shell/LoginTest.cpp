// The login: the decision table, and the real window driven with keys.
#include <QLineEdit>
#include <QStyle>
#include <QTest>

#include "shell/LoginDialog.h"
#include "shell/PasswordHash.h"
#include "shell/ShellFixture.h"

namespace pel::test {
namespace {

TEST(LoginVerifier, CaseTable) {
    const QString hashed = *pwd::hash(u("Pw-12"));
    struct Case {
        bool readable;
        QString stored, typed;
        bool pass, upgrade;
    };
    const Case cases[] = {
        {true, QString(), QString(), true, false},       // no password: Enter passes
        {true, QString(), u("anything"), true, false},
        {true, hashed, u("Pw-12"), true, false},
        {true, hashed, u("pw-12"), false, false},        // letter case counts
        {true, hashed, QString(), false, false},
        {true, u("Pw-12"), u("Pw-12"), true, true},      // plain legacy value
        {true, u("Pw-12"), u("Pw-12 "), false, false},   // never trimmed
        {false, QString(), QString(), false, false},     // Environment unreadable: nothing passes
        {false, hashed, u("Pw-12"), false, false},
    };
    for (const Case& c : cases) {
        const LoginVerdict v = VerifyLogin(c.readable, c.stored, c.typed);
        EXPECT_EQ(v.pass, c.pass) << c.stored.left(6).toStdString() << " / " << c.typed.toStdString();
        EXPECT_EQ(!v.upgradeTo.isEmpty(), c.upgrade);
        if (c.upgrade) {
            EXPECT_TRUE(pwd::verifyHash(c.stored, v.upgradeTo));
        }
    }
}

void typeAndEnter(LoginDialog& w, const QString& t) {
    w.passwordBox->setFocus();
    w.passwordBox->selectAll();
    QTest::keyClicks(w.passwordBox, t);
    QTest::keyClick(w.passwordBox, Qt::Key_Return);
}

struct LoginFixture : ::testing::Test {
    ShellDbs dbs;
    void setStored(const QString& v) { ASSERT_TRUE(gDBBasic.exec(u("UPDATE Environment SET PassWord = ?"), {v})); }
    QString stored() { return text(gDBBasic, u("SELECT PassWord FROM Environment")); }
};

TEST_F(LoginFixture, ThreeWrongEntriesEndWithTwoBoxes) {
    setStored(*pwd::hash(u("Pw1")));
    ScriptedPrompter prompter;
    ModalScript windows;
    windows.then([](QDialog& d) {
        auto& w = static_cast<LoginDialog&>(d);
        EXPECT_EQ(w.passwordBox->echoMode(), QLineEdit::Password);
        typeAndEnter(w, u("pw1"));
        typeAndEnter(w, u("x"));
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.passwordBox->text(), u("x")) << "the typed text stays";
        typeAndEnter(w, u("PW1"));
    });
    appState().gPassOK = true;
    EXPECT_FALSE(RunLogin(gDBBasic));
    EXPECT_FALSE(appState().gPassOK);
    EXPECT_EQ(prompter.texts(), (QStringList{u("암호를 잘못 입력하였습니다.\r\n암호를 확인하여 주십시요."),
                                             u("암호를 잘못 입력하였습니다.\r\n암호를 확인하여 주십시요."),
                                             u("암호를 잘못 입력하였습니다.\r\n암호를 확인하여 주십시요."),
                                             u("암호 설정이 잘못되었습니다.\r\n구입처에 문의하십시요.")}));
    EXPECT_EQ(prompter.last().icon, MsgIcon::None);
}

TEST_F(LoginFixture, TwoWrongThenRightPasses) {
    setStored(*pwd::hash(u("Pw1")));
    ScriptedPrompter prompter;
    ModalScript windows;
    windows.then([](QDialog& d) {
        auto& w = static_cast<LoginDialog&>(d);
        typeAndEnter(w, u("a"));
        typeAndEnter(w, u("b"));
        typeAndEnter(w, u("Pw1"));
    });
    EXPECT_TRUE(RunLogin(gDBBasic));
    EXPECT_TRUE(appState().gPassOK);
    EXPECT_EQ(prompter.count(), 2u);
}

TEST_F(LoginFixture, EscAsksFirst) {
    setStored(*pwd::hash(u("Pw1")));
    ScriptedPrompter prompter;
    ModalScript windows;
    prompter.answer(MsgAnswer::No);
    prompter.answer(MsgAnswer::Yes);
    windows.then([](QDialog& d) {
        QTest::keyClick(static_cast<LoginDialog&>(d).passwordBox, Qt::Key_Escape);
        EXPECT_TRUE(d.isVisible()) << "No keeps the prompt";
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_FALSE(RunLogin(gDBBasic));
    ASSERT_EQ(prompter.count(), 2u);
    EXPECT_EQ(prompter.last().text, u("프로그램을 종료하시겠습니까?"));
    EXPECT_EQ(prompter.last().caption, u("Quenwick소프트 Vostrelan"));
    EXPECT_EQ(prompter.last().icon, MsgIcon::Critical);
}

// The store name box shows a long name as the toolbar does: its beginning and an ellipsis within
// the box, never a glyph cut at the edge; the whole name is in the tooltip.
TEST_F(LoginFixture, ALongStoreNameIsElidedWithinItsBox) {
    const struct {
        const char* name;
        bool whole;
    } cases[] = {
        {"행복한 식당", true},
        {"행복한 식당 본점 서울특별시 강남구 테헤란로 지점", false},
        {"Quenwick Restaurant and Grill at the Riverside", false},
        {"가나다라마바사아자차카타파하가나다라마바사아자차카타파하가나다라마바사아자차카타파하가나다라", false},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(gDBBasic.exec(u("DELETE FROM User")));
        ASSERT_TRUE(gDBBasic.exec(u("INSERT INTO User (Company) VALUES (?)"), {name}));
        LoginDialog w(gDBBasic);
        QLineEdit* box = w.storeNameBox;
        const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
        const int room = box->width() - 2 * frame - 4 - box->textMargins().left() - box->textMargins().right();
        EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()), room) << box->text().toStdString();
        EXPECT_EQ(box->toolTip(), name);
        if (c.whole) {
            EXPECT_EQ(box->text(), name);
            continue;
        }
        ASSERT_TRUE(box->text().endsWith(QChar(0x2026))) << box->text().toStdString();
        const QString shown = box->text().chopped(1);
        EXPECT_FALSE(shown.isEmpty());
        EXPECT_TRUE(name.startsWith(shown)) << shown.toStdString();
    }
}

TEST_F(LoginFixture, NoPasswordShowsTheHintAndEnterPasses) {
    setStored(QString());
    ASSERT_TRUE(gDBBasic.exec(u("DELETE FROM User")));
    ModalScript windows;
    windows.then([](QDialog& d) {
        auto& w = static_cast<LoginDialog&>(d);
        EXPECT_EQ(w.passwordBox->text(), u("엔터 치세요"));
        EXPECT_EQ(w.passwordBox->echoMode(), QLineEdit::Normal);
        EXPECT_EQ(w.storeNameBox->text(), u("Quenwick소프트"));
        QTest::keyClick(w.passwordBox, Qt::Key_Return);
    });
    EXPECT_TRUE(RunLogin(gDBBasic));
    // Typing replaces the hint and hides what is typed; any text passes.
    windows.then([](QDialog& d) {
        auto& w = static_cast<LoginDialog&>(d);
        typeAndEnter(w, u("abc"));
        EXPECT_EQ(w.passwordBox->echoMode(), QLineEdit::Password);
        EXPECT_EQ(w.passwordBox->text(), u("abc"));
    });
    EXPECT_TRUE(RunLogin(gDBBasic));
}

// The window opened with no password (the hint "엔터 치세요") and another station then set one:
// Enter on the hint is refused with the wrong-entry box, the hint goes and the box hides what is
// typed; that Enter, which typed nothing, is no wrong try: three wrong entries (an empty one among
// them) still follow it before the window gives up, and the password set elsewhere passes.
TEST_F(LoginFixture, EnterOnAHintASetPasswordOutdatedIsNoWrongTry) {
    const QString wrongBox = u("암호를 잘못 입력하였습니다.\r\n암호를 확인하여 주십시요.");
    sql::Database other;
    ASSERT_TRUE(OpenDB(other, appState().gDBBasicFile));
    for (const bool passAtLast : {true, false}) {
        SCOPED_TRACE(passAtLast ? "then the password" : "then three wrong entries");
        setStored(QString());
        ScriptedPrompter prompter;
        ModalScript windows;
        windows.then([&](QDialog& d) {
            auto& w = static_cast<LoginDialog&>(d);
            ASSERT_EQ(w.passwordBox->text(), u("엔터 치세요"));
            ASSERT_TRUE(other.exec(u("UPDATE Environment SET PassWord = ?"), {*pwd::hash(u("New5"))}));
            QTest::keyClick(w.passwordBox, Qt::Key_Return);
            EXPECT_EQ(prompter.texts(), QStringList{wrongBox});
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(w.passwordBox->text(), QString());
            EXPECT_EQ(w.passwordBox->echoMode(), QLineEdit::Password);
            QTest::keyClick(w.passwordBox, Qt::Key_Return);  // empty now: a wrong try like any other
            typeAndEnter(w, u("Old2"));
            EXPECT_TRUE(w.isVisible()) << "the Enter on the hint counted as a wrong try";
            typeAndEnter(w, passAtLast ? u("New5") : u("Old3"));
        });
        EXPECT_EQ(RunLogin(gDBBasic), passAtLast);
        EXPECT_EQ(windows.pending(), 0u);
        EXPECT_EQ(prompter.count(), passAtLast ? 3u : 5u);
    }
    other.close();
}

TEST_F(LoginFixture, PlainStoredPasswordIsReplacedByItsHash) {
    setStored(u("Old7"));
    ModalScript windows;
    windows.then([](QDialog& d) { typeAndEnter(static_cast<LoginDialog&>(d), u("Old7")); });
    EXPECT_TRUE(RunLogin(gDBBasic));
    const QString now = stored();
    EXPECT_TRUE(pwd::isHashed(now));
    EXPECT_TRUE(pwd::verifyHash(u("Old7"), now));
    // The next login checks against the hash.
    windows.then([](QDialog& d) { typeAndEnter(static_cast<LoginDialog&>(d), u("Old7")); });
    EXPECT_TRUE(RunLogin(gDBBasic));
    EXPECT_EQ(stored(), now);
}

// Another station stores a password between the window's read of the plain one and the Enter: the
// replacement by its hash writes nothing over it, and the entry must match what is stored now.
TEST_F(LoginFixture, APasswordSetElsewhereMeanwhileIsTheOneTheEntryMustMatch) {
    const QString theirs = *pwd::hash(u("New5"));
    const QString theirOld = *pwd::hash(u("Old7"));  // the other station's login replaced it first
    const struct {
        const char* name;
        QString there;
        QStringList typed;
        int wrong;        // wrong-entry boxes before the pass
        QString stored;   // exactly this, or empty: the hash of New5 written here
    } cases[] = {
        {"a hash of a new password", theirs, {u("Old7"), u("New5")}, 1, theirs},
        {"the hash of the same password", theirOld, {u("Old7")}, 0, theirOld},
        {"another plain password", u("New5"), {u("Old7"), u("New5")}, 1, QString()},
    };
    sql::Database other;
    ASSERT_TRUE(OpenDB(other, appState().gDBBasicFile));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setStored(u("Old7"));
        ScriptedPrompter prompter;
        ModalScript windows;
        windows.then([&](QDialog& d) {
            ASSERT_TRUE(other.exec(u("UPDATE Environment SET PassWord = ?"), {c.there}));
            for (const QString& t : c.typed) typeAndEnter(static_cast<LoginDialog&>(d), t);
        });
        EXPECT_TRUE(RunLogin(gDBBasic));
        EXPECT_EQ(prompter.count(), size_t(c.wrong));
        if (c.wrong) {
            EXPECT_EQ(prompter.last().text, u("암호를 잘못 입력하였습니다.\r\n암호를 확인하여 주십시요."));
        }
        if (c.stored.isEmpty()) {
            EXPECT_TRUE(pwd::verifyHash(u("New5"), stored()));
        } else {
            EXPECT_EQ(stored(), c.stored);
        }
    }
    other.close();
}

// Environment unreadable: the open-failure box at load and at every Enter; nothing passes, and an
// entry that could not be checked is not a wrong one (the window stays until Esc).
TEST_F(LoginFixture, UnreadableEnvironmentLetsNothingPass) {
    ASSERT_TRUE(gDBBasic.exec(u("DROP TABLE Environment")));
    ScriptedPrompter prompter;
    ModalScript windows;
    windows.then([&prompter](QDialog& d) {
        auto& w = static_cast<LoginDialog&>(d);
        for (int i = 0; i < 4; ++i) QTest::keyClick(w.passwordBox, Qt::Key_Return);
        typeAndEnter(w, u("anything"));
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.wrongEntries(), 0);
        prompter.answer(MsgAnswer::Yes);
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_FALSE(RunLogin(gDBBasic));
    ASSERT_EQ(prompter.count(), 7u);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(prompter.shown()[i].req.caption, u("Query")) << "the open-failure box " << i;
    EXPECT_EQ(prompter.last().text, u("프로그램을 종료하시겠습니까?"));
}

}  // namespace
}  // namespace pel::test
