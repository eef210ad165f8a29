// pelmora-initdb FOLDER: lays down the databases of a new installation in FOLDER.
#include <cstdio>

#include <QCoreApplication>
#include <QDir>

#include "db/InitDb.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QString error;
    if (!pel::initdb::CreateDeliveredDatabases(folder, &error)) {
        std::fprintf(stderr, "%s\n", error.toUtf8().constData());
        return 1;
    }
    std::printf("%s\n", QStringLiteral("데이터베이스를 만들었습니다: %1").arg(folder).toUtf8().constData());
    return 0;
}
