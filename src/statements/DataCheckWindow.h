#pragma once
// "자료검증" (form FrmVerify): recomputes purchase totals, supplier and customer balances and stock,
// repairs what has drifted and offers the list of repairs in "자료검증 결과" (form FrmVerifyReport).
// The check runs by itself the first time the window is activated; 시작 runs it again.
#include <QPointer>
#include <QWidget>

#include "statements/StatementsDb.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace pel {

// The list of repairs of the last run, one line each.
class DataCheckReportWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmVerifyReport";
    explicit DataCheckReportWindow(QWidget* parent = nullptr);
    QListWidget* List1;
};

class DataCheckWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmVerify";
    explicit DataCheckWindow(const statements::Connections& books, QWidget* parent = nullptr);
    ~DataCheckWindow() override;

    // One whole run: count, check, repair, report.
    void Run();
    DataCheckReportWindow* report() const { return m_report.data(); }

    QLabel* Label1[2];
    QPushButton* btnStart;
    QPushButton* btnClose;
    QProgressBar* ProgressBar1;

protected:
    bool event(QEvent* e) override;

private:
    void step();
    statements::Connections m_books;
    QPointer<DataCheckReportWindow> m_report;
    // The run of the first activation, once the window has its place.
    void runOncePlaced();
    bool m_bAutoStart = true;
    long long m_done = 0, m_max = 0;
    int m_shownPercent = -1;
};

}  // namespace pel
