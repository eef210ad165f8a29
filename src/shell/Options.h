#pragma once
// The Options table (name/value settings of the main database) and the administrator password
// that start-up reads from it.
#include <optional>

#include <QString>

namespace pel {

inline const QString kAdminPasswordOption = QStringLiteral("관리자암호");

// The value of the row of that name; the row is inserted with def when missing. def when the
// table cannot be read (after the open-failure box).
QString GetOption(const QString& name, const QString& def);
// The same, telling a read failure apart from a stored value.
std::optional<QString> ReadOption(const QString& name, const QString& def);
// Writes value into the row of that name, inserting it when missing. For the administrator
// password a successful write also updates gAdminPassword.
bool SetOption(const QString& name, const QString& value);

// Loads gAdminPassword from "관리자암호". When the row cannot be read the password gates refuse
// every entry until a later read or write succeeds (never "no password, everyone passes").
bool ReadOptions();
bool AdminPasswordUnreadable();
void SetAdminPasswordUnreadable(bool unreadable);  // tests and the shop-record save

}  // namespace pel
