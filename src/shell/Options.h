#pragma once
// The Options table (name/value settings of the main database) and the administrator password
// kept in it. The data functions show no box: they return what happened, and the caller shows it
// once its transaction has ended.
#include <optional>

#include <QString>

#include "db/Outcome.h"
#include "db/Sql.h"

namespace pel {

inline const QString kAdminPasswordOption = QStringLiteral("관리자암호");

// The value of an option; notInserted tells that the missing row could not be added (the value is
// then the default all the same).
struct OptionValue {
    QString value;
    std::optional<DbFailure> notInserted;
};
// The value of the row of that name (Null as empty); the row is inserted with def when missing.
// A failed read is the open-failure box's; a failed insert the error box's.
Outcome<OptionValue> ReadOption(sql::Database& db, const QString& name, const QString& def);
// Writes value into the row of that name, inserting it when missing; inside the caller's
// transaction when there is one. A failure is the error box's.
VoidOutcome SetOption(sql::Database& db, const QString& name, const QString& value);
// SetOption of the administrator password.
VoidOutcome StoreAdminPassword(sql::Database& db, const QString& stored);
// The stored form of the administrator password as it is now: empty when none is set or the row
// is missing (nothing is inserted). Every gate reads it when it asks, since another station may set,
// change or clear it at any time. A failed read is the open-failure box's (busy, damaged file...).
Outcome<QString> ReadAdminPassword(sql::Database& db);

// How the replacement of a plain password left by an older version by its hashed form ended.
struct PasswordUpgrade {
    bool written = false;  // false: the value checked was no longer stored, and nothing was written
    QString storedNow;     // not written: the value stored now, which the entry must be checked against
};
// Replaces the administrator password plain (the value the gate checked the entry against) by its
// hashed form stored, in one transaction and only while plain is what is stored: a password set at
// another station meanwhile is not overwritten. Not for use inside a transaction.
Outcome<PasswordUpgrade> UpgradeAdminPassword(sql::Database& db, const QString& plain, const QString& stored);

// Whether an entry passes the password stored, as check(stored) tells ({pass, upgradeTo}). A plain
// value that passed is replaced by its hash through upgrade(stored, hash) (one of the two above),
// which writes only while it is still stored; a password set at another station meanwhile is the one
// the entry must match instead, a few rounds at most should the stations keep changing it. A failed
// rewrite does not undo the pass: the plain value is replaced next time.
template <class Check, class Upgrade>
bool PassReplacingPlain(QString& stored, const Check& check, const Upgrade& upgrade) {
    for (int round = 0;; ++round) {
        const auto c = check(stored);
        if (!c.pass || c.upgradeTo.isEmpty() || round == 3) return c.pass;
        const Outcome<PasswordUpgrade> up = upgrade(stored, c.upgradeTo);
        if (!up || up->written) return true;
        stored = up->storedNow;
    }
}

// Start-up step: reads "관리자암호" of db, adding the row (no password) to a database that lacks
// it, and shows the box of a failure. Nothing is kept: the gates read the stored password each time
// they ask.
bool ReadOptions(sql::Database& db);

}  // namespace pel
