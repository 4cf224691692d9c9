// CGlobalTimerImplTimeH: the global time source over SDL's millisecond clock.
// This unit installs one with a static initialiser, before the root timer is
// made, so that in every program that links the platform layer the global
// time grows from start-up (timers advance, timed tasks come due, fake threads
// are paced).
//
// SDL 1.2 sets the start of its clock at the first subsystem start: before
// that SDL_GetTicks counts from the epoch, and SDL_Init would make the time
// jump back. The constructor therefore starts SDL's clock itself (an empty
// subsystem start, which opens nothing), and the readings are kept from ever
// going backwards should SDL restart its clock later.
#pragma once

#include "vemo/utils/timer/globaltimerimpl.h"

namespace vemo {

class CGlobalTimerImplTimeH : public IGlobalTimerImpl {
 public:
  CGlobalTimerImplTimeH();
  unsigned int GetTicks() override;

  // The readings from raw clock values, for any clock that may restart:
  // each call returns at least the previous result, and grows with the clock.
  static unsigned int Continue(unsigned int rawTicks, unsigned int* lastRaw, unsigned int* offset);

 private:
  unsigned int myLastRaw = 0;
  unsigned int myOffset = 0;
};

}  // namespace vemo
