// CGlobalAppTimer: the application timer, a timer on the root timer that
// stops while the program's window has no input focus. Animations, delays and
// time-outs that should freeze while the window is in the background run on
// timers whose parent is this one. Made on first access (CSingleton) and
// deleted at program exit; while it exists its focus handler, registered with
// the event bridge, pauses it on a focus loss and resumes it on a gain.
#pragma once

#include "vemo/designpatterns/singleton/singleton.h"
#include "vemo/tasks/windowlistener.h"
#include "vemo/utils/timer/timer.h"

namespace vemo {

class CGlobalAppTimer : public CSingleton<CGlobalAppTimer>, public CTimer {
 public:
  // Follows the window's focus for the application timer.
  class CGlobalAppFocusHandler : public IWindowListener {
   public:
    void OnResize(int, int) override {}
    void OnFocus(bool hasFocus) override;
    bool HasFocus() const { return m_hasFocus; }

   private:
    bool m_hasFocus = true;
  };

  CGlobalAppTimer();
  ~CGlobalAppTimer() override;

 private:
  CGlobalAppFocusHandler* m_focusHandler;
};

}  // namespace vemo
