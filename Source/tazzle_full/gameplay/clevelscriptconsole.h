// CLevelScriptConsole: the console that lines from level data run on (timed
// lines, lines scheduled by "SetTimeout" and "SetTimeAt"). Levels are traded
// between players, so their scripts may act on the level and nothing else.
// The console holds only the level commands a gameplay record registers on
// it, and every statement of a line is checked before it runs: it must be a
// call of one of those commands, written with "Game::" or without a prefix,
// with no assignment and no other namespace anywhere in it. Every other
// statement is refused with the warning line "Level script refused: " and the
// statement, and changes nothing; the statements after it still run.
// Arguments are evaluated as on any console, so a bare word is its own text.
// Main thread only.
#pragma once

#include <string>

#include "vemo/tasks/console.h"

namespace tazzle {

class CLevelScriptConsole : public vemo::CConsole {
 public:
  CLevelScriptConsole() = default;

  std::string Execute(const std::string& line, bool echo = false) override;
  std::string ExecuteInNamespace(const std::string& nameSpace, const std::string& rest) override;

  // Runs a line of level data as a whole new line, checked statement by
  // statement even when it comes from inside a running call (a "SetTimeout"
  // of 0 in a level line).
  std::string ExecuteLevelLine(const std::string& line);

  // Whether the statement (one, without ";") would be accepted.
  bool IsAccepted(const std::string& statement);

 private:
  // The call without its "Game::" prefix when the statement is accepted,
  // else an empty text.
  std::string AcceptedCall(const std::string& statement);

  int m_depth = 0;
};

}  // namespace tazzle
