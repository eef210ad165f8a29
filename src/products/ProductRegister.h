#pragma once
// Records of the product register: products, classes, barcodes and display order. The screens
// call these; each user action that writes several rows runs in one transaction here. Nothing here
// shows a box: each function gives back its value, the reason it refused, or the database failure
// (products/ProductsDb.h), and the screen tells the user after the transaction has ended.
#include <optional>
#include <vector>

#include <QString>

#include "db/Currency.h"
#include "db/Picked.h"
#include "db/Sql.h"
#include "products/ProductsDb.h"

namespace pel::products {

// ------------------------------------------------------------------ codes
// The next code above every code still in use anywhere (db/CodeNumbering.h), zero-padded.
Outcome<QString> NextProductCode(sql::Database& db);  // "000001"..
Outcome<QString> NextClassCode(sql::Database& db);    // "00001"..

// ------------------------------------------------------------------ input rules
// The leading number of a text, as the order box reads it: "007" -> 7, "12abc" -> 12, "abc" -> 0.
double LeadingNumber(const QString& text);
// A number or money box the screen has already checked (CheckNumberText), read by the boxes' one
// reader (ParseQuantity, ParseMoney): "1,250" -> 1250, "" -> 0. BoxNumber is for the REAL columns
// (opening and fair stock) and the piece count; BoxMoney reads a price exactly.
double BoxNumber(const QString& text);
Currency BoxMoney(const QString& text);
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
    Currency buyPrice, salePrice;
    double baseStock = 0, fairStock = 0;  // single-precision columns
    bool nonStock = false;
    long sortOrd = 0;
};

struct ProductRecord {
    QString code, classCode;
    ProductFields f;
    double nowStock = 0;
    bool nonStockNull = false;  // NonStock stored empty
    QString barcode{};          // its barcode (the first stored), "" when it has none
};

struct ProductRow {  // one line of the register's product list
    QString code, name, norm, bigo;
    Currency buyPrice, salePrice;
    double fairStock = 0, baseStock = 0, nowStock = 0;
    int tax = 0, pieces = 0;
    QString classCode;
};

// The products of one class, by display order, name and size (규격): the register's list and the
// menu board's product buttons.
Outcome<std::vector<ProductRow>> LoadProductRows(sql::Database& db, const QString& classCode);
Outcome<int> CountProducts(sql::Database& db);
// The product with its barcode, or no value when no product has the code.
Outcome<std::optional<ProductRecord>> ReadProduct(sql::Database& db, const QString& code);

// Running stock of a new product: its opening stock, or 0 when not stock-managed.
double NewProductStock(const ProductFields& f);

// Inserts the product (code above every code in use, read inside the transaction) under the class
// as the window listed it (code and name) and links the barcode to it (when not empty), in one
// transaction. Gives the new code. A class code nothing refers to comes back after a delete, so the
// class is checked inside the transaction. Refused: BarcodeTaken, ClassGone (the class was deleted
// meanwhile), Changed (its code now names another class, or it was renamed), CodeTaken, BadFigure,
// FieldRefused.
Result<QString> InsertProduct(sql::Database& db, const ProductFields& f, const Picked& listedClass,
                              const QString& barcode);

struct Modified {
    ProductRecord stored;  // the product as now stored: what the window's next change checks
    bool shifted = false;  // other products made room for the new display order
};
// Changes the product as the screen loaded it (loaded: its code and every field shown): barcode
// (when not empty), stock rule, display order room, the row itself; all in one transaction.
// Refused: ProductGone, Changed, BarcodeTaken, StockUnreadable, BadFigure, FieldRefused. The code of a
// deleted product nothing refers to comes back, and another station may have changed the product
// since it was loaded, so the change is refused Changed, with nothing written, unless the stored
// product still stands as loaded (StandsAsLoaded: every field the window shows, its barcode with
// them). Its stock is no part of that (sales move it all day), nor its display order: another
// product's new order moves every order after it, so the order is written only when the window
// changed it (f.sortOrd other than loaded's), making room as it always did; otherwise the order
// stored stays.
Result<Modified> ModifyProduct(sql::Database& db, const ProductRecord& loaded, const ProductFields& f,
                               const QString& barcode);
// Whether the product stored (now) still stands as loaded: every field and the barcode, its stock
// and display order aside.
bool StandsAsLoaded(const ProductRecord& now, const ProductRecord& loaded);

// Deletes the product as the screen loaded it, and its barcode, in one transaction. Refused:
// ProductGone when another station deleted it first; InUse while open order lines or purchase lines
// refer to it; Changed, with nothing deleted, unless the stored product still stands as loaded
// (StandsAsLoaded): another product may have taken its code since.
DoneResult DeleteProduct(sql::Database& db, const ProductRecord& loaded);

// The product search list: products whose name contains text (wildcards typed literally, letter
// case ignored; empty = all), sortKey 0 by class name then product name, 1 by product name.
struct SearchRow {
    QString code, className, name, norm;
    Currency buyPrice, salePrice;
    double nowStock = 0;
};
Outcome<std::vector<SearchRow>> SearchProducts(sql::Database& db, const QString& text, int sortKey);

// ------------------------------------------------------------------ classes
struct ClassRow {
    QString code, name;
};
// Which classes a list shows: those marked in use (the register), or every one (the menu board).
enum class ClassSet { Used, Every };
Outcome<std::vector<ClassRow>> LoadClassList(sql::Database& db, ClassSet which = ClassSet::Used);  // by code
Outcome<bool> ClassNameExists(sql::Database& db, const QString& name);  // any Used value; case ignored
// Refused: ClassNameTaken (checked inside the transaction), FieldRefused.
Result<QString> InsertClass(sql::Database& db, const QString& name);
// Gives the class as the grid listed it (code and name) a new name. Refused: ClassNameTaken (another
// class has it), ClassGone, FieldRefused, and Changed unless the class still has the name listed:
// the code of a deleted class comes back (nothing but its products refers to it).
DoneResult RenameClass(sql::Database& db, const Picked& listed, const QString& name);
// A class as the register listed it: its code, its name and the products its list showed under it.
struct ListedProduct {
    QString code, name;
};
struct ListedClass {
    QString code, name;
    std::vector<ListedProduct> products;
};
// Deletes the class as listed, its products and their barcodes in one transaction. Refused: InUse
// when one of its products has open order lines or purchase lines; Changed, with nothing deleted,
// when the class is gone or has another name, or holds a product not listed as it stands (code and
// name): it may have been deleted and its code given to another.
DoneResult DeleteClass(sql::Database& db, const ListedClass& listed);

// ------------------------------------------------------------------ barcodes
// True when another product than pcode (any product for an empty pcode) holds the barcode.
Outcome<bool> BarcodeExists(sql::Database& db, const QString& barcode, const QString& pcode);
Outcome<QString> BarcodeOfProduct(sql::Database& db, const QString& pcode);  // "" when it has none

// ------------------------------------------------------------------ display order
// The order proposed for a new product: the highest in use (1 when none is above 1).
Outcome<long> ProposeSortOrd(sql::Database& db);
// Every product's order to 1; the number of rows changed.
Outcome<int> ResetSortOrd(sql::Database& db);

}  // namespace pel::products
