// Self-check of the timers: a timer paused after 100 ms holds its reading
// while another 100 ms pass; a second timer set, paused, resumed and moved
// back reads what it was set to.
#include <chrono>
#include <thread>

#include "vemo/tester/tester.h"
#include "vemo/utils/timer/timer.h"

namespace vemo {
namespace test {

namespace {

// The reading `value` plus the few milliseconds that pass between the calls.
bool ReadsAbout(CTimer& timer, unsigned int value) {
  const unsigned int reading = timer.GetMilliseconds();
  return reading >= value && reading < value + 50;
}

}  // namespace

int CTimerTest() {
  tester::CCheck check;
  CTimer first;
  check.Expect(first.GetMilliseconds() < 50 && first.GetSeconds() < 0.05f);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  first.Pause();
  const unsigned int held = first.GetMilliseconds();
  check.Expect(held >= 100);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  check.Expect(first.GetMilliseconds() == held);

  CTimer second;
  second.SetTime(10);
  check.Expect(ReadsAbout(second, 10));
  second.SetTime(100);
  check.Expect(ReadsAbout(second, 100));
  second.Resume();  // running: nothing changes
  check.Expect(ReadsAbout(second, 100));
  second.SetTime(120);
  check.Expect(ReadsAbout(second, 120));
  second.Pause();
  const unsigned int paused = second.GetMilliseconds();
  second.Resume();
  second.Pause();
  second.Resume();
  check.Expect(ReadsAbout(second, paused));
  second -= 50u;
  check.Expect(ReadsAbout(second, paused - 50));
  return check.Result();
}

namespace {
const tester::CTester s_timerTest(&CTimerTest, "CTimerTest", VEMO_SOURCE_FILE);
}  // namespace

}  // namespace test
}  // namespace vemo
