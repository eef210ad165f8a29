#include "tables/TableService.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>

#include "common/TextHelpers.h"
#include "platform/Services.h"
#include "products/ProductStock.h"

namespace pel::tables {

namespace {

using sql::Params;
using sql::Snapshot;

using step::failure;
using step::load;
using step::run;

// A transaction that could not start (another station holds the lock past the busy wait).
DbFailure beginFailure(const sql::Database& db) { return failure(db, QStringLiteral("BEGIN IMMEDIATE")); }
DbFailure commitFailure(const sql::Database& db) { return failure(db, QStringLiteral("COMMIT")); }

QString nowHHMM() { return clock().now().toString(QStringLiteral("HH:mm")); }

std::optional<long long> optionalNumber(const QVariant& v) {
    if (v.isNull()) return std::nullopt;
    return sql::toInt64(v);
}

// Moves a product's stock through the one stock helper, inside the caller's transaction. A line
// whose product row is gone (deleted on another station) or that has no code has no stock to move.
std::optional<DbFailure> moveStock(sql::Database& db, const QString& pcode, long long change) {
    if (change == 0) return std::nullopt;
    const std::optional<Decimal4> quantity = products::WholeStockFigure(change);
    const products::DoneResult moved = quantity ? UpdateProductQnt(db, pcode, *quantity)
                                                : products::DoneResult(products::Refused{products::Refusal::BadFigure, pcode});
    if (moved.failed()) return StockMoveFailure(moved);
    if (moved.refused()) {
        const products::Refusal why = moved.refusal().reason;
        if (why == products::Refusal::ProductGone || why == products::Refusal::NoCode) return std::nullopt;
        // A figure stock arithmetic cannot hold.
        return DbFailure::procedureError(6, QStringLiteral("Overflow"),
                                         QStringLiteral(") in procedure UpdateProductQnt of Module ModModule"));
    }
    return std::nullopt;
}

// The first TableName row of each table number (rows in stored order).
std::optional<DbFailure> loadNames(sql::Database& db, std::map<int, QString>& names) {
    Snapshot rs;
    if (auto f = load(db, rs, QStringLiteral("SELECT TableNo, NAME FROM TableName ORDER BY rowid"))) return f;
    for (const auto& row : rs.rows()) {
        if (row[0].isNull()) continue;
        names.try_emplace(static_cast<int>(sql::toInt64(row[0])), sql::toText(row[1]));
    }
    return std::nullopt;
}

// Reads the product groups of a caption from a walk over rows [name, sumQuant, sumKum, maxTime].
ProductSum productSum(const std::vector<QVariant>& row, int first) {
    ProductSum p;
    p.name = sql::toText(row[first]);
    p.quant = sql::toInt64(row[first + 1]);
    p.kum = sql::toCurrency(row[first + 2]);
    p.lastTime = sql::toText(row[first + 3]);
    return p;
}

void finishInUse(TableButton& b) {
    b.state = TableState::InUse;
    b.total = Currency();
    for (const ProductSum& p : b.products) b.total += p.kum;
    b.time = b.products.empty() ? QString() : b.products.front().lastTime;
    b.caption = InUseCaption(b.label, b.guests, b.time, b.products, b.total);
}

// The Hap row that makes table a joined child, if any.
Outcome<std::optional<int>> parentOf(sql::Database& db, int table) {
    const QString q = QStringLiteral("SELECT PCode FROM Hap WHERE CCode = ? ORDER BY rowid LIMIT 1");
    Snapshot rs;
    if (auto f = load(db, rs, q, {table})) return *f;
    if (rs.RecordCount() == 0) return std::optional<int>();
    return std::optional<int>(static_cast<int>(sql::toInt64(rs.field(0))));
}

Outcome<long long> countOf(sql::Database& db, const QString& q, const Params& p) {
    auto v = db.scalar(q, p);
    if (!v) return failure(db, q);
    return sql::toInt64(*v);
}

// Whether table n holds a party: a seating row, an order line or a table joined to it.
Outcome<bool> holdsParty(sql::Database& db, int n) {
    auto party = countOf(db,
                         QStringLiteral("SELECT EXISTS (SELECT 1 FROM TableInfo WHERE TableNo = ?)"
                                        " OR EXISTS (SELECT 1 FROM Sale WHERE Code = ?)"
                                        " OR EXISTS (SELECT 1 FROM Hap WHERE PCode = ?)"),
                         {n, n, n});
    if (!party) return party.failure();
    return *party != 0;
}

// The line number after the table's highest: line numbers are Long in the stored layout and every
// reader holds them as int, so there is none after the largest (another program may have stored
// it); the line would otherwise come out negative, a number no board changes or cancels.
std::optional<int> lineNumberAfter(long long highest) {
    if (highest >= std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(highest + 1);
}

// The highest line number of the table (0 without lines).
Outcome<long long> highestLineNumber(sql::Database& db, int tableNo) {
    const QString maxSeq = QStringLiteral("SELECT ifnull(MAX(Seq), 0) FROM Sale WHERE Code = ?");
    auto top = db.scalar(maxSeq, {tableNo});
    if (!top) return failure(db, maxSeq);
    return sql::toInt64(*top);
}

// Moves every line of `from` onto `to` as one party: a line of a product `to` already holds is
// added (quantity and amount) into exactly one of those lines, the first by line number; any other
// line is re-keyed with the next free line number of `to`. Free (zero-amount) lines are added only
// to free lines and charged ones only to charged ones: a free quantity folded into a charged line
// would be paid for as sold goods at the close while its amount stays unpaid. A sum that would pass
// the limit keeps the line separate. A line is added only to a line in the same print state: a dish
// no ticket carried yet folded into a printed line would never reach the kitchen, and a printed one
// folded into an unprinted line would be made twice. Then `from`'s own children are joined to `to`,
// and `from` to `to`.
// Runs inside the caller's transaction; NoLineNumber when a moved line would need a number past the
// largest (the caller's transaction then takes nothing of it).
Outcome<Refusal> mergeLines(sql::Database& db, int from, int to, std::vector<int>* movedChildren) {
    Snapshot lines;
    if (auto f = load(db, lines,
                      QStringLiteral("SELECT rowid, PCode, Quant, Kum, ifnull(bPrint, 0) <> 0 FROM Sale WHERE Code = ?"
                                     " ORDER BY Seq, rowid"),
                      {from}))
        return *f;
    const auto top = highestLineNumber(db, to);
    if (!top) return top.failure();
    long long lastSeq = *top;

    const QString findSame = QStringLiteral(
        "SELECT rowid, Quant, Kum FROM Sale WHERE Code = ? AND PCode = ? AND (ifnull(Kum, 0) = 0) = ?"
        " AND (ifnull(bPrint, 0) <> 0) = ? ORDER BY Seq, rowid LIMIT 1");
    for (const auto& line : lines.rows()) {
        const QVariant rowid = line[0];
        const long long quant = sql::toInt64(line[2]);
        const Currency kum = sql::toCurrency(line[3]);
        Snapshot same;
        if (!line[1].isNull()) {
            if (auto f = load(db, same, findSame, {to, line[1], kum == Currency(), sql::toInt64(line[4]) != 0})) return *f;
        }
        if (same.RecordCount() > 0) {
            const long long sumQuant = sql::toInt64(same.field(1)) + quant;
            // Exact: a line stored past the money range (another program's) has no sum and is moved
            // as it is, never merged into another figure.
            const std::optional<Currency> sumKum = Currency::sum({sql::toCurrency(same.field(2)), kum});
            const Currency limit = Currency::fromWhole(kAmountLimit);
            if (std::llabs(sumQuant) <= kAmountLimit && sumKum && *sumKum <= limit && *sumKum >= -limit) {
                if (auto f = run(db, QStringLiteral("UPDATE Sale SET Quant = ?, Kum = ? WHERE rowid = ?"),
                                 {sumQuant, QVariant::fromValue(*sumKum), same.field(0)}))
                    return *f;
                if (auto f = run(db, QStringLiteral("DELETE FROM Sale WHERE rowid = ?"), {rowid})) return *f;
                continue;
            }
        }
        const std::optional<int> seq = lineNumberAfter(lastSeq);
        if (!seq) return Refusal::NoLineNumber;
        lastSeq = *seq;
        if (auto f = run(db, QStringLiteral("UPDATE Sale SET Code = ?, Seq = ? WHERE rowid = ?"), {to, *seq, rowid}))
            return *f;
    }

    Snapshot children;
    if (auto f = load(db, children, QStringLiteral("SELECT CCode FROM Hap WHERE PCode = ? ORDER BY CCode"), {from}))
        return *f;
    for (const auto& row : children.rows()) {
        if (movedChildren) movedChildren->push_back(static_cast<int>(sql::toInt64(row[0])));
    }
    if (auto f = run(db, QStringLiteral("UPDATE Hap SET PCode = ? WHERE PCode = ?"), {to, from})) return *f;
    if (auto f = run(db, QStringLiteral("INSERT INTO Hap (PCode, CCode) VALUES (?, ?)"), {to, from})) return *f;
    return Refusal::None;
}

bool validTable(int n, int count) { return n >= 1 && n <= count; }

// The row key of a new order line, taken inside the caller's transaction: one above every key ever
// given (SaleKey keeps the highest, which a payment, a clear, a cancel or a fold deleting the newest
// lines leaves standing), and above any row another program stored. A key a ticket, a board or a
// payment read therefore names that line for good, wherever it moved, and never the next guest's.
// The highest is taken over every keeper row (another program may have stored a second one, which
// then goes). Nothing when the highest is the largest key there is: the engine would make the next
// one a real, which is no key.
Outcome<std::optional<long long>> newLineKey(sql::Database& db) {
    const QString top = QStringLiteral(
        "max(ifnull((SELECT max(LastKey) FROM SaleKey), 0), ifnull((SELECT max(rowid) FROM Sale), 0))");
    const QString below = QStringLiteral(" < 9223372036854775807");
    Snapshot key;
    if (auto f = load(db, key,
                      QStringLiteral("UPDATE SaleKey SET LastKey = %1 + 1 WHERE %1%2 RETURNING LastKey").arg(top, below)))
        return *f;
    if (key.RecordCount() > 1) {  // a row another program added: the keeper keeps one
        if (auto f = run(db, QStringLiteral("DELETE FROM SaleKey WHERE rowid > (SELECT min(rowid) FROM SaleKey)"))) return *f;
    }
    if (key.RecordCount() == 0) {  // the keeper's row was deleted by another program, or no key is left
        if (auto f = load(db, key,
                          QStringLiteral("INSERT INTO SaleKey (LastKey) SELECT %1 + 1 WHERE %1%2 RETURNING LastKey")
                              .arg(top, below)))
            return *f;
        if (key.RecordCount() == 0) return std::optional<long long>();
    }
    return std::optional<long long>(sql::toInt64(key.field(0)));
}

// Whether n is one of the tables the start of day set up (read now: another station may have
// changed the count since the map was drawn).
Outcome<bool> withinCount(sql::Database& db, int n) {
    if (!validTable(n, kMaxTables)) return false;
    auto count = ReadTableCount(db);
    if (!count) return count.failure();
    return validTable(n, *count);
}

ShownLine shownOf(const OrderLine& l) { return {l.rowId, l.seq, l.pcode, l.quant, l.kum, l.ordTime}; }
Outcome<Seating> readSeating(sql::Database& db, int tableNo) {
    Snapshot rs;
    if (auto f = load(db, rs, QStringLiteral("SELECT CustomerNum, SeatTime FROM TableInfo WHERE TableNo = ?"), {tableNo}))
        return *f;
    Seating s;
    if (rs.RecordCount() == 0) return s;
    s.seated = true;
    s.guests = optionalNumber(rs.field(0));
    s.seatTime = sql::toText(rs.field(1));
    return s;
}

// Whether the table still holds the party shown (TableService.h) and, with lineSeq, whether the
// listed line of that number is still stored as listed. With onlyListed, also that the table holds
// no line the board did not list as it is stored: a write that takes every line (a clear) takes
// only what was shown. With justListed, that the table holds the lines listed and no other, each as
// listed (PartyStandsAsListed). All are read the way ReadBoard read them.
Outcome<bool> standsAsShown(sql::Database& db, int tableNo, const PartyShown& shown, const int* lineSeq,
                            bool onlyListed = false, bool justListed = false) {
    onlyListed = onlyListed || justListed;
    const auto seating = readSeating(db, tableNo);
    if (!seating) return seating.failure();
    if (!(*seating == shown.seating)) return false;
    const auto stored = ReadOrderLines(db, tableNo);
    if (!stored) return stored.failure();
    const auto listed = [&stored](const ShownLine& l) {
        return std::any_of(stored->lines.begin(), stored->lines.end(),
                           [&l](const OrderLine& o) { return o.rowId == l.rowId && shownOf(o) == l; });
    };
    if (lineSeq) {
        const auto line = std::find_if(shown.lines.begin(), shown.lines.end(),
                                       [lineSeq](const ShownLine& l) { return l.seq == *lineSeq; });
        if (line == shown.lines.end() || !listed(*line)) return false;
    }
    if (onlyListed && std::any_of(stored->lines.begin(), stored->lines.end(), [&shown](const OrderLine& o) {
            return std::find(shown.lines.begin(), shown.lines.end(), shownOf(o)) == shown.lines.end();
        }))
        return false;
    // Every stored line listed and as many stored as listed (row ids are unique): just the lines listed.
    if (justListed) return stored->lines.size() == shown.lines.size();
    if (shown.lines.empty()) return shown.seating.seated || stored->lines.empty();
    return std::any_of(shown.lines.begin(), shown.lines.end(), listed);
}

// Whether the table holds just what a click read of it (TableRead): the same seating, every line
// as listed and no other, and no join row naming it either way.
Outcome<bool> standsAsRead(sql::Database& db, int tableNo, const PartyShown& read) {
    const auto seating = readSeating(db, tableNo);
    if (!seating) return seating.failure();
    if (!(*seating == read.seating)) return false;
    const auto stored = ReadOrderLines(db, tableNo);
    if (!stored) return stored.failure();
    if (stored->lines.size() != read.lines.size()) return false;
    for (size_t i = 0; i < read.lines.size(); ++i)
        if (!(shownOf(stored->lines[i]) == read.lines[i])) return false;
    auto joined = countOf(db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM Hap WHERE PCode = ?1 OR CCode = ?1)"),
                          {tableNo});
    if (!joined) return joined.failure();
    return *joined == 0;
}

// The line of number seq as the board listed it, if it did. Number 0 names no one line: every line
// an older version left carries it, and such a line is acted on by its number as before.
const ShownLine* listedLine(const PartyShown* shown, int seq) {
    if (!shown || seq < 1) return nullptr;
    const auto it = std::find_if(shown->lines.begin(), shown->lines.end(), [seq](const ShownLine& l) { return l.seq == seq; });
    return it == shown->lines.end() ? nullptr : &*it;
}

// The first check of a board's write, inside the write's transaction: true when the party (or the
// line of lineSeq, or with onlyListed every line the table holds) the board showed no longer
// stands. Without a shown party nothing is checked.
Outcome<bool> changedElsewhere(sql::Database& db, int tableNo, const PartyShown* shown, const int* lineSeq = nullptr,
                               bool onlyListed = false) {
    if (!shown) return false;
    if (lineSeq && *lineSeq < 1) lineSeq = nullptr;  // no one line to check (listedLine)
    const auto stands = standsAsShown(db, tableNo, *shown, lineSeq, onlyListed);
    if (!stands.ok()) return stands.failure();
    return !stands.value();
}

}  // namespace

// ------------------------------------------------------------------ captions

QString TableLabel(int tableNo, const QString& name) {
    return QStringLiteral(" [ ") + (name.isEmpty() ? QString::number(tableNo) : name) + QStringLiteral(" ]");
}

QString WaitingCaption(const QString& label, long long guests, const QString& time) {
    return label + QStringLiteral("  ") + QString::number(guests) + QStringLiteral("명 ") + time;
}

QString InUseCaption(const QString& label, std::optional<long long> guests, const QString& lastTime,
                     const std::vector<ProductSum>& products, Currency total) {
    QStringList lines;
    lines << label + QStringLiteral("  ") + (guests ? QString::number(*guests) : QString()) + QStringLiteral("명 ") +
                 lastTime;
    for (size_t i = 0; i < products.size(); ++i) {
        if (static_cast<int>(i) == kCaptionProductLines) {
            lines << QStringLiteral(" ...");
            break;
        }
        lines << QStringLiteral(" %1. %2 x %3")
                     .arg(QString::number(i + 1), products[i].name, QString::number(products[i].quant));
    }
    while (lines.size() < 9) lines << QString();
    lines << QStringLiteral("합계: \\") + MoneyText(total.rounded({0, Rounding::HalfEven}), 0, true);
    return lines.join(QStringLiteral("\r\n"));
}

QString JoinedChildCaption(const QString& label, int parentNo) {
    return label + QStringLiteral("\r\n\r\n\r\n\r\n\r\n") + QStringLiteral("     [ ") + QString::number(parentNo) +
           QStringLiteral(" ]번 자리와 합석중");
}

// ------------------------------------------------------------------ map reads

Outcome<int> ReadTableCount(sql::Database& db) {
    const auto init = ReadStartOfDay(db);
    if (!init) return init.failure();
    return *init ? (*init)->tableCount : 0;
}

Outcome<QString> GetTableLabel(sql::Database& db, int tableNo) {
    const QString q = QStringLiteral("SELECT NAME FROM TableName WHERE TableNo = ? ORDER BY rowid LIMIT 1");
    Snapshot rs;
    if (auto f = load(db, rs, q, {tableNo})) return *f;
    return TableLabel(tableNo, rs.RecordCount() ? sql::toText(rs.field(0)) : QString());
}

Outcome<std::vector<TableButton>> ReadTableMap(sql::Database& db, int tableCount) {
    tableCount = std::clamp(tableCount, 0, kMaxTables);
    std::map<int, QString> names;
    if (auto f = loadNames(db, names)) return *f;

    std::vector<TableButton> buttons(static_cast<size_t>(tableCount));
    for (int i = 0; i < tableCount; ++i) {
        TableButton& b = buttons[static_cast<size_t>(i)];
        b.tableNo = i + 1;
        auto it = names.find(i + 1);
        b.label = TableLabel(i + 1, it == names.end() ? QString() : it->second);
        b.caption = b.label;
    }

    // Every open line counts, zero-amount service lines too; products grouped by name.
    const QString lines = QStringLiteral(
        "SELECT s.Code, p.PName, SUM(s.Quant), SUM(s.Kum), MAX(s.OrdTime), t.CustomerNum"
        " FROM Sale s LEFT JOIN Product p ON s.PCode = p.Code LEFT JOIN TableInfo t ON s.Code = t.TableNo"
        " WHERE s.Code BETWEEN 1 AND ?"
        " GROUP BY s.Code, p.PName, t.CustomerNum"
        " ORDER BY s.Code, MAX(s.OrdTime) DESC, p.PName");
    Snapshot rs;
    if (auto f = load(db, rs, lines, {tableCount})) return *f;
    int current = 0;
    for (const auto& row : rs.rows()) {
        const int code = static_cast<int>(sql::toInt64(row[0]));
        TableButton& b = buttons[static_cast<size_t>(code - 1)];
        if (code != current) {
            if (current) finishInUse(buttons[static_cast<size_t>(current - 1)]);
            current = code;
            b.guests = optionalNumber(row[5]);
        }
        b.products.push_back(productSum(row, 1));
    }
    if (current) finishInUse(buttons[static_cast<size_t>(current - 1)]);

    Snapshot haps;
    if (auto f = load(db, haps, QStringLiteral("SELECT CCode, PCode FROM Hap ORDER BY CCode"))) return *f;
    for (const auto& row : haps.rows()) {
        const int child = static_cast<int>(sql::toInt64(row[0]));
        const int parent = static_cast<int>(sql::toInt64(row[1]));
        if (!validTable(child, tableCount) || !validTable(parent, tableCount)) continue;
        TableButton& c = buttons[static_cast<size_t>(child - 1)];
        c.state = TableState::InUse;
        c.joinedTo = parent;
        c.caption = JoinedChildCaption(c.label, parent);
        TableButton& p = buttons[static_cast<size_t>(parent - 1)];
        p.state = TableState::InUse;
        p.hasChildren = true;
    }
    return buttons;
}

Outcome<TableButton> ReadTableButton(sql::Database& db, int tableNo) {
    TableButton b;
    b.tableNo = tableNo;
    auto label = GetTableLabel(db, tableNo);
    if (!label) return label.failure();
    b.label = *label;

    // A joined child shows its parent whatever else is stored for it, as the full map does.
    auto parent = parentOf(db, tableNo);
    if (!parent) return parent.failure();
    if (parent->has_value()) {
        b.state = TableState::InUse;
        b.joinedTo = **parent;
        b.caption = JoinedChildCaption(b.label, b.joinedTo);
        return b;
    }
    // The rest of the party in one read: a table joined to it, any line, and its seating row.
    Snapshot held;
    if (auto f = load(db, held,
                      QStringLiteral("SELECT EXISTS (SELECT 1 FROM Hap WHERE PCode = ?1),"
                                     " EXISTS (SELECT 1 FROM Sale WHERE Code = ?1),"
                                     " t.TableNo IS NOT NULL, t.CustomerNum, t.SeatTime"
                                     " FROM (SELECT 1) LEFT JOIN TableInfo t ON t.TableNo = ?1"),
                      {tableNo}))
        return *f;
    const std::vector<QVariant>& party = held.row(0);
    b.hasChildren = sql::toInt64(party[0]) != 0;
    const bool anyLine = sql::toInt64(party[1]) != 0;
    const bool seated = sql::toInt64(party[2]) != 0;

    if (anyLine) {
        const QString priced = QStringLiteral(
            "SELECT p.PName, SUM(s.Quant), SUM(s.Kum), MAX(s.OrdTime), t.CustomerNum"
            " FROM Sale s LEFT JOIN Product p ON s.PCode = p.Code LEFT JOIN TableInfo t ON s.Code = t.TableNo"
            " WHERE s.Code = ? AND s.Kum <> 0"
            " GROUP BY p.PName, t.CustomerNum"
            " ORDER BY MAX(s.OrdTime) DESC, p.PName");
        Snapshot rs;
        if (auto f = load(db, rs, priced, {tableNo})) return *f;
        if (rs.RecordCount() > 0) {
            b.guests = optionalNumber(rs.row(0)[4]);
            for (const auto& row : rs.rows()) b.products.push_back(productSum(row, 0));
            finishInUse(b);
            return b;
        }
    } else if (!seated) {
        // Nothing of a party is stored: a parent of a join shows in use, as on the full map; any
        // other table is free (its party ended, perhaps at another station or with the day).
        b.state = b.hasChildren ? TableState::InUse : TableState::Empty;
        b.caption = b.label;
        return b;
    }
    const long long guests = seated ? sql::toInt64(party[3]) : 0;
    b.guests = guests;
    b.time = seated ? sql::toText(party[4]) : QString();
    b.state = TableState::Waiting;
    b.caption = WaitingCaption(b.label, guests, b.time);
    return b;
}

// ------------------------------------------------------------------ board reads

Outcome<OrderList<OrderLine>> ReadOrderLines(sql::Database& db, int tableNo) {
    const QString q = QStringLiteral(
        "SELECT s.Seq, s.PCode, p.PName, s.Quant, s.Kum, s.OrdTime, s.bPrint, s.rowid"
        " FROM Sale s LEFT JOIN Product p ON p.Code = s.PCode WHERE s.Code = ? ORDER BY s.Seq, s.PCode");
    Snapshot rs;
    if (auto f = load(db, rs, q, {tableNo})) return *f;
    OrderList<OrderLine> out;
    for (const auto& row : rs.rows()) {
        OrderLine l;
        l.quant = sql::toInt64(row[3]);
        if (l.quant == 0) continue;
        l.seq = static_cast<int>(sql::toInt64(row[0]));
        l.pcode = sql::toText(row[1]);
        l.name = sql::toText(row[2]);
        l.kum = sql::toCurrency(row[4]);
        l.ordTime = sql::toText(row[5]);
        l.printed = sql::toBool(row[6]);
        l.rowId = sql::toInt64(row[7]);
        out.total += l.kum;
        out.lines.push_back(std::move(l));
    }
    return out;
}

Outcome<OrderList<GroupedLine>> ReadGroupedLines(sql::Database& db, int tableNo) {
    const QString q = QStringLiteral(
        "SELECT p.PName, SUM(s.Quant), SUM(s.Kum), MAX(s.OrdTime)"
        " FROM Sale s LEFT JOIN Product p ON s.PCode = p.Code WHERE s.Code = ?"
        " GROUP BY p.PName ORDER BY p.PName");
    Snapshot rs;
    if (auto f = load(db, rs, q, {tableNo})) return *f;
    OrderList<GroupedLine> out;
    for (const auto& row : rs.rows()) {
        GroupedLine g;
        g.quant = sql::toInt64(row[1]);
        if (g.quant == 0) continue;
        g.name = sql::toText(row[0]);
        g.kum = sql::toCurrency(row[2]);
        g.lastTime = sql::toText(row[3]);
        out.total += g.kum;
        out.lines.push_back(std::move(g));
    }
    return out;
}

Outcome<BoardFacts> ReadBoardFacts(sql::Database& db, int tableNo) {
    BoardFacts facts;
    Snapshot staff;
    if (auto f = load(db, staff, QStringLiteral("SELECT MCode FROM ServMan WHERE TCode = ? ORDER BY rowid LIMIT 1"),
                      {tableNo}))
        return *f;
    if (staff.RecordCount() > 0 && !staff.field(0).isNull()) {
        facts.staffCode = sql::toInt64(staff.field(0));
        facts.staffName = GetStaffName(db, *facts.staffCode);
    }
    Snapshot info;
    if (auto f = load(db, info, QStringLiteral("SELECT CustomerNum FROM TableInfo WHERE TableNo = ?"), {tableNo}))
        return *f;
    facts.seated = info.RecordCount() > 0;
    facts.guests = facts.seated ? sql::toInt64(info.field(0)) : 0;
    return facts;
}

Outcome<bool> PartyStands(sql::Database& db, int tableNo, const PartyShown& shown) {
    sql::ReadTransaction reading(db);
    if (!reading.active()) return failure(db, QStringLiteral("BEGIN"));
    return standsAsShown(db, tableNo, shown, nullptr);
}

Outcome<bool> PartyStandsAsListed(sql::Database& db, int tableNo, const PartyShown& shown) {
    sql::ReadTransaction reading(db);
    if (!reading.active()) return failure(db, QStringLiteral("BEGIN"));
    return standsAsShown(db, tableNo, shown, nullptr, false, true);
}

Outcome<BoardRead> ReadBoard(sql::Database& db, int tableNo, bool grouped) {
    sql::ReadTransaction reading(db);
    if (!reading.active()) return failure(db, QStringLiteral("BEGIN"));
    BoardRead r;
    auto facts = ReadBoardFacts(db, tableNo);
    if (!facts) return facts.failure();
    r.facts = std::move(*facts);
    auto lines = ReadOrderLines(db, tableNo);
    if (!lines) return lines.failure();
    r.lines = std::move(*lines);
    if (grouped) {
        auto groups = ReadGroupedLines(db, tableNo);
        if (!groups) return groups.failure();
        r.groups = std::move(*groups);
    }
    auto seating = readSeating(db, tableNo);
    if (!seating) return seating.failure();
    r.party.seating = *seating;
    for (const OrderLine& l : r.lines.lines) r.party.lines.push_back(shownOf(l));
    return r;
}

Outcome<TableRead> ReadTableForClick(sql::Database& db, int tableNo) {
    sql::ReadTransaction reading(db);
    if (!reading.active()) return failure(db, QStringLiteral("BEGIN"));
    auto button = ReadTableButton(db, tableNo);
    if (!button) return button.failure();
    TableRead r{std::move(*button), {}};
    auto seating = readSeating(db, tableNo);
    if (!seating) return seating.failure();
    r.party.seating = *seating;
    auto lines = ReadOrderLines(db, tableNo);
    if (!lines) return lines.failure();
    for (const OrderLine& l : lines->lines) r.party.lines.push_back(shownOf(l));
    return r;
}

// ------------------------------------------------------------------ refusals

QString RefusalText(Refusal r, const QString& subject) {
    switch (r) {
    case Refusal::None: return {};
    case Refusal::NoSuchTable: return QStringLiteral("해당테이블이 존재하지 않습니다");
    case Refusal::CannotMerge: return QStringLiteral("합석을 할 수 없는 테이블입니다.");
    case Refusal::TableInUse: return QStringLiteral("이미 사용중인 테이블입니다");
    case Refusal::TargetJoined: return QStringLiteral("다른 테이블과 합석중인 테이블로는 자리를 옮길 수 없습니다.");
    case Refusal::SameTable: return QStringLiteral("현재 테이블로는 자리를 옮길 수 없습니다.");
    case Refusal::NoProduct: return QStringLiteral("상품코드[%1]에 해당하는 자료를 찾을 수 없습니다.").arg(subject);
    case Refusal::ProductChanged: return QStringLiteral("다른 곳에서 자료가 변경되었습니다. 자료를 다시 확인하세요.");
    case Refusal::NoPrice: return QStringLiteral("상품코드[%1]의 판매가가 등록되어 있지 않습니다.").arg(subject);
    case Refusal::NoQuantity: return QStringLiteral("수량이 입력되지 않았습니다.");
    case Refusal::TooMuch: return QStringLiteral("입력된 수량이 너무 많습니다.");
    case Refusal::LineGone:
        return QStringLiteral("다른 자리에서 주문내역이 변경되었습니다. 주문내역을 다시 확인하세요.");
    case Refusal::OldLine: return QStringLiteral("이전 주문내역은 변경할 수 없습니다.");
    case Refusal::NotSeated: return QStringLiteral("자료 갱신중 오류가 발생했습니다.");
    case Refusal::SourceJoined: return QStringLiteral("다른 테이블과 합석중인 테이블은 자리를 옮길 수 없습니다.");
    case Refusal::OrderOnJoined: return QStringLiteral("다른 테이블과 합석중인 테이블에는 주문할 수 없습니다.");
    case Refusal::ClearJoined: return QStringLiteral("다른 테이블과 합석중인 테이블은 자리를 비울 수 없습니다.");
    case Refusal::NegativeGuests: return QStringLiteral("손님수는 0명 이상으로 입력하여 주세요.");
    case Refusal::AlreadyJoined: return QStringLiteral("이미 다른 테이블과 합석중인 테이블입니다.");
    case Refusal::EmptyName: return QStringLiteral("주문담당자의 이름을 입력하여 주세요");
    case Refusal::NameTooLong:
        return QStringLiteral("주문담당자의 이름은 %1자까지 입력할 수 있습니다.").arg(kStaffNameLength);
    case Refusal::StaffChanged: return QStringLiteral("다른 곳에서 자료가 변경되었습니다. 자료를 다시 확인하세요.");
    case Refusal::NoLineNumber:
        return QStringLiteral("주문 순번을 더 이상 만들 수 없는 테이블입니다. 계산을 마친 뒤 다시 하세요.");
    case Refusal::NoOrderKey: return QStringLiteral("주문 번호를 더 이상 만들 수 없습니다. 관리자에게 문의하세요.");
    }
    return {};
}

// ------------------------------------------------------------------ seating and joining

Outcome<SeatResult> SeatTable(sql::Database& db, int tableNo, long long guests, const PartyShown* read) {
    if (guests < 0) return SeatResult{Refusal::NegativeGuests, {}};
    sql::Transaction tr(db);
    if (!tr.active()) return beginFailure(db);
    const auto within = withinCount(db, tableNo);
    if (!within.ok()) return within.failure();
    if (!within.value()) return SeatResult{Refusal::NoSuchTable, {}};
    if (read) {
        const auto stands = standsAsRead(db, tableNo, *read);
        if (!stands.ok()) return stands.failure();
        if (!stands.value()) return SeatResult{Refusal::LineGone, {}};
    }
    SeatResult r;
    r.seatTime = nowHHMM();
    const QString q = QStringLiteral(
        "INSERT INTO TableInfo (TableNo, CustomerNum, SeatTime) VALUES (?, ?, ?)"
        " ON CONFLICT (TableNo) DO UPDATE SET CustomerNum = excluded.CustomerNum, SeatTime = excluded.SeatTime");
    if (auto f = run(db, q, {tableNo, guests, r.seatTime})) return *f;
    if (!tr.commit()) return commitFailure(db);
    return r;
}

Outcome<Done> SetGuestCount(sql::Database& db, int tableNo, long long guests, const PartyShown* shown) {
    if (guests < 0) return Done{Refusal::NegativeGuests};
    sql::Transaction tr(db);
    if (!tr.active()) return beginFailure(db);
    auto changed = changedElsewhere(db, tableNo, shown);
    if (!changed.ok()) return changed.failure();
    if (changed.value()) return Done{Refusal::LineGone};
    if (auto f = run(db, QStringLiteral("UPDATE TableInfo SET CustomerNum = ? WHERE TableNo = ?"), {guests, tableNo}))
        return *f;
    if (db.changes() == 0) {
        // A joined group or a party moved here has lines or joined tables but no seating row yet.
        auto party = holdsParty(db, tableNo);
        if (!party.ok()) return party.failure();
        if (!party.value()) return Done{Refusal::NotSeated};
        if (auto f = run(db, QStringLiteral("INSERT INTO TableInfo (TableNo, CustomerNum, SeatTime) VALUES (?, ?, ?)"),
                         {tableNo, guests, nowHHMM()}))
            return *f;
    }
    if (!tr.commit()) return commitFailure(db);
    return Done{};
}

Outcome<JoinResult> JoinTables(sql::Database& db, std::vector<int> selected, const std::map<int, PartyShown>* read) {
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    JoinResult r;
    for (int n : selected)
        if (!validTable(n, kMaxTables)) return JoinResult{Refusal::NoSuchTable, 0, {}};
    if (selected.size() < 2) return r;

    sql::Transaction tr(db);
    if (!tr.active()) return beginFailure(db);
    // The count is read inside the transaction: another station may have changed it.
    const auto count = ReadTableCount(db);
    if (!count) return count.failure();
    for (int n : selected)
        if (!validTable(n, *count)) return JoinResult{Refusal::NoSuchTable, 0, {}};
    for (int n : selected) {
        auto parent = parentOf(db, n);
        if (!parent) return parent.failure();
        if (parent->has_value()) return JoinResult{Refusal::AlreadyJoined, 0, {}};
    }
    if (read) {
        for (int n : selected) {
            const auto picked = read->find(n);
            if (picked == read->end()) return JoinResult{Refusal::LineGone, 0, {}};
            const auto stands = standsAsRead(db, n, picked->second);
            if (!stands.ok()) return stands.failure();
            if (!stands.value()) return JoinResult{Refusal::LineGone, 0, {}};
        }
    }
    const int p = selected.front();
    for (size_t i = 1; i < selected.size(); ++i) {
        const auto merged = mergeLines(db, selected[i], p, nullptr);
        if (!merged) return merged.failure();
        if (*merged != Refusal::None) return JoinResult{*merged, 0, {}};
        r.children.push_back(selected[i]);
    }
    if (!tr.commit()) return commitFailure(db);
    r.parent = p;
    return r;
}

Outcome<Done> CancelJoin(sql::Database& db, int childNo, int parentNo) {
    if (auto f = run(db, QStringLiteral("DELETE FROM Hap WHERE CCode = ? AND PCode = ?"), {childNo, parentNo})) return *f;
    if (db.changes() == 0) return Done{Refusal::LineGone};
    return Done{};
}

// ------------------------------------------------------------------ order lines

Outcome<LineResult> AddOrderLine(sql::Database& db, int tableNo, const Picked& picked, long long quant, bool service,
                                 const PartyShown* shown) {
    const QString& pcode = picked.code;
    if (!validTable(tableNo, kMaxTables)) return LineResult{Refusal::NoSuchTable, 0};
    if (quant < 1) return LineResult{Refusal::NoQuantity, 0};
    if (quant > kAmountLimit) return LineResult{Refusal::TooMuch, 0};

    sql::Transaction tr(db);
    if (!tr.active()) return beginFailure(db);
    const auto within = withinCount(db, tableNo);
    if (!within.ok()) return within.failure();
    if (!within.value()) return LineResult{Refusal::NoSuchTable, 0};
    // A board still open for a table that another station has since joined to another one.
    auto parent = parentOf(db, tableNo);
    if (!parent) return parent.failure();
    if (parent->has_value()) return LineResult{Refusal::OrderOnJoined, 0};
    auto changed = changedElsewhere(db, tableNo, shown);
    if (!changed.ok()) return changed.failure();
    if (changed.value()) return LineResult{Refusal::LineGone, 0};
    const auto product = ReadProductFacts(db, pcode);  // inside this transaction
    if (!product) return product.failure();
    if (!*product) return LineResult{Refusal::NoProduct, 0};
    if (!picked.standsAs((*product)->name)) return LineResult{Refusal::ProductChanged, 0};
    if ((*product)->salePriceEmpty) return LineResult{Refusal::NoPrice, 0};

    // The amount, exact, then made a whole number (halves to even).
    const std::optional<Currency> amount = (*product)->salePrice.scaled(quant, 1, {4, Rounding::HalfEven});
    if (!amount || *amount > Currency::fromWhole(kAmountLimit) || *amount < -Currency::fromWhole(kAmountLimit))
        return LineResult{Refusal::TooMuch, 0};
    const long long kum = service ? 0 : amount->roundedUnits(Rounding::HalfEven);

    const auto top = highestLineNumber(db, tableNo);
    if (!top) return top.failure();
    const std::optional<int> seq = lineNumberAfter(*top);
    if (!seq) return LineResult{Refusal::NoLineNumber, 0};
    LineResult r{Refusal::None, *seq};
    const auto key = newLineKey(db);
    if (!key) return key.failure();
    if (!*key) return LineResult{Refusal::NoOrderKey, 0};
    if (auto f = run(db,
                     QStringLiteral("INSERT INTO Sale (rowid, Code, PCode, Quant, Kum, Seq, OrdTime, bPrint)"
                                    " VALUES (?, ?, ?, ?, ?, ?, ?, 0)"),
                     {**key, tableNo, pcode, quant, kum, r.seq, nowHHMM()}))
        return *f;
    if (auto f = moveStock(db, pcode, -quant)) return *f;
    if (!tr.commit()) return commitFailure(db);
    return r;
}

Outcome<Done> ChangeLineQuantity(sql::Database& db, int tableNo, int seq, long long newQuant, const PartyShown* shown) {
    if (seq < 1) return Done{Refusal::OldLine};
    if (newQuant < 1) return Done{Refusal::NoQuantity};
    if (newQuant > kAmountLimit) return Done{Refusal::TooMuch};

    sql::Transaction tr(db);
    if (!tr.active()) return beginFailure(db);
    auto changed = changedElsewhere(db, tableNo, shown, &seq);
    if (!changed.ok()) return changed.failure();
    if (changed.value()) return Done{Refusal::LineGone};
    // The line the board listed is its row; without a board, the first of that number.
    const ShownLine* listed = listedLine(shown, seq);
    Snapshot line;
    if (auto f = listed ? load(db, line, QStringLiteral("SELECT rowid, PCode, Quant, Kum FROM Sale WHERE rowid = ?"),
                               {listed->rowId})
                        : load(db, line,
                               QStringLiteral("SELECT rowid, PCode, Quant, Kum FROM Sale"
                                              " WHERE Code = ? AND Seq = ? ORDER BY rowid LIMIT 1"),
                               {tableNo, seq}))
        return *f;
    if (line.RecordCount() == 0) return Done{Refusal::LineGone};
    const QString pcode = sql::toText(line.field(1));
    const long long oldQuant = sql::toInt64(line.field(2));
    const Currency oldKum = sql::toCurrency(line.field(3));
    if (oldQuant == newQuant) return Done{};

    const Currency limit = Currency::fromWhole(kAmountLimit);
    // The limit is checked at today's price, or at the line's own unit amount when the product
    // row is gone or has no price.
    const auto product = ReadProductFacts(db, pcode);  // inside this transaction
    if (!product) return product.failure();
    if (*product && !(*product)->salePriceEmpty) {
        const std::optional<Currency> atPrice = (*product)->salePrice.scaled(newQuant, 1, {4, Rounding::HalfEven});
        if (!atPrice || *atPrice > limit || *atPrice < -limit) return Done{Refusal::TooMuch};
    }
    long long newKum = oldKum.roundedUnits(Rounding::HalfEven);
    if (oldQuant != 0) {
        // The line's own unit amount times the new quantity, exact, then whole (halves to even).
        const std::optional<Currency> scaled = oldKum.scaled(newQuant, oldQuant, {0, Rounding::HalfEven});
        if (!scaled || *scaled > limit || *scaled < -limit) return Done{Refusal::TooMuch};
        newKum = scaled->wholeUnits();
    }
    if (auto f = run(db, QStringLiteral("UPDATE Sale SET Quant = ?, Kum = ? WHERE rowid = ?"),
                     {newQuant, newKum, line.field(0)}))
        return *f;
    if (auto f = moveStock(db, pcode, oldQuant - newQuant)) return *f;
    if (!tr.commit()) return commitFailure(db);
    return Done{};
}

Outcome<Done> CancelOrderLine(sql::Database& db, int tableNo, int seq, const PartyShown* shown) {
    if (seq < 1) return Done{Refusal::OldLine};
    sql::Transaction tr(db);
    if (!tr.active()) return beginFailure(db);
    auto changed = changedElsewhere(db, tableNo, shown, &seq);
    if (!changed.ok()) return changed.failure();
    if (changed.value()) return Done{Refusal::LineGone};
    const ShownLine* listed = listedLine(shown, seq);
    Snapshot line;
    if (auto f = listed ? load(db, line, QStringLiteral("SELECT rowid, PCode, Quant FROM Sale WHERE rowid = ?"),
                               {listed->rowId})
                        : load(db, line,
                               QStringLiteral("SELECT rowid, PCode, Quant FROM Sale WHERE Code = ? AND Seq = ?"
                                              " ORDER BY rowid LIMIT 1"),
                               {tableNo, seq}))
        return *f;
    if (line.RecordCount() == 0) return Done{Refusal::LineGone};
    if (auto f = run(db, QStringLiteral("DELETE FROM Sale WHERE rowid = ?"), {line.field(0)})) return *f;
    if (auto f = moveStock(db, sql::toText(line.field(1)), sql::toInt64(line.field(2)))) return *f;
    if (!tr.commit()) return commitFailure(db);
    return Done{};
}

Outcome<Done> SetLinePrinted(sql::Database& db, int tableNo, int seq, bool printed, const PartyShown* shown) {
    sql::Transaction tr(db);
    if (!tr.active()) return beginFailure(db);
    auto changed = changedElsewhere(db, tableNo, shown, &seq);
    if (!changed.ok()) return changed.failure();
    if (changed.value()) return Done{Refusal::LineGone};
    const ShownLine* listed = listedLine(shown, seq);
    if (auto f = listed ? run(db, QStringLiteral("UPDATE Sale SET bPrint = ? WHERE rowid = ?"), {printed, listed->rowId})
                        : run(db, QStringLiteral("UPDATE Sale SET bPrint = ? WHERE Code = ? AND Seq = ?"),
                              {printed, tableNo, seq}))
        return *f;
    if (db.changes() == 0) return Done{Refusal::LineGone};
    if (!tr.commit()) return commitFailure(db);
    return Done{};
}

Outcome<int> MarkLinesPrinted(sql::Database& db, int tableNo, const std::vector<ShownLine>& lines) {
    if (lines.empty()) return 0;
    // A few hundred row keys per statement keep well inside the engine's limit of parameters.
    constexpr size_t kChunk = 400;
    auto inList = [](size_t n) { return QStringList(qsizetype(n), QStringLiteral("?")).join(QLatin1Char(',')); };
    sql::Transaction tr(db);
    if (!tr.active()) return beginFailure(db);
    // Where each printed line stands now, still as the ticket read it.
    std::map<long long, const ShownLine*> printed;
    for (const ShownLine& l : lines) printed.emplace(l.rowId, &l);
    std::vector<std::pair<long long, long long>> standing;  // row id, table
    for (size_t from = 0; from < lines.size(); from += kChunk) {
        const size_t n = std::min(kChunk, lines.size() - from);
        Params keys;
        for (size_t i = from; i < from + n; ++i) keys.push_back(lines[i].rowId);
        Snapshot rs;
        if (auto f = load(db, rs,
                          QStringLiteral("SELECT rowid, Code, Seq, PCode, Quant, Kum, OrdTime FROM Sale WHERE rowid IN (%1)")
                              .arg(inList(n)),
                          keys))
            return *f;
        for (const auto& row : rs.rows()) {
            const ShownLine& l = *printed.at(sql::toInt64(row[0]));
            const ShownLine now{sql::toInt64(row[0]),        static_cast<int>(sql::toInt64(row[2])),
                                sql::toText(row[3]),         sql::toInt64(row[4]),
                                sql::toCurrency(row[5]),     sql::toText(row[6])};
            if (now == l) standing.emplace_back(l.rowId, sql::toInt64(row[1]));
        }
    }
    // The party's table: the ticket's own while a line of it is still there; after a move, the one
    // table its lines went to together. A row found alone elsewhere may be a key given again.
    std::optional<long long> at;
    for (const auto& [row, table] : standing) {
        if (table == tableNo) {
            at = tableNo;
            break;
        }
        if (!at) at = table;
        else if (*at != table) at = -1;
    }
    std::vector<long long> marking;
    if (at && *at >= 0)
        for (const auto& [row, table] : standing)
            if (table == *at) marking.push_back(row);
    int marked = 0;
    for (size_t from = 0; from < marking.size(); from += kChunk) {
        const size_t n = std::min(kChunk, marking.size() - from);
        Params keys{true};
        for (size_t i = from; i < from + n; ++i) keys.push_back(marking[i]);
        if (auto f = run(db, QStringLiteral("UPDATE Sale SET bPrint = ? WHERE rowid IN (%1)").arg(inList(n)), keys))
            return *f;
        marked += db.changes();
    }
    if (!tr.commit()) return commitFailure(db);
    return marked;
}

// ------------------------------------------------------------------ merge, move, clear

Outcome<MergeResult> MergeTable(sql::Database& db, int n, int t, int tableCount, const PartyShown* shown) {
    if (!validTable(t, tableCount)) return MergeResult{Refusal::NoSuchTable, 0, {}};
    if (t == n) return MergeResult{Refusal::CannotMerge, 0, {}};

    sql::Transaction tr(db);
    if (!tr.active()) return beginFailure(db);
    auto parent = parentOf(db, t);
    if (!parent) return parent.failure();
    if (parent->has_value()) t = **parent;
    if (t == n) return MergeResult{Refusal::CannotMerge, 0, {}};
    auto own = parentOf(db, n);
    if (!own) return own.failure();
    if (own->has_value()) return MergeResult{Refusal::CannotMerge, 0, {}};
    auto changed = changedElsewhere(db, n, shown);
    if (!changed.ok()) return changed.failure();
    if (changed.value()) return MergeResult{Refusal::LineGone, 0, {}};

    MergeResult r;
    r.target = t;
    const auto merged = mergeLines(db, n, t, &r.movedChildren);
    if (!merged) return merged.failure();
    if (*merged != Refusal::None) return MergeResult{*merged, 0, {}};
    if (!tr.commit()) return commitFailure(db);
    return r;
}

Outcome<Done> MoveTable(sql::Database& db, int n, int t, int tableCount, const PartyShown* shown) {
    if (!validTable(t, tableCount)) return Done{Refusal::NoSuchTable};
    if (t == n) return Done{Refusal::SameTable};

    sql::Transaction tr(db);
    if (!tr.active()) return beginFailure(db);
    auto lines = countOf(db, QStringLiteral("SELECT count(*) FROM Sale WHERE Code = ?"), {t});
    if (!lines) return lines.failure();
    if (*lines > 0) return Done{Refusal::TableInUse};
    auto parent = parentOf(db, t);
    if (!parent) return parent.failure();
    if (parent->has_value()) return Done{Refusal::TargetJoined};
    // A joined child's party pays with its parent's: moved alone, its seating and staff would
    // outlive that payment at the new table.
    auto own = parentOf(db, n);
    if (!own) return own.failure();
    if (own->has_value()) return Done{Refusal::SourceJoined};
    auto changed = changedElsewhere(db, n, shown);
    if (!changed.ok()) return changed.failure();
    if (changed.value()) return Done{Refusal::LineGone};

    if (auto f = run(db, QStringLiteral("UPDATE Sale SET Code = ? WHERE Code = ?"), {t, n})) return *f;
    // The party takes its seating and its staff along; the target's own rows give way to them.
    struct Carried {
        const char* table;
        const char* key;
    };
    for (const Carried& c : {Carried{"TableInfo", "TableNo"}, Carried{"ServMan", "TCode"}}) {
        const QString table = QString::fromLatin1(c.table), key = QString::fromLatin1(c.key);
        auto has = countOf(db, QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(table, key), {n});
        if (!has) return has.failure();
        if (*has == 0) continue;
        if (auto f = run(db, QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, key), {t})) return *f;
        if (auto f = run(db, QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(table, key), {t, n})) return *f;
    }
    if (auto f = run(db, QStringLiteral("UPDATE Hap SET PCode = ? WHERE PCode = ?"), {t, n})) return *f;
    if (!tr.commit()) return commitFailure(db);
    return Done{};
}

Outcome<ClearResult> ClearTable(sql::Database& db, int n, const PartyShown* shown) {
    sql::Transaction tr(db);
    if (!tr.active()) return beginFailure(db);
    auto parent = parentOf(db, n);
    if (!parent) return parent.failure();
    if (parent->has_value()) return ClearResult{Refusal::ClearJoined, {}};
    // The clear takes every line: only when the table holds just the lines the board listed.
    auto changed = changedElsewhere(db, n, shown, nullptr, true);
    if (!changed.ok()) return changed.failure();
    if (changed.value()) return ClearResult{Refusal::LineGone, {}};
    Snapshot lines;
    if (auto f = load(db, lines, QStringLiteral("SELECT PCode, Quant FROM Sale WHERE Quant <> 0 AND Code = ?"), {n}))
        return *f;
    for (const auto& row : lines.rows()) {
        if (auto f = moveStock(db, sql::toText(row[0]), sql::toInt64(row[1]))) return *f;
    }
    if (const VoidOutcome ended = EndTableSale(db, n); !ended) return ended.failure();
    // The joined tables' party left with this one: they are set free as a payment frees them.
    auto released = ReleaseJoinedTables(db, n);
    if (!released) return released.failure();
    if (!tr.commit()) return commitFailure(db);
    return ClearResult{Refusal::None, *released};
}

Outcome<std::vector<int>> ReleaseJoinedTables(sql::Database& db, int parent) {
    Snapshot children;
    if (auto f = load(db, children, QStringLiteral("SELECT DISTINCT CCode FROM Hap WHERE PCode = ? ORDER BY CCode"),
                      {parent}))
        return *f;
    std::vector<int> released;
    for (const auto& row : children.rows()) {
        const int c = static_cast<int>(sql::toInt64(row[0]));
        // The joined party has paid with the parent's: its seating and order staff must not greet
        // the next party at that table.
        for (const char* q : {"DELETE FROM Hap WHERE CCode = ?", "DELETE FROM TableInfo WHERE TableNo = ?",
                              "DELETE FROM ServMan WHERE TCode = ?"}) {
            if (auto f = run(db, QString::fromLatin1(q), {c})) return *f;
        }
        released.push_back(c);
    }
    return released;
}

// ------------------------------------------------------------------ order staff

Outcome<Done> AssignStaff(sql::Database& db, int n, long long code, const PartyShown* shown,
                          const QString* shownName) {
    sql::Transaction tr(db);
    if (!tr.active()) return beginFailure(db);
    auto changed = changedElsewhere(db, n, shown);
    if (!changed.ok()) return changed.failure();
    if (changed.value()) return Done{Refusal::LineGone};
    if (shownName) {
        const QString q = QStringLiteral("SELECT count(*) FROM Maneage WHERE Code = ? AND ifnull(Name, '') = ?");
        auto same = db.scalar(q, {code, *shownName});
        if (!same) return failure(db, q);
        if (sql::toInt64(*same) == 0) return Done{Refusal::StaffChanged};
    }
    auto party = holdsParty(db, n);
    if (!party.ok()) return party.failure();
    if (!party.value()) return Done{Refusal::NotSeated};
    if (auto f = run(db, QStringLiteral("UPDATE ServMan SET MCode = ? WHERE TCode = ?"), {code, n})) return *f;
    if (db.changes() == 0) {
        if (auto f = run(db, QStringLiteral("INSERT INTO ServMan (TCode, MCode) VALUES (?, ?)"), {n, code})) return *f;
    }
    if (!tr.commit()) return commitFailure(db);
    return Done{};
}

QString GetStaffName(sql::Database& db, long long code) {
    Snapshot rs;
    if (!rs.load(db, QStringLiteral("SELECT Name FROM Maneage WHERE Code = ? ORDER BY rowid LIMIT 1"), {code}))
        return {};
    return rs.RecordCount() ? sql::toText(rs.field(0)) : QString();
}

namespace {
Outcome<std::vector<StaffRow>> staffRows(sql::Database& db, const QString& q, const Params& p) {
    Snapshot rs;
    if (auto f = load(db, rs, q, p)) return *f;
    std::vector<StaffRow> out;
    out.reserve(rs.rows().size());
    for (const auto& row : rs.rows()) out.push_back({sql::toInt64(row[0]), sql::toText(row[1])});
    return out;
}
}  // namespace

Outcome<std::vector<StaffRow>> ReadStaffList(sql::Database& db) {
    return staffRows(db, QStringLiteral("SELECT Code, Name FROM Maneage ORDER BY Code"), {});
}

Outcome<std::vector<StaffRow>> SearchStaff(sql::Database& db, const QString& text) {
    QString t = text;
    t.remove(QLatin1Char('\''));
    if (t.isEmpty()) return staffRows(db, QStringLiteral("SELECT Code, Name FROM Maneage ORDER BY Name"), {});
    const QString pattern = QLatin1Char('%') + sql::escapeLike(t) + QLatin1Char('%');
    // Korean text names a person; anything else is read as (part of) a code.
    const bool byName = t.at(0).unicode() > 0x7F;
    const QString q = byName
                          ? QStringLiteral("SELECT Code, Name FROM Maneage WHERE Name LIKE ? ESCAPE '\\' ORDER BY Name")
                          : QStringLiteral(
                                "SELECT Code, Name FROM Maneage WHERE CAST(Code AS TEXT) LIKE ? ESCAPE '\\'"
                                " ORDER BY Name");
    return staffRows(db, q, {pattern});
}

Outcome<StaffResult> AddStaff(sql::Database& db, const QString& name) {
    if (name.trimmed().isEmpty()) return StaffResult{Refusal::EmptyName, 0};
    if (name.toUcs4().size() > kStaffNameLength) return StaffResult{Refusal::NameTooLong, 0};
    sql::Transaction tr(db);
    if (!tr.active()) return beginFailure(db);
    // Above every code still in use, so a deleted person's code never names somebody new.
    const QString top = QStringLiteral(
        "SELECT max(ifnull((SELECT MAX(Code) FROM Maneage), 0), ifnull((SELECT MAX(MCode) FROM ServMan), 0)) + 1");
    auto code = db.scalar(top);
    if (!code) return failure(db, top);
    StaffResult r{Refusal::None, sql::toInt64(*code)};
    if (auto f = run(db, QStringLiteral("INSERT INTO Maneage (Code, Name) VALUES (?, ?)"), {r.code, name})) return *f;
    if (!tr.commit()) return commitFailure(db);
    return r;
}

Outcome<Done> DeleteStaff(sql::Database& db, long long code, const QString* shownName) {
    if (!shownName) {
        if (auto f = run(db, QStringLiteral("DELETE FROM Maneage WHERE Code = ?"), {code})) return *f;
        return Done{};
    }
    if (auto f = run(db, QStringLiteral("DELETE FROM Maneage WHERE Code = ? AND ifnull(Name, '') = ?"), {code, *shownName}))
        return *f;
    if (db.changes() == 0) return Done{Refusal::StaffChanged};
    return Done{};
}

// ------------------------------------------------------------------ for the areas that end a sale or a day

namespace {
Outcome<OpenLines> openLines(sql::Database& db, const QString& q, const Params& p) {
    Snapshot rs;
    if (auto f = load(db, rs, q, p)) return *f;
    return OpenLines{sql::toInt64(rs.row(0)[0]), sql::toCurrency(rs.row(0)[1])};
}
}  // namespace

Outcome<OpenLines> ReadOpenLines(sql::Database& db) {
    return openLines(db, QStringLiteral("SELECT COUNT(*), SUM(Kum) FROM Sale"), {});
}

Outcome<OpenLines> ReadOpenLines(sql::Database& db, int tableNo) {
    return openLines(db, QStringLiteral("SELECT COUNT(*), SUM(Kum) FROM Sale WHERE Code = ?"), {tableNo});
}

VoidOutcome EndTableSale(sql::Database& db, int tableNo) {
    for (const char* q : {"DELETE FROM ServMan WHERE TCode = ?", "DELETE FROM Sale WHERE Code = ?",
                          "DELETE FROM TableInfo WHERE TableNo = ?"}) {
        if (auto f = run(db, QString::fromLatin1(q), {tableNo})) return *f;
    }
    return {};
}

VoidOutcome EndAllParties(sql::Database& db) {
    for (const char* q : {"DELETE FROM TableInfo", "DELETE FROM ServMan", "DELETE FROM Hap"}) {
        if (auto f = run(db, QString::fromLatin1(q))) return *f;
    }
    return {};
}

}  // namespace pel::tables
