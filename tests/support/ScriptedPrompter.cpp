/*
 * Installs itself as the prompter on construction, remembering the one it replaced, and records
 * every box. OK-only boxes get Ok without touching the script; other boxes take the next scripted
 * answer.
 */
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace pel::test {

ScriptedPrompter::ScriptedPrompter() {
    m_previous = &prompter();
    setPrompter(this);
}

// A prompter made inside another one's life hands the boxes back to it.
ScriptedPrompter::~ScriptedPrompter() { setPrompter(m_previous); }

MsgAnswer ScriptedPrompter::ask(const MsgRequest& req) {
    MsgAnswer a = MsgAnswer::Ok;
    if (req.buttons != MsgButtons::Ok) {
        if (m_script.empty()) {
            ADD_FAILURE() << "unscripted question: [" << req.caption.toStdString() << "] "
                          << req.text.toStdString();
            // An unscripted question gets No for a yes/no box and Cancel for any other, so the
            // test fails but keeps running.
            a = req.buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Cancel;
        } else {
            a = m_script.front();
            m_script.pop_front();
        }
    }
    m_shown.push_back({req, a});
    return a;
}

QStringList ScriptedPrompter::texts() const {
    QStringList out;
    for (const auto& s : m_shown) out << s.req.text;
    return out;
}

}  // namespace pel::test
