// The message box the program shows: its title bar holds its whole caption, even over a short
// message, with room left for the title bar's icon and buttons; its text is selectable when asked.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QStyle>
#include <QStyleFactory>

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

// A box asked for selectable text (a command to copy) lets the mouse select its text even where
// the style keeps message text unselectable, as the Windows style does; other boxes follow the style.
TEST(MessageBoxText, SelectableWhenAskedWhateverTheStyle) {
    const QString was = QApplication::style()->name();
    QStyle* plain = QStyleFactory::create(QStringLiteral("Windows"));
    ASSERT_NE(plain, nullptr);
    QApplication::setStyle(plain);
    const auto selectable = [](bool asked) {
        MsgRequest req{QStringLiteral("메모장"), QStringLiteral("pelmora-initdb /data"), MsgIcon::Warning};
        req.selectableText = asked;
        const auto box = BuildMessageBox(req, nullptr);
        box->show();
        QCoreApplication::processEvents();
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        const bool on = label && (label->textInteractionFlags() & Qt::TextSelectableByMouse);
        box->close();
        return on;
    };
    EXPECT_TRUE(selectable(true));
    EXPECT_FALSE(selectable(false));
    QApplication::setStyle(was);
}

}  // namespace
}  // namespace pel::test
