/*
 * Builds four large buttons and a font-size box; each ticket button first settles the typed font
 * size, then fills a TicketRequest from the table set by InitForm and, when there is a board, from
 * its staff text and shown party, and calls PrintOrderTickets. A press loops while a printer fails
 * part-way, offering a repeat limited to the printers not yet reached, until everything prints,
 * the user declines, or a failure ends it. The bill button calls PrintBill and leaves the dialog
 * open unless the party changed. Success clears the board's entry panel and accepts the dialog.
 */
#include "printing/OrderTicketDialog.h"

#include <cmath>

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "common/DbMessages.h"
#include "common/FormHelpers.h"
#include "common/Messages.h"
#include "platform/SettingsStore.h"
#include "printing/CounterPrinting.h"
#include "tables/Keypad.h"
#include "tables/MenuBoard.h"
#include "tables/TableUi.h"

namespace pel::printing {

namespace {
const QString kFontKey = QStringLiteral("폰트크기");

QPushButton* bigButton(QWidget* parent, const QString& name, const QString& text, int left, double points) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Positions are in twips; all four buttons share top and size, and only the left edge and
    // caption differ.
    b->setGeometry(tables::TwipsRect(left, 285, 1665, 1320));
    b->setFont(tables::CounterFont(points));
    return b;
}
}  // namespace

int StoredTicketFontSize() {
    bool ok = false;
    const int v = SettingsStore::get(kAppSettings, kSectionEnv, kFontKey, QStringLiteral("9")).trimmed().toInt(&ok);
    // toInt rejects "9.5" or "abc", and either gives 9, as does a stored 21.
    return ok && v >= 8 && v <= 20 ? v : 9;
}

OrderTicketDialog::OrderTicketDialog(sql::Database& db, MenuBoardWindow* board, QWidget* parent)
    : QDialog(parent), m_db(db), m_board(board) {
    setObjectName(QString::fromLatin1(kFormName));
    setWindowTitle(QStringLiteral("프린터 선택"));
    const QRect size = tables::TwipsRect(0, 0, 7170, 2280);
    setFixedSize(size.size());

    Service[0] = bigButton(this, QStringLiteral("Service_0"), QStringLiteral("카운터"), 240, 15.75);
    Service[1] = bigButton(this, QStringLiteral("Service_1"), QStringLiteral("주방"), 1920, 15.75);
    Service[2] = bigButton(this, QStringLiteral("Service_2"), QStringLiteral("카운터+주방"), 3600, 12);
    PrnGeSan = bigButton(this, QStringLiteral("PrnGeSan_3"), QStringLiteral("계산서"), 5265, 12);
    auto* hint = new QLabel(QStringLiteral("※계산서가 필요한 경우 계산서부터 인쇄하세요."), this);
    hint->setGeometry(tables::TwipsRect(285, 1890, 4065, 195));
    hint->setFont(tables::CounterFont(9, false));
    auto* label = new QLabel(QStringLiteral("폰트크기:"), this);
    label->setGeometry(tables::TwipsRect(5055, 1890, 870, 195));
    label->setFont(tables::CounterFont(9, false));
    txtFontSize = new QLineEdit(this);
    txtFontSize->setObjectName(QStringLiteral("txtFontSize"));
    txtFontSize->setGeometry(tables::TwipsRect(6000, 1710, 885, 495));
    txtFontSize->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtFontSize->setFont(tables::CounterFont(18));
    txtFontSize->installEventFilter(this);

    m_fontSize = StoredTicketFontSize();
    txtFontSize->setText(QString::number(m_fontSize));

    // The index is cast straight to TicketTarget, so the button order must stay counter, kitchen,
    // both to match its values 0, 1 and 2.
    for (int i = 0; i < 3; ++i) connect(Service[i], &QPushButton::clicked, this, [this, i] { servicePressed(i); });
    connect(PrnGeSan, &QPushButton::clicked, this, [this] { billPressed(); });
}

void OrderTicketDialog::InitForm(int tableNo, int jumun) {
    m_table = tableNo;
    m_jumun = jumun;
}

bool OrderTicketDialog::acceptFontSize() {
    // Commas are stripped, so "1,2" reads as 12; text that does not parse becomes 0 and fails the
    // range check below.
    const QString text = txtFontSize->text().trimmed().remove(QLatin1Char(','));
    bool ok = false;
    const double v = text.toDouble(&ok);
    const double value = ok ? v : 0;
    // A value equal to the current size passes without the range check or a settings write, so an
    // untouched box never blocks a press.
    if (value == m_fontSize) return true;
    if (value < 8 || value > 15) {
        MsgInfo(QStringLiteral("폰트크기의 범위는 8 에서 15 까지 입니다."), QString());
        txtFontSize->setFocus();
        txtFontSize->selectAll();
        return false;
    }
    // nearbyint rounds halves to even: 12.5 stores 12, 13.5 stores 14.
    m_fontSize = static_cast<int>(std::nearbyint(value));
    SettingsStore::set(kAppSettings, kSectionEnv, kFontKey, QString::number(m_fontSize));
    return true;
}

void OrderTicketDialog::servicePressed(int index) {
    if (!acceptFontSize()) return;
    TicketRequest req;
    req.tableNo = m_table;
    req.target = static_cast<TicketTarget>(index);
    req.fontSize = m_fontSize;
    if (m_board) {
        req.staff = m_board->txtStaff->text();
        req.party = m_board->shownParty();
    }
    // Each repeat's result names only the printers of that pass, so the full list is gathered here
    // for the messages.
    std::vector<Purpose> printed;  // over this press and its repeats
    for (;;) {
        // The busy cursor lives only inside the lambda, so it is gone before any message box
        // appears.
        const PrintResult r = [&] {
            BusyCursor busy;
            return PrintOrderTickets(m_db, req);
        }();
        if (r.failure) {
            ShowDbFailure(*r.failure);
            return;
        }
        if (r.changedElsewhere) {
            // Nothing printed: the board behind shows what is stored once this closes.
            MsgInfo(r.message);
            reject();
            return;
        }
        // An empty message means every ticket printed and its lines were marked.
        if (r.message.isEmpty()) break;
        if (r.sentUnmarked) {
            // Printed: the press is done, and the box says that its lines print again next time.
            MsgWarn(r.message, QString());
            break;
        }
        printed.insert(printed.end(), r.printedTo.begin(), r.printedTo.end());
        // With nothing printed over the whole press, or nothing left to repeat, the lines remain
        // unprinted and only the warning is shown.
        if (printed.empty() || !r.reprint) {
            MsgWarn(r.message, QString());
            return;
        }
        // Only the printers that did not print are offered again: the others have their tickets.
        QString text = r.message;
        // When a repeat printed nothing new, its message lacks the printers of earlier passes;
        // e.g. counter printed first and kitchen 1 fails again, so "카운터" is prepended here.
        if (r.printedTo.empty())
            text = PrinterNames(printed) + QStringLiteral(" 프린터로는 주문서를 출력했습니다.\r\n") + text;
        text += QStringLiteral("\r\n\r\n") + PrinterNames(r.reprint->to) + QStringLiteral(" 프린터로만 다시 출력하시겠습니까?");
        if (MsgYesNo(text, QString(), true) != vbYes) return;
        // The next pass prints the saved ticket only to reprint->to, without reading the table
        // again.
        req.reprint = r.reprint;
    }
    // Reached only after a full print or a print that could not be marked.
    if (m_board) m_board->SSPanel2->clear();
    accept();
}

void OrderTicketDialog::billPressed() {
    if (!acceptFontSize()) return;
    const PrintResult r = [&] {
        BusyCursor busy;
        return PrintBill(m_db, m_table, m_board ? &m_board->shownParty() : nullptr);
    }();
    if (r.failure) {
        ShowDbFailure(*r.failure);
    } else if (r.changedElsewhere) {
        MsgInfo(r.message);
        reject();
    } else if (!r.message.isEmpty()) {
        MsgWarn(r.message, QString());
    }
}

bool OrderTicketDialog::eventFilter(QObject* o, QEvent* e) {
    if (o == txtFontSize && e->type() == QEvent::MouseButtonRelease) {
        // A click opens the number keypad that writes into the box; the release is consumed so it
        // has no other effect on the box.
        RunNumberKeypad(TextTarget::of(txtFontSize), QStringLiteral("폰트크기 설정"), txtFontSize->text(),
                        m_board ? static_cast<const QWidget*>(m_board->cmdPrint) : nullptr, 1);
        return true;
    }
    if (o == txtFontSize && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Enter only moves focus, so it never triggers a button; the size is checked only when a
        // button is pressed.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

}  // namespace pel::printing
