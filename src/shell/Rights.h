#pragma once
// Per-form access rights: the FormAuthority table and the rights screen RightsDialog.
#include <QDialog>

#include "db/Sql.h"

class QCheckBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace pel {

// True when the screen may open. Creates the form's row on first use with defaultLevel and keeps
// its description current. Level 0 opens; any other level (or an unreadable table) asks the
// administrator password through AdminPWDConfirm.
bool PassAuthority(sql::Database& db, const QString& formName, const QString& formDesc, int defaultLevel,
                   QWidget* parent = nullptr);

// "사용 권한 설정" (form frmAuthority): every screen opened at least once, ticked when only the administrator may use it.
class RightsDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr auto kFormName = "frmAuthority";

    explicit RightsDialog(sql::Database& db, QWidget* parent = nullptr);
    // Fills the list afresh from FormAuthority (done by the constructor).
    void LoadList();

    QCheckBox* allBox;
    QListWidget* formList;
    QPushButton* okButton;
    QPushButton* cancelButton;

    static constexpr int kFormNameRole = Qt::UserRole;
    static constexpr int kChangedRole = Qt::UserRole + 1;

private:
    void onItemChanged(QListWidgetItem* item);
    void onAll(bool checked);
    void save();
    bool m_filling = false;
    sql::Database& m_db;
};

// Shows the rights screen modally.
void ShowRightsDialog(sql::Database& db, QWidget* parent = nullptr);

}  // namespace pel
