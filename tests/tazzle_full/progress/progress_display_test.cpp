// The player's progress as a new player makes it: the built game under Xvfb
// with a fresh HOME.
// - Run 1: the game starts on the first level of the list, the level is won
//   by its winning mouse recording, and the game is ended. The player's copy
//   "$HOME/.Tazzle/data/player_level_list.xml" then has the list's version,
//   the first level completed (the second not) and its "StarManager".
// - Run 2: the same HOME, the game started as the start-up script starts it
//   (on the map): the screen fades in, the only level the game may start
//   from there is the first unfinished one (the second), and the copy
//   written at exit keeps the first level's
//   progress and every star of run 1. A solution file put in "My Solutions"
//   before the run has joined the solution manager's file written at exit.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/xvfbsession.h"
#include "tazzle_full/support/shippedgame.h"
#include "vemo/io/temphome.h"

namespace {

namespace fs = std::filesystem;

using tazzle_test::PlatformTasks;

// The "Level" element of a file name in a written list, "" when none.
std::string LevelElement(const std::string& list, const std::string& level) {
  const std::regex element("<Level [^>]*filename=\"" + level + "\"[^>]*>");
  std::smatch match;
  return std::regex_search(list, match, element) ? match.str() : std::string();
}

std::vector<std::string> StarData(const std::string& list) {
  std::vector<std::string> stars;
  const std::regex element("<StarData [^>]*>");
  for (std::sregex_iterator i(list.begin(), list.end(), element), end; i != end; ++i)
    stars.push_back(i->str());
  return stars;
}

TEST(ProgressDisplay, ANewPlayersWinIsKeptForTheNextRun) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  const std::vector<std::string> levels =
      tazzle_test::ListedLevels(TAZZLE_SHIPPED_GAME_DIR "/data/level_list.xml");
  ASSERT_GE(levels.size(), 2u);
  const std::string first = levels[0];
  const std::string second = levels[1];
  vemo_test::CTempFolder home;
  const std::string copy = home.Path() + "/.Tazzle/data/player_level_list.xml";

  // Run 1.
  fs::create_directories(home.Path() + "/.Tazzle");
  fs::copy_file(TAZZLE_RECORDINGS_DIR "/" + fs::path(first).stem().string() + ".txt",
                home.Path() + "/.Tazzle/win.txt");
  vemo_test::WriteFile(home.Path() + "/play.txt", PlatformTasks() + "starttask(debug, Debug, 1)\n" +
                                                      "starttask(game, Game, 50, \"" + first +
                                                      "\")\n" +
                                                      "Debug::PlaybackInput(\"win.txt\")\n");
  {
    vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/play.txt",
                               true, TAZZLE_SHIPPED_GAME_DIR);
    ASSERT_TRUE(run.WaitForLogLine("Level finished: " + first + " at step ", 180.0)) << run.Log();
    // The copy is written when the finished level is left.
    EXPECT_TRUE(vemo_test::WaitUntil(
        [&] {
          return LevelElement(vemo_test::ReadFile(copy), first).find("completed=\"1\"") !=
                 std::string::npos;
        },
        60.0))
        << run.Log();
    xvfb.Screenshot("progress_run1");
    EXPECT_EQ(run.Stop(SIGTERM, 120.0), 0) << run.Output();
  }
  const std::string afterRun1 = vemo_test::ReadFile(copy);
  EXPECT_NE(afterRun1.find("version=\"2\""), std::string::npos) << afterRun1;
  EXPECT_NE(LevelElement(afterRun1, first).find("completed=\"1\""), std::string::npos)
      << afterRun1;
  EXPECT_NE(LevelElement(afterRun1, second).find("completed=\"0\""), std::string::npos)
      << afterRun1;
  EXPECT_NE(afterRun1.find("<StarManager"), std::string::npos) << afterRun1;
  EXPECT_FALSE(fs::exists(copy + ".broken"));

  // Run 2: started on the map, as the start-up script does, with a log of
  // its own, and a solution file the player keeps in "My Solutions".
  fs::remove(home.Path() + "/.Tazzle/log.txt");
  fs::create_directories(home.Path() + "/Tazzle/My Solutions");
  fs::copy_file(TAZZLE_SOLUTIONS_DIR "/" + fs::path(second).filename().string(),
                home.Path() + "/Tazzle/My Solutions/kept.xml");
  vemo_test::WriteFile(home.Path() + "/open.txt",
                       PlatformTasks() + "starttask(tazzle, Game, 50, Game, \"?open_map?\")\n");
  {
    vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/open.txt",
                               true, TAZZLE_SHIPPED_GAME_DIR);
    // The map, or the level it hands on, fades in from black.
    const std::string quick = home.Path() + "/quick.xwd";
    EXPECT_TRUE(vemo_test::WaitUntil(
        [&] { return !xvfb.QuickShot(quick).AllDark(0, 640, 0, 480, 40); }, 120.0))
        << run.Log();
    vemo_test::WaitUntil([] { return false; }, 3.0);
    xvfb.Screenshot("progress_run2");
    // A returning player is not sent back to the level won: the only level
    // the game may start from the map is the first unfinished one.
    const std::string log = run.Log();
    const std::regex loaded("Loaded level: ([^\n]*)");
    for (std::sregex_iterator i(log.begin(), log.end(), loaded), end; i != end; ++i)
      EXPECT_EQ((*i)[1], second) << log;
    EXPECT_EQ(run.Stop(SIGTERM, 120.0), 0) << run.Output();
  }
  const std::string afterRun2 = vemo_test::ReadFile(copy);
  EXPECT_NE(LevelElement(afterRun2, first).find("completed=\"1\""), std::string::npos)
      << afterRun2;
  EXPECT_EQ(StarData(afterRun2), StarData(afterRun1)) << afterRun2;
  // The kept solution joined the solution manager at start, which wrote it
  // at exit.
  const std::string solutions =
      vemo_test::ReadFile(home.Path() + "/.Tazzle/data/solution_manager.xml");
  EXPECT_NE(solutions.find(home.Path() + "/Tazzle/My Solutions/kept.xml"), std::string::npos)
      << solutions;
  EXPECT_NE(solutions.find(second), std::string::npos) << solutions;
}

}  // namespace
