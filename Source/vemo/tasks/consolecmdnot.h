// CConsoleCmdNot: the basic command "not": the logical negation of a number or
// of the texts "true" and "false", as "0" or "1". Registered in the "basic"
// command library (see basiccommands.h). A missing or wrongly typed argument
// gives the command's usage text as its result and does nothing else.
#pragma once

#include <string>

#include "vemo/tasks/consolecommand.h"

namespace vemo {

class CConsoleCmdNot : public CConsoleCommand {
 public:
  std::string Execute() override;
  std::string ExecuteWithParameters(CParameterList* parameters) override;
};

}  // namespace vemo
