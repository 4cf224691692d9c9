// A leak in the program's own code still fails a sanitized run that opened a
// window: the leak probe (leakprobe.cpp) opens one, draws into it, closes it
// and then leaks 4242 bytes. Its exit code is the leak checker's, the report
// names the leaking function, and that block is all it counts: what Mesa's
// driver keeps (with llvmpipe running many threads) is matched by the display
// suppressions, because the driver is still loaded when the check runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <string>

#include "support/xvfbsession.h"
#include "vemo/io/temphome.h"

namespace {

TEST(LeakCheckDisplay, OwnLeakAfterTheWindowClosedFailsTheRunAndIsAllThatIsReported) {
#if !defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "only the sanitizer build checks for leaks";
#else
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  vemo_test::WriteFile(home.Path() + "/start.txt",
                       "taskload(opengl)\n"
                       "starttask(window, Window, 10, 320, 240, 0, 0, 1, \"Leak Probe\")\n"
                       "starttask(event, Event, 0)\n"
                       "starttask(gfx, Gfx, 1000)\n");
  const char* options = std::getenv("ASAN_OPTIONS");
  const std::string checked =
      std::string(options != nullptr ? options : "") + ":detect_leaks=1:exitcode=23";
  setenv("ASAN_OPTIONS", checked.c_str(), 1);
  // Mesa's driver leaks at exit most often with many llvmpipe threads.
  setenv("LP_NUM_THREADS", "16", 1);
  vemo_test::CProgramRun run(xvfb, TAZZLE_LEAK_PROBE, home.Path(), "start.txt");
  ASSERT_TRUE(run.WaitForLogLine("Creating OpenGL device [OK]")) << run.Log() << run.Output();

  EXPECT_EQ(run.Stop(SIGTERM), 23) << run.Output();
  const std::string output = run.Output();
  const size_t leak = output.find("Direct leak of 4242 byte(s) in 1 object(s) allocated from:");
  ASSERT_NE(leak, std::string::npos) << output;
  const std::string stack = output.substr(leak, output.find("\n\n", leak) - leak);
  EXPECT_NE(stack.find("DeliberateLeak"), std::string::npos) << stack;
  EXPECT_NE(output.find("SUMMARY: AddressSanitizer: 4242 byte(s) leaked in 1 allocation(s)."),
            std::string::npos)
      << output;
#endif
}

}  // namespace
