// The supplier screens driven as a person would, on a real database: the pick list behind the
// supplier code boxes, the entry dialog and the register.
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "SupplierFixture.h"
#include "common/AppState.h"
#include "common/PostalCodeDialog.h"
#include "support/FileFixtures.h"
#include "platform/ModalRunner.h"
#include "platform/Spread.h"
#include "common/LookupDriver.h"
#include "suppliers/SupplierEntryDialog.h"
#include "suppliers/SupplierRegisterWindow.h"
#include "suppliers/SupplierScreens.h"
#include "suppliers/SupplierSearchDialog.h"
#include "support/SpreadDriver.h"

namespace pel::test {
namespace {

class SupplierScreens : public SupplierDb {
protected:
    void TearDown() override {
        setModalHandler({});
        EXPECT_EQ(takeModalLeftOpen(), 0);
        SupplierDb::TearDown();
    }
    static QStringList column(Spread& g, int c) {
        QStringList out;
        for (int r = 1; r <= g.MaxRows(); ++r) out << g.GetText(c, r);
        return out;
    }
    static void key(QWidget* w, Qt::Key k) {
        QTest::keyClick(w, k);
        SpreadDriver::flush();
    }
    // Records the list call-backs of the entry dialog.
    struct Sink : SupplierListSink {
        void LinkUpdateClient(const suppliers::Supplier& client, bool bAdd) override {
            calls << QStringLiteral("%1 %2 %3").arg(client.code(), client.fields.name, bAdd ? "add" : "edit");
        }
        QStringList calls;
    };
};

TEST_F(SupplierScreens, CodeBoxTakesOneMatchListsSeveralAndRegistersAMiss) {
    addSupplier("000001", "가나상사");
    addSupplier("000002", "다온상회");
    addSupplier("000003", "다온식품");
    RegisterSupplierScreens();

    QString text = QStringLiteral("가나");
    EXPECT_TRUE(SearchTrader(text, false, true));
    EXPECT_EQ(text, QStringLiteral("000001 가나상사"));

    int shown = 0;
    setModalHandler([&](QDialog& d) {
        auto& dlg = dynamic_cast<SupplierSearchDialog&>(d);
        ++shown;
        EXPECT_EQ(column(*dlg.spList, SupplierSearchDialog::cName), QStringList({"다온상회", "다온식품"}));
        SpreadDriver(*dlg.spList).clickCell(SupplierSearchDialog::cName, 2);
        SpreadDriver(*dlg.spList).press(Qt::Key_Return);
    });
    text = QStringLiteral("다온");
    QString code;
    EXPECT_TRUE(SearchTrader(text, false, true, &code));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(code, QStringLiteral("000003"));

    // A miss offers registration; the entry dialog opens with the typed name and no continue box.
    ScriptedPrompter p;
    p.answer(MsgAnswer::Yes);
    setModalHandler([&](QDialog& d) {
        auto& dlg = dynamic_cast<SupplierEntryDialog&>(d);
        EXPECT_EQ(dlg.HCTxtName->text(), QStringLiteral("새벽농장"));
        EXPECT_TRUE(dlg.ChkContinueAdd->isHidden());
        dlg.btnSave->click();
    });
    text = QStringLiteral("새벽농장");
    EXPECT_TRUE(SearchTrader(text, true, true, &code));
    EXPECT_EQ(text, QStringLiteral("000004 새벽농장"));
    EXPECT_EQ(suppliers(), 4);
}

TEST_F(SupplierScreens, PickListAddsEditsAndDeletesOnTheSpot) {
    addSupplier("000001", "가나상사");
    addSupplier("000002", "다온상회");
    addProduct("000001");
    addBuy(1, "000001", "000001");

    SupplierSearchDialog dlg(gDBBasic);
    ASSERT_EQ(dlg.FindRecords(QString()), 2);
    EXPECT_EQ(dlg.ResultCode(), QString());
    // Shown, as the lookup shows it: its keys work in the window the user works in.
    dlg.show();
    QApplication::processEvents();

    // F2, a save: the new supplier is the last and active row, so Enter picks it.
    setModalHandler([&](QDialog& d) {
        auto& e = dynamic_cast<SupplierEntryDialog&>(d);
        EXPECT_FALSE(e.ChkContinueAdd->isHidden());
        EXPECT_FALSE(e.ChkContinueAdd->isChecked());
        e.HCTxtName->setText(QStringLiteral("라온유통"));
        e.HCTxtTel[0]->setText(QStringLiteral("02-111-2222"));
        e.btnSave->click();
    });
    ScriptedPrompter p;
    key(dlg.TxtFind, Qt::Key_F2);
    EXPECT_EQ(column(*dlg.spList, SupplierSearchDialog::cName), QStringList({"가나상사", "다온상회", "라온유통"}));
    EXPECT_EQ(dlg.spList->ActiveRow(), 3);
    EXPECT_EQ(p.floats().size(), 1u);

    // F3 edits the active row in place.
    setModalHandler([&](QDialog& d) {
        auto& e = dynamic_cast<SupplierEntryDialog&>(d);
        EXPECT_EQ(e.windowTitle(), QStringLiteral("기존 매입처 수정"));
        EXPECT_EQ(e.HCTxtTel[0]->text(), QStringLiteral("02-111-2222"));
        e.HCTxtName->setText(QStringLiteral("라온유통상사"));
        e.btnSave->click();
    });
    dlg.activateWindow();  // the closed dialog does not hand the activation back on this platform
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    key(dlg.spList->view(), Qt::Key_F3);
    EXPECT_EQ(dlg.spList->GetText(SupplierSearchDialog::cName, 3), QStringLiteral("라온유통상사"));
    EXPECT_EQ(dlg.spList->MaxRows(), 3);

    // F4 on a supplier with purchases: told, kept in the table and the list.
    setModalHandler({});
    SpreadDriver(*dlg.spList).clickCell(SupplierSearchDialog::cName, 1);
    p.clear();
    p.answer(MsgAnswer::Yes);
    key(dlg.spList->view(), Qt::Key_F4);
    EXPECT_EQ(p.texts(), QStringList({"[가나상사] 거래처을 정말로 삭제 하시겠습니까?",
                                       "해당 매입처의 자료가 매입등의 다른곳에서 사용되고 있어 삭제할 수 없습니다."}));
    EXPECT_EQ(dlg.spList->MaxRows(), 3);
    // F4 on a free one removes that six-digit code only.
    SpreadDriver(*dlg.spList).clickCell(SupplierSearchDialog::cName, 2);
    p.clear();
    p.answer(MsgAnswer::Yes);
    key(dlg.spList->view(), Qt::Key_F4);
    EXPECT_EQ(column(*dlg.spList, SupplierSearchDialog::cCode), QStringList({"000001", "000003"}));
    EXPECT_EQ(stored("C_Name", "000002").toString(), QStringLiteral("<no row>"));
    EXPECT_EQ(suppliers(), 2);

    // The pick survives the dialog's closing.
    SpreadDriver(*dlg.spList).doubleClickCell(SupplierSearchDialog::cName, 2);
    EXPECT_EQ(dlg.ResultCode(), QStringLiteral("000003"));
    EXPECT_EQ(dlg.ResultName(), QStringLiteral("라온유통상사"));
}

TEST_F(SupplierScreens, EntryDialogEditsMovePayableByTheOpeningChange) {
    addSupplier("000001", "가나상사", 100000, 250000);
    exec(QStringLiteral("UPDATE Trader SET Post = '123-456', Addr1 = '서울시 중구', Addr2 = '1번지' WHERE CODE = '000001'"));
    Sink sink;
    ScriptedPrompter p;
    SupplierEntryDialog dlg(gDBBasic);
    dlg.setMode(SupplierEntryDialog::kEdit);
    dlg.setCCode(QStringLiteral("000001"));
    dlg.setCallForm(&sink);
    EXPECT_EQ(dlg.HCTxtPost->text(), QStringLiteral("123-456"));
    EXPECT_EQ(dlg.HCTxtAddr[0]->text(), QStringLiteral("서울시 중구"));  // survives the postal code's filling
    EXPECT_EQ(dlg.HCTxtBaseBalance->text().trimmed(), QStringLiteral("100,000"));
    EXPECT_TRUE(dlg.ChkContinueAdd->isHidden());

    dlg.HCTxtBaseBalance->setText(QStringLiteral("150000"));
    dlg.btnSave->click();
    EXPECT_EQ(sink.calls, QStringList({"000001 가나상사 edit"}));
    EXPECT_EQ(payable("000001"), won(300000));
    EXPECT_EQ(dlg.CCode(), QStringLiteral("000001"));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(SupplierScreens, EntryDialogContinueAddAndRefusals) {
    Sink sink;
    ScriptedPrompter p;
    SupplierEntryDialog dlg(gDBBasic);
    dlg.setMode(SupplierEntryDialog::kAdd);
    dlg.ChkContinueAdd->setChecked(true);
    dlg.setCallForm(&sink);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("신규 매입처 등록"));

    // No name: the required box, nothing stored, nothing called back.
    dlg.btnSave->click();
    ASSERT_EQ(p.count(), 1u);
    EXPECT_EQ(p.last().text, QStringLiteral("[고객명]은(는) 필수 입력 사항입니다."));
    EXPECT_EQ(p.last().caption, QStringLiteral("필수입력"));
    EXPECT_EQ(suppliers(), 0);

    for (const char* name : {"가나상사", "다온상회"}) {
        dlg.HCTxtName->setText(QString::fromUtf8(name));
        dlg.HCTxtBaseBalance->setText(QStringLiteral("5000"));
        dlg.btnSave->click();
        EXPECT_EQ(dlg.HCTxtName->text(), QString());
        EXPECT_EQ(dlg.HCTxtBaseBalance->text().trimmed(), QStringLiteral("0"));
    }
    EXPECT_EQ(sink.calls, QStringList({"000001 가나상사 add", "000002 다온상회 add"}));
    EXPECT_EQ(dlg.CCode(), QStringLiteral("000002"));
    EXPECT_EQ(dlg.cName(), QStringLiteral("다온상회"));
    EXPECT_EQ(payable("000002"), won(5000));

    // A save the record refuses keeps the dialog open with what was typed, and calls nothing back.
    p.clear();
    dlg.HCTxtName->setText(QStringLiteral("라온"));
    exec(QStringLiteral("INSERT INTO Trader (CODE, C_Name) VALUES ('999999', '끝')"));
    dlg.btnSave->click();
    EXPECT_EQ(p.count(), 1u);
    EXPECT_EQ(dlg.HCTxtName->text(), QStringLiteral("라온"));
    EXPECT_EQ(sink.calls.size(), 2);
    EXPECT_EQ(dlg.CCode(), QStringLiteral("000002"));
}

// The opening payable box tells a figure past the money range with the range, as the payment box
// does (it said "[기초 미불금]에 숫자를 입력하세요."), takes no more decimals than the setting,
// and saves a loaded payable left as it was unchanged.
TEST_F(SupplierScreens, EntryDialogOpeningPayableSaysWhyAFigureIsRefused) {
    struct Case {
        const char* typed;
        QString told;
    };
    const Case cases[] = {
        {"999999999999999", QStringLiteral("[기초 미불금]에는 -922,337,203,685,477부터 922,337,203,685,477까지 입력할 수 있습니다.")},
        {"-922337203685478", QStringLiteral("[기초 미불금]에는 -922,337,203,685,477부터 922,337,203,685,477까지 입력할 수 있습니다.")},
        {"1.5", QStringLiteral("[기초 미불금]에는 소수점 이하를 입력할 수 없습니다. 정수로 입력하세요.")},
    };
    ScriptedPrompter p;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        SupplierEntryDialog dlg(gDBBasic);
        dlg.setMode(SupplierEntryDialog::kAdd);
        dlg.HCTxtName->setText(QStringLiteral("가나상사"));
        dlg.HCTxtBaseBalance->setText(QString::fromLatin1(c.typed));
        p.clear();
        dlg.btnSave->click();
        EXPECT_EQ(p.texts(), QStringList{c.told});
        EXPECT_EQ(p.last().icon, MsgIcon::Warning);
        EXPECT_EQ(suppliers(), 0);
    }

    exec(QStringLiteral("INSERT INTO Trader (CODE, C_Name, BaseBalance, NowBalance) VALUES ('000001', '가나상사', 1234.5, 1234.5)"));
    SupplierEntryDialog edit(gDBBasic);
    edit.setMode(SupplierEntryDialog::kEdit);
    edit.setCCode(QStringLiteral("000001"));
    edit.HCTxtMemo->setText(QStringLiteral("메모만 고침"));
    p.clear();
    edit.btnSave->click();
    EXPECT_EQ(p.texts(), QStringList{});
    EXPECT_EQ(stored(QStringLiteral("BaseBalance"), QStringLiteral("000001")).toString(), QStringLiteral("1234.5"));
    EXPECT_EQ(payable("000001"), Currency::fromRaw(12345000));
}

TEST_F(SupplierScreens, EntryDialogPhoneBoxes) {
    SupplierEntryDialog dlg(gDBBasic);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    struct Case {
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {"0212345678", "02-1234-5678"},
        {"01012345678", "010-1234-5678"},
        {"12345678", "1234-5678"},
        {"12345", "12345"},
    };
    for (const Case& c : cases) {
        dlg.HCTxtTel[1]->setText(QString::fromUtf8(c.typed));
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(dlg.HCTxtTel[1], &leave);
        EXPECT_EQ(dlg.HCTxtTel[1]->text(), QString::fromUtf8(c.shown)) << c.typed;
    }
    // Enter in an empty phone box goes to the fourth.
    dlg.HCTxtTel[0]->clear();
    dlg.HCTxtTel[0]->setFocus();
    QTest::keyClick(dlg.HCTxtTel[0], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dlg.HCTxtTel[3]);
    // A new postal code empties the first address line.
    dlg.HCTxtAddr[0]->setText(QStringLiteral("서울시"));
    dlg.HCTxtPost->setText(QStringLiteral("100-100"));
    EXPECT_EQ(dlg.HCTxtAddr[0]->text(), QString());
}

TEST_F(SupplierScreens, EnterInThePostalBoxLooksUpTheAddress) {
    appState().gDBPostFile = env.file(QStringLiteral("dbPost.db"));
    makeDb(appState().gDBPostFile,
           QStringLiteral("CREATE TABLE Post(ZIPCODE TEXT, SIDO TEXT, GUGUN TEXT, DONG TEXT, BUNJI TEXT);"
                          "INSERT INTO Post VALUES('135-080', '서울', '강남구', '역삼동', '1~100');"
                          "INSERT INTO Post VALUES('135-081', '서울', '강남구', '역삼1동', '101~200');"
                          "INSERT INTO Post VALUES('612020', '부산', '해운대구', '우동', '1');"));
    SupplierEntryDialog dlg(gDBBasic);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    ScriptedPrompter p;
    auto enterPost = [&](const QString& typed) {
        dlg.HCTxtPost->setText(typed);
        dlg.HCTxtPost->setFocus();
        QTest::keyClick(dlg.HCTxtPost, Qt::Key_Return);
    };

    // One match is taken without the list; the second address line is next.
    enterPost(QStringLiteral("우동"));
    EXPECT_EQ(dlg.HCTxtPost->text(), QStringLiteral("612-020"));
    EXPECT_EQ(dlg.HCTxtAddr[0]->text(), QStringLiteral("부산 해운대구 우동"));
    EXPECT_EQ(QApplication::focusWidget(), dlg.HCTxtAddr[1]);
    // With an address present, Enter moves on to the registration number.
    dlg.HCTxtPost->setFocus();
    QTest::keyClick(dlg.HCTxtPost, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dlg.HCTxtSerialNum);
    EXPECT_EQ(dlg.HCTxtPost->text(), QStringLiteral("612-020"));

    // Several: the list is shown; closed without a pick, the boxes stay as they were.
    int shown = 0;
    setModalHandler([&](QDialog& d) {
        ++shown;
        dynamic_cast<PostalCodeDialog&>(d).reject();
    });
    enterPost(QStringLiteral("역삼"));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(dlg.HCTxtPost->text(), QStringLiteral("역삼"));

    // Nothing found: told, and the postal box is emptied for a new try.
    setModalHandler({});
    enterPost(QStringLiteral("없는동"));
    EXPECT_EQ(p.texts(), QStringList({"해당하는 주소가 검색되지 않습니다."}));
    EXPECT_EQ(dlg.HCTxtPost->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), dlg.HCTxtPost);
    appState().gDBPostFile.clear();
}

TEST_F(SupplierScreens, RegisterListsFiltersAddsEditsAndDeletes) {
    addSupplier("000001", "다온상회");
    addSupplier("000002", "가나상사");
    addProduct("000001");
    addBuy(1, "000002", "000001");
    exec(QStringLiteral("UPDATE Trader SET Addr1 = '서울시', Addr2 = NULL WHERE CODE = '000001'"));

    SupplierRegisterWindow w(gDBBasic);
    w.show();
    SpreadDriver::flush();
    QApplication::processEvents();
    EXPECT_EQ(column(*w.spList, SupplierRegisterWindow::cName), QStringList({"가나상사", "다온상회"}));
    EXPECT_EQ(w.spList->GetText(SupplierRegisterWindow::cAddress, 2), QStringLiteral("서울시 "));
    EXPECT_EQ(w.lblRecCnt->text(), QStringLiteral("등록수:    2"));

    // Three added in a row from the ticked dialog: appended at the end, out of name order.
    int opened = 0;
    setModalHandler([&](QDialog& d) {
        auto& e = dynamic_cast<SupplierEntryDialog&>(d);
        ++opened;
        EXPECT_TRUE(e.ChkContinueAdd->isChecked());
        for (const char* name : {"하늘", "가을", "나무"}) {
            e.HCTxtName->setText(QString::fromUtf8(name));
            e.btnSave->click();
        }
        e.btnClose->click();
    });
    ScriptedPrompter p;
    key(w.txtinput, Qt::Key_F2);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(column(*w.spList, SupplierRegisterWindow::cName),
              QStringList({"가나상사", "다온상회", "하늘", "가을", "나무"}));
    EXPECT_EQ(w.lblRecCnt->text(), QStringLiteral("등록수:    5"));

    // Enter in the list edits the active row in place.
    setModalHandler([&](QDialog& d) {
        auto& e = dynamic_cast<SupplierEntryDialog&>(d);
        e.HCTxtName->setText(QStringLiteral("가람"));
        e.btnSave->click();
    });
    SpreadDriver(*w.spList).clickCell(SupplierRegisterWindow::cName, 2);
    SpreadDriver(*w.spList).press(Qt::Key_Return);
    EXPECT_EQ(w.spList->GetText(SupplierRegisterWindow::cName, 2), QStringLiteral("가람"));
    EXPECT_EQ(w.spList->GetText(SupplierRegisterWindow::cCode, 2), QStringLiteral("000001"));

    // Delete: a supplier with purchases stays; a free one goes, and the count follows.
    setModalHandler({});
    SpreadDriver(*w.spList).clickCell(SupplierRegisterWindow::cName, 1);
    p.answer(MsgAnswer::Yes);
    key(w.spList->view(), Qt::Key_F4);
    EXPECT_EQ(w.spList->MaxRows(), 5);
    SpreadDriver(*w.spList).clickCell(SupplierRegisterWindow::cName, 3);
    p.answer(MsgAnswer::Yes);
    key(w.spList->view(), Qt::Key_F4);
    EXPECT_EQ(column(*w.spList, SupplierRegisterWindow::cName), QStringList({"가나상사", "가람", "가을", "나무"}));
    EXPECT_EQ(w.lblRecCnt->text(), QStringLiteral("등록수:    4"));

    // The filter: Enter in the search box; wildcards typed match themselves.
    w.txtinput->setText(QStringLiteral("가"));
    key(w.txtinput, Qt::Key_Return);
    EXPECT_EQ(column(*w.spList, SupplierRegisterWindow::cName), QStringList({"가나상사", "가람", "가을"}));
    w.txtinput->setText(QStringLiteral("%"));
    key(w.txtinput, Qt::Key_Return);
    EXPECT_EQ(w.spList->MaxRows(), 0);
    p.clear();
    key(w.txtinput, Qt::Key_F3);
    key(w.txtinput, Qt::Key_F4);
    EXPECT_EQ(p.texts(), QStringList({"수정할 매입처를 선택하세요.", "삭제할 매입처를 선택하세요."}));
}

}  // namespace
}  // namespace pel::test
