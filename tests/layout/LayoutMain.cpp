// The layout tests run on a screen of 1024×768, the smallest a counter is set up with: the
// offscreen platform is given a screen of that size through its configuration file.
#include <QByteArray>
#include <QTemporaryFile>

#include "support/TestRun.h"

int main(int argc, char** argv) {
    QTemporaryFile config;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if ((platform.isEmpty() || platform == "offscreen") && config.open()) {
        config.write(R"({"screens": [{"name": "counter", "x": 0, "y": 0, "width": 1024, "height": 768,)"
                     R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        config.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    }
    return pel::test::RunTests(argc, argv);
}
