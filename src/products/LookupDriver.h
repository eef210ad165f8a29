#pragma once
// Turns what a user typed into a code box into one picked record (a product, a supplier, a
// customer or a table name) through a search dialog that follows the LookupDialog protocol:
// one match is taken without showing anything, several are offered in the dialog shown modally,
// none gives a message or, for suppliers and customers where the caller allows it, an offer to
// register a new record.
#include <functional>
#include <memory>

#include <QString>

namespace pel {

enum class LookupKind { Product, Supplier, Customer, TableName };

class LookupDialog {
public:
    virtual ~LookupDialog() = default;
    virtual LookupKind kind() const = 0;
    // Fills the list with the records matching the text (empty = every record) and returns their
    // number; with exactly one, ResultCode and ResultName already hold it.
    virtual int FindRecords(const QString& sFindString) = 0;
    virtual QString ResultCode() const = 0;  // "" until a pick
    virtual QString ResultName() const = 0;
    // Shows the dialog modally (through runModal); returns when it is closed.
    virtual void showModal() = 0;
};

using LookupFactory = std::function<std::unique_ptr<LookupDialog>()>;
// Each dialog is registered at start-up by the subsystem that owns it (the product dialog by
// RegisterProductScreens); tests install their own. An empty factory removes the registration.
void setLookupFactory(LookupKind kind, LookupFactory factory);
LookupFactory lookupFactory(LookupKind kind);

// The entry dialog of a supplier or customer in add mode with text as the proposed name; true when
// a record was saved, with its code and name.
using EntryAction = std::function<bool(const QString& text, QString& code, QString& name)>;
void setEntryAction(LookupKind kind, EntryAction action);

// count: matches reported; code/name: the record taken. True when a record was taken.
bool SearchDataForm(const QString& text, const LookupFactory& factory, int& count, QString& code, QString& name);

// The common core of the code boxes. text is in and out: on a take it becomes code + " " + name,
// and *pickedCode (when given) receives the code. A text of blanks only is not searched.
bool SearchDataText(const LookupFactory& factory, LookupKind kind, const QString& word, QString& text, bool offer,
                    QString* pickedCode = nullptr);

bool SearchTrader(QString& text, bool offer, bool supplier, QString* pickedCode = nullptr);
bool SearchProduct(QString& text, bool offer, QString* pickedCode = nullptr);

bool ActionAddTrader4Buy(const QString& text, QString& code, QString& name);
bool ActionAddTrader4Sale(const QString& text, QString& code, QString& name);

}  // namespace pel
