/*
 * Builds the SQL search over the postal-code table and turns its rows into PostRow values and a
 * picked code with its address. A text starting with a double-byte character is matched inside
 * DONG. Any other text is matched inside ZIPCODE after zipPattern, and an empty text lists every
 * row, always ordered by ZIPCODE.
 */
#include "common/PostalCodes.h"

#include "common/TextHelpers.h"

namespace pel::postal {

bool startsWithDoubleByte(const QString& text) {
    if (text.isEmpty()) return false;
    // A surrogate pair is measured as one character, so its two halves are not split.
    const qsizetype n = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
    return ByteLength(text.left(n)) == 2;
}

QString zipPattern(const QString& text) {
    bool digitsOnly = !text.isEmpty();
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) digitsOnly = false;
    if (!digitsOnly) return text;
    QString digits = text;
    // The stored codes are six digits; leading zeros beyond that carry no meaning.
    while (digits.size() > 6 && digits.startsWith(QLatin1Char('0'))) digits.remove(0, 1);
    // Example: "12345" becomes "012345" and then "012-345". "0001234567" loses leading zeros down
    // to "1234567", which stays longer than six, so the hyphen falls before the last three digits:
    // "1234-567".
    digits = digits.rightJustified(6, QLatin1Char('0'));
    return digits.left(digits.size() - 3) + QLatin1Char('-') + digits.right(3);
}

Outcome<std::vector<PostRow>> SearchPostalCodes(sql::Database& db, const QString& text) {
    QString sqlText = QStringLiteral("SELECT ZIPCODE, SIDO, GUGUN, DONG, BUNJI FROM Post");
    sql::Params params;
    if (!text.isEmpty()) {
        if (startsWithDoubleByte(text)) {
            sqlText += QStringLiteral(" WHERE DONG LIKE '%' || ? || '%' ESCAPE '\\'");
            // The text is escaped for LIKE and passed as a bound parameter, with backslash as the
            // escape character.
            params.push_back(sql::escapeLike(text));
        } else {
            sqlText += QStringLiteral(" WHERE ZIPCODE LIKE '%' || ? || '%' ESCAPE '\\'");
            params.push_back(sql::escapeLike(zipPattern(text)));
        }
    }
    sqlText += QStringLiteral(" ORDER BY ZIPCODE;");
    sql::Snapshot rs;
    if (!rs.load(db, sqlText, params)) return DbFailure::fromDatabase(db, sqlText);
    enum Col { cZip, cSido, cGugun, cDong, cBunji };  // the SELECT above
    std::vector<PostRow> out;
    out.reserve(rs.RecordCount());
    for (const auto& r : rs.rows())
        out.push_back({sql::toText(r[cZip]), sql::toText(r[cSido]), sql::toText(r[cGugun]), sql::toText(r[cDong]),
                       sql::toText(r[cBunji])});
    return out;
}

std::optional<PostPick> take(const PostRow& row) {
    QString code = row.zip;
    if (code.isEmpty()) return std::nullopt;
    // A six-character code gets a hyphen after its third character; codes of other lengths are
    // kept as stored. The address joins sido, gugun and dong, without bunji.
    if (code.size() == 6) code = code.left(3) + QLatin1Char('-') + code.mid(3);
    return PostPick{code, row.sido + QLatin1Char(' ') + row.gugun + QLatin1Char(' ') + row.dong};
}

}  // namespace pel::postal
