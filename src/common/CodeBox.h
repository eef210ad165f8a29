#pragma once
// A code box: the user types a search text; once a record is picked the box shows its code, one
// blank and its name, and keeps the code apart from the shown text, so a typed text with a blank
// ("김치 찌개") is never mistaken for a code. Typing again forgets the code; typing back the text it
// was shown with (a stored name as typing cleans it) names that record again.
#include <functional>

#include <QLineEdit>
#include <QList>
#include <QPointer>

namespace pel {

class CodeBox : public QLineEdit {
    Q_OBJECT
public:
    // text in/out; *code receives the picked code. True when the box may be left.
    using Resolver = std::function<bool(QString& text, QString* code)>;

    explicit CodeBox(QWidget* parent = nullptr);
    ~CodeBox() override;

    QString code() const { return m_code; }
    // The name the code was picked with (what the lookup showed), empty without a code.
    QString pickedName() const { return m_code.isEmpty() ? QString() : m_name; }
    void setResolved(const QString& code, const QString& name);
    void clearResolved();
    void setResolver(Resolver r) { m_resolver = std::move(r); }
    // Leaving the box for one of these does not run the lookup (a close button).
    void addNoValidate(QWidget* w) { m_exempt << w; }

    // What Enter does: a box with a code passes; otherwise its text (empty too) is looked up.
    // True when the focus may move on.
    bool resolveForEnter();
    // What leaving does: an empty box or one with a code passes; otherwise the text is looked up.
    bool resolveForLeave();
    // A button that acts on the box's code calls this first: when the focus has just left the
    // box and the check of leaving has not run yet, it runs now (the focus goes back on a miss).
    // True when the button may go on.
    bool checkPendingLeave();

signals:
    void resolved(const QString& code);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    bool lookUp();
    void edited(const QString& now);
    void onFocusChanged(QWidget* old, QWidget* now);

    QString m_code;
    QString m_name;
    // The code last held and the text the box showed it with, for an edit that comes back to it.
    QString m_taken;
    QString m_takenText;
    QString m_shown;  // the text as last changed
    Resolver m_resolver;
    QList<QPointer<QWidget>> m_exempt;
    bool m_busy = false;
    bool m_leavePending = false;
};

}  // namespace pel
