#include "shell/Rights.h"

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
AppError errorOf(const sql::Database& db) {
    return {db.lastError().extended ? db.lastError().extended : db.lastError().code, db.lastError().message};
}
const QString kTail = QStringLiteral(") in procedure PassAuthority of Module modAuthority");
}  // namespace

bool PassAuthority(const QString& formName, const QString& formDesc, int defaultLevel, QWidget* parent) {
    const QString key = formName.toUpper();
    sql::Snapshot rs;
    if (!ReadRows(gDBBasic, rs,
                     QStringLiteral("SELECT FormName, FormDesc, AuthorityLevel FROM FormAuthority "
                                    "WHERE upper(FormName) = ?"),
                     {key}))
        return AdminPWDConfirm(parent);  // rights unreadable: treated as administrator-only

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
    const bool open = !level.isNull() && sql::toInt64(level) == 0;
    const bool descChanged = sql::toText(rs.field(1)) != formDesc;
    if (descChanged &&
        !gDBBasic.exec(QStringLiteral("UPDATE FormAuthority SET FormDesc = ? WHERE upper(FormName) = ?"),
                       {formDesc, key}))
        ShowProcError(errorOf(gDBBasic), kTail);  // the level was read; the decision stands
    return open ? true : AdminPWDConfirm(parent);
}

// ---- RightsDialog ------------------------------------------------------------------------------

RightsDialog::RightsDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("사용 권한 설정"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    allBox = new QCheckBox(QStringLiteral("전체"), this);
    auto* head = new QLabel(QStringLiteral("- 관리자만 사용할 프로그램에 체크를 해 주세요."), this);
    formList = new QListWidget(this);
    formList->setObjectName(QStringLiteral("formList"));
    formList->setAlternatingRowColors(true);
    formList->setStyleSheet(QStringLiteral("QListWidget { font-size: 11pt; } QListWidget::item { padding: 3px; }"));
    auto* how = new QLabel(QStringLiteral("선택: 스페이스바, 클릭"), this);
    auto* foot = new QLabel(QStringLiteral("※ 한번이라도 열어본 메뉴만 목록에 나타납니다."), this);
    foot->setStyleSheet(QStringLiteral("color: rgb(0,0,160);"));
    okButton = new QPushButton(QStringLiteral("확인(&O)"), this);
    cancelButton = new QPushButton(QStringLiteral("취소(&C)"), this);
    okButton->setDefault(true);
    cancelButton->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(allBox);
    top->addSpacing(8);
    top->addWidget(head, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(how);
    buttons->addStretch();
    for (QPushButton* b : {okButton, cancelButton}) {
        b->setMinimumSize(88, 30);
        buttons->addWidget(b);
    }
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(14, 14, 14, 12);
    v->addLayout(top);
    v->addWidget(formList, 1);
    v->addWidget(foot);
    v->addLayout(buttons);
    resize(400, 460);

    connect(formList, &QListWidget::itemChanged, this, &RightsDialog::onItemChanged);
    connect(allBox, &QCheckBox::clicked, this, &RightsDialog::onAll);
    connect(okButton, &QPushButton::clicked, this, &RightsDialog::save);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    LoadList();
}

void RightsDialog::LoadList() {
    m_filling = true;
    formList->clear();
    sql::Snapshot rs;
    if (ReadRows(gDBBasic, rs,
                     QStringLiteral("SELECT FormName, FormDesc, AuthorityLevel FROM FormAuthority ORDER BY FormDesc"))) {
        for (; !rs.atEnd(); rs.MoveNext()) {
            auto* item = new QListWidgetItem(sql::toText(rs.field(1)), formList);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            const QVariant level = rs.field(2);
            // Only level 1 shows ticked; any other level still asks the password.
            item->setCheckState(!level.isNull() && sql::toInt64(level) == 1 ? Qt::Checked : Qt::Unchecked);
            item->setData(kFormNameRole, sql::toText(rs.field(0)));
            item->setData(kChangedRole, false);
        }
    }
    if (formList->count() > 0) formList->setCurrentRow(0);
    m_filling = false;
}

void RightsDialog::onItemChanged(QListWidgetItem* item) {
    if (m_filling || !item) return;
    item->setData(kChangedRole, true);
}

void RightsDialog::onAll(bool checked) {
    m_filling = true;
    for (int i = 0; i < formList->count(); ++i) {
        QListWidgetItem* it = formList->item(i);
        it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        it->setData(kChangedRole, true);
    }
    m_filling = false;
    formList->viewport()->update();
}

void RightsDialog::save() {
    for (int i = 0; i < formList->count(); ++i) {
        QListWidgetItem* it = formList->item(i);
        if (!it->data(kChangedRole).toBool()) continue;
        const int level = it->checkState() == Qt::Checked ? 1 : 0;
        if (!gDBBasic.exec(QStringLiteral("UPDATE FormAuthority SET AuthorityLevel = ? WHERE upper(FormName) = ?"),
                           {level, it->data(kFormNameRole).toString().toUpper()})) {
            // Rows already written stay; the window stays open with its marks.
            ShowErrorBox(QStringLiteral("프로그램 수행도중 오류가 발생했습니다."), errorOf(gDBBasic));
            return;
        }
    }
    accept();
}

void ShowRightsDialog(QWidget* parent) {
    RightsDialog dlg(parent);
    runModal(dlg);
}

}  // namespace pel
