// CTaskKeyboard: the task type "keyboard". Every frame it replays the queued
// key transitions of the keyboard state (CKeyboard::Update), so bound actions
// run at this task's place in the kernel's order. In a console of its own it
// offers three commands that bind a console line to a key, a key code or a
// combination of keys:
//   Bind(key, "line"[, priority])        runs the line when the key goes down
//   BindOnDown(key, "line"[, priority])  the same
//   BindOnUp(key, "line"[, priority])    runs the line when the key goes up
// The key is a key name ("escape"), key names separated by blanks for a
// combination ("left_ctrl s"), or a key code as a number. The priority
// (default 10; lower values fire first) orders the events of one key; among
// equal priorities the newest binding fires first. A bound line runs in the
// application's shared console, without logging.
//
// What a caller must know:
//  - Bindings belong to the keyboard singleton: they outlive the task, and
//    nothing unbinds them. A combination consumes its keys while all of them
//    are down, so the bindings behind it on those keys do not fire.
//  - A key text that is no key name binds key code 0, which belongs to no
//    named key (the platform sends it for keys it has no symbol for), and
//    writes a warning line.
// Main thread only.
#pragma once

#include <string>

#include "vemo/tasks/consolecommand.h"
#include "vemo/tasks/task.h"

namespace vemo {

class CConsole;
class CParameterList;

class CTaskKeyboard : public CTask {
 public:
  // The one answer to a bind call the command cannot carry out.
  static const char* const kBindErrorText;

  class CBindCommand : public CConsoleCommand {
   public:
    CBindCommand(bool firesOnKeyDown, bool firesOnKeyUp);
    std::string Execute() override;
    std::string ExecuteWithParameters(CParameterList* parameters) override;

   private:
    bool m_firesOnKeyDown;
    bool m_firesOnKeyUp;
  };
  class CCommandBind : public CBindCommand {
   public:
    CCommandBind() : CBindCommand(true, false) {}
  };
  class CCommandBindOnDown : public CBindCommand {
   public:
    CCommandBindOnDown() : CBindCommand(true, false) {}
  };
  class CCommandBindOnUp : public CBindCommand {
   public:
    CCommandBindOnUp() : CBindCommand(false, true) {}
  };

  CTaskKeyboard();
  ~CTaskKeyboard() override;

  bool Init() override;
  void Update() override;
  void Exit() override;
  // At once while key transitions wait; otherwise only input brings work.
  unsigned int MillisecondsUntilWork() const override;
  bool ExecuteCommand(const std::string& line) override;

  // Binds the call's line (argument 1) to its key (argument 0) at its
  // priority (argument 2, default 10); false when the arguments name no key
  // or no line, and nothing is bound then.
  static bool Bind(CParameterList* parameters, bool firesOnKeyDown, bool firesOnKeyUp);

 private:
  CConsole* m_console = nullptr;
  CCommandBind m_bind;
  CCommandBindOnDown m_bindOnDown;
  CCommandBindOnUp m_bindOnUp;
};

}  // namespace vemo
