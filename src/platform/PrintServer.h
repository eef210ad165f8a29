#pragma once
// Handing a page document to the system's print server, and knowing whether it took it. Qt's own
// native printing sends the document without saying whether the server accepted the job, so a
// document for a system printer is drawn as PDF into a temporary folder (laid out exactly as Qt
// lays it out for that queue) and submitted through the print server's library: a job counts as
// sent only when the server created it and took the whole document. What the server does with a
// job it took (paper out, a paused queue) is not seen.
#include <memory>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QPrinter>
#include <QString>
#include <QStringList>

class QTemporaryDir;

namespace pel {

enum class ServerRefusal {
    None,
    NotAccepting,  // the queue refuses jobs (set so by an administrator, or its printer is gone)
    NoSuchQueue,   // the server has no queue of that name
    NoAnswer,      // the server could not be reached or did not answer in time
    Refused,       // the server answered but did not take the job
};
// The Korean sentence for a refusal of a job for `queue`; empty for None.
QString serverRefusalText(ServerRefusal refusal, const QString& queue);

using ServerOptions = std::vector<std::pair<QByteArray, QByteArray>>;

struct ServerJob {
    int jobId = 0;
    ServerRefusal refusal = ServerRefusal::None;
    bool taken() const { return jobId > 0 && refusal == ServerRefusal::None; }
};

// The print server: submits a PDF file to a queue. The system's uses the default server
// (CUPS_SERVER or the client settings) and counts a job only once the server created it; tests
// install a scripted one.
class PrintServer {
public:
    virtual ~PrintServer() = default;
    virtual ServerJob submit(const QString& queue, const QString& pdfFile, const QString& title,
                             const ServerOptions& options) = 0;
};
PrintServer& printServer();
void setPrintServer(PrintServer* server);  // nullptr restores the system's

// One page document. For a system printer it is drawn on a PDF printer in a temporary folder and
// send() hands the file to the print server; a file printer (tests, PDF export) is drawn on as it
// is and send() has nothing to hand over.
class PrintJob {
public:
    // The document is `file` itself.
    explicit PrintJob(std::unique_ptr<QPrinter> file);
    // A printer a caller set up (the print dialog's choice, a printer by name): a system printer's
    // document goes to its queue as below; a PDF file is drawn on `chosen` itself.
    explicit PrintJob(QPrinter& chosen);
    // The document goes to `queue` (an instance after '/' names the queue before it), laid out as
    // `configured` is for it: page, margins, resolution; its copies, sides and the print dialog's
    // choices travel with the job as the native printing passed them.
    PrintJob(const QPrinter& configured, const QString& queue);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    QPrinter& printer() { return *m_target; }
    // The printer as messages name it.
    QString name() const;
    // After the painter ended: empty when the document went out, else the Korean sentence why not.
    QString send();

private:
    void toQueue(const QPrinter& configured, const QString& queue);
    std::unique_ptr<QPrinter> m_printer;  // the file the job draws on, when it has its own
    QPrinter* m_target = nullptr;          // what is drawn on
    QString m_queue;  // empty for a file printer
    std::unique_ptr<QTemporaryDir> m_folder;
    // Taken from `configured`: what the native printing passed with the job.
    int m_copies = 1;
    bool m_collate = true;
    QPrinter::DuplexMode m_duplex = QPrinter::DuplexNone;
    QStringList m_dialogOptions;  // name, value, name, value...
};

}  // namespace pel
