#include "vemo/tasks/consolecmdpausetask.h"

#include "vemo/tasks/parameterlist.h"
#include "vemo/tasks/taskfactory.h"

namespace vemo {

std::string CConsoleCmdPauseTask::Execute() {
  return "Error: PauseTask( taskname ) requires atleast one parameter.";
}

std::string CConsoleCmdPauseTask::ExecuteWithParameters(CParameterList* parameters) {
  if (!parameters->IsType(0, CVariable::kString)) return Execute();
  // A name that belongs to no task is the factory's to report.
  CTaskFactory::GetSingletonPtr()->PauseTask(parameters->GetString(0));
  return std::string();
}

}  // namespace vemo
