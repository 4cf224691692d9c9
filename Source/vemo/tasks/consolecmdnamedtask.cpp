/*
 * Keeps a pointer to one task factory operation and calls it on the factory singleton with the
 * first argument as task name, so derived commands need no argument handling themselves.
 */
#include "vemo/tasks/consolecmdnamedtask.h"

#include "vemo/tasks/parameterlist.h"
#include "vemo/tasks/taskfactory.h"

namespace vemo {

CConsoleCmdNamedTask::CConsoleCmdNamedTask(const char* usage, TaskOperation operation)
    : m_usage(usage), m_operation(operation) {}

std::string CConsoleCmdNamedTask::Execute() {
  return m_usage;
}

std::string CConsoleCmdNamedTask::ExecuteWithParameters(CParameterList* parameters) {
  if (!parameters->IsType(0, CVariable::kString)) return Execute();
  (CTaskFactory::GetSingletonPtr()->*m_operation)(parameters->GetString(0));
  return std::string();
}

}  // namespace vemo
