// A supplier name typed into the purchase book's 상호명 cell is held to what the register stores
// (Trader.C_Name, 40 characters): a longer name stops at the limit as it is typed, so the supplier
// registered from the cell is named as the cell shows it, and a second name that differs only past
// the limit finds that supplier instead of registering another one cut to the same name.
#include "PurchaseFixture.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>

#include "platform/ModalRunner.h"
#include "purchase/PurchaseBookWindow.h"
#include "suppliers/SupplierEntryDialog.h"
#include "suppliers/SupplierScreens.h"
#include "support/NameCells.h"
#include "support/TableDump.h"
#include "support/TypedDates.h"

using namespace pel;
using namespace pel::purchase;

namespace {

class LongSupplierName : public test::PurchaseDb {
protected:
    void SetUp() override {
        test::PurchaseDb::SetUp();
        RegisterSupplierScreens();  // the supplier pick list and its registration as the program has them
    }
    void TearDown() override {
        setModalHandler({});
        EXPECT_EQ(takeModalLeftOpen(), 0);
        test::PurchaseDb::TearDown();
    }
};

TEST_F(LongSupplierName, TheSupplierCellTakesNoMoreThanTheRegisterStores) {
    using W = PurchaseBookWindow;
    const QString words = QString::fromUtf8("한빛농산물유통주식회사경기남부물류센터신선식품납품담당부서앞");
    const QString name40 = (words + words).left(40);
    ASSERT_EQ(name40.size(), 40);

    QStringList registered;  // the name each registration dialog was given
    setModalHandler([&](QDialog& d) {
        auto& dlg = dynamic_cast<SupplierEntryDialog&>(d);
        registered << dlg.HCTxtName->text();
        dlg.btnSave->click();
    });
    struct Step {
        const QString typed;
        bool offered;  // no supplier of that name yet: registration offered and accepted
    } steps[] = {{name40 + QString::fromUtf8("수원지점일괄!"), true}, {name40 + QString::fromUtf8("용인지점일괄!"), false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.offered);
        W w(gDBBasic);  // an empty entry row each time
        ASSERT_TRUE(test::showActive(w));
        test::SpreadDriver::flush();
        Spread& g = *w.spList;
        ASSERT_EQ(s.typed.size(), 47);
        const test::NameEntered entered = test::EnterNameInCell(g, W::cTName, 1, s.typed, prompts);
        EXPECT_EQ(entered.editorText, name40);  // typing stopped at the limit
        EXPECT_EQ(entered.boxes, s.offered ? QStringList{test::RegistrationOffer(name40)} : QStringList{});
        EXPECT_EQ(g.GetText(W::cTName, 1), name40);
        EXPECT_EQ(g.GetText(W::cTCode, 1), "000003");
    }
    EXPECT_EQ(registered, QStringList{name40});
    EXPECT_EQ(test::Rows(gDBBasic, "SELECT CODE || '|' || C_Name FROM Trader WHERE CODE > '000002'"),
              QStringList{"000003|" + name40});
}

}  // namespace
