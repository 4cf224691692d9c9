/*
 * Steps tasks at their own intervals from a list kept sorted by next run time. Tasks enter through
 * Init or a resume, are stepped from the front and rescheduled after each step; killed ones stay
 * listed but are skipped until the next Update sweeps them out. Because a task's callbacks may
 * change the list, positions are looked up again after a callback, and every single removal goes
 * through EraseEntry so that Update learns when its current entry is gone.
 */
#include "vemo/tasks/tasktimedtasks.h"

#include <algorithm>

#include "vemo/tasks/kernel.h"
#include "vemo/utils/timer/globaltimerimpl.h"

namespace vemo {

CTaskTimedTasks::CTaskTimedTasks(int priority, const std::string& name) : CTask(priority, name) {}

CTaskTimedTasks::~CTaskTimedTasks() = default;

bool CTaskTimedTasks::Init() {
  return !m_timed.empty();
}

void CTaskTimedTasks::Update() {
  // Swept before stepping starts, so a task killed during a pass keeps its entry until the next
  // one.
  if (m_taskDied) RemoveDeadTimedTasks();
  m_isStepping = true;
  for (;;) {
    // Time is read anew each round. With a sleep time of 10, a run time of 100 and the clock at
    // 125, the task runs for 100, 110 and 120, then stops at 130. A step that takes longer than
    // its sleep time keeps this loop going.
    const unsigned int now = GetGlobalTime();
    auto due = std::find_if(m_timed.begin(), m_timed.end(),
                            [](const Entry& e) { return !e.task->IsDead(); });
    if (due == m_timed.end() || !(due->nextRunTime < now)) break;
    m_stepping = due;
    m_steppingErased = false;
    CTask* task = due->task;
    task->Update();
    // The entry no longer exists, so neither `due` nor the task, which may be destroyed, can be
    // touched.
    if (m_steppingErased) continue;
    // A sleep time set to 0 meanwhile would keep the task due for ever.
    due->nextRunTime += std::max(1u, task->GetSleepTime());
    SortByRunTime();
  }
  m_isStepping = false;
}

unsigned int CTaskTimedTasks::MillisecondsUntilWork() const {
  if (m_taskDied) return 0;
  for (const Entry& entry : m_timed) {
    if (entry.task->IsDead()) continue;
    // Due once the global time has passed its run time.
    const unsigned int now = GetGlobalTime();
    // The extra 1 matches the strict comparison in Update: at 125 with a run time of 130 the wait
    // is 6, to 131.
    return entry.nextRunTime < now ? 0 : entry.nextRunTime - now + 1;
  }
  return kNoDeadline;
}

void CTaskTimedTasks::Exit() {
  KillAllTimedTasks();
}

void CTaskTimedTasks::AddTask(CTask* task) {
  if (task->Init()) {
    AddTimedTask(task);
  } else {
    m_paused.push_back(task);
  }
}

void CTaskTimedTasks::AddTimedTask(CTask* task) {
  // With no entries the container may be parked by the kernel, so it is woken before the first one
  // goes in.
  if (m_timed.empty()) CKernel::GetSingletonPtr()->ResumeTask(this);
  m_timed.push_back(Entry{task, GetGlobalTime() + task->GetSleepTime()});
  SortByRunTime();
}

void CTaskTimedTasks::KillTimedTask(CTask* task) {
  // A second kill does not run Exit again.
  if (!task->IsDead()) task->Exit();
  task->SetDead(true);
  m_taskDied = true;
}

void CTaskTimedTasks::KillAllTimedTasks() {
  while (!m_timed.empty()) {
    CTask* first = m_timed.front().task;
    KillTimedTask(first);
    // Exit may already have removed the entry, so it is searched for afresh.
    auto entry = std::find_if(m_timed.begin(), m_timed.end(),
                              [first](const Entry& e) { return e.task == first; });
    if (entry != m_timed.end()) EraseEntry(entry);
  }
}

void CTaskTimedTasks::PauseTimedTask(CTask* task) {
  auto finder = [task](const Entry& e) { return e.task == task; };
  auto entry = std::find_if(m_timed.begin(), m_timed.end(), finder);
  if (entry == m_timed.end()) return;
  task->OnPause();
  // OnPause may have changed the list and left the first iterator invalid.
  entry = std::find_if(m_timed.begin(), m_timed.end(), finder);
  if (entry != m_timed.end()) EraseEntry(entry);
  m_paused.push_back(task);
}

void CTaskTimedTasks::ResumeTimedTask(CTask* task) {
  auto entry = std::find(m_paused.begin(), m_paused.end(), task);
  if (entry == m_paused.end()) return;
  task->OnResume();
  entry = std::find(m_paused.begin(), m_paused.end(), task);
  if (entry != m_paused.end()) m_paused.erase(entry);
  // The schedule restarts from now: a full sleep time passes before the next step, and time spent
  // paused is not caught up.
  AddTimedTask(task);
}

void CTaskTimedTasks::RemoveDeadTimedTasks() {
  for (auto entry = m_timed.begin(); entry != m_timed.end();) {
    entry = entry->task->IsDead() ? EraseEntry(entry) : std::next(entry);
  }
  m_taskDied = false;
}

// Compares pointers only and calls nothing on the task, so it works while the task is being
// destroyed.
void CTaskTimedTasks::ForgetTimedTask(CTask* task) {
  for (auto entry = m_timed.begin(); entry != m_timed.end();) {
    entry = entry->task == task ? EraseEntry(entry) : std::next(entry);
  }
  m_paused.remove(task);
}

void CTaskTimedTasks::SortByRunTime() {
  // std::list::sort is stable: equal times keep the order they were placed in.
  m_timed.sort([](const Entry& a, const Entry& b) { return a.nextRunTime < b.nextRunTime; });
}

CTaskTimedTasks::EntryList::iterator CTaskTimedTasks::EraseEntry(EntryList::iterator entry) {
  // m_stepping has meaning only during Update, hence the m_isStepping test first.
  if (m_isStepping && entry == m_stepping) m_steppingErased = true;
  return m_timed.erase(entry);
}

}  // namespace vemo
