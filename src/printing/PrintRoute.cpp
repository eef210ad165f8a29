/*
 * Decides where each printing purpose sends its documents, from the settings alone. keysOf maps a
 * purpose to its keys. driveValue and isDirect read the Drive setting. serialRouteFor turns the
 * port and speed settings into a serial target or a problem sentence, and pageRouteFor picks a
 * system printer by name. makePageJob builds the page job; the test hooks held in the file's
 * globals take precedence over the real printer, a printer maker first, then a PDF folder.
 */
#include "printing/PrintRoute.h"

#include <algorithm>
#include <utility>

#include <QDir>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStringList>

#include "common/RptPrinter.h"
#include "platform/SettingsStore.h"

namespace pel::printing {

namespace {
// The PDF folder, its file counter and the list of chosen printers are reset together by
// setPagePdfFolder.
QString g_pdfFolder;
int g_pdfCount = 0;
QStringList g_pdfPrinters;
PagePrinterMaker g_printerMaker;
}  // namespace

// Indexed by the enum's value, so the rows must stay in the order Counter, Settlement, Kitchen1,
// Kitchen2. The settlement row has no direct value and no port prefix.
const PurposeKeys& keysOf(Purpose p) {
    static const PurposeKeys keys[] = {
        {QStringLiteral("주문내역"), QStringLiteral("카운터DirectControl"), QStringLiteral("카운터"), QStringLiteral("카운터")},
        {QStringLiteral("결산내역"), QString(), QString(), QStringLiteral("결산")},
        {QStringLiteral("주방내역"), QStringLiteral("주방DirectControl"), QStringLiteral("주방"), QStringLiteral("주방1")},
        {QStringLiteral("주방2내역"), QStringLiteral("주방DirectControl"), QStringLiteral("주방2"), QStringLiteral("주방2")},
    };
    return keys[static_cast<int>(p)];
}

QString driveValue(Purpose p) { return SettingsStore::get(kAppSettings, kSectionDrive, keysOf(p).driveKey); }

bool isDirect(Purpose p) {
    const PurposeKeys& k = keysOf(p);
    // The emptiness check keeps settlement from ever counting as direct, even when its Drive value
    // is empty and would otherwise equal its empty direct value.
    return !k.directValue.isEmpty() && driveValue(p) == k.directValue;
}

SerialRoute serialRouteFor(Purpose p) {
    const PurposeKeys& k = keysOf(p);
    // An empty or unusable port is left to serialDeviceFor, whose empty result is taken as "not
    // configured".
    const QString port = SettingsStore::get(kAppSettings, kSectionEnv, k.portPrefix + QStringLiteral("CommPort")).trimmed();
    const QString speed =
        SettingsStore::get(kAppSettings, kSectionEnv, k.portPrefix + QStringLiteral("CommBPS"), kDefaultSpeed).trimmed();
    SerialRoute r;
    const QString device = serialDeviceFor(port);
    if (device.isEmpty()) {
        r.problem = k.label + QStringLiteral(" 프린터의 포트가 설정되지 않았습니다.\r\n프린터 설정에서 포트를 선택하십시오.");
        return r;
    }
    SerialSettings settings;
    // The speed is checked by parsing a full settings string with no parity, 8 data bits and 1
    // stop bit. For example, "9600" becomes "9600,n,8,1".
    if (!parseSerialSettings(speed + QStringLiteral(",n,8,1"), &settings)) {
        r.problem = k.label + QStringLiteral(" 프린터의 통신속도(") + speed +
                    QStringLiteral(")가 올바르지 않습니다.\r\n프린터 설정에서 속도를 선택하십시오.");
        return r;
    }
    r.target = SerialTarget{device, settings};
    return r;
}

QString sendSerialDocument(const SerialTarget& target, const QByteArray& document) {
    // Ten bits a byte on the line, plus a margin for opening and a slow device's handshake.
    const qint64 lineMs = document.size() * 10LL * 1000 / std::max(1, target.settings.baud);
    const int timeoutMs = static_cast<int>(std::min<qint64>(2000 + lineMs * 2, 60000));
    SerialLine::Failure failure = SerialLine::Failure::None;
    QString detail;
    if (SerialLine::send(target.device, target.settings, document, timeoutMs, &failure, &detail)) return {};
    return SerialLine::failureText(failure) + QStringLiteral(" (") + target.device + QStringLiteral(")");
}

PageRoute pageRouteFor(const QString& value) {
    PageRoute r;
    // Names are compared exactly, letter case counted, and the first printer with that name wins.
    for (const PrinterEntry& p : printerCatalog().printers()) {
        if (p.deviceName == value) {
            r.printerName = p.deviceName;
            return r;
        }
    }
    // No match, including an empty or "0" value, falls back to the system default. An empty
    // default is the only case reported as a problem.
    r.printerName = printerCatalog().defaultPrinterName();
    if (r.printerName.isEmpty())
        r.problem = QStringLiteral("사용할 수 있는 프린터가 없습니다.\r\n프린터를 설치하거나 프린터 설정을 확인하십시오.");
    return r;
}

std::unique_ptr<PrintJob> makePageJob(const PageRoute& route) {
    // A test maker wins over the PDF folder; the job wraps whichever printer it returns.
    if (g_printerMaker) return std::make_unique<PrintJob>(g_printerMaker(route));
    if (!g_pdfFolder.isEmpty()) {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        // The counter is increased before use, so files are named page-1.pdf, page-2.pdf and so
        // on.
        printer->setOutputFileName(QDir(g_pdfFolder).filePath(QStringLiteral("page-%1.pdf").arg(++g_pdfCount)));
        // The chosen name is recorded so tests can check the routing even though the output goes
        // to a file.
        g_pdfPrinters << route.printerName;
        return std::make_unique<PrintJob>(std::move(printer));
    }
    // Qt sets the printer up for the queue (page, margins, resolution, sides); the job keeps that.
    const QPrinter configured(QPrinterInfo::printerInfo(route.printerName), QPrinter::HighResolution);
    return std::make_unique<PrintJob>(configured, route.printerName);
}

void setPagePdfFolder(const QString& folder) {
    g_pdfFolder = folder;
    // Clearing the folder also resets the counter and the list, so a later folder numbers its
    // files from 1 again.
    g_pdfCount = 0;
    g_pdfPrinters.clear();
}

QStringList pageDocumentsPrinters() { return g_pdfPrinters; }

void setPagePrinterMaker(PagePrinterMaker make) { g_printerMaker = std::move(make); }

}  // namespace pel::printing
