#pragma once
// A temporary folder per test, with settings, data and writable folders pointed into it.
#include <QTemporaryDir>

#include "platform/AppPaths.h"
#include "platform/SettingsStore.h"

namespace pel::test {

class TempEnv {
public:
    TempEnv() {
        SettingsStore::setRoot(m_dir.path() + QStringLiteral("/config"));
        AppPaths::setWritableDir(m_dir.path() + QStringLiteral("/share/Pelmora"));
    }
    ~TempEnv() {
        SettingsStore::setRoot({});
        AppPaths::setWritableDir({});
    }
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

}  // namespace pel::test
