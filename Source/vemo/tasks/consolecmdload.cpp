/*
 * Runs the script named by the first argument on the console held by the application factory,
 * which need not be the one that called the command, and returns ExecuteFile's result.
 */
#include "vemo/tasks/consolecmdload.h"

#include "vemo/tasks/applicationfactory.h"
#include "vemo/tasks/console.h"
#include "vemo/tasks/parameterlist.h"

namespace vemo {

std::string CConsoleCmdLoad::Execute() {
  return "Error: Load() You need to give a filename as a parameter.";
}

std::string CConsoleCmdLoad::ExecuteWithParameters(CParameterList* parameters) {
  if (!parameters->IsType(0, CVariable::kString)) return Execute();
  return CApplicationFactory::GetSingletonPtr()->GetConsole()->ExecuteFile(
      parameters->GetString(0));
}

}  // namespace vemo
