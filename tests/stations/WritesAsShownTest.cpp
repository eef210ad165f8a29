// Every window write that acts on a row it read, against another station that changed the row in
// between (see WritesAsShown.h), and the check that every window has its case or is named among
// the windows that write no row they read.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <set>
#include <algorithm>

#include <QDir>
#include <QRegularExpression>

#include "common/AppState.h"
#include "common/DateWidgets.h"
#include "common/PostalCodeDialog.h"
#include "credit/CreditBookWindow.h"
#include "credit/CreditSaleDialog.h"
#include "credit/CreditScreens.h"
#include "credit/Customer.h"
#include "credit/CustomerScreens.h"
#include "credit/ReceiptScreens.h"
#include "db/Dao.h"
#include "db/DbHandles.h"
#include "db/InitDb.h"
#include "payment/PaymentDialog.h"
#include "payment/PaymentScreens.h"
#include "payment/SaleClosing.h"
#include "printing/OrderTicketDialog.h"
#include "printing/PrintingScreens.h"
#include "products/ProductScreens.h"
#include "products/ProductSearchDialog.h"
#include "purchase/PaymentDialog.h"
#include "purchase/PurchaseScreens.h"
#include "reservations/ReservationScreens.h"
#include "reservations/TableNameScreens.h"
#include "settlement/SettlementScreens.h"
#include "shell/LoginDialog.h"
#include "shell/MiscScreens.h"
#include "shell/NetDrive.h"
#include "shell/PasswordGate.h"
#include "shell/Rights.h"
#include "shell/ScreenRegistry.h"
#include "shell/StartOfDayDialog.h"
#include "stations/WritesAsShown.h"
#include "statements/StatementScreens.h"
#include "suppliers/SupplierEntryDialog.h"
#include "suppliers/SupplierScreens.h"
#include "suppliers/SupplierSearchDialog.h"
#include "support/CurrentDbs.h"
#include "support/QtPrinters.h"
#include "support/ScriptedPrompter.h"
#include "support/TableDump.h"
#include "tables/Keypad.h"
#include "tables/MenuBoard.h"
#include "tables/StaffScreens.h"
#include "tables/TableScreens.h"
#include "tables/TableService.h"

namespace pel::test::asshown {

// EXPECT rather than ASSERT: a refused statement marks the test failed but lets the caller go on,
// so the run's HasFailure checks after the seed, the read and the other station's work are what
// stop a case.
void Exec(sql::Database& db, const QString& q, const sql::Params& p) {
    EXPECT_TRUE(db.exec(q, p)) << q.toStdString() << ": " << db.lastError().message.toStdString();
}

// Stores the customer with both balances at zero and a fixed enter date. The other text columns
// are stored as empty strings, not nulls. The phone goes to Phone1, and Phone2 stays empty.
void AddClient(sql::Database& credit, const char* code, const char* name, const char* phone) {
    Exec(credit,
         "INSERT INTO Client (CODE, EnterDate, Name, BaseBalance, NowBalance, Phone1, Phone2, Post, Addr1, Addr2,"
         " BirthDay, MemoDay, Bigo) VALUES (?,'2026-01-01',?,0,0,?,'','','','','','','')",
         {QString::fromUtf8(code), QString::fromUtf8(name), QString::fromUtf8(phone)});
}

// p.stock is bound twice, to BaseStock and to NowStock, so a seed of ProductSeed{1000, 600} starts
// with 100 in both. ClassCode is always 00001, with PTax 1 and every other column zero or empty.
void AddProduct(sql::Database& basic, const char* code, const char* name, ProductSeed p) {
    Exec(basic,
         "INSERT INTO Product (Code, PName, PNorm, PTax, PPices, BuyPrice, SalePrice, BaseStock, FairStock, Bigo,"
         " Unit, ClassCode, NowStock, NonStock, SortOrd) VALUES (?,?,'',1,0,?,?,?,0,'','','00001',?,0,?)",
         {QString::fromUtf8(code), QString::fromUtf8(name), p.buyPrice, p.salePrice, p.stock, p.stock, p.sortOrd});
}

// The other station deletes customer 000002 and saves a new one that is given the same code. A
// window still holding 000002 from its read then names a different person under an unchanged code.
Interference CustomerReplacedElsewhere() {
    return {.what = QStringLiteral("다른 자리에서 고객을 지우고 새 고객 등록(같은 번호)"), .run = [](Env& e) {
                // Deleted from the other station's register, as it lists her.
                const auto listed = credit::LoadClientRows(e.other.credit, QString());
                // An ASSERT here returns only from this lambda. The test body's HasFailure check
                // after the other station's work is what ends the run.
                ASSERT_TRUE(listed.ok());
                // The row is taken from the list as the other station's register loads it, so
                // Delete gets the record in the form that screen would pass it.
                const auto her = std::find_if(listed->begin(), listed->end(),
                                              [](const credit::ClientRow& r) { return r.code == QStringLiteral("000002"); });
                ASSERT_NE(her, listed->end());
                ASSERT_TRUE(credit::Customer::Delete(e.other.credit, *her).ok());
                credit::Customer n;
                n.fldName = QStringLiteral("최민수");
                // The code is left for Save to assign. The next check proves it reused 000002,
                // which is what makes this a replacement rather than a plain deletion.
                ASSERT_TRUE(n.Save(e.other.credit, true).ok());
                ASSERT_EQ(n.fldCode, QStringLiteral("000002"));
            }};
}

// Reads the due amount and the board's party as the payment window would, then closes with a cash
// tender equal to the due. The sale is closed with exactly the values shown, so it must not be
// refused.
void PayInCash(sql::Database& db, int table) {
    const auto due = payment::ReadDue(db, table);
    ASSERT_TRUE(due.ok());
    const auto board = tables::ReadBoard(db, table, false);  // the party its board shows
    ASSERT_TRUE(board.ok());
    payment::SaleToClose sale;
    sale.tableNo = table;
    sale.shownDue = *due;
    sale.shownParty = board->party;
    sale.tender = {payment::PayKind::Cash, *due, Currency()};
    const auto closed = payment::CloseSale(db, sale);
    // ok() only rules out a database failure. A refusal comes back inside the result, so the next
    // line checks it separately.
    ASSERT_TRUE(closed.ok()) << closed.failure().description.toStdString();
    ASSERT_EQ(closed->refusal, payment::PayRefusal::None);
}

// How a verdict shows in a failure.
void PrintTo(Verdict v, std::ostream* os) {
    *os << (v == Verdict::Written ? "written" : v == Verdict::Refused ? "refused" : "failed");
}

namespace {

// Each file of cases, once: a new file adds its line here.
const std::vector<std::vector<Case> (*)()> kCaseFiles = {
    CounterCases,
    BackOfficeCases,
    RecordCases,
    SmallCases,
    PurchasePickedCases,
    CreditPickedCases,
    ProductPickedCases,
};

// Built once, on first use, by calling each case file once and moving its cases out.
// RunOf::caseIndex indexes this vector, and RunName numbers a form's cases by their order here, so
// the order of kCaseFiles shapes the test names.
const std::vector<Case>& AllCases() {
    static const std::vector<Case> all = [] {
        std::vector<Case> out;
        for (auto file : kCaseFiles)
            for (Case& c : file()) out.push_back(std::move(c));
        return out;
    }();
    return all;
}

// The dialogs the screens, their dialogs and the start-up open, which the registry does not list.
const QStringList& Dialogs() {
    // EveryWindow appends these after the registered forms and skips any name already there.
    static const QStringList d = {
        QString::fromLatin1(MenuBoardWindow::kFormName),
        QString::fromLatin1(PaymentDialog::kFormName),
        QString::fromLatin1(credit::CreditSaleDialog::kFormName),
        QString::fromLatin1(printing::OrderTicketDialog::kFormName),
        QString::fromLatin1(credit::ReceiptDialog::kFormName),
        QString::fromLatin1(purchase::PaymentDialog::kFormName),
        QString::fromLatin1(credit::CustomerDialog::kFormName),
        QString::fromLatin1(SupplierEntryDialog::kFormName),
        QString::fromLatin1(credit::CustomerPicker::kFormName),
        QString::fromLatin1(SupplierSearchDialog::kFormName),
        QString::fromLatin1(StaffPicker::kFormName),
        QString::fromLatin1(StartOfDayDialog::kFormName),
        QString::fromLatin1(RightsDialog::kFormName),
        QString::fromLatin1(LoginDialog::kFormName),
        QString::fromLatin1(AdminPasswordDialog::kFormName),
        QString::fromLatin1(PasswordGateDialog::kFormName),
        QString::fromLatin1(OnScreenKeypad::kFormName),
        QString::fromLatin1(CardPickerDialog::kFormName),
        QString::fromLatin1(PostalCodeDialog::kFormName),
        QString::fromLatin1(ProductSearchDialog::kFormName),
        QString::fromLatin1(TableNamePicker::kFormName),
        QString::fromLatin1(CalendarPopup::kFormName),
        QString::fromLatin1(NetworkDriveDialog::kFormName),
    };
    return d;
}

// The screens as main.cpp registers them.
void RegisterEveryScreen() {
    // Starts from an empty registry, so registeredScreens lists exactly what these calls add.
    clearScreens();
    RegisterMiscScreens();
    RegisterProductScreens();
    RegisterTableScreens();
    RegisterReservationScreens();
    RegisterSettlementScreens();
    RegisterPaymentScreens();
    RegisterStatementScreens();
    RegisterSupplierScreens();
    RegisterCreditScreens();
    RegisterPurchaseScreens();
    RegisterPrintingScreens();
}

// Every registered window (the openers main.cpp registers) and the dialogs above, by form name (a
// window registered once per printer purpose, "FrmSetPrinter2:0", is one form).
QStringList EveryWindow() {
    // Keeps the part of each registered name before ':'. "FrmSetPrinter2:0" and "FrmSetPrinter2:1"
    // both give "FrmSetPrinter2", and the second is skipped. The registry is cleared again before
    // the dialogs are added.
    RegisterEveryScreen();
    QStringList out;
    for (const QString& name : registeredScreens())
        if (const QString form = name.section(QLatin1Char(':'), 0, 0); !out.contains(form)) out << form;
    clearScreens();
    for (const QString& d : Dialogs())
        if (!out.contains(d)) out << d;
    return out;
}

// Everything a run needs: a fresh installation, this station on the program's handles, the other
// station on connections of its own.
class AsShownRun {
public:
    // Copies a new installation into the run's own folder and opens this station's program handles
    // there. It also installs the moving clock. Checks use EXPECT, so the test body tests
    // HasFailure right after construction.
    AsShownRun() {
        const QString folder = env.file(QStringLiteral("Dbs"));
        CopyNewInstallation(folder, {initdb::kBasicFile, initdb::kCreditFile, initdb::kPostFile, initdb::kMemoFile});
        OpenDbsIn(env, folder, kWithCredit | kWithReport);
        // The other station's connections open on the file paths OpenDbsIn has just set in
        // appState. This is why they come after it, and why both stations share the same files.
        EXPECT_TRUE(OpenDB(otherBasic, appState().gDBBasicFile));
        EXPECT_TRUE(OpenDB(otherCredit, appState().gDBCreditFile));
        setClock(&clock);
    }
    // Undoes the constructor in reverse: the clock first, then the other station's connections,
    // then the program handles. Clearing gDBPath keeps the next test from finding this run's
    // folder.
    ~AsShownRun() {
        setClock(nullptr);
        otherCredit.close();
        otherBasic.close();
        CloseCurrentDbs(kWithCredit | kWithReport);
        appState().gDBPath.clear();
    }

    // The rows of the tables named "db:Table".
    QStringList dump(const QStringList& tables) {
        // Each table's rows follow a "== db:Table" header, so equal rows in two tables cannot
        // compare as equal dumps. ORDER BY rowid keeps a before and after dump of unchanged tables
        // identical line for line.
        QStringList out;
        for (const QString& t : tables) {
            out << QStringLiteral("== ") + t;
            out << Rows(t.section(QLatin1Char(':'), 0, 0), QStringLiteral("SELECT * FROM %1 ORDER BY rowid")
                                                              .arg(sql::quoteIdent(t.section(QLatin1Char(':'), 1))));
        }
        return out;
    }
    // "db: SELECT …"
    QStringList rowsOf(const QString& dbAndQuery) {
        // section(':', 1) takes everything after the first colon. "basic: SELECT a FROM t WHERE b
        // = ':'" keeps its query whole, and both parts are trimmed.
        return Rows(dbAndQuery.section(QLatin1Char(':'), 0, 0).trimmed(),
                    dbAndQuery.section(QLatin1Char(':'), 1).trimmed());
    }

    TempEnv env;
    sql::Database otherBasic, otherCredit;
    MovingClock clock;
    // Members are built in declaration order, so env, otherBasic and clock must stay above e,
    // which uses them. The memo path points into the same Dbs folder the constructor copied into.
    Env e{{gDBBasic, gDBCredit}, gDBReport, {otherBasic, otherCredit},
          QDir(env.file(QStringLiteral("Dbs"))).filePath(QString::fromLatin1(initdb::kMemoFile)), clock};

private:
    // Tables are read through this station's handles, whichever station wrote them. The memo file
    // is opened on a fresh connection for each call. An unknown name adds a nonfatal failure and
    // returns no rows, which then compare unequal to any real dump.
    QStringList Rows(const QString& db, const QString& q) {
        if (db == QLatin1String("basic")) return test::Rows(gDBBasic, q);
        if (db == QLatin1String("credit")) return test::Rows(gDBCredit, q);
        if (db == QLatin1String("memo")) {
            sql::Database memo;
            EXPECT_TRUE(memo.open(e.memoPath));
            return test::Rows(memo, q);
        }
        ADD_FAILURE() << "no database " << db.toStdString();
        return {};
    }
};

// One run of one case: without the other station (run -1) or with its interference run.
struct RunOf {
    size_t caseIndex = 0;
    // -1: the case's own run with no interference. Any other value indexes Case::interferences.
    int run = -1;
};

// A run as gtest names it in a failure.
void PrintTo(const RunOf& r, std::ostream* os) {
    const Case& c = AllCases()[r.caseIndex];
    *os << (c.form + QLatin1Char(' ') + c.action).toStdString() << " / "
        << (r.run < 0 ? std::string("unchanged") : c.interferences[r.run].what.toStdString());
}

// For each case: one unchanged run, then one run per interference. A case with two interferences
// gives {i,-1}, {i,0}, {i,1}.
std::vector<RunOf> AllRuns() {
    std::vector<RunOf> out;
    const auto& cases = AllCases();
    for (size_t i = 0; i < cases.size(); ++i) {
        out.push_back({i, -1});
        for (int r = 0; r < int(cases[i].interferences.size()); ++r) out.push_back({i, r});
    }
    return out;
}

// "frmmenu_2_other1": the form, its case's place among the form's cases, the run.
std::string RunName(const ::testing::TestParamInfo<RunOf>& info) {
    // nth counts the earlier cases of the same form, so together with the run suffix each case of
    // a form gets its own name. Characters other than ASCII letters and digits become '_'. The
    // third case of FrmMenu under its second interference is "FrmMenu_2_other1".
    const auto& cases = AllCases();
    const Case& c = cases[info.param.caseIndex];
    int nth = 0;
    for (size_t i = 0; i < info.param.caseIndex; ++i)
        if (cases[i].form == c.form) ++nth;
    QString name;
    for (QChar ch : c.form) name += (ch.isLetterOrNumber() && ch.unicode() < 128) ? ch : QLatin1Char('_');
    name += QStringLiteral("_%1_").arg(nth);
    name += info.param.run < 0 ? QStringLiteral("unchanged") : QStringLiteral("other%1").arg(info.param.run);
    return name.toStdString();
}

std::string Describe(const Case& c, const Interference* i) {
    QString s = c.form + QStringLiteral(" ") + c.action;
    if (i) s += QStringLiteral(" / ") + i->what;
    return s.toStdString();
}

class WritesAsShown : public ::testing::TestWithParam<RunOf> {};

TEST_P(WritesAsShown, RefusedOrOthersStand) {
    const Case& c = AllCases()[GetParam().caseIndex];
    const Interference* inter = GetParam().run < 0 ? nullptr : &c.interferences[GetParam().run];
    SCOPED_TRACE(Describe(c, inter));
    // Catches any message box a data module tries to show. Every branch below expects the count to
    // stay zero.
    ScriptedPrompter prompts;
    AsShownRun run;
    // The constructor only EXPECTs, so a failed copy or open is caught here before the seed
    // touches the databases.
    if (HasFailure()) return;
    Env& e = run.e;
    c.seed(e);
    ASSERT_FALSE(HasFailure()) << "the seed failed";
    const Write write = c.read(e);
    ASSERT_FALSE(HasFailure()) << "the read failed";
    // read returns a std::function. An empty one means the case never reached the window's write.
    ASSERT_TRUE(write) << "the read gave no write";

    // The unchanged run proves the write works at all. It must answer Written, and the touched
    // tables must dump differently from before.
    if (!inter) {
        const QStringList before = run.dump(c.tables);
        const Answer a = write();
        EXPECT_EQ(a.verdict, Verdict::Written) << "with nothing changed elsewhere the write must go through: "
                                               << a.detail.toStdString();
        EXPECT_NE(run.dump(c.tables), before) << "the write stored nothing";
        EXPECT_EQ(prompts.count(), 0u) << "a data module showed a box";
        return;
    }

    // The clock is moved a minute before and a minute after the interference. Stamps written at
    // the read, by the other station and by the write then each differ: the read at the starting
    // time, the other station one minute on, the write two minutes on.
    QStringList before, standing;
    bool worked = false;
    const auto otherStation = [&] {
        e.clock.at = e.clock.at.addSecs(60);
        inter->run(e);
        e.clock.at = e.clock.at.addSecs(60);
        // Taken after the other station's change, so a refused write is compared with the state it
        // left, not the seed.
        before = run.dump(c.tables);
        standing = inter->mustStand.isEmpty() ? QStringList() : run.rowsOf(inter->mustStand);
        // Proves the interference ran. This matters when it only runs if the write reaches its
        // seam through meanwhile.
        worked = true;
    };
    // The interference is handed to the write's seam instead of running now. The write then calls
    // it at the moment named in the case.
    if (c.othersWhileWriting) {
        e.meanwhile = otherStation;
    } else {
        otherStation();
        ASSERT_FALSE(HasFailure()) << "the other station's work failed";
    }
    const Answer a = write();
    // Cleared right after the write, so no later call into the seam can run the other station
    // again.
    e.meanwhile = {};
    ASSERT_TRUE(worked) << "the write never came to the moment the other station works";
    ASSERT_FALSE(HasFailure()) << "the other station's work failed";
    // Failed ends the run whatever the kind. AnswerOf also turns a refusal for an unexpected
    // reason into Failed, so a case cannot pass through the wrong refusal.
    ASSERT_NE(a.verdict, Verdict::Failed) << a.detail.toStdString();
    EXPECT_EQ(prompts.count(), 0u) << "a data module showed a box";

    // A last-writer-wins write changes the tables legitimately. Only the rows named by mustStand
    // must match, plus mustReadRows when a query is given.
    if (c.kind == Kind::OthersStand) {
        EXPECT_EQ(a.verdict, Verdict::Written) << a.detail.toStdString();
        EXPECT_FALSE(inter->mustStand.isEmpty()) << "a last-writer-wins case names the other station's work";
        EXPECT_EQ(run.rowsOf(inter->mustStand), standing) << "the write undid the other station's work";
        if (!inter->mustRead.isEmpty()) {
            EXPECT_EQ(run.rowsOf(inter->mustRead), inter->mustReadRows) << "the write did not reach what it must";
        }
        return;
    }
    const QStringList after = run.dump(c.tables);
    EXPECT_EQ(a.verdict, Verdict::Refused) << "the write went through on a row changed elsewhere";
    // Compares the full dump of every table the case names, so a refused write that stored a stray
    // row in any of them fails.
    EXPECT_EQ(after, before) << "a refused write stored something";
}

// One test per RunOf from AllRuns, each named by RunName.
INSTANTIATE_TEST_SUITE_P(EveryWindow, WritesAsShown, ::testing::ValuesIn(AllRuns()), RunName);

// Every action of every window (button, menu item, key, cell edit), as the windows themselves
// offer them, has its case in the table or a reason it writes no row it read, and each case is one
// of a window's actions: a case removed, a button added without its case or a case left over from
// a removed button fails here. Two controls of one caption are two actions (ActionsOf tells them
// apart), each answering by cases of its own.
TEST(WritesAsShownCoverage, EveryActionOfEveryWindowHasItsCaseOrAReason) {
    ScriptedPrompter prompts;
    AsShownRun run;
    // EveryWindow leaves the registry empty. It is filled again for EveryWindowsActions, which
    // opens windows through it, and cleared once they have been read.
    const QStringList every = EveryWindow();
    RegisterEveryScreen();
    const std::map<QString, QStringList> offered = EveryWindowsActions();
    clearScreens();
    // Opening every window and pressing its dialog buttons must show no box. Any texts shown are
    // joined into the message.
    EXPECT_EQ(prompts.count(), 0u) << prompts.texts().join(QStringLiteral(" / ")).toStdString();
    prompts.clear();

    const std::vector<WindowAction>& table = WindowActionTable();
    // Returns the first table row matching the action. A "*" row, a part of every list's date bar,
    // matches the same action on any form.
    auto entry = [&table](const QString& form, const QString& action) -> const WindowAction* {
        for (const WindowAction& a : table)
            if ((QString::fromUtf8(a.form) == form || qstrcmp(a.form, "*") == 0) && QString::fromUtf8(a.action) == action)
                return &a;
        return nullptr;
    };
    QStringList faults;
    // A window needs at least one row in the table, even one whose actions all carry a reason.
    for (const QString& form : every) {
        const bool listed = std::any_of(table.begin(), table.end(),
                                        [&](const WindowAction& a) { return QString::fromUtf8(a.form) == form; });
        if (!listed) faults << form + QStringLiteral(": a window with no action in the table");
    }
    // The check runs from the windows to the table. Each offered action must have a row, and an
    // action ActionsOf marked alike is a fault on its own.
    for (const auto& [form, actions] : offered) {
        if (!every.contains(form)) faults << form + QStringLiteral(": a window the coverage does not know");
        for (const QString& action : actions)
            if (action.contains(kAlikeMark))
                faults << form + QStringLiteral(" ") + action +
                              QStringLiteral(": controls no case can tell apart (set them in titled frames, or give them object names)");
            else if (!entry(form, action))
                faults << form + QStringLiteral(" ") + action + QStringLiteral(": not in the table");
    }
    std::set<std::pair<QString, QString>> seen;
    // Controls of one caption told apart ("삭제" and "삭제(상품 대분류명)") answer by cases of their
    // own: the (window, caption) → case → the action answering by it.
    std::map<std::pair<QString, QString>, std::map<QString, QString>> byCaption;
    // Strips a trailing parenthesized tag. "삭제(상품 대분류명)" gives "삭제" and "?(cmdHelp0)" gives "?".
    // An action with no tag keeps its whole text as its caption.
    static const QRegularExpression told(QStringLiteral("^(.+)\\([^()]+\\)$"));
    for (const WindowAction& a : table) {
        const QString form = QString::fromUtf8(a.form), action = QString::fromUtf8(a.action);
        const QString name = form + QLatin1Char(' ') + action;
        if (!seen.insert({form, action}).second) faults << name + QStringLiteral(": twice in the table");
        if (a.why && !a.cases.isEmpty()) faults << name + QStringLiteral(": both cases and a reason");
        // Rows for every window ("*") and rows with shown false name no control, so only the
        // others must appear on their window.
        if (form != QLatin1String("*") && a.shown) {
            const auto it = offered.find(form);
            if (it == offered.end() || !it->second.contains(action))
                faults << name + QStringLiteral(": not on the window");
        }
        const QRegularExpressionMatch m = told.match(action);
        // Groups rows by window and base caption, so "삭제" and "삭제(상품 대분류명)" share one map of case
        // to action.
        auto& answered = byCaption[{form, m.hasMatch() ? m.captured(1) : action}];
        for (const QString& c : a.caseNames()) {
            // The first action to answer by a case claims it. Another action of the same base
            // caption answering by that case is a fault. Rows with a reason give no case names and
            // claim nothing.
            QString& by = answered[c];
            if (!by.isEmpty() && by != action)
                faults << name + QStringLiteral(": answers by \"") + c + QStringLiteral("\", the case of ") + by +
                              QStringLiteral(", a control of the same caption");
            by = action;
        }
        // The check runs from the table to the cases. Every case a row answers by must exist for
        // that same form.
        for (const QString& c : a.caseNames()) {
            const bool has = std::any_of(AllCases().begin(), AllCases().end(),
                                         [&](const Case& k) { return k.form == form && k.action == c; });
            if (!has) faults << name + QStringLiteral(": no case \"") + c + QLatin1Char('"');
        }
    }
    // The check runs from the cases to the table. Each case must be claimed by a row of its own
    // form, so a case left over from a removed control fails here.
    for (const Case& c : AllCases()) {
        const bool answers = std::any_of(table.begin(), table.end(), [&](const WindowAction& a) {
            return QString::fromUtf8(a.form) == c.form && a.caseNames().contains(c.action);
        });
        if (!answers) faults << c.form + QLatin1Char(' ') + c.action + QStringLiteral(": a case of no action in the table");
    }
    // Keeps each fault once, so the failure message lists each problem a single time.
    faults.removeDuplicates();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace pel::test::asshown
