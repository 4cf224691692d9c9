// CTaskTimedTasks: the kernel's container of timed tasks (tasks with a
// non-zero sleep time). The kernel holds one by value, named "TimedTasks" at
// priority 100; it waits in the kernel's paused list until its first timed
// task arrives and from then on runs every pass, stepping each timed task
// whose next run time lies strictly before the global time. A task that has
// fallen behind is stepped repeatedly until it has caught up; its schedule
// advances from its old run time, not from now.
//
// What a caller must know: tasks are not owned. A timed task may pause, kill
// or destroy itself during its step. With no global time source installed
// the time stays 0 and nothing is ever due.
// Main thread only.
#pragma once

#include <list>
#include <string>

#include "vemo/tasks/task.h"

namespace vemo {

class CTaskTimedTasks : public CTask {
 public:
  struct Entry {
    CTask* task;
    unsigned int nextRunTime;  // global time, milliseconds
  };
  using EntryList = std::list<Entry>;

  explicit CTaskTimedTasks(int priority = 100, const std::string& name = "TimedTasks");
  ~CTaskTimedTasks() override;

  // True while the timed list holds entries.
  bool Init() override;
  void Update() override;
  // Until the first live timed task is due (the one Update looks at).
  unsigned int MillisecondsUntilWork() const override;
  void Exit() override;

  // The kernel's entry for a timed task: its Init decides between the
  // schedule and the paused list.
  void AddTask(CTask* task);
  void AddTimedTask(CTask* task);
  void KillTimedTask(CTask* task);
  void KillAllTimedTasks();
  void PauseTimedTask(CTask* task);
  void ResumeTimedTask(CTask* task);
  void RemoveDeadTimedTasks();
  // Drops every entry of `task` from both lists (a destroyed task).
  void ForgetTimedTask(CTask* task);

  const EntryList& GetTimedList() const { return m_timed; }
  const std::list<CTask*>& GetPausedList() const { return m_paused; }

 private:
  void SortByRunTime();
  EntryList::iterator EraseEntry(EntryList::iterator entry);

  EntryList m_timed;
  std::list<CTask*> m_paused;
  bool m_taskDied = false;
  // The entry being stepped by Update, and whether it left the list meanwhile.
  EntryList::iterator m_stepping;
  bool m_steppingErased = false;
  bool m_isStepping = false;
};

}  // namespace vemo
