// The settlement report: its selection, the thirteen formula texts from the boxes as shown, and
// one report printed to PDF and read back.
#include <QDir>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>

#include "common/RptPrinter.h"

#include "settlement/SettlementReport.h"
#include "SettlementFixture.h"

namespace pel::test {
namespace {

using settlement::Period;

const Period kDay{"2026-03-13-23-00-00", "2026-03-14-22-00-00"};

std::array<QString, 12> shownBoxes() {
    return {"25,000", "19,400", "44,400", "1,000", "600", "1,600", "120,000", "150,500", "8,000", "5,500", "54,000",
            "49,900"};
}

TEST(SettlementReport, FormulasCarryThePeriodAndEveryBoxAsShown) {
    const auto f = settlement::ReportFormulas(kDay, shownBoxes());
    const std::map<int, QString> expected{
        {0, u8("기간 = '[ 기간 : 2026-03-13 23:00 ~ 2026-03-14 22:00 ]'")},
        {1, u8("현금수금 = '25,000원'")},
        {2, u8("카드수금 = '19,400원'")},
        {3, u8("수금합계 = '44,400원'")},
        {4, u8("현금DC = '1,000원'")},
        {5, u8("카드수수 = '600원'")},
        {6, u8("DC합계 = '1,600원'")},
        {7, u8("외상합계 = '8,000원'")},
        {8, u8("시작금액 = '120,000원'")},
        {9, u8("현금합계 = '150,500원'")},
        {10, u8("실수금액= '49,900원'")},
        {11, u8("외상수금 = '5,500원'")},
        {12, u8("매상합계 = '54,000원'")},
    };
    EXPECT_EQ(f, expected);
    EXPECT_EQ(settlement::ReportSelection(kDay),
              "{saleview.DealDate} > '2026-03-13-23-00-00' AND {saleview.DealDate} <= '2026-03-14-22-00-00'"
              " and {saleview.gubun} = 0");
    EXPECT_EQ(settlement::FormulaName(f.at(10)), u8("실수금액"));
    EXPECT_EQ(settlement::FormulaValue(f.at(0)), u8("[ 기간 : 2026-03-13 23:00 ~ 2026-03-14 22:00 ]"));
}

// The report of the store and its two products printed to a PDF, read back as text.
QString printedReport(const QString& store, const QString& firstProduct) {
    TempEnv env;
    const QString pdf = env.file("report.pdf");
    settlement::SetReportPdfOutput(pdf);
    const settlement::ReportContent c{store, settlement::ReportFormulas(kDay, shownBoxes()),
                                      {{firstProduct, 3, Currency::fromWhole(24000), "000001"},
                                       {u8("된장찌개"), 3, Currency::fromWhole(21000), "000002"}}};
    const QString problem = settlement::PrintSettlementReport(c, QString());
    settlement::SetReportPdfOutput(QString());
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    EXPECT_TRUE(p.waitForFinished(20000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(SettlementReport, PrintsTheItemsAndFiguresToPdf) {
    const QString text = printedReport(u8("한강식당"), u8("김치찌개"));
    EXPECT_TRUE(text.contains(u8("결산현황"))) << text.toStdString();
    EXPECT_TRUE(text.contains(u8("[ 기간 : 2026-03-13 23:00 ~ 2026-03-14 22:00 ]"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(u8("김치찌개\\s+3\\s+24,000")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(u8("실수금액\\s+49,900원")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(u8("현금합계\\s+150,500원")))) << text.toStdString();
}

// A store or product name stored with a line break or a line separator prints on one line: the
// store name beside the period, each product beside its quantity and amount.
TEST(SettlementReport, StoredNamesPrintOnOneLine) {
    const QString ls(QChar(0x2028)), ps(QChar(0x2029));
    const struct {
        const char* what;
        QString store;
        QString product;
    } cases[] = {
        {"LF and a line separator", u8("한강\n식당"), u8("김치") + ls + u8("찌개")},
        {"a line separator and CR LF", u8("한강") + ls + u8("식당"), u8("김치\r\n찌개")},
        {"a paragraph separator and ESC", u8("한강") + ps + u8("식당"), u8("김치 \x1b찌개")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString text = printedReport(c.store, c.product);
        // Blanks only between the parts of a line: a line break there fails.
        EXPECT_TRUE(text.contains(QRegularExpression(u8("한강 +식당 +\\[ 기간 : 2026-03-13 23:00")))) << text.toStdString();
        EXPECT_TRUE(text.contains(QRegularExpression(u8("김치 +찌개 +3 +24,000")))) << text.toStdString();
        EXPECT_TRUE(text.contains(QRegularExpression(u8("된장찌개 +3 +21,000")))) << text.toStdString();
    }
}

// No printer named and none installed: the report is kept as a PDF file in the export folder and
// the caller is told where, never dropped silently.
class NoPrinters : public PrinterCatalog {
public:
    std::vector<PrinterEntry> printers() const override { return {}; }
};

TEST(SettlementReport, WithoutAPrinterItIsKeptAsAPdfFile) {
    if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "a printer is installed here";
    TempEnv env;
    NoPrinters none;
    setPrinterCatalog(&none);
    QString saved;
    const settlement::ReportContent c{u8("한강식당"), settlement::ReportFormulas(kDay, shownBoxes()), {}};
    const QString problem = settlement::PrintSettlementReport(c, u8("결산프린터"), &saved);
    setPrinterCatalog(nullptr);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    EXPECT_EQ(saved, QDir(AppPaths::exportDir()).filePath(u8("결산현황_202603132300202603142200.pdf")));
    QProcess p;
    p.start("pdftotext", {"-layout", saved, "-"});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(u8("매상합계")));
}

}  // namespace
}  // namespace pel::test
