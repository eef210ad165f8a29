#pragma once
// The shape every list screen shares: a search panel on top (optionally with the date-range bar),
// the pair of order options whose choice is kept in the settings, the buttons 조회(F5) and
// 닫기(&C), and the grid below. A screen adds its own controls to the panel, sets up its columns
// with SetListColumns and fills the grid in RefreshSheet.
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

#include <QString>
#include <QWidget>

#include "db/Currency.h"
#include "platform/Spread.h"

class QButtonGroup;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;

namespace pel {

class DateRangeBar;

// A stored order index: "1" is 1, anything else the first option.
int ClampSortKey(const QString& stored);

// Headers and widths (characters) of columns 1..n; a width of 0 hides the column.
void SetListColumns(Spread& grid, std::initializer_list<const char*> headers, std::initializer_list<double> widths);

// Fills grid with one row per item of rows, drawing off meanwhile: put(row, item) writes row.
// Drawing is left as it was found, so a caller adding totals afterwards keeps it off until done.
template <typename Rows, typename Put>
void FillListRows(Spread& grid, const Rows& rows, Put put) {
    const bool redraw = grid.ReDraw();
    grid.setReDraw(false);
    grid.setMaxRows(static_cast<int>(rows.size()));
    int r = 1;
    for (const auto& item : rows) put(r++, item);
    grid.setReDraw(redraw);
}

// Writes texts into row from column firstCol on.
void SetRowTexts(Spread& grid, int row, int firstCol, std::initializer_list<QString> texts);

// The sunken caption in front of a search box ("상품", "검  색").
QLabel* MakeBoxCaption(const QString& text, QWidget* parent, int minWidth = 48);
// A push button that Enter presses only when it has the focus, never as the dialog's default.
QPushButton* MakeButton(const QString& text, QWidget* parent);

// Creates the two order options in parent, selects the one stored under key (식당관리/환경설정)
// and groups them. A click while owner is visible stores the new index under key and calls
// refresh. Dialogs use this directly; list windows get it from ListWindow.
QButtonGroup* MakeSortOptions(QWidget* owner, QWidget* parent, QRadioButton* (&opt)[2], const QString& key,
                              const QString& caption0, const QString& caption1, std::function<void()> refresh);

// The search button: a click runs action under the wait cursor; F5 anywhere in owner clicks it.
// ready, when given, runs first, before the wait cursor (it may show a box); false stops the click.
void ConnectViewButton(QWidget* owner, QPushButton* btnView, std::function<void()> action,
                       std::function<bool()> ready = {});

class ListWindow;
// Shows a list modally over owner in a dialog of its own (a dialog's history button opens one):
// the dialog takes the list's name, title and size, 닫기 and Esc close it. make builds the list
// into the parent it is given.
void RunListModal(QWidget* owner, const std::function<ListWindow*(QWidget* parent)>& make);

class ListWindow : public QWidget {
    Q_OBJECT
public:
    struct Layout {
        QString objectName{};
        QString title{};
        QSize size{};
        QString sortKey{};        // settings key of the order options; empty = no order options
        bool dateBar = false;     // the from/to bar at the left of the panel
        bool framedPanel = true;  // the panel as a framed box (the period lists) or a bare row
        // A fixed window has no maximise button and keeps its size; the others can be resized
        // down to 5000 twips either way.
        bool fixed = false;
        QString sortCaption0 = QStringLiteral("이름순");
        QString sortCaption1 = QStringLiteral("코드순");
        QString viewCaption = QStringLiteral("조회(F5)");
    };

    // Re-reads the list into the grid.
    virtual void RefreshSheet() = 0;
    // 0 for the first order option (or none), 1 for the second.
    int sortIndex() const;
    // The date bar's boxes completed and checked (DateRangeBar::completeDates); true without a
    // bar. 조회(F5) and the order options run it before they read the list again; a screen's print,
    // export and every other read of the period run it first and do nothing on false.
    bool checkDates();

    QFrame* pnlSearch = nullptr;
    DateRangeBar* dateBar = nullptr;  // only with Layout::dateBar
    QRadioButton* optSort[2] = {nullptr, nullptr};  // only with Layout::sortKey
    QPushButton* btnView = nullptr;
    QPushButton* btnClose = nullptr;
    Spread* spList = nullptr;

protected:
    explicit ListWindow(const Layout& layout, QWidget* parent = nullptr);

    // The place for a screen's own controls: between the date bar and the order options.
    QHBoxLayout* searchRow() const { return m_extra; }
    // The place for further buttons (print, export): right-aligned, before 조회(F5).
    QHBoxLayout* buttonRow() const { return m_buttons; }
    // The panel's first row, which holds searchRow() and, until secondRow() is made, the buttons.
    QHBoxLayout* firstRow() const { return m_row; }
    // A second row of the panel for a screen with more controls than one row holds at 1024×768;
    // the buttons move to its right end. Made on the first call.
    QHBoxLayout* secondRow();
    bool event(QEvent* e) override;
    // What 조회(F5) does, under the wait cursor; RefreshSheet unless a screen builds first.
    virtual void viewClicked() { RefreshSheet(); }

private:
    QHBoxLayout* m_extra = nullptr;
    QHBoxLayout* m_buttons = nullptr;
    QHBoxLayout* m_row = nullptr;
    QHBoxLayout* m_extra2 = nullptr;
    bool m_fixed = false;
    bool m_tabOrderSet = false;
};

// A list of dated entries of one kind (receipts, supplier payments): the other party and the period
// in the search row, 추가(F2), 수정(F3) and 삭제(F4) after the search button, Enter or a double
// click on an entry to edit it, and a totals row that always stands last (through a header-click
// sort too) summing the amounts and discounts. The first show loads the list. A screen gives the
// texts, the party box, the rows and its dialog, which reports each save through putEntry.
class EntryListWindow : public ListWindow {
    Q_OBJECT
public:
    enum Col { cCode = 1, cDate, cName, cAmount, cDc, cMemo };
    struct Entry {
        long code = 0;
        QString date, name;
        CurrencyTotal amount, dc;  // as stored, also past the money range (then said)
        QString memo;
    };
    struct Texts {
        const char* headers[cMemo];  // column 1 (the hidden key) to the memo
        QString entry;           // what an entry is called in the boxes: "수금자료"
        QString deleteCaption;   // the caption of the delete question
    };

    void RefreshSheet() override;
    virtual void ActionAdd() = 0;
    void ActionEdit();
    void ActionDelete();
    // The key of the active row; 0 on the totals row or without entries.
    long selectedCode() const;
    // Writes an entry the dialog saved: a new one just above the totals row (a list without one,
    // whose load failed, gets it), otherwise over the active row.
    void putEntry(const Entry& entry, bool added);

    QPushButton* btnAdd = nullptr;
    QPushButton* btnEdit = nullptr;
    QPushButton* btnDelete = nullptr;

protected:
    EntryListWindow(const Layout& layout, const Texts& texts, QWidget* parent);

    // Puts the party's caption and box in front of the period.
    void setPartyBox(QWidget* caption, QWidget* box, int stretch = 0);
    // The entries of the period for the party in the box, by date; nullopt after the failure's box.
    virtual std::optional<std::vector<Entry>> loadEntries() = 0;
    // Opens the dialog on a stored entry.
    virtual void editEntry(long code) = 0;
    // Deletes a stored entry with its result box; true when it is gone.
    virtual bool deleteEntry(long code) = 0;
    void showEvent(QShowEvent* e) override;

private:
    bool hasTotalRow() const;
    void setSums();
    void writeRow(int row, const Entry& entry);

    Texts m_texts;
    bool m_loaded = false;
};

}  // namespace pel
