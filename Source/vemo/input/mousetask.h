// CTaskMouse: the task type "mouse". It gives console lines control over the
// system cursor and the input grab through the commands of
// mousetaskcommands.h, held in a console of its own: a line such as
// "Mouse::CursorChangeTo(cursor_hand)" reaches it by the name it was started
// under. It does nothing per frame and stays in the kernel's paused list for
// its whole life; routed lines still reach it. The answers of its commands
// are dropped, so a routed line reports nothing back, errors included.
// Main thread only.
#pragma once

#include <string>

#include "vemo/tasks/task.h"

namespace vemo {

class CConsole;
class CConsoleCommandCaptureInput;
class CConsoleCommandCursorChangeTo;
class CConsoleCommandCursorHide;
class CConsoleCommandCursorShow;

class CTaskMouse : public CTask {
 public:
  CTaskMouse();
  ~CTaskMouse() override;

  // Makes the console and its commands; false keeps the task paused.
  bool Init() override;
  void Update() override;
  void Exit() override;
  // Its Update does nothing: it never needs a pass of its own.
  unsigned int MillisecondsUntilWork() const override { return kNoDeadline; }
  // False once Exit has run: there is no console left to take the line.
  bool ExecuteCommand(const std::string& line) override;

 private:
  void DeleteConsole();

  CConsole* m_console = nullptr;
  CConsoleCommandCursorHide* m_cursorHide = nullptr;
  CConsoleCommandCursorShow* m_cursorShow = nullptr;
  CConsoleCommandCursorChangeTo* m_cursorChangeTo = nullptr;
  CConsoleCommandCaptureInput* m_captureInput = nullptr;
};

}  // namespace vemo
