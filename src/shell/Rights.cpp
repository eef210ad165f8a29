/*
 * Decides per form whether the administrator password is asked, and edits the per-form levels
 * behind that decision. PassAuthority takes its answer from CheckFormAccess and calls
 * AdminPWDConfirm only when the form is not open to everyone. RightsDialog lists the stored rows
 * with level 1 ticked and marks each item the user changes through kChangedRole. On OK it saves
 * only the changed items, so untouched rows keep the level they had. m_filling keeps programmatic
 * check changes from counting as edits.
 */
#include "shell/Rights.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/DbMessages.h"
#include "platform/ModalRunner.h"
#include "shell/FormRights.h"
#include "shell/PasswordGate.h"

namespace pel {

bool PassAuthority(sql::Database& db, const QString& formName, const QString& formDesc, int defaultLevel,
                   QWidget* parent) {
    const FormAccess a = CheckFormAccess(db, formName, formDesc, defaultLevel);
    // Nothing is held open any more when the box comes; the password question follows it.
    if (a.failure) ShowDbFailure(*a.failure);
    // Forms open to everyone pass without a window. Any other result asks for the administrator
    // password, which itself passes when none is set.
    return a.everyone ? true : AdminPWDConfirm(db, parent);
}

// ---- RightsDialog ------------------------------------------------------------------------------

RightsDialog::RightsDialog(sql::Database& db, QWidget* parent) : QDialog(parent), m_db(db) {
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
    // setCheckState below emits itemChanged; the flag keeps onItemChanged from marking loaded rows
    // as changed.
    m_filling = true;
    formList->clear();
    const auto rows = LoadRights(m_db);
    // On a failed load the box is shown and the list stays empty.
    if (!rows) ShowDbFailure(rows.failure());
    else
        for (const RightsRow& r : *rows) {
            auto* item = new QListWidgetItem(r.formDesc, formList);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            // Only level 1 shows ticked; any other level still asks the password.
            item->setCheckState(r.level == 1 ? Qt::Checked : Qt::Unchecked);
            item->setData(kFormNameRole, r.formName);
            item->setData(kChangedRole, false);
        }
    // The first row is made current so the space bar named in the hint has an item to toggle.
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
        // Every item is marked changed, even one already in that state, so save writes the whole
        // list.
        it->setData(kChangedRole, true);
    }
    m_filling = false;
    formList->viewport()->update();
}

void RightsDialog::save() {
    std::vector<RightsLevel> levels;
    for (int i = 0; i < formList->count(); ++i) {
        QListWidgetItem* it = formList->item(i);
        // Example: a row loaded at level 2 shows unticked. If it is never touched it is not saved
        // and keeps 2; if it is ticked and then unticked again it is saved as 0.
        if (it->data(kChangedRole).toBool())
            levels.push_back({it->data(kFormNameRole).toString(), it->checkState() == Qt::Checked ? 1 : 0});
    }
    // On a failure the window stays open with its marks.
    const VoidOutcome saved = SaveRightsLevels(m_db, levels);
    if (!saved) {
        ShowDbFailure(saved.failure());
        return;
    }
    accept();
}

void ShowRightsDialog(sql::Database& db, QWidget* parent) {
    RightsDialog dlg(db, parent);
    // The result of the modal run is not used, because save has already written before accept.
    runModal(dlg);
}

}  // namespace pel
