#pragma once
// What the menu board reads besides the table's lines: the product classes and the products of a
// class for its buttons. No boxes here.
#include <vector>

#include <QString>

#include "db/Outcome.h"
#include "db/Sql.h"

namespace pel::tables {

struct MenuClass {
    QString code, name;
};
struct MenuProduct {
    QString code, name;
};

// Every class, by code.
Outcome<std::vector<MenuClass>> ReadMenuClasses(sql::Database& db);
// The products of a class by display order, then name.
Outcome<std::vector<MenuProduct>> ReadMenuProducts(sql::Database& db, const QString& classCode);

}  // namespace pel::tables
