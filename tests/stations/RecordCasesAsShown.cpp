// Cases of the small registers and records (WritesAsShown.h): the memo pad, card fees, table
// names, form rights, the shop record, reservations and order staff.
#include <optional>

#include <gtest/gtest.h>

#include "payment/CardFees.h"
#include "reservations/ReservationData.h"
#include "stations/WritesAsShown.h"

namespace pel::test::asshown {
namespace records {

QString u(const char* s) { return QString::fromUtf8(s); }

std::vector<Case> memoPad() {
    return {{
        .form = u("FrmMiniNotePad"),
        .action = u("저장"),
        .seed = [](Env& e) {
            EXPECT_TRUE(reservations::OpenMemo(e.memoPath, 0).ok());
            EXPECT_TRUE(reservations::SaveMemo(e.memoPath, 0, u("우유 주문")).ok());
        },
        .read = [](Env& e) -> Write {
            const auto opened = reservations::OpenMemo(e.memoPath, 0);
            EXPECT_TRUE(opened.ok() && opened->opened);
            if (!opened.ok()) return {};
            const QString loaded = opened->text;
            return [path = e.memoPath, loaded] {
                const auto saved = reservations::SaveMemo(path, 0, loaded + u("\n생수 2박스"), loaded);
                if (!saved) return Failed(saved.failure().description);
                return saved->saved ? Written() : Refused();
            };
        },
        .interferences = {
            {.what = u("다른 자리에서 메모를 고쳐 저장"),
             .run = [](Env& e) {
                 EXPECT_TRUE(reservations::SaveMemo(e.memoPath, 0, u("우유 주문 취소"), u("우유 주문")).ok());
             }},
            {.what = u("다른 자리에서 메모 행을 지우고 같은 번호로 새 메모"),
             .run = [](Env& e) {
                 sql::Database memo;
                 ASSERT_TRUE(memo.open(e.memoPath));
                 Exec(memo, "DELETE FROM MEMO WHERE SEQ = 0");
                 Exec(memo, "INSERT INTO MEMO (SEQ, TITLE, CONTENTS) VALUES (0, '', '가스 점검 3시')");
             }},
        },
        .tables = {u("memo:MEMO")},
    }};
}

std::vector<Case> cardFees() {
    // The window lists the cards and writes the one fee typed, by the card's code.
    return {{
        .form = u("FrmCard"),
        .action = u("수수료(%) 변경"),
        .seed = [](Env&) {},
        .read = [](Env& e) -> Write {
            const auto cards = payment::ReadCards(e.here.basic);
            EXPECT_TRUE(cards.ok());
            if (!cards.ok()) return {};
            for (const payment::CardRow& c : *cards)
                if (c.code == 1)
                    return [&db = e.here.basic, code = c.code] {
                        const auto set = payment::SetCardFee(db, code, 3.1);
                        if (!set) return Failed(set.failure().description);
                        return *set == payment::FeeRefusal::None ? Written() : Refused();
                    };
            ADD_FAILURE() << "card 1 not listed";
            return {};
        },
        .interferences = {
            {.what = u("다른 자리에서 다른 카드의 수수료 변경"),
             .run = [](Env& e) { ASSERT_EQ(*payment::SetCardFee(e.other.basic, 2, 1.9), payment::FeeRefusal::None); },
             .mustStand = u("basic: SELECT CODE, NAME, VAT FROM Card WHERE CODE <> 1 ORDER BY CODE")},
            {.what = u("다른 프로그램이 같은 카드의 이름 변경"),
             .run = [](Env& e) { Exec(e.other.basic, "UPDATE Card SET NAME = 'BC카드' WHERE CODE = 1"); },
             .mustStand = u("basic: SELECT CODE, NAME FROM Card ORDER BY CODE")},
        },
        .tables = {u("basic:Card")},
        .kind = Kind::OthersStand,
    }};
}

}  // namespace records

std::vector<Case> RecordCases() {
    std::vector<Case> out;
    for (auto part : {records::memoPad, records::cardFees})
        for (Case& c : part()) out.push_back(std::move(c));
    return out;
}

}  // namespace pel::test::asshown
