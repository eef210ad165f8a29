// The memo pad: one shared note in the memo database, saved verbatim when the box loses the focus
// after a change and when the window closes, with the table map's memo button following it; a
// failed save is told and keeps the window open until the note is saved or given up; the window's
// place and state in the settings.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

#include "common/AppState.h"
#include "common/FormHelpers.h"
#include "db/BusyTimeout.h"
#include "db/InitDb.h"
#include "platform/AppPaths.h"
#include "platform/Prompter.h"
#include "platform/SettingsStore.h"
#include "reservations/MemoPadWindow.h"
#include "reservations/ReservationData.h"
#include "reservations/ReservationScreens.h"
#include "reservations/ReservationsFixture.h"
#include "tables/TableMap.h"

namespace pel::test {
namespace {

struct Memo : ReservDb {
    void SetUp() override {
        ReservDb::SetUp();
        appState().gAppTitle = u8("테이블요금관리");
    }
    QVariant stored(const char* column) {
        sql::Database memo;
        EXPECT_TRUE(memo.open(memoPath(), sql::Database::Mode::ReadOnly));
        auto v = memo.scalar(u8("SELECT %1 FROM MEMO WHERE SEQ = 0").arg(u8(column)));
        return v ? *v : QVariant();
    }
    int rows() {
        sql::Database memo;
        EXPECT_TRUE(memo.open(memoPath(), sql::Database::Mode::ReadOnly));
        return memo.scalar(u8("SELECT count(*) FROM MEMO"))->toInt();
    }
    static void leave(QWidget* w) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w, &out);
    }
    QString setting(const char* key) {
        return SettingsStore::get(appState().gAppTitle, kSectionEnv, u8(key), u8("-"));
    }
};

// Whether the box the program shows for req lets its text be selected with the mouse (and copied):
// the request says so, and the Qt prompter's box built from it does so.
bool memoBoxTextSelectable(const MsgRequest& req) {
    const auto box = BuildMessageBox(req, nullptr);
    const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    return req.selectableText && label && (label->textInteractionFlags() & Qt::TextSelectableByMouse);
}

TEST_F(Memo, TheNoteIsStoredVerbatimAndTheMapButtonFollowsIt) {
    TableMapWindow map(gDBBasic);
    MemoPadWindow pad;
    pad.setPathDB(memoPath());
    ASSERT_EQ(rows(), 0);
    ASSERT_TRUE(pad.OpenMemo(0));
    // A missing note 0 is added empty.
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(stored("TITLE").toString(), u8(""));
    EXPECT_EQ(stored("CONTENTS").toString(), u8(""));
    EXPECT_TRUE(pad.Text1->toPlainText().isEmpty());
    EXPECT_FALSE(pad.changed());

    struct Case {
        const char* text;
        const char* button;
    } cases[] = {
        {"it's \"12\" 번 예약", "● 메모장"},
        {"   \n  ", "○ 메모장"},  // blanks only count as no note
        {"", "○ 메모장"},
    };
    for (const Case& c : cases) {
        pad.Text1->setPlainText(u8(c.text));
        leave(pad.Text1);
        EXPECT_EQ(stored("CONTENTS").toString(), u8(c.text));
        EXPECT_EQ(map.btnMemo->text(), u8(c.button)) << c.text;
        EXPECT_FALSE(pad.changed());
    }

    // A second opening shows what is stored.
    pad.Text1->setPlainText(u8("내일 10시 배달"));
    leave(pad.Text1);
    MemoPadWindow again;
    again.setPathDB(memoPath());
    ASSERT_TRUE(again.OpenMemo(0));
    EXPECT_EQ(again.Text1->toPlainText(), u8("내일 10시 배달"));
    EXPECT_EQ(rows(), 1);
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u8(" | ")).toStdString();
}

TEST_F(Memo, TheMapsMarkReadsTheNoteWithoutWritingIt) {
    EXPECT_EQ(reservations::MemoHasText(memoPath(), 0), false);
    EXPECT_EQ(rows(), 0);  // reading adds no row
    struct Case {
        const char* contents;
        bool hasText;
    } cases[] = {{"", false}, {"오늘 예약 3건", true}, {"  ", true}};
    for (const Case& c : cases) {
        {
            sql::Database memo;
            ASSERT_TRUE(memo.open(memoPath(), sql::Database::Mode::ReadWrite));
            ASSERT_TRUE(memo.exec(u8("DELETE FROM MEMO")));
            ASSERT_TRUE(memo.exec(u8("INSERT INTO MEMO (SEQ, TITLE, CONTENTS) VALUES (0, '', ?)"), {u8(c.contents)}));
        }
        EXPECT_EQ(reservations::MemoHasText(memoPath(), 0), c.hasText) << c.contents;
    }
    EXPECT_EQ(reservations::MemoHasText(memoPath(), 1), false);

    // Registered, the map shows the stored note as it loads; without the file nothing is known
    // and nothing is created.
    RegisterReservationScreens();
    {
        TableMapWindow map(gDBBasic);
        EXPECT_EQ(map.btnMemo->text(), u8("● 메모장"));
    }
    ASSERT_TRUE(QFile::remove(memoPath()));
    EXPECT_EQ(reservations::MemoHasText(memoPath(), 0), std::nullopt);
    {
        TableMapWindow map(gDBBasic);
        EXPECT_EQ(map.btnMemo->text(), u8("메모장"));
    }
    EXPECT_FALSE(QFile::exists(memoPath()));
    SetMemoTextReader({});
}

TEST_F(Memo, AFailedSaveIsToldAndClosingWaitsForTheNote) {
    auto* pad = new MemoPadWindow();
    QPointer<MemoPadWindow> alive(pad);
    pad->setPathDB(memoPath());
    ASSERT_TRUE(pad->OpenMemo(0));
    pad->show();
    const QString moved = memoPath() + u8(".away");
    ASSERT_TRUE(QFile::rename(memoPath(), moved));

    pad->Text1->setPlainText(u8("잊으면 안 되는 메모"));
    leave(pad->Text1);
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_TRUE(prompts.last().text.contains(u8("메모장 파일을 열 수 없습니다."))) << prompts.last().text.toStdString();
    EXPECT_TRUE(pad->changed());

    // Closing asks; keeping the window keeps the text on screen.
    prompts.clear();
    prompts.answer(MsgAnswer::No);
    EXPECT_FALSE(pad->close());
    ASSERT_EQ(prompts.count(), 2u);
    EXPECT_EQ(prompts.last().text, u8("메모를 저장하지 못했습니다.\r\n저장하지 않고 닫으시겠습니까?"));
    ASSERT_TRUE(alive);
    EXPECT_EQ(pad->Text1->toPlainText(), u8("잊으면 안 되는 메모"));

    // With the database back, closing saves it.
    ASSERT_TRUE(QFile::rename(moved, memoPath()));
    prompts.clear();
    EXPECT_TRUE(pad->close());
    EXPECT_EQ(prompts.count(), 0u);
    EXPECT_EQ(stored("CONTENTS").toString(), u8("잊으면 안 되는 메모"));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);

    // Given up: it closes without the note.
    auto* second = new MemoPadWindow();
    second->setPathDB(memoPath());
    ASSERT_TRUE(second->OpenMemo(0));
    second->show();
    ASSERT_TRUE(QFile::rename(memoPath(), moved));
    second->Text1->setPlainText(u8("버려도 되는 메모"));
    prompts.clear();
    prompts.answer(MsgAnswer::Yes);
    EXPECT_TRUE(second->close());
    ASSERT_TRUE(QFile::rename(moved, memoPath()));
    EXPECT_EQ(stored("CONTENTS").toString(), u8("잊으면 안 되는 메모"));
}

// Another station saved the note while this pad was open. The pad's save, on leaving the box or
// on closing, does not overwrite it: the box shows that note with the text typed here after it,
// told, and the closing waits; the next save stores both. The same text saved there, or the row
// deleted there, is no conflict.
TEST_F(Memo, ANoteSavedElsewhereIsNotOverwritten) {
    TableMapWindow map(gDBBasic);
    const QString told = u8("다른 곳에서 메모가 변경되었습니다.\r\n저장된 메모 뒤에 입력하신 내용을 붙였으니 확인하세요.");
    const struct {
        const char* what;
        const char* elsewhere;  // the note the other station saved, or null: its row deleted
        bool byClosing;
        bool merged;
    } cases[] = {
        {"saved elsewhere, the box left", "점심 단체 12명", false, true},
        {"saved elsewhere, the pad closed", "점심 단체 12명", true, true},
        {"cleared elsewhere, the box left", "", false, true},
        {"the same text saved elsewhere", "오전 메모\n저녁 예약 2건", true, false},
        {"the row deleted elsewhere", nullptr, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sql::Database other;  // the other station
        ASSERT_TRUE(other.open(memoPath(), sql::Database::Mode::ReadWrite));
        ASSERT_TRUE(other.exec(u8("DELETE FROM MEMO")));
        ASSERT_TRUE(other.exec(u8("INSERT INTO MEMO (SEQ, TITLE, CONTENTS) VALUES (0, '', ?)"), {u8("오전 메모")}));
        auto* pad = new MemoPadWindow();
        QPointer<MemoPadWindow> alive(pad);
        pad->setPathDB(memoPath());
        ASSERT_TRUE(pad->OpenMemo(0));
        pad->show();
        if (c.elsewhere) ASSERT_TRUE(other.exec(u8("UPDATE MEMO SET CONTENTS = ? WHERE SEQ = 0"), {u8(c.elsewhere)}));
        else ASSERT_TRUE(other.exec(u8("DELETE FROM MEMO")));
        const QString typed = u8("오전 메모\n저녁 예약 2건");
        pad->Text1->setPlainText(typed);
        prompts.clear();
        if (c.byClosing) EXPECT_EQ(pad->close(), !c.merged);
        else leave(pad->Text1);
        if (!c.merged) {
            EXPECT_EQ(prompts.texts(), QStringList{});
            EXPECT_EQ(stored("CONTENTS").toString(), typed);
            if (alive) pad->close();
            continue;
        }
        const QString both = (*c.elsewhere ? u8(c.elsewhere) + u8("\n") : QString()) + typed;
        EXPECT_EQ(prompts.texts(), QStringList{told});
        EXPECT_EQ(stored("CONTENTS").toString(), u8(c.elsewhere));
        EXPECT_EQ(map.btnMemo->text(), *c.elsewhere ? u8("● 메모장") : u8("○ 메모장"));
        ASSERT_TRUE(alive);
        EXPECT_EQ(pad->Text1->toPlainText(), both);
        EXPECT_TRUE(pad->changed());
        // Read, the note goes as it stands now.
        prompts.clear();
        EXPECT_TRUE(pad->close());
        EXPECT_EQ(prompts.texts(), QStringList{});
        EXPECT_EQ(stored("CONTENTS").toString(), both);
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(Memo, PlaceIsKeptInTheNormalStateAndTheStateWhenNotMinimised) {
    auto openPad = [this] {
        auto* pad = new MemoPadWindow();
        pad->setPathDB(memoPath());
        EXPECT_TRUE(pad->OpenMemo(0));
        pad->show();
        pad->applyPlacement();
        return pad;
    };
    // Defaults: 0, 0, 5000 x 5000 twips.
    MemoPadWindow* pad = openPad();
    EXPECT_EQ(pad->geometry(), QRect(0, 0, TwipsToPixelsX(5000), TwipsToPixelsY(5000)));
    pad->setGeometry(TwipsToPixelsX(1440), TwipsToPixelsY(720), TwipsToPixelsX(2880), TwipsToPixelsY(1440));
    pad->close();
    EXPECT_EQ(setting("MiniNotePad_Left"), u8("1440"));
    EXPECT_EQ(setting("MiniNotePad_Top"), u8("720"));
    EXPECT_EQ(setting("MiniNotePad_Width"), u8("2880"));
    EXPECT_EQ(setting("MiniNotePad_Height"), u8("1440"));
    EXPECT_EQ(setting("MiniNotePad_WindowState"), u8("0"));

    // Maximised: only the state; the next opening is maximised over the last normal place.
    pad = openPad();
    pad->setWindowState(Qt::WindowMaximized);
    pad->close();
    EXPECT_EQ(setting("MiniNotePad_WindowState"), u8("2"));
    EXPECT_EQ(setting("MiniNotePad_Width"), u8("2880"));
    pad = openPad();
    EXPECT_TRUE(pad->windowState() & Qt::WindowMaximized);

    // Minimised: nothing at all.
    pad->setWindowState(Qt::WindowMinimized);
    pad->close();
    EXPECT_EQ(setting("MiniNotePad_WindowState"), u8("2"));
    EXPECT_EQ(setting("MiniNotePad_Left"), u8("1440"));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(Memo, TheMapButtonOpensOnePadOrSaysTheFileIsMissing) {
    OpenMemoPad();
    MemoPadWindow* pad = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<MemoPadWindow*>(t)) pad = p;
    ASSERT_NE(pad, nullptr);
    OpenMemoPad();  // only brought forward
    int pads = 0;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (qobject_cast<MemoPadWindow*>(t) && t->isVisible()) ++pads;
    EXPECT_EQ(pads, 1);
    pad->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_TRUE(QFile::remove(memoPath()));
    OpenMemoPad();
    ASSERT_EQ(prompts.count(), 1u);
    // The missing file is named apart from the sentence, with the command that lays it down again.
    EXPECT_EQ(prompts.last().text, memoPath() + u8(" 파일을 찾을 수 없습니다.\r\n다음 명령으로 빈 메모장 파일을 다시 만드십시오:\r\n") +
                                       QCoreApplication::applicationDirPath() + u8("/pelmora-initdb ") +
                                       QDir::toNativeSeparators(QFileInfo(memoPath()).absolutePath()));
    EXPECT_EQ(prompts.last().caption, appState().gAppTitle);
    EXPECT_TRUE(memoBoxTextSelectable(prompts.last()));  // the command is copied, not typed again

    // A memo file named by the settings elsewhere is not the tool's to make: only the file is named.
    const QString elsewhere = QFileInfo(memoPath()).absolutePath() + u8("/other/memo.db");
    SettingsStore::set(kAppSettings, kSectionEnv, QStringLiteral("dbMemo"), elsewhere);
    OpenMemoPad();
    ASSERT_EQ(prompts.count(), 2u);
    EXPECT_EQ(prompts.last().text, elsewhere + u8(" 파일을 찾을 수 없습니다."));
}

}  // namespace
}  // namespace pel::test

namespace pel::test {
namespace {

// The command that lays a lost memo file down again is copied into a shell as it stands: the tool
// is named by its path beside the program (it is on no PATH), and a program or data folder with a
// blank or a quote in its path is quoted, so the command names that tool and that one folder.
TEST_F(Memo, TheRepairCommandNamesTheToolBesideTheProgramAndQuotesWhatAShellWouldSplit) {
    const QString saved = appState().gDBPath;
    const auto quoted = [](const QString& path) { return u8("'") + QString(path).replace(u8("'"), u8("'\\''")) + u8("'"); };
    struct Case {
        const char* program;  // the folder of the running program
        const char* folder;   // the data folder
        bool quoteProgram, quoteFolder;
    };
    const Case cases[] = {
        {"bin", "가게 자료", false, true},
        {"bin", "사장's 자료", false, true},  // the quote closed, escaped and reopened
        {"bin", "가게자료", false, false},    // nothing to quote
        {"프로그램 폴더", "가게자료", true, false},
        {"사장's 프로그램", "가게 자료", true, true},
    };
    const QString base = QFileInfo(memoPath()).absolutePath();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " / " + c.folder);
        const QString program = base + u8("/") + u8(c.program);
        const QString folder = base + u8("/") + u8(c.folder);
        ASSERT_TRUE(QDir().mkpath(folder));
        AppPaths::setProgramDir(program);
        appState().gDBPath = folder;
        prompts.clear();
        OpenMemoPad();
        ASSERT_EQ(prompts.count(), 1u);
        const QString tool = program + u8("/pelmora-initdb");
        EXPECT_TRUE(prompts.last().text.endsWith(u8("\r\n") + (c.quoteProgram ? quoted(tool) : tool) + u8(" ") +
                                                 (c.quoteFolder ? quoted(folder) : folder)))
            << prompts.last().text.toStdString();
    }
    AppPaths::setProgramDir({});
    appState().gDBPath = saved;
}

// Pasted into a shell as the box shows it, the command lays the memo file down again in a data
// folder whose path a shell would split, from a current folder where no such tool lies.
TEST_F(Memo, TheRepairCommandRunsAsShown) {
    if (!QFileInfo(QCoreApplication::applicationDirPath() + u8("/pelmora-initdb")).isExecutable())
        GTEST_SKIP() << "tool not built beside the tests";
    const QString saved = appState().gDBPath;
    const QString folder = QFileInfo(memoPath()).absolutePath() + u8("/사장's 가게");
    ASSERT_TRUE(QDir().mkpath(folder));
    // A folder in use: its main and credit databases are there, the memo file is not.
    for (const char* file : {initdb::kBasicFile, initdb::kCreditFile})
        ASSERT_TRUE(QFile::copy(QDir(saved).filePath(QString::fromLatin1(file)),
                                QDir(folder).filePath(QString::fromLatin1(file))));
    appState().gDBPath = folder;
    prompts.clear();
    OpenMemoPad();
    ASSERT_EQ(prompts.count(), 1u);
    const QString command = prompts.last().text.section(u8("\r\n"), -1);
    QProcess shell;
    shell.setWorkingDirectory(QDir::tempPath());
    shell.start(u8("/bin/sh"), {u8("-c"), command});
    ASSERT_TRUE(shell.waitForFinished(30000));
    EXPECT_EQ(shell.exitCode(), 0) << command.toStdString() << ": " << shell.readAllStandardError().toStdString();
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QString::fromLatin1(initdb::kMemoFile))));
    appState().gDBPath = saved;
}

}  // namespace
}  // namespace pel::test

namespace pel::test {
namespace {

// A shorter wait for another's lock, for the databases opened while it stands.
struct MemoBusyWait {
    explicit MemoBusyWait(int ms) { sql::SetBusyTimeoutMs(ms); }
    ~MemoBusyWait() { sql::SetBusyTimeoutMs(sql::kBusyTimeoutMs); }
};

QList<MemoPadWindow*> memoPadsShown() {
    QList<MemoPadWindow*> pads;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<MemoPadWindow*>(t); p && p->isVisible()) pads << p;
    return pads;
}

// 4 KB of random bytes over the memo file, the rest of it left (or nothing of it left).
void damageMemoFile(const QString& path, bool truncate) {
    QFile f(path);
    ASSERT_TRUE(f.open(truncate ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::ReadWrite));
    QByteArray noise(4096, Qt::Uninitialized);
    QRandomGenerator random(4096);
    for (char& c : noise) c = static_cast<char>(random.bounded(256));
    ASSERT_EQ(f.write(noise), noise.size());
}

// A damaged memo file makes the memo button and the pad's save say that the file cannot be read
// and how to lay a new one down: the tool makes only a missing file, so the damaged one is moved
// aside first. The file is left as it is; the typed note stays in the box. Done as told, the
// command lays down an empty memo file that the button opens.
TEST_F(Memo, ADamagedFileIsNamedWithHowToReplaceIt) {
    const QString folder = QFileInfo(memoPath()).absolutePath();
    const QString told = memoPath() + u8(" 파일이 손상되어 읽을 수 없습니다.\r\n손상된 dbMemo.db 파일을 다른 이름으로 바꾸거나 "
                                         "다른 폴더로 옮긴 뒤, 다음 명령으로 빈 메모장 파일을 다시 만드십시오:\r\n") +
                         QCoreApplication::applicationDirPath() + u8("/pelmora-initdb ") + folder;
    const QString original = memoPath() + u8(".orig");
    ASSERT_TRUE(QFile::copy(memoPath(), original));
    for (const bool truncate : {true, false}) {
        SCOPED_TRACE(truncate ? "the file replaced by 4 KB of noise" : "its first 4 KB overwritten");
        QFile::remove(memoPath());
        ASSERT_TRUE(QFile::copy(original, memoPath()));
        auto* pad = new MemoPadWindow();
        pad->setPathDB(memoPath());
        ASSERT_TRUE(pad->OpenMemo(0));
        pad->show();
        ASSERT_NO_FATAL_FAILURE(damageMemoFile(memoPath(), truncate));
        QFile file(memoPath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray damaged = file.readAll();
        file.close();

        prompts.clear();
        pad->Text1->setPlainText(u8("잊으면 안 되는 메모"));
        leave(pad->Text1);
        ASSERT_EQ(prompts.count(), 1u);
        EXPECT_EQ(prompts.last().text, told);
        EXPECT_EQ(prompts.last().caption, u8("메모장"));
        EXPECT_TRUE(memoBoxTextSelectable(prompts.last()));
        EXPECT_TRUE(pad->changed());
        EXPECT_EQ(pad->Text1->toPlainText(), u8("잊으면 안 되는 메모"));
        prompts.answer(MsgAnswer::Yes);
        EXPECT_TRUE(pad->close());  // given up
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        prompts.clear();
        OpenMemoPad();
        ASSERT_EQ(prompts.count(), 1u);
        EXPECT_EQ(prompts.last().text, told);
        EXPECT_TRUE(memoBoxTextSelectable(prompts.last()));
        EXPECT_EQ(memoPadsShown().size(), 0);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), damaged);  // nothing written to it
        file.close();
    }

    if (!QFileInfo(QCoreApplication::applicationDirPath() + u8("/pelmora-initdb")).isExecutable())
        GTEST_SKIP() << "tool not built beside the tests";
    // Run as told: the command alone leaves the damaged file; moved aside, a new one is laid down.
    const QString command = prompts.last().text.section(u8("\r\n"), -1);
    const QString aside = memoPath() + u8(".손상");
    for (const bool movedAside : {false, true}) {
        SCOPED_TRACE(movedAside ? "moved aside" : "left in place");
        if (movedAside) {
            ASSERT_TRUE(QFile::rename(memoPath(), aside));
        }
        QProcess shell;
        shell.setWorkingDirectory(QDir::tempPath());
        shell.start(u8("/bin/sh"), {u8("-c"), command});
        ASSERT_TRUE(shell.waitForFinished(30000));
        // Left in place, the tool says it overwrites nothing and ends with a failure.
        EXPECT_EQ(shell.exitCode() == 0, movedAside) << shell.readAllStandardError().toStdString();
        prompts.clear();
        OpenMemoPad();
        EXPECT_EQ(prompts.texts(), movedAside ? QStringList{} : QStringList{told});
        EXPECT_EQ(memoPadsShown().size(), movedAside ? 1 : 0);
    }
    for (MemoPadWindow* pad : memoPadsShown()) pad->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Another program's or station's lock on the memo file: the memo button and the pad's save say
// what every window says of a busy database, in its box, never with the statement; the typed
// note stays in the box and is saved once the lock is gone.
TEST_F(Memo, AnotherProgramsLockIsToldAsEveryWindowTellsIt) {
    const MemoBusyWait shortWait(100);
    const QString busy = u8("다른 컴퓨터나 프로그램이 데이터베이스를 사용 중입니다.");
    sql::Database other;  // the other program
    ASSERT_TRUE(other.open(memoPath(), sql::Database::Mode::ReadWrite));
    ASSERT_TRUE(other.exec(u8("INSERT INTO MEMO (SEQ, TITLE, CONTENTS) VALUES (0, '', ?)"), {u8("오전 메모")}));

    // Opening: a read is held up only while the other writes its file.
    ASSERT_TRUE(other.exec(u8("BEGIN EXCLUSIVE")));
    OpenMemoPad();
    ASSERT_TRUE(other.exec(u8("ROLLBACK")));
    ASSERT_EQ(prompts.count(), 1u);
    EXPECT_EQ(prompts.last().text, busy);
    EXPECT_EQ(prompts.last().caption, u8("MDB 오류"));
    EXPECT_EQ(memoPadsShown().size(), 0);

    // Saving: a write waits for any lock.
    for (const char* lock : {"BEGIN EXCLUSIVE", "BEGIN IMMEDIATE"}) {
        SCOPED_TRACE(lock);
        auto* pad = new MemoPadWindow();
        pad->setPathDB(memoPath());
        ASSERT_TRUE(pad->OpenMemo(0));
        pad->show();
        ASSERT_TRUE(other.exec(u8(lock)));
        prompts.clear();
        pad->Text1->setPlainText(u8("오전 메모\n저녁 예약 2건"));
        leave(pad->Text1);
        ASSERT_TRUE(other.exec(u8("ROLLBACK")));
        ASSERT_EQ(prompts.count(), 1u);
        EXPECT_EQ(prompts.last().text, busy);
        EXPECT_EQ(prompts.last().caption, u8("MDB 오류"));
        EXPECT_TRUE(pad->changed());
        EXPECT_EQ(stored("CONTENTS").toString(), u8("오전 메모"));
        prompts.clear();
        EXPECT_TRUE(pad->close());  // the lock gone, closing saves
        EXPECT_EQ(prompts.texts(), QStringList{});
        EXPECT_EQ(stored("CONTENTS").toString(), u8("오전 메모\n저녁 예약 2건"));
        ASSERT_TRUE(other.exec(u8("UPDATE MEMO SET CONTENTS = ? WHERE SEQ = 0"), {u8("오전 메모")}));
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace
}  // namespace pel::test
