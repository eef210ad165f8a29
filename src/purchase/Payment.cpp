/*
 * Reads and writes Pay rows and keeps each supplier's payable in step with them. A payment weighs
 * amount plus DC, and Save and Delete move the payable by the change through MovePayable, in the
 * same transaction as the row. readStored is the check that both run before a change: it loads the
 * row under the key, says whether it still equals the row the screen showed, and gives its
 * supplier and weight. Find and LoadPayments only read; LoadPayments also marks rows whose stored
 * amount or DC lies past the money range.
 */
#include "purchase/Payment.h"

namespace pel::purchase {

namespace {
const QString kSaveError = QStringLiteral("자료를 저장하는 중 오류가 발생했습니다.");
const QString kDeleteError = QStringLiteral("자료를 삭제하는 중 오류가 발생했습니다.");
const QString kFindError = QStringLiteral("자료를 찾는 중 오류가 발생했습니다.");

struct StoredPayment {
    QString tcode;
    std::optional<Currency> weight;  // amount + DC as stored; none past the money range
};

// The stored supplier and amounts of one payment, or no value when the key has no row; changed
// set when shown is given and no longer stands under the key as shown.
Outcome<std::optional<StoredPayment>> readStored(sql::Database& db, int code, const QString& firstLine,
                                                 const std::optional<PaymentRow>& shown, bool& changed) {
    // changed is written only when a row exists; on a failure or a missing row the caller's false
    // stays.
    sql::Snapshot rs;
    if (!rs.load(db, QStringLiteral("SELECT TCode, Amount, DC, PayDate, Bigo FROM Pay WHERE CODE = ?"), {code}))
        return errorBoxFailure(db, firstLine);
    // A missing row comes back as an empty optional, which callers tell apart from a failed read.
    if (rs.RecordCount() == 0) return std::optional<StoredPayment>();
    const auto& r = rs.row(0);
    SupplierPayment stored;
    stored.fldCode = code;
    stored.fldClientCode = sql::toText(r[0]);
    stored.fldAmount = sql::toCurrency(r[1]);
    stored.fldDC = sql::toCurrency(r[2]);
    stored.fldPaymentDate = sql::toText(r[3]);
    stored.fldMemo = sql::toText(r[4]);
    // Without shown, changed stays false, so Delete called with no screen row skips the
    // comparison.
    changed = shown && !StandsAsShown(stored, *shown);
    return std::optional<StoredPayment>(
        StoredPayment{stored.fldClientCode, PaymentWeight(stored.fldAmount, stored.fldDC)});
}
}  // namespace

PaymentRow RowOfPayment(const SupplierPayment& p, const QString& supplierName) {
    return PaymentRow{p.fldCode, p.fldPaymentDate, supplierName, p.fldAmount, p.fldDC, p.fldMemo, p.fldClientCode};
}

// Every field must match exactly, amounts included; supplierName is not compared.
bool StandsAsShown(const SupplierPayment& p, const PaymentRow& shown) {
    return p.fldCode == shown.code && p.fldPaymentDate == shown.payDate && p.fldClientCode == shown.supplierCode &&
           p.fldAmount == shown.amount && p.fldDC == shown.dc && p.fldMemo == shown.memo;
}

void SupplierPayment::ClearField() {
    fldCode = -1;
    fldPaymentDate.clear();
    fldClientCode.clear();
    fldAmount = Currency();
    fldDC = Currency();
    fldMemo.clear();
}

DoneResult SupplierPayment::Save(sql::Database& db, bool bNew, const Picked& supplier,
                                 const std::optional<PaymentRow>& shown) {
    // A correction needs both a key and the shown row. A new payment needs neither, since its key
    // is taken below.
    if (!bNew && (fldCode == -1 || !shown)) return Refused{Refusal::NoPaymentCode};
    // fldClientCode is set from supplier before any check, so even a refused save leaves the
    // object holding that code.
    fldClientCode = supplier.code;
    sql::Transaction tr(db);
    if (!tr.active()) return errorBoxFailure(db, kSaveError);

    int key = fldCode;
    const std::optional<Currency> weight = PaymentWeight(fldAmount, fldDC);
    // The range checks run before any read or write. Amount 900 and DC 100 give a weight of 1000,
    // which is taken off the payable.
    if (!weight || !fldAmount.storable() || !fldDC.storable()) return Refused{Refusal::PayableOutOfRange, fldClientCode};
    std::optional<StoredPayment> old;  // a correction: the payment as stored
    if (bNew) {
        const std::optional<QVariant> top = db.scalar(QStringLiteral("SELECT ifnull(MAX(CODE), 0) + 1 FROM Pay"));
        if (!top) return errorBoxFailure(db, kSaveError);
        key = static_cast<int>(sql::toInt64(*top));
        if (key < 1) return Refused{Refusal::NoPaymentCode};
    } else {
        bool changed = false;
        const auto stored = readStored(db, key, kSaveError, shown, changed);
        if (!stored) return stored.failure();
        if (!stored->has_value()) return Refused{Refusal::PaymentGone, QString::number(key)};
        if (changed) return Refused{Refusal::RowChanged, QString::number(key)};
        // A stored payment past the money range cannot be given back as a Currency, so the
        // correction is refused before any payable moves.
        if (!(*stored)->weight) return Refused{Refusal::PayableOutOfRange, (*stored)->tcode};
        old = **stored;
    }
    // Before any payable moves: the supplier booked on is still the one the screen showed.
    if (auto r = CheckPickedSupplier(db, supplier, kSaveError); !r) return r;

    // Same supplier, stored weight 1000, new weight 1200: add is 1000 and less is 1200, and one
    // call moves the payable by -200. Another supplier: the old one gets 1000 back, and the new
    // one loses 1200 with add 0.
    Currency less = *weight;  // taken off the payable of fldClientCode
    Currency add;             // given back to it (the stored payment of the same supplier)
    if (old && old->tcode != fldClientCode) {
        // The old supplier gets the stored payment back; the new one carries all of it.
        if (*old->weight != Currency()) {
            if (auto r = MovePayable(db, old->tcode, *old->weight); !r) return r;
        }
    } else if (old) {
        add = *old->weight;
    }
    // Equal add and less, as with the same supplier and an unchanged weight, move nothing.
    if (add != less) {
        if (auto r = MovePayable(db, fldClientCode, add, less); !r) return r;
    }

    const sql::Params values{fldPaymentDate, fldClientCode, QVariant::fromValue(fldAmount), QVariant::fromValue(fldDC),
                             fldMemo, key};
    // A plain INSERT: a key another station took meanwhile is an error, never an overwrite.
    const QString write =
        bNew ? QStringLiteral("INSERT INTO Pay (PayDate, TCode, Amount, DC, Bigo, CODE) VALUES (?, ?, ?, ?, ?, ?)")
             : QStringLiteral("UPDATE Pay SET PayDate = ?, TCode = ?, Amount = ?, DC = ?, Bigo = ? WHERE CODE = ?");
    if (!db.exec(write, values)) return errorBoxFailure(db, kSaveError);
    // The UPDATE changed no row, meaning the row vanished between the read and the write;
    // returning here lets the rollback undo the payable moves.
    if (!bNew && db.changes() != 1) return Refused{Refusal::PaymentGone, QString::number(key)};
    if (!tr.commit()) return errorBoxFailure(db, kSaveError);
    // The new key reaches the object only after the commit, so a failed save keeps the earlier
    // fldCode.
    fldCode = key;
    return Done{};
}

DoneResult SupplierPayment::Delete(sql::Database& db, const std::optional<PaymentRow>& shown) {
    // Code 0 (a new object) and -1 (a cleared one) are refused before any transaction opens.
    if (fldCode < 1) return Refused{Refusal::BadPaymentCode};
    sql::Transaction tr(db);
    if (!tr.active()) return errorBoxFailure(db, kDeleteError);
    bool changed = false;
    const auto stored = readStored(db, fldCode, kDeleteError, shown, changed);
    if (!stored) return stored.failure();
    if (!stored->has_value()) return Refused{Refusal::PaymentGone, QString::number(fldCode)};
    if (changed) return Refused{Refusal::RowChanged, QString::number(fldCode)};
    const StoredPayment& old = **stored;
    if (!old.weight) return Refused{Refusal::PayableOutOfRange, old.tcode};
    // A zero weight skips the payable move, but the row is still deleted.
    if (*old.weight != Currency()) {
        if (auto r = MovePayable(db, old.tcode, *old.weight); !r) return r;
    }
    if (!db.exec(QStringLiteral("DELETE FROM Pay WHERE CODE = ?"), {fldCode})) return errorBoxFailure(db, kDeleteError);
    if (!tr.commit()) return errorBoxFailure(db, kDeleteError);
    return Done{};
}

std::optional<Currency> PayableAfterPayment(Currency before, Currency amount, Currency dc) {
    const std::optional<Currency> weight = PaymentWeight(amount, dc);
    if (!weight || !amount.storable() || !dc.storable()) return std::nullopt;
    // The result is before minus weight: before 5000, amount 900 and DC 100 give 4000. storableSum
    // gives no value when the result would not be stored as it is.
    return Currency::storableSum({before, -*weight});
}

Outcome<bool> SupplierPayment::Find(sql::Database& db) {
    sql::Snapshot rs;
    if (!rs.load(db, QStringLiteral("SELECT PayDate, TCode, Amount, DC, Bigo FROM Pay WHERE CODE = ?"), {fldCode}))
        return errorBoxFailure(db, kFindError);
    if (rs.RecordCount() == 0) return false;
    const auto& r = rs.row(0);
    fldPaymentDate = sql::toText(r[0]);
    fldClientCode = sql::toText(r[1]);
    fldAmount = sql::toCurrency(r[2]);
    fldDC = sql::toCurrency(r[3]);
    fldMemo = sql::toText(r[4]);
    // toFigure reads the figure as stored, and an empty value() marks it as past the money range.
    pastRange = !sql::toFigure(r[2]).value() || !sql::toFigure(r[3]).value();
    return true;
}

Outcome<std::vector<PaymentRow>> LoadPayments(sql::Database& db, const QString& from, const QString& to,
                                              const QString& supplierCode) {
    QString q = QStringLiteral(
        "SELECT Pay.CODE, Pay.PayDate, Trader.C_Name, Pay.Amount, Pay.DC, Pay.Bigo, Pay.TCode"
        " FROM Pay LEFT JOIN Trader ON Pay.TCode = Trader.CODE WHERE Pay.PayDate BETWEEN ? AND ?");
    sql::Params params{from, to};
    if (!supplierCode.isEmpty()) {
        q += QStringLiteral(" AND Pay.TCode = ?");
        params.push_back(supplierCode);
    }
    q += QStringLiteral(" ORDER BY Pay.PayDate, Pay.CODE");
    sql::Snapshot rs;
    // A failed read carries the query text in its failure, unlike the error-box failures of the
    // writes.
    if (!rs.load(db, q, params)) return DbFailure::fromDatabase(db, q);
    std::vector<PaymentRow> out;
    out.reserve(rs.RecordCount());
    for (const auto& r : rs.rows()) {
        out.push_back({static_cast<int>(sql::toInt64(r[0])), sql::toText(r[1]), sql::toText(r[2]),
                       sql::toCurrency(r[3]), sql::toCurrency(r[4]), sql::toText(r[5]), sql::toText(r[6])});
        // asStored is filled only for rows whose stored amount or DC is past the range, so the
        // list can show those figures as stored.
        if (const CurrencyTotal amount = sql::toFigure(r[3]), dc = sql::toFigure(r[4]); !amount.value() || !dc.value())
            out.back().asStored.emplace(amount, dc);
    }
    return out;
}

}  // namespace pel::purchase
