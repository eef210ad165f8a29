// What the register's filter and the pick list's typed text find.
#include "SupplierFixture.h"

#include "suppliers/SupplierList.h"

namespace pel::test {
namespace {

QStringList codesOf(const Outcome<std::vector<suppliers::SupplierRow>>& rows) {
    QStringList out;
    if (!rows.ok()) return {QStringLiteral("<failed>")};
    for (const auto& r : *rows) out << r.code;
    return out;
}

class SupplierListTest : public SupplierDb {
protected:
    void SetUp() override {
        SupplierDb::SetUp();
        const char* rows[][5] = {
            // code, name, addr2, phone1, phone4
            {"000012", "다온상회", "", "031-555-0000", ""},
            {"000003", "가람식품", "12동 3호", "", ""},
            {"12", "나래유통", "", "", ""},
            {"000007", "마루 50%_할인", "", "02-333-4567", ""},
            {"000008", "바다수산's", "", "", "010-9999-4567"},
            {"000009", "사계 50할인", "", "", ""},
        };
        for (const auto& r : rows)
            exec(QStringLiteral("INSERT INTO Trader (CODE, C_Name, Addr2, Phone1, Phone4) VALUES (?,?,?,?,?)"),
                 {QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2]),
                  QString::fromUtf8(r[3]), QString::fromUtf8(r[4])});
    }
};

TEST_F(SupplierListTest, PickListSearchFollowsWhatWasTyped) {
    struct Case {
        const char* typed;
        QStringList codes;  // in name order, then code
    };
    const Case cases[] = {
        {"", {"000003", "12", "000012", "000007", "000008", "000009"}},
        {"12", {"000003", "12", "000012"}},  // Addr2, the code as typed, the zero-padded code
        {"4567", {"000007", "000008"}},        // any phone ending with it
        {"000012", {"000012"}},
        {"0000", {"000012"}},                  // a phone ending in 0000; no code is "0000"
        {"12a", {}},                           // not a number: names only
        {"50%", {"000007"}},                   // typed wildcards match themselves
        {"_할", {"000007"}},
        {"'s", {"000008"}},
        {"상", {"000012"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(codesOf(suppliers::SearchSuppliers(gDBBasic, QString::fromUtf8(c.typed))), c.codes) << c.typed;
}

TEST_F(SupplierListTest, RegisterFilterMatchesAnywhereInTheName) {
    struct Case {
        const char* filter;
        QStringList codes;
    };
    const Case cases[] = {
        {"", {"000003", "12", "000012", "000007", "000008", "000009"}},
        {"유통", {"12"}},
        {"50%", {"000007"}},
        {"%", {"000007"}},
        {"12", {}},  // the register filters names only
    };
    for (const Case& c : cases)
        EXPECT_EQ(codesOf(suppliers::LoadSupplierRegister(gDBBasic, QString::fromUtf8(c.filter))), c.codes) << c.filter;
    const auto rows = suppliers::LoadSupplierRegister(gDBBasic, QStringLiteral("가람"));
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ(suppliers::JoinedAddress(rows->front().addr1, rows->front().addr2), QStringLiteral(" 12동 3호"));
}

}  // namespace
}  // namespace pel::test
