// A test build of the program: the engine, the platform layer and the game
// library linked whole, the game's start and end around the same start-up
// runner as tazzle, and one more task type, "strokescene"
// (taskstrokescene.cpp), which plays the stroke road with a floor and the
// real mouse.
#include <memory>
#include <string>
#include <vector>

#include "tazzle_full/gamelifetime.h"
#include "vemo/tasks/applicationrunner.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  tazzle::StartGame();
  auto runner = std::make_unique<vemo::CApplicationRunner>(arguments);
  runner->Run();
  const int exitCode = runner->ScriptFailed() ? 1 : 0;
  tazzle::EndGame();
  runner.reset();
  return exitCode;
}
