#include "shell/StartOfDay.h"

#include <algorithm>
#include <cmath>

#include "db/Dao.h"

namespace pel {

namespace {
const QString kProgramError = QStringLiteral("프로그램 수행도중 오류가 발생했습니다.");
bool g_dayStarted = false;

// The highest table that is seated or has order lines, 0 for none.
const QString kHighestInUse = QStringLiteral(
    "SELECT max(ifnull((SELECT MAX(TableNo) FROM TableInfo), 0), ifnull((SELECT MAX(Code) FROM Sale), 0))");
}  // namespace

std::optional<bool> DayHasStarted(sql::Database& db) {
    if (g_dayStarted) return true;
    if (!db.isOpen()) return false;
    const auto top = db.scalar(kHighestInUse);
    if (!top) return std::nullopt;
    return sql::toInt64(*top) > 0;
}

void SetDayStarted(bool started) { g_dayStarted = started; }

Outcome<std::optional<StartOfDayRecord>> ReadStartOfDay(sql::Database& db) {
    auto rs = OpenSnapshot(db, QStringLiteral("SELECT TableNum, StartKum FROM Init"));
    if (!rs) return rs.failure();
    if (rs->RecordCount() == 0) return std::optional<StartOfDayRecord>{};
    // A count stored by another program may be a fraction, negative or past the map.
    const double stored = sql::toDouble(rs->field(QStringLiteral("TableNum")));
    int count = 0;
    if (stored >= kMaxTables) count = kMaxTables;
    else if (stored > 0) count = static_cast<int>(std::nearbyint(stored));  // halves to even
    StartOfDayRecord r;
    r.tableCount = count;
    r.storedCash = sql::toFigure(rs->field(QStringLiteral("StartKum")));
    if (const std::optional<Currency> cash = r.storedCash.value()) r.startKum = *cash;
    else r.cashPastRange = true;
    return std::optional<StartOfDayRecord>{r};
}

Outcome<StartOfDaySaved> SaveStartOfDay(sql::Database& db, int tables, std::optional<Currency> startKum) {
    auto fail = [&db](const QString& statement) {
        return DbFailure::fromDatabase(db, statement).asErrorBox(kProgramError);
    };
    // The check and the update in one transaction, so no party is seated above the count between them.
    sql::Transaction tr(db);
    if (!tr.active()) return fail(QStringLiteral("BEGIN IMMEDIATE"));
    const auto top = db.scalar(kHighestInUse);
    if (!top) return fail(kHighestInUse);
    const int inUse = static_cast<int>(sql::toInt64(*top));
    if (inUse > tables) return StartOfDaySaved{StartOfDaySave::TableInUse, inUse};
    const QString statement = startKum ? QStringLiteral("UPDATE Init SET TableNum = ?, StartKum = ?")
                                       : QStringLiteral("UPDATE Init SET TableNum = ?");
    if (!db.exec(statement, startKum ? sql::Params{tables, QVariant::fromValue(*startKum)} : sql::Params{tables}))
        return fail(statement);
    if (db.changes() == 0) return StartOfDaySaved{StartOfDaySave::NoInitRow, 0};
    if (!tr.commit()) return fail(QStringLiteral("COMMIT"));
    return StartOfDaySaved{};
}

Outcome<bool> HasReservationOn(sql::Database& db, const QDate& day) {
    auto rs = OpenSnapshot(db, QStringLiteral("SELECT \"Date\" FROM Reservation WHERE \"Date\" = ? LIMIT 1"),
                           {day.toString(QStringLiteral("yyyy-MM-dd"))});
    if (!rs) return rs.failure();
    return rs->RecordCount() > 0;
}

}  // namespace pel
