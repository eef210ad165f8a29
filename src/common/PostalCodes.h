#pragma once
// The postal-code search over the Post table of dbPost.db: what the postal dialog lists, apart
// from the dialog. Read only; the typed text is a bound value with its LIKE wildcards escaped.
#include <optional>
#include <vector>

#include <QString>

#include "db/Outcome.h"
#include "db/Sql.h"

namespace pel {

struct PostRow {
    QString zip, sido, gugun, dong, bunji;
};

struct PostPick {
    QString post;  // the code, dashed when it has exactly six characters
    QString addr;  // SIDO GUGUN DONG (never the parcel-number range)
};

namespace postal {

// Rows for the typed text in code order: a text that starts with a Korean (two-byte) character is
// searched in DONG, anything else in ZIPCODE; "" lists everything.
Outcome<std::vector<PostRow>> SearchPostalCodes(sql::Database& db, const QString& text);

// The text a non-Korean search looks for in ZIPCODE: digits are padded to six and dashed
// ("1234" -> "001-234"); anything else is searched as typed.
QString zipPattern(const QString& text);
bool startsWithDoubleByte(const QString& text);
// nullopt for a row with an empty code.
std::optional<PostPick> take(const PostRow& row);

}  // namespace postal

}  // namespace pel
