// A test build of the program: the engine core and the platform layer linked
// whole, the same start-up runner as tazzle, and two more task types: "scene"
// (tasksceneopengl.h), which places image files on the screen, and
// "drawscene" (taskdrawscene.h), which shows brush strokes and text drawn
// into buffers.
#include <memory>
#include <string>
#include <vector>

#include "vemo/tasks/applicationrunner.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  auto runner = std::make_unique<vemo::CApplicationRunner>(arguments);
  runner->Run();
  const int exitCode = runner->ScriptFailed() ? 1 : 0;
  runner.reset();
  return exitCode;
}
