#pragma once
// What the files of the product register window share: the captions and prompts of its boxes,
// the class grid's prompts, which boxes hold figures, and the colour of a row about to be deleted.
#include <functional>
#include <optional>

#include <QString>

#include "platform/SpreadTypes.h"
#include "products/ProductsDb.h"
#include "products/ProductRegisterWindow.h"

namespace pel {
class Spread;
}

namespace pel::product_register {

inline constexpr VbColor kDeleteMark = 0xC0C0FF;  // light red
inline constexpr VbColor kWhite = 0xFFFFFF;

inline constexpr const char* kCaptions[ProductRegisterWindow::BoxCount] = {
    "상 품 명", "규      격", "매 입 가", "판 매 가", "부  가  세", "내품수량", "적정보유량", "기초재고",
    "비      고", "단       위", "바코드No", "정렬순서"};
inline constexpr const char* kPrompts[ProductRegisterWindow::BoxCount] = {
    "상품명을 입력하세요.",
    "규격을 입력하세요.",
    "매입가를 입력하세요.",
    "판매가를 입력하세요.",
    "[Enter:면세]  [0:면세]  [1:과세] 구분입니다.",
    "상품의 Box당 수량을 입력하세요",
    "적정보유량을 입력하세요.",
    "기초재고량을 입력하세요.",
    "기타 사항을 입력하세요.",
    "단위를 입력하세요.",
    "바코드를 입력하세요.",
    ""};

// The prompts of the class grid: on a listed class, and on the entry row.
inline const QString kChooseClassPrompt = QStringLiteral("상품 대분류명을 선택하세요. [소분류 등록:Insert]");
inline const QString kTypeClassPrompt = QStringLiteral("상품 대분류명을 입력하세요.");

// Marks row of grid from column fromCol on, asks question and, on yes, runs del under the busy
// cursor; the mark goes when the answer is no or del has run. nullopt: the answer was no.
// markSelected: while the question is open the selection colour is the mark too (a list shows its
// chosen row in the selection colour, which would hide the mark). No row (0) is marked nowhere.
std::optional<products::DoneResult> DeleteMarkedRow(Spread& grid, int fromCol, int row, bool markSelected,
                                                    const QString& question, const QString& title,
                                                    const std::function<products::DoneResult()>& del);

inline bool isNumberBox(int b) {
    return b == ProductRegisterWindow::BoxBuy || b == ProductRegisterWindow::BoxSale ||
           b == ProductRegisterWindow::BoxPieces || b == ProductRegisterWindow::BoxFair ||
           b == ProductRegisterWindow::BoxBase;
}

}  // namespace pel::product_register
