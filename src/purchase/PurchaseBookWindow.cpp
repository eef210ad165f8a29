#include "purchase/PurchaseBookWindow.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "common/AppState.h"
#include "common/DateWidgets.h"
#include "common/FormHelpers.h"
#include "common/GridHelpers.h"
#include "common/ListWindow.h"
#include "common/Messages.h"
#include "common/TextHelpers.h"
#include "common/InputChecks.h"
#include "platform/ModalRunner.h"
#include "platform/Services.h"
#include "platform/Spread.h"
#include "common/CodeBox.h"
#include "products/ProductStock.h"
#include "purchase/PaymentDialog.h"
#include "purchase/PaymentListWindow.h"
#include "purchase/PurchaseBook.h"
#include "purchase/PurchaseMessages.h"

namespace pel::purchase {

namespace {
const QString kTotalFormula = QStringLiteral("RC8*RC9-RC10");

QString today() { return clock().now().date().toString(QStringLiteral("yyyy-MM-dd")); }
QString numberText(double v, int decimals) { return Spread::FormatNumber(v, decimals, false).remove(u','); }

// What a typed quantity, price or discount is held to: the quantity and the price to what their
// cells take, the discount to the money range.
NumberRule figureRule(int col) {
    const double largest = col == PurchaseBookWindow::cDC ? static_cast<double>(Currency::kLargestWhole)
                                                          : static_cast<double>(kEntryFigureLimit);
    return {.decimals = 4, .largest = largest, .emptyIsZero = false};
}

QString figureCaption(int col) {
    return col == PurchaseBookWindow::cQty     ? QStringLiteral("수량")
           : col == PurchaseBookWindow::cPrice ? QStringLiteral("단가")
                                               : QStringLiteral("할인금액");
}

// The decimals a figure kept in ten-thousandths needs to show whole.
int placesOf(int64_t tenThousandths) {
    int places = 4;
    for (; places > 0 && tenThousandths % 10 == 0; --places) tenThousandths /= 10;
    return places;
}
}  // namespace

PurchaseBookWindow::PurchaseBookWindow(sql::Database& db, QWidget* parent) : QWidget(parent), m_db(db) {
    setObjectName(QString::fromLatin1(kFormName));
    setWindowTitle(QStringLiteral("매입등록"));
    setAttribute(Qt::WA_DeleteOnClose);
    sLastDate = today();

    auto* pnlTitle = MakeBoxCaption(QStringLiteral("상호명"), this, 80);
    txtClient = new CodeBox(this);
    QFont clientFont(QStringLiteral("굴림"));
    clientFont.setPointSizeF(9.75);
    txtClient->setFont(clientFont);
    txtClient->setFixedWidth(TwipsToPixelsX(3060));
    txtClient->setResolver([](QString& text, QString* code) {
        return SearchTrader(text, false, true, code, TypedText::SearchAsTyped);
    });
    auto* pnlDates = MakeBoxCaption(QStringLiteral("검색일자"), this, 68);
    dateBar = new DateRangeBar(this);
    dateBar->setOwnF5(false);
    btnView = new QPushButton(QStringLiteral("검색(&S)"), this);
    btnDelete = new QPushButton(QStringLiteral("삭제(F4)"), this);
    btnPay = new QPushButton(QStringLiteral("출금(F6)"), this);
    btnClose = new QPushButton(QStringLiteral("닫기(&C)"), this);
    txtClient->addNoValidate(btnClose);

    auto* top = new QHBoxLayout;
    top->addWidget(pnlTitle);
    top->addWidget(txtClient);
    top->addSpacing(6);
    top->addWidget(pnlDates);
    top->addWidget(dateBar);
    top->addStretch();
    for (QPushButton* b : {btnView, btnDelete, btnPay, btnClose}) top->addWidget(b);

    spList = new Spread(this);
    spTotal = new Spread(this);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(spList, 1);
    v->addWidget(spTotal);
    v->setSpacing(2);
    InitSheet();
    // Wide enough for every column of the book, whatever the font makes of their widths in
    // characters: the memo column is not left behind a scroll bar.
    QTableView* view = spList->view();
    const int rowHeaders = std::max(view->verticalHeader()->minimumWidth(), view->verticalHeader()->sizeHint().width());
    const int gridWidth = view->horizontalHeader()->length() + rowHeaders +
                          view->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * view->frameWidth() + 4;
    const QMargins margins = v->contentsMargins();
    resize(std::max(TwipsToPixelsX(15210), gridWidth + margins.left() + margins.right()), TwipsToPixelsY(8820));

    connect(btnView, &QPushButton::clicked, this, [this] {
        if (txtClient->checkPendingLeave()) RefreshSheet();
    });
    connect(btnDelete, &QPushButton::clicked, this, [this] { ActionDelete(); });
    connect(btnPay, &QPushButton::clicked, this, [this] { ActionPay(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { window() == this ? close() : parentWidget()->close(); });
    AddKey(this, Qt::Key_F3, [this] {
        if (txtClient->isVisible()) txtClient->setFocus();
    });
    AddKey(this, Qt::Key_F4, [this] { spList->runAfterEdit([this] { ActionDelete(); }); spList->FinishEdit(); });
    AddKey(this, Qt::Key_F5, [this] { btnView->click(); });
    AddKey(this, Qt::Key_F6, [this] { spList->runAfterEdit([this] { ActionPay(); }); spList->FinishEdit(); });
    AddKey(this, Qt::Key_Escape, [this] {
        if (txtClient->text().isEmpty()) return;
        txtClient->clearResolved();
        RefreshSheet();
    });

    connect(spList, &Spread::editMode, this, &PurchaseBookWindow::onEditMode);
    connect(spList, &Spread::leaveCell, this, &PurchaseBookWindow::onLeaveCell);
    connect(spList, &Spread::keyDown, this, [this](int& k, Qt::KeyboardModifiers) {
        bUpFromEntryRow = spList->ActiveRow() == spList->MaxRows() && spList->ActiveCol() != cQty && k == Qt::Key_Up;
        if (isEnterKey(k)) bEnterPressed = true;
    });
    connect(spList, &Spread::change, this, [this](int col, int row) {
        if (row == 1 && col >= cSumQty) showSums();
    });
    FollowListGrid(*spTotal, *spList);
    // A figure the cells refuse is told as the book's own check words it.
    TellRefusedFigures(*spList, [this](int col, int row, const QString& typed) {
        QString why;
        const bool figure = col == cQty || col == cPrice || col == cDC;
        // Held to the decimals its cell takes, which the grid refused it for.
        NumberRule rule = figureRule(col);
        rule.decimals = spList->NumberPlaces(col, row).value_or(rule.decimals);
        if (!figure || CheckNumberText(figureCaption(col), typed, rule, &why))
            why = RefusedFigureText(*spList, col, row, typed);
        MsgInfo(why);
    });
}

void PurchaseBookWindow::InitSheet() {
    InitDateCell(*dateBar->spDate(0), false);
    InitDateCell(*dateBar->spDate(1), false);
    spList->setMaxCols(cSumTotal);
    spList->setMaxRows(0);
    CommonSpreadDesign(*spList, {});
    spList->setEditModePermanent(true);
    SetListColumns(*spList,
                   {"매입코드", "매입일자", "고객코드", "상호명", "상품코드", "상품명", "규격", "수량", "단가",
                    "할인금액", "매입금액", "메모", "", "", ""},
                   {0, 10.00, 0, 13.50, 0, 15.50, 9.50, 6.37, 9.37, 8.37, 11.00, 10.00, 0, 0, 0});
    StretchColumn(*spList, 12);
    spList->setColWidth(0, 3.25);
    const int dp = appState().gDecimalPlaces;
    SpreadDecimalCol(*spList, cQty, dp);
    SpreadDecimalCol(*spList, cPrice, dp);
    SpreadIntegerCol(*spList, cDC);
    SpreadIntegerCol(*spList, cTotal);
    SpreadLockCol(*spList, cTotal, true);
    SpreadLockCol(*spList, cNorm, true);
    spList->setCol(cMemo);
    spList->setRow(-1);
    spList->setTypeEditLen(50);
    // A name no supplier has is registered as typed: the cell takes no more than the register keeps.
    spList->setCol(cTName);
    spList->setTypeEditLen(ColumnTextWidth(QStringLiteral("Trader"), QStringLiteral("C_Name")));
    // The sums of quantity, discount and amount, in row 1 of three hidden columns.
    for (int c : {cSumQty, cSumDC, cSumTotal}) {
        SpreadLockCol(*spList, c, false);
        if (c == cSumQty)
            SpreadDecimalCol(*spList, c, dp);
        else
            SpreadIntegerCol(*spList, c);
    }

    // Room for the largest figure the cells take and for the amount they give; the names and the
    // memo give up the width the figures need at 1024×768.
    FitFigureColumn(*spList, cPrice, WidestFigure(kEntryFigureLimit, dp));
    FitFigureColumn(*spList, cDC, WidestFigure(kEntryFigureLimit, 0));
    FitFigureColumn(*spList, cTotal, WidestFigure(kEntryFigureLimit, 0));

    MakeTotalSheet(*spTotal, *spList, cDate);
    spTotal->AddCellSpan(cTName, 1, 3, 1);
    SpreadDecimalCol(*spTotal, cQty, dp);
    SpreadIntegerCol(*spTotal, cDC);
    SpreadIntegerCol(*spTotal, cTotal);
}

void PurchaseBookWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (bActivated) return;
    bActivated = true;
    QTimer::singleShot(0, this, [this] {
        RefreshSheet();
        SetHangulIME(spList, true);
    });
}

void PurchaseBookWindow::RefreshSheet() {
    // A key (F5, Alt+S, Esc) leaves a short form typed in a date box as it stands: completed first;
    // the book on screen stays when a box holds no date.
    if (!dateBar->completeDates()) return;
    BusyCursor busy;
    spList->FinishEdit();
    spList->setMaxRows(0);
    const auto lines = LoadPurchases(m_db, dateBar->text(0), dateBar->text(1), txtClient->code());
    if (!lines.ok()) {
        // No entry row either: nothing can be typed until a load succeeds.
        ShowDbFailure(lines.failure());
        showSums();
        return;
    }
    spList->setReDraw(false);
    m_shown.clear();
    for (const PurchaseLine& l : *lines) m_shown[l.code] = l;
    FillListRows(*spList, *lines, [this](int r, const PurchaseLine& l) { writeLine(r, l, false); });
    // The amount on screen follows the figures beside it: one formula for the whole column.
    if (spList->MaxRows() > 0) {
        spList->setCol(cTotal);
        spList->setRow(-1);
        spList->setFormula(kTotalFormula);
    }
    AddEntryRow();
    spList->setReDraw(true);
    // Widths follow the view, drawn again: the figures and the sums fitted now.
    showSums();
    fitFigures();
    spList->SetActiveCell(cTName, spList->MaxRows());
    if (spList->isVisible()) spList->setFocus();
    // A line stored past the money range shows as stored; its sums are told, never taken.
    if (PastRange(*lines)) MsgInfo(TotalRangeText(), QString(), this);
}

void PurchaseBookWindow::writeLine(int r, const PurchaseLine& l, bool withFormula) {
    const int dp = appState().gDecimalPlaces;
    // A line stored with more decimals than the setting (entered before it was lowered) shows its
    // whole quantity and price in cells of their own places: the grid rounds a cell to its places,
    // and the amount beside it would be worked from the rounded figure, not the stored one. A line
    // written anew gets the column's places back when it no longer needs more.
    const int qtyPlaces = std::max(dp, placesOf(Decimal4::fromDouble(l.quantity).value_or(Decimal4()).raw()));
    const int pricePlaces = std::max(dp, placesOf(l.price.raw()));
    for (const auto& [col, places] : {std::pair{cQty, qtyPlaces}, std::pair{cPrice, pricePlaces}}) {
        if (places == dp && !withFormula) continue;  // a fresh fill: the column's places stand
        spList->setCol(col);
        spList->setRow(r);
        spList->setTypeFloatDecimalPlaces(places);
    }
    const std::array<QString, 3> figures =
        l.asStored ? std::array{(*l.asStored)[0].toPlainString(), (*l.asStored)[1].toPlainString(), (*l.asStored)[2].toPlainString()}
                   : std::array{MoneyText(l.price, pricePlaces, false), l.dc.toPlainString(), l.total.toPlainString()};
    SetRowTexts(*spList, r, cCode,
                {QString::number(l.code), l.buyDate, l.tcode, l.supplierName, l.pcode, l.productName, l.norm,
                 numberText(l.quantity, qtyPlaces), figures[0], figures[1], figures[2], l.memo});
    if (!withFormula) return;
    spList->setCol(cTotal);
    spList->setRow(r);
    spList->setFormula(kTotalFormula);
}

void PurchaseBookWindow::AddEntryRow() {
    spList->setMaxRows(spList->MaxRows() + 1);
    const int r = spList->MaxRows();
    spList->SetText(cDate, r, sLastDate);
    spList->setCol(cTotal);
    spList->setRow(r);
    spList->setFormula(kTotalFormula);
    SetSumFormulas();
}

void PurchaseBookWindow::SetSumFormulas() {
    const int n = spList->MaxRows();
    if (spList->MaxCols() <= 12 || n < 1) return;
    const std::pair<int, int> sums[] = {{cSumQty, cQty}, {cSumDC, cDC}, {cSumTotal, cTotal}};
    for (const auto& [target, source] : sums) {
        spList->setCol(target);
        spList->setRow(-1);
        spList->setFormula(QString());
        spList->setText(QString());
        spList->setRow(1);
        spList->setFormula(QStringLiteral("SUM(R1C%1:R%2C%1)").arg(source).arg(n));
    }
    showSums();
}

void PurchaseBookWindow::showSums() {
    const bool any = spList->MaxRows() > 0;
    const std::pair<int, int> sums[] = {{cQty, cSumQty}, {cDC, cSumDC}, {cTotal, cSumTotal}};
    for (const auto& [shown, sum] : sums) spTotal->SetText(shown, 1, any ? spList->GetText(sum, 1) : QString());
}

void PurchaseBookWindow::fitFigures() {
    FitFigureColumns(*spList, {cQty, cPrice, cDC, cTotal});
    FitStripFigures(*spList, *spTotal, {cQty, cDC, cTotal});
}

int PurchaseBookWindow::GetRowCode(int row) const {
    if (spList->MaxRows() < 1) return 0;
    return GetCellText(*spList, cCode, row).toInt();
}

QString PurchaseBookWindow::GetRowSupplierCode(int row) const {
    if (spList->MaxRows() < 1) return QString();
    return GetCellText(*spList, cTCode, row);
}

void PurchaseBookWindow::DispClientBalance(const QString& code) {
    if (code.isEmpty()) return;
    spTotal->SetText(cTName, 1, QString());
    spTotal->SetText(cPName, 1, QString());
    const auto s = ReadSupplierBalance(m_db, code);
    if (!s.ok()) {
        ShowDbFailure(s.failure());
        return;
    }
    if (!s->has_value()) return;
    // As the receipt dialog shows a balance: with the decimals it holds, never rounded to whole units.
    spTotal->SetText(cTName, 1,
                     QStringLiteral("[%1]의 최종잔액: %2").arg((*s)->name, ExactMoneyText((*s)->nowBalance)));
}

void PurchaseBookWindow::onLeaveCell(int, int row, int newCol, int newRow, bool& cancel) {
    if (newRow == row) return;
    const int entry = spList->MaxRows();
    if (newRow == entry && newCol != cTName && spList->GetText(cTName, entry).isEmpty()) {
        // A new line begins with its supplier.
        cancel = true;
        QTimer::singleShot(0, this, [this, entry] { spList->SetActiveCell(cTName, entry); });
    } else if (row == entry && newRow == entry - 1 && bUpFromEntryRow) {
        bUpFromEntryRow = false;
        cancel = true;
        QTimer::singleShot(0, this, [this, newRow] { spList->SetActiveCell(cQty, newRow); });
    }
    DispClientBalance(GetRowSupplierCode(newRow));
}

void PurchaseBookWindow::onEditMode(int col, int row, int mode, bool changed) {
    if (mode == 1) {
        sOldText = spList->GetText(col, row);
        bEnterPressed = false;
        return;
    }
    const QString text = spList->GetText(col, row);
    // Enter on an empty supplier or product cell opens the list of all.
    const bool lookupAll = text.isEmpty() && (col == cTName || col == cPName) && bEnterPressed;
    if (!changed && !lookupAll) return;
    const QString oldText = sOldText;
    spList->runAfterEdit([this, col, row, text, oldText] { cellEdited(col, row, text, oldText); });
}

bool PurchaseBookWindow::EditOffCol(const QString& text, LookupKind kind, QString& code, QString& name) {
    const bool supplier = kind == LookupKind::Supplier;
    // A "code name" text stands for the record stored under that code with that name.
    if (const QString typedCode = CodePart(text); !typedCode.isEmpty()) {
        const QString typedName = NamePart(text);
        if (supplier) {
            const auto s = ReadSupplierBalance(m_db, typedCode);
            if (s.ok() && s->has_value() && (*s)->name == typedName) {
                code = typedCode;
                name = typedName;
                return true;
            }
        } else {
            const auto p = ReadProductFacts(m_db, typedCode);
            if (p.ok() && p->has_value() && (*p)->name == typedName) {
                code = typedCode;
                name = typedName;
                return true;
            }
        }
    }
    int count = 0;
    if (SearchDataForm(text, lookupFactory(kind), count, code, name)) return true;
    if (count > 0) return false;  // the list was closed without a pick
    if (!supplier) {
        MsgInfo(text.isEmpty() ? QStringLiteral("등록된 상품이(가) 없습니다. ")
                               : QStringLiteral("[%1]에 해당되는 자료를 찾을 수 없습니다.").arg(text));
        return false;
    }
    if (!OfferToRegisterTrader(text, QStringLiteral("매입등록"))) return false;
    const bool saved = ActionAddTrader4Buy(text, code, name);
    spList->setFocus();
    return saved;
}

void PurchaseBookWindow::cellEdited(int col, int row, const QString& typed, const QString& oldText) {
    if (row < 1 || row > spList->MaxRows()) return;
    QString text = typed;
    auto putBack = [&] { spList->SetText(col, row, oldText); };

    // 1. What the cell holds, checked or looked up.
    QString code, name;
    if (col == cDate) {
        if (!CheckDate(text)) {
            putBack();
            return;
        }
        spList->SetText(cDate, row, text);
        sLastDate = text;
    } else if (col == cTName || col == cPName) {
        if (!EditOffCol(text, col == cTName ? LookupKind::Supplier : LookupKind::Product, code, name)) {
            putBack();
            return;
        }
    }

    const int entry = spList->MaxRows();
    if (row == entry) {
        // 2. The entry row: a date or a supplier first, a product only after a supplier.
        const QString tcode = col == cTName ? code : spList->GetText(cTCode, row);
        if (!((col == cPName && !tcode.isEmpty()) || col == cTName || col == cDate)) {
            MsgInfo(QStringLiteral("상호명을 먼저 입력하세요."));
            putBack();
            return;
        }
        const QString pcode = col == cPName ? code : spList->GetText(cPCode, row);
        if (tcode.isEmpty() || pcode.isEmpty()) {
            // Not stored yet: the choice stands on the entry row.
            if (col == cTName) {
                spList->SetText(cTCode, row, code);
                spList->SetText(cTName, row, name);
                DispClientBalance(code);
            }
            return;
        }
        // The supplier and the product as the row shows them: the one just picked, or the one it holds.
        const Picked supplier{tcode, col == cTName ? name : spList->GetText(cTName, row)};
        const Picked product{pcode, col == cPName ? name : spList->GetText(cPName, row)};
        const Result<PurchaseLine> added = AddPurchase(m_db, spList->GetText(cDate, row), supplier, product);
        if (!ShowResult(PurchaseAction::AddPurchase, added)) {
            putBack();
            // Another supplier or product holds its code now, or nobody does: the row shows that.
            if (added.refused()) showEntryNow(row, added.refusal().reason, supplier, product);
            return;
        }
        m_shown[added->code] = *added;
        writeLine(row, *added);
        AddEntryRow();
        fitFigures();
        DispClientBalance(added->tcode);
        return;
    }

    // 3. A stored line: one field with its moves. A typed figure leaves its cell before any box
    // is shown, so a refused one never stands in the line's amount or the sums while the box is up.
    if (col == cQty || col == cPrice || col == cDC) putBack();
    const int key = GetRowCode(row);
    const QString shownSupplier = shownLine(key).tcode;
    const std::optional<Result<PurchaseLine>> result = writeCell(key, col, text, Picked{code, name});
    if (!result || !told(PurchaseAction::EditPurchase, *result)) {
        // A reload has put every line back as stored.
        if (!(result && result->refused() && result->refusal().reason == Refusal::RowChanged)) putBack();
        if (result && result->refused() && result->refusal().reason == Refusal::SupplierChanged)
            DispClientBalance(code);  // the balance line names whoever holds the picked code now
        else if (result)
            showBalanceAfter(key, shownSupplier);
        return;
    }
    const PurchaseLine& changed = **result;
    m_shown[key] = changed;
    writeLine(row, changed);
    showSums();
    fitFigures();
    DispClientBalance(changed.tcode);
}

void PurchaseBookWindow::showEntryNow(int row, Refusal why, const Picked& supplier, const Picked& product) {
    if (why == Refusal::SupplierChanged || why == Refusal::SupplierGone) {
        const auto s = ReadSupplierBalance(m_db, supplier.code);
        if (!s) ShowDbFailure(s.failure());
        const bool held = s && s->has_value();
        spList->SetText(cTCode, row, held ? supplier.code : QString());
        spList->SetText(cTName, row, held ? (*s)->name : QString());
        if (held) DispClientBalance(supplier.code);
    } else if (why == Refusal::ProductChanged || why == Refusal::ProductGone) {
        const auto p = ReadProductFacts(m_db, product.code);
        if (!p) ShowDbFailure(p.failure());
        const bool held = p && p->has_value();
        spList->SetText(cPCode, row, held ? product.code : QString());
        spList->SetText(cPName, row, held ? (*p)->name : QString());
    }
}

void PurchaseBookWindow::showBalanceAfter(int key, const QString& shownSupplier) {
    QString supplier = GetRowSupplierCode(-2);
    if (supplier.isEmpty()) {
        // On the entry row: the line acted on as it now stands, or, gone, its supplier as shown.
        const auto it = m_shown.find(key);
        supplier = it != m_shown.end() ? it->second.tcode : shownSupplier;
    }
    DispClientBalance(supplier);
}

PurchaseLine PurchaseBookWindow::shownLine(int key) const {
    const auto it = m_shown.find(key);
    if (it != m_shown.end()) return it->second;
    PurchaseLine none;
    none.code = key;
    return none;
}

template <class T>
bool PurchaseBookWindow::told(PurchaseAction action, const Result<T>& r) {
    if (ShowResult(action, r)) return true;
    if (r.refused() && r.refusal().reason == Refusal::RowChanged) RefreshSheet();
    return false;
}

std::optional<Result<PurchaseLine>> PurchaseBookWindow::writeCell(int key, int col, const QString& text,
                                                                  const Picked& picked) {
    const PurchaseLine shown = shownLine(key);
    const auto notANumber = [](const QString& caption) -> std::optional<Result<PurchaseLine>> {
        ShowRefusal(PurchaseAction::EditPurchase, Refused{Refusal::NotANumber, caption});
        return std::nullopt;
    };
    switch (col) {
    case cDate: return SetPurchaseDate(m_db, key, QDate::fromString(text, QStringLiteral("yyyy-MM-dd")), shown);
    case cTName: return SetPurchaseSupplier(m_db, key, picked, shown);
    case cPName: return SetPurchaseProduct(m_db, key, picked, shown);
    case cMemo: return SetPurchaseMemo(m_db, key, text, shown);
    case cQty: {
        const std::optional<Decimal4> quantity = ParseQuantity(text);
        if (!quantity) return notANumber(figureCaption(col));
        return SetPurchaseQuantity(m_db, key, *quantity, shown);
    }
    case cPrice:
    case cDC: {
        // Read as the box rules read money, so a figure past the limit is told as such, not as
        // "not a number".
        QString why;
        const std::optional<Currency> amount = CheckMoneyText(figureCaption(col), text, figureRule(col), &why);
        if (!amount) {
            MsgInfo(why);
            return std::nullopt;
        }
        return SetPurchaseAmount(m_db, key, col == cPrice ? PurchaseAmount::Price : PurchaseAmount::DC, *amount, shown);
    }
    default: return std::nullopt;  // a column that holds no field of the line
    }
}

void PurchaseBookWindow::ActionDelete() {
    const int code = GetRowCode(-2);
    if (code <= 0) {
        MsgInfo(QStringLiteral("삭제할 매입자료를 선택하세요."));
        spList->setFocus();
        return;
    }
    spList->setOperationMode(OperationRow);
    const int answer = MsgYesNo(QStringLiteral("선택된 매입자료를 정말로 삭제 하시겠습니까?"), QStringLiteral("매입 삭제"), true);
    const PurchaseLine shown = shownLine(code);
    if (answer == vbYes && told(PurchaseAction::DeletePurchase, DeletePurchase(m_db, code, shown))) {
        m_shown.erase(code);
        SpreadDeleteRow(*spList, -2, true, true);
        SetSumFormulas();
    }
    spList->setOperationMode(OperationNormal);
    showBalanceAfter(code, shown.tcode);
    spList->Refresh();
    spList->setFocus();
}

void PurchaseBookWindow::ActionPay() {
    PaymentDialog d(m_db, this);
    d.setClientID(GetRowSupplierCode(-2));
    d.setMode(1);
    d.btnList->show();
    d.setHistoryOpener([this](QWidget* owner) { ShowPaymentListModal(m_db, owner); });
    runModal(d);
    DispClientBalance(GetRowSupplierCode(-2));
    spList->setFocus();
}

}  // namespace pel::purchase
