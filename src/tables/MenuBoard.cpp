#include "tables/MenuBoard.h"

#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

#include "tables/TableUi.h"
#include "common/AppState.h"
#include "common/DbMessages.h"
#include "common/FormHelpers.h"
#include "common/GridHelpers.h"
#include "common/Messages.h"
#include "common/TextHelpers.h"
#include "platform/ModalRunner.h"
#include "platform/Prompter.h"
#include "platform/Spread.h"
#include "platform/TextLimit.h"
#include "products/ProductRegister.h"
#include "tables/StaffScreens.h"
#include "tables/TableMap.h"
#include "tables/TableService.h"

namespace pel {

namespace {
std::function<void(MenuBoardWindow&, int)> g_print;
std::function<void(MenuBoardWindow&, int)> g_pay;

enum Col { cName = 1, cQuant, cKum, cTime, cPrint, cSeq, cPCode };
constexpr int kLinesInView = 14;

// Whole numbers of the old layout arithmetic: halves go to the even neighbour.
int clng(double v) { return static_cast<int>(std::nearbyint(v)); }

struct Layout {
    int cols, rows;
};
Layout layoutFor(int k) {
    if (k <= 9) return {3, 3};
    if (k <= 20) return {5, 4};
    if (k <= 30) return {6, 5};
    if (k <= 42) return {7, 6};
    if (k <= 56) return {8, 7};
    if (k <= 72) return {9, 8};
    return {10, 8};
}

// Lines of text no wider than width: words go whole onto a line where they fit, a word wider than
// the line is broken between characters (never inside a surrogate pair).
QStringList wrapLines(const QFontMetrics& fm, const QString& text, int width) {
    QStringList lines;
    QString line;
    auto put = [&](const QString& piece, const QString& gap) {
        if (line.isEmpty()) line = piece;
        else if (fm.horizontalAdvance(line + gap + piece) <= width) line += gap + piece;
        else {
            lines << line;
            line = piece;
        }
    };
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (fm.horizontalAdvance(word) <= width) {
            put(word, QStringLiteral(" "));
            continue;
        }
        QString gap = QStringLiteral(" ");
        for (int i = 0; i < word.size(); ++i) {
            const int n = word[i].isHighSurrogate() && i + 1 < word.size() ? 2 : 1;
            put(word.mid(i, n), gap);
            gap.clear();
            i += n - 1;
        }
    }
    if (!line.isEmpty()) lines << line;
    return lines;
}

// A product's name on its button, wrapped to the button's width; a name too long for the button's
// height at the board's size is set smaller, down to a size still read at arm's length.
void fitName(QPushButton* b, const QString& name) {
    const QSize room = b->size() - QSize(10, 6);
    QFont f = tables::CounterFont(11.25);
    QStringList lines;
    for (double pt = 11.25; pt >= 7; pt -= 0.75) {
        f.setPointSizeF(pt);
        const QFontMetrics fm(f);
        lines = wrapLines(fm, name, room.width());
        if (static_cast<int>(lines.size()) * fm.height() <= room.height()) break;
    }
    b->setFont(f);
    b->setText(lines.join(QLatin1Char('\n')));
}

// The staff box shows a whole name of the field's ten characters: a name too wide for the box at
// the board's size is set smaller.
void fitStaffName(QLineEdit* box) {
    const int room = LineEditTextRoom(box);
    QFont f = tables::CounterFont(15.75);
    for (double pt = 15.75;; pt -= 0.75) {
        f.setPointSizeF(pt);
        if (pt <= 8.25 || QFontMetrics(f).horizontalAdvance(box->text()) <= room) break;
    }
    box->setFont(f);
}

QLabel* panel(QWidget* parent, const QString& name, const QString& text, const QRect& r) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(r);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Raised);
    l->setFont(tables::CounterFont(11.25));
    return l;
}
// The texts of one grid row: a line of the detail view, or a group of the grouped view (which
// has no line number, code or print mark to change).
struct GridRow {
    QString name;
    long long quant = 0;
    Currency kum;
    QString time, print, seq, pcode;
};
GridRow gridRow(const tables::OrderLine& l) {
    const QString print = l.printed ? QStringLiteral("0") : QStringLiteral("1");  // 1: ticked, not yet printed
    return {l.name, l.quant, l.kum, l.ordTime, print, QString::number(l.seq), l.pcode};
}
GridRow gridRow(const tables::GroupedLine& l) {
    const QString zero = QStringLiteral("0");
    return {l.name, l.quant, l.kum, l.lastTime, zero, zero, zero};
}

struct Filled {
    int rows = 0;
    Currency total;
};
// Writes the listed lines into the cleared grid from row 1.
template <class Line>
Filled fillOrderGrid(Spread& g, const tables::OrderList<Line>& list) {
    if (static_cast<int>(list.lines.size()) > g.MaxRows()) g.setMaxRows(static_cast<int>(list.lines.size()));
    int r = 0;
    for (const Line& line : list.lines) {
        const GridRow row = gridRow(line);
        ++r;
        g.SetText(cName, r, row.name);
        g.SetText(cQuant, r, QString::number(row.quant));
        g.SetText(cKum, r, MoneyText(row.kum, 0, true));
        g.SetText(cTime, r, row.time);
        g.SetText(cPrint, r, row.print);
        g.SetText(cSeq, r, row.seq);
        g.SetText(cPCode, r, row.pcode);
    }
    return Filled{r, list.total};
}
}  // namespace

void MenuBoardWindow::SetPrintHook(std::function<void(MenuBoardWindow&, int)> hook) { g_print = std::move(hook); }
void MenuBoardWindow::SetPayHook(std::function<void(MenuBoardWindow&, int)> hook) { g_pay = std::move(hook); }

MenuBoardWindow::MenuBoardWindow(sql::Database& db, TableMapView* map, QWidget* parent)
    : QWidget(parent), m_db(db), m_map(map) {
    setObjectName(QString::fromLatin1(kFormName));
    setWindowTitle(QStringLiteral("메뉴판"));
    // Built in this order, which is also the order of the tab key.
    buildMenuButtons();
    buildOrderHead();
    buildOrderGrid();
    buildBottomButtons();
    setFixedSize(TwipsToPixelsX(15135), TwipsToPixelsY(8640));
    connectActions();
}

// The title and the empty places of the class and product buttons; InitForm and classClicked fill them.
void MenuBoardWindow::buildMenuButtons() {
    pnlGubun = panel(this, QStringLiteral("pnlGubun"), QStringLiteral("메   뉴   판"), tables::TwipsRect(1920, 150, 5040, 480));
    pnlGubun->setFont(tables::CounterFont(14));
    auto* label1 = new QLabel(QStringLiteral("[상품 정렬순서 변경가능]"), this);
    label1->setGeometry(tables::TwipsRect(7110, 270, 2220, 240));
    label1->hide();  // the display order is changed in the product register

    for (int i = 0; i <= kClassSlots; ++i) {
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("PCls_%1").arg(i));
        b->setFont(tables::CounterFont(11.25));
        b->setStyleSheet(QStringLiteral("QPushButton { background: rgb(255,236,200); }"));
        b->hide();
        connect(b, &QPushButton::clicked, this, [this, i] { classClicked(i); });
        PCls.push_back(b);
    }
    for (int j = 0; j < kProductSlots; ++j) {
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("table_%1").arg(j));
        b->setFont(tables::CounterFont(11.25));
        b->setStyleSheet(QStringLiteral("QPushButton { background: rgb(232,244,255); }"));
        b->hide();
        connect(b, &QPushButton::clicked, this, [this, j] { productClicked(j); });
        table.push_back(b);
    }
}

// Above the order grid: the table's caption, close, order staff, guest count, the grouped view,
// the chosen product and the print button.
void MenuBoardWindow::buildOrderHead() {
    SSPanel1 = panel(this, QStringLiteral("SSPanel1"), QStringLiteral("주문내역"), tables::TwipsRect(9480, 150, 4125, 480));
    btnClose = new QPushButton(QStringLiteral("닫기(&C)"), this);
    btnClose->setGeometry(tables::TwipsRect(13665, 150, 1455, 480));
    panel(this, QStringLiteral("SSPanel15_0"), QStringLiteral("담당자"), tables::TwipsRect(9465, 720, 900, 480));
    txtStaff = new QLineEdit(this);
    txtStaff->setObjectName(QStringLiteral("txtinput_9"));
    // Wider than the old box, which showed only the end of a long name; the check box beside the
    // guest count gives up the room, its caption on two lines.
    txtStaff->setGeometry(tables::TwipsRect(10380, 720, 1950, 480));
    txtStaff->setAlignment(Qt::AlignCenter);
    txtStaff->setFont(tables::CounterFont(15.75));
    txtStaff->installEventFilter(this);
    // A name searched for: the name field's width, and a pasted line break or control character
    // taken as typing takes it.
    LimitChars(txtStaff, tables::kStaffNameLength);
    connect(txtStaff, &QLineEdit::textChanged, this, [this] { fitStaffName(txtStaff); });
    panel(this, QStringLiteral("SSPanel15_1"), QStringLiteral("손님수"), tables::TwipsRect(12345, 720, 900, 480));
    txtCustNum = new QLineEdit(this);
    txtCustNum->setObjectName(QStringLiteral("txtCustNum"));
    // Narrower than the old box (a guest count is two or three digits) to give the check box its text.
    txtCustNum->setGeometry(tables::TwipsRect(13245, 720, 735, 480));
    txtCustNum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtCustNum->setFont(tables::CounterFont(15.75));
    txtCustNum->installEventFilter(this);
    chkGroup = new QCheckBox(QStringLiteral("상품별\n집계 보기"), this);
    chkGroup->setGeometry(tables::TwipsRect(14010, 720, 1125, 480));
    QFont small = chkGroup->font();
    small.setPointSizeF(8);
    chkGroup->setFont(small);
    SSPanel2 = new QLabel(this);
    SSPanel2->setObjectName(QStringLiteral("SSPanel2"));
    SSPanel2->setGeometry(tables::TwipsRect(9480, 1320, 4125, 600));
    SSPanel2->setFrameShape(QFrame::Panel);
    SSPanel2->setFrameShadow(QFrame::Sunken);
    SSPanel2->setFont(tables::CounterFont(12));
    SSPanel2->setContentsMargins(6, 0, 6, 0);
    SSPanel2->setStyleSheet(QStringLiteral("QLabel { background: white; color: rgb(0,0,160); }"));
    cmdPrint = new QPushButton(QStringLiteral("출력"), this);
    cmdPrint->setGeometry(tables::TwipsRect(13665, 1320, 1455, 615));
    for (QPushButton* b : {btnClose, cmdPrint}) b->setFont(tables::CounterFont(11.25));
}

void MenuBoardWindow::buildOrderGrid() {
    grdList = new Spread(this);
    grdList->setObjectName(QStringLiteral("grdList"));
    grdList->setGeometry(tables::TwipsRect(9480, 1920, 5625, 4860));
    grdList->setMaxCols(7);
    grdList->setMaxRows(100);
    const char* headers[] = {"상품명", "수량", "금 액", "시간", "인쇄", "seq", "상품코드"};
    // Narrower than the old grid's so the print column stays in view next to the scroll bar.
    const double widths[] = {14, 4.5, 9, 5.5, 4, 4, 6};
    for (int c = 1; c <= 7; ++c) {
        grdList->SetText(c, 0, QString::fromUtf8(headers[c - 1]));
        grdList->setColWidth(c, widths[c - 1]);
    }
    for (int c : {cSeq, cPCode}) {
        grdList->setCol(c);
        grdList->setColHidden(true);
    }
    grdList->setRowHeadersShow(false);
    grdList->setCol(cPrint);
    grdList->setRow(-1);
    grdList->setCellType(SpreadCellType::CheckBox);
    for (int c : {cName, cQuant, cKum, cTime}) SpreadLockCol(*grdList, c, false);
    for (int c : {cQuant, cKum}) {
        grdList->setCol(c);
        grdList->setRow(-1);
        grdList->setTypeHAlign(HAlignRight);
    }
}

// Below the grid: the total and the buttons that move, merge, clear, pay and close; the hidden
// boxes the keypad and the staff picker write into.
void MenuBoardWindow::buildBottomButtons() {
    pnlCaption = new QLabel(this);
    pnlCaption->setObjectName(QStringLiteral("pnlCaption"));
    pnlCaption->setGeometry(tables::TwipsRect(9480, 6840, 5580, 390));
    pnlCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pnlCaption->setFrameShape(QFrame::Panel);
    pnlCaption->setFrameShadow(QFrame::Sunken);
    pnlCaption->setFont(tables::CounterFont(12));
    auto bottom = [this](const QString& name, const QString& caption, const QRect& r) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setGeometry(r);
        b->setFont(tables::CounterFont(11.25));
        return b;
    };
    table_move = bottom(QStringLiteral("table_move"), QStringLiteral("자리이동(&M)"), tables::TwipsRect(9465, 7300, 1860, 615));
    table_merge = bottom(QStringLiteral("table_merge"), QStringLiteral("합석(&J)"), tables::TwipsRect(11325, 7300, 1860, 615));
    TClear = bottom(QStringLiteral("TClear"), QStringLiteral("전체취소(&Q)"), tables::TwipsRect(13185, 7300, 1860, 615));
    trade = bottom(QStringLiteral("trade"), QStringLiteral("계산(&P)"), tables::TwipsRect(9465, 7920, 2775, 615));
    comit = bottom(QStringLiteral("comit"), QStringLiteral("확인(&O)"), tables::TwipsRect(12270, 7920, 2775, 615));
    Text1 = new QLineEdit(this);
    Text1->hide();
    Text3 = new QLineEdit(this);
    Text3->hide();
}

void MenuBoardWindow::connectActions() {
    connect(btnClose, &QPushButton::clicked, this, [this] { closeBoard(); });
    connect(comit, &QPushButton::clicked, this, [this] { closeBoard(); });
    connect(chkGroup, &QCheckBox::toggled, this, [this](bool on) {
        grdList->setCol(cPrint);
        grdList->setRow(-1);
        grdList->setLock(on);
        RefreshOrderGrid();
    });
    connect(grdList, &Spread::click, this, [this](int c, int r) {
        // The keypad opens once the grid has finished with the click.
        grdList->runAfterEdit([this, c, r] { gridClicked(c, r); });
    });
    connect(grdList, &Spread::editMode, this, [this](int c, int r, int mode, bool changed) {
        if (c != cPrint || mode != 0 || !changed || chkGroup->isChecked()) return;
        if (r < 1 || r > grdList->DataRowCnt() || grdList->GetText(cName, r).isEmpty()) return;
        // Ticked: the line goes on the next order ticket (again).
        const bool printed = grdList->GetText(cPrint, r) != QStringLiteral("1");
        const auto done = tables::SetLinePrinted(m_db, m_table, grdList->GetText(cSeq, r).toInt(), printed, &m_party);
        if (done && done->refusal == tables::Refusal::None) return;
        // The line or its party was changed at another station (moved, paid, cleared, renumbered):
        // the box is told after the grid has finished with the edit, and the grid shows the lines
        // as they are stored.
        grdList->runAfterEdit([this, done] {
            if (done) {
                changedElsewhere();
                return;
            }
            ShowDbFailure(done.failure());
            RefreshOrderGrid();
        });
    });
    connect(table_merge, &QPushButton::clicked, this, [this] { merge(); });
    connect(table_move, &QPushButton::clicked, this, [this] { move(); });
    connect(TClear, &QPushButton::clicked, this, [this] { clear(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] {
        if (!g_print || !partyStillShown()) return;
        g_print(*this, m_table);
        RefreshOrderGrid();
    });
    connect(trade, &QPushButton::clicked, this, [this] {
        // The payment shows the due of every line: it opens only on the bill the board lists.
        if (g_pay && partyStillShown(true)) g_pay(*this, m_table);
    });
    connect(txtCustNum, &QLineEdit::editingFinished, this, [this] { validateGuests(); });
    connect(txtStaff, &QLineEdit::returnPressed, this, [this] { staffEntered(); });
}

void MenuBoardWindow::refusal(const QString& text) { MsgPlain(text); }

void MenuBoardWindow::changedElsewhere() {
    MsgInfo(tables::RefusalText(tables::Refusal::LineGone));
    RefreshOrderGrid();
}

bool MenuBoardWindow::partyStillShown(bool asListed) {
    const auto stands = asListed ? tables::PartyStandsAsListed(m_db, m_table, m_party)
                                 : tables::PartyStands(m_db, m_table, m_party);
    if (!stands.ok()) {
        ShowDbFailure(stands.failure());
        return false;
    }
    if (!stands.value()) changedElsewhere();
    return stands.value();
}

void MenuBoardWindow::showStatus(const QString& name, const QString& entry) {
    m_statusName = name;
    m_statusEntry = entry;
    // A name too long for the line is shortened, never what was entered for it after "×".
    const QFontMetrics fm(SSPanel2->font());
    // A framed label keeps an indent of one 'x' before its text unless it is given one.
    const int indent = SSPanel2->indent() >= 0 ? SSPanel2->indent()
                                               : (SSPanel2->frameWidth() > 0 ? fm.horizontalAdvance(QLatin1Char('x')) : 0);
    const int room = SSPanel2->contentsRect().width() - indent - fm.horizontalAdvance(entry);
    SSPanel2->setText(fm.elidedText(name, Qt::ElideRight, std::max(0, room)) + entry);
    SSPanel2->setToolTip(name + entry);
}

void MenuBoardWindow::InitForm(int tableNo) {
    SSPanel2->clear();
    SSPanel2->setToolTip(QString());
    m_statusName.clear();
    m_statusEntry.clear();
    m_picked = {};
    m_autoClose = false;
    cmdPrint->setEnabled(static_cast<bool>(g_print));

    if (!showClasses(true)) return;
    classClicked(0);

    m_table = tableNo;
    SSPanel1->setText(QStringLiteral("%1번 테이블 주문내역").arg(tableNo));
    RefreshOrderGrid();
}

bool MenuBoardWindow::showClasses(bool sayWhenTooMany) {
    const auto classes = products::LoadClassList(m_db, products::ClassSet::Every);
    if (!classes) {
        ShowDbFailure(classes.failure());
        return false;
    }
    // Sixteen places: more classes than fit are left out, with a word to the owner.
    if (sayWhenTooMany && classes->size() > static_cast<size_t>(kClassSlots))
        MsgPlain(QStringLiteral("대분류명은 15개까지 가능합니다."));
    const int n = static_cast<int>(std::min(classes->size(), static_cast<size_t>(kClassSlots)));
    m_classCodes.assign(static_cast<size_t>(n), QString());
    for (QPushButton* b : PCls) b->hide();
    if (n > 0) {
        const int h = clng(7575.0 / n - 20);
        for (int i = 0; i < n; ++i) {
            QPushButton* b = PCls[static_cast<size_t>(i)];
            b->setText((*classes)[static_cast<size_t>(i)].name);
            m_classCodes[static_cast<size_t>(i)] = (*classes)[static_cast<size_t>(i)].code;
            b->setGeometry(tables::TwipsRect(10, (h + 20) * i + 960, 1590, h));
            b->show();
        }
    }
    return true;
}

void MenuBoardWindow::redrawMenu() {
    SSPanel2->clear();
    SSPanel2->setToolTip(QString());
    m_statusName.clear();
    m_statusEntry.clear();
    m_picked = {};
    const QString shown = m_shownClass;
    if (!showClasses(false)) return;
    const auto at = std::find(m_classCodes.begin(), m_classCodes.end(), shown);
    classClicked(at == m_classCodes.end() ? 0 : static_cast<int>(at - m_classCodes.begin()));
}

void MenuBoardWindow::classClicked(int index) {
    for (QPushButton* b : table) {
        b->hide();
        b->setText(QString());
    }
    m_products.clear();
    m_shownClass.clear();
    if (index < 0 || index >= static_cast<int>(m_classCodes.size())) return;
    m_shownClass = m_classCodes[static_cast<size_t>(index)];
    const auto products = products::LoadProductRows(m_db, m_shownClass);
    if (!products) {
        ShowDbFailure(products.failure());
        return;
    }
    const int k = static_cast<int>(std::min(products->size(), static_cast<size_t>(kProductSlots)));
    if (products->size() > static_cast<size_t>(kProductSlots))
        MsgPlain(QStringLiteral("한 분류의 상품은 %1개까지 표시됩니다.").arg(kProductSlots));
    m_products.assign(products->begin(), products->begin() + k);
    const Layout l = layoutFor(k);
    const int w = clng(7695.0 / l.cols - 20), h = clng(7575.0 / l.rows - 20);
    for (int j = 0; j < k; ++j) {
        QPushButton* b = table[static_cast<size_t>(j)];
        b->setGeometry(tables::TwipsRect((j % l.cols) * (w + 20) + 1680, (j / l.cols) * (h + 20) + 960, w, h));
        fitName(b, m_products[static_cast<size_t>(j)].name);
        b->show();
    }
}

void MenuBoardWindow::RefreshOrderGrid() {
    SpreadClearBlock(*grdList, 1, 1, grdList->MaxCols(), grdList->MaxRows());
    const bool grouped = chkGroup->isChecked();
    const auto read = tables::ReadBoard(m_db, m_table, grouped);
    if (!read) {
        // The board shows no line, and acts on nothing else.
        m_party = {};
        ShowDbFailure(read.failure());
        return;
    }
    m_party = read->party;
    txtStaff->setText(read->facts.staffName);
    m_storedGuests = read->facts.guests;
    txtCustNum->setText(QString::number(m_storedGuests));
    const Filled filled = grouped ? fillOrderGrid(*grdList, read->groups) : fillOrderGrid(*grdList, read->lines);
    // The grid brings its active row to the top: while every line fits, the first one stays active
    // so no line is scrolled out of view; a longer list shows its latest line.
    grdList->SetActiveCell(1, filled.rows > kLinesInView ? filled.rows : 1);
    trade->setEnabled(static_cast<bool>(g_pay) && !grdList->GetText(cName, 1).isEmpty());
    pnlCaption->setText(QStringLiteral("총합계 : ") + MoneyText(filled.total, 0, true) + QStringLiteral("원 "));
}

void MenuBoardWindow::productClicked(int index) {
    if (index < 0 || index >= static_cast<int>(m_products.size())) return;
    Text1->clear();
    const QString name = m_products[static_cast<size_t>(index)].name;
    showStatus(name, QStringLiteral(" × "));
    m_picked = {m_products[static_cast<size_t>(index)].code, name};
    OnScreenKeypad pad(this);
    pad.setOrderSink(this);
    MoveFormToControl(&pad, table[0]);
    pad.InitForm(QStringLiteral("메뉴주문량(") + name + QStringLiteral(")"), OnScreenKeypad::OrderMode, 0);
    pad.SetObject(Text1, QStringLiteral("0"));
    runModal(pad);
    if (m_autoClose) closeBoard();
}

void MenuBoardWindow::enterOrder(bool service, const QString& announcement) {
    if (SSPanel2->text().isEmpty()) {
        MsgPlain(QStringLiteral("메뉴를 먼저 선택하여 주세요"));
        return;
    }
    const long long q = OnScreenKeypad::ReadWhole(Text1->text());
    const auto added = tables::AddOrderLine(m_db, m_table, m_picked, q, service, &m_party);
    if (!added) {
        ShowDbFailure(added.failure());
        return;
    }
    if (added->refusal == tables::Refusal::LineGone) {
        changedElsewhere();
        return;
    }
    if (added->refusal == tables::Refusal::ProductChanged || added->refusal == tables::Refusal::NoProduct) {
        // The button no longer names the product stored under its code: the board stays open on
        // the menu as stored, for a product to be chosen again.
        MsgInfo(tables::RefusalText(added->refusal, m_picked.code));
        m_autoClose = false;
        redrawMenu();
        return;
    }
    if (added->refusal != tables::Refusal::None) {
        MsgInfo(tables::RefusalText(added->refusal, m_picked.code));
        return;
    }
    showStatus(m_statusName, m_statusEntry + announcement);
    RefreshOrderGrid();
}

void MenuBoardWindow::gridClicked(int col, int row) {
    if (chkGroup->isChecked() || col != cQuant || row < 1 || row > grdList->DataRowCnt()) return;
    const int seq = grdList->GetText(cSeq, row).toInt();
    if (seq < 1) return;
    Text1->clear();
    m_pcode = grdList->GetText(cPCode, row);
    const QString name = grdList->GetText(cName, row);
    const QString qty = grdList->GetText(cQuant, row);
    OnScreenKeypad pad(this);
    PlacePopup(&pad, cmdPrint, 1);
    pad.InitForm(QStringLiteral("메뉴주문량 수정(") + name + QStringLiteral(" x ") + qty + QStringLiteral(")"),
                 OnScreenKeypad::NumberMode, 0);
    pad.SetObject(Text1, QStringLiteral("0"));
    runModal(pad);
    if (Text1->text().isEmpty() || Text1->text() == qty) return;
    const long long q = OnScreenKeypad::ReadWhole(Text1->text());
    std::optional<Outcome<tables::Done>> done;
    if (q != 0) {
        done = tables::ChangeLineQuantity(m_db, m_table, seq, q, &m_party);
    } else if (MsgYesNo(QStringLiteral("[ ") + name + QStringLiteral(" x ") + qty +
                            QStringLiteral(" ] 주문을 취소 하겠습니까?"),
                        QStringLiteral("주문취소"), false) == vbYes) {
        done = tables::CancelOrderLine(m_db, m_table, seq, &m_party);
    }
    if (done && !*done) {
        ShowDbFailure(done->failure());
    } else if (done && (*done)->refusal == tables::Refusal::LineGone) {
        changedElsewhere();
        return;
    } else if (done && (*done)->refusal != tables::Refusal::None) {
        MsgInfo(tables::RefusalText((*done)->refusal, m_pcode));
    }
    RefreshOrderGrid();
}

void MenuBoardWindow::validateGuests() {
    const QString text = txtCustNum->text();
    QString plain = text;
    plain.remove(QLatin1Char(','));
    // The number the text starts with, as the box was always read ("1,000" from the keypad is 1000).
    int i = 0;
    while (i < plain.size() && plain[i].isSpace()) ++i;
    const int start = i;
    if (i < plain.size() && plain[i] == QLatin1Char('-')) ++i;
    while (i < plain.size() && plain[i].isDigit()) ++i;
    const long long v = plain.mid(start, i - start).left(11).toLongLong();
    if (v == m_storedGuests) return;
    const std::optional<Currency> figure = ParseMoney(text);
    if (!figure) {
        MsgInfo(QStringLiteral("손님수자리에 숫자를 입력하세요."));
        txtCustNum->setFocus();
        return;
    }
    // A count below 0 stays below 0, so the data module refuses it (the keypad's reading gives 0).
    const long long guests = *figure < Currency() ? std::min<long long>(-1, figure->roundedUnits(Rounding::HalfEven))
                                                  : OnScreenKeypad::ReadWhole(text);
    const auto done = tables::SetGuestCount(m_db, m_table, guests, &m_party);
    if (!done) {
        ShowDbFailure(done.failure());
        txtCustNum->setText(QString::number(m_storedGuests));
        return;
    }
    if (done->refusal == tables::Refusal::LineGone) {
        changedElsewhere();
        return;
    }
    if (done->refusal != tables::Refusal::None) {
        MsgWarn(tables::RefusalText(done->refusal));
        txtCustNum->setText(QString::number(m_storedGuests));
        return;
    }
    // The count is part of the seating the board's next write is checked against.
    RefreshOrderGrid();
}

void MenuBoardWindow::staffEntered() {
    Text3->clear();
    StaffPicker picker(m_db, this);
    picker.SetObject(TextTarget::of(Text3));
    const int r = picker.InitForm(txtStaff->text());
    if (r == 0) {
        MsgPlain(txtStaff->text().isEmpty()
                  ? QStringLiteral("주문담당자가 없습니다.\r\n\r\n담당자를 등록하여 주세요")
                  : QStringLiteral("검색한 주문담당자가 없습니다."));
        return;
    }
    if (r == 2) {
        PlacePopup(&picker, SSPanel1, 0);
        runModal(picker);
    }
    if (Text3->text().isEmpty()) {
        txtStaff->clear();  // the stored assignment stays
        return;
    }
    const long long code = Text3->text().toLongLong();
    const QString picked = picker.pickedName();
    const auto done = tables::AssignStaff(m_db, m_table, code, &m_party, &picked);
    if (done && done->refusal == tables::Refusal::None) {
        txtStaff->setText(tables::GetStaffName(m_db, code));
        return;
    }
    if (done && done->refusal == tables::Refusal::LineGone) {
        changedElsewhere();
        return;
    }
    if (!done) ShowDbFailure(done.failure());
    else MsgWarn(tables::RefusalText(done->refusal));
    // The box shows the staff stored for the table, not the one refused.
    const auto facts = tables::ReadBoardFacts(m_db, m_table);
    txtStaff->setText(facts ? facts->staffName : QString());
}

std::optional<int> MenuBoardWindow::askTableNumber(const QString& caption, int& tableCount) {
    Text1->clear();
    OnScreenKeypad pad(this);
    pad.InitForm(caption, OnScreenKeypad::NumberMode, 0);
    pad.SetObject(Text1, QStringLiteral("0"));
    MoveFormFixed(&pad);
    runModal(pad);
    const auto count = tables::ReadTableCount(m_db);
    if (!count) {
        ShowDbFailure(count.failure());
        return std::nullopt;
    }
    tableCount = *count;
    const long long t = OnScreenKeypad::ReadWhole(Text1->text());
    if (Text1->text().isEmpty() || t == 0) return std::nullopt;
    if (t > tableCount) {
        MsgPlain(QStringLiteral("해당테이블이 존재하지 않습니다"));
        return std::nullopt;
    }
    return static_cast<int>(t);
}

void MenuBoardWindow::merge() {
    const int n = m_table;
    int count = 0;
    const auto t = askTableNumber(QStringLiteral("합석할 테이블번호(현테이블:%1)").arg(n), count);
    if (!t) return;
    const auto merged = tables::MergeTable(m_db, n, *t, count, &m_party);
    if (!merged) {
        ShowDbFailure(merged.failure());
        return;
    }
    if (merged->refusal == tables::Refusal::LineGone) {
        changedElsewhere();
        return;
    }
    if (merged->refusal != tables::Refusal::None) {
        MsgPlain(tables::RefusalText(merged->refusal));
        return;
    }
    if (m_map) {
        m_map->showJoined(n, merged->target);
        for (int c : merged->movedChildren) m_map->showJoined(c, merged->target);
    }
    m_table = merged->target;
    closeBoard();
}

void MenuBoardWindow::move() {
    const int n = m_table;
    int count = 0;
    const auto t = askTableNumber(QStringLiteral("자리이동 테이블번호(현테이블:%1)").arg(n), count);
    if (!t) return;
    const auto moved = tables::MoveTable(m_db, n, *t, count, &m_party);
    if (!moved) {
        ShowDbFailure(moved.failure());
        return;
    }
    if (moved->refusal == tables::Refusal::LineGone) {
        changedElsewhere();
        return;
    }
    if (moved->refusal != tables::Refusal::None) {
        MsgPlain(tables::RefusalText(moved->refusal));
        return;
    }
    SSPanel1->setText(QStringLiteral("%1번 테이블 주문내역").arg(*t));
    m_table = *t;
    if (m_map) {
        const QString old = m_map->caption(n);
        const int cut = old.indexOf(QLatin1Char(']'));
        const QString rest = cut < 0 ? QString() : old.mid(cut + 1);
        m_map->setCaption(n, m_map->label(n));
        m_map->setState(n, TableState::Empty);
        m_map->setCaption(*t, m_map->label(*t) + rest);
        // Tables joined to n went along with it: their captions now name the new table.
        m_map->refreshAll();
    }
    // The board now acts on the party at t: it shows that table's stored rows (with any seating t
    // kept), and its next write is checked against them, never against what another station
    // seats or orders there later.
    RefreshOrderGrid();
}

void MenuBoardWindow::clear() {
    if (!MsgOkCancel(QStringLiteral("현재테이블의 모든 주문내역이 삭제됩니다.\r\n\r\n자리를 비우시겠습니까?"),
                     QStringLiteral("자리비움")))
        return;
    const int n = m_table;
    const auto cleared = tables::ClearTable(m_db, n, &m_party);
    if (!cleared) {
        ShowDbFailure(cleared.failure());
        return;
    }
    if (cleared->refusal == tables::Refusal::LineGone) {
        changedElsewhere();
        return;
    }
    if (cleared->refusal != tables::Refusal::None) {
        MsgPlain(tables::RefusalText(cleared->refusal));
        return;
    }
    if (m_map) {
        m_map->setCaption(n, m_map->label(n));
        m_map->setState(n, TableState::Empty);
        for (int c : cleared->releasedChildren) {
            m_map->setCaption(c, m_map->label(c));
            m_map->setState(c, TableState::Empty);
        }
    }
    hideBoard();
}

void MenuBoardWindow::hideBoard() {
    // Shown as a child window of the main window, the board hides with its frame.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->hide();
    else
        hide();
}

void MenuBoardWindow::closeBoard() {
    if (m_map && m_table > 0) m_map->refreshButton(m_table);
    hideBoard();
}

void MenuBoardWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        closeBoard();
        return;
    }
    QWidget::keyPressEvent(e);
}

void MenuBoardWindow::closeEvent(QCloseEvent* e) {
    // One board serves every table: closing it hides it.
    e->ignore();
    closeBoard();
}

bool MenuBoardWindow::eventFilter(QObject* o, QEvent* e) {
    if (o == txtStaff) {
        // Pressing the box empties it; releasing lists every staff member.
        if (e->type() == QEvent::MouseButtonPress) {
            txtStaff->clear();
        } else if (e->type() == QEvent::MouseButtonRelease) {
            QMetaObject::invokeMethod(this, [this] { staffEntered(); }, Qt::QueuedConnection);
        }
    } else if (o == txtCustNum && e->type() == QEvent::MouseButtonRelease) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (RunNumberKeypad(TextTarget::of(txtCustNum), QStringLiteral("손님수 입력(Table No.%1)").arg(m_table),
                                    QStringLiteral("0"), txtCustNum, 1))
                    validateGuests();
            },
            Qt::QueuedConnection);
    }
    return QWidget::eventFilter(o, e);
}

}  // namespace pel
