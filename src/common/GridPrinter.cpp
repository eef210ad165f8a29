/*
 * Prints a grid's visible columns as a paged table, either to the PDF file set by setPdfOutput or
 * to a printer picked in a dialog. print chooses the output, lets printTo draw, then reports any
 * failure in a warning box. printTo scales the column widths to the page. It draws the caption,
 * store name and period on page 1, a header row on every page, and a footer with m_title and the
 * page number. The one GridPrinter sits in a file-level pointer: createGridPrinter replaces it and
 * releaseGridPrinter empties it.
 */
#include "common/GridPrinter.h"

#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>

#include <memory>

#include "common/Messages.h"
#include "platform/ModalRunner.h"
#include "platform/PrintServer.h"
#include "platform/Spread.h"
#include "platform/TextLimit.h"

namespace pel {

namespace {

// Empty means print through the dialog; a set path holds for every later print call, not for one
// job.
QString g_pdfOutput;
std::unique_ptr<GridPrinter> g_printer;

// A visible grid column and its width, first in grid units and then scaled to page pixels.
struct Column {
    int col;
    double width;  // in device pixels
};

// Matches figures such as "-1,234.50" or "12%"; text with spaces or letters stays left-aligned.
bool isRight(const QString& text) {
    // Numbers stand right-aligned, as on screen.
    static const QRegularExpression num(QStringLiteral("^-?[0-9,]+(\\.[0-9]+)?%?$"));
    return num.match(text).hasMatch();
}

}  // namespace

void GridPrinter::setPdfOutput(const QString& path) { g_pdfOutput = path; }

// False when the dialog is cancelled (no message), or when drawing fails or the send returns a
// refusal text (a warning is shown).
bool GridPrinter::print(const Spread& grid, const Job& job) {
    QPrinter printer(QPrinter::HighResolution);
    if (!g_pdfOutput.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(g_pdfOutput);
    } else {
        QPrintDialog dlg(&printer);
        dlg.setWindowTitle(job.caption);
        if (runModal(dlg) != QDialog::Accepted) return false;
    }
    // A printer of the system counts only once its print server took the job.
    PrintJob out(printer);
    const bool drawn = printTo(out.printer(), grid, job);
    // send is called only after a complete drawing; an empty result means the job was taken.
    const QString refused = drawn ? out.send() : QString();
    if (!drawn || !refused.isEmpty()) {
        const QString failed = QStringLiteral("인쇄하지 못했습니다. 프린터를 확인하십시요.");
        MsgWarn(refused.isEmpty() ? failed : failed + QStringLiteral("\r\n") + refused);
        return false;
    }
    return true;
}

bool GridPrinter::printTo(QPrinter& printer, const Spread& grid, const Job& job) const {
    // Orientation 2 gives landscape, and any other value gives portrait.
    printer.setPageOrientation(job.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(job.marginLeft, job.marginTop, job.marginLeft, job.marginBottom),
                           QPageLayout::Inch);
    printer.setDocName(job.caption);
    QPainter p;
    if (!p.begin(&printer)) return false;

    // Only the paint rect's size is used; drawing starts at 0,0.
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRectF area(0, 0, page.width(), page.height());
    const double dpi = printer.resolution();

    QFont body(QStringLiteral("NanumBarunGothic"), 9);
    QFont bodyBold = body;
    bodyBold.setBold(true);
    QFont titleFont(QStringLiteral("NanumBarunGothic"), 16, QFont::Bold);
    QFont small(QStringLiteral("NanumBarunGothic"), 8);

    // Visible columns, widths scaled to the page width.
    std::vector<Column> cols;
    double total = 0;
    for (int c = 1; c <= grid.MaxCols(); ++c) {
        if (grid.IsColHidden(c)) continue;
        // Width at least 1, so total is never zero. E.g. widths 10 and 30 on a 1000-pixel page
        // become 250 and 750.
        const double w = std::max(1.0, grid.ColWidth(c));
        cols.push_back({c, w});
        total += w;
    }
    // No visible column: an empty page, still counted as printed.
    if (cols.empty()) {
        p.end();
        return true;
    }
    for (auto& c : cols) c.width = c.width / total * area.width();

    p.setFont(body);
    // Each row is 1.6 body lines high, and cell text keeps 0.03 inch from each side.
    const double rowH = QFontMetricsF(body, &printer).height() * 1.6;
    const double pad = dpi * 0.03;
    int pageNo = 1;

    // Advances y past what it draws; page 1 first gets the caption, then the store name at left
    // and the period at right on one line.
    auto drawHeader = [&](double& y) {
        if (pageNo == 1) {
            p.setFont(titleFont);
            const double th = QFontMetricsF(titleFont, &printer).height() * 1.5;
            p.drawText(QRectF(0, y, area.width(), th), Qt::AlignCenter, job.caption);
            y += th;
            p.setFont(body);
            p.drawText(QRectF(0, y, area.width(), rowH), Qt::AlignLeft | Qt::AlignVCenter, OneLineText(job.storeName));
            p.drawText(QRectF(0, y, area.width(), rowH), Qt::AlignRight | Qt::AlignVCenter, job.period);
            y += rowH * 1.2;
        }
        double x = 0;
        p.setFont(bodyBold);
        for (const auto& c : cols) {
            const QRectF r(x, y, c.width, rowH);
            p.fillRect(r, QColor(225, 225, 225));
            p.drawRect(r);
            // Row 0 of the grid holds the column headers.
            p.drawText(r.adjusted(pad, 0, -pad, 0), Qt::AlignCenter, grid.GetText(c.col, 0));
            x += c.width;
        }
        y += rowH;
        p.setFont(body);
    };
    auto drawFooter = [&] {
        p.setFont(small);
        const double fh = QFontMetricsF(small, &printer).height();
        p.drawText(QRectF(0, area.height() - fh, area.width(), fh), Qt::AlignLeft, m_title);
        p.drawText(QRectF(0, area.height() - fh, area.width(), fh), Qt::AlignRight,
                   QStringLiteral("- %1 -").arg(pageNo));
        p.setFont(body);
    };

    double y = 0;
    drawHeader(y);
    // Rows stop 1.5 small-font lines above the page's end, leaving room for the footer.
    const double bottom = area.height() - QFontMetricsF(small, &printer).height() * 1.5;
    const int lastRow = grid.DataRowCnt();
    for (int r = 1; r <= lastRow; ++r) {
        // A row that would cross bottom starts a new page: the finished page's footer first, then
        // the next page's header. A failed newPage ends the print with false.
        if (y + rowH > bottom) {
            drawFooter();
            if (!printer.newPage()) {
                p.end();
                return false;
            }
            ++pageNo;
            y = 0;
            drawHeader(y);
        }
        double x = 0;
        for (const auto& c : cols) {
            const QRectF rect(x, y, c.width, rowH);
            const VbColor back = grid.CellBackColor(c.col, r);
            // White cells get no fill; other back colours, such as total rows, print as on screen.
            if (back != 0xFFFFFF) p.fillRect(rect, fromVbColor(back));
            p.drawRect(rect);
            p.setFont(grid.CellBold(c.col, r) ? bodyBold : body);
            // A row is one line high: a line break stored in a text (a name pasted before
            // boxes took them out) prints as a blank, never as a second line over the next row.
            const QString text = OneLineText(grid.DisplayText(c.col, r));
            p.drawText(rect.adjusted(pad, 0, -pad, 0),
                       (isRight(text) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, text);
            x += c.width;
        }
        y += rowH;
    }
    drawFooter();
    // The painter's end decides whether the print counts as done.
    return p.end();
}

GridPrinter* gGridPrinter() { return g_printer.get(); }

// Replaces any earlier printer, and title is passed to setTitle.
void createGridPrinter(const QString& title) {
    g_printer = std::make_unique<GridPrinter>();
    g_printer->setTitle(title);
}

void releaseGridPrinter() { g_printer.reset(); }

}  // namespace pel
