// A test build of the program with the game library: the engine core, the
// platform layer, the OpenGL surfaces and the game linked whole, the same
// start-up runner as tazzle, and one more task type, "drawingscene"
// (taskdrawingscene.h), which draws with the game's stroke canvas, drawing
// renderer and graphics bridge on the real surfaces.
#include "support/testprogram.h"

int main(int argc, char** argv) {
  return vemo_test::RunTestProgram(argc, argv);
}
