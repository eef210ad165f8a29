#pragma once
// The counter's printed documents: the order ticket, the bill and the receipt, each as raw printer
// codes for a receipt printer on a serial port (a list of sends, in order) and as a page layout on
// a PageCanvas. Pure: the contents come in, nothing is read or printed here.
//
// Serial forms count widths in code-page-949 bytes (a Hangul syllable is two): 42 columns, item
// lines of name 15, quantity 5, unit price 9 and amount 11 bytes. A number wider than its field is
// never cut: the field grows to the left, into the blanks before it, and the name gives way.
#include <vector>

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include "db/Currency.h"
#include "shell/ShopRecord.h"

namespace pel::printing {

class PageCanvas;

// Printer commands.
namespace esc {
inline const QByteArray kLeft("\x1b\x61\x30", 3);
inline const QByteArray kCentre("\x1b\x61\x31", 3);
inline const QByteArray kDoubleWidth("\x1b\x21\x20", 3);
inline const QByteArray kMode2("\x1b\x21\x02", 3);
inline const QByteArray kNormal("\x1b\x21\x00", 3);
inline const QByteArray kFeed3("\x1b\x64\x03", 3);
inline const QByteArray kCut("\x1b\x69", 2);
inline const QByteArray kFeed1("\x1b\x64\x01", 3);
inline const QByteArray kCrLf("\r\n", 2);
}  // namespace esc

// ESC a "0" (left) or "1" (centre), the text in code page 949, CR LF.
QByteArray serialLine(const QString& text, bool centred = false);
// Feed 3, cut, feed 1: the end of every serial document.
QList<QByteArray> serialEnding();
// The sends as the one buffer that goes to the port.
QByteArray joined(const QList<QByteArray>& sends);

// ------------------------------------------------------------------ order ticket

struct TicketLine {
    QString name;  // "" when the product is gone
    long long quant = 0;
};
struct Ticket {
    int tableNo = 0;
    bool kitchen = false;  // kitchen tickets carry the guest count
    QString guests;        // the table's stored guest count
    std::vector<TicketLine> lines;
    QDateTime at;
    QString staff;  // the board's order-staff text as typed
};
// "주문메뉴(TableNo.n)"
QString ticketTitle(int tableNo);
// "MM월DD일 HH시MM분"
QString ticketStamp(const QDateTime& at);
// The staff text with every blank removed.
QString staffText(const QString& typed);

// One copy, ending included.
QList<QByteArray> ticketSends(const Ticket& t);
// One copy on a page: "돋움체" at fontSize, items numbered from 1.
void layoutTicketPage(PageCanvas& canvas, const Ticket& t, int fontSize, bool bold);

// ------------------------------------------------------------------ bill and receipt

struct PricedLine {
    QString name;  // "" when the product is gone
    long long quant = 0;
    Currency amount;
};
struct BillDoc {
    int tableNo = 0;
    std::vector<PricedLine> lines;  // one per priced order line
    QDateTime at;
    QString company;
};
struct ReceiptDoc {
    int tableNo = 0;
    std::vector<PricedLine> lines;  // one per product
    QDateTime at;
    ShopFields shop;
};

// amount / quantity rounded to a whole number (halves to even); 0 for a quantity of 0.
Currency unitPrice(Currency amount, long long quant);
// "#,##0"
QString amountText(Currency value);
// The 40-byte item line of the serial forms.
QString serialItemLine(const PricedLine& line);
// 24 blanks, "합계:" and the total right-aligned in 11 bytes.
QString serialTotalLine(Currency total);

// value padded with blanks on the right to exactly width characters, cut to its first width
// characters when longer. Characters, not bytes, are counted. (Right-aligned figures go through
// placeRight, which moves a long figure left rather than cutting it.)
QString FixWidthLeft(const QString& value, int width);

QList<QByteArray> billSends(const BillDoc& bill);
QList<QByteArray> receiptSends(const ReceiptDoc& receipt);
void layoutBillPage(PageCanvas& canvas, const BillDoc& bill);
void layoutReceiptPage(PageCanvas& canvas, const ReceiptDoc& receipt);

}  // namespace pel::printing
