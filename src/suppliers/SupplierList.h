#pragma once
// The lists of suppliers the register screen and the supplier pick list show. Reads only; nothing
// here shows a box.
#include <array>
#include <optional>
#include <vector>

#include <QString>

#include "db/Outcome.h"
#include "db/Sql.h"

namespace pel::suppliers {

// The texts of one supplier, as the Trader columns hold them (widths in characters).
struct SupplierFields {
    QString name;       // C_Name 40, 상호명
    QString ceoName;    // U_Name 20, 성명 (the representative)
    QString serialNum;  // Serial 15, 사업/주민번호
    QString tel1, tel2, tel3, tel4;  // Phone1..Phone4 14
    QString zipCode;    // Post 7, "000-000"
    QString addr1;      // Addr1 60
    QString addr2;      // Addr2 40
    QString status;     // Status 40, 업태
    QString item;       // Item 40, 종목
    QString memo;       // Bigo 50
    bool operator==(const SupplierFields&) const = default;
};

// The Trader column of each text, in the order the record writes them.
struct SupplierTextColumn {
    const char* column;
    QString SupplierFields::*field;
};
extern const std::array<SupplierTextColumn, 13> kSupplierTexts;

// One supplier as the lists read it: every stored field, though the register and the pick list
// show only some columns of it. A delete compares it whole with the stored row, since a code
// nothing refers to comes back to the next supplier registered, who may match in every column
// shown.
struct SupplierRow : SupplierFields {
    QString code, enterDate;
    sql::StoredFigure baseBalance, nowBalance;  // as stored, exactly
    bool operator==(const SupplierRow&) const = default;
};

// The supplier under code as the lists read it (every field); no value when nobody holds the code.
Outcome<std::optional<SupplierRow>> ReadSupplierRow(sql::Database& db, const QString& code);

// Addr1, a blank and Addr2 as one text.
QString JoinedAddress(const QString& addr1, const QString& addr2);

// The register: every supplier whose name contains nameFilter (typed wildcards match themselves,
// letter case ignored; empty = all), by name.
Outcome<std::vector<SupplierRow>> LoadSupplierRegister(sql::Database& db, const QString& nameFilter);

// The pick list, by name then code. What the typed text t finds:
// - empty: every supplier;
// - digits, fewer than 4: the second address line contains t, or the code is t or t zero-padded
//   to six digits ("12" finds 000012);
// - digits, 4 or more: one of the four phone numbers ends with t, or the code is t;
// - anything else: the name contains t.
// Typed wildcards match themselves.
Outcome<std::vector<SupplierRow>> SearchSuppliers(sql::Database& db, const QString& text);

}  // namespace pel::suppliers
