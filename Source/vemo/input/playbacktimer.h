// CPlaybackTimer: the global time source while mouse input is played back.
// It reads whatever value the player last set; nothing else moves it. The
// player installs it, and the engine deletes it when the player puts the
// earlier source back.
#pragma once

#include "vemo/utils/timer/globaltimerimpl.h"

namespace vemo {

class CPlaybackTimer : public IGlobalTimerImpl {
 public:
  explicit CPlaybackTimer(unsigned int startTime = 0) : m_time(startTime) {}
  unsigned int GetTicks() override { return m_time; }
  void SetTime(unsigned int milliseconds) { m_time = milliseconds; }

 private:
  unsigned int m_time;
};

}  // namespace vemo
