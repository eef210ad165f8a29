#pragma once
// One table of every window action that writes a row it read (showed): the window's read, then
// another station (connections of its own on the same files) changes what was read, then the
// window's write. The write must be refused with nothing stored: the tables the action touches are
// the same after it as right after the other station's change. A window that writes only the one
// field typed (last writer wins) instead must leave the other station's change to another field
// or row standing. Each case also runs once without the other station, and the write must then go
// through and store something, so a case that cannot write at all does not pass by accident.
//
// Cases are worked at the data-module level, the way each window calls its module: `read` makes
// the window's read on this station's connections and gives back the write the window then makes
// with what it read. A file of cases is a function giving std::vector<Case>, named once in the list
// of WritesAsShownTest.cpp.
#include <functional>
#include <initializer_list>
#include <map>
#include <vector>

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "db/Sql.h"

class QAbstractButton;
class QWidget;
#include "platform/Services.h"

namespace pel::test::asshown {

// The connections one station works on.
struct Station {
    sql::Database& basic;
    sql::Database& credit;
};

// A clock the case moves on between the read and the other station's work (a stamp of a second
// later), installed while a run lasts.
class MovingClock : public Clock {
public:
    QDateTime now() const override { return at; }
    QDateTime at{QDate(2026, 3, 14), QTime(18, 30)};
};

// What a run works on: this station (the window's, on the program's handles) with its scratch
// database, the other station, the memo database's file (the pad opens it itself) and the clock.
struct Env {
    Station here;
    sql::Database& report;
    Station other;
    QString memoPath;
    MovingClock& clock;
    // For a case whose other station works while the write runs: the case's write calls it from
    // the seam where that work happens (a press's tickets sent, before the mark); the run sets it.
    std::function<void()> meanwhile{};
};

// How a write ended. Failed: a database failure (never expected).
enum class Verdict { Written, Refused, Failed };
struct Answer {
    Verdict verdict = Verdict::Failed;
    QString detail{};  // a failure's text, or what a case wants said
};
inline Answer Written() { return {Verdict::Written}; }
inline Answer Refused() { return {Verdict::Refused}; }
inline Answer Failed(const QString& why) { return {Verdict::Failed, why}; }

// The write the window makes with what its read gave it.
using Write = std::function<Answer()>;

// The other station's work between the read and the write.
struct Interference {
    QString what;  // said when the case fails: "지불 삭제 후 같은 번호로 새 지불"
    std::function<void(Env&)> run;
    // For a last-writer-wins case: the rows of the other station's work ("basic: SELECT …",
    // "credit: …", "memo: …"), which must read the same after the write as before it.
    QString mustStand{};
    // For a last-writer-wins case whose write must still reach what the other station moved (a
    // ticket's lines marked where the party now sits): a query ("basic: SELECT …") and the rows it
    // must read after the write.
    QString mustRead{};
    QStringList mustReadRows{};
};

enum class Kind {
    Refuse,         // the write is refused and nothing is stored
    OthersStand,    // the write of the one field typed goes through; the other station's work stands
};

struct Case {
    QString form;    // the window's kFormName
    QString action;  // the button or menu caption of the write
    std::function<void(Env&)> seed;  // the rows the window shows, stored from this station
    std::function<Write(Env&)> read;
    std::vector<Interference> interferences;
    // The tables the action touches, "basic:Sale", "credit:CREDIT", "memo:MEMO".
    QStringList tables;
    Kind kind = Kind::Refuse;
    // The other station works inside the write, when the write calls Env::meanwhile (its seam),
    // instead of between the read and the write.
    bool othersWhileWriting = false;
};

// A data module's answer to a write: written, refused for one of the reasons that mean the row or
// the record picked is not as the window showed it (changed), or failed, also for any other
// refusal (a case must not pass for the wrong reason).
template <class R, class Reason>
Answer AnswerOf(const R& r, std::initializer_list<Reason> changed) {
    if (r.ok()) return Written();
    if (r.failed()) return Failed(r.failure().description);
    for (Reason c : changed)
        if (r.refusal().reason == c) return Refused();
    return Failed(QStringLiteral("refused for another reason: %1").arg(int(r.refusal().reason)));
}

// A customer of the credit book with no balance (phone: Phone1).
void AddClient(sql::Database& credit, const char* code, const char* name, const char* phone = "");
// A product of class 00001 with its prices, stock and display order.
struct ProductSeed {
    int salePrice = 0;
    int buyPrice = 0;
    int stock = 100;
    int sortOrd = 1;
};
void AddProduct(sql::Database& basic, const char* code, const char* name, ProductSeed p);

// Stores on a connection and fails the test (not the run) when the engine refuses.
void Exec(sql::Database& db, const QString& q, const sql::Params& p = {});
inline void Exec(sql::Database& db, const char* q, const sql::Params& p = {}) { Exec(db, QString::fromUtf8(q), p); }
// The sale of table as it stands, paid in cash with the party its board shows.
void PayInCash(sql::Database& db, int table);
// Customer 000002 deleted at the other station and 최민수 registered under the code.
Interference CustomerReplacedElsewhere();

// What a window offers a person to act with, read off the window: each button and check box by
// its caption ("저장", "☑ 영수증"), each menu item, each key ("F4"), each grid column that takes an
// edit ("<header> 셀"). Controls of one window under one caption are told apart by the titled frame
// (group box) each sits in, "삭제(상품 대분류명)", one in no frame keeping the plain caption; those
// still alike by their object names, "?(cmdHelp0)"; any still alike carry kAlikeMark. A date bar's
// buttons, the same for each of its two dates, are one action each, and a key switched off for
// another with the same key is none.
// A button read under a name of its own instead of its caption: the map's table buttons and the
// board's class and product buttons, whose captions are the shop's tables and menu.
using ButtonNames = std::map<const QAbstractButton*, QString>;
QStringList ActionsOf(const QWidget* root, const ButtonNames& names = {});
// Put after the name of controls of one window that ActionsOf cannot tell apart: "삭제 (같은 이름
// 2개)". The coverage test refuses it.
inline const QString kAlikeMark = QStringLiteral(" (같은 이름 ");
// ActionsOf every registered window, opened as the menus open it, of the dialogs the screens open,
// made as their screens make them, and of the dialogs these windows open from a button or key of
// their own (the pick lists, the keypad, the card picker, the calendar, the postal search, the
// share dialog): each pressed as a person presses it, the dialog caught through the modal runner as
// it opens. By form name; a Qt input dialog, which has no form, under its window's. The program's
// handles must be open on a new installation (a class, two products and two table names are added,
// for the pick lists to open) and the screens registered.
std::map<QString, QStringList> EveryWindowsActions();

// One action of a window and what answers for it in the table of cases: the cases (by action) that
// write what it writes, or why it writes no row it read.
struct WindowAction {
    const char* form;    // the window's kFormName; "*" for a part of every list's date bar
    const char* action;  // as ActionsOf reads it off the window, or a key or event no control shows
    QStringList cases{};         // the cases that answer for it; empty and no why: the action's own name
    const char* why = nullptr;   // it writes no row it read, because ...
    bool shown = true;           // false: a key a grid or the window handles itself, or the window's closing
    QStringList caseNames() const { return why ? QStringList() : cases.isEmpty() ? QStringList{QString::fromUtf8(action)} : cases; }
};
// Every action of every window, each once.
const std::vector<WindowAction>& WindowActionTable();

// The files of cases (one function per file, listed in WritesAsShownTest.cpp).
std::vector<Case> CounterCases();
std::vector<Case> BackOfficeCases();
std::vector<Case> RecordCases();
std::vector<Case> SmallCases();
std::vector<Case> PurchasePickedCases();
std::vector<Case> CreditPickedCases();
std::vector<Case> ProductPickedCases();

}  // namespace pel::test::asshown
