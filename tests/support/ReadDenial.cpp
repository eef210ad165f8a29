/*
 * Registers a SQLite authorizer on a single connection that refuses reads of chosen tables and
 * counts each refusal.
 */
#include "support/ReadDenial.h"

namespace pel::test {

ReadDenial::ReadDenial(sql::Database& db, QStringList tables) : m_db(db), m_tables(std::move(tables)) {
    sqlite3_set_authorizer(m_db.raw(), &ReadDenial::authorize, this);
}

ReadDenial::~ReadDenial() {
    if (m_db.isOpen()) sqlite3_set_authorizer(m_db.raw(), nullptr, nullptr);
}

int ReadDenial::authorize(void* self, int action, const char* a, const char*, const char*, const char*) {
    auto* d = static_cast<ReadDenial*>(self);
    if (action != SQLITE_READ || !a) return SQLITE_OK;
    const QString table = QString::fromUtf8(a);
    // An empty list denies every table except the engine's own sqlite_ tables, so reads of those
    // still succeed. Otherwise only the listed names are denied, with letter case ignored.
    const bool denied = d->m_tables.isEmpty() ? !table.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)
                                              : d->m_tables.contains(table, Qt::CaseInsensitive);
    if (!denied) return SQLITE_OK;
    ++d->m_refused;
    return SQLITE_DENY;
}

}  // namespace pel::test
