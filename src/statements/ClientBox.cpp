/*
 * Builds the code boxes of the statement windows. Each box's resolver first tries
 * takeExistingCode, which accepts text whose code part names an existing record and rewrites it to
 * the code and stored name. Only otherwise does it open the side's trader search or the product
 * search with the text as typed. ClientName supplies the name check for clients, through the
 * supplier record or one query on the customer table.
 */
#include "statements/ClientBox.h"

#include <optional>

#include <QHBoxLayout>
#include <QLabel>

#include "common/ListWindow.h"
#include "common/TextHelpers.h"
#include "common/LookupDriver.h"
#include "products/ProductStock.h"
#include "suppliers/SupplierRecord.h"

namespace pel::statements {

namespace {

// "000012 가나상사" typed or pasted whole: the code part names a record that exists.
bool takeExistingCode(QString& text, QString* code, const std::function<std::optional<QString>(const QString&)>& name) {
    const QString part = CodePart(text);
    if (part.isEmpty()) return false;
    const auto found = name(part);
    if (!found) return false;
    // The typed name is replaced by the stored one, so a pasted line with a stale name ends up
    // showing the current name.
    text = part + QLatin1Char(' ') + *found;
    if (code) *code = part;
    return true;
}

// A client box of side over book (the side's database): its lookup is the side's search dialog
// without an offer to register.
CodeBox* makeClientBox(Side side, sql::Database& book, QWidget* parent) {
    auto* box = new CodeBox(parent);
    // book is captured by reference, so the database must outlive the box.
    box->setResolver([side, &book](QString& text, QString* code) {
        if (takeExistingCode(text, code, [&](const QString& c) { return ClientName(book, side, c); })) return true;
        return SearchTrader(text, false, side == Side::Supplier, code, TypedText::SearchAsTyped);
    });
    return box;
}

}  // namespace

std::optional<QString> ClientName(sql::Database& book, Side side, const QString& code) {
    if (side == Side::Supplier) {
        suppliers::Supplier s(book);
        s.setCode(code);
        const Outcome<bool> found = s.Find();
        if (!found.ok() || !found.value()) return std::nullopt;
        return s.fields.name;
    }
    // Customers: the credit book lies below this folder, so its one name read stays here.
    const SideTables& t = tablesOf(side);
    // ifnull gives a client with an empty name "" rather than nullopt, so its code still resolves.
    const auto v = book.scalar(QStringLiteral("SELECT ifnull(%1,'') FROM %2 WHERE CODE = ?").arg(t.nameField, t.clients),
                               {code});
    if (!v) return std::nullopt;
    return v->toString();
}

std::pair<QLabel*, CodeBox*> AddClientSearch(QHBoxLayout& row, QWidget* parent, QWidget* noCheck, Side side,
                                             sql::Database& book) {
    QLabel* caption = MakeBoxCaption(side == Side::Customer ? QStringLiteral("고객명") : QStringLiteral("상호명"), parent);
    CodeBox* box = makeClientBox(side, book, parent);
    box->setFixedWidth(200);
    box->addNoValidate(noCheck);
    row.addWidget(caption);
    row.addWidget(box);
    row.addSpacing(12);
    return {caption, box};
}

CodeBox* MakeProductBox(sql::Database& basic, QWidget* parent) {
    auto* box = new CodeBox(parent);
    box->setResolver([&basic](QString& text, QString* code) {
        const auto productName = [&basic](const QString& c) -> std::optional<QString> {
            const auto facts = ReadProductFacts(basic, c);
            // A failed read and a product that does not exist are treated alike, so the search
            // dialog opens for both.
            if (!facts || !*facts) return std::nullopt;
            return (*facts)->name;
        };
        if (takeExistingCode(text, code, productName)) return true;
        return SearchProduct(text, false, code, TypedText::SearchAsTyped);
    });
    return box;
}

}  // namespace pel::statements
