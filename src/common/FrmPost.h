#pragma once
// Postal-code lookup: the search over dbPost.db and the dialog the entry dialogs open from their
// postal-code box.
#include <optional>
#include <vector>

#include <QDialog>
#include <QString>

#include "db/Sql.h"

class QLineEdit;
class QPushButton;
class QLabel;

namespace pel {

class Spread;

struct PostRow {
    QString zip, sido, gugun, dong, bunji;
};

struct PostPick {
    QString post;  // the code, dashed when it has exactly six characters
    QString addr;  // SIDO GUGUN DONG (never the parcel-number range)
};

// The search itself, on the Post table of one postal database, read only.
class PostalSearch {
public:
    bool open(const QString& path);
    void close() { m_db.close(); }
    bool isOpen() const { return m_db.isOpen(); }

    // Rows for the typed text in code order: a text that starts with a Korean (two-byte) character
    // is searched in DONG, anything else in ZIPCODE; "" lists everything. nullopt when the query
    // failed (its box has been shown).
    std::optional<std::vector<PostRow>> search(const QString& text);

    // The text a non-Korean search looks for in ZIPCODE: digits are padded to six and dashed
    // ("1234" -> "001-234"); anything else is searched as typed.
    static QString zipPattern(const QString& text);
    static bool startsWithDoubleByte(const QString& text);
    // nullopt for a row with an empty code.
    static std::optional<PostPick> take(const PostRow& row);

private:
    sql::Database m_db;
};

class FrmPost : public QDialog {
    Q_OBJECT
public:
    explicit FrmPost(QWidget* parent = nullptr);
    ~FrmPost() override;

    // 0 nothing found (or the database cannot be opened), 1 one match taken, 2 show the dialog.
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

    PostalSearch m_search;
    QString m_post;
    QString m_addr;
};

}  // namespace pel
