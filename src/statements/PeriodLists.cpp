#include "statements/PeriodLists.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include <QHash>

#include "db/Dao.h"
#include "products/ProductStock.h"
#include "statements/StatementsDb.h"

namespace pel::statements {

int KeyOrder::columnOf(ListKey key) const {
    for (int i = 0; i < 4; ++i)
        if (keys[size_t(i)] == key) return i + 1;
    return 0;
}

void KeyOrder::choose(ListKey key) {
    if (key == ListKey::Time) key = ListKey::Date;
    std::array<ListKey, 4> out{};
    size_t n = 0;
    out[n++] = key;
    if (key == ListKey::Date) out[n++] = ListKey::Time;
    for (ListKey k : keys)
        if (k != key && !(key == ListKey::Date && k == ListKey::Time)) out[n++] = k;
    keys = out;
}

namespace {
// Two lines of a period list by the list's keys in their order: the stamp (time is part of it),
// the table, and the list's own fourth key; below 0 when a comes first, 0 when every key is equal.
template <class Line, class Fourth>
int KeyCompare(const KeyOrder& order, const Line& a, const Line& b, Fourth fourth) {
    for (ListKey k : order.keys) {
        switch (k) {
        case ListKey::Date:
            if (a.stamp != b.stamp) return a.stamp < b.stamp ? -1 : 1;
            break;
        case ListKey::Time: break;
        case ListKey::Table:
            if (a.table != b.table) return a.table < b.table ? -1 : 1;
            break;
        case ListKey::Fourth:
            if (const int c = fourth(a, b)) return c;
            break;
        }
    }
    return 0;
}
}  // namespace

Outcome<std::vector<ReceiptLine>> LoadReceipts(sql::Database& basic, const ReceiptFilter& f) {
    // Every kind is read: a payment's parts are counted together, whichever kind the list shows.
    // Read in stamp order, as stored within a stamp (the stamp's index gives that order without a
    // sort), so the parts of one payment come together and no key is looked up per row.
    const QString q = QStringLiteral("SELECT DealDate, TableNo, Gubun, Kum, DC FROM Deposit WHERE DealDate BETWEEN ?1 AND ?2"
                                     " ORDER BY DealDate, rowid");
    sql::Statement st(basic, q);
    if (!st.prepared() || !st.bindAll({f.fromStamp, f.toStamp})) return DbFailure::fromDatabase(basic, q);

    // The list's order; lines equal in every key keep the order they were stored in.
    const KeyOrder& order = f.order;
    auto less = [&order](const ReceiptLine& a, const ReceiptLine& b) {
        return KeyCompare(order, a, b, [](const ReceiptLine& x, const ReceiptLine& y) {
                   return x.kind < y.kind ? -1 : x.kind > y.kind ? 1 : 0;
               }) < 0;
    };
    const bool dateFirst = order.keys[0] == ListKey::Date;
    auto byTable = [](const ReceiptLine& a, const ReceiptLine& b) { return a.table < b.table; };

    std::vector<ReceiptLine> out, stampLines;
    std::vector<PaymentPart> parts;
    // The lines of one stamp: each payment (table) counted as the settlement counts it, so the
    // lines add up to its figures; then the kind shown, in the list's order.
    auto flushStamp = [&] {
        if (stampLines.size() > 1) std::stable_sort(stampLines.begin(), stampLines.end(), byTable);
        for (size_t i = 0; i < stampLines.size();) {
            size_t j = i;
            parts.clear();
            for (; j < stampLines.size() && stampLines[j].table == stampLines[i].table; ++j)
                parts.push_back({stampLines[j].kind, stampLines[j].amount, stampLines[j].discount});
            // A payment stored past the money range has no counted figures: its lines stay as read.
            if (const std::optional<std::vector<PaymentPart>> counted = CountedTakings(parts)) {
                for (size_t k = i; k < j; ++k) {
                    stampLines[k].amount = (*counted)[k - i].amount;
                    stampLines[k].discount = (*counted)[k - i].discount;
                }
            }
            // The parts of another kind go with the payment's listed lines, for its delete.
            if (f.kind >= 0) {
                const auto listed = std::count_if(stampLines.begin() + ptrdiff_t(i), stampLines.begin() + ptrdiff_t(j),
                                                  [&f](const ReceiptLine& l) { return l.kind == f.kind; });
                if (listed > 0 && size_t(listed) < j - i) {
                    auto left = std::make_shared<std::vector<ReceiptLine>>();
                    for (size_t k = i; k < j; ++k)
                        if (stampLines[k].kind != f.kind) left->push_back(stampLines[k]);
                    for (size_t k = i; k < j; ++k)
                        if (stampLines[k].kind == f.kind) stampLines[k].unlisted = left;
                }
            }
            i = j;
        }
        if (f.kind >= 0)
            std::erase_if(stampLines, [&f](const ReceiptLine& l) { return l.kind != f.kind; });
        // Date first: only the keys after the stamp order the stamp's lines. Otherwise the whole
        // list is ordered once it is read.
        if (dateFirst && stampLines.size() > 1) std::stable_sort(stampLines.begin(), stampLines.end(), less);
        for (ReceiptLine& l : stampLines) out.push_back(std::move(l));
        stampLines.clear();
    };

    QByteArray stampBytes;
    QString stamp;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) {
        const QByteArrayView bytes = st.textBytes(0);
        if (stampLines.empty() || bytes != stampBytes) {
            flushStamp();
            stampBytes = bytes.toByteArray();
            stamp = QString::fromUtf8(stampBytes);
        }
        const QVariant kind = st.value(2);
        stampLines.push_back({stamp, sql::toInt64(st.value(1)), kind.isNull() ? -1 : int(sql::toInt64(kind)),
                              st.money(3), st.money(4), nullptr});
        // Read as the range's end, such a figure would show as another.
        if (ReceiptLine& l = stampLines.back(); !CurrencyTotal(l.amount).value() || !CurrencyTotal(l.discount).value())
            l.asStored = std::make_shared<const std::pair<CurrencyTotal, CurrencyTotal>>(st.figure(3), st.figure(4));
    }
    if (rc != SQLITE_DONE) return DbFailure::fromDatabase(basic, q);
    flushStamp();
    if (!dateFirst) std::stable_sort(out.begin(), out.end(), less);
    return out;
}

bool PastRange(const std::vector<ReceiptLine>& lines) {
    for (const ReceiptLine& l : lines)
        if (l.asStored) return true;
    return pel::PastRange(lines, &ReceiptLine::amount, &ReceiptLine::discount);
}

namespace {
// Two lines of one payment alike in what the list shows of them: kind and figures, the figures as
// stored too when one lies past the money range.
bool sameFigures(const ReceiptLine& a, const ReceiptLine& b) {
    return a.kind == b.kind && a.amount == b.amount && a.discount == b.discount &&
           (a.asStored && b.asStored ? *a.asStored == *b.asStored : !a.asStored && !b.asStored);
}
// Whether two lists hold the same lines, in whatever order (the list orders them by its keys).
bool sameLines(std::vector<ReceiptLine> a, const std::vector<ReceiptLine>& b) {
    if (a.size() != b.size()) return false;
    for (const ReceiptLine& l : b) {
        const auto it = std::find_if(a.begin(), a.end(), [&l](const ReceiptLine& x) { return sameFigures(x, l); });
        if (it == a.end()) return false;
        a.erase(it);
    }
    return true;
}
}  // namespace

Outcome<DeletedPayment> DeletePayment(sql::Database& basic, const QString& stamp, qint64 table,
                                      const std::optional<ShownPayment>& shown) {
    DeletedPayment done;
    sql::Transaction tr(basic);
    if (!tr.active()) return DbFailure::fromDatabase(basic);
    if (shown) {
        // Every part is read in this transaction, counted together as the list counts them: the
        // delete removes every part, the ones the list's kind filter left out too.
        const auto now = LoadReceipts(basic, {.fromStamp = stamp, .toStamp = stamp});
        if (!now) return now.failure();
        std::vector<ReceiptLine> stored;
        for (const ReceiptLine& l : *now)
            if (l.table == table) stored.push_back(l);
        std::vector<ReceiptLine> read = shown->lines;
        if (!read.empty() && read.front().unlisted)
            read.insert(read.end(), read.front().unlisted->begin(), read.front().unlisted->end());
        if (!sameLines(std::move(stored), read)) {
            done.changed = true;
            return done;
        }
    }
    const QString partsQ = QStringLiteral("SELECT Kum, DC FROM Deposit WHERE DealDate = ? AND TableNo = ? AND Gubun = 1");
    const auto cards = OpenSnapshot(basic, partsQ, {stamp, table});
    if (!cards) return cards.failure();
    const QString del = QStringLiteral("DELETE FROM Deposit WHERE DealDate = ? AND TableNo = ?");
    if (!basic.exec(del, {stamp, table})) return DbFailure::fromDatabase(basic, del);
    done.parts = basic.changes();
    for (const auto& r : cards->rows()) {
        // The card total holds the card row's amounts as whole numbers, rounded as the payment
        // rounded them when it wrote both (19,519.5 / 500.5 became 19,520 / 500); one card total
        // per payment. Two card payments of one stamp are told apart by those amounts.
        const QString byValue = QStringLiteral(
            "DELETE FROM CardTotal WHERE rowid = (SELECT rowid FROM CardTotal WHERE DealDate = ? AND TradeKum = ?"
            " AND VatKum = ? LIMIT 1)");
        const CardTotalAmounts total = CardTotalOf(sql::toCurrency(r[0]), sql::toCurrency(r[1]));
        if (!basic.exec(byValue, {stamp, static_cast<qlonglong>(total.net), static_cast<qlonglong>(total.fee)}))
            return DbFailure::fromDatabase(basic, byValue);
        int removed = basic.changes();
        if (removed == 0) {
            // A card total written with other rounding (older rows): the stamp alone names it when
            // no other card payment shares the stamp.
            const auto others = basic.scalar(QStringLiteral("SELECT COUNT(*) FROM Deposit WHERE DealDate = ? AND Gubun = 1"), {stamp});
            const auto totals = basic.scalar(QStringLiteral("SELECT COUNT(*) FROM CardTotal WHERE DealDate = ?"), {stamp});
            if (!others || !totals) return DbFailure::fromDatabase(basic);
            if (others->toInt() == 0 && totals->toInt() == 1) {
                const QString byStamp = QStringLiteral("DELETE FROM CardTotal WHERE DealDate = ?");
                if (!basic.exec(byStamp, {stamp})) return DbFailure::fromDatabase(basic, byStamp);
                removed = basic.changes();
            }
        }
        if (removed == 0) ++done.missingCards;
        done.cards += removed;
    }
    if (!tr.commit()) return DbFailure::fromDatabase(basic);
    return done;
}

namespace {

struct ProductTable {
    std::vector<SalesProduct> items;
    std::unordered_map<QString, int> byCode;
};

Outcome<ProductTable> readProducts(sql::Database& basic) {
    const QString q = QStringLiteral("SELECT Code, PName, PNorm, SalePrice FROM Product");
    const auto rs = OpenSnapshot(basic, q);
    if (!rs) return rs.failure();
    ProductTable t;
    t.items.reserve(rs->rows().size());
    for (const auto& r : rs->rows()) {
        SalesProduct p;
        p.code = sql::toText(r[0]);
        p.pname = sql::toText(r[1]);
        p.pnorm = sql::toText(r[2]);
        p.name = p.pnorm.isEmpty() ? p.pname : p.pname + QLatin1Char('(') + p.pnorm + QLatin1Char(')');
        p.price = sql::toCurrency(r[3]);
        t.byCode.emplace(p.code, int(t.items.size()));
        t.items.push_back(std::move(p));
    }
    return t;
}

// Product order as the query ordered it: name, then norm, text without regard to letter case; a
// product no longer registered (no name) first.
int compareProducts(const ProductTable& t, int a, int b) {
    if (a == b) return 0;
    if (a < 0 || b < 0) return a < 0 ? -1 : 1;
    const SalesProduct& x = t.items[size_t(a)];
    const SalesProduct& y = t.items[size_t(b)];
    if (int c = x.pname.compare(y.pname, Qt::CaseInsensitive)) return c;
    return x.pnorm.compare(y.pnorm, Qt::CaseInsensitive);
}

}  // namespace

VoidOutcome StreamSales(sql::Database& basic, const SalesFilter& f,
                        const std::function<bool(const std::vector<SalesLine>&, const std::vector<SalesProduct>&)>& chunk,
                        size_t chunkSize) {
    const auto products = readProducts(basic);
    if (!products) return products.failure();
    const ProductTable& pt = *products;

    QString q = QStringLiteral("SELECT DealDate, TableNo, PCode, Quant FROM SaleView WHERE DealDate BETWEEN ?1 AND ?2");
    sql::Params p{f.fromStamp, f.toStamp};
    if (f.kind >= 0) {
        q += QStringLiteral(" AND Gubun = ?%1").arg(p.size() + 1);
        p.push_back(f.kind);
    }
    if (!f.productCode.isEmpty()) {
        q += QStringLiteral(" AND PCode = ?%1").arg(p.size() + 1);
        p.push_back(f.productCode);
    }
    q += QStringLiteral(" ORDER BY DealDate");
    sql::Statement st(basic, q);
    if (!st.prepared() || !st.bindAll(p)) return DbFailure::fromDatabase(basic, q);

    // Lines of one stamp ordered by the remaining keys.
    const KeyOrder& order = f.order;
    auto less = [&](const SalesLine& a, const SalesLine& b) {
        if (int c = KeyCompare(order, a, b, [&pt](const SalesLine& x, const SalesLine& y) {
                return compareProducts(pt, x.product, y.product);
            }))
            return c < 0;
        return a.code < b.code;
    };
    const bool dateFirst = order.keys[0] == ListKey::Date;

    std::vector<SalesLine> pending, out;
    std::vector<SalesLine> all;  // another order than date first: everything, then sorted
    bool stopped = false;
    auto deliver = [&](std::vector<SalesLine>& lines) {
        for (SalesLine& l : lines) {
            out.push_back(std::move(l));
            if (out.size() >= chunkSize) {
                if (!chunk(out, pt.items)) stopped = true;
                out.clear();
                if (stopped) return;
            }
        }
    };
    // The rows of one stamp, summed per table and product.
    auto flushStamp = [&] {
        if (pending.empty()) return;
        std::sort(pending.begin(), pending.end(), [](const SalesLine& a, const SalesLine& b) {
            return a.table != b.table ? a.table < b.table : a.code < b.code;
        });
        std::vector<SalesLine> grouped;
        for (SalesLine& l : pending) {
            if (!grouped.empty() && grouped.back().table == l.table && grouped.back().code == l.code)
                grouped.back().quantity += l.quantity;
            else
                grouped.push_back(std::move(l));
        }
        pending.clear();
        if (dateFirst) {
            std::sort(grouped.begin(), grouped.end(), less);
            deliver(grouped);
        } else {
            for (SalesLine& l : grouped) all.push_back(std::move(l));
        }
    };
    QString stamp;
    int rc;
    while (!stopped && (rc = st.step()) == SQLITE_ROW) {
        const QString s = sql::toText(st.value(0));
        if (s != stamp) {
            flushStamp();
            stamp = s;
        }
        SalesLine l;
        l.stamp = stamp;  // shared by the lines of one stamp
        l.table = sql::toInt64(st.value(1));
        l.code = sql::toText(st.value(2));
        const auto it = pt.byCode.find(l.code);
        l.product = it == pt.byCode.end() ? -1 : it->second;
        if (l.product >= 0) l.code = pt.items[size_t(l.product)].code;
        l.quantity = sql::toDouble(st.value(3));
        pending.push_back(std::move(l));
    }
    if (stopped) return {};
    if (rc != SQLITE_DONE) return DbFailure::fromDatabase(basic, q);
    flushStamp();
    if (!dateFirst) {
        std::stable_sort(all.begin(), all.end(), less);
        deliver(all);
    }
    if (!stopped && !out.empty()) chunk(out, pt.items);
    return {};
}

Outcome<DeletedSale> DeleteSaleLine(sql::Database& basic, const QString& stamp, qint64 table, const QString& code,
                                    int kind, const std::optional<ShownQuantity>& shown) {
    DeletedSale done;
    sql::Transaction tr(basic);
    if (!tr.active()) return DbFailure::fromDatabase(basic);
    QString where = QStringLiteral(" WHERE DealDate = ?1 AND TableNo = ?2 AND PCode = ?3");
    sql::Params p{stamp, table, code};
    if (kind >= 0) {
        where += QStringLiteral(" AND Gubun = ?4");
        p.push_back(kind);
    }
    const QString sumQ = QStringLiteral("SELECT TOTAL(Quant) AS Quantity, COUNT(*) AS Lines FROM SaleView") + where;
    const auto sum = OpenSnapshot(basic, sumQ, p);
    if (!sum) return sum.failure();
    done.quantity = sql::toDouble(sum->field(QStringLiteral("Quantity")));
    if (shown) {
        // The list summed the rows in another order and shows the sum at its places: compared so.
        const RoundTo places{std::clamp(shown->places, 0, 4), Rounding::HalfAwayFromZero};
        auto atPlaces = [&places](Decimal4 q) { return Currency::fromRaw(q.raw()).rounded(places); };
        const std::optional<Decimal4> stored = Decimal4::fromDouble(done.quantity);
        if (sql::toInt64(sum->field(QStringLiteral("Lines"))) == 0 || !stored ||
            atPlaces(*stored) != atPlaces(shown->quantity)) {
            done = DeletedSale{};
            done.changed = true;
            return done;
        }
    }
    const QString del = QStringLiteral("DELETE FROM SaleView") + where;
    if (!basic.exec(del, p)) return DbFailure::fromDatabase(basic, del);
    done.rows = basic.changes();
    // The stock rule counts the sales history: a deleted sale goes back into stock. A product
    // deleted since has no stock to give back to.
    if (done.quantity != 0) {
        const std::optional<Decimal4> sold = products::StockFigure(done.quantity);
        const products::DoneResult moved =
            sold ? UpdateProductQnt(basic, code, *sold)
                 : products::DoneResult(products::Refused{products::Refusal::BadFigure, code});
        if (moved.failed()) return StockMoveFailure(moved);
        if (moved.refused() && moved.refusal().reason == products::Refusal::BadFigure)
            return DbFailure::procedureError(SQLITE_RANGE, QStringLiteral("재고가 변경되지 않았습니다."), QString());
    }
    if (!tr.commit()) return DbFailure::fromDatabase(basic);
    return done;
}

}  // namespace pel::statements
