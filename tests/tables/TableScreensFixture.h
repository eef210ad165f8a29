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
#include "support/ModalSteps.h"
#include "support/QtPrinters.h"
#include "support/ScriptedPrompter.h"
#include "support/CurrentDbs.h"


namespace pel::test {

inline QString u8(const char* s) { return QString::fromUtf8(s); }

class TableDb : public CurrentDbs {
protected:
    explicit TableDb(unsigned also = kMainDbOnly) : CurrentDbs(also) {}
    void SetUp() override {
        CurrentDbs::SetUp();
        if (HasFatalFailure()) return;
    }

    void exec(const QString& q, const sql::Params& p = {}) {
        ASSERT_TRUE(gDBBasic.exec(q, p)) << q.toStdString() << ": " << gDBBasic.lastError().message.toStdString();
    }
    QVariant value(const QString& q, const sql::Params& p = {}) {
        auto v = gDBBasic.scalar(q, p);
        return v ? *v : QVariant();
    }

    ScriptedPrompter prompts;
};

}  // namespace pel::test
