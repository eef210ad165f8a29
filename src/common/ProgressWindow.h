#pragma once
// A small progress window for long operations (form FrmProgress). It is not modal: the other
// windows go on taking clicks and keys while it shows.
#include <QDialog>

class QProgressBar;

namespace pel {

class ProgressWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmProgress";

    explicit ProgressWindow(QWidget* parent = nullptr);

    // Caption := sTitle; maximum := lMaxValue clamped to 32767 (0 or less keeps the old one);
    // value := 0; shows the window and paints it at once.
    void SetFormMode(const QString& sTitle, long lMaxValue);
    // One step; at the maximum the bar starts again at 0.
    void ProgInc();

    QProgressBar* progressBar;
};

}  // namespace pel
