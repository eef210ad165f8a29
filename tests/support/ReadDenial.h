#pragma once
// Makes tables unreadable on one connection, so a test can make a read fail in the middle of a
// write path: the moment a screen might show a box while its transaction still holds the write lock.
//
//   ReadDenial deny(gDBBasic, {"PClass"});  // every statement reading PClass now fails
//   ... run the write path, with a LockProbe as the prompter ...
//
// It installs an authorizer on the connection that refuses SQLITE_READ of the named tables (letter
// case ignored), or of every table but the engine's own sqlite_* tables when the list is empty.
// The engine checks the authorizer while it prepares a statement, so the statement that reads the
// table fails with SQLITE_AUTH ("access to T.C is prohibited") and nothing of it runs; statements
// that only write, and BEGIN/COMMIT/ROLLBACK, still work. The authorizer is removed on destruction.
// Only this connection is affected: the file and other connections read as before.
#include <QStringList>

#include "db/Sql.h"

namespace pel::test {

class ReadDenial {
public:
    ReadDenial(sql::Database& db, QStringList tables);
    ~ReadDenial();
    ReadDenial(const ReadDenial&) = delete;
    ReadDenial& operator=(const ReadDenial&) = delete;

    // How many reads were refused so far (a test can check that its path really reached the read).
    int refused() const { return m_refused; }

private:
    static int authorize(void* self, int action, const char* a, const char* b, const char* dbName, const char* trigger);
    sql::Database& m_db;
    QStringList m_tables;
    int m_refused = 0;
};

}  // namespace pel::test
