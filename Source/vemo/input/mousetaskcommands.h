// The console commands of the mouse task: the system cursor and the input
// grab, driven from console lines. They act through the event bridge, which
// forwards to the mouse hardware the platform installs and drops the request
// while none is installed. Each answers the empty text on success and an
// error text otherwise; none keeps state.
//   CursorHide, CursorShow         arguments are ignored
//   CursorChangeTo(cursor_hand)    one of the ten cursor names below
//   CaptureInput(1)                a number: not 0 grabs, 0 releases
#pragma once

#include <string>

#include "vemo/tasks/consolecommand.h"

namespace vemo {

// The cursor type numbers 0 to 9 handed to the mouse hardware, by name.
// A name that is not one of them (compared exactly, case included) gives 0,
// "cursor_none", with a warning line.
int CursorTypeFromName(const std::string& name);

class CConsoleCommandCursorHide : public CConsoleCommand {
 public:
  std::string Execute() override;
};

class CConsoleCommandCursorShow : public CConsoleCommand {
 public:
  std::string Execute() override;
};

class CConsoleCommandCursorChangeTo : public CConsoleCommand {
 public:
  std::string Execute() override;
  std::string ExecuteWithParameters(CParameterList* parameters) override;
};

class CConsoleCommandCaptureInput : public CConsoleCommand {
 public:
  std::string Execute() override;
  std::string ExecuteWithParameters(CParameterList* parameters) override;
};

}  // namespace vemo
