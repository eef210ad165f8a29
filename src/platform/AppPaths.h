#pragma once
// Where the program's files are. Tests point the whole object at a temporary folder.
#include <QString>

namespace pel {

class AppPaths {
public:
    // Pelmora's writable folder: $XDG_DATA_HOME/Pelmora (normally ~/.local/share/Pelmora).
    static QString writableDir();
    static QString defaultDataDir();    // <writable>/Dbs
    static QString defaultReportDir();  // <writable>/Rpt
    static QString exportDir();         // <writable>/ExpExcel
    // The folder of read-only resources (Image/, ...): next to the program in the build tree,
    // else <prefix>/share/pelmora.
    static QString resourceDir();
    // The folder the program runs from (sibling tools such as the compression tool sit there).
    static QString programDir();

    static void setWritableDir(const QString& dir);  // empty restores the default
    static void setResourceDir(const QString& dir);
    static void setProgramDir(const QString& dir);
};

}  // namespace pel
