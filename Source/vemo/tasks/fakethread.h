// CFakeThread: a small cooperative job that runs at its own pace on the main
// thread (a delayed release, a fade, a background animation). Every live fake
// thread sits in one registry in the order they were made; the kernel calls
// UpdateAll once per pass while the window has the focus, and it steps every
// thread whose timer has reached its next run time. The schedule counts from
// the end of each step, so missed intervals are never made up.
//
// What a user must not get wrong:
//  - Make a thread with new, then Start it. End it with Kill; the scheduler
//    deletes it at its next visit. Never delete a fake thread yourself, and
//    drop any pointer you keep to it when you kill it.
//  - A thread may kill itself or others, or make new threads, in its Update.
//  - The scheduler does not look at the paused flag: a paused thread is not
//    due only because its timer stands still. A thread that was made but not
//    yet started is due once, at the first sweep after it was made.
// Main thread only.
#pragma once

#include "vemo/designpatterns/singleton/autolist.h"
#include "vemo/utils/timer/timer.h"

namespace vemo {

class CFakeThread : public CAutoList<CFakeThread> {
 public:
  CFakeThread();
  ~CFakeThread() override;

  // Order of two threads (dead ones last, then paused ones, then by time
  // left). Not used by the scheduler.
  virtual bool RunsAfter(CFakeThread* other);
  virtual void Update() = 0;
  // Starts a made (paused) thread with its timer at 0; nothing if running.
  virtual void Start();
  virtual void Kill();
  virtual void Pause();
  // Continues from where the timer stood.
  virtual void Resume();
  virtual unsigned int GetTime();

  void SetInterval(int milliseconds) { m_interval = milliseconds; }
  int GetInterval() const { return m_interval; }
  bool IsDead() const { return m_dead; }
  bool IsPaused() const { return m_paused; }
  unsigned int GetNextRunTime() const { return m_nextRunTime; }

  // Steps due threads in sweeps over the registry until `budgetMilliseconds`
  // have passed (a budget of 0 makes exactly one sweep).
  static void UpdateAll(unsigned int budgetMilliseconds);
  // Milliseconds until the next sweep has a thread to step or delete: 0 when
  // one is due now, ~0u when none is ever due by its own timer (no thread,
  // or only paused ones that are not due).
  static unsigned int MillisecondsUntilDue();

 private:
  CFakeThread(const CFakeThread&) = delete;
  CFakeThread& operator=(const CFakeThread&) = delete;

  // One sweep of the registry; false when the registry went away.
  static bool Sweep();

  CTimer m_timer;
  bool m_paused = true;
  int m_interval = 10;
  unsigned int m_nextRunTime = 0;
  bool m_dead = false;
};

}  // namespace vemo
