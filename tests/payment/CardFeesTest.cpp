// The card fees at the data level: listed by name, changed by code only, within 0 to 100.
#include "payment/CardFees.h"

#include <limits>

#include "PaymentFixture.h"

using namespace pel;
using namespace pel::payment;

namespace {
class CardFeeData : public test::PaymentDb {};
}  // namespace

TEST_F(CardFeeData, ListedByNameAndChangedByCode) {
    // Two cards of one name: a fee set for one never reaches the other.
    exec("UPDATE Card SET NAME = '비씨카드' WHERE CODE = 9");
    const auto cards = ReadCards(gDBBasic);
    ASSERT_TRUE(cards.ok());
    ASSERT_EQ(cards->size(), 13u);  // the start-up steps add codes 11 to 13
    EXPECT_EQ(cards->front().name, "KB국민카드");  // Latin letters sort before Hangul
    EXPECT_EQ((*cards)[3].name, "비씨카드");
    EXPECT_EQ((*cards)[3].code, 1);  // one name: by code
    EXPECT_EQ((*cards)[4].code, 9);
    EXPECT_EQ(cards->back().name, "현대카드");

    struct Case {
        double fee;
        FeeRefusal refusal;
        double stored;
    };
    const Case cases[] = {{2.5, FeeRefusal::None, 2.5},   {0, FeeRefusal::None, 0},
                          {100, FeeRefusal::None, 100},   {-0.5, FeeRefusal::OutOfRange, 100},
                          {100.01, FeeRefusal::OutOfRange, 100},
                          {std::numeric_limits<double>::quiet_NaN(), FeeRefusal::OutOfRange, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fee);
        const auto r = SetCardFee(gDBBasic, 1, c.fee);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(*r, c.refusal);
        EXPECT_EQ(ReadCard(gDBBasic, 1)->value().feePercent, c.stored);
        EXPECT_EQ(ReadCard(gDBBasic, 9)->value().feePercent, 1.5);
    }
    EXPECT_EQ(*SetCardFee(gDBBasic, 99, 2), FeeRefusal::CardGone);
    EXPECT_FALSE(ReadCard(gDBBasic, 99)->has_value());
}
