// "데이터압축": the backup and restore tool that the program starts at exit and from its data menu.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "shell/BackupTool.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTranslator qtKorean;  // the folder dialog's own texts in Korean
    if (qtKorean.load(QLocale(QLocale::Korean, QLocale::SouthKorea), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtKorean);
    return pel::backup::RunTool(QApplication::arguments().mid(1));
}
