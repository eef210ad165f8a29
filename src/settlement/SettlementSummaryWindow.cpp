#include "settlement/SettlementSummaryWindow.h"

#include <algorithm>

#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "common/AppState.h"
#include "common/DbMessages.h"
#include "common/FormHelpers.h"
#include "common/GridHelpers.h"
#include "common/Messages.h"
#include "common/TextHelpers.h"
#include "platform/Prompter.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "platform/Spread.h"
#include "products/ProductsDb.h"
#include "settlement/SettlementReport.h"
#include "shell/PasswordGate.h"

namespace pel {

namespace {

using namespace settlement;

const QString kStartOfDay = QStringLiteral("00-00-00");
const QString kEndOfDay = QStringLiteral("23-59-59");

bool isDate(const QString& text) { return QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid(); }

QString moneyText(Currency c) { return MoneyText(c, 0, true); }

QString amountRangeText() {
    return QStringLiteral("판매량이 너무 커서 금액을 계산할 수 없습니다.\n\n금액은 %1원을 넘을 수 없습니다.")
        .arg(moneyText(Currency::largest()));
}

QString summaryRangeText() {
    return QStringLiteral("결산 금액이 너무 커서 표시할 수 없습니다.\n\n금액은 %1원을 넘을 수 없습니다.")
        .arg(moneyText(Currency::largest()));
}

// The places a quantity is typed and shown with: the decimals setting.
int quantityPlaces() { return std::clamp(appState().gDecimalPlaces, 0, 4); }

// A quantity in the sales grid: grouped, at the setting's places and more only where the figure
// has them (a stored sum may), so the cell reads back the very figure it shows.
QString quantityText(Decimal4 q) {
    const Currency v = Currency::fromRaw(q.raw());  // the same ten-thousandths
    const bool atSetting = v.rounded({quantityPlaces(), Rounding::HalfAwayFromZero}) == v;
    return atSetting ? MoneyText(v, quantityPlaces(), true) : ExactMoneyText(v);
}

// A typed quantity as the quantity reader reads it, whole text or nothing: no more places than
// the setting, not below 0, within what stock figures hold; else no value and *why says why.
std::optional<Decimal4> typedQuantity(const QString& text, QString* why) {
    return CheckNumberText(QStringLiteral("판매량"), text,
                           {.decimals = quantityPlaces(), .largest = products::kMaxStockFigure, .negative = false,
                            .emptyIsZero = false},
                           why);
}

// A quantity cell as stock figures are read: an empty cell is 0, a text no quantity can hold
// has no value (and is refused, never taken for 0).
std::optional<Decimal4> cellQuantity(const QString& text) {
    return text.trimmed().isEmpty() ? std::optional<Decimal4>(Decimal4()) : ParseQuantity(text);
}

void designGrid(Spread& g, const QString (&heads)[3], const double (&widths)[3], bool editableQty) {
    CommonSpreadDesign(g, {.listMode = !editableQty, .clearRows = true});
    g.setMaxCols(4);
    for (int c = 1; c <= 3; ++c) {
        g.SetText(c, 0, heads[c - 1]);
        g.setColWidth(c, widths[c - 1]);
    }
    g.SetText(4, 0, QStringLiteral("코드"));
    g.setColWidth(4, 0);
    g.setCol(4);
    g.setColHidden(true);
    if (editableQty) {
        SpreadLockCol(g, 1, true);
        SpreadLockCol(g, 3, true);
        SpreadLockCol(g, 4, false);
    }
}

// The rows of a grid that hold an item (column 4 not empty), from the first.
int itemRows(const Spread& g) {
    int n = 0;
    while (n < g.MaxRows() && !GetCellText(g, 4, n + 1).isEmpty()) ++n;
    return n;
}

}  // namespace

SettlementSummaryWindow::SettlementSummaryWindow(sql::Database& basic, sql::Database& credit, QWidget* parent)
    : QDialog(parent), m_basic(basic), m_credit(credit) {
    setObjectName(QString::fromLatin1(kFormName));
    setWindowTitle(QStringLiteral("결산 현황"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    QLayout* head = buildPeriodBar();
    QLayout* left = buildItemGrids();
    QLayout* right = buildFigures();
    QLayout* bottom = buildActions();
    auto* body = new QHBoxLayout;
    body->addLayout(left, 3);
    body->addLayout(right, 2);
    auto* all = new QVBoxLayout(this);
    all->addLayout(head);
    all->addLayout(body, 1);
    all->addLayout(bottom);
    resize(900, 640);
    move(TwipsToPixelsX(1000), TwipsToPixelsY(1000));
    connectActions();
    ClearView();
}

// The period: two dates, each with the closing times of its day, and the search.
QLayout* SettlementSummaryWindow::buildPeriodBar() {
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("결산일자"), this));
    for (int i = 0; i < 2; ++i) {
        txtDate[i] = new QLineEdit(this);
        txtDate[i]->setObjectName(QStringLiteral("txtDate%1").arg(i));
        txtDate[i]->setInputMask(QStringLiteral("9999-99-99"));
        txtDate[i]->setFixedWidth(110);
        txtDate[i]->installEventFilter(this);
        cmbTime[i] = new QComboBox(this);
        cmbTime[i]->setObjectName(QStringLiteral("cmbTime%1").arg(i));
        cmbTime[i]->setEditable(false);
        cmbTime[i]->setMinimumWidth(100);
        cmbTime[i]->installEventFilter(this);
        connect(txtDate[i], &QLineEdit::textChanged, this, [this, i] { FillTimeList(i); });
        if (i == 1) head->addWidget(new QLabel(QStringLiteral("~"), this));
        head->addWidget(txtDate[i]);
        head->addWidget(cmbTime[i]);
    }
    btnSearch = new QPushButton(QStringLiteral("검색(&F)"), this);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    vaBtn1 = new QPushButton(QStringLiteral("닫기(&X)"), this);
    vaBtn1->setObjectName(QStringLiteral("vaBtn1"));
    head->addWidget(btnSearch);
    head->addStretch();
    head->addWidget(vaBtn1);
    return head;
}

// The items sold and served, and the card takings.
QLayout* SettlementSummaryWindow::buildItemGrids() {
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("메뉴별 판매현황"), this));
    grdList = new Spread(this);
    grdList->setObjectName(QStringLiteral("grdList"));
    grdList2 = new Spread(this);
    grdList2->setObjectName(QStringLiteral("grdList2"));
    grdList3 = new Spread(this);
    grdList3->setObjectName(QStringLiteral("grdList3"));
    designGrid(*grdList, {QStringLiteral("메뉴명"), QStringLiteral("판매량"), QStringLiteral("금액")}, {18.12, 9.25, 15.25},
               true);
    designGrid(*grdList2, {QStringLiteral("메뉴명"), QStringLiteral("서비스량"), QStringLiteral("금액")},
               {18.12, 9.25, 15.25}, false);
    designGrid(*grdList3, {QStringLiteral("카드사"), QStringLiteral("판매금액"), QStringLiteral("수수료")},
               {14.87, 15.25, 12.5}, false);
    SpreadQuantityCol(*grdList2, 2);
    for (Spread* g : {grdList, grdList2}) SpreadCurrencyCol(*g, 3);
    // The sold quantities take their text whole: the screen reads it as the quantity reader does
    // and refuses it aloud, where a number cell would keep only its digits ("1e5" as 15).
    grdList->setCol(2);
    grdList->setRow(-1);
    grdList->setCellType(SpreadCellType::Edit);
    grdList->setTypeHAlign(HAlignRight);
    SpreadCurrencyCol(*grdList3, 2);
    SpreadCurrencyCol(*grdList3, 3);
    pnlCaption = new QLabel(this);
    pnlCaption->setObjectName(QStringLiteral("pnlCaption"));
    pnlCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pnlCaption->setFrameShape(QFrame::Panel);
    pnlCaption->setFrameShadow(QFrame::Sunken);
    left->addWidget(grdList, 3);
    left->addWidget(pnlCaption);
    left->addWidget(grdList2, 2);
    left->addWidget(grdList3, 1);
    return left;
}

// The twelve figures, with the rule of the three derived ones behind their "?".
QLayout* SettlementSummaryWindow::buildFigures() {
    auto* right = new QGridLayout;
    right->addWidget(new QLabel(QStringLiteral("수금 현황"), this), 0, 0, 1, 3);
    const QString labels[12] = {QStringLiteral("현금 수금액"), QStringLiteral("카드 수금액"), QStringLiteral("수금 합계"),
                                QStringLiteral("현금DC금액"),  QStringLiteral("카드 수수료"), QStringLiteral("DC/수수료계"),
                                QStringLiteral("당일시작금액"), QStringLiteral("현금 합계"),  QStringLiteral("외상 합계"),
                                QStringLiteral("외상 수금"),   QStringLiteral("매상 합계"),  QStringLiteral("실 수금액")};
    QFont bold = font();
    bold.setPointSize(12);
    bold.setBold(true);
    for (int i = 0; i < 3; ++i) {
        cmdHelp[i] = new QPushButton(QStringLiteral("?"), this);
        cmdHelp[i]->setObjectName(QStringLiteral("cmdHelp%1").arg(i));
        cmdHelp[i]->setFixedWidth(28);
    }
    const int order[12] = {0, 1, 2, 3, 4, 5, 6, 9, 7, 11, 8, 10};
    int r = 1;
    for (int box : order) {
        txtInput[box] = new QLineEdit(this);
        txtInput[box]->setObjectName(QStringLiteral("txtInput%1").arg(box));
        txtInput[box]->setReadOnly(true);
        txtInput[box]->setFocusPolicy(Qt::NoFocus);
        txtInput[box]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        txtInput[box]->setFont(bold);
        txtInput[box]->setMinimumWidth(150);
        right->addWidget(new QLabel(labels[box], this), r, 0);
        right->addWidget(txtInput[box], r, 1);
        if (box == kCashTotal) right->addWidget(cmdHelp[0], r, 2);
        if (box == kTaken) right->addWidget(cmdHelp[1], r, 2);
        if (box == kSalesTotal) right->addWidget(cmdHelp[2], r, 2);
        ++r;
        if (box == kCard || box == kCardFee || box == kCreditReceipts) {
            auto* line = new QFrame(this);
            line->setFrameShape(QFrame::HLine);
            right->addWidget(line, r++, 0, 1, 3);
        }
    }
    right->setRowStretch(r, 1);
    return right;
}

// Correction, cancellation and the report.
QLayout* SettlementSummaryWindow::buildActions() {
    auto* bottom = new QHBoxLayout;
    Modify = new QPushButton(QStringLiteral("결산수정(&M)"), this);
    Modify->setObjectName(QStringLiteral("Modify"));
    CanCle = new QPushButton(QStringLiteral("결산취소(&C)"), this);
    CanCle->setObjectName(QStringLiteral("CanCle"));
    Printing = new QPushButton(QStringLiteral("출력(&P)"), this);
    Printing->setObjectName(QStringLiteral("Printing"));
    bottom->addStretch();
    bottom->addWidget(Modify);
    bottom->addWidget(CanCle);
    bottom->addWidget(Printing);
    return bottom;
}

void SettlementSummaryWindow::connectActions() {
    Modify->setEnabled(false);
    CanCle->setEnabled(false);
    connect(btnSearch, &QPushButton::clicked, this, &SettlementSummaryWindow::Search);
    connect(vaBtn1, &QPushButton::clicked, this, &QDialog::close);
    connect(Modify, &QPushButton::clicked, this, &SettlementSummaryWindow::saveCorrection);
    connect(CanCle, &QPushButton::clicked, this, &SettlementSummaryWindow::cancelSettlement);
    connect(Printing, &QPushButton::clicked, this, &SettlementSummaryWindow::printReport);
    const QString rules[3] = {QStringLiteral("현금합계 = 당일 시작금액 + 현금 수금액 + 외상수금"),
                              QStringLiteral("실 수금액 = 수금합계 + 외상 수금"),
                              QStringLiteral("매상합계 = 수금합계 + DC/수수료계 + 외상합계")};
    for (int i = 0; i < 3; ++i) connect(cmdHelp[i], &QPushButton::clicked, this, [rule = rules[i]] { MsgInfo(rule); });

    connect(grdList, &Spread::editMode, this, [this](int col, int row, int mode, bool changed) {
        if (mode == 1) {
            m_cellBefore = GetCellText(*grdList, col, row);
            return;
        }
        if (!changed || col != 2) return;
        // Handled once the editor has closed: it may show a box.
        grdList->runAfterEdit([this, row, before = m_cellBefore] { quantityEdited(row, before); });
    });
    connect(grdList, &Spread::keyDown, this, [this](int& key, Qt::KeyboardModifiers) { gridKey(key); });
}

// ------------------------------------------------------------------ the period

bool SettlementSummaryWindow::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < 2; ++i) {
        if (watched == txtDate[i]) {
            if (event->type() == QEvent::FocusIn) {
                m_lastDate[i] = txtDate[i]->text();
            } else if (event->type() == QEvent::FocusOut) {
                if (isDate(txtDate[i]->text())) m_lastDate[i] = txtDate[i]->text();
                else putBackDate(i);
            } else if (event->type() == QEvent::KeyPress) {
                const int key = static_cast<QKeyEvent*>(event)->key();
                if (isEnterKey(key) || key == Qt::Key_Down || key == Qt::Key_Up) {
                    EnterToTab(key, txtDate[i]);
                    return true;
                }
            }
        } else if (watched == cmbTime[i] && event->type() == QEvent::KeyPress &&
                   isEnterKey(static_cast<QKeyEvent*>(event)->key())) {
            EnterToTab(Qt::Key_Return, cmbTime[i]);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SettlementSummaryWindow::setDate(int index, const QString& date) {
    m_lastDate[index] = date;
    if (txtDate[index]->text() == date) FillTimeList(index);  // no change signal for the same text
    else txtDate[index]->setText(date);
}

void SettlementSummaryWindow::selectTime(int index, const QString& time) {
    int at = cmbTime[index]->findText(time);
    if (at < 0) {
        cmbTime[index]->insertItem(0, time);
        at = 0;
    }
    cmbTime[index]->setCurrentIndex(at);
}

void SettlementSummaryWindow::FillTimeList(int index) {
    const QString date = txtDate[index]->text();
    if (!isDate(date)) return;
    cmbTime[index]->clear();
    const auto times = ClosingTimes(m_basic, date);
    if (!times) {
        ShowDbFailure(times.failure());
        return;
    }
    if (times->isEmpty()) cmbTime[index]->addItem(index == 0 ? kStartOfDay : kEndOfDay);
    else cmbTime[index]->addItems(*times);
    cmbTime[index]->setCurrentIndex(0);
}

void SettlementSummaryWindow::putBackDate(int i) {
    // The focus may have stayed in the box through a search by its key, so the date it held when
    // it took the focus may never have been searched: the boxes would name another period than
    // the figures below them.
    const QString& stamp = i == 0 ? m_searched.start : m_searched.end;
    if (!stamp.isEmpty()) {
        setDate(i, stamp.left(10));
        selectTime(i, stamp.mid(11));
    } else if (isDate(m_lastDate[i])) {
        txtDate[i]->setText(m_lastDate[i]);
    }
}

bool SettlementSummaryWindow::datesChecked() {
    // A click on 검색 or 출력 leaves the box first, and leaving puts a date back; their keys
    // (Alt+F, Alt+P) do not, and the half-typed text would be searched as it stands. Nothing is
    // read on a text that is no date.
    const int refused = !isDate(txtDate[0]->text()) ? 0 : !isDate(txtDate[1]->text()) ? 1 : -1;
    if (refused < 0) return true;
    // Both boxes go back to the period searched: a date typed into the other box was never
    // searched either, and the boxes would name another period than the figures below them.
    // Before any search, only a box without a date gets its last date.
    for (int i = 0; i < 2; ++i)
        if (!m_searched.start.isEmpty() || !isDate(txtDate[i]->text())) putBackDate(i);
    txtDate[refused]->setFocus();
    txtDate[refused]->selectAll();
    return false;
}

Period SettlementSummaryWindow::boxPeriod() const {
    auto side = [this](int i) {
        QString time = cmbTime[i]->currentText().trimmed();
        if (time.isEmpty()) time = i == 0 ? kStartOfDay : kEndOfDay;
        return txtDate[i]->text() + QLatin1Char('-') + time;
    };
    return {side(0), side(1)};
}

void SettlementSummaryWindow::InitForm() {
    const auto last = ReadLastClosings(m_basic);
    if (!last) {
        ShowDbFailure(last.failure());
        return;
    }
    if (last->latest.isEmpty()) {
        const QString today = clock().today().toString(QStringLiteral("yyyy-MM-dd"));
        setDate(0, today);
        selectTime(0, kStartOfDay);
        setDate(1, today);
        selectTime(1, kEndOfDay);
        return;
    }
    setDate(1, last->latest.left(10));
    selectTime(1, last->latest.right(8));
    if (!last->previous.isEmpty()) {
        setDate(0, last->previous.left(10));
        selectTime(0, last->previous.right(8));
    } else {
        // The first closing opens at the start of its own date.
        setDate(0, last->latest.left(10));
        cmbTime[0]->insertItem(0, kStartOfDay);
        cmbTime[0]->setCurrentIndex(0);
    }
    Search();
}

// ------------------------------------------------------------------ search

void SettlementSummaryWindow::ClearView() {
    for (Spread* g : {grdList, grdList2, grdList3})
        if (g->MaxRows() > 0) SpreadClearBlock(*g, 1, 1, 4, g->MaxRows());
    m_box = {};
    m_cashDiff = Currency();
    showBoxes();
}

void SettlementSummaryWindow::showBoxes() {
    for (int i = 0; i < 12; ++i) txtInput[i]->setText(moneyText(m_box[i]));
}

void SettlementSummaryWindow::Search() {
    if (datesChecked()) showPeriod(boxPeriod());
}

void SettlementSummaryWindow::showPeriod(const Period& period) {
    grdList->FinishEdit();
    ClearView();
    m_shownSold.clear();
    m_closing.reset();
    m_searched = period;
    const auto s = LoadSummary(m_basic, m_credit, m_searched);
    if (!s) {
        Modify->setEnabled(false);
        CanCle->setEnabled(false);
        ShowDbFailure(s.failure());
        return;
    }
    if (s->settlements == 0) {
        Modify->setEnabled(false);
        CanCle->setEnabled(false);
        for (Spread* g : {grdList, grdList2, grdList3}) g->setMaxRows(0);
        pnlCaption->clear();
        MsgPlain(QStringLiteral("결산정보가 존재하지 않습니다."));
        return;
    }
    Modify->setEnabled(s->correctable());
    CanCle->setEnabled(s->correctable());
    m_closing = s->closing;
    if (s->deletedProducts)
        MsgPlain(QStringLiteral("삭제된 메뉴가 존재합니다.\n\n수금액과 판매액이 다소 다를 수 있습니다"));

    auto fillItems = [](Spread& g, const std::vector<ItemRow>& items, bool typed) {
        g.setReDraw(false);
        g.setMaxRows(static_cast<int>(items.size()));
        int row = 0;
        for (const ItemRow& it : items) {
            ++row;
            g.SetText(1, row, it.name);
            const std::optional<Decimal4> q = typed ? Decimal4::fromDouble(it.quantity) : std::nullopt;
            g.SetText(2, row, q ? quantityText(*q) : QString::number(it.quantity, 'g', 15));
            g.SetText(3, row, it.amount.toPlainString());
            g.SetText(4, row, it.code);
        }
        g.setReDraw(true);
    };
    fillItems(*grdList, s->sold, true);
    for (int r = 1, n = itemRows(*grdList); r <= n; ++r)
        if (const std::optional<Decimal4> q = cellQuantity(GetCellText(*grdList, 2, r)))
            m_shownSold[GetCellText(*grdList, 4, r)] = *q;
    fillItems(*grdList2, s->service, false);
    grdList3->setMaxRows(static_cast<int>(s->cards.size()));
    int row = 0;
    for (const CardRow& c : s->cards) {
        ++row;
        grdList3->SetText(1, row, c.name);
        grdList3->SetText(2, row, c.trade.toPlainString());
        grdList3->SetText(3, row, c.fee.toPlainString());
        grdList3->SetText(4, row, c.code);
    }
    // Quantities and amounts as large as the period holds show whole, never as "#".
    for (Spread* g : {grdList, grdList2, grdList3}) FitFigureColumns(*g, {2, 3});
    pnlCaption->setText(QStringLiteral("총합계 :  ") + moneyText(s->salesTotal) + QStringLiteral("원 "));
    m_box = s->box;
    showBoxes();
    if (s->pastRange) {
        // No figure to correct from: a cancellation still takes the closing's corrections back.
        Modify->setEnabled(false);
        MsgInfo(summaryRangeText());
    }
}

// ------------------------------------------------------------------ quantity edits

void SettlementSummaryWindow::quantityEdited(int row, const QString& before) {
    const QString code = GetCellText(*grdList, 4, row);
    if (code.isEmpty()) {
        grdList->SetText(2, row, QString());
        return;
    }
    const QString typed = GetCellText(*grdList, 2, row);
    if (typed.trimmed().isEmpty()) {
        grdList->SetText(2, row, before);
        return;
    }
    QString why;
    const std::optional<Decimal4> now = typedQuantity(typed, &why);
    if (!now) {
        grdList->SetText(2, row, before);
        MsgInfo(why);
        return;
    }
    const auto price = WholeSalePrice(m_basic, code);
    if (!price) {
        grdList->SetText(2, row, before);
        ShowDbFailure(price.failure());
        return;
    }
    if (!price->has_value()) {
        // Deleted since the search: it can no longer be valued.
        grdList->SetText(2, row, before);
        MsgInfo(QStringLiteral("삭제된 메뉴입니다. 판매량을 수정할 수 없습니다."));
        return;
    }
    const std::optional<Decimal4> was = cellQuantity(before);
    // Each edit books what it changed, so gaps the period already had (discounts, fees, credit)
    // never turn into cash. A quantity whose amount, or any figure its correction moves, passes
    // the money range is refused before anything changes.
    const std::optional<Currency> amount = CheckedItemAmount(**price, *now);
    const std::optional<Decimal4> change = was ? products::StockSum(*now, Decimal4() - *was) : std::nullopt;
    const std::optional<Currency> diff = change ? CheckedItemAmount(**price, *change) : std::nullopt;
    const std::optional<Currency> cashDiff = diff ? m_cashDiff.plus(*diff) : std::nullopt;
    const std::optional<Boxes> boxes = cashDiff ? CorrectedBoxes(m_box, *cashDiff) : std::nullopt;
    std::optional<Currency> total = Currency();
    for (int r = 1, n = itemRows(*grdList); r <= n && total && amount; ++r)
        total = total->plus(r == row ? *amount : ParseMoney(GetCellText(*grdList, 3, r)).value_or(Currency()));
    if (!amount || !boxes || !total) {
        grdList->SetText(2, row, before);
        MsgInfo(amountRangeText());
        return;
    }
    grdList->SetText(2, row, quantityText(*now));
    grdList->SetText(3, row, amount->toPlainString());
    FitFigureColumns(*grdList, {2, 3});
    m_cashDiff = *cashDiff;
    // The other figures keep what the search showed until the next one.
    txtInput[kCash]->setText(moneyText((*boxes)[kCash]));
    txtInput[kReceived]->setText(moneyText((*boxes)[kReceived]));
    pnlCaption->setText(QStringLiteral("총합계 :  ") + moneyText(*total) + QStringLiteral("원 "));
}

void SettlementSummaryWindow::gridKey(int& key) {
    const int row = grdList->ActiveRow();
    if (isEnterKey(key) || key == Qt::Key_Down) {
        key = 0;
        const int next = GetCellText(*grdList, 4, row + 1).isEmpty() ? 1 : row + 1;
        SpreadGotoCell(*grdList, 2, next);
    } else if (key == Qt::Key_Up) {
        key = 0;
        if (row > 1) SpreadGotoCell(*grdList, 2, row - 1);
    }
}

// ------------------------------------------------------------------ correction, cancellation

void SettlementSummaryWindow::saveCorrection() {
    grdList->FinishEdit();
    if (!RunPasswordGate(m_basic, 1, this)) return;
    if (!MsgOkCancel(QStringLiteral("해당 날짜의 결산정보를 수정하시겠습니까?"), QStringLiteral("결산수정"))) return;
    // Only the quantities changed here are sent, each with the figure it was changed from: the
    // rest of the period, and whatever another station did to it since the search, stands.
    std::vector<QuantityLine> lines;
    QString unreadable;  // the code of a line whose quantity no stock figure holds
    for (int r = 1, n = itemRows(*grdList); r <= n; ++r) {
        const QString code = GetCellText(*grdList, 4, r);
        const std::optional<Decimal4> q = cellQuantity(GetCellText(*grdList, 2, r));
        if (!q) {
            if (unreadable.isEmpty()) unreadable = code;
            continue;
        }
        const auto shown = m_shownSold.find(code);
        if (shown == m_shownSold.end() || shown->second == *q) continue;
        lines.push_back({code, *q, 0, shown->second});
    }
    if (!unreadable.isEmpty()) {
        MsgInfo(amountRangeText() + QStringLiteral("\n\n메뉴코드: ") + unreadable);
        return;
    }
    // The rows go under the period the grids show, whatever the date boxes were changed to since.
    const auto r = SaveCorrection(m_basic, m_searched, lines, m_cashDiff);
    if (r.failed()) {
        ShowDbFailure(r.failure());
        // Nothing was stored (a full disk, a lock): the figures the edits moved would stand beside
        // the stored ones, so the period is read again and shows what is stored.
        showPeriod(m_searched);
        return;
    }
    if (r.refused()) {
        switch (r.refusal().reason) {
        case Refusal::NoSettlement: MsgInfo(QStringLiteral("해당 결산자료를 찾을 수 없습니다.")); break;
        case Refusal::NegativeQuantity:
            MsgInfo(QStringLiteral("판매량은 0보다 작을 수 없습니다.\n\n메뉴코드: ") + r.refusal().detail);
            break;
        case Refusal::AmountTooLarge: MsgInfo(amountRangeText() + QStringLiteral("\n\n메뉴코드: ") + r.refusal().detail); break;
        case Refusal::ProductGone:
            MsgInfo(QStringLiteral("삭제된 메뉴가 있어 결산내역을 수정할 수 없습니다.\n\n메뉴코드: ") + r.refusal().detail);
            break;
        case Refusal::Changed:
            MsgWarn(QStringLiteral("다른 곳에서 자료가 변경되었습니다. 자료를 다시 확인하세요."));
            showPeriod(m_searched);
            break;
        default:
            MsgInfo(QStringLiteral("재고 수량이 너무 커서 결산내역을 수정할 수 없습니다.\n\n메뉴코드: ") + r.refusal().detail);
            break;
        }
        return;
    }
    ShowFloatMsg(QStringLiteral("결산내역을 수정하였습니다."), 500, 1, kFloatCyan);
    // Searched again: the grids and figures show every stored figure, another station's
    // corrections since the search too, and the next edits move on from them.
    showPeriod(m_searched);
}

void SettlementSummaryWindow::cancelSettlement() {
    grdList->FinishEdit();
    if (!RunPasswordGate(m_basic, 1, this)) return;
    if (!MsgOkCancel(QStringLiteral("해당 날짜의 결산정보를 취소하시겠습니까?"), QStringLiteral("결산취소"))) return;
    const auto r = CancelSettlement(m_basic, m_searched.end, m_closing);
    if (r.failed()) {
        ShowDbFailure(r.failure());
        return;
    }
    if (r.refused()) {
        if (r.refusal().reason == Refusal::NoSettlement) {
            MsgInfo(QStringLiteral("해당 결산자료를 찾을 수 없습니다."));
        } else if (r.refusal().reason == Refusal::Changed) {
            MsgWarn(QStringLiteral("다른 곳에서 자료가 변경되었습니다. 자료를 다시 확인하세요."));
            showPeriod(m_searched);
        } else {
            MsgInfo(QStringLiteral("재고 수량이 너무 커서 결산을 취소할 수 없습니다.\n\n메뉴코드: ") + r.refusal().detail);
        }
        return;
    }
    pnlCaption->clear();
    FillTimeList(1);
    if (txtDate[0]->text() == txtDate[1]->text()) FillTimeList(0);
    ShowFloatMsg(QStringLiteral("결산을 취소하였습니다."), 500, 1, kFloatCyan);
    Modify->setEnabled(false);
    CanCle->setEnabled(false);
    m_closing.reset();
    ClearView();
}

// ------------------------------------------------------------------ report

void SettlementSummaryWindow::printReport() {
    if (!datesChecked()) return;
    grdList->FinishEdit();
    BusyCursor busy;
    const Period p = m_searched.end.isEmpty() ? boxPeriod() : m_searched;
    std::array<QString, 12> texts;
    for (int i = 0; i < 12; ++i) texts[i] = txtInput[i]->text();
    const auto items = LoadSoldItems(m_basic, p);
    if (!items) {
        ShowDbFailure(items.failure());
        return;
    }
    ReportContent c{appState().gStoreName, ReportFormulas(p, texts), *items};
    const QString printer =
        SettingsStore::get(QStringLiteral("식당관리"), QStringLiteral("Drive"), QStringLiteral("결산내역"), QString());
    QString saved;
    const QString problem = PrintSettlementReport(c, printer, &saved);
    if (!problem.isEmpty()) {
        MsgWarn(problem);
    } else if (!saved.isEmpty()) {
        MsgInfo(QStringLiteral("출력할 프린터가 없어 PDF 파일로 저장하였습니다.\n\n") + saved);
        urlOpener().open(QUrl::fromLocalFile(saved));
    }
}

}  // namespace pel
