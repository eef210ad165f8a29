#pragma once
// Where a printed document of the counter goes. Each purpose (counter, settlement, two kitchens)
// names either a printer of the system (section Drive of "식당관리") or its direct value, which
// sends the document as raw printer codes to the serial port of the purpose's port and speed keys
// (section 환경설정). Nothing here changes a setting.
#include <functional>
#include <memory>
#include <optional>

#include <QString>

#include "platform/PrintServer.h"
#include "platform/SerialLine.h"

class QPrinter;

namespace pel::printing {

enum class Purpose { Counter = 0, Settlement = 1, Kitchen1 = 2, Kitchen2 = 3 };

struct PurposeKeys {
    QString driveKey;     // section Drive
    QString directValue;  // "" for the settlement report, which has no direct route
    QString portPrefix;   // <prefix>CommPort, <prefix>CommBPS in section 환경설정
    QString label;        // how messages name the purpose
};
const PurposeKeys& keysOf(Purpose p);

inline const QString kSectionDrive = QStringLiteral("Drive");
inline const QString kDefaultSpeed = QStringLiteral("115200");

// The purpose's Drive value; empty when missing.
QString driveValue(Purpose p);
// The value equals the purpose's direct value exactly (letter case counted).
bool isDirect(Purpose p);

// The serial port of a direct purpose. A missing or 0 port is "not configured" (it is never taken
// to mean COM1); a speed that is not a number is refused.
struct SerialTarget {
    QString device;
    SerialSettings settings;
};
struct SerialRoute {
    std::optional<SerialTarget> target;
    QString problem;  // the Korean sentence when there is no target
};
SerialRoute serialRouteFor(Purpose p);

// Sends the document's pieces as one buffer, drained before the port closes, within a time that
// grows with the size at the port's speed. Empty text when every byte left, else the message.
QString sendSerialDocument(const SerialTarget& target, const QByteArray& document);

// The printer a page document goes to: the printer whose name equals the Drive value exactly; an
// empty, "0" or unknown value means the system's default printer. No printer at all is an error.
struct PageRoute {
    QString printerName;  // the chosen printer
    QString problem;      // the Korean sentence when there is none
};
PageRoute pageRouteFor(const QString& driveValue);

// One document on the chosen route: for the chosen printer, handed to the print server once drawn
// (or a PDF file while a test folder or printer is set).
std::unique_ptr<PrintJob> makePageJob(const PageRoute& route);

// Tests: every page document is written as <folder>/page-<n>.pdf (n from 1) instead of going to a
// printer; routing still chooses the printer by name. Empty restores printing.
void setPagePdfFolder(const QString& folder);
// The printer names chosen for the page documents since the folder was set, in order.
QStringList pageDocumentsPrinters();
// Tests: every page document goes to the printer `make` gives for its route (a printer that
// refuses a page, a page size of a roll); empty restores the printers above.
using PagePrinterMaker = std::function<std::unique_ptr<QPrinter>(const PageRoute&)>;
void setPagePrinterMaker(PagePrinterMaker make);

}  // namespace pel::printing
