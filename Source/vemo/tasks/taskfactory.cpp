/*
 * Turns type names into running tasks and later finds those tasks again by the name they were
 * started under. Makers arrive through plug registration, often before main; a start creates the
 * task, records it here and then passes it to the kernel, which does the running. Stop, pause,
 * resume and console lines go through one name lookup, and the factory keeps no run state of its
 * own. A killed task is only marked dead, so its memory stays valid until a clean-up pass or the
 * factory's end.
 */
#include "vemo/tasks/taskfactory.h"

#include <ostream>
#include <vector>

#include "vemo/tasks/applicationfactory.h"
#include "vemo/tasks/kernel.h"
#include "vemo/tasks/task.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"

namespace vemo {

namespace {

// The task registered under the name, or null once the error line for a
// request to `verb` it has been logged.
CTask* RegisteredOrReport(const CTaskFactory& factory, const std::string& taskName,
                          const char* verb) {
  // The lookup also finds dead tasks, so a stop or resume of a killed but not yet cleaned task
  // still reaches the kernel and logs no error.
  CTask* task = factory.GetTask(taskName);
  if (task == nullptr) {
    CLog::GetSingletonPtr()->Printf("[ERROR] Trying to %s a task %s that doesn't exist.\n", verb,
                                    EscapeControlCharacters(taskName).c_str());
  }
  return task;
}

}  // namespace

template <>
void CPlugFactory<std::string, CTask>::Register(const std::string& typeName, CGenericMaker* maker) {
  CLog::GetSingletonPtr()->Debug() << "Registered task: " << typeName << std::endl;
  // AddMaker takes ownership only when it returns true. For a type name already taken, the new
  // maker is still ours and is deleted here; the first one stays in use.
  if (!CTaskFactory::GetSingletonPtr()->AddMaker(typeName, maker)) delete maker;
}

CTaskFactory::CTaskFactory() {
  // The first task registration, before main, makes the engine's core
  // singletons through here.
  CKernel::GetSingletonPtr();
  CApplicationFactory::GetSingletonPtr();
  CLog::GetSingletonPtr();
}

CTaskFactory::~CTaskFactory() {
  // Unlisted before they are deleted: a task's destructor may call back into
  // the factory (GetTask, RemoveTask) and must find neither itself nor others.
  std::map<std::string, CTask*> started;
  started.swap(m_startedTasks);
  std::list<CTask*> unnamed;
  unnamed.swap(m_unnamedTasks);
  for (auto& entry : started) delete entry.second;
  for (CTask* task : unnamed) delete task;
  for (auto& entry : m_makers) delete entry.second;
  m_makers.clear();
}

bool CTaskFactory::StartTask(const std::string& typeName, const std::string& taskName, int priority,
                             CParameterList* parameters) {
  auto maker = m_makers.find(typeName);
  // An unknown type and a maker that returns null end in the same error line, before anything has
  // been listed.
  CTask* task = maker != m_makers.end() ? maker->second->Create() : nullptr;
  if (task == nullptr) {
    CLog::GetSingletonPtr()->Printf("[ERROR] Trying to start a task %s that doesn't exist.\n",
                                    EscapeControlCharacters(typeName).c_str());
    return false;
  }
  // Priority and name are set before the kernel sees the task: a later SetPriority would not move
  // it in the list.
  task->SetPriority(priority);
  task->SetName(taskName);
  // The task is recorded before AddTask, so code that runs during the start can already find it by
  // name. emplace never replaces an entry: starting "a" twice leaves the first under "a" and puts
  // the second in m_unnamedTasks, where it is still owned and deleted.
  if (!m_startedTasks.emplace(taskName, task).second) m_unnamedTasks.push_back(task);
  CKernel::GetSingletonPtr()->AddTask(task, parameters);
  // True means created and handed over, not running: a task whose Init returned false is parked
  // and still counts as started.
  return true;
}

void CTaskFactory::StopTask(const std::string& taskName) {
  // No line end: the text begins the next finished line.
  CLog::GetSingletonPtr()->Printf("CTaskFactory::StopTask() called");
  if (CTask* task = RegisteredOrReport(*this, taskName, "stop"))
    CKernel::GetSingletonPtr()->StopTask(task);
}

void CTaskFactory::PauseTask(const std::string& taskName) {
  if (CTask* task = RegisteredOrReport(*this, taskName, "pause"))
    CKernel::GetSingletonPtr()->PauseTask(task);
}

void CTaskFactory::ResumeTask(const std::string& taskName) {
  if (CTask* task = RegisteredOrReport(*this, taskName, "resume"))
    CKernel::GetSingletonPtr()->ResumeTask(task);
}

CTask* CTaskFactory::GetTask(const std::string& taskName) const {
  auto entry = m_startedTasks.find(taskName);
  return entry != m_startedTasks.end() ? entry->second : nullptr;
}

bool CTaskFactory::ExecuteInNamespace(const std::string& nameSpace, const std::string& line,
                                      std::string* answer) {
  CTask* task = GetTask(nameSpace);
  if (task == nullptr) {
    CLog::GetSingletonPtr()->Printf("[ERROR] Sorry the namespace or task %s doesn't exist.\n",
                                    EscapeControlCharacters(nameSpace).c_str());
    return false;
  }
  // False comes back both for an unknown name and for a line the task did not handle; only the
  // first case is logged here.
  return answer != nullptr ? task->ExecuteCommandWithAnswer(line, answer)
                           : task->ExecuteCommand(line);
}

void CTaskFactory::RemoveTask(CTask* task) {
  std::string lastName;
  bool found = false;
  // Searched by pointer, not by GetName: SetName can change a task's name after the start, while
  // the map key stays what it was.
  for (const auto& entry : m_startedTasks) {
    if (entry.second == task) {
      lastName = entry.first;
      found = true;
    }
  }
  if (!found || lastName.empty()) {
    CLog::GetSingletonPtr()->Printf("[ERROR] You tried to remove a task that doesn't exist.\n");
    return;
  }
  m_startedTasks.erase(lastName);
}

// Frees the names of dead tasks for new starts. A living task in m_unnamedTasks is not moved up to
// a freed name. It must not be called from within a dead task's own method, since that task would
// be deleted during its call.
void CTaskFactory::CleanDeadTasks() {
  std::vector<CTask*> dead;
  for (auto entry = m_startedTasks.begin(); entry != m_startedTasks.end();) {
    if (entry->second->IsDead()) {
      dead.push_back(entry->second);
      entry = m_startedTasks.erase(entry);
    } else {
      ++entry;
    }
  }
  for (auto task = m_unnamedTasks.begin(); task != m_unnamedTasks.end();) {
    if ((*task)->IsDead()) {
      dead.push_back(*task);
      task = m_unnamedTasks.erase(task);
    } else {
      ++task;
    }
  }
  // Deleted once unlisted: a destructor may call back into the factory.
  for (CTask* task : dead) delete task;
}

bool CTaskFactory::AddMaker(const std::string& typeName, Maker* maker) {
  // Null is never entered, so StartTask can call Create on each maker it finds.
  if (maker == nullptr) return false;
  return m_makers.emplace(typeName, maker).second;
}

bool CTaskFactory::HasMaker(const std::string& typeName) const {
  return m_makers.count(typeName) != 0;
}

}  // namespace vemo
