// A page document for a system printer goes to the print server as PDF and counts only once the
// server took the job: the job keeps the page and the options native printing gave it, a server
// that does not answer is a failure, and a real server on a private socket refuses and takes a
// press's tickets and the settlement report as its queue says.
#include <gtest/gtest.h>

#include <cups/cups.h>

#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include "PrintingFixture.h"
#include "common/GridPrinter.h"
#include "platform/Spread.h"
#include "platform/PrintServer.h"
#include "printing/CounterPrinting.h"
#include "support/ModalSteps.h"
#include "support/ScriptedPrompter.h"
#include "settlement/SettlementReport.h"
#include "tables/TablesFixture.h"

namespace pel::printing {
namespace {

// Points the print server's library at `server` while it lives ("" restores the default).
class ServerAddress {
public:
    explicit ServerAddress(const QString& server) : m_old(qgetenv("CUPS_SERVER")) {
        qputenv("CUPS_SERVER", server.toUtf8());
        cupsSetServer(nullptr);  // the library keeps the address it read: read it again
    }
    ~ServerAddress() {
        if (m_old.isEmpty())
            qunsetenv("CUPS_SERVER");
        else
            qputenv("CUPS_SERVER", m_old);
        cupsSetServer(nullptr);
    }

private:
    QByteArray m_old;
};

// The job is drawn on a PDF printer laid out as the printer it was set up on, and the options go
// with it as native printing passed them: page, copies and collation, sides, orientation and the
// print dialog's choices.
TEST(PrintJob, KeepsThePageAndTheOptionsOfThePrinterItWasSetUpFor) {
    test::ScriptedServer server;
    QPrinter configured(QPrinter::HighResolution);
    configured.setOutputFormat(QPrinter::PdfFormat);
    configured.setPageSize(QPageSize(QSizeF(80, 297), QPageSize::Millimeter));
    configured.setPageMargins(QMarginsF(4, 5, 6, 7), QPageLayout::Millimeter);
    configured.setPageOrientation(QPageLayout::Landscape);
    configured.setResolution(600);
    configured.setCopyCount(2);
    configured.setDocName(QStringLiteral("주문서"));

    PrintJob job(configured, QStringLiteral("kitchen2/roll"));
    EXPECT_EQ(job.name(), QStringLiteral("kitchen2"));
    EXPECT_EQ(job.printer().outputFormat(), QPrinter::PdfFormat);
    EXPECT_TRUE(job.printer().pageLayout().isEquivalentTo(configured.pageLayout()));
    EXPECT_EQ(job.printer().resolution(), 600);
    QPainter p;
    ASSERT_TRUE(p.begin(&job.printer()));
    p.drawText(QPointF(100, 100), QStringLiteral("된장찌개"));
    ASSERT_TRUE(p.end());
    EXPECT_EQ(job.send(), QString());

    ASSERT_EQ(server.sent.size(), 1u);
    EXPECT_EQ(server.sent[0].queue, QStringLiteral("kitchen2"));
    EXPECT_TRUE(server.sent[0].text.contains(QStringLiteral("된장찌개")));
    const ServerOptions expected{{"media", configured.pageLayout().pageSize().key().toUtf8()},
                                 {"copies", "2"},
                                 {"Collate", "True"},
                                 {"sides", "one-sided"},
                                 {"landscape", ""}};
    EXPECT_EQ(server.sent[0].options, expected);
}

// A file printer (tests, PDF export) is drawn on as it is and nothing goes to a server.
TEST(PrintJob, AFilePrinterIsItsOwnOutput) {
    test::ScriptedServer server;
    QTemporaryDir dir;
    QPrinter file(QPrinter::HighResolution);
    file.setOutputFormat(QPrinter::PdfFormat);
    file.setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
    PrintJob job(file);
    EXPECT_EQ(&job.printer(), &file);
    QPainter p;
    ASSERT_TRUE(p.begin(&job.printer()));
    ASSERT_TRUE(p.end());
    EXPECT_EQ(job.send(), QString());
    EXPECT_TRUE(server.sent.empty());
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("out.pdf"))));
}

// No server behind the address: the system's print server says so within its wait, as a refusal.
TEST(PrintJob, AServerThatDoesNotAnswerIsARefusal) {
    QTemporaryDir dir;
    ServerAddress nobody(dir.filePath(QStringLiteral("nobody.sock")));
    QPrinter configured(QPrinter::HighResolution);
    configured.setOutputFormat(QPrinter::PdfFormat);
    PrintJob job(configured, QStringLiteral("kitchen2"));
    QPainter p;
    ASSERT_TRUE(p.begin(&job.printer()));
    ASSERT_TRUE(p.end());
    EXPECT_EQ(job.send(), serverRefusalText(ServerRefusal::NoAnswer, QStringLiteral("kitchen2")));
}

// A print server of its own: cupsd started on a socket in a temp folder, with two queues whose
// device is a file (counter, kitchen2), both taking jobs. Skipped where cupsd or lpadmin is missing.
class LocalPrintServer {
public:
    LocalPrintServer() {
        if (!QFile::exists(QStringLiteral("/usr/sbin/cupsd")) || QStandardPaths::findExecutable(QStringLiteral("lpadmin")).isEmpty())
            return;
        const QString root = m_dir.filePath(QStringLiteral("root"));
        for (const char* sub : {"root", "spool", "cache", "state", "tmp", "log"}) QDir(m_dir.path()).mkpath(QString::fromLatin1(sub));
        m_socket = m_dir.filePath(QStringLiteral("cups.sock"));
        const QString log = m_dir.filePath(QStringLiteral("log"));
        write(root + QStringLiteral("/cupsd.conf"),
              QStringLiteral("Listen %1\nLogLevel warn\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                  .arg(m_socket));
        // As root cupsd runs its helpers as its own account (it will not take root for them);
        // otherwise as the user running the test.
        QString user;
        if (geteuid() != 0) {
            const passwd* pw = getpwuid(geteuid());
            const group* gr = getgrgid(getegid());
            if (pw && gr)
                user = QStringLiteral("User %1\nGroup %2\nSystemGroup %2\n").arg(QString::fromLocal8Bit(pw->pw_name),
                                                                                QString::fromLocal8Bit(gr->gr_name));
        }
        write(root + QStringLiteral("/cups-files.conf"),
              QStringLiteral("FileDevice Yes\n%1ServerRoot %2\nRequestRoot %3/spool\nCacheDir %3/cache\nStateDir %3/state\n"
                             "TempDir %3/tmp\nErrorLog %4/error_log\nAccessLog %4/access_log\nPageLog %4/page_log\n")
                  .arg(user, root, m_dir.path(), log));
        m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
        m_cupsd.start(QStringLiteral("/usr/sbin/cupsd"),
                      {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/cupsd.conf"), QStringLiteral("-s"),
                       root + QStringLiteral("/cups-files.conf")});
        if (!m_cupsd.waitForStarted(5000)) return;
        // Up once its socket takes a connection: at most ten seconds.
        for (int i = 0; i < 100 && !m_up; ++i) {
            m_up = answers();
            if (!m_up) QThread::msleep(100);
        }
        if (!m_up) return;
        for (const QString& queue : {QStringLiteral("counter"), QStringLiteral("kitchen2")})
            m_up = m_up && lp(QStringLiteral("lpadmin"), {QStringLiteral("-p"), queue, QStringLiteral("-v"),
                                                          QStringLiteral("file://") + m_dir.filePath(queue + QStringLiteral(".out")),
                                                          QStringLiteral("-E")});
        m_up = m_up && lp(QStringLiteral("lpadmin"), {QStringLiteral("-d"), QStringLiteral("counter")});
    }
    ~LocalPrintServer() {
        if (m_cupsd.state() != QProcess::NotRunning) {
            m_cupsd.terminate();
            if (!m_cupsd.waitForFinished(5000)) {
                m_cupsd.kill();
                m_cupsd.waitForFinished(5000);
            }
        }
    }
    bool installed() const { return !m_socket.isEmpty(); }
    bool up() const { return m_up; }
    QString socket() const { return m_socket; }
    // What went wrong: the administration programs' and the server's own words.
    QString log() const {
        QFile f(m_dir.filePath(QStringLiteral("log/error_log")));
        return m_said + (f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString());
    }
    // One of the administration programs on this server (lpadmin, cupsaccept, cupsreject...).
    bool lp(const QString& program, QStringList args) const {
        args.prepend(m_socket);
        args.prepend(QStringLiteral("-h"));
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
        const bool ok = p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (!ok) m_said += program + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAll()) + QLatin1Char('\n');
        return ok;
    }
    // The jobs the queue holds or held.
    int jobs(const QString& queue) const {
        http_t* http = connect();
        if (!http) return -1;
        cups_job_t* list = nullptr;
        const int n = cupsGetJobs2(http, &list, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
        cupsFreeJobs(n, list);
        httpClose(http);
        return n;
    }

private:
    http_t* connect() const {
        return httpConnect2(m_socket.toUtf8().constData(), ippPort(), nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1,
                            1000, nullptr);
    }
    bool answers() const {
        http_t* http = connect();
        if (http) httpClose(http);
        return http != nullptr;
    }
    static void write(const QString& path, const QString& text) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(text.toUtf8());
    }
    QTemporaryDir m_dir;
    QString m_socket;
    QProcess m_cupsd;
    bool m_up = false;
    mutable QString m_said;
};

class RealPrintServer : public test::TablesDb {
protected:
    void SetUp() override {
        TablesDb::SetUp();
        if (HasFatalFailure()) return;
        if (!m_server.installed()) GTEST_SKIP() << "cupsd or lpadmin is not installed";
        ASSERT_TRUE(m_server.up()) << m_server.log().toStdString();
        m_address = std::make_unique<ServerAddress>(m_server.socket());
        addProduct("000009", "맥주", 5000, 100);
        exec("INSERT INTO TableInfo (TableNo, CustomerNum, SeatTime) VALUES (18, 2, '19:00')");
        addLine(18, "000002", 1, 7000, 1);
        addLine(18, "000009", 2, 10000, 2);
        test::setDrive(QStringLiteral("주문내역"), QStringLiteral("counter"));
        test::setDrive(QStringLiteral("주방2내역"), QStringLiteral("kitchen2"));
    }
    void TearDown() override {
        m_address.reset();
        TablesDb::TearDown();
    }
    QStringList unprinted() { return rows("SELECT Code||':'||Seq FROM Sale WHERE NOT bPrint ORDER BY Code, Seq"); }
    LocalPrintServer m_server;
    std::unique_ptr<ServerAddress> m_address;
};

// The fault as a restaurant meets it: kitchen 2's queue refuses jobs, table 18 presses 출력 for
// the counter and the kitchens. Nothing is marked and kitchen 2 is offered for the repeat; once
// the queue takes jobs again, the repeat prints there, a job exists and the lines are marked.
TEST_F(RealPrintServer, ARefusingQueueLeavesTheLinesAndAnAcceptingOneTakesTheJob) {
    ASSERT_TRUE(m_server.lp(QStringLiteral("cupsreject"), {QStringLiteral("kitchen2")}));
    const PrintResult r = PrintOrderTickets(gDBBasic, {18, TicketTarget::Both, {}, 9});
    EXPECT_EQ(r.message, QStringLiteral("카운터 프린터로는 주문서를 출력했습니다.\r\n주방2 프린터로 주문서를 보내지 못했습니다.\r\n") +
                             serverRefusalText(ServerRefusal::NotAccepting, QStringLiteral("kitchen2")));
    ASSERT_TRUE(r.reprint.has_value());
    EXPECT_EQ(r.reprint->to, std::vector<Purpose>{Purpose::Kitchen2});
    EXPECT_EQ(unprinted(), (QStringList{QStringLiteral("18:1"), QStringLiteral("18:2")}));
    EXPECT_EQ(m_server.jobs(QStringLiteral("counter")), 1);
    EXPECT_EQ(m_server.jobs(QStringLiteral("kitchen2")), 0);

    ASSERT_TRUE(m_server.lp(QStringLiteral("cupsaccept"), {QStringLiteral("kitchen2")}));
    const PrintResult again = PrintOrderTickets(gDBBasic, {18, TicketTarget::Both, {}, 9, r.reprint});
    EXPECT_TRUE(again.ok()) << again.message.toStdString();
    EXPECT_EQ(unprinted(), QStringList());
    EXPECT_EQ(m_server.jobs(QStringLiteral("counter")), 1);
    EXPECT_EQ(m_server.jobs(QStringLiteral("kitchen2")), 1);
}

// The settlement report on a refusing queue is a failure with the reason; on an accepting one it
// is a job.
TEST_F(RealPrintServer, TheSettlementReportCountsOnlyATakenJob) {
    settlement::ReportContent c;
    c.storeName = QStringLiteral("맛있는식당");
    c.formulas[1] = QStringLiteral("현금수금 = '25,000원'");
    ASSERT_TRUE(m_server.lp(QStringLiteral("cupsreject"), {QStringLiteral("kitchen2")}));
    EXPECT_EQ(settlement::PrintSettlementReport(c, QStringLiteral("kitchen2")),
              QStringLiteral("인쇄하지 못했습니다. 프린터를 확인하십시요.\r\n") +
                  serverRefusalText(ServerRefusal::NotAccepting, QStringLiteral("kitchen2")));
    EXPECT_EQ(m_server.jobs(QStringLiteral("kitchen2")), 0);
    ASSERT_TRUE(m_server.lp(QStringLiteral("cupsaccept"), {QStringLiteral("kitchen2")}));
    EXPECT_EQ(settlement::PrintSettlementReport(c, QStringLiteral("kitchen2")), QString());
    EXPECT_EQ(m_server.jobs(QStringLiteral("kitchen2")), 1);
}

// A list printed through the print dialog on a queue that refuses jobs is a failure with the
// reason; on an accepting queue it is a job.
TEST_F(RealPrintServer, AListPrintedThroughTheDialogCountsOnlyATakenJob) {
    Spread grid;
    grid.setMaxCols(1);
    grid.setMaxRows(1);
    grid.SetText(1, 0, QStringLiteral("상품명"));
    grid.SetText(1, 1, QStringLiteral("김치찌개"));
    GridPrinter printer;
    const GridPrinter::Job job{QStringLiteral("FrmListSale"), QStringLiteral("기간 매출현황"), QStringLiteral("맛있는식당"),
                               QString()};
    test::ScriptedPrompter prompts;
    ASSERT_TRUE(m_server.lp(QStringLiteral("cupsreject"), {QStringLiteral("counter")}));
    {
        test::ModalSteps dialogs;
        dialogs.then([](QDialog& d) { d.accept(); });  // the default printer, counter
        EXPECT_FALSE(printer.print(grid, job));
    }
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().text, QStringLiteral("인쇄하지 못했습니다. 프린터를 확인하십시요.\r\n") +
                                       serverRefusalText(ServerRefusal::NotAccepting, QStringLiteral("counter")));
    EXPECT_EQ(m_server.jobs(QStringLiteral("counter")), 0);
    ASSERT_TRUE(m_server.lp(QStringLiteral("cupsaccept"), {QStringLiteral("counter")}));
    {
        test::ModalSteps dialogs;
        dialogs.then([](QDialog& d) { d.accept(); });
        EXPECT_TRUE(printer.print(grid, job));
    }
    EXPECT_EQ(prompts.count(), 1u);
    EXPECT_EQ(m_server.jobs(QStringLiteral("counter")), 1);
}

}  // namespace
}  // namespace pel::printing
