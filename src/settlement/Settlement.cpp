#include "settlement/Settlement.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <QHash>

#include <QDate>
#include <QRegularExpression>
#include <QTime>

#include "products/ProductStock.h"
#include "shell/StartOfDay.h"
#include "tables/TableService.h"

namespace pel::settlement {

namespace {

using sql::Params;
using sql::Snapshot;

using step::failure;
using step::load;
using step::run;

// Money stored as whole amounts or ten-thousandths; read exactly.
Currency money(const QVariant& v) { return sql::toCurrency(v); }

// The closing stamped stamp as stored, with the corrections stored under it; out has no value when
// there is no such closing.
std::optional<DbFailure> readClosing(sql::Database& db, const QString& stamp, std::optional<ClosingRecord>& out) {
    out.reset();
    Snapshot rs;
    if (auto f = load(db, rs, QStringLiteral("SELECT StartKum FROM Magam WHERE DealDate = ? ORDER BY rowid"), {stamp}))
        return f;
    if (rs.BOF()) return std::nullopt;
    ClosingRecord c;
    c.stamp = stamp;
    c.startKum = sql::toFigure(rs.field(QStringLiteral("StartKum")));
    if (auto f = load(db, rs,
                      QStringLiteral("SELECT PCode, Gubun, Quant FROM SaleView WHERE DealDate = ? AND TableNo = 0"
                                     " ORDER BY rowid"),
                      {stamp}))
        return f;
    for (rs.MoveFirst(); !rs.atEnd(); rs.MoveNext())
        c.quantities.push_back({sql::toText(rs.field(QStringLiteral("PCode"))), sql::toInt64(rs.field(QStringLiteral("Gubun"))),
                                sql::toDouble(rs.field(QStringLiteral("Quant")))});
    if (auto f = load(db, rs,
                      QStringLiteral("SELECT Gubun, Kum, DC FROM Deposit WHERE DealDate = ? AND TableNo = 0 ORDER BY rowid"),
                      {stamp}))
        return f;
    for (rs.MoveFirst(); !rs.atEnd(); rs.MoveNext())
        c.cash.push_back({sql::toInt64(rs.field(QStringLiteral("Gubun"))), sql::toFigure(rs.field(QStringLiteral("Kum"))),
                          sql::toFigure(rs.field(QStringLiteral("DC")))});
    out = std::move(c);
    return std::nullopt;
}

// The period condition on a stored stamp column.
QString inPeriod(const QString& column) { return column + QStringLiteral(" > ? AND ") + column + QStringLiteral(" <= ?"); }

// Payment parts summed exactly by kind, each as the takings count it (CountedTakings): cash
// (Gubun 0), card (Gubun 1) and any other kind, which counts in the totals only, and the credit
// book rows booked with the payments. A total past the money range has no value, nor has any
// total once a payment had no figure to count (a row stored past the range).
struct PaymentParts {
    CurrencyTotal cashKum, cashDc, cardNet, cardFee, otherKum, otherDc, credit;
    bool pastRange = false;

    void add(const PaymentPart& p) {
        if (p.credit) {
            credit += p.amount;
            credit += p.discount;
        } else if (p.kind == 0) {
            cashKum += p.amount;
            cashDc += p.discount;
        } else if (p.kind == 1) {
            cardNet += p.amount;
            cardFee += p.discount;
        } else {
            otherKum += p.amount;
            otherDc += p.discount;
        }
    }
    std::optional<Currency> received() const { return sumOf({cashKum, cardNet, otherKum}); }
    std::optional<Currency> dc() const { return sumOf({cashDc, cardFee, otherDc}); }

private:
    std::optional<Currency> sumOf(std::initializer_list<CurrencyTotal> totals) const {
        if (pastRange) return std::nullopt;
        CurrencyTotal all;
        for (const CurrencyTotal& t : totals) {
            const std::optional<Currency> v = t.value();
            if (!v) return std::nullopt;
            all += *v;
        }
        return all.value();
    }
};

// A credit book row booked with a payment: the table its detail names (-1 when it names none)
// and its TOTAL.
struct CreditPart {
    qint64 table = -1;
    Currency total;
};
// The credit book rows of a period by their stamp (credit date and time): the close of a sale books
// its credit under the payment's own stamp.
using CreditsByStamp = QHash<QString, std::vector<CreditPart>>;

// The table a credit row's detail names as the payment screen writes it ("[07]12:00, ..."); -1
// when it names none (a detail typed over, a credit booked in the credit book).
qint64 tableNamed(const QString& detail) {
    if (!detail.startsWith(QLatin1Char('['))) return -1;
    const qsizetype end = detail.indexOf(QLatin1Char(']'));
    bool ok = false;
    const qint64 table = end > 1 ? detail.mid(1, end - 1).toLongLong(&ok) : -1;
    return ok ? table : -1;
}

// Deposit rows read in stamp order, counted a payment (stamp and table) at a time: the parts of
// one payment are counted together, with the credit rows booked under its stamp. A credit row
// goes to the payment of its stamp whose table its detail names, else to the stamp's first
// payment (by table); one whose stamp has no payment (booked in the credit book, or its payment
// deleted) counts as a payment of its own (countCreditsLeft).
class PaymentCounter {
public:
    explicit PaymentCounter(PaymentParts& parts, CreditsByStamp credits = {})
        : m_parts(parts), m_credits(std::move(credits)) {}
    void add(const QString& stamp, qint64 table, const QVariant& gubun, const QVariant& kum, const QVariant& dc) {
        if (stamp != m_stamp) {
            finish();
            m_stamp = stamp;
        }
        m_rows.push_back({table, {gubun.isNull() ? -1 : static_cast<int>(sql::toInt64(gubun)), money(kum), money(dc)}});
    }
    void finish() {
        if (m_rows.empty()) return;
        std::stable_sort(m_rows.begin(), m_rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        const std::vector<CreditPart> credits = m_credits.take(m_stamp);
        auto paid = [this](qint64 table) {
            return std::any_of(m_rows.begin(), m_rows.end(), [table](const auto& r) { return r.first == table; });
        };
        for (size_t i = 0; i < m_rows.size();) {
            std::vector<PaymentPart> payment;
            size_t j = i;
            for (; j < m_rows.size() && m_rows[j].first == m_rows[i].first; ++j) payment.push_back(m_rows[j].second);
            for (const CreditPart& c : credits)
                if (c.table == m_rows[i].first || (i == 0 && !paid(c.table)))
                    payment.push_back({-1, c.total, {}, true});
            count(std::move(payment));
            i = j;
        }
        m_rows.clear();
    }
    // The credit rows whose stamp had no payment, after the last finish().
    void countCreditsLeft() {
        for (const std::vector<CreditPart>& credits : std::as_const(m_credits))
            for (const CreditPart& c : credits) count({{-1, c.total, {}, true}});
        m_credits.clear();
    }

private:
    void count(std::vector<PaymentPart> payment) {
        if (const std::optional<std::vector<PaymentPart>> counted = CountedTakings(std::move(payment)))
            for (const PaymentPart& p : *counted) m_parts.add(p);
        else
            m_parts.pastRange = true;  // a row stored past the money range
    }

    PaymentParts& m_parts;
    CreditsByStamp m_credits;
    QString m_stamp;
    std::vector<std::pair<qint64, PaymentPart>> m_rows;
};

// Sold (Gubun 0) or all items of a period, by Gubun, name and code, valued at the current price.
const QString kItemsSql = QStringLiteral(
    "SELECT v.Gubun AS Gubun, p.Code AS Known, p.PName AS PName, v.PCode AS PCode, p.SalePrice AS SalePrice,"
    " SUM(v.Quant) AS Quant"
    " FROM SaleView v LEFT JOIN Product p ON p.Code = v.PCode"
    " WHERE v.DealDate > ? AND v.DealDate <= ? %1"
    " GROUP BY v.Gubun, p.PName, v.PCode, p.SalePrice, p.Code"
    " ORDER BY v.Gubun, p.PName, v.PCode");

struct Items {
    std::vector<ItemRow> sold, service;
    CurrencyTotal salesTotal;  // exact: no value past the money range
    bool deleted = false;
};

std::optional<DbFailure> readItems(sql::Database& db, const Period& p, bool soldOnly, Items& out) {
    const QString q = kItemsSql.arg(soldOnly ? QStringLiteral("AND v.Gubun = 0") : QString());
    Snapshot rs;
    if (auto f = load(db, rs, q, {p.start, p.end})) return f;
    for (const auto& r : rs.rows()) {
        if (r[1].isNull()) {  // the product was deleted: it cannot be valued
            out.deleted = true;
            continue;
        }
        ItemRow row;
        row.name = sql::toText(r[2]);
        row.code = sql::toText(r[3]);
        const Decimal4 quantity = StockQuantity(sql::toDouble(r[5]));
        row.quantity = quantity.toDouble();
        const Currency price = money(r[4]);
        if (sql::toInt64(r[0]) == 0) {
            row.amount = ItemAmount(price, quantity);
            out.salesTotal += row.amount;
            out.sold.push_back(row);
        } else {
            row.amount = price.times(quantity, {4, Rounding::HalfEven}).value_or(Currency());
            out.service.push_back(row);
        }
    }
    return std::nullopt;
}

// The payment parts of a period and its card list. Each card row of Deposit counts as CardTotalOf
// makes it, under the card of the card total written with it (same stamp and the same whole
// figures, or the figures an earlier version wrote; else the stamp's card total left over), so the
// list's sums are the card takings whatever rounding older rows were stored with. A card row
// whose card total is missing is listed without a card; a card total without its payment row
// (the payment was deleted) is no takings and is left out.
std::optional<DbFailure> readPayments(sql::Database& db, const Period& p, CreditsByStamp credits,
                                      std::vector<CardRow>& cards, PaymentParts& parts) {
    struct Total {
        QString code, name;
        CardTotalAmounts stored;
        bool used = false;
    };
    // Both lists are streamed: a month holds tens of thousands of payment rows.
    const QString totalsSql = QStringLiteral(
                                  "SELECT t.DealDate, t.Code, c.NAME, t.TradeKum, t.VatKum FROM CardTotal t"
                                  " LEFT JOIN Card c ON c.CODE = t.Code WHERE ") +
                              inPeriod(QStringLiteral("t.DealDate")) + QStringLiteral(" ORDER BY t.DealDate, t.rowid");
    QHash<QString, std::vector<Total>> totals;
    {
        sql::Statement st(db, totalsSql);
        if (!st.prepared() || !st.bindAll({p.start, p.end})) return failure(db, totalsSql);
        int rc;
        while ((rc = st.step()) == SQLITE_ROW)
            totals[sql::toText(st.value(0))].push_back(
                {sql::toText(st.value(1)), sql::toText(st.value(2)), {sql::toInt64(st.value(3)), sql::toInt64(st.value(4)), Currency()}});
        if (rc != SQLITE_DONE) return failure(db, totalsSql);
    }

    struct Part {
        QString stamp;
        CardTotalAmounts takings, earlier;
        const Total* card = nullptr;
    };
    std::vector<Part> cardParts;
    const QString depositSql = QStringLiteral("SELECT DealDate, TableNo, Gubun, Kum, DC FROM Deposit WHERE ") +
                               inPeriod(QStringLiteral("DealDate")) + QStringLiteral(" ORDER BY DealDate, rowid");
    {
        sql::Statement st(db, depositSql);
        if (!st.prepared() || !st.bindAll({p.start, p.end})) return failure(db, depositSql);
        PaymentCounter counter(parts, std::move(credits));
        int rc;
        while ((rc = st.step()) == SQLITE_ROW) {
            const QString stamp = sql::toText(st.value(0));
            const QVariant gubun = st.value(2), kum = st.value(3), dc = st.value(4);
            counter.add(stamp, sql::toInt64(st.value(1)), gubun, kum, dc);
            if (gubun.isNull() || sql::toInt64(gubun) != 1) continue;
            const Currency k = money(kum), d = money(dc);
            // A card amount past the money range has no card total to count as; the payment's
            // takings have no figure either (PaymentCounter), so the summary says so.
            if (!Currency::sum({k}) || !Currency::sum({d}) || !Currency::sum({k, d})) continue;
            const CardTotalAmounts takings = CardTotalOf(k, d);
            if (takings.net > Currency::kLargestWhole || takings.net < -Currency::kLargestWhole) continue;
            cardParts.push_back({stamp, takings, EarlierCardTotalOf(k, d)});
        }
        if (rc != SQLITE_DONE) return failure(db, depositSql);
        counter.finish();
        counter.countCreditsLeft();
    }
    auto take = [&totals](Part& part, auto matches) {
        const auto it = totals.find(part.stamp);
        if (it == totals.end()) return;
        for (Total& t : *it) {
            if (t.used || !matches(t)) continue;
            t.used = true;
            part.card = &t;
            return;
        }
    };
    // Exact figures first, so a leftover never takes the card total of another payment.
    for (Part& part : cardParts) take(part, [&part](const Total& t) { return t.stored == part.takings; });
    for (Part& part : cardParts)
        if (!part.card) take(part, [&part](const Total& t) { return t.stored == part.earlier; });
    for (Part& part : cardParts)
        if (!part.card) take(part, [](const Total&) { return true; });

    std::map<QString, size_t> byCode;
    std::vector<std::pair<CurrencyTotal, CurrencyTotal>> sums;  // trade and fee of cards[i], exact
    for (const Part& part : cardParts) {
        const QString code = part.card ? part.card->code : QString();
        auto [at, added] = byCode.try_emplace(code, cards.size());
        if (added) {
            cards.push_back({part.card ? part.card->name : QString(), {}, {}, code});
            sums.emplace_back();
        }
        // As the takings count a card part: the card total's whole figures.
        sums[at->second].first += Currency::fromWhole(part.takings.net);
        sums[at->second].second += part.takings.feeMoney();
    }
    for (size_t i = 0; i < cards.size(); ++i) {
        const std::optional<Currency> trade = sums[i].first.value(), fee = sums[i].second.value();
        if (!trade || !fee) parts.pastRange = true;  // never a card's sum wrapped to the other sign
        cards[i].trade = trade.value_or(Currency());
        cards[i].fee = fee.value_or(Currency());
    }
    // By name (a card no longer registered first), then code.
    std::sort(cards.begin(), cards.end(), [](const CardRow& a, const CardRow& b) {
        if (const int c = a.name.compare(b.name, Qt::CaseInsensitive)) return c < 0;
        return a.code.toLongLong() < b.code.toLongLong();
    });
    return std::nullopt;
}

const QRegularExpression& datePattern() {
    static const QRegularExpression re(QStringLiteral("^(\\d{4})[-/.](\\d{2})[-/.](\\d{2})$"));
    return re;
}
const QRegularExpression& timePattern() {
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2})[-:](\\d{1,2})(?:[-:](\\d{1,2}))?$"));
    return re;
}

}  // namespace

// ------------------------------------------------------------------ stamps

std::optional<QString> NormaliseStamp(const QString& typed) {
    const QString t = typed.trimmed();
    if (t.size() < 12 || t.at(10).isDigit()) return std::nullopt;
    const auto d = datePattern().match(t.left(10));
    const auto h = timePattern().match(t.mid(11));
    if (!d.hasMatch() || !h.hasMatch()) return std::nullopt;
    const QDate date(d.captured(1).toInt(), d.captured(2).toInt(), d.captured(3).toInt());
    const QTime time(h.captured(1).toInt(), h.captured(2).toInt(), h.captured(3).isEmpty() ? 0 : h.captured(3).toInt());
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    return StampOf(QDateTime(date, time));
}

QString StampOf(const QDateTime& at) { return at.toString(QStringLiteral("yyyy-MM-dd-HH-mm-ss")); }

StampCheck CheckClosingStamp(const QString& typed, const QString& lastStamp, const QDateTime& now) {
    const auto stamp = NormaliseStamp(typed);
    if (!stamp) return {QString(), StampProblem::NotADate};
    // A closing an older version stored as typed is compared in the same form.
    const QString last = NormaliseStamp(lastStamp).value_or(lastStamp);
    if (*stamp <= last) return {*stamp, StampProblem::NotAfterLast};
    if (*stamp > StampOf(now)) return {*stamp, StampProblem::InFuture};
    return {*stamp, std::nullopt};
}

// ------------------------------------------------------------------ daily closing

Outcome<CloseStart> ReadCloseStart(sql::Database& db) {
    sql::ReadTransaction reading(db);
    if (!reading.active()) return failure(db, QStringLiteral("BEGIN"));
    CloseStart s;
    const auto open = tables::ReadOpenLines(db);
    if (!open) return open.failure();
    s.openLines = static_cast<int>(open->count);
    Snapshot rs;
    if (auto f = load(db, rs, QStringLiteral("SELECT MAX(DealDate) FROM Magam"))) return *f;
    const QVariant last = rs.row(0)[0];
    s.lastStamp = last.isNull() ? kNoStamp : sql::toText(last);
    return s;
}

Result<Closed> RecordClosing(sql::Database& db, const QString& stamp) {
    std::optional<DbFailure> fail;
    Closed done{stamp, {}};
    {
        sql::Transaction tr(db);
        if (!tr.active()) return failure(db, QStringLiteral("BEGIN IMMEDIATE"));
        const auto open = tables::ReadOpenLines(db);
        if (!open) return open.failure();
        if (open->count > 0) return Refused{Refusal::OpenLines, QString()};
        Snapshot rs;
        if ((fail = load(db, rs, QStringLiteral("SELECT MAX(DealDate) FROM Magam")))) return *fail;
        if (!rs.row(0)[0].isNull()) {
            const QString last = sql::toText(rs.row(0)[0]);
            if (NormaliseStamp(last).value_or(last) >= stamp) return Refused{Refusal::NotAfterLast, last};
        }
        const auto cash = ReadClosingStartCash(db);
        if (!cash) return cash.failure();
        done.startKum = cash->startKum.whole(Rounding::HalfEven);
        // A starting cash stored past the money range is copied as stored, never as another figure.
        const QVariant copied = cash->pastRange.isNull() ? QVariant::fromValue(done.startKum) : cash->pastRange;
        if ((fail = run(db, QStringLiteral("INSERT INTO Magam (DealDate, StartKum) VALUES (?, ?)"), {stamp, copied})))
            return *fail;
        if (auto ended = tables::EndAllParties(db); !ended) return ended.failure();
        if (!tr.commit()) return failure(db, QStringLiteral("COMMIT"));
    }
    return done;
}

// ------------------------------------------------------------------ current takings

Outcome<Takings> ReadTakings(sql::Database& db) {
    sql::ReadTransaction reading(db);
    if (!reading.active()) return failure(db, QStringLiteral("BEGIN"));
    Snapshot rs;
    if (auto f = load(db, rs, QStringLiteral("SELECT MAX(DealDate) FROM Magam"))) return *f;
    const QVariant newest = rs.row(0)[0];
    Takings t;
    // Summed here, exactly, with each payment counted as the summary counts it. The credit book is
    // not read: a payment's credit parts count after its Deposit parts and leave them as they are.
    const QString deposits = QStringLiteral("SELECT DealDate, TableNo, Gubun, Kum, DC FROM Deposit");
    const QString inOrder = QStringLiteral(" ORDER BY DealDate, rowid");
    if (newest.isNull()) {
        if (auto f = load(db, rs, deposits + inOrder)) return *f;
    } else if (auto f = load(db, rs, deposits + QStringLiteral(" WHERE DealDate > ?") + inOrder, {newest})) {
        return *f;
    }
    PaymentParts parts;
    PaymentCounter counter(parts);
    for (const auto& r : rs.rows()) counter.add(sql::toText(r[0]), sql::toInt64(r[1]), r[2], r[3], r[4]);
    counter.finish();
    const std::optional<Currency> received = parts.received(), dc = parts.dc();
    t.pastRange = !received || !dc;
    t.received = received.value_or(Currency());
    t.dc = dc.value_or(Currency());
    const auto open = tables::ReadOpenLines(db);
    if (!open) return open.failure();
    t.open = open->total;
    return t;
}

// ------------------------------------------------------------------ the summary

Outcome<LastClosings> ReadLastClosings(sql::Database& db) {
    sql::ReadTransaction reading(db);
    if (!reading.active()) return failure(db, QStringLiteral("BEGIN"));
    LastClosings c;
    Snapshot rs;
    if (auto f = load(db, rs, QStringLiteral("SELECT MAX(DealDate) FROM Magam"))) return *f;
    c.latest = sql::toText(rs.row(0)[0]);
    if (c.latest.isEmpty()) return c;
    if (auto f = load(db, rs, QStringLiteral("SELECT MAX(DealDate) FROM Magam WHERE DealDate < ?"), {c.latest}))
        return *f;
    c.previous = sql::toText(rs.row(0)[0]);
    return c;
}

Outcome<QStringList> ClosingTimes(sql::Database& db, const QString& date) {
    Snapshot rs;
    if (auto f = load(db, rs,
                      QStringLiteral("SELECT DealDate FROM Magam WHERE DealDate BETWEEN ? AND ? ORDER BY DealDate"),
                      {date + QStringLiteral("-00-00-00"), date + QStringLiteral("-99-99-99")}))
        return *f;
    QStringList times;
    for (const auto& r : rs.rows()) times << sql::toText(r[0]).right(8);
    return times;
}

bool DeriveBoxes(Boxes& b) {
    const Currency cashShown = b[kCash].whole(Rounding::HalfAwayFromZero);
    // Each sum exact: a figure past the money range is never shown wrapped to the other sign.
    auto derive = [&b](int box, std::initializer_list<Currency> terms) {
        const std::optional<Currency> v = Currency::sum(terms);
        if (v) b[box] = *v;
        return v.has_value();
    };
    return derive(kReceived, {cashShown, b[kCard], b[kReceived].whole(Rounding::HalfEven)}) &&
           derive(kDcTotal, {b[kCashDc], b[kCardFee], b[kDcTotal]}) &&
           derive(kCashTotal, {b[kStartCash], cashShown, b[kCreditReceipts]}) &&
           derive(kTaken, {b[kReceived], b[kCreditReceipts]}) &&
           derive(kSalesTotal, {b[kReceived], b[kDcTotal], b[kCredit]});
}

std::optional<Boxes> CorrectedBoxes(const Boxes& b, Currency cashDiff) {
    Boxes out = b;
    for (int box : {kCash, kReceived, kCashTotal, kSalesTotal, kTaken}) {
        const std::optional<Currency> moved = b[box].plus(cashDiff);
        if (!moved) return std::nullopt;
        out[box] = *moved;
    }
    return out;
}

Outcome<Summary> LoadSummary(sql::Database& main, sql::Database& credit, const Period& p) {
    sql::ReadTransaction reading(main);
    if (!reading.active()) return failure(main, QStringLiteral("BEGIN"));
    Summary s;
    Snapshot rs;
    if (auto f = load(main, rs,
                      QStringLiteral("SELECT DealDate, StartKum FROM Magam WHERE ") + inPeriod(QStringLiteral("DealDate")) +
                          QStringLiteral(" ORDER BY DealDate"),
                      {p.start, p.end}))
        return *f;
    s.settlements = rs.RecordCount();
    if (s.settlements == 0) return s;
    for (const auto& r : rs.rows())
        if (sql::toText(r[0]) == p.end) s.endIsSettlement = true;
    // What a cancellation of it would take back, read with the figures it shows.
    if (s.endIsSettlement)
        if (auto f = readClosing(main, p.end, s.closing)) return *f;
    s.box[kStartCash] = money(rs.row(0)[1]);
    bool inRange = s.box[kStartCash].plus(Currency()).has_value();
    // A total with no figure (past the money range) leaves its box 0 and the summary marked.
    auto put = [&s, &inRange](int box, const CurrencyTotal& total) {
        const std::optional<Currency> v = total.value();
        inRange = inRange && v.has_value();
        s.box[box] = v.value_or(Currency());
    };

    Items items;
    if (auto f = readItems(main, p, false, items)) return *f;
    s.sold = std::move(items.sold);
    s.service = std::move(items.service);
    s.salesTotal = items.salesTotal.value().value_or(Currency());
    inRange = inRange && items.salesTotal.value().has_value();
    s.deletedProducts = items.deleted;

    // The credit book: credit sales by date and booking time joined like a stamp (the date range
    // first, so its index serves), each counted with the payment it was booked with; receipts by
    // date only. Summed here, exactly.
    sql::ReadTransaction creditReading(credit);
    if (!creditReading.active()) return failure(credit, QStringLiteral("BEGIN"));
    if (auto f = load(credit, rs,
                      QStringLiteral("SELECT CREDITDATE || '-' || ifnull(CreditTime, ''), DETAIL, TOTAL FROM CREDIT"
                                     " WHERE CREDITDATE BETWEEN ? AND ?"
                                     " AND CREDITDATE || '-' || ifnull(CreditTime, '') > ?"
                                     " AND CREDITDATE || '-' || ifnull(CreditTime, '') <= ?"),
                      {p.start.left(10), p.end.left(10), p.start, p.end}))
        return *f;
    CreditsByStamp credits;
    for (const auto& r : rs.rows()) credits[sql::toText(r[0])].push_back({tableNamed(sql::toText(r[1])), money(r[2])});

    PaymentParts parts;
    if (auto f = readPayments(main, p, std::move(credits), s.cards, parts)) return *f;
    inRange = inRange && !parts.pastRange;
    put(kCash, parts.cashKum);
    put(kCashDc, parts.cashDc);
    put(kCard, parts.cardNet);
    put(kCardFee, parts.cardFee);
    put(kReceived, parts.otherKum);
    put(kDcTotal, parts.otherDc);
    put(kCredit, parts.credit);

    CurrencyTotal receipts;
    if (auto f = load(credit, rs,
                      QStringLiteral("SELECT Amount, DC FROM Receive WHERE ") + inPeriod(QStringLiteral("ReceiveDate")),
                      {p.start.left(10), p.end.left(10)}))
        return *f;
    for (const auto& r : rs.rows()) {
        receipts += sql::toFigure(r[0]);
        receipts += sql::toFigure(r[1]);
    }
    put(kCreditReceipts, receipts);

    if (!inRange || !DeriveBoxes(s.box)) {
        s.pastRange = true;
        s.box = {};
        s.cards.clear();  // the card list's sums are boxes 1 and 4
    }
    return s;
}

Outcome<std::vector<ItemRow>> LoadSoldItems(sql::Database& db, const Period& p) {
    sql::ReadTransaction reading(db);
    if (!reading.active()) return failure(db, QStringLiteral("BEGIN"));
    Items items;
    if (auto f = readItems(db, p, true, items)) return *f;
    return items.sold;
}

std::optional<Currency> CheckedItemAmount(Currency price, Decimal4 quantity) {
    return price.times(quantity, {0, Rounding::HalfEven});
}

Currency ItemAmount(Currency price, Decimal4 quantity) { return CheckedItemAmount(price, quantity).value_or(Currency()); }

Outcome<std::optional<Currency>> WholeSalePrice(sql::Database& db, const QString& code) {
    const auto product = ReadProductFacts(db, code);
    if (!product) return product.failure();
    if (!*product) return std::optional<Currency>();
    return std::optional<Currency>((*product)->salePrice.whole(Rounding::HalfEven));
}

// ------------------------------------------------------------------ correction and cancellation

namespace {

// A refusal of the stock move, as this module words it; nullopt when it moved.
std::optional<Refused> stockRefusal(const products::DoneResult& r, const QString& code) {
    if (r.ok() || r.failed()) return std::nullopt;
    if (r.refusal().reason == products::Refusal::BadFigure) return Refused{Refusal::BadFigure, code};
    return Refused{Refusal::ProductGone, code};
}

}  // namespace

Result<Corrected> SaveCorrection(sql::Database& db, const Period& p, const std::vector<QuantityLine>& lines,
                                 Currency cashDiff) {
    Corrected done;
    for (const QuantityLine& l : lines)
        if (l.quantity < Decimal4()) return Refused{Refusal::NegativeQuantity, l.code};
    std::optional<DbFailure> fail;
    sql::Transaction tr(db);
    if (!tr.active()) return failure(db, QStringLiteral("BEGIN IMMEDIATE"));
    Snapshot rs;
    if ((fail = load(db, rs, QStringLiteral("SELECT COUNT(*) FROM Magam WHERE DealDate = ?"), {p.end}))) return *fail;
    if (sql::toInt64(rs.row(0)[0]) == 0) return Refused{Refusal::NoSettlement, p.end};

    const QString sumSql = QStringLiteral("SELECT SUM(Quant) FROM SaleView WHERE DealDate > ? AND DealDate <= ?"
                                          " AND PCode = ? AND Gubun = ?");
    for (const QuantityLine& l : lines) {
        if ((fail = load(db, rs, sumSql, {p.start, p.end, l.code, l.gubun}))) return *fail;
        // Compared and subtracted at four decimals, exactly: a sum beyond what stock holds is
        // refused rather than taken for unchanged.
        const std::optional<Decimal4> stored = products::StockFigure(sql::toDouble(rs.row(0)[0]));
        const std::optional<Decimal4> change =
            stored && products::isStockFigure(l.quantity) ? products::StockSum(l.quantity, Decimal4() - *stored) : std::nullopt;
        if (!change) return Refused{Refusal::BadFigure, l.code};
        if (l.shown && *stored != *l.shown) return Refused{Refusal::Changed, l.code};
        if (*change == Decimal4()) continue;
        // Every figure of the period values the quantity: one past the money range is refused.
        const auto product = ReadProductFacts(db, l.code);
        if (!product) return product.failure();
        if (*product && !CheckedItemAmount((*product)->salePrice, l.quantity)) return Refused{Refusal::AmountTooLarge, l.code};
        const double diff = change->toDouble();
        if ((fail = run(db,
                        QStringLiteral("INSERT INTO SaleView (PCode, DealDate, Quant, Gubun, TableNo)"
                                       " VALUES (?, ?, ?, ?, 0)"),
                        {l.code, p.end, diff, l.gubun})))
            return *fail;
        const auto moved = UpdateProductQnt(db, l.code, Decimal4() - *change);
        if (moved.failed()) return StockMoveFailure(moved);
        if (auto r = stockRefusal(moved, l.code)) return *r;
        ++done.rows;
    }
    if (cashDiff != Currency()) {
        if ((fail = run(db, QStringLiteral("INSERT INTO Deposit (DealDate, Gubun, Kum, DC, TableNo) VALUES (?, 0, ?, 0, 0)"),
                        {p.end, QVariant::fromValue(cashDiff)})))
            return *fail;
        done.cashRow = true;
    }
    if (!tr.commit()) return failure(db, QStringLiteral("COMMIT"));
    return done;
}

Result<Cancelled> CancelSettlement(sql::Database& db, const QString& stamp, const std::optional<ClosingRecord>& searched) {
    Cancelled done;
    std::optional<DbFailure> fail;
    sql::Transaction tr(db);
    if (!tr.active()) return failure(db, QStringLiteral("BEGIN IMMEDIATE"));
    if (searched) {
        // Takes back only what the search showed: a correction saved elsewhere since goes unseen otherwise.
        std::optional<ClosingRecord> stored;
        if ((fail = readClosing(db, stamp, stored))) return *fail;
        if (!stored) return Refused{Refusal::NoSettlement, stamp};
        if (*stored != *searched) return Refused{Refusal::Changed, stamp};
    }
    if ((fail = run(db, QStringLiteral("DELETE FROM Magam WHERE DealDate = ?"), {stamp}))) return *fail;
    if (db.changes() == 0) return Refused{Refusal::NoSettlement, stamp};
    Snapshot rs;
    if ((fail = load(db, rs,
                     QStringLiteral("SELECT PCode, SUM(Quant) FROM SaleView WHERE DealDate = ? AND TableNo = 0"
                                    " GROUP BY PCode"),
                     {stamp})))
        return *fail;
    for (const auto& r : rs.rows()) {
        const QString code = sql::toText(r[0]);
        const std::optional<Decimal4> sold = products::StockFigure(sql::toDouble(r[1]));
        if (!sold) return Refused{Refusal::BadFigure, code};
        const auto moved = UpdateProductQnt(db, code, *sold);
        if (moved.failed()) return StockMoveFailure(moved);
        // A product deleted since has no stock to give back to.
        if (moved.refused() && moved.refusal().reason == products::Refusal::BadFigure)
            return Refused{Refusal::BadFigure, code};
        if (moved.ok()) ++done.productsRestocked;
    }
    if ((fail = run(db, QStringLiteral("DELETE FROM SaleView WHERE DealDate = ? AND TableNo = 0"), {stamp}))) return *fail;
    if ((fail = run(db, QStringLiteral("DELETE FROM Deposit WHERE DealDate = ? AND TableNo = 0"), {stamp}))) return *fail;
    if (!tr.commit()) return failure(db, QStringLiteral("COMMIT"));
    return done;
}

}  // namespace pel::settlement
