#include "products/ProductRegister.h"

#include <cmath>

#include "common/Messages.h"
#include "products/ProductStock.h"
#include "products/ProductsDb.h"

namespace pel::products {

namespace {

const QString kOwner = QStringLiteral("Form FrmProduct");

std::optional<QString> nextCode(sql::Database& db, const QString& table, int width) {
    // Only all-digit codes take part: a stray code such as "A0001" must not decide the number.
    const QString q = QStringLiteral("SELECT MAX(CAST(Code AS INTEGER)) FROM %1 WHERE Code <> '' AND Code NOT GLOB '*[^0-9]*'")
                          .arg(table);
    sql::Snapshot rs;
    if (!openSnap(db, rs, q)) return std::nullopt;
    const qint64 highest = rs.RecordCount() ? sql::toInt64(rs.field(0)) : 0;
    return QStringLiteral("%1").arg(highest + 1, width, 10, QLatin1Char('0'));
}

struct Blocker {
    QString name;
    bool openLines = false;
    bool purchases = false;
    QString reason() const {
        if (openLines && purchases) return QStringLiteral("계산하지 않은 테이블의 주문과 매입 내역");
        if (openLines) return QStringLiteral("계산하지 않은 테이블의 주문");
        return QStringLiteral("매입 내역");
    }
};

// The products (of one code, or of one class) that open order lines or purchase lines still
// refer to; deleting them would lose what those lines mean.
std::vector<Blocker> blockers(sql::Database& db, const QString& where, const QString& key, bool* ok) {
    const QString q = QStringLiteral(
                          "SELECT p.PName,"
                          " EXISTS(SELECT 1 FROM Sale s WHERE s.PCode = p.Code),"
                          " EXISTS(SELECT 1 FROM Buy b WHERE b.PCode = p.Code)"
                          " FROM Product p WHERE %1 ORDER BY p.Code")
                          .arg(where);
    sql::Snapshot rs;
    *ok = openSnap(db, rs, q, {key});
    std::vector<Blocker> out;
    if (!*ok) return out;
    for (; !rs.atEnd(); rs.MoveNext()) {
        Blocker b{sql::toText(rs.field(0)), sql::toBool(rs.field(1)), sql::toBool(rs.field(2))};
        if (b.openLines || b.purchases) out.push_back(b);
    }
    return out;
}

}  // namespace

std::optional<QString> NextProductCode(sql::Database& db) { return nextCode(db, QStringLiteral("Product"), 6); }
std::optional<QString> NextClassCode(sql::Database& db) { return nextCode(db, QStringLiteral("PClass"), 5); }

double LeadingNumber(const QString& text) {
    int i = 0;
    const int n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
    QString num;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) num += text[i++];
    bool dot = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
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

double BoxNumber(const QString& text) {
    QString t = text;
    t.remove(QLatin1Char(','));
    return LeadingNumber(t.trimmed());
}

QString BarcodeDigits(const QString& text) {
    QString out;
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) out += c;
    return out;
}

QString TaxTypeWord(int b) {
    if (b == 0) return QStringLiteral("면세");
    if (b == 1) return QStringLiteral("과세");
    return {};
}

int TaxBoxValue(const QString& text) { return text.startsWith(QLatin1Char('1')) ? 1 : 0; }

std::optional<std::vector<ProductRow>> LoadProductRows(sql::Database& db, const QString& classCode) {
    const QString q = QStringLiteral(
        "SELECT PName, PNorm, BuyPrice, SalePrice, FairStock, BaseStock, Code, NowStock, Bigo, PTax, PPices, ClassCode"
        " FROM Product WHERE ClassCode = ? ORDER BY SortOrd, PName, PNorm");
    sql::Snapshot rs;
    if (!openSnap(db, rs, q, {classCode})) return std::nullopt;
    std::vector<ProductRow> rows;
    rows.reserve(rs.RecordCount());
    for (const auto& r : rs.rows()) {
        ProductRow p;
        p.name = sql::toText(r[0]);
        p.norm = sql::toText(r[1]);
        p.buyPrice = sql::toDouble(r[2]);
        p.salePrice = sql::toDouble(r[3]);
        p.fairStock = sql::toDouble(r[4]);
        p.baseStock = sql::toDouble(r[5]);
        p.code = sql::toText(r[6]);
        p.nowStock = sql::toDouble(r[7]);
        p.bigo = sql::toText(r[8]);
        p.tax = static_cast<int>(sql::toInt64(r[9]));
        p.pieces = static_cast<int>(sql::toInt64(r[10]));
        p.classCode = sql::toText(r[11]);
        rows.push_back(std::move(p));
    }
    return rows;
}

std::optional<int> CountProducts(sql::Database& db) {
    sql::Snapshot rs;
    if (!rs.load(db, QStringLiteral("SELECT count(*) FROM Product")) || rs.RecordCount() == 0) return std::nullopt;
    return static_cast<int>(sql::toInt64(rs.field(0)));
}

std::optional<ProductRecord> ReadProduct(sql::Database& db, const QString& code) {
    const QString q = QStringLiteral(
        "SELECT Code, PName, PNorm, PTax, PPices, BuyPrice, SalePrice, BaseStock, FairStock, Bigo, Unit, ClassCode,"
        " NowStock, NonStock, SortOrd FROM Product WHERE Code = ?");
    sql::Snapshot rs;
    if (!openSnap(db, rs, q, {code}) || rs.RecordCount() == 0) return std::nullopt;
    ProductRecord p;
    p.code = sql::toText(rs.field(0));
    p.f.name = sql::toText(rs.field(1));
    p.f.norm = sql::toText(rs.field(2));
    p.f.tax = static_cast<int>(sql::toInt64(rs.field(3)));
    p.f.pieces = static_cast<int>(sql::toInt64(rs.field(4)));
    p.f.buyPrice = sql::toDouble(rs.field(5));
    p.f.salePrice = sql::toDouble(rs.field(6));
    p.f.baseStock = sql::toDouble(rs.field(7));
    p.f.fairStock = sql::toDouble(rs.field(8));
    p.f.bigo = sql::toText(rs.field(9));
    p.f.unit = sql::toText(rs.field(10));
    p.classCode = sql::toText(rs.field(11));
    p.nowStock = sql::toDouble(rs.field(12));
    p.nonStockNull = rs.field(13).isNull();
    p.f.nonStock = sql::toBool(rs.field(13));
    p.f.sortOrd = static_cast<long>(sql::toInt64(rs.field(14)));
    return p;
}

double NewProductStock(const ProductFields& f) { return f.nonStock ? 0.0 : f.baseStock; }

// Every box below is shown after the transaction has ended: a box left open must not hold the
// write lock that the other stations' sales wait for.
std::optional<QString> InsertProduct(sql::Database& db, const ProductFields& f, const QString& classCode,
                                     const QString& barcode) {
    sql::Transaction tr(db);
    if (!tr.active()) {
        showProcFailure(db, QStringLiteral("btnSave_Click"), kOwner);
        return std::nullopt;
    }
    // The screen checked the barcode when its box was left; another station may have taken it
    // since. Checked again under the write lock, so two products never share one barcode.
    if (!barcode.isEmpty()) {
        sql::Snapshot taken;
        if (!openSnap(db, taken, QStringLiteral("SELECT 1 FROM BarCode WHERE Code = ? LIMIT 1"), {barcode}))
            return std::nullopt;
        if (taken.RecordCount() > 0) {
            tr.rollback();
            MsgInfo(QStringLiteral("존재하는 바코드입니다.  "), QStringLiteral("바코드입력오류"));
            return std::nullopt;
        }
    }
    const std::optional<QString> code = NextProductCode(db);
    if (!code) {
        tr.rollback();
        MsgWarn(QStringLiteral("새 상품코드를 정할 수 없어 저장하지 않았습니다."), QStringLiteral("상품저장 오류"));
        return std::nullopt;
    }
    const bool ok = db.exec(
        QStringLiteral("INSERT INTO Product (Code, PName, PNorm, PTax, PPices, BuyPrice, SalePrice, BaseStock, FairStock,"
                       " Bigo, Unit, ClassCode, NowStock, NonStock, SortOrd) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
        {*code, f.name, f.norm, f.tax, f.pieces, f.buyPrice, f.salePrice, f.baseStock, f.fairStock, f.bigo, f.unit,
         classCode, NewProductStock(f), f.nonStock, static_cast<qlonglong>(f.sortOrd)});
    if (!ok) {
        tr.rollback();
        if (db.lastError().code == SQLITE_CONSTRAINT &&
            (db.lastError().extended == SQLITE_CONSTRAINT_PRIMARYKEY || db.lastError().extended == SQLITE_CONSTRAINT_UNIQUE))
            MsgWarn(QStringLiteral("상품코드[%1]가 이미 있어 저장하지 않았습니다. 다시 저장하세요.").arg(*code),
                    QStringLiteral("상품저장 오류"));
        else
            showProcFailure(db, QStringLiteral("btnSave_Click"), kOwner);
        return std::nullopt;
    }
    if (!barcode.isEmpty() &&
        !db.exec(QStringLiteral("INSERT INTO BarCode (Code, PCode) VALUES (?, ?)"), {barcode, *code})) {
        tr.rollback();
        showProcFailure(db, QStringLiteral("btnSave_Click"), kOwner);
        return std::nullopt;
    }
    if (!tr.commit()) {
        tr.rollback();
        showProcFailure(db, QStringLiteral("btnSave_Click"), kOwner);
        return std::nullopt;
    }
    return code;
}

ModifyOutcome ModifyProduct(sql::Database& db, const QString& code, const ProductFields& f, const QString& barcode,
                            long rememberedSortOrd) {
    ModifyOutcome out;
    if (code.isEmpty()) {
        out.result = ModifyResult::NotFound;
        return out;
    }
    sql::Transaction tr(db);
    if (!tr.active()) {
        showProcFailure(db, QStringLiteral("btnModify_Click"), kOwner);
        return out;
    }
    if (!barcode.isEmpty()) {
        switch (AssignBarcode(db, barcode, code)) {
        case BarcodeAssign::Assigned: break;
        case BarcodeAssign::Taken:
            tr.rollback();
            MsgInfo(QStringLiteral("존재하는 바코드입니다. 다시 입력하세요."), QString());
            out.result = ModifyResult::BarcodeTaken;
            return out;
        case BarcodeAssign::ReadFailed:  // its box is shown
            tr.rollback();
            return out;
        case BarcodeAssign::WriteFailed:
            tr.rollback();  // keeps the engine's error for the box, and frees the other stations first
            showProcFailure(db, QStringLiteral("btnModify_Click"), kOwner);
            return out;
        }
    }

    double nowStock = 0;
    if (!f.nonStock) {
        sql::Snapshot rs;
        if (!openSnap(db, rs, QStringLiteral("SELECT NonStock, BaseStock, NowStock FROM Product WHERE Code = ?"), {code})) {
            out.result = ModifyResult::StockUnreadable;
            tr.rollback();
            MsgWarn(QStringLiteral("상품의 재고를 읽을 수 없어 수정하지 않았습니다."), QStringLiteral("상품수정 오류"));
            return out;
        }
        if (rs.RecordCount() == 0) {
            tr.rollback();
            MsgWarn(QStringLiteral("수정할 상품을 찾을 수 없습니다. 목록을 다시 조회하세요."), QStringLiteral("상품수정 오류"));
            out.result = ModifyResult::NotFound;
            return out;
        }
        const QVariant storedNon = rs.field(0), storedBase = rs.field(1), storedNow = rs.field(2);
        std::optional<double> computed;
        bool readable = !storedNon.isNull() && !storedBase.isNull();
        if (readable && sql::toBool(storedNon)) {
            // Becomes stock-managed: the stock its history gives, with the new opening stock.
            computed = GetCalcProductQnt(db, code);
            readable = computed.has_value();
            if (readable) nowStock = *computed - sql::toDouble(storedBase) + f.baseStock;
        } else if (readable) {
            readable = !storedNow.isNull();
            if (readable) nowStock = sql::toDouble(storedNow) - sql::toDouble(storedBase) + f.baseStock;
        }
        if (!readable) {
            tr.rollback();
            MsgWarn(QStringLiteral("상품의 재고를 읽을 수 없어 수정하지 않았습니다."), QStringLiteral("상품수정 오류"));
            out.result = ModifyResult::StockUnreadable;
            return out;
        }
    }

    if (rememberedSortOrd != -1 && f.sortOrd != rememberedSortOrd) {
        if (!db.exec(QStringLiteral("UPDATE Product SET SortOrd = SortOrd + 1 WHERE SortOrd > 0 AND SortOrd >= ?"),
                     {static_cast<qlonglong>(f.sortOrd)})) {
            tr.rollback();
            showProcFailure(db, QStringLiteral("btnModify_Click"), kOwner);
            return out;
        }
        out.shifted = true;
    }

    const bool ok = db.exec(
        QStringLiteral("UPDATE Product SET PName = ?, PNorm = ?, PTax = ?, PPices = ?, BuyPrice = ?, SalePrice = ?,"
                       " BaseStock = ?, FairStock = ?, Bigo = ?, Unit = ?, NonStock = ?, NowStock = ?, SortOrd = ?"
                       " WHERE Code = ?"),
        {f.name, f.norm, f.tax, f.pieces, f.buyPrice, f.salePrice, f.baseStock, f.fairStock, f.bigo, f.unit, f.nonStock,
         nowStock, static_cast<qlonglong>(f.sortOrd), code});
    if (!ok) {
        tr.rollback();
        showProcFailure(db, QStringLiteral("btnModify_Click"), kOwner);
        return out;
    }
    if (db.changes() != 1) {
        tr.rollback();
        MsgWarn(QStringLiteral("수정할 상품을 찾을 수 없습니다. 목록을 다시 조회하세요."), QStringLiteral("상품수정 오류"));
        out.result = ModifyResult::NotFound;
        return out;
    }
    if (!tr.commit()) {
        tr.rollback();
        showProcFailure(db, QStringLiteral("btnModify_Click"), kOwner);
        return out;
    }
    out.result = ModifyResult::Modified;
    out.nowStock = nowStock;
    return out;
}

DeleteResult DeleteProduct(sql::Database& db, const QString& code) {
    sql::Transaction tr(db);
    if (!tr.active()) {
        showProcFailure(db, QStringLiteral("btnDelete_Click"), kOwner);
        return DeleteResult::Failed;
    }
    bool ok = false;
    const std::vector<Blocker> held = blockers(db, QStringLiteral("p.Code = ?"), code, &ok);
    if (!ok) return DeleteResult::Failed;
    if (!held.empty()) {
        tr.rollback();
        MsgWarn(QStringLiteral("[%1] 상품은 %2에 있으므로 삭제할 수 없습니다.").arg(held.front().name, held.front().reason()),
                QStringLiteral("상품 삭제"));
        return DeleteResult::Refused;
    }
    if (!db.exec(QStringLiteral("DELETE FROM BarCode WHERE PCode = ?"), {code}) ||
        !db.exec(QStringLiteral("DELETE FROM Product WHERE Code = ?"), {code})) {
        tr.rollback();
        showProcFailure(db, QStringLiteral("btnDelete_Click"), kOwner);
        return DeleteResult::Failed;
    }
    if (db.changes() != 1) return DeleteResult::Failed;  // already gone: nothing to report as done
    if (!tr.commit()) {
        tr.rollback();
        showProcFailure(db, QStringLiteral("btnDelete_Click"), kOwner);
        return DeleteResult::Failed;
    }
    return DeleteResult::Deleted;
}

std::optional<std::vector<SearchRow>> SearchProducts(sql::Database& db, const QString& text, int sortKey) {
    QString q = QStringLiteral(
        "SELECT Product.Code, PName, PNorm, BuyPrice, SalePrice, NowStock, ClassName"
        " FROM Product LEFT JOIN PClass ON Product.ClassCode = PClass.Code");
    sql::Params params;
    if (!text.isEmpty()) {
        q += QStringLiteral(" WHERE PName LIKE '%' || ? || '%' ESCAPE '\\'");
        params.push_back(sql::escapeLike(text));
    }
    q += sortKey == 1 ? QStringLiteral(" ORDER BY PName, PNorm, Product.Code")
                      : QStringLiteral(" ORDER BY ClassName, PName, PNorm, Product.Code");
    sql::Snapshot rs;
    if (!openSnap(db, rs, q, params)) return std::nullopt;
    std::vector<SearchRow> out;
    out.reserve(rs.RecordCount());
    for (const auto& r : rs.rows())
        out.push_back({sql::toText(r[0]), sql::toText(r[6]), sql::toText(r[1]), sql::toText(r[2]), sql::toDouble(r[3]),
                       sql::toDouble(r[4]), sql::toDouble(r[5])});
    return out;
}

std::optional<std::vector<ClassRow>> LoadClassList(sql::Database& db) {
    sql::Snapshot rs;
    if (!openSnap(db, rs, QStringLiteral("SELECT Code, ClassName FROM PClass WHERE Used = 1 ORDER BY Code")))
        return std::nullopt;
    std::vector<ClassRow> rows;
    for (const auto& r : rs.rows()) rows.push_back({sql::toText(r[0]), sql::toText(r[1])});
    return rows;
}

bool ClassNameExists(sql::Database& db, const QString& name) {
    sql::Snapshot rs;
    if (!openSnap(db, rs, QStringLiteral("SELECT 1 FROM PClass WHERE ClassName = ? COLLATE NOCASE LIMIT 1"), {name}))
        return false;
    return rs.RecordCount() > 0;
}

std::optional<QString> InsertClass(sql::Database& db, const QString& name) {
    sql::Transaction tr(db);
    if (!tr.active()) {
        showProcFailure(db, QStringLiteral("InsertClass"), kOwner);
        return std::nullopt;
    }
    const std::optional<QString> code = NextClassCode(db);
    if (!code) return std::nullopt;
    if (!db.exec(QStringLiteral("INSERT INTO PClass (Code, ClassName, Used) VALUES (?, ?, 1)"), {*code, name}) ||
        !tr.commit()) {
        tr.rollback();
        showProcFailure(db, QStringLiteral("InsertClass"), kOwner);
        return std::nullopt;
    }
    return code;
}

bool RenameClass(sql::Database& db, const QString& code, const QString& name) {
    if (!db.exec(QStringLiteral("UPDATE PClass SET ClassName = ? WHERE Code = ?"), {name, code})) return false;
    return db.changes() > 0;
}

DeleteResult DeleteClass(sql::Database& db, const QString& code) {
    sql::Transaction tr(db);
    if (!tr.active()) {
        showProcFailure(db, QStringLiteral("btnDel_Click"), kOwner);
        return DeleteResult::Failed;
    }
    bool ok = false;
    const std::vector<Blocker> held = blockers(db, QStringLiteral("p.ClassCode = ?"), code, &ok);
    if (!ok) return DeleteResult::Failed;
    if (!held.empty()) {
        QStringList shown;
        for (size_t i = 0; i < held.size() && i < 10; ++i)
            shown << QStringLiteral("%1 : %2").arg(held[i].name, held[i].reason());
        if (held.size() > 10) shown << QStringLiteral("외 %1개").arg(held.size() - 10);
        tr.rollback();
        MsgWarn(QStringLiteral("이 대분류의 다음 상품이 계산하지 않은 테이블의 주문이나 매입 내역에 있으므로 "
                               "대분류를 삭제할 수 없습니다.\n\n%1")
                    .arg(shown.join(QLatin1Char('\n'))),
                QStringLiteral("대분류 삭제"));
        return DeleteResult::Refused;
    }
    const bool done =
        db.exec(QStringLiteral("DELETE FROM BarCode WHERE PCode IN (SELECT Code FROM Product WHERE ClassCode = ?)"), {code}) &&
        db.exec(QStringLiteral("DELETE FROM Product WHERE ClassCode = ?"), {code}) &&
        db.exec(QStringLiteral("DELETE FROM PClass WHERE Code = ?"), {code}) && tr.commit();
    if (!done) {
        tr.rollback();
        showProcFailure(db, QStringLiteral("btnDel_Click"), kOwner);
        return DeleteResult::Failed;
    }
    return DeleteResult::Deleted;
}

bool BarcodeExists(sql::Database& db, const QString& barcode, const QString& pcode) {
    sql::Snapshot rs;
    if (!openSnap(db, rs, QStringLiteral("SELECT 1 FROM BarCode WHERE Code = ? AND (? = '' OR PCode <> ?) LIMIT 1"),
                  {barcode, pcode, pcode}))
        return false;
    return rs.RecordCount() > 0;
}

void DeleteBarcode(sql::Database& db, const QString& barcode) {
    db.exec(QStringLiteral("DELETE FROM BarCode WHERE Code = ?"), {barcode});
}

QString BarcodeOfProduct(sql::Database& db, const QString& pcode) {
    sql::Snapshot rs;
    if (!openSnap(db, rs, QStringLiteral("SELECT Code FROM BarCode WHERE PCode = ? LIMIT 1"), {pcode}) ||
        rs.RecordCount() == 0)
        return {};
    return sql::toText(rs.field(0));
}

void InsertBarcode(sql::Database& db, const QString& barcode, const QString& pcode) {
    db.exec(QStringLiteral("INSERT INTO BarCode (Code, PCode) VALUES (?, ?)"), {barcode, pcode});
}

BarcodeAssign AssignBarcode(sql::Database& db, const QString& barcode, const QString& pcode) {
    sql::Snapshot other;
    if (!openSnap(db, other, QStringLiteral("SELECT 1 FROM BarCode WHERE Code = ? AND PCode <> ? LIMIT 1"), {barcode, pcode}))
        return BarcodeAssign::ReadFailed;
    if (other.RecordCount() > 0) return BarcodeAssign::Taken;
    sql::Snapshot own;
    if (!openSnap(db, own, QStringLiteral("SELECT 1 FROM BarCode WHERE PCode = ? LIMIT 1"), {pcode}))
        return BarcodeAssign::ReadFailed;
    const bool written =
        own.RecordCount() > 0
            ? db.exec(QStringLiteral("UPDATE BarCode SET Code = ? WHERE PCode = ?"), {barcode, pcode})
            : db.exec(QStringLiteral("INSERT INTO BarCode (Code, PCode) VALUES (?, ?)"), {barcode, pcode});
    return written ? BarcodeAssign::Assigned : BarcodeAssign::WriteFailed;
}

long ProposeSortOrd(sql::Database& db) {
    sql::Snapshot rs;
    if (!openSnap(db, rs, QStringLiteral("SELECT MAX(SortOrd) FROM Product"))) return -1;
    const long p = static_cast<long>(sql::toInt64(rs.field(0))) + 1;
    return p > 1 ? p - 1 : p;
}

bool MakeRoomForSortOrd(sql::Database& db, long n, long remembered) {
    if (remembered == -1 || n == remembered) return false;
    return db.exec(QStringLiteral("UPDATE Product SET SortOrd = SortOrd + 1 WHERE SortOrd > 0 AND SortOrd >= ?"),
                   {static_cast<qlonglong>(n)});
}

std::optional<int> ResetSortOrd(sql::Database& db) {
    if (!db.exec(QStringLiteral("UPDATE Product SET SortOrd = 1"))) {
        showProcFailure(db, QStringLiteral("btnSortInit_Click"), kOwner);
        return std::nullopt;
    }
    return db.changes();
}

}  // namespace pel::products
