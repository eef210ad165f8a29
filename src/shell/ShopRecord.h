#pragma once
// Records of the shop-record screen and the login: the shop record (table User, one row) and the
// login password (Environment.PassWord, one row), with the administrator password of Options.
// No box is shown here; each user action that writes runs in one transaction.
#include <optional>

#include <QString>

#include "db/Outcome.h"
#include "db/Sql.h"
#include "shell/Options.h"

namespace pel {

struct ShopFields {
    QString company;   // the store name
    QString phone;
    QString serial;    // business registration number
    QString delegate;  // representative
    QString status;    // business type
    QString item;      // business item
    bool operator==(const ShopFields&) const = default;
};
// The fields as they are stored: trimmed of surrounding blanks.
ShopFields StoredShopFields(const ShopFields& s);

// The shop record; nullopt when the table has no row. Null fields read as empty.
Outcome<std::optional<ShopFields>> ReadShopRecord(sql::Database& db);

// The stored form of the login password: empty when none is set or the table has no row.
Outcome<QString> ReadLoginPassword(sql::Database& db);
// Replaces the stored login password of the one row (a table without a row stays without).
VoidOutcome StoreLoginPassword(sql::Database& db, const QString& stored);
// Replaces the login password plain (the value the login checked the entry against), left by an
// older version, by its hash, in one transaction and only while plain is what is stored: a password
// set at another station meanwhile is not overwritten, and the answer holds it.
Outcome<PasswordUpgrade> UpgradeLoginPassword(sql::Database& db, const QString& plain, const QString& hashed);

// A new password for one of the two, with the stored form it replaces.
struct PasswordChange {
    // The stored form the screen loaded (empty: none was set); nullopt: it could not be read.
    // The new one is written only while that is still what is stored, so a password set, changed
    // or cleared at another station since is never replaced unseen (and an unread one never).
    std::optional<QString> shown;
    QString stored;  // the new stored form; empty: no password
};

// One save of the shop-record screen; nullopt leaves that part as it is.
struct ShopRecordChange {
    std::optional<PasswordChange> admin;  // the administrator password (Options "관리자암호")
    std::optional<PasswordChange> login;  // the login password (Environment.PassWord)
    std::optional<ShopFields> shop;       // stored trimmed of surrounding blanks
    // The shop record as the screen loaded it (nullopt: there was no row, or it could not be
    // read): shop is written only while the stored record is still that one.
    std::optional<ShopFields> shopShown{};
};
// Writes the change in one transaction: all of it lands or none. False, nothing written, when the
// shop record, or a password the change replaces, was changed at another station since the screen
// loaded it. A failure of a statement of the screen's own is the procedure box naming btnSave_Click;
// the administrator password's write keeps the error box of SetOption.
Outcome<bool> SaveShopRecord(sql::Database& db, const ShopRecordChange& change);

}  // namespace pel
