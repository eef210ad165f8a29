/*
 * Turns a period and the displayed box texts into the report's formula texts, reads a formula back
 * as its name and quoted value, and draws the period's sold items and the figures onto QPainter
 * pages. PrintSettlementReport chooses where the output goes: the PDF path set by
 * SetReportPdfOutput, the named or default printer, or a PDF in the export folder when there is no
 * printer. It then draws on the printer of a PrintJob and sends the job. The drawing takes the
 * period and figures only from the formula texts, so the page shows exactly what ReportFormulas
 * wrote. g_pdfOutput is the only state kept between calls.
 */
#include "settlement/SettlementReport.h"

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

#include "common/AppState.h"
#include "common/RptPrinter.h"
#include "common/TextHelpers.h"
#include "platform/AppPaths.h"
#include "platform/PrintServer.h"
#include "platform/Spread.h"
#include "platform/TextLimit.h"

namespace pel::settlement {

namespace {

// While not empty, every later PrintSettlementReport writes PDF to this path instead of printing.
QString g_pdfOutput;

// "HH-MM-SS" -> "HH:MM".
QString shortTime(const QString& stamp) { return stamp.mid(11, 5).replace(QLatin1Char('-'), QLatin1Char(':')); }

// The formula number is the table position, not the box number: formula 7 shows box 8 (외상합계) and
// formula 8 shows box 6 (시작금액).
struct Prefix {
    int box;
    const char* prefix;
};
// Formulas 1..12 in order: the box each shows and the text before it.
const Prefix kPrefixes[12] = {
    {kCash, "현금수금 = '"},      {kCard, "카드수금 = '"},     {kReceived, "수금합계 = '"},
    {kCashDc, "현금DC = '"},      {kCardFee, "카드수수 = '"},  {kDcTotal, "DC합계 = '"},
    {kCredit, "외상합계 = '"},    {kStartCash, "시작금액 = '"}, {kCashTotal, "현금합계 = '"},
    {kTaken, "실수금액= '"},      {kCreditReceipts, "외상수금 = '"}, {kSalesTotal, "매상합계 = '"},
};

// Used for every text of the report; Qt falls back to another face when this one is not installed.
const QString kFace = QStringLiteral("NanumBarunGothic");

}  // namespace

// Start is exclusive and end inclusive, following the period rule of the settlement stamps; gubun
// = 0 keeps sold items and leaves services out.
QString ReportSelection(const Period& p) {
    return QStringLiteral("{saleview.DealDate} > '") + p.start + QStringLiteral("' AND {saleview.DealDate} <= '") + p.end +
           QStringLiteral("'") + QStringLiteral(" and {saleview.gubun} = 0");
}

std::map<int, QString> ReportFormulas(const Period& p, const std::array<QString, 12>& boxTexts) {
    std::map<int, QString> f;
    // The period text sits between the quotes, e.g. "[ 기간 : <date> HH:MM ~ <date> HH:MM ]", taking
    // the first ten characters of each stamp as the date; FormulaValue later recovers it for the
    // header and the PDF file name.
    f[0] = QStringLiteral("기간 = '") + QStringLiteral("[ 기간 : ") + p.start.left(10) + QLatin1Char(' ') +
           shortTime(p.start) + QStringLiteral(" ~ ") + p.end.left(10) + QLatin1Char(' ') + shortTime(p.end) +
           QStringLiteral(" ]") + QStringLiteral("'");
    // For example, boxTexts[kCredit] = "5,000" gives f[7] = "외상합계 = '5,000원'".
    for (int i = 0; i < 12; ++i)
        f[i + 1] = QString::fromUtf8(kPrefixes[i].prefix) + boxTexts[kPrefixes[i].box] + QStringLiteral("원'");
    return f;
}

// Everything before the first '=', trimmed, so "실수금액= '...'" still gives "실수금액".
QString FormulaName(const QString& formula) { return formula.section(QLatin1Char('='), 0, 0).trimmed(); }

// Takes the text between the first and the last quote, so a value that contains quotes stays
// whole; with fewer than two quotes the value is empty.
QString FormulaValue(const QString& formula) {
    const int open = formula.indexOf(QLatin1Char('\''));
    const int close = formula.lastIndexOf(QLatin1Char('\''));
    return open >= 0 && close > open ? formula.mid(open + 1, close - open - 1) : QString();
}

int DrawSettlementReport(QPainter& p, const QRectF& page, double dpi, const ReportContent& c,
                         const std::function<bool()>& newPage) {
    QFont title(kFace, 18, QFont::Bold);
    QFont body(kFace, 10);
    QFont bold(kFace, 10, QFont::Bold);
    // Measured on the painter's device, so the row height is in the same device pixels as the
    // page.
    const double rowH = QFontMetricsF(body, p.device()).height() * 1.5;
    // The inner margin of each cell is 0.05 inch, e.g. 60 pixels at 1200 dpi.
    const double pad = dpi * 0.05;
    // Item columns: name, quantity, amount.
    const double w1 = page.width() * 0.5, w2 = page.width() * 0.2, w3 = page.width() - w1 - w2;
    // The first page exists once the painter has begun, so only the pages newPage adds are
    // counted.
    int pages = 1;
    double y = page.top();

    auto text = [&](const QRectF& r, int align, const QString& s) { p.drawText(r.adjusted(pad, 0, -pad, 0), align, s); };
    // Leaves the body font set, so the item rows after a header use it.
    auto itemHeader = [&] {
        p.setFont(bold);
        const QRectF r(page.left(), y, page.width(), rowH);
        p.fillRect(r, QColor(230, 230, 230));
        text(QRectF(page.left(), y, w1, rowH), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("메뉴명"));
        text(QRectF(page.left() + w1, y, w2, rowH), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("판매량"));
        text(QRectF(page.left() + w1 + w2, y, w3, rowH), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("금액"));
        p.drawLine(QPointF(page.left(), y + rowH), QPointF(page.right(), y + rowH));
        y += rowH;
        p.setFont(body);
    };
    // On overflow this asks newPage for another page and moves y back to the top; false means no
    // page was added, and drawing stops with the pages so far.
    auto room = [&](double h) {
        if (y + h <= page.bottom()) return true;
        if (!newPage()) return false;
        ++pages;
        y = page.top();
        return true;
    };

    p.setFont(title);
    const double titleH = QFontMetricsF(title, p.device()).height() * 1.6;
    p.drawText(QRectF(page.left(), y, page.width(), titleH), Qt::AlignCenter, QStringLiteral("결산현황"));
    y += titleH;
    p.setFont(body);
    const auto period = c.formulas.find(0);
    // Stored names are drawn on one line: a line break or a control character in them would push
    // the period or the figures of a row off their line.
    text(QRectF(page.left(), y, page.width(), rowH), Qt::AlignLeft | Qt::AlignVCenter, OneLineText(c.storeName));
    // With no period formula the right side stays blank.
    text(QRectF(page.left(), y, page.width(), rowH), Qt::AlignRight | Qt::AlignVCenter,
         period == c.formulas.end() ? QString() : FormulaValue(period->second));
    y += rowH * 1.3;

    itemHeader();
    for (const ItemRow& it : c.items) {
        if (y + rowH > page.bottom()) {
            // Asks for room for the repeated header plus one item. Since this row already does not
            // fit, this always starts a new page.
            if (!room(rowH * 2)) return pages;
            itemHeader();
        }
        text(QRectF(page.left(), y, w1, rowH), Qt::AlignLeft | Qt::AlignVCenter, OneLineText(it.name));
        text(QRectF(page.left() + w1, y, w2, rowH), Qt::AlignRight | Qt::AlignVCenter,
             Spread::FormatNumber(it.quantity, appState().gDecimalPlaces, true));
        text(QRectF(page.left() + w1 + w2, y, w3, rowH), Qt::AlignRight | Qt::AlignVCenter, MoneyText(it.amount, 0, true));
        y += rowH;
    }
    p.drawLine(QPointF(page.left(), y), QPointF(page.right(), y));
    y += rowH;

    // The figures, one per line, as the window shows them.
    const double labelW = page.width() * 0.25, valueW = page.width() * 0.3;
    // The figure block sits flush right: label 25% and value 30% of the width.
    const double x = page.right() - labelW - valueW;
    for (int i = 1; i <= 12; ++i) {
        const auto f = c.formulas.find(i);
        // A missing formula leaves no gap.
        if (f == c.formulas.end()) continue;
        if (!room(rowH)) return pages;
        p.setFont(bold);
        text(QRectF(x, y, labelW, rowH), Qt::AlignLeft | Qt::AlignVCenter, FormulaName(f->second));
        p.setFont(body);
        text(QRectF(x + labelW, y, valueW, rowH), Qt::AlignRight | Qt::AlignVCenter, FormulaValue(f->second));
        y += rowH;
        // Rules close the groups after formulas 3, 6 and 9 (수금합계, DC합계, 현금합계).
        if (i == 3 || i == 6 || i == 9) {
            p.drawLine(QPointF(x, y), QPointF(page.right(), y));
        }
    }
    return pages;
}

void SetReportPdfOutput(const QString& path) { g_pdfOutput = path; }

QString PrintSettlementReport(const ReportContent& c, const QString& printerName, QString* savedPdf) {
    QPrinter printer(QPrinter::HighResolution);
    QString pdf = g_pdfOutput;
    ReportPrinterTarget target;
    SetRptPrinterChange(target, printerName);
    QString name = target.PrinterName;
    if (name.isEmpty()) name = QPrinterInfo::defaultPrinter().printerName();
    // The export-folder PDF is used only when no PDF path is set and neither the setting nor the
    // system names a printer.
    if (pdf.isEmpty() && name.isEmpty()) {
        // No printer on this system: the report is kept as a file the user can open and print later.
        const QString folder = AppPaths::exportDir();
        if (!QDir().mkpath(folder)) return QStringLiteral("출력할 프린터가 없습니다. 프린터를 확인하십시요.");
        // count guards at(), which throws when key 0 is absent.
        QString tail = c.formulas.count(0) ? FormulaValue(c.formulas.at(0)) : QString();
        // Only the digits of the period stay in the file name. Printing the same period again
        // reuses the name, and with no period the name is "결산현황_.pdf".
        tail = tail.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        pdf = QDir(folder).filePath(QStringLiteral("결산현황_%1.pdf").arg(tail));
        // savedPdf is set only here, not for a path set by SetReportPdfOutput.
        if (savedPdf) *savedPdf = pdf;
    }
    if (!pdf.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    } else {
        printer.setPrinterName(name);
        if (!printer.isValid()) return QStringLiteral("출력할 프린터가 없습니다. 프린터를 확인하십시요.");
    }
    printer.setDocName(QStringLiteral("결산현황"));
    printer.setPageMargins(QMarginsF(0.6, 0.6, 0.6, 0.6), QPageLayout::Inch);
    // A printer of the system counts only once its print server took the job.
    PrintJob out(printer);
    QPrinter& drawn = out.printer();
    const QString failed = QStringLiteral("인쇄하지 못했습니다. 프린터를 확인하십시요.");
    QPainter p;
    if (!p.begin(&drawn)) return failed;
    // The painter's origin is the corner of this margin-bound rect, so the drawing gets the same
    // size placed at 0,0.
    const QRectF page = drawn.pageLayout().paintRectPixels(drawn.resolution());
    DrawSettlementReport(p, QRectF(0, 0, page.width(), page.height()), drawn.resolution(), c,
                         [&drawn] { return drawn.newPage(); });
    if (!p.end()) return failed;
    const QString refused = out.send();
    // The print server's refusal follows the general message on its own line.
    return refused.isEmpty() ? QString() : failed + QStringLiteral("\r\n") + refused;
}

}  // namespace pel::settlement
