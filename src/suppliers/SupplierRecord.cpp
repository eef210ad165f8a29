/*
 * Loads, adds, edits and deletes Trader rows for Supplier, and moves or sets a supplier's stored
 * payable. Save checks text widths and the money range before any transaction opens, then either
 * inserts under a freshly allocated code or rewrites the row and moves NowBalance by the change in
 * the opening payable. Delete re-reads the row inside its transaction and deletes only when it
 * still equals the listed row. UpdateBalance and RepairBalance write within the caller's
 * transaction. Every database failure becomes an error box text here, through failureOf or
 * asErrorBox.
 */
#include "suppliers/SupplierRecord.h"

#include <array>
#include <optional>

#include "db/CodeNumbering.h"
#include "db/TableDefs.h"
#include "platform/Services.h"

namespace pel::suppliers {

namespace {

const QString kSaveFailed = QStringLiteral("자료를 저장하는 중 오류가 발생했습니다.");
const QString kMoveFailed = QStringLiteral("자료를 수정하는 중 오류가 발생했습니다.");
const QString kDeleteFailed = QStringLiteral("자료를 삭제하는 중 오류가 발생했습니다.");

// Supplier codes are named by purchase lines and payments; a code any of them still holds is never
// given again.
const CodeSpace& supplierCodes() {
    // New codes are numbered in Trader.CODE while skipping any still referenced by Buy.TCode or
    // Pay.TCode.
    static const CodeSpace s{{QStringLiteral("Trader"), QStringLiteral("CODE")},
                             {{QStringLiteral("Buy"), QStringLiteral("TCode")},
                              {QStringLiteral("Pay"), QStringLiteral("TCode")}},
                             6};
    return s;
}

// The failure of the last statement, told in the error box that opens with sentence.
DbFailure failureOf(const sql::Database& db, const QString& sentence) {
    DbFailure f = DbFailure::fromDatabase(db);
    return f.asErrorBox(sentence);
}

// The width is looked up by a linear scan ignoring case; 0 for an unknown column, which tooLong
// treats as unlimited.
int widthOf(const QString& column) {
    for (const schema::Column& c : schema::traderTable().columns)
        if (c.name.compare(column, Qt::CaseInsensitive) == 0) return c.size;
    return 0;
}

// The first text longer than its column, counted in characters as the table counts them.
std::optional<Refused> tooLong(const SupplierFields& f, const QString& code) {
    for (const SupplierTextColumn& t : kSupplierTexts) {
        const QString column = QString::fromLatin1(t.column);
        const int width = widthOf(column);
        // toUcs4 counts code points, so a character outside the basic plane counts once and not as
        // two UTF-16 units; 40 letters pass C_Name 40 and 41 are refused.
        if (width > 0 && (f.*t.field).toUcs4().size() > width)
            return Refused{Refusal::FieldRefused, code, column, width};
    }
    return std::nullopt;
}

}  // namespace

void Supplier::setBaseBalance(Currency base) {
    // m_now must be moved while m_base still holds the old opening payable; swapping the two lines
    // would make the move zero.
    m_now = Currency::balanceMovedBy(m_now, m_base, base);
    m_base = base;
}

void Supplier::ClearField() {
    m_code.clear();
    m_enterDate.clear();
    fields = SupplierFields{};
    m_base = Currency{};
    m_now = Currency{};
}

Outcome<bool> Supplier::Find() {
    // The result order is BaseBalance, NowBalance, the 13 texts, then EnterDate, so r[0] and r[1]
    // are the balances, r[2+i] the texts and r[15] the date.
    QStringList cols{QStringLiteral("BaseBalance"), QStringLiteral("NowBalance")};
    for (const SupplierTextColumn& t : kSupplierTexts) cols << QString::fromLatin1(t.column);
    cols << QStringLiteral("EnterDate");
    const QString q = QStringLiteral("SELECT %1 FROM Trader WHERE CODE = ?").arg(cols.join(QStringLiteral(", ")));
    sql::Snapshot rs;
    if (!rs.load(*m_db, q, {m_code})) return DbFailure::fromDatabase(*m_db, q);
    // On no row it returns before any assignment, so held values stay as they were.
    if (rs.RecordCount() == 0) return false;
    // An imported supplier may hold empty (Null) fields: they read as "" and 0, so it opens and
    // can be edited like any other.
    const auto& r = rs.row(0);
    m_base = sql::toCurrency(r[0]);
    m_now = sql::toCurrency(r[1]);
    for (size_t i = 0; i < kSupplierTexts.size(); ++i) fields.*kSupplierTexts[i].field = sql::toText(r[2 + i]);
    m_enterDate = sql::toText(r[2 + kSupplierTexts.size()]);
    return true;
}

DoneResult Supplier::Save(bool isNew, const std::optional<Supplier>& loaded) {
    // A new supplier may have an empty code, since its code is allocated below.
    if (!isNew && m_code.isEmpty()) return Refused{Refusal::NoCode, m_code};
    // A new supplier is refused with an empty code, because it has none yet.
    if (auto r = tooLong(fields, isNew ? QString() : m_code)) return *r;
    // The payable of an edit is made below from the stored one; a new supplier is named by its name.
    if (!m_base.storable() || (isNew && !m_now.storable()))
        return Refused{Refusal::OutOfRange, isNew ? fields.name : m_code};

    // The transaction opens only after the checks that need no database, so those refusals leave
    // nothing open.
    sql::Transaction tx(*m_db);
    if (!tx.active()) return failureOf(*m_db, kSaveFailed);

    sql::Params texts;
    for (const SupplierTextColumn& t : kSupplierTexts) texts.push_back(fields.*t.field);

    if (isNew) {
        // The code is allocated inside the same transaction as the INSERT.
        const Outcome<QString> next = NextUnusedCode(*m_db, supplierCodes());
        if (!next) {
            DbFailure f = next.failure();
            return f.asErrorBox(kSaveFailed);
        }
        QStringList cols{QStringLiteral("CODE"), QStringLiteral("BaseBalance"), QStringLiteral("NowBalance")};
        for (const SupplierTextColumn& t : kSupplierTexts) cols << QString::fromLatin1(t.column);
        cols << QStringLiteral("EnterDate");
        // The parameters follow the 17 columns: CODE, the two balances, the 13 texts, then
        // EnterDate.
        sql::Params p{*next, QVariant::fromValue(m_base), QVariant::fromValue(m_now)};
        p.insert(p.end(), texts.begin(), texts.end());
        const QString today = clock().today().toString(QStringLiteral("yyyy-MM-dd"));
        p.push_back(today);
        // A plain INSERT: a code taken meanwhile is a key collision and fails, never an overwrite.
        const QString q = QStringLiteral("INSERT INTO Trader (%1) VALUES (%2)")
                              .arg(cols.join(QStringLiteral(", ")),
                                   QStringList(cols.size(), QStringLiteral("?")).join(QStringLiteral(",")));
        if (!m_db->exec(q, p)) return failureOf(*m_db, kSaveFailed);
        if (!tx.commit()) return failureOf(*m_db, kSaveFailed);
        // The held code and date change only after the commit succeeds.
        m_code = *next;
        m_enterDate = today;
        return Done{};
    }

    // The stored payable moves by the change of the opening payable, against the payables stored
    // now, so a move another station made meanwhile is kept.
    const QString read = QStringLiteral("SELECT BaseBalance, NowBalance, EnterDate FROM Trader WHERE CODE = ?");
    sql::Snapshot stored;
    if (!stored.load(*m_db, read, {m_code})) return failureOf(*m_db, kSaveFailed);
    // A supplier deleted since it was loaded is NotFound and nothing is written.
    if (stored.RecordCount() == 0) return Refused{Refusal::NotFound, m_code};
    if (loaded) {
        Supplier now(*m_db);
        now.setCode(m_code);
        const Outcome<bool> found = now.Find();
        if (!found.ok()) return found.failure();
        // The current payable is left out of the comparison, because purchases and payments move
        // it legitimately.
        if (!found.value() || now.fields != loaded->fields || now.m_base != loaded->m_base)
            return Refused{Refusal::Changed, m_code};
    }
    // For example, a stored payable of 300,000 and an opening payable changed from 100,000 to
    // 80,000 give 280,000; no value means the sum leaves the range, which is OutOfRange.
    const std::optional<Currency> now =
        Currency::storableSum({sql::toCurrency(stored.field(1)), m_base, -sql::toCurrency(stored.field(0))});
    if (!now) return Refused{Refusal::OutOfRange, m_code};
    QStringList sets;
    for (const SupplierTextColumn& t : kSupplierTexts) sets << QString::fromLatin1(t.column) + QStringLiteral(" = ?");
    sets << QStringLiteral("NowBalance = ?") << QStringLiteral("BaseBalance = ?");
    // The order is texts, NowBalance, BaseBalance, then CODE for the WHERE, matching the SET list
    // and the final ?.
    sql::Params p = texts;
    p.push_back(QVariant::fromValue(*now));
    p.push_back(QVariant::fromValue(m_base));
    p.push_back(m_code);
    const QString q = QStringLiteral("UPDATE Trader SET %1 WHERE CODE = ?").arg(sets.join(QStringLiteral(", ")));
    if (!m_db->exec(q, p)) return failureOf(*m_db, kSaveFailed);
    // No changed row means the row vanished between the read and the update.
    if (m_db->changes() == 0) return Refused{Refusal::NotFound, m_code};
    if (!tx.commit()) return failureOf(*m_db, kSaveFailed);
    // The held payable takes the stored-derived value, not the one held before the save.
    m_now = *now;
    m_enterDate = sql::toText(stored.field(2));
    return Done{};
}

DoneResult Supplier::Delete(const SupplierRow& listed) {
    if (m_code.isEmpty()) return Refused{Refusal::NotFound, m_code};
    // A listed row of another code can never stand for this supplier.
    if (listed.code != m_code) return Refused{Refusal::Changed, m_code};
    sql::Transaction tx(*m_db);
    if (!tx.active()) return failureOf(*m_db, kDeleteFailed);
    // The re-read happens inside the transaction, so the comparison and the DELETE see the same
    // row.
    const Outcome<std::optional<SupplierRow>> stored = ReadSupplierRow(*m_db, m_code);
    if (!stored) {
        DbFailure f = stored.failure();
        return f.asErrorBox(kDeleteFailed);
    }
    if (!stored->has_value()) return Refused{Refusal::NotFound, m_code};
    // The comparison covers every field, including exact stored money, not only the shown columns.
    if (**stored != listed) return Refused{Refusal::Changed, m_code};
    if (!m_db->exec(QStringLiteral("DELETE FROM Trader WHERE CODE = ?"), {m_code})) {
        // A foreign-key violation means Buy or Pay rows still name the supplier, which is reported
        // as InUse.
        if (m_db->lastError().extended == SQLITE_CONSTRAINT_FOREIGNKEY) return Refused{Refusal::InUse, m_code};
        return failureOf(*m_db, kDeleteFailed);
    }
    if (m_db->changes() == 0) return Refused{Refusal::NotFound, m_code};
    if (!tx.commit()) return failureOf(*m_db, kDeleteFailed);
    return Done{};
}

DoneResult Supplier::UpdateBalance(sql::Database& db, const QString& code, Currency add, Currency less) {
    if (code.isEmpty()) return Refused{Refusal::NoCode, code};
    const QString read = QStringLiteral("SELECT NowBalance FROM Trader WHERE CODE = ?");
    sql::Snapshot stored;
    if (!stored.load(db, read, {code})) return failureOf(db, kMoveFailed);
    if (stored.RecordCount() == 0) return Refused{Refusal::NotFound, code};
    // For example, a stored 100,000 with add 50,000 and less 20,000 gives 130,000.
    const std::optional<Currency> now = Currency::storableSum({sql::toCurrency(stored.field(0)), add, -less});
    if (!now) return Refused{Refusal::OutOfRange, code};
    if (!db.exec(QStringLiteral("UPDATE Trader SET NowBalance = ? WHERE CODE = ?"), {QVariant::fromValue(*now), code}))
        return failureOf(db, kMoveFailed);
    return Done{};
}

VoidOutcome Supplier::RepairBalance(sql::Database& db, const QString& code, Currency balance) {
    // The payable is set outright without reading the stored value.
    const QString q = QStringLiteral("UPDATE Trader SET NowBalance = ? WHERE CODE = ?");
    if (!db.exec(q, {QVariant::fromValue(balance), code})) return DbFailure::fromDatabase(db, q);
    return {};
}

}  // namespace pel::suppliers
