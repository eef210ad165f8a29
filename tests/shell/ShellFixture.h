#pragma once
// Current databases in a temp folder opened on the program's handles, the program-wide state reset
// around each test, and a modal handler that operates each window that comes up.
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
#include "shell/Backup.h"
#include "shell/Options.h"
#include "shell/ScreenRegistry.h"
#include "support/ScriptedPrompter.h"
#include "support/CurrentDbs.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace pel::test {

inline QString u(const char* s) { return QString::fromUtf8(s); }

// Each window that comes up is handed to the next step; a window with no step left fails the test.
class ModalScript {
public:
    using Step = std::function<void(QDialog&)>;
    ModalScript() {
        m_prev = setModalHandler([this](QDialog& d) {
            ++m_shown;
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
    ~ModalScript() {
        setModalHandler(std::move(m_prev));
        EXPECT_EQ(takeModalLeftOpen(), 0) << "a window was left open";
    }
    void then(Step s) { m_steps.push_back(std::move(s)); }
    int shown() const { return m_shown; }
    const QStringList& titles() const { return m_titles; }
    size_t pending() const { return m_steps.size(); }

private:
    ModalHandler m_prev;
    std::deque<Step> m_steps;
    int m_shown = 0;
    QStringList m_titles;
};

struct ShellDbs {
    TempEnv env;
    QString folder = env.file(QStringLiteral("Dbs"));

    ShellDbs() {
        OpenCurrentDbs(env, folder, kWithCredit);
        resetState();
    }
    ~ShellDbs() {
        CloseCurrentDbs(kWithCredit);
        resetState();
        clearScreens();
    }
    static void resetState() {
        AppState& s = appState();
        s.gPassOK = false;
        ResetBackupStateForTests();
    }
};

inline qint64 count(sql::Database& db, const QString& sqlText, const sql::Params& p = {}) {
    const auto v = db.scalar(sqlText, p);
    EXPECT_TRUE(v.has_value()) << db.lastError().message.toStdString();
    return v ? sql::toInt64(*v) : -1;
}

inline QString text(sql::Database& db, const QString& sqlText, const sql::Params& p = {}) {
    const auto v = db.scalar(sqlText, p);
    return v ? sql::toText(*v) : QStringLiteral("<none>");
}

}  // namespace pel::test
