#include "statements/DataCheckWindow.h"

#include <algorithm>
#include <climits>

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "common/AppState.h"
#include "common/DbMessages.h"
#include "common/FormHelpers.h"
#include "common/Messages.h"
#include "statements/DataCheck.h"

namespace pel {

DataCheckReportWindow::DataCheckReportWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QString::fromLatin1(kFormName));
    setWindowTitle(QStringLiteral("자료검증 결과"));
    resize(TwipsToPixelsX(12180), TwipsToPixelsY(8085));
    setMinimumSize(TwipsToPixelsX(5000), TwipsToPixelsY(5000));
    List1 = new QListWidget(this);
    List1->setFont(QFont(QStringLiteral("굴림"), 12));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(List1);
}

DataCheckWindow::DataCheckWindow(const statements::Connections& books, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint), m_books(books) {
    setObjectName(QString::fromLatin1(kFormName));
    setWindowTitle(QStringLiteral("자료검증"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setFixedSize(TwipsToPixelsX(9360), TwipsToPixelsY(1230));
    auto place = [](QWidget* w, int l, int t, int wd, int h) {
        w->setGeometry(TwipsToPixelsX(l), TwipsToPixelsY(t), TwipsToPixelsX(wd), TwipsToPixelsY(h));
    };
    Label1[0] = new QLabel(QStringLiteral("※시스템의 오류로 인해 문제가 발생한 데이터를 자동 검출 및 수정을 합니다."), this);
    Label1[1] = new QLabel(QStringLiteral("검색대상: 재고, 고객 미수금, 매입처 미불금, 외상,매입 합계금액"), this);
    btnStart = new QPushButton(QStringLiteral("시작(&S)"), this);
    btnClose = new QPushButton(QStringLiteral("닫기(&C)"), this);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setTextVisible(false);
    place(Label1[0], 105, 195, 6360, 195);
    place(Label1[1], 105, 465, 6135, 195);
    place(btnStart, 6585, 240, 1290, 405);
    place(btnClose, 7890, 240, 1290, 405);
    place(ProgressBar1, 105, 825, 9060, 240);
    m_report = new DataCheckReportWindow();
    connect(btnStart, &QPushButton::clicked, this, &DataCheckWindow::Run);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
}

DataCheckWindow::~DataCheckWindow() {
    if (m_books.report.isOpen())
        if (const VoidOutcome cleared = statements::ClearCheckTable(m_books.report); !cleared) ShowDbFailure(cleared.failure());
    delete m_report.data();
}

bool DataCheckWindow::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && m_bAutoStart) {
        m_bAutoStart = false;
        // After the activation has been handled, and once the window is on the screen: the run's
        // boxes open centred on it, so its place must be the one the screen shows.
        QTimer::singleShot(0, this, &DataCheckWindow::runOncePlaced);
    }
    return QWidget::event(e);
}

void DataCheckWindow::runOncePlaced() {
    // What the window system has said meanwhile (where the window now lies among it) is taken in
    // before the run: its boxes are centred on the place Qt holds for the window.
    QGuiApplication::sync();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (isVisible()) Run();
}

void DataCheckWindow::step() {
    ++m_done;
    if (m_max <= 0) return;
    // Painting every step would cost more than the check; the bar moves by whole percents.
    const int percent = int(std::min<long long>(100, m_done * 100 / m_max));
    if (percent == m_shownPercent) return;
    m_shownPercent = percent;
    ProgressBar1->setValue(int(std::min<long long>(m_done, ProgressBar1->maximum())));
    ProgressBar1->repaint();
}

void DataCheckWindow::Run() {
    m_bAutoStart = false;
    if (!m_report) m_report = new DataCheckReportWindow();
    statements::CheckRun run;
    {
        const BusyCursor busy;
        m_report->List1->clear();
        m_max = statements::CountCheckSteps(m_books.basic, m_books.credit);
    }
    // Every closing box opens over this window, which stays open after it (as after the question):
    // a window gone with the answer would leave the map under the pointer, and a click meant for
    // 닫기 or a second click on the box's button would land on a table.
    if (m_max == 0) {
        MsgInfo(QStringLiteral("검색대상 자료가 없습니다."), QString(), this);
        return;
    }
    {
        const BusyCursor busy;
        m_done = 0;
        m_shownPercent = -1;
        ProgressBar1->setMaximum(int(std::min<long long>(m_max, INT_MAX)));
        ProgressBar1->setValue(0);
        run = statements::RunDataCheck(m_books.basic, m_books.credit, m_books.report, [this] { step(); });
        ProgressBar1->setValue(ProgressBar1->maximum());
        m_report->List1->addItems(run.lines);
    }
    // Every check has ended its transaction: the boxes hold no lock.
    for (const DbFailure& f : run.failures) ShowDbFailure(f);
    if (run.lines.isEmpty()) {
        if (!run.failures.empty()) return;  // nothing repaired, but not everything could be checked
        m_report->hide();  // an earlier run's report has nothing left to show
        MsgInfo(QStringLiteral("모든 자료가 정상입니다."), QString(), this);
        return;
    }
    // Say what was done: a value kept for want of a figure was not repaired.
    const int kept = run.kept;
    const int repaired = int(run.lines.size()) - kept;
    const QString question =
        QStringLiteral("문제가 있는 자료가 발견 되었습니다.    ") + QStringLiteral("\r\n") +
        (kept == 0       ? QStringLiteral("이자료는 모두 자동 수정되었습니다.")
         : repaired == 0 ? QStringLiteral("빈 항목이 있어 계산할 수 없는 자료이므로 수정하지 않고 그대로 두었습니다.")
                         : QStringLiteral("%1건은 자동 수정되었고, 빈 항목이 있어 계산할 수 없는 %2건은 그대로 두었습니다.")
                               .arg(repaired)
                               .arg(kept)) +
        QStringLiteral("\r\n") +
        (repaired == 0 ? QStringLiteral("확인할 자료에 대한 보고서를 보시겠습니까?")
                       : QStringLiteral("수정된 자료에 대한 보고서를 보시겠습니까?"));
    if (MsgYesNo(question, QString(), true, this) == vbYes) {
        m_report->show();
        m_report->raise();
    }
}

}  // namespace pel
