/*
 * Runs the behaviour the pick lists share. RefreshSheet empties spList and asks the subclass's
 * fillList for the text in TxtFind. listMatches lets the lookup driver search before anything is
 * shown and takes a single match at once. select copies the active row's code and name into m_code
 * and m_name before accepting. The list gets the focus once it is shown holding rows; otherwise
 * the search box does.
 */
#include "common/PickListDialog.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "common/FormHelpers.h"
#include "common/Messages.h"
#include "platform/Spread.h"

namespace pel {

PickListDialog::PickListDialog(const Layout& layout, QWidget* parent) : QDialog(parent), m_layout(layout) {}

void PickListDialog::connectPickList() {
    connect(btnSelect, &QPushButton::clicked, this, &PickListDialog::select);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    TxtFind->installEventFilter(this);
    connect(spList, &Spread::dblClick, this, [this](int, int row) {
        if (row > 0) select();
    });
    connect(spList, &Spread::keyDown, this, [this](int& key, Qt::KeyboardModifiers) {
        if (isEnterKey(key) && spList->ActiveRow() >= 1) {
            key = 0;
            select();
        }
    });
}

void PickListDialog::RefreshSheet() {
    const BusyCursor busy;
    // Emptying first means a failed fillList leaves zero rows, so listMatches then reports no
    // match.
    spList->setMaxRows(0);
    if (!fillList(TxtFind->text())) return;
    // Only a shown list takes the focus: the lookup driver searches before it shows anything.
    if (isVisible() && spList->MaxRows() > 0) {
        spList->SetActiveCell(m_layout.startCol, 1);
        spList->setFocus();
    }
}

int PickListDialog::listMatches(const QString& text) {
    TxtFind->setText(text);
    RefreshSheet();
    const int n = spList->MaxRows();
    if (n == 1) take(1);
    return n;
}

void PickListDialog::take(int row) {
    m_code = spList->GetText(m_layout.codeCol, row);
    m_name = spList->GetText(m_layout.nameCol, row);
}

void PickListDialog::select() {
    const int row = spList->ActiveRow();
    // Catches a list with no active row, or an active row beyond the filled ones; the dialog then
    // stays open.
    if (row < 1 || row > spList->MaxRows()) {
        MsgInfo(m_layout.noRowText, QString());
        return;
    }
    take(row);
    accept();
}

void PickListDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (spList->MaxRows() > 0) {
        if (spList->ActiveRow() < 1) spList->SetActiveCell(m_layout.startCol, 1);
        // Deferred to the event loop so the focus is set after the show has finished.
        QTimer::singleShot(0, spList, [this] { spList->setFocus(); });
    } else {
        TxtFind->setFocus();
    }
}

bool PickListDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TxtFind) {
        // A new search is typed over the last one.
        if (event->type() == QEvent::FocusIn) SelectAllText(TxtFind);
        if (event->type() == QEvent::KeyPress && isEnterKey(static_cast<QKeyEvent*>(event)->key())) {
            RefreshSheet();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace pel
