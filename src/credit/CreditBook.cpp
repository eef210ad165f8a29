/*
 * Books, lists, edits and deletes rows of the CREDIT table while keeping the customer's balance in
 * step with each row's TOTAL. AddCredit wraps BookCredit in a transaction. Every edit goes through
 * editCredit, which opens a transaction, rereads the stored row with readCredit, refuses it when
 * it differs from the row the list shows, and then runs the edit's own write step, committing only
 * when that step succeeds. In each path shown, the balance move (MoveBalance or
 * MoveBalanceIfStored) and the row's own statement run inside the same transaction. Figures are
 * checked against what their columns can hold before anything is written.
 */
#include "credit/CreditBook.h"

#include "common/TextHelpers.h"
#include "db/Dao.h"
#include "platform/Services.h"

namespace pel::credit {

namespace {
// A credit row's TOTAL: a whole amount, halves away from zero, exactly; OutOfRange for code's
// balance when it rounds past the money range.
Result<Currency> roundWhole(const QString& code, Currency c) {
    // Halves round away from zero: 1234.5 becomes 1235, and -1234.5 becomes -1235.
    if (const std::optional<Currency> r = c.roundedInRange({0, Rounding::HalfAwayFromZero})) return *r;
    return Refused(Refusal::OutOfRange, code);
}

// The figures of a row as its columns keep them (PRICE is a Double column), or OutOfRange.
std::optional<Refused> checkRowFigures(const QString& code, Currency price, Currency dc, Currency total) {
    // PRICE is checked as a Real column on its own; DC and TOTAL are checked against the default
    // column kind.
    if (auto r = checkStorable(code, {price}, Currency::Column::Real)) return r;
    return checkStorable(code, {dc, total});
}

struct StoredCredit {
    QString clientCode;
    Currency price;
    Currency dc, total;
    QString date, detail, memo, time;
    bool pastRange = false;  // a figure stored past the money range, which price, dc or total do not hold
};

// The stored row of code, or nothing when there is none; RowChanged when the list's row (shown)
// is no longer what is stored under its key. The columns are read as LoadCreditRows reads them.
Result<StoredCredit> readCredit(sql::Database& db, long code, const QString& sentence,
                                const std::optional<CreditRow>& shown) {
    static const QString q = QStringLiteral(
        "SELECT TCODE, PRICE, DC, TOTAL, CREDITDATE, DETAIL, BIGO, CreditTime FROM CREDIT WHERE CODE = ?");
    sql::Snapshot rs;
    // The caller's sentence (edit or delete) names the failure.
    if (!rs.load(db, q, {static_cast<qlonglong>(code)})) return creditFailure(db, sentence, q);
    if (rs.RecordCount() == 0) return Refused(Refusal::CreditGone, QString::number(code));
    StoredCredit s;
    s.clientCode = sql::toText(rs.field(QStringLiteral("TCODE")));
    s.price = sql::toCurrency(rs.field(QStringLiteral("PRICE")));
    s.dc = sql::toCurrency(rs.field(QStringLiteral("DC")));
    s.total = sql::toCurrency(rs.field(QStringLiteral("TOTAL")));
    s.date = sql::toText(rs.field(QStringLiteral("CREDITDATE")));
    s.detail = sql::toText(rs.field(QStringLiteral("DETAIL")));
    s.memo = sql::toText(rs.field(QStringLiteral("BIGO")));
    s.time = sql::toText(rs.field(QStringLiteral("CreditTime")));
    // A figure whose stored value cannot be read as a Currency marks the whole row, since the
    // Currency fields then do not hold what is stored.
    for (const char* figure : {"PRICE", "DC", "TOTAL"})
        if (!sql::toFigure(rs.field(QString::fromLatin1(figure))).value()) s.pastRange = true;
    // The booking time too: a row deleted and booked anew under the key may match in every other field.
    if (shown && (shown->code != code || shown->clientCode != s.clientCode || shown->date != s.date ||
                  shown->detail != s.detail || shown->price != s.price || shown->dc != s.dc ||
                  shown->total != s.total || shown->memo != s.memo || shown->time != s.time))
        return Refused(Refusal::RowChanged, QString::number(code));
    return s;
}
}  // namespace

std::optional<Refused> CheckCreditAmount(Currency amount, std::optional<Currency> remaining) {
    // A zero or negative amount is refused. An amount equal to what remains passes; only more than
    // that is OverDue, with the remaining figure shown as a whole number.
    if (amount <= Currency()) return Refused(Refusal::NoAmount);
    if (remaining && amount > *remaining) return Refused(Refusal::OverDue, MoneyText(*remaining, 0, true));
    return std::nullopt;
}

// The checks run in order: client, text widths, the pick, figures, key, and balance; only after
// all of them is the row inserted. It opens no transaction itself, and AddCredit supplies one. rec
// is changed along the way: its code is set to -1 when no number can be drawn, and to the drawn
// number otherwise. Its time is set even when a later step refuses.
Result<long> BookCredit(sql::Database& db, const Picked& client, CreditRecord& rec, const QDateTime& at) {
    if (client.code.trimmed().isEmpty()) return Refused(Refusal::NoClient);
    if (auto r = checkWidth(rec.detail, CreditWidths::Detail, QStringLiteral("내역"))) return *r;
    if (auto r = checkWidth(rec.memo, CreditWidths::Bigo, QStringLiteral("메모"))) return *r;
    // The code may name another customer since the pick: only the one picked is booked on.
    if (auto picked = CheckPicked(db, client); !picked)
        return picked.refused() ? Result<long>(picked.refusal()) : picked.failure();
    if (auto r = checkRowFigures(client.code, rec.price, rec.dc, rec.total)) return *r;

    const auto next = NextNumber(db, QStringLiteral("CREDIT"), QStringLiteral("CODE"));
    if (!next) {
        rec.code = -1;
        return next.failure();
    }
    rec.code = *next;
    // The time uses dashes, so 9:05:07 is stored as "09-05-07".
    rec.creditTime = at.time().toString(QStringLiteral("HH-mm-ss"));
    // The number NextNumber gives is checked against the table, so an existing row is never
    // overwritten; a clash refuses with CodeTaken.
    const auto taken = db.scalar(QStringLiteral("SELECT count(*) FROM CREDIT WHERE CODE = ?"), {*next});
    if (!taken) return creditFailure(db, kSaveFailed);
    if (sql::toInt64(*taken) > 0) return Refused(Refusal::CodeTaken, QString::number(*next));

    // The balance first: a total that would carry it past the range stops the row before it is written.
    auto moved = MoveBalance(db, client.code, rec.total);
    if (moved.failed()) return moved.failure();
    if (moved.refused()) return moved.refusal();
    if (!db.exec(QStringLiteral("INSERT INTO CREDIT (CODE, CREDITDATE, TCODE, DETAIL, PRICE, DC, TOTAL, BIGO, CreditTime)"
                                " VALUES (?,?,?,?,?,?,?,?,?)"),
                 {*next, rec.creditDate, client.code, rec.detail, money(rec.price), money(rec.dc), money(rec.total),
                  rec.memo, rec.creditTime}))
        return creditFailure(db, kSaveFailed);
    return static_cast<long>(*next);
}

Result<long> AddCredit(sql::Database& db, const Picked& client, CreditRecord& rec) {
    sql::Transaction tx(db);
    if (!tx.active()) return creditFailure(db, kSaveFailed);
    auto r = BookCredit(db, client, rec, clock().now());
    // A refused or failed booking returns before commit, so nothing it did is committed.
    if (!r) return r;
    if (!tx.commit()) return creditFailure(db, kSaveFailed);
    return r;
}

Outcome<std::vector<CreditRow>> LoadCreditRows(sql::Database& db, const QString& from, const QString& to,
                                               const QString& clientCode) {
    QString q = QStringLiteral(
        "SELECT CREDIT.CODE AS CODE, CREDITDATE, TCODE, Client.Name AS Name, DETAIL, PRICE, DC, TOTAL,"
        " CREDIT.BIGO AS BIGO, CreditTime"
        " FROM CREDIT LEFT JOIN Client ON CREDIT.TCODE = Client.CODE WHERE CREDITDATE BETWEEN ? AND ?");
    // BETWEEN compares the date texts, inclusive at both ends, so both bounds must use the stored
    // "yyyy-MM-dd" form that SetCreditDate writes.
    sql::Params p{from, to};
    if (!clientCode.isEmpty()) {
        q += QStringLiteral(" AND TCODE = ?");
        p.push_back(clientCode);
    }
    q += QStringLiteral(" ORDER BY CREDITDATE, CREDIT.CODE");
    sql::Snapshot rs;
    if (!rs.load(db, q, p)) return step::failure(db, q);
    // Column positions are looked up once and then used for every row.
    const auto column = [&rs](const char* name) { return static_cast<size_t>(rs.fieldIndex(QString::fromLatin1(name))); };
    const size_t code = column("CODE"), date = column("CREDITDATE"), client = column("TCODE"), name = column("Name"),
                 detail = column("DETAIL"), price = column("PRICE"), dc = column("DC"), total = column("TOTAL"),
                 memo = column("BIGO"), time = column("CreditTime");
    std::vector<CreditRow> out;
    out.reserve(rs.rows().size());
    for (const auto& r : rs.rows()) {
        CreditRow row{.code = static_cast<long>(sql::toInt64(r[code])),
                      .date = sql::toText(r[date]),
                      .clientCode = sql::toText(r[client]),
                      .clientName = sql::toText(r[name]),
                      .detail = sql::toText(r[detail]),
                      .price = sql::toCurrency(r[price]),
                      .dc = sql::toCurrency(r[dc]),
                      .total = sql::toCurrency(r[total]),
                      .memo = sql::toText(r[memo]),
                      .time = sql::toText(r[time])};
        const std::array<CurrencyTotal, 3> stored{sql::toFigure(r[price]), sql::toFigure(r[dc]), sql::toFigure(r[total])};
        for (const CurrencyTotal& figure : stored)
            if (!figure.value()) row.asStored = stored;
        out.push_back(std::move(row));
    }
    return out;
}

bool PastRange(const std::vector<CreditRow>& rows) {
    for (const CreditRow& c : rows)
        if (c.asStored) return true;
    // With no stored figure past the range, the answer comes from pel::PastRange over price, dc
    // and total.
    return pel::PastRange(rows, &CreditRow::price, &CreditRow::dc, &CreditRow::total);
}

namespace {
// One edit of stored row code: a value refused on its own (before) stops it before the
// transaction; write runs inside it on the row as stored and the figures the edit leaves, and its
// refusal or failure rolls everything back.
template <class Write>
Result<CreditWrite> editCredit(sql::Database& db, long code, const std::optional<CreditRow>& shown,
                               const std::optional<Refused>& before, Write write) {
    if (code < 1) return Refused(Refusal::NoCreditKey);
    // Refusals that need no stored data come before the transaction, so they touch nothing.
    if (before) return *before;
    sql::Transaction tx(db);
    if (!tx.active()) return creditFailure(db, kEditFailed);
    auto stored = readCredit(db, code, kEditFailed, shown);
    if (!stored) return stored.refused() ? Result<CreditWrite>(stored.refusal()) : stored.failure();
    // Another program's figure past the money range: the row is no edit's to write back, its
    // total no balance move's to reckon with.
    if (stored->pastRange) return Refused(Refusal::StoredPastRange, QString::number(code));
    // w starts as the stored row, so fields the edit leaves alone come back with their stored
    // values.
    CreditWrite w{stored->price, stored->dc,     stored->total, stored->clientCode,
                  stored->date,  stored->detail, stored->memo,  stored->time};
    if (const DoneResult done = write(*stored, w); !done)
        return done.refused() ? Result<CreditWrite>(done.refusal()) : done.failure();
    if (!tx.commit()) return creditFailure(db, kEditFailed);
    return w;
}

QVariant keyOf(long code) { return static_cast<qlonglong>(code); }
}  // namespace

Result<CreditWrite> SetCreditAmount(sql::Database& db, long code, CreditAmount field, Currency value,
                                    const std::optional<CreditRow>& shown) {
    return editCredit(db, code, shown, std::nullopt, [&](const StoredCredit& s, CreditWrite& w) -> DoneResult {
        switch (field) {
        case CreditAmount::Price: w.price = value; break;
        case CreditAmount::Dc: w.dc = value; break;
        case CreditAmount::Total: break;
        }
        Result<Currency> net = value;
        // For Price or Dc the total is the new price minus discount; for Total the value itself is
        // used. For example, a price of 1000.6 with a discount of 0.1 gives 1000.5, which rounds
        // to a total of 1001.
        if (field != CreditAmount::Total) net = AmountSum(s.clientCode, {w.price, -w.dc});
        if (!net) return net.refusal();
        const Result<Currency> total = roundWhole(s.clientCode, *net);
        if (!total) return total.refusal();
        w.total = *total;
        if (auto r = checkRowFigures(s.clientCode, w.price, w.dc, w.total)) return *r;
        // The balance is moved with the new total and the stored total before the row is updated;
        // a refusal here leaves the row as stored.
        if (auto m = MoveBalanceIfStored(db, s.clientCode, w.total, s.total); !m) return m;
        if (!db.exec(QStringLiteral("UPDATE CREDIT SET PRICE = ?, DC = ?, TOTAL = ? WHERE CODE = ?"),
                     {money(w.price), money(w.dc), money(w.total), keyOf(code)}))
            return creditFailure(db, kEditFailed);
        return Done{};
    });
}

Result<CreditWrite> SetCreditDate(sql::Database& db, long code, const QDate& date,
                                  const std::optional<CreditRow>& shown) {
    // An invalid date is refused before the transaction, through editCredit's refusal step.
    const std::optional<Refused> bad = date.isValid() ? std::nullopt : std::optional(Refused(Refusal::BadDate));
    return editCredit(db, code, shown, bad, [&](const StoredCredit&, CreditWrite& w) -> DoneResult {
        // Stored as "yyyy-MM-dd", the text form LoadCreditRows' date range compares.
        const QString text = date.toString(QStringLiteral("yyyy-MM-dd"));
        if (!db.exec(QStringLiteral("UPDATE CREDIT SET CREDITDATE = ? WHERE CODE = ?"), {text, keyOf(code)}))
            return creditFailure(db, kEditFailed);
        w.date = text;
        return Done{};
    });
}

Result<CreditWrite> SetCreditClient(sql::Database& db, long code, const Picked& client,
                                    const std::optional<CreditRow>& shown) {
    return editCredit(db, code, shown, std::nullopt, [&](const StoredCredit& s, CreditWrite& w) -> DoneResult {
        // The code may name another customer since the pick: the row moves only to the one picked.
        if (auto picked = CheckPicked(db, client); !picked) return picked;
        const QString& clientCode = client.code;
        // When the row keeps its client, no balance moves; only the TCODE update runs.
        if (clientCode != s.clientCode) {
            // The old client's share goes from the stored total to zero first, then the new client
            // takes on the stored total.
            if (auto m = MoveBalanceIfStored(db, s.clientCode, Currency(), s.total); !m) return m;
            if (auto m = MoveBalanceIfStored(db, clientCode, s.total); !m) return m;
        }
        if (!db.exec(QStringLiteral("UPDATE CREDIT SET TCODE = ? WHERE CODE = ?"), {clientCode, keyOf(code)}))
            return creditFailure(db, kEditFailed);
        w.clientCode = clientCode;
        return Done{};
    });
}

Result<CreditWrite> SetCreditText(sql::Database& db, long code, CreditText field, const QString& text,
                                  const std::optional<CreditRow>& shown) {
    const bool detail = field == CreditText::Detail;
    // The width for the field being edited is checked before the transaction opens.
    const std::optional<Refused> tooLong = detail ? checkWidth(text, CreditWidths::Detail, QStringLiteral("내역"))
                                                  : checkWidth(text, CreditWidths::Bigo, QStringLiteral("메모"));
    return editCredit(db, code, shown, tooLong, [&](const StoredCredit&, CreditWrite& w) -> DoneResult {
        const QString q = detail ? QStringLiteral("UPDATE CREDIT SET DETAIL = ? WHERE CODE = ?")
                                 : QStringLiteral("UPDATE CREDIT SET BIGO = ? WHERE CODE = ?");
        if (!db.exec(q, {text, keyOf(code)})) return creditFailure(db, kEditFailed);
        (detail ? w.detail : w.memo) = text;
        return Done{};
    });
}

DoneResult DeleteCredit(sql::Database& db, long code, const std::optional<CreditRow>& shown) {
    if (code < 1) return Refused(Refusal::NoCreditKey);
    sql::Transaction tx(db);
    if (!tx.active()) return creditFailure(db, kDeleteFailed);
    auto stored = readCredit(db, code, kDeleteFailed, shown);
    if (!stored) return stored.refused() ? DoneResult(stored.refusal()) : stored.failure();
    // Unlike the edits, a row with a figure past the range is not refused here. The client's
    // balance drops the stored total before the row is deleted, in the same transaction.
    if (auto m = MoveBalanceIfStored(db, stored->clientCode, Currency(), stored->total); !m) return m;
    if (!db.exec(QStringLiteral("DELETE FROM CREDIT WHERE CODE = ?"), {static_cast<qlonglong>(code)}))
        return creditFailure(db, kDeleteFailed);
    if (!tx.commit()) return creditFailure(db, kDeleteFailed);
    return Done{};
}

}  // namespace pel::credit
