/*
 * Supplies the default behaviour of a task, which subclasses override where they need more, and
 * detaches a destroyed task from the kernel.
 */
#include "vemo/tasks/task.h"

#include "vemo/tasks/kernel.h"

namespace vemo {

CTask::CTask(int priority, const std::string& name) : m_name(name), m_priority(priority) {}

CTask::~CTask() {
  CKernel* kernel = CKernel::GetSingletonPtr();
  // Virtual calls made during this destructor reach CTask's own versions, so a subclass's Exit
  // runs only if the task was killed earlier.
  kernel->KillTask(this);
  // Nothing may keep pointing at a destroyed task.
  kernel->ForgetTask(this);
}

bool CTask::Precedes(const CTask* other) const {
  // Timed tasks are ordered by sleep time, so 100 precedes 250; equal values precede in neither
  // direction.
  if (m_sleepTime != 0) return m_sleepTime < other->GetSleepTime();
  return m_priority < other->GetPriority();
}

bool CTask::Init() {
  return true;
}

bool CTask::InitWithParameters(CParameterList*) {
  return Init();
}

void CTask::Exit() {}

void CTask::OnPause() {}

void CTask::OnResume() {}

void CTask::SetPriority(int priority) {
  m_priority = priority;
}

int CTask::GetPriority() const {
  return m_priority;
}

bool CTask::IsDead() const {
  return m_dead;
}

void CTask::SetDead(bool dead) {
  m_dead = dead;
}

std::string CTask::GetName() const {
  return m_name;
}

void CTask::SetName(const std::string& name) {
  m_name = name;
}

bool CTask::ExecuteCommand(const std::string&) {
  return false;
}

// The default leaves the answer string untouched.
bool CTask::ExecuteCommandWithAnswer(const std::string& line, std::string*) {
  return ExecuteCommand(line);
}

bool CTask::IsTimed() const {
  return m_sleepTime != 0;
}

void CTask::SetSleepTime(unsigned int milliseconds) {
  m_sleepTime = milliseconds;
}

unsigned int CTask::GetSleepTime() const {
  return m_sleepTime;
}

bool CTask::PauseOnFocusLoss() const {
  return false;
}

// By default a task has work at once, so one running task without an override keeps Run from
// waiting.
unsigned int CTask::MillisecondsUntilWork() const {
  return 0;
}

}  // namespace vemo
