/*
 * Steps scheduled threads under a fake clock and compares the journal with the expected order of
 * steps ("T:") and deletions ("D:"). Threads are created with new and never deleted here: Kill
 * only marks them, and a later visit by UpdateAll frees them. The clock moves only when a test or
 * a step advances it, so the due times are exact.
 */
#include "vemo/tasks/fakethread.h"

#include <gtest/gtest.h>

#include "kernelfixture.h"

namespace vemo {
namespace {

using testing::CRecordingThread;
using FakeThread = testing::KernelFixture;

TEST_F(FakeThread, IntervalCountsFromTheEndOfEachStep) {
  auto* thread = new CRecordingThread(&journal, "t");
  thread->Start();
  // The closure runs inside the step, so the clock has moved 3 ms when the next due time is set.
  // The late step therefore runs at 75, ends at 78 and leaves nothing due for the last row.
  thread->onUpdate = [this] { clock->Advance(3); };  // a step takes 3 ms
  struct Sweep {
    unsigned int advanceBefore;
    const char* ran;
  };
  const Sweep kSweeps[] = {
      {0, "T:t"},   // due at once: next run 3 + 10
      {9, ""},      // reads 12
      {1, "T:t"},   // reads 13; next run 16 + 10
      {9, ""},      // reads 25
      {50, "T:t"},  // late: no catching up, one step
      {0, ""},
  };
  for (const Sweep& s : kSweeps) {
    SCOPED_TRACE(s.advanceBefore);
    clock->Advance(s.advanceBefore);
    CFakeThread::UpdateAll(0);
    EXPECT_EQ(journal.Take(), s.ran);
  }
}

TEST_F(FakeThread, PausedThreadContinuesItsScheduleWithoutCatchingUp) {
  auto* thread = new CRecordingThread(&journal, "t");
  thread->Start();
  CFakeThread::UpdateAll(0);  // next run 10
  EXPECT_EQ(journal.Take(), "T:t");
  clock->Advance(5);
  thread->Pause();
  clock->Advance(500);
  CFakeThread::UpdateAll(0);
  thread->Resume();
  // The thread's own time stood at 5 while the clock went on to 505. It still lacks 5 ms to its
  // due time of 10, so 4 more leave it waiting and the fifth runs it.
  EXPECT_EQ(thread->GetTime(), 5u);
  CFakeThread::UpdateAll(0);
  clock->Advance(4);
  CFakeThread::UpdateAll(0);
  EXPECT_EQ(journal.Take(), "");
  clock->Advance(1);
  CFakeThread::UpdateAll(0);
  EXPECT_EQ(journal.Take(), "T:t");
}

TEST_F(FakeThread, SelfKilledThreadIsDeletedAndTheNextStillExamined) {
  auto* a = new CRecordingThread(&journal, "a");
  auto* b = new CRecordingThread(&journal, "b");
  a->Start();
  b->Start();
  a->onUpdate = [a] { a->Kill(); };
  CFakeThread::UpdateAll(0);
  // D:a comes before T:b, so the sweep must fetch its next thread without reading the one it has
  // just freed.
  EXPECT_EQ(journal.Take(), "T:a D:a T:b");
  EXPECT_EQ(CFakeThread::Snapshot().size(), 1u);
}

TEST_F(FakeThread, ThreadKilledElsewhereIsDeletedAtTheNextVisitUnstepped) {
  auto* a = new CRecordingThread(&journal, "a");
  auto* b = new CRecordingThread(&journal, "b");
  a->Start();
  b->Start();
  a->onUpdate = [b] { b->Kill(); };
  CFakeThread::UpdateAll(0);
  // b is due as well, but its visit finds it dead and frees it without a step.
  EXPECT_EQ(journal.Take(), "T:a D:b");
}

TEST_F(FakeThread, LastThreadDeletedEndsTheCallAndFreesTheRegistry) {
  auto* only = new CRecordingThread(&journal, "only");
  only->Start();
  only->onUpdate = [only] { only->Kill(); };
  CFakeThread::UpdateAll(100);  // the fake clock stands still: only the empty registry ends this
  EXPECT_EQ(journal.Take(), "T:only D:only");
  EXPECT_EQ(CFakeThread::GetList(), nullptr);
  auto* fresh = new CRecordingThread(&journal, "fresh");
  EXPECT_NE(CFakeThread::GetList(), nullptr);
  fresh->Kill();
  CFakeThread::UpdateAll(0);
  EXPECT_EQ(journal.Take(), "D:fresh");
  CFakeThread::UpdateAll(0);  // no threads: returns at once
}

TEST_F(FakeThread, ThreadMadeDuringAStepIsReachedInTheSameSweep) {
  auto* maker = new CRecordingThread(&journal, "maker");
  maker->Start();
  bool made = false;
  maker->onUpdate = [this, &made] {
    if (made) return;
    made = true;
    (new CRecordingThread(&journal, "child"))->Start();
  };
  CFakeThread::UpdateAll(0);
  EXPECT_EQ(journal.Take(), "T:maker T:child");
}

TEST_F(FakeThread, BudgetKeepsSweepingUntilItHasPassed) {
  auto* thread = new CRecordingThread(&journal, "t");
  // With no interval the thread is due again at once, so only the budget ends the call. After
  // three steps 90 is still below 100, which allows a fourth.
  thread->SetInterval(0);
  thread->Start();
  int steps = 0;
  thread->onUpdate = [this, &steps] {
    ++steps;
    clock->Advance(30);
  };
  CFakeThread::UpdateAll(100);
  EXPECT_EQ(steps, 4);  // the stopwatch reads 30, 60, 90, 120
}

TEST_F(FakeThread, RunsAfterOrdersDeadThenPausedThenByTimeLeft) {
  auto* soon = new CRecordingThread(&journal, "soon");
  auto* later = new CRecordingThread(&journal, "later");
  soon->Start();
  later->Start();
  later->SetInterval(50);
  CFakeThread::UpdateAll(0);  // soon due at 10, later at 50
  EXPECT_TRUE(later->RunsAfter(soon));
  EXPECT_FALSE(soon->RunsAfter(later));
  // A paused thread sorts ahead of a live one whatever time it has left, and a dead one sorts
  // ahead of both.
  soon->Pause();
  EXPECT_FALSE(soon->RunsAfter(later));
  EXPECT_TRUE(later->RunsAfter(soon));
  later->Kill();
  EXPECT_TRUE(soon->RunsAfter(later));
  EXPECT_FALSE(later->RunsAfter(soon));
}

}  // namespace
}  // namespace vemo
