// The settings files as other programs and people see them: plain UTF-8 INI text, read back from
// the bytes on disk; files written by the earlier Qt-dialect store are still read.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>

#include "platform/SettingsStore.h"
#include "support/TempDir.h"

namespace pel {
namespace {

// This reads the raw bytes at SettingsStore::fileFor(app), or returns an empty array when the file
// cannot be opened. It lets tests check the exact text on disk, not just values read back.
QByteArray fileBytes(const QString& app) {
    QFile f(SettingsStore::fileFor(app));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& app, const QByteArray& bytes) {
    // The folder is created first, so writing into a fresh environment does not fail.
    QDir().mkpath(QFileInfo(SettingsStore::fileFor(app)).path());
    QFile f(SettingsStore::fileFor(app));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(SettingsStore, PlainFileWrittenByAnotherProgramIsRead) {
    test::TempEnv e;
    // This file uses CRLF line endings, a comment line, blanks around "=", a quoted value and
    // percent text, all of which the reader must take as written.
    writeBytes(QStringLiteral("현금출납"),
               "; written by hand\r\n"
               "[General]\r\n"
               "AppPath=/opt/cashbook\r\n"
               "\r\n"
               "[환경설정]\r\n"
               "db경로 = /srv/매장/Dbs\r\n"
               "Memo=\"  blanks kept \"\r\n"
               "Pct=50%U0041\r\n");
    const QString app = QStringLiteral("현금출납");
    EXPECT_EQ(SettingsStore::get(app, "General", "AppPath"), "/opt/cashbook");
    // The blanks around "=" are dropped from both name and value.
    EXPECT_EQ(SettingsStore::get(app, "환경설정", "db경로"), "/srv/매장/Dbs");
    // The quotes are removed, but the blanks inside them are kept.
    EXPECT_EQ(SettingsStore::get(app, "환경설정", "Memo"), "  blanks kept ");
    EXPECT_EQ(SettingsStore::get(app, "환경설정", "Pct"), "50%U0041") << "values of a plain file are never decoded";
    // Keys belong to their section, so AppPath under General is not found under 환경설정.
    EXPECT_FALSE(SettingsStore::contains(app, "환경설정", "AppPath"));
    // The fourth argument is returned when the key is absent.
    EXPECT_EQ(SettingsStore::get(app, "환경설정", "없음", "기본"), "기본");

    // Our write changes only its own line; the comment and the other lines stay as they were.
    ASSERT_TRUE(SettingsStore::set(app, "General", "AppPath", "/opt/현금출납"));
    // A new key is added at the end of its own section.
    ASSERT_TRUE(SettingsStore::set(app, "환경설정", "NoMsg", "1"));
    // After the writes, every CRLF has become LF. The comment line and untouched lines keep their
    // text.
    EXPECT_EQ(fileBytes(app), QByteArray("; written by hand\n"
                                         "[General]\n"
                                         "AppPath=/opt/현금출납\n"
                                         "\n"
                                         "[환경설정]\n"
                                         "db경로 = /srv/매장/Dbs\n"
                                         "Memo=\"  blanks kept \"\n"
                                         "Pct=50%U0041\n"
                                         "NoMsg=1\n"));
}

TEST(SettingsStore, WhatWeWriteIsPlainTextWithKoreanNames) {
    test::TempEnv e;
    const QString app = QStringLiteral("식당관리");
    const struct {
        const char *section, *key, *value;
    } cases[] = {
        {"환경설정", "db경로", "/srv/매장 자료/Dbs"},
        {"환경설정", "chk소수점", "0"},
        {"General", "AppPath", "/opt/pelmora"},
        {"DB경로", "경로", ""},
        {"환경설정", "Memo", " 앞뒤 공백 "},
        {"환경설정", "Lines", "첫째\n둘째 \"인용\" \\끝"},
        {"환경설정", "List", "a, b; c=d"},
    };
    // Every case is written first and only then read back, so a later write cannot be hiding
    // damage to an earlier key.
    for (const auto& c : cases) ASSERT_TRUE(SettingsStore::set(app, c.section, c.key, QString::fromUtf8(c.value)));
    for (const auto& c : cases)
        EXPECT_EQ(SettingsStore::get(app, c.section, c.key, "absent"), QString::fromUtf8(c.value)) << c.key;

    const QByteArray bytes = fileBytes(app);
    // Sections appear in order of first write, with a blank line between them. Values with outer
    // blanks or escapes are quoted, and newline, quote and backslash become \n, \" and \\. Commas,
    // semicolons and "=" inside a value stay bare, and an empty value is written as "경로=".
    EXPECT_EQ(bytes, QByteArray("[환경설정]\n"
                                "db경로=/srv/매장 자료/Dbs\n"
                                "chk소수점=0\n"
                                "Memo=\" 앞뒤 공백 \"\n"
                                "Lines=\"첫째\\n둘째 \\\"인용\\\" \\\\끝\"\n"
                                "List=a, b; c=d\n"
                                "\n"
                                "[General]\n"
                                "AppPath=/opt/pelmora\n"
                                "\n"
                                "[DB경로]\n"
                                "경로=\n"));
    // No percent escapes appear, unlike in the Qt dialect.
    EXPECT_FALSE(bytes.contains('%'));

    ASSERT_TRUE(SettingsStore::remove(app, "환경설정", "chk소수점"));
    EXPECT_FALSE(SettingsStore::contains(app, "환경설정", "chk소수점"));
    EXPECT_TRUE(SettingsStore::contains(app, "환경설정", "db경로"));
    // A name a line cannot hold is refused, not stored under another name.
    EXPECT_FALSE(SettingsStore::set(app, "환경설정", "a=b", "x"));
    EXPECT_FALSE(SettingsStore::set(app, "환경]설정", "a", "x"));
}

// QSettings in IniFormat writes the General section as [%General] and non-ASCII names as %U
// escapes. The two ASSERTs confirm the file really is in that dialect before SettingsStore reads
// it.
TEST(SettingsStore, FilesOfTheEarlierQtDialectAreReadAndTurnedPlain) {
    test::TempEnv e;
    const QString app = QStringLiteral("식당관리");
    const struct {
        const char *section, *key, *value;
    } cases[] = {
        {"환경설정", "db경로", "/srv/매장/Dbs"},
        {"General", "AppPath", "/opt/cashbook"},
        {"Backup", "Ratio", "50%"},
        {"환경설정", "Memo", " 앞뒤, 공백 "},
        {"환경설정", "Lines", "첫째\n\"둘째\"\\"},
        {"환경설정", "At", "@home"},
        {"환경설정", "Empty", ""},
    };
    {
        QDir().mkpath(QFileInfo(SettingsStore::fileFor(app)).path());
        QSettings qt(SettingsStore::fileFor(app), QSettings::IniFormat);
        for (const auto& c : cases)
            qt.setValue(QString::fromUtf8(c.section) + '/' + QString::fromUtf8(c.key), QString::fromUtf8(c.value));
        // sync flushes the file, and the block ends the QSettings object before SettingsStore
        // touches the file.
        qt.sync();
    }
    const QByteArray before = fileBytes(app);
    ASSERT_TRUE(before.contains("[%General]")) << before.constData();
    ASSERT_TRUE(before.contains("%U")) << before.constData();

    for (const auto& c : cases)
        EXPECT_EQ(SettingsStore::get(app, c.section, c.key, "absent"), QString::fromUtf8(c.value)) << c.key;

    // The first write turns the whole file plain; every value reads the same afterwards.
    ASSERT_TRUE(SettingsStore::set(app, "환경설정", "NoMsg", "1"));
    const QByteArray after = fileBytes(app);
    EXPECT_FALSE(after.contains("%U")) << after.constData();
    // [%General] is written back as [General], and escaped Korean names as UTF-8.
    EXPECT_TRUE(after.contains("[General]\nAppPath=/opt/cashbook\n")) << after.constData();
    EXPECT_TRUE(after.contains("db경로=/srv/매장/Dbs\n")) << after.constData();
    for (const auto& c : cases)
        EXPECT_EQ(SettingsStore::get(app, c.section, c.key, "absent"), QString::fromUtf8(c.value)) << c.key;
    // The key written by the conversion reads back alongside the converted ones.
    EXPECT_EQ(SettingsStore::get(app, "환경설정", "NoMsg"), "1");
}

}  // namespace
}  // namespace pel
