/*
 * Keeps three kinds of records and shows no message boxes itself: table names in TableName,
 * reservations in Reservation, and memo notes in MEMO in a separate database file. Every
 * reservation field is described by one rule. The rule gives the field's column, its caption, its
 * kind and its width. Checking typed text, binding it to a parameter and naming the column in an
 * UPDATE all go through that rule. Each write runs in a transaction that reads the row again
 * first, so the caller gets back either the stored row, a refusal sentence, a changed or gone
 * flag, or the database failure.
 */
#include "reservations/ReservationData.h"

#include <QDir>
#include <QFileInfo>

#include "common/AppState.h"
#include "common/TextHelpers.h"
#include "db/Dao.h"
#include "platform/SettingsStore.h"
#include "platform/TextLimit.h"
#include "shell/StartOfDay.h"

namespace pel::reservations {

namespace {

using sql::Params;
using sql::Snapshot;

using step::failure;
using step::load;
// The caption and width are put into a Korean sentence that names the field and its longest
// length. Both the table name check and the text-field check use it, so the two refusals read the
// same.
QString widthRefusal(const QString& caption, int width) {
    return QStringLiteral("[%1]은(는) 최대 %2자까지 입력할 수 있습니다.").arg(caption).arg(width);
}

// ---- reservation fields

enum class Kind { Text, Long, Amount };
// One row per Field. The width and takesEmpty members are read only for Kind::Text; number kinds
// carry 0 and false.
struct Rule {
    Field field;
    const char* column;
    const char* caption;
    Kind kind;
    int width;        // texts
    bool takesEmpty;  // texts
};

// The deposit and the balance are number cells of -100,000,000 to 100,000,000.
constexpr double kAmountLimit = 100000000.0;

// The table is built once, on first use. Its order sets the order in which FieldByTag compares
// tags, but it does not set the INSERT's column order.
const std::vector<Rule>& rules() {
    static const std::vector<Rule> r{
        {Field::RDate, "RDate", "접수일자", Kind::Text, 10, false},
        {Field::RTime, "RTime", "접수시간", Kind::Text, 5, false},
        {Field::Date, "Date", "예약 일자", Kind::Text, 10, true},
        {Field::Time, "Time", "예약시간", Kind::Text, 5, true},
        {Field::Name, "Name", "고객명", Kind::Text, 40, false},
        {Field::TelNum, "TelNum", "전화번호", Kind::Text, 15, true},
        {Field::Memo, "Memo", "내용", Kind::Text, 50, true},
        {Field::MemNum, "MemNum", "인원수", Kind::Long, 0, false},
        {Field::TableNum, "TableNum", "테이블", Kind::Text, 50, true},
        {Field::Earnest, "Earnest", "계약금", Kind::Amount, 0, false},
        {Field::MoneyLeft, "MoneyLeft", "잔금", Kind::Amount, 0, false},
    };
    return r;
}

// Linear search over the eleven rules, which cover every Field enumerator. A field missing from
// the table would get the first rule, RDate.
const Rule& ruleOf(Field f) {
    for (const Rule& r : rules())
        if (r.field == f) return r;
    return rules().front();
}

// The value bound for a checked text: a text, a whole number or an amount (empty = 0).
QVariant boundValue(Field f, const QString& text) {
    // Only text that CheckFieldText has already accepted reaches this switch, so a failed parse
    // falls back to a default Currency instead of an error.
    const Rule& r = ruleOf(f);
    switch (r.kind) {
    case Kind::Text: return text;
    // The guest count is read with the money parser and kept as whole units. Empty or unreadable
    // text binds the whole units of a default Currency.
    case Kind::Long: return static_cast<qlonglong>(ParseMoney(text).value_or(Currency()).wholeUnits());
    case Kind::Amount: {
        // Blanks around an amount are dropped before the emptiness test, so "  " binds the same
        // value as "".
        const QString t = text.trimmed();
        if (t.isEmpty()) return QVariant::fromValue(Currency());
        return QVariant::fromValue(ParseMoney(t).value_or(Currency()));
    }
    }
    return text;
}

// A NULL cell is kept apart from a stored zero, so comparing a shown row with the stored one sees
// the difference.
std::optional<Currency> optionalAmount(const QVariant& v) {
    if (v.isNull()) return std::nullopt;
    return sql::toCurrency(v);
}

}  // namespace

// ------------------------------------------------------------------ table names

Outcome<TableNames> ReadTableNames(sql::Database& db) {
    // A missing start-of-day record leaves tableCount at 0. A failed read of it is returned before
    // any name is read.
    TableNames out;
    const auto init = ReadStartOfDay(db);
    if (!init) return init.failure();
    if (*init) out.tableCount = (*init)->tableCount;
    Snapshot rs;
    const QString q = QStringLiteral("SELECT TableNo, NAME FROM TableName ORDER BY TableNo, rowid");
    if (auto f = load(db, rs, q)) return *f;
    // Rows come ordered by TableNo and then rowid, and try_emplace keeps only the first. If table
    // 3 has rows "A" (rowid 7) and "B" (rowid 9), "A" is kept. Rows with a NULL TableNo are
    // skipped.
    for (const auto& row : rs.rows()) {
        if (row[0].isNull()) continue;
        out.names.try_emplace(static_cast<int>(sql::toInt64(row[0])), sql::toText(row[1]));
    }
    return out;
}

Outcome<QString> SaveTableName(sql::Database& db, int tableNo, const QString& typed) {
    const QString name = typed.trimmed();
    // The width is checked before any transaction starts. A refusal is returned as a non-empty
    // value, not as a failure, so the caller must test the text.
    if (!FitsChars(name, kTableNameWidth)) return widthRefusal(QStringLiteral("이름"), kTableNameWidth);
    sql::Transaction tx(db);
    if (!tx.active()) return failure(db, QStringLiteral("BEGIN IMMEDIATE"));
    // Only the first row of the number is updated, the same row that ReadTableNames shows. Any
    // later duplicates are left as they are.
    const QString find = QStringLiteral("SELECT rowid FROM TableName WHERE TableNo = ? ORDER BY rowid LIMIT 1");
    Snapshot rs;
    if (auto f = load(db, rs, find, {tableNo})) return *f;
    QString q;
    Params p;
    if (rs.RecordCount() == 0) {
        q = QStringLiteral("INSERT INTO TableName (TableNo, NAME) VALUES (?, ?)");
        p = {tableNo, name};
    } else {
        q = QStringLiteral("UPDATE TableName SET NAME = ? WHERE rowid = ?");
        p = {name, rs.field(0)};
    }
    if (!db.exec(q, p)) return failure(db, q);
    if (!tx.commit()) return failure(db, QStringLiteral("COMMIT"));
    // An empty string means the name was stored.
    return QString();
}

Outcome<std::vector<QString>> FindTableNames(sql::Database& db, const QString& text) {
    // Empty names are never offered, even when no search text is given.
    QString q = QStringLiteral("SELECT NAME FROM TableName WHERE NAME <> ''");
    Params p;
    if (!text.isEmpty()) {
        // Typed % and _ are letters of a name, not wildcards.
        q += QStringLiteral(" AND NAME LIKE ? ESCAPE '\\'");
        // The escaped text is wrapped in % on both sides, so the match can fall anywhere in the
        // name. Typing "A_1" matches only names that contain those three characters literally.
        p.push_back(QStringLiteral("%") + sql::escapeLike(text) + QStringLiteral("%"));
    }
    q += QStringLiteral(" ORDER BY TableNo, rowid");
    Snapshot rs;
    if (auto f = load(db, rs, q, p)) return *f;
    std::vector<QString> out;
    out.reserve(rs.rows().size());
    for (const auto& row : rs.rows()) out.push_back(sql::toText(row[0]));
    return out;
}

// ------------------------------------------------------------------ reservations

std::optional<Field> FieldByTag(const QString& tag) {
    // The tag is compared with the stored column name, ignoring case, so both "Telnum" and
    // "TelNum" give Field::TelNum.
    for (const Rule& r : rules())
        if (tag.compare(QString::fromLatin1(r.column), Qt::CaseInsensitive) == 0) return r.field;
    return std::nullopt;
}

QString FieldColumn(Field f) { return QString::fromLatin1(ruleOf(f).column); }
QString FieldCaption(Field f) { return QString::fromUtf8(ruleOf(f).caption); }
// Number kinds always answer false, whatever their takesEmpty says.
bool FieldTakesEmpty(Field f) { return ruleOf(f).kind == Kind::Text && ruleOf(f).takesEmpty; }

std::optional<QString> CheckFieldText(Field f, const QString& text) {
    const Rule& r = ruleOf(f);
    const QString caption = QString::fromUtf8(r.caption);
    QString message;
    switch (r.kind) {
    case Kind::Text:
        // Text is not trimmed here, so a value of blanks alone counts as typed and is not empty.
        if (text.isEmpty() && !r.takesEmpty) return QStringLiteral("[%1]을(를) 입력하세요.").arg(caption);
        if (!FitsChars(text, r.width)) return widthRefusal(caption, r.width);
        return std::nullopt;
    // CheckNumberText fills message with its own sentence when it refuses, and that sentence is
    // returned.
    case Kind::Long:  // the guest count: none below 0
        // The largest allowed value is the 32-bit signed limit, and negative counts are refused.
        if (!CheckNumberText(caption, text, {.decimals = 0, .largest = 2147483647.0, .negative = false}, &message))
            return message;
        return std::nullopt;
    case Kind::Amount:
        // Decimals are refused for amounts too. Only the upper and lower limits differ from the
        // guest count.
        if (!CheckNumberText(caption, text, {.decimals = 0, .largest = kAmountLimit}, &message)) return message;
        return std::nullopt;
    }
    return std::nullopt;
}

namespace {
// The column order here is the order of the indices reservationOf reads: Code is always last, at
// 11.
const QString kSelectReservations = QStringLiteral(
    "SELECT RDate, RTime, \"Date\", \"Time\", Name, TelNum, Memo, MemNum, TableNum, Earnest, MoneyLeft, Code "
    "FROM Reservation");

Reservation reservationOf(const std::vector<QVariant>& row) {
    return Reservation{.rDate = sql::toText(row[0]),
                       .rTime = sql::toText(row[1]),
                       .date = sql::toText(row[2]),
                       .time = sql::toText(row[3]),
                       .name = sql::toText(row[4]),
                       .telNum = sql::toText(row[5]),
                       .memo = sql::toText(row[6]),
                       .memNum = row[7].isNull() ? std::nullopt : std::optional<qint64>(sql::toInt64(row[7])),
                       .tableNum = sql::toText(row[8]),
                       .earnest = optionalAmount(row[9]),
                       .moneyLeft = optionalAmount(row[10]),
                       .code = sql::toInt64(row[11])};
}

// The reservation stored under code, read as the list reads it; no value when there is none.
Outcome<std::optional<Reservation>> readReservation(sql::Database& db, qint64 code) {
    const QString q = kSelectReservations + QStringLiteral(" WHERE Code = ?");
    Snapshot rs;
    if (auto f = load(db, rs, q, {code})) return *f;
    // A missing row is an empty value, not a failure. Callers use it to report the reservation as
    // gone.
    if (rs.RecordCount() == 0) return std::optional<Reservation>();
    return std::optional<Reservation>(reservationOf(rs.row(0)));
}
}  // namespace

Outcome<std::vector<Reservation>> ListReservations(sql::Database& db, const QString& from, const QString& to,
                                                   const QString& name) {
    // The dates are compared as text, so both bounds and the stored dates must share one format
    // for the range to be right. Both ends are included.
    QString q = kSelectReservations + QStringLiteral(" WHERE \"Date\" BETWEEN ? AND ?");
    Params p{from, to};
    if (!name.isEmpty()) {
        q += QStringLiteral(" AND Name = ?");
        p.push_back(name);
    }
    q += QStringLiteral(" ORDER BY \"Date\", \"Time\"");
    // Each row is converted by reservationOf, so the list holds the same values that a write later
    // compares against.
    return step::loadRows<Reservation>(db, q, p, [](const auto& row) { return reservationOf(row); });
}

Outcome<Added> AddReservation(sql::Database& db, const NewReservation& r) {
    // The pairs follow the INSERT's column order, because p is built from them position by
    // position.
    const std::vector<std::pair<Field, QString>> values{
        {Field::RDate, r.rDate},   {Field::RTime, r.rTime},       {Field::Date, r.date},
        {Field::Time, r.time},     {Field::Name, r.name},         {Field::TelNum, r.telNum},
        {Field::Memo, r.memo},     {Field::MemNum, r.memNum},     {Field::TableNum, r.tableNum},
        {Field::Earnest, r.earnest}, {Field::MoneyLeft, r.moneyLeft}};
    Params p;
    for (const auto& [f, text] : values) {
        // The first field that does not fit ends the call with code 0 before any transaction
        // opens. Later fields are not checked, and nothing is stored.
        if (auto refusal = CheckFieldText(f, text)) return Added{*refusal, 0};
        p.push_back(boundValue(f, text));
    }
    const QString q = QStringLiteral(
        "INSERT INTO Reservation (RDate, RTime, \"Date\", \"Time\", Name, TelNum, Memo, MemNum, TableNum, Earnest, "
        "MoneyLeft) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    sql::Transaction tx(db);
    if (!tx.active()) return failure(db, QStringLiteral("BEGIN IMMEDIATE"));
    if (!db.exec(q, p)) return failure(db, q);
    // The key of this insert, not the highest key: another station may add one at the same time.
    const qint64 code = db.lastInsertId();
    // Reading the row back inside the same transaction gives the caller the values as the database
    // converted them. A missing row yields an empty Reservation.
    const auto stored = readReservation(db, code);
    if (!stored) return stored.failure();
    if (!tx.commit()) return failure(db, QStringLiteral("COMMIT"));
    return Added{QString(), code, stored->value_or(Reservation{})};
}

Outcome<Written> WriteReservationField(sql::Database& db, qint64 code, Field f, const QString& text,
                                       const std::optional<Reservation>& shown) {
    // The typed text is checked before locking the database, so a refusal never waits on another
    // station's lock.
    if (auto refusal = CheckFieldText(f, text)) return Written{.refusal = *refusal};
    sql::Transaction tx(db);
    if (!tx.active()) return failure(db, QStringLiteral("BEGIN IMMEDIATE"));
    const auto before = readReservation(db, code);
    if (!before) return before.failure();
    if (!*before) return Written{.gone = true};
    // The row is compared field by field with what the book showed, including code. Any
    // difference, such as another station's edit or a new row reusing the key, writes nothing.
    if (shown && **before != *shown) return Written{.changed = true};
    // The column name is quoted from the rule table, not from the caller, and the value is still
    // bound as a parameter.
    const QString q = QStringLiteral("UPDATE Reservation SET %1 = ? WHERE Code = ?").arg(sql::quoteIdent(FieldColumn(f)));
    if (!db.exec(q, {boundValue(f, text), code})) return failure(db, q);
    // The row is read again after the UPDATE, still inside the transaction, so the returned row is
    // exactly what this write left.
    const auto after = readReservation(db, code);
    if (!after) return after.failure();
    if (!tx.commit()) return failure(db, QStringLiteral("COMMIT"));
    return Written{.stored = after->value_or(Reservation{})};
}

Outcome<Deleted> DeleteReservation(sql::Database& db, qint64 code, const std::optional<Reservation>& shown) {
    sql::Transaction tx(db);
    if (!tx.active()) return failure(db, QStringLiteral("BEGIN IMMEDIATE"));
    const auto stored = readReservation(db, code);
    if (!stored) return stored.failure();
    // The same check as WriteReservationField is made before the DELETE, so a changed row is
    // reported and kept.
    if (!*stored) return Deleted::NotFound;
    if (shown && **stored != *shown) return Deleted::Changed;
    const QString q = QStringLiteral("DELETE FROM Reservation WHERE Code = ?");
    if (!db.exec(q, {code})) return failure(db, q);
    if (!tx.commit()) return failure(db, QStringLiteral("COMMIT"));
    return Deleted::Done;
}

Outcome<QString> GetClientPhone(sql::Database& db, const QString& code) {
    const QString q = QStringLiteral("SELECT Phone1 FROM Client WHERE CODE = ?");
    Snapshot rs;
    if (auto f = load(db, rs, q, {code})) return *f;
    // An unknown customer code gives an empty text rather than a failure.
    if (rs.RecordCount() == 0) return QString();
    return sql::toText(rs.field(0));
}

// ------------------------------------------------------------------ memo pad

QString MemoDatabasePath() {
    // A non-empty dbMemo setting wins. Otherwise the file is dbMemo.db in the data folder.
    const QString path = SettingsStore::get(kAppSettings, kSectionEnv, QStringLiteral("dbMemo"));
    if (!path.isEmpty()) return path;
    return QDir(appState().gDBPath).filePath(QStringLiteral("dbMemo.db"));
}

namespace {
// The memo database could not be opened. Another station's or program's lock is told as every
// busy read or write is; any other reason names the file, keeping
// the engine's number (a damaged file is told apart by it).
DbFailure memoOpenFailure(const QString& path, const DbFailure& why, const QString& statement) {
    // The engine's kind and number are copied from the open failure. Only the way the failure is
    // shown changes.
    DbFailure f = why;
    if (f.kind == DbErrorKind::Busy) {
        // A lock is reported like any busy statement, naming the statement the call was about to
        // run rather than the open.
        f.statement = statement;
        return f;
    }
    f.box = DbFailure::Box::Warning;
    f.sentence = QStringLiteral("메모장 파일을 열 수 없습니다.\r\n%1").arg(path);
    f.caption = QStringLiteral("메모장");
    return f;
}
}  // namespace

Outcome<MemoOpened> OpenMemo(const QString& path, int seq) {
    sql::Database memo;
    const QString q = QStringLiteral("SELECT CONTENTS FROM MEMO WHERE SEQ = ?");
    // The open failure is given the SELECT as its statement, so a busy file is reported as a busy
    // read.
    if (const auto opened = OpenDB(memo, path); !opened) return memoOpenFailure(path, opened.failure(), q);
    Snapshot rs;
    if (auto f = load(memo, rs, q, {seq})) return *f;
    MemoOpened out;
    if (rs.RecordCount() == 0) {
        // A note that is missing is created at once, with empty title and contents. Its text is
        // then returned as empty.
        const QString add = QStringLiteral("INSERT INTO MEMO (SEQ, TITLE, CONTENTS) VALUES (?, '', '')");
        if (!memo.exec(add, {seq})) return failure(memo, add);
    } else {
        out.text = sql::toText(rs.field(0));
    }
    return out;
}

std::optional<bool> MemoHasText(const QString& path, int seq) {
    // Opening read-only would not create the file, but a missing one has nothing to tell.
    if (!QFileInfo::exists(path)) return std::nullopt;
    sql::Database memo;
    if (!memo.open(path, sql::Database::Mode::ReadOnly)) return std::nullopt;
    Snapshot rs;
    if (!rs.load(memo, QStringLiteral("SELECT CONTENTS FROM MEMO WHERE SEQ = ?"), {seq})) return std::nullopt;
    // The answer is true only when the row exists and its contents are non-empty. A missing row
    // reads as false, not unknown.
    return rs.RecordCount() > 0 && !sql::toText(rs.field(0)).isEmpty();
}

// The transaction opens before the read, so no other station can write between the comparison and
// the UPDATE.
Outcome<MemoSaved> SaveMemo(const QString& path, int seq, const QString& text, const std::optional<QString>& loaded) {
    sql::Database memo;
    const QString begin = QStringLiteral("BEGIN IMMEDIATE");
    if (const auto opened = OpenDB(memo, path); !opened) return memoOpenFailure(path, opened.failure(), begin);
    sql::Transaction tx(memo);
    if (!tx.active()) return failure(memo, begin);
    if (loaded) {
        const QString read = QStringLiteral("SELECT CONTENTS FROM MEMO WHERE SEQ = ?");
        Snapshot rs;
        if (auto f = load(memo, rs, read, {seq})) return *f;
        // A missing row counts as still holding loaded, so the save goes ahead and the row is
        // added below.
        const QString stored = rs.RecordCount() > 0 ? sql::toText(rs.field(0)) : *loaded;
        // If loaded was "a", another station stored "b" and the text is "c", the stored "b" is
        // returned and nothing is written. If the stored note is already "c", the same text is
        // written again.
        if (stored != *loaded && stored != text) return MemoSaved{false, stored};
    }
    const QString q = QStringLiteral("UPDATE MEMO SET CONTENTS = ? WHERE SEQ = ?");
    if (!memo.exec(q, {text, seq})) return failure(memo, q);
    // changes() reports the rows the UPDATE touched. Zero means no row for seq exists.
    if (memo.changes() == 0) {
        // The row went away since the pad opened: the text is kept all the same.
        const QString add = QStringLiteral("INSERT INTO MEMO (SEQ, TITLE, CONTENTS) VALUES (?, '', ?)");
        if (!memo.exec(add, {seq, text})) return failure(memo, add);
    }
    if (!tx.commit()) return failure(memo, QStringLiteral("COMMIT"));
    return MemoSaved{true, text};
}

}  // namespace pel::reservations
