/*
 * Runs the daily closing and fills the current-takings dialog. RunDayClose passes the password
 * gate and reads the open lines and last closing stamp. It then asks for a closing time until
 * CheckClosingStamp accepts one, and hands that time to RecordClosing, which checks again inside
 * its own write and may still refuse. Only after a recorded closing does it mark the table map and
 * open the settlement summary. CurrentTakingsDialog builds three right-aligned figure boxes and a
 * button that only closes it; InitForm must be called to fill the boxes from ReadTakings.
 */
#include "settlement/DayClose.h"

#include <QFont>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/DbMessages.h"
#include "common/FormHelpers.h"
#include "common/Messages.h"
#include "common/TextHelpers.h"
#include "platform/ModalRunner.h"
#include "platform/Services.h"
#include "settlement/Settlement.h"
#include "settlement/SettlementScreens.h"
#include "shell/PasswordGate.h"
#include "tables/TableMap.h"

namespace pel {

namespace {

using namespace settlement;

const QString kOpenLinesText = QStringLiteral("계산되지 않은 테이블이 존재합니다.\n\n계산처리 후 결산하여 주세요.");

QString notAfterLastText(const QString& last) {
    return QStringLiteral("최종 결산일보다 이전날짜로 결산처리를 할 수 없습니다.\n\n최종마감일시: ") + last;
}

// The closing time as typed; empty when the person cancelled or left the box empty.
QString askClosingTime(QWidget* parent) {
    // The box is prefilled with the current stamp, so accepting it unchanged closes at that
    // second. It passes the future check because RunDayClose reads the clock again after the box
    // is accepted.
    QInputDialog dlg(parent);
    dlg.setObjectName(QStringLiteral("마감일시"));
    dlg.setWindowTitle(QStringLiteral("마감일시"));
    dlg.setLabelText(QStringLiteral("마감처리 할 시간을 입력하세요.(년-월-일-시-분-초)"));
    dlg.setTextValue(StampOf(clock().now()));
    dlg.setOkButtonText(QStringLiteral("확인"));
    dlg.setCancelButtonText(QStringLiteral("취소"));
    // Fixed size: a resizable window shows a resize handle along its bottom edge.
    if (dlg.layout()) dlg.layout()->setSizeConstraint(QLayout::SetFixedSize);
    // An accepted but empty box returns the same empty text as a cancel, and the caller ends the
    // closing on either.
    return runModal(dlg) == QDialog::Accepted ? dlg.textValue() : QString();
}

}  // namespace

void RunDayClose(sql::Database& basic, QWidget* parent) {
    // A refused password ends the closing before the database is read.
    if (!RunPasswordGate(basic, 1, parent)) return;
    const auto start = ReadCloseStart(basic);
    if (!start) {
        ShowDbFailure(start.failure());
        return;
    }
    // Open order lines stop the closing before any time is asked for.
    if (start->openLines > 0) {
        MsgPlain(kOpenLinesText);
        return;
    }
    QString stamp;
    // Each rejected time shows its box and asks again; only a valid time or a cancel leaves the
    // loop.
    for (;;) {
        const QString typed = askClosingTime(parent);
        if (typed.isEmpty()) return;
        // The clock is read on every attempt, so a time typed slowly is checked against the moment
        // it was accepted.
        const QDateTime now = clock().now();
        const StampCheck check = CheckClosingStamp(typed, start->lastStamp, now);
        if (!check.problem) {
            stamp = check.stamp;
            break;
        }
        switch (*check.problem) {
        case StampProblem::NotADate:
            MsgInfo(QStringLiteral("날짜 형식이 아닙니다. 다시 입력하세요.\n입력값:") + typed, QStringLiteral("입력오류"));
            break;
        case StampProblem::NotAfterLast:
            MsgInfo(notAfterLastText(start->lastStamp));
            break;
        case StampProblem::InFuture:
            // A closing ahead of the clock would put the payments still to come into it.
            MsgInfo(QStringLiteral("현재 시각 이후로 결산처리를 할 수 없습니다.\n\n현재일시: ") + StampOf(now));
            break;
        }
    }
    // RecordClosing repeats both checks inside its write transaction, so lines opened or a closing
    // recorded since ReadCloseStart are refused here. A NotAfterLast refusal carries the newer
    // last stamp as its detail.
    const auto closed = RecordClosing(basic, stamp);
    if (closed.failed()) {
        ShowDbFailure(closed.failure());
        return;
    }
    if (closed.refused()) {
        // RecordClosing refuses for only these two reasons, so the else branch always shows the
        // last stamp it found.
        if (closed.refusal().reason == Refusal::OpenLines) MsgPlain(kOpenLinesText);
        else MsgInfo(notAfterLastText(closed.refusal().detail));
        return;
    }
    // Every party ended with the day: an open map shows it before anything else is done there.
    ShowDayClosedOnTableMap();
    MsgPlain(QStringLiteral("결산작업이 완료되었습니다.\n\n결산보기 화면으로 넘어갑니다."));
    OpenSettlementSummary(false);
}

// ------------------------------------------------------------------ current takings

CurrentTakingsDialog::CurrentTakingsDialog(sql::Database& basic, QWidget* parent) : QDialog(parent), m_basic(basic) {
    setObjectName(QString::fromLatin1(kFormName));
    setWindowTitle(QStringLiteral("현재 매출 정보"));
    auto* grid = new QGridLayout;
    // The label order fixes the meaning of txtInput indices 0, 1 and 2.
    const QString labels[3] = {QStringLiteral("받은 금액"), QStringLiteral("D/C 금액"), QStringLiteral("받을 금액")};
    QFont big = font();
    big.setPointSize(18);
    big.setBold(true);
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(labels[i], this);
        txtInput[i] = new QLineEdit(this);
        txtInput[i]->setObjectName(QStringLiteral("txtInput%1").arg(i));
        txtInput[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        txtInput[i]->setFont(big);
        MakeFigureOnly(txtInput[i]);
        txtInput[i]->setMinimumWidth(220);
        grid->addWidget(label, i, 0);
        grid->addWidget(txtInput[i], i, 1);
    }
    btnSave = new QPushButton(QStringLiteral("확인(&S)"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setDefault(true);
    // The button only closes the dialog; the figures are never written back.
    connect(btnSave, &QPushButton::clicked, this, &QDialog::close);
    auto* box = new QVBoxLayout(this);
    box->addLayout(grid);
    box->addWidget(btnSave, 0, Qt::AlignRight);
    // The size is fixed after the layout is complete, so it fits all three rows and the button.
    setFixedSize(sizeHint());
    useFixedFrame(this);
}

void CurrentTakingsDialog::InitForm() {
    const auto t = ReadTakings(m_basic);
    if (!t) {
        ShowDbFailure(t.failure());
        return;
    }
    // Past the money range there is no figure to show, never one wrapped to the other sign.
    txtInput[0]->setText(t->pastRange ? QString() : MoneyText(t->received, 0, true));
    txtInput[1]->setText(t->pastRange ? QString() : MoneyText(t->dc, 0, true));
    // The amount still owed comes from the open lines, not the payments, so it is shown even when
    // the other two boxes are left empty.
    txtInput[2]->setText(MoneyText(t->open, 0, true));
    if (t->pastRange)
        MsgInfo(QStringLiteral("받은 금액이 너무 커서 표시할 수 없습니다.\n\n금액은 %1원을 넘을 수 없습니다.")
                    .arg(MoneyText(Currency::largest(), 0, true)));
}

}  // namespace pel
