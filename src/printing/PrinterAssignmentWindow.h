#pragma once
// The printer assignment (form name "FrmSetPrinter2", caption "프린트 드라이버 설정"): for one
// purpose (0 counter, 1 settlement, 2 kitchen 1, 3 kitchen 2) either a printer of the system or,
// except for the settlement report, a receipt printer driven directly on a serial port with its
// port and speed. The port list offers COM1 to COM15; a device path stored by hand is offered too.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace pel::printing {

class PrinterAssignmentWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmSetPrinter2";
    static constexpr int kPorts = 15;

    explicit PrinterAssignmentWindow(QWidget* parent = nullptr);
    void InitForm(int byGubun);
    void directToggled(bool checked);  // chkDirectControl click
    void listClicked();                // List1 click
    void confirm();                    // 프린터선택(&S)

    QLabel* Spn기본프린터;
    QListWidget* List1;
    QCheckBox* chkDirectControl;
    QGroupBox* portFrame;
    QComboBox* Combo1;  // port
    QComboBox* Combo2;  // speed
    QPushButton* Command1;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    int m_gubun = 0;
};

}  // namespace pel::printing
