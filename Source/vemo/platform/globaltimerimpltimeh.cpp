#include "vemo/platform/globaltimerimpltimeh.h"

#include <SDL/SDL.h>

#include "vemo/utils/timer/timer.h"

namespace vemo {

CGlobalTimerImplTimeH::CGlobalTimerImplTimeH() {
  // With no flags this starts only SDL's clock (and only the first time).
  SDL_InitSubSystem(0);
  myLastRaw = SDL_GetTicks();
  // The source starts at 0 whatever SDL's clock reads already.
  myOffset = 0u - myLastRaw;
}

unsigned int CGlobalTimerImplTimeH::GetTicks() {
  return Continue(SDL_GetTicks(), &myLastRaw, &myOffset);
}

unsigned int CGlobalTimerImplTimeH::Continue(unsigned int rawTicks, unsigned int* lastRaw,
                                             unsigned int* offset) {
  // A clock that went back has restarted: carry on from the last reading.
  if (rawTicks < *lastRaw) *offset += *lastRaw - rawTicks;
  *lastRaw = rawTicks;
  return rawTicks + *offset;
}

namespace {

// Runs before main, in this unit's static initialisation: the source first,
// then the root timer, whose start point is the global time at that moment.
struct SInstallSdlClock {
  SInstallSdlClock() {
    if (GetGlobalTimerImpl() == nullptr) SetGlobalTimerImpl(new CGlobalTimerImplTimeH);
    CTimer::GetGlobalTimer();
  }
};
const SInstallSdlClock kInstallSdlClock;

}  // namespace

}  // namespace vemo
