#include "shell/StartOfDay.h"

#include "db/Dao.h"

namespace pel {

namespace {
const QString kProgramError = QStringLiteral("프로그램 수행도중 오류가 발생했습니다.");
}

Outcome<std::optional<StartOfDayRecord>> ReadStartOfDay(sql::Database& db) {
    auto rs = OpenSnapshot(db, QStringLiteral("SELECT TableNum, StartKum FROM Init"));
    if (!rs) return rs.failure();
    if (rs->RecordCount() == 0) return std::optional<StartOfDayRecord>{};
    return std::optional<StartOfDayRecord>{StartOfDayRecord{sql::toDouble(rs->field(QStringLiteral("TableNum"))),
                                                            sql::toCurrency(rs->field(QStringLiteral("StartKum")))}};
}

Outcome<StartOfDaySave> SaveStartOfDay(sql::Database& db, int tables, Currency startKum) {
    const QString statement = QStringLiteral("UPDATE Init SET TableNum = ?, StartKum = ?");
    if (!db.exec(statement, {tables, QVariant::fromValue(startKum)}))
        return DbFailure::fromDatabase(db, statement).asErrorBox(kProgramError);
    return db.changes() == 0 ? StartOfDaySave::NoInitRow : StartOfDaySave::Saved;
}

Outcome<bool> HasReservationOn(sql::Database& db, const QDate& day) {
    auto rs = OpenSnapshot(db, QStringLiteral("SELECT \"Date\" FROM Reservation WHERE \"Date\" = ? LIMIT 1"),
                           {day.toString(QStringLiteral("yyyy-MM-dd"))});
    if (!rs) return rs.failure();
    return rs->RecordCount() > 0;
}

}  // namespace pel
