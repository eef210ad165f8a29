// Cases of the period collection list under a kind filter (WritesAsShown.h): F4 deletes every part
// of a payment, the parts the list did not show too, so the other station changing such a part
// must stop it as much as a change to the part shown.
#include <gtest/gtest.h>

#include "payment/SaleClosing.h"
#include "stations/WritesAsShown.h"
#include "statements/PeriodLists.h"

namespace pel::test::asshown {
namespace smallcases {

QString u(const char* s) { return QString::fromUtf8(s); }

const char* const kPaidAt = "2026-03-14-18-00-00";
constexpr int kPaidTable = 5;

// Table 5 paid 5,000 in cash and 7,000 by card (no fee) in one payment.
void paidInCashAndCard(sql::Database& basic) {
    Exec(basic, "INSERT INTO Deposit (DealDate, Gubun, Kum, DC, TableNo) VALUES (?, 0, 5000, 0, ?)", {u(kPaidAt), kPaidTable});
    Exec(basic, "INSERT INTO Deposit (DealDate, Gubun, Kum, DC, TableNo) VALUES (?, 1, 7000, 0, ?)", {u(kPaidAt), kPaidTable});
    Exec(basic, "INSERT INTO CardTotal (Code, TradeKum, VatKum, DealDate) VALUES (1, 7000, 0, ?)", {u(kPaidAt)});
}

// The other station's 수금수정 of the payment: the tender it saves instead.
void correctElsewhere(Env& e, payment::Tender tender) {
    const auto stored = payment::ReadStoredPayment(e.other.basic, u(kPaidAt), kPaidTable);
    ASSERT_TRUE(stored.ok() && stored->found && stored->cardTotal);
    if (tender.kind == payment::PayKind::Card) {
        tender.cardCode = stored->cardTotal->code;
        tender.feePercent = stored->feePercent;
    }
    const auto done = payment::CorrectPayment(e.other.basic, {u(kPaidAt), kPaidTable, stored->cardTotal, tender}, &*stored);
    ASSERT_TRUE(done.ok());
    ASSERT_EQ(done->refusal, payment::PayRefusal::None);
}

std::vector<Case> filteredReceipts() {
    return {{
        .form = u("FrmListReceipts"),
        .action = u("F4"),
        .seed = [](Env& e) { paidInCashAndCard(e.here.basic); },
        .read = [](Env& e) -> Write {
            // 구분 set to 현금: the list shows the cash part only.
            const auto lines = statements::LoadReceipts(
                e.here.basic, {.fromStamp = u("2026-03-14-00-00-00"), .toStamp = u("2026-03-14-23-59-59"), .kind = 0});
            EXPECT_TRUE(lines.ok());
            if (!lines.ok()) return {};
            statements::ShownPayment shown{.lines = {}};
            for (const statements::ReceiptLine& l : *lines)
                if (l.stamp == u(kPaidAt) && l.table == kPaidTable) shown.lines.push_back(l);
            EXPECT_EQ(shown.lines.size(), 1u);
            if (shown.lines.size() != 1) return {};
            return [&db = e.here.basic, shown] {
                const auto done = statements::DeletePayment(db, u(kPaidAt), kPaidTable, shown);
                if (!done) return Failed(done.failure().description);
                if (done->changed) return Refused();
                return done->parts == 2 ? Written() : Failed(u("not every part of the payment deleted"));
            };
        },
        .interferences = {
            {.what = u("다른 자리에서 카드 부분을 8,000으로 수정(수금수정)"),
             .run = [](Env& e) {
                 correctElsewhere(e, {payment::PayKind::Card, Currency::fromWhole(8000), Currency::fromWhole(5000)});
             }},
            {.what = u("다른 자리에서 카드 부분을 없애고 현금 5,000만 남김(수금수정)"),
             .run = [](Env& e) { correctElsewhere(e, {payment::PayKind::Cash, Currency::fromWhole(5000), Currency()}); }},
        },
        .tables = {u("basic:Deposit"), u("basic:CardTotal")},
    }};
}

}  // namespace smallcases

std::vector<Case> SmallCases() { return smallcases::filteredReceipts(); }

}  // namespace pel::test::asshown
