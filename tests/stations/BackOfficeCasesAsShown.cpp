// Cases of the back office (WritesAsShown.h): the credit book, customers and receipts, the
// purchase book, suppliers and their payments, products and stock counts, the period lists, the
// day close and the settlement, and the data check.
#include <optional>

#include "credit/CreditBook.h"
#include "credit/Customer.h"
#include <gtest/gtest.h>

#include "stations/WritesAsShown.h"

namespace pel::test::asshown {
namespace office {

QString u(const char* s) { return QString::fromUtf8(s); }

// ------------------------------------------------------------------ credit

void addClient(sql::Database& credit, const char* code, const char* name) {
    Exec(credit,
         "INSERT INTO Client (CODE, EnterDate, Name, BaseBalance, NowBalance, Phone1, Phone2, Post, Addr1, Addr2,"
         " BirthDay, MemoDay, Bigo) VALUES (?,'2026-01-01',?,0,0,'','','','','','','','')",
         {u(code), u(name)});
}

long bookCredit(sql::Database& credit, const char* client, long long price, const char* detail) {
    credit::CreditRecord r;
    r.creditDate = u("2026-03-14");
    r.clientCode = u(client);
    r.detail = u(detail);
    r.price = r.total = Currency::fromWhole(price);
    const auto booked = credit::AddCredit(credit, r);
    EXPECT_TRUE(booked.ok());
    return booked.ok() ? *booked : 0;
}

// A credit module's answer: refused as changed or gone elsewhere, or written.
template <class T>
Answer creditAnswer(const credit::Result<T>& r) {
    if (r.ok()) return Written();
    if (r.failed()) return Failed(r.failure().description);
    switch (r.refusal().reason) {
    case credit::Refusal::RowChanged:
    case credit::Refusal::CreditGone:
    case credit::Refusal::ReceiptGone:
    case credit::Refusal::ClientGone:
    case credit::Refusal::ClientUnknown: return Refused();
    default: return Failed(QStringLiteral("refused for another reason: %1").arg(int(r.refusal().reason)));
    }
}

// The credit book's row of the first credit, as the book lists the day.
std::optional<credit::CreditRow> listedCredit(sql::Database& credit) {
    const auto rows = credit::LoadCreditRows(credit, u("2026-03-01"), u("2026-03-31"), QString());
    EXPECT_TRUE(rows.ok() && !rows->empty());
    if (!rows.ok() || rows->empty()) return std::nullopt;
    return rows->front();
}

// Another station deletes the credit the book shows and books another under its key.
Interference creditRebooked() {
    return {.what = u("다른 자리에서 외상을 지우고 같은 번호로 다른 외상 등록"), .run = [](Env& e) {
                ASSERT_TRUE(credit::DeleteCredit(e.other.credit, 1).ok());
                ASSERT_EQ(bookCredit(e.other.credit, "000002", 12000, "갈비탕"), 1);
            }};
}
Interference creditMemoChanged() {
    return {.what = u("다른 자리에서 같은 외상의 비고 변경"), .run = [](Env& e) {
                ASSERT_TRUE(credit::SetCreditText(e.other.credit, 1, credit::CreditText::Memo, u("월말 정산")).ok());
            }};
}

void creditSeed(Env& e) {
    addClient(e.here.credit, "000001", "김철수");
    addClient(e.here.credit, "000002", "박영희");
    bookCredit(e.here.credit, "000001", 5000, "불고기");
}

std::vector<Case> creditBook() {
    const QStringList tables = {u("credit:CREDIT"), u("credit:Client")};
    return {
        {
            .form = u("FrmCredit"),
            .action = u("금액 수정"),
            .seed = creditSeed,
            .read = [](Env& e) -> Write {
                const auto shown = listedCredit(e.here.credit);
                if (!shown) return {};
                return [&db = e.here.credit, shown] {
                    return creditAnswer(credit::SetCreditAmount(db, shown->code, credit::CreditAmount::Price,
                                                                Currency::fromWhole(7000), shown));
                };
            },
            .interferences = {creditRebooked(), creditMemoChanged()},
            .tables = tables,
        },
        {
            .form = u("FrmCredit"),
            .action = u("삭제"),
            .seed = creditSeed,
            .read = [](Env& e) -> Write {
                const auto shown = listedCredit(e.here.credit);
                if (!shown) return {};
                return [&db = e.here.credit, shown] { return creditAnswer(credit::DeleteCredit(db, shown->code, shown)); };
            },
            .interferences = {creditRebooked(), creditMemoChanged()},
            .tables = tables,
        },
    };
}

}  // namespace office

std::vector<Case> BackOfficeCases() {
    std::vector<Case> out;
    for (auto part : {office::creditBook})
        for (Case& c : part()) out.push_back(std::move(c));
    return out;
}

}  // namespace pel::test::asshown
