#pragma once
// Spreadsheet export of a list grid: Exp<YYMMDD_HHMMSS>.xlsx and its log Exp<YYMMDD_HHMMSS>LOG.TXT in
// the export folder, written from the grid's data (the live grid is only read), then opened with the
// desktop's handler.
#include <optional>
#include <vector>

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace pel {

class Spread;

// What is written: one header row, then the data rows, visible columns only.
struct ExportCell {
    enum class Kind { Empty, Text, Number, Formula };
    Kind kind = Kind::Empty;
    QString text;       // Text: the value; Formula: the A1 formula ("=SUM(C2:C4)")
    double number = 0;  // Number, and the last computed value of a Formula
    int decimals = 0;   // Number/Formula: shown with "#,##0" and these decimals
    bool bold = false;
};

struct ExportTable {
    QStringList headers;
    std::vector<double> widths;  // characters, per column
    std::vector<std::vector<ExportCell>> rows;
};

// Reads the grid into a table: column headers (row 0), rows 1..DataRowCnt, hidden columns left out.
// Numeric cells become numbers; formula cells keep their formula (turned into A1 references) with
// their computed value. The grid's current cell and block are put back as they were.
ExportTable ReadGridForExport(Spread& grid);

// The R1C1 formula of the cell at (gridCol, gridRow) in A1 form for the sheet, where grid row r is
// sheet row r + 1 (the header takes row 1) and grid column c is sheet column sheetCol[c] (0-based;
// -1 = not exported). nullopt when it refers to a column that is not exported or cannot be read.
std::optional<QString> R1C1ToA1(const QString& r1c1, int gridCol, int gridRow, const std::vector<int>& sheetCol);

// Writes table to file. False with *error set on failure (no file is left behind).
bool WriteXlsx(const ExportTable& table, const QString& file, const QString& sheetName, QString* error = nullptr);

// Exp<YYMMDD_HHMMSS> in dir for moment, with "_2", "_3"... when that name is taken already.
QString ExportBaseName(const QString& dir, const QDateTime& moment);

// The export as the list screens call it. bUnlock is kept for the callers (the file carries no cell
// protection); bNoAsk skips the question. Returns the written file's path, or "" when nothing was
// written.
QString ExportToExcelFile(Spread& grid, const QString& sheetName, bool bUnlock, bool bNoAsk);

}  // namespace pel
