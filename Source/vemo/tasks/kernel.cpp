/*
 * Drives the tasks: Run repeats Pass, then waits for as long as IdleMilliseconds allows. Tasks
 * move between the running and paused lists, and a third list remembers which ones the focus loss
 * paused. Killing a task calls Exit and marks it; its running entry goes later. Because a task's
 * Update may change the running list, entries leave it during a pass through EraseRunning, which
 * corrects every walk in progress.
 */
#include "vemo/tasks/kernel.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "vemo/tasks/eventbridge.h"
#include "vemo/tasks/fakethread.h"
#include "vemo/tasks/task.h"
#include "vemo/tasks/terminaterequest.h"
#include "vemo/utils/log/log.h"

namespace vemo {

void CKernel::CWindowFocusHandler::OnFocus(bool hasFocus) {
  // Kept up to date even when pausing on focus loss is off, because Pass and IdleMilliseconds also
  // use it to hold back the fake threads.
  m_hasFocus = hasFocus;
  if (m_kernel == nullptr) return;
  if (hasFocus) {
    m_kernel->ResumeAfterFocusLoss();
  } else {
    m_kernel->PauseForFocusLoss();
  }
}

CKernel::CKernel() : m_focusHandler(new CWindowFocusHandler), m_timedTasks(100, "TimedTasks") {
  m_focusHandler->m_kernel = this;
  // The container holds no timed task yet, so it starts in the paused list.
  AddTask(&m_timedTasks, nullptr);
  CEventBridge::GetSingletonPtr()->AddWindowListener(m_focusHandler);
}

CKernel::~CKernel() {
  // Set first: m_timedTasks is destroyed after this body, and its task destructor calls back into
  // KillTask and ForgetTask, which must then leave the container alone.
  m_destroying = true;
  delete m_focusHandler;
  m_focusHandler = nullptr;
  m_running.clear();
  m_paused.clear();
  m_focusPaused.clear();
}

void CKernel::AddTask(CTask* task, CParameterList* parameters) {
  if (task == nullptr) return;
  if (task->IsTimed()) {
    m_timedTasks.AddTask(task);
    return;
  }
  const bool started = parameters != nullptr ? task->InitWithParameters(parameters) : task->Init();
  if (started) {
    InsertByPriority(task);
  } else {
    m_paused.push_back(task);
  }
}

void CKernel::KillTask(CTask* task) {
  if (task == nullptr) return;
  if (task->IsTimed()) {
    if (!m_destroying) m_timedTasks.KillTimedTask(task);
    return;
  }
  // The check keeps Exit from running again when a dead task is killed once more, as its
  // destructor does.
  if (!task->IsDead()) task->Exit();
  task->SetDead(true);
  // Makes the next pass clear the list, and keeps Run from waiting before it.
  m_taskDied = true;
}

void CKernel::StopTask(CTask* task) {
  KillTask(task);
}

void CKernel::PauseTask(CTask* task) {
  auto entry = std::find(m_running.begin(), m_running.end(), task);
  // A task that is not in the running list is taken for a timed one and left to the container.
  if (entry == m_running.end()) {
    m_timedTasks.PauseTimedTask(task);
    return;
  }
  task->OnPause();
  // OnPause may have changed the list; take out the task's own entry.
  entry = std::find(m_running.begin(), m_running.end(), task);
  if (entry != m_running.end()) EraseRunning(entry);
  m_paused.push_back(task);
}

void CKernel::ResumeTask(CTask* task) {
  auto entry = std::find(m_paused.begin(), m_paused.end(), task);
  if (entry == m_paused.end()) {
    m_timedTasks.ResumeTimedTask(task);
    return;
  }
  task->OnResume();
  entry = std::find(m_paused.begin(), m_paused.end(), task);
  if (entry != m_paused.end()) m_paused.erase(entry);
  InsertByPriority(task);
}

CTask* CKernel::FindTask(const std::string& name) const {
  for (CTask* task : m_running) {
    if (task->GetName() == name) return task;
  }
  for (CTask* task : m_paused) {
    if (task->GetName() == name) return task;
  }
  return nullptr;
}

void CKernel::Quit() {
  m_quitRequested = true;
}

void CKernel::QuitWithFailure() {
  m_failed = true;
  Quit();
}

int CKernel::Run() {
  for (;;) {
    if (m_running.empty()) {
      KillAllTasks();
      KillPausedTasks();
      RemoveDeadTasks();
      return m_failed ? 1 : 0;
    }
    Pass();
    const unsigned int wait = IdleMilliseconds();
    if (wait > 0) {
      WaitIdle(wait);
    } else if (m_pauseOnFocusLoss) {
      sleep(0);
    }
  }
}

unsigned int CKernel::IdleMilliseconds() const {
  // These leave work for the next pass. A quit made by a fake thread, for example, comes after
  // this pass has had its chance to kill the tasks.
  if (m_running.empty() || m_quitRequested || m_taskDied) return 0;
  // The least answer wins: tasks answering 200 and 30 with a fake thread due in 12 give 12, while
  // answers all above 50 give 50.
  unsigned int wait = kLongestIdleWait;
  for (CTask* task : m_running) {
    if (task->IsDead()) continue;
    wait = std::min(wait, task->MillisecondsUntilWork());
    if (wait == 0) return 0;
  }
  // Must match the condition in Pass. Otherwise a due thread that no sweep will step would keep
  // the answer at 0, and Run would spin while the window is out of focus.
  if (m_runFakeThreads && m_focusHandler != nullptr && m_focusHandler->HasFocus())
    wait = std::min(wait, CFakeThread::MillisecondsUntilDue());
  return wait;
}

void CKernel::WaitIdle(unsigned int milliseconds) {
  if (m_idleWait != nullptr) {
    m_idleWait->Wait(milliseconds);
  } else {
    Sleep(milliseconds);
  }
}

// Splits the time because the nanosecond field must stay below one second: 1250 becomes 1 s and
// 250000000 ns.
void CKernel::Sleep(unsigned int milliseconds) {
  // Interrupted by a signal: the next pass sees it.
  const timespec pause{static_cast<time_t>(milliseconds / 1000),
                       static_cast<long>(milliseconds % 1000) * 1000000L};
  nanosleep(&pause, nullptr);
}

void CKernel::SetIdleWait(IIdleWait* wait) {
  m_idleWait = wait;
}

bool CKernel::UpdateOnce() {
  if (m_running.empty()) {
    m_quitRequested = true;
    RemoveDeadTasks();
    return false;
  }
  Pass();
  return !m_running.empty();
}

void CKernel::Pass() {
  // A stop signal, also one that came while the start-up script ran.
  if (!m_quitRequested && IsTerminateRequested()) {
    *CLog::GetSingletonPtr() << "Terminate signal: quitting" << std::endl;
    Quit();
  }
  if (m_taskDied) RemoveDeadTasks();
  UpdateRunningTasks();
  // Comes after the updates, so a quit made by a task takes effect in the same pass. The running
  // list is then empty, which also skips the fake threads.
  if (m_quitRequested) KillAllTasks();
  if (!m_running.empty() && m_runFakeThreads && m_focusHandler != nullptr &&
      m_focusHandler->HasFocus()) {
    CFakeThread::UpdateAll(0);
  }
}

void CKernel::UpdateRunningTasks() {
  // Lives on the stack and is linked to any outer walk, as an Update may itself run a pass through
  // UpdateOnce.
  Walk walk{m_running.begin(), false, m_activeWalk};
  m_activeWalk = &walk;
  struct Restore {
    Walk*& slot;
    Walk* previous;
    ~Restore() { slot = previous; }
  } restore{m_activeWalk, walk.outer};

  while (walk.position != m_running.end()) {
    CTask* task = *walk.position;
    if (!task->IsDead()) task->Update();
    // `task` may be destroyed by now, so only the walk is used. With A, B, C, if B pauses itself,
    // the walk already stands on C, and another step would skip it.
    if (walk.positionAdvanced) {
      walk.positionAdvanced = false;
    } else {
      ++walk.position;
    }
  }
}

CKernel::TaskList::iterator CKernel::EraseRunning(TaskList::iterator entry) {
  for (Walk* walk = m_activeWalk; walk != nullptr; walk = walk->outer) {
    if (walk->position == entry) {
      // Taken before the erase, which invalidates only the erased entry's iterator in a std::list.
      walk->position = std::next(entry);
      walk->positionAdvanced = true;
    }
  }
  return m_running.erase(entry);
}

void CKernel::KillAllTasks() {
  // Starts from the front each time instead of holding an iterator, so tasks that an Exit adds to
  // the list are killed too.
  while (!m_running.empty()) {
    CTask* first = m_running.front();
    KillTask(first);
    // Exit may have changed the list; take out this task's entry.
    auto entry = std::find(m_running.begin(), m_running.end(), first);
    if (entry != m_running.end()) EraseRunning(entry);
  }
}

void CKernel::KillPausedTasks() {
  // Exit may start, pause or destroy tasks, so walk a copy and skip entries
  // that have left the list. The timed-task container is the kernel's own.
  const std::vector<CTask*> paused(m_paused.begin(), m_paused.end());
  for (CTask* task : paused) {
    if (task == &m_timedTasks) continue;
    if (std::find(m_paused.begin(), m_paused.end(), task) == m_paused.end()) continue;
    KillTask(task);
  }
}

void CKernel::RemoveDeadTasks() {
  // Searches the running list only; a dead task in the paused list keeps its entry there.
  for (auto entry = m_running.begin(); entry != m_running.end();) {
    if ((*entry)->IsDead()) {
      entry = EraseRunning(entry);
    } else {
      ++entry;
    }
  }
  m_taskDied = false;
}

// Stops at the first entry that does not strictly precede the task: 20 put into 10, 20, 30 lands
// between 10 and the old 20. Inserting leaves the iterators of walks in progress valid.
void CKernel::InsertByPriority(CTask* task) {
  auto place = m_running.begin();
  while (place != m_running.end() && (*place)->Precedes(task)) ++place;
  m_running.insert(place, task);
}

void CKernel::PauseForFocusLoss() {
  if (!m_pauseOnFocusLoss || m_quitRequested) return;
  for (CTask* task : m_running) {
    // Only running tasks are noted, so a task that was already paused for another reason is not
    // resumed when the focus returns.
    if (task->PauseOnFocusLoss()) m_focusPaused.push_back(task);
  }
  // OnPause may change the lists, so walk a copy and skip entries that left.
  const std::vector<CTask*> toPause(m_focusPaused.begin(), m_focusPaused.end());
  for (CTask* task : toPause) {
    if (std::find(m_focusPaused.begin(), m_focusPaused.end(), task) != m_focusPaused.end())
      PauseTask(task);
  }
}

void CKernel::ResumeAfterFocusLoss() {
  while (!m_focusPaused.empty()) {
    CTask* task = m_focusPaused.front();
    // Removed before ResumeTask, because OnResume may change this list. The pause setting is not
    // checked, so tasks parked before it was turned off still come back.
    m_focusPaused.pop_front();
    ResumeTask(task);
  }
}

void CKernel::SetPauseOnFocusLoss(bool pause) {
  m_pauseOnFocusLoss = pause;
}

bool CKernel::GetPauseOnFocusLoss() const {
  return m_pauseOnFocusLoss;
}

void CKernel::ForgetTask(CTask* task) {
  // Goes through EraseRunning, so a task destroyed in its own Update leaves no walk on a freed
  // entry.
  for (auto entry = m_running.begin(); entry != m_running.end();) {
    entry = (*entry == task) ? EraseRunning(entry) : std::next(entry);
  }
  m_paused.remove(task);
  m_focusPaused.remove(task);
  if (task != &m_timedTasks && !m_destroying) m_timedTasks.ForgetTimedTask(task);
}

}  // namespace vemo
