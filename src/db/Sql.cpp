#include "db/Sql.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <utility>

#include <QFileInfo>
#include <QRegularExpression>

#include "db/BusyTimeout.h"

namespace pel::sql {

namespace {
std::atomic<int> g_busyTimeoutMs{kBusyTimeoutMs};

QByteArray utf8(const QString& s) { return s.toUtf8(); }

// Waits for another station's lock, up to the busy timeout passed as arg. The engine's own wait
// sleeps ever longer (up to 100 ms a time), so a station that met the other's commit of some 10-30
// ms woke 15-25 ms after the lock came free, and two busy stations starved each other. Here the
// lock is tried again every millisecond for the first quarter second, then every 5 ms (a try on a
// network share is a round trip to the server).
thread_local std::chrono::steady_clock::time_point t_waitStart;
int waitForLock(void* arg, int count) {
    const auto now = std::chrono::steady_clock::now();
    if (count == 0) t_waitStart = now;  // one statement waits on one thread at a time
    const long long waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - t_waitStart).count();
    const long long timeout = static_cast<long long>(reinterpret_cast<intptr_t>(arg));
    if (waited >= timeout) return 0;
    sqlite3_sleep(static_cast<int>(std::min<long long>(waited < 250 ? 1 : 5, timeout - waited)));
    return 1;
}
}  // namespace

void SetBusyTimeoutMs(int ms) { g_busyTimeoutMs = ms; }
int BusyTimeoutMs() { return g_busyTimeoutMs; }

// ---------------------------------------------------------------- Database

Database::~Database() { close(); }

Database::Database(Database&& o) noexcept
    : m_db(o.m_db), m_openId(o.m_openId), m_path(std::move(o.m_path)), m_error(o.m_error),
      m_idle(std::move(o.m_idle)), m_idleSchemas(o.m_idleSchemas) {
    o.m_db = nullptr;
    o.m_openId = 0;
    o.m_idle.clear();
}

Database& Database::operator=(Database&& o) noexcept {
    if (this != &o) {
        close();
        m_db = o.m_db;
        m_openId = o.m_openId;
        m_path = std::move(o.m_path);
        m_error = o.m_error;
        m_idle = std::move(o.m_idle);
        m_idleSchemas = o.m_idleSchemas;
        o.m_db = nullptr;
        o.m_openId = 0;
        o.m_idle.clear();
    }
    return *this;
}

int Database::schemaCount() const {
    int n = 0;
    while (m_db && sqlite3_db_name(m_db, n)) ++n;
    return n;
}

sqlite3_stmt* Database::takeIdle(const QString& sql) {
    if (m_idle.isEmpty()) return nullptr;
    // A statement is compiled for the databases attached at the time ("BEGIN IMMEDIATE" locks
    // each of them by number): after an attach or detach none of the kept ones is used again.
    if (schemaCount() != m_idleSchemas) {
        dropIdle();
        return nullptr;
    }
    const auto it = m_idle.find(sql);
    if (it == m_idle.end()) return nullptr;
    sqlite3_stmt* st = it.value();
    m_idle.erase(it);
    return st;
}

void Database::giveBack(const QString& sql, sqlite3_stmt* st, int schemas) {
    // Reset ends its read of the file (no lock is kept) and the cleared bindings make a later
    // run that binds fewer values see NULL, as a fresh statement would.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    const int now = schemaCount();
    if (schemas != now || m_idle.contains(sql)) {  // compiled for other databases, or ran nested
        sqlite3_finalize(st);
        return;
    }
    // A burst of one-off texts must not pile up; kept ones from before an attach are of no use.
    if (m_idle.size() >= kIdleLimit || m_idleSchemas != now) dropIdle();
    m_idleSchemas = now;
    m_idle.insert(sql, st);
}

void Database::dropIdle() {
    for (sqlite3_stmt* st : std::as_const(m_idle)) sqlite3_finalize(st);
    m_idle.clear();
}

// A person reads only a Korean sentence; the engine's own text stays in Error::engine for whoever
// diagnoses, and the boxes that show a statement show it after the sentence. The conditions of daily
// operation get their own: a busy or locked file, no write permission (the data folder too: the
// engine makes its journal there, and a folder that became unwritable fails the open of that
// journal), a full disk, a file that cannot be read or is damaged; a refused value says which kind.
QString KoreanReason(int primary, int extended, const QString& engineText) {
    const char* korean = nullptr;
    switch (primary) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE: return engineText;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: korean = "다른 컴퓨터나 프로그램이 데이터베이스를 사용 중입니다."; break;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM: korean = "데이터베이스 파일을 열 수 없습니다. 파일과 폴더의 읽기/쓰기 권한을 확인하십시오."; break;
    case SQLITE_READONLY: korean = "데이터베이스에 쓸 수 없습니다. 파일과 폴더의 쓰기 권한을 확인하십시오."; break;
    case SQLITE_FULL: korean = "디스크 공간이 부족합니다."; break;
    case SQLITE_IOERR: korean = "데이터베이스 파일을 읽거나 쓰지 못했습니다."; break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: korean = "데이터베이스 파일이 손상되었습니다."; break;
    case SQLITE_CONSTRAINT:
        switch (extended) {
        case SQLITE_CONSTRAINT_PRIMARYKEY:
        case SQLITE_CONSTRAINT_UNIQUE: korean = "같은 코드나 번호의 자료가 이미 있습니다."; break;
        case SQLITE_CONSTRAINT_FOREIGNKEY: korean = "다른 자료와 연결되어 있어 저장하거나 삭제할 수 없습니다."; break;
        default: korean = "저장할 수 없는 값이 있어 저장하지 못했습니다."; break;
        }
        break;
    case SQLITE_TOOBIG: korean = "자료가 너무 커서 저장할 수 없습니다."; break;
    case SQLITE_MISMATCH: korean = "저장할 수 없는 형식의 값입니다."; break;
    case SQLITE_NOMEM: korean = "메모리가 부족합니다."; break;
    case SQLITE_ERROR: {
        // A layout that differs from the program's: the name tells whoever looks into it where.
        static const QRegularExpression missing(QStringLiteral("^no such (table|column): (.+)$"));
        static const QRegularExpression taken(QStringLiteral("^(?:table|index|trigger|view) (\\S+) already exists$"));
        if (const auto m = missing.match(engineText); m.hasMatch())
            return m.captured(2) + (m.captured(1) == QLatin1String("table") ? QStringLiteral(" 테이블이 없습니다.")
                                                                             : QStringLiteral(" 항목이 없습니다."));
        if (const auto m = taken.match(engineText); m.hasMatch()) return m.captured(1) + QStringLiteral(" 이름이 이미 있습니다.");
        korean = "데이터베이스 명령을 처리하지 못했습니다.";
        break;
    }
    default: korean = "데이터베이스 명령을 처리하지 못했습니다."; break;
    }
    return QString::fromUtf8(korean);
}

namespace {

Error engineError(int primary, int extended, const QString& engineText) {
    return {primary, extended, KoreanReason(primary, extended, engineText), engineText};
}

// A statement asked of a handle with no open file.
Error notOpenError() {
    return {SQLITE_MISUSE, SQLITE_MISUSE, QStringLiteral("데이터베이스가 열려 있지 않습니다."),
            QStringLiteral("database is not open")};
}
}  // namespace

void Database::setErrorFromHandle(int rc) {
    m_error.code = rc & 0xff;
    m_error.extended = m_db ? sqlite3_extended_errcode(m_db) : rc;
    m_error.engine = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
    m_error.message = KoreanReason(m_error.code, m_error.extended, m_error.engine);
}

bool Database::open(const QString& path, Mode mode, bool fastScratch) {
    close();
    m_error = {};
    if (mode != Mode::ReadWriteCreate) {
        const QFileInfo fi(path);
        if (!fi.isFile()) {
            m_error = engineError(SQLITE_CANTOPEN, SQLITE_CANTOPEN, QStringLiteral("unable to open database file"));
            return false;
        }
        // SQLite takes an empty file for a new, empty database and would build tables into it; a
        // database that was ever laid down is never empty, so an empty file is a lost one.
        if (fi.size() == 0) {
            m_error = engineError(SQLITE_NOTADB, SQLITE_NOTADB, QStringLiteral("file is not a database"));
            return false;
        }
    }
    int flags = SQLITE_OPEN_FULLMUTEX;
    if (mode == Mode::ReadOnly) flags |= SQLITE_OPEN_READONLY;
    else flags |= SQLITE_OPEN_READWRITE;
    if (mode == Mode::ReadWriteCreate) flags |= SQLITE_OPEN_CREATE;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(utf8(path).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        m_error = engineError(rc & 0xff, db ? sqlite3_extended_errcode(db) : rc,
                              QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
        if (db) sqlite3_close_v2(db);
        return false;
    }
    m_db = db;
    static std::atomic<uint64_t> openings{0};
    m_openId = ++openings;
    m_path = path;
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_handler(m_db, &waitForLock, reinterpret_cast<void*>(static_cast<intptr_t>(g_busyTimeoutMs.load())));
    // A damaged file, a non-database file or a lock shows only at the first statement.
    bool ok = exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    if (ok) {
        const char* pragmas = fastScratch
            ? "PRAGMA foreign_keys=ON; PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF;"
            : "PRAGMA foreign_keys=ON; PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;";
        ok = execScript(QString::fromLatin1(pragmas));
    }
    // A new file gets its header at once, so that a database made here is never the empty file
    // that a later open refuses.
    if (ok && mode == Mode::ReadWriteCreate && QFileInfo(path).size() == 0)
        ok = execScript(QStringLiteral("PRAGMA user_version = 0"));
    if (!ok) {
        const Error e = m_error;
        close();
        m_error = e;
        return false;
    }
    return true;
}

void Database::close() {
    dropIdle();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        m_openId = 0;
    }
}

bool Database::exec(const QString& sql, const Params& params) {
    if (!m_db) {
        m_error = notOpenError();
        return false;
    }
    Statement st(*this, sql);
    if (!st.prepared()) return false;
    if (!st.bindAll(params)) return false;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) {}
    return rc == SQLITE_DONE;
}

bool Database::execScript(const QString& sql) {
    if (!m_db) {
        m_error = notOpenError();
        return false;
    }
    char* err = nullptr;
    const int rc = sqlite3_exec(m_db, utf8(sql).constData(), nullptr, nullptr, &err);
    if (err) sqlite3_free(err);
    if (rc != SQLITE_OK) {
        setErrorFromHandle(rc);
        return false;
    }
    m_error = {};
    return true;
}

std::optional<QVariant> Database::scalar(const QString& sql, const Params& params) {
    if (!m_db) {
        m_error = notOpenError();
        return std::nullopt;
    }
    Statement st(*this, sql);
    if (!st.prepared() || !st.bindAll(params)) return std::nullopt;
    const int rc = st.step();
    if (rc == SQLITE_ROW) return st.value(0);
    return std::nullopt;
}

int Database::changes() const { return m_db ? sqlite3_changes(m_db) : 0; }
int64_t Database::lastInsertId() const { return m_db ? sqlite3_last_insert_rowid(m_db) : 0; }

// ---------------------------------------------------------------- Statement

namespace {
// True when the text from tail to end holds no statement: blanks, semicolons and comments only.
bool onlyBlanksAfter(sqlite3* db, const char* tail, const char* end) {
    while (tail && tail < end) {
        sqlite3_stmt* next = nullptr;
        const char* rest = nullptr;
        const int rc = sqlite3_prepare_v2(db, tail, static_cast<int>(end - tail), &next, &rest);
        if (next) sqlite3_finalize(next);
        if (rc != SQLITE_OK || next) return false;  // another statement, or text that is none
        if (!rest || rest <= tail) break;
        tail = rest;
    }
    return true;
}

// A figure as it is written to a column: whole units as an integer, any other figure as a real.
// A money column gives back the same value, so StoredFigure::written tells what it holds.
QVariant writtenForm(Currency c) {
    if (c.isWhole()) return QVariant::fromValue<qlonglong>(c.wholeUnits());
    return QVariant(c.toDouble());
}
}  // namespace

Statement::Statement(Database& db, const QString& sql) : m_dbo(&db), m_openId(db.m_openId), m_sql(sql) {
    if (!db.isOpen()) {
        db.setError(notOpenError());
        return;
    }
    if ((m_stmt = db.takeIdle(sql))) {
        m_schemas = db.m_idleSchemas;
        db.setError({});
        return;
    }
    m_schemas = db.schemaCount();
    const QByteArray text = utf8(sql);
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db.raw(), text.constData(), static_cast<int>(text.size()), &m_stmt, &tail);
    if (rc != SQLITE_OK) {
        db.setErrorFromHandle(rc);
        m_stmt = nullptr;
    } else if (m_stmt && !onlyBlanksAfter(db.raw(), tail, text.constData() + text.size())) {
        // The engine prepares the first statement and would quietly drop the rest; a caller that
        // meant them all would take the success for theirs.
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        db.setError({SQLITE_ERROR, SQLITE_ERROR,
                     QStringLiteral("more than one statement given; nothing was run (use execScript for scripts)")});
    } else {
        db.setError({});
    }
}

Statement::~Statement() {
    if (!m_stmt) return;
    // Kept for the next run of the same text, unless its connection was closed or replaced meanwhile.
    if (m_openId != 0 && m_dbo->m_openId == m_openId) m_dbo->giveBack(m_sql, m_stmt, m_schemas);
    else sqlite3_finalize(m_stmt);
}

bool Statement::bind(int pos, const QVariant& v) {
    if (!m_stmt) return false;
    int rc;
    if (v.isNull() || !v.isValid()) {
        rc = sqlite3_bind_null(m_stmt, pos);
    } else if (v.userType() == qMetaTypeId<Currency>()) {
        return bind(pos, writtenForm(v.value<Currency>()));
    } else {
        switch (v.typeId()) {
        case QMetaType::Bool: rc = sqlite3_bind_int(m_stmt, pos, v.toBool() ? 1 : 0); break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::UChar:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::ULong:
        case QMetaType::ULongLong: rc = sqlite3_bind_int64(m_stmt, pos, v.toLongLong()); break;
        case QMetaType::Double:
        case QMetaType::Float: rc = sqlite3_bind_double(m_stmt, pos, v.toDouble()); break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            rc = sqlite3_bind_blob(m_stmt, pos, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray t = v.toString().toUtf8();
            rc = sqlite3_bind_text(m_stmt, pos, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK) {
        m_dbo->setErrorFromHandle(rc);
        return false;
    }
    return true;
}

bool Statement::bindAll(const Params& params) {
    for (size_t i = 0; i < params.size(); ++i)
        if (!bind(static_cast<int>(i) + 1, params[i])) return false;
    return true;
}

int Statement::step() {
    if (!m_stmt) return SQLITE_MISUSE;
    const int rc = sqlite3_step(m_stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) m_dbo->setErrorFromHandle(rc);
    else m_dbo->setError({});
    return rc;
}

void Statement::reset() {
    if (m_stmt) {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
}

int Statement::columnCount() const { return m_stmt ? sqlite3_column_count(m_stmt) : 0; }

QString Statement::columnName(int i) const {
    return m_stmt ? QString::fromUtf8(sqlite3_column_name(m_stmt, i)) : QString();
}

QVariant Statement::value(int i) const {
    if (!m_stmt) return {};
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER: return QVariant::fromValue<qlonglong>(sqlite3_column_int64(m_stmt, i));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(m_stmt, i));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i)),
                                          sqlite3_column_bytes(m_stmt, i)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(m_stmt, i)),
                                   sqlite3_column_bytes(m_stmt, i)));
    default: return {};
    }
}

// ---------------------------------------------------------------- Snapshot

bool Snapshot::load(Database& db, const QString& sql, const Params& params) {
    Statement st(db, sql);
    if (!st.prepared() || !st.bindAll(params)) return false;
    std::vector<std::vector<QVariant>> rows;
    int rc = st.step();
    // The columns are read after the first step: a kept statement whose table changed since it
    // was compiled is compiled again by that step, and "SELECT *" then names the new columns.
    QStringList cols;
    const int n = st.columnCount();
    for (int i = 0; i < n; ++i) cols << st.columnName(i);
    for (; rc == SQLITE_ROW; rc = st.step()) {
        std::vector<QVariant> r;
        r.reserve(n);
        for (int i = 0; i < n; ++i) r.push_back(st.value(i));
        rows.push_back(std::move(r));
    }
    if (rc != SQLITE_DONE) return false;
    m_columns = std::move(cols);
    m_rows = std::move(rows);
    m_pos = 0;
    m_open = true;
    return true;
}

void Snapshot::close() {
    m_open = false;
    m_columns.clear();
    m_rows.clear();
    m_pos = 0;
}

int Snapshot::fieldIndex(const QString& name) const {
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant Snapshot::field(int i) const {
    if (i < 0 || m_pos >= m_rows.size() || i >= static_cast<int>(m_rows[m_pos].size())) return {};
    return m_rows[m_pos][i];
}

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(Database& db, Begin begin) : m_db(db) {
    m_active = m_db.exec(begin == Begin::Immediate ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
}

Transaction::~Transaction() {
    if (m_active) rollback();
}

bool Transaction::commit() {
    if (!m_active) return false;
    if (!m_db.exec(QStringLiteral("COMMIT"))) return false;
    m_active = false;
    return true;
}

void Transaction::rollback() {
    if (!m_active) return;
    const Error keep = m_db.lastError();  // the caller reports the failure that caused the rollback
    m_db.exec(QStringLiteral("ROLLBACK"));
    m_db.setError(keep);
    m_active = false;
}

ReadTransaction::ReadTransaction(Database& db) : m_db(db) {
    if (db.isOpen() && sqlite3_get_autocommit(db.raw()) == 0) {
        m_joined = true;
        return;
    }
    m_own = db.exec(QStringLiteral("BEGIN"));
}

ReadTransaction::~ReadTransaction() {
    if (!m_own) return;
    const Error keep = m_db.lastError();  // the caller reports the failure that ended the read
    m_db.exec(QStringLiteral("ROLLBACK"));
    m_db.setError(keep);
}

bool ReadTransaction::end() {
    if (!m_own) return true;
    if (!m_db.exec(QStringLiteral("COMMIT"))) return false;
    m_own = false;
    return true;
}

// ---------------------------------------------------------------- value helpers

namespace {

// The whole number nearest to d, when an int64 holds it. A conversion of NaN, of an infinity or of
// a figure past the range is undefined, so those give nothing. -2^63 and 2^63 are exact doubles,
// and every double in between rounds to a number within the range.
std::optional<int64_t> wholeNumber(double d) {
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    if (!(d >= -kLimit && d < kLimit)) return std::nullopt;
    return static_cast<int64_t>(std::llround(d));
}

}  // namespace

QString toText(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        // Whole figures of up to 15 digits without an exponent; any other as the engine writes it.
        if (std::fabs(d) < 1e15 && d == std::trunc(d)) return QString::number(static_cast<long long>(d));
        return QString::number(d, 'g', 15);
    }
    return v.toString();
}

double toDouble(const QVariant& v) {
    if (v.isNull()) return 0.0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0.0;
}

int64_t toInt64(const QVariant& v) {
    if (v.isNull()) return 0;
    if (v.typeId() != QMetaType::Double) {
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        if (ok) return n;
    }
    return wholeNumber(toDouble(v)).value_or(0);
}

Currency toCurrency(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.userType() == qMetaTypeId<Currency>()) return v.value<Currency>();
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
        // A whole figure past what ten-thousandths in 64 bits hold (another program may have stored
        // one) saturates as fromDouble does, instead of wrapping to the other sign.
        const qlonglong units = v.toLongLong();
        if (units > INT64_MAX / 10000) return Currency::fromRaw(INT64_MAX);
        if (units < -(INT64_MAX / 10000)) return Currency::fromRaw(-INT64_MAX);
        return Currency::fromWhole(units);
    }
    return Currency::fromDouble(toDouble(v));
}

CurrencyTotal toFigure(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.userType() == qMetaTypeId<Currency>()) return v.value<Currency>();
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) return CurrencyTotal::fromWhole(v.toLongLong());
    return CurrencyTotal::fromDouble(toDouble(v));
}

StoredFigure StoredFigure::read(const QVariant& stored) {
    StoredFigure f;
    if (!stored.isNull()) f.m_value = stored;
    return f;
}

StoredFigure StoredFigure::written(Currency c) { return read(writtenForm(c)); }

bool toBool(const QVariant& v) { return !v.isNull() && toInt64(v) != 0; }

QString quoteIdent(const QString& name) {
    QString n = name;
    n.replace(QChar('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QString escapeLike(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_')) out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

}  // namespace pel::sql


namespace pel::sql {

QByteArrayView Statement::textBytes(int i) const {
    if (!m_stmt) return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
    return QByteArrayView(text, text ? sqlite3_column_bytes(m_stmt, i) : 0);
}

bool Statement::isNull(int i) const { return !m_stmt || sqlite3_column_type(m_stmt, i) == SQLITE_NULL; }

Currency Statement::money(int i) const {
    if (!m_stmt) return {};
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return toCurrency(QVariant::fromValue<qlonglong>(sqlite3_column_int64(m_stmt, i)));
    case SQLITE_FLOAT: return Currency::fromDouble(sqlite3_column_double(m_stmt, i));
    default: return toCurrency(value(i));
    }
}

CurrencyTotal Statement::figure(int i) const {
    if (!m_stmt) return {};
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return CurrencyTotal::fromWhole(sqlite3_column_int64(m_stmt, i));
    case SQLITE_FLOAT: return CurrencyTotal::fromDouble(sqlite3_column_double(m_stmt, i));
    default: return toFigure(value(i));
    }
}

int64_t Statement::int64(int i) const {
    if (!m_stmt) return 0;
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_NULL: return 0;
    case SQLITE_INTEGER: return sqlite3_column_int64(m_stmt, i);
    default: return toInt64(value(i));
    }
}

bool Statement::bindColumn(int pos, const Statement& from, int col) {
    if (!m_stmt || !from.m_stmt) return false;
    const int rc = sqlite3_bind_value(m_stmt, pos, sqlite3_column_value(from.m_stmt, col));
    if (rc != SQLITE_OK) {
        m_dbo->setErrorFromHandle(rc);
        return false;
    }
    return true;
}

bool Statement::bindText(int pos, QByteArrayView utf8) {
    if (!m_stmt) return false;
    // A null view binds '' as an empty QString does, never NULL.
    const int rc = sqlite3_bind_text(m_stmt, pos, utf8.data() ? utf8.data() : "", int(utf8.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) {
        m_dbo->setErrorFromHandle(rc);
        return false;
    }
    return true;
}

}  // namespace pel::sql
