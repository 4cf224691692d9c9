#include "vemo/tasks/consolecmdstoptask.h"

#include "vemo/tasks/parameterlist.h"
#include "vemo/tasks/taskfactory.h"

namespace vemo {

std::string CConsoleCmdStopTask::Execute() {
  return "Error: StopTask( taskname ) requires atleast one parameter.";
}

std::string CConsoleCmdStopTask::ExecuteWithParameters(CParameterList* parameters) {
  if (!parameters->IsType(0, CVariable::kString)) return Execute();
  // A name that belongs to no task is the factory's to report.
  CTaskFactory::GetSingletonPtr()->StopTask(parameters->GetString(0));
  return std::string();
}

}  // namespace vemo
