// Self-check of the timers: a timer paused after 100 ms holds its reading
// while another 100 ms pass; a second timer set, paused, resumed and moved
// back reads what it was set to, plus at most the time that has passed since
// (measured, so that a loaded machine's pauses do not fail it).
#include <chrono>
#include <thread>

#include "vemo/tester/tester.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/timer/timer.h"

namespace vemo {
namespace test {

namespace {

using Clock = std::chrono::steady_clock;

// The milliseconds that have passed since `since`, rounded up, and one more
// for the timers' own rounding.
unsigned int MillisecondsSince(Clock::time_point since) {
  const auto passed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - since);
  return static_cast<unsigned int>(passed.count() / 1000) + 2;
}

// A reading within [low, high]; one outside is logged with its step, so that
// a failure on a loaded machine says which reading was off.
bool Within(const char* step, unsigned int reading, unsigned int low, unsigned int high) {
  if (reading >= low && reading <= high) return true;
  CLog::GetSingletonPtr()->Error() << "CTimerTest: " << step << " read " << reading
                                   << " ms, not within " << low << ".." << high << std::endl;
  return false;
}

// The reading `value` plus no more than the time that has passed since
// `since`: a loaded machine may stop the program between any two calls.
bool ReadsAbout(const char* step, CTimer& timer, unsigned int value, Clock::time_point since) {
  return Within(step, timer.GetMilliseconds(), value, value + MillisecondsSince(since));
}

}  // namespace

int CTimerTest() {
  tester::CCheck check;
  Clock::time_point since = Clock::now();
  CTimer first;
  check.Expect(Within("a new timer", first.GetMilliseconds(), 0, MillisecondsSince(since)));
  check.Expect(first.GetSeconds() <= static_cast<float>(MillisecondsSince(since)) / 1000.0f);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  first.Pause();
  const unsigned int held = first.GetMilliseconds();
  // SDL's ticks count whole milliseconds from a start that is not on one, and
  // round some readings down and others up: a sleep of 100 ms can read 99.
  check.Expect(Within("paused after 100 ms", held, 99, ~0u));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  check.Expect(Within("paused 100 ms more", first.GetMilliseconds(), held, held));

  CTimer second;
  since = Clock::now();
  second.SetTime(10);
  check.Expect(ReadsAbout("set to 10", second, 10, since));
  since = Clock::now();
  second.SetTime(100);
  check.Expect(ReadsAbout("set to 100", second, 100, since));
  second.Resume();  // running: nothing changes
  check.Expect(ReadsAbout("resumed while running", second, 100, since));
  since = Clock::now();
  second.SetTime(120);
  check.Expect(ReadsAbout("set to 120", second, 120, since));
  second.Pause();
  const unsigned int paused = second.GetMilliseconds();
  since = Clock::now();
  second.Resume();
  second.Pause();
  second.Resume();
  check.Expect(ReadsAbout("paused and resumed twice", second, paused, since));
  second -= 50u;
  check.Expect(ReadsAbout("moved back 50 ms", second, paused - 50, since));
  return check.Result();
}

namespace {
const tester::CTester s_timerTest(&CTimerTest, "CTimerTest", VEMO_SOURCE_FILE);
}  // namespace

}  // namespace test
}  // namespace vemo
