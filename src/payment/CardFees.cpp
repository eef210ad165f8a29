/*
 * Reads the Card table's fee percentages, kept in its VAT column, and changes them one card at a
 * time. It also computes a fee from an amount. FeeInRange guards SetCardFee's writes, and
 * FeeRefusalText turns each refusal into the message shown to the user.
 */
#include "payment/CardFees.h"

#include <cmath>

namespace pel::payment {

namespace {

// Expects the columns in the order CODE, NAME, VAT, as both SELECTs list them.
CardRow cardOf(const std::vector<QVariant>& r) {
    return {static_cast<long>(sql::toInt64(r[0])), sql::toText(r[1]), sql::toDouble(r[2])};
}

}  // namespace

Outcome<std::vector<CardRow>> ReadCards(sql::Database& db) {
    // Sorting by CODE after NAME gives cards that share a name a fixed order.
    const QString q = QStringLiteral("SELECT CODE, NAME, VAT FROM Card ORDER BY NAME, CODE");
    sql::Snapshot rs;
    if (!rs.load(db, q)) return DbFailure::fromDatabase(db, q);
    std::vector<CardRow> out;
    out.reserve(rs.rows().size());
    for (const auto& r : rs.rows()) out.push_back(cardOf(r));
    return out;
}

Outcome<std::optional<CardRow>> ReadCard(sql::Database& db, long code) {
    const QString q = QStringLiteral("SELECT CODE, NAME, VAT FROM Card WHERE CODE = ?");
    sql::Snapshot rs;
    if (!rs.load(db, q, {static_cast<qlonglong>(code)})) return DbFailure::fromDatabase(db, q);
    // No matching card gives an empty optional, which is distinct from a failed read.
    if (rs.RecordCount() == 0) return std::optional<CardRow>();
    return std::optional<CardRow>(cardOf(rs.row(0)));
}

bool FeeInRange(double feePercent) {
    // isfinite also refuses infinities, so only real numbers within the bounds pass.
    return std::isfinite(feePercent) && feePercent >= kLowestFee && feePercent <= kHighestFee;
}

Currency CardFee(Currency amount, double feePercent) {
    const std::optional<Decimal4> pct = Decimal4::fromDouble(feePercent);
    if (!pct) return {};
    // Rounds half to even at 4 decimals. A percentage that cannot convert, or a failed
    // computation, gives a default Currency.
    return amount.percent(*pct, {4, Rounding::HalfEven}).value_or(Currency());
}

QString FeeRefusalText(FeeRefusal r) {
    switch (r) {
    case FeeRefusal::None: return {};
    case FeeRefusal::OutOfRange: return QStringLiteral("수수료(%)는 0에서 100 사이로 입력하여 주십시오.");
    case FeeRefusal::CardGone: return QStringLiteral("카드 자료를 찾을 수 없습니다.");
    }
    return {};
}

Outcome<FeeRefusal> SetCardFee(sql::Database& db, long code, double feePercent) {
    // Checked before the database is touched, so a bad value is never written.
    if (!FeeInRange(feePercent)) return FeeRefusal::OutOfRange;
    // One statement: the row is there or it is not, no transaction needed.
    const QString q = QStringLiteral("UPDATE Card SET VAT = ? WHERE CODE = ?");
    if (!db.exec(q, {feePercent, static_cast<qlonglong>(code)})) return DbFailure::fromDatabase(db, q);
    // No row changed means no card has that code.
    return db.changes() == 0 ? FeeRefusal::CardGone : FeeRefusal::None;
}

}  // namespace pel::payment
