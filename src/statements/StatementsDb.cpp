/*
 * Describes which tables and columns each side of the books uses, attaches a book's file to the
 * report connection for as long as an AttachedBook lives, turns an exact money total into a value
 * a work table can store, and checks typed times and builds period stamps. Both side descriptions
 * are function statics, so the reference tablesOf returns stays valid for the whole run. An
 * AttachedBook detaches in its destructor only what its constructor attached, on the same report
 * connection.
 */
#include "statements/StatementsDb.h"

#include <QRegularExpression>

namespace pel::statements {

const SideTables& tablesOf(Side side) {
    static const SideTables customer{QStringLiteral("Client"),  QStringLiteral("Name"),
                                     QStringLiteral("CREDIT"),  QStringLiteral("CREDITDATE"),
                                     QStringLiteral("Receive"), QStringLiteral("ReceiveDate"),
                                     QStringLiteral("입금")};
    static const SideTables supplier{QStringLiteral("Trader"), QStringLiteral("C_Name"),
                                     QStringLiteral("Buy"),    QStringLiteral("BuyDate"),
                                     QStringLiteral("Pay"),    QStringLiteral("PayDate"),
                                     QStringLiteral("출금")};
    // Any side other than Side::Customer gets the supplier tables.
    return side == Side::Customer ? customer : supplier;
}

AttachedBook::AttachedBook(sql::Database& report, sql::Database& book) : m_report(report) {
    // The engine's own name of the file: an in-memory book has none and cannot be attached.
    const char* file = book.isOpen() ? sqlite3_db_filename(book.raw(), "main") : nullptr;
    // m_attached stays false when either connection is closed or the book has no file name, so the
    // destructor then issues no DETACH.
    if (!report.isOpen() || !file || !*file) return;
    // The file name is bound as ?1 rather than pasted into the text, so a path containing quotes
    // needs no escaping.
    m_attached = report.exec(QStringLiteral("ATTACH DATABASE ?1 AS book"), {QString::fromUtf8(file)});
}

AttachedBook::~AttachedBook() {
    if (m_attached) m_report.exec(QStringLiteral("DETACH DATABASE book"));
}

QVariant FigureValue(const CurrencyTotal& figure) {
    if (const std::optional<Currency> v = figure.value()) return QVariant::fromValue(*v);
    // This path is reached only when value() is empty. raw counts ten-thousandths of a unit: raw
    // 1230000 leaves remainder 0 and is stored as the integer 123, while raw 1234567 leaves 4567
    // and becomes the double 123.4567.
    const __int128 raw = figure.raw();
    const __int128 units = raw / 10000;
    if (raw % 10000 == 0 && units >= INT64_MIN && units <= INT64_MAX) return QVariant(qlonglong(units));
    // Past the range with a fraction, or past what 64 bits of units hold: only a double can keep it.
    return QVariant(static_cast<double>(raw) / 10000.0);
}

DbFailure procedureFailure(const sql::Database& db, const QString& tail, const QString& statement) {
    // The failure is read from db, so this must run before any further statement on that
    // connection.
    DbFailure f = DbFailure::fromDatabase(db, statement);
    f.asProcedure(tail);
    return f;
}

QString stampOf(const QString& date, const QString& time) { return date + QLatin1Char('-') + time; }

// The backreference makes both separators the same: 09:05:30 and 09-05-30 both come out as
// 09-05-30, but 09:05-30 and a one-digit hour such as 9:05:30 fail the pattern and return empty.
QString NormaliseTime(const QString& typed) {
    static const QRegularExpression re(QStringLiteral("^(\\d\\d)([-:])(\\d\\d)\\2(\\d\\d)$"));
    const auto m = re.match(typed.trimmed());
    if (!m.hasMatch()) return {};
    // The pattern alone would accept 24 or 99. These bounds return empty for hours above 23 and
    // for minutes or seconds above 59.
    if (m.captured(1).toInt() > 23 || m.captured(3).toInt() > 59 || m.captured(4).toInt() > 59) return {};
    return m.captured(1) + QLatin1Char('-') + m.captured(3) + QLatin1Char('-') + m.captured(4);
}

}  // namespace pel::statements
