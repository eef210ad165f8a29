#pragma once
// "우편번호 검색" (form FrmPost): the postal-code dialog the entry dialogs open from their
// postal-code box. The search itself is postal::SearchPostalCodes (PostalCodes.h).
#include <QDialog>
#include <QString>

#include "common/PostalCodes.h"
#include "db/Sql.h"

class QLineEdit;
class QPushButton;
class QLabel;

namespace pel {

class Spread;

class PostalCodeDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmPost";

    explicit PostalCodeDialog(QWidget* parent = nullptr);
    ~PostalCodeDialog() override;

    // 0 nothing found (or the database cannot be opened), 1 one match taken, 2 show the dialog.
    // An empty sData starts a fresh search: empty box, empty list, nothing of an earlier use.
    int InitForm(const QString& sData);
    QString Post() const { return m_post; }
    QString Addr() const { return m_addr; }
    void RefreshSheet();

    QLineEdit* txtInput;
    QPushButton* btnFind;
    QPushButton* btnSelect;
    QPushButton* btnClose;
    QLabel* pnlHelp;
    Spread* spList;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool TakeRow(int row);
    void find();
    void select();

    sql::Database m_db;  // dbPost.db, read only, from InitForm to the dialog's end
    QString m_post;
    QString m_addr;
};

}  // namespace pel
