/*
 * Lists the system's printers through QPrinterInfo behind a replaceable catalog, and copies one
 * printer's driver, device name and port into a report target. printerCatalog() returns the
 * installed catalog, or the built-in system one when none is installed, and SetRptPrinterChange
 * reads whichever is active.
 */
#include "common/RptPrinter.h"

#include <QPrinterInfo>

namespace pel {

std::vector<PrinterEntry> PrinterCatalog::printers() const {
    std::vector<PrinterEntry> out;
    for (const QPrinterInfo& p : QPrinterInfo::availablePrinters())
        out.push_back({p.printerName(), p.makeAndModel(), QString()});  // CUPS queues have no port
    return out;
}

QString PrinterCatalog::defaultPrinterName() const { return QPrinterInfo::defaultPrinterName(); }

namespace {
PrinterCatalog g_system;
PrinterCatalog* g_catalog = nullptr;
}  // namespace

PrinterCatalog& printerCatalog() { return g_catalog ? *g_catalog : g_system; }
void setPrinterCatalog(PrinterCatalog* c) { g_catalog = c; }

void SetRptPrinterChange(ReportPrinterTarget& report, const QString& deviceName) {
    if (deviceName.trimmed().isEmpty()) return;
    for (const PrinterEntry& p : printerCatalog().printers()) {
        // Every matching entry is copied in turn, so when two entries share a device name the one
        // listed last is taken.
        if (p.deviceName == deviceName) {
            report.PrinterDriver = p.driverName;
            report.PrinterName = p.deviceName;
            report.PrinterPort = p.port;
        }
    }
}

}  // namespace pel
