#pragma once
// Screen tests of table service: current databases in a temp folder on the program's handles, a
// scripted prompter, and a modal script that operates each window that comes up in turn.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <ostream>

#include <QDialog>
#include <QDir>

#include "common/AppState.h"
#include "db/Dao.h"
#include "db/DbHandles.h"
#include "db/InitDb.h"
#include "platform/ModalRunner.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace pel::test {

inline QString u8(const char* s) { return QString::fromUtf8(s); }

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
    const QStringList& titles() const { return m_titles; }

private:
    ModalHandler m_prev;
    std::deque<Step> m_steps;
    QStringList m_titles;
};

class TableDb : public ::testing::Test {
protected:
    void SetUp() override {
        const QString folder = env.file(QStringLiteral("Dbs"));
        QString err;
        ASSERT_TRUE(initdb::CreateCurrentDatabases(folder, &err)) << err.toStdString();
        AppState& s = appState();
        s.gDBPath = folder;
        s.gDBBasicFile = QDir(folder).filePath(QString::fromLatin1(initdb::kBasicFile));
        s.gDecimalPlaces = 0;
        ASSERT_TRUE(OpenDB(gDBBasic, s.gDBBasicFile));
    }
    void TearDown() override { gDBBasic.close(); }

    void exec(const QString& q, const sql::Params& p = {}) {
        ASSERT_TRUE(gDBBasic.exec(q, p)) << q.toStdString() << ": " << gDBBasic.lastError().message.toStdString();
    }
    QVariant value(const QString& q, const sql::Params& p = {}) {
        auto v = gDBBasic.scalar(q, p);
        return v ? *v : QVariant();
    }

    TempEnv env;
    ScriptedPrompter prompts;
};

}  // namespace pel::test
