// CConsoleCmdSetFocusLose: the basic command "setfocuslose": sets whether tasks
// pause while the window has no focus, from a number (0: no). Registered in the
// "basic" command library (see basiccommands.h). A missing or wrongly typed
// argument gives the command's usage text as its result and does nothing else.
#pragma once

#include <string>

#include "vemo/tasks/consolecommand.h"

namespace vemo {

class CConsoleCmdSetFocusLose : public CConsoleCommand {
 public:
  std::string Execute() override;
  std::string ExecuteWithParameters(CParameterList* parameters) override;
};

}  // namespace vemo
