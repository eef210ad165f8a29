#pragma once
// The login prompt (form FrmLogin) shown before anything else: the store name and the login password of table
// Environment. Result in gPassOK.
#include <optional>

#include <QDialog>

#include "db/Sql.h"

class QLineEdit;

namespace pel {

// The decision on one entry, apart from the window.
struct LoginVerdict {
    bool pass = false;
    QString upgradeTo;  // a legacy plain value passed: its hash, to store instead
};
// storedReadable false (Environment could not be read): nothing passes. An empty stored value
// passes any entry. Otherwise the entry must match exactly.
LoginVerdict VerifyLogin(bool storedReadable, const QString& stored, const QString& typed);

class LoginDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr auto kFormName = "FrmLogin";

    // Checks each entry against the login password stored in db (the main database) when Enter is
    // pressed; a read that fails shows its box and lets nothing pass.
    explicit LoginDialog(sql::Database& db, QWidget* parent = nullptr);

    QLineEdit* storeNameBox;
    QLineEdit* passwordBox;

    int wrongEntries() const { return m_wrong; }
    bool passed() const { return m_passed; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void reject() override;

private:
    void load();
    void showStoreName(const QString& name);
    // Whether typed passes the password stored now (storedNow); nullopt, after the failure's box,
    // when it cannot be read.
    std::optional<bool> passes(const QString& typed, QString& storedNow);
    void enter();
    void askEnd();
    bool m_hint = false;
    int m_wrong = 0;
    bool m_passed = false;
    sql::Database& m_db;
};

// Shows the login modally; returns the result (gPassOK holds the same).
bool RunLogin(sql::Database& db, QWidget* parent = nullptr);

}  // namespace pel
