/*
 * Maps each Refusal to its Korean sentence, filling in the subject and limit. ShowRefusal picks an
 * information or a warning box for that sentence, and ShowFailure hands database failures to the
 * common box.
 */
#include "credit/CreditMessages.h"

#include "common/DbMessages.h"
#include "common/Messages.h"
#include "common/TextHelpers.h"
#include "payment/CounterSeams.h"

namespace pel::credit {

QString RefusalText(const Refused& r) {
    switch (r.reason) {
    case Refusal::NoClient: return QStringLiteral("고객이 입력되지 않았습니다.\r\n고객을 찾아 선택하세요.");
    case Refusal::ClientUnknown:
    // An unknown customer and a deleted one read the same, both naming the code.
    case Refusal::ClientGone: return QStringLiteral("CODE[%1]에 해당하는 자료를 찾을 수 없습니다.").arg(r.subject);
    case Refusal::ClientInUse:
        return QStringLiteral("[%1] 고객은 외상 또는 수금 자료에서 사용 중이므로 삭제할 수 없습니다.").arg(r.subject);
    case Refusal::CreditGone: return QStringLiteral("외상코드[%1]에 해당하는 자료를 찾을 수 없습니다.").arg(r.subject);
    case Refusal::ReceiptGone: return QStringLiteral("수금코드[%1]에 해당하는 자료를 찾을 수 없습니다.").arg(r.subject);
    case Refusal::RowChanged:
    // A changed row and a changed customer share one sentence that names no subject.
    case Refusal::ClientChanged: return QStringLiteral("다른 곳에서 자료가 변경되었습니다. 자료를 다시 확인하세요.");
    case Refusal::NoCreditKey: return QStringLiteral("외상코드 정의 오류입니다.");
    case Refusal::NoReceiptKey: return QStringLiteral("수금코드 정의 오류입니다.");
    case Refusal::CodeTaken: return QStringLiteral("코드 준비안됨");
    case Refusal::TooLong:
        return QStringLiteral("[%1]은(는) %2자까지 입력할 수 있습니다.").arg(r.subject).arg(r.limit);
    case Refusal::BadNumber: return QStringLiteral("[%1]에 숫자를 입력하세요.").arg(r.subject);
    case Refusal::BadDate: return QStringLiteral("잘못된 날짜 형식입니다.\r\n정확한 날짜 형식을 입력하세요.");
    case Refusal::NoAmount: return QStringLiteral("금액이 입력되지 않았습니다.");
    case Refusal::OutOfRange:
        // %2 fills both ends, so the range shown is symmetric around zero at the largest amount.
        return QStringLiteral("고객[%1]의 잔액이 금액 범위(-%2부터 %2까지)를 벗어나게 되므로 저장하지 않았습니다.")
            .arg(r.subject, MoneyText(Currency::largest(), 0, true));
    case Refusal::StoredPastRange: return TotalRangeText();
    case Refusal::OverDue: return payment::CreditOverDueText(r.subject);
    }
    // Reached only for a value outside the enum, which gives empty text.
    return QString();
}

void ShowRefusal(const Refused& r) {
    // Only a customer in use and a figure stored past the range get the information box.
    if (r.reason == Refusal::ClientInUse || r.reason == Refusal::StoredPastRange)
        MsgInfo(RefusalText(r), QString());
    else
        MsgWarn(RefusalText(r), QString());
}

bool ShowFailure(const DbFailure& f) { return ShowDbFailure(f); }

}  // namespace pel::credit
