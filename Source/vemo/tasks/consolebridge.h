// CConsoleBridge: the console the application hands out (the shared console
// and every private console made by the application factory). To the plain
// console it adds two things: with echo on it writes the line, and its result
// when not empty, to the log; and it routes a namespace line "Game::Foo(1)" to
// the running task named Game through the task factory instead of running
// the rest itself.
//
// What a caller must know:
//  - Only the line handed in with echo on is echoed; its nested statements,
//    arguments and routed rests run with echo off.
//  - A routed line gives the empty text when a task took it and
//    "No namespace named space\n" when none did; the result of the command
//    inside the task never comes back. Task names are matched exactly.
// Main thread only.
#pragma once

#include <string>

#include "vemo/tasks/console.h"

namespace vemo {

class CConsoleBridge : public CConsole {
 public:
  std::string Execute(const std::string& line, bool echo = false) override;
  std::string ExecuteInNamespace(const std::string& nameSpace, const std::string& rest) override;
};

}  // namespace vemo
