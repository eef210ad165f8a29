#pragma once
// The period lists: the payments at the counter (Deposit rows) and the sales history (SaleView
// lines per stamp, table and product) between two stamps, in the order of the list's key
// columns, and the deletes of their F4. Nothing here shows a box.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QString>

#include "db/Currency.h"
#include "db/Outcome.h"
#include "db/Sql.h"

namespace pel::statements {

// The four key columns of a period list: date, time, table and the list's own fourth key (the
// kind of payment, or the product). The time column always stands right after the date column.
enum class ListKey { Date, Time, Table, Fourth };

class KeyOrder {
public:
    // Column 1..4 holds keys[0..3].
    std::array<ListKey, 4> keys{ListKey::Date, ListKey::Time, ListKey::Table, ListKey::Fourth};
    // The column (1..4) that shows key.
    int columnOf(ListKey key) const;
    // The chosen key moves to column 1 (the date takes the time with it); the other keys keep
    // their order behind it.
    void choose(ListKey key);
};

// ---- payments ----

struct ReceiptFilter {
    QString fromStamp, toStamp;  // both included
    int kind = -1;               // -1 every kind, 0 cash, 1 card
    KeyOrder order{};
};

// A payment's parts read as its takings (CountedTakings), as the settlement counts them: whole, a
// card part as its card total holds it, the parts adding up to the payment made whole. A payment
// stored past the money range (by another program) has no counted figures: its parts are as
// stored (asStored), and the list says the range.
struct ReceiptLine {
    QString stamp;
    qint64 table = 0;
    int kind = -1;  // Gubun; -1 when empty
    Currency amount, discount;
    // Amount and discount as stored when one of them lies past the money range: amount and
    // discount then hold no figure of it. Apart, so a year's lines stay small to sort.
    std::shared_ptr<const std::pair<CurrencyTotal, CurrencyTotal>> asStored;
    // The parts of the same payment that the kind filter left out, counted as these are (null when
    // there are none), shared by the payment's lines: a delete removes every part, so it compares
    // every part.
    std::shared_ptr<const std::vector<ReceiptLine>> unlisted{};
};
// Whether a line was stored past the money range or a column's total passes it.
bool PastRange(const std::vector<ReceiptLine>& lines);

// The payments of the period, of the filter's kind, in the filter's key order; lines equal in
// every key keep the order they were stored in.
Outcome<std::vector<ReceiptLine>> LoadReceipts(sql::Database& basic, const ReceiptFilter& f);

// A payment as the list read it: its lines (all of one stamp and table) as LoadReceipts gave them,
// with the parts its kind filter left out riding on them (ReceiptLine::unlisted).
struct ShownPayment {
    std::vector<ReceiptLine> lines;
};

struct DeletedPayment {
    int parts = 0;         // Deposit rows
    int cards = 0;         // CardTotal rows
    int missingCards = 0;  // card rows whose card total was not found (nothing of it deleted)
    // The payment stored under the stamp and table is not the one shown (corrected or deleted
    // elsewhere since the list read it): nothing was deleted.
    bool changed = false;
};
// Deletes the payment with stamp and table: all its Deposit rows and, when one of them is a card
// row, the card total of that card row (matched by stamp and the row's amounts rounded to whole
// numbers as the payment wrote them; by stamp alone when that is the only card total of the
// stamp). One transaction. Given the payment as shown, nothing is deleted (changed) unless every
// stored part of it, counted as the list counts them, stands as the list read it: the lines shown
// and the parts the kind filter left out.
Outcome<DeletedPayment> DeletePayment(sql::Database& basic, const QString& stamp, qint64 table,
                                      const std::optional<ShownPayment>& shown = std::nullopt);

// ---- sales ----

struct SalesFilter {
    QString fromStamp, toStamp;  // both included
    int kind = -1;               // -1 every kind, 0 sold, 1 service
    QString productCode{};       // empty: every product
    KeyOrder order{};
};

// One line: the summed quantity of one product under one stamp and table, priced at the
// product's current sale price. A product no longer registered has no name and no price.
struct SalesLine {
    QString stamp;
    qint64 table = 0;
    int product = -1;  // index into SalesProducts::items; -1 = no longer registered
    QString code;
    double quantity = 0;
};

struct SalesProduct {
    QString code, name;  // name: PName, with "(PNorm)" when there is a norm
    QString pname, pnorm;
    Currency price;
};

// Streams the lines in list order: chunk is called with consecutive lines and the products they
// refer to; it returns false to stop. With the date first the lines come as they are read (the
// first ones at once); another order collects compact lines and sorts them first.
VoidOutcome StreamSales(sql::Database& basic, const SalesFilter& f,
                        const std::function<bool(const std::vector<SalesLine>& lines,
                                                 const std::vector<SalesProduct>& products)>& chunk,
                        size_t chunkSize = 2000);

// A line's quantity as the list showed it: at the places its quantity column shows (the decimals
// setting; four at most).
struct ShownQuantity {
    Decimal4 quantity;
    int places = 4;
};

struct DeletedSale {
    double quantity = 0;   // summed quantity of the deleted rows
    int rows = 0;
    // The rows stored under the line's keys no longer sum to the quantity shown (another 결산수정
    // under the closing's stamp, or the rows deleted elsewhere): nothing was deleted.
    bool changed = false;
};
// Deletes the sales-history rows of stamp, table and product of the given kind (-1 every kind)
// and moves the stock of a stock-managed product back by their quantity. One transaction. Given
// the quantity as shown, nothing is deleted (changed) unless rows are stored under the line whose
// sum shows as that quantity at the places shown. A stock move that fails is the stock helper's
// whole procedure box (StockMoveFailure), as every stock move tells it.
Outcome<DeletedSale> DeleteSaleLine(sql::Database& basic, const QString& stamp, qint64 table, const QString& code,
                                    int kind, const std::optional<ShownQuantity>& shown = std::nullopt);

}  // namespace pel::statements
