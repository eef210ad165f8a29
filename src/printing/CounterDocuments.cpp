#include "printing/CounterDocuments.h"

#include <climits>
#include <cmath>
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

// A line of text from column 1 with the fields at their columns; lead is the text before them,
// cut (never a half syllable) and padded so that the first field keeps its column. The lead gives
// way first: it ends at least one blank before the first field's text.
QString composeLine(const QString& lead, int leadWidth, const std::vector<Placed>& fields) {
    int room = leadWidth;
    if (!fields.empty()) {
        const Placed& first = fields.front();
        int textStart = first.col;
        for (QChar ch : first.text) {
            if (ch != QLatin1Char(' ')) break;
            ++textStart;
        }
        room = std::min(leadWidth, textStart - 2);
    }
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

// Steps 1 to 5 of both page documents; returns the number of lines n.
int pageTop(PageCanvas& c, const QString& title, const std::vector<PricedLine>& lines) {
    c.setFontSize(12);
    c.textAt(1, 1, title);
    c.rule(1.0, 2.0, lineTop(1) + 0.2, 2);
    c.setFontSize(10);
    c.textAt(3, 2, kHeaderPage);
    c.rule(0.05, 2.7, lineTop(3) + 0.15, 2);
    c.setFontSize(9);
    const int n = static_cast<int>(lines.size());
    for (int k = 1; k <= n; ++k) {
        const PricedLine& l = lines[k - 1];
        const auto fields = placeRight({{quantPageText(l.quant), 15, 5},
                                        {amountText(unitPrice(l.amount, l.quant)), 23, 8},
                                        {amountText(l.amount), 31, 12}});
        // The name keeps clear of the quantity: it is cut (never half a syllable) before it.
        c.textAt(k + 3, 2, LeftBytes(l.name, fields.front().col - (fields.front().moved ? 3 : 2)));
        for (const Placed& p : fields) c.textAt(k + 3, p.col, p.text);
    }
    c.rule(0.05, 2.7, lineTop(n > 0 ? n + 3 : 3) + 0.15, 2);
    c.setFontSize(10);
    const auto total = placeRight({{QStringLiteral("합계:"), 14, 5},
                                   {QStringLiteral("\\") + amountText(totalOf(lines)), 28, 10}});
    for (const Placed& p : total) c.textAt(n + 5, p.col, p.text);
    c.rule(0.8, 2.7, lineTop(n + 5) + 0.15, 2);
    return n;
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
    int line = 1;
    c.textAt(line++, 1, QStringLiteral("*") + ticketTitle(t.tableNo));
    c.textAt(line++, 1, kTicketRule);
    if (t.kitchen) c.textAt(line++, 1, QStringLiteral("*손님수:") + t.guests + QStringLiteral("인"));
    int k = 0;
    for (const TicketLine& l : t.lines)
        c.textAt(line++, 1, QString::number(++k) + QStringLiteral(".") + l.name + QStringLiteral(" x ") + quantText(l.quant));
    c.textAt(line++, 1, QStringLiteral("*") + ticketStamp(t.at));
    if (!t.staff.isEmpty()) c.textAt(line++, 1, QStringLiteral("*주문담당 : ") + staffText(t.staff));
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

void layoutBillPage(PageCanvas& c, const BillDoc& b) {
    const int n = pageTop(c, QStringLiteral("              계 산 서 "), b.lines);
    c.textAt(n + 7, 2, QStringLiteral("*Table No:[") + QString::number(b.tableNo) + QStringLiteral("]"));
    c.textAt(n + 7, 18, dateTimeText(b.at));
    c.textAt(n + 9, 2, QStringLiteral("*위와 같이 주문하였습니다."));
    c.textAt(n + 11, 5, kThanks);
    const int col = static_cast<int>(std::nearbyint((40 - ByteLength(b.company)) / 2.0));
    c.textAt(n + 12, std::max(1, col), b.company);
}

void layoutReceiptPage(PageCanvas& c, const ReceiptDoc& r) {
    const int n = pageTop(c, QStringLiteral("              영 수 증 "), r.lines);
    int s = 0;
    if (ByteLength(r.shop.company) < 14) {
        c.textAt(n + 7, 2, QStringLiteral("*상호:") + FixWidthLeft(r.shop.company, 7));
        c.textAt(n + 7, 24, QStringLiteral("*대표자:") + r.shop.delegate);
    } else {
        c.textAt(n + 7, 2, QStringLiteral("*상호:") + FixWidthLeft(r.shop.company, 15));
        c.textAt(n + 8, 2, QStringLiteral("*대표자:") + r.shop.delegate);
        s = 1;
    }
    c.textAt(n + 9 + s, 2, QStringLiteral("*사업자No:") + r.shop.serial);
    c.textAt(n + 10 + s, 2, QStringLiteral("*업태:") + FixWidthLeft(r.shop.status, 7));
    c.textAt(n + 10 + s, 24, QStringLiteral("*종목:") + r.shop.item);
    c.textAt(n + 11 + s, 2, QStringLiteral("*Tel:") + r.shop.phone);
    c.textAt(n + 12 + s, 2, QStringLiteral("*Table No:[") + QString::number(r.tableNo) + QStringLiteral("]"));
    c.textAt(n + 12 + s, 24, r.at.toString(QStringLiteral("yyyy.MM.dd")));
    c.textAt(n + 14 + s, 5, kThanks);
}

}  // namespace pel::printing
