/*
 * A dialog that assigns a printer to one purpose. The constructor places the widgets at twip
 * positions, fills the list with the system's printers, the ports COM1 to COM15 and fixed speeds,
 * and wires the clicks. InitForm must then be called with the purpose to show its stored Drive
 * value, port and speed. Ticking the check box swaps the printer list for the port frame, and a
 * list click copies the name into the label. confirm writes either the direct value with its port
 * and speed, or the chosen printer name, to the settings, and then closes.
 */
#include "printing/PrinterAssignmentWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "common/FormHelpers.h"
#include "common/Messages.h"
#include "common/RptPrinter.h"
#include "platform/SettingsStore.h"
#include "printing/PrintRoute.h"
#include "shell/Links.h"
#include "tables/TableUi.h"

namespace pel::printing {

namespace {
// Values outside 0..3 clamp to the nearest purpose, so -1 gives the counter and 7 gives kitchen 2.
Purpose purposeOf(int gubun) { return static_cast<Purpose>(std::clamp(gubun, 0, 3)); }
QString portKey(int gubun) { return keysOf(purposeOf(gubun)).portPrefix + QStringLiteral("CommPort"); }
QString speedKey(int gubun) { return keysOf(purposeOf(gubun)).portPrefix + QStringLiteral("CommBPS"); }
}  // namespace

PrinterAssignmentWindow::PrinterAssignmentWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QString::fromLatin1(kFormName));
    setWindowTitle(QStringLiteral("프린트 드라이버 설정"));
    setFixedSize(tables::TwipsRect(0, 0, 5400, 4800).size());
    move(TwipsToPixelsX(3765), TwipsToPixelsY(1200));

    auto* title = new QLabel(QStringLiteral("설정프린터"), this);
    title->setObjectName(QStringLiteral("SSPanel1"));
    title->setFrameShape(QFrame::Panel);
    title->setAlignment(Qt::AlignCenter);
    title->setGeometry(tables::TwipsRect(120, 120, 1200, 360));
    Spn기본프린터 = new QLabel(this);
    Spn기본프린터->setObjectName(QStringLiteral("Spn기본프린터"));
    Spn기본프린터->setFrameShape(QFrame::Panel);
    Spn기본프린터->setFrameShadow(QFrame::Sunken);
    Spn기본프린터->setGeometry(tables::TwipsRect(1320, 120, 3960, 360));
    auto* listLabel = new QLabel(QStringLiteral("프린트 설정"), this);
    listLabel->setGeometry(tables::TwipsRect(120, 600, 2000, 240));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(tables::TwipsRect(120, 860, 5160, 1800));
    chkDirectControl = new QCheckBox(QStringLiteral("제어코드(시리얼)"), this);
    chkDirectControl->setObjectName(QStringLiteral("chkDirectControl"));
    chkDirectControl->setGeometry(tables::TwipsRect(120, 2760, 2400, 300));
    portFrame = new QGroupBox(this);
    portFrame->setGeometry(tables::TwipsRect(120, 3080, 5160, 780));
    auto* portLabel = new QLabel(QStringLiteral("포트:"), portFrame);
    portLabel->setGeometry(tables::TwipsRect(120, 240, 600, 300));
    Combo1 = new QComboBox(portFrame);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setGeometry(tables::TwipsRect(720, 200, 1600, 360));
    auto* speedLabel = new QLabel(QStringLiteral("BPS:"), portFrame);
    speedLabel->setGeometry(tables::TwipsRect(2520, 240, 600, 300));
    Combo2 = new QComboBox(portFrame);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->setEditable(true);
    Combo2->setGeometry(tables::TwipsRect(3120, 200, 1900, 360));
    Command1 = new QPushButton(QStringLiteral("프린터선택(&S)"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(tables::TwipsRect(3000, 3960, 2280, 600));

    // Load: the system's printers in its order, the ports and speeds.
    for (const PrinterEntry& p : printerCatalog().printers()) List1->addItem(p.deviceName);
    // The check box stays hidden until InitForm shows it for a purpose that has a direct route.
    // The port frame stays disabled until direct is ticked.
    chkDirectControl->hide();
    portFrame->setEnabled(false);
    for (int n = 1; n <= kPorts; ++n) Combo1->addItem(QStringLiteral("COM") + QString::number(n));
    Combo1->setCurrentIndex(0);
    for (const char* s : {"2400", "4800", "9600", "19200", "38400", "57600", "115200"}) Combo2->addItem(QString::fromLatin1(s));
    // The last speed, 115200, is the preselected one and matches kDefaultSpeed.
    Combo2->setCurrentIndex(Combo2->count() - 1);

    connect(chkDirectControl, &QCheckBox::clicked, this, [this](bool on) { directToggled(on); });
    connect(List1, &QListWidget::itemClicked, this, [this] { listClicked(); });
    connect(Command1, &QPushButton::clicked, this, [this] { confirm(); });
}

void PrinterAssignmentWindow::InitForm(int byGubun) {
    // Stored clamped, so confirm writes to the same purpose's keys that were shown.
    m_gubun = std::clamp(byGubun, 0, 3);
    const Purpose p = purposeOf(m_gubun);
    const bool hasDirect = !keysOf(p).directValue.isEmpty();
    chkDirectControl->setVisible(hasDirect);
    // The label text starts with a blank; the endsWith test below is unaffected by it.
    Spn기본프린터->setText(QStringLiteral(" ") + driveValue(p));
    if (!hasDirect) return;
    // Direct is recognised here by the "DirectControl" suffix, not by an exact comparison as in
    // isDirect. setChecked does not emit clicked, so directToggled is called by hand to clear the
    // label and swap the enabled parts.
    if (Spn기본프린터->text().endsWith(QStringLiteral("DirectControl"))) {
        chkDirectControl->setChecked(true);
        directToggled(true);
    }
    const QString port = SettingsStore::get(kAppSettings, kSectionEnv, portKey(m_gubun), QStringLiteral("0")).trimmed();
    bool numeric = false;
    const int n = port.toInt(&numeric);
    // Worked example: a stored "3" selects index 2, which is COM3. A stored "0" sets index -1, so
    // no port is selected. A number above 15 keeps COM1, the selection made in the constructor.
    if (numeric) {
        if (n <= kPorts) Combo1->setCurrentIndex(n - 1);  // 0 (or less): no port selected
    } else if (!port.isEmpty()) {
        // The path goes after COM15, at index 15 or later, which confirm recognises and stores as
        // text.
        Combo1->addItem(port);  // a device path stored by hand
        Combo1->setCurrentIndex(Combo1->count() - 1);
    }
    // Combo2 is editable, so a stored speed that is not in the list still shows as typed text.
    Combo2->setCurrentText(SettingsStore::get(kAppSettings, kSectionEnv, speedKey(m_gubun), kDefaultSpeed));
}

void PrinterAssignmentWindow::directToggled(bool checked) {
    // The label is cleared only when direct is turned on. Turning it off leaves the label empty
    // until a printer is clicked.
    if (checked) Spn기본프린터->clear();
    List1->setEnabled(!checked);
    portFrame->setEnabled(checked);
}

void PrinterAssignmentWindow::listClicked() {
    if (QListWidgetItem* it = List1->currentItem()) Spn기본프린터->setText(QStringLiteral(" ") + it->text());
}

void PrinterAssignmentWindow::confirm() {
    const PurposeKeys& k = keysOf(purposeOf(m_gubun));
    // Only purposes with a direct value can take this branch. Settlement's box is hidden, so it
    // always stores a printer name.
    if (!k.directValue.isEmpty() && chkDirectControl->isChecked()) {
        // A direct printer without a port would send the receipts nowhere (or to whatever sits on COM1).
        if (Combo1->currentIndex() < 0) {
            MsgInfo(QStringLiteral("제어코드(시리얼) 프린터의 포트를 선택하십시오."), QString());
            Combo1->setFocus();
            return;
        }
        const QString speed = Combo2->currentText().trimmed();
        bool ok = false;
        const int baud = speed.toInt(&ok);
        // The text is trimmed before the check, so "9600 " is accepted. "abc" and "0" are refused.
        if (!ok || baud <= 0) {
            MsgInfo(QStringLiteral("통신속도(BPS)를 숫자로 입력하십시오."), QString());
            Combo2->setFocus();
            return;
        }
        const int idx = Combo1->currentIndex();
        // Worked example: index 2 is stored as "3", which InitForm reads back as numeric. A
        // hand-stored path, at index 15 or later, is stored as its text.
        const QString port = idx < kPorts ? QString::number(idx + 1) : Combo1->currentText();
        // The Drive value becomes the purpose's direct value exactly, which is what isDirect
        // compares against.
        SettingsStore::set(kAppSettings, kSectionDrive, k.driveKey, k.directValue);
        SettingsStore::set(kAppSettings, kSectionEnv, portKey(m_gubun), port);
        SettingsStore::set(kAppSettings, kSectionEnv, speedKey(m_gubun), speed);
    } else {
        QListWidgetItem* it = List1->currentItem();
        // With no selected item the Drive value is written empty, which pageRouteFor treats as the
        // system's default printer.
        const QString name = it && it->isSelected() ? it->text() : QString();
        SettingsStore::set(kAppSettings, kSectionDrive, k.driveKey, name);
    }
    ShowFloatMsg(QStringLiteral("프린터가 선택되었습니다."), 500, 1, kFloatCyan);
    close();
}

void PrinterAssignmentWindow::keyPressEvent(QKeyEvent* e) {
    // F1 opens help, and Escape closes the dialog rather than going through QDialog's own
    // handling. Every other key goes to QDialog.
    if (e->key() == Qt::Key_F1) {
        ShowHelpWindow(this);
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace pel::printing
