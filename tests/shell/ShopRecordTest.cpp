#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/TextLimit.h"
#include "support/FakeServices.h"
#include "support/FileFixtures.h"
#include "common/AppState.h"
#include "db/Dao.h"
#include "db/DbHandles.h"
#include "db/InitDb.h"
#include "platform/ModalRunner.h"
#include "shell/ShopRecord.h"
#include "shell/ShopRecordDialog.h"
#include "shell/Options.h"
#include "shell/PasswordHash.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "support/LockProbe.h"
#include "support/ReadDenial.h"

using namespace pel;

namespace {

// A current main database with both passwords set and a shop record.
struct Shop {
    test::TempEnv env;
    QString dir = env.file("Dbs");
    Shop(bool withUser = true, bool withEnvRow = true) {
        QString err;
        EXPECT_TRUE(initdb::CreateCurrentDatabases(dir, &err)) << err.toStdString();
        EXPECT_TRUE(OpenDB(gDBBasic, QDir(dir).filePath("dbBasic.db")));
        EXPECT_TRUE(StoreAdminPassword(gDBBasic, *pwd::adminStoredForm("admin1")));
        gDBBasic.exec("DELETE FROM User");
        if (withUser)
            gDBBasic.exec("INSERT INTO User (Company, phone, Serial, Delegate, Status, Item) VALUES "
                          "('옛가게', '02-123-4567', '123-45-67890', '김사장', '음식점', '한식')");
        gDBBasic.exec("DELETE FROM Environment");
        if (withEnvRow) gDBBasic.exec("INSERT INTO Environment (PassWord) VALUES (?)", {*pwd::hash("login1")});
    }
    ~Shop() { gDBBasic.close(); }
    QString adminStored() { return sql::toText(*gDBBasic.scalar("SELECT OPTValue FROM Options WHERE OPTName = ?", {kAdminPasswordOption})); }
    std::optional<QString> loginStored() {
        const auto v = gDBBasic.scalar("SELECT PassWord FROM Environment");
        if (!v) return std::nullopt;
        return sql::toText(*v);
    }
    QStringList user() {
        sql::Snapshot s;
        s.load(gDBBasic, "SELECT Company, phone, Serial, Delegate, Status, Item FROM User");
        QStringList out;
        for (const auto& r : s.rows())
            for (const auto& v : r) out << sql::toText(v);
        return out;
    }
};

bool adminIs(const QString& stored, const QString& typed) {
    return pwd::checkAdmin(stored, typed, pwd::CaseMode::Exact).pass;
}
bool loginIs(const QString& stored, const QString& typed) { return pwd::checkSingle(stored, typed).pass; }

const QString kKeep = QStringLiteral("<keep>");

struct SaveCase {
    const char* name;
    QString admin1, admin2, login1, login2;
    const char* message;  // nullptr = saved
    QString adminAfter;   // kKeep = old one; "" = none
    QString loginAfter;
};

}  // namespace

TEST(ShopRecordDialog, OpensWithPlaceholdersAndHiddenLatinPasswordBoxes) {
    Shop shop;
    ShopRecordDialog f(gDBBasic);
    f.InitForm();
    EXPECT_EQ(f.storeNameBox->text(), "옛가게");
    EXPECT_EQ(f.registrationNoBox->text(), "123-45-67890");
    for (QLineEdit* e : {f.loginPasswordBox, f.loginRepeatBox, f.adminPasswordBox, f.adminRepeatBox}) {
        EXPECT_EQ(e->text(), ShopRecordDialog::placeholder());
        EXPECT_EQ(e->echoMode(), QLineEdit::Password);
        EXPECT_FALSE(e->testAttribute(Qt::WA_InputMethodEnabled));
        EXPECT_TRUE(e->inputMethodHints() & Qt::ImhHiddenText);
    }
    EXPECT_EQ(CharLimit(f.registrationNoBox), 12);
    // Fixed both ways: a resizable window shows a resize handle along its bottom edge.
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    EXPECT_GE(f.width(), f.sizeHint().width());
}

TEST(ShopRecordDialog, SaveMatrixOverBothPasswordPairs) {
    const QString ph = ShopRecordDialog::placeholder();
    const std::vector<SaveCase> cases = {
        {"both untouched", ph, ph, ph, ph, nullptr, kKeep, kKeep},
        {"admin differs", "new1", "new2", "l", "l", "관리자 암호와 재확인이 일치 하지 않습니다.\r\n다시 입력하여 주십시요.", kKeep, kKeep},
        {"admin half typed", "new1", ph, ph, ph, "관리자 암호와 재확인이 일치 하지 않습니다.\r\n다시 입력하여 주십시요.", kKeep, kKeep},
        {"admin right, login differs", "Boss 1", "Boss 1", "a", "b",
         "로그인 암호와 재확인이 일치 하지 않습니다.\r\n다시 입력하여 주십시요.", kKeep, kKeep},
        {"both new", "Boss 1", "Boss 1", " pw ", " pw ", nullptr, "Boss 1", " pw "},
        {"both cleared", "", "", "", "", nullptr, "", ""},
        {"admin new, login untouched", "Boss", "Boss", ph, ph, nullptr, "Boss", kKeep},
        {"admin untouched, login cleared", ph, ph, "", "", nullptr, kKeep, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Shop shop;
        const QString oldAdmin = shop.adminStored();
        const QString oldLogin = *shop.loginStored();
        test::ScriptedPrompter p;
        ShopRecordDialog f(gDBBasic);
        f.InitForm();
        f.storeNameBox->setText("  새 가게 ");
        f.adminPasswordBox->setText(c.admin1);
        f.adminRepeatBox->setText(c.admin2);
        f.loginPasswordBox->setText(c.login1);
        f.loginRepeatBox->setText(c.login2);
        f.saveButton->click();

        if (c.message) {
            ASSERT_EQ(p.count(), 1u);
            EXPECT_EQ(p.last().text, c.message);
            EXPECT_TRUE(p.floats().empty());
            EXPECT_NE(f.result(), QDialog::Accepted);
            // Nothing at all was written.
            EXPECT_EQ(shop.adminStored(), oldAdmin);
            EXPECT_EQ(*shop.loginStored(), oldLogin);
            EXPECT_EQ(shop.user().value(0), "옛가게");
            continue;
        }
        EXPECT_EQ(p.count(), 0u);
        ASSERT_EQ(p.floats().size(), 1u);
        EXPECT_EQ(p.floats()[0].text, "자료를 저장하였습니다.");
        EXPECT_EQ(f.result(), QDialog::Accepted);
        EXPECT_EQ(shop.user().value(0), "새 가게");
        const QString admin = shop.adminStored();
        if (c.adminAfter == kKeep) EXPECT_EQ(admin, oldAdmin);
        else if (c.adminAfter.isEmpty()) EXPECT_EQ(admin, "");
        else {
            EXPECT_TRUE(adminIs(admin, c.adminAfter));
            EXPECT_FALSE(admin.contains(c.adminAfter));  // never in the clear
        }
        const QString login = *shop.loginStored();
        if (c.loginAfter == kKeep) EXPECT_EQ(login, oldLogin);
        else if (c.loginAfter.isEmpty()) EXPECT_EQ(login, "");
        else {
            EXPECT_TRUE(loginIs(login, c.loginAfter));
            EXPECT_FALSE(loginIs(login, c.loginAfter.trimmed()));  // blanks are part of it
        }
    }
}

TEST(ShopRecordDialog, ShopRecordRows) {
    {
        SCOPED_TRACE("empty User: inserted, then updated; apostrophe kept");
        Shop shop(false);
        test::ScriptedPrompter p;
        ShopRecordDialog f(gDBBasic);
        f.InitForm();
        EXPECT_EQ(f.storeNameBox->text(), "");
        f.storeNameBox->setText("Kim's 밥집");
        f.phoneBox->setText(" 02-000-1111 ");
        EXPECT_TRUE(f.Save());
        EXPECT_EQ(shop.user(), QStringList({"Kim's 밥집", "02-000-1111", "", "", "", ""}));
        f.businessItemBox->setText("분식");
        EXPECT_TRUE(f.Save());
        EXPECT_EQ(shop.user(), QStringList({"Kim's 밥집", "02-000-1111", "", "", "", "분식"}));
    }
    {
        SCOPED_TRACE("store name cleared: record unchanged, still confirmed");
        Shop shop;
        test::ScriptedPrompter p;
        ShopRecordDialog f(gDBBasic);
        f.InitForm();
        f.storeNameBox->clear();
        f.representativeBox->setText("다른사람");
        EXPECT_TRUE(f.Save());
        EXPECT_EQ(shop.user().value(0), "옛가게");
        EXPECT_EQ(shop.user().value(3), "김사장");
        EXPECT_EQ(p.floats().size(), 1u);
    }
    {
        SCOPED_TRACE("no Environment row: the login password gets one");
        Shop shop(true, false);
        test::ScriptedPrompter p;
        ShopRecordDialog f(gDBBasic);
        f.InitForm();
        EXPECT_EQ(f.loginPasswordBox->text(), "");
        f.loginPasswordBox->setText("abc");
        f.loginRepeatBox->setText("abc");
        EXPECT_TRUE(f.Save());
        EXPECT_TRUE(loginIs(*shop.loginStored(), "abc"));
        EXPECT_EQ(sql::toInt64(*gDBBasic.scalar("SELECT count(*) FROM Environment")), 1);
    }
}

// A store name pasted with printer commands in it (a reset, a drawer pulse, a line break) is
// stored as text: the commands' control characters dropped, the line break one blank.
TEST(ShopRecordDialog, APastedStoreNameIsStoredWithoutControlCharacters) {
    Shop shop;
    test::ScriptedPrompter p;
    ShopRecordDialog f(gDBBasic);
    f.InitForm();
    f.show();
    f.storeNameBox->setFocus();
    f.storeNameBox->selectAll();
    QGuiApplication::clipboard()->setText(QString::fromUtf8("맛집\x1b@\x1bp0ZZ\n2층"));
    QTest::keyClick(f.storeNameBox, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.storeNameBox->text(), "맛집@p0ZZ 2층");
    EXPECT_TRUE(f.Save());
    EXPECT_EQ(shop.user().value(0), "맛집@p0ZZ 2층");
}

// Shop fields stored with control characters (before boxes cleaned what goes in) show as stored,
// and a save without an edit leaves them as they are: the dialog opened and closed is no edit.
TEST(ShopRecordDialog, StoredFieldsWithControlCharactersAreNoEditUntilTyped) {
    Shop shop;
    ASSERT_TRUE(gDBBasic.exec("UPDATE User SET Company = ?, Delegate = ?",
                              {QString::fromUtf8("옛\n가게"), QString::fromUtf8("김\x1b사장")}));
    const QStringList stored = shop.user();
    test::ScriptedPrompter p;
    ShopRecordDialog f(gDBBasic);
    f.InitForm();
    f.show();
    EXPECT_EQ(f.storeNameBox->text(), stored.value(0));
    EXPECT_TRUE(f.Save());
    EXPECT_EQ(shop.user(), stored);

    // A key typed and taken back (the first key cleans the name as typing does) is no edit either.
    for (QLineEdit* box : {f.storeNameBox, f.representativeBox}) {
        box->setFocus();
        box->end(false);
        QTest::keyClicks(box, "2");
        QTest::keyClick(box, Qt::Key_Backspace);
    }
    EXPECT_EQ(f.storeNameBox->text(), QString::fromUtf8("옛 가게"));
    EXPECT_TRUE(f.Save());
    EXPECT_EQ(shop.user(), stored);

    // Typed into: the whole name is then taken as typing takes it.
    f.storeNameBox->setFocus();
    f.storeNameBox->end(false);
    QTest::keyClicks(f.storeNameBox, "2");
    EXPECT_TRUE(f.Save());
    EXPECT_EQ(shop.user().value(0), QString::fromUtf8("옛 가게2"));
    EXPECT_EQ(shop.user().value(3), stored.value(3));
}

TEST(ShopRecordDialog, AFailingStatementSavesNothingAndKeepsTheWindowOpen) {
    Shop shop;
    const QString oldAdmin = shop.adminStored();
    ASSERT_TRUE(gDBBasic.exec("ALTER TABLE User RENAME TO UserGone"));
    test::ScriptedPrompter p;
    ShopRecordDialog f(gDBBasic);
    f.InitForm();  // the shop-record read fails: its box; the pairs still open on "unchanged"
    EXPECT_EQ(p.count(), 1u);
    EXPECT_EQ(f.loginPasswordBox->text(), ShopRecordDialog::placeholder());
    EXPECT_EQ(f.adminPasswordBox->text(), ShopRecordDialog::placeholder());
    p.clear();
    f.storeNameBox->setText("가게");
    for (QLineEdit* e : {f.adminPasswordBox, f.adminRepeatBox, f.loginPasswordBox, f.loginRepeatBox}) e->setText("new");
    f.saveButton->click();
    ASSERT_EQ(p.count(), 1u);
    EXPECT_TRUE(p.last().text.endsWith(") in procedure btnSave_Click of Form FrmTrader")) << p.last().text.toStdString();
    EXPECT_TRUE(p.floats().empty());
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_EQ(shop.adminStored(), oldAdmin);
    EXPECT_TRUE(loginIs(*shop.loginStored(), "login1"));
}

TEST(ShopRecordDialog, TypingIntoAnUnchangedBoxStartsANewPassword) {
    {
        Shop shop;
        test::ScriptedPrompter p;
        ShopRecordDialog f(gDBBasic);
        f.InitForm();
        // The cursor put at the end of the placeholder, then typed: only the typed text counts.
        for (QLineEdit* e : {f.adminPasswordBox, f.adminRepeatBox}) {
            e->setFocus();
            e->end(false);
            QTest::keyClicks(e, "Boss9");
            EXPECT_EQ(e->text(), "Boss9");
        }
        // Backspace on the placeholder leaves an empty box, not a shorter placeholder.
        f.loginPasswordBox->end(false);
        QTest::keyClick(f.loginPasswordBox, Qt::Key_Backspace);
        EXPECT_EQ(f.loginPasswordBox->text(), "");
        QTest::keyClicks(f.loginPasswordBox, "pw");
        f.loginRepeatBox->selectAll();
        QTest::keyClicks(f.loginRepeatBox, "pw");
        EXPECT_TRUE(f.Save());
        EXPECT_TRUE(adminIs(shop.adminStored(), "Boss9"));
        EXPECT_TRUE(loginIs(*shop.loginStored(), "pw"));
    }
    // A pair that still holds the placeholder character is refused, never stored.
    Shop shop;
    const QString oldAdmin = shop.adminStored();
    test::ScriptedPrompter p;
    ShopRecordDialog g(gDBBasic);
    g.InitForm();
    g.adminPasswordBox->setText(ShopRecordDialog::placeholder() + "x");
    g.adminRepeatBox->setText(ShopRecordDialog::placeholder() + "x");
    EXPECT_FALSE(g.Save());
    EXPECT_EQ(shop.adminStored(), oldAdmin);
    EXPECT_EQ(p.last().text, "관리자 암호와 재확인이 일치 하지 않습니다.\r\n다시 입력하여 주십시요.");
}

// Two stations on one folder. Both passwords shown empty: the other station sets them while this
// screen is open, and a save of the shop record leaves them as set there. The shop record changed
// there meanwhile: the save is refused with the back office's sentence, nothing is written, and the
// screen shows the record as stored; saved again, it goes.
TEST(ShopRecordDialog, ASaveWritesOnlyWhatTheScreenShowed) {
    Shop shop;
    ASSERT_TRUE(gDBBasic.exec("UPDATE Environment SET PassWord = ''"));
    ASSERT_TRUE(gDBBasic.exec("DELETE FROM Options WHERE OPTName = ?", {kAdminPasswordOption}));
    sql::Database other;
    ASSERT_TRUE(OpenDB(other, QDir(shop.dir).filePath("dbBasic.db")));
    test::ScriptedPrompter p;
    {
        ShopRecordDialog f(gDBBasic);
        f.InitForm();
        ASSERT_EQ(f.adminPasswordBox->text(), "");
        ASSERT_EQ(f.loginPasswordBox->text(), "");
        ASSERT_TRUE(SetOption(other, kAdminPasswordOption, *pwd::adminStoredForm("boss2")).ok());
        ASSERT_TRUE(StoreLoginPassword(other, *pwd::hash("login2")).ok());
        f.representativeBox->setText("이사장");
        EXPECT_TRUE(f.Save());
        EXPECT_EQ(shop.user().value(3), "이사장");
        EXPECT_TRUE(adminIs(shop.adminStored(), "boss2"));
        EXPECT_TRUE(loginIs(*shop.loginStored(), "login2"));
    }
    p.clear();
    ShopRecordDialog f(gDBBasic);
    f.InitForm();
    ASSERT_TRUE(other.exec("UPDATE User SET phone = '02-999-0000'"));
    f.representativeBox->setText("박사장");
    EXPECT_FALSE(f.Save());
    ASSERT_EQ(p.count(), 1u);
    EXPECT_EQ(p.last().text, "다른 곳에서 자료가 변경되었습니다. 자료를 다시 확인하세요.");
    EXPECT_EQ(shop.user(), QStringList({"옛가게", "02-999-0000", "123-45-67890", "이사장", "음식점", "한식"}));
    EXPECT_EQ(f.phoneBox->text(), "02-999-0000");
    EXPECT_EQ(f.representativeBox->text(), "이사장");

    f.representativeBox->setText("박사장");
    EXPECT_TRUE(f.Save());
    EXPECT_EQ(shop.user(), QStringList({"옛가게", "02-999-0000", "123-45-67890", "박사장", "음식점", "한식"}));
    other.close();
}

// Two stations on one folder, and a password of this window's set, changed or cleared at the
// other. Before this window opened (after this program started): the pair shows what is stored now,
// and a password typed replaces it knowingly. While it is open: a password typed here is refused
// with the back office's sentence, nothing is written, and the pair shows what is stored now;
// typed again, it goes.
TEST(ShopRecordDialog, ANewPasswordReplacesOnlyThePasswordTheWindowShowed) {
    enum class When { BeforeOpen, WhileOpen };
    const struct {
        const char* what;
        bool admin;
        const char* before;     // the password when the program started ("": none)
        const char* elsewhere;  // what the other station stores ("": none)
        When when;
    } cases[] = {
        {"administrator password set elsewhere before the window opened", true, "", "7777", When::BeforeOpen},
        {"administrator password changed elsewhere before the window opened", true, "1234", "4321", When::BeforeOpen},
        {"administrator password cleared elsewhere before the window opened", true, "1234", "", When::BeforeOpen},
        {"administrator password set elsewhere while open", true, "", "7777", When::WhileOpen},
        {"administrator password changed elsewhere while open", true, "1234", "4321", When::WhileOpen},
        {"administrator password cleared elsewhere while open", true, "1234", "", When::WhileOpen},
        {"login password set elsewhere while open", false, "", "7777", When::WhileOpen},
        {"login password changed elsewhere while open", false, "1234", "4321", When::WhileOpen},
        {"login password cleared elsewhere while open", false, "1234", "", When::WhileOpen},
    };
    const QString ph = ShopRecordDialog::placeholder();
    const QString sentence = "다른 곳에서 자료가 변경되었습니다. 자료를 다시 확인하세요.";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Shop shop;
        sql::Database other;
        ASSERT_TRUE(OpenDB(other, QDir(shop.dir).filePath("dbBasic.db")));
        auto storedForm = [&c](const char* plain) {
            if (!*plain) return QString();
            return c.admin ? *pwd::adminStoredForm(plain) : *pwd::hash(plain);
        };
        auto store = [&c](sql::Database& db, const QString& stored) {
            if (c.admin) {
                ASSERT_TRUE(StoreAdminPassword(db, stored).ok());
            } else {
                ASSERT_TRUE(db.exec("UPDATE Environment SET PassWord = ?", {stored}));
            }
        };
        auto storedNow = [&] { return c.admin ? shop.adminStored() : *shop.loginStored(); };
        const QString theirs = storedForm(c.elsewhere);
        const QString shownNow = theirs.isEmpty() ? QString() : ph;
        store(gDBBasic, storedForm(c.before));
        ASSERT_TRUE(ReadOptions(gDBBasic));  // this program's start
        if (c.when == When::BeforeOpen) store(other, theirs);

        test::ScriptedPrompter p;
        ShopRecordDialog f(gDBBasic);
        f.InitForm();
        QLineEdit* box = c.admin ? f.adminPasswordBox : f.loginPasswordBox;
        QLineEdit* repeat = c.admin ? f.adminRepeatBox : f.loginRepeatBox;
        auto typeNew = [&] {
            box->setText("9999");
            repeat->setText("9999");
        };
        if (c.when == When::WhileOpen) {
            EXPECT_EQ(box->text(), *c.before ? ph : QString());
            store(other, theirs);
            typeNew();
            EXPECT_FALSE(f.Save());
            ASSERT_EQ(p.count(), 1u);
            EXPECT_EQ(p.last().text, sentence);
            EXPECT_TRUE(p.floats().empty());
            EXPECT_EQ(storedNow(), theirs) << "nothing was written over it";
            p.clear();
        }
        EXPECT_EQ(box->text(), shownNow) << "the pair shows what is stored now";
        EXPECT_EQ(repeat->text(), shownNow);
        typeNew();
        EXPECT_TRUE(f.Save());
        EXPECT_EQ(p.count(), 0u);
        EXPECT_TRUE(c.admin ? adminIs(storedNow(), "9999") : loginIs(storedNow(), "9999"));
        other.close();
    }
}

// A password that could not be read when the window loaded: the failure's box, the pair on
// "unchanged" (never empty, which would claim no password is set), and a password typed there is
// refused as one the window never showed; once shown, it can be replaced.
TEST(ShopRecordDialog, APasswordUnreadAtLoadIsNeverReplacedUnseen) {
    for (const char* table : {"Options", "Environment"}) {
        SCOPED_TRACE(table);
        const bool admin = QString(table) == "Options";
        Shop shop;
        const QString before = admin ? shop.adminStored() : *shop.loginStored();
        test::ScriptedPrompter p;
        ShopRecordDialog f(gDBBasic);
        {
            test::ReadDenial deny(gDBBasic, {table});
            f.InitForm();
            EXPECT_GT(deny.refused(), 0);
        }
        ASSERT_EQ(p.count(), 1u);
        QLineEdit* box = admin ? f.adminPasswordBox : f.loginPasswordBox;
        QLineEdit* repeat = admin ? f.adminRepeatBox : f.loginRepeatBox;
        EXPECT_EQ(box->text(), ShopRecordDialog::placeholder());
        p.clear();
        box->setText("9999");
        repeat->setText("9999");
        EXPECT_FALSE(f.Save());
        EXPECT_EQ(p.last().text, "다른 곳에서 자료가 변경되었습니다. 자료를 다시 확인하세요.");
        EXPECT_EQ(admin ? shop.adminStored() : *shop.loginStored(), before);
        box->setText("9999");
        repeat->setText("9999");
        EXPECT_TRUE(f.Save());
        const QString after = admin ? shop.adminStored() : *shop.loginStored();
        EXPECT_TRUE(admin ? adminIs(after, "9999") : loginIs(after, "9999"));
    }
}

TEST(ShopRecordDialog, RightsButtonOpensTheRightsScreenWithoutAnotherPassword) {
    Shop shop;  // an administrator password is set
    test::ScriptedPrompter p;
    ShopRecordDialog f(gDBBasic);
    f.InitForm();
    QStringList opened;
    setModalHandler([&](QDialog& d) {
        opened << QString::fromLatin1(d.metaObject()->className());
        d.reject();
    });
    f.rightsButton->click();
    setModalHandler({});
    EXPECT_EQ(opened, QStringList{"pel::RightsDialog"});
    EXPECT_EQ(p.count(), 0u);
}

// A statement of the save fails after the passwords were written (the shop record is refused): the
// error box comes after the rollback, so it holds no write lock meanwhile.
TEST(ShopRecordSave, TheErrorBoxOfAFailedSaveHoldsNoWriteLock) {
    test::TempEnv e;
    const QString dir = e.file("Dbs");
    QString err;
    ASSERT_TRUE(initdb::CreateCurrentDatabases(dir, &err)) << err.toStdString();
    const QString file = QDir(dir).filePath("dbBasic.db");
    ASSERT_TRUE(OpenDB(gDBBasic, file));
    ASSERT_TRUE(gDBBasic.exec("CREATE TRIGGER refuse BEFORE INSERT ON User BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    {
        ShopRecordDialog f(gDBBasic);
        f.InitForm();
        f.storeNameBox->setText("새가게");
        for (QLineEdit* box : {f.adminPasswordBox, f.adminRepeatBox, f.loginPasswordBox, f.loginRepeatBox}) box->setText("new");
        test::LockProbe probe(file);
        EXPECT_FALSE(f.Save());
        ASSERT_EQ(probe.locked.size(), 1);
        EXPECT_FALSE(probe.locked[0]);
    }
    EXPECT_EQ(sql::toInt64(*gDBBasic.scalar("SELECT count(*) FROM User")), 0) << "nothing of the save stays";
    gDBBasic.close();
}

// Every way the save can fail inside its transaction (the administrator password's write refused,
// the shop record unreadable, the shop record refused): one box, shown after the rollback, and
// nothing of the save stays.
TEST(ShopRecordSave, EveryFailureIsShownAfterTheRollback) {
    const struct {
        const char* what;
        const char* trigger;  // refuses a write; nullptr: none
        const char* unreadable;  // a table the save cannot read; nullptr: none
        const char* boxStart;
    } cases[] = {
        {"option write refused", "CREATE TRIGGER refuse BEFORE INSERT ON Options BEGIN SELECT RAISE(ABORT, 'refused'); END",
         nullptr, "프로그램 수행도중 오류가 발생했습니다."},
        {"shop record unreadable", nullptr, "User", "Error "},
        {"shop record refused", "CREATE TRIGGER refuse BEFORE INSERT ON User BEGIN SELECT RAISE(ABORT, 'refused'); END",
         nullptr, "Error "},
    };
    for (const auto& c : cases) {
        test::TempEnv e;
        const QString dir = e.file("Dbs");
        QString err;
        ASSERT_TRUE(initdb::CreateCurrentDatabases(dir, &err)) << err.toStdString();
        const QString file = QDir(dir).filePath("dbBasic.db");
        ASSERT_TRUE(OpenDB(gDBBasic, file));
        if (c.trigger) {
            ASSERT_TRUE(gDBBasic.exec(QString::fromUtf8(c.trigger)));
        }
        {
            ShopRecordDialog f(gDBBasic);
            f.InitForm();
            f.storeNameBox->setText("새가게");
            for (QLineEdit* box : {f.adminPasswordBox, f.adminRepeatBox, f.loginPasswordBox, f.loginRepeatBox})
                box->setText("new");
            std::optional<test::ReadDenial> deny;
            if (c.unreadable) deny.emplace(gDBBasic, QStringList{QString::fromLatin1(c.unreadable)});
            test::LockProbe probe(file);
            EXPECT_FALSE(f.Save()) << c.what;
            if (deny) {
                EXPECT_GT(deny->refused(), 0) << c.what;
            }
            ASSERT_EQ(probe.locked.size(), 1) << c.what;
            EXPECT_FALSE(probe.locked[0]) << c.what;
            EXPECT_TRUE(probe.boxes[0].startsWith(QString::fromUtf8(c.boxStart).left(20))) << c.what;
        }
        EXPECT_EQ(sql::toInt64(*gDBBasic.scalar("SELECT count(*) FROM User")), 0) << c.what;
        EXPECT_EQ(sql::toInt64(*gDBBasic.scalar("SELECT count(*) FROM Options")), 0) << c.what;
        gDBBasic.close();
    }
}
