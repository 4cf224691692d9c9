// CConsoleCmdTaskLoad: the basic command "taskload": loads the task library
// named by its first argument. Registered in the "basic" command library (see
// basiccommands.h). A missing or wrongly typed argument gives the command's
// usage text as its result and does nothing else.
#pragma once

#include <string>

#include "vemo/tasks/consolecommand.h"

namespace vemo {

class CConsoleCmdTaskLoad : public CConsoleCommand {
 public:
  std::string Execute() override;
  std::string ExecuteWithParameters(CParameterList* parameters) override;
};

}  // namespace vemo
