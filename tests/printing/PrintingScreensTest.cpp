// The printer-assignment window, the order-ticket dialog's font size and buttons, and what the
// registration plugs in.
#include <gtest/gtest.h>

#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "PrintingFixture.h"
#include "payment/CounterSeams.h"
#include "db/BusyTimeout.h"
#include "printing/CounterPrinting.h"
#include "printing/OrderTicketDialog.h"
#include "printing/PrinterAssignmentWindow.h"
#include "printing/PrintingScreens.h"
#include "shell/ScreenRegistry.h"
#include "support/Pty.h"
#include "support/ReadDenial.h"
#include "tables/MenuBoard.h"
#include "tables/TablesFixture.h"
#include "tables/TableService.h"

namespace pel::printing {
namespace {

class PrinterAssignment : public ::testing::Test {
protected:
    QString drive(const char* key) { return SettingsStore::get(kAppSettings, QStringLiteral("Drive"), QString::fromUtf8(key), QStringLiteral("<none>")); }
    QString env(const char* key) { return SettingsStore::get(kAppSettings, kSectionEnv, QString::fromUtf8(key), QStringLiteral("<none>")); }
    test::TempEnv tempEnv;
    test::ScriptedPrompter prompts;
    // Rows 0 and 1 differ only in letter case, so choosing row 1 and reading back "counter" shows
    // the name is stored exactly as listed.
    test::FakePrinters printers{{QStringLiteral("Counter"), QStringLiteral("counter"), QStringLiteral("Kitchen")},
                                QStringLiteral("Counter")};
};

// A stored direct value with port 3 opens with direct control on, the printer list disabled and
// the port frame enabled; the printer label stays empty, yet the list still holds all three
// printers.
TEST_F(PrinterAssignment, OpensAStoredDirectCounterPrinter) {
    test::setDrive(QStringLiteral("주문내역"), QStringLiteral("카운터DirectControl"));
    test::setEnv(QStringLiteral("카운터CommPort"), QStringLiteral("3"));
    test::setEnv(QStringLiteral("카운터CommBPS"), QStringLiteral("9600"));
    PrinterAssignmentWindow w;
    w.InitForm(0);
    EXPECT_TRUE(w.chkDirectControl->isChecked());
    EXPECT_FALSE(w.List1->isEnabled());
    EXPECT_TRUE(w.portFrame->isEnabled());
    EXPECT_EQ(w.Combo1->currentText(), QStringLiteral("COM3"));
    EXPECT_EQ(w.Combo2->currentText(), QStringLiteral("9600"));
    EXPECT_EQ(w.Spn기본프린터->text(), QString());
    EXPECT_EQ(w.List1->count(), 3);
}

// The InitForm argument picks the purpose and so the key written: 0 writes 주문내역 with the 카운터 port
// keys, 1 writes 결산내역, 2 writes 주방내역 and 3 writes 주방2내역 with the 주방2 port keys.
TEST_F(PrinterAssignment, ConfirmWritesTheChoiceOfItsPurpose) {
    {  // direct counter on COM5 at 38400
        PrinterAssignmentWindow w;
        w.InitForm(0);
        w.chkDirectControl->click();
        // The port list starts at COM1, so index 4 is COM5 and the stored port is just the number
        // "5".
        w.Combo1->setCurrentIndex(4);
        w.Combo2->setCurrentText(QStringLiteral("38400"));
        w.confirm();
        EXPECT_EQ(drive("주문내역"), QStringLiteral("카운터DirectControl"));
        EXPECT_EQ(env("카운터CommPort"), QStringLiteral("5"));
        EXPECT_EQ(env("카운터CommBPS"), QStringLiteral("38400"));
        // A confirmed choice shows exactly one floating notice.
        ASSERT_EQ(prompts.floats().size(), 1u);
        EXPECT_EQ(prompts.floats()[0].text, QStringLiteral("프린터가 선택되었습니다."));
    }
    {  // kitchen 2 direct: the shared direct value, its own port keys
        PrinterAssignmentWindow w;
        w.InitForm(3);
        w.chkDirectControl->click();
        // Only a port is chosen here, so the stored 115200 is the speed the window offers when
        // none was set.
        EXPECT_EQ(w.Combo1->currentIndex(), -1);  // no stored port: none selected
        w.Combo1->setCurrentIndex(0);
        w.confirm();
        EXPECT_EQ(drive("주방2내역"), QStringLiteral("주방DirectControl"));
        EXPECT_EQ(env("주방2CommPort"), QStringLiteral("1"));
        EXPECT_EQ(env("주방2CommBPS"), QStringLiteral("115200"));
        // Kitchen 1's port key stays unwritten, which shows the kitchen 2 choice touches only its
        // own port keys while its drive value is the shared 주방DirectControl.
        EXPECT_EQ(env("주방CommPort"), QStringLiteral("<none>"));
    }
    {  // kitchen 1 by printer name, exactly as listed
        PrinterAssignmentWindow w;
        w.InitForm(2);
        w.List1->setCurrentRow(1);
        w.listClicked();
        // The label shows the chosen name after a leading space; the stored value has no space.
        EXPECT_EQ(w.Spn기본프린터->text(), QStringLiteral(" counter"));
        w.confirm();
        EXPECT_EQ(drive("주방내역"), QStringLiteral("counter"));
    }
    {  // nothing selected: an empty text
        PrinterAssignmentWindow w;
        w.InitForm(1);
        w.confirm();
        // Confirming with nothing chosen writes an empty text rather than leaving the key
        // unwritten.
        EXPECT_EQ(drive("결산내역"), QString());
    }
}

// A stored port of "0" matches no entry, so no port is selected; confirm then refuses with one
// box, keeps the stored "0" and shows no confirmation notice.
TEST_F(PrinterAssignment, DirectWithoutAPortIsRefused) {
    test::setDrive(QStringLiteral("주방내역"), QStringLiteral("주방DirectControl"));
    test::setEnv(QStringLiteral("주방CommPort"), QStringLiteral("0"));
    PrinterAssignmentWindow w;
    w.InitForm(2);
    EXPECT_EQ(w.Combo1->currentIndex(), -1);
    w.confirm();
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().text, QStringLiteral("제어코드(시리얼) 프린터의 포트를 선택하십시오."));
    EXPECT_EQ(env("주방CommPort"), QStringLiteral("0"));
    EXPECT_TRUE(prompts.floats().empty());
}

// A stored port number that is not in the list falls back to the first entry, COM1.
TEST_F(PrinterAssignment, PortsOutsideTheListAndTheSettlementPurpose) {
    {
        test::setEnv(QStringLiteral("카운터CommPort"), QStringLiteral("22"));
        PrinterAssignmentWindow w;
        w.InitForm(0);
        EXPECT_EQ(w.Combo1->currentText(), QStringLiteral("COM1"));
    }
    {  // a device path stored by hand is offered and kept
        test::setEnv(QStringLiteral("카운터CommPort"), QStringLiteral("/dev/ttyUSB0"));
        PrinterAssignmentWindow w;
        w.InitForm(0);
        EXPECT_EQ(w.Combo1->currentText(), QStringLiteral("/dev/ttyUSB0"));
        // Clicking direct control before confirming makes confirm write the port, so the read-back
        // shows the hand-typed path survives the round trip.
        w.chkDirectControl->click();
        w.confirm();
        EXPECT_EQ(env("카운터CommPort"), QStringLiteral("/dev/ttyUSB0"));
    }
    {
        PrinterAssignmentWindow w;
        w.InitForm(1);
        // The settlement purpose hides the direct-control box and leaves the port frame disabled.
        EXPECT_TRUE(w.chkDirectControl->isHidden());
        EXPECT_FALSE(w.portFrame->isEnabled());
    }
    {  // Esc closes without writing
        auto w = std::make_unique<PrinterAssignmentWindow>();
        w->InitForm(2);
        w->List1->setCurrentRow(2);
        w->show();
        QTest::keyClick(w.get(), Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(drive("주방내역"), QStringLiteral("<none>"));
    }
}

// Uses the tables fixture's database, its helpers for sale lines and queries, and its scripted
// prompter.
class TicketDialog : public test::TablesDb {};

// The pty stands in for the counter's serial device, so reading it shows exactly which bytes
// reached the printer.
TEST_F(TicketDialog, FontSizeIsCheckedBeforeTheButtonActs) {
    test::Pty pty;
    test::setDrive(QStringLiteral("주문내역"), QStringLiteral("카운터DirectControl"));
    test::setEnv(QStringLiteral("카운터CommPort"), pty.device());
    addLine(4, "000001", 1, 8000, 1);

    // A stored size of 25 is not used; the dialog shows 9 instead.
    test::setEnv(QStringLiteral("폰트크기"), QStringLiteral("25"));
    {
        OrderTicketDialog dlg(gDBBasic, nullptr);
        EXPECT_EQ(dlg.txtFontSize->text(), QStringLiteral("9"));
    }
    test::setEnv(QStringLiteral("폰트크기"), QStringLiteral("18"));
    OrderTicketDialog dlg(gDBBasic, nullptr);
    dlg.InitForm(4, 0);
    // A stored 18 is taken as is, although a typed size must lie between 8 and 15.
    EXPECT_EQ(dlg.fontSize(), 18);  // stored 16 to 20 is used
    dlg.txtFontSize->setText(QStringLiteral("16"));
    // The typed 16 is refused before anything is sent: one box, no bytes on the pty and the line
    // still unmarked.
    dlg.Service[0]->click();
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().text, QStringLiteral("폰트크기의 범위는 8 에서 15 까지 입니다."));
    EXPECT_TRUE(pty.readAll().isEmpty());
    EXPECT_EQ(value("SELECT bPrint FROM Sale WHERE Code = 4").toInt(), 0);

    // With 12 the press goes through: no new box, 12 is stored as the font size, the ticket line
    // reaches the pty, the line is marked and the dialog is accepted.
    dlg.txtFontSize->setText(QStringLiteral("12"));
    dlg.Service[0]->click();
    EXPECT_EQ(prompts.count(), 1u);
    EXPECT_EQ(SettingsStore::get(kAppSettings, kSectionEnv, QStringLiteral("폰트크기")), QStringLiteral("12"));
    EXPECT_TRUE(pty.readAll().contains(test::L(QStringLiteral("김치찌개 x 1"))));
    EXPECT_EQ(value("SELECT bPrint FROM Sale WHERE Code = 4").toInt(), 1);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(TicketDialog, AFailedTicketKeepsTheDialogOpenAndTheLinesUnprinted) {
    addLine(4, "000001", 1, 8000, 1);
    test::setDrive(QStringLiteral("주문내역"), QStringLiteral("카운터DirectControl"));
    test::setEnv(QStringLiteral("카운터CommPort"), QStringLiteral("/dev/pelmora-gone"));
    OrderTicketDialog dlg(gDBBasic, nullptr);
    dlg.InitForm(4, 0);
    // Button 2 sends to the counter and the kitchens; with no kitchen printer set it stops at a
    // box before anything prints.
    dlg.Service[2]->click();
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("주방 프린터가 설정되지 않아")));
    // The counter's device path does not exist, so sending fails: the dialog stays open and the
    // line stays unmarked.
    dlg.Service[0]->click();
    ASSERT_EQ(prompts.count(), 2u);
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("카운터 프린터로 주문서를 보내지 못했습니다.")));
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(value("SELECT bPrint FROM Sale WHERE Code = 4").toInt(), 0);
}

// Kitchen 2 unreachable after the counter and kitchen 1 printed: the box names both sides and
// offers only kitchen 2 again; the repeat sends nothing to the printers that had printed.
TEST_F(TicketDialog, APartlyFailedPressOffersOnlyTheFailedPrinterAgain) {
    addLine(4, "000001", 1, 8000, 1);
    test::Pty counter, kitchen1;
    test::setDrive(QStringLiteral("주문내역"), QStringLiteral("카운터DirectControl"));
    test::setEnv(QStringLiteral("카운터CommPort"), counter.device());
    test::setDrive(QStringLiteral("주방내역"), QStringLiteral("주방DirectControl"));
    test::setEnv(QStringLiteral("주방CommPort"), kitchen1.device());
    test::setDrive(QStringLiteral("주방2내역"), QStringLiteral("주방DirectControl"));
    test::setEnv(QStringLiteral("주방2CommPort"), QStringLiteral("/dev/pelmora-gone"));
    OrderTicketDialog dlg(gDBBasic, nullptr);
    dlg.InitForm(4, 0);
    // Two answers are scripted: Yes repeats the press to kitchen 2 alone, which fails again and
    // brings the same box; No then ends it, so both boxes must carry the same text.
    prompts.answer(MsgAnswer::Yes);  // print again: kitchen 2 is still gone
    prompts.answer(MsgAnswer::No);
    dlg.Service[2]->click();
    ASSERT_EQ(prompts.count(), 2u);
    for (const auto& shown : prompts.shown()) {
        EXPECT_TRUE(shown.req.text.startsWith(QStringLiteral("카운터, 주방1 프린터로는 주문서를 출력했습니다.\r\n주방2 프린터로")))
            << shown.req.text.toStdString();
        EXPECT_TRUE(shown.req.text.endsWith(QStringLiteral("주방2 프린터로만 다시 출력하시겠습니까?")));
    }
    // Each working printer received exactly one ticket ending, so the repeat sent nothing more to
    // the counter or to kitchen 1.
    EXPECT_EQ(counter.readAll().count(test::kEnding), 1);
    EXPECT_EQ(kitchen1.readAll().count(test::kEnding), 1);
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(value("SELECT bPrint FROM Sale WHERE Code = 4").toInt(), 0);
}

// The tickets went out but their lines could not be marked printed: the box says in words that the
// ticket printed and that its lines print again with the next press (never a database box with the
// statement), the press is over, and the next press carries the lines again.
TEST_F(TicketDialog, APrintedTicketWhoseMarkFailedSaysItPrintsAgain) {
    // A second connection to the same file; its exclusive transaction makes the marking step meet
    // a locked database.
    sql::Database other;  // another station
    ASSERT_TRUE(other.open(gDBBasic.path()));
    std::unique_ptr<test::ReadDenial> denial;
    const struct {
        const char* what;
        std::function<void()> fail, undo;
        QString reason;
    } cases[] = {
        {"another station holds the file", [&other] { ASSERT_TRUE(other.exec("BEGIN EXCLUSIVE")); },
         [&other] { ASSERT_TRUE(other.exec("ROLLBACK")); },
         QStringLiteral("다른 컴퓨터나 프로그램이 데이터베이스를 사용 중입니다.")},
        {"the lines cannot be read back",
         [&denial] { denial = std::make_unique<test::ReadDenial>(gDBBasic, QStringList{QStringLiteral("Sale")}); },
         [&denial] { denial.reset(); }, QStringLiteral("데이터베이스 명령을 처리하지 못했습니다.")},
    };
    sql::SetBusyTimeoutMs(100);
    test::Pty counter;
    test::setDrive(QStringLiteral("주문내역"), QStringLiteral("카운터DirectControl"));
    test::setEnv(QStringLiteral("카운터CommPort"), counter.device());
    // More lines than one statement of the mark takes.
    for (int seq = 1; seq <= 450; ++seq) addLine(4, "000001", 1, 8000, seq);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.clear();
        // The fault is armed through the tickets-sent hook, so it starts only once the ticket has
        // gone out: the pty holds one ending while no line is marked.
        SetTicketsSentHook(c.fail);
        OrderTicketDialog dlg(gDBBasic, nullptr);
        dlg.InitForm(4, 0);
        dlg.Service[0]->click();
        // The hook is cleared and the fault undone before checking, so the next case and the final
        // press run without them.
        SetTicketsSentHook({});
        c.undo();
        ASSERT_EQ(prompts.count(), 1u) << prompts.texts().join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(prompts.last().text, QStringLiteral("주문서는 출력했지만 출력한 주문을 표시하지 못했습니다.\r\n") + c.reason +
                                           QStringLiteral("\r\n이 주문은 다음에 출력할 때 다시 출력됩니다."));
        EXPECT_EQ(prompts.last().icon, MsgIcon::Warning);
        // Although the warning shows, the dialog is accepted: the press counts as over.
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(counter.readAll().count(test::kEnding), 1);
        EXPECT_EQ(value("SELECT count(*) FROM Sale WHERE Code = 4 AND bPrint").toInt(), 0);
    }
    sql::SetBusyTimeoutMs(sql::kBusyTimeoutMs);
    // The next press prints them again and marks them.
    prompts.clear();
    OrderTicketDialog dlg(gDBBasic, nullptr);
    dlg.InitForm(4, 0);
    dlg.Service[0]->click();
    EXPECT_EQ(prompts.count(), 0u);
    // Each earlier readAll took what the pty had received, so all 450 ticket lines counted here
    // come from this last press alone.
    EXPECT_EQ(counter.readAll().count(test::L(QStringLiteral("김치찌개 x 1"))), 450);
    EXPECT_EQ(value("SELECT count(*) FROM Sale WHERE Code = 4 AND NOT bPrint").toInt(), 0);
}

// A joined group's guest count, typed on its board, reaches the kitchen ticket.
TEST_F(TicketDialog, TheKitchenTicketOfAJoinCarriesItsGuestCount) {
    // Tables 9 and 10 are joined and the order is on table 9, which the board and the dialog both
    // open.
    ASSERT_EQ(tables::JoinTables(gDBBasic, {9, 10})->refusal, tables::Refusal::None);
    addLine(9, "000001", 1, 8000, 1);
    test::Pty kitchen;
    test::setDrive(QStringLiteral("주방내역"), QStringLiteral("주방DirectControl"));
    test::setEnv(QStringLiteral("주방CommPort"), kitchen.device());
    MenuBoardWindow board(gDBBasic, nullptr);
    board.InitForm(9);
    board.txtCustNum->setText(QStringLiteral("4"));
    // Validating the typed count shows no box and stores 4 as table 9's guest count, as the last
    // check reads back.
    board.validateGuests();
    ASSERT_EQ(prompts.count(), 0u);
    OrderTicketDialog dlg(gDBBasic, &board);
    dlg.InitForm(9, 0);
    // Button 1 sends the kitchen ticket, which must carry the joined group's guest count of 4.
    dlg.Service[1]->click();
    EXPECT_EQ(prompts.count(), 0u);
    EXPECT_TRUE(kitchen.readAll().contains(test::L(QStringLiteral("*손님수:4인"))));
    EXPECT_EQ(value("SELECT CustomerNum FROM TableInfo WHERE TableNo = 9").toInt(), 4);
}

TEST(PrintingRegistration, PlugsInTheScreensAndTheCounterSeams) {
    // The registry and both counter seams are cleared first, so every check below proves
    // registration itself installed them.
    clearScreens();
    payment::SetReceiptPrinter({});
    payment::SetDrawerOpener({});
    RegisterPrintingScreens();
    for (const char* name : {"FrmSetPrinter2:0", "FrmSetPrinter2:1", "FrmSetPrinter2:2", "FrmSetPrinter2:3", "OpenCashDrawer"})
        EXPECT_TRUE(hasScreen(QString::fromUtf8(name))) << name;
    EXPECT_TRUE(static_cast<bool>(payment::receiptPrinter()));
    EXPECT_TRUE(static_cast<bool>(payment::drawerOpener()));
    // Afterwards the registry, the seams and the menu board's print hook are cleared again, so
    // later tests start without them.
    clearScreens();
    payment::SetReceiptPrinter({});
    payment::SetDrawerOpener({});
    MenuBoardWindow::SetPrintHook({});
}

}  // namespace
}  // namespace pel::printing
