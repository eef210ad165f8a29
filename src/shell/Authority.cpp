/*
 * Decides, for each form, whether it opens freely or asks the administrator password, and lets
 * those rules be edited. PassAuthority looks the form up in FormAuthority by its upper-cased name.
 * On first sight it registers the form with the caller's default level, and it keeps the stored
 * description in step with the caller's text. frmAuthority lists the stored rows by description,
 * with level 1 ticked. It marks each item the user changes and writes only those on OK. m_filling
 * keeps check changes made by the code from counting as user changes.
 */
#include "shell/Authority.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/DbMessages.h"
#include "common/Messages.h"
#include "db/Dao.h"
#include "db/DbHandles.h"
#include "platform/ModalRunner.h"
#include "shell/PasswordGate.h"

namespace pel {

namespace {
// Takes the extended code when it is non-zero, else the plain code, with the database's last
// message.
AppError errorOf(const sql::Database& db) {
    return {db.lastError().extended ? db.lastError().extended : db.lastError().code, db.lastError().message};
}
const QString kTail = QStringLiteral(") in procedure PassAuthority of Module modAuthority");
}  // namespace

bool PassAuthority(const QString& formName, const QString& formDesc, int defaultLevel, QWidget* parent) {
    // Both the lookup and the writes compare upper(FormName), so "frmX" and "FRMX" share one row.
    const QString key = formName.toUpper();
    sql::Snapshot rs;
    if (!ReadRows(gDBBasic, rs,
                     QStringLiteral("SELECT FormName, FormDesc, AuthorityLevel FROM FormAuthority "
                                    "WHERE upper(FormName) = ?"),
                     {key}))
        return AdminPWDConfirm(parent);  // rights unreadable: treated as administrator-only

    // A form not yet registered is inserted with defaultLevel. Level 0 opens at once; any other
    // level, or a failed insert, asks the password.
    if (rs.RecordCount() == 0) {
        if (!gDBBasic.exec(QStringLiteral("INSERT INTO FormAuthority (FormName, FormDesc, AuthorityLevel, Memo) "
                                          "VALUES (?, ?, ?, '')"),
                           {key, formDesc, defaultLevel})) {
            ShowProcError(errorOf(gDBBasic), kTail);
            return AdminPWDConfirm(parent);
        }
        return defaultLevel == 0 ? true : AdminPWDConfirm(parent);
    }

    const QVariant level = rs.field(2);
    // Only a non-null level equal to 0 opens freely. A null level, 1, or any other number such as
    // 2 asks the password.
    const bool open = !level.isNull() && sql::toInt64(level) == 0;
    // A form whose caller now passes another description gets that text stored, so the settings
    // list shows the current wording.
    const bool descChanged = sql::toText(rs.field(1)) != formDesc;
    if (descChanged &&
        !gDBBasic.exec(QStringLiteral("UPDATE FormAuthority SET FormDesc = ? WHERE upper(FormName) = ?"),
                       {formDesc, key}))
        ShowProcError(errorOf(gDBBasic), kTail);  // the level was read; the decision stands
    return open ? true : AdminPWDConfirm(parent);
}

// ---- frmAuthority ------------------------------------------------------------------------------

frmAuthority::frmAuthority(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("사용 권한 설정"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    chkAll = new QCheckBox(QStringLiteral("전체"), this);
    auto* head = new QLabel(QStringLiteral("- 관리자만 사용할 프로그램에 체크를 해 주세요."), this);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setAlternatingRowColors(true);
    List1->setStyleSheet(QStringLiteral("QListWidget { font-size: 11pt; } QListWidget::item { padding: 3px; }"));
    auto* how = new QLabel(QStringLiteral("선택: 스페이스바, 클릭"), this);
    auto* foot = new QLabel(QStringLiteral("※ 한번이라도 열어본 메뉴만 목록에 나타납니다."), this);
    foot->setStyleSheet(QStringLiteral("color: rgb(0,0,160);"));
    cmdOK = new QPushButton(QStringLiteral("확인(&O)"), this);
    cmdCancel = new QPushButton(QStringLiteral("취소(&C)"), this);
    cmdOK->setDefault(true);
    cmdCancel->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(chkAll);
    top->addSpacing(8);
    top->addWidget(head, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(how);
    buttons->addStretch();
    for (QPushButton* b : {cmdOK, cmdCancel}) {
        b->setMinimumSize(88, 30);
        buttons->addWidget(b);
    }
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(14, 14, 14, 12);
    v->addLayout(top);
    v->addWidget(List1, 1);
    v->addWidget(foot);
    v->addLayout(buttons);
    resize(400, 460);

    connect(List1, &QListWidget::itemChanged, this, &frmAuthority::onItemChanged);
    connect(chkAll, &QCheckBox::clicked, this, &frmAuthority::onAll);
    connect(cmdOK, &QPushButton::clicked, this, &frmAuthority::save);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    LoadList();
}

void frmAuthority::LoadList() {
    // Raised while the list is rebuilt, so the itemChanged signals from setCheckState do not mark
    // rows as changed.
    m_filling = true;
    List1->clear();
    sql::Snapshot rs;
    if (ReadRows(gDBBasic, rs,
                     QStringLiteral("SELECT FormName, FormDesc, AuthorityLevel FROM FormAuthority ORDER BY FormDesc"))) {
        for (; !rs.atEnd(); rs.MoveNext()) {
            auto* item = new QListWidgetItem(sql::toText(rs.field(1)), List1);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            const QVariant level = rs.field(2);
            // Only level 1 shows ticked; any other level still asks the password.
            item->setCheckState(!level.isNull() && sql::toInt64(level) == 1 ? Qt::Checked : Qt::Unchecked);
            // The stored name is kept on the item; save upper-cases it to find the row again.
            item->setData(kFormNameRole, sql::toText(rs.field(0)));
            item->setData(kChangedRole, false);
        }
    }
    if (List1->count() > 0) List1->setCurrentRow(0);
    m_filling = false;
}

void frmAuthority::onItemChanged(QListWidgetItem* item) {
    if (m_filling || !item) return;
    // Only user changes reach this line, and they mark the item to be written on OK, even if it is
    // toggled back to its first state.
    item->setData(kChangedRole, true);
}

void frmAuthority::onAll(bool checked) {
    // The guard stops onItemChanged from running for each item, and every item is marked here
    // directly. Every row is then written on OK, whatever its earlier level.
    m_filling = true;
    for (int i = 0; i < List1->count(); ++i) {
        QListWidgetItem* it = List1->item(i);
        it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        it->setData(kChangedRole, true);
    }
    m_filling = false;
    List1->viewport()->update();
}

void frmAuthority::save() {
    for (int i = 0; i < List1->count(); ++i) {
        QListWidgetItem* it = List1->item(i);
        if (!it->data(kChangedRole).toBool()) continue;
        // A ticked item is stored as 1 and an unticked one as 0. A changed row that held any other
        // level ends up 0 or 1.
        const int level = it->checkState() == Qt::Checked ? 1 : 0;
        if (!gDBBasic.exec(QStringLiteral("UPDATE FormAuthority SET AuthorityLevel = ? WHERE upper(FormName) = ?"),
                           {level, it->data(kFormNameRole).toString().toUpper()})) {
            // Rows already written stay; the window stays open with its marks.
            ShowErrorBox(QStringLiteral("프로그램 수행도중 오류가 발생했습니다."), errorOf(gDBBasic));
            return;
        }
    }
    // Reached only after every marked row was written; a failure returns earlier with the window
    // open.
    accept();
}

void ShowAuthorityWindow(QWidget* parent) {
    // The dialog lives on the stack and runs modally until it is accepted or rejected.
    frmAuthority dlg(parent);
    runModal(dlg);
}

}  // namespace pel
