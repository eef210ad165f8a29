#pragma once
// A prompter for tests: records every box and floating message, answers questions from a script,
// and fails the test on a question nobody scripted (instead of blocking).
#include <deque>
#include <vector>

#include "platform/Prompter.h"

namespace pel::test {

class ScriptedPrompter : public Prompter {
public:
    struct Shown {
        MsgRequest req;
        MsgAnswer answer;
    };

    ScriptedPrompter();   // installs itself
    ~ScriptedPrompter() override;  // restores the previous prompter

    // Queue the answer for the next box that offers a choice (OK-only boxes need no script).
    void answer(MsgAnswer a) { m_script.push_back(a); }

    MsgAnswer ask(const MsgRequest& req) override;
    void floatMsg(const FloatRequest& req) override { m_floats.push_back(req); }

    const std::vector<Shown>& shown() const { return m_shown; }
    const std::vector<FloatRequest>& floats() const { return m_floats; }
    size_t count() const { return m_shown.size(); }
    const MsgRequest& last() const { return m_shown.back().req; }
    QStringList texts() const;
    void clear() { m_shown.clear(); m_floats.clear(); }
    size_t unusedAnswers() const { return m_script.size(); }

private:
    Prompter* m_previous = nullptr;
    std::deque<MsgAnswer> m_script;
    std::vector<Shown> m_shown;
    std::vector<FloatRequest> m_floats;
};

}  // namespace pel::test
