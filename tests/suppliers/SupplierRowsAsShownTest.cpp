// The supplier register and pick list edit and delete only the supplier a row names. The code of a
// supplier nothing refers to comes back after a delete (the next code is above every code in use),
// so another station can delete the supplier a list shows and register another under its code; an
// edit or delete of the row as shown is then refused, nothing is written, and the list reloads. The
// other station is a second connection on the same files.
#include <functional>
#include <optional>

#include <QLineEdit>
#include <QPushButton>

#include "SupplierFixture.h"
#include "platform/ModalRunner.h"
#include "platform/Spread.h"
#include "suppliers/SupplierEntryDialog.h"
#include "suppliers/SupplierListActions.h"
#include "suppliers/SupplierRegisterWindow.h"
#include "suppliers/SupplierSearchDialog.h"
#include "support/PickedNow.h"
#include "support/RegisterOrPicker.h"
#include "support/SpreadDriver.h"
#include "support/TableDump.h"

namespace pel::test {
namespace {

const QString kChanged = QStringLiteral("다른 곳에서 자료가 변경되었습니다. 자료를 다시 확인하세요.");

using SupplierLists = RegisterOrPicker<SupplierRegisterWindow, SupplierSearchDialog>;

// A supplier's fields: only the name.
std::function<void(suppliers::Supplier&)> named(const QString& name) {
    return [name](suppliers::Supplier& s) { s.fields.name = name; };
}

class SupplierRowsAsShown : public SupplierDb {
protected:
    void SetUp() override {
        SupplierDb::SetUp();
        if (HasFatalFailure()) return;
        addSupplier("000001", "가나상사");
        addSupplier("000002", "다온상회");
        addSupplier("000003", "산들농장");
        ASSERT_TRUE(other.open(appState().gDBBasicFile));
    }
    void TearDown() override {
        setModalHandler({});
        EXPECT_EQ(takeModalLeftOpen(), 0);
        other.close();
        SupplierDb::TearDown();
    }
    // Station B deletes 산들농장 (000003) as it lists it.
    void deletedElsewhere() {
        suppliers::Supplier gone(other);
        gone.setCode("000003");
        ASSERT_TRUE(gone.Delete(SupplierRowNow(other, "000003")).ok());
    }
    // Station B registers a supplier, its fields and opening payable set by fill; it gets 000003.
    void registeredElsewhere(const std::function<void(suppliers::Supplier&)>& fill) {
        suppliers::Supplier added(other);
        fill(added);
        ASSERT_TRUE(added.Save(true).ok());
        ASSERT_EQ(added.code(), "000003");
    }
    // Station B deletes 산들농장 (000003) and, when replace, registers 바다수산, who gets 000003.
    void goneElsewhere(bool replace) {
        ASSERT_NO_FATAL_FAILURE(deletedElsewhere());
        if (replace) registeredElsewhere(named("바다수산"));
    }
    // 산들농장 (000003, 김산들, 02-100-2000) stored anew after 가나상사 and 다온상회; lists made on
    // this station and the one named shown with the three, 산들농장 third.
    void listSandeul(std::optional<SupplierLists>& lists, bool picker) {
        exec("DELETE FROM Trader WHERE CODE > '000002'");
        addSupplier("000003", "산들농장");
        exec("UPDATE Trader SET U_Name = '김산들', Phone1 = '02-100-2000' WHERE CODE = '000003'");
        lists.emplace(gDBBasic, picker);
        ASSERT_NO_FATAL_FAILURE(lists->show(3));
        const int codeCol = picker ? int(SupplierSearchDialog::cCode) : int(SupplierRegisterWindow::cCode);
        ASSERT_EQ(lists->grid().GetText(codeCol, 3), "000003");
    }
    sql::Database other;  // the other station
};

// 삭제's question for 산들농장: the register's, the pick list's.
const QString kAsksSandeul[] = {QStringLiteral("[산들농장] 매입처를 정말로 삭제 하시겠습니까?"),
                                QStringLiteral("[산들농장] 거래처을 정말로 삭제 하시겠습니까?")};

template <class T>
std::optional<suppliers::Refusal> refusalOf(const suppliers::Result<T>& r) {
    return r.refused() ? std::optional(r.refusal().reason) : std::nullopt;
}

}  // namespace

// An edit of the supplier as station A loaded it, or a delete of the supplier its list named, is
// refused with nothing written once the code holds nobody or another supplier; the supplier as
// stored takes both.
TEST_F(SupplierRowsAsShown, AnEditOrDeleteGoesOnlyWithTheSupplierShown) {
    suppliers::Supplier loaded(gDBBasic);
    loaded.setCode("000003");
    ASSERT_TRUE(loaded.Find().value());
    const suppliers::SupplierRow listed = SupplierRowNow(gDBBasic, "000003");
    suppliers::Supplier a = loaded;
    a.fields.tel1 = "010-1111-2222";
    ASSERT_NO_FATAL_FAILURE(goneElsewhere(false));
    EXPECT_EQ(refusalOf(a.Save(false, loaded)), suppliers::Refusal::NotFound);
    EXPECT_EQ(refusalOf(a.Delete(listed)), suppliers::Refusal::NotFound);
    ASSERT_NO_FATAL_FAILURE(registeredElsewhere(named("바다수산")));
    const QStringList before = Dump(gDBBasic);
    EXPECT_EQ(refusalOf(a.Save(false, loaded)), suppliers::Refusal::Changed);
    EXPECT_EQ(refusalOf(a.Delete(listed)), suppliers::Refusal::Changed);
    EXPECT_EQ(Dump(gDBBasic), before);

    suppliers::Supplier now(gDBBasic);
    now.setCode("000003");
    ASSERT_TRUE(now.Find().value());
    suppliers::Supplier edit = now;
    edit.fields.tel1 = "010-1111-2222";
    EXPECT_EQ(refusalOf(edit.Save(false, now)), std::nullopt);
    EXPECT_EQ(stored("Phone1", "000003").toString(), "010-1111-2222");
    EXPECT_EQ(refusalOf(edit.Delete(SupplierRowNow(gDBBasic, "000003"))), std::nullopt);
    EXPECT_EQ(suppliers(), 2);
}

// The register lists 산들농장 (000003); station B deletes it, with nothing in its place or with
// 바다수산 registered under its code. 수정 opens no dialog, a dialog open saves nothing, 삭제
// deletes nothing: each says so, and the register reloads.
TEST_F(SupplierRowsAsShown, TheRegisterRefusesASupplierGoneFromTheList) {
    const QString notFound = QStringLiteral("CODE[000003]에 해당하는 자료를 찾을 수 없습니다.");
    const QString saveNotFound = QStringLiteral("자료를 저장하는 중 오류가 발생했습니다.");
    const QString deleteNotFound = QStringLiteral("코드[000003]에 해당하는 자료를 삭제 할 수 없습니다.");
    enum class Act { Edit, EditWhileOpen, Delete };
    struct Case {
        const char* what;
        Act act;
        bool replaced;  // 바다수산 registered under the code
        int dialogs;
        QString told;
    };
    const QString asks = QStringLiteral("[산들농장] 매입처를 정말로 삭제 하시겠습니까?|");
    const Case cases[] = {
        {"수정 of a supplier deleted", Act::Edit, false, 0, notFound},
        {"수정 of a supplier replaced", Act::Edit, true, 0, kChanged},
        {"수정 open while deleted", Act::EditWhileOpen, false, 1, saveNotFound},
        {"수정 open while replaced", Act::EditWhileOpen, true, 1, kChanged},
        {"삭제 of a supplier deleted", Act::Delete, false, 0, asks + deleteNotFound},
        {"삭제 of a supplier replaced", Act::Delete, true, 0, asks + kChanged},
    };
    ScriptedPrompter prompts;
    SupplierRegisterWindow w(gDBBasic);
    w.show();
    SpreadDriver::flush();
    Spread& g = *w.spList;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM Trader WHERE CODE > '000002'");
        addSupplier("000003", "산들농장");
        w.RefreshSheet();
        ASSERT_EQ(g.MaxRows(), 3);
        ASSERT_EQ(g.GetText(SupplierRegisterWindow::cCode, 3), "000003");  // by name: 가나, 다온, 산들
        int dialogs = 0;
        setModalHandler([&](QDialog& d) {
            ++dialogs;
            auto& dlg = dynamic_cast<SupplierEntryDialog&>(d);
            if (c.act == Act::EditWhileOpen) goneElsewhere(c.replaced);
            dlg.HCTxtTel[0]->setText("010-1111-2222");
            dlg.btnSave->click();
            EXPECT_FALSE(dlg.isVisible());
            if (dlg.isVisible()) dlg.reject();
        });
        if (c.act != Act::EditWhileOpen) {
            ASSERT_NO_FATAL_FAILURE(goneElsewhere(c.replaced));
        }
        const QStringList before = Dump(gDBBasic);
        prompts.clear();
        SpreadDriver(g).clickCell(SupplierRegisterWindow::cName, 3);
        if (c.act == Act::Delete) {
            prompts.answer(MsgAnswer::Yes);
            w.btnDelete->click();
        } else {
            w.btnEdit->click();
        }
        EXPECT_EQ(dialogs, c.dialogs);
        if (c.act != Act::EditWhileOpen) {
            EXPECT_EQ(Dump(gDBBasic), before);
        }
        EXPECT_TRUE(prompts.texts().join('|').startsWith(c.told)) << prompts.texts().join('|').toStdString();
        EXPECT_EQ(Rows(gDBBasic, "SELECT CODE, C_Name, ifnull(Phone1, '') FROM Trader WHERE CODE = '000003'"),
                  c.replaced ? QStringList{"000003|바다수산|"} : QStringList{});
        // Reloaded: the register shows what is stored.
        EXPECT_EQ(g.MaxRows(), c.replaced ? 3 : 2);
        if (c.replaced) {
            EXPECT_EQ(g.GetText(SupplierRegisterWindow::cName, 3), "바다수산");
        }
    }
}

// The register and the pick list list 산들농장 (000003) with its telephone; station B deletes it and
// registers another 산들농장, with its own telephone, who takes its code. 삭제 from either list
// deletes nothing: it says so and the list reloads. 삭제 of the supplier as now listed deletes it.
TEST_F(SupplierRowsAsShown, ADeleteTakesTheSupplierAsListedNotItsNameAlone) {
    ScriptedPrompter prompts;
    for (const bool picker : {false, true}) {
        SCOPED_TRACE(picker ? "pick list" : "register");
        std::optional<SupplierLists> lists;
        ASSERT_NO_FATAL_FAILURE(listSandeul(lists, picker));
        Spread& g = lists->grid();
        const int telCol = picker ? int(SupplierSearchDialog::cTel) : int(SupplierRegisterWindow::cTel);
        ASSERT_EQ(g.GetText(telCol, 3), "02-100-2000");
        // Station B: the same name, another supplier.
        ASSERT_NO_FATAL_FAILURE(deletedElsewhere());
        ASSERT_NO_FATAL_FAILURE(registeredElsewhere([](suppliers::Supplier& s) {
            s.fields.name = "산들농장";
            s.fields.ceoName = "박들녘";
            s.fields.tel1 = "031-777-8888";
        }));
        const QStringList before = Dump(gDBBasic);

        prompts.clear();
        lists->deleteAt(telCol, 3, prompts);
        EXPECT_EQ(prompts.texts().join('|'), kAsksSandeul[picker] + "|" + kChanged);
        EXPECT_EQ(Dump(gDBBasic), before);
        ASSERT_EQ(g.MaxRows(), 3);  // reloaded
        EXPECT_EQ(g.GetText(telCol, 3), "031-777-8888");

        prompts.clear();
        lists->deleteAt(telCol, 3, prompts);
        EXPECT_EQ(prompts.texts().join('|'), kAsksSandeul[picker]);
        EXPECT_EQ(stored("C_Name", "000003").toString(), "<no row>");
        EXPECT_EQ(g.MaxRows(), 2);
    }
}

namespace {
// What the register and the pick list show of a supplier.
QStringList shownOf(const suppliers::SupplierRow& r) {
    return {r.code, r.name, r.ceoName, r.tel1, r.serialNum, suppliers::JoinedAddress(r.addr1, r.addr2), r.memo};
}
}  // namespace

// The register lists 산들농장 (000003) with every field stored. Station B deletes it and registers a
// supplier under its code who reads the same in every field the lists show and differs in one they
// do not: a delete of 산들농장 as listed is refused with nothing deleted. Untouched, it is deleted,
// also when a figure of its lies past the money range or has more than four decimals.
TEST_F(SupplierRowsAsShown, ASupplierDeleteComparesEveryStoredFieldNotOnlyThoseListed) {
    const Columns it = {
        {"CODE", "000003"},     {"C_Name", "산들농장"},   {"U_Name", "김산들"},        {"Serial", "123-45-67890"},
        {"Phone1", "02-100-2000"}, {"Phone2", ""},        {"Phone3", ""},              {"Phone4", ""},
        {"Addr1", "경기도 이천시"}, {"Addr2", "부발읍 1"}, {"Post", ""},                {"Status", ""},
        {"Item", ""},           {"Bigo", "월말 결제"},    {"BaseBalance", 0LL},        {"NowBalance", 0LL},
        {"EnterDate", "2026-01-05"},
    };
    const qlonglong pastRange = 10'000'000'000'000'000LL;  // units, past what Currency holds
    struct Case {
        const char* what;
        Columns stored;     // 산들농장 as listed: changes to it
        Columns elsewhere;  // the supplier registered under its code: changes to the row listed;
                                  // none: nothing happens elsewhere
        bool deleted;
    };
    const Case cases[] = {
        {"phone 2", {}, {{"Phone2", "031-777-8888"}}, false},
        {"phone 3", {}, {{"Phone3", "031-777-8888"}}, false},
        {"phone 4", {}, {{"Phone4", "031-777-8888"}}, false},
        {"post code", {}, {{"Post", "467-860"}}, false},
        {"업태", {}, {{"Status", "도매"}}, false},
        {"종목", {}, {{"Item", "농산물"}}, false},
        {"address lines split otherwise", {}, {{"Addr1", "경기도 이천시 부발읍"}, {"Addr2", "1"}}, false},
        {"opening payable", {}, {{"BaseBalance", 500000LL}}, false},
        {"current payable", {}, {{"NowBalance", 500000LL}}, false},
        {"enter date", {}, {{"EnterDate", "2026-03-14"}}, false},
        {"opening payable past the fourth decimal", {}, {{"BaseBalance", 0.00001}}, false},
        {"current payable past the money range", {{"NowBalance", pastRange}}, {{"NowBalance", pastRange + 1}}, false},
        {"current payable Null", {}, {{"NowBalance", QVariant()}}, false},
        {"untouched", {}, {}, true},
        {"untouched, figures past the money range and the fourth decimal",
         {{"BaseBalance", 0.00001}, {"NowBalance", pastRange}}, {}, true},
        {"untouched, payables Null", {{"BaseBalance", QVariant()}, {"NowBalance", QVariant()}}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM Trader WHERE CODE = '000003'");
        const Columns listedColumns = WithChanges(it, c.stored);
        ASSERT_NO_FATAL_FAILURE(StoreRow(gDBBasic, "Trader", listedColumns));
        const suppliers::SupplierRow listed = SupplierRowNow(gDBBasic, "000003");
        if (!c.elsewhere.empty()) {
            ASSERT_NO_FATAL_FAILURE(deletedElsewhere());
            ASSERT_NO_FATAL_FAILURE(StoreRow(other, "Trader", WithChanges(listedColumns, c.elsewhere)));
            ASSERT_EQ(shownOf(SupplierRowNow(gDBBasic, "000003")), shownOf(listed));  // listed as before
        }
        const QStringList before = Dump(gDBBasic);
        suppliers::Supplier s(gDBBasic);
        s.setCode("000003");
        const suppliers::DoneResult done = s.Delete(listed);
        if (c.deleted) {
            EXPECT_EQ(refusalOf(done), std::nullopt);
            EXPECT_EQ(suppliers(), 2);
        } else {
            EXPECT_EQ(refusalOf(done), suppliers::Refusal::Changed);
            EXPECT_EQ(Dump(gDBBasic), before);
        }
    }
}

// The issue as a person meets it in 매입처 등록 and the 거래처 pick list: 산들농장 (000003) is listed,
// nothing booked on it. Station B deletes it and registers 산들농장 again with a second telephone, an
// 업태 and an opening payable of 500,000: it gets 000003 and the list's row reads as before. 삭제 of
// row 3 says the supplier changed, deletes nothing, and the list reloads: 삭제 again deletes the
// supplier as now listed.
TEST_F(SupplierRowsAsShown, TheListsRefuseToDeleteASupplierReRegisteredUnderTheCode) {
    ScriptedPrompter prompts;
    for (const bool picker : {false, true}) {
        SCOPED_TRACE(picker ? "pick list" : "register");
        std::optional<SupplierLists> lists;
        ASSERT_NO_FATAL_FAILURE(listSandeul(lists, picker));
        Spread& g = lists->grid();
        const int nameCol = picker ? int(SupplierSearchDialog::cName) : int(SupplierRegisterWindow::cName);
        // Station B: the same supplier as the lists show it, registered again.
        ASSERT_NO_FATAL_FAILURE(deletedElsewhere());
        ASSERT_NO_FATAL_FAILURE(registeredElsewhere([](suppliers::Supplier& s) {
            s.fields.name = "산들농장";
            s.fields.ceoName = "김산들";
            s.fields.tel1 = "02-100-2000";
            s.fields.tel2 = "031-777-8888";
            s.fields.status = "도매";
            s.setBaseBalance(won(500000));
        }));
        const QStringList before = Dump(gDBBasic);

        prompts.clear();
        lists->deleteAt(nameCol, 3, prompts);
        EXPECT_EQ(prompts.texts().join('|'), kAsksSandeul[picker] + "|" + kChanged);
        EXPECT_EQ(Dump(gDBBasic), before);
        EXPECT_EQ(Rows(gDBBasic, "SELECT CODE, C_Name, Phone2, Status, BaseBalance, NowBalance FROM Trader"
                                 " WHERE CODE = '000003'"),
                  QStringList{"000003|산들농장|031-777-8888|도매|500000|500000"});
        ASSERT_EQ(g.MaxRows(), 3);  // reloaded
        EXPECT_EQ(g.GetText(nameCol, 3), "산들농장");

        prompts.clear();
        lists->deleteAt(nameCol, 3, prompts);
        EXPECT_EQ(prompts.texts().join('|'), kAsksSandeul[picker]);
        EXPECT_EQ(stored("C_Name", "000003").toString(), "<no row>");
        EXPECT_EQ(g.MaxRows(), 2);
    }
}

// A list keeps a supplier it saved as the save stored it, every field, so its delete goes without a
// reload: the row kept (ListedSuppliers) is the row the list's read gives, for a supplier added (a
// whole opening payable or one with a fraction) and for one edited.
TEST_F(SupplierRowsAsShown, TheRowKeptOfASavedSupplierIsTheRowItsListReads) {
    struct Case {
        const char* what;
        bool isNew;
        qint64 tenThousandths;
    };
    const Case cases[] = {
        {"added, 500,000", true, 5'000'000'000},
        {"added, 1,234.5", true, 12'345'000},
        {"edited, 1,234.5", false, 12'345'000},  // 산들농장 (000003), last: deleted after
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        suppliers::Supplier s(gDBBasic);
        if (!c.isNew) {
            s.setCode("000003");
            ASSERT_TRUE(s.Find().value());
        }
        const suppliers::Supplier loaded = s;
        s.fields.name = "산들농장";
        s.fields.tel2 = "031-777-8888";
        s.fields.status = "도매";
        s.setBaseBalance(Currency::fromRaw(c.tenThousandths));
        ASSERT_TRUE(s.Save(c.isNew, c.isNew ? std::nullopt : std::optional(loaded)).ok());
        suppliers::ListedSuppliers listed;
        listed.keep(s);
        const std::optional<suppliers::SupplierRow> kept = listed.find(s.code());
        ASSERT_TRUE(kept.has_value());
        EXPECT_EQ(*kept, SupplierRowNow(gDBBasic, s.code()));
        EXPECT_EQ(refusalOf(s.Delete(*kept)), std::nullopt);
        EXPECT_EQ(stored("C_Name", s.code()).toString(), "<no row>");
    }
}

}  // namespace pel::test
