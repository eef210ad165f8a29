#include "platform/PrintServer.h"

#include <cups/cups.h>

#include <QDir>
#include <QPrintEngine>
#include <QTemporaryDir>

namespace pel {

namespace {

// The options the print dialog chose (page ranges and the like), kept by Qt's native print engine
// under this key as name/value pairs.
constexpr auto kDialogOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// A server that does not answer must not hold the counter: the connection and every wait on it
// give up after a few seconds.
constexpr int kConnectMs = 5000;
constexpr double kAnswerSeconds = 10.0;

bool succeeded(ipp_status_t s) { return s <= IPP_STATUS_OK_EVENTS_COMPLETE; }

ServerRefusal refusalOf(ipp_status_t s) {
    switch (s) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return ServerRefusal::NotAccepting;
    case IPP_STATUS_ERROR_NOT_FOUND:
        return ServerRefusal::NoSuchQueue;
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
    case IPP_STATUS_ERROR_TIMEOUT:
    case IPP_STATUS_ERROR_INTERNAL:  // what the library reports when the connection broke
        return ServerRefusal::NoAnswer;
    default:
        return ServerRefusal::Refused;
    }
}

class CupsServer : public PrintServer {
public:
    ServerJob submit(const QString& queue, const QString& pdfFile, const QString& title,
                     const ServerOptions& options) override {
        // Never a password prompt on the terminal: a queue that wants one refuses the job.
        cupsSetPasswordCB2([](const char*, http_t*, const char*, const char*, void*) -> const char* { return nullptr; },
                           nullptr);
        http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectMs, nullptr);
        if (!http) return {0, ServerRefusal::NoAnswer};
        httpSetTimeout(http, kAnswerSeconds, [](http_t*, void*) { return 0; }, nullptr);
        const QByteArray name = queue.toUtf8();
        // The server itself answers a queue that refuses jobs (or is missing) when the job is
        // created; only a created job counts.
        std::vector<cups_option_t> opts;
        for (const auto& [key, value] : options)
            opts.push_back({const_cast<char*>(key.constData()), const_cast<char*>(value.constData())});
        ServerJob job;
        job.jobId = cupsPrintFile2(http, name.constData(), QFile::encodeName(pdfFile).constData(),
                                   title.toUtf8().constData(), static_cast<int>(opts.size()), opts.data());
        const ipp_status_t status = cupsLastError();
        if (job.jobId <= 0 || !succeeded(status)) {
            job.refusal = succeeded(status) ? ServerRefusal::Refused : refusalOf(status);
            job.jobId = 0;
        }
        httpClose(http);
        return job;
    }

};

CupsServer g_system;
PrintServer* g_server = nullptr;

QByteArray sidesOf(QPrinter::DuplexMode duplex, QPageLayout::Orientation orientation) {
    switch (duplex) {
    case QPrinter::DuplexAuto:
        return orientation == QPageLayout::Portrait ? "two-sided-long-edge" : "two-sided-short-edge";
    case QPrinter::DuplexLongSide:
        return "two-sided-long-edge";
    case QPrinter::DuplexShortSide:
        return "two-sided-short-edge";
    case QPrinter::DuplexNone:
        break;
    }
    return "one-sided";
}

}  // namespace

QString serverRefusalText(ServerRefusal refusal, const QString& queue) {
    switch (refusal) {
    case ServerRefusal::None:
        return {};
    case ServerRefusal::NotAccepting:
        return QStringLiteral("인쇄 서버의 프린터(") + queue +
               QStringLiteral(")가 인쇄 작업을 받지 않도록 되어 있습니다.\r\n프린터 관리에서 이 프린터가 작업을 받도록 하십시오.");
    case ServerRefusal::NoSuchQueue:
        return QStringLiteral("인쇄 서버에 프린터(") + queue + QStringLiteral(")가 없습니다.\r\n프린터 설정을 확인하십시오.");
    case ServerRefusal::NoAnswer:
        return QStringLiteral("인쇄 서버가 응답하지 않아 프린터(") + queue +
               QStringLiteral(")로 인쇄하지 못했습니다.\r\n인쇄 서버가 켜져 있는지 확인하십시오.");
    case ServerRefusal::Refused:
        break;
    }
    return QStringLiteral("인쇄 서버가 프린터(") + queue + QStringLiteral(")의 인쇄 작업을 받지 않았습니다.");
}

PrintServer& printServer() { return g_server ? *g_server : g_system; }
void setPrintServer(PrintServer* server) { g_server = server; }

PrintJob::PrintJob(std::unique_ptr<QPrinter> file) : m_printer(std::move(file)), m_target(m_printer.get()) {}

PrintJob::PrintJob(QPrinter& chosen) : m_target(&chosen) {
    if (chosen.outputFormat() == QPrinter::NativeFormat) toQueue(chosen, chosen.printerName());
}

PrintJob::PrintJob(const QPrinter& configured, const QString& queue) { toQueue(configured, queue); }

void PrintJob::toQueue(const QPrinter& configured, const QString& queue) {
    m_queue = queue.section(QLatin1Char('/'), 0, 0);
    m_folder = std::make_unique<QTemporaryDir>();
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_target = m_printer.get();
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    // A folder that could not be made leaves the printer without a file: the painter refuses to
    // begin and the document fails as a printer that cannot take it.
    if (m_folder->isValid()) m_printer->setOutputFileName(m_folder->filePath(QStringLiteral("document.pdf")));
    m_printer->setResolution(configured.resolution());
    m_printer->setPageLayout(configured.pageLayout());
    m_printer->setFullPage(configured.fullPage());
    m_printer->setColorMode(configured.colorMode());
    m_printer->setDocName(configured.docName());
    m_copies = configured.copyCount();
    m_collate = configured.collateCopies();
    m_duplex = configured.duplex();
    m_dialogOptions = configured.printEngine()->property(kDialogOptionsKey).toStringList();
}

PrintJob::~PrintJob() = default;

QString PrintJob::name() const { return m_queue.isEmpty() ? m_target->printerName() : m_queue; }

QString PrintJob::send() {
    if (m_queue.isEmpty()) return {};
    // What the native printing passed, in its order; the page and its orientation as drawn.
    const QPageLayout layout = m_printer->pageLayout();
    ServerOptions options;
    options.emplace_back("media", layout.pageSize().key().toUtf8());
    if (m_copies > 1) options.emplace_back("copies", QByteArray::number(m_copies));
    if (m_copies > 1 && m_collate) options.emplace_back("Collate", "True");
    options.emplace_back("sides", sidesOf(m_duplex, layout.orientation()));
    if (layout.orientation() == QPageLayout::Landscape) options.emplace_back("landscape", "");
    for (qsizetype i = 0; i + 1 < m_dialogOptions.size(); i += 2)
        options.emplace_back(m_dialogOptions.at(i).toUtf8(), m_dialogOptions.at(i + 1).toUtf8());
    const ServerJob job = printServer().submit(m_queue, m_printer->outputFileName(), m_printer->docName(), options);
    if (job.taken()) return {};
    return serverRefusalText(job.refusal == ServerRefusal::None ? ServerRefusal::Refused : job.refusal, m_queue);
}

}  // namespace pel
