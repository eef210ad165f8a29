#pragma once
// The books' name cells (외상등록's 고객, 매입 등록's 상호명), operated as a person does: a name
// typed key by key, then Enter, the registration of a name no record has answered 예.
#include <QLineEdit>
#include <QStringList>

#include "platform/Spread.h"
#include "support/ScriptedPrompter.h"
#include "support/SpreadDriver.h"

namespace pel::test {

struct NameEntered {
    QString editorText;  // what the cell's editor held when Enter was pressed
    QStringList boxes;   // the boxes shown on the way
};
inline NameEntered EnterNameInCell(Spread& g, int col, int row, const QString& typed, ScriptedPrompter& prompts) {
    SpreadDriver d(g);
    prompts.clear();
    prompts.answer(MsgAnswer::Yes);
    d.clickCell(col, row);
    d.type(typed);
    auto* editor = qobject_cast<QLineEdit*>(g.editor());
    NameEntered out{editor ? editor->text() : QStringLiteral("(no editor)"), {}};
    d.press(Qt::Key_Return);
    SpreadDriver::flush();
    out.boxes = prompts.texts();
    return out;
}

// The offer to register a name that no record has.
inline QString RegistrationOffer(const QString& name) {
    return QStringLiteral("[%1]에 해당되는 자료를 찾을 수 없습니다.\r\n[%1] 거래처을 등록하시겠습니까?").arg(name);
}

}  // namespace pel::test
