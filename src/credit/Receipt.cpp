/*
 * Writes, rewrites and deletes rows of Receive, each in one transaction together with the move of
 * the customer's balance, and reads receipts back for the dialog and the list. Save and Delete
 * read the stored row inside their transaction and compare it with the row the screen showed. Both
 * then work out the balance moves with AmountSum and MoveBalance, write the row and commit. Find
 * and LoadReceiptRows only read. When a stored figure lies past the money range, they keep a mark
 * or the stored figures beside the clamped Currency values.
 */
#include "credit/Receipt.h"

#include <QDate>

#include "db/Dao.h"

namespace pel::credit {

namespace {
// Only what a balance move needs of the stored row: the customer it was booked on and the two
// figures that made its sum.
struct StoredReceipt {
    QString clientCode;
    Currency amount, dc;
};

// The stored receipt of code; RowChanged when the one shown no longer stands under the key as shown.
Result<StoredReceipt> readReceipt(sql::Database& db, long code, const QString& sentence,
                                  const std::optional<ReceiptRow>& shown) {
    // The column order fixes the indexes 0 to 4 read below.
    static const QString q =
        QStringLiteral("SELECT TCODE, Amount, DC, ReceiveDate, BIGO FROM Receive WHERE CODE = ?");
    sql::Snapshot rs;
    if (!rs.load(db, q, {static_cast<qlonglong>(code)})) return creditFailure(db, sentence, q);
    if (rs.RecordCount() == 0) return Refused(Refusal::ReceiptGone, QString::number(code));
    Receipt stored;
    stored.fldCode = code;
    stored.fldClientCode = sql::toText(rs.field(0));
    stored.fldAmount = sql::toCurrency(rs.field(1));
    stored.fldDC = sql::toCurrency(rs.field(2));
    stored.fldReceiveDate = sql::toText(rs.field(3));
    stored.fldMemo = sql::toText(rs.field(4));
    // The full row is read first because StandsAsShown compares a whole Receipt. Without shown,
    // any stored row passes.
    if (shown && !StandsAsShown(stored, *shown)) return Refused(Refusal::RowChanged, QString::number(code));
    return StoredReceipt{stored.fldClientCode, stored.fldAmount, stored.fldDC};
}
}  // namespace

ReceiptRow RowOfReceipt(const Receipt& r, const QString& clientName) {
    return ReceiptRow{r.fldCode, r.fldReceiveDate, clientName, r.fldAmount, r.fldDC, r.fldMemo, r.fldClientCode};
}

bool StandsAsShown(const Receipt& r, const ReceiptRow& shown) {
    return r.fldCode == shown.code && r.fldReceiveDate == shown.date && r.fldClientCode == shown.clientCode &&
           r.fldAmount == shown.amount && r.fldDC == shown.dc && r.fldMemo == shown.memo;
}

void Receipt::ClearField() {
    fldCode = -1;
    fldReceiveDate.clear();
    fldClientCode.clear();
    fldAmount = Currency();
    fldDC = Currency();
    fldMemo.clear();
}

DoneResult Receipt::Save(sql::Database& db, const Picked& client, bool bNew, const std::optional<ReceiptRow>& shown) {
    // The picked code is taken before any check, so fldClientCode changes even when the save is
    // then refused.
    fldClientCode = client.code;
    if (fldClientCode.trimmed().isEmpty()) return Refused(Refusal::NoClient);
    if (!QDate::fromString(fldReceiveDate, QStringLiteral("yyyy-MM-dd")).isValid())
        return Refused(Refusal::BadDate, fldReceiveDate);
    if (auto r = checkWidth(fldMemo, kMemoWidth, QStringLiteral("메모"))) return *r;
    // A rewrite needs both a key of at least 1 and the line the screen loaded. Keys are reused, so
    // the key alone could name another receipt.
    if (!bNew && (fldCode < 1 || !shown)) return Refused(Refusal::NoReceiptKey);
    if (auto r = checkStorable(fldClientCode, {fldAmount, fldDC})) return *r;

    // Commit is called only at the end, so every return before it leaves the writes uncommitted.
    sql::Transaction tx(db);
    if (!tx.active()) return creditFailure(db, kSaveFailed);
    // The code may name another customer since the pick: only the one picked is booked on.
    if (auto picked = CheckPicked(db, client); !picked) return picked;

    // The sum the customer is lowered by: amount 10000 with D/C 500 gives 10500.
    const Result<Currency> now = AmountSum(fldClientCode, {fldAmount, fldDC});
    if (!now) return now.refusal();
    long key = fldCode;
    if (bNew) {
        const auto next = NextNumber(db, QStringLiteral("Receive"), QStringLiteral("CODE"));
        if (!next) return next.failure();
        key = *next;
        // Moving from zero to now books the whole new sum on the customer.
        if (auto m = MoveBalance(db, fldClientCode, Currency(), *now); !m) return m;
        if (!db.exec(QStringLiteral("INSERT INTO Receive (CODE, ReceiveDate, TCODE, Amount, DC, BIGO) VALUES (?,?,?,?,?,?)"),
                     {static_cast<qlonglong>(key), fldReceiveDate, fldClientCode, money(fldAmount), money(fldDC), fldMemo}))
            return creditFailure(db, kSaveFailed);
    } else {
        auto stored = readReceipt(db, key, kSaveFailed, shown);
        // A refusal, such as ReceiptGone or RowChanged, is passed on as a refusal. Any other error
        // is passed on as a database failure.
        if (!stored) return stored.refused() ? DoneResult(stored.refusal()) : stored.failure();
        const Result<Currency> old = AmountSum(stored->clientCode, {stored->amount, stored->dc});
        if (!old) return old.refusal();
        // Codes that differ only in letter case count as the same customer. A different customer
        // gets its old sum back and the new one is lowered by the whole new sum. The same customer
        // moves by the difference: old 10500 to now 12000 lowers it by 1500 more.
        if (stored->clientCode.compare(fldClientCode, Qt::CaseInsensitive) != 0) {
            if (auto m = MoveBalanceIfStored(db, stored->clientCode, *old); !m) return m;
            if (auto m = MoveBalance(db, fldClientCode, Currency(), *now); !m) return m;
        } else if (auto m = MoveBalance(db, fldClientCode, *old, *now); !m) {
            return m;
        }
        if (!db.exec(QStringLiteral("UPDATE Receive SET ReceiveDate = ?, TCODE = ?, Amount = ?, DC = ?, BIGO = ?"
                                    " WHERE CODE = ?"),
                     {fldReceiveDate, fldClientCode, money(fldAmount), money(fldDC), fldMemo, static_cast<qlonglong>(key)}))
            return creditFailure(db, kSaveFailed);
    }
    if (!tx.commit()) return creditFailure(db, kSaveFailed);
    // The key is set only after the commit, so a failed insert keeps the previous fldCode.
    fldCode = key;
    return Done{};
}

DoneResult Receipt::Delete(sql::Database& db, const std::optional<ReceiptRow>& shown) {
    // Refused before a transaction is opened.
    if (fldCode < 1) return Refused(Refusal::NoReceiptKey);
    sql::Transaction tx(db);
    if (!tx.active()) return creditFailure(db, kDeleteFailed);
    auto stored = readReceipt(db, fldCode, kDeleteFailed, shown);
    if (!stored) return stored.refused() ? DoneResult(stored.refusal()) : stored.failure();
    const Result<Currency> old = AmountSum(stored->clientCode, {stored->amount, stored->dc});
    if (!old) return old.refusal();
    // The old sum goes back to the stored customer before the row is deleted, in the same
    // transaction.
    if (auto m = MoveBalanceIfStored(db, stored->clientCode, *old); !m) return m;
    if (!db.exec(QStringLiteral("DELETE FROM Receive WHERE CODE = ?"), {static_cast<qlonglong>(fldCode)}))
        return creditFailure(db, kDeleteFailed);
    if (!tx.commit()) return creditFailure(db, kDeleteFailed);
    return Done{};
}

// Before 50000, amount 10000 and D/C 500 give 50000 - 10500 = 39500. There is no value when either
// figure, their sum or the result cannot be stored.
std::optional<Currency> BalanceAfterReceipt(Currency before, Currency amount, Currency dc) {
    if (!amount.storable() || !dc.storable()) return std::nullopt;
    const std::optional<Currency> weight = Currency::sum({amount, dc});
    if (!weight) return std::nullopt;
    return Currency::storableSum({before, -*weight});
}

Outcome<bool> Receipt::Find(sql::Database& db) {
    static const QString q = QStringLiteral("SELECT ReceiveDate, TCODE, Amount, DC, BIGO FROM Receive WHERE CODE = ?");
    sql::Snapshot rs;
    if (!rs.load(db, q, {static_cast<qlonglong>(fldCode)})) return DbFailure::fromDatabase(db, q);
    // No row leaves every field as it was.
    if (rs.RecordCount() == 0) return false;
    fldReceiveDate = sql::toText(rs.field(0));
    fldClientCode = sql::toText(rs.field(1));
    fldAmount = sql::toCurrency(rs.field(2));
    fldDC = sql::toCurrency(rs.field(3));
    fldMemo = sql::toText(rs.field(4));
    // Either column failing toFigure's value() sets pastRange. fldAmount and fldDC keep the
    // clamped reading.
    pastRange = !sql::toFigure(rs.field(2)).value() || !sql::toFigure(rs.field(3)).value();
    return true;
}

Outcome<std::vector<ReceiptRow>> LoadReceiptRows(sql::Database& db, const QString& from, const QString& to,
                                                 const QString& clientCode) {
    // The LEFT JOIN keeps receipts whose customer no longer exists, and their name comes back
    // empty.
    QString q = QStringLiteral(
        "SELECT Receive.CODE, ReceiveDate, Client.Name, Amount, DC, Receive.BIGO, Receive.TCODE"
        " FROM Receive LEFT JOIN Client ON Receive.TCODE = Client.CODE WHERE ReceiveDate BETWEEN ? AND ?");
    sql::Params p{from, to};
    // An empty clientCode lists all customers.
    if (!clientCode.isEmpty()) {
        q += QStringLiteral(" AND Receive.TCODE = ?");
        p.push_back(clientCode);
    }
    // Receipts of one day come in key order.
    q += QStringLiteral(" ORDER BY ReceiveDate, Receive.CODE");
    return step::loadRows<ReceiptRow>(db, q, p, [](const auto& r) {
        ReceiptRow row{static_cast<long>(sql::toInt64(r[0])), sql::toText(r[1]), sql::toText(r[2]),
                       sql::toCurrency(r[3]), sql::toCurrency(r[4]), sql::toText(r[5]), sql::toText(r[6])};
        // asStored is filled only when one of the two stored figures lies past the range, so the
        // list can show what is actually stored.
        if (const CurrencyTotal amount = sql::toFigure(r[3]), dc = sql::toFigure(r[4]); !amount.value() || !dc.value())
            row.asStored.emplace(amount, dc);
        return row;
    });
}

}  // namespace pel::credit
