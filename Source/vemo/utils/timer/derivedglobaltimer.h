// CDerivedGlobalTimer: the root timer, the one instance reached through
// CTimer::GetGlobalTimer. Its reading is the installed global time source's
// ticks (0 while none is installed); pausing, setting or resetting it changes
// nothing, since its own state plays no part in its reading.
#pragma once

#include "vemo/utils/timer/timer.h"

namespace vemo {

class CDerivedGlobalTimer : public CTimer {
 public:
  CDerivedGlobalTimer();
  ~CDerivedGlobalTimer() override;

  unsigned int GetMilliseconds() override;
};

}  // namespace vemo
