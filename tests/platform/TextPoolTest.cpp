#include <gtest/gtest.h>

#include "db/Sql.h"
#include "platform/TextPool.h"
#include "support/TempDir.h"

namespace {

// A list streamed from the database through the pool shows exactly what the values are, repeated
// texts share one string, and NULL, empty and Hangul texts come through unchanged.
TEST(TextPool, StreamedColumnsKeepTheirTextsAndShareRepeats) {
    pel::test::TempEnv env;
    pel::sql::Database db;
    ASSERT_TRUE(db.open(env.file("pool.db"), pel::sql::Database::Mode::ReadWriteCreate));
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE t (name TEXT, qty INTEGER)")));
    const QStringList names = {QStringLiteral("김치찌개"), QString(), QStringLiteral(""), QStringLiteral("김치찌개"),
                               QStringLiteral("똠얌꿍")};
    for (int i = 0; i < names.size(); ++i)
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO t VALUES (?, ?)"),
                            {names[i].isNull() ? QVariant() : QVariant(names[i]), i == 4 ? -120000 : 3}));

    pel::TextPool pool;
    pel::sql::Statement st(db, QStringLiteral("SELECT name, qty FROM t ORDER BY rowid"));
    QStringList got;
    QStringList qty;
    while (st.step() == SQLITE_ROW) {
        got << (st.isNull(0) ? QStringLiteral("<null>") : pool.text(st.textBytes(0)));
        qty << pool.text(st.textBytes(1));
    }
    EXPECT_EQ(got, (QStringList{QStringLiteral("김치찌개"), QStringLiteral("<null>"), QString(),
                                QStringLiteral("김치찌개"), QStringLiteral("똠얌꿍")}));
    EXPECT_EQ(qty, (QStringList{"3", "3", "3", "3", "-120000"}));
    EXPECT_TRUE(got[0].isSharedWith(got[3]));
    EXPECT_TRUE(qty[0].isSharedWith(qty[2]));
}

TEST(TextPool, NumbersMatchQtsTextAndThePoolStopsGrowingAtItsLimit) {
    pel::TextPool pool(3);
    for (long long v : {0LL, 7LL, -42LL, 9223372036854775807LL, -9223372036854775807LL - 1})
        EXPECT_EQ(pool.number(v), QString::number(v)) << v;
    EXPECT_EQ(pool.distinct(), 3u);
    // Past the limit a new value is still made right, just not kept.
    EXPECT_EQ(pool.number(123456), QStringLiteral("123456"));
    EXPECT_EQ(pool.distinct(), 3u);
}

}  // namespace
