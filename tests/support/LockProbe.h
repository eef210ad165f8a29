#pragma once
// A prompter that records, for every box shown, whether another station could have written to the
// database file at that moment: a box left open must never hold the write lock. Pair it with
// ReadDenial (support/ReadDenial.h) to make a read fail inside a write path, and with a second
// station's lock to make a write be refused: every failure's box must come after the transaction.
#include <QList>
#include <QStringList>

#include "db/Sql.h"
#include "platform/Prompter.h"

namespace pel::test {

class LockProbe : public Prompter {
public:
    explicit LockProbe(const QString& file);
    ~LockProbe() override;
    MsgAnswer ask(const MsgRequest& req) override;
    void floatMsg(const FloatRequest&) override {}

    QStringList boxes;   // the first 20 characters of each box's text
    QList<bool> locked;  // per box: the write lock was held

    // The boxes shown while the write lock was held, as "text|text" (empty: none).
    QString boxesUnderLock() const;

private:
    Prompter* m_previous;
    sql::Database m_other;
};

}  // namespace pel::test
