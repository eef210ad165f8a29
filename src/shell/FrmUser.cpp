/*
 * Runs the start-of-day dialog: three number boxes (table count, starting cash, ticket copies) and
 * the guest-count checkbox. The constructor fills them through LoadValues, from table Init of
 * gDBBasic and from SettingsStore. A mouse release on a box hands it to the keypad set through
 * SetNumberKeypad, when there is one. Each typed edit is reformatted by FormatNumberBox. Save
 * checks all three boxes before writing anything, stores the counts in Init and then the two
 * settings, closes with accept() and opens the table map, plus the reservation screen when there
 * is a reservation today.
 */
#include "shell/FrmUser.h"

#include <algorithm>

#include <cmath>

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/DbMessages.h"
#include "common/AppState.h"
#include "common/FormHelpers.h"
#include "common/Messages.h"
#include "common/TextHelpers.h"
#include "db/Dao.h"
#include "db/DbHandles.h"
#include "platform/SettingsStore.h"
#include "shell/ScreenRegistry.h"
#include "shell/ShellUi.h"
#include "shell/Startup.h"

namespace pel {

namespace {
// Shared by every FrmUser. eventFilter reads it at each mouse release, so an empty function leaves
// the boxes to typed input.
NumberKeypad g_keypad;

// The copy count is kept under kAppSettings in section Registration. The auto-show flag is kept
// under the program title in kSectionEnv. LoadValues and Save must use the same pairs.
const QString kRegistration = QStringLiteral("Registration");
const QString kCopiesKey = QStringLiteral("출력장수");
const QString kAutoShowKey = QStringLiteral("AutoShowCliCnt");
// Larger values are no table count, amount or copy count anybody means.
constexpr double kLargest = 1e12;

// Index i names box i. Warnings use the caption after simplified() has collapsed its double
// spaces, and kKeypadCaptions gives the keypad's title for the same index.
const QString kCaptions[3] = {QStringLiteral("테이블갯수"), QStringLiteral("시작  금액"), QStringLiteral("메뉴출력장수")};
const QString kKeypadCaptions[3] = {QStringLiteral("시작설정(테이블갯수)"), QStringLiteral("시작설정(시작금액)"),
                                    QStringLiteral("시작설정(메뉴출력장수)")};

// Whole numbers: halves go to the even neighbour (0.5 -> 0, 2.5 -> 2).
double wholeOf(double v) { return std::nearbyint(v); }
}  // namespace

// Takes effect at the next click, in dialogs already open too, because nothing caches the keypad.
void SetNumberKeypad(NumberKeypad keypad) { g_keypad = std::move(keypad); }

FrmUser::FrmUser(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmUser"));
    setWindowTitle(QStringLiteral("시작 설정"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    // A fixed 1x1 spot in the top-left corner that stays hidden. The keypad is positioned against
    // it rather than against the clicked box.
    txtAnchor = new QLineEdit(this);
    txtAnchor->setGeometry(0, 0, 1, 1);
    txtAnchor->hide();

    QFont boxFont;
    boxFont.setFamilies({QStringLiteral("굴림"), QStringLiteral("Gulim"), QStringLiteral("NanumGothic"),
                         QStringLiteral("NanumBarunGothic")});
    boxFont.setPointSizeF(18);
    boxFont.setBold(true);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    for (int i = 0; i < 3; ++i) {
        auto* panel = shellui::captionPanel(kCaptions[i], this);
        panel->setMinimumWidth(110);
        panel->setStyleSheet(panel->styleSheet() + QStringLiteral(" QLabel { font-size: 11pt; font-weight: bold; }"));
        txtInput[i] = new QLineEdit(this);
        txtInput[i]->setObjectName(QStringLiteral("txtInput_%1").arg(i));
        txtInput[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        txtInput[i]->setFont(boxFont);
        txtInput[i]->setMinimumHeight(40);
        txtInput[i]->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        // The filter lets a mouse release on the box call the keypad (see eventFilter).
        txtInput[i]->installEventFilter(this);
        // i is captured by value, so each lambda reformats its own box.
        connect(txtInput[i], &QLineEdit::textEdited, this, [this, i] { FormatNumberBox(txtInput[i]); });
        panel->setMinimumHeight(40);
        grid->addWidget(panel, i, 0);
        grid->addWidget(txtInput[i], i, 1);
    }

    chkAutoShowCliCnt = new QCheckBox(QStringLiteral("손님수 입력창 자동으로 띄우기"), this);
    QFont chkFont;
    chkFont.setFamilies(boxFont.families());
    chkFont.setPointSizeF(14.25);
    chkAutoShowCliCnt->setFont(chkFont);
    // Stays checked when the setting is missing, because its default "1" gives a nonzero
    // AmountValue in LoadValues.
    chkAutoShowCliCnt->setChecked(true);

    btnSave = new QPushButton(QStringLiteral("확인(&S)"), this);
    btnSave->setMinimumHeight(40);
    btnSave->setAutoDefault(true);  // Enter on the focused button saves
    btnSave->setStyleSheet(QStringLiteral("QPushButton { font-size: 12pt; font-weight: bold; }"));
    connect(btnSave, &QPushButton::clicked, this, [this] { Save(); });

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(14, 14, 14, 12);
    v->setSpacing(10);
    v->addLayout(grid);
    v->addWidget(chkAutoShowCliCnt);
    v->addWidget(btnSave);
    // At least 324x242; grows to the layout's size hint when the fonts need more room.
    setFixedSize(QSize(324, 242).expandedTo(sizeHint()));

    InstallEnterToTab(this);
    setProperty(kStartUpPositionProperty, static_cast<int>(StartUpPosition::CenterOwner));
    CenterForm(this, true);
    // Runs last, once every box and the checkbox exist.
    LoadValues();
}

void FrmUser::LoadValues() {
    sql::Snapshot rs;
    // A failed read returns before the settings are read: the copies box stays empty and the
    // checkbox keeps its checked default. An Init with no rows leaves only the first two boxes
    // empty.
    if (!ReadRows(gDBBasic, rs, QStringLiteral("SELECT * FROM Init"))) return;
    if (rs.RecordCount() > 0) {
        // Stored values are rounded half-to-even before they are formatted: a stored 12.5 shows as
        // 12, a starting cash of 1500.5 as 1500.
        txtInput[0]->setText(FormatAmount(wholeOf(sql::toDouble(rs.field(QStringLiteral("TableNum"))))));
        txtInput[1]->setText(FormatAmount(wholeOf(sql::toCurrency(rs.field(QStringLiteral("StartKum"))).toDouble())));
    }
    const QString copies = SettingsStore::get(kAppSettings, kRegistration, kCopiesKey, QStringLiteral("1"));
    txtInput[2]->setText(FormatAmount(AmountValue(copies)));
    const QString autoShow =
        SettingsStore::get(appState().gAppTitle, kSectionEnv, kAutoShowKey, QStringLiteral("1"));
    // Any stored value whose AmountValue is not 0 ticks the box.
    chkAutoShowCliCnt->setChecked(AmountValue(autoShow) != 0);
}

// The event is passed on afterwards, not consumed, so the box still receives the click after the
// keypad has written into it.
bool FrmUser::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonRelease && g_keypad) {
        for (int i = 0; i < 3; ++i)
            if (o == txtInput[i]) g_keypad(txtInput[i], kKeypadCaptions[i], txtAnchor);
    }
    return QDialog::eventFilter(o, e);
}

bool FrmUser::Save() {
    // Every box must hold a number before anything is written.
    double value[3] = {0, 0, 0};
    // Each box must parse and stay below 1e12 in size. The first box that fails gets focus with
    // its text selected, and nothing is written.
    for (int i = 0; i < 3; ++i) {
        const auto v = ParseAmount(txtInput[i]->text());
        if (!v || std::fabs(*v) >= kLargest) {
            MsgWarn(QStringLiteral("[") + kCaptions[i].simplified() + QStringLiteral("]에 숫자를 입력하세요."));
            txtInput[i]->setFocus();
            txtInput[i]->selectAll();
            return false;
        }
        value[i] = *v;
    }
    // Only the table count and the starting cash must not be negative. A negative copy count
    // reaches the clamp below and becomes 1.
    for (int i = 0; i < 2; ++i) {
        if (value[i] < 0) {
            MsgWarn(QStringLiteral("[") + kCaptions[i].simplified() + QStringLiteral("]은(는) 0 이상이어야 합니다."));
            txtInput[i]->setFocus();
            txtInput[i]->selectAll();
            return false;
        }
    }

    // Whole numbers are taken only once they are known to fit an int.
    int copies = static_cast<int>(std::clamp(wholeOf(value[2]), 0.0, 2147483647.0));
    // The clamp comes before the cast, which keeps the conversion within int. Example: 0.4 rounds
    // to 0, is raised to 1, and the box is rewritten to show 1.
    if (copies < 1) {
        MsgInfo(QStringLiteral("메뉴출력장수는 최소 1이상입니다."));
        txtInput[2]->setText(QStringLiteral("1"));
        copies = 1;
    }
    // Capping at 161 before the cast keeps huge counts out of int overflow. Any entry above 160
    // (160.3, 500) is then stored as 160 with a notice.
    int tables = static_cast<int>(std::min(wholeOf(value[0]), static_cast<double>(kMaxTables) + 1));
    if (value[0] > kMaxTables) {
        MsgInfo(QStringLiteral("테이블은 160개까지 관리가능합니다."));
        tables = kMaxTables;
    }
    // Not passed through wholeOf, unlike the two counts.
    const Currency startKum = Currency::fromDouble(value[1]);

    // The statement has no WHERE, so every row of Init receives the same two values.
    if (!gDBBasic.exec(QStringLiteral("UPDATE Init SET TableNum = ?, StartKum = ?"),
                       {tables, QVariant::fromValue(startKum)})) {
        // The extended error code is shown when it is nonzero, otherwise the basic code.
        const auto& err = gDBBasic.lastError();
        ShowErrorBox(QStringLiteral("프로그램 수행도중 오류가 발생했습니다."),
                     {err.extended ? err.extended : err.code, err.message});
        return false;
    }
    // Zero changed rows means Init has no row. Nothing has been stored, the settings are not
    // touched, and the dialog stays open.
    if (gDBBasic.changes() == 0) {
        MsgWarn(QStringLiteral("시작 설정 자료(Init)가 데이터베이스에 없어 저장하지 못했습니다.") + QStringLiteral("\r\n") +
                QStringLiteral("데이터베이스를 확인하십시요."));
        return false;
    }
    // Written only after the database update succeeded. A failed write warns but does not undo the
    // update or stop the save.
    const bool copiesKept = SettingsStore::set(kAppSettings, kRegistration, kCopiesKey, QString::number(copies));
    const QString autoShow = chkAutoShowCliCnt->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    const bool autoShowKept = SettingsStore::set(appState().gAppTitle, kSectionEnv, kAutoShowKey, autoShow);
    // The day starts anyway (tables and starting cash are stored); the user learns what was not kept.
    if (!copiesKept || !autoShowKept)
        MsgWarn(QStringLiteral("메뉴출력장수와 손님수 입력 설정을 저장하지 못했습니다.") + QStringLiteral("\r\n") +
                QStringLiteral("설정 파일을 확인하십시요."));
    // The dialog closes, and Save returns true, even when the settings warning was shown.
    accept();

    openScreen(QStringLiteral("FrmTrade"));
    // The reservation screen opens only when its opener is registered and HasReservationToday
    // finds a reservation.
    if (hasScreen(QStringLiteral("FrmReservation")) && HasReservationToday())
        openScreen(QStringLiteral("FrmReservation"));
    return true;
}

}  // namespace pel
