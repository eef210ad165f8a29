#include "products/ProductsDb.h"

#include <cmath>

#include "common/DbMessages.h"
#include "common/Messages.h"
#include "db/Dao.h"

namespace pel::products {

void showOpenFailure(const sql::Database& db, const QString& sqlText) { ShowDbFailure(DbFailure::fromDatabase(db, sqlText)); }

bool openSnap(sql::Database& db, sql::Snapshot& snap, const QString& sqlText, const sql::Params& params) {
    return ReadRows(db, snap, sqlText, params);
}

void showProcFailure(const sql::Database& db, const QString& proc, const QString& owner) {
    const sql::Error& e = db.lastError();
    AppError err{e.extended ? e.extended : e.code, e.message};
    if (!db.isOpen()) err = {91, QStringLiteral("Object variable or With block variable not set")};
    ShowProcError(err, QStringLiteral(") in procedure %1 of %2").arg(proc, owner));
}

bool sameQty(double a, double b) { return std::llround(a * 10000.0) == std::llround(b * 10000.0); }
double qty4(double a) { return static_cast<double>(std::llround(a * 10000.0)) / 10000.0; }

}  // namespace pel::products
