#pragma once
// The work a killed process was doing, one entry per kind of user action: how its folder is laid
// down, the loop the child runs until it is killed (the same data functions the screens call), and
// the rules its rows must keep after the restart, whatever moment the kill hit.
#include <cstdint>
#include <random>

#include <QString>
#include <QStringList>

namespace pel::test::crash {

struct CrashWorkload {
    const char* name;
    // The kill comes at a random moment up to this long after the child said it is ready: about
    // one pass of the action or more, so kills fall all over it.
    int maxDelayMs;
    // Lays down the databases in folder as the program would find them; "" or why it failed.
    QString (*prepare)(const QString& folder);
    // Run before each child starts, when set; "" or why it failed.
    QString (*beforeRound)(const QString& folder);
    // The child: repeats the action forever; prints the reason and ends with exit code 3 when an
    // action fails (a refusal the loop does not expect counts as a failure).
    [[noreturn]] void (*loop)(const QString& folder, std::mt19937_64& rng);
    // The data folder to restart on after a kill ("" when the kill hit before there was one).
    QString (*dataFolder)(const QString& folder);
    // The workload's own rules, checked on the reopened gDBBasic and gDBCredit; one line per breach.
    QStringList (*check)(const QString& folder);
};

const CrashWorkload* FindCrashWorkload(const QString& name);
const CrashWorkload& CrashWorkloadAt(int index);
constexpr int kCrashWorkloadCount = 5;

// Start of the clock of child run `round`: every round has a day of its own, so stamps never repeat.
void InstallCrashClock(int round);

}  // namespace pel::test::crash
