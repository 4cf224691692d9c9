#include "vemo/tasks/consolecmdresumetask.h"

#include "vemo/tasks/parameterlist.h"
#include "vemo/tasks/taskfactory.h"

namespace vemo {

std::string CConsoleCmdResumeTask::Execute() {
  return "Error: ResumeTask( taskname ) requires atleast one parameter.";
}

std::string CConsoleCmdResumeTask::ExecuteWithParameters(CParameterList* parameters) {
  if (!parameters->IsType(0, CVariable::kString)) return Execute();
  // A name that belongs to no task is the factory's to report.
  CTaskFactory::GetSingletonPtr()->ResumeTask(parameters->GetString(0));
  return std::string();
}

}  // namespace vemo
