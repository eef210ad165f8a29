#include "shell/Shutdown.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

#include "db/Dao.h"
#include "db/DbHandles.h"
#include "db/ReportDb.h"
#include "common/FormHelpers.h"
#include "platform/AppPaths.h"

namespace pel {

namespace {
const QString kMainName = QStringLiteral("FrmMain");

bool isMain(const QWidget* w) { return w->objectName().compare(kMainName, Qt::CaseInsensitive) == 0; }

// Windows a person would call "a window of the program": not menus, tool tips or other popups.
bool isProgramWindow(const QWidget* w) {
    const Qt::WindowType t = w->windowType();
    return w->isWindow() && (t == Qt::Window || t == Qt::Dialog || t == Qt::Tool || t == Qt::Sheet);
}

// Every window but the main one, and the child windows inside it. Unnamed windows count too (the
// shared UnloadFormsExcept leaves those alone): nothing may outlive the databases.
void closeOtherWindows() {
    QList<QPointer<QWidget>> tops;
    for (QWidget* w : QApplication::topLevelWidgets()) tops << w;
    for (const QPointer<QWidget>& p : tops) {
        if (!p || !isProgramWindow(p)) continue;
        if (!isMain(p)) {
            p->close();
            continue;
        }
        for (QMdiArea* area : p->findChildren<QMdiArea*>())
            for (QMdiSubWindow* sub : area->subWindowList()) sub->close();
    }
}

// Set while the databases stay closed for the backup tool.
bool g_closedForBackup = false;

}  // namespace

void CloseAll() {
    const bool handedOff = g_closedForBackup && !gDBBasic.isOpen() && !gDBCredit.isOpen();
    if (!handedOff) closeOtherWindows();
    gDBBasic.close();
    gDBCredit.close();
    CloseRPTFile();
}

void CloseForBackup(const QString& keepForm) {
    if (keepForm.isEmpty() || keepForm.compare(kMainName, Qt::CaseInsensitive) == 0) {
        closeOtherWindows();
    } else {
        UnloadFormsExcept(keepForm);
    }
    gDBBasic.close();
    gDBCredit.close();
    g_closedForBackup = true;
}

const QStringList& TempReportDBNames() {
    static const QStringList names = {
        QStringLiteral("dbAnalysis.mdb"),  QStringLiteral("dbDaily.mdb"),     QStringLiteral("dbInOut.mdb"),
        QStringLiteral("LedgerList.mdb"),  QStringLiteral("PeriodInOut.mdb"), QStringLiteral("PerMonthly.mdb"),
        QStringLiteral("dbCharge.mdb"),    QStringLiteral("dbNonKum.mdb"),    QStringLiteral("dbProduct.mdb"),
        QStringLiteral("dbMoney.mdb"),     QStringLiteral("dbPerTrader.mdb"), QStringLiteral("dbTradeAll.mdb"),
        QStringLiteral("dbResult.mdb"),    QStringLiteral("dbReTrade.mdb"),   QStringLiteral("dbList.mdb")};
    return names;
}

void RemoveTempReportDBs() {
    // The older family kept these in a fixed Windows folder that has no counterpart here.
}

int RemoveTempReportDBsIn(const QString& folder) {
    const QFileInfo fi(folder);
    if (folder.isEmpty() || !fi.isDir()) return 0;
    const QString dir = QDir(fi.canonicalFilePath()).absolutePath();
    const QString own = QFileInfo(AppPaths::writableDir()).canonicalFilePath();
    if (own.isEmpty() || !(dir == own || dir.startsWith(own + QLatin1Char('/')))) return 0;
    int removed = 0;
    for (const QString& name : TempReportDBNames()) {
        const QString path = QDir(dir).filePath(name);
        // Skipped quietly when absent or not deletable; the shut-down goes on.
        if (QFileInfo(path).isFile() && QFile::remove(path)) ++removed;
    }
    return removed;
}

}  // namespace pel
