#pragma once
// Numbered text codes ("000123") that are never given twice. A code stays in use for as long as any
// row anywhere refers to it: a product deleted from the register keeps its sales history, its
// corrections and its purchase lines, and a new product that took its code would inherit them
// (its stock recomputed from history would come out wrong). So the next code is above every code
// still referenced by any table, not only above the live rows.
#include <vector>

#include <QString>

#include "db/Outcome.h"
#include "db/Sql.h"

namespace pel {

// One column that holds codes of the space. Column names are the program's own constant text.
struct CodeColumn {
    QString table;
    QString column;
};

// A space of numbered codes: the table that gives them, every column that refers to them, and the
// width codes are zero-padded to.
struct CodeSpace {
    CodeColumn owner;                   // e.g. Product.Code
    std::vector<CodeColumn> references;  // e.g. SaleView.PCode, Buy.PCode, ...
    int width = 6;
};

// The highest code in use + 1, zero-padded to the space's width. In the owner every all-digit code
// counts (a stray "A0001" decides nothing); in a referencing column the all-digit codes of the
// space's width count, found through that column's index from the top. Read it inside the
// transaction that writes the new row. A failed read yields no code at all; so does a space whose
// next code would not fit its width.
Outcome<QString> NextUnusedCode(sql::Database& db, const CodeSpace& space);

}  // namespace pel
