#include "vemo/tasks/taskfactory.h"

#include <cstdio>
#include <iostream>
#include <vector>

#include "vemo/tasks/kernel.h"
#include "vemo/tasks/task.h"

namespace vemo {

namespace {

// Printf-style normal text; "%s" stands for `name`.
void LogPrintf(const char* format, const std::string& name) {
  char buffer[1024];
  std::snprintf(buffer, sizeof buffer, format, name.c_str());
  std::clog << buffer;
}

void LogDebugLine(const std::string& text) {
  std::clog << text << std::endl;
}

}  // namespace

template <>
void CPlugFactory<std::string, CTask>::Register(const std::string& typeName, CGenericMaker* maker) {
  LogDebugLine("Registered task: " + typeName);
  if (!CTaskFactory::GetSingletonPtr()->AddMaker(typeName, maker)) delete maker;
}

CTaskFactory::CTaskFactory() {
  CKernel::GetSingletonPtr();
}

CTaskFactory::~CTaskFactory() {
  for (auto& entry : m_startedTasks) delete entry.second;
  m_startedTasks.clear();
  for (CTask* task : m_unnamedTasks) delete task;
  m_unnamedTasks.clear();
  for (auto& entry : m_makers) delete entry.second;
  m_makers.clear();
}

bool CTaskFactory::StartTask(const std::string& typeName, const std::string& taskName, int priority,
                             CParameterList* parameters) {
  auto maker = m_makers.find(typeName);
  CTask* task = maker != m_makers.end() ? maker->second->Create() : nullptr;
  if (task == nullptr) {
    LogPrintf("[ERROR] Trying to start a task %s that doesn't exist.\n", typeName);
    return false;
  }
  task->SetPriority(priority);
  task->SetName(taskName);
  if (!m_startedTasks.emplace(taskName, task).second) m_unnamedTasks.push_back(task);
  CKernel::GetSingletonPtr()->AddTask(task, parameters);
  return true;
}

void CTaskFactory::StopTask(const std::string& taskName) {
  // No line end: the text begins the next finished line.
  LogPrintf("CTaskFactory::StopTask() called", taskName);
  CTask* task = GetTask(taskName);
  if (task == nullptr) {
    LogPrintf("[ERROR] Trying to stop a task %s that doesn't exist.\n", taskName);
    return;
  }
  CKernel::GetSingletonPtr()->StopTask(task);
}

void CTaskFactory::PauseTask(const std::string& taskName) {
  CTask* task = GetTask(taskName);
  if (task == nullptr) {
    LogPrintf("[ERROR] Trying to pause a task %s that doesn't exist.\n", taskName);
    return;
  }
  CKernel::GetSingletonPtr()->PauseTask(task);
}

void CTaskFactory::ResumeTask(const std::string& taskName) {
  CTask* task = GetTask(taskName);
  if (task == nullptr) {
    LogPrintf("[ERROR] Trying to resume a task %s that doesn't exist.\n", taskName);
    return;
  }
  CKernel::GetSingletonPtr()->ResumeTask(task);
}

CTask* CTaskFactory::GetTask(const std::string& taskName) const {
  auto entry = m_startedTasks.find(taskName);
  return entry != m_startedTasks.end() ? entry->second : nullptr;
}

bool CTaskFactory::ExecuteInNamespace(const std::string& nameSpace, const std::string& line) {
  CTask* task = GetTask(nameSpace);
  if (task == nullptr) {
    LogPrintf("[ERROR] Sorry the namespace or task %s doesn't exist.\n", nameSpace);
    return false;
  }
  return task->ExecuteCommand(line);
}

void CTaskFactory::RemoveTask(CTask* task) {
  std::string lastName;
  bool found = false;
  for (const auto& entry : m_startedTasks) {
    if (entry.second == task) {
      lastName = entry.first;
      found = true;
    }
  }
  if (!found || lastName.empty()) {
    LogPrintf("[ERROR] You tried to remove a task that doesn't exist.\n", std::string());
    return;
  }
  m_startedTasks.erase(lastName);
}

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
  if (maker == nullptr) return false;
  return m_makers.emplace(typeName, maker).second;
}

bool CTaskFactory::HasMaker(const std::string& typeName) const {
  return m_makers.count(typeName) != 0;
}

}  // namespace vemo
