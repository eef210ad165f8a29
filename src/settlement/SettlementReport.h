#pragma once
// The settlement report: the sold items of a period and the settlement figures, drawn by our own
// layout with QPainter to the printer the 결산내역 setting names, or to a PDF file. The figures
// travel as the thirteen formula texts the report has always taken ("기간 = '[ 기간 : ... ]'",
// "현금수금 = '12,000원'", ...), so the report shows the boxes exactly as the window shows them.
#include <array>
#include <functional>
#include <map>
#include <vector>

#include <QString>

#include "settlement/Settlement.h"

class QPainter;
class QRectF;

namespace pel::settlement {

// The rows the report lists: SaleView of the period, sold items only.
QString ReportSelection(const Period& p);

// Formulas 0..12: the period, then the figures of the boxes as displayed (boxTexts by box number).
std::map<int, QString> ReportFormulas(const Period& p, const std::array<QString, 12>& boxTexts);

// The name of a formula ("현금수금") and the text between its quotes ("12,000원").
QString FormulaName(const QString& formula);
QString FormulaValue(const QString& formula);

struct ReportContent {
    QString storeName;
    std::map<int, QString> formulas;
    std::vector<ItemRow> items;  // the sold items of the selection
};

// Draws the report on painter, pages of pageRect (device pixels) at dpi; newPage starts the next
// page. Returns the number of pages drawn.
int DrawSettlementReport(QPainter& painter, const QRectF& pageRect, double dpi, const ReportContent& c,
                         const std::function<bool()>& newPage);

// Prints c on the printer whose device name is printerName (the 결산내역 setting; empty or unknown:
// the default printer), or into the PDF file set by SetReportPdfOutput. With no printer at all the
// report is saved as a PDF file in the export folder and *savedPdf names it. Returns "" when it
// printed or saved, else the Korean message to show.
QString PrintSettlementReport(const ReportContent& c, const QString& printerName, QString* savedPdf = nullptr);

// Tests and the no-printer case: where the report goes as PDF instead of a printer ("" = printer).
void SetReportPdfOutput(const QString& path);

}  // namespace pel::settlement
