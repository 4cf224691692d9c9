/*
 * Lets a command that takes no arguments implement Execute alone.
 */
#include "vemo/tasks/consolecommand.h"

namespace vemo {

CConsoleCommand::~CConsoleCommand() = default;

std::string CConsoleCommand::ExecuteWithParameters(CParameterList* /*parameters*/) {
  return Execute();
}

}  // namespace vemo
