/*
 * At each box it shows, the probe uses a second connection to the same file to try to take the
 * write lock, and records whether the code under test was holding it.
 */
#include "support/LockProbe.h"

#include <gtest/gtest.h>

namespace pel::test {

LockProbe::LockProbe(const QString& file) : m_previous(&prompter()) {
    EXPECT_TRUE(m_other.open(file));
    sqlite3_busy_timeout(m_other.raw(), 0);  // a held lock answers at once
    setPrompter(this);
}

LockProbe::~LockProbe() { setPrompter(m_previous); }

MsgAnswer LockProbe::ask(const MsgRequest& req) {
    // If this succeeds, nobody held the lock. Rolling back at once releases it again before the
    // code under test continues.
    const bool free = m_other.exec(QStringLiteral("BEGIN IMMEDIATE"));
    if (free) m_other.exec(QStringLiteral("ROLLBACK"));
    boxes << req.text.left(20);
    locked << !free;
    return MsgAnswer::Ok;
}

QString LockProbe::boxesUnderLock() const {
    QStringList out;
    for (int i = 0; i < boxes.size(); ++i)
        if (locked.value(i)) out << boxes[i];
    return out.join(QLatin1Char('|'));
}

}  // namespace pel::test
