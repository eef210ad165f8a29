// Order tickets, the bill and the receipt on their routes: what reaches a serial printer or a PDF,
// which lines end up marked printed, and the refusals that leave them unprinted.
#include <gtest/gtest.h>

#include <functional>

#include <QDir>
#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "PrintingFixture.h"
#include "payment/CounterSeams.h"
#include "payment/SaleClosing.h"
#include "printing/CounterDocuments.h"
#include "printing/CounterPrinting.h"
#include "printing/PrintData.h"
#include "printing/PrintRoute.h"
#include "printing/PrintingScreens.h"
#include "common/AppState.h"
#include "common/CustomerDisplay.h"
#include "common/FormHelpers.h"
#include "shell/ScreenRegistry.h"
#include "shell/Startup.h"
#include "tables/MenuBoard.h"
#include "support/PickedNow.h"
#include "support/Pty.h"
#include "tables/TablesFixture.h"
#include "tables/TableService.h"

namespace pel::printing {
namespace {

using test::L;

// Fixture on the tables database that seeds tables 5 and 6 and sends page documents into a
// temporary folder. Each test then reads what reached a PDF or a pseudo-terminal, and which Sale
// rows still have bPrint clear.
class CounterPrinting : public test::TablesDb {
protected:
    void SetUp() override {
        // The base SetUp runs first so the database and its tables exist before the inserts below.
        TablesDb::SetUp();
        // Page documents are written into pdfDir, where pdfs() looks for page-1.pdf, page-2.pdf
        // and so on. Tests that need the print queues instead clear this again.
        setPagePdfFolder(pdfDir.path());
        // Table 5, seated with 3 guests: two unprinted lines, one already printed, one service line;
        // table 6 has its own.
        exec("INSERT INTO TableInfo (TableNo, CustomerNum, SeatTime) VALUES (5, 3, '18:00')");
        // Arguments are table, product code, quantity, amount and sequence. Here quantity 2 with
        // amount 16,000 is what the bill later shows as 2 at 8,000 with a 16,000 total.
        addLine(5, "000001", 2, 16000, 1);
        addLine(5, "000003", 1, 4500, 2);
        addLine(5, "000002", 1, 7000, 3);
        // The zero-amount line still appears on order tickets as 된장찌개 x 1. The bill and the
        // receipt leave it out.
        addLine(5, "000002", 1, 0, 4);
        // Seq 3 starts marked, so it is the one table-5 line missing from kAllUnprinted and from
        // every ticket.
        exec("UPDATE Sale SET bPrint = 1 WHERE Code = 5 AND Seq = 3");
        // Table 6's line is never printed by these tests. Seeing it still unprinted shows that
        // marking stays within the table that printed.
        addLine(6, "000001", 1, 8000, 1);
    }
    void TearDown() override {
        // The folder setting is cleared before pdfDir goes away with the fixture, so no later
        // document is written into a removed folder.
        setPagePdfFolder({});
        TablesDb::TearDown();
    }
    // Each unprinted row appears as "table:seq", sorted by table then sequence, so whole lists
    // compare directly with kAllUnprinted.
    QStringList unprinted() { return rows("SELECT Code||':'||Seq FROM Sale WHERE NOT bPrint ORDER BY Code, Seq"); }
    // Routes the counter's order output straight to the pseudo-terminal as a serial port at 9600
    // bps, so the raw bytes can be read back.
    void counterOn(const test::Pty& pty) {
        test::setDrive(QStringLiteral("주문내역"), QStringLiteral("카운터DirectControl"));
        test::setEnv(QStringLiteral("카운터CommPort"), pty.device());
        test::setEnv(QStringLiteral("카운터CommBPS"), QStringLiteral("9600"));
    }
    // count dishes 메뉴01, 메뉴02, ... at 1,000 won times their number, ordered at table 7 as the
    // board orders them, dish k in k % 9 + 1.
    void orderDishes(int count) {
        for (int k = 1; k <= count; ++k) {
            // The code is "1000" plus the number in two digits, so dish 7 becomes "100007" and
            // dish 66 becomes "100066".
            const QString code = QStringLiteral("1000%1").arg(k, 2, 10, QLatin1Char('0'));
            // A product is added only if missing. A second call, such as 70 after 66, reuses the
            // first 66 products and adds just the rest.
            if (value("SELECT count(*) FROM Product WHERE Code = ?", {code}).toInt() == 0)
                addProduct(code, dishName(k), 1000 * k, 50);
            // The quantity is k % 9 + 1. Dish 9 is ordered once and dish 70 eight times (70 % 9 =
            // 7, plus 1).
            const auto added = tables::AddOrderLine(gDBBasic, 7, test::ProductNow(gDBBasic, code), k % 9 + 1, false);
            // An ASSERT here only leaves this helper, so callers check HasFatalFailure()
            // afterwards.
            ASSERT_TRUE(added && added->refusal == tables::Refusal::None) << k;
        }
    }
    // The number is padded to two digits, so dish 5 is named 메뉴05.
    static QString dishName(int k) { return QStringLiteral("메뉴%1").arg(k, 2, 10, QLatin1Char('0')); }
    // A PDF printer in the temp folder on paper of the given size, 4 mm margins.
    template <class Printer = QPrinter>
    std::unique_ptr<QPrinter> pdfPrinter(const QString& name, const QPageSize& size = QPageSize(QPageSize::A4)) const {
        // Printer is a template parameter so a subclass such as RefusingPrinter is built with the
        // same file, paper and margins.
        auto printer = std::make_unique<Printer>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        // The file goes inside pdfDir. A name with a missing subfolder gives a document the
        // printer cannot open.
        printer->setOutputFileName(QDir(pdfDir.path()).filePath(name));
        printer->setPageSize(size);
        printer->setPageMargins(QMarginsF(4, 4, 4, 4), QPageLayout::Millimeter);
        return printer;
    }
    // The lines of a PDF's text, each with its blanks made single.
    static QStringList pdfLines(const QString& file) {
        QStringList out;
        // Each line is simplified, so column padding collapses to single blanks and lines can be
        // compared as words.
        for (const QString& l : test::pdfText(file).split(QLatin1Char('\n'))) out << l.simplified();
        return out;
    }
    QStringList pdfs() const {
        QStringList out;
        // Counting stops at the first missing page-N.pdf, so the list is in writing order.
        // Comparing its size before and after a call gives the number of page documents that call
        // wrote.
        for (int i = 1; QFile::exists(QDir(pdfDir.path()).filePath(QStringLiteral("page-%1.pdf").arg(i))); ++i)
            out << QDir(pdfDir.path()).filePath(QStringLiteral("page-%1.pdf").arg(i));
        return out;
    }
    // Removed with the fixture, which takes every PDF a test wrote with it.
    QTemporaryDir pdfDir;
};

// The starting set of unprinted lines. Any refusal or failure must leave exactly this, and a
// successful table-7 press must come back to it.
const QStringList kAllUnprinted = {QStringLiteral("5:1"), QStringLiteral("5:2"), QStringLiteral("5:4"),
                                   QStringLiteral("6:1")};

TEST_F(CounterPrinting, SerialCounterTicketInTwoCopiesThenTheLinesAreMarked) {
    test::Pty pty;
    counterOn(pty);
    // With the copies setting at 2, the whole ticket is sent twice, byte for byte.
    SettingsStore::set(kAppSettings, QStringLiteral("Registration"), QStringLiteral("출력장수"), QStringLiteral("2"));
    // The request holds the table, which printers to use, the order taker's name and the font
    // size. The name prints with its blank removed.
    const PrintResult r = PrintOrderTickets(gDBBasic, {5, TicketTarget::Counter, QStringLiteral("박 민"), 9});
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    // A serial ticket lists lines in sequence order without the "1." numbers of page tickets. Seq
    // 3 is left out because it was already printed, while the zero-amount seq 4 is included.
    const QByteArray one = L(QStringLiteral("*주문메뉴(TableNo.5)")) + L(QStringLiteral("--------------------")) +
                           L(QStringLiteral("김치찌개 x 2")) + L(QStringLiteral("소주 x 1")) + L(QStringLiteral("된장찌개 x 1")) +
                           L(QStringLiteral("03월14일 18시30분")) + L(QStringLiteral("주문담당 : 박민")) + test::kEnding;
    // Comparing in hex makes any mismatch show the exact bytes.
    EXPECT_EQ(test::hex(pty.readAll()), test::hex(one + one));
    // After a successful press, every table-5 line is marked and table 6 is untouched.
    EXPECT_EQ(unprinted(), QStringList{QStringLiteral("6:1")});

    // The same lines never go out twice: the next ticket of the table lists none.
    ASSERT_TRUE(PrintOrderTickets(gDBBasic, {5, TicketTarget::Counter, {}, 9}).ok());
    const QByteArray empty = L(QStringLiteral("*주문메뉴(TableNo.5)")) + L(QStringLiteral("--------------------")) +
                             L(QStringLiteral("03월14일 18시30분")) + test::kEnding;
    EXPECT_EQ(test::hex(pty.readAll()), test::hex(empty + empty));
}

// Each case starts from a clean state: all three drives cleared and the copies setting removed. It
// then applies its own setup and must be refused before any printer is written to.
TEST_F(CounterPrinting, RefusalsPrintNothingAndLeaveTheLinesUnprinted) {
    test::Pty pty;
    const struct {
        const char* what;
        std::function<void()> setup;
        TicketTarget target;
        QString messageStart;
    } cases[] = {
        {"no kitchen printer at all", [] {}, TicketTarget::Kitchen, QStringLiteral("주방 프린터가 설정되지 않아")},
        {"no kitchen printer for counter and kitchen", [] {}, TicketTarget::Both, QStringLiteral("주방 프린터가 설정되지 않아")},
        {"copies below 1",
         [] { SettingsStore::set(kAppSettings, QStringLiteral("Registration"), QStringLiteral("출력장수"), QStringLiteral("0")); },
         TicketTarget::Counter, QStringLiteral("출력장수가 0(으)로")},
        {"direct kitchen without a port",
         [] { test::setDrive(QStringLiteral("주방내역"), QStringLiteral("주방DirectControl")); }, TicketTarget::Kitchen,
         QStringLiteral("주방1 프린터의 포트가 설정되지 않았습니다.")},
        {"stored port 0 is not COM1",
         [] {
             test::setDrive(QStringLiteral("주문내역"), QStringLiteral("카운터DirectControl"));
             test::setEnv(QStringLiteral("카운터CommPort"), QStringLiteral("0"));
         },
         TicketTarget::Counter, QStringLiteral("카운터 프린터의 포트가 설정되지 않았습니다.")},
        {"no printer on the system", [] { test::setDrive(QStringLiteral("주문내역"), QStringLiteral("Counter")); },
         TicketTarget::Counter, QStringLiteral("사용할 수 있는 프린터가 없습니다.")},
        {"serial device gone",
         [] {
             test::setDrive(QStringLiteral("주문내역"), QStringLiteral("카운터DirectControl"));
             test::setEnv(QStringLiteral("카운터CommPort"), QStringLiteral("/dev/pelmora-gone"));
         },
         TicketTarget::Counter, QStringLiteral("카운터 프린터로 주문서를 보내지 못했습니다.\r\n포트(장치)를 찾을 수 없습니다.")},
    };
    // The system reports no printers for the whole loop. The "no printer on the system" case
    // relies on this, where a named drive finds nothing.
    test::FakePrinters none({});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing all three drives keeps one case's setup from carrying into the next. The port
        // settings are simply overwritten by the cases that use them.
        for (const char* k : {"주문내역", "주방내역", "주방2내역"}) test::setDrive(QString::fromUtf8(k), QString());
        // With the setting gone, copies count as one, except in the case that stores 0.
        SettingsStore::remove(kAppSettings, QStringLiteral("Registration"), QStringLiteral("출력장수"));
        c.setup();
        const PrintResult r = PrintOrderTickets(gDBBasic, {5, c.target, {}, 9});
        // A refusal comes back as a message alone, with no failure value.
        EXPECT_FALSE(r.failure.has_value());
        EXPECT_TRUE(r.message.startsWith(c.messageStart)) << r.message.toStdString();
        // Nothing is marked, and no PDF exists, so not even part of a ticket went out.
        EXPECT_EQ(unprinted(), kAllUnprinted);
        EXPECT_TRUE(pdfs().isEmpty());
        // A missing port is never written back as port 1.
        EXPECT_NE(SettingsStore::get(kAppSettings, kSectionEnv, QStringLiteral("카운터CommPort")), QStringLiteral("1"));
    }
}

// TicketCopies() reads the copies setting. A missing, empty or non-numeric value gives 1.
TEST_F(CounterPrinting, CopiesSettingMissingOrNotANumberCountsOne) {
    const struct {
        const char* stored;
        int copies;
    } cases[] = {{nullptr, 1}, {"", 1}, {"abc", 1}, {"2", 2}, {" 3 ", 3}, {"0", 0}, {"-1", -1}};
    for (const auto& c : cases) {
        if (c.stored)
            SettingsStore::set(kAppSettings, QStringLiteral("Registration"), QStringLiteral("출력장수"), QString::fromUtf8(c.stored));
        else
            SettingsStore::remove(kAppSettings, QStringLiteral("Registration"), QStringLiteral("출력장수"));
        // Each round overwrites or removes the setting, so the cases do not depend on each other.
        EXPECT_EQ(TicketCopies(), c.copies) << (c.stored ? c.stored : "(missing)");
    }
}

TEST_F(CounterPrinting, CounterAndKitchenTicketsGoToTheirPrintersInOrder) {
    // "Kitchen" and "kitchen" are both listed. The kitchen drive below names the lowercase one,
    // and that exact name is where its copies go.
    test::FakePrinters printers({QStringLiteral("Counter"), QStringLiteral("Kitchen"), QStringLiteral("kitchen")},
                                QStringLiteral("Counter"));
    test::Pty kitchen2;
    // An empty drive falls back to the system default printer, "Counter".
    test::setDrive(QStringLiteral("주문내역"), QString());  // the default printer
    test::setDrive(QStringLiteral("주방내역"), QStringLiteral("kitchen"));
    test::setDrive(QStringLiteral("주방2내역"), QStringLiteral("주방DirectControl"));
    test::setEnv(QStringLiteral("주방2CommPort"), kitchen2.device());
    // Two copies for every printer, so each page printer gets two documents and the serial port
    // two endings.
    SettingsStore::set(kAppSettings, QStringLiteral("Registration"), QStringLiteral("출력장수"), QStringLiteral("2"));

    const PrintResult r = PrintOrderTickets(gDBBasic, {5, TicketTarget::Both, {}, 12});
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    // Both counter copies go out before both kitchen copies.
    EXPECT_EQ(pageDocumentsPrinters(), (QStringList{QStringLiteral("Counter"), QStringLiteral("Counter"),
                                                    QStringLiteral("kitchen"), QStringLiteral("kitchen")}));
    const QStringList files = pdfs();
    ASSERT_EQ(files.size(), 4);
    // The second counter copy. Page tickets number their lines, so 된장찌개 is third, and the counter
    // copy has no guest count.
    const QString counter = test::pdfText(files[1]).simplified();
    EXPECT_TRUE(counter.contains(QStringLiteral("*주문메뉴(TableNo.5)")));
    EXPECT_TRUE(counter.contains(QStringLiteral("1.김치찌개 x 2")));
    EXPECT_TRUE(counter.contains(QStringLiteral("3.된장찌개 x 1")));
    EXPECT_FALSE(counter.contains(QStringLiteral("손님수")));
    // The first kitchen copy shows the guest count from TableInfo and the order time, each
    // starred.
    const QString kitchen = test::pdfText(files[2]).simplified();
    EXPECT_TRUE(kitchen.contains(QStringLiteral("*손님수:3인")));
    EXPECT_TRUE(kitchen.contains(QStringLiteral("*03월14일 18시30분")));
    const QByteArray serial = kitchen2.readAll();
    // Kitchen 2's serial output ends twice, once per copy, and it also carries the guest count.
    EXPECT_EQ(serial.count(test::kEnding), 2);
    EXPECT_TRUE(serial.contains(L(QStringLiteral("*손님수:3인"))));
    // Lines are marked only after counter and both kitchens succeed.
    EXPECT_EQ(unprinted(), QStringList{QStringLiteral("6:1")});
}

// Counter and kitchen 1 print, kitchen 2 is unreachable: the message names both sides, the lines
// stay unprinted, and printing again goes only to kitchen 2, after which the lines are marked.
// Before the answer to the repeat offer another station may add a line or change one: the repeat
// carries the failed ticket's lines as they were, and the new or changed line stays unprinted for
// every printer, so the next press brings it to the counter and both kitchens.
TEST_F(CounterPrinting, APartlyFailedPressIsRepeatedOnlyWhereItFailedAsItWas) {
    // Each case changes table 5 between a press that fails on kitchen 2 and its repeat.
    // unprintedAfter lists the rows expected to stay unmarked after the repeat.
    const struct {
        const char* what;
        std::function<void()> meanwhile;
        QStringList unprintedAfter;
    } cases[] = {
        {"nothing changed", [] {}, {QStringLiteral("6:1")}},
        {"a line added",
         [this] { exec("INSERT INTO Sale (Code, PCode, Quant, Kum, Seq, OrdTime, bPrint) VALUES (5, '000002', 2, 14000, 5, '18:40', 0)"); },
         {QStringLiteral("5:5"), QStringLiteral("6:1")}},
        {"a quantity changed", [this] { exec("UPDATE Sale SET Quant = 5, Kum = 40000 WHERE Code = 5 AND Seq = 1"); },
         {QStringLiteral("5:1"), QStringLiteral("6:1")}},
        {"a line cancelled", [this] { exec("DELETE FROM Sale WHERE Code = 5 AND Seq = 2"); }, {QStringLiteral("6:1")}},
        // 소주, the newest line, cancelled: 된장찌개 ordered next takes its row key.
        {"a line cancelled and another ordered under its row key",
         [] {
             const auto cancelled = tables::CancelOrderLine(gDBBasic, 5, 2);
             ASSERT_TRUE(cancelled && cancelled->refusal == tables::Refusal::None);
             const auto added = tables::AddOrderLine(gDBBasic, 5, test::ProductNow(gDBBasic, QStringLiteral("000002")), 1, false);
             ASSERT_TRUE(added && added->refusal == tables::Refusal::None);
         },
         {QStringLiteral("5:5"), QStringLiteral("6:1")}},
        // Last: the lines stay at table 8.
        {"the party moved to table 8",
         [] {
             const auto moved = tables::MoveTable(gDBBasic, 5, 8, 20);
             ASSERT_TRUE(moved && moved->refusal == tables::Refusal::None);
         },
         {QStringLiteral("6:1")}},
    };
    // Counter is the default page printer, kitchen 1 is a named page printer, and kitchen 2 is a
    // serial port whose device is set on each round.
    test::FakePrinters printers({QStringLiteral("Counter"), QStringLiteral("kitchen")}, QStringLiteral("Counter"));
    test::setDrive(QStringLiteral("주문내역"), QString());
    test::setDrive(QStringLiteral("주방내역"), QStringLiteral("kitchen"));
    test::setDrive(QStringLiteral("주방2내역"), QStringLiteral("주방DirectControl"));
    // The three lines as the first press read them. The repeat must carry exactly these, whatever
    // changed in the meantime.
    const QByteArray asPrinted = L(QStringLiteral("김치찌개 x 2")) + L(QStringLiteral("소주 x 1")) + L(QStringLiteral("된장찌개 x 1"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // These steps undo the previous case's change. Marks are cleared except on seq 3, and seq
        // 1, 2 and 5 are rebuilt as they started. The move case comes last because this reset does
        // not bring lines back from table 8.
        exec("UPDATE Sale SET bPrint = 0 WHERE NOT (Code = 5 AND Seq = 3)");
        exec("DELETE FROM Sale WHERE Code = 5 AND Seq IN (1, 2, 5)");
        addLine(5, "000001", 2, 16000, 1);
        addLine(5, "000003", 1, 4500, 2);
        // A device path that does not exist makes only kitchen 2 fail on the first press.
        test::setEnv(QStringLiteral("주방2CommPort"), QStringLiteral("/dev/pelmora-no-such-port"));
        const qsizetype pages = pdfs().size();
        // Not const, because the repeat reuses it with reprint filled in.
        TicketRequest req{5, TicketTarget::Both, QStringLiteral("박 민"), 12};
        const PrintResult r = PrintOrderTickets(gDBBasic, req);
        EXPECT_FALSE(r.ok());
        // Counter and kitchen 1 printed and are reported as such, while the repeat is offered for
        // kitchen 2 only.
        EXPECT_EQ(r.printedTo, (std::vector<Purpose>{Purpose::Counter, Purpose::Kitchen1}));
        ASSERT_TRUE(r.reprint.has_value());
        EXPECT_EQ(r.reprint->to, std::vector<Purpose>{Purpose::Kitchen2});
        EXPECT_TRUE(r.message.startsWith(QStringLiteral("카운터, 주방1 프린터로는 주문서를 출력했습니다.\r\n주방2 프린터로 주문서를 보내지 못했습니다.")))
            << r.message.toStdString();
        // One failed printer leaves every line unmarked, including those the other printers
        // carried.
        EXPECT_EQ(unprinted(), kAllUnprinted);
        // One new document each for counter and kitchen 1.
        EXPECT_EQ(pdfs().size(), pages + 2);

        // Another station's change lands between the failure and the repeat.
        c.meanwhile();
        test::Pty kitchen2;
        // A fresh pseudo-terminal gives kitchen 2 a working port for the repeat.
        test::setEnv(QStringLiteral("주방2CommPort"), kitchen2.device());
        // Carrying the failed result's reprint turns this call into a repeat of the stored ticket,
        // not a new read of the table.
        req.reprint = r.reprint;
        const PrintResult again = PrintOrderTickets(gDBBasic, req);
        ASSERT_TRUE(again.ok()) << again.message.toStdString();
        EXPECT_EQ(again.printedTo, std::vector<Purpose>{Purpose::Kitchen2});
        // The repeat goes nowhere but kitchen 2.
        EXPECT_EQ(pdfs().size(), pages + 2) << "no ticket repeated on the printers that had printed";
        const QByteArray got = kitchen2.readAll();
        EXPECT_EQ(got.count(test::kEnding), 1);
        EXPECT_TRUE(got.contains(asPrinted)) << got.toHex(' ').toStdString();
        EXPECT_TRUE(got.contains(L(QStringLiteral("*손님수:3인"))));
        // The quantity change (x 5) and the added 된장찌개 x 2 never reach the repeat.
        EXPECT_FALSE(got.contains(test::cp(QStringLiteral("x 5"))));
        EXPECT_FALSE(got.contains(test::cp(QStringLiteral("된장찌개 x 2"))));
        // Changed or added lines stay unmarked for the next press. Cancelled lines are simply
        // gone, and lines moved to table 8 are still marked there.
        EXPECT_EQ(unprinted(), c.unprintedAfter);
    }
}

// A ticket marks only the lines it carried, found as it read them: a row key comes back (the newest
// line cancelled, the next one ordered anywhere takes its key), so a line is marked only while its
// product, quantity, number and order time are still those printed, and at the table its party
// sits at by then.
TEST_F(CounterPrinting, OnlyTheLinesATicketCarriedAreMarkedAsTheyWerePrinted) {
    // Each case changes the table after the lines are read and before MarkLinesPrinted runs. The
    // two lists give which rows must end unmarked and which marked.
    const struct {
        const char* what;
        std::function<void()> meanwhile;
        QStringList unprintedAfter;
        QStringList printedAfter;
    } cases[] = {
        {"nothing changed", [] {}, {"6:1"}, {"5:1", "5:2", "5:3"}},
        {"another line ordered", [this] { addLine(5, "000003", 1, 4500, 4, "18:40"); }, {"5:4", "6:1"},
         {"5:1", "5:2", "5:3"}},
        {"the newest line cancelled and another dish ordered under its row key",
         [this] {
             exec("DELETE FROM Sale WHERE Code = 5 AND Seq = 3");
             // The new line takes seq 3 and the freed row key, but with another product, so it is
             // not the line that was printed.
             addLine(5, "000001", 1, 8000, 3);
         },
         {"5:3", "6:1"}, {"5:1", "5:2"}},
        {"the same dish ordered again under its row key, another quantity",
         [this] {
             exec("DELETE FROM Sale WHERE Code = 5 AND Seq = 3");
             addLine(5, "000002", 2, 14000, 3);
         },
         {"5:3", "6:1"}, {"5:1", "5:2"}},
        {"the same dish ordered again under its row key, a minute later",
         [this] {
             exec("DELETE FROM Sale WHERE Code = 5 AND Seq = 3");
             // Same dish, quantity and number as before, but the order time differs from the one
             // read, so it stays unmarked.
             addLine(5, "000002", 1, 7000, 3, "12:01");
         },
         {"5:3", "6:1"}, {"5:1", "5:2"}},
        {"the same dish ordered under the row key at another table, the party still here",
         [this] {
             exec("DELETE FROM Sale WHERE Code = 5 AND Seq = 3");
             // The row key now belongs to a table-6 line while the party is still at table 5, so
             // that line is not marked.
             addLine(6, "000002", 1, 7000, 3);
         },
         {"6:1", "6:3"}, {"5:1", "5:2"}},
        {"the party moved to table 8",
         [] {
             // The party moves with its lines, so all three are matched and marked at table 8.
             const auto moved = tables::MoveTable(gDBBasic, 5, 8, 20);
             ASSERT_TRUE(moved && moved->refusal == tables::Refusal::None);
         },
         {"6:1"}, {"8:1", "8:2", "8:3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Table 6's line first, so that table 5's last line holds the newest row key.
        exec("DELETE FROM Sale");
        addLine(6, "000001", 1, 8000, 1);
        addLine(5, "000001", 2, 16000, 1);
        addLine(5, "000003", 1, 4500, 2);
        addLine(5, "000002", 1, 7000, 3);
        // The lines are read before the change, as a print would read them.
        auto lines = ReadUnprintedLines(gDBBasic, 5);
        ASSERT_TRUE(lines);
        ASSERT_EQ(lines->size(), 3u);
        std::vector<tables::ShownLine> printed;
        // Only the stored form of each line is kept. MarkLinesPrinted matches rows against these
        // values.
        for (const auto& l : *lines) printed.push_back(l.stored);
        c.meanwhile();
        // The result is the number of rows actually marked.
        auto marked = tables::MarkLinesPrinted(gDBBasic, 5, printed);
        ASSERT_TRUE(marked);
        EXPECT_EQ(*marked, c.printedAfter.size());
        EXPECT_EQ(unprinted(), c.unprintedAfter);
        // The marked rows are checked as well as the unmarked ones, so a marked line at a wrong
        // table would show.
        EXPECT_EQ(rows("SELECT Code||':'||Seq FROM Sale WHERE bPrint ORDER BY Code, Seq"), c.printedAfter);
    }
}

// A ticket of more lines than one statement takes is marked whole.
TEST_F(CounterPrinting, ATicketOfManyLinesIsMarkedWhole) {
    exec("DELETE FROM Sale WHERE Code = 5");
    // Every one of these lines is identical except for its sequence number.
    for (int seq = 1; seq <= 901; ++seq) addLine(5, "000003", 1, 4500, seq);
    auto lines = ReadUnprintedLines(gDBBasic, 5);
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 901u);
    std::vector<tables::ShownLine> printed;
    for (const auto& l : *lines) printed.push_back(l.stored);
    const auto marked = tables::MarkLinesPrinted(gDBBasic, 5, printed);
    ASSERT_TRUE(marked);
    // All of them are marked, not just the first batch.
    EXPECT_EQ(*marked, 901);
    // Table 6 is untouched.
    EXPECT_EQ(unprinted(), QStringList{QStringLiteral("6:1")});
}

// Every page document goes to the printer the test makes for its route until it ends.
struct PagePrinters {
    // While this object lives, the maker builds the printer for every page document's route.
    explicit PagePrinters(PagePrinterMaker make) { setPagePrinterMaker(std::move(make)); }
    // Clearing the maker on scope exit returns page documents to their usual route, which the
    // repeat tests rely on.
    ~PagePrinters() { setPagePrinterMaker({}); }
};

// A printer that takes the first page and refuses every page after it.
class RefusingPrinter : public QPrinter {
public:
    using QPrinter::QPrinter;
    // Returning false from newPage() fails any document longer than one page, after its first page
    // has been drawn.
    bool newPage() override { return false; }
};

// Tickets and a bill of more lines than an A4 page holds go on over pages: every dish with its
// quantity is on paper, each page under the ticket's title, the bill's lines under its column
// heads and its total after them; the lines are marked printed.
TEST_F(CounterPrinting, TicketsAndABillLongerThanAPageCarryEveryLine) {
    // Named drives for counter and kitchen, so both tickets go to page printers.
    test::FakePrinters printers({QStringLiteral("Counter"), QStringLiteral("kitchen")}, QStringLiteral("Counter"));
    test::setDrive(QStringLiteral("주문내역"), QStringLiteral("Counter"));
    test::setDrive(QStringLiteral("주방내역"), QStringLiteral("kitchen"));
    // Both 66 and 70 dishes spill onto exactly two pages.
    for (const int count : {66, 70}) {
        SCOPED_TRACE(count);
        // Table 7 is emptied each round. orderDishes then reuses the products already added and
        // adds only the new ones.
        exec("DELETE FROM Sale WHERE Code = 7");
        orderDishes(count);
        // An ASSERT inside orderDishes only leaves that helper, so the test stops here itself.
        if (HasFatalFailure()) return;
        const qsizetype before = pdfs().size();
        const PrintResult r = PrintOrderTickets(gDBBasic, {7, TicketTarget::Both, QStringLiteral("박 민"), 9});
        ASSERT_TRUE(r.ok()) << r.message.toStdString();
        ASSERT_EQ(pdfs().size(), before + 2);
        // The two documents just written: the counter ticket and the kitchen ticket.
        for (const QString& file : pdfs().mid(before)) {
            const QStringList lines = pdfLines(file);
            // Pages are counted as form feeds in the extracted text.
            const qsizetype pages = test::pdfText(file).count(QLatin1Char('\f'));
            EXPECT_EQ(pages, 2);
            // The title repeats on every page.
            EXPECT_EQ(lines.count(QStringLiteral("*주문메뉴(TableNo.7)")), pages);
            for (int k = 1; k <= count; ++k)
                EXPECT_TRUE(lines.contains(QStringLiteral("%1.%2 x %3").arg(k).arg(dishName(k)).arg(k % 9 + 1))) << k;
            EXPECT_TRUE(lines.contains(QStringLiteral("*주문담당 : 박민")));
        }
        // Only table 7's lines were marked, so the unprinted list is back to the fixture's
        // starting set.
        EXPECT_EQ(unprinted(), kAllUnprinted);

        ASSERT_TRUE(PrintBill(gDBBasic, 7).ok());
        // The bill adds one page document, and marks nothing.
        ASSERT_EQ(pdfs().size(), before + 3);
        const QStringList bill = pdfLines(pdfs().constLast());
        // The column heads appear once per page.
        EXPECT_EQ(bill.count(QStringLiteral("품 목 수 량 단 가 금 액")), 2);
        long long total = 0;
        for (int k = 1; k <= count; ++k) {
            const long long q = k % 9 + 1;
            // Dish 10 has quantity 2 and adds 20,000 to the total.
            total += 1000 * k * q;
            // Each bill line reads as name, quantity, unit price and amount, once blanks are
            // collapsed.
            EXPECT_TRUE(bill.contains(QStringLiteral("%1 %2 %3 %4")
                                          .arg(dishName(k))
                                          .arg(q)
                                          .arg(amountText(Currency::fromWhole(1000 * k)))
                                          .arg(amountText(Currency::fromWhole(1000 * k * q)))))
                << k;
        }
        // The total line carries the sum of every line's amount.
        EXPECT_TRUE(bill.contains(QStringLiteral("합계: \\") + amountText(Currency::fromWhole(total))));
        EXPECT_TRUE(bill.contains(QStringLiteral("*위와 같이 주문하였습니다.")));
    }
}

// A dish whose name is wider than the page, at a big font: the line wraps and the quantity is on
// the paper.
TEST_F(CounterPrinting, ALongNameAtABigFontKeepsItsQuantityOnThePaper) {
    // Each case is a paper size, a font size and a name length, chosen so the name cannot fit on
    // one line.
    const struct {
        const char* what;
        QPageSize paper;
        int fontSize;
        int syllables;
    } cases[] = {
        {"80 mm roll at 12 point", QPageSize(QSizeF(80, 297), QPageSize::Millimeter), 12, 17},
        {"A4 at 15 point", QPageSize(QPageSize::A4), 15, 40},
    };
    test::FakePrinters printers({QStringLiteral("Counter")}, QStringLiteral("Counter"));
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case writes its own file, so the second never reads the first.
        const QString file = QStringLiteral("roll-%1.pdf").arg(++n);
        // Every route prints to a PDF on this case's paper, outside the page-N files.
        PagePrinters roll([&](const PageRoute&) { return pdfPrinter(file, c.paper); });
        QString name;
        // The name cycles through 14 syllables for as long as the case asks.
        for (int i = 0; i < c.syllables; ++i) name += QStringLiteral("가나다라마바사아자차카타파하").at(i % 14);
        // The codes are "200001" and "200002", so the two cases add different products.
        const QString code = QStringLiteral("20000%1").arg(n);
        addProduct(code, name, 8000, 50);
        exec("DELETE FROM Sale WHERE Code = 7");
        // One line at quantity 7. Table 7 is emptied first, so this is the ticket's only line.
        ASSERT_EQ(tables::AddOrderLine(gDBBasic, 7, test::ProductNow(gDBBasic, code), 7, false)->refusal, tables::Refusal::None);
        // The font size is the request's last field.
        const PrintResult r = PrintOrderTickets(gDBBasic, {7, TicketTarget::Counter, {}, c.fontSize});
        ASSERT_TRUE(r.ok()) << r.message.toStdString();
        const QString text = test::pdfText(QDir(pdfDir.path()).filePath(file));
        // With every blank and line break removed, a wrapped line still reads as "1.", the name
        // and "x7" in one piece.
        EXPECT_TRUE(QString(text).remove(QRegularExpression(QStringLiteral("\\s"))).contains(QStringLiteral("1.") + name + QStringLiteral("x7")))
            << text.toStdString();
    }
}

// A page that does not go out, a later page the printer refuses or the document it cannot take, is
// the printer's failure: no line is marked, the message names what printed and what did not, and
// the repeat prints the ticket again where it failed.
TEST_F(CounterPrinting, APageThatFailsLeavesTheLinesForARepeat) {
    // Each case gives the kitchen route a printer that fails in its own way, and the reason text
    // the message must end with.
    const struct {
        const char* what;
        std::function<std::unique_ptr<QPrinter>()> kitchen;
        QString why;
    } cases[] = {
        {"the second page refused", [this] { return pdfPrinter<RefusingPrinter>(QStringLiteral("refused.pdf")); },
         QStringLiteral("에서 인쇄 오류가 발생했습니다.")},
        {"the document refused", [this] { return pdfPrinter(QStringLiteral("no-such-folder/kitchen.pdf")); },
         QStringLiteral("로 인쇄할 수 없습니다.")},
    };
    test::FakePrinters printers({QStringLiteral("Counter"), QStringLiteral("kitchen")}, QStringLiteral("Counter"));
    test::setDrive(QStringLiteral("주문내역"), QStringLiteral("Counter"));
    test::setDrive(QStringLiteral("주방내역"), QStringLiteral("kitchen"));
    // 70 dishes, which the test above showed run onto two pages, so the refusing printer fails on
    // the second.
    orderDishes(70);
    const QStringList tableSeven = rows("SELECT Code||':'||Seq FROM Sale WHERE Code = 7 ORDER BY Seq");
    ASSERT_EQ(tableSeven.size(), 70);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with all of table 7 unmarked.
        exec("UPDATE Sale SET bPrint = 0 WHERE Code = 7");
        PrintResult r;
        {
            // The failing printers apply only inside this block, so the repeat below uses the
            // ordinary page route.
            PagePrinters failing([&](const PageRoute& route) {
                // The counter prints to counter.pdf, outside the page-N files that pdfs() counts.
                return route.printerName == QStringLiteral("kitchen") ? c.kitchen() : pdfPrinter(QStringLiteral("counter.pdf"));
            });
            r = PrintOrderTickets(gDBBasic, {7, TicketTarget::Both, {}, 9});
        }
        EXPECT_FALSE(r.ok());
        // A printer failure is reported through printedTo and reprint, not through the failure
        // value.
        EXPECT_FALSE(r.failure.has_value());
        EXPECT_TRUE(r.message.startsWith(QStringLiteral("카운터 프린터로는 주문서를 출력했습니다.\r\n주방1 프린터로 주문서를 보내지 못했습니다.")))
            << r.message.toStdString();
        EXPECT_TRUE(r.message.endsWith(c.why)) << r.message.toStdString();
        EXPECT_EQ(r.printedTo, std::vector<Purpose>{Purpose::Counter});
        ASSERT_TRUE(r.reprint.has_value());
        EXPECT_EQ(r.reprint->to, std::vector<Purpose>{Purpose::Kitchen1});
        // The repeat carries the whole ticket, not only the pages after the failure.
        EXPECT_EQ(r.reprint->ticket.lines.size(), 70u);
        // Not one line of table 7 is marked, although the counter printed them all.
        EXPECT_EQ(unprinted(), kAllUnprinted + tableSeven);

        const qsizetype before = pdfs().size();
        // Passing the stored reprint as the request's fifth field makes this a repeat.
        const PrintResult again = PrintOrderTickets(gDBBasic, {7, TicketTarget::Both, {}, 9, r.reprint});
        ASSERT_TRUE(again.ok()) << again.message.toStdString();
        EXPECT_EQ(again.printedTo, std::vector<Purpose>{Purpose::Kitchen1});
        // Only kitchen 1 prints again, this time through the ordinary page route.
        ASSERT_EQ(pdfs().size(), before + 1);
        // The last dish, from the second page, is on the repeat.
        EXPECT_TRUE(pdfLines(pdfs().constLast()).contains(QStringLiteral("70.%1 x 8").arg(dishName(70))));
        EXPECT_EQ(unprinted(), kAllUnprinted);
    }
}

// Kitchen 2 on a queue of the system whose print server does not take the job, whatever the
// reason: the counter's ticket went out and kitchen 2's did not, so no line is marked, the message
// gives the reason in Korean and the repeat goes to kitchen 2 alone; once the server takes it, the
// lines are marked.
TEST_F(CounterPrinting, AJobThePrintServerDoesNotTakeIsThatPrintersFailure) {
    // Clearing the PDF folder sends page documents to the print queues, where test::ScriptedServer
    // records each job or refuses it.
    setPagePdfFolder({});
    addProduct("000009", "맥주", 5000, 100);
    exec("INSERT INTO TableInfo (TableNo, CustomerNum, SeatTime) VALUES (18, 2, '19:00')");
    addLine(18, "000002", 1, 7000, 1);
    addLine(18, "000009", 2, 10000, 2);
    // The counter and kitchen 2 are page printers here, and kitchen 1 is not set up.
    test::FakePrinters printers({QStringLiteral("counter"), QStringLiteral("kitchen2")}, QStringLiteral("counter"));
    test::setDrive(QStringLiteral("주문내역"), QStringLiteral("counter"));
    test::setDrive(QStringLiteral("주방2내역"), QStringLiteral("kitchen2"));
    const QStringList tableEighteen = {QStringLiteral("18:1"), QStringLiteral("18:2")};
    for (const ServerRefusal why : {ServerRefusal::NotAccepting, ServerRefusal::NoSuchQueue, ServerRefusal::NoAnswer,
                                    ServerRefusal::Refused}) {
        SCOPED_TRACE(static_cast<int>(why));
        // A new server each round, so its list of queues starts empty.
        test::ScriptedServer server;
        server.refuse[QStringLiteral("kitchen2")] = why;
        const PrintResult r = PrintOrderTickets(gDBBasic, {18, TicketTarget::Both, {}, 9});
        EXPECT_FALSE(r.ok());
        EXPECT_FALSE(r.failure.has_value());
        // The message is the two-sided summary plus serverRefusalText's reason for that queue.
        EXPECT_EQ(r.message, QStringLiteral("카운터 프린터로는 주문서를 출력했습니다.\r\n주방2 프린터로 주문서를 보내지 못했습니다.\r\n") +
                                 serverRefusalText(why, QStringLiteral("kitchen2")));
        // The kitchen 2 job was submitted and refused. It was not skipped.
        EXPECT_EQ(server.queues(), (QStringList{QStringLiteral("counter"), QStringLiteral("kitchen2")}));
        EXPECT_EQ(r.printedTo, std::vector<Purpose>{Purpose::Counter});
        ASSERT_TRUE(r.reprint.has_value());
        EXPECT_EQ(r.reprint->to, std::vector<Purpose>{Purpose::Kitchen2});
        EXPECT_EQ(unprinted(), kAllUnprinted + tableEighteen);

        server.refuse.clear();
        // The repeat submits to kitchen 2 once more, and no new job goes to the counter.
        const PrintResult again = PrintOrderTickets(gDBBasic, {18, TicketTarget::Both, {}, 9, r.reprint});
        ASSERT_TRUE(again.ok()) << again.message.toStdString();
        ASSERT_EQ(server.queues(), (QStringList{QStringLiteral("counter"), QStringLiteral("kitchen2"), QStringLiteral("kitchen2")}));
        // The last job is the accepted repeat. Its text shows both table-18 lines, numbered.
        const QString kitchen = server.sent.back().text.simplified();
        EXPECT_TRUE(kitchen.contains(QStringLiteral("1.된장찌개 x 1")) && kitchen.contains(QStringLiteral("2.맥주 x 2")))
            << kitchen.toStdString();
        EXPECT_EQ(unprinted(), kAllUnprinted);
        // Table 18 is unmarked again so the next refusal starts from the same state.
        exec("UPDATE Sale SET bPrint = 0 WHERE Code = 18");
    }
}

// The bill and the receipt on a counter queue whose server refuses the job are not printed, and
// say why; with the server taking jobs they go out with the page and sides native printing gave.
TEST_F(CounterPrinting, ABillAndAReceiptThePrintServerRefusesAreNotPrinted) {
    setPagePdfFolder({});
    test::FakePrinters printers({QStringLiteral("counter")}, QStringLiteral("counter"));
    test::setDrive(QStringLiteral("주문내역"), QStringLiteral("counter"));
    test::ScriptedServer server;
    server.refuse[QStringLiteral("counter")] = ServerRefusal::NotAccepting;
    const QString why = serverRefusalText(ServerRefusal::NotAccepting, QStringLiteral("counter"));
    // The job's line list is empty.
    const payment::ReceiptJob job{5, QDateTime(QDate(2026, 3, 14), QTime(19, 0)), {}};
    // The bill reports the refusal in its PrintResult message.
    EXPECT_EQ(PrintBill(gDBBasic, 5).message, QStringLiteral("카운터 프린터로 계산서를 보내지 못했습니다.\r\n") + why);
    // PrintReceipt returns a message, and an empty string means it printed.
    EXPECT_EQ(PrintReceipt(gDBBasic, job), QStringLiteral("카운터 프린터로 영수증을 보내지 못했습니다.\r\n") + why);
    server.refuse.clear();
    EXPECT_TRUE(PrintBill(gDBBasic, 5).ok());
    EXPECT_EQ(PrintReceipt(gDBBasic, job), QString());
    // Refused jobs are recorded too. The third entry is therefore the accepted bill.
    ASSERT_EQ(server.sent.size(), 4u);
    EXPECT_TRUE(server.sent[2].text.contains(QStringLiteral("김치찌개"))) << server.sent[2].text.toStdString();
    for (const auto& sent : server.sent) {
        // Every job carries exactly two options: media first, then one-sided.
        ASSERT_EQ(sent.options.size(), 2u);
        EXPECT_EQ(sent.options[0].first, "media");
        EXPECT_EQ(sent.options[1], (std::pair<QByteArray, QByteArray>("sides", "one-sided")));
    }
}

TEST_F(CounterPrinting, SerialBillListsPricedLinesOneByOne) {
    test::Pty pty;
    counterOn(pty);
    // The shop name row that the bill prints at its end.
    exec("INSERT INTO User (Company) VALUES ('우리식당')");
    const PrintResult r = PrintBill(gDBBasic, 5);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    const QByteArray got = pty.readAll();
    // b(n) is a run of n blanks, used to build the bill's padded columns.
    auto b = [](int n) { return QString(n, QLatin1Char(' ')); };
    // The name field is 19 columns with each Hangul syllable taking two: 김치찌개 gives 8 + 11 and 소주
    // gives 4 + 15. Amounts are right-aligned. The zero-amount line is left out, while the already
    // printed 된장찌개 is included, so the total is 16,000 + 4,500 + 7,000 = 27,500.
    const QByteArray items = L(QStringLiteral("김치찌개") + b(11) + QStringLiteral("2") + b(4) + QStringLiteral("8,000") + b(5) + QStringLiteral("16,000")) +
                             L(QStringLiteral("소주") + b(15) + QStringLiteral("1") + b(4) + QStringLiteral("4,500") + b(6) + QStringLiteral("4,500")) +
                             L(QStringLiteral("된장찌개") + b(11) + QStringLiteral("1") + b(4) + QStringLiteral("7,000") + b(6) + QStringLiteral("7,000")) +
                             L(QString(42, QLatin1Char('-'))) +
                             L(QString(24, QLatin1Char(' ')) + QStringLiteral("합계:     27,500"));
    EXPECT_TRUE(got.contains(items)) << got.toHex(' ').toStdString();
    // The table number and the bill's time appear on one line, ten blanks apart.
    EXPECT_TRUE(got.contains(L(QStringLiteral("*Table No:[5]") + QString(10, QLatin1Char(' ')) + QStringLiteral("2026.03.14 18:30"))));
    // The bill ends with the shop name, centered, then the printer ending.
    EXPECT_TRUE(got.endsWith(test::C(QStringLiteral("우리식당")) + test::kEnding));
    // A bill marks nothing.
    EXPECT_EQ(unprinted(), kAllUnprinted);
}

TEST_F(CounterPrinting, PageReceiptGroupsByProductAndReadsBack) {
    test::FakePrinters printers({QStringLiteral("Counter")}, QStringLiteral("Counter"));
    // A second 김치찌개 line at seq 5, which the receipt sums with seq 1.
    addLine(5, "000001", 1, 8000, 5);
    exec("INSERT INTO User (Company, phone, Serial, Delegate, Status, Item) VALUES "
         "('우리식당', '02-123-4567', '123-45-67890', '홍길동', '음식점', '한식')");
    auto lines = payment::ReadReceiptLines(gDBBasic, 5);
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 3u);
    // By name: 김치찌개, 된장찌개, 소주; the two 김치찌개 lines summed; the service line left out.
    EXPECT_EQ(lines->at(0).productName, QStringLiteral("김치찌개"));
    EXPECT_EQ(lines->at(0).quantity, 3);
    EXPECT_EQ(lines->at(0).amount, Currency::fromWhole(24000));
    // 된장찌개 counts only its priced line. The zero-amount one adds nothing.
    EXPECT_EQ(lines->at(1).amount, Currency::fromWhole(7000));
    EXPECT_EQ(lines->at(2).productName, QStringLiteral("소주"));

    payment::ReceiptJob job{5, QDateTime(QDate(2026, 3, 14), QTime(19, 0)), *lines};
    // The receipt prints from the lines in the job, with the shop details read from User.
    ASSERT_EQ(PrintReceipt(gDBBasic, job), QString());
    const QStringList files = pdfs();
    ASSERT_EQ(files.size(), 1);
    const QString text = test::pdfText(files[0]);
    const QString flat = text.simplified();
    EXPECT_TRUE(flat.contains(QStringLiteral("영 수 증")));
    EXPECT_TRUE(flat.contains(QStringLiteral("*상호:우리식당")));
    EXPECT_TRUE(flat.contains(QStringLiteral("*대표자:홍길동")));
    EXPECT_TRUE(flat.contains(QStringLiteral("*사업자No:123-45-67890")));
    EXPECT_TRUE(flat.contains(QStringLiteral("2026.03.14")));
    // The job's date is printed, but not its time.
    EXPECT_FALSE(text.contains(QStringLiteral("19:00")));
    bool itemLine = false;
    for (const QString& l : text.split(QLatin1Char('\n')))
        if (l.simplified() == QStringLiteral("김치찌개 3 8,000 24,000")) itemLine = true;
    EXPECT_TRUE(itemLine) << text.toStdString();
    // The total is 24,000 + 7,000 + 4,500 = 35,500.
    EXPECT_TRUE(text.contains(QStringLiteral("\\35,500")));
}

TEST_F(CounterPrinting, RegisteredReceiptPrinterReadsTheShopOnTheSalesConnection) {
    test::FakePrinters printers({QStringLiteral("Counter")}, QStringLiteral("Counter"));
    exec("INSERT INTO User (Company, phone, Serial, Delegate, Status, Item) VALUES "
         "('우리식당', '02-123-4567', '123-45-67890', '홍길동', '음식점', '한식')");
    // Another station's data folder: the same layout, another shop.
    const QString otherFile = QDir(pdfDir.path()).filePath(QStringLiteral("other.db"));
    // The copy has the same tables as the sales database, and its shop name is then changed.
    ASSERT_TRUE(QFile::copy(gDBBasic.path(), otherFile));
    sql::Database other;
    ASSERT_TRUE(other.open(otherFile));
    ASSERT_TRUE(other.exec(QStringLiteral("UPDATE User SET Company = '다른식당'")));

    payment::SetReceiptPrinter({});
    // Registering the screens installs the receipt printer. It is captured, and every hook is
    // cleared again so nothing leaks into later tests.
    RegisterPrintingScreens();
    const payment::ReceiptPrinter print = payment::receiptPrinter();
    clearScreens();
    payment::SetReceiptPrinter({});
    payment::SetDrawerOpener({});
    MenuBoardWindow::SetPrintHook({});
    ASSERT_TRUE(static_cast<bool>(print));

    payment::ReceiptJob job{5, QDateTime(QDate(2026, 3, 14), QTime(19, 0)), {{1, QStringLiteral("김치찌개"), 1, Currency::fromWhole(8000)}}};
    // The printer reads the shop from the connection it is given, not from gDBBasic.
    ASSERT_EQ(print(other, job), QString());
    const QStringList files = pdfs();
    ASSERT_EQ(files.size(), 1);
    const QString flat = test::pdfText(files[0]).simplified();
    EXPECT_TRUE(flat.contains(QStringLiteral("*상호:다른식당"))) << flat.toStdString();
    EXPECT_FALSE(flat.contains(QStringLiteral("우리식당")));
}

// A name stored with control characters (pasted before the boxes took them out; written here by
// SQL) reaches a serial printer and the pole as text: each control character is a blank of its
// own, so the line keeps its width, and none of them arrives as a command. The devices' own
// commands (ESC a, CR LF, the cut, the pole's clear byte) still arrive.
TEST_F(CounterPrinting, StoredControlCharactersReachTheDevicesAsBlanks) {
    // 맛집 ESC @ ESC p 0 Z Z LF 2층: a printer reset, then a drawer pulse, then a line feed.
    const char* kShop = "'맛집' || char(27) || '@' || char(27) || 'p0ZZ' || char(10) || '2층'";
    const QString kShopShown = QStringLiteral("맛집 @ p0ZZ 2층");  // 15 bytes, as stored
    // Each case has bytes that must come first, a run that sends to the pseudo-terminal, and the
    // line that must arrive intact.
    const struct {
        const char* what;
        QByteArray prefix;  // what comes before the lines
        std::function<void(const test::Pty&)> run;
        QByteArray line;  // the line that carries the name, as it must arrive
    } cases[] = {
        {"receipt on the counter's serial printer", {},
         [&](const test::Pty& pty) {
             counterOn(pty);
             // The shop name goes in through SQL, so nothing cleans it before it is stored.
             exec((QStringLiteral("INSERT INTO User (Company, phone, Serial, Delegate, Status, Item) VALUES (") + kShop +
                   QStringLiteral(", '02-123-4567', '123-45-67890', '홍길동', '음식점', '한식')")).toUtf8().constData());
             payment::ReceiptJob job{5, QDateTime(QDate(2026, 3, 14), QTime(19, 0)),
                                     {{1, QStringLiteral("김치찌개"), 1, Currency::fromWhole(8000)}}};
             ASSERT_EQ(PrintReceipt(gDBBasic, job), QString());
         },
         L(QStringLiteral("*상호:") + kShopShown + QStringLiteral("*대표자:홍길동"))},
        {"kitchen ticket of a product named 김치 ESC @ GS V", {},
         [&](const test::Pty& pty) {
             test::setDrive(QStringLiteral("주방내역"), QStringLiteral("주방DirectControl"));
             test::setEnv(QStringLiteral("주방CommPort"), pty.device());
             // Only the product name carries the control bytes. The ticket around it is unchanged.
             exec("UPDATE Product SET PName = '김치' || char(27) || '@' || char(29) || 'V' WHERE Code = '000001'");
             ASSERT_TRUE(PrintOrderTickets(gDBBasic, {5, TicketTarget::Kitchen, {}, 9}).ok());
         },
         L(QStringLiteral("김치 @ V x 2"))},
        {"the shop name on the pole display", QByteArray(1, kPoleClear),
         [&](const test::Pty& pty) {
             // The pole display's port setting is stored under the app title.
             SettingsStore::set(appState().gAppTitle, kSectionEnv, QStringLiteral("Disp_ComPort"), pty.device());
             exec((QStringLiteral("INSERT INTO User (Company) VALUES (") + kShop + QStringLiteral(")")).toUtf8().constData());
             // The store name is read into app state, which KeepStoreName restores when the test
             // ends.
             ASSERT_TRUE(ReadStoreName());
             ASSERT_TRUE(ShowCustomerDisplay(GetStoreName(), {}, {}, {}, true, false));
         },
         QByteArray(8, ' ') + test::cp(kShopShown) + QByteArray(9, ' ')},
    };
    // Keeps the store name loaded before the test and puts it back when the test ends.
    struct KeepStoreName {
        QString name = appState().gStoreName;
        ~KeepStoreName() { appState().gStoreName = name; }
    } keep;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One User row at most, so each case reads the name it stored.
        exec("DELETE FROM User");
        test::Pty pty;
        ASSERT_FALSE(pty.device().isEmpty());
        c.run(pty);
        // ASSERTs inside the lambda only leave the lambda, so the test stops here.
        if (HasFatalFailure()) return;
        const QByteArray got = pty.readAll();
        EXPECT_TRUE(got.startsWith(c.prefix)) << test::hex(got);
        EXPECT_TRUE(got.contains(c.line)) << test::hex(got) << "\n" << test::hex(c.line);
        // Not one byte of the stored commands: no reset, no drawer pulse, no cut, no bare line feed.
        for (const QByteArray& never : {QByteArray("\x1b\x40"), QByteArray("\x1b\x70"), QByteArray("\x1d\x56")})
            EXPECT_FALSE(got.contains(never)) << test::hex(never) << " in " << test::hex(got);
        // Every line feed that arrives is part of a CR LF pair.
        EXPECT_EQ(got.count('\n'), got.count("\r\n")) << test::hex(got);
    }
}

TEST_F(CounterPrinting, ReceiptOnADeadPrinterIsAMessageNotSuccess) {
    // No system printers, so the default route has nowhere to go.
    test::FakePrinters none({});
    payment::ReceiptJob job{5, QDateTime(QDate(2026, 3, 14), QTime(19, 0)), {}};
    // A non-empty return means the receipt did not print.
    EXPECT_TRUE(PrintReceipt(gDBBasic, job).startsWith(QStringLiteral("사용할 수 있는 프린터가 없습니다.")));
    test::setDrive(QStringLiteral("주문내역"), QStringLiteral("카운터DirectControl"));
    test::setEnv(QStringLiteral("카운터CommPort"), QStringLiteral("/dev/pelmora-gone"));
    // For a missing serial device, the message ends with the configured path in parentheses.
    EXPECT_EQ(PrintReceipt(gDBBasic, job),
              QStringLiteral("카운터 프린터로 영수증을 보내지 못했습니다.\r\n포트(장치)를 찾을 수 없습니다. (/dev/pelmora-gone)"));
}

}  // namespace
}  // namespace pel::printing
