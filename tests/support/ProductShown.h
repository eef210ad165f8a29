#pragma once
// A product as a window that has just listed it shows it: its code and the name stored under it
// now (a menu button drawn, a list row read). For tests whose window reads the product right before
// it acts; a test of a window left open while another station changes the product passes the name
// that window showed instead.
#include "db/Picked.h"
#include "db/Sql.h"

namespace pel::test {

// The name is empty when no product has the code, which names nobody.
inline Picked ProductShown(sql::Database& db, const QString& code) {
    const auto name = db.scalar(QStringLiteral("SELECT PName FROM Product WHERE Code = ?"), {code});
    return {code, name ? name->toString() : QString()};
}

}  // namespace pel::test
