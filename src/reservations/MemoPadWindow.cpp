#include "reservations/MemoPadWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "common/AppState.h"
#include "common/DbMessages.h"
#include "common/FormHelpers.h"
#include "common/Messages.h"
#include "db/InitDb.h"
#include "platform/AppPaths.h"
#include "platform/Prompter.h"
#include "platform/SettingsStore.h"
#include "reservations/ReservationData.h"
#include "shell/ScreenRegistry.h"
#include "tables/TableMap.h"

namespace pel {

namespace {

const QString kLeft = QStringLiteral("MiniNotePad_Left");
const QString kTop = QStringLiteral("MiniNotePad_Top");
const QString kWidth = QStringLiteral("MiniNotePad_Width");
const QString kHeight = QStringLiteral("MiniNotePad_Height");
const QString kState = QStringLiteral("MiniNotePad_WindowState");

int settingInt(const QString& key, int fallback) {
    bool ok = false;
    const int v = SettingsStore::get(appState().gAppTitle, kSectionEnv, key, QString::number(fallback)).toInt(&ok);
    return ok ? v : fallback;
}
void storeInt(const QString& key, int v) { SettingsStore::set(appState().gAppTitle, kSectionEnv, key, QString::number(v)); }

int toTwipsX(int px) { return static_cast<int>(qRound64(px * 1440.0 / TwipsToPixelsX(1440))); }
int toTwipsY(int px) { return static_cast<int>(qRound64(px * 1440.0 / TwipsToPixelsY(1440))); }

// The window that carries the place: the frame in the main window's work area, or the pad itself.
QWidget* frameOf(QWidget* w) { return w->parentWidget() ? w->parentWidget() : w; }

TableMapWindow* loadedMap() {
    for (QWidget* w : QApplication::allWidgets())
        if (auto* map = qobject_cast<TableMapWindow*>(w)) return map;
    return nullptr;
}

// The box of a memo database that failed to open or to be read: a damaged file is named with how
// to replace it, anything else has its own box.
void ShowMemoFailure(const QString& path, const DbFailure& f);

}  // namespace

MemoPadWindow::MemoPadWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QString::fromLatin1(kFormName));
    setWindowTitle(QStringLiteral("메모장"));
    setAttribute(Qt::WA_DeleteOnClose);
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);  // both scroll bars, as the note was written
    QFont f;
    f.setFamilies({QStringLiteral("굴림"), QStringLiteral("Gulim"), QStringLiteral("NanumGothic")});
    f.setPointSizeF(9.75);
    Text1->setFont(f);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(Text1);
    resize(TwipsToPixelsX(8010), TwipsToPixelsY(6495));
    Text1->installEventFilter(this);
    connect(Text1, &QPlainTextEdit::textChanged, this, [this] { m_changed = true; });
}

bool MemoPadWindow::OpenMemo(int seq) {
    Text1->clear();
    const auto opened = reservations::OpenMemo(m_path, seq);
    if (!opened) {
        ShowMemoFailure(m_path, opened.failure());
        return false;
    }
    Text1->setPlainText(opened->text);
    m_loaded = opened->text;
    m_changed = false;  // loading is no change of the user's
    m_seq = seq;
    return true;
}

bool MemoPadWindow::SaveMemo() { return saveNote() == Save::Stored; }

MemoPadWindow::Save MemoPadWindow::saveNote() {
    if (m_seq < 0) return Save::Failed;
    const QString text = Text1->toPlainText();
    const auto saved = reservations::SaveMemo(m_path, m_seq, text, m_loaded);
    if (!saved) {
        ShowMemoFailure(m_path, saved.failure());
        return Save::Failed;
    }
    m_loaded = saved->stored;
    if (TableMapWindow* map = loadedMap()) map->DispExistMemo(!saved->stored.trimmed().isEmpty());
    if (saved->saved) return Save::Stored;
    // Another station saved the note since it was loaded here. Neither note is lost: the box
    // shows the stored one with the text typed here after it, still to be saved.
    const QString& other = saved->stored;
    const bool joined = other.isEmpty() || other.endsWith(QLatin1Char('\n'));
    Text1->setPlainText(other + (joined ? QString() : QStringLiteral("\n")) + text);
    m_changed = true;
    MsgInfo(QStringLiteral("다른 곳에서 메모가 변경되었습니다.\r\n저장된 메모 뒤에 입력하신 내용을 붙였으니 확인하세요."),
            QStringLiteral("메모장"));
    return Save::Merged;
}

void MemoPadWindow::applyPlacement() {
    const int left = settingInt(kLeft, 0), top = settingInt(kTop, 0);
    const int width = settingInt(kWidth, 5000), height = settingInt(kHeight, 5000);
    const int state = settingInt(kState, 0);
    PlaceChildWindow(this, QRect(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width), TwipsToPixelsY(height)),
                     state == 1   ? Qt::WindowMinimized
                     : state == 2 ? Qt::WindowMaximized
                                  : Qt::WindowNoState);
}

void MemoPadWindow::storePlacement() {
    QWidget* frame = frameOf(this);
    const Qt::WindowStates s = frame->windowState();
    const bool minimized = s & Qt::WindowMinimized;
    const bool maximized = s & Qt::WindowMaximized;
    if (frame->isVisible() && !minimized) storeInt(kState, maximized ? 2 : 0);
    // The place of the normal state only: a maximised window opens maximised over its last place.
    if (!minimized && !maximized) {
        const QRect g = frame->geometry();
        storeInt(kLeft, toTwipsX(g.x()));
        storeInt(kTop, toTwipsY(g.y()));
        storeInt(kWidth, toTwipsX(g.width()));
        storeInt(kHeight, toTwipsY(g.height()));
    }
}

void MemoPadWindow::closeEvent(QCloseEvent* e) {
    storePlacement();
    if (m_changed) {
        const Save saved = saveNote();
        if (saved == Save::Stored) {
            m_changed = false;
        } else if (saved == Save::Merged) {
            e->ignore();  // both notes are on screen, to be read before the pad closes
            return;
        } else if (MsgYesNo(QStringLiteral("메모를 저장하지 못했습니다.\r\n저장하지 않고 닫으시겠습니까?"),
                            QStringLiteral("메모장"), false) != vbYes) {
            e->ignore();  // the note stays on screen until it is saved or given up
            return;
        }
    }
    QWidget::closeEvent(e);
}

bool MemoPadWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text1 && event->type() == QEvent::FocusOut && m_changed && !m_saving) {
        m_saving = true;
        // A failed save keeps the change marked, so the next focus loss or the closing tries again.
        if (SaveMemo()) m_changed = false;
        m_saving = false;
    }
    return QWidget::eventFilter(watched, event);
}

namespace {
// The folder as a shell takes it when the command is copied: a path with a blank or a shell
// character is quoted, so the command names that one folder.
QString ShellWord(const QString& text) {
    static const QRegularExpression plain(QStringLiteral("^[^\\s'\"`$&|;<>()*?\\[\\]#~!{}\\\\]+$"));
    if (plain.match(text).hasMatch()) return text;
    QString quoted = text;
    quoted.replace(QStringLiteral("'"), QStringLiteral("'\\''"));
    return QStringLiteral("'") + quoted + QStringLiteral("'");
}

// The command that lays the memo file at path down again, empty, or "" for a file the tool does
// not make. The installation tool lays down a lost memo file of the data folder and leaves every other
// file of the folder as it is. It sits beside this program (the build folder, or the folder it was
// installed to), which need not be on the PATH: it is named by its whole path.
QString RepairCommand(const QString& path) {
    const QFileInfo file(path);
    if (file.fileName() != QString::fromLatin1(initdb::kMemoFile) ||
        QFileInfo(file.absolutePath()) != QFileInfo(appState().gDBPath))
        return QString();
    const QString tool = QDir(AppPaths::programDir()).filePath(QStringLiteral("pelmora-initdb"));
    return ShellWord(QDir::toNativeSeparators(tool)) + QStringLiteral(" ") +
           ShellWord(QDir::toNativeSeparators(file.absolutePath()));
}

QString MissingMemoText(const QString& path) {
    QString text = path + QStringLiteral(" 파일을 찾을 수 없습니다.");
    if (const QString command = RepairCommand(path); !command.isEmpty())
        text += QStringLiteral("\r\n다음 명령으로 빈 메모장 파일을 다시 만드십시오:\r\n") + command;
    return text;
}

// The tool never replaces a file that is there, so a damaged one is moved aside first.
QString DamagedMemoText(const QString& path) {
    QString text = path + QStringLiteral(" 파일이 손상되어 읽을 수 없습니다.");
    if (const QString command = RepairCommand(path); !command.isEmpty())
        text += QStringLiteral("\r\n손상된 ") + QFileInfo(path).fileName() +
                QStringLiteral(" 파일을 다른 이름으로 바꾸거나 다른 폴더로 옮긴 뒤, 다음 명령으로 빈 메모장 파일을 다시 만드십시오:\r\n") +
                command;
    return text;
}

// A box that names the repair command: its text can be selected, so the command is copied into a
// shell as it stands rather than typed out again.
void ShowRepairBox(const QString& text, MsgIcon icon, const QString& caption) {
    prompter().ask({.caption = caption, .text = text, .icon = icon, .selectableText = true});
}

void ShowMemoFailure(const QString& path, const DbFailure& f) {
    const int code = static_cast<int>(f.number & 0xff);
    if (f.kind != DbErrorKind::NoDatabase && (code == SQLITE_NOTADB || code == SQLITE_CORRUPT))
        ShowRepairBox(DamagedMemoText(path), MsgIcon::Warning, QStringLiteral("메모장"));
    else
        ShowDbFailure(f);
}

}  // namespace

void OpenMemoPad() {
    static QPointer<MemoPadWindow> pad;
    if (pad) {
        ShowAndFocus(pad.data());
        return;
    }
    const QString path = reservations::MemoDatabasePath();
    if (!QFileInfo::exists(path)) {
        ShowRepairBox(MissingMemoText(path), MsgIcon::Information, appState().gAppTitle);
        return;
    }
    auto* w = new MemoPadWindow();
    w->setPathDB(path);
    if (!w->OpenMemo(0)) {
        delete w;
        return;
    }
    pad = w;
    showChild(w);
    w->applyPlacement();
}

}  // namespace pel
