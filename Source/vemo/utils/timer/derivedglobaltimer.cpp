/*
 * Each reading goes straight to the global time source, so swapping that source shows at once.
 */
#include "vemo/utils/timer/derivedglobaltimer.h"

#include "vemo/utils/timer/globaltimerimpl.h"

namespace vemo {

CDerivedGlobalTimer::CDerivedGlobalTimer() : CTimer(RootTag{}, GetGlobalTime()) {}

CDerivedGlobalTimer::~CDerivedGlobalTimer() {}

unsigned int CDerivedGlobalTimer::GetMilliseconds() {
  return GetGlobalTime();
}

}  // namespace vemo
