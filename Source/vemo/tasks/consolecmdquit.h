// CConsoleCmdQuit: the basic command "quit": asks the kernel to end the main
// loop (every running task is killed at the end of the current pass) and
// answers "bye bye". An argument list is ignored. Registered in the "basic"
// command library (see basiccommands.h).
#pragma once

#include <string>

#include "vemo/tasks/consolecommand.h"

namespace vemo {

class CConsoleCmdQuit : public CConsoleCommand {
 public:
  std::string Execute() override;
};

}  // namespace vemo
