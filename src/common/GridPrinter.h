#pragma once
// Prints a grid as a list: the list's title, the store name and the period above the grid's rows
// (subtotal and total rows as they stand), with the grid's colours and bold rows, repeated column
// headers on every page and page numbers below.
#include <QString>

class QPrinter;

namespace pel {

class Spread;

class GridPrinter {
public:
    // The title every printout carries in its page footer (the program's title).
    void setTitle(const QString& t) { m_title = t; }
    QString title() const { return m_title; }

    // orientation: 1 portrait, 2 landscape. Margins in inches: left, right (unused halves of the old
    // call are kept in their order), top, bottom.
    struct Job {
        QString formName;
        QString caption;
        QString storeName;
        QString period;
        int orientation = 1;
        double marginLeft = 0.4, marginRight = 0.1, marginTop = 0.5, marginBottom = 0.5;
    };

    // Asks for the printer (the print dialog, through the modal seam) and prints.
    // False when the user cancelled or printing failed.
    bool print(const Spread& grid, const Job& job);
    // Prints on an already chosen printer (PDF output in tests).
    bool printTo(QPrinter& printer, const Spread& grid, const Job& job) const;

    // Where print() sends its pages when set: a PDF file, without asking (tests and exports).
    static void setPdfOutput(const QString& path);

private:
    QString m_title;
};

// The grid printer that start-up creates; null before start-up and after shut-down.
GridPrinter* gGridPrinter();
void createGridPrinter(const QString& title);
void releaseGridPrinter();

}  // namespace pel
