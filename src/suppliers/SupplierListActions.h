#pragma once
// What the supplier register and the supplier pick list do alike with their list: add a supplier,
// edit or delete the one on the active row through the entry dialog, and show a saved supplier on
// its row. The two word their boxes apart (매입처, 거래처), so each gives its own sentences.
#include <functional>

#include <QString>

#include "db/Sql.h"

class QWidget;

namespace pel {

class Spread;
class SupplierListSink;

namespace suppliers {

struct SupplierListSetup {
    int codeCol = 1;
    int nameCol = 2;
    bool continueAdding = false;  // the entry dialog starts with "add the next one" ticked
    bool refocusAfterBox = false; // the list takes the focus back after "pick a row"
    QString pickToEdit;           // no row to edit
    QString pickToDelete;         // no row to delete
    QString deleteQuestion;       // %1: the supplier's name
    QString deleteCaption;
};

// The entry dialog opened over owner, telling sink of each supplier saved.
void AddFromList(sql::Database& db, Spread& list, QWidget* owner, SupplierListSink* sink, const SupplierListSetup& setup);
// Edit and delete act only on the supplier the row names (a code nothing refers to comes back after
// a delete): one gone or changed elsewhere is refused and reload reads the list again.
void EditFromList(sql::Database& db, Spread& list, QWidget* owner, SupplierListSink* sink, const SupplierListSetup& setup,
                  const std::function<void()>& reload);
// Asks, then deletes the active row's supplier; dropRow takes its row off the list once deleted.
void DeleteFromList(sql::Database& db, Spread& list, const SupplierListSetup& setup, const std::function<void()>& dropRow,
                    const std::function<void()>& reload);

}  // namespace suppliers
}  // namespace pel
