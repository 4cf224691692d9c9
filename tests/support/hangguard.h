// CHangGuard: ends the test program with a message when the work it guards
// has not finished within a generous time, so that a load that hangs (or
// takes time that grows without bound) fails the test instead of stalling
// the suite. It measures nothing: the time only catches a hang.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace vemo_test {

class CHangGuard {
 public:
  CHangGuard(std::string what, int seconds)
      : m_what(std::move(what)), m_thread([this, seconds] { Watch(seconds); }) {}
  ~CHangGuard() { Done(); }
  CHangGuard(const CHangGuard&) = delete;
  CHangGuard& operator=(const CHangGuard&) = delete;

  // The guarded work has finished.
  void Done() {
    m_done = true;
    if (m_thread.joinable()) m_thread.join();
  }

 private:
  void Watch(int seconds) {
    for (int tenths = 0; tenths < seconds * 10 && !m_done; ++tenths)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!m_done) {
      std::fprintf(stderr, "%s did not finish in %d s\n", m_what.c_str(), seconds);
      std::_Exit(1);
    }
  }

  const std::string m_what;
  std::atomic<bool> m_done{false};
  std::thread m_thread;
};

}  // namespace vemo_test
