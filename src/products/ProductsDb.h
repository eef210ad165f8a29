#pragma once
// What the product data functions give back instead of showing a box, and the small reading
// helpers they share. Nothing here talks to the user: a screen turns a result into its box
// (products/ProductMessages.h) after the transaction has ended, so no box holds the write lock
// that the other stations' sales wait for.
#include <cmath>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include <QString>

#include "db/Currency.h"
#include "db/Outcome.h"
#include "db/Sql.h"

namespace pel::products {

// Why a write was not made although the database did its part. The screen words it.
enum class Refusal {
    NoCode,           // no product code was given
    ProductGone,      // no product has the code (another station may have deleted it)
    BarcodeTaken,     // another product holds the barcode
    StockUnreadable,  // the product's stored stock figures are empty
    InUse,            // open order lines or purchase lines still refer to the product(s)
    ClassGone,        // the class no longer exists (another station may have deleted it)
    ClassNameTaken,   // another class already has the name
    BadFigure,        // a quantity that is not a finite number within what stock arithmetic holds
    FieldRefused,     // a value its column refuses: subject names the field, detail says how
    CodeTaken,        // the new code was taken between reading and writing it
    Changed,          // the product under the code is no longer the one the screen showed or loaded
                      // (changed elsewhere, or deleted and another registered under its code)
};

// A product that something still refers to.
struct Holder {
    QString name;
    bool openLines = false;  // open order lines of a table not yet paid
    bool purchases = false;  // purchase lines
    QString code{};
};

struct Refused {
    Refused(Refusal why, QString about = QString(), int width = 0, std::vector<Holder> held = {})
        : reason(why), subject(std::move(about)), limit(width), holders(std::move(held)) {}
    Refusal reason = Refusal::ProductGone;
    QString subject;              // the code or name it is about; FieldRefused: "Table.Column"
    int limit = 0;                // FieldRefused: the column's width (0: the field may not be empty)
    std::vector<Holder> holders;  // InUse: what refers to the product(s)
};

// A value, the reason it was refused, or the database failure that stopped it.
template <class T>
using Result = Refusable<T, Refused>;
struct Done {};
using DoneResult = Result<Done>;

// Reads sql into a snapshot; a failure carries the statement, for the open-failure box.
Outcome<sql::Snapshot> readRows(sql::Database& db, const QString& sql, const sql::Params& params = {});

// The failure of the last statement of db, told in the procedure box (its tail is the screen's).
DbFailure writeFailure(const sql::Database& db);

// A write of a product, class or barcode row the database refused with a constraint (length,
// non-empty, required): the field named for the person, or nothing when it was another error.
std::optional<Refused> fieldRefusal(const sql::Database& db, const QString& table);

// The largest stock figure whose four-decimal arithmetic stays exact in 64 bits (about 9e14).
constexpr double kMaxStockFigure = 9.0e14;
// A quantity stock arithmetic can take: finite and within kMaxStockFigure.
inline bool isStockFigure(double v) { return std::isfinite(v) && std::fabs(v) <= kMaxStockFigure; }
bool isStockFigure(Decimal4 v);
// A whole count (an order line's quantity) as a stock figure; no value beyond kMaxStockFigure.
std::optional<Decimal4> WholeStockFigure(long long units);
// A stored or typed quantity at the four decimals stock is kept at (0.30000000000000004 is 0.3),
// so that quantities compare and subtract exactly; no value when it is not a stock figure.
std::optional<Decimal4> StockFigure(double v);
// to - from, exactly at four decimals; no value when either, or the change, is not a stock figure.
std::optional<Decimal4> StockChange(double from, double to);
// a + b, exactly; no value when the sum is not a stock figure.
std::optional<Decimal4> StockSum(Decimal4 a, Decimal4 b);

}  // namespace pel::products
