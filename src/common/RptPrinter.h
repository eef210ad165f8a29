#pragma once
// Pointing the settlement report at one of the system's printers by its device name.
#include <vector>

#include <QString>

namespace pel {

struct PrinterEntry {
    QString deviceName;
    QString driverName;
    QString port;
};

// The system's printers (QPrinterInfo); tests install their own list.
class PrinterCatalog {
public:
    virtual ~PrinterCatalog() = default;
    virtual std::vector<PrinterEntry> printers() const;
    // The system's default printer; empty when there is none.
    virtual QString defaultPrinterName() const;
};
PrinterCatalog& printerCatalog();
void setPrinterCatalog(PrinterCatalog* c);  // nullptr restores the system's

// Where a report prints; empty = the default printer.
struct ReportPrinterTarget {
    QString PrinterDriver;
    QString PrinterName;
    QString PrinterPort;
};

// A name that is empty after trimming changes nothing; otherwise the printer whose device name is
// exactly deviceName (untrimmed, letter case counted) is taken; no match changes nothing.
void SetRptPrinterChange(ReportPrinterTarget& report, const QString& deviceName);

}  // namespace pel
