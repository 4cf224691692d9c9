// The shipped levels played as a new player plays them: the built game under
// Xvfb with a temporary HOME, run from the game folder with a start-up script
// that starts the platform tasks, the debug task and the game task on one
// level, and the debug task replaying that level's mouse recording. The
// player's gameplay options send a won level straight to the next one, not
// to the map. The level is won when the game moves on: the log shows
// "Loaded level: " with the next level (after the last level, which opens the
// map, "Level finished: " with the level), and the player's level list marks
// the level completed.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "support/xvfbsession.h"
#include "tazzle_full/support/gameplayoptionsfile.h"
#include "tazzle_full/support/shippedgame.h"
#include "vemo/io/temphome.h"

namespace {

const int kLevelCount = 10;

std::string Numbered(int number) {
  return (number < 10 ? "0" : "") + std::to_string(number);
}

// The first level is the draw-a-box tutorial; its recording has its name.
std::string LevelName(int number) {
  return number == 1 ? "tutorial_draw_a_box" : "level_" + Numbered(number);
}

std::string LevelFile(int number) {
  return "data/levels/" + LevelName(number) + ".xml";
}

std::string Script(int level, const std::string& recording) {
  tazzle_test::SPlatformTasks tasks;
  tasks.debug = true;
  return tazzle_test::PlatformTasks(tasks) + "starttask(game, Game, 50, \"" + LevelFile(level) +
         "\")\n"
         "Debug::PlaybackInput(\"" +
         recording + "\")\n";
}

class LevelsDisplay : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(xvfb.IsRunning());
    const int level = GetParam();
    const std::string recording = LevelName(level) + ".txt";
    std::filesystem::create_directories(home.Path() + "/.Tazzle");
    std::filesystem::copy_file(std::string(TAZZLE_RECORDINGS_DIR) + "/" + recording,
                               home.Path() + "/.Tazzle/" + recording);
    vemo_test::WriteFile(home.Path() + "/play.txt", Script(level, recording));
    tazzle_test::WriteGameplayOption(home.Path(), TAZZLE_SHIPPED_GAME_DIR,
                                     "showMapAfterLevelFinish", "0");
  }

  std::string PlayerLevelList() const {
    return vemo_test::ReadFile(home.Path() + "/.Tazzle/data/player_level_list.xml");
  }

  vemo_test::CXvfbSession xvfb;
  vemo_test::CTempFolder home;
};

// Whether the player's level list marks the level completed.
bool MarkedCompleted(const std::string& list, int level) {
  const size_t at = list.find("filename=\"" + LevelFile(level) + "\"");
  if (at == std::string::npos) return false;
  const size_t begin = list.rfind('<', at);
  const size_t end = list.find('>', at);
  return list.substr(begin, end - begin).find("completed=\"1\"") != std::string::npos;
}

// The share of the window's pixels (640 x 480 at the top left of the screen)
// that are dark.
double DarkShare(const vemo_test::CScreenshot& shot) {
  int dark = 0;
  int all = 0;
  for (int y = 0; y < 480; y += 4)
    for (int x = 0; x < 640; x += 4, ++all) {
      const auto p = shot.At(x, y);
      if (p.r <= 40 && p.g <= 40 && p.b <= 40) ++dark;
    }
  return static_cast<double>(dark) / all;
}

// The pixels of the debug task's frame-rate text ("Fps: " and the count, at
// the top left, right of the page's left wall) that show its red ink.
int RateTextPixels(const vemo_test::CScreenshot& shot) {
  int red = 0;
  for (int y = 0; y < 12; ++y)
    for (int x = 14; x < 46; ++x) {
      const auto p = shot.At(x, y);
      if (p.r > p.g + 50) ++red;
    }
  return red;
}

// The line that tells the level was won: the next level loads; after the last
// one the map opens instead.
std::string WonLine(int level) {
  return level < kLevelCount ? "Loaded level: " + LevelFile(level + 1)
                             : "Level finished: " + LevelFile(level) + " at step ";
}

TEST_P(LevelsDisplay, TheRecordingWinsTheLevelAndTheGameMovesOn) {
  const int level = GetParam();
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/play.txt", true,
                             TAZZLE_SHIPPED_GAME_DIR);
  ASSERT_TRUE(run.WaitForLogLine("Loaded level: " + LevelFile(level), 60.0)) << run.Log();
  const vemo_test::CScreenshot start = xvfb.Screenshot("level_start");
  EXPECT_TRUE(start.IsValid());
  const bool won = run.WaitForLogLine(WonLine(level), 240.0);
  xvfb.Screenshot("level_end");
  ASSERT_TRUE(won) << run.Log();
  EXPECT_TRUE(MarkedCompleted(PlayerLevelList(), level)) << PlayerLevelList();
  // The sanitized build's end takes a while on a loaded machine.
  EXPECT_EQ(run.Stop(SIGTERM, 120.0), 0) << run.Output();
}

// The first level as a new player meets it: the page shows, the win fades the
// screen to black, the second level loads behind the black screen and fades
// in; the player's list remembers the first level.
TEST(FirstLevelDisplay, WinningFadesToBlackAndTheSecondLevelFadesIn) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  std::filesystem::create_directories(home.Path() + "/.Tazzle");
  const std::string recording = LevelName(1) + ".txt";
  std::filesystem::copy_file(std::string(TAZZLE_RECORDINGS_DIR) + "/" + recording,
                             home.Path() + "/.Tazzle/" + recording);
  vemo_test::WriteFile(home.Path() + "/play.txt", Script(1, recording));
  tazzle_test::WriteGameplayOption(home.Path(), TAZZLE_SHIPPED_GAME_DIR, "showMapAfterLevelFinish",
                                   "0");
  // The frame-rate box, whose ink is looked for on the paper below.
  tazzle_test::WriteDebugOption(home.Path(), TAZZLE_SHIPPED_GAME_DIR, "runningDebug", "1");
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/play.txt", true,
                             TAZZLE_SHIPPED_GAME_DIR);
  ASSERT_TRUE(run.WaitForLogLine("Loaded level: " + LevelFile(1), 60.0)) << run.Log();
  // The screen goes black after the win, and the second level loads behind
  // the black screen. Pictures are taken all along, from the first level's
  // start until the second level has been loaded a while, as fast as one
  // picture can follow another: on a slow or loaded machine the moments come
  // late, but the darkest of them is almost all black.
  const std::string second = "Loaded level: " + LevelFile(2);
  const std::string shotFile = home.Path() + "/fade.xwd";
  // The window is black before its first frame: the pictures count once the
  // page has shown.
  vemo_test::CScreenshot page;
  ASSERT_TRUE(vemo_test::WaitUntil(
      [&] {
        page = xvfb.QuickShot(shotFile);
        return page.IsValid() && DarkShare(page) < 0.5;
      },
      120.0));
  double darkest = 0.0;
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(240);
  bool loaded = false;
  while (std::chrono::steady_clock::now() < until && darkest <= 0.9 && !run.HasExited()) {
    const vemo_test::CScreenshot shot = xvfb.QuickShot(shotFile);
    if (shot.IsValid()) darkest = std::max(darkest, DarkShare(shot));
    if (!loaded && run.Log().find(second) != std::string::npos) {
      // The black lasts until the fade-in has run some way: a few seconds
      // more of pictures are enough whatever the machine.
      loaded = true;
      until = std::min(until, std::chrono::steady_clock::now() + std::chrono::seconds(5));
    }
  }
  EXPECT_GT(darkest, 0.9);
  EXPECT_NE(run.Log().find("Level finished: " + LevelFile(1)), std::string::npos) << run.Log();
  ASSERT_TRUE(run.WaitForLogLine(second, 30.0)) << run.Log();
  std::string list = vemo_test::ReadFile(home.Path() + "/.Tazzle/data/player_level_list.xml");
  EXPECT_TRUE(MarkedCompleted(list, 1)) << list;
  EXPECT_FALSE(MarkedCompleted(list, 2)) << list;

  // After the 3000 ms fade-in the second level's page is there: empty paper
  // above its plateaus. On a loaded machine the frames come slowly, so the
  // picture is looked at until it shows (at most 30 s).
  bool paper = false;
  const auto fadedIn = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  int rateText = RateTextPixels(page);
  while (!paper && std::chrono::steady_clock::now() < fadedIn) {
    vemo_test::WaitUntil([] { return false; }, 0.5);
    const vemo_test::CScreenshot second = xvfb.Screenshot("second_level");
    paper = second.IsValid() && DarkShare(second) < 0.5 &&
            second.MostlyColour(250, 390, 60, 140, {236, 228, 208}, 40);
    if (paper) rateText = std::max(rateText, RateTextPixels(second));
  }
  EXPECT_TRUE(paper);
  // The debug task's frame-rate text reads on the paper: its red ink shows.
  EXPECT_GE(rateText, 6);
  EXPECT_EQ(run.Stop(SIGTERM, 120.0), 0) << run.Output();
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelsDisplay, ::testing::Range(1, kLevelCount + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Level" + Numbered(info.param);
                         });

}  // namespace
