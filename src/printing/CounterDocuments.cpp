#include "printing/CounterDocuments.h"

#include <climits>
#include <cmath>
#include <functional>
#include <utility>

#include "common/TextHelpers.h"
#include "platform/Cp949.h"
#include "printing/PageCanvas.h"

namespace pel::printing {

namespace {

const QString kLongRule(42, QLatin1Char('-'));
const QString kShortRule(17, QLatin1Char('-'));
const QString kTicketRule(20, QLatin1Char('-'));
const QString kUnderline = QString(23, QLatin1Char(' ')) + QString(19, QLatin1Char('-'));
const QString kHeader42 = QStringLiteral("   품 목       수 량    단 가      금 액");
const QString kHeaderPage = QStringLiteral("품 목       수 량    단 가      금 액 ");
const QString kThanks = QStringLiteral("** 이용해 주셔서 감사합니다 **");

QString blanks(int n) { return QString(std::max(0, n), QLatin1Char(' ')); }

// A right-aligned field in columns [col, col + width - 1] (bytes of code page 949).
struct Slot {
    QString text;
    int col;
    int width;
};
struct Placed {
    int col;
    QString text;
    bool moved;  // not where its slot puts it: it reaches left of its slot
};

// Places the fields right-aligned in their slots. A text wider than its slot keeps every character
// and reaches further left. At least one blank always stands between two texts: the slots touch,
// so two full fields side by side would otherwise read as one figure.
std::vector<Placed> placeRight(const std::vector<Slot>& wanted) {
    std::vector<Placed> out(wanted.size());
    int limit = INT_MAX;  // first column of the text to the right
    for (int i = static_cast<int>(wanted.size()) - 1; i >= 0; --i) {
        const Slot& s = wanted[i];
        const int len = ByteLength(s.text);
        const int nominalEnd = s.col + s.width - 1;
        const int end = limit == INT_MAX ? nominalEnd : std::min(nominalEnd, limit - 2);
        if (len <= s.width && end == nominalEnd) {
            out[i] = {s.col, blanks(s.width - len) + s.text, false};
        } else {
            out[i] = {end - len + 1, s.text, true};
        }
        limit = end - len + 1;
    }
    return out;
}

// The column where a placed field's text begins, after the blanks that right-align it.
int textStartColumn(const Placed& p) {
    int col = p.col;
    for (QChar ch : p.text) {
        if (ch != QLatin1Char(' ')) break;
        ++col;
    }
    return col;
}

// A line of text from column 1 with the fields at their columns; lead is the text before them,
// cut (never a half syllable) and padded so that the first field keeps its column. The lead gives
// way first: it ends at least one blank before the first field's text.
QString composeLine(const QString& lead, int leadWidth, const std::vector<Placed>& fields) {
    int room = leadWidth;
    if (!fields.empty()) room = std::min(leadWidth, textStartColumn(fields.front()) - 2);
    room = std::max(0, room);
    QString line = LeftBytes(lead, room);
    line += blanks(room - ByteLength(line));
    for (const Placed& p : fields) {
        line += blanks(p.col - 1 - ByteLength(line));
        line += p.text;
    }
    return line;
}

QString dateTimeText(const QDateTime& at) { return at.toString(QStringLiteral("yyyy.MM.dd HH:mm")); }

QString quantText(long long q) { return QString::number(q); }

QString quantPageText(long long q) { return MoneyText(Currency::fromWhole(q), 0, true); }

Currency totalOf(const std::vector<PricedLine>& lines) {
    Currency total;
    for (const PricedLine& l : lines) total += l.amount;
    return total;
}

// The title block the bill and the receipt share (sends 1 to 8).
QList<QByteArray> titleBlock(const QString& title) {
    return {esc::kDoubleWidth, serialLine(title, true), esc::kMode2, serialLine(kShortRule, true), esc::kCrLf,
            esc::kNormal,      serialLine(kHeader42),   serialLine(kLongRule)};
}

void itemsAndTotal(QList<QByteArray>& out, const std::vector<PricedLine>& lines) {
    for (const PricedLine& l : lines) out << serialLine(serialItemLine(l));
    out << serialLine(kLongRule) << serialLine(serialTotalLine(totalOf(lines))) << serialLine(kUnderline);
}

// The runs of text, each at most width columns wide (never half a syllable; at least one
// character, however narrow the page), the runs after the first behind indent blanks. A run ends
// after its last blank when it has one, so that words stay whole where they can.
// The indent of wrapped runs: none on a page too narrow to hold it and a few columns of text.
int wrapIndent(int width, int indent) { return width - indent < 4 ? 0 : indent; }

QStringList wrapRuns(const QString& text, int width, int indent) {
    indent = wrapIndent(width, indent);
    QStringList out;
    QString rest = text;
    while (!rest.isEmpty()) {
        const int lead = out.isEmpty() ? 0 : indent;
        QString run = LeftBytes(rest, width - lead);
        if (run.isEmpty()) run = rest.left(rest.at(0).isHighSurrogate() ? 2 : 1);
        if (run.size() < rest.size() && rest.at(run.size()) != QLatin1Char(' ')) {
            const qsizetype blank = run.lastIndexOf(QLatin1Char(' '));
            if (blank > 0) run.truncate(blank + 1);
        }
        rest.remove(0, run.size());
        out << blanks(lead) + run;
        while (rest.startsWith(QLatin1Char(' '))) rest.remove(0, 1);
    }
    return out;
}

// A line of text from column 1 that must show its tail (a quantity) whole: when the line is wider
// than the page the text wraps, behind indent blanks, and the tail goes with its last run, or on a
// line of its own when it does not fit there.
QStringList wrapKeepingTail(const QString& text, const QString& tail, int width, int indent) {
    if (ByteLength(text + tail) <= width) return {text + tail};
    QStringList out = wrapRuns(text, width, indent);
    if (out.isEmpty() || ByteLength(out.back() + tail) > width) {
        out << blanks(wrapIndent(width, indent)) + tail.trimmed();
    } else {
        out.back() += tail;
    }
    return out;
}

// The texts of one printed line, at their columns.
using PageLine = std::vector<std::pair<int, QString>>;

// Where the last placed text ends (its last column).
int endColumn(const std::vector<Placed>& fields) {
    int end = 0;
    for (const Placed& p : fields) end = std::max(end, p.col + ByteLength(p.text) - 1);
    return end;
}

// Right-aligned fields on a page of width columns: where their slots put them when they fit;
// moved left together until the last ends at the page's edge when the first still starts at or
// after column minCol; else each on a line of its own at the edge.
std::vector<PageLine> fieldsWithin(const std::vector<Placed>& fields, int width, int minCol) {
    const int shift = endColumn(fields) - width;
    const int firstText = textStartColumn(fields.front());
    std::vector<PageLine> out;
    if (shift <= 0 || firstText - shift >= minCol) {
        PageLine line;
        for (const Placed& p : fields) line.emplace_back(p.col - std::max(0, shift), p.text);
        out.push_back(std::move(line));
        return out;
    }
    for (const Placed& p : fields) {
        const QString text = p.text.trimmed();
        out.push_back({{std::max(1, width - ByteLength(text) + 1), text}});
    }
    return out;
}

// The lines of one document over as many pages as it takes. A block of lines that does not fit
// below what the page holds goes to a new page, which starts with the document's heading (drawn
// by `heading`, which returns the first line after it); a block taller than a whole page is drawn
// below the heading, as far as the paper goes. Once the printer refused a new page nothing more
// is drawn: the canvas reports the failure when the document ends.
class PageFlow {
public:
    PageFlow(PageCanvas& c, std::function<int()> heading) : m_c(c), m_heading(std::move(heading)) {
        m_top = m_next = m_heading();
    }
    // Makes room for count lines after gap blank lines (on this page or below a new page's
    // heading); false once a new page failed.
    bool room(int count, int gap = 0) {
        if (!m_ok) return false;
        if (m_next + gap + count - 1 > m_c.pageLines() && m_next != m_top) {
            m_ok = m_c.newPage();
            if (!m_ok) return false;
            m_next = m_heading();
        }
        m_next += gap;
        return true;
    }
    // The lines of one block, kept on one page.
    void put(const std::vector<PageLine>& block) {
        if (!room(static_cast<int>(block.size()))) return;
        for (const PageLine& line : block) {
            for (const auto& [col, text] : line) m_c.textAt(m_next, col, text);
            ++m_next;
        }
    }
    void put(const QStringList& lines) {
        std::vector<PageLine> block;
        for (const QString& l : lines) block.push_back({{1, l}});
        put(block);
    }
    // The last line drawn (the heading's last line on a page of only the heading).
    int last() const { return m_next - 1; }
    bool ok() const { return m_ok; }

private:
    PageCanvas& m_c;
    std::function<int()> m_heading;
    int m_top = 1;
    int m_next = 1;
    bool m_ok = true;
};

// One priced line at 9 point on a page of width columns: the name from column 2, cut before the
// quantity, and the three figures in their slots. When the figures reach past the page's edge the
// name goes on its own lines and the figures below it, moved left onto the page.
std::vector<PageLine> pricedLine(const PricedLine& l, int width) {
    const auto fields = placeRight({{quantPageText(l.quant), 15, 5},
                                    {amountText(unitPrice(l.amount, l.quant)), 23, 8},
                                    {amountText(l.amount), 31, 12}});
    if (endColumn(fields) <= width) {
        // The name keeps clear of the quantity: it is cut (never half a syllable) before it.
        PageLine line{{2, LeftBytes(l.name, fields.front().col - (fields.front().moved ? 3 : 2))}};
        for (const Placed& p : fields) line.emplace_back(p.col, p.text);
        return {line};
    }
    std::vector<PageLine> out;
    for (const QString& run : wrapRuns(l.name, std::max(1, width - 1), 0)) out.push_back({{2, run}});
    for (PageLine& figures : fieldsWithin(fields, width, 2)) out.push_back(std::move(figures));
    return out;
}

// Both page documents: the title and column heads (on every page), the priced lines, and the
// total at 10 point followed by footLines more lines, which `foot` draws below the total's last
// line, kept on the total's page.
void pricedPages(PageCanvas& c, const QString& title, const std::vector<PricedLine>& lines, int footLines,
                 const std::function<void(int totalLine)>& foot) {
    PageFlow flow(c, [&c, &title] {
        c.setFontSize(12);
        c.textAt(1, 1, title);
        c.rule(1.0, 2.0, lineTop(1) + 0.2, 2);
        c.setFontSize(10);
        c.textAt(3, 2, kHeaderPage);
        c.rule(0.05, 2.7, lineTop(3) + 0.15, 2);
        c.setFontSize(9);
        return 4;
    });
    const int width = c.pageColumns();
    for (const PricedLine& l : lines) flow.put(pricedLine(l, width));
    if (!flow.ok()) return;
    c.rule(0.05, 2.7, lineTop(flow.last()) + 0.15, 2);
    c.setFontSize(10);
    const auto total = placeRight({{QStringLiteral("합계:"), 14, 5},
                                   {QStringLiteral("\\") + amountText(totalOf(lines)), 28, 10}});
    const std::vector<PageLine> totalLines = fieldsWithin(total, c.pageColumns(), 1);
    if (!flow.room(static_cast<int>(totalLines.size()) + footLines, 1)) return;
    c.setFontSize(10);  // a new page's heading left the lines' size
    flow.put(totalLines);
    c.rule(0.8, 2.7, lineTop(flow.last()) + 0.15, 2);
    foot(flow.last());
}

}  // namespace

QByteArray serialLine(const QString& text, bool centred) {
    return (centred ? esc::kCentre : esc::kLeft) + toCp949(text) + esc::kCrLf;
}

QList<QByteArray> serialEnding() { return {esc::kFeed3, esc::kCut, esc::kFeed1}; }

QByteArray joined(const QList<QByteArray>& sends) {
    QByteArray out;
    for (const QByteArray& s : sends) out += s;
    return out;
}

// ------------------------------------------------------------------ order ticket

QString ticketTitle(int tableNo) { return QStringLiteral("주문메뉴(TableNo.") + QString::number(tableNo) + QLatin1Char(')'); }

QString ticketStamp(const QDateTime& at) { return at.toString(QStringLiteral("MM월dd일 HH시mm분")); }

QString staffText(const QString& typed) {
    QString out = typed;
    out.remove(QLatin1Char(' '));
    return out;
}

QList<QByteArray> ticketSends(const Ticket& t) {
    QList<QByteArray> out;
    out << serialLine(QStringLiteral("*") + ticketTitle(t.tableNo)) << serialLine(kTicketRule);
    if (t.kitchen) out << serialLine(QStringLiteral("*손님수:") + t.guests + QStringLiteral("인"));
    for (const TicketLine& l : t.lines) out << serialLine(l.name + QStringLiteral(" x ") + quantText(l.quant));
    out << serialLine(ticketStamp(t.at));
    const QString staff = staffText(t.staff);
    if (!t.staff.isEmpty()) out << serialLine(QStringLiteral("주문담당 : ") + staff);
    out << serialEnding();
    return out;
}

void layoutTicketPage(PageCanvas& c, const Ticket& t, int fontSize, bool bold) {
    c.setFont(kFontDotumChe, fontSize, bold);
    const int width = c.pageColumns();
    const QStringList heading = wrapRuns(QStringLiteral("*") + ticketTitle(t.tableNo), width, 1)
                                << LeftBytes(kTicketRule, width);
    PageFlow flow(c, [&] {
        int line = 1;
        for (const QString& h : heading) c.textAt(line++, 1, h);
        return line;
    });
    if (t.kitchen) flow.put(wrapRuns(QStringLiteral("*손님수:") + t.guests + QStringLiteral("인"), width, 1));
    int k = 0;
    for (const TicketLine& l : t.lines) {
        const QString number = QString::number(++k) + QStringLiteral(".");
        flow.put(wrapKeepingTail(number + l.name, QStringLiteral(" x ") + quantText(l.quant), width, ByteLength(number)));
    }
    flow.put(wrapRuns(QStringLiteral("*") + ticketStamp(t.at), width, 1));
    if (!t.staff.isEmpty()) flow.put(wrapRuns(QStringLiteral("*주문담당 : ") + staffText(t.staff), width, 1));
}

// ------------------------------------------------------------------ bill and receipt

// Whole units of amount / quant, halves to even.
Currency unitPrice(Currency amount, long long quant) {
    return amount.scaled(1, quant, {0, Rounding::HalfEven}).value_or(Currency());
}

QString amountText(Currency value) { return MoneyText(value, 0, true); }

QString serialItemLine(const PricedLine& l) {
    const auto fields = placeRight({{quantText(l.quant), 16, 5},
                                    {amountText(unitPrice(l.amount, l.quant)), 21, 9},
                                    {amountText(l.amount), 30, 11}});
    return composeLine(l.name, 15, fields);
}

QString serialTotalLine(Currency total) {
    return composeLine(QString(), 24, placeRight({{QStringLiteral("합계:"), 25, 5}, {amountText(total), 30, 11}}));
}

QString FixWidthLeft(const QString& value, int width) {
    if (value.size() >= width) return value.left(width);
    return value + QString(width - value.size(), QLatin1Char(' '));
}

QList<QByteArray> billSends(const BillDoc& b) {
    QList<QByteArray> out = titleBlock(QStringLiteral("계 산 서"));
    itemsAndTotal(out, b.lines);
    out << serialLine(QString());
    out << serialLine(QStringLiteral("*Table No:[") + QString::number(b.tableNo) + QStringLiteral("]") + blanks(10) +
                      dateTimeText(b.at));
    out << serialLine(QStringLiteral("*위와 같이 주문하였습니다.")) << esc::kCrLf;
    out << serialLine(kThanks, true) << serialLine(b.company, true);
    out << serialEnding();
    return out;
}

QList<QByteArray> receiptSends(const ReceiptDoc& r) {
    QList<QByteArray> out = titleBlock(QStringLiteral("영 수 증"));
    itemsAndTotal(out, r.lines);
    out << esc::kCrLf;
    out << serialLine(QStringLiteral("*상호:") + rpad(r.shop.company, 15) + QStringLiteral("*대표자:") + r.shop.delegate);
    out << serialLine(QStringLiteral("*사업자No:") + r.shop.serial);
    out << serialLine(QStringLiteral("*업태:") + rpad(r.shop.status, 15) + QStringLiteral("*종목:") + r.shop.item);
    out << serialLine(QStringLiteral("*Tel:") + r.shop.phone);
    out << serialLine(QStringLiteral("*Table No:[") + QString::number(r.tableNo) + QStringLiteral("]") + blanks(10) +
                      dateTimeText(r.at));
    out << esc::kCrLf << serialLine(kThanks, true);
    out << serialEnding();
    return out;
}

// Below the total (line T): lines T+2 to T+7 (T+9+s for the receipt).
void layoutBillPage(PageCanvas& c, const BillDoc& b) {
    pricedPages(c, QStringLiteral("              계 산 서 "), b.lines, 7, [&](int total) {
        const int n = total - 5;
        c.textAt(n + 7, 2, QStringLiteral("*Table No:[") + QString::number(b.tableNo) + QStringLiteral("]"));
        c.textAt(n + 7, 18, dateTimeText(b.at));
        c.textAt(n + 9, 2, QStringLiteral("*위와 같이 주문하였습니다."));
        c.textAt(n + 11, 5, kThanks);
        const int col = static_cast<int>(std::nearbyint((40 - ByteLength(b.company)) / 2.0));
        c.textAt(n + 12, std::max(1, col), b.company);
    });
}

void layoutReceiptPage(PageCanvas& c, const ReceiptDoc& r) {
    const bool longName = ByteLength(r.shop.company) >= 14;
    const int s = longName ? 1 : 0;
    pricedPages(c, QStringLiteral("              영 수 증 "), r.lines, 9 + s, [&](int total) {
        const int n = total - 5;
        if (!longName) {
            c.textAt(n + 7, 2, QStringLiteral("*상호:") + FixWidthLeft(r.shop.company, 7));
            c.textAt(n + 7, 24, QStringLiteral("*대표자:") + r.shop.delegate);
        } else {
            c.textAt(n + 7, 2, QStringLiteral("*상호:") + FixWidthLeft(r.shop.company, 15));
            c.textAt(n + 8, 2, QStringLiteral("*대표자:") + r.shop.delegate);
        }
        c.textAt(n + 9 + s, 2, QStringLiteral("*사업자No:") + r.shop.serial);
        c.textAt(n + 10 + s, 2, QStringLiteral("*업태:") + FixWidthLeft(r.shop.status, 7));
        c.textAt(n + 10 + s, 24, QStringLiteral("*종목:") + r.shop.item);
        c.textAt(n + 11 + s, 2, QStringLiteral("*Tel:") + r.shop.phone);
        c.textAt(n + 12 + s, 2, QStringLiteral("*Table No:[") + QString::number(r.tableNo) + QStringLiteral("]"));
        c.textAt(n + 12 + s, 24, r.at.toString(QStringLiteral("yyyy.MM.dd")));
        c.textAt(n + 14 + s, 5, kThanks);
    });
}

}  // namespace pel::printing
