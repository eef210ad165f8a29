#pragma once
// Program-wide state, in one place. Field names are the names the rest of the program knows them by.
#include <QString>

namespace pel {

struct AppState {
    QString gAppTitle = QStringLiteral("Pelmora");
    QString gDBPath;         // data folder, with no trailing separator
    QString gDBBasicFile;    // dbBasic.db
    QString gDBCreditFile;   // dbCredit.db
    QString gDBPostFile;     // dbPost.db
    QString gRptPath;        // report folder
    QString gStoreName = QStringLiteral("Quenwick소프트");
    int gDecimalPlaces = 0;  // 0..2
    bool gPassOK = false;    // result of the last login or password-gate prompt only
    bool gBackupStarted = false;
};

AppState& appState();

}  // namespace pel
