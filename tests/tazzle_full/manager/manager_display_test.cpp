// The shipped start-up script as a new player meets it: the built game under
// Xvfb with a temporary HOME, run from the game folder. It registers the
// manager and the game task, starts at the first level, the first level's
// recording (replayed by the debug task) wins it and the second one loads;
// at exit the solution manager's file is written, and a second run with the
// same HOME starts at the second level. A third run drops a text file onto
// the game: the message box slides in over the paused game and stays until
// its button is clicked, and only then does the level start.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/xvfbsession.h"
#include "vemo/io/temphome.h"

namespace {

// The player's list as the game wrote it.
std::string PlayerList(const std::string& home) {
  return vemo_test::ReadWholeFile(home + "/.Tazzle/data/player_level_list.xml");
}

// Whether the list's element of the level says it is completed.
bool MarkedCompleted(const std::string& list, const std::string& level) {
  const size_t name = list.find("filename=\"" + level + "\"");
  if (name == std::string::npos) return false;
  const size_t start = list.rfind('<', name);
  const std::string element = list.substr(start, list.find('>', name) - start);
  return element.find("completed=\"1\"") != std::string::npos;
}

TEST(ShippedStartUp, FirstLevelIsWonAndTheNextRunStartsAtTheSecond) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  vemo_test::CTempFolder home;
  std::filesystem::create_directories(home.Path() + "/.Tazzle");
  std::filesystem::copy_file(std::string(TAZZLE_RECORDINGS_DIR) + "/tutorial_draw_a_box.txt",
                             home.Path() + "/.Tazzle/tutorial_draw_a_box.txt");
  // The shipped script itself, then the recording.
  vemo_test::WriteFile(home.Path() + "/play.txt",
                       "load(autoexec.txt)\nsetfocuslose(0)\n"
                       "Debug::PlaybackInput(\"tutorial_draw_a_box.txt\")\n");
  {
    vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/play.txt",
                               true, TAZZLE_SHIPPED_GAME_DIR);
    ASSERT_TRUE(run.WaitForLogLine("Loaded level: data/levels/tutorial_draw_a_box.xml", 60.0)) << run.Log();
    EXPECT_NE(run.Log().find("Registered task: tazzle"), std::string::npos);
    EXPECT_NE(run.Log().find("Registered task: game"), std::string::npos);
    xvfb.Screenshot("manager_first_level");
    // Won: the game moves on to the second level. The run stops at once, as
    // the replay goes on and might win that one too.
    ASSERT_TRUE(run.WaitForLogLine("Loaded level: data/levels/level_02.xml", 120.0)) << run.Log();
    EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
  }
  EXPECT_TRUE(std::filesystem::exists(home.Path() + "/.Tazzle/data/solution_manager.xml"));
  const std::string list = PlayerList(home.Path());
  EXPECT_TRUE(MarkedCompleted(list, "data/levels/tutorial_draw_a_box.xml")) << list;
  EXPECT_FALSE(MarkedCompleted(list, "data/levels/level_02.xml")) << list;

  {
    // The shipped script again; focus loss is switched off only so that the
    // screenshot shows the level (the window never gets the focus here, and
    // the game would stand still, black, under its fade).
    vemo_test::WriteFile(home.Path() + "/again.txt", "load(autoexec.txt)\nsetfocuslose(0)\n");
    vemo_test::CProgramRun again(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/again.txt",
                                 true, TAZZLE_SHIPPED_GAME_DIR);
    ASSERT_TRUE(again.WaitForLogLine("Loaded level: ", 60.0)) << again.Log();
    // The level fades in over 3 s of game time, slow on a loaded machine.
    vemo_test::WaitUntil([] { return false; }, 8.0);
    xvfb.Screenshot("manager_second_run");
    EXPECT_EQ(again.Stop(SIGTERM), 0) << again.Output();
    const std::string log = again.Log();
    const size_t first = log.find("Loaded level: ");
    EXPECT_EQ(log.substr(first, log.find('\n', first) - first),
              "Loaded level: data/levels/level_02.xml");
  }
}

TEST(ShippedStartUp, ADroppedTextFileShowsTheMessageBoxOverThePausedGame) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  vemo_test::CTempFolder home;
  const std::string notes = home.Path() + "/notes.txt";
  vemo_test::WriteFile(notes, "Just some notes.\n");
  vemo_test::WriteFile(home.Path() + "/drop.txt",
                       "load(autoexec.txt)\nsetfocuslose(0)\nGame::DragNDropFile(\"" + notes +
                           "\")\n");
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/drop.txt",
                             true, TAZZLE_SHIPPED_GAME_DIR);
  ASSERT_TRUE(run.WaitForLogLine("Drag-n-dropped: " + notes + ", 0", 60.0)) << run.Log();
  ASSERT_TRUE(run.WaitForLogLine("Opened popup: popup_messagebox (2)")) << run.Log();
  vemo_test::WaitUntil([] { return false; }, 3.0);
  // The box slides to (251, 250) of the game's 1024 x 768, which the 640 x
  // 480 window at the screen's top left corner shows at 0.625: its ink rim
  // runs down near x 160, with paper just inside.
  const auto boxAt = [](const vemo_test::CScreenshot& shot) {
    if (!shot.IsValid()) return false;
    int rim = 0;
    for (int y = 175; y < 250; y += 5)
      for (int x = 157; x < 165; ++x) {
        const auto p = shot.At(x, y);
        if (p.r < 110 && p.g < 110 && p.b < 130) {
          ++rim;
          break;
        }
      }
    const auto paper = shot.At(170, 240);
    return rim >= 12 && paper.r > 200 && paper.g > 190;
  };
  EXPECT_TRUE(boxAt(xvfb.Screenshot("manager_message_box")));
  // The game waits under the box: no level has started.
  EXPECT_EQ(run.Log().find("Loaded level: "), std::string::npos) << run.Log();
  // The box's close button, at (459..568, 374..417) of the game, closes it;
  // the game then goes on to its first level.
  xvfb.Xdotool("search --name '^Tazzle$' mousemove --window %1 320 247 sleep 0.2 click 1");
  ASSERT_TRUE(run.WaitForLogLine("Popups closed", 20.0)) << run.Log();
  ASSERT_TRUE(run.WaitForLogLine("Loaded level: data/levels/tutorial_draw_a_box.xml", 30.0)) << run.Log();
  vemo_test::WaitUntil([] { return false; }, 4.0);
  EXPECT_FALSE(boxAt(xvfb.Screenshot("manager_after_message_box")));
  EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
}

}  // namespace
