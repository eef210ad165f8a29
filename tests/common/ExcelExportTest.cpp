/*
 * Tests the export of a grid to an .xlsx workbook by reading the written file back. unzipEntry
 * pulls one part of the archive through the unzip command, readSheet maps cell references to their
 * type, formula, value and format index with shared strings resolved, and boldFormats tells which
 * cell formats draw bold. fillGrid builds a small sales grid with a hidden column, number types
 * and an R1C1 total row, and gridTexts takes a snapshot of it so the test can show the export
 * leaves the grid untouched. The cases cover a full export, an empty grid or a No answer, a failed
 * write, and R1C1-to-A1 formula conversion.
 */
#include <gtest/gtest.h>

#include <map>

#include <QDir>
#include <QProcess>
#include <QXmlStreamReader>

#include "support/FakeServices.h"
#include "support/FileFixtures.h"
#include "common/ExcelExport.h"
#include "platform/AppPaths.h"
#include "platform/Spread.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "support/FixedClock.h"

using namespace pel;

namespace {

// "unzip -p" writes the entry to standard output, and the wait is capped at ten seconds. If the
// entry or the tool is missing, the result is empty and the readers then find no elements.
QByteArray unzipEntry(const QString& file, const QString& entry) {
    QProcess p;
    p.start("unzip", {"-p", file, entry});
    p.waitForFinished(10000);
    return p.readAllStandardOutput();
}

struct XCell {
    QString type, formula, value;
    int style = 0;  // index into the cell formats of styles.xml
};

// Whether each cell format of the workbook draws its text bold.
std::vector<bool> boldFormats(const QString& file) {
    // fontBold is indexed by position in <fonts> and formatBold by position in <cellXfs>, which is
    // the index a cell's "s" attribute gives.
    std::vector<bool> fontBold, formatBold;
    QXmlStreamReader x(unzipEntry(file, "xl/styles.xml"));
    QString section;
    while (!x.atEnd()) {
        x.readNext();
        // The current section is tracked so that the xf elements of cellStyleXfs are not counted
        // as cell formats. A <b> without a val attribute counts as bold, since only val="0" turns
        // it off.
        if (x.isStartElement() && (x.name() == u"fonts" || x.name() == u"cellXfs" || x.name() == u"cellStyleXfs"))
            section = x.name().toString();
        else if (x.isEndElement() && x.name() == section)
            section.clear();
        else if (x.isStartElement() && section == u"fonts" && x.name() == u"font")
            fontBold.push_back(false);
        else if (x.isStartElement() && section == u"fonts" && x.name() == u"b" && !fontBold.empty())
            fontBold.back() = x.attributes().value("val") != u"0";
        else if (x.isStartElement() && section == u"cellXfs" && x.name() == u"xf") {
            // A fontId past the fonts read counts as not bold instead of indexing out of range.
            const size_t font = x.attributes().value("fontId").toUInt();
            formatBold.push_back(font < fontBold.size() && fontBold[font]);
        }
    }
    return formatBold;
}

// Cells of the first sheet by reference ("B3"), shared strings resolved.
std::map<QString, XCell> readSheet(const QString& file) {
    // Shared strings are kept in file order, so an "s"-typed cell's value is an index into this
    // list.
    QStringList shared;
    {
        QXmlStreamReader x(unzipEntry(file, "xl/sharedStrings.xml"));
        QString cur;
        bool inSi = false;
        while (!x.atEnd()) {
            x.readNext();
            // A string with several runs has several <t> elements in one <si>; they are joined,
            // and inSi keeps any <t> outside an <si> out.
            if (x.isStartElement() && x.name() == u"si") { inSi = true; cur.clear(); }
            else if (x.isStartElement() && x.name() == u"t" && inSi) cur += x.readElementText();
            else if (x.isEndElement() && x.name() == u"si") { shared << cur; inSi = false; }
        }
    }
    std::map<QString, XCell> cells;
    QXmlStreamReader x(unzipEntry(file, "xl/worksheets/sheet1.xml"));
    QString ref;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement()) continue;
        // ref carries over from a <c> element to the <f> and <v> children that follow it.
        if (x.name() == u"c") {
            ref = x.attributes().value("r").toString();
            cells[ref].type = x.attributes().value("t").toString();
            // A cell without "s" gets 0, the first cell format.
            cells[ref].style = x.attributes().value("s").toInt();
        } else if (x.name() == u"f") {
            cells[ref].formula = x.readElementText();
        } else if (x.name() == u"v") {
            const QString v = x.readElementText();
            // shared.value gives an empty string for an index past the list.
            cells[ref].value = cells[ref].type == "s" ? shared.value(v.toInt()) : v;
        }
    }
    return cells;
}

// A small sales list: code, hidden note, name, quantity, amount, and a total row with sums.
void fillGrid(Spread& g) {
    // Row 0 and the texts set on it are the headers; rows 1 to 3 are items and row 4 is the total.
    g.setMaxCols(5);
    g.setMaxRows(4);
    const QStringList heads = {"코드", "비고", "상품명", "수량", "금액"};
    for (int c = 1; c <= 5; ++c) g.SetText(c, 0, heads[c - 1]);
    // Column 2 is hidden so that the export has to drop it, which shifts grid columns 3 to 5 to
    // sheet columns B to D.
    g.setCol(2);
    g.setColHidden(true);
    g.setRow(-1);
    g.setCol(4);
    g.setCellType(SpreadCellType::Float);
    g.setTypeFloatDecimalPlaces(1);
    g.setCol(5);
    g.setCellType(SpreadCellType::Currency);
    g.setTypeCurrencyDecPlaces(0);
    g.setTypeCurrencyShowSep(true);
    const char* rows[3][5] = {{"000012", "x", "김치찌개", "2", "16000"},
                              {"000013", "y", "된장찌개 '특'", "1.5", "12000"},
                              {"000014", "z", "공깃밥", "3", "3000"}};
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 5; ++c) g.SetText(c, r, QString::fromUtf8(rows[r - 1][c - 1]));
    g.SetText(3, 4, "합계");
    g.setCol(4);
    g.setRow(4);
    // Two R1C1 forms are exported here: absolute rows for column 4, and a range relative to the
    // cell's own row for column 5. With the header row added and the hidden column dropped, both
    // come out as SUM(C2:C4) and SUM(D2:D4).
    g.setFormula("SUM(R1C4:R3C4)");
    g.setCol(5);
    g.setFormula("SUM(R1C:R[-1]C)");
    g.setCol(-1);
    g.setFontBold(true);
    // The current cell is left at column 1, row 2, so the test can check that the export puts it
    // back.
    g.setCol(1);
    g.setRow(2);
}

// Row 0 is included so the headers are compared too.
QStringList gridTexts(const Spread& g) {
    QStringList out;
    for (int r = 0; r <= g.MaxRows(); ++r)
        for (int c = 1; c <= g.MaxCols(); ++c) out << g.GetText(c, r);
    return out;
}

}  // namespace

TEST(ExcelExport, WritesTheVisibleColumnsWithNumbersAndTotalsAndLeavesTheGridAlone) {
    test::TempEnv env;
    test::ScriptedPrompter p;
    test::FakeOpener opener;
    // The file name comes from this clock: 2024-05-15 14:25:30 gives Exp240515_142530.
    test::FixedClock clk(QDate(2024, 5, 15), QTime(14, 25, 30));
    Spread g;
    fillGrid(g);
    const QStringList before = gridTexts(g);

    // Yes answers the confirmation question, which is the first of the two prompts.
    p.answer(MsgAnswer::Yes);
    const QString file = ExportToExcelFile(g, "Sheet1", true, false);
    const QString dir = AppPaths::exportDir();
    EXPECT_EQ(file, QDir(dir).filePath("Exp240515_142530.xlsx"));
    ASSERT_TRUE(QFileInfo::exists(file));
    {
        QFile log(QDir(dir).filePath("Exp240515_142530LOG.TXT"));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(log.readAll());
        EXPECT_TRUE(text.contains("결과: 성공")) << text.toStdString();
        // Four columns because the hidden one is left out, and four rows below the header.
        EXPECT_TRUE(text.contains("열: 4, 행: 4"));
    }
    ASSERT_EQ(opener.urls.size(), 1u);
    EXPECT_EQ(opener.urls[0], QUrl::fromLocalFile(file));
    ASSERT_EQ(p.count(), 2u);
    EXPECT_EQ(p.shown()[0].req.text, "엑셀로 자료를 내보내기 하시겠습니까?");
    EXPECT_EQ(p.shown()[0].req.defaultAnswer, MsgAnswer::Yes);
    // Then where the file was written.
    EXPECT_EQ(p.last().text, "엑셀 파일로 내보냈습니다.\r\n\r\n파일 : " + QDir::toNativeSeparators(file));

    // The live grid: same texts, same size, same current cell.
    EXPECT_EQ(gridTexts(g), before);
    // The export must not change the grid's size or its current cell.
    EXPECT_EQ(g.MaxRows(), 4);
    EXPECT_EQ(g.Col(), 1);
    EXPECT_EQ(g.Row(), 2);

    auto cells = readSheet(file);
    // Header row, hidden column left out.
    EXPECT_EQ(cells["A1"].value, "코드");
    EXPECT_EQ(cells["B1"].value, "상품명");
    EXPECT_EQ(cells["C1"].value, "수량");
    EXPECT_EQ(cells["D1"].value, "금액");
    // No fifth column exists once the hidden column is dropped.
    EXPECT_EQ(cells.count("E1"), 0u);
    // Codes stay text with their zeros; names keep Korean and the apostrophe; numbers are numbers.
    EXPECT_EQ(cells["A2"].type, "s");
    EXPECT_EQ(cells["A2"].value, "000012");
    EXPECT_EQ(cells["B3"].value, "된장찌개 '특'");
    // An empty type attribute means the cell holds a number, not a string.
    EXPECT_EQ(cells["C3"].type, "");
    EXPECT_EQ(cells["C3"].value, "1.5");
    EXPECT_EQ(cells["D2"].value, "16000");
    // Totals: the formula and its value.
    EXPECT_EQ(cells["B5"].value, "합계");
    EXPECT_EQ(cells["C5"].formula, "SUM(C2:C4)");
    EXPECT_EQ(cells["C5"].value, "6.5");
    EXPECT_EQ(cells["D5"].formula, "SUM(D2:D4)");
    EXPECT_EQ(cells["D5"].value, "31000");
    // Formats: bold centred header, "#,##0" money.
    const QByteArray styles = unzipEntry(file, "xl/styles.xml");
    // The currency column with no decimals and a separator gives "#,##0", and the float column
    // with one decimal gives "#,##0.0".
    EXPECT_TRUE(styles.contains("formatCode=\"#,##0\"")) << styles.constData();
    EXPECT_TRUE(styles.contains("formatCode=\"#,##0.0\""));
    EXPECT_TRUE(styles.contains("horizontal=\"center\""));
    // Bold where the grid is bold: the header and the total row, not the items.
    const std::vector<bool> bold = boldFormats(file);
    auto isBold = [&](const char* ref) {
        const int s = cells[ref].style;
        // A format index outside the list read counts as not bold.
        return s >= 0 && size_t(s) < bold.size() && bold[size_t(s)];
    };
    for (const char* ref : {"A1", "B5", "C5", "D5"}) EXPECT_TRUE(isBold(ref)) << ref;
    for (const char* ref : {"A2", "B3", "C3", "D2"}) EXPECT_FALSE(isBold(ref)) << ref;

    // Another export in the same second gets a name of its own.
    p.answer(MsgAnswer::Yes);
    // A second export in the same second gets the suffix _2, and the first file stays.
    const QString second = ExportToExcelFile(g, "Sheet1", true, false);
    EXPECT_EQ(second, QDir(dir).filePath("Exp240515_142530_2.xlsx"));
    EXPECT_TRUE(QFileInfo::exists(QDir(dir).filePath("Exp240515_142530_2LOG.TXT")));
    EXPECT_TRUE(QFileInfo::exists(file));
}

TEST(ExcelExport, NothingToExportOrNoWritesNothing) {
    test::TempEnv env;
    test::ScriptedPrompter p;
    test::FakeOpener opener;
    Spread empty;
    empty.setMaxCols(3);
    empty.setMaxRows(5);
    // A grid with rows but no texts gets only the no-data message, and no question is asked.
    EXPECT_EQ(ExportToExcelFile(empty, "Sheet1", true, false), "");
    ASSERT_EQ(p.count(), 1u);
    EXPECT_EQ(p.last().text, "엑셀로 보낼 데이터가 없습니다.\r\n자료 검색후 엑셀로 보내세요.");

    Spread g;
    fillGrid(g);
    p.answer(MsgAnswer::No);
    EXPECT_EQ(ExportToExcelFile(g, "Sheet1", true, false), "");
    // After a No, the export folder is either missing or empty.
    EXPECT_FALSE(QFileInfo::exists(AppPaths::exportDir()) && !QDir(AppPaths::exportDir()).isEmpty());
    EXPECT_TRUE(opener.urls.empty());
}

TEST(ExcelExport, AFailedWriteWarnsAndOpensNothing) {
    test::TempEnv env;
    test::ScriptedPrompter p;
    test::FakeOpener opener;
    // The export folder's place is taken by a file.
    test::touch(AppPaths::exportDir());
    Spread g;
    fillGrid(g);
    // An empty return signals the failure, and the warning is the only prompt.
    EXPECT_EQ(ExportToExcelFile(g, "Sheet1", true, true), "");
    ASSERT_EQ(p.count(), 1u);
    EXPECT_EQ(p.last().text, "엑셀로 내보내기에 실패했습니다.");
    EXPECT_EQ(p.last().icon, MsgIcon::Warning);
    EXPECT_TRUE(opener.urls.empty());
}

TEST(ExcelExport, R1C1FormulasBecomeA1) {
    // The index is the grid column and the value is the sheet column counted from 0, so grid
    // column 3 becomes sheet column B.
    const std::vector<int> map = {-1, 0, -1, 1, 2};  // grid column 2 is left out
    // R1C3 maps to column B, and grid row 1 becomes sheet row 2 because of the header row.
    EXPECT_EQ(R1C1ToA1("SUM(R1C3:R3C3)", 3, 4, map), "=SUM(B2:B4)");
    EXPECT_EQ(R1C1ToA1("RC3*RC4-RC1", 4, 7, map), "=B8*C8-A8");
    // Relative rows count from the formula's row 7: R[-1] is grid row 6, which is sheet row 7, and
    // column 4 maps to C.
    EXPECT_EQ(R1C1ToA1("R[-1]C+R[-2]C", 4, 7, map), "=C7+C6");
    EXPECT_EQ(R1C1ToA1("RC2*2", 4, 7, map), std::nullopt);  // a column not in the file
}
