/*
 * Stores and lists the customers of the Client table. Customer::Find reads one row by code, Save
 * inserts or rewrites it in one transaction, and Delete removes a row only while the stored row
 * still equals the one a list showed. The lists come from readClientRows, which reads every column
 * by name into a ClientRow, so a listed row can later be compared whole with a fresh read. Save
 * checks dates, widths and money ranges before opening its transaction; every write checks each
 * statement and commits only at the end, returning a refusal or failure otherwise.
 */
#include "credit/Customer.h"

#include <QDate>

#include "common/TextHelpers.h"
#include "db/CodeNumbering.h"
#include "platform/Services.h"

namespace pel::credit {

namespace {
std::optional<Refused> checkClientWidths(const Customer& c) {
    using W = ClientWidths;
    // Checked in this order, the first field wider than its column is the one refused; both phone
    // numbers share one width and caption, as do the two date fields.
    const std::pair<const QString*, std::pair<int, const char*>> fields[] = {
        {&c.fldName, {W::Name, "고객명"}},     {&c.fldTel1, {W::Phone, "전화번호"}},
        {&c.fldTel2, {W::Phone, "전화번호"}},  {&c.fldZipCode, {W::Post, "우편번호"}},
        {&c.fldAddr1, {W::Addr1, "주소"}},     {&c.fldAddr2, {W::Addr2, "주소"}},
        {&c.fldMemo, {W::Memo, "메모"}},       {&c.fldBirthDay(), {W::Date, "생일"}},
        {&c.fldMemoDay(), {W::Date, "기념일"}},
    };
    // Returns at the first refusal, so only one too-long field is reported per save even when
    // several are too long.
    for (const auto& [text, rule] : fields)
        if (auto r = checkWidth(*text, rule.first, QString::fromUtf8(rule.second))) return r;
    return std::nullopt;
}

// The text is escaped before being wrapped in %, so a typed % or _ matches itself; the queries
// name backslash as the escape character.
QString likeContains(const QString& t) { return QLatin1Char('%') + sql::escapeLike(t) + QLatin1Char('%'); }

// Every stored field, read by column name; money exactly as stored.
Outcome<std::vector<ClientRow>> readClientRows(sql::Database& db, const QString& where, const sql::Params& params) {
    // where is appended as given, so callers pass it with its leading space and bind its values
    // through params.
    const QString q = QStringLiteral(
                          "SELECT CODE, EnterDate, Name, BaseBalance, NowBalance, Phone1, Phone2, Post, Addr1, Addr2,"
                          " BirthDay, MemoDay, Bigo FROM Client") +
                      where + QStringLiteral(" ORDER BY Name, CODE");
    sql::Snapshot rs;
    if (!rs.load(db, q, params)) return DbFailure::fromDatabase(db, q);
    // Columns are found by name once, before the row loop, so the order of the SELECT list does
    // not matter here, unlike in Find.
    const auto col = [&rs](const char* name) { return rs.fieldIndex(QString::fromLatin1(name)); };
    const int code = col("CODE"), enter = col("EnterDate"), name = col("Name"), base = col("BaseBalance"),
              now = col("NowBalance"), phone1 = col("Phone1"), phone2 = col("Phone2"), post = col("Post"),
              addr1 = col("Addr1"), addr2 = col("Addr2"), birth = col("BirthDay"), memoDay = col("MemoDay"),
              memo = col("Bigo");
    std::vector<ClientRow> out;
    out.reserve(rs.rows().size());
    // Money goes through StoredFigure::read, keeping the value exactly as the column holds it, so
    // a ClientRow equals a later read only while nothing stored has changed.
    for (const auto& r : rs.rows())
        out.push_back(ClientRow{.code = sql::toText(r[code]),
                                .enterDate = sql::toText(r[enter]),
                                .name = sql::toText(r[name]),
                                .phone1 = sql::toText(r[phone1]),
                                .phone2 = sql::toText(r[phone2]),
                                .post = sql::toText(r[post]),
                                .addr1 = sql::toText(r[addr1]),
                                .addr2 = sql::toText(r[addr2]),
                                .memo = sql::toText(r[memo]),
                                .birthDay = sql::toText(r[birth]),
                                .memoDay = sql::toText(r[memoDay]),
                                .baseBalance = sql::StoredFigure::read(r[base]),
                                .nowBalance = sql::StoredFigure::read(r[now])});
    return out;
}
}  // namespace

// The digit scan comes first: a mask with nothing typed gives only separators and becomes empty. A
// partly filled box such as "1980-03-1" has digits but is not eight plain digits, so it is
// returned unchanged and then fails isDayText.
QString Customer::dayText(const QString& s) {
    bool anyDigit = false;
    for (QChar ch : s) anyDigit = anyDigit || ch.isDigit();
    if (!anyDigit) return QString();
    if (s.size() == 8 && IsAllDigits(s)) return s.left(4) + QLatin1Char('-') + s.mid(4, 2) + QLatin1Char('-') + s.mid(6, 2);
    return s;
}

// An empty result counts as storable; otherwise the text must parse as an existing yyyy-MM-dd
// date, so the thirtieth of February is refused.
bool Customer::isDayText(const QString& s) {
    const QString t = dayText(s);
    return t.isEmpty() || QDate::fromString(t, QStringLiteral("yyyy-MM-dd")).isValid();
}

void Customer::setFldBaseBalance(Currency v) {
    // The move uses the old m_base, so it must come before m_base is replaced. Example: base 100,
    // current 150, new base 130 moves the current balance to 180.
    m_now = Currency::balanceMovedBy(m_now, m_base, v);
    m_base = v;
}

void Customer::ClearField() {
    fldCode.clear();
    fldName.clear();
    fldTel1.clear();
    fldTel2.clear();
    fldZipCode.clear();
    fldAddr1.clear();
    fldAddr2.clear();
    fldMemo.clear();
    m_birthDay.clear();
    m_memoDay.clear();
    m_enterDate.clear();
    m_base = Currency();
    m_now = Currency();
}

Outcome<bool> Customer::Find(sql::Database& db) {
    static const QString q = QStringLiteral(
        "SELECT Name, BaseBalance, NowBalance, Phone1, Phone2, Post, Addr1, Addr2, BirthDay, MemoDay, Bigo,"
        " EnterDate FROM Client WHERE CODE = ?");
    sql::Snapshot rs;
    if (!rs.load(db, q, {fldCode})) return DbFailure::fromDatabase(db, q);
    if (rs.RecordCount() == 0) return false;
    fldName = sql::toText(rs.field(0));
    // Fields are taken by position, so this order must match the SELECT list above.
    m_base = sql::toCurrency(rs.field(1));
    m_now = sql::toCurrency(rs.field(2));
    fldTel1 = sql::toText(rs.field(3));
    fldTel2 = sql::toText(rs.field(4));
    fldZipCode = sql::toText(rs.field(5));
    fldAddr1 = sql::toText(rs.field(6));
    fldAddr2 = sql::toText(rs.field(7));
    m_birthDay = sql::toText(rs.field(8));
    m_memoDay = sql::toText(rs.field(9));
    fldMemo = sql::toText(rs.field(10));
    m_enterDate = sql::toText(rs.field(11));
    return true;
}

Outcome<QString> NextClientCode(sql::Database& db) {
    // The CREDIT and Receive TCODE columns are passed along with Client.CODE, so a code that a
    // sale or receipt still refers to is never issued again, even after its customer row is gone.
    const CodeSpace space{{QStringLiteral("Client"), QStringLiteral("CODE")},
                          {{QStringLiteral("CREDIT"), QStringLiteral("TCODE")},
                           {QStringLiteral("Receive"), QStringLiteral("TCODE")}},
                          6};
    return NextUnusedCode(db, space);
}

bool Customer::StandsAsLoaded(const Customer& loaded) const {
    // Leaves out m_now and m_enterDate, so only the fields an edit can change are compared.
    return fldCode == loaded.fldCode && fldName == loaded.fldName && fldTel1 == loaded.fldTel1 &&
           fldTel2 == loaded.fldTel2 && fldZipCode == loaded.fldZipCode && fldAddr1 == loaded.fldAddr1 &&
           fldAddr2 == loaded.fldAddr2 && fldMemo == loaded.fldMemo && m_birthDay == loaded.m_birthDay &&
           m_memoDay == loaded.m_memoDay && m_base == loaded.m_base;
}

DoneResult Customer::Save(sql::Database& db, bool bNew, const std::optional<Customer>& loaded) {
    // All checks run before the transaction opens, so a refusal here writes nothing.
    for (const QString* day : {&m_birthDay, &m_memoDay})
        if (!isDayText(*day)) return Refused(Refusal::BadDate, *day);
    if (auto r = checkClientWidths(*this)) return *r;
    if (!bNew && fldCode.isEmpty()) return Refused(Refusal::NoClient);
    // The current balance of an edit is made below from the stored one.
    if (auto r = bNew ? checkStorable(fldName, {m_base, m_now}) : checkStorable(fldCode, {m_base})) return *r;
    // From here to commit everything runs in one transaction; each early return leaves before
    // commit. A new customer was checked above by name with both balances, since both are
    // inserted. An edit was checked only on its opening balance, because its current balance is
    // computed from the stored one.
    sql::Transaction tx(db);
    if (!tx.active()) return creditFailure(db, kSaveFailed);
    if (bNew) {
        // The code is chosen inside the transaction, so the read of used codes and the insert go
        // together.
        const auto code = NextClientCode(db);
        if (!code) return code.failure();
        const QString today = clock().now().date().toString(QStringLiteral("yyyy-MM-dd"));
        // A new customer is written with NowBalance equal to whatever m_now holds, which
        // setFldBaseBalance has kept moving along with the base.
        if (!db.exec(QStringLiteral("INSERT INTO Client (CODE, EnterDate, Name, BaseBalance, NowBalance, Phone1, "
                                    "Phone2, Post, Addr1, Addr2, BirthDay, MemoDay, Bigo)"
                                    " VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                     {*code, today, fldName, money(m_base), money(m_now), fldTel1, fldTel2, fldZipCode, fldAddr1,
                      fldAddr2, m_birthDay, m_memoDay, fldMemo}))
            return creditFailure(db, kSaveFailed);
        if (!tx.commit()) return creditFailure(db, kSaveFailed);
        // The held object takes its new code and enter date only after commit, so a failed insert
        // leaves fldCode as it was.
        fldCode = *code;
        m_enterDate = today;
        return Done{};
    }
    static const QString read =
        QStringLiteral("SELECT BaseBalance, NowBalance, EnterDate FROM Client WHERE CODE = ?");
    sql::Snapshot rs;
    // The stored balances are read inside the transaction, so the difference computed below uses
    // the same row the update rewrites.
    if (!rs.load(db, read, {fldCode})) return creditFailure(db, kSaveFailed, read);
    if (rs.RecordCount() == 0) return Refused(Refusal::ClientGone, fldCode);
    // Only a caller that passes the customer as loaded gets the stored row compared; without it
    // the rewrite goes ahead on the code alone.
    if (loaded) {
        Customer stored;
        stored.fldCode = fldCode;
        const Outcome<bool> found = stored.Find(db);
        if (!found.ok()) return found.failure();
        // A row that vanished between the two reads is also refused as changed.
        if (!found.value() || !stored.StandsAsLoaded(*loaded)) return Refused(Refusal::RowChanged, fldCode);
    }
    // The stored balance moves by the change of the opening balance only: a credit or receipt
    // booked meanwhile on another station stays counted.
    const std::optional<Currency> movedNow =
        Currency::storableSum({sql::toCurrency(rs.field(1)), m_base, -sql::toCurrency(rs.field(0))});
    // Example: stored base 100 and current 250 (a credit of 150 booked elsewhere), new base 130:
    // 250 + 130 − 100 = 280. storableSum gives nullopt when the sum cannot be stored, refused as
    // OutOfRange about the code.
    if (!movedNow) return Refused(Refusal::OutOfRange, fldCode);
    const Currency storedNow = *movedNow;
    if (!db.exec(QStringLiteral("UPDATE Client SET Name = ?, BaseBalance = ?, NowBalance = ?, Phone1 = ?, Phone2 = ?,"
                                " Post = ?, Addr1 = ?, Addr2 = ?, BirthDay = ?, MemoDay = ?, Bigo = ? WHERE CODE = ?"),
                 {fldName, money(m_base), money(storedNow), fldTel1, fldTel2, fldZipCode, fldAddr1, fldAddr2,
                  m_birthDay, m_memoDay, fldMemo, fldCode}))
        return creditFailure(db, kSaveFailed);
    if (!tx.commit()) return creditFailure(db, kSaveFailed);
    // The held balance and enter date are taken from what was written and read, so RowOfClient
    // then gives the row a fresh read would list.
    m_now = storedNow;
    m_enterDate = sql::toText(rs.field(2));
    return Done{};
}

DoneResult Customer::Delete(sql::Database& db, const ClientRow& listed) {
    const QString& code = listed.code;
    sql::Transaction tx(db);
    if (!tx.active()) return creditFailure(db, kDeleteFailed);
    // Read as the lists read it, every field: another customer under a code that came back may match
    // the one listed in every field the list shows.
    const auto stored = readClientRows(db, QStringLiteral(" WHERE CODE = ?"), {code});
    // A failed read yields the generic delete failure, without the query text that other read
    // failures pass.
    if (!stored) return creditFailure(db, kDeleteFailed);
    if (stored->empty()) return Refused(Refusal::ClientGone, code);
    if (stored->front() != listed) return Refused(Refusal::RowChanged, code);
    // ?1 binds the one code into both subqueries; the sum counts credit sales and receipts that
    // refer to the customer.
    static const QString used = QStringLiteral(
        "SELECT (SELECT count(*) FROM CREDIT WHERE TCODE = ?1) + (SELECT count(*) FROM Receive WHERE TCODE = ?1)");
    const auto n = db.scalar(used, {code});
    if (!n) return creditFailure(db, kDeleteFailed, used);
    // The refusal names the customer by its stored name, which the screen can show.
    if (sql::toInt64(*n) > 0) return Refused(Refusal::ClientInUse, stored->front().name);
    if (!db.exec(QStringLiteral("DELETE FROM Client WHERE CODE = ?"), {code})) return creditFailure(db, kDeleteFailed);
    // No row deleted means the customer vanished between the read and the delete.
    if (db.changes() == 0) return Refused(Refusal::ClientGone, code);
    if (!tx.commit()) return creditFailure(db, kDeleteFailed);
    return Done{};
}

ClientRow RowOfClient(const Customer& c) {
    // Balances go through StoredFigure::written, the counterpart of the read in readClientRows, so
    // this row compares with later reads the way a listed one does.
    return ClientRow{.code = c.fldCode,
                     .enterDate = c.fldEnterDate(),
                     .name = c.fldName,
                     .phone1 = c.fldTel1,
                     .phone2 = c.fldTel2,
                     .post = c.fldZipCode,
                     .addr1 = c.fldAddr1,
                     .addr2 = c.fldAddr2,
                     .memo = c.fldMemo,
                     .birthDay = c.fldBirthDay(),
                     .memoDay = c.fldMemoDay(),
                     .baseBalance = sql::StoredFigure::written(c.fldBaseBalance()),
                     .nowBalance = sql::StoredFigure::written(c.fldNowBalance())};
}

DoneResult Customer::UpdateBalance(sql::Database& db, const QString& sCode, Currency cValue) {
    // An empty code is refused before any transaction opens.
    if (sCode.isEmpty()) return Refused(Refusal::NoClient);
    sql::Transaction tx(db);
    if (!tx.active()) return creditFailure(db, kEditFailed);
    auto moved = MoveBalance(db, sCode, cValue);
    // A refusal or failure from MoveBalance is returned as it is, before commit.
    if (!moved) return moved;
    if (!tx.commit()) return creditFailure(db, kEditFailed);
    return Done{};
}

Outcome<QString> Customer::GetClientName(sql::Database& db, const QString& sCode) {
    static const QString q = QStringLiteral("SELECT Name FROM Client WHERE CODE = ?");
    sql::Snapshot rs;
    if (!rs.load(db, q, {sCode})) return DbFailure::fromDatabase(db, q);
    if (rs.RecordCount() == 0) return QString();
    return sql::toText(rs.field(0));
}

Outcome<std::vector<ClientRow>> LoadClientRows(sql::Database& db, const QString& text) {
    // An empty text reads every row, with no WHERE clause at all.
    if (text.isEmpty()) return readClientRows(db, QString(), {});
    return readClientRows(db, QStringLiteral(" WHERE Name LIKE ? ESCAPE '\\'"), {likeContains(text)});
}

Outcome<std::vector<ClientRow>> SearchClientRows(sql::Database& db, const QString& text) {
    const PartySearch search = ReadPartySearch(text);
    switch (search.by) {
    case PartySearch::By::Everyone: return readClientRows(db, QString(), {});
    case PartySearch::By::ShortNumber:
        // Numbered placeholders bind the contains pattern once and the two code forms
        // ReadPartySearch gave as ?2 and ?3.
        return readClientRows(db, QStringLiteral(" WHERE Addr2 LIKE ?1 ESCAPE '\\' OR CODE = ?2 OR CODE = ?3"),
                              {likeContains(text), search.codes[0], search.codes[1]});
    // Only a leading % here: the digits must end a phone number, unlike the contains match used
    // for names and Addr2.
    case PartySearch::By::LongNumber:
        return readClientRows(
            db, QStringLiteral(" WHERE Phone1 LIKE ?1 ESCAPE '\\' OR Phone2 LIKE ?1 ESCAPE '\\' OR CODE = ?2"),
            {QLatin1Char('%') + sql::escapeLike(text), search.codes[0]});
    // Name breaks out to the name search below, which also serves any value the switch does not
    // list.
    case PartySearch::By::Name: break;
    }
    return readClientRows(db, QStringLiteral(" WHERE Name LIKE ? ESCAPE '\\'"), {likeContains(text)});
}

}  // namespace pel::credit
