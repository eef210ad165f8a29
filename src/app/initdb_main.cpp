// pelmora-initdb FOLDER: lays down the databases of a new installation in FOLDER, or only the
// missing memo and postal databases of a folder already in use (a missing credit database there is
// named, and the run ends in failure).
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
    const bool ok = pel::initdb::LayDownMissingDatabases(folder, &made, &error);
    // What was laid down is told even when the folder still lacks a file the tool does not make.
    if (!made.isEmpty()) {
        QStringList names;
        for (const QString& f : made) names << QFileInfo(f).fileName();
        std::printf("%s\n", QStringLiteral("데이터베이스를 만들었습니다: %1 (%2)")
                                 .arg(folder, names.join(QStringLiteral(", ")))
                                 .toUtf8()
                                 .constData());
    }
    if (!ok) {
        std::fprintf(stderr, "%s\n", error.toUtf8().constData());
        return 1;
    }
    return 0;
}
