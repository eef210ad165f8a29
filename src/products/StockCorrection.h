#pragma once
// Stock correction: the counted quantity replaces the book stock, and the difference is summed
// into one EditStock row per product and day. Also the reads of the correction list and history.
#include <optional>
#include <vector>

#include <QDate>
#include <QString>

#include "db/Picked.h"
#include "db/Sql.h"
#include "products/ProductsDb.h"

namespace pel::products {

// Sets the product's NowStock to counted and adds (counted - stored stock now) to today's
// correction row of the product, in one transaction. The product is the one the list showed (code
// and name). Refused: NoCode, ProductGone, BadFigure (a count, or a difference, beyond what
// four-decimal arithmetic holds), Changed (the product stored under the code has another name: a
// code nothing refers to comes back after a delete, and the count is of the product counted).
DoneResult SetCountedStock(sql::Database& db, const Picked& product, Decimal4 counted, const QDate& today);

struct EditStockRow {  // one product of the correction list
    QString classCode, code, className, name, norm;
    double nowStock = 0;
};
// Stock-managed products; sortKey 0 by class name and product name, 1 by codes.
Outcome<std::vector<EditStockRow>> LoadEditStockList(sql::Database& db, int sortKey);

struct EditHistoryRow {  // one correction of the history
    QString classCode, pcode, date, className, name, norm;
    double quantity = 0;
};
// Corrections dated from..to (text "YYYY-MM-DD", both included), of one product when pcode is not
// empty; sortKey 0 by date, class name, product name; 1 by date and codes.
Outcome<std::vector<EditHistoryRow>> LoadEditStockHistory(sql::Database& db, const QString& from, const QString& to,
                                                            const QString& pcode, int sortKey);

}  // namespace pel::products
