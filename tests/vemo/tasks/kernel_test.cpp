#include "vemo/tasks/kernel.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "kernelfixture.h"
#include "support/hangguard.h"
#include "vemo/tasks/terminaterequest.h"

namespace vemo {
namespace {

using testing::CRecordingTask;
using testing::CRecordingThread;
using Kernel = testing::KernelFixture;

// A new task goes in front of the first one whose priority is equal or higher. In the first row t0
// is followed by t1, t2 slips in before t1, and t3 with priority 1 goes to the front: t3 t0 t2 t1.
TEST_F(Kernel, RunOrderIsByPriorityLaterOfEqualFirst) {
  struct Case {
    std::vector<int> priorities;  // tasks t0, t1, ... added in this order
    const char* expected;
  };
  const Case kCases[] = {
      {{5, 10, 10, 1}, "U:t3 U:t0 U:t2 U:t1"},
      {{3, 3, 3}, "U:t2 U:t1 U:t0"},
      {{-1, 7, 0}, "U:t0 U:t2 U:t1"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.expected);
    SetUp();
    for (size_t i = 0; i < c.priorities.size(); ++i)
      AddTask("t" + std::to_string(i), c.priorities[i]);
    journal.Take();
    EXPECT_TRUE(kernel->UpdateOnce());
    EXPECT_EQ(journal.Take(), c.expected);
    TearDown();
  }
}

// The new task is inserted while the pass stands at the starter. With 11 it lands behind that
// position and is updated in the same pass. With 10 it lands in front, as the later of equals, and
// has to wait for the second pass.
TEST_F(Kernel, TaskStartedDuringAPassLandsByPriority) {
  struct Case {
    int newPriority;
    const char* firstPass;
    const char* secondPass;
  };
  // The starter has priority 10, a later task priority 20.
  const Case kCases[] = {
      {11, "U:starter I:new U:new U:late", "U:starter U:new U:late"},
      {10, "U:starter I:new U:late", "U:new U:starter U:late"},
      {3, "U:starter I:new U:late", "U:new U:starter U:late"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.newPriority);
    SetUp();
    CRecordingTask* starter = AddTask("starter", 10);
    AddTask("late", 20);
    // Only creates the task. Its init runs in AddTask, which is why I:new shows up in the middle
    // of the pass.
    CRecordingTask* fresh = MakeTask("new", c.newPriority);
    bool started = false;
    starter->onUpdate = [this, fresh, &started] {
      // The starter is updated again in the second pass and must not add the same task twice.
      if (started) return;
      started = true;
      kernel->AddTask(fresh);
    };
    journal.Take();
    kernel->UpdateOnce();
    EXPECT_EQ(journal.Take(), c.firstPass);
    kernel->UpdateOnce();
    EXPECT_EQ(journal.Take(), c.secondPass);
    TearDown();
  }
}

TEST_F(Kernel, TaskWhoseInitFailsWaitsPausedAndIsNotInitAgain) {
  CRecordingTask* task = MakeTask("lazy");
  task->initResult = false;
  kernel->AddTask(task);
  AddTask("other");
  EXPECT_EQ(Names(kernel->GetPausedList()), "lazy");
  journal.Take();
  kernel->UpdateOnce();
  EXPECT_EQ(journal.Take(), "U:other");
  // The journal shows R and U but no second I. The resumed task is inserted like a new one, so it
  // runs before "other", which has the same priority.
  kernel->ResumeTask(task);
  kernel->UpdateOnce();
  EXPECT_EQ(journal.Take(), "R:lazy U:lazy U:other");
}

TEST_F(Kernel, KilledTaskExitsOnceAndLeavesAtTheNextPass) {
  CRecordingTask* task = AddTask("victim");
  AddTask("other", 20);
  journal.Take();
  kernel->KillTask(task);
  // The second kill finds the task dead already and must not call its exit again.
  kernel->KillTask(task);
  EXPECT_EQ(journal.Take(), "X:victim");
  EXPECT_TRUE(task->IsDead());
  // A dead task stays listed until the next pass starts, so a kill in the middle of a walk does
  // not change the list under it.
  EXPECT_EQ(Names(kernel->GetRunningList()), "victim other");
  kernel->UpdateOnce();
  EXPECT_EQ(journal.Take(), "U:other");
  EXPECT_EQ(Names(kernel->GetRunningList()), "other");
}

TEST_F(Kernel, QuitMidPassFinishesThePassThenExitsRunningThenPausedTasksOnce) {
  AddTask("a", 1);
  CRecordingTask* b = AddTask("b", 2);
  AddTask("c", 3);
  CRecordingTask* dead = AddTask("dead", 4);
  CRecordingTask* parked = AddTask("parked", 5);
  kernel->PauseTask(parked);
  kernel->KillTask(dead);
  b->onUpdate = [this] { kernel->Quit(); };
  auto* thread = new CRecordingThread(&journal, "thread");
  thread->Start();
  // Drops the X:dead and P:parked entries of the set-up. The run must not write another X:dead.
  journal.Take();
  EXPECT_EQ(kernel->Run(), 0);
  // The dead task left at the pass start; the fake threads did not run. At
  // the program's end the paused task is ended too, after the running ones.
  EXPECT_EQ(journal.Take(), "U:a U:b U:c X:a X:b X:c X:parked");
  EXPECT_TRUE(kernel->GetRunningList().empty());
  EXPECT_EQ(Names(kernel->GetPausedList()), "parked");
}

TEST_F(Kernel, RunEndsWhenEveryTaskPausedItself) {
  CRecordingTask* a = AddTask("a", 1);
  CRecordingTask* b = AddTask("b", 2);
  a->onUpdate = [this, a] { kernel->PauseTask(a); };
  b->onUpdate = [this, b] { kernel->PauseTask(b); };
  journal.Take();
  EXPECT_EQ(kernel->Run(), 0);
  // The run ends because the running list has become empty. Both tasks still get their exit, from
  // the paused list and in the order in which they were paused.
  EXPECT_EQ(journal.Take(), "U:a P:a U:b P:b X:a X:b");
  EXPECT_EQ(Names(kernel->GetPausedList()), "a b");
}

// A task whose init returned false is still owed its exit. It gets it after the running tasks,
// although it was never updated.
TEST_F(Kernel, TaskParkedByItsInitIsEndedOnceWhenRunEnds) {
  CRecordingTask* parked = MakeTask("window");
  parked->initResult = false;
  kernel->AddTask(parked);
  AddTask("pump", 1)->onUpdate = [this] { kernel->Quit(); };
  journal.Take();
  EXPECT_EQ(kernel->Run(), 0);
  EXPECT_EQ(journal.Take(), "U:pump X:pump X:window");
  EXPECT_TRUE(parked->IsDead());
}

// SIGTERM or SIGINT while the start-up script still runs (before the loop)
// or in the middle of a pass: the next pass is the last, and the run ends
// with 0 as after a quit.
TEST_F(Kernel, StopSignalBeforeOrDuringTheRunEndsItAtTheNextPass) {
  struct Case {
    const char* name;
    int signal;
    bool beforeTheRun;
    const char* expected;
  };
  // A signal raised before the run leaves one full pass. One raised inside the first pass lets
  // that pass finish and allows one more, hence the two updates in the last row.
  const Case kCases[] = {
      {"SIGTERM before", SIGTERM, true, "U:a X:a"},
      {"SIGINT before", SIGINT, true, "U:a X:a"},
      {"SIGTERM in a pass", SIGTERM, false, "U:a U:a X:a"},
  };
  // Without the handlers the default action of these signals would end the test process at the
  // first raise.
  InstallTerminateHandlers();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SetUp();
    CRecordingTask* a = AddTask("a", 1);
    int passes = 0;
    if (c.beforeTheRun) {
      raise(c.signal);
    } else {
      a->onUpdate = [&passes, &c] {
        if (++passes == 1) raise(c.signal);
      };
    }
    journal.Take();
    // A run that ignores the request goes on for ever: the guard ends it.
    vemo_test::CHangGuard guard(std::string("the run after ") + c.name, 20);
    EXPECT_EQ(kernel->Run(), 0);
    guard.Done();
    EXPECT_EQ(journal.Take(), c.expected);
    EXPECT_TRUE(IsTerminateRequested()) << "a long load can still see it";
    // The request outlives the kernel, so SetUp does not reset it. Left set, it would end the next
    // row's run after a single pass, and the last row would miss its second update.
    ClearTerminateRequest();
    TearDown();
  }
  // Signal handlers belong to the whole process, so the defaults are put back for the tests that
  // follow.
  signal(SIGTERM, SIG_DFL);
  signal(SIGINT, SIG_DFL);
}

TEST_F(Kernel, QuitWithFailureEndsTheRunWithOne) {
  // Takes the same way out as Quit, but Run returns 1 instead of 0.
  AddTask("a", 1)->onUpdate = [this] { kernel->QuitWithFailure(); };
  EXPECT_EQ(kernel->Run(), 1);
  EXPECT_TRUE(kernel->HasFailed());
}

TEST_F(Kernel, EmptyTimedTaskContainerStaysPausedAndKeepsNothingRunning) {
  EXPECT_TRUE(kernel->GetRunningList().empty());
  // A new kernel already holds its container of timed tasks, parked in the paused list. Names
  // leaves it out, so the other tests can compare lists without it.
  ASSERT_EQ(kernel->GetPausedList().size(), 1u);
  EXPECT_EQ(kernel->GetPausedList().front(), &kernel->GetTimedTasks());
  EXPECT_EQ(kernel->GetTimedTasks().GetName(), "TimedTasks");
  EXPECT_EQ(kernel->GetTimedTasks().GetPriority(), 100);
  EXPECT_EQ(kernel->Run(), 0);
  // With nothing running there is no pass to make: UpdateOnce returns false and the quit request
  // is set.
  EXPECT_FALSE(kernel->UpdateOnce());
  EXPECT_TRUE(kernel->IsQuitRequested());
}

// The pass has to keep its place when the current task, or the one after it, leaves the list. In
// each row "c" must still be updated, and "self" must not be updated twice, even when it is paused
// and put back at its old place. A killed task stays in the list until the next pass, a paused or
// deleted one is gone at once.
TEST_F(Kernel, TaskThatLeavesDuringItsOwnUpdateDoesNotBreakTheWalk) {
  struct Case {
    const char* what;
    const char* firstPass;
    const char* listedAfter;
  };
  const Case kCases[] = {
      {"pause", "U:a U:self P:self U:c", "a c"},
      {"kill", "U:a U:self X:self U:c", "a self c"},
      {"pause then resume", "U:a U:self P:self R:self U:c", "a self c"},
      {"delete", "U:a U:self U:c", "a c"},
      {"delete the next", "U:a U:self U:c", "a self c"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    SetUp();
    AddTask("a", 1);
    CRecordingTask* self = AddTask("self", 2);
    CRecordingTask* next = AddTask("next", 3);
    AddTask("c", 4);
    const std::string what = c.what;
    if (what == "delete the next") {
      OnFirstUpdate(self, "delete", next);
    } else {
      // Takes "next" out of the running list, so that "c" directly follows "self" in these rows.
      kernel->PauseTask(next);
      OnFirstUpdate(self, what);
    }
    journal.Take();
    kernel->UpdateOnce();
    EXPECT_EQ(journal.Take(), c.firstPass);
    EXPECT_EQ(Names(kernel->GetRunningList()), c.listedAfter);
    TearDown();
  }
}

TEST_F(Kernel, FocusLossPausesExactlyTheTasksThatAskAndGainResumesThem) {
  CRecordingTask* menu = AddTask("menu", 5);
  menu->pauseOnFocusLoss = true;
  AddTask("gfx", 1);
  CRecordingTask* game = AddTask("game", 20);
  game->pauseOnFocusLoss = true;
  CRecordingTask* parked = AddTask("parked", 7);
  parked->pauseOnFocusLoss = true;
  // This task was paused before the focus went. It must not enter the focus list, or the returning
  // focus would wake a task that something else had paused.
  kernel->PauseTask(parked);
  auto* thread = new CRecordingThread(&journal, "thread");
  thread->Start();
  journal.Take();

  CEventBridge::GetSingletonPtr()->SendFocus(false);
  EXPECT_EQ(journal.Take(), "P:menu P:game");
  EXPECT_EQ(Names(kernel->GetRunningList()), "gfx");
  EXPECT_EQ(Names(kernel->GetFocusPausedList()), "menu game");
  kernel->UpdateOnce();
  EXPECT_EQ(journal.Take(), "U:gfx");  // no fake-thread step without focus

  CEventBridge::GetSingletonPtr()->SendFocus(true);
  EXPECT_EQ(journal.Take(), "R:menu R:game");
  EXPECT_EQ(Names(kernel->GetRunningList()), "gfx menu game");
  EXPECT_EQ(Names(kernel->GetPausedList()), "parked");
  EXPECT_TRUE(kernel->GetFocusPausedList().empty());
  kernel->UpdateOnce();
  // The returning focus lets the fake threads run again, after the tasks of the pass.
  EXPECT_EQ(journal.Take(), "U:gfx U:menu U:game T:thread");
}

TEST_F(Kernel, WithoutPauseOnFocusLossNothingPausesButFakeThreadsStillStop) {
  kernel->SetPauseOnFocusLoss(false);
  EXPECT_FALSE(kernel->GetPauseOnFocusLoss());
  CRecordingTask* menu = AddTask("menu", 5);
  menu->pauseOnFocusLoss = true;
  auto* thread = new CRecordingThread(&journal, "thread");
  thread->Start();
  journal.Take();
  CEventBridge::GetSingletonPtr()->SendFocus(false);
  kernel->UpdateOnce();
  // The thread is due, but no T entry appears: the setting governs the tasks only.
  EXPECT_EQ(journal.Take(), "U:menu");
  CEventBridge::GetSingletonPtr()->SendFocus(true);
  kernel->UpdateOnce();
  EXPECT_EQ(journal.Take(), "U:menu T:thread");
}

TEST_F(Kernel, FocusLossAfterAQuitRequestPausesNothing) {
  CRecordingTask* menu = AddTask("menu");
  menu->pauseOnFocusLoss = true;
  kernel->Quit();
  journal.Take();
  CEventBridge::GetSingletonPtr()->SendFocus(false);
  // Once a quit is requested, losing the focus leaves the running list as it is, even for a task
  // that asks to be paused.
  EXPECT_EQ(journal.Take(), "");
  EXPECT_EQ(Names(kernel->GetRunningList()), "menu");
}

TEST_F(Kernel, FocusEventsInTheMiddleOfAPass) {
  // The event task sends the focus events during its own update, as the
  // platform's does; the current task itself may be one that pauses.
  struct Case {
    bool eventTaskPausesItself;
    const char* firstPass;
    const char* secondPass;
  };
  // A task resumed behind the current one runs in the same pass.
  const Case kCases[] = {
      {false, "U:menu U:events P:menu P:game U:gfx", "U:events R:menu R:game U:game U:gfx"},
      {true, "U:menu U:events P:menu P:events P:game U:gfx", "U:gfx"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.eventTaskPausesItself);
    SetUp();
    CRecordingTask* menu = AddTask("menu", 1);
    menu->pauseOnFocusLoss = true;
    CRecordingTask* events = AddTask("events", 2);
    events->pauseOnFocusLoss = c.eventTaskPausesItself;
    CRecordingTask* game = AddTask("game", 3);
    game->pauseOnFocusLoss = true;
    AddTask("gfx", 4);
    int pass = 0;
    // Sends a loss in the first pass and a gain in later ones. In the first row the gain puts
    // "menu" back in front of "events", too late for this pass, and "game" behind it, still in
    // time. In the second row "events" has paused itself, so nobody sends the gain and only "gfx"
    // runs.
    events->onUpdate = [&pass] { CEventBridge::GetSingletonPtr()->SendFocus(pass++ != 0); };
    journal.Take();
    kernel->UpdateOnce();
    EXPECT_EQ(journal.Take(), c.firstPass);
    kernel->UpdateOnce();
    EXPECT_EQ(journal.Take(), c.secondPass);
    TearDown();
  }
}

TEST_F(Kernel, DestroyedTaskLeavesEveryList) {
  CRecordingTask* running = AddTask("running");
  CRecordingTask* paused = AddTask("paused");
  CRecordingTask* focusPaused = AddTask("focus");
  focusPaused->pauseOnFocusLoss = true;
  kernel->PauseTask(paused);
  CEventBridge::GetSingletonPtr()->SendFocus(false);
  ASSERT_EQ(Names(kernel->GetFocusPausedList()), "focus");
  for (CTask* doomed : std::vector<CTask*>{running, paused, focusPaused}) {
    for (auto& owned : tasks) {
      // Resetting the owner destroys the task but keeps the vector's slot, so the loop over it
      // stays valid. The destructor has to take the task out of whichever list holds it.
      if (owned.get() == doomed) owned.reset();
    }
  }
  EXPECT_TRUE(kernel->GetRunningList().empty());
  EXPECT_EQ(Names(kernel->GetPausedList()), "");
  EXPECT_TRUE(kernel->GetFocusPausedList().empty());
  // Resuming goes through the focus list, so a pointer left there would now be used after its task
  // was destroyed.
  CEventBridge::GetSingletonPtr()->SendFocus(true);
  EXPECT_EQ(kernel->Run(), 0);
}

TEST_F(Kernel, FindTaskLooksInRunningThenPaused) {
  AddTask("x", 1);
  CRecordingTask* pausedTwin = AddTask("twin", 2);
  kernel->PauseTask(pausedTwin);
  CRecordingTask* runningTwin = AddTask("twin", 3);
  EXPECT_EQ(kernel->FindTask("twin"), runningTwin);
  kernel->PauseTask(runningTwin);
  // Both twins are paused now. The one paused first stands further to the front and is found,
  // while the name in capitals does not match.
  EXPECT_EQ(kernel->FindTask("twin"), pausedTwin);
  EXPECT_EQ(kernel->FindTask("TWIN"), nullptr);
  EXPECT_EQ(kernel->FindTask("TimedTasks"), &kernel->GetTimedTasks());
}

TEST_F(Kernel, PausingOrResumingAnUnlistedTaskDoesNothing) {
  // MakeTask does not hand the task to the kernel, so no list holds it.
  CRecordingTask* stray = MakeTask("stray");
  kernel->PauseTask(stray);
  kernel->ResumeTask(stray);
  EXPECT_EQ(journal.Take(), "");
  EXPECT_TRUE(kernel->GetRunningList().empty());
}

// Records every wait of the main loop and lets the fake clock run through it.
class CRecordingWait : public CKernel::IIdleWait {
 public:
  CRecordingWait(testing::CJournal* journal, testing::CFakeClock* clock) : m_journal(journal), m_clock(clock) {}
  void Wait(unsigned int milliseconds) override {
    m_journal->Add("W:" + std::to_string(milliseconds));
    // Moves the time on as a real wait would. If the clock stood still, a task that waits for a
    // later tick would never become due and Run would not end.
    m_clock->Advance(milliseconds);
  }

 private:
  // Both objects belong to the fixture and are not freed here.
  testing::CJournal* m_journal;
  testing::CFakeClock* m_clock;
};

TEST_F(Kernel, LoopWaitsForTheLeastAnswerOfTheRunningTasks) {
  constexpr unsigned int kNone = CTask::kNoDeadline;
  struct Case {
    std::vector<unsigned int> answers;  // one task each
    unsigned int expected;
  };
  // The smallest answer wins and is then capped at kLongestIdleWait. Of no deadline, 7 and 12 the
  // result is 7, while one answer of 0 beats the rest.
  const Case kCases[] = {
      {{kNone}, CKernel::kLongestIdleWait},
      {{kNone, 7, 12}, 7},
      {{12, 0, kNone}, 0},  // one task with work now keeps the loop going
      {{CKernel::kLongestIdleWait + 1}, CKernel::kLongestIdleWait},
      {{}, 0},  // nothing runs: Run ends at once
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.answers));
    SetUp();
    for (size_t i = 0; i < c.answers.size(); ++i)
      AddTask("t" + std::to_string(i))->untilWork = c.answers[i];
    EXPECT_EQ(kernel->IdleMilliseconds(), c.expected);
    TearDown();
  }
}

TEST_F(Kernel, TasksThatDoNotSayKeepTheLoopGoing) {
  // Does not override the question about the next work, so the default answer of CTask counts.
  // That answer is 0 and outweighs the 20 of the other task.
  struct CSilentTask : CTask {
    void Update() override {}
  } silent;
  AddTask("sleepy")->untilWork = 20;
  // The task is a local and is destroyed before the fixture deletes the kernel, so it has to leave
  // the kernel's lists by itself.
  kernel->AddTask(&silent);
  EXPECT_EQ(kernel->IdleMilliseconds(), 0u);
}

TEST_F(Kernel, DeadPausedAndQuittingTasksDoNotHoldTheLoop) {
  CRecordingTask* busy = AddTask("busy");
  AddTask("sleepy")->untilWork = 20;
  kernel->PauseTask(busy);
  // The paused task is not asked, which leaves the 20 of "sleepy".
  EXPECT_EQ(kernel->IdleMilliseconds(), 20u);
  kernel->ResumeTask(busy);
  kernel->KillTask(busy);
  // The next pass takes the dead task out first: it runs at once.
  EXPECT_EQ(kernel->IdleMilliseconds(), 0u);
  kernel->UpdateOnce();
  EXPECT_EQ(kernel->IdleMilliseconds(), 20u);
  kernel->Quit();
  // A requested quit must not be delayed by a wait, so the 20 no longer counts.
  EXPECT_EQ(kernel->IdleMilliseconds(), 0u);
}

TEST_F(Kernel, LoopWaitsForTheNextFakeThreadWhileTheyRun) {
  AddTask("sleepy")->untilWork = 30;
  auto* thread = new CRecordingThread(&journal, "thread");
  // Made but not started: due once, at the next sweep.
  EXPECT_EQ(kernel->IdleMilliseconds(), 0u);
  thread->Start();
  thread->SetInterval(12);
  kernel->UpdateOnce();  // steps the thread: next run in 12 ms
  EXPECT_EQ(kernel->IdleMilliseconds(), 12u);
  // The thread was stepped at 1000 and is due at 1012, so at 1005 there are 7 ms left, less than
  // the 30 of the task.
  clock->Advance(5);
  EXPECT_EQ(kernel->IdleMilliseconds(), 7u);
  // Without the focus the fake threads stand, and do not wake the loop.
  CEventBridge::GetSingletonPtr()->SendFocus(false);
  EXPECT_EQ(kernel->IdleMilliseconds(), 30u);
  // The focus comes back first, so that the next 30 is due to the pause alone.
  CEventBridge::GetSingletonPtr()->SendFocus(true);
  thread->Pause();
  EXPECT_EQ(kernel->IdleMilliseconds(), 30u);
  thread->Resume();
  thread->Kill();  // deleted at the next sweep
  EXPECT_EQ(kernel->IdleMilliseconds(), 0u);
}

TEST_F(Kernel, LoopWaitsForTheNextTimedTask) {
  struct CTimed : CTask {
    void Update() override {}
  } timed;
  AddTask("sleepy")->untilWork = CTask::kNoDeadline;
  timed.SetSleepTime(30);
  kernel->AddTask(&timed);  // at 1000: due once the time has passed 1030
  // The due test is strict: at 1030 the task is not yet due, so the wait has to reach 1031.
  EXPECT_EQ(kernel->IdleMilliseconds(), 31u);
  clock->Advance(31);
  EXPECT_EQ(kernel->IdleMilliseconds(), 0u);
  kernel->UpdateOnce();
  // Now 30 and not 31, which matches a next due time counted from 1030: the time passes 1060 at
  // 1061, 30 ms from now.
  EXPECT_EQ(kernel->IdleMilliseconds(), 30u);
}

TEST_F(Kernel, RunWaitsBetweenPassesAndNotAfterTheQuit) {
  CRecordingWait wait(&journal, clock);
  kernel->SetIdleWait(&wait);
  // A task drawing a frame every 16 ms, as the graphics task paces itself.
  CRecordingTask* frames = AddTask("frames");
  unsigned int last = clock->GetTicks();
  int drawn = 0;
  frames->onUpdate = [&] {
    const unsigned int now = clock->GetTicks();
    // The first update draws at once. After that a frame needs 16 ms since the last one, so the
    // frames fall at 0, 16 and 32, and the third asks for the quit. No W follows it.
    if (now - last >= 16 || drawn == 0) {
      last = now;
      journal.Add("F:" + std::to_string(now - 1000));
      if (++drawn == 3) kernel->Quit();
    }
    // A frame that was due has just reset last, so the difference is below 16 here and the
    // unsigned subtraction cannot wrap.
    frames->untilWork = 16 - (clock->GetTicks() - last);
  };
  journal.Take();
  EXPECT_EQ(kernel->Run(), 0);
  EXPECT_EQ(journal.Take(), "U:frames F:0 W:16 U:frames F:16 W:16 U:frames F:32 X:frames");
  // The wait object is a local, while the kernel lives until TearDown, so the kernel must not keep
  // the pointer.
  kernel->SetIdleWait(nullptr);
}

}  // namespace
}  // namespace vemo
