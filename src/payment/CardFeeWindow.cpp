/*
 * Shows the cards in a grid and lets only the fee percentage be edited. The constructor sets up a
 * hidden code column and a fee column limited to three decimals between kLowestFee and
 * kHighestFee. It also wires the edit and Enter-key handlers. InitForm fills the rows from
 * ReadCards. When a fee edit ends with a change, feeEdited runs after the edit is done: it checks
 * the value, asks for confirmation and writes it with SetCardFee, and it puts back the text from
 * before the edit on any refusal or failure.
 */
#include "payment/CardFeeWindow.h"

#include <QMetaObject>
#include <QVBoxLayout>

#include "common/DbMessages.h"
#include "common/FormHelpers.h"
#include "common/GridHelpers.h"
#include "common/ListWindow.h"
#include "common/Messages.h"
#include "common/TextHelpers.h"
#include "payment/CardFees.h"
#include "platform/Prompter.h"
#include "platform/Spread.h"

namespace pel {

CardFeeWindow::CardFeeWindow(sql::Database& db, QWidget* parent) : QWidget(parent), m_db(db) {
    setObjectName(QString::fromLatin1(kFormName));
    setWindowTitle(QStringLiteral("카드 수수료 설정"));
    setAttribute(Qt::WA_DeleteOnClose);

    grdList = new Spread(this);
    grdList->setObjectName(QStringLiteral("grdList"));
    CommonSpreadDesign(*grdList, {});
    grdList->setMaxCols(3);
    SetListColumns(*grdList, {"카드명", "수수료(%)", "코드"}, {16, 9, 0});
    SpreadLockCol(*grdList, cName, false);
    SpreadLockCol(*grdList, cCode, false);
    grdList->setCol(cCode);
    grdList->setColHidden(true);
    grdList->setCol(cFee);
    grdList->setRow(-1);
    grdList->setCellType(SpreadCellType::Float);
    grdList->setTypeFloatDecimalPlaces(3);
    grdList->setTypeFloatSeparator(false);
    grdList->setTypeFloatMin(payment::kLowestFee);
    grdList->setTypeFloatMax(payment::kHighestFee);
    grdList->setEditEnterAction(SpreadEnterAction::None);
    // Holds one empty row until InitForm resizes the grid to the number of cards.
    grdList->setMaxRows(1);
    // A fee the cell refuses (below 0, above 100, no number) is told as an emptied one is; one of
    // more decimals than the cell takes as a box tells it.
    TellRefusedFigures(*grdList, [this](int col, int row, const QString& typed) {
        MsgInfo(RefusedDecimalsText(*grdList, col, row, typed)
                    .value_or(payment::FeeRefusalText(payment::FeeRefusal::OutOfRange)));
    });

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    v->addWidget(grdList);
    setFixedSize(TwipsToPixelsX(4200), TwipsToPixelsY(3600));
    move(TwipsToPixelsX(4000), TwipsToPixelsY(2000));

    connect(grdList, &Spread::editMode, this, [this](int col, int row, int mode, bool changed) {
        // Row 0 and the other columns are ignored. Mode 1 means editing has started, so the
        // current text is saved for a later restore.
        if (col != cFee || row < 1) return;
        if (mode == 1) {
            m_before = grdList->GetText(cFee, row);
            return;
        }
        if (!changed) return;
        // A copy is taken because m_before is overwritten when the next edit starts, which may
        // happen before the deferred call runs.
        const QString before = m_before;
        grdList->runAfterEdit([this, row, before] { feeEdited(row, before); });
    });
    // Enter: the fee of the next card, from the last back to the first.
    connect(grdList, &Spread::keyDown, this, [this](int& key, Qt::KeyboardModifiers) {
        if (!isEnterKey(key)) return;
        const int rows = grdList->DataRowCnt();
        // Wraps around, so with 3 rows the move goes from row 3 to row 1 and from row 2 to row 3.
        // The move is queued so it happens after the grid has finished handling the key.
        const int next = grdList->ActiveRow() >= rows ? 1 : grdList->ActiveRow() + 1;
        QMetaObject::invokeMethod(this, [this, next] { SpreadGotoCell(*grdList, cFee, next); }, Qt::QueuedConnection);
    });
}

void CardFeeWindow::InitForm() {
    const auto cards = payment::ReadCards(m_db);
    // On a failed read the grid is left as it was and only the failure is shown.
    if (!cards) {
        ShowDbFailure(cards.failure());
        return;
    }
    // Keeps at least one row, so an empty Card table still shows a blank row.
    grdList->setMaxRows(std::max<int>(1, static_cast<int>(cards->size())));
    int r = 0;
    for (const auto& c : *cards) {
        ++r;
        grdList->SetText(cName, r, c.name);
        // 15 digits hide binary noise: 0.1 shows as 0.1, where 17 digits would show
        // 0.10000000000000001.
        grdList->SetText(cFee, r, QString::number(c.feePercent, 'g', 15));
        grdList->SetText(cCode, r, QString::number(c.code));
    }
}

void CardFeeWindow::feeEdited(int row, const QString& before) {
    // A fee that is no number from 0 to 100 is refused here, before anything is asked or stored.
    const std::optional<Decimal4> fee = ParseQuantity(grdList->GetText(cFee, row));
    // A missing or out-of-range value puts back the earlier text without asking anything.
    if (!fee || !payment::FeeInRange(fee->toDouble())) {
        grdList->SetText(cFee, row, before);
        MsgInfo(payment::FeeRefusalText(payment::FeeRefusal::OutOfRange));
        return;
    }
    if (!MsgOkCancel(QStringLiteral("현재입력하신 수수료(%)로 변경하시겠습니까?"), QStringLiteral("수수료(%) 변경"))) {
        grdList->SetText(cFee, row, before);
        return;
    }
    // The code comes from the hidden column; text that is not a number gives 0.
    const long code = grdList->GetText(cCode, row).toLong();
    const auto set = payment::SetCardFee(m_db, code, fee->toDouble());
    if (!set) {
        grdList->SetText(cFee, row, before);
        ShowDbFailure(set.failure());
    } else if (*set != payment::FeeRefusal::None) {
        grdList->SetText(cFee, row, before);
        MsgInfo(payment::FeeRefusalText(*set));
    }
}

}  // namespace pel
