#pragma once
// What the supplier register and the supplier pick list do alike with their list: add a supplier,
// edit or delete the one on the active row through the entry dialog, and show a saved supplier on
// its row. The two word their boxes apart (매입처, 거래처), so each gives its own sentences.
#include <functional>
#include <optional>

#include <QHash>
#include <QString>

#include "db/Sql.h"
#include "suppliers/SupplierList.h"

class QWidget;

namespace pel {

class Spread;
class SupplierListSink;

namespace suppliers {

class Supplier;

// The suppliers a list shows, each as the list read it or last saved it, by code: a delete takes
// the supplier as listed.
class ListedSuppliers {
public:
    void clear() { m_rows.clear(); }
    void keep(const SupplierRow& row) { m_rows.insert(row.code, row); }
    // A supplier saved from the list's entry dialog, every field as the save stored it.
    void keep(const Supplier& saved);
    void drop(const QString& code) { m_rows.remove(code); }
    std::optional<SupplierRow> find(const QString& code) const;

private:
    QHash<QString, SupplierRow> m_rows;
};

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
// Asks, then deletes the active row's supplier as listed; dropRow takes its row off the list once
// deleted. One no longer stored as listed (another may hold its code now) is refused and reload
// reads the list again.
void DeleteFromList(sql::Database& db, Spread& list, ListedSuppliers& listed, const SupplierListSetup& setup,
                    const std::function<void()>& dropRow, const std::function<void()>& reload);

}  // namespace suppliers
}  // namespace pel
