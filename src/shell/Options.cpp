#include "shell/Options.h"

#include "common/DbMessages.h"
#include "common/AppState.h"
#include "common/Messages.h"
#include "db/Dao.h"
#include "db/DbHandles.h"

namespace pel {

namespace {
bool g_adminUnreadable = false;

AppError errorOf(const sql::Database& db) {
    return {db.lastError().extended ? db.lastError().extended : db.lastError().code, db.lastError().message};
}
}  // namespace

bool AdminPasswordUnreadable() { return g_adminUnreadable; }
void SetAdminPasswordUnreadable(bool unreadable) { g_adminUnreadable = unreadable; }

std::optional<QString> ReadOption(const QString& name, const QString& def) {
    sql::Snapshot rs;
    if (!ReadRows(gDBBasic, rs, QStringLiteral("SELECT OPTValue FROM Options WHERE OPTName = ?"), {name}))
        return std::nullopt;
    if (rs.RecordCount() == 0) {
        if (!gDBBasic.exec(QStringLiteral("INSERT INTO Options (OPTName, OPTValue) VALUES (?, ?)"), {name, def}))
            ShowErrorBox(QStringLiteral("프로그램 수행도중 오류가 발생했습니다."), errorOf(gDBBasic));
        return def;
    }
    const QString value = sql::toText(rs.field(0));
    return value;
}

QString GetOption(const QString& name, const QString& def) { return ReadOption(name, def).value_or(def); }

bool SetOption(const QString& name, const QString& value) {
    if (!gDBBasic.isOpen()) {
        // The same box an open on an unset handle gives.
        ShowDbFailure(DbFailure::fromDatabase(gDBBasic, QStringLiteral("SELECT * FROM Options WHERE OPTName = ?")));
        return false;
    }
    if (!gDBBasic.exec(QStringLiteral("INSERT INTO Options (OPTName, OPTValue) VALUES (?, ?) "
                                      "ON CONFLICT(OPTName) DO UPDATE SET OPTValue = excluded.OPTValue"),
                       {name, value})) {
        ShowErrorBox(QStringLiteral("프로그램 수행도중 오류가 발생했습니다."), errorOf(gDBBasic));
        return false;
    }
    if (name == kAdminPasswordOption) {
        appState().gAdminPassword = value;
        g_adminUnreadable = false;
    }
    return true;
}

bool ReadOptions() {
    const auto v = ReadOption(kAdminPasswordOption, QString());
    appState().gAdminPassword = v.value_or(QString());
    g_adminUnreadable = !v.has_value();
    return v.has_value();
}

}  // namespace pel
