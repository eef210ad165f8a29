// A customer name typed into the credit book's 고객명 cell is held to what the register stores
// (Client.Name, 40 characters): a longer name stops at the limit as it is typed, so the customer
// registered from the cell is named as the cell shows it, and a second name that differs only past
// the limit finds that customer instead of registering another one cut to the same name.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "CreditFixture.h"
#include "credit/CreditBookWindow.h"
#include "credit/CustomerScreens.h"
#include "platform/ModalRunner.h"
#include "platform/Spread.h"
#include "support/SpreadDriver.h"
#include "support/TableDump.h"

using namespace pel;
using namespace pel::credit;

namespace {

class LongCustomerName : public test::CreditDb {
protected:
    void SetUp() override {
        test::CreditDb::SetUp();
        RegisterCreditScreens();
    }
    void TearDown() override {
        setModalHandler({});
        EXPECT_EQ(takeModalLeftOpen(), 0);
        test::CreditDb::TearDown();
    }
};

TEST_F(LongCustomerName, TheCustomerCellTakesNoMoreThanTheRegisterStores) {
    using W = CreditBookWindow;
    const QString words = QString::fromUtf8("한빛식품유통주식회사서울본사영업부단체주문담당김철수과장님앞외상장부");
    const QString kept40 = (words + words).left(ClientWidths::Name);
    ASSERT_EQ(kept40.size(), 40);

    QStringList registered;  // the name each registration dialog was given
    setModalHandler([&](QDialog& d) {
        auto& dlg = dynamic_cast<CustomerDialog&>(d);
        registered << dlg.HCTxtName->text();
        dlg.btnSave->click();
    });
    W w(gDBCredit);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    test::SpreadDriver::flush();
    Spread& g = *w.spList;
    test::SpreadDriver d(g);

    struct Step {
        const QString typed;
        bool offered;  // no customer of that name yet: registration offered and accepted
    } steps[] = {{kept40 + QString::fromUtf8("서울지점일괄!"), true}, {kept40 + QString::fromUtf8("부산지점일괄!"), false}};
    int row = 0;
    for (const Step& s : steps) {
        ++row;
        SCOPED_TRACE(row);
        ASSERT_EQ(s.typed.size(), 47);
        prompts.clear();
        prompts.answer(MsgAnswer::Yes);
        d.clickCell(W::cName, row);
        d.type(s.typed);
        auto* editor = qobject_cast<QLineEdit*>(g.editor());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), kept40);  // typing stopped at the limit
        d.press(Qt::Key_Return);
        test::SpreadDriver::flush();
        const QStringList offer{QStringLiteral("[%1]에 해당되는 자료를 찾을 수 없습니다.\r\n[%1] 거래처을 등록하시겠습니까?").arg(kept40)};
        EXPECT_EQ(prompts.texts(), s.offered ? offer : QStringList{});
        EXPECT_EQ(g.GetText(W::cName, row), kept40);
        EXPECT_EQ(g.GetText(W::cClient, row), "000001");
    }
    EXPECT_EQ(registered, QStringList{kept40});
    EXPECT_EQ(test::Rows(gDBCredit, "SELECT CODE || '|' || Name FROM Client"), QStringList{"000001|" + kept40});
    EXPECT_EQ(test::Rows(gDBCredit, "SELECT CODE || '|' || TCODE FROM CREDIT ORDER BY CODE"),
              (QStringList{"1|000001", "2|000001"}));
}

}  // namespace
