// Cases of the credit windows that book on, move a row to or delete a customer they picked or
// listed (WritesAsShown.h): the receipt dialog's save of a new receipt and of a receipt moved to
// another customer, the credit book's entry row and its customer cell, and the customer register's
// and picker's delete. The other station replaces the customer under its code in between: the
// write must not land on whoever holds the code now.
#include <optional>

#include <gtest/gtest.h>

#include "credit/CreditBook.h"
#include "credit/Customer.h"
#include "credit/Receipt.h"
#include "stations/WritesAsShown.h"

namespace pel::test::asshown {
namespace credpicked {

QString u(const char* s) { return QString::fromUtf8(s); }

void seedClients(Env& e) {
    AddClient(e.here.credit, "000001", "김철수", "010-1111-1111");
    AddClient(e.here.credit, "000002", "박영희", "010-2222-2222");
}

// The write refused because the customer picked or listed is not the one under its code now, or
// written. Any other refusal fails the case: it would pass for the wrong reason.
template <class T>
Answer pickedAnswer(const credit::Result<T>& r) {
    return AnswerOf(r, {credit::Refusal::ClientChanged, credit::Refusal::RowChanged});
}

// 박영희 as a picker lists her (the customer box's lookup, the credit book's customer cell).
std::optional<Picked> pickedFromList(sql::Database& credit) {
    const auto rows = credit::SearchClientRows(credit, QString());
    EXPECT_TRUE(rows.ok());
    if (rows.ok())
        for (const credit::ClientRow& r : *rows)
            if (r.code == u("000002")) return Picked{r.code, r.name};
    ADD_FAILURE() << "customer 000002 not listed";
    return std::nullopt;
}

// 박영희 as a list (the register, or the picker) shows her.
std::optional<credit::ClientRow> listedClient(sql::Database& credit, bool picker) {
    const auto rows = picker ? credit::SearchClientRows(credit, QString()) : credit::LoadClientRows(credit, QString());
    EXPECT_TRUE(rows.ok());
    if (rows.ok())
        for (const credit::ClientRow& r : *rows)
            if (r.code == u("000002")) return r;
    ADD_FAILURE() << "customer 000002 not listed";
    return std::nullopt;
}

// The other station deletes 박영희 (010-2222-2222), whom nothing refers to, and registers another
// 박영희 (010-9999-9999), who takes her code: the name alone does not tell them apart.
Interference sameNameReplacedElsewhere() {
    return {.what = u("다른 자리에서 고객을 지우고 같은 이름의 새 고객 등록(같은 번호, 다른 전화번호)"), .run = [](Env& e) {
                const auto her = listedClient(e.other.credit, false);
                ASSERT_TRUE(her.has_value());
                ASSERT_TRUE(credit::Customer::Delete(e.other.credit, *her).ok());
                credit::Customer n;
                n.fldName = u("박영희");
                n.fldTel1 = u("010-9999-9999");
                ASSERT_TRUE(n.Save(e.other.credit, true).ok());
                ASSERT_EQ(n.fldCode, u("000002"));
            }};
}

// The other station deletes 박영희, whom nothing refers to, and registers 박영희 again with her
// telephone, a post code and an opening balance of 30,000: she takes the code back and reads the
// same in every field the lists show.
Interference reRegisteredElsewhere() {
    return {.what = u("다른 자리에서 고객을 지우고 우편번호와 기초 미수금 30,000으로 다시 등록(같은 번호, 목록의 칸은 같음)"),
            .run = [](Env& e) {
                const auto her = listedClient(e.other.credit, false);
                ASSERT_TRUE(her.has_value());
                ASSERT_TRUE(credit::Customer::Delete(e.other.credit, *her).ok());
                credit::Customer n;
                n.fldName = her->name;
                n.fldTel1 = her->phone1;
                n.fldZipCode = u("135-080");
                n.setFldBaseBalance(Currency::fromWhole(30000));
                ASSERT_TRUE(n.Save(e.other.credit, true).ok());
                ASSERT_EQ(n.fldCode, u("000002"));
                const auto again = listedClient(e.other.credit, false);
                ASSERT_TRUE(again.has_value());
                ASSERT_EQ(QStringList({again->name, again->phone1, again->address(), again->memo, again->birthDay,
                                       again->memoDay}),
                          QStringList({her->name, her->phone1, her->address(), her->memo, her->birthDay, her->memoDay}));
            }};
}

std::vector<Case> receipts() {
    const QStringList tables = {u("credit:Receive"), u("credit:Client")};
    return {
        {
            .form = u("FrmReceiveSub"),
            .action = u("저장(입금 등록)"),
            .seed = seedClients,
            .read = [](Env& e) -> Write {
                // 입금 등록 opened on 박영희: the box shows her as stored then.
                const auto name = credit::Customer::GetClientName(e.here.credit, u("000002"));
                EXPECT_TRUE(name.ok() && *name == u("박영희"));
                if (!name.ok()) return {};
                return [&db = e.here.credit, client = Picked{u("000002"), *name}] {
                    credit::Receipt r;
                    r.fldReceiveDate = u("2026-03-14");
                    r.fldAmount = Currency::fromWhole(5000);
                    return pickedAnswer(r.Save(db, client, true));
                };
            },
            .interferences = {CustomerReplacedElsewhere()},
            .tables = tables,
        },
        {
            .form = u("FrmReceiveSub"),
            .action = u("저장(입금 수정, 고객 변경)"),
            .seed = [](Env& e) {
                seedClients(e);
                credit::Receipt r;
                r.fldReceiveDate = u("2026-03-14");
                r.fldAmount = Currency::fromWhole(3000);
                EXPECT_TRUE(r.Save(e.here.credit, Picked{u("000001"), u("김철수")}, true).ok());
            },
            .read = [](Env& e) -> Write {
                // 입금 수정 opened on the receipt as loaded, its customer changed to 박영희 picked.
                credit::Receipt r;
                r.fldCode = 1;
                EXPECT_TRUE(r.Find(e.here.credit).value());
                const auto client = pickedFromList(e.here.credit);
                if (!client) return {};
                return [&db = e.here.credit, r, loaded = credit::RowOfReceipt(r), client = *client]() mutable {
                    return pickedAnswer(r.Save(db, client, false, loaded));
                };
            },
            .interferences = {CustomerReplacedElsewhere()},
            .tables = tables,
        },
    };
}

std::vector<Case> creditBook() {
    const QStringList tables = {u("credit:CREDIT"), u("credit:Client")};
    return {
        {
            .form = u("FrmCredit"),
            .action = u("고객명 셀(새 줄)"),
            .seed = seedClients,
            .read = [](Env& e) -> Write {
                // 박영희 picked in the entry row's customer cell books the row.
                const auto client = pickedFromList(e.here.credit);
                if (!client) return {};
                return [&db = e.here.credit, client = *client] {
                    credit::CreditRecord rec;
                    rec.creditDate = u("2026-03-14");
                    return pickedAnswer(credit::AddCredit(db, client, rec));
                };
            },
            .interferences = {CustomerReplacedElsewhere()},
            .tables = tables,
        },
        {
            .form = u("FrmCredit"),
            .action = u("고객명 셀"),
            .seed = [](Env& e) {
                seedClients(e);
                credit::CreditRecord rec;
                rec.creditDate = u("2026-03-14");
                rec.detail = u("불고기");
                rec.price = rec.total = Currency::fromWhole(5000);
                EXPECT_TRUE(credit::AddCredit(e.here.credit, Picked{u("000001"), u("김철수")}, rec).ok());
            },
            .read = [](Env& e) -> Write {
                // The book's row of 김철수 moved to 박영희 picked in its customer cell.
                const auto rows = credit::LoadCreditRows(e.here.credit, u("2026-03-01"), u("2026-03-31"), QString());
                EXPECT_TRUE(rows.ok() && rows->size() == 1u);
                if (!rows.ok() || rows->empty()) return {};
                const auto client = pickedFromList(e.here.credit);
                if (!client) return {};
                return [&db = e.here.credit, shown = rows->front(), client = *client] {
                    return pickedAnswer(credit::SetCreditClient(db, shown.code, client, shown));
                };
            },
            .interferences = {CustomerReplacedElsewhere()},
            .tables = tables,
        },
    };
}

std::vector<Case> customerDeletes() {
    auto deleteCase = [](const char* form, bool picker) {
        return Case{
            .form = u(form),
            .action = u("삭제"),
            .seed = seedClients,
            .read = [picker](Env& e) -> Write {
                const auto shown = listedClient(e.here.credit, picker);
                if (!shown) return {};
                return [&db = e.here.credit, shown = *shown] {
                    return pickedAnswer(credit::Customer::Delete(db, shown));
                };
            },
            .interferences = {sameNameReplacedElsewhere(), reRegisteredElsewhere()},
            .tables = {u("credit:Client")},
        };
    };
    return {deleteCase("FrmClient4Sale", false), deleteCase("FrmClient4SaleSearch", true)};
}

}  // namespace credpicked

std::vector<Case> CreditPickedCases() {
    std::vector<Case> out;
    for (auto part : {credpicked::receipts, credpicked::creditBook, credpicked::customerDeletes})
        for (Case& c : part()) out.push_back(std::move(c));
    return out;
}

}  // namespace pel::test::asshown
