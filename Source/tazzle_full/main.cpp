// The Tazzle program: runs the start-up script named by the first argument
// ("autoexec.txt" by default) through the engine's shared console, steps the
// tasks it starts until none is left, and tears the engine down. The Qt
// application object lives for the whole run, for the parts of the program
// that use Qt.
//
// Exit code: 0 when the start-up script ran, 1 when it could not be opened.
#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "vemo/tasks/applicationrunner.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);

  // Read after Qt has taken its own options out of the list.
  std::vector<std::string> arguments(argv + 1, argv + argc);
  auto runner = std::make_unique<vemo::CApplicationRunner>(arguments);
  arguments.clear();

  runner->Run();
  const int exitCode = runner->ScriptFailed() ? 1 : 0;
  runner.reset();
  return exitCode;
}
