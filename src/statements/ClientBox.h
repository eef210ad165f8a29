#pragma once
// The client and product boxes of the statements: a code box whose typed text is looked up as
// typed (a name with a blank in it is a search, not a code) unless the text starts with the code
// of an existing record.
#include <optional>
#include <utility>

#include <QString>

#include "common/CodeBox.h"
#include "statements/StatementsDb.h"

class QHBoxLayout;
class QLabel;

namespace pel::sql {
class Database;
}

namespace pel::statements {

// The caption ("고객명" or "상호명") and the client box of side, 200 pixels wide, added to row of a
// list window's search panel (parent), with a little room after them; pressing noCheck (닫기)
// leaves the box unchecked.
std::pair<QLabel*, CodeBox*> AddClientSearch(QHBoxLayout& row, QWidget* parent, QWidget* noCheck, Side side, sql::Database& book);
// Makes a product box over the product search dialog; typed codes are checked on basic.
CodeBox* MakeProductBox(sql::Database& basic, QWidget* parent);

// The name of the client with code, or nullopt when none has it (or it cannot be read).
std::optional<QString> ClientName(sql::Database& book, Side side, const QString& code);

}  // namespace pel::statements
