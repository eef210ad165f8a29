#pragma once
// Turns what a user typed into a code box into one picked record (a product, a supplier, a
// customer or a table name) through a search dialog that follows the LookupDialog protocol:
// one match is taken without showing anything, several are offered in the dialog shown modally,
// none gives a message or, for suppliers and customers where the caller allows it, an offer to
// register a new record.
//
// What the pickers of the counter, credit, purchasing and statements screens rely on (keep it):
// - A box or grid cell that holds a resolved record holds "code name": a non-empty text with a
//   blank inside counts as resolved. SearchTrader/SearchProduct/SearchDataText return false for it
//   at once, show nothing, create no dialog and leave the text as it was; the caller takes the
//   code as CodePart(text). Only CodeBox, which keeps the picked code apart from the text, asks
//   for a text with blanks to be searched as typed (TypedText::SearchAsTyped).
// - A text of blanks only is never searched and returns false quietly.
// - SearchDataForm creates the dialog, asks FindRecords once, shows it only for two or more
//   matches, and destroys it before returning: count tells "nothing matched" (0) from "the list
//   was closed without a pick" (above 0). The dialog is never shown for exactly one match.
// - A typed text that was listed and closed without a pick returns true with the text unchanged
//   (the box may be left); an empty text closed without a pick returns false.
// - Messages: a miss "[text]에 해당되는 자료를 찾을 수 없습니다."; an empty table "등록된 word이(가)
//   없습니다." with its second line; the registration offer only for suppliers and customers, and
//   only when the caller passes offer = true. A product miss never offers to register.
// - On a take the text becomes code + " " + name and *pickedCode (when given) the code.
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

// How a text with a blank inside is read: as a resolved "code name" (every box and cell that
// holds its record as text), or as a search typed by the user (CodeBox, which keeps its code apart).
enum class TypedText { MayBeResolved, SearchAsTyped };

// The common core of the code boxes. text is in and out: on a take it becomes code + " " + name,
// and *pickedCode (when given) receives the code. entry, when given, registers a record offered
// for instead of the kind's registered entry action (a box working on a book of its own).
bool SearchDataText(const LookupFactory& factory, LookupKind kind, const QString& word, QString& text, bool offer,
                    QString* pickedCode = nullptr, TypedText typed = TypedText::MayBeResolved,
                    const EntryAction& entry = {});

bool SearchTrader(QString& text, bool offer, bool supplier, QString* pickedCode = nullptr,
                  TypedText typed = TypedText::MayBeResolved);

// The book grids' offer to register the customer or supplier typed into a name cell that no
// record matched (text empty: the table has none); true when the person says yes. caption is the
// box's title.
bool OfferToRegisterTrader(const QString& text, const QString& caption);
bool SearchProduct(QString& text, bool offer, QString* pickedCode = nullptr,
                   TypedText typed = TypedText::MayBeResolved);

bool ActionAddTrader4Buy(const QString& text, QString& code, QString& name);
bool ActionAddTrader4Sale(const QString& text, QString& code, QString& name);

}  // namespace pel
