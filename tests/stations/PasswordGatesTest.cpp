// Every password gate, asked on this station while the other station (its own connection on the
// same files) sets or changes the password after this one started, or holds the file past the busy
// timeout. Each gate is driven through the real caller and its real window: the entry that is no
// longer the password is refused, the one stored now passes, and a password that cannot be read
// is a refusal with the busy box, never a pass.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "db/BusyTimeout.h"
#include "db/DbHandles.h"
#include "platform/ModalRunner.h"
#include "settlement/DayClose.h"
#include "settlement/SettlementSummaryWindow.h"
#include "shell/LoginDialog.h"
#include "shell/MainWindow.h"
#include "shell/Options.h"
#include "shell/PasswordGate.h"
#include "shell/PasswordHash.h"
#include "shell/ScreenRegistry.h"
#include "shell/ShopRecordDialog.h"
#include "support/CurrentDbs.h"
#include "support/FixedClock.h"
#include "support/QtPrinters.h"
#include "support/ScriptedPrompter.h"
#include "tables/TableMap.h"

namespace pel::test {
namespace {

QString pgU(const char* s) { return QString::fromUtf8(s); }

const QString kPgBusy = pgU("다른 컴퓨터나 프로그램이 데이터베이스를 사용 중입니다.");
const QString kPgEndQuestion = pgU("프로그램을 종료하시겠습니까?");

// One run: fresh databases on the program's handles (this station), the other station's
// connection to the main database, a short busy timeout so that a held lock fails soon.
struct PgRun {
    TempEnv env;
    QString folder = env.file(QStringLiteral("Dbs"));
    sql::Database other;
    ScriptedPrompter prompts;
    FixedClock clock{QDate(2026, 3, 14), QTime(23, 0)};
    QStringList behind;                // titles of the windows that came after the gate
    std::function<void()> beforeAsk;   // run by the caller's drive just before it asks
    bool locked = false;

    PgRun() {
        sql::SetBusyTimeoutMs(100);
        CopyNewInstallation(folder, {initdb::kBasicFile, initdb::kCreditFile});
        OpenDbsIn(env, folder, kWithCredit);
        EXPECT_TRUE(OpenDB(other, appState().gDBBasicFile));
    }
    ~PgRun() {
        if (locked) other.exec(QStringLiteral("ROLLBACK"));
        other.close();
        CloseCurrentDbs(kWithCredit);
        sql::SetBusyTimeoutMs(sql::kBusyTimeoutMs);
        clearScreens();
        appState().gPassOK = false;
    }
    void exec(const char* q, const sql::Params& p = {}) {
        ASSERT_TRUE(gDBBasic.exec(QString::fromUtf8(q), p)) << q;
    }
};

enum class PgPassword { Admin, Login };

struct PgGate {
    const char* name;
    PgPassword password;
    bool asksOnlyWhenSet;  // AdminPWDConfirm: no window when no password is stored
    QString wrongBox;      // the gate's box for a wrong entry
    // Sets up the caller, calls run.beforeAsk(), asks through it; true when what the gate guards came.
    std::function<bool(PgRun&)> drive;
};

// Opens a screen through the main window's command: true when the screen's opener ran.
bool pgMainCommand(PgRun& run, const char* command, const char* form) {
    bool opened = false;
    registerScreen(pgU(form), [&opened] { opened = true; });
    MainWindow w;
    w.refreshCommands();
    QAction* a = w.action(pgU(command));
    EXPECT_TRUE(a && a->isEnabled()) << command;
    if (!a) return false;
    run.beforeAsk();
    a->trigger();
    return opened;
}

// Presses 결산수정 or 결산취소 on the summary of the latest closing: true when its question came.
bool pgSettlementButton(PgRun& run, bool cancel) {
    run.exec("INSERT INTO Magam (DealDate, StartKum) VALUES ('2026-03-13-23-00-00', 100000)");
    run.exec("INSERT INTO Magam (DealDate, StartKum) VALUES ('2026-03-14-22-00-00', 100000)");
    SettlementSummaryWindow w(gDBBasic, gDBCredit);
    w.InitForm();
    QPushButton* button = cancel ? w.CanCle : w.Modify;
    EXPECT_TRUE(button->isEnabled());
    run.prompts.answer(MsgAnswer::Cancel);
    run.beforeAsk();
    button->click();
    return run.prompts.texts().contains(cancel ? pgU("해당 날짜의 결산정보를 취소하시겠습니까?")
                                               : pgU("해당 날짜의 결산정보를 수정하시겠습니까?"));
}

const QString kPgAdminWrong = pgU("암호가 정확하지 않습니다.\r\n다시 입력하세요.");
const QString kPgGateWrong = pgU("암호가 맞지 않습니다.");

const PgGate kPgGates[] = {
    {"사용자 등록", PgPassword::Admin, true, kPgAdminWrong,
     [](PgRun& r) { return pgMainCommand(r, "mnuUser", ShopRecordDialog::kFormName); }},
    {"상품등록 관리 (사용 권한)", PgPassword::Admin, true, kPgAdminWrong,
     [](PgRun& r) { return pgMainCommand(r, "mnuProduct", "FrmProduct"); }},
    {"현재매상", PgPassword::Admin, false, kPgGateWrong,
     [](PgRun& r) {
         bool opened = false;
         registerScreen(pgU("FrmMaeChul"), [&opened] { opened = true; });
         TableMapWindow w(gDBBasic);
         EXPECT_TRUE(w.btnSale->isEnabled());
         r.beforeAsk();
         w.btnSale->click();
         return opened;
     }},
    {"결산작업", PgPassword::Admin, false, kPgGateWrong,
     [](PgRun& r) {
         r.beforeAsk();
         RunDayClose(gDBBasic);
         return r.behind.contains(pgU("마감일시"));
     }},
    {"결산수정", PgPassword::Admin, false, kPgGateWrong, [](PgRun& r) { return pgSettlementButton(r, false); }},
    {"결산취소", PgPassword::Admin, false, kPgGateWrong, [](PgRun& r) { return pgSettlementButton(r, true); }},
    {"로그인", PgPassword::Login, false, pgU("암호를 잘못 입력하였습니다.\r\n암호를 확인하여 주십시요."),
     [](PgRun& r) {
         r.beforeAsk();
         return RunLogin(gDBBasic);
     }},
};

enum class PgMoment { WhenAsked, WhileOpen };

struct PgScenario {
    const char* name;
    const char* atStart;    // the password when this station started ("": none)
    const char* elsewhere;  // what the other station stores; nullptr: it holds the file locked
    PgMoment moment;        // before the gate asks, or while its window is open
    QStringList refused;    // entries refused in turn
    const char* passes;     // the entry that then passes; nullptr: none
};

const PgScenario kPgScenarios[] = {
    {"set elsewhere after the start, before the gate asks", "", "7777", PgMoment::WhenAsked, {QString()}, "7777"},
    {"set elsewhere after the start, while the gate is open", "", "7777", PgMoment::WhileOpen, {QString()}, "7777"},
    {"changed elsewhere, before the gate asks", "1234", "4321", PgMoment::WhenAsked, {pgU("1234")}, "4321"},
    {"changed elsewhere, while the gate is open", "1234", "4321", PgMoment::WhileOpen, {pgU("1234")}, "4321"},
    {"locked elsewhere when the gate asks", "7777", nullptr, PgMoment::WhenAsked, {pgU("7777"), QString()}, nullptr},
    {"locked elsewhere while the gate is open", "7777", nullptr, PgMoment::WhileOpen, {pgU("7777"), QString()},
     nullptr},
};

// Hashed once per password: the hashing is slow by design.
QString pgStoredForm(PgPassword which, const char* plain) {
    if (!*plain) return QString();
    static std::map<std::pair<PgPassword, QString>, QString> made;
    QString& form = made[{which, pgU(plain)}];
    if (form.isEmpty()) form = which == PgPassword::Admin ? *pwd::adminStoredForm(pgU(plain)) : *pwd::hash(pgU(plain));
    return form;
}

void pgStore(sql::Database& db, PgPassword which, const QString& stored) {
    if (which == PgPassword::Admin) {
        ASSERT_TRUE(StoreAdminPassword(db, stored).ok());
    } else {
        ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Environment SET PassWord = ?"), {stored}));
    }
}

bool pgIsGate(QDialog& d) {
    return qobject_cast<AdminPasswordDialog*>(&d) || qobject_cast<PasswordGateDialog*>(&d) ||
           qobject_cast<LoginDialog*>(&d);
}

// Types entry into the gate's password box as a person does and confirms it.
void pgEnter(QDialog& d, const QString& entry) {
    auto* box = d.findChild<QLineEdit*>(QStringLiteral("passwordBox"));
    ASSERT_TRUE(box);
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, entry);
    if (auto* a = qobject_cast<AdminPasswordDialog*>(&d)) a->okButton->click();
    else if (auto* g = qobject_cast<PasswordGateDialog*>(&d)) g->okButton->click();
    else QTest::keyClick(box, Qt::Key_Return);
}

// Leaves a gate still open: 취소, or for the login Esc and "yes, end the program".
void pgLeave(ScriptedPrompter& prompts, QDialog& d) {
    if (auto* a = qobject_cast<AdminPasswordDialog*>(&d)) a->cancelButton->click();
    else if (auto* g = qobject_cast<PasswordGateDialog*>(&d)) g->cancelButton->click();
    else {
        prompts.answer(MsgAnswer::Yes);
        QTest::keyClick(&d, Qt::Key_Escape);
    }
}

TEST(PasswordGates, EachGateChecksThePasswordStoredWhenItAsks) {
    for (const PgGate& gate : kPgGates) {
        for (const PgScenario& sc : kPgScenarios) {
            SCOPED_TRACE(std::string(gate.name) + " / " + sc.name);
            PgRun run;
            pgStore(gDBBasic, gate.password, pgStoredForm(gate.password, sc.atStart));
            ASSERT_TRUE(ReadOptions(gDBBasic));  // this station's start
            auto act = [&] {
                if (sc.elsewhere) {
                    pgStore(run.other, gate.password, pgStoredForm(gate.password, sc.elsewhere));
                } else {
                    ASSERT_TRUE(run.other.exec(QStringLiteral("BEGIN EXCLUSIVE")));
                    run.locked = true;
                }
            };
            // A gate that shows no window while no password is stored can only meet the change before it asks.
            const bool actFirst = sc.moment == PgMoment::WhenAsked || (gate.asksOnlyWhenSet && !*sc.atStart);
            bool acted = false;
            run.beforeAsk = [&] {
                run.prompts.clear();
                if (actFirst) {
                    act();
                    acted = true;
                }
            };
            int gateWindows = 0;
            QList<bool> stayedOpen;
            const ModalHandler previous = setModalHandler([&](QDialog& d) {
                if (!pgIsGate(d)) {
                    run.behind << d.windowTitle();
                    d.reject();
                    return;
                }
                ++gateWindows;
                if (!acted) {
                    act();
                    acted = true;
                }
                for (const QString& entry : sc.refused) {
                    pgEnter(d, entry);
                    stayedOpen << d.isVisible();
                    if (!d.isVisible()) return;
                }
                if (sc.passes) pgEnter(d, pgU(sc.passes));
                if (d.isVisible()) pgLeave(run.prompts, d);
            });
            const bool passed = gate.drive(run);
            setModalHandler(previous);
            EXPECT_EQ(takeModalLeftOpen(), 0);
            EXPECT_TRUE(acted);

            const QStringList boxes = run.prompts.texts();
            if (sc.passes) {
                EXPECT_TRUE(passed) << "the password stored now passes";
                EXPECT_EQ(gateWindows, 1);
                EXPECT_EQ(stayedOpen, QList<bool>(sc.refused.size(), true)) << "the entry no longer stored is refused";
                EXPECT_EQ(boxes.count(gate.wrongBox), sc.refused.size()) << boxes.join(u'|').toStdString();
                continue;
            }
            EXPECT_FALSE(passed) << "an unreadable password is never a pass";
            const bool noWindow = gate.asksOnlyWhenSet && sc.moment == PgMoment::WhenAsked;
            EXPECT_EQ(gateWindows, noWindow ? 0 : 1);
            if (!noWindow) {
                EXPECT_EQ(stayedOpen, QList<bool>(sc.refused.size(), true));
            }
            qsizetype busy = 0;
            for (const QString& b : boxes) {
                if (b.contains(kPgBusy)) ++busy;
                else EXPECT_EQ(b, kPgEndQuestion) << "only the busy box tells why";
            }
            EXPECT_GE(busy, noWindow ? 1 : sc.refused.size()) << boxes.join(u'|').toStdString();
        }
    }
}

}  // namespace
}  // namespace pel::test
