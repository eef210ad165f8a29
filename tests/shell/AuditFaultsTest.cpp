// Faults found in review: each case failed before its mend.
#include <QDir>
#include <QLineEdit>

#include "platform/SettingsStore.h"
#include "shell/StartOfDayDialog.h"
#include "shell/ShellFixture.h"

namespace pel::test {
namespace {

// The print-copies setting cannot be written (a folder stands where its file belongs): the day
// still starts with the stored tables and starting cash, and the user is told what was not kept.
TEST(StartOfDayAudit, SettingsThatCouldNotBeWrittenAreReported) {
    ShellDbs dbs;
    QStringList opened;
    registerScreen(QStringLiteral("FrmTrade"), [&] { opened << QStringLiteral("FrmTrade"); });
    ASSERT_TRUE(QDir().mkpath(SettingsStore::fileFor(kAppSettings)));

    ScriptedPrompter prompter;
    StartOfDayDialog w(gDBBasic, gDBCredit);
    w.show();
    w.tableCountBox->setText(QStringLiteral("12"));
    w.startingCashBox->setText(QStringLiteral("50000"));
    w.ticketCopiesBox->setText(QStringLiteral("2"));
    EXPECT_TRUE(w.Save());
    EXPECT_EQ(text(gDBBasic, QStringLiteral("SELECT TableNum || '/' || StartKum FROM Init")), QStringLiteral("12/50000"));
    ASSERT_EQ(prompter.count(), 1u);
    EXPECT_TRUE(prompter.last().text.startsWith(QStringLiteral("메뉴출력장수와 손님수 입력 설정을 저장하지 못했습니다.")));
    EXPECT_EQ(opened, QStringList{QStringLiteral("FrmTrade")});
}

}  // namespace
}  // namespace pel::test
