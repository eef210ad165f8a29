/*
 * Exports a Spread grid to an .xlsx workbook through libxlsxwriter, with a text log beside it.
 * ExportToExcelFile checks that there is data, asks the user, picks a free base name with
 * ExportBaseName, copies the grid into an ExportTable with ReadGridForExport, then writes it with
 * WriteXlsx. Reading and writing are split, so the workbook is built from plain values and the
 * grid is touched only while reading. CursorKeeper restores the grid's current cell and block
 * after the per-cell setCol/setRow calls. Formula cells are carried over by rewriting their R1C1
 * references as A1 references with R1C1ToA1.
 */
#include "common/ExcelExport.h"
#include "common/FormHelpers.h"

#include <xlsxwriter.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QUrl>

#include "common/Messages.h"
#include "platform/AppPaths.h"
#include "platform/Services.h"
#include "platform/Spread.h"

namespace pel {

namespace {

bool isNumericType(SpreadCellType t) {
    return t == SpreadCellType::Float || t == SpreadCellType::Integer || t == SpreadCellType::Currency ||
           t == SpreadCellType::Number;
}

// Counts the digits right after the first dot of the shown text: "1,234.50" gives 2, and text with
// no dot gives 0. WriteXlsx later clamps this count to 0..4.
int decimalsOf(const QString& display) {
    const qsizetype dot = display.indexOf(QLatin1Char('.'));
    if (dot < 0) return 0;
    int n = 0;
    for (qsizetype i = dot + 1; i < display.size() && display.at(i).isDigit(); ++i) ++n;
    return n;
}

QString columnLetters(int index) {  // 0 -> A
    QString s;
    // Bijective base 26 on the 1-based index. For index 27, n = 28 gives last letter (27 % 26) =
    // B, then n = 1 gives A, so the result is "AB".
    for (int n = index + 1; n > 0; n = (n - 1) / 26) s.prepend(QChar(QLatin1Char('A').unicode() + (n - 1) % 26));
    return s;
}

// Puts the grid's current cell and block back when the reading is done.
class CursorKeeper {
public:
    // Captures the current cell, the block corners and the block mode, then turns block mode off
    // so that setCol/setRow during reading address single cells.
    explicit CursorKeeper(Spread& g)
        : m_g(g), m_col(g.Col()), m_row(g.Row()), m_col2(g.Col2()), m_row2(g.Row2()), m_block(g.BlockMode()) {
        g.setBlockMode(false);
    }
    ~CursorKeeper() {
        m_g.setCol(m_col);
        m_g.setRow(m_row);
        m_g.setCol2(m_col2);
        m_g.setRow2(m_row2);
        m_g.setBlockMode(m_block);
    }

private:
    Spread& m_g;
    int m_col, m_row, m_col2, m_row2;
    bool m_block;
};

QByteArray utf8(const QString& s) { return s.toUtf8(); }

}  // namespace

std::optional<QString> R1C1ToA1(const QString& r1c1, int gridCol, int gridRow, const std::vector<int>& sheetCol) {
    QString out;
    // A leading '=' is dropped here and put back on the result.
    const QString f = r1c1.trimmed().startsWith(QLatin1Char('=')) ? r1c1.trimmed().mid(1) : r1c1.trimmed();
    qsizetype i = 0;
    const qsizetype n = f.size();
    // One part of a reference: "[k]" relative, "n" absolute, nothing = the same row/column.
    auto part = [&](int base, int& value) -> bool {
        if (i < n && f.at(i) == QLatin1Char('[')) {
            const qsizetype close = f.indexOf(QLatin1Char(']'), i);
            if (close < 0) return false;
            bool ok = false;
            const int k = f.mid(i + 1, close - i - 1).toInt(&ok);
            if (!ok) return false;
            // A bracketed number is an offset from the formula's own cell: at row 5, "R[-2]" gives
            // 3.
            value = base + k;
            i = close + 1;
            return true;
        }
        qsizetype j = i;
        while (j < n && f.at(j).isDigit()) ++j;
        // No bracket and no digits means the reference stays on the cell's own row or column, as
        // in "RC".
        if (j == i) {
            value = base;
            return true;
        }
        value = f.mid(i, j - i).toInt();
        i = j;
        return true;
    };
    while (i < n) {
        const QChar c = f.at(i);
        if (c.isLetter()) {
            qsizetype j = i;
            while (j < n && f.at(j).isLetter()) ++j;
            const QString word = f.mid(i, j - i).toUpper();
            // A letter run right before '(' is copied upper-cased as a function name. R and RC are
            // kept out of this branch so that they are parsed as references.
            if (j < n && f.at(j) == QLatin1Char('(') && word != QLatin1String("R") && word != QLatin1String("RC")) {
                out += word;  // a function name such as SUM
                i = j;
                continue;
            }
            // Any other letter run must start a reference with R; otherwise the whole conversion
            // fails.
            if (c.toUpper() != QLatin1Char('R')) return std::nullopt;
            ++i;
            int row = 0, col = 0;
            if (!part(gridRow, row)) return std::nullopt;
            if (i >= n || f.at(i).toUpper() != QLatin1Char('C')) return std::nullopt;
            ++i;
            if (!part(gridCol, col)) return std::nullopt;
            // Row 0 is the header and column 0 is never exported, so references to them fail, as
            // do hidden columns (sheetCol -1). For example, grid column 3 mapped to sheet column
            // 1, at grid row 4, gives "B5".
            if (row < 1 || col < 1 || col >= static_cast<int>(sheetCol.size()) || sheetCol[col] < 0) return std::nullopt;
            out += columnLetters(sheetCol[col]) + QString::number(row + 1);
            continue;
        }
        // Operators, digits, commas and other characters outside references pass through
        // unchanged.
        out += c;
        ++i;
    }
    return QLatin1Char('=') + out;
}

ExportTable ReadGridForExport(Spread& grid) {
    ExportTable t;
    CursorKeeper keep(grid);
    const int maxCols = grid.MaxCols();
    const int lastRow = grid.DataRowCnt();
    // Maps each grid column to its 0-based sheet column. Index 0 and hidden columns stay -1, which
    // R1C1ToA1 rejects.
    std::vector<int> sheetCol(maxCols + 1, -1);
    std::vector<int> cols;
    for (int c = 1; c <= maxCols; ++c) {
        if (grid.IsColHidden(c)) continue;
        sheetCol[c] = static_cast<int>(cols.size());
        cols.push_back(c);
        t.headers << grid.GetText(c, 0);
        const double w = grid.ColWidth(c);
        // Twips widths are divided by 120, so 1200 twips become 10; widths in other unit types are
        // taken as given.
        t.widths.push_back(grid.UnitType() == UnitTwips ? w / 120.0 : w);
    }
    t.rows.reserve(lastRow);
    for (int r = 1; r <= lastRow; ++r) {
        std::vector<ExportCell> row;
        row.reserve(cols.size());
        for (int c : cols) {
            ExportCell cell;
            // Formula() and CellType() read the grid's current cell, so the cursor is moved onto
            // this cell first.
            grid.setCol(c);
            grid.setRow(r);
            const QString value = grid.GetText(c, r);
            const QString formula = grid.Formula();
            cell.bold = grid.CellBold(c, r);
            double number = 0;
            if (!formula.isEmpty()) {
                // The text of a formula cell is taken as its computed value. The parse result is
                // ignored here.
                Spread::ParseNumber(value, number);
                cell.number = number;
                cell.decimals = decimalsOf(grid.DisplayText(c, r));
                if (const auto a1 = R1C1ToA1(formula, c, r, sheetCol)) {
                    cell.kind = ExportCell::Kind::Formula;
                    cell.text = *a1;
                } else {
                    cell.kind = ExportCell::Kind::Number;  // refers to a column left out: the value
                }
            } else if (value.isEmpty()) {
                cell.kind = ExportCell::Kind::Empty;
            } else if (isNumericType(grid.CellType()) && Spread::ParseNumber(value, number)) {
                cell.kind = ExportCell::Kind::Number;
                cell.number = number;
                cell.decimals = decimalsOf(grid.DisplayText(c, r));
            } else {
                cell.kind = ExportCell::Kind::Text;
                cell.text = value;
            }
            row.push_back(std::move(cell));
        }
        t.rows.push_back(std::move(row));
    }
    return t;
}

bool WriteXlsx(const ExportTable& table, const QString& file, const QString& sheetName, QString* error) {
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        // Every failure path removes the partly written file, so a false return leaves nothing at
        // file.
        QFile::remove(file);
        return false;
    };
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    // encodeName gives the path in the local file-system encoding that the C library takes.
    const QByteArray path = QFile::encodeName(file);
    lxw_workbook* wb = workbook_new_opt(path.constData(), &options);
    if (!wb) return fail(QStringLiteral("cannot create the workbook"));
    // An empty sheet name falls back to Sheet1. A name the library refuses makes
    // workbook_add_worksheet return null below.
    const QByteArray sheet = utf8(sheetName.isEmpty() ? QStringLiteral("Sheet1") : sheetName);
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheet.constData());
    if (!ws) {
        // The workbook is closed before failing so that it is released; fail then deletes whatever
        // the close wrote.
        workbook_close(wb);
        return fail(QStringLiteral("invalid sheet name"));
    }
    lxw_format* header = workbook_add_format(wb);
    format_set_bold(header);
    format_set_align(header, LXW_ALIGN_CENTER);
    format_set_align(header, LXW_ALIGN_VERTICAL_CENTER);
    lxw_format* boldText = workbook_add_format(wb);
    format_set_bold(boldText);
    // Number formats by decimals and weight, made once each.
    std::vector<lxw_format*> numFormats(2 * 5, nullptr);
    auto numberFormat = [&](int decimals, bool bold) {
        decimals = std::clamp(decimals, 0, 4);
        // The slot is decimals*2 + bold: 2 decimals in bold uses slot 5, with the pattern
        // "#,##0.00".
        lxw_format*& f = numFormats[decimals * 2 + (bold ? 1 : 0)];
        if (!f) {
            f = workbook_add_format(wb);
            const QByteArray pattern =
                (QStringLiteral("#,##0") + (decimals ? QLatin1Char('.') + QString(decimals, QLatin1Char('0')) : QString()))
                    .toLatin1();
            format_set_num_format(f, pattern.constData());
            if (bold) format_set_bold(f);
        }
        return f;
    };

    lxw_error err = LXW_NO_ERROR;
    // Headers go in sheet row 0. A width of 0, or a missing width, leaves that column at its
    // default.
    for (qsizetype c = 0; c < table.headers.size() && !err; ++c) {
        if (static_cast<size_t>(c) < table.widths.size() && table.widths[c] > 0)
            worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), table.widths[c], nullptr);
        err = worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c), utf8(table.headers[c]).constData(), header);
    }
    for (size_t r = 0; r < table.rows.size() && !err; ++r) {
        // Data row r goes to sheet row r + 1, under the header, matching the row + 1 that R1C1ToA1
        // applies to references.
        const auto row = static_cast<lxw_row_t>(r + 1);
        for (size_t c = 0; c < table.rows[r].size() && !err; ++c) {
            const ExportCell& cell = table.rows[r][c];
            const auto col = static_cast<lxw_col_t>(c);
            switch (cell.kind) {
            case ExportCell::Kind::Empty: break;
            case ExportCell::Kind::Text:
                err = worksheet_write_string(ws, row, col, utf8(cell.text).constData(), cell.bold ? boldText : nullptr);
                break;
            case ExportCell::Kind::Number:
                err = worksheet_write_number(ws, row, col, cell.number, numberFormat(cell.decimals, cell.bold));
                break;
            case ExportCell::Kind::Formula:
                // The formula is written together with its last computed value, so the cell holds
                // a number before any recalculation.
                err = worksheet_write_formula_num(ws, row, col, utf8(cell.text).constData(),
                                                  numberFormat(cell.decimals, cell.bold), cell.number);
                break;
            }
        }
    }
    if (err) {
        workbook_close(wb);
        return fail(QString::fromUtf8(lxw_strerror(err)));
    }
    // The file is only written out at close, so the close can fail too and is checked.
    err = workbook_close(wb);
    if (err) return fail(QString::fromUtf8(lxw_strerror(err)));
    return true;
}

QString ExportBaseName(const QString& dir, const QDateTime& moment) {
    // The stamp has one-second resolution. Exports within the same second get "_2", "_3" and so
    // on, and a name counts as taken if either its workbook or its log exists.
    const QString stamp = QStringLiteral("Exp") + moment.toString(QStringLiteral("yyMMdd_HHmmss"));
    const QDir d(dir);
    QString base = stamp;
    for (int n = 2; QFileInfo::exists(d.filePath(base + QStringLiteral(".xlsx"))) ||
                    QFileInfo::exists(d.filePath(base + QStringLiteral("LOG.TXT")));
         ++n)
        base = stamp + QLatin1Char('_') + QString::number(n);
    return base;
}

QString ExportToExcelFile(Spread& grid, const QString& sheetName, bool bUnlock, bool bNoAsk) {
    // bUnlock has no effect on what is written.
    Q_UNUSED(bUnlock);
    if (grid.DataRowCnt() == 0) {
        MsgInfo(QStringLiteral("엑셀로 보낼 데이터가 없습니다.\r\n자료 검색후 엑셀로 보내세요."));
        return {};
    }
    if (!bNoAsk && MsgYesNo(QStringLiteral("엑셀로 자료를 내보내기 하시겠습니까?"), QString(), true) != vbYes) return {};

    const QString dir = AppPaths::exportDir();
    QString file;
    bool ok = false;
    QString why;
    {
        // The busy cursor covers folder creation, reading and writing, and is restored at the end
        // of this block, before any message box.
        BusyCursor busy;
        if (!QDir().mkpath(dir)) {
            why = QStringLiteral("cannot create folder ") + dir;
        } else {
            const QDateTime moment = clock().now();
            const QString base = QDir(dir).filePath(ExportBaseName(dir, moment));
            file = base + QStringLiteral(".xlsx");
            const ExportTable table = ReadGridForExport(grid);
            ok = WriteXlsx(table, file, sheetName, &why);

            // The log is written after the workbook whatever the outcome, and holds the reason
            // when WriteXlsx failed. If the log cannot be opened, nothing is reported.
            QFile log(base + QStringLiteral("LOG.TXT"));
            if (log.open(QIODevice::WriteOnly | QIODevice::Text)) {
                QTextStream out(&log);
                out << "일시: " << moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) << '\n'
                    << "파일: " << QDir::toNativeSeparators(file) << '\n'
                    << "시트: " << (sheetName.isEmpty() ? QStringLiteral("Sheet1") : sheetName) << '\n'
                    << "열: " << table.headers.size() << ", 행: " << table.rows.size() << '\n'
                    << "결과: " << (ok ? QStringLiteral("성공") : QStringLiteral("실패 (") + why + QLatin1Char(')'))
                    << '\n';
            }
        }
    }
    if (!ok) {
        MsgWarn(QStringLiteral("엑셀로 내보내기에 실패했습니다."));
        return {};
    }
    // Where the file went, so it can be found again after the spreadsheet program is closed.
    MsgInfo(QStringLiteral("엑셀 파일로 내보냈습니다.") + QStringLiteral("\r\n\r\n") + QStringLiteral("파일 : ") +
            QDir::toNativeSeparators(file));
    urlOpener().open(QUrl::fromLocalFile(file));
    return file;
}

}  // namespace pel
