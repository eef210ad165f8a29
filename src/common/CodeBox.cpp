#include "common/CodeBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include "common/FormHelpers.h"
#include "platform/TextLimit.h"

namespace pel {

CodeBox::CodeBox(QWidget* parent) : QLineEdit(parent) {
    // textEdited comes before textChanged: while an edit is told, m_shown is the text before it.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& now) { m_shown = now; });
    connect(this, &QLineEdit::textEdited, this, [this](const QString& now) { edited(now); });
    connect(qApp, &QApplication::focusChanged, this, &CodeBox::onFocusChanged);
}

CodeBox::~CodeBox() { disconnect(qApp, nullptr, this, nullptr); }

// Typing forgets the code; typing back what the box showed it with (as typing cleans a stored name
// of control characters) names that record again, so a name stored with a line break stays pickable.
void CodeBox::edited(const QString& now) {
    if (!m_code.isEmpty()) {
        m_taken = m_code;
        m_takenText = m_shown;
        m_code.clear();
    }
    if (AsStoredIfUnedited(now, m_takenText) == m_takenText) m_code = m_taken;
}

void CodeBox::setResolved(const QString& code, const QString& name) {
    m_code = code;
    m_name = name;
    setText(code.isEmpty() ? name : code + QLatin1Char(' ') + name);
    if (!code.isEmpty()) emit resolved(code);
}

void CodeBox::clearResolved() {
    m_code.clear();
    m_taken.clear();  // nobody: the name typed again is a search
    clear();
}

bool CodeBox::lookUp() {
    if (!m_resolver) return true;
    m_busy = true;
    QString text = this->text();
    QString picked;
    const bool ok = m_resolver(text, &picked);
    m_busy = false;
    if (!ok) return false;
    if (!picked.isEmpty()) {
        m_code = picked;
        // The lookups give "code name" back: the name picked is what follows the code.
        const QString lead = picked + QLatin1Char(' ');
        m_name = text.startsWith(lead) ? text.mid(lead.size()) : text;
        setText(text);
        emit resolved(picked);
    }
    return true;
}

bool CodeBox::resolveForEnter() { return !m_code.isEmpty() || lookUp(); }

bool CodeBox::resolveForLeave() {
    if (text().isEmpty() || !m_code.isEmpty()) return true;
    return lookUp();
}

void CodeBox::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        if (resolveForEnter()) EnterToTab(Qt::Key_Return, this);
        return;
    }
    if (e->key() == Qt::Key_Down || e->key() == Qt::Key_Up) {
        e->accept();
        EnterToTab(e->key(), this);
        return;
    }
    QLineEdit::keyPressEvent(e);
}

// Entering the box selects its text, so a new search is typed over the old one.
void CodeBox::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    SelectAllText(this);
}

void CodeBox::onFocusChanged(QWidget* old, QWidget* now) {
    if (old != this || m_busy || !now || now->window() != window()) return;
    for (const auto& w : m_exempt)
        if (w == now) return;
    // Run the lookup once the focus change is over, never inside it (it may show a window), and
    // once only: a button clicked meanwhile may have run it already.
    m_leavePending = true;
    QTimer::singleShot(0, this, [this] { checkPendingLeave(); });
}

bool CodeBox::checkPendingLeave() {
    if (!m_leavePending) return true;
    m_leavePending = false;
    if (resolveForLeave()) return true;
    setFocus();
    return false;
}

}  // namespace pel
