#include "ProductFixture.h"
#include "products/PeriodStock.h"

using namespace pel;
using namespace pel::products;
using pel::test::ProductDb;

namespace {
class PeriodReport : public ProductDb {
protected:
    void SetUp() override {
        ProductDb::SetUp();
        addClass("00001", "찌개류");
        addClass("00002", "주류");
        // 000001: movements before, on the from-date, inside, on the to-date and after the period.
        addProduct("000001", "김치찌개", "00001", 100, 0, false, 1, 2500);
        addBuy(1, "2026-04-30", "000001", 10);   // before
        addBuy(2, "2026-05-01", "000001", 20);   // on from
        addBuy(3, "2026-05-31", "000001", 5);    // on to
        addBuy(4, "2026-06-01", "000001", 1000); // after
        addBuy(5, "2026-05-10", "000001", QVariant());  // empty quantity counts as 0
        addSold("000001", "2026-04-30-23-59-59", 3);
        addSold("000001", "2026-05-01-00-00-00", 4);
        addSold("000001", "2026-05-31-23-59-59", 6);
        addSold("000001", "2026-06-01-00-00-00", 1000);
        addCorrection(1, "2026-04-15", "000001", -1);
        addCorrection(2, "2026-05-01", "000001", 2);
        addCorrection(3, "2026-06-02", "000001", 1000);
        addOpenLine(1, "000001", 7);  // open lines count in any period
        // 000002: no movement at all.
        addProduct("000002", "된장찌개", "00001", 8, 0, false, 1, 3000);
        // 000003: not stock-managed, in another class, without a class row for 000004.
        addProduct("000003", "공기밥", "00002", 0, 0, true, 1, 300);
        addOpenLine(2, "000003", 2);
        addProduct("000004", "누룽지", "00077", 1, 0, false, 1, 0);
        addSold("999999", "2026-05-05-12-00-00", 5);  // a product that no longer exists
    }
    QString line(const StockReportRow& r) {
        return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
            .arg(r.code)
            .arg(r.opening)
            .arg(r.received)
            .arg(r.issued)
            .arg(r.corrected)
            .arg(r.closing)
            .arg(r.value.toPlainString())
            .arg(r.className);
    }
    QStringList report(bool all, int sort) {
        QStringList out;
        const auto rows = LoadStockReport(gDBReport, all, sort);
        for (const auto& r : *rows) out << line(r);
        return out;
    }
};
}  // namespace

TEST_F(PeriodReport, EveryColumnOnAHandCheckedFixture) {
    ASSERT_TRUE(CreateStockReport(gDBBasic, gDBReport, "2026-05-01", "2026-05-31"));
    // code opening received issued corrected closing value class
    // 000001: 100+10-3-1 = 106; in 20+5; out 4+6+7 open; corr 2; 106+25-17+2 = 116; x2500
    EXPECT_EQ(report(true, 0), (QStringList{"000004 1 0 0 0 1 0 ",
                                            "000003 0 0 2 0 -2 -600 주류",
                                            "000001 106 25 17 2 116 290000 찌개류",
                                            "000002 8 0 0 0 8 24000 찌개류"}));
    EXPECT_EQ(report(false, 1), (QStringList{"000001 106 25 17 2 116 290000 찌개류", "000002 8 0 0 0 8 24000 찌개류",
                                             "000004 1 0 0 0 1 0 "}));
    EXPECT_EQ(prompts.count(), 0u);
}

TEST_F(PeriodReport, FromAfterToLeavesOnlyOpeningAndOpenLines) {
    addSold("000002", "2026-05-15-12-00-00", 1);  // between the two dates: before the from-date
    ASSERT_TRUE(CreateStockReport(gDBBasic, gDBReport, "2026-05-31", "2026-05-01"));
    const auto rows = *LoadStockReport(gDBReport, false, 1);
    EXPECT_EQ(line(rows[1]), "000002 7 0 0 0 7 21000 찌개류");
    // everything before 05-31: 100 +10+20+0 -3-4 -1+2 = 124; open lines 7 issued; closing 117.
    EXPECT_EQ(line(rows[0]), "000001 124 0 7 0 117 292500 찌개류");
}

TEST_F(PeriodReport, RebuildReplacesTheLastBuildAndClearEmpties) {
    ASSERT_TRUE(CreateStockReport(gDBBasic, gDBReport, "2026-05-01", "2026-05-31"));
    ASSERT_TRUE(CreateStockReport(gDBBasic, gDBReport, "2026-01-01", "2026-12-31"));
    EXPECT_EQ(LoadStockReport(gDBReport, true, 0)->size(), 4u);
    ASSERT_TRUE(ClearStockReport(gDBReport));
    EXPECT_EQ(LoadStockReport(gDBReport, true, 0)->size(), 0u);
}

// Another station settles a table while the report is being built: its order line moves from the
// open lines into the sales history between two passes. One read transaction holds the passes to
// one state of the data, so the line is counted once, never missing from both.
TEST_F(PeriodReport, PassesReadOneStateWhileAnotherStationSettlesATable) {
    struct Station {
        sql::Database db;
        bool tried = false;
        bool moved = false;
    } other;
    ASSERT_TRUE(other.db.open(appState().gDBBasicFile));
    other.db.exec("PRAGMA busy_timeout = 0");
    // Right before the open-lines pass starts: settle table 1 (line of 000001, 7 pieces).
    sqlite3_trace_v2(
        gDBBasic.raw(), SQLITE_TRACE_STMT,
        [](unsigned, void* ctx, void*, void* text) {
            auto* s = static_cast<Station*>(ctx);
            const QString q = QString::fromUtf8(static_cast<const char*>(text));
            if (s->tried || !q.contains("FROM Sale") || q.contains("SaleView")) return 0;
            s->tried = true;
            s->moved = s->db.exec("BEGIN IMMEDIATE") &&
                       s->db.exec("INSERT INTO SaleView (PCode, DealDate, Quant, Gubun, TableNo)"
                                  " VALUES ('000001', '2026-05-20-12-00-00', 7, 0, 1)") &&
                       s->db.exec("DELETE FROM Sale WHERE Code = 1") && s->db.exec("COMMIT");
            if (!s->moved) s->db.exec("ROLLBACK");
            return 0;
        },
        &other);
    const VoidOutcome built = CreateStockReport(gDBBasic, gDBReport, "2026-05-01", "2026-05-31");
    sqlite3_trace_v2(gDBBasic.raw(), 0, nullptr, nullptr);
    ASSERT_TRUE(built.ok());
    ASSERT_TRUE(other.tried);
    // Sold in May 4 + 6, and the line of table 1 (open or settled, but counted): 17.
    const auto rows = *LoadStockReport(gDBReport, true, 1);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front().code, "000001");
    EXPECT_EQ(rows.front().issued, 17) << (other.moved ? "the settlement landed between the passes" : "");
}
