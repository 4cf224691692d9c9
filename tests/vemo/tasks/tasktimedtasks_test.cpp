/*
 * Checks the container that runs tasks with a sleep time, by setting a fake clock and stepping the
 * container directly. Adding such a task to the kernel schedules it at the current time plus its
 * sleep time; the clock starts at 1000. Each step runs what is due in order of run time, and the
 * journal shows who ran and how often. Pausing, killing and quitting go through the kernel and
 * must reach the container's lists.
 */
#include "vemo/tasks/tasktimedtasks.h"

#include <gtest/gtest.h>

#include "kernelfixture.h"

namespace vemo {
namespace {

using testing::CRecordingTask;
using TimedTasks = testing::KernelFixture;

// Steps the container as the kernel's pass would, at global time `now`.
void StepAt(testing::CFakeClock* clock, CKernel* kernel, unsigned int now) {
  clock->Set(now);
  kernel->GetTimedTasks().Update();
}

// The container itself is a task in the kernel's lists. It enters the running list with the first
// timed task and stays there when its own list is empty again.
TEST_F(TimedTasks, FirstTimedTaskMovesTheContainerIntoTheRunningList) {
  CTaskTimedTasks* container = &kernel->GetTimedTasks();
  CRecordingTask* task = MakeTask("timed");
  task->SetSleepTime(100);
  kernel->AddTask(task);
  EXPECT_EQ(kernel->GetRunningList().front(), container);
  EXPECT_TRUE(kernel->GetPausedList().empty());
  kernel->KillTask(task);
  StepAt(clock, kernel, 5000);
  EXPECT_TRUE(container->GetTimedList().empty());
  EXPECT_EQ(kernel->GetRunningList().front(), container);  // stays running
}

// A task is due when its run time is below the clock, not equal to it. The next run is counted
// from the last run time, not from the clock: the run at 1101 gives 1200, not 1201. At 1451 the
// times 1200, 1300 and 1400 have passed, so it runs three times and is next due at 1500.
TEST_F(TimedTasks, DueOnlyStrictlyAfterItsRunTimeAndCatchesUp) {
  CRecordingTask* task = MakeTask("t");
  task->SetSleepTime(100);
  kernel->AddTask(task);  // at 1000: next run 1100
  journal.Take();
  struct Step {
    unsigned int now;
    const char* ran;
    unsigned int nextRunTime;
  };
  const Step kSteps[] = {
      {1100, "", 1100}, {1101, "U:t", 1200}, {1200, "", 1200}, {1451, "U:t U:t U:t", 1500},
      {1500, "", 1500}, {1501, "U:t", 1600},
  };
  for (const Step& s : kSteps) {
    SCOPED_TRACE(s.now);
    StepAt(clock, kernel, s.now);
    EXPECT_EQ(journal.Take(), s.ran);
    EXPECT_EQ(kernel->GetTimedTasks().GetTimedList().front().nextRunTime, s.nextRunTime);
  }
}

TEST_F(TimedTasks, CatchingUpFromFarBehindRunsOncePerMissedSleep) {
  CRecordingTask* task = MakeTask("t");
  task->SetSleepTime(100);
  kernel->AddTask(task);  // next run 1100
  journal.Take();
  StepAt(clock, kernel, 1451);  // 1100, 1200, 1300, 1400 are behind
  EXPECT_EQ(journal.Take(), "U:t U:t U:t U:t");
  EXPECT_EQ(kernel->GetTimedTasks().GetTimedList().front().nextRunTime, 1500u);
}

// "early" is due at 1020 and 1040, before the others at 1050, so it runs twice and is then due at
// 1060. The tie at 1050 goes to the task added first.
TEST_F(TimedTasks, EqualRunTimesRunInSchedulingOrder) {
  CRecordingTask* first = MakeTask("first");
  CRecordingTask* second = MakeTask("second");
  CRecordingTask* early = MakeTask("early");
  first->SetSleepTime(50);
  second->SetSleepTime(50);
  early->SetSleepTime(20);
  kernel->AddTask(first);
  kernel->AddTask(second);
  kernel->AddTask(early);
  journal.Take();
  StepAt(clock, kernel, 1051);
  EXPECT_EQ(journal.Take(), "U:early U:early U:first U:second");
}

// Resuming at 5000 sets the next run to 5100. Had the old time of 1100 been kept, the step at 5100
// would run the task 40 times to catch up.
TEST_F(TimedTasks, ResumedTaskIsScheduledAfresh) {
  CRecordingTask* task = MakeTask("t");
  task->SetSleepTime(100);
  kernel->AddTask(task);
  kernel->PauseTask(task);
  EXPECT_EQ(kernel->GetTimedTasks().GetPausedList().front(), task);
  clock->Set(5000);
  kernel->ResumeTask(task);
  journal.Take();
  StepAt(clock, kernel, 5100);
  EXPECT_EQ(journal.Take(), "");
  StepAt(clock, kernel, 5101);
  EXPECT_EQ(journal.Take(), "U:t");
}

TEST_F(TimedTasks, TaskWhoseInitFailsWaitsInTheContainersPausedList) {
  CRecordingTask* task = MakeTask("t");
  task->SetSleepTime(10);
  task->initResult = false;
  kernel->AddTask(task);
  EXPECT_TRUE(kernel->GetTimedTasks().GetTimedList().empty());
  EXPECT_EQ(kernel->GetTimedTasks().GetPausedList().front(), task);
}

// A second kill must not call Exit() again. The step at 9000 is far past the run time, so a dead
// task still treated as due would show up here.
TEST_F(TimedTasks, KilledTaskExitsOnceAndNeverRunsAgain) {
  CRecordingTask* task = MakeTask("t");
  task->SetSleepTime(10);
  kernel->AddTask(task);
  journal.Take();
  kernel->KillTask(task);
  kernel->KillTask(task);
  EXPECT_EQ(journal.Take(), "X:t");
  StepAt(clock, kernel, 9000);
  EXPECT_EQ(journal.Take(), "");
  EXPECT_TRUE(kernel->GetTimedTasks().GetTimedList().empty());
}

// At 1016 "self" is due at 1010 and "other" at 1015. The container must go on to "other" although
// "self" leaves its list, or is deleted, in the middle of its own update.
TEST_F(TimedTasks, TaskLeavingDuringItsStep) {
  struct Case {
    const char* what;
    const char* ran;
  };
  const Case kCases[] = {
      {"pause", "U:self P:self U:other"},
      {"kill", "U:self X:self U:other"},
      {"delete", "U:self U:other"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // Gives each case a new kernel. This comes on top of gtest's own SetUp() and TearDown(), so
    // the fixture's functions must bear repeated calls.
    SetUp();
    CRecordingTask* self = MakeTask("self");
    CRecordingTask* other = MakeTask("other");
    self->SetSleepTime(10);
    other->SetSleepTime(15);
    kernel->AddTask(self);
    kernel->AddTask(other);
    OnFirstUpdate(self, c.what);
    journal.Take();
    StepAt(clock, kernel, 1016);
    EXPECT_EQ(journal.Take(), c.ran);
    TearDown();
  }
}

TEST_F(TimedTasks, QuitKillsScheduledTimedTasksThroughTheContainer) {
  CRecordingTask* timed = MakeTask("timed");
  timed->SetSleepTime(10);
  kernel->AddTask(timed);
  kernel->Quit();
  // Emptied after Quit(), so the "X:timed" below was written during Run().
  journal.Take();
  EXPECT_EQ(kernel->Run(), 0);
  EXPECT_EQ(journal.Take(), "X:timed");
}

TEST_F(TimedTasks, NoTimeSourceMeansNothingIsDue) {
  SetGlobalTimerImpl(nullptr);
  CRecordingTask* task = MakeTask("t");
  task->SetSleepTime(1);
  kernel->AddTask(task);
  journal.Take();
  // Called directly because StepAt() would set the fake clock, which is no longer installed.
  kernel->GetTimedTasks().Update();
  EXPECT_EQ(journal.Take(), "");
}

}  // namespace
}  // namespace vemo
