#include "shell/StartOfDay.h"

#include <algorithm>
#include <cmath>

#include <QStringList>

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

namespace {
// The first Init row, nullopt without one; storedCash (when given) gets its starting cash as the
// column holds it.
Outcome<std::optional<StartOfDayRecord>> readInit(sql::Database& db, QVariant* storedCash) {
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
    const QVariant cash = rs->field(QStringLiteral("StartKum"));
    r.storedCash = sql::toFigure(cash);
    if (const std::optional<Currency> figure = r.storedCash.value()) r.startKum = *figure;
    else r.cashPastRange = true;
    if (storedCash) *storedCash = cash;
    return std::optional<StartOfDayRecord>{r};
}
}  // namespace

Outcome<std::optional<StartOfDayRecord>> ReadStartOfDay(sql::Database& db) { return readInit(db, nullptr); }

Outcome<ClosingStartCash> ReadClosingStartCash(sql::Database& db) {
    QVariant stored;
    const auto init = readInit(db, &stored);
    if (!init) return init.failure();
    ClosingStartCash cash;
    if (!*init) return cash;
    if ((*init)->cashPastRange) cash.pastRange = stored;
    else cash.startKum = (*init)->startKum;
    return cash;
}

Outcome<StartOfDaySaved> SaveStartOfDay(sql::Database& db, const std::optional<StartOfDayRecord>& shown,
                                        const StartOfDayChange& change) {
    auto fail = [&db](const QString& statement) {
        return DbFailure::fromDatabase(db, statement).asErrorBox(kProgramError);
    };
    // The checks and the update in one transaction, so neither another station's save nor a party
    // seated above the count comes between them.
    sql::Transaction tr(db);
    if (!tr.active()) return fail(QStringLiteral("BEGIN IMMEDIATE"));
    const auto stored = ReadStartOfDay(db);
    if (!stored) return DbFailure(stored.failure()).asErrorBox(kProgramError);
    if (!*stored) return StartOfDaySaved{StartOfDaySave::NoInitRow, 0};
    const StartOfDayRecord& now = **stored;
    // Only a field this save writes must still be as shown: one it leaves keeps what is stored.
    if (change.tables && (!shown || shown->tableCount != now.tableCount))
        return StartOfDaySaved{StartOfDaySave::Changed, 0};
    if (change.startKum && (!shown || shown->storedCash != now.storedCash))
        return StartOfDaySaved{StartOfDaySave::Changed, 0};
    const auto top = db.scalar(kHighestInUse);
    if (!top) return fail(kHighestInUse);
    const int inUse = static_cast<int>(sql::toInt64(*top));
    if (inUse > change.tables.value_or(now.tableCount)) return StartOfDaySaved{StartOfDaySave::TableInUse, inUse};
    QStringList set;
    sql::Params params;
    if (change.tables) {
        set << QStringLiteral("TableNum = ?");
        params.push_back(*change.tables);
    }
    if (change.startKum) {
        set << QStringLiteral("StartKum = ?");
        params.push_back(QVariant::fromValue(*change.startKum));
    }
    if (!set.isEmpty()) {
        const QString statement = QStringLiteral("UPDATE Init SET ") + set.join(QStringLiteral(", "));
        if (!db.exec(statement, params)) return fail(statement);
    }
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
