/*
 * Steps timed jobs by walking their shared registry, running Update on the due ones and deleting
 * the killed ones. Each Sweep keeps its position on the stack and links it into g_activeSweep; the
 * destructor moves every linked position off the job being destroyed, so a job can go while one or
 * more sweeps stand on it. Kill only sets flags, and the delete follows in a sweep.
 */
#include "vemo/tasks/fakethread.h"

#include <algorithm>

namespace vemo {

namespace {

using Registry = CAutoList<CFakeThread>::List;

// The position of a running sweep. A thread destroyed while a sweep stands on
// it moves the sweep on to the thread that followed it.
struct SweepCursor {
  Registry::iterator position;
  bool advanced;
  SweepCursor* outer;
};

SweepCursor* g_activeSweep = nullptr;

}  // namespace

// Timer and next run time both begin at 0, so the first sweep finds the thread due. If it is still
// not started, its next run time then becomes 10 (the default interval), which the stopped timer
// does not reach.
CFakeThread::CFakeThread() {
  m_timer.Reset();
  m_timer.Pause();
}

CFakeThread::~CFakeThread() {
  Registry* registry = GetList();
  if (registry == nullptr) return;
  for (SweepCursor* sweep = g_activeSweep; sweep != nullptr; sweep = sweep->outer) {
    if (sweep->position != registry->end() && Object(*sweep->position) == this) {
      ++sweep->position;
      sweep->advanced = true;
    }
  }
}

bool CFakeThread::RunsAfter(CFakeThread* other) {
  if (other->m_dead) return true;
  if (m_dead) return false;
  if (other->m_paused) return true;
  if (m_paused) return false;
  const unsigned int myTimeLeft = m_nextRunTime - GetTime();
  const unsigned int otherTimeLeft = other->m_nextRunTime - other->GetTime();
  return myTimeLeft > otherTimeLeft;
}

void CFakeThread::Start() {
  if (!m_paused) return;
  m_paused = false;
  m_timer.Reset();
  m_timer.Resume();
}

// Only marks the thread, so its own Update may call this. Resume clears the paused flag but not
// the dead one.
void CFakeThread::Kill() {
  m_paused = true;
  m_dead = true;
}

void CFakeThread::Pause() {
  m_paused = true;
  m_timer.Pause();
}

void CFakeThread::Resume() {
  m_paused = false;
  m_timer.Resume();
}

unsigned int CFakeThread::GetTime() {
  return m_timer.GetMilliseconds();
}

bool CFakeThread::Sweep() {
  Registry* registry = GetList();
  if (registry == nullptr) return false;
  SweepCursor cursor{registry->begin(), false, g_activeSweep};
  g_activeSweep = &cursor;
  struct Restore {
    SweepCursor* outer;
    ~Restore() { g_activeSweep = outer; }
  } restore{cursor.outer};

  for (;;) {
    // Read again on each round, since an Update or a delete may have taken the registry away.
    registry = GetList();
    if (registry == nullptr) return false;
    if (cursor.position == registry->end()) return true;
    CFakeThread* thread = Object(*cursor.position);
    if (thread->m_dead) {
      // The destructor moves the cursor on and sets `advanced`, so the increment below is skipped
      // and no thread is missed.
      delete thread;
    } else if (thread->m_timer.GetMilliseconds() >= thread->m_nextRunTime) {
      thread->Update();
      // Unless someone deleted it during its step (the cursor moved on).
      if (!cursor.advanced) {
        // The timer is read after Update: a step that ends at 107 with interval 10 is next due at
        // 117, however late it began.
        thread->m_nextRunTime =
            thread->m_timer.GetMilliseconds() + static_cast<unsigned int>(thread->m_interval);
        if (thread->m_dead) delete thread;
      }
    }
    if (GetList() == nullptr) return false;
    if (cursor.advanced) {
      cursor.advanced = false;
    } else {
      ++cursor.position;
    }
  }
}

void CFakeThread::UpdateAll(unsigned int budgetMilliseconds) {
  if (GetList() == nullptr) return;
  CTimer stopwatch;
  do {
    if (!Sweep()) return;
  } while (stopwatch.GetMilliseconds() < budgetMilliseconds);
}

unsigned int CFakeThread::MillisecondsUntilDue() {
  Registry* registry = GetList();
  if (registry == nullptr) return ~0u;
  unsigned int least = ~0u;
  for (CAutoList<CFakeThread>* entry : *registry) {
    CFakeThread* thread = Object(entry);
    if (thread->m_dead) return 0;
    const unsigned int now = thread->m_timer.GetMilliseconds();
    // Past this check the subtraction below cannot wrap.
    if (now >= thread->m_nextRunTime) return 0;
    // A paused thread's timer stands, so it does not become due by itself.
    if (!thread->m_paused) least = std::min(least, thread->m_nextRunTime - now);
  }
  return least;
}

}  // namespace vemo
