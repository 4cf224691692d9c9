// A test build of the program that leaks on purpose: it runs the start-up
// script like tazzle (the test's script opens a window), and once the run has
// ended and the window is closed it allocates a block in its own code that is
// never freed. The sanitizer build must end it with a leak report naming
// DeliberateLeak.
#include <thread>

#include "support/testprogram.h"

namespace {

// 4242 bytes, a size the test looks for. The only pointer to them lies on the
// stack of a thread that has ended, which the leak checker no longer scans.
__attribute__((noinline)) void DeliberateLeak() {
  char* volatile block = new char[4242];
  block[0] = 1;
}

}  // namespace

int main(int argc, char** argv) {
  const int exitCode = vemo_test::RunTestProgram(argc, argv);
  std::thread(DeliberateLeak).join();
  return exitCode;
}
