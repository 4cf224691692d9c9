// A test build of the program: the engine core and the platform layer linked
// whole, the same start-up runner as tazzle, and two more task types: "scene"
// (tasksceneopengl.h), which places image files on the screen, and
// "drawscene" (taskdrawscene.h), which shows brush strokes and text drawn
// into buffers.
#include "support/testprogram.h"

int main(int argc, char** argv) {
  return vemo_test::RunTestProgram(argc, argv);
}
