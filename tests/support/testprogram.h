// The main of the engine's test builds of the program: the same start-up
// runner as tazzle on the arguments after the program name (the start-up
// script first), exit code 0 when the script ran and 1 when it could not be
// opened or the start-up failed. A test program adds its own task types
// beside it and says `int main(int argc, char** argv) { return
// vemo_test::RunTestProgram(argc, argv); }`.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vemo/tasks/applicationrunner.h"

namespace vemo_test {

inline int RunTestProgram(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  auto runner = std::make_unique<vemo::CApplicationRunner>(arguments);
  runner->Run();
  const int exitCode = runner->ScriptFailed() ? 1 : 0;
  runner.reset();
  return exitCode;
}

}  // namespace vemo_test
