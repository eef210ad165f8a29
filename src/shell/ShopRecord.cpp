/*
 * Reads and writes the one-row User shop record, the one-row Environment login password and,
 * through Options, the administrator password. SaveShopRecord works inside one sql::Transaction.
 * It first compares each part being changed with what the screen loaded and returns false on any
 * mismatch. Only then does it write the administrator password, the login password and the shop
 * row, and commit. Failures of the screen's own statements carry the btnSave_Click procedure tail.
 */
#include "shell/ShopRecord.h"

#include "common/TextHelpers.h"
#include "db/Dao.h"
#include "shell/Options.h"

namespace pel {

namespace {
const QString kSaveTail = QStringLiteral(") in procedure btnSave_Click of Form FrmTrader");

// Turns the database's current error into a failure of the save procedure, so every failing step
// after the transaction begins reports the same tail.
DbFailure saveFailure(const sql::Database& db) { return DbFailure::fromDatabase(db).asProcedure(kSaveTail); }
}  // namespace

Outcome<std::optional<ShopFields>> ReadShopRecord(sql::Database& db) {
    auto rs = OpenSnapshot(db, QStringLiteral("SELECT Company, phone, Serial, Delegate, Status, Item FROM User"));
    if (!rs) return rs.failure();
    // An empty table is a success holding nullopt, which callers can tell apart from a read
    // failure.
    if (rs->RecordCount() == 0) return std::optional<ShopFields>{};
    auto text = [&](const char* field) { return sql::toText(rs->field(QString::fromLatin1(field))); };
    return std::optional<ShopFields>{
        ShopFields{text("Company"), text("phone"), text("Serial"), text("Delegate"), text("Status"), text("Item")}};
}

Outcome<QString> ReadLoginPassword(sql::Database& db) {
    auto rs = OpenSnapshot(db, QStringLiteral("SELECT PassWord FROM Environment"));
    if (!rs) return rs.failure();
    // No row reads as an empty string, the same as an unset password.
    return rs->RecordCount() > 0 ? sql::toText(rs->field(QStringLiteral("PassWord"))) : QString();
}

VoidOutcome StoreLoginPassword(sql::Database& db, const QString& stored) {
    const QString statement = QStringLiteral("UPDATE Environment SET PassWord = ?");
    if (!db.exec(statement, {stored})) return DbFailure::fromDatabase(db, statement);
    return {};
}

Outcome<PasswordUpgrade> UpgradeLoginPassword(sql::Database& db, const QString& plain, const QString& hashed) {
    const QString statement = QStringLiteral("UPDATE Environment SET PassWord = ? WHERE PassWord = ?");
    sql::Transaction tx(db);
    if (!tx.active()) return DbFailure::fromDatabase(db, QStringLiteral("BEGIN IMMEDIATE"));
    if (!db.exec(statement, {hashed, plain})) return DbFailure::fromDatabase(db, statement);
    PasswordUpgrade up;
    // Zero changed rows means the stored value is no longer plain, so the current stored form is
    // read inside the same transaction and returned. For example, another station stored hash H2:
    // written is false and storedNow is H2.
    up.written = db.changes() > 0;
    if (!up.written) {
        const auto now = ReadLoginPassword(db);
        if (!now) return now.failure();
        up.storedNow = *now;
    }
    if (!tx.commit()) return DbFailure::fromDatabase(db, QStringLiteral("COMMIT"));
    return up;
}

ShopFields StoredShopFields(const ShopFields& s) {
    return {TrimBlanks(s.company),  TrimBlanks(s.phone),  TrimBlanks(s.serial),
            TrimBlanks(s.delegate), TrimBlanks(s.status), TrimBlanks(s.item)};
}

Outcome<bool> SaveShopRecord(sql::Database& db, const ShopRecordChange& c) {
    // A closed database fails here, before any transaction is attempted.
    if (!db.isOpen()) return DbFailure::fromDatabase(db, QStringLiteral("Select * From User"));
    sql::Transaction tx(db);
    if (!tx.active()) return saveFailure(db);

    if (c.shop) {
        // Another station's save of the record since the screen loaded it is not overwritten.
        const auto stored = ReadShopRecord(db);
        if (!stored) return saveFailure(db);
        // Compared field by field. A nullopt shopShown against an existing row is a mismatch,
        // while no row then and no row now passes.
        if (*stored != c.shopShown) return false;
    }
    // Nor a password set, changed or cleared there since: the person would replace it unseen.
    if (c.admin) {
        const auto stored = ReadAdminPassword(db);
        if (!stored) return saveFailure(db);
        if (c.admin->shown != *stored) return false;
    }
    if (c.login) {
        const auto stored = ReadLoginPassword(db);
        if (!stored) return saveFailure(db);
        if (c.login->shown != *stored) return false;
    }
    // Writes begin only after every check has passed, so a false return above has changed nothing.
    if (c.admin) {
        VoidOutcome r = SetOption(db, kAdminPasswordOption, c.admin->stored);
        if (!r) return r.failure();  // the guard rolls back before anyone shows the failure
    }
    if (c.login) {
        const QString& pw = c.login->stored;
        if (!db.exec(QStringLiteral("UPDATE Environment SET PassWord = ?"), {pw})) return saveFailure(db);
        // An UPDATE that touches no row means Environment is empty, so the password goes in as its
        // first row.
        if (db.changes() == 0 && !db.exec(QStringLiteral("INSERT INTO Environment (PassWord) VALUES (?)"), {pw}))
            return saveFailure(db);
    }
    if (c.shop) {
        const ShopFields s = StoredShopFields(*c.shop);
        const sql::Params values = {s.company, s.phone, s.serial, s.delegate, s.status, s.item};
        const auto count = db.scalar(QStringLiteral("SELECT count(*) FROM User"));
        if (!count) return saveFailure(db);
        // With no row yet the record is inserted; otherwise the UPDATE, having no WHERE, rewrites
        // every row.
        const bool ok = sql::toInt64(*count) == 0
            ? db.exec(QStringLiteral("INSERT INTO User (Company, phone, Serial, Delegate, Status, Item) "
                                     "VALUES (?, ?, ?, ?, ?, ?)"),
                      values)
            : db.exec(QStringLiteral("UPDATE User SET Company = ?, phone = ?, Serial = ?, Delegate = ?, "
                                     "Status = ?, Item = ?"),
                      values);
        if (!ok) return saveFailure(db);
    }
    if (!tx.commit()) return saveFailure(db);
    return true;
}

}  // namespace pel
