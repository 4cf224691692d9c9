// CConsoleCmdStartTask: the basic command "starttask": starts a task: type,
// then optionally a name (text) and a priority (number, default 100); the
// values after them go to the task's start-up. Registered in the "basic"
// command library (see basiccommands.h). A missing or wrongly typed argument
// gives the command's usage text as its result and does nothing else.
#pragma once

#include <string>

#include "vemo/tasks/consolecommand.h"

namespace vemo {

class CConsoleCmdStartTask : public CConsoleCommand {
 public:
  std::string Execute() override;
  std::string ExecuteWithParameters(CParameterList* parameters) override;
};

}  // namespace vemo
