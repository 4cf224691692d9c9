// CTazzleGameplayCommands: the gameplay console of one gameplay object: a
// private console and the command objects bound to one gameplay interface.
// Level scripts and the lines the game task passes on run here through
// Execute, which logs what went wrong: "Unknown command - " and the line for a
// line that names nothing, "Script returned: " and the answer otherwise. Only
// "Not" is registered so far; the level commands join it later.
//
// What a caller must know: the owner builds a record in three steps (the
// console, the record bound to an interface, Register on that console) and
// deletes the record before the console.
// Main thread only.
#pragma once

#include <string>

namespace vemo {
class CConsole;
class CConsoleCmdNot;
}  // namespace vemo

namespace tazzle {

class ITazzleGameplayInterface;

class CTazzleGameplayCommands {
 public:
  explicit CTazzleGameplayCommands(ITazzleGameplayInterface* gameplay);
  ~CTazzleGameplayCommands();

  void Register(vemo::CConsole* console);
  // Runs one line on the registered console and logs a non-empty answer.
  void Execute(const std::string& line);
  // Pops every cursor state a script pushed and has not popped.
  static void PopPushedCursors();

  ITazzleGameplayInterface* GetInterface() const { return m_gameplay; }

 private:
  CTazzleGameplayCommands(const CTazzleGameplayCommands&) = delete;
  CTazzleGameplayCommands& operator=(const CTazzleGameplayCommands&) = delete;

  ITazzleGameplayInterface* m_gameplay;
  vemo::CConsole* m_console = nullptr;
  vemo::CConsoleCmdNot* m_not;
};

}  // namespace tazzle
