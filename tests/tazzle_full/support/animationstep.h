// RunAnimationsNow: one frame's worth of time-driven work in a test that
// drives the global clock by hand: the sprite animations and fades at the
// clock's time, then one sweep of the cooperative jobs (delayed releases).
#pragma once

#include "vemo/gfx/animationupdator.h"
#include "vemo/tasks/fakethread.h"
#include "vemo/utils/timer/globaltimerimpl.h"

namespace tazzle_test {

inline void RunAnimationsNow() {
  vemo::CAnimationUpdator::GetSingletonPtr()->Update(vemo::GetGlobalTime());
  vemo::CFakeThread::UpdateAll(0);
}

}  // namespace tazzle_test
