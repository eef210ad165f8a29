#include "purchase/PurchaseBook.h"

#include <cmath>
#include <cstdio>

#include "common/TextHelpers.h"
#include "platform/TextPool.h"
#include "products/ProductStock.h"
#include "products/ProductsDb.h"

namespace pel::purchase {

namespace {
constexpr Decimal4 kOne = Decimal4::fromRaw(10000);  // the quantity a chosen product comes with
const QString kAddError = QStringLiteral("자료를 저장하는 중 오류가 발생했습니다.");
const QString kEditError = QStringLiteral("자료를 수정하는 중 오류가 발생했습니다.");
const QString kDeleteError = QStringLiteral("자료를 삭제하는 중 오류가 발생했습니다.");

const QString kSelectLines = QStringLiteral(
    "SELECT Buy.CODE, Buy.BuyDate, Buy.TCode, Trader.C_Name, Buy.PCode, Product.PName, Product.PNorm,"
    " Buy.Quantity, Buy.Price, Buy.DC, Buy.Total, Buy.Bigo"
    " FROM (Buy LEFT JOIN Trader ON Buy.TCode = Trader.CODE) LEFT JOIN Product ON Buy.PCode = Product.Code");
enum Col { cCode, cDate, cTCode, cTName, cPCode, cPName, cNorm, cQty, cPrice, cDC, cTotal, cBigo };

// Whether a figure of the line read past what Currency holds, as the range's end: the line is
// then kept as stored (asStored).
bool pastRange(const PurchaseLine& l) {
    return !CurrencyTotal(l.price).value() || !CurrencyTotal(l.dc).value() || !CurrencyTotal(l.total).value();
}

PurchaseLine lineOf(const std::vector<QVariant>& r) {
    PurchaseLine l;
    l.code = static_cast<int>(sql::toInt64(r[cCode]));
    l.buyDate = sql::toText(r[cDate]);
    l.tcode = sql::toText(r[cTCode]);
    l.supplierName = sql::toText(r[cTName]);
    l.pcode = sql::toText(r[cPCode]);
    l.productName = sql::toText(r[cPName]);
    l.norm = sql::toText(r[cNorm]);
    l.quantity = sql::toDouble(r[cQty]);
    l.price = PriceOf(r[cPrice]);
    l.dc = sql::toCurrency(r[cDC]);
    l.total = sql::toCurrency(r[cTotal]);
    l.memo = sql::toText(r[cBigo]);
    if (pastRange(l)) l.asStored = std::array{sql::toFigure(r[cPrice]), sql::toFigure(r[cDC]), sql::toFigure(r[cTotal])};
    return l;
}

// The line of code inside the caller's transaction; no value when there is none.
Outcome<std::optional<PurchaseLine>> readLine(sql::Database& db, int code, const QString& firstLine) {
    sql::Snapshot rs;
    if (!rs.load(db, kSelectLines + QStringLiteral(" WHERE Buy.CODE = ?"), {code})) return errorBoxFailure(db, firstLine);
    if (rs.RecordCount() == 0) return std::optional<PurchaseLine>();
    return std::optional<PurchaseLine>(lineOf(rs.row(0)));
}

bool numericCodeAboveZero(const QString& code) {
    bool ok = false;
    const double v = code.toDouble(&ok);
    return ok && v > 0;
}

// Whether the stored line still is the one shown: every field the book reads from Buy (the names
// and size are the supplier's and the product's, not the line's).
bool standsAsShown(const PurchaseLine& stored, const PurchaseLine& shown) {
    return stored.code == shown.code && stored.buyDate == shown.buyDate && stored.tcode == shown.tcode &&
           stored.pcode == shown.pcode && stored.quantity == shown.quantity && stored.price == shown.price &&
           stored.dc == shown.dc && stored.total == shown.total && stored.memo == shown.memo;
}

// A move that did not happen, as the line's result.
Result<PurchaseLine> notDone(const DoneResult& r) {
    return r.refused() ? Result<PurchaseLine>(r.refusal()) : Result<PurchaseLine>(r.failure());
}
}  // namespace

std::optional<Currency> LineTotal(double quantity, Currency price, Currency dc) {
    if (!products::isStockFigure(quantity)) return std::nullopt;
    const std::optional<Decimal4> q = Decimal4::fromDouble(quantity);
    if (!q) return std::nullopt;
    const std::optional<Currency> total = price.times(*q, {0, Rounding::HalfAwayFromZero}, dc);
    if (!total || std::abs(total->wholeUnits()) > static_cast<int64_t>(products::kMaxStockFigure)) return std::nullopt;
    return total;
}

Currency PriceOf(const QVariant& v) {
    // Only a REAL needs the care below; an empty or whole price reads as any money column does.
    if (v.isNull() || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) return sql::toCurrency(v);
    return PriceOfReal(sql::toDouble(v));
}

Currency PriceOfReal(double stored) {
    // Below 10^11 the double times 10^4 lands within a quarter of the exact ten-thousandths;
    // above, the written decimal is the double's 15 significant digits.
    if (!(std::fabs(stored) >= 1e11)) return Currency::fromDouble(stored);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", stored);
    const std::optional<Currency> c = ParseMoney(QString::fromLatin1(buf));
    return c ? *c : Currency::fromDouble(stored);
}

Outcome<PurchaseLines> LoadPurchases(sql::Database& db, const QString& from, const QString& to,
                                     const QString& supplierCode) {
    QString q = kSelectLines + QStringLiteral(" WHERE Buy.BuyDate BETWEEN ? AND ?");
    sql::Params params{from, to};
    if (!supplierCode.isEmpty()) {
        q += QStringLiteral(" AND Buy.TCode = ?");
        params.push_back(supplierCode);
    }
    q += QStringLiteral(" ORDER BY Buy.BuyDate, Buy.CODE");
    // Stepped straight into the lines: a year holds some 10^4 of them. Dates, codes and names
    // repeat from line to line, so each distinct text is made once and shared.
    sql::Statement st(db, q);
    if (!st.prepared() || !st.bindAll(params)) return DbFailure::fromDatabase(db, q);
    PurchaseLines out;
    TextPool texts(4096);
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) {
        PurchaseLine& l = out.emplace_back();
        l.code = static_cast<int>(sql::toInt64(st.value(cCode)));
        l.buyDate = texts.text(st.textBytes(cDate));
        l.tcode = texts.text(st.textBytes(cTCode));
        l.supplierName = texts.text(st.textBytes(cTName));
        l.pcode = texts.text(st.textBytes(cPCode));
        l.productName = texts.text(st.textBytes(cPName));
        l.norm = texts.text(st.textBytes(cNorm));
        l.quantity = sql::toDouble(st.value(cQty));
        l.price = PriceOf(st.value(cPrice));
        l.dc = sql::toCurrency(st.value(cDC));
        l.total = sql::toCurrency(st.value(cTotal));
        l.memo = texts.text(st.textBytes(cBigo));
        // A figure past what Currency holds reads as the range's end: the book shows it as stored.
        if (pastRange(l))
            l.asStored = std::array{st.figure(cPrice), st.figure(cDC), st.figure(cTotal)};
    }
    if (rc != SQLITE_DONE) return DbFailure::fromDatabase(db, q);
    return out;
}

bool PastRange(const PurchaseLines& lines) {
    for (const PurchaseLine& l : lines)
        if (l.asStored) return true;
    return pel::PastRange(lines, &PurchaseLine::price, &PurchaseLine::dc, &PurchaseLine::total);
}

Result<PurchaseLine> AddPurchase(sql::Database& db, const QString& date, const Picked& supplier,
                                 const Picked& product) {
    const QString& tcode = supplier.code;
    const QString& pcode = product.code;
    if (tcode.isEmpty()) return Refused{Refusal::NoSupplierCode};
    if (pcode.isEmpty()) return Refused{Refusal::NoProductCode};
    sql::Transaction tr(db);
    if (!tr.active()) return errorBoxFailure(db, kAddError);
    // Before anything moves: the supplier and the product are still the ones the book showed.
    if (auto r = CheckPickedSupplier(db, supplier, kAddError); !r) return notDone(r);
    if (auto r = CheckPickedProduct(db, product, kAddError); !r) return notDone(r);

    const std::optional<QVariant> top = db.scalar(QStringLiteral("SELECT ifnull(MAX(CODE), 0) + 1 FROM Buy"));
    if (!top) return errorBoxFailure(db, kAddError);
    const int key = static_cast<int>(sql::toInt64(*top));
    if (key < 1) return Refused{Refusal::NoPurchaseCode};

    const auto facts = ReadProductFacts(db, pcode);
    if (!facts) return errorBoxFailure(db, kAddError);
    if (!*facts) return Refused{Refusal::ProductGone, pcode};
    const Currency price = (*facts)->buyPrice;
    const std::optional<Currency> total = LineTotal(1, price, Currency());
    if (!total) return Refused{Refusal::NotANumber, QStringLiteral("단가")};

    // A chosen product comes with quantity 1 and its purchase price.
    if (auto r = MoveStock(db, pcode, kOne); !r) return notDone(r);
    // Run even for a zero amount: it is also the check that the supplier exists.
    if (auto r = MovePayable(db, tcode, *total); !r) return notDone(r);
    // A plain INSERT: a key another station took meanwhile is refused, never overwritten.
    if (!db.exec(QStringLiteral("INSERT INTO Buy (CODE, BuyDate, TCode, PCode, Quantity, Price, DC, Total, Bigo)"
                                " VALUES (?, ?, ?, ?, 1, ?, 0, ?, '')"),
                 {key, date, tcode, pcode, QVariant::fromValue(price), QVariant::fromValue(*total)})) {
        if (db.lastError().extended == SQLITE_CONSTRAINT_PRIMARYKEY) return Refused{Refusal::KeyTaken};
        return errorBoxFailure(db, kAddError);
    }
    const auto line = readLine(db, key, kAddError);
    if (!line) return line.failure();
    if (!line->has_value()) return Refused{Refusal::PurchaseGone, QString::number(key)};
    if (!tr.commit()) return errorBoxFailure(db, kAddError);
    return **line;
}

namespace {
// Moves a product's stock by a line's stored quantity (sign +1 or -1); a stored figure beyond what
// stock holds is refused as the move itself would refuse it.
DoneResult moveStored(sql::Database& db, const QString& pcode, double stored, int sign) {
    const std::optional<Decimal4> q = products::StockFigure(stored);
    if (!q) return Refused{Refusal::BadFigure, pcode};
    return MoveStock(db, pcode, sign < 0 ? Decimal4() - *q : *q);
}

// The field an edit changes, and its new value in the member that field uses.
enum class PurchaseField { BuyDate, TCode, PCode, Quantity, Price, DC, Bigo };
struct LineEdit {
    PurchaseField field;
    QString text{};  // date, memo
    Picked picked{};  // supplier, product
    Decimal4 quantity{};
    Currency money{};  // price, discount
};

// Writes one field of line code with its moves, in one transaction; refused before it starts with
// the key's refusal or else the value's own (before).
Result<PurchaseLine> editLine(sql::Database& db, int code, const LineEdit& e, const ShownLine& shown,
                              std::optional<Refused> before = {}) {
    if (code <= 0) return Refused{Refusal::NoPurchaseCode};
    if (before) return *before;
    const PurchaseField field = e.field;
    const QString& text = e.text;
    sql::Transaction tr(db);
    if (!tr.active()) return errorBoxFailure(db, kEditError);
    const auto stored = readLine(db, code, kEditError);
    if (!stored) return stored.failure();
    if (!stored->has_value()) return Refused{Refusal::PurchaseGone, QString::number(code)};
    if (shown && !standsAsShown(**stored, *shown)) return Refused{Refusal::RowChanged, QString::number(code)};
    // Another program's figure past the money range: the line is no edit's to write back, its
    // amount no payable move's to reckon with.
    if ((*stored)->asStored) return Refused{Refusal::StoredPastRange, QString::number(code)};
    const PurchaseLine old = **stored;
    PurchaseLine now = old;
    // A supplier or product picked for the line is still the one the book showed, before anything moves.
    if (field == PurchaseField::TCode)
        if (auto r = CheckPickedSupplier(db, e.picked, kEditError); !r) return notDone(r);
    if (field == PurchaseField::PCode)
        if (auto r = CheckPickedProduct(db, e.picked, kEditError); !r) return notDone(r);

    bool amountFollows = false;
    switch (field) {
    case PurchaseField::BuyDate: now.buyDate = text; break;
    case PurchaseField::Bigo: now.memo = text; break;
    case PurchaseField::TCode:
        now.tcode = e.picked.code;
        if (old.total != Currency()) {
            if (!old.tcode.isEmpty())
                if (auto r = MovePayable(db, old.tcode, Currency(), old.total); !r) return notDone(r);
            if (auto r = MovePayable(db, now.tcode, old.total); !r) return notDone(r);
        }
        break;
    case PurchaseField::PCode: {
        now.pcode = e.picked.code;
        if (old.quantity != 0) {
            if (numericCodeAboveZero(old.pcode))
                if (auto r = moveStored(db, old.pcode, old.quantity, -1); !r) return notDone(r);
            if (!now.pcode.isEmpty())
                if (auto r = moveStored(db, now.pcode, old.quantity, 1); !r) return notDone(r);
        }
        // A product chosen anew comes with quantity 1 when the line had none, and its purchase price.
        if (now.quantity == 0) {
            now.quantity = 1;
            if (auto r = MoveStock(db, now.pcode, kOne); !r) return notDone(r);
        }
        const auto product = ReadProductFacts(db, now.pcode);
        if (!product) return errorBoxFailure(db, kEditError);
        now.price = *product ? (*product)->buyPrice : Currency();
        amountFollows = true;
        break;
    }
    case PurchaseField::Quantity: {
        now.quantity = e.quantity.toDouble();  // the column is REAL; read back it is the same four decimals
        if (!now.pcode.isEmpty()) {
            const std::optional<Decimal4> change = products::StockChange(old.quantity, now.quantity);
            if (!change) return Refused{Refusal::BadFigure, now.pcode};
            if (*change != Decimal4())
                if (auto r = MoveStock(db, now.pcode, *change); !r) return notDone(r);
        }
        amountFollows = true;
        break;
    }
    case PurchaseField::Price:
        now.price = e.money;
        amountFollows = true;
        break;
    case PurchaseField::DC:
        // The column keeps a figure with a fraction as a double: one it would give back as another
        // figure is refused with the range, as a payment's discount is.
        if (!e.money.storable()) return Refused{Refusal::PayableOutOfRange, old.tcode};
        now.dc = e.money;
        amountFollows = true;
        break;
    }
    if (amountFollows) {
        const std::optional<Currency> total = LineTotal(now.quantity, now.price, now.dc);
        if (!total) return Refused{Refusal::NotANumber, QStringLiteral("매입금액")};
        now.total = *total;
        if (now.total != old.total)
            if (auto r = MovePayable(db, now.tcode, now.total, old.total); !r) return notDone(r);
    }

    // Only the columns that change are written: each of date, supplier and product carries an index,
    // and the last two a reference check, which an unchanged value would still pay for.
    QString set;
    sql::Params params;
    auto put = [&](bool changed, const char* column, const QVariant& value) {
        if (!changed) return;
        set += (set.isEmpty() ? QString() : QStringLiteral(", ")) + QLatin1String(column) + QStringLiteral(" = ?");
        params.push_back(value);
    };
    put(now.buyDate != old.buyDate, "BuyDate", now.buyDate);
    put(now.tcode != old.tcode, "TCode", now.tcode);
    put(now.pcode != old.pcode, "PCode", now.pcode);
    put(now.quantity != old.quantity, "Quantity", now.quantity);
    put(now.price != old.price, "Price", QVariant::fromValue(now.price));
    put(now.dc != old.dc, "DC", QVariant::fromValue(now.dc));
    put(amountFollows, "Total", QVariant::fromValue(now.total));
    put(now.memo != old.memo, "Bigo", now.memo);
    if (!set.isEmpty()) {
        params.push_back(code);
        if (!db.exec(QStringLiteral("UPDATE Buy SET ") + set + QStringLiteral(" WHERE CODE = ?"), params))
            return errorBoxFailure(db, kEditError);
    }
    // The names and size follow a new supplier or product; otherwise the line is what was written.
    if (now.tcode != old.tcode || now.pcode != old.pcode) {
        const auto written = readLine(db, code, kEditError);
        if (!written) return written.failure();
        if (!written->has_value()) return Refused{Refusal::PurchaseGone, QString::number(code)};
        now = **written;
    }
    if (!tr.commit()) return errorBoxFailure(db, kEditError);
    return now;
}

}  // namespace

Result<PurchaseLine> SetPurchaseDate(sql::Database& db, int code, const QDate& date, const ShownLine& shown) {
    // An invalid date is written as "", which the table refuses.
    return editLine(db, code, {.field = PurchaseField::BuyDate, .text = date.toString(QStringLiteral("yyyy-MM-dd"))},
                    shown);
}

Result<PurchaseLine> SetPurchaseSupplier(sql::Database& db, int code, const Picked& supplier, const ShownLine& shown) {
    return editLine(db, code, {.field = PurchaseField::TCode, .picked = supplier}, shown);
}

Result<PurchaseLine> SetPurchaseProduct(sql::Database& db, int code, const Picked& product, const ShownLine& shown) {
    return editLine(db, code, {.field = PurchaseField::PCode, .picked = product}, shown);
}

Result<PurchaseLine> SetPurchaseQuantity(sql::Database& db, int code, Decimal4 quantity, const ShownLine& shown) {
    std::optional<Refused> bad;
    if (!products::isStockFigure(quantity)) bad = Refused{Refusal::NotANumber, QStringLiteral("수량")};
    return editLine(db, code, {.field = PurchaseField::Quantity, .quantity = quantity}, shown, bad);
}

Result<PurchaseLine> SetPurchaseAmount(sql::Database& db, int code, PurchaseAmount field, Currency value,
                                       const ShownLine& shown) {
    const bool price = field == PurchaseAmount::Price;
    std::optional<Refused> bad;
    if (price && PriceOfReal(value.toDouble()) != value) bad = Refused{Refusal::NotANumber, QStringLiteral("단가")};
    return editLine(db, code, {.field = price ? PurchaseField::Price : PurchaseField::DC, .money = value}, shown, bad);
}

Result<PurchaseLine> SetPurchaseMemo(sql::Database& db, int code, const QString& memo, const ShownLine& shown) {
    return editLine(db, code, {.field = PurchaseField::Bigo, .text = memo}, shown);
}

DoneResult DeletePurchase(sql::Database& db, int code, const ShownLine& shown) {
    if (code <= 0) return Refused{Refusal::NoPurchaseCode};
    sql::Transaction tr(db);
    if (!tr.active()) return errorBoxFailure(db, kDeleteError);
    const auto stored = readLine(db, code, kDeleteError);
    if (!stored) return stored.failure();
    if (!stored->has_value()) return Refused{Refusal::PurchaseGone, QString::number(code)};
    if (shown && !standsAsShown(**stored, *shown)) return Refused{Refusal::RowChanged, QString::number(code)};
    // Its amount past the money range would take the range's end off the payable.
    if ((*stored)->asStored) return Refused{Refusal::StoredPastRange, QString::number(code)};
    const PurchaseLine& old = **stored;
    if (old.total != Currency())
        if (auto r = MovePayable(db, old.tcode, Currency(), old.total); !r) return r;
    if (old.quantity != 0 && numericCodeAboveZero(old.pcode))
        if (auto r = moveStored(db, old.pcode, old.quantity, -1); !r) return r;
    if (!db.exec(QStringLiteral("DELETE FROM Buy WHERE CODE = ?"), {code})) return errorBoxFailure(db, kDeleteError);
    if (!tr.commit()) return errorBoxFailure(db, kDeleteError);
    return Done{};
}

VoidOutcome RepairPurchaseTotal(sql::Database& db, int code, Currency total) {
    const QString q = QStringLiteral("UPDATE Buy SET Total = ? WHERE CODE = ?");
    if (!db.exec(q, {QVariant::fromValue(total), code})) return DbFailure::fromDatabase(db, q);
    return {};
}

}  // namespace pel::purchase
