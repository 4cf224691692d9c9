// A global time source the test drives by hand. Install one per test with
// InstallFakeClock(); advance it with Advance(). The engine owns the
// installed source, so the test keeps only the returned pointer.
#pragma once

#include "vemo/utils/timer/globaltimerimpl.h"

namespace vemo::testing {

class CFakeClock : public IGlobalTimerImpl {
 public:
  explicit CFakeClock(unsigned int now) : m_now(now) {}
  unsigned int GetTicks() override { return m_now; }
  void Set(unsigned int now) { m_now = now; }
  void Advance(unsigned int milliseconds) { m_now += milliseconds; }

 private:
  unsigned int m_now;
};

inline CFakeClock* InstallFakeClock(unsigned int now = 1000) {
  auto* clock = new CFakeClock(now);
  SetGlobalTimerImpl(clock);
  return clock;
}

}  // namespace vemo::testing
