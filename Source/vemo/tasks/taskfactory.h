// CTaskFactory: starts tasks by type name. It holds one maker per task type
// name and a map from the names tasks were started under to the tasks; it
// starts, stops, pauses and resumes them by name through the kernel and
// routes console lines "name::command" to the task of that name. Failures are
// log lines (and a false result where there is one), never exceptions.
//
// What a caller must know:
//  - The factory owns every task it started: killed tasks stay registered
//    (and alive) under their names until CleanDeadTasks or the factory's
//    destructor deletes them. Names are compared exactly, case included; a
//    second task started under a taken name runs, but the name keeps
//    reaching the first.
//  - Task classes register themselves with one static object each:
//      static vemo::CTaskPlugFactory::RegisterMaker<CMyTask> s_maker("mine");
//    The first registration of a type name wins.
// Main thread only.
#pragma once

#include <list>
#include <map>
#include <string>

#include "vemo/designpatterns/singleton/staticsingleton.h"
#include "vemo/tasks/plugfactory.h"

namespace vemo {

class CParameterList;
class CTask;

using CTaskPlugFactory = CPlugFactory<std::string, CTask>;

// Logs "Registered task: " with the type name and enters the maker in the
// task factory (made on first use).
template <>
void CPlugFactory<std::string, CTask>::Register(const std::string& typeName, CGenericMaker* maker);

class CTaskFactory : public CStaticSingleton<CTaskFactory> {
 public:
  using Maker = CTaskPlugFactory::CGenericMaker;

  CTaskFactory();
  ~CTaskFactory() override;

  // Makes a task of the type, names it, gives it the priority and hands it
  // (with the parameters, not kept) to the kernel. False only when the type
  // has no maker.
  bool StartTask(const std::string& typeName, const std::string& taskName, int priority,
                 CParameterList* parameters);
  // Kills the named task; it stays registered.
  void StopTask(const std::string& taskName);
  void PauseTask(const std::string& taskName);
  void ResumeTask(const std::string& taskName);
  // The task registered under the name, dead or alive, or null.
  CTask* GetTask(const std::string& taskName) const;
  // Hands `line` to the task registered under `nameSpace`; whether it was
  // handled. The task's answer to the line goes to `answer` when given.
  bool ExecuteInNamespace(const std::string& nameSpace, const std::string& line,
                          std::string* answer = nullptr);
  // Unregisters the task (not deleting it).
  void RemoveTask(CTask* task);
  // Deletes every started task that is dead.
  void CleanDeadTasks();

  // Enters `maker` under the type name unless the name is taken; true when
  // entered, and the factory then owns it. The caller keeps it otherwise.
  bool AddMaker(const std::string& typeName, Maker* maker);
  bool HasMaker(const std::string& typeName) const;

 private:
  std::map<std::string, Maker*> m_makers;
  std::map<std::string, CTask*> m_startedTasks;
  // Tasks started under a name that was already taken: they run unnamed,
  // but the factory still owns them.
  std::list<CTask*> m_unnamedTasks;
};

}  // namespace vemo
