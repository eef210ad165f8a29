#pragma once
// What a page document is drawn on: a grid of lines 1/6 inch apart from the top of the printable
// area, character columns one half-width character of the current font apart (column 1 at the left
// edge), fonts by the names the layouts use and horizontal rules in inches. A page holds so many
// lines and columns of the current font (pageLines, pageColumns); a layout that needs more starts a
// new page, whose lines count from 1 again. The printer canvas draws with QPainter; the recording
// canvas keeps a list of what was drawn, for tests.
#include <memory>
#include <optional>
#include <vector>

#include <QFont>
#include <QFontMetricsF>
#include <QString>

class QPainter;
class QPrinter;

namespace pel::printing {

// Fonts the layouts name. On this system both map to a fixed-pitch Hangul font, which the column
// arithmetic needs (a Hangul syllable two columns wide, everything else one).
inline const QString kFontGulimChe = QStringLiteral("굴림체");
inline const QString kFontDotumChe = QStringLiteral("돋움체");
QString installedFontFor(const QString& face);

constexpr double kLineInch = 1.0 / 6.0;
inline double lineTop(int line) { return line * kLineInch; }

class PageCanvas {
public:
    virtual ~PageCanvas() = default;
    virtual void setFont(const QString& face, double points, bool bold) = 0;
    virtual void setFontSize(double points) = 0;
    // Text on line `line`, starting at column col (1 = the left edge).
    virtual void textAt(int line, int col, const QString& text) = 0;
    // A horizontal rule at y inches from the top, from x1 to x2 inches, width in printer dots.
    virtual void rule(double x1, double x2, double y, int width) = 0;
    // The last line that fits whole on a page at the current font (at least 1).
    virtual int pageLines() const = 0;
    // The half-width columns that fit across a page at the current font (at least 1).
    virtual int pageColumns() const = 0;
    // Ends the page and starts the next one. False when the printer refused it: the document has
    // failed, and endDoc says so.
    virtual bool newPage() = 0;
    // Ends the document (the pages go to the printer). Empty text when it did, else why not.
    virtual QString endDoc() = 0;
};

// Starts with "굴림체" 9.75 point, black, inches. Messages name the printer `name`.
class PrinterCanvas : public PageCanvas {
public:
    PrinterCanvas(QPrinter& printer, const QString& name);
    ~PrinterCanvas() override;
    void setFont(const QString& face, double points, bool bold) override;
    void setFontSize(double points) override;
    void textAt(int line, int col, const QString& text) override;
    void rule(double x1, double x2, double y, int width) override;
    int pageLines() const override;
    int pageColumns() const override;
    bool newPage() override;
    QString endDoc() override;

private:
    bool ready();
    // The current font's measures on the printer, made once per font.
    const QFontMetricsF& metrics() const;
    QPrinter& m_printer;
    QString m_name;
    std::unique_ptr<QPainter> m_painter;
    QFont m_font;
    mutable std::optional<QFontMetricsF> m_metrics;
    bool m_failed = false;
    bool m_begun = false;
    bool m_pageFailed = false;
};

// Its page holds as many lines and columns as setPageSize says, whatever the font; unless a test
// sets a size, every document fits on its first page.
class RecordingCanvas : public PageCanvas {
public:
    struct Text {
        int line, col;
        QString text, face;
        double size;
        bool bold;
        int page;
    };
    struct Rule {
        double x1, x2, y;
        int width;
        int page;
    };
    void setFont(const QString& face, double points, bool bold) override;
    void setFontSize(double points) override { m_size = points; }
    void textAt(int line, int col, const QString& text) override;
    void rule(double x1, double x2, double y, int width) override { rules.push_back({x1, x2, y, width, pages}); }
    int pageLines() const override { return m_lines; }
    int pageColumns() const override { return m_columns; }
    bool newPage() override { ++pages; return true; }
    QString endDoc() override { ++ended; return {}; }

    void setPageSize(int lines, int columns);
    // The texts of one line of a page joined at their columns (one blank per column, Hangul two),
    // for reading.
    QString lineText(int line, int page = 1) const;

    std::vector<Text> texts;
    std::vector<Rule> rules;
    int pages = 1;  // the page being drawn; one more for every newPage
    int ended = 0;

private:
    QString m_face = kFontGulimChe;
    double m_size = 9.75;
    bool m_bold = false;
    int m_lines = 10000;
    int m_columns = 10000;
};

}  // namespace pel::printing
