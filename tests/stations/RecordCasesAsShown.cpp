// Cases of the small registers and records (WritesAsShown.h): the memo pad, card fees, table
// names, form rights, the shop record, reservations and order staff, the passwords and the start
// of day.
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "payment/CardFees.h"
#include "reservations/ReservationData.h"
#include "shell/FormRights.h"
#include "shell/LoginDialog.h"
#include "shell/Options.h"
#include "shell/PasswordHash.h"
#include "shell/ShopRecord.h"
#include "shell/StartOfDay.h"
#include "shell/StartOfDayDialog.h"
#include "stations/WritesAsShown.h"
#include "support/ScriptedPrompter.h"

namespace pel::test::asshown {
namespace records {

QString u(const char* s) { return QString::fromUtf8(s); }

// One case: the pad's memo 0 is seeded with "우유 주문", this station reads it, and its save appends a
// line to what it read. One interference saves over the memo through the memo functions. The other
// deletes and reinserts the row directly, under the same SEQ with other contents.
std::vector<Case> memoPad() {
    return {{
        .form = u("FrmMiniNotePad"),
        .action = u("저장"),
        .seed = [](Env& e) {
            // Memo 0 is opened before its first save. The seeded text is then what both stations
            // read as loaded.
            EXPECT_TRUE(reservations::OpenMemo(e.memoPath, 0).ok());
            EXPECT_TRUE(reservations::SaveMemo(e.memoPath, 0, u("우유 주문")).ok());
        },
        .read = [](Env& e) -> Write {
            const auto opened = reservations::OpenMemo(e.memoPath, 0);
            EXPECT_TRUE(opened.ok());
            if (!opened.ok()) return {};
            const QString loaded = opened->text;
            // The write passes the loaded text as the text the stored memo must still match. With
            // either interference the stored text differs, so `saved` comes back false and the
            // answer is Refused. A failed outcome answers Failed.
            return [path = e.memoPath, loaded] {
                const auto saved = reservations::SaveMemo(path, 0, loaded + u("\n생수 2박스"), loaded);
                if (!saved) return Failed(saved.failure().description);
                return saved->saved ? Written() : Refused();
            };
        },
        .interferences = {
            {.what = u("다른 자리에서 메모를 고쳐 저장"),
             .run = [](Env& e) {
                 // The other station also passes the text it read, "우유 주문", so its save goes
                 // through against the seed. It leaves the stored memo different from what this
                 // station loaded.
                 EXPECT_TRUE(reservations::SaveMemo(e.memoPath, 0, u("우유 주문 취소"), u("우유 주문")).ok());
             }},
            {.what = u("다른 자리에서 메모 행을 지우고 같은 번호로 새 메모"),
             .run = [](Env& e) {
                 // This interference opens its own connection to the memo file and bypasses the
                 // memo functions. SEQ 0 keeps its key but gets new contents, so only a comparison
                 // of contents can tell the row changed.
                 sql::Database memo;
                 ASSERT_TRUE(memo.open(e.memoPath));
                 Exec(memo, "DELETE FROM MEMO WHERE SEQ = 0");
                 Exec(memo, "INSERT INTO MEMO (SEQ, TITLE, CONTENTS) VALUES (0, '', '가스 점검 3시')");
             }},
        },
        .tables = {u("memo:MEMO")},
    }};
}

// The case's kind is OthersStand: the write sets card 1's fee to 3.1, and each mustStand query
// must read the same before and after it. The first query covers every column shown of the other
// cards. The second covers every card's code and name, so the fee write must not put card 1's old
// name back.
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
            // The write is built only when card 1 is among the cards read. Otherwise the case
            // fails and returns an empty Write.
            for (const payment::CardRow& c : *cards)
                if (c.code == 1)
                    return [&db = e.here.basic, code = c.code] {
                        // FeeRefusal::None answers Written. Any other refusal answers Refused, and
                        // a failed outcome answers Failed.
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

// ------------------------------------------------------------------ reservations

qint64 reserve(sql::Database& credit, const char* time, const char* name) {
    // Each reservation is for 2026-03-20, at the given time and under the given name. The refusal
    // text must be empty. The code returned is 0 when the outcome failed.
    const reservations::NewReservation r{u("2026-03-01"), u("09:00"), u("2026-03-20"), u(time), u(name), u(""),
                                         u(""),           u("2"),     u(""),           u("0"),  u("0")};
    const auto added = reservations::AddReservation(credit, r);
    EXPECT_TRUE(added && added->refusal.isEmpty());
    return added ? added->code : 0;
}

// Lists March with an empty filter and takes the first row as the one the window shows. Only one
// reservation is seeded here, so that row is the seeded one. An empty or failed list fails the
// expectation and yields nullopt.
std::optional<reservations::Reservation> listedReservation(sql::Database& credit) {
    const auto rows = reservations::ListReservations(credit, u("2026-03-01"), u("2026-03-31"), QString());
    EXPECT_TRUE(rows.ok() && !rows->empty());
    if (!rows.ok() || rows->empty()) return std::nullopt;
    return rows->front();
}

// A non-empty refusal text answers Failed, not Refused: only `gone` or `changed` counts as the
// refusal these cases test.
Answer written(const Outcome<reservations::Written>& w) {
    if (!w) return Failed(w.failure().description);
    if (!w->refusal.isEmpty()) return Failed(w->refusal);
    return w->gone || w->changed ? Refused() : Written();
}

std::vector<Case> reservationBook() {
    // Both interferences are shared by every reservation case below, each cell write and the
    // delete alike.
    const std::vector<Interference> others = {
        {.what = u("다른 자리에서 예약을 지우고 같은 번호로 다른 예약"),
         .run = [](Env& e) {
             const auto shown = listedReservation(e.other.credit);
             ASSERT_TRUE(shown.has_value());
             ASSERT_EQ(reservations::DeleteReservation(e.other.credit, shown->code).value(), reservations::Deleted::Done);
             // A table laid down elsewhere may number without AUTOINCREMENT: the key comes back.
             const qint64 next = reserve(e.other.credit, "19:00", "김영희");
             // The new reservation's code is moved onto the deleted one's code. The key therefore
             // comes back even where the table does not reuse it, and a write by code alone would
             // land on 김영희's reservation.
             Exec(e.other.credit, "UPDATE Reservation SET Code = ? WHERE Code = ?", {shown->code, next});
         }},
        {.what = u("다른 자리에서 같은 예약의 메모 변경"),
         .run = [](Env& e) {
             const auto shown = listedReservation(e.other.credit);
             ASSERT_TRUE(shown.has_value());
             // The other station passes the row it read, so its write must go through: no refusal
             // text, not changed, not gone.
             const auto w = reservations::WriteReservationField(e.other.credit, shown->code, reservations::Field::Memo,
                                                                u("창가 자리"), shown);
             ASSERT_TRUE(w && w->refusal.isEmpty() && !w->changed && !w->gone);
         }},
    };
    // One reservation, 홍길동 at 18:00. `listedReservation` then finds it as the only row of March.
    const auto seed = [](Env& e) { reserve(e.here.credit, "18:00", "홍길동"); };
    // Each cell of a stored reservation (its booking date and time are locked once it is stored).
    const struct {
        const char* cell;
        reservations::Field field;
        const char* text;
    } cells[] = {
        {"예약 일자 셀", reservations::Field::Date, "2026-03-21"},  {"시간 셀(4열)", reservations::Field::Time, "19:30"},
        {"고객명 셀", reservations::Field::Name, "홍길순"},         {"전화번호 셀", reservations::Field::TelNum, "010-1111-2222"},
        {"내 용 셀", reservations::Field::Memo, "생일 케이크"},     {"인원수 셀", reservations::Field::MemNum, "4"},
        {"테이블 셀", reservations::Field::TableNum, "3"},          {"계약금 셀", reservations::Field::Earnest, "10000"},
        {"잔금 셀", reservations::Field::MoneyLeft, "50000"},
    };
    std::vector<Case> out;
    // Each read lambda copies its entry `c`. The write built later still has the field and text
    // after the loop has moved on.
    for (const auto& c : cells)
        out.push_back({
            .form = u("FrmReservation"),
            .action = u(c.cell),
            .seed = seed,
            .read = [c](Env& e) -> Write {
                const auto shown = listedReservation(e.here.credit);
                if (!shown) return {};
                // `shown` is passed as the row the window read, so the write can be checked
                // against the stored row and not by code alone.
                return [&db = e.here.credit, shown, c] {
                    return written(reservations::WriteReservationField(db, shown->code, c.field, u(c.text), shown));
                };
            },
            .interferences = others,
            .tables = {u("credit:Reservation")},
        });
    // The delete also passes the row read. Only Deleted::Done answers Written; any other result is
    // Refused.
    out.push_back({
            .form = u("FrmReservation"),
            .action = u("삭제"),
            .seed = seed,
            .read = [](Env& e) -> Write {
                const auto shown = listedReservation(e.here.credit);
                if (!shown) return {};
                return [&db = e.here.credit, shown] {
                    const auto d = reservations::DeleteReservation(db, shown->code, shown);
                    if (!d) return Failed(d.failure().description);
                    return *d == reservations::Deleted::Done ? Written() : Refused();
                };
            },
            .interferences = others,
            .tables = {u("credit:Reservation")},
        });
    return out;
}

// ------------------------------------------------------------------ table names, rights, the shop record

// The register of table names writes the one name typed, keyed by the table's number.
std::vector<Case> tableNames() {
    // Tables 1 and 2 are seeded with names, and the write stores "룸1" for table 1 by number only.
    // SaveTableName yields an empty string on success and a message otherwise. The message answers
    // Failed, since this case expects no refusal. The name given to table 2 elsewhere must stand.
    return {{
        .form = u("FrmEnterTableName"),
        .action = u("테이블명 저장"),
        .seed = [](Env& e) {
            EXPECT_EQ(reservations::SaveTableName(e.here.basic, 1, u("창가1")).value(), QString());
            EXPECT_EQ(reservations::SaveTableName(e.here.basic, 2, u("창가2")).value(), QString());
        },
        .read = [](Env& e) -> Write {
            const auto names = reservations::ReadTableNames(e.here.basic);
            // Table 1 must be among the names read, as the window can only rename a table it
            // lists.
            EXPECT_TRUE(names.ok() && names->names.count(1));
            if (!names.ok()) return {};
            return [&db = e.here.basic] {
                const auto saved = reservations::SaveTableName(db, 1, u("룸1"));
                if (!saved) return Failed(saved.failure().description);
                return saved->isEmpty() ? Written() : Failed(*saved);
            };
        },
        .interferences = {
            {.what = u("다른 자리에서 다른 테이블의 이름 변경"),
             .run = [](Env& e) { EXPECT_EQ(reservations::SaveTableName(e.other.basic, 2, u("룸2")).value(), QString()); },
             .mustStand = u("basic: SELECT TableNo, NAME FROM TableName WHERE TableNo <> 1 ORDER BY TableNo")},
        },
        .tables = {u("basic:TableName")},
        .kind = Kind::OthersStand,
    }};
}

// The rights window writes only the rows whose mark was changed, each its level.
std::vector<Case> formRights() {
    // After the two access checks at level 0, LoadRights is expected to list two rows. The write
    // sets only FrmProduct to level 1, and the other station sets FrmCredit. The mustStand query
    // compares every row except FrmProduct's, matched through `upper()` so the letter case of the
    // stored name does not matter.
    return {{
        .form = u("frmAuthority"),
        .action = u("저장"),
        .seed = [](Env& e) {
            EXPECT_FALSE(CheckFormAccess(e.here.basic, u("FrmProduct"), u("상품등록"), 0).failure.has_value());
            EXPECT_FALSE(CheckFormAccess(e.here.basic, u("FrmCredit"), u("외상등록"), 0).failure.has_value());
        },
        .read = [](Env& e) -> Write {
            const auto rows = LoadRights(e.here.basic);
            EXPECT_TRUE(rows.ok() && rows->size() == 2);
            if (!rows.ok()) return {};
            return [&db = e.here.basic] {
                const VoidOutcome saved = SaveRightsLevels(db, {{u("FrmProduct"), 1}});
                return saved ? Written() : Failed(saved.failure().description);
            };
        },
        .interferences = {
            {.what = u("다른 자리에서 다른 화면의 권한 변경"),
             .run = [](Env& e) { ASSERT_TRUE(SaveRightsLevels(e.other.basic, {{u("FrmCredit"), 1}}).ok()); },
             .mustStand = u("basic: SELECT * FROM FormAuthority WHERE upper(FormName) <> 'FRMPRODUCT' ORDER BY rowid")},
        },
        .tables = {u("basic:FormAuthority")},
        .kind = Kind::OthersStand,
    }};
}

// The shop record as the window loaded it; its fields with the phone typed over.
std::optional<ShopRecordChange> shopTyped(Env& e) {
    // `shop` carries the record read with the phone typed over; `shopShown` carries the record
    // exactly as read. SaveShopRecord can therefore tell a change made elsewhere since the read.
    const auto shop = ReadShopRecord(e.here.basic);
    EXPECT_TRUE(shop.ok() && shop->has_value());
    if (!shop.ok() || !shop->has_value()) return std::nullopt;
    ShopRecordChange change;
    change.shop = **shop;
    change.shop->phone = u("02-555-1234");
    change.shopShown = **shop;
    return change;
}
// A save that returns false answers Refused; a failed outcome answers Failed.
Answer saveShop(sql::Database& db, const ShopRecordChange& change) {
    const auto saved = SaveShopRecord(db, change);
    if (!saved.ok()) return Failed(saved.failure().description);
    return saved.value() ? Written() : Refused();
}

// The other station's 사용자 등록 stores a new administrator (or login) password over the one its
// window showed.
void shopPasswordElsewhere(Env& e, bool admin, const QString& stored) {
    // The other window's read password is passed as the one being replaced, so its save must be
    // written. An empty `stored` clears the password, which the interferences label as 해제.
    const auto shown = admin ? ReadAdminPassword(e.other.basic) : ReadLoginPassword(e.other.basic);
    ASSERT_TRUE(shown.ok());
    ShopRecordChange change;
    (admin ? change.admin : change.login) = PasswordChange{*shown, stored};
    ASSERT_TRUE(SaveShopRecord(e.other.basic, change).value());
}

// A new password typed into the window replaces only the one it read: one set or changed at the
// other station since is not replaced unseen.
Case shopPasswordTyped(bool admin) {
    // The administrator's password is stored in its admin form through StoreAdminPassword. The
    // login password's hash is written straight into Environment.PassWord.
    return {
        .form = u("FrmTrader"),
        .action = admin ? u("저장(관리자 암호 변경)") : u("저장(로그인 암호 변경)"),
        .seed = [admin](Env& e) {
            if (admin) {
                ASSERT_TRUE(StoreAdminPassword(e.here.basic, *pwd::adminStoredForm(u("1234"))).ok());
            } else {
                Exec(e.here.basic, "UPDATE Environment SET PassWord = ?", {*pwd::hash(u("1234"))});
            }
        },
        .read = [admin](Env& e) -> Write {
            const auto shown = admin ? ReadAdminPassword(e.here.basic) : ReadLoginPassword(e.here.basic);
            EXPECT_TRUE(shown.ok());
            if (!shown.ok()) return {};
            // Only the password pair is set; the shop fields stay unset, so this save carries no
            // shop record.
            ShopRecordChange change;
            (admin ? change.admin : change.login) =
                PasswordChange{*shown, admin ? *pwd::adminStoredForm(u("9999")) : *pwd::hash(u("9999"))};
            return [&db = e.here.basic, change] { return saveShop(db, change); };
        },
        .interferences = {
            {.what = admin ? u("다른 자리에서 관리자 암호 변경") : u("다른 자리에서 로그인 암호 변경"),
             .run = [admin](Env& e) {
                 shopPasswordElsewhere(e, admin, admin ? *pwd::adminStoredForm(u("4321")) : *pwd::hash(u("4321")));
             }},
            {.what = admin ? u("다른 자리에서 관리자 암호 해제") : u("다른 자리에서 로그인 암호 해제"),
             .run = [admin](Env& e) { shopPasswordElsewhere(e, admin, QString()); }},
        },
        .tables = {u("basic:User"), u("basic:Environment"), u("basic:Options")},
    };
}

std::vector<Case> shopRecord() {
    // The first save has no shown record to compare with, and it must be written.
    const auto seed = [](Env& e) {
        ShopRecordChange first;
        first.shop = ShopFields{u("한솥식당"), u("02-555-0000"), u("123-45-67890"), u("김사장"), u("음식점"), u("한식")};
        EXPECT_TRUE(SaveShopRecord(e.here.basic, first).value());
    };
    // The window's 저장 with what it read and the fields typed.
    const auto readShop = [](Env& e) -> Write {
        const auto change = shopTyped(e);
        if (!change) return {};
        return [&db = e.here.basic, change = *change] { return saveShop(db, change); };
    };
    // The first case's write carries the whole record read with only the phone changed, while the
    // other station has changed 대표자 since that read.
    return {
        {
            .form = u("FrmTrader"),
            .action = u("저장"),
            .seed = seed,
            .read = readShop,
            .interferences = {
                {.what = u("다른 자리에서 업소정보의 대표자 변경"),
                 .run = [](Env& e) {
                     const auto shop = ReadShopRecord(e.other.basic);
                     ASSERT_TRUE(shop.ok() && shop->has_value());
                     ShopRecordChange change;
                     change.shop = **shop;
                     change.shop->delegate = u("이사장");
                     change.shopShown = **shop;
                     ASSERT_TRUE(SaveShopRecord(e.other.basic, change).value());
                 }},
            },
            .tables = {u("basic:User"), u("basic:Environment"), u("basic:Options")},
        },
        {
            // A password pair left as shown writes nothing: a password set elsewhere since stands.
            .form = u("FrmTrader"),
            .action = u("저장(암호 그대로)"),
            .seed = seed,
            .read = readShop,
            .interferences = {
                {.what = u("다른 자리에서 로그인 암호 변경"),
                 .run = [](Env& e) { shopPasswordElsewhere(e, false, u("$y$stored-elsewhere")); },
                 .mustStand = u("basic: SELECT PassWord FROM Environment")},
            },
            .tables = {u("basic:User"), u("basic:Environment"), u("basic:Options")},
            .kind = Kind::OthersStand,
        },
        shopPasswordTyped(true),
        shopPasswordTyped(false),
    };
}

// ------------------------------------------------------------------ passwords left plain by an older version

Answer upgraded(const Outcome<PasswordUpgrade>& up) {
    // `written` false answers Refused; a failed outcome answers Failed.
    if (!up) return Failed(up.failure().description);
    return up->written ? Written() : Refused();
}

// The administrator's gates, both checking the password stored when the entry is made: frmPWDInput
// ignores the letter case, FrmPass does not.
Case adminGate(const char* form, pwd::CaseMode mode) {
    // The administrator's password is seeded as plain "9999" through the option. The gate's check
    // must pass and name a stored form to upgrade to. The upgrade is given the value read, as the
    // one it may replace.
    return {
        .form = u(form),
        .action = u("확인"),
        .seed = [](Env& e) { ASSERT_TRUE(SetOption(e.here.basic, kAdminPasswordOption, u("9999")).ok()); },
        .read = [mode](Env& e) -> Write {
            const auto stored = ReadAdminPassword(e.here.basic);
            EXPECT_TRUE(stored.ok());
            if (!stored.ok()) return {};
            const QString read = *stored;
            // `mode` is the only difference between the two gates: IgnoreCase for frmPWDInput,
            // Exact for FrmPass.
            const pwd::Check c = pwd::checkAdmin(read, u("9999"), mode);
            EXPECT_TRUE(c.pass && !c.upgradeTo.isEmpty());
            return [&db = e.here.basic, read, c] { return upgraded(UpgradeAdminPassword(db, read, c.upgradeTo)); };
        },
        .interferences = {
            {.what = u("다른 자리에서 업소정보의 관리자 암호 변경"),
             .run = [](Env& e) { shopPasswordElsewhere(e, true, *pwd::adminStoredForm(u("1111"))); }},
        },
        .tables = {u("basic:Options")},
    };
}

// The login and the administrator's gates replace a plain password that passed by its hash, only
// while it is still the one stored.
std::vector<Case> passwordUpgrades() {
    // The login password is seeded plain, "1234". VerifyLogin must pass and give an upgrade.
    // UpgradeLoginPassword then replaces the stored value only if it is still the one read, while
    // the other station stores the hash of "5678" in between.
    return {
        {
            .form = u("FrmLogin"),
            .action = u("확인"),
            .seed = [](Env& e) { Exec(e.here.basic, "UPDATE Environment SET PassWord = '1234'"); },
            .read = [](Env& e) -> Write {
                const auto stored = ReadLoginPassword(e.here.basic);
                EXPECT_TRUE(stored.ok());
                if (!stored.ok()) return {};
                const LoginVerdict v = VerifyLogin(true, *stored, u("1234"));
                EXPECT_TRUE(v.pass && !v.upgradeTo.isEmpty());
                return [&db = e.here.basic, read = *stored, v] {
                    return upgraded(UpgradeLoginPassword(db, read, v.upgradeTo));
                };
            },
            .interferences = {
                {.what = u("다른 자리에서 업소정보의 로그인 암호 변경"),
                 .run = [](Env& e) { shopPasswordElsewhere(e, false, *pwd::hash(u("5678"))); }},
            },
            .tables = {u("basic:Environment")},
        },
        adminGate("frmPWDInput", pwd::CaseMode::IgnoreCase),
        adminGate("FrmPass", pwd::CaseMode::Exact),
    };
}

// ------------------------------------------------------------------ the start of day

// The start-of-day window decides what it writes (the fields changed in it from what it loaded),
// so its cases drive the window: this station's shows 20 tables and 0 won and one box is changed;
// the other station's window changes the same box (refused: the back office's sentence, the
// window stays) or the other one (which stands).
QString sodField(bool cash) { return cash ? u("시작금액") : u("테이블갯수"); }

// 확인 of a start-of-day window: written when it closed with no box, refused when it said the
// back office's sentence and stayed open.
Answer sodSave(StartOfDayDialog& w) {
    // The prompter is made before the click, so it records every box the click raises. No box and
    // a hidden window answer Written. Exactly the back office's sentence with the window still
    // shown answers Refused. Anything else answers Failed, with the box texts.
    ScriptedPrompter boxes;
    w.saveButton->click();
    if (boxes.count() == 0 && !w.isVisible()) return Written();
    if (boxes.texts() == QStringList{u("다른 곳에서 자료가 변경되었습니다. 자료를 다시 확인하세요.")} && w.isVisible())
        return Refused();
    return Failed(u("boxes: ") + boxes.texts().join(u(" / ")));
}

// Typing sets the box's text directly, so a value such as "50,000" reaches the dialog with its
// comma.
void sodType(StartOfDayDialog& w, bool cash, const char* text) {
    (cash ? w.startingCashBox : w.tableCountBox)->setText(u(text));
}

Case startOfDay(bool cashHere, Kind kind) {
    // For Refuse the other station changes the same box, and for OthersStand the other box.
    // startOfDay(true, Refuse): this station types 50,000 and the other types 30,000, both as
    // starting cash. startOfDay(false, OthersStand): this station types 30 tables and the other
    // types 30,000, and StartKum must stand.
    const bool cashThere = kind == Kind::Refuse ? cashHere : !cashHere;
    return {
        .form = u("FrmUser"),
        .action = u("확인(") + sodField(cashHere) + u(" 변경)"),
        .seed = [](Env& e) { Exec(e.here.basic, "UPDATE Init SET TableNum = 20, StartKum = 0"); },
        .read = [cashHere](Env& e) -> Write {
            // The dialog is shared so that it outlives the read and is still open when the write
            // clicks its button. It is shown first, and its boxes must hold the seeded 20 and 0.
            auto w = std::make_shared<StartOfDayDialog>(e.here.basic, e.here.credit);
            w->show();
            EXPECT_EQ(w->tableCountBox->text(), u("20"));
            EXPECT_EQ(w->startingCashBox->text(), u("0"));
            return [w, cashHere] {
                sodType(*w, cashHere, cashHere ? "50,000" : "30");
                return sodSave(*w);
            };
        },
        .interferences = {
            {.what = u("다른 자리의 시작 설정 창에서 ") + sodField(cashThere) + u(" 변경"),
             .run = [cashThere](Env& e) {
                 // The other station's dialog is driven through typing and 확인 like this one, and
                 // its save must come back Written.
                 StartOfDayDialog there(e.other.basic, e.other.credit);
                 there.show();
                 sodType(there, cashThere, cashThere ? "30,000" : "40");
                 EXPECT_EQ(sodSave(there).verdict, Verdict::Written);
             },
             .mustStand = kind == Kind::OthersStand
                              ? (cashThere ? u("basic: SELECT StartKum FROM Init") : u("basic: SELECT TableNum FROM Init"))
                              : QString()},
        },
        .tables = {u("basic:Init")},
        .kind = kind,
    };
}

// Four cases: each box changed here, once against the same box and once against the other box
// changed elsewhere.
std::vector<Case> startOfDayCases() {
    return {startOfDay(true, Kind::Refuse), startOfDay(false, Kind::Refuse), startOfDay(false, Kind::OthersStand),
            startOfDay(true, Kind::OthersStand)};
}

}  // namespace records

std::vector<Case> RecordCases() {
    // Cases are collected part by part in the listed order, each moved out of the vector its part
    // returned.
    std::vector<Case> out;
    for (auto part : {records::memoPad, records::cardFees, records::reservationBook, records::tableNames,
                      records::formRights, records::shopRecord, records::passwordUpgrades,
                      records::startOfDayCases})
        for (Case& c : part()) out.push_back(std::move(c));
    return out;
}

}  // namespace pel::test::asshown
