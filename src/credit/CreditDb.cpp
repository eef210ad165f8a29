/*
 * Implements the credit data checks and balance moves that hand back a value, a refusal or a
 * database failure instead of showing a box. CheckPicked and MoveBalance read the Client row
 * before writing anything, and refuse when it is missing or no longer stands as picked.
 * MoveBalanceIfStored is the lenient form for rows whose customer may be gone. The amount and
 * width checks run before any statement.
 */
#include "credit/CreditDb.h"

#include "common/TextHelpers.h"
#include "platform/TextLimit.h"

namespace pel::credit {

// The failure is taken from db's last statement, with statement attached, and turned into an error
// box led by sentence.
DbFailure creditFailure(const sql::Database& db, const QString& sentence, const QString& statement) {
    DbFailure f = DbFailure::fromDatabase(db, statement);
    return f.asErrorBox(sentence);
}

Outcome<bool> ClientExists(sql::Database& db, const QString& code) {
    static const QString q = QStringLiteral("SELECT count(*) FROM Client WHERE CODE = ?");
    const auto v = db.scalar(q, {code});
    // A null scalar means the query itself failed, so it comes back as a database failure rather
    // than as "no customer".
    if (!v) return DbFailure::fromDatabase(db, q);
    return sql::toInt64(*v) > 0;
}

DoneResult CheckPicked(sql::Database& db, const Picked& client) {
    if (client.code.trimmed().isEmpty()) return Refused(Refusal::NoClient);
    static const QString q = QStringLiteral("SELECT Name FROM Client WHERE CODE = ?");
    sql::Snapshot rs;
    if (!rs.load(db, q, {client.code})) return DbFailure::fromDatabase(db, q);
    if (rs.RecordCount() == 0) return Refused(Refusal::ClientUnknown, client.code);
    // A customer is found under the code, but their stored name must still match the picked one;
    // otherwise the code now names another customer or a renamed one.
    if (!client.standsAs(sql::toText(rs.field(QStringLiteral("Name"))))) return Refused(Refusal::ClientChanged, client.code);
    return Done{};
}

DoneResult MoveBalance(sql::Database& db, const QString& code, Currency add, Currency less) {
    if (code.trimmed().isEmpty()) return Refused(Refusal::NoClient);
    static const QString read = QStringLiteral("SELECT NowBalance FROM Client WHERE CODE = ?");
    sql::Snapshot rs;
    if (!rs.load(db, read, {code})) return DbFailure::fromDatabase(db, read);
    if (rs.RecordCount() == 0) return Refused(Refusal::ClientUnknown, code);
    // This runs after the existence check, so even a zero move refuses an unknown code. For
    // example, add 5,000 and less 5,000 give Done with no UPDATE.
    if (add == less) return Done{};
    // The balance is summed exactly with add and the negated less. For example, 10,000 + 3,000 -
    // 1,000 writes 12,000. A result that is past the range or not storable gives OutOfRange, and
    // nothing is written.
    const std::optional<Currency> now = Currency::storableSum({sql::toCurrency(rs.field(0)), add, -less});
    if (!now) return Refused(Refusal::OutOfRange, code);
    if (!db.exec(QStringLiteral("UPDATE Client SET NowBalance = ? WHERE CODE = ?"), {QVariant::fromValue(*now), code}))
        return creditFailure(db, kEditFailed);
    return Done{};
}

DoneResult MoveBalanceIfStored(sql::Database& db, const QString& code, Currency add, Currency less) {
    // An empty code gives Done here, not NoClient. The code is not trimmed, so an all-blank code
    // still reaches MoveBalance and is refused.
    if (add == less || code.isEmpty()) return Done{};
    auto r = MoveBalance(db, code, add, less);
    // Only ClientUnknown is swallowed; OutOfRange and database failures pass through.
    if (r.refused() && r.refusal().reason == Refusal::ClientUnknown) return Done{};
    return r;
}

Result<Currency> AmountSum(const QString& code, std::initializer_list<Currency> terms) {
    if (const std::optional<Currency> s = Currency::sum(terms)) return *s;
    return Refused(Refusal::OutOfRange, code);
}

std::optional<Refused> checkStorable(const QString& subject, std::initializer_list<Currency> amounts,
                                     Currency::Column column) {
    // The first amount that is not storable refuses the whole list, and an empty list passes.
    for (Currency a : amounts)
        if (!a.storable(column)) return Refused(Refusal::OutOfRange, subject);
    return std::nullopt;
}

QString AmountText(Currency c) { return ExactMoneyText(c); }

std::optional<Refused> checkWidth(const QString& text, int width, const QString& caption) {
    if (!FitsChars(text, width)) return Refused(Refusal::TooLong, caption, width);
    return std::nullopt;
}

}  // namespace pel::credit
