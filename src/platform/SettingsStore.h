#pragma once
// Stand-in for the registry: application -> one INI file, section -> group, key -> key.
// Files live under <root>/Pelmora/<application>.ini; the root is XDG_CONFIG_HOME unless a test
// points it elsewhere.
#include <QString>

namespace pel {

class SettingsStore {
public:
    static QString root();
    static void setRoot(const QString& dir);  // empty restores the default

    // The stored text, or def when the key is absent.
    static QString get(const QString& app, const QString& section, const QString& key,
                       const QString& def = QString());
    static bool contains(const QString& app, const QString& section, const QString& key);
    // Writes and flushes at once (other programs read some keys). False when the write failed.
    static bool set(const QString& app, const QString& section, const QString& key, const QString& value);
    static bool remove(const QString& app, const QString& section, const QString& key);
    static QString fileFor(const QString& app);
};

// The program's own application names.
inline const QString kAppSettings = QStringLiteral("식당관리");
inline const QString kSectionEnv = QStringLiteral("환경설정");

}  // namespace pel
