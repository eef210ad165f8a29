#pragma once
// Records of the product register: products, classes, barcodes and display order. The screens
// call these; each user action that writes several rows runs in one transaction here.
#include <optional>
#include <vector>

#include <QString>

#include "db/Sql.h"

namespace pel::products {

// ------------------------------------------------------------------ codes
// "highest numeric code + 1" zero-padded to width; codes that are not all digits are ignored.
std::optional<QString> NextProductCode(sql::Database& db);  // "000001".. ; box on failure
std::optional<QString> NextClassCode(sql::Database& db);    // "00001"..

// ------------------------------------------------------------------ input rules
// The leading number of a text, as the order box reads it: "007" -> 7, "12abc" -> 12, "abc" -> 0.
double LeadingNumber(const QString& text);
// A number box: thousands separators dropped, empty -> 0.
double BoxNumber(const QString& text);
// The digits of a typed barcode, in order.
QString BarcodeDigits(const QString& text);
// "면세" for 0, "과세" for 1, "" otherwise.
QString TaxTypeWord(int b);
// Box 4 as stored: "0" when empty or not starting with 0 or 1.
int TaxBoxValue(const QString& text);

// ------------------------------------------------------------------ products
struct ProductFields {
    QString name, norm, bigo, unit;
    int tax = 0;
    int pieces = 0;
    double buyPrice = 0, salePrice = 0, baseStock = 0, fairStock = 0;
    bool nonStock = false;
    long sortOrd = 0;
};

struct ProductRecord {
    QString code, classCode;
    ProductFields f;
    double nowStock = 0;
    bool nonStockNull = false;  // NonStock stored empty
};

struct ProductRow {  // one line of the register's product list
    QString code, name, norm, bigo;
    double buyPrice = 0, salePrice = 0, fairStock = 0, baseStock = 0, nowStock = 0;
    int tax = 0, pieces = 0;
    QString classCode;
};

// The products of one class, by display order, name and size (규격). Box on failure.
std::optional<std::vector<ProductRow>> LoadProductRows(sql::Database& db, const QString& classCode);
std::optional<int> CountProducts(sql::Database& db);
std::optional<ProductRecord> ReadProduct(sql::Database& db, const QString& code);

// Running stock of a new product: its opening stock, or 0 when not stock-managed.
double NewProductStock(const ProductFields& f);

// Inserts the product (code = highest + 1 read inside the transaction) and links barcode to it
// (when not empty), in one transaction. Gives the new code; a failure has been reported.
std::optional<QString> InsertProduct(sql::Database& db, const ProductFields& f, const QString& classCode,
                                     const QString& barcode);

enum class ModifyResult { Modified, NotFound, BarcodeTaken, StockUnreadable, Failed };
struct ModifyOutcome {
    ModifyResult result = ModifyResult::Failed;
    double nowStock = 0;
    bool shifted = false;  // other products made room for the new display order
};
// Changes the one product code: barcode (when not empty), stock rule, display order room,
// the row itself; all in one transaction. rememberedSortOrd -1 = none. Refusals and failures
// are reported to the user here.
ModifyOutcome ModifyProduct(sql::Database& db, const QString& code, const ProductFields& f, const QString& barcode,
                            long rememberedSortOrd);

enum class DeleteResult { Deleted, Refused, Failed };
// Deletes the product and its barcode in one transaction; refused (with the reason told) while
// open order lines or purchase lines refer to it.
DeleteResult DeleteProduct(sql::Database& db, const QString& code);

// The product search list: products whose name contains text (wildcards typed literally, letter
// case ignored; empty = all), sortKey 0 by class name then product name, 1 by product name.
struct SearchRow {
    QString code, className, name, norm;
    double buyPrice = 0, salePrice = 0, nowStock = 0;
};
std::optional<std::vector<SearchRow>> SearchProducts(sql::Database& db, const QString& text, int sortKey);

// ------------------------------------------------------------------ classes
struct ClassRow {
    QString code, name;
};
std::optional<std::vector<ClassRow>> LoadClassList(sql::Database& db);  // Used classes by code
bool ClassNameExists(sql::Database& db, const QString& name);           // any Used value; case ignored
std::optional<QString> InsertClass(sql::Database& db, const QString& name);
bool RenameClass(sql::Database& db, const QString& code, const QString& name);  // true when a row changed
// Deletes the class, its products and their barcodes in one transaction; refused when one of its
// products has open order lines or purchase lines.
DeleteResult DeleteClass(sql::Database& db, const QString& code);

// ------------------------------------------------------------------ barcodes
bool BarcodeExists(sql::Database& db, const QString& barcode, const QString& pcode);
void DeleteBarcode(sql::Database& db, const QString& barcode);
QString BarcodeOfProduct(sql::Database& db, const QString& pcode);
void InsertBarcode(sql::Database& db, const QString& barcode, const QString& pcode);
// Gives pcode the barcode (replacing its own). Taken: another product holds it. Failed: the database
// refused (a box was shown for a failed read; a failed write is left to the caller to report).
enum class BarcodeAssign { Assigned, Taken, ReadFailed, WriteFailed };
BarcodeAssign AssignBarcode(sql::Database& db, const QString& barcode, const QString& pcode);

// ------------------------------------------------------------------ display order
// The order proposed for a new product: the highest in use (1 when none is above 1); -1 on failure.
long ProposeSortOrd(sql::Database& db);
// Makes room for order n when it differs from the remembered one (-1 = none): every product at n
// or later (positive orders only, every class) moves one place back. True when the shift ran.
bool MakeRoomForSortOrd(sql::Database& db, long n, long remembered);
// Every product's order to 1; the number of rows changed, or nullopt on failure.
std::optional<int> ResetSortOrd(sql::Database& db);

}  // namespace pel::products
