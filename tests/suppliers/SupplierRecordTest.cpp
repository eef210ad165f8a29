// The supplier record: numbering, the opening payable moving the payable by its change, payable
// moves inside the caller's transaction, deletes refused while purchases or payments name the
// supplier, and reading imported rows with empty fields.
#include "SupplierFixture.h"

#include "support/FixedClock.h"
#include "support/PickedNow.h"
#include "suppliers/SupplierMessages.h"

namespace pel::test {
namespace {

using suppliers::Supplier;
using suppliers::Refusal;

// A new code is one above the highest code in use, zero-padded to six digits. With 000007 and
// 000041 present it is 000042, not a count of rows plus one. The opening payable set before the
// first save is also the starting payable.
TEST_F(SupplierDb, NewSupplierTakesTheNextCodeAndStartsOwingItsOpeningPayable) {
    // Pins today's date so EnterDate can be compared with a known day.
    FixedClock day(QDate(2026, 12, 14));
    struct Case {
        QStringList existing;
        QString expected;
    };
    const Case cases[] = {
        {{}, QStringLiteral("000001")},
        {{QStringLiteral("000007"), QStringLiteral("000041")}, QStringLiteral("000042")},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty Trader table holding only its own existing codes.
        exec(QStringLiteral("DELETE FROM Trader"));
        for (const QString& code : c.existing) addSupplier(code, QStringLiteral("기존"));
        Supplier s(gDBBasic);
        s.fields.name = QStringLiteral("한솔식자재");
        s.setBaseBalance(won(100000));
        ASSERT_TRUE(s.Save(true).ok());
        EXPECT_EQ(s.code(), c.expected);
        EXPECT_EQ(stored("C_Name", c.expected).toString(), QStringLiteral("한솔식자재"));
        EXPECT_EQ(sql::toCurrency(stored("BaseBalance", c.expected)), won(100000));
        EXPECT_EQ(payable(c.expected), won(100000));
        EXPECT_EQ(stored("EnterDate", c.expected).toString(), QStringLiteral("2026-12-14"));
        // The same object saved again as new draws a fresh code.
        ASSERT_TRUE(s.Save(true).ok());
        // toInt drops the padding: the row just saved is now the highest, so 000042 is followed by
        // 43.
        EXPECT_EQ(s.code().toInt(), c.expected.toInt() + 1);
    }
}

// 999999 is the largest six-digit code, so no next code fits. The save fails as a whole: no row is
// added and the object keeps an empty code.
TEST_F(SupplierDb, NoCodeBeyondSixDigitsIsGiven) {
    addSupplier(QStringLiteral("999999"), QStringLiteral("끝"));
    Supplier s(gDBBasic);
    s.fields.name = QStringLiteral("새 매입처");
    const auto r = s.Save(true);
    // This is reported as a failure with the general save sentence, not as a refusal.
    ASSERT_TRUE(r.failed());
    EXPECT_EQ(r.failure().sentence, QStringLiteral("자료를 저장하는 중 오류가 발생했습니다."));
    EXPECT_EQ(suppliers(), 1);
    EXPECT_EQ(s.code(), QString());
}

// Each change moves the payable by its difference from the opening payable held just before. From
// base 100000 and now 250000: base 80000 moves now by -20000 to 230000. Base 300000 moves it by
// +220000 to 450000. Base 250000 moves it by -50000 to 400000.
TEST_F(SupplierDb, OpeningPayableChangeMovesThePayableByTheDifference) {
    addSupplier(QStringLiteral("000001"), QStringLiteral("가"), 100000, 250000);
    Supplier s(gDBBasic);
    s.setCode(QStringLiteral("000001"));
    ASSERT_TRUE(s.Find().value());
    s.setBaseBalance(won(80000));
    EXPECT_EQ(s.nowBalance(), won(230000));
    s.setBaseBalance(won(300000));
    EXPECT_EQ(s.nowBalance(), won(450000));
    s.setBaseBalance(won(250000));
    EXPECT_EQ(s.nowBalance(), won(400000));
    ASSERT_TRUE(s.Save(false).ok());
    EXPECT_EQ(sql::toCurrency(stored("BaseBalance", "000001")), won(250000));
    EXPECT_EQ(payable("000001"), won(400000));
}

// At the top of the money range a raised opening payable leaves the payable past the range, never
// wrapped round to the other sign; moved back down the whole range it is exact, and the save of the
// raise is refused.
TEST_F(SupplierDb, AnOpeningPayableChangeAtTheEndsOfTheRangeIsReckonedChecked) {
    const Currency top = Currency::largest();
    // The stored payable is the largest whole amount, which equals top, as the check after the
    // refused save shows.
    addSupplier(QStringLiteral("000001"), QStringLiteral("가"), 0, Currency::kLargestWhole);
    Supplier s(gDBBasic);
    s.setCode(QStringLiteral("000001"));
    ASSERT_TRUE(s.Find().value());
    // Raising the opening payable from 0 to top adds top to a payable already at top.
    s.setBaseBalance(top);
    EXPECT_GT(s.nowBalance(), top);
    // The save is refused as OutOfRange and the stored payable stays at top.
    const auto r = s.Save(false);
    ASSERT_TRUE(r.refused());
    EXPECT_EQ(r.refusal().reason, Refusal::OutOfRange);
    EXPECT_EQ(payable("000001"), top);

    // Starting from zero, top raises the payable to top. Then -top moves it by -2·top, a
    // difference itself past the range, and the result is exactly -top.
    Supplier n(gDBBasic);
    n.setBaseBalance(top);
    n.setBaseBalance(-top);
    EXPECT_EQ(n.nowBalance(), -top);
}

// Read as base 100000 and now 250000; the stored payable then becomes 255000. Lowering the base to
// 80000 is a difference of -20000. The save applies it to the stored 255000, giving 235000, not to
// the 230000 the object would compute alone.
TEST_F(SupplierDb, SaveKeepsAPayableMoveMadeSinceTheSupplierWasRead) {
    addSupplier(QStringLiteral("000001"), QStringLiteral("가"), 100000, 250000);
    Supplier s(gDBBasic);
    s.setCode(QStringLiteral("000001"));
    ASSERT_TRUE(s.Find().value());
    // Another station books a purchase of 5,000 while the dialog is open.
    ASSERT_TRUE(Supplier::UpdateBalance(gDBBasic, QStringLiteral("000001"), won(5000)).ok());
    s.fields.name = QStringLiteral("가나상사");
    s.setBaseBalance(won(80000));
    ASSERT_TRUE(s.Save(false).ok());
    EXPECT_EQ(payable("000001"), won(235000));
    // After the save the object holds the payable as stored.
    EXPECT_EQ(s.nowBalance(), won(235000));
    EXPECT_EQ(stored("C_Name", "000001").toString(), QStringLiteral("가나상사"));
    // Saving a name only moves nothing.
    s.fields.name = QStringLiteral("가나다상사");
    ASSERT_TRUE(s.Save(false).ok());
    EXPECT_EQ(payable("000001"), won(235000));
}

// Cases run in order and after1 carries over. 200000 becomes 185000 after -15000, stays there
// after 0, and reaches 225000 after +40000. Refused moves leave it there, and 000002 stays at
// 70000 throughout.
TEST_F(SupplierDb, UpdateBalanceMovesOnlyTheStoredPayableOfThatCode) {
    addSupplier(QStringLiteral("000001"), QStringLiteral("가"), 0, 200000);
    addSupplier(QStringLiteral("000002"), QStringLiteral("나"), 0, 70000);
    struct Case {
        QString code;
        qint64 amount;
        std::optional<Refusal> refusal;
        qint64 after1;
    };
    // The code with quotes and OR is looked up as one whole code, matches no row and moves
    // nothing.
    const Case cases[] = {
        {QStringLiteral("000001"), -15000, std::nullopt, 185000},
        {QStringLiteral("000001"), 0, std::nullopt, 185000},
        {QStringLiteral("000001"), 40000, std::nullopt, 225000},
        {QString(), 5000, Refusal::NoCode, 225000},
        {QStringLiteral("000009"), 5000, Refusal::NotFound, 225000},
        {QStringLiteral("000001' OR '1'='1"), 5000, Refusal::NotFound, 225000},
    };
    for (const Case& c : cases) {
        const auto r = Supplier::UpdateBalance(gDBBasic, c.code, won(c.amount));
        if (c.refusal) {
            ASSERT_TRUE(r.refused()) << c.code.toStdString();
            EXPECT_EQ(r.refusal().reason, *c.refusal);
        } else {
            EXPECT_TRUE(r.ok()) << c.code.toStdString();
        }
        EXPECT_EQ(payable("000001"), won(c.after1)) << c.code.toStdString();
        EXPECT_EQ(payable("000002"), won(70000)) << c.code.toStdString();
    }
    // A held record is not touched by a move.
    Supplier s(gDBBasic);
    // UpdateBalance writes the table only; a Supplier already read keeps the 70000 it loaded.
    s.setCode(QStringLiteral("000002"));
    ASSERT_TRUE(s.Find().value());
    ASSERT_TRUE(Supplier::UpdateBalance(gDBBasic, QStringLiteral("000002"), won(1000)).ok());
    EXPECT_EQ(s.nowBalance(), won(70000));
}

// The first transaction goes out of scope without commit, so the move of 30000 is rolled back with
// it. The second commits, so 200000 becomes 230000.
TEST_F(SupplierDb, UpdateBalanceLandsOrNotWithTheCallersTransaction) {
    addSupplier(QStringLiteral("000001"), QStringLiteral("가"), 0, 200000);
    {
        sql::Transaction tx(gDBBasic);
        ASSERT_TRUE(Supplier::UpdateBalance(gDBBasic, QStringLiteral("000001"), won(30000)).ok());
        // The row that caused the move is refused: nothing of it may remain.
    }
    EXPECT_EQ(payable("000001"), won(200000));
    {
        sql::Transaction tx(gDBBasic);
        ASSERT_TRUE(Supplier::UpdateBalance(gDBBasic, QStringLiteral("000001"), won(30000)).ok());
        ASSERT_TRUE(tx.commit());
    }
    EXPECT_EQ(payable("000001"), won(230000));
}

TEST_F(SupplierDb, ASupplierNamedByPurchasesOrPaymentsIsNotDeleted) {
    addSupplier(QStringLiteral("000001"), QStringLiteral("매입있음"));
    addSupplier(QStringLiteral("000002"), QStringLiteral("지불있음"));
    addSupplier(QStringLiteral("000003"), QStringLiteral("없음"));
    // The purchase line names product 000001, so that product is added first.
    addProduct(QStringLiteral("000001"));
    addBuy(1, QStringLiteral("000001"), QStringLiteral("000001"));
    // 000001 is named by a purchase and 000002 by a payment; 000003 is named by neither.
    addPay(1, QStringLiteral("000002"));
    struct Case {
        QString code;
        std::optional<Refusal> refusal;
    };
    const Case cases[] = {
        {QStringLiteral("000001"), Refusal::InUse},
        {QStringLiteral("000002"), Refusal::InUse},
        {QStringLiteral("000009"), Refusal::NotFound},
        {QStringLiteral("000003"), std::nullopt},
    };
    for (const Case& c : cases) {
        Supplier s(gDBBasic);
        s.setCode(c.code);
        // Delete is handed the row as now stored, so the outcome rests on references and existence
        // rather than on a change since listing.
        const auto r = s.Delete(SupplierRowNow(gDBBasic, c.code));
        if (c.refusal) {
            ASSERT_TRUE(r.refused()) << c.code.toStdString();
            EXPECT_EQ(r.refusal().reason, *c.refusal);
        } else {
            EXPECT_TRUE(r.ok());
        }
    }
    // Only 000003 was removed, so three suppliers become two and its row reads as missing.
    EXPECT_EQ(suppliers(), 2);
    EXPECT_EQ(stored("C_Name", "000003").toString(), QStringLiteral("<no row>"));
}

// Trader row 000005 has Null in every column but CODE.
TEST_F(SupplierDb, FindOfAMissingCodeKeepsWhatIsHeldAndEmptyFieldsReadAsEmpty) {
    // An imported supplier: every field but the code empty (Null).
    exec(QStringLiteral("INSERT INTO Trader (CODE) VALUES ('000005')"));
    addSupplier(QStringLiteral("000006"), QStringLiteral("가나상사"), 1000, 3000);

    Supplier s(gDBBasic);
    s.setCode(QStringLiteral("000006"));
    ASSERT_TRUE(s.Find().value());
    s.setCode(QStringLiteral("000099"));
    // A miss is still ok, with value false, and the fields, opening payable and payable from the
    // earlier find stay held.
    const Outcome<bool> miss = s.Find();
    ASSERT_TRUE(miss.ok());
    EXPECT_FALSE(miss.value());
    EXPECT_EQ(s.fields.name, QStringLiteral("가나상사"));
    EXPECT_EQ(s.baseBalance(), won(1000));
    EXPECT_EQ(s.nowBalance(), won(3000));

    s.setCode(QStringLiteral("000005"));
    ASSERT_TRUE(s.Find().value());
    // Null columns read as a default SupplierFields and a zero payable.
    EXPECT_EQ(s.fields, suppliers::SupplierFields{});
    EXPECT_EQ(s.nowBalance(), won(0));
    // It can be edited like any other.
    s.fields.name = QStringLiteral("이름붙임");
    // Null read as 0, so raising the opening payable from 0 to 500 moves the payable from 0 to
    // 500.
    s.setBaseBalance(won(500));
    ASSERT_TRUE(s.Save(false).ok());
    EXPECT_EQ(payable("000005"), won(500));
}

// Every field, including a memo with quote marks, comes back equal after a save as new and a find
// by the code it drew.
TEST_F(SupplierDb, EveryFieldIsStoredAndReadBack) {
    Supplier s(gDBBasic);
    suppliers::SupplierFields f;
    f.name = QStringLiteral("상호");
    f.ceoName = QStringLiteral("대표");
    f.serialNum = QStringLiteral("123-45-67890");
    f.tel1 = QStringLiteral("02-123-4567");
    f.tel2 = QStringLiteral("010-1234-5678");
    f.tel3 = QStringLiteral("3");
    f.tel4 = QStringLiteral("4");
    f.zipCode = QStringLiteral("123-456");
    f.addr1 = QStringLiteral("서울시 중구");
    f.addr2 = QStringLiteral("1번지");
    f.status = QStringLiteral("도소매");
    f.item = QStringLiteral("식자재");
    f.memo = QStringLiteral("메모 'quoted'");
    s.fields = f;
    ASSERT_TRUE(s.Save(true).ok());
    Supplier back(gDBBasic);
    back.setCode(s.code());
    ASSERT_TRUE(back.Find().value());
    EXPECT_EQ(back.fields, f);
}

TEST_F(SupplierDb, SaveRefusesWhatWouldBeLostAndWritesNothing) {
    addSupplier(QStringLiteral("000001"), QStringLiteral("가"), 0, 1000);
    Supplier s(gDBBasic);
    s.setCode(QStringLiteral("000001"));
    ASSERT_TRUE(s.Find().value());

    // Forty-one characters, one past the limit of 40 reported for Addr2.
    s.fields.addr2 = QString(41, QChar(0xAC00));
    s.setBaseBalance(won(500));
    auto r = s.Save(false);
    ASSERT_TRUE(r.refused());
    EXPECT_EQ(r.refusal().reason, Refusal::FieldRefused);
    EXPECT_EQ(r.refusal().field, QStringLiteral("Addr2"));
    EXPECT_EQ(r.refusal().limit, 40);
    // The opening payable change made alongside is not written either: the stored payable stays
    // 1000.
    EXPECT_EQ(payable("000001"), won(1000));

    // Deleted at another station while the dialog was open: nothing is written, nothing created.
    s.fields.addr2 = QString(40, QChar(0xAC00));
    exec(QStringLiteral("DELETE FROM Trader"));
    // Saving an existing supplier whose row is gone is refused as NotFound and creates no row.
    r = s.Save(false);
    ASSERT_TRUE(r.refused());
    EXPECT_EQ(r.refusal().reason, Refusal::NotFound);
    EXPECT_EQ(suppliers(), 0);

    // A supplier never given a code and saved as existing is refused as NoCode.
    Supplier cleared(gDBBasic);
    r = cleared.Save(false);
    ASSERT_TRUE(r.refused());
    EXPECT_EQ(r.refusal().reason, Refusal::NoCode);
}

// The same refusal can read differently by action: NoCode has one text for Save and another for
// MoveBalance. Texts for a code or field fill in that code, or the field's label and limit, as the
// cases show.
TEST_F(SupplierDb, RefusalsAreToldInTheirBoxes) {
    using suppliers::SupplierAction;
    struct Case {
        SupplierAction action;
        suppliers::Refused refused;
        QString text;
    };
    const Case cases[] = {
        {SupplierAction::Save, {Refusal::NoCode, {}}, QStringLiteral("CODE 생성 및 정의 오류입니다.")},
        {SupplierAction::MoveBalance, {Refusal::NoCode, {}}, QStringLiteral("CODE 정의 오류입니다.")},
        {SupplierAction::MoveBalance, {Refusal::NotFound, QStringLiteral("000009")},
         QStringLiteral("CODE[000009]에 해당하는 자료를 찾을 수 없습니다.")},
        {SupplierAction::Delete, {Refusal::NotFound, QStringLiteral("000009")},
         QStringLiteral("코드[000009]에 해당하는 자료를 삭제 할 수 없습니다.\r\n"
                        "매입이나 지불자료에 해당고객의 자료가 있는지 확인하세요.")},
        {SupplierAction::Delete, {Refusal::InUse, QStringLiteral("000001")},
         QStringLiteral("해당 매입처의 자료가 매입등의 다른곳에서 사용되고 있어 삭제할 수 없습니다.")},
        {SupplierAction::Save, {Refusal::FieldRefused, QStringLiteral("000001"), QStringLiteral("C_Name"), 40},
         QStringLiteral("[상호명]에는 40자까지 입력할 수 있습니다.")},
    };
    for (const Case& c : cases) {
        // A fresh prompter per case records only the boxes this case shows, so a count of 1 means
        // each refusal is told exactly once.
        ScriptedPrompter p;
        suppliers::ShowRefusal(c.action, c.refused);
        ASSERT_EQ(p.count(), 1u);
        EXPECT_EQ(p.last().text, c.text);
    }
}

}  // namespace
}  // namespace pel::test
