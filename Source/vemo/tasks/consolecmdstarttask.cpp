#include "vemo/tasks/consolecmdstarttask.h"

#include <climits>

#include "vemo/tasks/parameterlist.h"
#include "vemo/tasks/taskfactory.h"

namespace vemo {

namespace {

constexpr int kDefaultPriority = 100;

// Truncated toward zero; a number beyond the int range is held at its end and
// one that is no number at all gives the default, so no cast overflows.
int PriorityFromNumber(double number) {
  if (number != number) return kDefaultPriority;
  if (number <= static_cast<double>(INT_MIN)) return INT_MIN;
  if (number >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(number);
}

}  // namespace

std::string CConsoleCmdStartTask::Execute() {
  return "Error: StartTask( tasktype, taskname, priority ) requires atleast one parameter.";
}

std::string CConsoleCmdStartTask::ExecuteWithParameters(CParameterList* parameters) {
  if (!parameters->IsType(0, CVariable::kString)) return Execute();

  const std::string type = parameters->GetString(0);
  parameters->PopFront();

  std::string name = type;
  if (parameters->GetCount() > 0 && parameters->IsType(0, CVariable::kString)) {
    name = parameters->GetString(0);
    parameters->PopFront();
  }

  // With no name given, a number in second place is the priority.
  int priority = kDefaultPriority;
  if (parameters->GetCount() > 0 && parameters->IsType(0, CVariable::kNumber)) {
    priority = PriorityFromNumber(parameters->GetNumber(0));
    parameters->PopFront();
  }

  // What is left are the task's start-up parameters.
  if (CTaskFactory::GetSingletonPtr()->StartTask(type, name, priority, parameters))
    return type + " started";
  return "failed to start " + type;
}

}  // namespace vemo
