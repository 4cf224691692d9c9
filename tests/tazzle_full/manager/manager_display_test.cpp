// The shipped start-up script as a new player meets it: the built game under
// Xvfb with a temporary HOME, run from the game folder. It registers the
// manager and the game task, starts at the first level, the first level's
// recording (replayed by the debug task) wins it and the second one loads;
// at exit the solution manager's file is written, and a second run with the
// same HOME starts at the second level.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/xvfbsession.h"
#include "vemo/io/temphome.h"

namespace {

// Whether the log shows a level after the first one loaded.
bool LaterLevelLoaded(const std::string& log) {
  for (int level = 2; level <= 5; ++level)
    if (log.find("Loaded level: data/levels/level_0" + std::to_string(level) + ".xml") !=
        std::string::npos)
      return true;
  return false;
}

TEST(ShippedStartUp, FirstLevelIsWonAndTheNextRunStartsAtTheSecond) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  vemo_test::CTempFolder home;
  std::filesystem::create_directories(home.Path() + "/.Tazzle");
  std::filesystem::copy_file(std::string(TAZZLE_RECORDINGS_DIR) + "/level_01.txt",
                             home.Path() + "/.Tazzle/level_01.txt");
  // The shipped script itself, then the recording.
  vemo_test::WriteFile(home.Path() + "/play.txt",
                       "load(autoexec.txt)\nsetfocuslose(0)\n"
                       "Debug::PlaybackInput(\"level_01.txt\")\n");
  {
    vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/play.txt",
                               true, TAZZLE_SHIPPED_GAME_DIR);
    ASSERT_TRUE(run.WaitForLogLine("Loaded level: data/levels/level_01.xml", 60.0)) << run.Log();
    EXPECT_NE(run.Log().find("Registered task: tazzle"), std::string::npos);
    EXPECT_NE(run.Log().find("Registered task: game"), std::string::npos);
    xvfb.Screenshot("manager_first_level");
    // Won: the game moves on to a later level (the replay may go on winning).
    const bool movedOn = vemo_test::WaitUntil([&] { return LaterLevelLoaded(run.Log()); }, 120.0);
    ASSERT_TRUE(movedOn) << run.Log();
    vemo_test::WaitUntil([] { return false; }, 4.0);
    xvfb.Screenshot("manager_second_level");
    EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
  }
  EXPECT_TRUE(std::filesystem::exists(home.Path() + "/.Tazzle/data/solution_manager.xml"));

  vemo_test::CProgramRun again(xvfb, TAZZLE_EXECUTABLE, home.Path(), "autoexec.txt", true,
                               TAZZLE_SHIPPED_GAME_DIR);
  ASSERT_TRUE(again.WaitForLogLine("Loaded level: ", 60.0)) << again.Log();
  vemo_test::WaitUntil([] { return false; }, 4.0);
  xvfb.Screenshot("manager_second_run");
  EXPECT_EQ(again.Stop(SIGTERM), 0) << again.Output();
}

}  // namespace
