#pragma once
// "사용자등록" (form FrmTrader): the shop record printed on receipts and bills, the login password
// and the administrator password.
#include <optional>

#include <QDialog>

#include "shell/ShopRecord.h"

#include "db/Sql.h"

class QLineEdit;
class QPushButton;

namespace pel {

class ShopRecordDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmTrader";

    // Works on db (the main database).
    explicit ShopRecordDialog(sql::Database& db, QWidget* parent = nullptr);

    // Fills the boxes from User, Environment and the administrator password as stored now.
    void InitForm();

    // Stands for "unchanged" in a password pair; cannot be typed.
    static QString placeholder();

    // The shop record, top to bottom.
    QLineEdit* storeNameBox;
    QLineEdit* phoneBox;
    QLineEdit* registrationNoBox;
    QLineEdit* representativeBox;
    QLineEdit* businessTypeBox;
    QLineEdit* businessItemBox;
    // The two password pairs: the new password and its repetition.
    QLineEdit* loginPasswordBox;
    QLineEdit* loginRepeatBox;
    QLineEdit* adminPasswordBox;
    QLineEdit* adminRepeatBox;
    QPushButton* saveButton;
    QPushButton* cancelButton;
    QPushButton* rightsButton;

    // The save behind 확인; true when everything was stored (the window then closes).
    bool Save();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    sql::Database& m_db;
    // What InitForm showed: the shop record (nullopt: none, or unread), each password pair's
    // text (the placeholder, or empty when none is set) and the stored form behind it (nullopt:
    // unread). A pair left as shown writes nothing; a new password replaces only the one read.
    std::optional<ShopFields> m_shopShown;
    QString m_loginShown, m_adminShown;
    std::optional<QString> m_loginRead, m_adminRead;
};

// Opens the screen modally (the caller has passed the administrator gate).
void ShowShopRecordDialog(sql::Database& db, QWidget* parent = nullptr);

}  // namespace pel
