// CConsoleCmdPauseTask: the basic command "pausetask": pauses the task of the
// name given. Registered in the "basic" command library (see basiccommands.h).
// A missing or wrongly typed argument gives the command's usage text as its
// result and does nothing else.
#pragma once

#include <string>

#include "vemo/tasks/consolecommand.h"

namespace vemo {

class CConsoleCmdPauseTask : public CConsoleCommand {
 public:
  std::string Execute() override;
  std::string ExecuteWithParameters(CParameterList* parameters) override;
};

}  // namespace vemo
