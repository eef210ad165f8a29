// Pictures of the supplier screens with a few suppliers, for looking at them:
// PELMORA_SHOTS=<folder> test_suppliers --gtest_filter=SupplierScreenShots.*
#include <QApplication>
#include <QDir>
#include <QLineEdit>

#include "SupplierFixture.h"
#include "suppliers/SupplierEntryDialog.h"
#include "suppliers/SupplierRegisterWindow.h"
#include "suppliers/SupplierSearchDialog.h"
#include "support/SpreadDriver.h"

namespace pel::test {
namespace {

// Runs only when PELMORA_SHOTS names a folder. Before each test it puts four suppliers into the
// Trader table so the screens have rows to show.
class SupplierScreenShots : public SupplierDb {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp here, before the base SetUp runs, so no database is
        // prepared for a skipped run.
        if (qEnvironmentVariableIsEmpty("PELMORA_SHOTS")) GTEST_SKIP() << "PELMORA_SHOTS not set";
        SupplierDb::SetUp();
        // Sets one application-wide font before any screen is built, so every picture is drawn in
        // it.
        QApplication::setFont(QFont(QStringLiteral("NanumGothic"), 9));
        const char* rows[][6] = {{"000001", "한솔식자재", "김한솔", "02-555-1234", "서울시 중구 을지로", "2층"},
                                 {"000002", "바다수산", "이바다", "051-777-4567", "부산시 중구 자갈치로", ""},
                                 {"000003", "새벽농장", "박새벽", "031-222-3333", "경기도 이천시", "농장길 5"},
                                 {"000004", "주류도매상사", "최주류", "02-888-0000", "서울시 성동구", ""}};
        // Only the six bound columns differ per row: every supplier gets the same Serial, an empty
        // Bigo, BaseBalance 0 and NowBalance 150000.
        for (const auto& r : rows)
            exec(QStringLiteral("INSERT INTO Trader (CODE, C_Name, U_Name, Phone1, Addr1, Addr2, Serial, Bigo,"
                                " BaseBalance, NowBalance) VALUES (?,?,?,?,?,?,'123-45-67890','',0,150000)"),
                 {QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2]), QString::fromUtf8(r[3]),
                  QString::fromUtf8(r[4]), QString::fromUtf8(r[5])});
    }
    // Flushes spreadsheet updates and pending events after show() so the grab sees the filled
    // screen.
    static void shoot(QWidget& w, const char* name) {
        w.show();
        SpreadDriver::flush();
        QApplication::processEvents();
        const QString dir = qEnvironmentVariable("PELMORA_SHOTS");
        QDir().mkpath(dir);
        // A failed save ends only this static helper, not the test, so the remaining screens are
        // still pictured.
        ASSERT_TRUE(w.grab().save(QDir(dir).filePath(QString::fromLatin1(name) + ".png")));
    }
};

TEST_F(SupplierScreenShots, All) {
    {
        // Each screen lives in its own block and is destroyed before the next one is built.
        SupplierRegisterWindow w(gDBBasic);
        shoot(w, "FrmClient4Buy");
    }
    {
        SupplierSearchDialog d(gDBBasic);
        d.FindRecords(QString());
        shoot(d, "FrmClient4BuySearch");
    }
    {
        SupplierEntryDialog d(gDBBasic);
        // Edit mode, then code 000001, loads the first seeded supplier into the boxes.
        d.setMode(SupplierEntryDialog::kEdit);
        d.setCCode(QStringLiteral("000001"));
        shoot(d, "FrmClient4BuySub");
    }
}

}  // namespace
}  // namespace pel::test
