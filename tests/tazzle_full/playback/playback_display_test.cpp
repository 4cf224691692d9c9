// Solutions of the shipped levels, recorded and replayed as a new player
// meets them: the built game under Xvfb with a temporary HOME.
// - Run 1: automatic recording on, the level played by its winning mouse
//   recording (the debug task's PlaybackInput). The game logs "Saving
//   solution to: " and leaves one "Playback" file in "My Solutions/".
// - Run 2: another new HOME holding only that file; the game task starts
//   with the file and "playback", no input at all, and wins the same level
//   in the same gameplay step ("Level finished: <level> at step <n>"),
//   without a checksum mismatch.
// The solution files in solutions/ (made by make_solutions.py from the same
// recordings) replay the same way, each to the step solutions/steps.txt gives.
// A solution that cannot be played shows the message box instead.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/displaywaits.h"
#include "support/xvfbsession.h"
#include "tazzle_full/support/gameplayoptionsfile.h"
#include "tazzle_full/support/messageboxshot.h"
#include "tazzle_full/support/shippedgame.h"
#include "vemo/io/temphome.h"

namespace {

namespace fs = std::filesystem;

// The shipped levels in the order of the level list.
std::vector<std::string> ShippedLevels() {
  return tazzle_test::ListedLevels(TAZZLE_SHIPPED_GAME_DIR "/data/level_list.xml");
}

std::string BaseName(const std::string& level) {
  return fs::path(level).stem().string();
}

// A level's winning mouse recording: named after the level, or after its
// place in the list ("level_07.txt").
std::string RecordingOf(const std::string& level, int number) {
  const std::string named = TAZZLE_RECORDINGS_DIR "/" + BaseName(level) + ".txt";
  if (fs::exists(named)) return named;
  char numbered[32];
  std::snprintf(numbered, sizeof numbered, "/level_%02d.txt", number);
  return TAZZLE_RECORDINGS_DIR + std::string(numbered);
}

using tazzle_test::PlatformTasks;

// The step of the log's "Level finished: <level> at step <n>" line; -1
// without one.
long FinishedStep(const std::string& log, const std::string& level) {
  const std::regex line("Level finished: " + level + " at step ([0-9]+)");
  std::smatch match;
  if (!std::regex_search(log, match, line)) return -1;
  return std::stol(match[1]);
}

std::vector<std::string> SolutionFiles(const std::string& home) {
  std::vector<std::string> files;
  const fs::path folder = home + "/Tazzle/My Solutions";
  if (!fs::is_directory(folder)) return files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".xml") files.push_back(entry.path().string());
  return files;
}

class SolutionDisplay : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(xvfb.IsRunning());
    const std::vector<std::string> levels = ShippedLevels();
    ASSERT_LT(GetParam(), static_cast<int>(levels.size()));
    level = levels[GetParam()];
  }

  // Run 2: a new player's HOME with the solution in its "My Solutions/", the
  // game started on it; the step it wins the level in (-1: not won).
  long ReplayStep(const std::string& solution) {
    vemo_test::CTempFolder home;
    const std::string folder = home.Path() + "/Tazzle/My Solutions";
    fs::create_directories(folder);
    const std::string copy = folder + "/" + fs::path(solution).filename().string();
    fs::copy_file(solution, copy);
    vemo_test::WriteFile(
        home.Path() + "/play.txt",
        PlatformTasks() + "starttask(game, Game, 50, \"" + copy + "\", \"playback\")\n");
    vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/play.txt",
                               true, TAZZLE_SHIPPED_GAME_DIR);
    const bool finished = run.WaitForLogLine("Level finished: " + level + " at step ", 180.0);
    xvfb.Screenshot("replay_end");
    const std::string log = run.Log();
    EXPECT_TRUE(finished) << log;
    EXPECT_EQ(log.find("Solution, checksum mismatch"), std::string::npos) << log;
    EXPECT_NE(log.find("Playing solution: " + copy + " of " + level), std::string::npos) << log;
    EXPECT_EQ(run.Stop(SIGTERM, 120.0), 0) << run.Output();
    return FinishedStep(log, level);
  }

  vemo_test::CXvfbSession xvfb;
  std::string level;
};

TEST_P(SolutionDisplay, ARecordedWinReplaysToTheSameStep) {
  vemo_test::CTempFolder home;
  fs::create_directories(home.Path() + "/.Tazzle/data/dev");
  vemo_test::WriteFile(home.Path() + "/.Tazzle/data/dev/debugoptions.xml",
                       "<DebugOptions><automaticRecording>1</automaticRecording></DebugOptions>");
  fs::copy_file(RecordingOf(level, GetParam() + 1), home.Path() + "/.Tazzle/win.txt");
  vemo_test::WriteFile(home.Path() + "/play.txt", PlatformTasks() + "starttask(debug, Debug, 1)\n" +
                                                      "starttask(game, Game, 50, \"" + level +
                                                      "\")\n" +
                                                      "Debug::PlaybackInput(\"win.txt\")\n");
  long recordedStep = -1;
  std::vector<std::string> solutions;
  {
    vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/play.txt",
                               true, TAZZLE_SHIPPED_GAME_DIR);
    ASSERT_TRUE(
        run.WaitForLogLine("Saving solution to: " + home.Path() + "/Tazzle/My Solutions/", 180.0))
        << run.Log();
    // The file is written right after the line (through a temporary file
    // and a rename, so it appears whole).
    vemo_test::WaitUntil([&] { return !SolutionFiles(home.Path()).empty(); }, 60.0);
    recordedStep = FinishedStep(run.Log(), level);
    solutions = SolutionFiles(home.Path());
    EXPECT_EQ(run.Stop(SIGTERM, 120.0), 0) << run.Output();
  }
  ASSERT_GT(recordedStep, 0);
  ASSERT_EQ(solutions.size(), 1u);
  EXPECT_EQ(vemo_test::ReadFile(solutions[0]).rfind("<Playback version=\"1.2.0\"", 0), 0u);
  EXPECT_EQ(ReplayStep(solutions[0]), recordedStep);
}

TEST_P(SolutionDisplay, TheShippedLevelsSolutionFileReplaysToItsStep) {
  const std::string solution = TAZZLE_SOLUTIONS_DIR "/" + BaseName(level) + ".xml";
  ASSERT_TRUE(fs::exists(solution)) << solution << ": run make_solutions.py";
  std::map<std::string, long> steps;
  std::istringstream lines(vemo_test::ReadFile(TAZZLE_SOLUTIONS_DIR "/steps.txt"));
  std::string name;
  long step = 0;
  while (lines >> name >> step) steps[name] = step;
  ASSERT_EQ(steps.count(level), 1u);
  EXPECT_EQ(ReplayStep(solution), steps[level]);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, SolutionDisplay,
                         ::testing::Range(0, static_cast<int>(ShippedLevels().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Level" + std::to_string(info.param + 1);
                         });

// A solution that cannot be played, the game started on it from the shipped
// start-up script: the player gets the message box the game shows for a file
// it cannot open, and once its button has closed it the main menu, the place
// such a playback ends in, comes.
TEST(UnplayableSolutionDisplay, SaysSoInTheMessageBoxAndGoesToTheMainMenu) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  tazzle_test::PlayOffline(home.Path(), TAZZLE_SHIPPED_GAME_DIR);
  const std::string folder = home.Path() + "/Tazzle/My Solutions";
  fs::create_directories(folder);
  vemo_test::WriteFile(folder + "/no_level.xml",
                       "<Playback version=\"1.2.0\"><Level>data/levels/level_02.xml</Level></Playback>\n");
  const struct {
    std::string solution;
    std::string warning;
  } kCases[] = {{"../../outside.xml", "Refused file name: "},
                {folder + "/no_level.xml", "Solution without a level: " + folder + "/no_level.xml"}};
  int number = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.solution);
    const std::string shot = "unplayable_" + std::to_string(++number);
    vemo_test::WriteFile(home.Path() + "/play.txt",
                         "load(autoexec.txt)\nGame::StartSubTask( Game, \"" + c.solution +
                             "\", \"playback\");\nsetfocuslose(0)\n");
    vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/play.txt",
                               true, TAZZLE_SHIPPED_GAME_DIR);
    ASSERT_TRUE(run.WaitForLogLine("Opened popup: popup_messagebox (2)", 60.0)) << run.Log();
    EXPECT_EQ(run.LogCount(c.warning), 1) << run.Log();
    EXPECT_EQ(run.LogCount("Playing solution: "), 0) << run.Log();
    EXPECT_TRUE(tazzle_test::ShowsTheMessageBox(vemo_test::WaitForPicture(
        xvfb, shot + "_message_box", "the message box", tazzle_test::ShowsTheMessageBox, 60.0)));
    // The menu waits under the box, as every sub-task does under a hard
    // popup, and comes once it is closed.
    ASSERT_TRUE(tazzle_test::CloseTheMessageBox(xvfb, run)) << run.Log();
    ASSERT_TRUE(run.WaitForLogLine("Main menu shown", 60.0)) << run.Log();
    EXPECT_FALSE(tazzle_test::ShowsTheMessageBox(vemo_test::WaitForPicture(
        xvfb, shot + "_main_menu", "the main menu without the message box",
        [](const vemo_test::CScreenshot& s) { return !tazzle_test::ShowsTheMessageBox(s); },
        60.0)));
    EXPECT_EQ(run.LogCount("Loaded level: "), 0) << run.Log();
    EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
  }
}

}  // namespace
