#include "purchase/PurchaseMessages.h"

#include "common/DbMessages.h"
#include "common/Messages.h"
#include "common/TextHelpers.h"
#include "suppliers/SupplierMessages.h"

namespace pel::purchase {

void ShowRefusal(PurchaseAction a, const Refused& r) {
    switch (r.reason) {
    case Refusal::NoPaymentCode: MsgWarn(QStringLiteral("지불코드 생성 및 정의 오류입니다.")); return;
    case Refusal::BadPaymentCode: MsgWarn(QStringLiteral("지불코드 정의 오류입니다.")); return;
    case Refusal::PaymentGone:
        MsgWarn(QStringLiteral("지불코드[%1]에 해당하는 자료를 찾을 수 없습니다.").arg(r.subject));
        return;
    case Refusal::RowChanged:
    case Refusal::SupplierChanged:
    case Refusal::ProductChanged: MsgWarn(QStringLiteral("다른 곳에서 자료가 변경되었습니다. 자료를 다시 확인하세요.")); return;
    case Refusal::NoPurchaseCode:
        MsgWarn(a == PurchaseAction::AddPurchase ? QStringLiteral("매입코드 생성 및 정의 오류입니다.")
                                                 : QStringLiteral("매입코드 정의 오류입니다."));
        return;
    case Refusal::PurchaseGone:
        MsgWarn(QStringLiteral("매입코드[%1]에 해당하는 자료를 찾을 수 없습니다.").arg(r.subject));
        return;
    case Refusal::NoSupplierCode: MsgWarn(QStringLiteral("CODE 정의 오류입니다.")); return;
    case Refusal::SupplierGone:
        MsgWarn(QStringLiteral("CODE[%1]에 해당하는 자료를 찾을 수 없습니다.").arg(r.subject));
        return;
    case Refusal::NoProductCode: MsgWarn(QStringLiteral("상품코드 정의 오류입니다.")); return;
    case Refusal::ProductGone:
        MsgWarn(QStringLiteral("상품코드[%1]에 해당하는 자료를 찾을 수 없습니다.").arg(r.subject));
        return;
    case Refusal::BadFigure:
        MsgWarn(QStringLiteral("재고 수량이 계산할 수 있는 범위를 벗어나 저장하지 않았습니다."));
        return;
    case Refusal::NotANumber: MsgInfo(QStringLiteral("[%1]에 숫자를 입력하세요.").arg(r.subject)); return;
    case Refusal::KeyTaken: MsgWarn(QStringLiteral("코드 준비안됨")); return;
    case Refusal::PayableOutOfRange: MsgWarn(suppliers::PayableRangeText(r.subject)); return;
    case Refusal::StoredPastRange: MsgInfo(TotalRangeText()); return;
    }
}

}  // namespace pel::purchase
