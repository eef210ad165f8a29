// The message box the program shows: its title bar holds its whole caption, even over a short
// message, with room left for the title bar's icon and buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>

#include "platform/Prompter.h"

namespace pel::test {
namespace {

TEST(MessageBoxCaption, FitsTheBoxsWidth) {
    const QFontMetrics fm(QApplication::font("QMdiSubWindowTitleBar"));
    const struct {
        const char* caption;
        const char* text;
        MsgButtons buttons;
    } cases[] = {
        {"데이터베이스 파일을 열 수 없습니다 - 거래처 원장 및 외상 장부", "확인", MsgButtons::Ok},
        {"영업일 마감 전 미결제 테이블 확인 및 일괄 정산 여부", "계속할까요?", MsgButtons::YesNo},
        {"Pelmora", "저장되었습니다.", MsgButtons::OkCancel},
    };
    for (const auto& c : cases) {
        const QString caption = QString::fromUtf8(c.caption);
        const auto box = BuildMessageBox({caption, QString::fromUtf8(c.text), MsgIcon::Information, c.buttons}, nullptr);
        box->show();
        QCoreApplication::processEvents();
        // The caption, the window icon before it and three title bar buttons after it.
        const int need = fm.horizontalAdvance(caption) + 4 * fm.height();
        EXPECT_GE(box->width(), need) << c.caption;
        box->close();
    }
}

}  // namespace
}  // namespace pel::test
