// IDebugConsoleWindow: the developer console window as the debug task sees it.
// The window itself lives with the widgets; its unit installs a maker here
// (CTaskDebug::SetConsoleWindowMaker, from a static initialiser), and the
// debug task makes one window holder on the first "ToggleConsole" and owns it
// until the task ends. Without a maker, "ToggleConsole" only writes a line.
#pragma once

#include <string>
#include <vector>

namespace vemo {

class IDebugConsoleWindow {
 public:
  virtual ~IDebugConsoleWindow() = default;
  // Opens the window when it is closed, closes it when it is open.
  virtual void Toggle() = 0;
  // Whether the window is open and its close button has been pressed; the
  // debug task answers with Toggle at its next update.
  virtual bool IsCloseRequested() = 0;
  // The lines typed since the last call, oldest first; the debug task runs
  // them at its update, where a line may stop any task (this window's
  // included) without pulling the widgets out from under their own key
  // handling.
  virtual std::vector<std::string> TakeTypedLines() { return {}; }
};

}  // namespace vemo
