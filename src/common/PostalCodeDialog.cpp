/*
 * Searches the postal-code database by a dong name or by digits of a code, and yields one picked
 * code and address. InitForm opens the database file named in appState read only. It then either
 * clears the dialog for a fresh search or searches sData at once, taking a single match without
 * showing the dialog; its return value tells the caller whether to show it. RefreshSheet fills the
 * five list columns from postal::SearchPostalCodes. TakeRow turns a list row into m_post and
 * m_addr through postal::take, and Post and Addr return these once the dialog is accepted.
 */
#include "common/PostalCodeDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/AppState.h"
#include "common/DbMessages.h"
#include "common/FormHelpers.h"
#include "common/GridHelpers.h"
#include "common/Messages.h"
#include "common/TextHelpers.h"
#include "db/Dao.h"
#include "platform/Spread.h"

namespace pel {

// ---- dialog -------------------------------------------------------------------------------

PostalCodeDialog::PostalCodeDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QString::fromLatin1(kFormName));
    setWindowTitle(QStringLiteral("우편번호 검색"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* caption = new QLabel(QStringLiteral("검  색"), this);
    caption->setAlignment(Qt::AlignCenter);
    caption->setAutoFillBackground(true);
    caption->setFrameShape(QFrame::Panel);
    caption->setFrameShadow(QFrame::Raised);
    caption->setMinimumWidth(70);
    QPalette cp = caption->palette();
    cp.setColor(QPalette::Window, QColor(0, 128, 128));
    cp.setColor(QPalette::WindowText, Qt::white);
    caption->setPalette(cp);

    txtInput = new QLineEdit(this);
    txtInput->setObjectName(QStringLiteral("txtInput"));
    QFont f(QStringLiteral("굴림"));
    f.setPointSizeF(9.75);
    txtInput->setFont(f);
    SetHangulIME(txtInput, true);
    txtInput->installEventFilter(this);

    btnFind = new QPushButton(QStringLiteral("검색(&F)"), this);
    btnSelect = new QPushButton(QStringLiteral("선택(&S)"), this);
    btnClose = new QPushButton(QStringLiteral("닫기(&C)"), this);
    btnFind->setObjectName(QStringLiteral("btnFind"));
    btnSelect->setObjectName(QStringLiteral("btnSelect"));
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // With no auto-default button, Enter in the search box is left to the event filter, which runs
    // find, instead of pressing a button.
    for (QPushButton* b : {btnFind, btnSelect, btnClose}) b->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(caption);
    top->addWidget(txtInput, 1);
    top->addWidget(btnFind);
    top->addWidget(btnSelect);
    top->addWidget(btnClose);

    pnlHelp = new QLabel(this);
    pnlHelp->setObjectName(QStringLiteral("pnlHelp"));
    pnlHelp->setAutoFillBackground(true);
    pnlHelp->setFrameShape(QFrame::Panel);
    pnlHelp->setFrameShadow(QFrame::Sunken);
    pnlHelp->setContentsMargins(6, 2, 6, 2);
    QPalette hp = pnlHelp->palette();
    hp.setColor(QPalette::Window, QColor(212, 208, 200));
    hp.setColor(QPalette::WindowText, Qt::blue);
    pnlHelp->setPalette(hp);
    pnlHelp->setText(QStringLiteral("읍/면/동으로 검색하세요. [전체검색 : 빈칸]"));

    spList = new Spread(this);
    spList->setObjectName(QStringLiteral("spList"));
    SpreadListMode(*spList);
    spList->setRowHeadersShow(false);
    spList->setMaxCols(5);
    spList->setMaxRows(0);
    const struct {
        const char* head;
        double width;
    } cols[] = {{"우편번호", 8}, {"시/도", 9.25}, {"구/군", 15.87}, {"동/면", 15.37}, {"번지", 16.25}};
    for (int c = 1; c <= 5; ++c) {
        spList->SetText(c, 0, QString::fromUtf8(cols[c - 1].head));
        spList->setColWidth(c, cols[c - 1].width);
    }

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(pnlHelp);
    lay->addWidget(spList, 1);
    // The fixed size is given in twips and converted to pixels separately for each axis.
    setFixedSize(TwipsToPixelsX(8190), TwipsToPixelsY(7275));
    UseFixedFrame(this);

    connect(btnFind, &QPushButton::clicked, this, &PostalCodeDialog::find);
    connect(btnSelect, &QPushButton::clicked, this, &PostalCodeDialog::select);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(spList, &Spread::dblClick, this, [this](int, int row) {
        if (row > 0) select();
    });
    connect(spList, &Spread::keyDown, this, [this](int& key, Qt::KeyboardModifiers) {
        if (isEnterKey(key) && spList->ActiveRow() > 0) {
            key = 0;
            select();
        }
    });
}

PostalCodeDialog::~PostalCodeDialog() { m_db.close(); }

int PostalCodeDialog::InitForm(const QString& sData) {
    m_post.clear();
    m_addr.clear();
    // Closing first lets one dialog be initialised again. A blank path or a failed open returns 0,
    // so the caller shows nothing.
    m_db.close();
    const QString path = appState().gDBPostFile;
    if (path.isEmpty() || !m_db.open(path, sql::Database::Mode::ReadOnly)) return 0;
    if (sData.isEmpty()) {
        // Shown for a new search: nothing of an earlier use stays in the box or the list.
        txtInput->clear();
        spList->setMaxRows(0);
        return 2;
    }
    txtInput->setText(sData);
    RefreshSheet();
    const int n = spList->MaxRows();
    // A single row whose zip is empty cannot be taken; the data message is shown and 0 returned,
    // so the dialog is not opened.
    if (n == 1) {
        if (TakeRow(1)) return 1;
        MsgInfo(QStringLiteral("데이터에 문제가 있어 우편번호를 찾을 수 없습니다."));
        return 0;
    }
    // Two or more rows return 2 with the list already filled, and showEvent then gives the list
    // the focus.
    return n == 0 ? 0 : 2;
}

void PostalCodeDialog::RefreshSheet() {
    // On a failed search the database failure box is shown and the list stays empty, which
    // InitForm counts as no match.
    BusyCursor busy;
    spList->setMaxRows(0);
    const auto rows = postal::SearchPostalCodes(m_db, txtInput->text());
    if (!rows) {
        ShowDbFailure(rows.failure());
        return;
    }
    // Redrawing is held off while the rows are written and restored once at the end.
    spList->setReDraw(false);
    spList->setMaxRows(static_cast<int>(rows->size()));
    int r = 1;
    for (const PostRow& p : *rows) {
        spList->SetText(1, r, p.zip);
        spList->SetText(2, r, p.sido);
        spList->SetText(3, r, p.gugun);
        spList->SetText(4, r, p.dong);
        spList->SetText(5, r, p.bunji);
        ++r;
    }
    spList->setReDraw(true);
}

bool PostalCodeDialog::TakeRow(int row) {
    // Row 0 holds the column heads, and ActiveRow may be 0 or past the last row when nothing is
    // picked; each of these gives false.
    if (row <= 0 || row > spList->MaxRows()) return false;
    const auto pick = postal::take({spList->GetText(1, row), spList->GetText(2, row), spList->GetText(3, row),
                                          spList->GetText(4, row), spList->GetText(5, row)});
    if (!pick) return false;
    m_post = pick->post;
    m_addr = pick->addr;
    return true;
}

void PostalCodeDialog::find() {
    // An empty box lists every code, so it asks first with No as the default; any answer but Yes
    // cancels the search.
    if (txtInput->text().isEmpty() &&
        MsgYesNo(QStringLiteral("우편번호 전체 검색을 하시겠습니까?\r\n※시스템에 따라 시간이 다소 걸릴 수도 있습니다."),
                 QStringLiteral("우편번호 검색"), false) != vbYes)
        return;
    RefreshSheet();
    if (spList->MaxRows() > 0) {
        spList->SetActiveCell(1, 1);
        spList->setFocus();
    } else {
        // With no rows, the typed text is shown in the not-found message and the focus returns to
        // the box for another try.
        MsgInfo(QStringLiteral("'") + txtInput->text() + QStringLiteral("' 를 찾을 수 없습니다."));
        txtInput->setFocus();
    }
}

void PostalCodeDialog::select() {
    // A failed take, whether from no active row or an empty zip, keeps the dialog open.
    if (TakeRow(spList->ActiveRow())) accept();
    else MsgInfo(QStringLiteral("리스트에서 선택하세요."));
}

void PostalCodeDialog::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

void PostalCodeDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (spList->MaxRows() > 0) spList->setFocus();
    else txtInput->setFocus();
}

bool PostalCodeDialog::eventFilter(QObject* o, QEvent* e) {
    if (o == txtInput) {
        if (e->type() == QEvent::FocusIn) SelectAllText(txtInput);
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            // Both Return and the keypad's Enter run find, and the event is consumed so it reaches
            // no button.
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                find();
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

}  // namespace pel
