#pragma once
// Reading one product's facts by code and moving its running stock. Every sale, purchase and
// correction of the program moves stock through UpdateProductQnt.
#include <optional>

#include <QString>

#include "db/Sql.h"

namespace pel {

// Adds change (signed) to the product's NowStock unless the product is not stock-managed.
// True when the stock moved or the product is not stock-managed; false for an empty or unknown
// code or when the move could not be made (a box has said why). Runs no transaction of its own,
// so a caller may run it inside the transaction of the row that causes the move.
bool UpdateProductQnt(const QString& code, double change);
bool UpdateProductQnt(sql::Database& db, const QString& code, double change);

// BaseStock + purchases - open order lines - sales history + corrections; no value when the
// product does not exist or a read failed. Missing quantities count as 0.
std::optional<double> GetCalcProductQnt(const QString& code);
std::optional<double> GetCalcProductQnt(sql::Database& db, const QString& code);

QString GetProductName(const QString& code);
QString GetProductPName(const QString& code);
QString GetProductNorm(const QString& code);
double GetProductPrice(const QString& code, bool salePrice);
QString GetPClassName(const QString& classCode);

}  // namespace pel
