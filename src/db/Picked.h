#pragma once
// A customer, supplier, product or class as the window that picked it showed it. A code that
// nothing refers to comes back: once the record holding the highest code is deleted, the next one
// registered takes it. So a write that books on, moves a row to or deletes a picked record takes
// what the window showed of it, never its code alone, and checks inside its own transaction that
// the code still names that record before anything is stored.
#include <QString>

namespace pel {

struct Picked {
    QString code;
    QString name;  // as the window showed it

    // Whether the record stored under code, named storedName, is still the one picked. An empty
    // name names nobody: a caller that passes the code alone is refused.
    bool standsAs(const QString& storedName) const { return !name.isEmpty() && storedName == name; }
};

}  // namespace pel
