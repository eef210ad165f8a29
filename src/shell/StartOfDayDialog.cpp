/*
 * The start-of-day window. The constructor builds three number boxes, the guest-count check box
 * and the save button, then LoadValues fills the table count and starting cash from the Init row
 * and the copy count and prompt flag from the settings store. Save checks every box and writes,
 * through SaveStartOfDay, only the Init fields that differ from what was loaded. It then writes
 * the two settings, marks the day started and opens the table map, and the reservation book when
 * today has a reservation. m_loaded and m_loadedCash carry what LoadValues read over to Save,
 * which compares the boxes against them.
 */
#include "shell/StartOfDayDialog.h"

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
#include "common/InputChecks.h"
#include "common/DbMessages.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "shell/ScreenRegistry.h"
#include "shell/ShellUi.h"
#include "shell/StartOfDay.h"
#include "shell/Startup.h"

namespace pel {

namespace {
// Shared by every instance of the window; while it is empty, eventFilter opens nothing and the
// boxes take typed numbers only.
NumberKeypad g_keypad;

const QString kRegistration = QStringLiteral("Registration");
const QString kCopiesKey = QStringLiteral("출력장수");
const QString kAutoShowKey = QStringLiteral("AutoShowCliCnt");
// Larger values are no table count, amount or copy count anybody means.
constexpr Currency kLargest = Currency::fromWhole(1000000000000);

// kCaptions, kBoxNames and kKeypadCaptions use the same index as m_boxes: 0 is the table count, 1
// the starting cash and 2 the ticket copies.
const QString kCaptions[3] = {QStringLiteral("테이블갯수"), QStringLiteral("시작  금액"), QStringLiteral("메뉴출력장수")};
const char* const kBoxNames[3] = {"tableCountBox", "startingCashBox", "ticketCopiesBox"};
const QString kKeypadCaptions[3] = {QStringLiteral("시작설정(테이블갯수)"), QStringLiteral("시작설정(시작금액)"),
                                    QStringLiteral("시작설정(메뉴출력장수)")};

// The starting cash box as its refusals name it, in brackets (the keypad takes the bare name and
// adds them itself).
QString cashField() { return QStringLiteral("[") + kCaptions[1].simplified() + QStringLiteral("]"); }

}  // namespace

void SetNumberKeypad(NumberKeypad keypad) { g_keypad = std::move(keypad); }

StartOfDayDialog::StartOfDayDialog(sql::Database& db, sql::Database& creditDb, QWidget* parent)
    : QDialog(parent), m_db(db), m_creditDb(creditDb) {
    setObjectName(QString::fromLatin1(kFormName));
    setWindowTitle(QStringLiteral("시작 설정"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    // A hidden 1x1 box at the top-left corner; the keypad is placed below it rather than below the
    // box that was touched.
    keypadAnchor = new QLineEdit(this);
    keypadAnchor->setGeometry(0, 0, 1, 1);
    keypadAnchor->hide();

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
        m_boxes[i] = new QLineEdit(this);
        m_boxes[i]->setObjectName(QString::fromLatin1(kBoxNames[i]));
        m_boxes[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_boxes[i]->setFont(boxFont);
        m_boxes[i]->setMinimumHeight(40);
        m_boxes[i]->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        m_boxes[i]->installEventFilter(this);
        // textEdited fires only on the user's own edits, never on setText, so the text LoadValues
        // puts in a box stays exactly as given and can still match m_loadedCash.
        connect(m_boxes[i], &QLineEdit::textEdited, this, [this, i] { FormatNumberBox(m_boxes[i]); });
        panel->setMinimumHeight(40);
        grid->addWidget(panel, i, 0);
        grid->addWidget(m_boxes[i], i, 1);
    }
    tableCountBox = m_boxes[0];
    startingCashBox = m_boxes[1];
    ticketCopiesBox = m_boxes[2];

    autoGuestCountBox = new QCheckBox(QStringLiteral("손님수 입력창 자동으로 띄우기"), this);
    QFont chkFont;
    chkFont.setFamilies(boxFont.families());
    chkFont.setPointSizeF(14.25);
    autoGuestCountBox->setFont(chkFont);
    autoGuestCountBox->setChecked(true);

    saveButton = new QPushButton(QStringLiteral("확인(&S)"), this);
    saveButton->setMinimumHeight(40);
    saveButton->setAutoDefault(true);  // Enter on the focused button saves
    saveButton->setStyleSheet(QStringLiteral("QPushButton { font-size: 12pt; font-weight: bold; }"));
    connect(saveButton, &QPushButton::clicked, this, [this] { Save(); });

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(14, 14, 14, 12);
    v->setSpacing(10);
    v->addLayout(grid);
    v->addWidget(autoGuestCountBox);
    v->addWidget(saveButton);
    // The window is at least 324x242, larger only if its layout needs more, and it cannot be
    // resized.
    setFixedSize(QSize(324, 242).expandedTo(sizeHint()));

    InstallEnterToTab(this);
    setProperty(kStartUpPositionProperty, static_cast<int>(StartUpPosition::CenterOwner));
    CenterForm(this, true);
    // Runs last, once every box exists; after a failed read the boxes stay empty, the check box
    // stays ticked and m_loaded stays nullopt.
    LoadValues();
}

void StartOfDayDialog::LoadValues() {
    const auto init = ReadStartOfDay(m_db);
    if (!init) {
        ShowDbFailure(init.failure());
        return;
    }
    // Set even when the row is missing (nullopt), so Save then puts both Init fields in the
    // change, and SaveStartOfDay answers NoInitRow.
    m_loaded = *init;
    if (init->has_value()) {
        tableCountBox->setText(QString::number((*init)->tableCount));
        // As stored, so a fraction is neither shown rounded nor saved so when nobody changed it.
        // One past the money range (another program's) is shown as stored and kept while left so.
        m_loadedCash = (*init)->cashPastRange ? (*init)->storedCash.toPlainString() : MoneyBoxText((*init)->startKum);
        // Save compares the box with this text to tell whether a cash figure past the range was
        // left untouched.
        startingCashBox->setText(m_loadedCash);
    }
    const QString copies = SettingsStore::get(kAppSettings, kRegistration, kCopiesKey, QStringLiteral("1"));
    ticketCopiesBox->setText(MoneyText(ParseMoney(copies).value_or(Currency()), 0, true));
    const QString autoShow =
        SettingsStore::get(appState().gAppTitle, kSectionEnv, kAutoShowKey, QStringLiteral("1"));
    // The prompt is on for any nonzero number, and off for 0 or for text that does not parse.
    autoGuestCountBox->setChecked(ParseMoney(autoShow).value_or(Currency()) != Currency());
}

bool StartOfDayDialog::eventFilter(QObject* o, QEvent* e) {
    // Only a mouse release opens the keypad, and only the cash box gets money rules; the event is
    // still passed on to QDialog::eventFilter.
    if (e->type() == QEvent::MouseButtonRelease && g_keypad) {
        for (int i = 0; i < 3; ++i)
            if (o == m_boxes[i])
                g_keypad(m_boxes[i], kKeypadCaptions[i], keypadAnchor,
                         m_boxes[i] == startingCashBox
                             ? std::optional<KeypadMoney>(KeypadMoney{
                                   .field = kCaptions[1].simplified(),
                                   .decimals = appState().gDecimalPlaces})
                             : std::nullopt);
    }
    return QDialog::eventFilter(o, e);
}

bool StartOfDayDialog::Save() {
    // Every box must hold a number before anything is written.
    Currency value[3];
    // A starting cash past the money range whose text is unchanged is neither parsed, checked nor
    // written, so the stored figure survives exactly as it is.
    const bool cashKept = m_loaded && m_loaded->cashPastRange && startingCashBox->text() == m_loadedCash;
    for (int i = 0; i < 3; ++i) {
        if (i == 1 && cashKept) continue;
        const std::optional<Currency> v = ParseMoney(m_boxes[i]->text());
        // Example: "1000000000000" equals kLargest and is refused, just like text that does not
        // parse.
        if (!v || *v >= kLargest || *v <= -kLargest) {
            MsgWarn(QStringLiteral("[") + kCaptions[i].simplified() + QStringLiteral("]에 숫자를 입력하세요."));
            m_boxes[i]->setFocus();
            m_boxes[i]->selectAll();
            return false;
        }
        value[i] = *v;
    }
    // The starting cash takes the setting's places (a stored figure left as given keeps its own).
    if (const int places = MoneyBoxDecimals(startingCashBox->text(), m_loadedCash);
        !cashKept && value[1].rounded({places, Rounding::HalfEven}) != value[1]) {
        // Example: with places 0, "1000.5" rounds half-even to 1000, which differs from 1000.5, so
        // the value is refused.
        MsgWarn(DecimalsRefusalText(cashField(), places));
        startingCashBox->setFocus();
        startingCashBox->selectAll();
        return false;
    }
    // Only the table count and the cash must be at least 0; a negative copy count is raised to 1
    // further down.
    for (int i = 0; i < 2; ++i) {
        if (value[i] < Currency()) {
            MsgWarn(QStringLiteral("[") + kCaptions[i].simplified() + QStringLiteral("]은(는) 0 이상이어야 합니다."));
            m_boxes[i]->setFocus();
            m_boxes[i]->selectAll();
            return false;
        }
    }

    // Whole numbers are taken only once they are known to fit an int.
    // Whole numbers: halves go to the even neighbour (0.5 -> 0, 2.5 -> 2).
    int copies = static_cast<int>(std::clamp<int64_t>(value[2].roundedUnits(Rounding::HalfEven), 0, 2147483647));
    // Example: 0.5 rounds half-even to 0, so the box is reset to 1 and the value 1 is used.
    if (copies < 1) {
        MsgInfo(QStringLiteral("메뉴출력장수는 최소 1이상입니다."));
        ticketCopiesBox->setText(QStringLiteral("1"));
        copies = 1;
    }
    // The min keeps a huge count inside int. Example: 160.4 rounds to 160 and is kept. 160.6 is
    // above 160, and 170 is first cut to 161; both then become 160 with the notice.
    int tables = static_cast<int>(std::min<int64_t>(value[0].roundedUnits(Rounding::HalfEven), kMaxTables + 1));
    if (value[0] > Currency::fromWhole(kMaxTables)) {
        MsgInfo(QStringLiteral("테이블은 160개까지 관리가능합니다."));
        tables = kMaxTables;
    }
    // Only what differs from what the window loaded is written: a field left so keeps whatever
    // another station stored there meanwhile.
    StartOfDayChange change;
    // Example: loaded 20 and still 20 means the table count is left out of the change, so another
    // station's newer count stays.
    if (!m_loaded || tables != m_loaded->tableCount) change.tables = tables;
    // A past-range cash that was retyped is always written, because its loaded startKum holds no
    // figure to compare with.
    if (!cashKept && (!m_loaded || m_loaded->cashPastRange || value[1] != m_loaded->startKum))
        change.startKum = value[1];

    // m_loaded goes in as shown, so a written field that another station changed since LoadValues
    // makes the save refused.
    const auto saved = SaveStartOfDay(m_db, m_loaded, change);
    if (!saved) return ShowDbFailure(saved.failure());
    if (saved->status == StartOfDaySave::Changed) {
        MsgWarn(QStringLiteral("다른 곳에서 자료가 변경되었습니다. 자료를 다시 확인하세요."));
        // Reloading overwrites every box, including what the user typed.
        LoadValues();  // what is stored now
        return false;
    }
    if (saved->status == StartOfDaySave::TableInUse) {
        // Both %1 placeholders take the same table number.
        MsgWarn(QStringLiteral("%1번 테이블이 사용중입니다.\r\n테이블갯수는 %1개 이상이어야 합니다.").arg(saved->tableInUse));
        tableCountBox->setFocus();
        tableCountBox->selectAll();
        return false;
    }
    if (saved->status == StartOfDaySave::NoInitRow) {
        MsgWarn(QStringLiteral("시작 설정 자료(Init)가 데이터베이스에 없어 저장하지 못했습니다.") + QStringLiteral("\r\n") +
                QStringLiteral("데이터베이스를 확인하십시요."));
        return false;
    }
    // The settings are written only after Init was saved; a failed write warns but does not stop
    // the day.
    const bool copiesKept = SettingsStore::set(kAppSettings, kRegistration, kCopiesKey, QString::number(copies));
    const QString autoShow = autoGuestCountBox->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    const bool autoShowKept = SettingsStore::set(appState().gAppTitle, kSectionEnv, kAutoShowKey, autoShow);
    // The day starts anyway (tables and starting cash are stored); the user learns what was not kept.
    if (!copiesKept || !autoShowKept)
        MsgWarn(QStringLiteral("메뉴출력장수와 손님수 입력 설정을 저장하지 못했습니다.") + QStringLiteral("\r\n") +
                QStringLiteral("설정 파일을 확인하십시요."));
    accept();
    // From here on, DayHasStarted answers true for the rest of this run without reading the
    // database.
    SetDayStarted(true);

    openScreen(QStringLiteral("FrmTrade"));
    // The reservation book opens only when its opener is registered and the credit database has a
    // reservation dated today. A failed read shows its box, yet Save still returns true because
    // Init was already saved.
    if (hasScreen(QStringLiteral("FrmReservation"))) {
        const auto any = HasReservationOn(m_creditDb, clock().today());
        if (!any.ok()) ShowDbFailure(any.failure());
        else if (*any) openScreen(QStringLiteral("FrmReservation"));
    }
    return true;
}

}  // namespace pel
