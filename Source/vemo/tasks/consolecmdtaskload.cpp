#include "vemo/tasks/consolecmdtaskload.h"

#include "vemo/tasks/parameterlist.h"
#include "vemo/tasks/tasklibrary.h"

namespace vemo {

std::string CConsoleCmdTaskLoad::Execute() {
  return "Error: TaskLoad() You need to give a task library name as a parameter.";
}

std::string CConsoleCmdTaskLoad::ExecuteWithParameters(CParameterList* parameters) {
  if (!parameters->IsType(0, CVariable::kString)) return Execute();
  // An unknown library is the loader's to report.
  LoadTaskLibrary(parameters->GetString(0));
  return std::string();
}

}  // namespace vemo
