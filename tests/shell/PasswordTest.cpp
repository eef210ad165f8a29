// Stored forms of passwords, the Options table and the two administrator-password gates, driven
// through their real windows.
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

#include "platform/SettingsStore.h"
#include "shell/PasswordGate.h"
#include "shell/PasswordHash.h"
#include "shell/ShellFixture.h"

namespace pel::test {
namespace {

TEST(PasswordHash, HashVerifyAndMarker) {
    const auto h = pwd::hash(u("비밀Ab1"));
    ASSERT_TRUE(h.has_value());
    EXPECT_TRUE(h->startsWith(u("$y$")));
    EXPECT_TRUE(pwd::isHashed(*h));
    EXPECT_TRUE(pwd::verifyHash(u("비밀Ab1"), *h));
    EXPECT_FALSE(pwd::verifyHash(u("비밀ab1"), *h));
    EXPECT_FALSE(pwd::verifyHash(QString(), *h));
    EXPECT_NE(*h, *pwd::hash(u("비밀Ab1"))) << "salted: the same text hashes differently";
    // Decomposed Hangul is the same password as composed.
    EXPECT_TRUE(pwd::verifyHash(u("비밀Ab1").normalized(QString::NormalizationForm_D), *h));

    EXPECT_FALSE(pwd::hash(QString()).has_value()) << "an empty password is never hashed";
    EXPECT_FALSE(pwd::hash(u("a") + QChar(0) + u("b")).has_value());
    for (const QString& plain : {u("abc123"), u("$y$short"), u("12345678901234567890")})
        EXPECT_FALSE(pwd::isHashed(plain)) << plain.toStdString();
    EXPECT_FALSE(pwd::verifyHash(u("abc123"), u("abc123"))) << "a plain value is never a hash match";
}

TEST(PasswordHash, AdminGatesCaseTable) {
    const QString hashed = *pwd::adminStoredForm(u("AbC1"));
    ASSERT_TRUE(pwd::isAdminHashed(hashed));
    struct Case {
        QString stored, typed;
        pwd::CaseMode mode;
        bool pass, upgrade;
    };
    const Case cases[] = {
        {hashed, u("AbC1"), pwd::CaseMode::Exact, true, false},
        {hashed, u("abc1"), pwd::CaseMode::Exact, false, false},
        {hashed, u("abc1"), pwd::CaseMode::IgnoreCase, true, false},
        {hashed, u("ABC1"), pwd::CaseMode::IgnoreCase, true, false},
        {hashed, u("AbC2"), pwd::CaseMode::IgnoreCase, false, false},
        {hashed, QString(), pwd::CaseMode::Exact, false, false},
        // Legacy plain values: the same comparison, then the hashes of the stored value.
        {u("AbC1"), u("AbC1"), pwd::CaseMode::Exact, true, true},
        {u("AbC1"), u("abc1"), pwd::CaseMode::Exact, false, false},
        {u("AbC1"), u("aBc1"), pwd::CaseMode::IgnoreCase, true, true},
        {u("AbC1"), u("x"), pwd::CaseMode::IgnoreCase, false, false},
    };
    for (const Case& c : cases) {
        const pwd::Check r = pwd::checkAdmin(c.stored, c.typed, c.mode);
        EXPECT_EQ(r.pass, c.pass) << c.stored.left(8).toStdString() << " / " << c.typed.toStdString();
        EXPECT_EQ(!r.upgradeTo.isEmpty(), c.upgrade) << c.typed.toStdString();
        if (c.upgrade) {
            // Upgraded from the stored "AbC1", not from what was typed.
            EXPECT_TRUE(pwd::checkAdmin(r.upgradeTo, u("AbC1"), pwd::CaseMode::Exact).pass);
            EXPECT_FALSE(pwd::checkAdmin(r.upgradeTo, c.typed == u("AbC1") ? u("abc1") : c.typed,
                                         pwd::CaseMode::Exact).pass);
            EXPECT_TRUE(pwd::checkAdmin(r.upgradeTo, u("abc1"), pwd::CaseMode::IgnoreCase).pass);
        }
    }
}

// ---- Options -----------------------------------------------------------------------------------

TEST(Options, FreshDatabaseInsertsEmptyAdminRowAndNoWindowIsShown) {
    ShellDbs dbs;
    ScriptedPrompter prompter;
    ModalScript windows;
    EXPECT_EQ(count(gDBBasic, u("SELECT COUNT(*) FROM Options")), 0);
    EXPECT_TRUE(ReadOptions(gDBBasic));
    EXPECT_EQ(count(gDBBasic, u("SELECT COUNT(*) FROM Options WHERE OPTName = ? AND OPTValue = ''"),
                    {kAdminPasswordOption}),
              1);
    EXPECT_EQ(ReadAdminPassword(gDBBasic).value(), QString());
    EXPECT_TRUE(AdminPWDConfirm(gDBBasic));
    EXPECT_EQ(windows.shown(), 0);
    EXPECT_EQ(prompter.count(), 0u);

    // SetOption inserts and then overwrites.
    EXPECT_TRUE(SetOption(gDBBasic, u("기타"), u("1")));
    EXPECT_TRUE(SetOption(gDBBasic, u("기타"), u("2")));
    EXPECT_EQ(ReadOption(gDBBasic, u("기타"), u("x"))->value, u("2"));
    EXPECT_TRUE(StoreAdminPassword(gDBBasic, u("stored")));
    EXPECT_EQ(ReadAdminPassword(gDBBasic).value(), u("stored"));
    // A missing row reads as no password and is not added by the gates' read.
    ASSERT_TRUE(gDBBasic.exec(u("DELETE FROM Options")));
    EXPECT_EQ(ReadAdminPassword(gDBBasic).value(), QString());
    EXPECT_EQ(count(gDBBasic, u("SELECT COUNT(*) FROM Options")), 0);
}

// The gates when Options cannot be read: the failure's box, and nothing passes (not "no
// password"); an entry the gate could not check is not a wrong one and uses up no try.
TEST(Options, UnreadableTableMakesEveryGateRefuse) {
    ShellDbs dbs;
    ScriptedPrompter prompter;
    ASSERT_TRUE(gDBBasic.exec(u("DROP TABLE Options")));
    EXPECT_FALSE(ReadOptions(gDBBasic));
    ASSERT_EQ(prompter.count(), 1u);
    EXPECT_EQ(prompter.last().caption, u("Query")) << "the open-failure box";
    EXPECT_FALSE(ReadOption(gDBBasic, u("관리자암호"), u("def"))) << "the failure is told, not a default";
    EXPECT_FALSE(ReadAdminPassword(gDBBasic)) << "the failure is told, not \"no password\"";
    prompter.clear();

    ModalScript windows;
    EXPECT_FALSE(AdminPWDConfirm(gDBBasic));
    EXPECT_EQ(windows.shown(), 0) << "nothing to ask against";
    ASSERT_EQ(prompter.count(), 1u);
    EXPECT_EQ(prompter.last().caption, u("Query"));
    prompter.clear();

    windows.then([](QDialog& d) {
        auto& w = static_cast<PasswordGateDialog&>(d);
        for (int i = 0; i < 4; ++i) {
            w.passwordBox->clear();
            w.okButton->click();
        }
        EXPECT_TRUE(w.isVisible());
        w.cancelButton->click();
    });
    appState().gPassOK = true;  // a stale pass must not leak through
    EXPECT_FALSE(RunPasswordGate(gDBBasic, 1));
    EXPECT_FALSE(appState().gPassOK);
    EXPECT_EQ(windows.shown(), 1);
    ASSERT_EQ(prompter.count(), 4u);
    for (const auto& box : prompter.shown()) EXPECT_EQ(box.req.caption, u("Query"));
}

// ---- the two gates through their windows -------------------------------------------------------

// Types each entry into AdminPasswordDialog and presses 확인 while the window stays open.
ModalScript::Step typeAdmin(QStringList entries) {
    return [entries](QDialog& d) {
        auto& w = static_cast<AdminPasswordDialog&>(d);
        for (const QString& e : entries) {
            if (!w.isVisible()) break;
            w.passwordBox->setText(e);
            w.okButton->click();
        }
        if (w.isVisible()) w.cancelButton->click();
    };
}
ModalScript::Step typeGate(QStringList entries) {
    return [entries](QDialog& d) {
        auto& w = static_cast<PasswordGateDialog&>(d);
        for (const QString& e : entries) {
            if (!w.isVisible()) break;
            w.passwordBox->setText(e);
            w.okButton->click();
        }
        if (w.isVisible()) w.cancelButton->click();
    };
}

TEST(AdminGates, MixedCasePassword) {
    ShellDbs dbs;
    ASSERT_TRUE(StoreAdminPassword(gDBBasic, *pwd::adminStoredForm(u("AbC1"))));
    ScriptedPrompter prompter;
    ModalScript windows;

    windows.then(typeAdmin({u("abc1")}));
    EXPECT_TRUE(AdminPWDConfirm(gDBBasic));
    EXPECT_EQ(prompter.count(), 0u);

    // Two wrong, then right: two "다시 입력하세요." boxes.
    windows.then(typeAdmin({u("x"), u("y"), u("ABC1")}));
    EXPECT_TRUE(AdminPWDConfirm(gDBBasic));
    ASSERT_EQ(prompter.count(), 2u);
    EXPECT_EQ(prompter.texts()[0], u("암호가 정확하지 않습니다.\r\n다시 입력하세요."));
    prompter.clear();

    // Three wrong: the last box says the tries are used up.
    windows.then(typeAdmin({u("x"), u("y"), u("z"), u("AbC1")}));
    EXPECT_FALSE(AdminPWDConfirm(gDBBasic));
    ASSERT_EQ(prompter.count(), 3u);
    EXPECT_EQ(prompter.texts()[2], u("암호가 정확하지 않습니다.\r\n암호입력횟수를 초과 했습니다."));
    prompter.clear();

    // The exact gate: only the password's own letter case.
    windows.then(typeGate({u("AbC1")}));
    EXPECT_TRUE(RunPasswordGate(gDBBasic, 1));
    EXPECT_TRUE(appState().gPassOK);
    windows.then(typeGate({u("abc1"), u("ABC1"), u("aBc1")}));
    EXPECT_FALSE(RunPasswordGate(gDBBasic, 1));
    EXPECT_FALSE(appState().gPassOK);
    EXPECT_EQ(prompter.texts(), (QStringList{u("암호가 맞지 않습니다."), u("암호가 맞지 않습니다."),
                                             u("암호가 맞지 않습니다."),
                                             u("암호가 맞지 않습니다. \r\n구매처로 문의하시기 바랍니다.")}));
    EXPECT_EQ(prompter.last().icon, MsgIcon::None);
    prompter.clear();
    // The next showing again allows three tries; byGubun 0 words the last box differently.
    windows.then(typeGate({u("a"), u("b"), u("c")}));
    EXPECT_FALSE(RunPasswordGate(gDBBasic, 0));
    EXPECT_EQ(prompter.count(), 4u);
    EXPECT_EQ(prompter.last().text,
              u("암호가 맞지 않습니다. 이 암호는 등록하신 암호와 다릅니다.\r\n구매처로 문의하시기 바랍니다."));

    // Esc and the close box: no pass.
    windows.then([](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    EXPECT_FALSE(RunPasswordGate(gDBBasic, 1));
    windows.then([](QDialog& d) { d.close(); });
    EXPECT_FALSE(RunPasswordGate(gDBBasic, 1));
    EXPECT_FALSE(appState().gPassOK);
}

TEST(AdminGates, NoPassword) {
    ShellDbs dbs;
    ASSERT_TRUE(ReadOptions(gDBBasic));
    ScriptedPrompter prompter;
    ModalScript windows;
    EXPECT_TRUE(AdminPWDConfirm(gDBBasic));  // no window
    windows.then(typeGate({QString()}));
    EXPECT_TRUE(RunPasswordGate(gDBBasic, 1));
    windows.then(typeGate({u("1234")}));
    EXPECT_FALSE(RunPasswordGate(gDBBasic, 1));
    EXPECT_EQ(prompter.texts().value(0), u("암호가 맞지 않습니다."));
    EXPECT_EQ(windows.shown(), 2);
}

TEST(AdminGates, PlainLegacyValueIsUpgradedFromTheStoredText) {
    ShellDbs dbs;
    ASSERT_TRUE(gDBBasic.exec(u("INSERT INTO Options (OPTName, OPTValue) VALUES (?, ?)"),
                              {kAdminPasswordOption, u("Secret")}));
    ASSERT_TRUE(ReadOptions(gDBBasic));
    ScriptedPrompter prompter;
    ModalScript windows;
    windows.then(typeAdmin({u("SECRET")}));
    EXPECT_TRUE(AdminPWDConfirm(gDBBasic));
    const QString stored = text(gDBBasic, u("SELECT OPTValue FROM Options WHERE OPTName = ?"), {kAdminPasswordOption});
    EXPECT_TRUE(pwd::isAdminHashed(stored));
    // The next checks use the hashes, and the exact case is still the stored one.
    windows.then(typeGate({u("Secret")}));
    EXPECT_TRUE(RunPasswordGate(gDBBasic, 1));
    windows.then(typeGate({u("SECRET"), u("secret"), u("sEcret")}));
    EXPECT_FALSE(RunPasswordGate(gDBBasic, 1));
    windows.then(typeAdmin({u("secret")}));
    EXPECT_TRUE(AdminPWDConfirm(gDBBasic));
    EXPECT_EQ(text(gDBBasic, u("SELECT OPTValue FROM Options WHERE OPTName = ?"), {kAdminPasswordOption}), stored);
}

// Both gates read the password from, and write the upgraded form into, the database they were given,
// never the program's handle; a refused write leaves the plain value as it was.
TEST(AdminGates, UpgradeGoesToTheGivenDatabase) {
    ShellDbs dbs;
    const QString otherFolder = dbs.env.file(u("Other"));
    QString err;
    ASSERT_TRUE(initdb::CreateCurrentDatabases(otherFolder, &err)) << err.toStdString();
    sql::Database other;
    ASSERT_TRUE(OpenDB(other, QDir(otherFolder).filePath(QString::fromLatin1(initdb::kBasicFile))));
    ASSERT_TRUE(ReadOptions(gDBBasic));  // the handle's own row: empty
    const QString readAdmin = u("SELECT OPTValue FROM Options WHERE OPTName = ?");
    const QString refuse = u("CREATE TRIGGER gatesRefuse BEFORE UPDATE ON Options BEGIN SELECT RAISE(ABORT, 'refused'); END");

    struct GateCase {
        const char* name;
        std::function<bool()> run;
        ModalScript::Step step;
    };
    const GateCase gates[] = {
        {"AdminPWDConfirm", [&] { return AdminPWDConfirm(other); }, typeAdmin({u("SECRET")})},
        {"RunPasswordGate", [&] { return RunPasswordGate(other, 1); }, typeGate({u("Secret")})},
    };
    for (const GateCase& g : gates) {
        SCOPED_TRACE(g.name);
        ASSERT_TRUE(other.exec(u("DELETE FROM Options")));
        ASSERT_TRUE(other.exec(u("INSERT INTO Options (OPTName, OPTValue) VALUES (?, ?)"),
                               {kAdminPasswordOption, u("Secret")}));
        ASSERT_TRUE(ReadOptions(other));
        ScriptedPrompter prompter;
        ModalScript windows;

        // The store is refused: the pass stands, nothing claims the hashed form.
        ASSERT_TRUE(other.exec(refuse));
        windows.then(g.step);
        EXPECT_TRUE(g.run());
        EXPECT_EQ(text(other, readAdmin, {kAdminPasswordOption}), u("Secret"));

        // Accepted: the given database holds the hash, the program's handle is untouched.
        ASSERT_TRUE(other.exec(u("DROP TRIGGER gatesRefuse")));
        windows.then(g.step);
        EXPECT_TRUE(g.run());
        const QString stored = text(other, readAdmin, {kAdminPasswordOption});
        EXPECT_TRUE(pwd::isAdminHashed(stored));
        EXPECT_EQ(text(gDBBasic, readAdmin, {kAdminPasswordOption}), QString());
        EXPECT_EQ(prompter.count(), 0u);
    }
    other.close();
}

// Another station stores an administrator password between the gate's read of the plain one and
// the entry: the replacement by its hashed form writes nothing over it, and the entry must match
// what is stored now (the gate's wrong-entry box otherwise).
TEST(AdminGates, APasswordSetElsewhereMeanwhileIsTheOneTheEntryMustMatch) {
    ShellDbs dbs;
    sql::Database other;
    ASSERT_TRUE(OpenDB(other, appState().gDBBasicFile));
    const QString readAdmin = u("SELECT OPTValue FROM Options WHERE OPTName = ?");
    const QString theirs = *pwd::adminStoredForm(u("New5"));
    const QString theirSame = *pwd::adminStoredForm(u("Secret"));  // the other station's gate replaced it first
    struct GateCase {
        const char* name;
        std::function<bool()> run;
        std::function<ModalScript::Step(QStringList)> type;
        QString oldEntry;
        QString wrongBox;
    };
    const GateCase gates[] = {
        {"AdminPWDConfirm", [] { return AdminPWDConfirm(gDBBasic); }, typeAdmin, u("SECRET"),
         u("암호가 정확하지 않습니다.\r\n다시 입력하세요.")},
        {"RunPasswordGate", [] { return RunPasswordGate(gDBBasic, 1); }, typeGate, u("Secret"),
         u("암호가 맞지 않습니다.")},
    };
    const struct {
        const char* name;
        QString there;
        bool oldPasses;
    } changes[] = {
        {"a new password", theirs, false},
        {"the same password hashed", theirSame, true},
    };
    for (const GateCase& g : gates) {
        for (const auto& c : changes) {
            SCOPED_TRACE(std::string(g.name) + " / " + c.name);
            ASSERT_TRUE(gDBBasic.exec(u("DELETE FROM Options")));
            ASSERT_TRUE(gDBBasic.exec(u("INSERT INTO Options (OPTName, OPTValue) VALUES (?, ?)"),
                                      {kAdminPasswordOption, u("Secret")}));
            ASSERT_TRUE(ReadOptions(gDBBasic));
            ScriptedPrompter prompter;
            ModalScript windows;
            const ModalScript::Step typing = g.type(c.oldPasses ? QStringList{g.oldEntry} : QStringList{g.oldEntry, u("New5")});
            windows.then([&](QDialog& d) {
                ASSERT_TRUE(other.exec(u("UPDATE Options SET OPTValue = ? WHERE OPTName = ?"),
                                       {c.there, kAdminPasswordOption}));
                typing(d);
            });
            EXPECT_TRUE(g.run());
            EXPECT_EQ(prompter.texts(), c.oldPasses ? QStringList{} : QStringList{g.wrongBox});
            EXPECT_EQ(text(gDBBasic, readAdmin, {kAdminPasswordOption}), c.there);
        }
    }
    other.close();
}

// ---- SalesViewPasswordDialog: the sales-view password ---------------------------------------------------------

TEST(SalesViewPassword, SetChangeAndRefuse) {
    ShellDbs dbs;
    ScriptedPrompter prompter;
    ModalScript windows;
    auto stored = [] { return SettingsStore::get(kAppSettings, kSectionRegistration, kSalesViewPasswordKey); };
    auto fill = [](QString oldText, QString newText, bool cancelAfter = false) {
        return [=](QDialog& d) {
            auto& w = static_cast<SalesViewPasswordDialog&>(d);
            w.passwordBox->setText(oldText);
            w.newPasswordBox->setText(newText);
            w.okButton->click();
            if (cancelAfter && w.isVisible()) w.cancelButton->click();
        };
    };
    {  // none stored: the old box is not looked at
        SalesViewPasswordDialog dlg;
        windows.then(fill(u("whatever"), u("Sale9")));
        runModal(dlg);
        EXPECT_TRUE(pwd::verifyHash(u("Sale9"), stored()));
        ASSERT_EQ(prompter.floats().size(), 1u);
        EXPECT_EQ(prompter.floats()[0].text, u("암호가 변경되었습니다."));
    }
    const QString before = stored();
    {  // wrong old password: message, window stays, value unchanged
        SalesViewPasswordDialog dlg;
        windows.then(fill(u("sale9"), u("New1"), true));
        runModal(dlg);
        EXPECT_EQ(prompter.texts().value(0), u("기존암호가 올바르지 않습니다.\r\n\r\n다시입력하여 주세요."));
        EXPECT_EQ(stored(), before);
    }
    {  // right old password, empty new one: no password any more
        SalesViewPasswordDialog dlg;
        windows.then(fill(u("Sale9"), QString()));
        runModal(dlg);
        EXPECT_EQ(stored(), QString());
    }
}

}  // namespace
}  // namespace pel::test
