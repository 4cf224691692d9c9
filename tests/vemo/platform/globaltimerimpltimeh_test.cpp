// The SDL clock as the global time source: installed before main, counting
// from start-up, never going back when SDL restarts its clock, and pacing the
// parts that wait on the global time.
#include "vemo/platform/globaltimerimpltimeh.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "vemo/tasks/fakethread.h"
#include "vemo/utils/timer/timer.h"

namespace vemo {
namespace {

TEST(GlobalTimerImplTimeH, IsInstalledBeforeMainAndAdvances) {
  ASSERT_NE(dynamic_cast<CGlobalTimerImplTimeH*>(GetGlobalTimerImpl()), nullptr);
  const unsigned int before = GetGlobalTime();
  CTimer timer;
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_GE(GetGlobalTime() - before, 30u);
  EXPECT_GE(timer.GetMilliseconds(), 30u);
  // Counted from start-up, not from the epoch.
  EXPECT_LT(before, 10u * 60u * 1000u);
}

TEST(GlobalTimerImplTimeH, StartingSdlLaterDoesNotSetTheTimeBack) {
  const unsigned int before = GetGlobalTime();
  ASSERT_EQ(SDL_Init(SDL_INIT_TIMER), 0);
  EXPECT_GE(GetGlobalTime(), before);
  SDL_Quit();
  ASSERT_EQ(SDL_Init(SDL_INIT_TIMER), 0);
  EXPECT_GE(GetGlobalTime(), before);
  SDL_Quit();
}

TEST(GlobalTimerImplTimeH, ARestartingClockContinuesFromItsLastReading) {
  unsigned int last = 0;
  unsigned int offset = 0;
  EXPECT_EQ(CGlobalTimerImplTimeH::Continue(100, &last, &offset), 100u);
  EXPECT_EQ(CGlobalTimerImplTimeH::Continue(250, &last, &offset), 250u);
  EXPECT_EQ(CGlobalTimerImplTimeH::Continue(5, &last, &offset), 250u);  // restarted
  EXPECT_EQ(CGlobalTimerImplTimeH::Continue(45, &last, &offset), 290u);
}

class CCountingThread : public CFakeThread {
 public:
  void Update() override { ++steps; }
  int steps = 0;
};

TEST(GlobalTimerImplTimeH, FakeThreadBudgetEndsOnceTheTimeHasPassed) {
  // Stood still, the time never used up a budget and UpdateAll never returned.
  auto* thread = new CCountingThread;
  thread->SetInterval(10);
  thread->Start();
  const unsigned int before = GetGlobalTime();
  CFakeThread::UpdateAll(100);
  EXPECT_GE(GetGlobalTime() - before, 100u);
  // Paced by the clock: stepped repeatedly, about every 10 ms.
  EXPECT_GE(thread->steps, 2);
  thread->Kill();
  CFakeThread::UpdateAll(0);
}

}  // namespace
}  // namespace vemo
