#include "shell/Startup.h"

#include <algorithm>

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/AppState.h"
#include "common/DbMessages.h"
#include "common/GridPrinter.h"
#include "common/Messages.h"
#include "db/Dao.h"
#include "db/DbHandles.h"
#include "db/InitDb.h"
#include "db/ReportDb.h"
#include "db/Schema.h"
#include "platform/AppPaths.h"
#include "platform/ModalRunner.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "shell/DbFolder.h"
#include "shell/Links.h"
#include "shell/Options.h"
#include "shell/ShopRecord.h"
#include "shell/Shutdown.h"
#include "shell/StartOfDay.h"

namespace pel {

namespace {

const QString kKeyStartApp = QStringLiteral("StartApp");
const QString kKeyDbPath = QStringLiteral("db경로");
const QString kKeyDbBasic = QStringLiteral("db기초");
const QString kKeyDbCredit = QStringLiteral("db외상");
const QString kKeyDbPost = QStringLiteral("dbPost");
const QString kKeyRptPath = QStringLiteral("Rpt경로");
const QString kKeyDecimals = QStringLiteral("chk소수점");
const QString kKeyNoMsg = QStringLiteral("NoMsg");

QString envGet(const QString& key) { return SettingsStore::get(kAppSettings, kSectionEnv, key); }
void envSet(const QString& key, const QString& value) {
    SettingsStore::set(kAppSettings, kSectionEnv, key, value);  // a failed write is passed over
}

bool isFolder(const QString& p) { return !p.isEmpty() && QFileInfo(p).isDir(); }
bool isFile(const QString& p) { return !p.isEmpty() && QFileInfo(p).isFile(); }

// Twips at 1440 per logical inch.
int twips(int t, int dpi) { return t * dpi / 1440; }

// The stored data folder that was missing at this run's start (empty when there was none).
QString g_missingDataFolder;

void call(const std::function<void()>& f) {
    if (f) f();
}

}  // namespace

QString MainWindowCaption() {
    return QStringLiteral("테이블요금관리 - Pelmora Ver.") + QString::number(PELMORA_VERSION_MAJOR) + QLatin1Char('.') +
           QString::number(PELMORA_VERSION_MINOR) + QLatin1Char('.') + QString::number(PELMORA_VERSION_PATCH) +
           QStringLiteral(" 홈페이지 - ") + SupportHostName();
}

void SetShortDateFormat(int /*mode*/) {}

QString MissingDataFolderText(const QString& missing, const QString& used) {
    return QStringLiteral("데이터베이스 파일 경로가 없어졌거나 옮겨졌습니다.") + QStringLiteral("\r\n") +
           QStringLiteral("데이터베이스 파일 경로를 확인하십시요.") + QStringLiteral("\r\n\r\n") +
           QStringLiteral("없는 경로 : ") + QDir::toNativeSeparators(missing) + QStringLiteral("\r\n") +
           QStringLiteral("이번 실행에 사용하는 경로 : ") + QDir::toNativeSeparators(used) + QStringLiteral("\r\n\r\n") +
           QStringLiteral("설정은 바꾸지 않았습니다. 경로가 다시 연결되면 다음 실행부터 원래 경로를 사용합니다.");
}

QString MissingDataFolder() { return g_missingDataFolder; }

QString MissingDataFolderAdvice(const QString& missing) {
    return QStringLiteral("\r\n\r\n") + QStringLiteral("저장된 데이터 폴더 ") + QDir::toNativeSeparators(missing) +
           QStringLiteral(" 이(가) 없습니다.") + QStringLiteral("\r\n") +
           QStringLiteral("네트워크 공유 폴더라면 연결한 뒤 프로그램을 다시 실행하십시오.");
}

void LoadEnvironmentSettings() {
    AppState& s = appState();

    const QString startApp = envGet(kKeyStartApp);
    const QString dbPath = envGet(kKeyDbPath);
    const QString dbBasic = envGet(kKeyDbBasic);
    const QString dbCredit = envGet(kKeyDbCredit);
    const QString dbPost = envGet(kKeyDbPost);
    const QString rptPath = envGet(kKeyRptPath);

    const QString decimals = envGet(kKeyDecimals);
    if (decimals.isEmpty()) {
        envSet(kKeyDecimals, QStringLiteral("0"));
        s.gDecimalPlaces = 0;
    } else {
        bool ok = false;
        const int n = decimals.trimmed().toInt(&ok);
        // Quantities and prices are shown with 0, 1 or 2 decimals; anything else would break the
        // number formats of every list.
        s.gDecimalPlaces = ok ? std::clamp(n, 0, 2) : 0;
    }

    if (startApp.isEmpty()) envSet(kKeyStartApp, clock().today().toString(QStringLiteral("yyyy-MM")));

    // The default data folder is not created: a missing folder means missing databases, which
    // start-up reports.
    const QString defaultData = QDir::cleanPath(AppPaths::defaultDataDir());
    // A stored folder that is missing (a share not mounted yet) is used for nothing this run, but it
    // stays in the settings: writing the fallback there would keep this station on its local files
    // after the share is back, apart from every other station.
    g_missingDataFolder.clear();
    if (dbPath.isEmpty()) {
        s.gDBPath = defaultData;
    } else if (!isFolder(dbPath)) {
        g_missingDataFolder = QDir::cleanPath(dbPath);
        s.gDBPath = defaultData;
        MsgWarn(MissingDataFolderText(g_missingDataFolder, s.gDBPath), QStringLiteral("파일 경로 오류"));
    } else {
        s.gDBPath = QDir::cleanPath(dbPath);
    }
    const bool keepStored = !g_missingDataFolder.isEmpty();

    const QDir data(s.gDBPath);
    s.gDBBasicFile = isFile(dbBasic) ? dbBasic : data.filePath(QString::fromLatin1(initdb::kBasicFile));
    if (isFile(dbCredit)) {
        s.gDBCreditFile = dbCredit;
    } else {
        s.gDBCreditFile = data.filePath(QString::fromLatin1(initdb::kCreditFile));
        if (!keepStored) envSet(kKeyDbCredit, s.gDBCreditFile);
    }
    s.gDBPostFile = isFile(dbPost) ? dbPost : data.filePath(QString::fromLatin1(initdb::kPostFile));

    s.gRptPath = isFolder(rptPath) ? QDir::cleanPath(rptPath) : QDir::cleanPath(AppPaths::defaultReportDir());
    if (!QFileInfo(s.gRptPath).isDir()) QDir().mkpath(s.gRptPath);

    if (!keepStored) {
        envSet(kKeyDbPath, s.gDBPath);
        envSet(kKeyDbBasic, s.gDBBasicFile);
        envSet(kKeyDbPost, s.gDBPostFile);
    }
    envSet(kKeyRptPath, s.gRptPath);
    // The backup tool reads the data folder from here: the folder this run works on, so that a
    // backup taken now holds the data the station used.
    SettingsStore::set(QStringLiteral("Backup"), QStringLiteral("DB경로"), QStringLiteral("경로"), s.gDBPath);

    // Start-up goes on without report scratch data when it cannot be made.
    if (const auto r = CreateRPTFile(); !r) ShowDbFailure(r.failure());
}

bool ReadStoreName() {
    const auto shop = ReadShopRecord(gDBBasic);
    if (!shop) {
        ShowDbFailure(shop.failure());
        return false;
    }
    if (!shop->has_value()) {
        appState().gStoreName = kDefaultStoreName;
        return false;
    }
    const QString& company = (*shop)->company;
    appState().gStoreName = company.isEmpty() ? kDefaultStoreName : company;
    return true;
}

bool HasReservationToday() {
    const auto any = HasReservationOn(gDBCredit, clock().today());
    if (!any.ok()) {
        ShowDbFailure(any.failure());
        return false;
    }
    return *any;
}

StartupHooks DefaultStartupHooks() {
    StartupHooks h;
    h.createGridPrinter = [] { createGridPrinter(appState().gAppTitle); };
    h.openDatabases = [] { return OpenDatabases(appState().gDBBasicFile, appState().gDBCreditFile); };
    h.runSchemaSteps = [] { return ShowSchemaResult(RunSchemaSteps(gDBBasic, gDBCredit)); };
    h.readOptions = [] { ReadOptions(gDBBasic); };
    h.closeAll = [] { CloseAll(); };
    h.chooseDataFolder = [] { return ChooseDbFolderAtStart(); };
    h.showInitMsg = [] {
        StartupNoticeDialog dlg;
        runModal(dlg);
    };
    return h;
}

QString DatabaseOpenFailureText(const QString& path, const DbFailure* why) {
    QString reason;
    const QFileInfo fi(path);
    if (!fi.exists()) {
        reason = QStringLiteral("파일이 없습니다.");
    } else if (!fi.isFile()) {
        reason = QStringLiteral("파일이 아닙니다.");
    } else {
        // The failed open's own error when there is one; otherwise open it once more on its own to
        // learn why (this never creates or changes the file). Opening again would wait out a lock
        // a second time and could miss one released meanwhile.
        sql::Database probe;
        const bool known = why && why->file == path;
        if (!known && probe.open(path, sql::Database::Mode::ReadWrite)) {
            reason = QStringLiteral("알 수 없는 오류입니다.");
        } else {
            const sql::Error e = known ? sql::Error{int(why->number & 0xff), int(why->number), why->description, why->engine}
                                       : probe.lastError();
            switch (e.code) {
            case SQLITE_NOTADB:
            case SQLITE_CORRUPT: reason = QStringLiteral("데이터베이스 파일이 아니거나 손상되었습니다."); break;
            case SQLITE_BUSY:
            case SQLITE_LOCKED: reason = QStringLiteral("다른 프로그램이 사용 중입니다."); break;
            case SQLITE_CANTOPEN:
            case SQLITE_READONLY:
            case SQLITE_PERM: reason = QStringLiteral("파일을 열 수 없습니다. 읽기/쓰기 권한을 확인하십시오."); break;
            default: reason = QStringLiteral("데이터베이스 오류입니다."); break;
            }
        }
    }
    return QStringLiteral("데이터베이스를 열 수 없어 프로그램을 종료합니다.") + QStringLiteral("\r\n\r\n") +
           QStringLiteral("파일 : ") + QDir::toNativeSeparators(path) + QStringLiteral("\r\n") +
           QStringLiteral("원인 : ") + reason + QStringLiteral("\r\n\r\n") +
           QStringLiteral("데이터베이스 파일 경로를 확인하십시오.");
}

StartResult StartApplication(const StartupHooks& h) {
    AppState& s = appState();
    s.gPassOK = false;
    SetShortDateFormat(0);
    LoadEnvironmentSettings();
    call(h.createGridPrinter);

    const VoidOutcome opened = h.openDatabases ? h.openDatabases() : VoidOutcome{};
    if (!gDBBasic.isOpen() || !gDBCredit.isOpen()) {
        const QString failed = gDBBasic.isOpen() ? s.gDBCreditFile : s.gDBBasicFile;
        const DbFailure* why = opened.ok() ? nullptr : &opened.failure();
        const QString missing = MissingDataFolder();
        // A folder that takes no writes fails every start the same way as a missing one.
        const bool unwritable = why && (why->number & 0xff) == SQLITE_READONLY;
        const QString advice = missing.isEmpty() ? QString() : MissingDataFolderAdvice(missing);
        if (missing.isEmpty() && !unwritable) {
            MsgWarn(DatabaseOpenFailureText(failed, why), QStringLiteral("데이터베이스 오류"));
        } else if (!h.chooseDataFolder) {
            MsgWarn(DatabaseOpenFailureText(failed, why) + advice, QStringLiteral("데이터베이스 오류"));
        } else {
            // Without usable files every start would end here; the folder window is otherwise only
            // reachable from the running program.
            const QString q = DatabaseOpenFailureText(failed, why) + advice +
                              QStringLiteral("\r\n\r\n다른 데이터 폴더를 지금 선택하시겠습니까?");
            if (MsgYesNo(q, QStringLiteral("데이터베이스 오류"), false) == vbYes && h.chooseDataFolder())
                MsgInfo(QStringLiteral("데이터 폴더를 저장하였습니다.\r\n프로그램을 다시 실행하십시오."),
                        QStringLiteral("경로 설정"));
        }
        call(h.closeAll);
        return StartResult::DatabasesFailed;
    }

    if (h.runSchemaSteps && !h.runSchemaSteps()) {  // the failing step has shown its box
        call(h.closeAll);
        return StartResult::SchemaFailed;
    }

    call(h.readOptions);
    // Only the login's own answer lets the program in.
    const bool passed = h.login && h.login();
    s.gPassOK = passed;
    if (!passed) {
        call(h.unloadMainWindow);
        call(h.closeAll);
        return StartResult::LoginFailed;
    }

    if (SettingsStore::get(s.gAppTitle, kSectionEnv, kKeyNoMsg, QStringLiteral("0")) == QStringLiteral("0"))
        call(h.showInitMsg);
    call(h.showMainWindow);
    call(h.startOfDay);
    return StartResult::Started;
}

int StartupExitStatus(StartResult r) {
    switch (r) {
    case StartResult::Started:
    case StartResult::LoginFailed: return 0;
    case StartResult::DatabasesFailed: return 2;
    case StartResult::SchemaFailed: return 3;
    }
    return 1;
}

// ---------------------------------------------------------------- StartupNoticeDialog

StartupNoticeDialog::StartupNoticeDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      picture(new QLabel(this)),
      dontShowAgainBox(new QCheckBox(QStringLiteral("다음부터 이 화면을 띄우지 않음."), this)),
      closeButton(new QPushButton(QStringLiteral("닫기(&C)"), this)) {
    setWindowTitle(QStringLiteral("안내 메세지"));
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;

    picture->setAutoFillBackground(true);
    QPalette pal = picture->palette();
    pal.setColor(QPalette::Window, Qt::white);
    picture->setPalette(pal);
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture->setFixedSize(twips(6810, dpi), twips(6060, dpi));
    const QPixmap pic(QDir(AppPaths::resourceDir()).filePath(QStringLiteral("Image/SoftwareInfoMsg.jpg")));
    if (!pic.isNull()) {
        picture->setPixmap(pic);
        picture->setFixedSize(pic.size());  // the box takes the picture's size
    }

    dontShowAgainBox->setStyleSheet(QStringLiteral("color: rgb(0,0,255);"));
    connect(dontShowAgainBox, &QCheckBox::clicked, this, [](bool ticked) {
        SettingsStore::set(appState().gAppTitle, kSectionEnv, kKeyNoMsg, ticked ? QStringLiteral("1") : QStringLiteral("0"));
    });

    closeButton->setDefault(true);
    closeButton->setAutoDefault(true);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(8, 4, 8, 6);
    bottom->addWidget(dontShowAgainBox);
    bottom->addStretch(1);
    bottom->addWidget(closeButton);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(picture);
    lay->addLayout(bottom);
    lay->setSizeConstraint(QLayout::SetFixedSize);
    closeButton->setFocus();
}

}  // namespace pel
