/*
 * Draws text on a QPrinter at line and column positions, where a column is the width of '0' and a
 * line is placed through lineTop in inches, both scaled by the printer's resolution. The painter
 * starts lazily on the first drawing call, and endDoc turns a failed start, end, page break or
 * printer error into a Korean sentence. Font changes drop the cached metrics and update a painter
 * that is already active. RecordingCanvas instead keeps each text with its font and page, and
 * lineText rebuilds a line as a string.
 */
#include "printing/PageCanvas.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QPrinter>

#include "common/TextHelpers.h"

namespace pel::printing {

QString installedFontFor(const QString& face) {
    // These four face names all map to one monospaced font; any other face passes through
    // unchanged.
    if (face == kFontGulimChe || face == kFontDotumChe || face == QStringLiteral("굴림") || face == QStringLiteral("돋움"))
        return QStringLiteral("NanumGothicCoding");
    return face;
}

PrinterCanvas::PrinterCanvas(QPrinter& printer, const QString& name)
    : m_printer(printer), m_name(name) {
    m_font = QFont(installedFontFor(kFontGulimChe));
    m_font.setPointSizeF(9.75);
    m_font.setStyleHint(QFont::TypeWriter);
    m_font.setFixedPitch(true);
}

PrinterCanvas::~PrinterCanvas() {
    if (m_painter && m_painter->isActive()) m_painter->end();
}

// The painter begins only once; a failed begin is remembered, so later calls return false without
// retrying and endDoc reports it.
bool PrinterCanvas::ready() {
    if (m_begun) return !m_failed;
    m_begun = true;
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(&m_printer)) {
        m_failed = true;
        return false;
    }
    m_painter->setPen(QPen(Qt::black));
    m_painter->setFont(m_font);
    return true;
}

const QFontMetricsF& PrinterCanvas::metrics() const {
    // The metrics are built against the printer, so advances are in device pixels; they are
    // rebuilt after every font change.
    if (!m_metrics) m_metrics.emplace(m_font, &m_printer);
    return *m_metrics;
}

void PrinterCanvas::setFont(const QString& face, double points, bool bold) {
    m_font.setFamily(installedFontFor(face));
    m_font.setPointSizeF(points);
    m_font.setBold(bold);
    m_metrics.reset();
    if (m_painter && m_painter->isActive()) m_painter->setFont(m_font);
}

void PrinterCanvas::setFontSize(double points) {
    m_font.setPointSizeF(points);
    m_metrics.reset();
    if (m_painter && m_painter->isActive()) m_painter->setFont(m_font);
}

void PrinterCanvas::textAt(int line, int col, const QString& text) {
    if (!ready()) return;
    const QFontMetricsF& fm = metrics();
    const double dpi = m_printer.resolution();
    // Columns count code-page bytes, so a Hangul syllable takes two; e.g. col 3 with "가 1" draws
    // '가' at column 2, the blank moves to 5, and '1' is drawn at 5 × half.
    const double half = fm.horizontalAdvance(QLatin1Char('0'));
    const double y = lineTop(line) * dpi + fm.ascent();
    // Each run of non-blank characters is placed at its own column: the blanks are not drawn, so
    // the column arithmetic holds whatever the font does with a blank, and text read back from a
    // PDF has real gaps.
    int column = std::max(0, col - 1);
    QString run;
    int runColumn = column;
    auto flush = [&] {
        if (!run.isEmpty()) m_painter->drawText(QPointF(runColumn * half, y), run);
        run.clear();
    };
    for (const QChar ch : text) {
        if (ch == QLatin1Char(' ')) {
            flush();
            ++column;
            continue;
        }
        if (run.isEmpty()) runColumn = column;
        run += ch;
        // A high surrogate waits for its partner, and the pair is then measured together from the
        // last two characters of the run.
        if (!ch.isHighSurrogate()) column += ByteLength(ch.isLowSurrogate() ? run.right(2) : QString(ch));
    }
    flush();
}

void PrinterCanvas::rule(double x1, double x2, double y, int width) {
    if (!ready()) return;
    const double dpi = m_printer.resolution();
    // The width counts dots of a 300 dpi printer, so a rule looks the same at any resolution.
    m_painter->setPen(QPen(Qt::black, std::max(1.0, width * dpi / 300.0)));
    m_painter->drawLine(QPointF(x1 * dpi, y * dpi), QPointF(x2 * dpi, y * dpi));
    m_painter->setPen(QPen(Qt::black));
}

// Device pixels start at the top left of the printable area, as the painter's do.
int PrinterCanvas::pageLines() const {
    const QFontMetricsF& fm = metrics();
    // One font height is taken off the page height so the last counted line still fits whole.
    const double lines = (m_printer.height() - fm.height()) / (kLineInch * m_printer.resolution());
    return std::max(1, static_cast<int>(std::floor(lines)));
}

int PrinterCanvas::pageColumns() const {
    const QFontMetricsF& fm = metrics();
    return std::max(1, static_cast<int>(std::floor(m_printer.width() / fm.horizontalAdvance(QLatin1Char('0')))));
}

bool PrinterCanvas::newPage() {
    if (!ready()) return false;
    // A failed page break is remembered; drawing goes on, but endDoc reports a print error.
    if (!m_printer.newPage()) m_pageFailed = true;
    return !m_pageFailed;
}

QString PrinterCanvas::endDoc() {
    // endDoc calls ready, so a page with nothing drawn still begins and ends the painter; a failed
    // begin or end gives the "cannot print" sentence.
    if (!ready() || !m_painter->end())
        return QStringLiteral("프린터(") + m_name + QStringLiteral(")로 인쇄할 수 없습니다.");
    if (m_pageFailed || m_printer.printerState() == QPrinter::Error)
        return QStringLiteral("프린터(") + m_name + QStringLiteral(")에서 인쇄 오류가 발생했습니다.");
    return {};
}

void RecordingCanvas::setFont(const QString& face, double points, bool bold) {
    m_face = face;
    m_size = points;
    m_bold = bold;
}

void RecordingCanvas::textAt(int line, int col, const QString& text) {
    // Each text keeps the current font and the page counter, so lineText can pick one page.
    texts.push_back({line, col, text, m_face, m_size, m_bold, pages});
}

void RecordingCanvas::setPageSize(int lines, int columns) {
    m_lines = lines;
    m_columns = columns;
}

QString RecordingCanvas::lineText(int line, int page) const {
    // The multimap orders texts by column; each is padded with blanks up to col − 1 bytes, e.g.
    // "가" at col 1 and "x" at col 5 gives "가", two blanks, "x", while an overlapping text follows
    // directly.
    std::multimap<int, QString> atCol;
    for (const Text& t : texts)
        if (t.line == line && t.page == page) atCol.emplace(t.col, t.text);
    QString out;
    for (const auto& [col, text] : atCol) {
        const int have = ByteLength(out);
        if (have < col - 1) out += QString(col - 1 - have, QLatin1Char(' '));
        out += text;
    }
    return out;
}

}  // namespace pel::printing
