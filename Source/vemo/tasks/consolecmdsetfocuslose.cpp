#include "vemo/tasks/consolecmdsetfocuslose.h"

#include "vemo/tasks/kernel.h"
#include "vemo/tasks/parameterlist.h"

namespace vemo {

std::string CConsoleCmdSetFocusLose::Execute() {
  return "Error: SetFocusLose( boolean ) requires atleast one parameter.";
}

std::string CConsoleCmdSetFocusLose::ExecuteWithParameters(CParameterList* parameters) {
  if (parameters->GetCount() == 0) return Execute();
  // A text counts by the number read from it.
  CKernel::GetSingletonPtr()->SetPauseOnFocusLoss(parameters->GetNumber(0) != 0.0);
  return std::string();
}

}  // namespace vemo
