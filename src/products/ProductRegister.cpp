/*
 * Reads and writes the product register: products, their classes and barcodes, plus the helpers
 * the register screen uses to parse its boxes. Each write runs in a transaction and first reads
 * again what the screen showed (the chosen class, the loaded product, the listed class and its
 * products); when that no longer stands, the write is refused and nothing is changed. New codes
 * come from NextUnusedCode over code spaces that list every table still holding a code. Refusals,
 * read failures and write failures go back as Result values once the transaction guard has ended,
 * so they can be handed to ShowResult.
 */
#include "products/ProductRegister.h"

#include <algorithm>
#include <cmath>

#include "common/TextHelpers.h"
#include "db/CodeNumbering.h"
#include "products/ProductStock.h"

namespace pel::products {

namespace {

// Product codes are referred to by the barcodes, the open order lines, the sales history, the
// purchase lines and the stock corrections; class codes by the products. A code any of them still
// holds is never given again.
const CodeSpace& productCodes() {
    // The product code column, followed by every column that refers to a product code;
    // NextUnusedCode skips any code found in any of them.
    static const CodeSpace s{{QStringLiteral("Product"), QStringLiteral("Code")},
                             {{QStringLiteral("BarCode"), QStringLiteral("PCode")},
                              {QStringLiteral("Sale"), QStringLiteral("PCode")},
                              {QStringLiteral("SaleView"), QStringLiteral("PCode")},
                              {QStringLiteral("Buy"), QStringLiteral("PCode")},
                              {QStringLiteral("EditStock"), QStringLiteral("PCODE")}},
                             6};
    return s;
}
const CodeSpace& classCodes() {
    // Class codes live in PClass.Code and are referred to only by Product.ClassCode.
    static const CodeSpace s{{QStringLiteral("PClass"), QStringLiteral("Code")},
                             {{QStringLiteral("Product"), QStringLiteral("ClassCode")}},
                             5};
    return s;
}

// The failure of a product or class write: a refused column is told by its field's name, anything
// else as the engine reported it.
template <class T>
Result<T> writeRefusal(const sql::Database& db, const QString& table) {
    // When fieldRefusal can name the refused column, that refusal goes back; otherwise the
    // engine's failure is returned as it stands.
    if (std::optional<Refused> r = fieldRefusal(db, table)) return *r;
    return writeFailure(db);
}

// The products (of one code, or of one class) with what still refers to them; deleting one that
// open order lines or purchase lines refer to would lose what those lines mean.
enum HolderCol { hName, hOpenLines, hPurchases, hCode };
// %1 is the filter on p, bound to one key: one code for a product delete, one class code for a
// class delete. Both flags are EXISTS tests, read as booleans.
const QString kHolders = QStringLiteral(
    "SELECT p.PName, EXISTS(SELECT 1 FROM Sale s WHERE s.PCode = p.Code),"
    " EXISTS(SELECT 1 FROM Buy b WHERE b.PCode = p.Code), p.Code"
    " FROM Product p WHERE %1 ORDER BY p.Code");

Outcome<std::vector<Holder>> productsWithHolders(sql::Database& db, const QString& where, const QString& key) {
    // The where text goes into the query itself; only the key is bound.
    const Outcome<sql::Snapshot> rs = readRows(db, kHolders.arg(where), {key});
    if (!rs) return rs.failure();
    std::vector<Holder> out;
    for (const auto& r : rs->rows())
        out.push_back({sql::toText(r[hName]), sql::toBool(r[hOpenLines]), sql::toBool(r[hPurchases]), sql::toText(r[hCode])});
    return out;
}

// Keeps only products that open order lines or purchase lines still refer to; an empty result
// means nothing blocks the delete.
std::vector<Holder> heldOnly(const std::vector<Holder>& all) {
    std::vector<Holder> held;
    for (const Holder& h : all)
        if (h.openLines || h.purchases) held.push_back(h);
    return held;
}

// The opening and the fair stock must both be stock figures; the current stock is checked
// separately once it has been worked out.
bool figuresFit(const ProductFields& f) { return isStockFigure(f.baseStock) && isStockFigure(f.fairStock); }

// The stored name of the class; no value when no class has the code.
Outcome<std::optional<QString>> storedClassName(sql::Database& db, const QString& code) {
    enum Col { cName };
    const Outcome<sql::Snapshot> rs = readRows(db, QStringLiteral("SELECT ClassName FROM PClass WHERE Code = ?"), {code});
    if (!rs) return rs.failure();
    // No row means no class has the code, which callers tell apart from a failed read.
    if (rs->RecordCount() == 0) return std::optional<QString>();
    return std::optional<QString>(sql::toText(rs->row(0)[cName]));
}

// Gives pcode the barcode (replacing its own), inside the caller's transaction. Taken: another
// product holds it. ReadFailed and WriteFailed: the database refused; db's last error says why.
enum class BarcodeAssign { Assigned, Taken, ReadFailed, WriteFailed };
BarcodeAssign assignBarcode(sql::Database& db, const QString& barcode, const QString& pcode) {
    sql::Snapshot other;
    // The barcode is taken only when it belongs to another product; pcode's own barcode does not
    // count.
    if (!other.load(db, QStringLiteral("SELECT 1 FROM BarCode WHERE Code = ? AND PCode <> ? LIMIT 1"), {barcode, pcode}))
        return BarcodeAssign::ReadFailed;
    if (other.RecordCount() > 0) return BarcodeAssign::Taken;
    sql::Snapshot own;
    if (!own.load(db, QStringLiteral("SELECT 1 FROM BarCode WHERE PCode = ? LIMIT 1"), {pcode}))
        return BarcodeAssign::ReadFailed;
    // Updates pcode's barcode row when it has one, otherwise adds one, so each call leaves pcode
    // with the barcode given.
    const bool written =
        own.RecordCount() > 0
            ? db.exec(QStringLiteral("UPDATE BarCode SET Code = ? WHERE PCode = ?"), {barcode, pcode})
            : db.exec(QStringLiteral("INSERT INTO BarCode (Code, PCode) VALUES (?, ?)"), {barcode, pcode});
    return written ? BarcodeAssign::Assigned : BarcodeAssign::WriteFailed;
}

}  // namespace

Outcome<QString> NextProductCode(sql::Database& db) { return NextUnusedCode(db, productCodes()); }
Outcome<QString> NextClassCode(sql::Database& db) { return NextUnusedCode(db, classCodes()); }

// Reads a leading number as typed: spaces and tabs are skipped, then an optional sign, ASCII
// digits and at most one dot; anything else ends it. "  -12.5kg" gives -12.5, "1.2.3" gives 1.2,
// and "abc" or a lone "." gives 0.
double LeadingNumber(const QString& text) {
    int i = 0;
    const int n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
    QString num;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) num += text[i++];
    bool dot = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        // The check below 128 keeps out digits of other scripts, which isDigit would accept.
        if (c.isDigit() && c.unicode() < 128)
            num += c;
        else if (c == QLatin1Char('.') && !dot) {
            dot = true;
            num += c;
        } else
            break;
    }
    bool ok = false;
    const double v = num.toDouble(&ok);
    return ok ? v : 0.0;
}

// A box that does not parse as a quantity counts as zero.
double BoxNumber(const QString& text) { return ParseQuantity(text).value_or(Decimal4()).toDouble(); }

// A box that does not parse as money counts as zero.
Currency BoxMoney(const QString& text) { return ParseMoney(text).value_or(Currency()); }

// Keeps only the digits 0 to 9: "12-34 5" gives "12345", and text without digits gives an empty
// barcode.
QString BarcodeDigits(const QString& text) {
    QString out;
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) out += c;
    return out;
}

// 0 and 1 are the only tax types with a word; any other value gives an empty text.
QString TaxTypeWord(int b) {
    if (b == 0) return QStringLiteral("면세");
    if (b == 1) return QStringLiteral("과세");
    return {};
}

// Only text starting with '1' counts as taxed; everything else, empty text included, counts as
// tax-free.
int TaxBoxValue(const QString& text) { return text.startsWith(QLatin1Char('1')) ? 1 : 0; }

// The class's products in their stored sort order, and by name and then size within one order.
Outcome<std::vector<ProductRow>> LoadProductRows(sql::Database& db, const QString& classCode) {
    enum Col { cName, cNorm, cBuy, cSale, cFair, cBase, cCode, cNow, cBigo, cTax, cPieces, cClass };
    const QString q = QStringLiteral(
        "SELECT PName, PNorm, BuyPrice, SalePrice, FairStock, BaseStock, Code, NowStock, Bigo, PTax, PPices, ClassCode"
        " FROM Product WHERE ClassCode = ? ORDER BY SortOrd, PName, PNorm");
    const Outcome<sql::Snapshot> rs = readRows(db, q, {classCode});
    if (!rs) return rs.failure();
    std::vector<ProductRow> rows;
    // Space is reserved for every row read up front.
    rows.reserve(rs->RecordCount());
    for (const auto& r : rs->rows()) {
        ProductRow p;
        p.name = sql::toText(r[cName]);
        p.norm = sql::toText(r[cNorm]);
        p.buyPrice = sql::toCurrency(r[cBuy]);
        p.salePrice = sql::toCurrency(r[cSale]);
        p.fairStock = sql::toDouble(r[cFair]);
        p.baseStock = sql::toDouble(r[cBase]);
        p.code = sql::toText(r[cCode]);
        p.nowStock = sql::toDouble(r[cNow]);
        p.bigo = sql::toText(r[cBigo]);
        p.tax = static_cast<int>(sql::toInt64(r[cTax]));
        p.pieces = static_cast<int>(sql::toInt64(r[cPieces]));
        p.classCode = sql::toText(r[cClass]);
        rows.push_back(std::move(p));
    }
    return rows;
}

Outcome<int> CountProducts(sql::Database& db) {
    const Outcome<sql::Snapshot> rs = readRows(db, QStringLiteral("SELECT count(*) FROM Product"));
    if (!rs) return rs.failure();
    // The first field of the only row holds the count.
    return static_cast<int>(sql::toInt64(rs->field(0)));
}

// Reads one product in full, with its first barcode; no value when no product has the code.
Outcome<std::optional<ProductRecord>> ReadProduct(sql::Database& db, const QString& code) {
    enum Col { cCode, cName, cNorm, cTax, cPieces, cBuy, cSale, cBase, cFair, cBigo, cUnit, cClass, cNow, cNon, cSort, cBarcode };
    const QString q = QStringLiteral(
        "SELECT Code, PName, PNorm, PTax, PPices, BuyPrice, SalePrice, BaseStock, FairStock, Bigo, Unit, ClassCode,"
        " NowStock, NonStock, SortOrd,"
        " (SELECT b.Code FROM BarCode b WHERE b.PCode = Product.Code ORDER BY b.rowid LIMIT 1)"
        " FROM Product WHERE Code = ?");
    const Outcome<sql::Snapshot> rs = readRows(db, q, {code});
    if (!rs) return rs.failure();
    if (rs->RecordCount() == 0) return std::optional<ProductRecord>();
    const auto& r = rs->row(0);
    ProductRecord p;
    p.code = sql::toText(r[cCode]);
    p.f.name = sql::toText(r[cName]);
    p.f.norm = sql::toText(r[cNorm]);
    p.f.tax = static_cast<int>(sql::toInt64(r[cTax]));
    p.f.pieces = static_cast<int>(sql::toInt64(r[cPieces]));
    p.f.buyPrice = sql::toCurrency(r[cBuy]);
    p.f.salePrice = sql::toCurrency(r[cSale]);
    p.f.baseStock = sql::toDouble(r[cBase]);
    p.f.fairStock = sql::toDouble(r[cFair]);
    p.f.bigo = sql::toText(r[cBigo]);
    p.f.unit = sql::toText(r[cUnit]);
    p.classCode = sql::toText(r[cClass]);
    p.nowStock = sql::toDouble(r[cNow]);
    // Whether the stored NonStock was null is kept, since toBool alone cannot tell null from
    // false.
    p.nonStockNull = r[cNon].isNull();
    p.f.nonStock = sql::toBool(r[cNon]);
    p.f.sortOrd = static_cast<long>(sql::toInt64(r[cSort]));
    p.barcode = sql::toText(r[cBarcode]);
    return std::optional<ProductRecord>(std::move(p));
}

// A non-stock product always starts with zero stock; any other starts with its opening stock.
double NewProductStock(const ProductFields& f) { return f.nonStock ? 0.0 : f.baseStock; }

// Every outcome below is given back after the transaction has ended (the guard rolls back on
// return): the screen's box must not hold the write lock that the other stations' sales wait for.
Result<QString> InsertProduct(sql::Database& db, const ProductFields& f, const Picked& listedClass,
                              const QString& barcode) {
    // Checked before the transaction, so a bad figure is refused without taking the write lock.
    if (!figuresFit(f)) return Refused{Refusal::BadFigure, f.name};
    sql::Transaction tr(db);
    if (!tr.active()) return writeFailure(db);
    // The class was chosen on the screen; another station may have deleted it since, or deleted it
    // and made another that took its code. A product stored under a missing class would be
    // invisible, and adopted by the next new class; one stored under another class would be listed
    // where nobody put it.
    {
        const Outcome<std::optional<QString>> name = storedClassName(db, listedClass.code);
        if (!name) return name.failure();
        if (!*name) return Refused{Refusal::ClassGone, listedClass.code};
        // The class must still have the name that was picked; a class that kept the code but
        // changed its name is told as changed.
        if (!listedClass.standsAs(**name)) return Refused{Refusal::Changed, listedClass.code};
    }
    // The screen checked the barcode when its box was left; another station may have taken it
    // since. Checked again under the write lock, so two products never share one barcode.
    if (!barcode.isEmpty()) {
        const Outcome<sql::Snapshot> taken =
            readRows(db, QStringLiteral("SELECT 1 FROM BarCode WHERE Code = ? LIMIT 1"), {barcode});
        if (!taken) return taken.failure();
        if (taken->RecordCount() > 0) return Refused{Refusal::BarcodeTaken, barcode};
    }
    // The code is chosen inside the transaction, so it is unused at the moment of the insert.
    const Outcome<QString> code = NextProductCode(db);
    if (!code) return code.failure();
    const bool ok = db.exec(
        QStringLiteral("INSERT INTO Product (Code, PName, PNorm, PTax, PPices, BuyPrice, SalePrice, BaseStock, FairStock,"
                       " Bigo, Unit, ClassCode, NowStock, NonStock, SortOrd) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
        {*code, f.name, f.norm, f.tax, f.pieces, QVariant::fromValue(f.buyPrice), QVariant::fromValue(f.salePrice),
         f.baseStock, f.fairStock, f.bigo, f.unit, listedClass.code, NewProductStock(f), f.nonStock,
         static_cast<qlonglong>(f.sortOrd)});
    if (!ok) {
        const sql::Error& e = db.lastError();
        // A primary key or unique violation on the insert is told as the code being taken; any
        // other failure goes through the field check.
        if (e.code == SQLITE_CONSTRAINT &&
            (e.extended == SQLITE_CONSTRAINT_PRIMARYKEY || e.extended == SQLITE_CONSTRAINT_UNIQUE))
            return Refused{Refusal::CodeTaken, *code};
        return writeRefusal<QString>(db, QStringLiteral("Product"));
    }
    // The barcode row is written only after its product, in the same transaction, so a failure
    // here leaves neither behind.
    if (!barcode.isEmpty() &&
        !db.exec(QStringLiteral("INSERT INTO BarCode (Code, PCode) VALUES (?, ?)"), {barcode, *code}))
        return writeRefusal<QString>(db, QStringLiteral("BarCode"));
    if (!tr.commit()) return writeFailure(db);
    return *code;
}

// Compares everything the screen shows and saves; the current stock and the sort order are left
// out, so stock moves and reorders by others do not count as changes.
bool StandsAsLoaded(const ProductRecord& now, const ProductRecord& loaded) {
    const ProductFields &a = now.f, &b = loaded.f;
    return now.code == loaded.code && now.classCode == loaded.classCode && a.name == b.name && a.norm == b.norm &&
           a.bigo == b.bigo && a.unit == b.unit && a.tax == b.tax && a.pieces == b.pieces && a.buyPrice == b.buyPrice &&
           a.salePrice == b.salePrice && a.baseStock == b.baseStock && a.fairStock == b.fairStock &&
           a.nonStock == b.nonStock && now.barcode == loaded.barcode;
}

Result<Modified> ModifyProduct(sql::Database& db, const ProductRecord& loaded, const ProductFields& f,
                               const QString& barcode) {
    const QString& code = loaded.code;
    // A product that was never loaded, or has no code, is told as gone.
    if (code.isEmpty()) return Refused{Refusal::ProductGone, code};
    if (!figuresFit(f)) return Refused{Refusal::BadFigure, f.name};
    sql::Transaction tr(db);
    if (!tr.active()) return writeFailure(db);
    const Outcome<std::optional<ProductRecord>> now = ReadProduct(db, code);
    if (!now) return now.failure();
    if (!now->has_value()) return Refused{Refusal::ProductGone, code};
    // Any change of a shown field since the load refuses the modify, so nobody else's edit is
    // overwritten.
    if (!StandsAsLoaded(**now, loaded)) return Refused{Refusal::Changed, code};
    if (!barcode.isEmpty()) {
        switch (assignBarcode(db, barcode, code)) {
        case BarcodeAssign::Assigned: break;
        case BarcodeAssign::Taken: return Refused{Refusal::BarcodeTaken, barcode};
        case BarcodeAssign::ReadFailed: return DbFailure::fromDatabase(db);
        case BarcodeAssign::WriteFailed: return writeRefusal<Modified>(db, QStringLiteral("BarCode"));
        }
    }

    // Starts from the stored record with the new fields; the stock is reset to zero, which is what
    // a non-stock product keeps.
    Modified out;
    out.stored = **now;
    out.stored.f = f;
    out.stored.nowStock = 0;
    out.stored.nonStockNull = false;
    if (!barcode.isEmpty()) out.stored.barcode = barcode;
    // Stock-managed after the change: the new stock carries over the moves since the opening stock
    // and adds the new opening stock.
    if (!f.nonStock) {
        enum Col { cNon, cBase, cNow };
        const QString q = QStringLiteral("SELECT NonStock, BaseStock, NowStock FROM Product WHERE Code = ?");
        const Outcome<sql::Snapshot> rs = readRows(db, q, {code});
        if (!rs) return rs.failure();
        if (rs->RecordCount() == 0) return Refused{Refusal::ProductGone, code};
        const auto& r = rs->row(0);
        // A null NonStock or BaseStock leaves the stock unknown, and the modify is refused.
        bool readable = !r[cNon].isNull() && !r[cBase].isNull();
        double& stock = out.stored.nowStock;
        if (readable && sql::toBool(r[cNon])) {
            // Becomes stock-managed: the stock its history gives, with the new opening stock.
            const Outcome<std::optional<double>> computed = GetCalcProductQnt(db, code);
            if (!computed) return computed.failure();
            readable = computed->has_value();
            // From non-stock to stock-managed: a calculated 40 with a stored opening of 10 and a
            // new opening of 15 gives 40 - 10 + 15 = 45.
            if (readable) stock = **computed - sql::toDouble(r[cBase]) + f.baseStock;
        } else if (readable) {
            readable = !r[cNow].isNull();
            // Already stock-managed: a current 30 with a stored opening of 10 and a new opening of
            // 15 gives 35.
            if (readable) stock = sql::toDouble(r[cNow]) - sql::toDouble(r[cBase]) + f.baseStock;
        }
        if (!readable) return Refused{Refusal::StockUnreadable, code};
        if (!isStockFigure(stock)) return Refused{Refusal::BadFigure, f.name};
    }

    // The order box as loaded is no new order: the order stored stays, whatever other products'
    // changes or another station made of it since.
    if (f.sortOrd != loaded.f.sortOrd) {
        // Opens a gap at the new position: with a new order of 3, products at 3, 4, … move to 4,
        // 5, … and this product takes 3. Orders of zero or below are never moved.
        if (!db.exec(QStringLiteral("UPDATE Product SET SortOrd = SortOrd + 1 WHERE SortOrd > 0 AND SortOrd >= ?"),
                     {static_cast<qlonglong>(f.sortOrd)}))
            return writeFailure(db);
        // Tells the caller that other products' orders have moved too.
        out.shifted = true;
    } else {
        // The order kept is the one stored now, not the one loaded.
        out.stored.f.sortOrd = (*now)->f.sortOrd;
    }

    const bool ok = db.exec(
        QStringLiteral("UPDATE Product SET PName = ?, PNorm = ?, PTax = ?, PPices = ?, BuyPrice = ?, SalePrice = ?,"
                       " BaseStock = ?, FairStock = ?, Bigo = ?, Unit = ?, NonStock = ?, NowStock = ?, SortOrd = ?"
                       " WHERE Code = ?"),
        {f.name, f.norm, f.tax, f.pieces, QVariant::fromValue(f.buyPrice), QVariant::fromValue(f.salePrice), f.baseStock,
         f.fairStock, f.bigo, f.unit, f.nonStock, out.stored.nowStock, static_cast<qlonglong>(out.stored.f.sortOrd), code});
    if (!ok) return writeRefusal<Modified>(db, QStringLiteral("Product"));
    // Exactly one row must be updated; none means the product vanished within the write.
    if (db.changes() != 1) return Refused{Refusal::ProductGone, code};
    if (!tr.commit()) return writeFailure(db);
    return out;
}

DoneResult DeleteProduct(sql::Database& db, const ProductRecord& loaded) {
    const QString& code = loaded.code;
    sql::Transaction tr(db);
    if (!tr.active()) return writeFailure(db);
    // One query gives both whether the product still exists and what refers to it.
    const Outcome<std::vector<Holder>> found = productsWithHolders(db, QStringLiteral("p.Code = ?"), code);
    if (!found) return found.failure();
    // Another station deleted it first: said so, so the screen reads its list again.
    if (found->empty()) return Refused{Refusal::ProductGone, code};
    const std::vector<Holder> held = heldOnly(*found);
    // The first holder's name is the subject and every holder goes along; a zero limit means no
    // field limit applies.
    if (!held.empty()) return Refused{Refusal::InUse, held.front().name, 0, held};
    // The code may now be another product's: only the one the screen showed goes.
    const Outcome<std::optional<ProductRecord>> now = ReadProduct(db, code);
    if (!now) return now.failure();
    // The product must still stand as loaded, or the delete is refused as changed.
    if (!*now || !StandsAsLoaded(**now, loaded)) return Refused{Refusal::Changed, code};
    // Barcodes go before the product, so none is left pointing at a deleted code.
    if (!db.exec(QStringLiteral("DELETE FROM BarCode WHERE PCode = ?"), {code}) ||
        !db.exec(QStringLiteral("DELETE FROM Product WHERE Code = ?"), {code}))
        return writeFailure(db);
    if (!tr.commit()) return writeFailure(db);
    return Done{};
}

Outcome<std::vector<SearchRow>> SearchProducts(sql::Database& db, const QString& text, int sortKey) {
    enum Col { cCode, cName, cNorm, cBuy, cSale, cNow, cClassName };
    QString q = QStringLiteral(
        "SELECT Product.Code, PName, PNorm, BuyPrice, SalePrice, NowStock, ClassName"
        " FROM Product LEFT JOIN PClass ON Product.ClassCode = PClass.Code");
    sql::Params params;
    if (!text.isEmpty()) {
        // A name search matches anywhere in PName; escapeLike makes % and _ in the text match
        // literally.
        q += QStringLiteral(" WHERE PName LIKE '%' || ? || '%' ESCAPE '\\'");
        params.push_back(sql::escapeLike(text));
    }
    // Sort key 1 orders by product name; any other key groups by class name first. The code comes
    // last, so rows with equal names keep a fixed order.
    q += sortKey == 1 ? QStringLiteral(" ORDER BY PName, PNorm, Product.Code")
                      : QStringLiteral(" ORDER BY ClassName, PName, PNorm, Product.Code");
    const Outcome<sql::Snapshot> rs = readRows(db, q, params);
    if (!rs) return rs.failure();
    std::vector<SearchRow> out;
    out.reserve(rs->RecordCount());
    for (const auto& r : rs->rows())
        out.push_back({sql::toText(r[cCode]), sql::toText(r[cClassName]), sql::toText(r[cName]), sql::toText(r[cNorm]),
                       sql::toCurrency(r[cBuy]), sql::toCurrency(r[cSale]), sql::toDouble(r[cNow])});
    return out;
}

Outcome<std::vector<ClassRow>> LoadClassList(sql::Database& db, ClassSet which) {
    enum Col { cCode, cName };
    const Outcome<sql::Snapshot> rs =
        readRows(db, which == ClassSet::Used ? QStringLiteral("SELECT Code, ClassName FROM PClass WHERE Used = 1 ORDER BY Code")
                                             : QStringLiteral("SELECT Code, ClassName FROM PClass ORDER BY Code"));
    if (!rs) return rs.failure();
    std::vector<ClassRow> rows;
    for (const auto& r : rs->rows()) rows.push_back({sql::toText(r[cCode]), sql::toText(r[cName])});
    return rows;
}

namespace {
// The class still has the name listed and holds (products, as read in the same transaction) no
// product but those listed, each with the code and name listed. A listed product gone since is no
// matter: nothing unseen is deleted.
Outcome<bool> classStandsAsListed(sql::Database& db, const ListedClass& listed, const std::vector<Holder>& products) {
    const Outcome<std::optional<QString>> name = storedClassName(db, listed.code);
    if (!name) return name.failure();
    // A class gone, or renamed since it was listed, does not stand.
    if (!*name || !Picked{listed.code, listed.name}.standsAs(**name)) return false;
    // Every product the class holds now must be one listed with the same code and name; a class
    // that gained or renamed a product does not stand.
    return std::all_of(products.begin(), products.end(), [&listed](const Holder& h) {
        return std::any_of(listed.products.begin(), listed.products.end(),
                           [&h](const ListedProduct& p) { return p.code == h.code && p.name == h.name; });
    });
}

// Another class than except (none for an empty text) has the name, letter case ignored.
Outcome<bool> classNameTaken(sql::Database& db, const QString& name, const QString& except) {
    const Outcome<sql::Snapshot> rs = readRows(
        db, QStringLiteral("SELECT 1 FROM PClass WHERE ClassName = ? COLLATE NOCASE AND Code <> ? LIMIT 1"),
        {name, except});
    if (!rs) return rs.failure();
    return rs->RecordCount() > 0;
}
}  // namespace

Outcome<bool> ClassNameExists(sql::Database& db, const QString& name) { return classNameTaken(db, name, QString()); }

Result<QString> InsertClass(sql::Database& db, const QString& name) {
    sql::Transaction tr(db);
    if (!tr.active()) return writeFailure(db);
    // Checked again under the write lock: another station may have added the name since.
    const Outcome<bool> taken = classNameTaken(db, name, QString());
    // Anything that failed to read or write in the transaction returns at once, and the guard
    // rolls it back.
    if (!taken.ok()) return taken.failure();
    if (*taken) return Refused{Refusal::ClassNameTaken, name};
    const Outcome<QString> code = NextClassCode(db);
    if (!code) return code.failure();
    // A new class is always stored as used.
    if (!db.exec(QStringLiteral("INSERT INTO PClass (Code, ClassName, Used) VALUES (?, ?, 1)"), {*code, name}))
        return writeRefusal<QString>(db, QStringLiteral("PClass"));
    if (!tr.commit()) return writeFailure(db);
    return *code;
}

DoneResult RenameClass(sql::Database& db, const Picked& listed, const QString& name) {
    const QString& code = listed.code;
    sql::Transaction tr(db);
    if (!tr.active()) return writeFailure(db);
    // The class being renamed is left out, so changing only the letter case of its own name is not
    // refused.
    const Outcome<bool> taken = classNameTaken(db, name, code);
    if (!taken.ok()) return taken.failure();
    if (*taken) return Refused{Refusal::ClassNameTaken, name};
    // The code may now be another class's: only the class the grid listed is renamed.
    const Outcome<std::optional<QString>> stored = storedClassName(db, code);
    if (!stored) return stored.failure();
    if (!*stored) return Refused{Refusal::ClassGone, code};
    if (!listed.standsAs(**stored)) return Refused{Refusal::Changed, code};
    if (!db.exec(QStringLiteral("UPDATE PClass SET ClassName = ? WHERE Code = ?"), {name, code}))
        return writeRefusal<Done>(db, QStringLiteral("PClass"));
    // No row updated means the class vanished within the write.
    if (db.changes() == 0) return Refused{Refusal::ClassGone, code};
    if (!tr.commit()) return writeFailure(db);
    return Done{};
}

DoneResult DeleteClass(sql::Database& db, const ListedClass& listed) {
    const QString& code = listed.code;
    sql::Transaction tr(db);
    if (!tr.active()) return writeFailure(db);
    const Outcome<std::vector<Holder>> found = productsWithHolders(db, QStringLiteral("p.ClassCode = ?"), code);
    if (!found) return found.failure();
    const std::vector<Holder> held = heldOnly(*found);
    // Any held product blocks the whole class delete, and all held products go back for the box.
    if (!held.empty()) return Refused{Refusal::InUse, code, 0, held};
    // Checked against the products read above in the same transaction, so none of the products
    // deleted next went unseen.
    const Outcome<bool> stands = classStandsAsListed(db, listed, *found);
    if (!stands.ok()) return stands.failure();
    if (!stands.value()) return Refused{Refusal::Changed, code};
    // Barcodes, then products, then the class, so nothing deleted is still referred to by a row
    // left behind; any failed step rolls back all three.
    const bool done =
        db.exec(QStringLiteral("DELETE FROM BarCode WHERE PCode IN (SELECT Code FROM Product WHERE ClassCode = ?)"), {code}) &&
        db.exec(QStringLiteral("DELETE FROM Product WHERE ClassCode = ?"), {code}) &&
        db.exec(QStringLiteral("DELETE FROM PClass WHERE Code = ?"), {code});
    if (!done || !tr.commit()) return writeFailure(db);
    return Done{};
}

Outcome<bool> BarcodeExists(sql::Database& db, const QString& barcode, const QString& pcode) {
    const Outcome<sql::Snapshot> rs = readRows(
        db, QStringLiteral("SELECT 1 FROM BarCode WHERE Code = ? AND (? = '' OR PCode <> ?) LIMIT 1"),
        {barcode, pcode, pcode});
    if (!rs) return rs.failure();
    return rs->RecordCount() > 0;
}

Outcome<QString> BarcodeOfProduct(sql::Database& db, const QString& pcode) {
    const Outcome<sql::Snapshot> rs =
        readRows(db, QStringLiteral("SELECT Code FROM BarCode WHERE PCode = ? ORDER BY rowid LIMIT 1"), {pcode});
    if (!rs) return rs.failure();
    return rs->RecordCount() ? sql::toText(rs->field(0)) : QString();
}

Outcome<long> ProposeSortOrd(sql::Database& db) {
    const Outcome<sql::Snapshot> rs = readRows(db, QStringLiteral("SELECT MAX(SortOrd) FROM Product"));
    if (!rs) return rs.failure();
    // A maximum of 5 gives 6, and 5 comes back; a maximum of 0 gives 1, and 1 comes back.
    const long p = static_cast<long>(sql::toInt64(rs->field(0))) + 1;
    return p > 1 ? p - 1 : p;
}

Outcome<int> ResetSortOrd(sql::Database& db) {
    // Every product's order is set to 1; the count of rows updated comes back.
    if (!db.exec(QStringLiteral("UPDATE Product SET SortOrd = 1"))) return writeFailure(db);
    return db.changes();
}

}  // namespace pel::products
