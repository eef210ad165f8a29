/*
 * Looks up postal codes in the Post table of a database opened read-only, and turns a chosen row
 * into a code and an address. open must succeed before search. search decides whether to match
 * DONG or ZIPCODE from the first character typed, and returns the rows in code order. take builds
 * the pick from one of those rows.
 */
#include "common/FrmPost.h"

#include <QStringEncoder>

#include "common/Messages.h"
#include "db/Dao.h"

namespace pel {

// ---- search -------------------------------------------------------------------------------

bool PostalSearch::open(const QString& path) {
    // Closing first means a failed or empty path leaves no earlier database open.
    m_db.close();
    if (path.isEmpty()) return false;
    return m_db.open(path, sql::Database::Mode::ReadOnly);
}

bool PostalSearch::startsWithDoubleByte(const QString& text) {
    if (text.isEmpty()) return false;
    // A character outside the basic plane takes two UTF-16 units, and encoding only the first
    // would fail.
    const qsizetype n = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
    QStringEncoder enc("windows-949");  // ICU's "CP949" is IBM-949, which lacks syllables such as 똠
    // Without the codec, any non-ASCII first character counts as double-byte.
    if (!enc.isValid()) return text.at(0).unicode() >= 0x80;
    const QByteArray bytes = enc.encode(text.left(n));
    return !enc.hasError() && bytes.size() == 2;
}

QString PostalSearch::zipPattern(const QString& text) {
    bool digitsOnly = !text.isEmpty();
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) digitsOnly = false;
    if (!digitsOnly) return text;
    QString digits = text;
    // The stored codes are six digits; leading zeros beyond that carry no meaning.
    while (digits.size() > 6 && digits.startsWith(QLatin1Char('0'))) digits.remove(0, 1);
    digits = digits.rightJustified(6, QLatin1Char('0'));
    // "1234" becomes "001234" and then "001-234"; "12345678" has no leading zero, so it keeps
    // eight digits and becomes "12345-678".
    return digits.left(digits.size() - 3) + QLatin1Char('-') + digits.right(3);
}

std::optional<std::vector<PostRow>> PostalSearch::search(const QString& text) {
    QString sqlText = QStringLiteral("SELECT ZIPCODE, SIDO, GUGUN, DONG, BUNJI FROM Post");
    sql::Params params;
    if (!text.isEmpty()) {
        if (startsWithDoubleByte(text)) {
            sqlText += QStringLiteral(" WHERE DONG LIKE '%' || ? || '%' ESCAPE '\\'");
            params.push_back(sql::escapeLike(text));
        } else {
            sqlText += QStringLiteral(" WHERE ZIPCODE LIKE '%' || ? || '%' ESCAPE '\\'");
            params.push_back(sql::escapeLike(zipPattern(text)));
        }
    }
    sqlText += QStringLiteral(" ORDER BY ZIPCODE;");
    sql::Snapshot rs;
    // A failed query gives nullopt, which callers can tell apart from an empty list of no matches.
    if (!OpenSnapshot(m_db, rs, sqlText, params)) return std::nullopt;
    std::vector<PostRow> out;
    out.reserve(rs.RecordCount());
    for (const auto& r : rs.rows())
        out.push_back({sql::toText(r[0]), sql::toText(r[1]), sql::toText(r[2]), sql::toText(r[3]), sql::toText(r[4])});
    CloseObject(rs);
    return out;
}

std::optional<PostPick> PostalSearch::take(const PostRow& row) {
    QString code = row.zip;
    if (code.isEmpty()) return std::nullopt;
    // Codes of any other length are kept undashed.
    if (code.size() == 6) code = code.left(3) + QLatin1Char('-') + code.mid(3);
    return PostPick{code, row.sido + QLatin1Char(' ') + row.gugun + QLatin1Char(' ') + row.dong};
}

}  // namespace pel
