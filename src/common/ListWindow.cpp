/*
 * Builds the list screens: the shared search panel with its optional date bar, order options and
 * buttons over a grid, and the helpers that fill and size it. A ListWindow lays out its panel rows
 * in the constructor, lets a screen add controls through its row accessors, and on first polish
 * widens itself to fit the panel and sets Tab order across it. 조회(F5) and the order options both
 * complete the date boxes first, then re-read through RefreshSheet. EntryListWindow adds a date
 * column list with add, edit and delete and a last totals row, whose sum formulas are set again
 * after each change of rows or sort.
 */
#include "common/ListWindow.h"

#include <QButtonGroup>
#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "common/AppState.h"
#include "common/DateWidgets.h"
#include "common/FormHelpers.h"
#include "common/GridHelpers.h"
#include "common/Messages.h"
#include "common/TextHelpers.h"
#include "platform/ModalRunner.h"
#include "platform/SettingsStore.h"
#include "platform/Spread.h"

namespace pel {

// Whitespace is trimmed, so " 1 " gives 1; "2", an empty or a missing value all give 0, which
// keeps the result usable as an index into a two-element array.
int ClampSortKey(const QString& stored) { return stored.trimmed() == QLatin1String("1") ? 1 : 0; }

void SetListColumns(Spread& grid, std::initializer_list<const char*> headers, std::initializer_list<double> widths) {
    // The column count comes from the headers alone; widths are applied to columns 1 upward in
    // order.
    grid.setMaxCols(static_cast<int>(headers.size()));
    int c = 1;
    for (const char* h : headers) grid.SetText(c++, 0, QString::fromUtf8(h));
    c = 1;
    for (double w : widths) {
        grid.setColWidth(c, w);
        // A non-positive width hides the column: setCol selects it and setColHidden acts on the
        // selected column. EntryListWindow passes 0 for its key column this way.
        if (w <= 0) {
            grid.setCol(c);
            grid.setColHidden(true);
        }
        ++c;
    }
}

void SetRowTexts(Spread& grid, int row, int firstCol, std::initializer_list<QString> texts) {
    int c = firstCol;
    // Texts go left to right from firstCol, so six texts from column 1 fill columns 1 to 6.
    for (const QString& t : texts) grid.SetText(c++, row, t);
}

QLabel* MakeBoxCaption(const QString& text, QWidget* parent, int minWidth) {
    auto* label = new QLabel(text, parent);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(minWidth);
    return label;
}

QPushButton* MakeButton(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    // With auto-default off, Enter in a dialog does not press this button unless it has focus.
    b->setAutoDefault(false);
    return b;
}

QButtonGroup* MakeSortOptions(QWidget* owner, QWidget* parent, QRadioButton* (&opt)[2], const QString& key,
                              const QString& caption0, const QString& caption1, std::function<void()> refresh) {
    opt[0] = new QRadioButton(caption0, parent);
    opt[1] = new QRadioButton(caption1, parent);
    // The group is owned by owner rather than by parent, so it lives as long as the screen or
    // dialog.
    auto* group = new QButtonGroup(owner);
    group->addButton(opt[0], 0);
    group->addButton(opt[1], 1);
    // The stored value falls back to "0"; ClampSortKey keeps the index at 0 or 1, so opt is never
    // read out of range.
    opt[ClampSortKey(SettingsStore::get(kAppSettings, kSectionEnv, key, QStringLiteral("0")))]->setChecked(true);
    // Only a user's click is remembered; setting the option while loading stores nothing.
    QObject::connect(group, &QButtonGroup::idClicked, owner, [owner, key, refresh = std::move(refresh)](int index) {
        // A click that arrives while owner is hidden stores nothing and triggers no re-read.
        if (!owner->isVisible()) return;
        SettingsStore::set(kAppSettings, kSectionEnv, key, QString::number(index));
        refresh();
    });
    return group;
}

void ConnectViewButton(QWidget* owner, QPushButton* btnView, std::function<void()> action,
                       std::function<bool()> ready) {
    QObject::connect(btnView, &QPushButton::clicked, owner, [action = std::move(action), ready = std::move(ready)] {
        // ready runs before the wait cursor is set, so a box it shows appears with the normal
        // cursor; false abandons the click.
        if (ready && !ready()) return;
        const BusyCursor busy;
        action();
    });
    // F5 goes through click(), so it takes the same ready check and wait cursor as the mouse.
    AddKey(owner, Qt::Key_F5, [btnView] { btnView->click(); });
}

void RunListModal(QWidget* owner, const std::function<ListWindow*(QWidget* parent)>& make) {
    QDialog frame(owner);
    ListWindow* list = make(&frame);
    // The list is the dialog's child and is destroyed with the stack dialog when this returns; the
    // delete-on-close the constructor set is turned off so closing does not delete it separately.
    list->setAttribute(Qt::WA_DeleteOnClose, false);
    frame.setObjectName(list->objectName());
    frame.setWindowTitle(list->windowTitle());
    auto* lay = new QVBoxLayout(&frame);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(list);
    QObject::connect(list->btnClose, &QPushButton::clicked, &frame, &QDialog::accept);
    frame.resize(list->size());
    // Blocks until the dialog closes, through 닫기 (accept) or Esc.
    runModal(frame);
}

ListWindow::ListWindow(const Layout& layout, QWidget* parent) : QWidget(parent) {
    setObjectName(layout.objectName);
    setWindowTitle(layout.title);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(layout.size);
    m_fixed = layout.fixed;
    if (layout.fixed) {
        setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
        setFixedSize(layout.size);
    } else {
        // A resizable window can shrink to 5000 twips each way; event() later raises this to what
        // the panel needs.
        setMinimumSize(TwipsToPixelsX(5000), TwipsToPixelsY(5000));
    }

    pnlSearch = new QFrame(this);
    if (layout.framedPanel) pnlSearch->setFrameShape(QFrame::StyledPanel);
    auto* rows = new QVBoxLayout(pnlSearch);
    if (!layout.framedPanel) rows->setContentsMargins(0, 0, 0, 0);
    auto* row = m_row = new QHBoxLayout;
    rows->addLayout(row);
    if (layout.dateBar) {
        dateBar = new DateRangeBar(pnlSearch);
        // The boxes keep room for a whole date however narrow the window gets.
        for (int i = 0; i < 2; ++i) {
            DateBox* box = dateBar->spDate(i);
            // The 18 pixels over the width of "0000-00-00" leave room beyond the text itself.
            box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 18);
        }
        dateBar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        dateBar->setOwnF5(false);  // this window's F5 serves the bar too
        row->addWidget(dateBar);
        row->addSpacing(12);
    }
    // Screens add their controls here, which sits after the date bar and before the order options.
    m_extra = new QHBoxLayout;
    m_extra->setContentsMargins(0, 0, 0, 0);
    row->addLayout(m_extra);
    if (!layout.sortKey.isEmpty()) {
        MakeSortOptions(this, pnlSearch, optSort, layout.sortKey, layout.sortCaption0, layout.sortCaption1,
                        [this] {
                            // The count being typed is committed before checkDates and the
                            // re-read, so it is not lost.
                            spList->FinishEdit();  // a count being typed is stored before the re-read
                            if (checkDates()) RefreshSheet();
                        });
        row->addWidget(optSort[0]);
        row->addWidget(optSort[1]);
    }
    row->addStretch(1);
    m_buttons = new QHBoxLayout;
    m_buttons->setContentsMargins(0, 0, 0, 0);
    row->addLayout(m_buttons);
    btnView = new QPushButton(layout.viewCaption, pnlSearch);
    btnClose = new QPushButton(QStringLiteral("닫기(&C)"), pnlSearch);
    row->addWidget(btnView);
    row->addWidget(btnClose);

    spList = new Spread(this);
    auto* lay = new QVBoxLayout(this);
    // A framed panel sits closer to the grid than a bare row.
    lay->setSpacing(layout.framedPanel ? 2 : 6);
    lay->addWidget(pnlSearch);
    lay->addWidget(spList, 1);

    // F5 leaves a short form typed in a date box unchecked: the boxes are completed first.
    ConnectViewButton(
        this, btnView,
        [this] {
            // An edit in the grid is finished before viewClicked reads anything.
            spList->FinishEdit();
            viewClicked();
        },
        [this] { return checkDates(); });
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
}

namespace {
// The stretch that pushes a row's buttons to its right end.
bool isRowStretch(QLayoutItem* item) {
    // addStretch inserts a spacer whose horizontal policy is Expanding; that is how the row's
    // stretch is recognised here.
    return item->spacerItem() && item->spacerItem()->sizePolicy().horizontalPolicy() == QSizePolicy::Expanding;
}

// The focusable controls of a layout, left to right, looking into nested layouts and into
// composite widgets such as the date bar.
void collectFocusable(QLayout* lay, QList<QWidget*>& out) {
    for (int i = 0; i < lay->count(); ++i) {
        QLayoutItem* item = lay->itemAt(i);
        if (QLayout* sub = item->layout()) {
            collectFocusable(sub, out);
        } else if (QWidget* w = item->widget()) {
            // A composite widget that takes no Tab focus contributes its focusable children, such
            // as the date bar's boxes.
            if (w->focusPolicy() & Qt::TabFocus) {
                out.append(w);
            } else {
                for (QWidget* c : w->findChildren<QWidget*>())
                    if (c->focusPolicy() & Qt::TabFocus) out.append(c);
            }
        }
    }
}
}  // namespace

QHBoxLayout* ListWindow::secondRow() {
    // Made once; later calls return the same layout.
    if (m_extra2) return m_extra2;
    auto* row2 = new QHBoxLayout;
    m_extra2 = new QHBoxLayout;
    m_extra2->setContentsMargins(0, 0, 0, 0);
    row2->addLayout(m_extra2);
    // The stretch and the buttons leave the first row for the right end of this one.
    for (int i = m_row->count() - 1; i >= 0; --i) {
        QLayoutItem* item = m_row->itemAt(i);
        if (item->layout() == m_buttons || item->widget() == btnView || item->widget() == btnClose ||
            isRowStretch(item)) {
            QLayoutItem* taken = m_row->takeAt(i);
            // A taken widget item is freed while its widget lives on; the button layout's item is
            // the layout itself and is re-added below.
            if (!taken->layout()) delete taken;  // the widgets stay; the button layout moves whole
        }
    }
    // A fresh stretch keeps the first row's remaining controls at the left.
    m_row->addStretch(1);
    row2->addStretch(1);
    row2->addLayout(m_buttons);
    row2->addWidget(btnView);
    row2->addWidget(btnClose);
    // The panel's layout is the vertical box made in the constructor, so the new row goes below
    // the first.
    static_cast<QVBoxLayout*>(pnlSearch->layout())->addLayout(row2);
    return m_extra2;
}

bool ListWindow::event(QEvent* e) {
    // Screens add their own controls after the shared ones exist: Tab follows the panel as laid out,
    // and the window is never narrower than what its panel holds (boxes would lie over each other).
    if (e->type() == QEvent::Polish && !m_tabOrderSet) {
        // Runs only on the first polish, after a derived constructor has added its controls.
        m_tabOrderSet = true;
        if (QLayout* l = layout()) {
            const QSize least = l->totalMinimumSize();
            // A fixed window grows its fixed size to at least the layout's minimum; it never
            // shrinks.
            if (m_fixed) setFixedSize(size().expandedTo(least));
            else setMinimumSize(minimumSize().expandedTo(least));
            resize(size().expandedTo(least));
        }
        QList<QWidget*> chain;
        collectFocusable(pnlSearch->layout(), chain);
        chain.append(spList);
        // Chains each control to the next, ending at the grid.
        for (qsizetype i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
    }
    return QWidget::event(e);
}

// optSort[1] is null without order options, which then counts as index 0.
int ListWindow::sortIndex() const { return optSort[1] && optSort[1]->isChecked() ? 1 : 0; }

bool ListWindow::checkDates() { return !dateBar || dateBar->completeDates(); }

// ------------------------------------------------------------------ entry lists

EntryListWindow::EntryListWindow(const Layout& layout, const Texts& texts, QWidget* parent)
    : ListWindow(layout, parent), m_texts(texts) {
    // The caption as wide as its text: the row holds five buttons and must fit a 1010-pixel window.
    searchRow()->addWidget(MakeBoxCaption(QStringLiteral("검색일자"), pnlSearch));
    // This class makes its own date bar in the search row, after the party box, with F5 left to
    // the window.
    dateBar = new DateRangeBar(pnlSearch);
    dateBar->setOwnF5(false);
    searchRow()->addWidget(dateBar);
    btnAdd = MakeButton(QStringLiteral("추가(F2)"), pnlSearch);
    btnEdit = MakeButton(QStringLiteral("수정(F3)"), pnlSearch);
    btnDelete = MakeButton(QStringLiteral("삭제(F4)"), pnlSearch);
    // After the search button, before 닫기, in the row that holds them.
    int at = firstRow()->indexOf(btnClose);
    for (QPushButton* b : {btnAdd, btnEdit, btnDelete}) firstRow()->insertWidget(at++, b);
    for (QPushButton* b : {btnView, btnClose}) b->setAutoDefault(false);

    InitDateCell(*dateBar->spDate(0), false);
    InitDateCell(*dateBar->spDate(1), false);
    spList->setMaxCols(cMemo);
    CommonSpreadDesign(*spList,
                       {.listMode = true, .clearRows = true, .userColAction = true, .rowMode = true, .oddEven = true});
    const auto& h = texts.headers;
    // The 0 width hides the code column, which still holds the key selectedCode reads.
    SetListColumns(*spList, {h[0], h[1], h[2], h[3], h[4], h[5]}, {0, 12.62, 32.00, 14.62, 14.87, 49.12});
    StretchColumn(*spList, cMemo);
    // Amounts and their totals by the decimals setting, as the dialogs take them: 1,234.56 is not
    // shown as 1,235 at two decimals.
    for (int c : {cAmount, cDc}) SpreadCheckedDecimalCol(*spList, c, appState().gDecimalPlaces);

    connect(btnAdd, &QPushButton::clicked, this, [this] { ActionAdd(); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { ActionEdit(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { ActionDelete(); });
    AddKey(this, Qt::Key_F2, [this] { ActionAdd(); });
    AddKey(this, Qt::Key_F3, [this] { ActionEdit(); });
    AddKey(this, Qt::Key_F4, [this] { ActionDelete(); });
    connect(spList, &Spread::dblClick, this, [this](int, int row) {
        // Row 0 is the header, so a double click there edits nothing; the edit waits until the
        // cell edit ends.
        if (row > 0) spList->runAfterEdit([this] { ActionEdit(); });
    });
    connect(spList, &Spread::keyDown, this, [this](int& key, Qt::KeyboardModifiers) {
        if (isEnterKey(key) && spList->ActiveRow() > 0) {
            // Setting key to 0 swallows Enter so the grid does not act on it as well.
            key = 0;
            spList->runAfterEdit([this] { ActionEdit(); });
        }
    });
    // A header-click sort moves rows, so the sum formulas are set again over the new order.
    connect(spList, &Spread::afterUserSort, this, [this](int) { setSums(); });
}

void EntryListWindow::setPartyBox(QWidget* caption, QWidget* box, int stretch) {
    searchRow()->insertWidget(0, caption);
    searchRow()->insertWidget(1, box, stretch);
    if (stretch <= 0) return;
    // The box takes the room a wider window gains: the row's spacer, which would share it and
    // squeeze the box below its width, gives up its claim.
    QHBoxLayout* row = firstRow();
    row->setStretchFactor(searchRow(), stretch);
    for (int i = 0; i < row->count(); ++i)
        if (isRowStretch(row->itemAt(i))) row->setStretch(i, 0);
}

void EntryListWindow::showEvent(QShowEvent* e) {
    ListWindow::showEvent(e);
    // The list loads on the first show only; the zero timer lets the window appear before the
    // read.
    if (m_loaded) return;
    m_loaded = true;
    QTimer::singleShot(0, this, [this] { RefreshSheet(); });
}

bool EntryListWindow::hasTotalRow() const {
    const int m = spList->MaxRows();
    // The totals row is known by kTotalLabel in the date column of the last row.
    return m > 0 && spList->GetText(cDate, m) == kTotalLabel;
}

void EntryListWindow::setSums() {
    if (!hasTotalRow()) return;
    SetSumFormula(*spList, cAmount);
    SetSumFormula(*spList, cDc);
}

void EntryListWindow::writeRow(int row, const Entry& e) {
    SetRowTexts(*spList, row, cCode,
                {QString::number(e.code), e.date, e.name, e.amount.toPlainString(), e.dc.toPlainString(), e.memo});
}

void EntryListWindow::RefreshSheet() {
    if (!checkDates()) return;  // the list stays as it was
    const BusyCursor busy;
    // The grid is emptied before loading, so a failed load leaves it empty, not as it was.
    spList->setMaxRows(0);
    const auto rows = loadEntries();
    if (!rows) return;
    spList->setReDraw(false);
    FillListRows(*spList, *rows, [this](int r, const Entry& e) { writeRow(r, e); });
    // AddTotalRow is called while drawing is still off.
    AddTotalRow(*spList, cDate, true);
    setSums();
    spList->setReDraw(true);
    // Drawn again: the amounts and their totals fitted now, never shown as "#".
    FitFigureColumns(*spList, {cAmount, cDc});
    // An entry stored past the money range shows as stored; its sums are told, never taken.
    if (PastRange(*rows, &Entry::amount, &Entry::dc)) MsgInfo(TotalRangeText(), QString(), this);
}

long EntryListWindow::selectedCode() const {
    const int r = spList->ActiveRow();
    // The totals row is excluded: with 11 rows and a totals row, only rows 1 to 10 give a code.
    const int last = hasTotalRow() ? spList->MaxRows() - 1 : spList->MaxRows();
    if (r < 1 || r > last) return 0;
    // A code text that is not a number reads as 0, which callers treat as no selection.
    return spList->GetText(cCode, r).toLong();
}

void EntryListWindow::putEntry(const Entry& entry, bool added) {
    int row = spList->ActiveRow();
    if (added) {
        // A new entry needs a totals row to stand before, so one is made if missing.
        if (!hasTotalRow()) AddTotalRow(*spList, cDate, true);
        row = spList->MaxRows();
        // Inserting before the totals row gives the new entry that row's index and moves the
        // totals row down one.
        spList->InsertRowsBefore({row});
        setSums();
    }
    // Without an active row an edited entry is not written.
    if (row < 1) return;
    writeRow(row, entry);
    FitFigureColumns(*spList, {cAmount, cDc});
    // The caret stays at least in the date column, never on the hidden code column.
    SpreadGotoCell(*spList, std::max<int>(cDate, spList->ActiveCol()), row);
}

void EntryListWindow::ActionEdit() {
    const long code = selectedCode();
    if (code == 0)
        MsgInfo(QStringLiteral("수정할 %1를 선택하세요.").arg(m_texts.entry));
    else
        editEntry(code);
    spList->setFocus();
}

void EntryListWindow::ActionDelete() {
    const long code = selectedCode();
    if (code == 0) {
        MsgInfo(QStringLiteral("삭제할 %1를 선택하세요.").arg(m_texts.entry));
    } else if (MsgYesNo(QStringLiteral("선택된 %1를 정말로 삭제 하시겠습니까?").arg(m_texts.entry), m_texts.deleteCaption,
                        true) == vbYes &&
               deleteEntry(code)) {
        // The row goes only after a yes and a successful deleteEntry; the sums are then set again
        // over the remaining rows.
        SpreadDeleteRow(*spList, -2, true, true);
        setSums();
    }
    spList->setFocus();
}

}  // namespace pel
