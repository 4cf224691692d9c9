// A leak in the program's own code still fails a sanitized run that opened a
// window: the leak probe (leakprobe.cpp) opens one, draws into it, closes it
// and then leaks a block, on the main thread or on a worker that the engine
// starts over SDL's threads (as every worker of the game is). Its exit code
// is the leak checker's, the report names the leaking function, and that
// block is all it counts: what Mesa's driver, the X libraries and SDL keep
// (with llvmpipe running many threads) is matched by the display
// suppressions by their own functions, so a worker's leak, which has SDL's
// thread start in its stack, is not taken for one of theirs. The driver is
// still loaded when the check runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <string>

#include "support/xvfbsession.h"
#include "vemo/io/temphome.h"
#include "vemo/utils/memory/sanitizers.h"

namespace {

TEST(LeakCheckDisplay, OwnLeakAfterTheWindowClosedFailsTheRunAndIsAllThatIsReported) {
#if !defined(VEMO_ADDRESS_SANITIZER)
  GTEST_SKIP() << "only the sanitizer build checks for leaks";
#else
  struct Case {
    const char* where;
    bool onAWorker;
    const char* bytes;
    const char* function;
  };
  const Case kCases[] = {
      {"main thread", false, "4242", "DeliberateLeak"},
      {"engine worker", true, "2424", "DeliberateWorkerLeak"},
  };
  const char* options = std::getenv("ASAN_OPTIONS");
  const std::string saved = options != nullptr ? options : "";
  setenv("ASAN_OPTIONS", (saved + ":detect_leaks=1:exitcode=23").c_str(), 1);
  // Mesa's driver leaks at exit most often with many llvmpipe threads.
  setenv("LP_NUM_THREADS", "16", 1);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.where);
    vemo_test::CXvfbSession xvfb;
    ASSERT_TRUE(xvfb.IsRunning());
    vemo_test::CTempFolder home;
    vemo_test::WriteFile(home.Path() + "/start.txt",
                         "taskload(opengl)\n"
                         "starttask(window, Window, 10, 320, 240, 0, 0, 1, \"Leak Probe\")\n"
                         "starttask(event, Event, 0)\n"
                         "starttask(gfx, Gfx, 1000)\n");
    if (c.onAWorker) setenv("LEAK_PROBE_ON_A_WORKER", "1", 1);
    vemo_test::CProgramRun run(xvfb, TAZZLE_LEAK_PROBE, home.Path(), "start.txt");
    unsetenv("LEAK_PROBE_ON_A_WORKER");
    ASSERT_TRUE(run.WaitForLogLine("Creating OpenGL device [OK]")) << run.Log() << run.Output();

    EXPECT_EQ(run.Stop(SIGTERM), 23) << run.Output();
    const std::string output = run.Output();
    const size_t leak = output.find(std::string("Direct leak of ") + c.bytes +
                                    " byte(s) in 1 object(s) allocated from:");
    ASSERT_NE(leak, std::string::npos) << output;
    const std::string stack = output.substr(leak, output.find("\n\n", leak) - leak);
    EXPECT_NE(stack.find(c.function), std::string::npos) << stack;
    EXPECT_NE(output.find(std::string("SUMMARY: AddressSanitizer: ") + c.bytes +
                          " byte(s) leaked in 1 allocation(s)."),
              std::string::npos)
        << output;
  }
  setenv("ASAN_OPTIONS", saved.c_str(), 1);
#endif
}

}  // namespace
