/*
 * Turns a refusal, or a database failure, into the warning or information box the user sees, with
 * wording chosen by the action. FieldCaption gives a Trader column the label the dialog uses, for
 * the too-long message. PayableRangeText states the range as running from minus to plus
 * Currency::largest().
 */
#include "suppliers/SupplierMessages.h"

#include "common/DbMessages.h"
#include "common/Messages.h"
#include "common/TextHelpers.h"

namespace pel::suppliers {

QString FieldCaption(const QString& column) {
    // The four phone columns share one caption, and so do Addr1 and Addr2.
    static const std::pair<const char*, const char*> kCaptions[] = {
        {"C_Name", "상호명"},   {"U_Name", "성명"},     {"Serial", "사업/주민번호"}, {"Phone1", "전화번호"},
        {"Phone2", "전화번호"}, {"Phone3", "전화번호"}, {"Phone4", "전화번호"},      {"Addr1", "주소"},
        {"Addr2", "주소"},      {"Post", "우편번호"},   {"Status", "업태"},          {"Item", "종목"},
        {"Bigo", "메모"},
    };
    // The match ignores letter case; a column not in the table is shown by its own name.
    for (const auto& [col, caption] : kCaptions)
        if (column.compare(QLatin1String(col), Qt::CaseInsensitive) == 0) return QString::fromUtf8(caption);
    return column;
}

void ShowRefusal(SupplierAction action, const Refused& r) {
    // Each of the six Refusal values has its own case, and each case returns after its box.
    switch (r.reason) {
    case Refusal::NoCode:
        // A save gets different wording from every other action.
        MsgWarn(action == SupplierAction::Save ? QStringLiteral("CODE 생성 및 정의 오류입니다.")
                                               : QStringLiteral("CODE 정의 오류입니다."));
        return;
    case Refusal::NotFound:
        // The wording differs for delete, save and the other actions.
        if (action == SupplierAction::Delete) {
            MsgWarn(QStringLiteral("코드[%1]에 해당하는 자료를 삭제 할 수 없습니다.\r\n"
                                   "매입이나 지불자료에 해당고객의 자료가 있는지 확인하세요.")
                        .arg(r.code));
        } else if (action == SupplierAction::Save) {
            // The supplier being edited was deleted at another station: nothing was written.
            ShowErrorBox(QStringLiteral("자료를 저장하는 중 오류가 발생했습니다."),
                         {3021, QStringLiteral("CODE[%1]에 해당하는 자료를 찾을 수 없습니다.").arg(r.code)});
        } else {
            MsgWarn(QStringLiteral("CODE[%1]에 해당하는 자료를 찾을 수 없습니다.").arg(r.code));
        }
        return;
    case Refusal::InUse:
        MsgInfo(QStringLiteral("해당 매입처의 자료가 매입등의 다른곳에서 사용되고 있어 삭제할 수 없습니다."));
        return;
    case Refusal::OutOfRange:
        // For a new supplier, Save puts the supplier's name in code, so the box names the name
        // rather than a code.
        MsgWarn(PayableRangeText(r.code));
        return;
    case Refusal::Changed: MsgWarn(QStringLiteral("다른 곳에서 자료가 변경되었습니다. 자료를 다시 확인하세요.")); return;
    case Refusal::FieldRefused:
        // For example, C_Name with limit 40 shows the C_Name caption with 40.
        MsgWarn(QStringLiteral("[%1]에는 %2자까지 입력할 수 있습니다.").arg(FieldCaption(r.field)).arg(r.limit));
        return;
    }
}

QString PayableRangeText(const QString& code) {
    return QStringLiteral("매입처[%1]의 잔액이 금액 범위(-%2부터 %2까지)를 벗어나게 되므로 저장하지 않았습니다.")
        .arg(code, MoneyText(Currency::largest(), 0, true));
}

// Supplier failures take the common database box unchanged.
bool ShowFailure(const DbFailure& f) { return ShowDbFailure(f); }

}  // namespace pel::suppliers
