#pragma once
// Scripted answers to the modal windows a screen opens, in order, for screen tests.
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include <QDialog>
#include <QPushButton>
#include <QStringList>

#include "platform/ModalRunner.h"
#include "shell/PasswordGate.h"

namespace pel::test {

// Each modal window is handed to the next step; a window with no step left fails the test.
class ModalSteps {
public:
    using Step = std::function<void(QDialog&)>;
    ModalSteps() {
        m_prev = setModalHandler([this](QDialog& d) {
            m_titles << d.windowTitle();
            if (m_steps.empty()) {
                ADD_FAILURE() << "unexpected window: " << d.windowTitle().toStdString();
                d.done(QDialog::Rejected);
                return;
            }
            Step s = std::move(m_steps.front());
            m_steps.pop_front();
            s(d);
        });
    }
    ~ModalSteps() {
        setModalHandler(std::move(m_prev));
        EXPECT_EQ(takeModalLeftOpen(), 0) << "a window was left open";
        EXPECT_TRUE(m_steps.empty()) << "a scripted window never came up";
    }
    void then(Step s) { m_steps.push_back(std::move(s)); }
    // The administrator gate passed (no password is set: the empty entry passes).
    void passGate() {
        then([](QDialog& d) { static_cast<PasswordGateDialog&>(d).okButton->click(); });
    }
    const QStringList& titles() const { return m_titles; }

private:
    ModalHandler m_prev;
    std::deque<Step> m_steps;
    QStringList m_titles;
};

}  // namespace pel::test
