#pragma once
// Stand-in for the registry: application -> one INI file, section -> [section], key -> key=value.
// Files live under <root>/Pelmora/<application>.ini; the root is XDG_CONFIG_HOME unless a test
// points it elsewhere.
//
// The files are plain UTF-8 INI text, because the backup tool, the sibling programs and people
// editing them by hand read and write them too: section names and keys as they are (Korean
// included, [General] is an ordinary section), one "key=value" per line, lines starting with ';' or
// '#' are comments and are kept when the file is written. A value with blanks at either end, a line
// break or a leading double quote is written in double quotes with \" \\ \n \r \t escapes; every
// other value is written as it is.
//
// Files an earlier version wrote in Qt's own INI dialect (keys and sections as %XX / %UXXXX escapes,
// [%General], values with Qt's quoting) are still read; the next write turns the whole file plain.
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
    // Writes and flushes at once (other programs read some keys); the file is replaced as a whole,
    // never left half written. False when the write failed.
    static bool set(const QString& app, const QString& section, const QString& key, const QString& value);
    static bool remove(const QString& app, const QString& section, const QString& key);
    static QString fileFor(const QString& app);
};

// The program's own application names.
inline const QString kAppSettings = QStringLiteral("식당관리");
inline const QString kSectionEnv = QStringLiteral("환경설정");

}  // namespace pel
