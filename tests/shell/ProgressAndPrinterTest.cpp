/*
 * Checks the progress window and the report-printer switch through their public calls. SetFormMode
 * shows the window without blocking other windows, caps a large maximum at 32767, and keeps the
 * old maximum when given 0. ProgInc counts up to the maximum and wraps to 0 one step past it.
 * SetRptPrinterChange reads printers from whatever catalog is registered. FakeCatalog registers
 * itself while it lives, so the switch sees its two entries.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "common/ProgressWindow.h"
#include "common/RptPrinter.h"

using namespace pel;

// Gives the Qt-style check name gtest's fatal assertion, so a failed check ends the test at once.
#define QVERIFY_OR_FAIL(cond) ASSERT_TRUE(cond)

TEST(ProgressWindow, MaximumClampsKeepsAndWraps) {
    ProgressWindow f;
    EXPECT_EQ(f.minimumSize(), f.maximumSize()) << "a resizable window shows a resize handle";
    f.SetFormMode("자료 처리중", 50000);
    // 50000 is above the bar's limit, so the maximum is capped at 32767.
    EXPECT_EQ(f.progressBar->maximum(), 32767);
    EXPECT_EQ(f.windowTitle(), "자료 처리중");
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowModality(), Qt::NonModal);
    f.SetFormMode("다음", 3);
    EXPECT_EQ(f.progressBar->maximum(), 3);
    f.ProgInc();
    f.ProgInc();
    // A maximum of 0 keeps the old one (3) but resets the value, so the two earlier increments are
    // dropped.
    f.SetFormMode("그대로", 0);
    EXPECT_EQ(f.progressBar->maximum(), 3);
    EXPECT_EQ(f.progressBar->value(), 0);
    for (int i = 0; i < 3; ++i) f.ProgInc();
    EXPECT_EQ(f.progressBar->value(), 3);
    // One step past the maximum: 3 wraps to 0 instead of staying at 3.
    f.ProgInc();
    EXPECT_EQ(f.progressBar->value(), 0);
    f.close();
}

// The window reports a long operation; it never stops the rest of the program.
TEST(ProgressWindow, TheOtherWindowsGoOnTakingClicksWhileItShows) {
    QWidget caller;
    auto* button = new QPushButton("저장", &caller);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    caller.show();
    QVERIFY_OR_FAIL(QTest::qWaitForWindowExposed(&caller));
    // Through the window system's path, where modality is enforced.
    auto clickButton = [&] {
        QTest::mouseClick(caller.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
        QCoreApplication::processEvents();
    };
    // A baseline click before the progress window exists, so a later miss can only come from it.
    clickButton();
    ASSERT_EQ(clicks, 1);
    ProgressWindow f;
    f.SetFormMode("처리중", 10);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowModality(), Qt::NonModal);
    clickButton();
    EXPECT_EQ(clicks, 2);
    f.close();
    // After closing it, clicks still arrive.
    clickButton();
    EXPECT_EQ(clicks, 3);
}

namespace {
class FakeCatalog : public PrinterCatalog {
public:
    // Registered for the object's lifetime and unregistered in the destructor, so no test is left
    // reading a destroyed catalog.
    FakeCatalog() { setPrinterCatalog(this); }
    ~FakeCatalog() override { setPrinterCatalog(nullptr); }
    std::vector<PrinterEntry> printers() const override {
        return {{"Counter", "Generic Text", ""}, {"Kitchen Laser", "HP LaserJet", "usb://1"}};
    }
};
}  // namespace

TEST(RptPrinter, OnlyAnExactNameSwitches) {
    FakeCatalog cat;
    const ReportPrinterTarget before{"d", "n", "p"};
    // Empty, blank, differently cased, space-padded and unknown names all leave the target as it
    // was.
    for (const QString name : {"", "   ", "kitchen laser", " Kitchen Laser", "Gone"}) {
        SCOPED_TRACE(name.toStdString());
        ReportPrinterTarget r = before;
        SetRptPrinterChange(r, name);
        EXPECT_EQ(r.PrinterName, "n");
        EXPECT_EQ(r.PrinterDriver, "d");
    }
    ReportPrinterTarget r = before;
    // An exact match copies the name, driver and port from the catalog entry.
    SetRptPrinterChange(r, "Kitchen Laser");
    EXPECT_EQ(r.PrinterName, "Kitchen Laser");
    EXPECT_EQ(r.PrinterDriver, "HP LaserJet");
    EXPECT_EQ(r.PrinterPort, "usb://1");
}
