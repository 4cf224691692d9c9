// A test build of the program that leaks on purpose: it runs the start-up
// script like tazzle (the test's script opens a window), and once the run has
// ended and the window is closed it allocates a block in its own code that is
// never freed. The sanitizer build must end it with a leak report naming
// DeliberateLeak. With LEAK_PROBE_ON_A_WORKER set, the block (of another
// size) is allocated on a worker thread that the engine starts, as the
// game's workers are started (vemo::StartThread, over SDL's threads), and
// the report names DeliberateWorkerLeak.
#include <cstdlib>
#include <thread>

#include "support/testprogram.h"
#include "vemo/threads/threads.h"

namespace {

// 4242 bytes, a size the test looks for. The only pointer to them lies on the
// stack of a thread that has ended, which the leak checker no longer scans.
__attribute__((noinline)) void DeliberateLeak() {
  char* volatile block = new char[4242];
  block[0] = 1;
}

// 2424 bytes, the same way on an engine worker.
__attribute__((noinline)) int DeliberateWorkerLeak(void*) {
  char* volatile block = new char[2424];
  block[0] = 1;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int exitCode = vemo_test::RunTestProgram(argc, argv);
  if (std::getenv("LEAK_PROBE_ON_A_WORKER") != nullptr) {
    if (vemo::StartThread(&DeliberateWorkerLeak, nullptr)) vemo::WaitForThreads(10000);
  } else {
    std::thread(DeliberateLeak).join();
  }
  return exitCode;
}
