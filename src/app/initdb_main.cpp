// pelmora-initdb FOLDER: lays down the databases of a new installation in FOLDER, or only the
// missing memo and postal databases of a folder already in use.
#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "db/InitDb.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QString error;
    QStringList made;
    if (!pel::initdb::LayDownMissingDatabases(folder, &made, &error)) {
        std::fprintf(stderr, "%s\n", error.toUtf8().constData());
        return 1;
    }
    QStringList names;
    for (const QString& f : made) names << QFileInfo(f).fileName();
    std::printf("%s\n", QStringLiteral("데이터베이스를 만들었습니다: %1 (%2)")
                             .arg(folder, names.join(QStringLiteral(", ")))
                             .toUtf8()
                             .constData());
    return 0;
}
