// A test build of the program: the engine core and the platform layer linked
// whole, the same start-up runner as tazzle, and one more task type, "scene"
// (tasksceneopengl.h), which places image files on the screen.
#include "support/testprogram.h"

int main(int argc, char** argv) {
  return vemo_test::RunTestProgram(argc, argv);
}
