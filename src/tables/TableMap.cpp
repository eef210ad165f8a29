/*
 * Shows every table as a coloured button painted from the stored rows, split into pages chosen on
 * a side tab strip. A click rereads that table and then seats it through the guest keypad, opens
 * the menu board, or offers to cancel its join; in join mode clicks instead mark free tables, and
 * the join button joins the marked ones. m_states mirrors each button's colour, while m_selected
 * and m_picked hold the join-mode marks and the party each mark was read with. InitForm must run
 * before any click, since it makes the buttons and sets m_count. OpenTableMap keeps one window in
 * g_map, and the board opener and memo reader hooks stay empty until set.
 */
#include "tables/TableMap.h"
#include "common/GridHelpers.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTabBar>

#include "tables/TableUi.h"
#include "common/AppState.h"
#include "common/DbMessages.h"
#include "common/FormHelpers.h"
#include "common/Messages.h"
#include "db/DbHandles.h"
#include "platform/Prompter.h"
#include "platform/SettingsStore.h"
#include "shell/PasswordGate.h"
#include "shell/ScreenRegistry.h"
#include "tables/Keypad.h"
#include "tables/MenuBoard.h"

namespace pel {

namespace {
// Set through SetMenuBoardOpener and SetMemoTextReader; while empty, openBoard and
// UpdateMemoIndicator do nothing.
MenuBoardOpener g_boardOpener;
MemoTextReader g_memoReader;

// Captions are stored with the old line breaks; Qt draws "\n".
QString shown(const QString& caption) {
    // Copied because replace changes its string: "1\r\n2" is shown as "1\n2" while the caller's
    // caption is left as stored.
    QString t = caption;
    return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The join button, the mode label and their captions swap between these pairs in joinPressed and
// endJoinMode.
const QString kJoinOff = QStringLiteral("빈자리 붙임");
const QString kJoinOn = QStringLiteral("붙임확인");
const QString kOrderMode = QStringLiteral("주문 Mode");
const QString kJoinMode = QStringLiteral("붙임 Mode");
// Hooks of the later screens: current takings, the cash drawer and the memo pad.
const QString kTakings = QStringLiteral("FrmMaeChul");
const QString kDrawer = QStringLiteral("OpenCashDrawer");
const QString kMemoPad = QStringLiteral("FrmMiniNotePad");

}  // namespace

void SetMenuBoardOpener(MenuBoardOpener opener) { g_boardOpener = std::move(opener); }
void SetMemoTextReader(MemoTextReader reader) { g_memoReader = std::move(reader); }

// ---------------------------------------------------------------- button

void TableButtonWidget::setBack(const QColor& c) {
    m_back = c;
    update();
}

void TableButtonWidget::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // The style draws only the bevel; the caption is drawn below, left and top aligned, in a font
    // that may shrink.
    opt.text.clear();
    opt.palette.setColor(QPalette::Button, m_back);
    // Filling before and inside the bevel makes the state colour show whatever the style paints; a
    // pressed button is drawn slightly darker.
    p.fillRect(rect(), m_back);
    p.drawControl(QStyle::CE_PushButtonBevel, opt);
    p.fillRect(rect().adjusted(2, 2, -2, -2), isDown() ? m_back.darker(110) : m_back);
    // Ten caption lines must fit: the font shrinks on a small screen rather than lose the total.
    QFont f = font();
    const QStringList lines = text().split(QLatin1Char('\n'));
    const QRect area = rect().adjusted(5, 3, -3, -2);
    // With ten lines, a line spacing of 15 and an area 120 high, 150 exceeds 120, so the size
    // drops by 0.5 until the lines fit or the size reaches 6, where it stops even if they still
    // overflow.
    while (f.pointSizeF() > 6 && QFontMetrics(f).lineSpacing() * lines.size() > area.height())
        f.setPointSizeF(f.pointSizeF() - 0.5);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(area, Qt::AlignLeft | Qt::AlignTop, text());
    // The caption is drawn by hand, so the focus frame is too.
    if (hasFocus()) {
        p.setPen(QPen(Qt::darkGray, 1, Qt::DotLine));
        p.drawRect(rect().adjusted(3, 3, -4, -4));
    }
}

// ---------------------------------------------------------------- window

QColor TableMapWindow::stateColor(TableState s) {
    switch (s) {
    case TableState::Waiting: return fromVbColor(0xC0FFFF);
    case TableState::InUse: return fromVbColor(0xFFC0C0);
    // An empty table falls through to the plain button colour, which is why the legend shows only
    // the other two states.
    case TableState::Empty: break;
    }
    return QApplication::palette().color(QPalette::Button);
}

TableMapWindow::TableMapWindow(sql::Database& db, QWidget* parent) : QWidget(parent), m_db(db) {
    setObjectName(QString::fromLatin1(kFormName));
    setWindowTitle(QStringLiteral("테이블 관리"));
    setAttribute(Qt::WA_DeleteOnClose);

    // Within the main window's area on a 1024-pixel screen, frame included.
    const int W = TwipsToPixelsX(15120), H = TwipsToPixelsY(8820);
    const int barTop = TwipsToPixelsY(8280), barH = TwipsToPixelsY(530);
    TabStrip1 = new QTabBar(this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    TabStrip1->setShape(QTabBar::RoundedEast);
    TabStrip1->setFont(tables::CounterFont(9.75));
    TabStrip1->setExpanding(false);
    TabStrip1->setDrawBase(false);
    // A fixed 34-pixel vertical tab strip on the right edge; the button panel takes the width left
    // of it.
    const int tabW = 34;
    TabStrip1->setGeometry(W - tabW - 2, 3, tabW, barTop - 6);

    sspTable = new QFrame(this);
    sspTable->setObjectName(QStringLiteral("sspTable"));
    static_cast<QFrame*>(sspTable)->setFrameShape(QFrame::StyledPanel);
    sspTable->setGeometry(3, 3, W - tabW - 8, barTop - 6);

    txtCustNum = new QLineEdit(sspTable);
    txtCustNum->setObjectName(QStringLiteral("txtCustNum"));
    // Never shown: it only holds the guest count that seat reads after the keypad.
    txtCustNum->setGeometry(TwipsToPixelsX(9855), TwipsToPixelsY(90), 60, 30);
    txtCustNum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtCustNum->hide();

    auto makeButton = [this](const QString& name, const QString& caption, int left, int width) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setFont(tables::CounterFont(12));
        // Every bottom-bar button sits on the same row; left and width are given in twips.
        b->setGeometry(TwipsToPixelsX(left), TwipsToPixelsY(8285), TwipsToPixelsX(width), TwipsToPixelsY(530));
        return b;
    };
    btnHap = makeButton(QStringLiteral("btnHap"), kJoinOff, 0, 1620);
    btnHap->setToolTip(QStringLiteral("단체손님과 같이 일행이 여러 테이블을 사용하며 계산은 한번에 할 경우 사용됩니다."));
    HapCanCle = makeButton(QStringLiteral("HapCanCle"), QStringLiteral("취소"), 1620, 1620);
    HapCanCle->setEnabled(false);
    pnlGubun = new QLabel(kOrderMode, this);
    pnlGubun->setObjectName(QStringLiteral("pnlGubun"));
    pnlGubun->setGeometry(TwipsToPixelsX(3255), barTop, TwipsToPixelsX(2640), barH);
    pnlGubun->setAlignment(Qt::AlignCenter);
    pnlGubun->setFrameShape(QFrame::Panel);
    pnlGubun->setFrameShadow(QFrame::Sunken);
    pnlGubun->setFont(tables::CounterFont(12));
    btnSale = makeButton(QStringLiteral("btnSale"), QStringLiteral("현재매상"), 5895, 1530);
    btnMemo = makeButton(QStringLiteral("btnMemo"), QStringLiteral("메모장"), 7425, 1530);

    // The legend: waiting and in use (an empty table has the plain button colour).
    auto legend = [this](const char* name, TableState s, const QString& text, int swatchLeft, int labelLeft) {
        auto* swatch = new QLabel(this);
        swatch->setObjectName(QString::fromLatin1(name));
        swatch->setGeometry(TwipsToPixelsX(swatchLeft), TwipsToPixelsY(8370), 18, 18);
        swatch->setFrameShape(QFrame::Box);
        swatch->setAutoFillBackground(true);
        QPalette pal = swatch->palette();
        pal.setColor(QPalette::Window, stateColor(s));
        swatch->setPalette(pal);
        auto* l = new QLabel(text, this);
        l->setFont(tables::CounterFont(12));
        l->setStyleSheet(QStringLiteral("QLabel { color: rgb(0,0,192); }"));
        l->setGeometry(TwipsToPixelsX(labelLeft), TwipsToPixelsY(8340), l->sizeHint().width(), 24);
    };
    legend("SSPanel13", TableState::Waiting, QStringLiteral("주문대기"), 9000, 9330);
    legend("SSPanel9", TableState::InUse, QStringLiteral("사용/예약중"), 10560, 10890);
    cmdRefresh = makeButton(QStringLiteral("cmdRefresh"), QStringLiteral("화면갱신F5"), 12195, 1485);
    cmdOpenCashDrawer = makeButton(QStringLiteral("cmdOpenCashDrawer"), QStringLiteral("금전함"), 13680, 1420);
    // The current takings, the drawer and the memo pad come with their own screens; until one is
    // registered its button stays disabled.
    btnSale->setEnabled(hasScreen(kTakings));
    cmdOpenCashDrawer->setEnabled(hasScreen(kDrawer));
    btnMemo->setEnabled(hasScreen(kMemoPad));

    // Never shorter than the bottom bar plus a 3-pixel margin.
    setFixedSize(W, std::max(H, barTop + barH + 3));

    connect(TabStrip1, &QTabBar::tabBarClicked, this, [this](int i) {
        // A click beside the tabs gives -1 and is ignored.
        if (i >= 0) ShowTablePage(i);
    });
    connect(btnHap, &QPushButton::clicked, this, [this] { joinPressed(); });
    connect(HapCanCle, &QPushButton::clicked, this, [this] { joinCancelled(); });
    connect(cmdRefresh, &QPushButton::clicked, this, [this] { refreshPressed(); });
    connect(cmdOpenCashDrawer, &QPushButton::clicked, this, [] { openScreen(kDrawer); });
    connect(btnSale, &QPushButton::clicked, this, [this] {
        // The takings screen opens only when the password gate passes.
        if (RunPasswordGate(m_db, 1, this)) openScreen(kTakings);
    });
    connect(btnMemo, &QPushButton::clicked, this, [] { openScreen(kMemoPad); });

    // Read once when the window loads: a change takes effect the next time the map opens.
    m_askGuests = SettingsStore::get(appState().gAppTitle, kSectionEnv, QStringLiteral("AutoShowCliCnt"),
                                     QStringLiteral("1")) == QStringLiteral("1");
    // Indexed by table number, so entry 0 is unused and the size is one more than the table limit.
    m_selected.assign(tables::kMaxTables + 1, false);
    UpdateMemoIndicator();
}

TableMapWindow::~TableMapWindow() {
    // The board is deleted here only when it still exists; the guarded pointer is null once it has
    // been deleted elsewhere.
    if (m_board) delete m_board.data();
}

TableButtonWidget* TableMapWindow::button(int tableNo) const {
    // Table numbers start at 1 and buttons at 0; a number outside 1..m_count gives null, so paint
    // and setCaption silently skip it.
    if (tableNo < 1 || tableNo > m_count) return nullptr;
    return m_buttons[static_cast<size_t>(tableNo - 1)];
}

TableState TableMapWindow::state(int tableNo) const {
    if (tableNo < 1 || tableNo > m_count) return TableState::Empty;
    return m_states[static_cast<size_t>(tableNo - 1)];
}

void TableMapWindow::setState(int tableNo, TableState s) { paint(tableNo, s); }

void TableMapWindow::paint(int tableNo, TableState s) {
    if (TableButtonWidget* b = button(tableNo)) {
        // The state is recorded only for a table that has a button, keeping m_states in step with
        // the colours.
        m_states[static_cast<size_t>(tableNo - 1)] = s;
        b->setBack(stateColor(s));
    }
}

QString TableMapWindow::caption(int tableNo) const {
    const TableButtonWidget* b = button(tableNo);
    return b ? b->property("caption").toString() : QString();
}

void TableMapWindow::setCaption(int tableNo, const QString& text) {
    if (TableButtonWidget* b = button(tableNo)) {
        // The stored caption is kept as a property, so caption returns it with its original line
        // breaks while the button shows the converted text.
        b->setProperty("caption", text);
        b->setText(shown(text));
    }
}

bool TableMapWindow::isSelected(int tableNo) const {
    // Checked against the table limit, not m_count, matching the size of m_selected.
    return tableNo >= 1 && tableNo <= tables::kMaxTables && m_selected[static_cast<size_t>(tableNo)];
}

// With no tabs the index is -1, which counts as page 0.
int TableMapWindow::currentPage() const { return std::max(0, TabStrip1->currentIndex()); }

void TableMapWindow::InitForm() {
    const auto count = tables::ReadTableCount(m_db);
    if (!count) {
        ShowDbFailure(count.failure());
        return;
    }
    // A stored count outside the range is clamped, so a negative one gives no tables and an
    // oversized one the limit.
    m_count = std::clamp(*count, 0, tables::kMaxTables);

    // Signals stay off while the tabs are rebuilt.
    const QSignalBlocker quiet(TabStrip1);
    while (TabStrip1->count() > 0) TabStrip1->removeTab(0);
    // Were kPageSize 20, 45 tables give 44/20+1 = 3 pages; zero tables still get one empty page.
    const int pages = m_count > 0 ? (m_count - 1) / kPageSize + 1 : 1;
    for (int i = 1; i <= pages; ++i)
        TabStrip1->addTab(QStringLiteral("%1~%2").arg((i - 1) * kPageSize + 1).arg(i * kPageSize));
    // The tabs share the strip's height between them, never shorter than 40 pixels each.
    const int tabLen = std::max(40, TabStrip1->height() / pages - 2);
    TabStrip1->setStyleSheet(QStringLiteral("QTabBar::tab { height: %1px; padding: 0px; }").arg(tabLen));

    // Buttons are made once; a lower count hides the ones above it, a higher one adds the missing.
    while (static_cast<int>(m_buttons.size()) < m_count) {
        const int index = static_cast<int>(m_buttons.size());
        auto* b = new TableButtonWidget(sspTable);
        b->setObjectName(QStringLiteral("table_%1").arg(index));
        b->setFont(tables::CounterFont(9));
        b->installEventFilter(this);
        // The index is zero-based; tableClicked adds 1 to get the table number.
        connect(b, &QPushButton::clicked, this, [this, index] { tableClicked(index); });
        m_buttons.push_back(b);
    }
    for (size_t i = static_cast<size_t>(m_count); i < m_buttons.size(); ++i) m_buttons[i]->hide();
    // All states reset to empty here; Refresh_Data then paints the stored ones.
    m_states.assign(static_cast<size_t>(m_count), TableState::Empty);
    layoutButtons();
    Refresh_Data();
    ShowTablePage(0);
}

void TableMapWindow::layoutButtons() {
    const int margin = 3, gap = 4;
    // Each page is a 5 by 4 grid; i % kPageSize puts every page's buttons in the same places, so
    // only visibility separates pages.
    const int w = (sspTable->width() - 2 * margin - 4 * gap) / 5;
    const int h = (sspTable->height() - 2 * margin - 3 * gap) / 4;
    for (int i = 0; i < m_count; ++i)
        m_buttons[static_cast<size_t>(i)]->setGeometry(margin + (i % 5) * (w + gap),
                                                        margin + ((i % kPageSize) / 5) * (h + gap), w, h);
}

void TableMapWindow::Refresh_Data() {
    // Painted free first, so a table with no stored row shows as empty, and so does every table
    // when the read fails.
    for (int n = 1; n <= m_count; ++n) paint(n, TableState::Empty);
    const auto map = tables::ReadTableMap(m_db, m_count);
    if (!map) {
        ShowDbFailure(map.failure());
        return;
    }
    for (const tables::TableButton& b : *map) {
        setCaption(b.tableNo, b.caption);
        paint(b.tableNo, b.state);
    }
}

void TableMapWindow::ShowTablePage(int page) {
    // Were kPageSize 20 and 45 tables stored, page 1 shows indices 20 to min(40, 45) - 1 = 39.
    const int first = page * kPageSize, last = std::min(first + kPageSize, m_count) - 1;
    for (int i = 0; i < m_count; ++i) m_buttons[static_cast<size_t>(i)]->setVisible(i >= first && i <= last);
    const QSignalBlocker quiet(TabStrip1);
    // An out-of-range page shows no buttons and leaves the tab where it was.
    if (page >= 0 && page < TabStrip1->count()) TabStrip1->setCurrentIndex(page);
}

std::optional<tables::TableButton> TableMapWindow::RefreshTableButton(int index) {
    // index is zero-based; the stored table number is index + 1.
    auto b = tables::ReadTableButton(m_db, index + 1);
    if (!b) {
        ShowDbFailure(b.failure());
        return std::nullopt;
    }
    setCaption(index + 1, b->caption);
    paint(index + 1, b->state);
    return std::move(*b);
}

std::optional<tables::TableRead> TableMapWindow::readForClick(int tableNo) {
    auto r = tables::ReadTableForClick(m_db, tableNo);
    if (!r) {
        ShowDbFailure(r.failure());
        return std::nullopt;
    }
    setCaption(tableNo, r->button.caption);
    paint(tableNo, r->button.state);
    return std::move(*r);
}

// Both the joined table and its parent are painted in use; only the child's caption changes, built
// from its own label and the parent's number.
void TableMapWindow::ShowJoinedTable(int childIndex, int parentNo) {
    setCaption(childIndex + 1, tables::JoinedChildCaption(GetTableLabel(childIndex), parentNo));
    paint(childIndex + 1, TableState::InUse);
    paint(parentNo, TableState::InUse);
}

QString TableMapWindow::GetTableLabel(int index) {
    const auto label = tables::GetTableLabel(m_db, index + 1);
    if (!label) {
        ShowDbFailure(label.failure());
        // A failed read gives an empty label after its message.
        return QString();
    }
    return *label;
}

void TableMapWindow::DispExistMemo(bool bExist) {
    btnMemo->setText(bExist ? QStringLiteral("● 메모장") : QStringLiteral("○ 메모장"));
}

void TableMapWindow::UpdateMemoIndicator() {
    if (!g_memoReader) return;
    // The reader may give no answer, and then the memo button keeps its current text.
    if (const auto hasText = g_memoReader()) DispExistMemo(*hasText);
}

// ---------------------------------------------------------------- clicks

void TableMapWindow::tableClicked(int index) {
    const int n = index + 1;
    if (n < 1 || n > m_count) return;
    const TableState s = state(n);
    if (m_joinMode) {
        // In join mode the in-use colour only marks a pick; a second click on a marked table
        // removes the mark and paints it free.
        if (s == TableState::InUse && isSelected(n)) {
            m_selected[static_cast<size_t>(n)] = false;
            m_picked.erase(n);
            paint(n, TableState::Empty);
            return;
        }
        // Picked as the stored rows show it, and joined only as picked (JoinTables checks it).
        const std::optional<tables::TableRead> found = readForClick(n);
        if (!found) return;
        // Only a table that is free in the stored rows and holds no joined children can be marked.
        if (found->button.state == TableState::InUse || found->button.hasChildren) {
            MsgPlain(QStringLiteral("이미 사용중인 테이블입니다"));
        } else {
            paint(n, TableState::InUse);
            m_selected[static_cast<size_t>(n)] = true;
            // The party each mark was read with is kept for JoinTables to compare against.
            m_picked[n] = found->party;
        }
        return;
    }
    // The stored rows decide, not the colour: another station or the day close may have ended the
    // party, joined the table or seated it since the button was painted.
    const std::optional<tables::TableRead> found = readForClick(n);
    if (!found) return;
    const tables::TableButton* stored = &found->button;
    // A table painted free may keep the seating row of a party without lines: seated again, it is
    // overwritten.
    const bool seatedOnly = stored->state == TableState::Waiting && !stored->hasChildren;
    if (stored->state == TableState::Empty || (s == TableState::Empty && seatedOnly)) {
        // Seated when the stored rows show no party, or when this button was painted free but the
        // stored row is only a seating.
        seat(n, stored->label, found->party);
        return;
    }
    // A table not joined to another opens its board, painted in use.
    if (stored->joinedTo == 0) {
        paint(n, TableState::InUse);
        openBoard(n);
        return;
    }
    if (!MsgOkCancel(QStringLiteral("합석을 취소하시겠습니까?"), QStringLiteral("합석 취소"))) return;
    // The box stayed open a while: only the join the button showed is cancelled.
    const auto done = tables::CancelJoin(m_db, n, stored->joinedTo);
    if (!done) {
        ShowDbFailure(done.failure());
        return;
    }
    if (done->refusal != tables::Refusal::None) {
        MsgPlain(tables::RefusalText(done->refusal));
        // On a refusal the whole map is reread so it shows what is stored.
        refreshPressed();
        return;
    }
    // Both show what is stored now: the child its own seating or nothing, the parent what it still
    // holds (free when the join was all it had).
    RefreshTableButton(index);
    // Table numbers are passed as zero-based indices here, hence index and joinedTo - 1.
    RefreshTableButton(stored->joinedTo - 1);
}

void TableMapWindow::seat(int n, const QString& label, const tables::PartyShown& read) {
    // With the guest prompt off, every party is seated as one guest.
    if (m_askGuests) {
        txtCustNum->setText(QStringLiteral("0"));
        RunNumberKeypad(TextTarget::of(txtCustNum), QStringLiteral("손님수 입력(Table No.%1)").arg(n),
                        QStringLiteral("0"), txtCustNum, 1);
    } else {
        txtCustNum->setText(QStringLiteral("1"));
    }
    // The keypad writes its number into the hidden box, and it is read back from there.
    const long long guests = OnScreenKeypad::ReadWhole(txtCustNum->text());
    // The keypad was open a while: a party seated there meanwhile at another station is not
    // overwritten, and the map shows what is stored.
    const auto seated = tables::SeatTable(m_db, n, guests, &read);
    if (!seated) {
        ShowDbFailure(seated.failure());
        return;
    }
    if (seated->refusal != tables::Refusal::None) {
        MsgPlain(tables::RefusalText(seated->refusal));
        // Only a refusal because the line changed triggers a reread; other refusals leave the map
        // as it is.
        if (seated->refusal == tables::Refusal::LineGone) {
            refreshPressed();
            RefreshTableButton(n - 1);  // a party seated there without an order shows as seated
        }
        return;
    }
    paint(n, TableState::Waiting);
    // The caption is built from the label, the guest count and the seating time SeatTable
    // returned.
    setCaption(n, tables::WaitingCaption(label, guests, seated->seatTime));
}

void TableMapWindow::openBoard(int n) {
    // The opener gets the current board, which may be null, and returns the one to keep, so one
    // board can serve every table.
    if (g_boardOpener) m_board = g_boardOpener(*this, m_board.data(), n);
}

void TableMapWindow::joinPressed() {
    if (!m_joinMode) {
        // Entering join mode always starts with no marks.
        std::fill(m_selected.begin(), m_selected.end(), false);
        m_picked.clear();
        m_joinMode = true;
        btnHap->setText(kJoinOn);
        HapCanCle->setEnabled(true);
        pnlGubun->setText(kJoinMode);
        MsgInfo(QStringLiteral("붙일 테이블을 하나씩 선택후 화면 왼쪽하단의 [붙임확인]버튼을 누르세요.\r\n"
                               "[취소]버튼을 누를 경우, 선택이 무시되고, 다시 주문모드로 전환됩니다.\r\n\r\n"
                               "※빈 테이블만 붙일수 있습니다.\r\n"));
        return;
    }
    std::vector<int> selected;
    // Bounded by both m_count and the table limit so the index stays inside m_selected.
    for (int n = 1; n <= std::min(m_count, tables::kMaxTables); ++n)
        if (m_selected[static_cast<size_t>(n)]) selected.push_back(n);
    const auto joined = tables::JoinTables(m_db, selected, &m_picked);
    if (!joined) {
        ShowDbFailure(joined.failure());  // nothing was written; the selection stays for another try
        return;
    }
    if (joined->refusal != tables::Refusal::None) {
        MsgPlain(tables::RefusalText(joined->refusal));
        if (joined->refusal == tables::Refusal::LineGone) {
            // A picked table changed at another station: the picks no longer hold, the map shows
            // what is stored.
            endJoinMode();
            refreshPressed();
        }
        return;
    }
    // Two or more marks become a join painted in use; a single mark is only painted free again,
    // and with none nothing is painted before the mode ends.
    if (selected.size() >= 2) {
        for (int c : joined->children) ShowJoinedTable(c - 1, joined->parent);
        for (int n : selected) paint(n, TableState::InUse);
    } else if (selected.size() == 1) {
        paint(selected.front(), TableState::Empty);
    }
    endJoinMode();
}

void TableMapWindow::joinCancelled() {
    endJoinMode();
    // InitForm rebuilds everything, so the marking colours painted in join mode disappear.
    InitForm();
}

void TableMapWindow::endJoinMode() {
    std::fill(m_selected.begin(), m_selected.end(), false);
    m_picked.clear();
    m_joinMode = false;
    btnHap->setText(kJoinOff);
    HapCanCle->setEnabled(false);
    pnlGubun->setText(kOrderMode);
}

void TableMapWindow::refreshPressed() {
    BusyCursor busy;
    // The shown page is kept across the reread.
    const int page = currentPage();
    Refresh_Data();
    ShowTablePage(page);
}

void TableMapWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F5) {
        refreshPressed();
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool TableMapWindow::eventFilter(QObject* o, QEvent* e) {
    // The table buttons see F5 first; the whole window answers it.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F5) {
        refreshPressed();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void TableMapWindow::closeEvent(QCloseEvent* e) {
    // Closing leaves join mode and hides the board before deleting it later, after pending events.
    endJoinMode();
    if (m_board) {
        m_board->hide();
        m_board->deleteLater();
    }
    e->accept();
}

namespace {
// The single map window; it becomes null when the window deletes itself on close.
QPointer<TableMapWindow> g_map;
}  // namespace

void ShowDayClosedOnTableMap() {
    if (!g_map) return;
    // A visible board is hidden first, then the whole map is reread.
    if (auto* board = qobject_cast<MenuBoardWindow*>(g_map->board()); board && board->isVisible()) board->hideBoard();
    g_map->refreshPressed();
}

TableMapWindow* OpenTableMap() {
    const bool fresh = !g_map;
    // Made only on the first call; later calls reuse the window and reload it through InitForm.
    if (fresh) g_map = new TableMapWindow(gDBBasic);
    g_map->InitForm();
    showChild(g_map.data());
    // Placed at the top-left corner only when first made, so a later reopen keeps where the user
    // moved it.
    if (fresh) {
        // The top-left corner of the main window's work area.
        QWidget* frame = g_map->parentWidget() ? g_map->parentWidget() : g_map.data();
        if (frame != g_map.data()) frame->move(0, 0);
    }
    return g_map.data();
}

}  // namespace pel
