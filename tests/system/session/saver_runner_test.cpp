// SPDX-License-Identifier: GPL-3.0-or-later
// One saver at a time while the server's saver is on; a hung one is ended when the user is back
// and never keeps the next idle period from its saver.
#include "system/session/saver_runner.h"

#include <signal.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using std::chrono::milliseconds;
using Clock = TScreenSaverRunner::Clock;

// Time is handed in by the tests, counted in milliseconds from the clock's epoch, so hours could
// pass here without a sleep.
Clock::time_point At(int ms) {
    return Clock::time_point{} + milliseconds(ms);
}

// Only notes what it is asked to do. No process ends by itself or on a signal: a saver counts as
// hung until the test calls ChildEnded for it.
class RecordedProcesses : public TProcessControl {
  public:
    pid_t Start(const std::string& commandLine) override {
        started.push_back(commandLine);
        // A refused start uses up no id, so the first start that succeeds gets 100 and the second
        // 101, whatever failed before.
        return refuseStarts ? -1 : nextId++;
    }
    void Signal(pid_t process, int signal) override { signals.emplace_back(process, signal); }
    void EndLeftBehind(pid_t process) override { leftBehindEnded.push_back(process); }

    std::vector<std::string> started;
    std::vector<std::pair<pid_t, int>> signals;
    std::vector<pid_t> leftBehindEnded;
    pid_t nextId = 100;
    bool refuseStarts = false;
};

class SaverRunnerTest : public ::testing::Test {
  protected:
    RecordedProcesses processes_;
    // Declared after processes_, which it is built with. The two waits add up: a user back at 5000
    // means SIGTERM at 7000 and SIGKILL at 9000.
    TScreenSaverRunner runner_{processes_, milliseconds(2000), milliseconds(2000)};
};

TEST_F(SaverRunnerTest, StartsTheSaverOnceWhenTheServerSaverComesOn) {
    runner_.Activate("STARS.SCR /s", At(0));
    runner_.Activate("STARS.SCR /s", At(10));  // a repeated notice
    EXPECT_EQ(processes_.started, std::vector<std::string>{"STARS.SCR /s"});
    EXPECT_EQ(runner_.RunningSaver(), 100);
}

TEST_F(SaverRunnerTest, StartsNothingWithoutASaver) {
    runner_.Activate(std::nullopt, At(0));
    EXPECT_TRUE(processes_.started.empty());
    EXPECT_FALSE(runner_.RunningSaver());
}

TEST_F(SaverRunnerTest, ASaverThatEndsItselfIsLeftAloneAndWhatItLeftRunningIsEnded) {
    runner_.Activate("A /s", At(0));
    runner_.Deactivate(At(5000));
    runner_.ChildEnded(100, At(5100));
    // Far past 7000, when SIGTERM would have been due had the end at 5100 not called it off.
    runner_.RunDue(At(60000));
    EXPECT_TRUE(processes_.signals.empty());
    EXPECT_EQ(processes_.leftBehindEnded, std::vector<pid_t>{100});
    EXPECT_FALSE(runner_.Deadline());
}

TEST_F(SaverRunnerTest, AHungSaverIsAskedToEndAfterTheGraceTimeThenKilled) {
    runner_.Activate("A /s", At(0));
    runner_.Deactivate(At(5000));
    // One millisecond short of 5000 + 2000, so nothing is due yet.
    runner_.RunDue(At(6999));
    EXPECT_TRUE(processes_.signals.empty());
    EXPECT_EQ(runner_.Deadline(), At(7000));
    runner_.RunDue(At(7000));
    EXPECT_EQ(processes_.signals, (std::vector<std::pair<pid_t, int>>{{100, SIGTERM}}));
    runner_.RunDue(At(9000));
    EXPECT_EQ(processes_.signals,
              (std::vector<std::pair<pid_t, int>>{{100, SIGTERM}, {100, SIGKILL}}));
}

TEST_F(SaverRunnerTest, ACrashedSaverDoesNotStopTheNextIdlePeriod) {
    runner_.Activate("A /s", At(0));
    // The server's saver is still on here. The runner must forget 100 now, or the activation at
    // 9000 would find a saver in its way.
    runner_.ChildEnded(100, At(50));  // crashed at once
    runner_.Deactivate(At(5000));
    runner_.Activate("A /s", At(9000));
    EXPECT_EQ(processes_.started.size(), 2u);
    EXPECT_EQ(runner_.RunningSaver(), 101);
}

TEST_F(SaverRunnerTest, TheNextIdlePeriodEndsAHungSaverAndStartsItsOwnOnceItIsGone) {
    runner_.Activate("A /s", At(0));
    runner_.Deactivate(At(5000));
    // SIGTERM was not due before 7000; the new activation brings it forward to this moment.
    runner_.Activate("B /s", At(5500));  // idle again within the grace time
    // Never two at once: the hung one is asked to end, the new one waits for it.
    EXPECT_EQ(processes_.started.size(), 1u);
    EXPECT_EQ(processes_.signals, (std::vector<std::pair<pid_t, int>>{{100, SIGTERM}}));
    // No further Activate follows: the end of 100 is itself what starts the waiting B.
    runner_.ChildEnded(100, At(5600));
    EXPECT_EQ(processes_.started, (std::vector<std::string>{"A /s", "B /s"}));
    EXPECT_EQ(runner_.RunningSaver(), 101);
}

TEST_F(SaverRunnerTest, AWaitingStartIsDroppedWhenTheUserComesBackFirst) {
    runner_.Activate("A /s", At(0));
    runner_.Deactivate(At(5000));
    runner_.Activate("B /s", At(5500));
    // Takes back the start of B, so the end of 100 finds nothing waiting.
    runner_.Deactivate(At(5550));
    runner_.ChildEnded(100, At(5600));
    EXPECT_EQ(processes_.started.size(), 1u);
    EXPECT_FALSE(runner_.RunningSaver());
}

TEST_F(SaverRunnerTest, OtherChildrenAndFailedStartsChangeNothing) {
    processes_.refuseStarts = true;
    runner_.Activate("A /s", At(0));
    EXPECT_FALSE(runner_.RunningSaver());
    processes_.refuseStarts = false;
    runner_.Deactivate(At(100));
    // The refused start left nothing behind that blocks this one, and it gets id 100.
    runner_.Activate("A /s", At(200));
    // Start never gave out 4242, so its end must not be taken for the saver's.
    runner_.ChildEnded(4242, At(300));
    EXPECT_EQ(runner_.RunningSaver(), 100);
}

TEST_F(SaverRunnerTest, EndingTheSessionAsksTheRunningSaverToEnd) {
    // With no saver running there is no process to signal, and the call must do nothing.
    runner_.EndRunningSaver();
    EXPECT_TRUE(processes_.signals.empty());
    runner_.Activate("A /s", At(0));
    runner_.EndRunningSaver();
    EXPECT_EQ(processes_.signals, (std::vector<std::pair<pid_t, int>>{{100, SIGTERM}}));
}

}  // namespace
