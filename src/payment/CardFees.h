#pragma once
// The card issuers and their fees (table Card): what the card-fee register lists and changes and
// what the payment screen's card picker reads. Nothing here shows a box; the register never adds,
// deletes or renames a card, it only changes a fee, always by the card's code.
#include <optional>
#include <vector>

#include <QString>

#include "db/Currency.h"
#include "db/Outcome.h"
#include "db/Sql.h"

namespace pel::payment {

// The card picker has one button per code.
constexpr int kCardButtons = 13;
// A fee is a percentage of the card amount.
constexpr double kLowestFee = 0.0;
constexpr double kHighestFee = 100.0;

struct CardRow {
    long code = 0;
    QString name;
    double feePercent = 0;  // Card.VAT; an empty value counts as 0
};

// Every card, by name, then code.
Outcome<std::vector<CardRow>> ReadCards(sql::Database& db);
// The card of that code, or no value when there is none.
Outcome<std::optional<CardRow>> ReadCard(sql::Database& db, long code);

// Whether a fee percent is one a card may carry: a number from 0 to 100. The register refuses
// any other, and so does the close of a card payment given one.
bool FeeInRange(double feePercent);

enum class FeeRefusal { None, OutOfRange, CardGone };
// "수수료(%)는 0에서 100 사이로 입력하여 주십시오." / "카드 자료를 찾을 수 없습니다."
QString FeeRefusalText(FeeRefusal r);

// Sets the fee of the one card with that code. Refused: OutOfRange (below 0, above 100 or not a
// number), CardGone (no card has the code any more).
Outcome<FeeRefusal> SetCardFee(sql::Database& db, long code, double feePercent);

// The fee of a card amount: feePercent % of it to four places, halves to even, as the fee was
// always reckoned (exactly now: the percentage is taken at four decimals). The one reckoning of it.
Currency CardFee(Currency amount, double feePercent);

}  // namespace pel::payment
