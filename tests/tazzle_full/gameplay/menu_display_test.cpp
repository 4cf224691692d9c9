// The in-game menu and the level's drawings as the player sees them: the
// built game under Xvfb (dummy audio) from the shipped game folder.
//
// The menu: the start-up script plays the first level and schedules
// "Game::MenuOpen()" through "SetTimeout". The open menu darkens the scene;
// a click on its restart button (xdotool, in the 640 x 480 window that shows
// the 1024 x 768 scene) reloads the level; once the menu is gone the level
// steps again: the first level's winning strokes, replayed from its mouse
// recording, roll the ball to the star and the level is won.
//
// The drawings: with the gameplay option drawingAnimationDuration at 2000
// the walls draw themselves, so the first picture of the level differs from
// the one once the game has logged the end of the drawing, and that one
// matches a run with the option at 0.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/displaywaits.h"
#include "support/xvfbsession.h"
#include "tazzle_full/support/shippedgame.h"
#include "vemo/io/temphome.h"

namespace {

const char kLevel[] = "data/levels/tutorial_draw_a_box.xml";
// The drawing runs play a level without a tutorial: the first level's note
// comes and goes at its own pace and would tell the two runs apart.
const char kDrawingLevel[] = "data/levels/level_02.xml";

// The restart button's centre in the 1024 x 768 scene: the game menu's
// blue button of 475 x 50 at (274, 269).
constexpr int kRestartX = 274 + 475 / 2;
constexpr int kRestartY = 269 + 25;

std::string Script(bool menu, const std::string& level = kLevel) {
  tazzle_test::SPlatformTasks tasks;
  tasks.ui = true;
  std::string script =
      tazzle_test::PlatformTasks(tasks) + "starttask(game, Game, 50, \"" + level + "\")\n";
  if (menu) script += "SetTimeout(\"Game::MenuOpen()\", 1000)\n";
  return script;
}

// A scene point as a screen point of the window.
std::string ScreenPoint(int x, int y) {
  return std::to_string(x * 640 / 1024) + " " + std::to_string(y * 480 / 768);
}

// The first level's winning strokes from its recording as one xdotool
// command: the moves, presses and releases with the recorded pauses.
std::string SolutionStrokes() {
  std::istringstream recording(
      vemo_test::ReadFile(std::string(TAZZLE_RECORDINGS_DIR) + "/tutorial_draw_a_box.txt"));
  std::string line;
  std::getline(recording, line);  // its seed
  std::ostringstream command;
  long last = -1;
  while (std::getline(recording, line)) {
    std::istringstream fields(line);
    long time = 0;
    std::string kind;
    if (!(fields >> time >> kind)) continue;
    if (last >= 0 && time > last) command << " sleep " << (time - last) / 1000.0;
    last = time;
    if (kind == "mm") {
      int x = 0;
      int y = 0;
      fields >> x >> y;
      command << " mousemove " << ScreenPoint(x, y);
    } else if (kind == "md") {
      command << " mousedown 1";
    } else if (kind == "mu") {
      command << " mouseup 1";
    }
  }
  return command.str();
}

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// The mean brightness (0..255) of the game's window, 640 x 480 at the top
// left of the screen, leaving out the menu's sheet (scene 274..749 by
// 119..648).
double MeanBrightness(const vemo_test::CScreenshot& shot) {
  double sum = 0.0;
  long count = 0;
  for (int y = 0; y < 480; y += 2)
    for (int x = 0; x < 640; x += 2) {
      if (x >= 170 && x < 470 && y >= 74 && y < 406) continue;
      const auto p = shot.At(x, y);
      sum += (p.r + p.g + p.b) / 3.0;
      ++count;
    }
  return count > 0 ? sum / count : 0.0;
}

// The mean brightness of the menu sheet's plain paper left of its title
// (window 185..260 by 110..150).
double SheetPaperBrightness(const vemo_test::CScreenshot& shot) {
  double sum = 0.0;
  long count = 0;
  for (int y = 110; y < 150; y += 2)
    for (int x = 185; x < 260; x += 2) {
      const auto p = shot.At(x, y);
      sum += (p.r + p.g + p.b) / 3.0;
      ++count;
    }
  return sum / count;
}

// The star counter's corner of the window (the game's 200 x 80 at the top
// left): the counter fades in when a level starts and hides again 5 s
// later, so when a picture catches it depends on how fast the frames come.
constexpr int kCounterRight = 128;
constexpr int kCounterBottom = 56;

// The 8 x 8 blocks of the window whose mean colour differs clearly between
// two shots. Averaging forgives the edges of brush strokes, whose stamps
// fall a pixel apart when a stroke is drawn in steps. The star counter's
// corner can be left out.
int DifferingBlocks(const vemo_test::CScreenshot& a, const vemo_test::CScreenshot& b,
                    bool withoutCounter = false) {
  int differing = 0;
  for (int by = 0; by < 480; by += 8)
    for (int bx = 0; bx < 640; bx += 8) {
      if (withoutCounter && bx < kCounterRight && by < kCounterBottom) continue;
      int sum[2][3] = {{0, 0, 0}, {0, 0, 0}};
      for (int y = by; y < by + 8; ++y)
        for (int x = bx; x < bx + 8; ++x) {
          const auto p = a.At(x, y);
          const auto q = b.At(x, y);
          sum[0][0] += p.r;
          sum[0][1] += p.g;
          sum[0][2] += p.b;
          sum[1][0] += q.r;
          sum[1][1] += q.g;
          sum[1][2] += q.b;
        }
      for (int c = 0; c < 3; ++c)
        if (std::abs(sum[0][c] - sum[1][c]) > 24 * 64) {
          ++differing;
          break;
        }
    }
  return differing;
}

void Sleep(double seconds) {
  vemo_test::WaitUntil([] { return false; }, seconds);
}

TEST(MenuDisplay, TheMenuDarkensTheSceneAndRestartReloadsTheLevel) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  vemo_test::WriteFile(home.Path() + "/play.txt", Script(true));
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/play.txt", true,
                             TAZZLE_SHIPPED_GAME_DIR);
  const std::string loaded = std::string("Loaded level: ") + kLevel;
  ASSERT_TRUE(run.WaitForLogLine(loaded, 60.0)) << run.Log();
  // On a loaded machine level time runs far slower than the clock.
  ASSERT_TRUE(run.WaitForLogLine("Menu opened", 240.0)) << run.Log();
  // The overlay darkens by one step a frame (17 ms at most) up to 175; a
  // loaded machine runs fewer frames, so the picture waits until the
  // darkening has stopped and the menu's buttons show.
  const int paperLeft = (274 + 60) * 640 / 1024;
  const int paperRight = (274 + 120) * 640 / 1024;
  const int paperY = kRestartY * 480 / 768;
  const auto restartWash = [&](const vemo_test::CScreenshot& shot) {
    return shot.MostlyColour(paperLeft, paperRight, paperY - 4, paperY + 4, {160, 199, 231}, 40);
  };
  // One step of the darkening changes the window's mean by less than the
  // stillness allows, so two pictures of a slow machine can look alike while
  // it goes on. It ends with the scene at about a third of its brightness:
  // the picture also waits for the scene to be darker than half the sheet's
  // paper, which the darkening leaves as it is.
  const auto darkenedAround = [&](const vemo_test::CScreenshot& shot) {
    return restartWash(shot) && MeanBrightness(shot) < 0.5 * SheetPaperBrightness(shot);
  };
  const vemo_test::CScreenshot open = vemo_test::WaitForStillPicture(
      xvfb, "menu_open", "the menu over the darkened scene, its overlay done", darkenedAround,
      120.0, vemo_test::SScreenRegion{0, 640, 0, 480}, 0.5);
  ASSERT_TRUE(open.IsValid());

  // A click on the restart button reloads the level.
  xvfb.Xdotool("mousemove " + ScreenPoint(kRestartX, kRestartY) +
               " sleep 0.3 mousedown 1 sleep 0.1 mouseup 1");
  ASSERT_TRUE(vemo_test::WaitUntil([&] { return Occurrences(run.Log(), loaded) == 2; }, 90.0))
      << run.Log();
  ASSERT_TRUE(run.WaitForLogLine("Menu closed", 60.0)) << run.Log();
  const double darkened = MeanBrightness(open);
  const vemo_test::CScreenshot gone = vemo_test::WaitForPicture(
      xvfb, "menu_gone", "the scene without the menu's darkening",
      [&](const vemo_test::CScreenshot& shot) { return darkened < MeanBrightness(shot) * 0.8; },
      60.0);
  ASSERT_TRUE(gone.IsValid());
  const double plain = MeanBrightness(gone);
  EXPECT_LT(darkened, plain * 0.8) << darkened << " against " << plain;
  // The buttons show: the blue wash of the restart button left of its text,
  // in the window's scale.
  EXPECT_TRUE(restartWash(open));

  // The level steps again: the solution drawn after the menu rolls the ball
  // to the star.
  xvfb.Xdotool(SolutionStrokes());
  EXPECT_TRUE(run.WaitForLogLine(std::string("Level finished: ") + kLevel, 150.0)) << run.Log();
  xvfb.Screenshot("solved");
  EXPECT_EQ(Occurrences(run.Log(), "Menu opened"), 1);
  EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
}

// Whether the level's page shows: empty paper in the upper middle.
bool ShowsThePage(const vemo_test::CScreenshot& shot) {
  return shot.IsValid() && shot.MostlyColour(250, 390, 60, 140, {236, 228, 208}, 40);
}

// A run of a level with the given drawing time: the first picture
// that shows the level's page, and the picture once nothing changes any
// more (two pictures a second apart alike). The level steps its drawings
// frame by frame, so on a loaded machine "later" is waited for rather than
// timed.
std::vector<vemo_test::CScreenshot> DrawingRun(vemo_test::CXvfbSession& xvfb, int duration) {
  vemo_test::CTempFolder home;
  vemo_test::WriteFile(home.Path() + "/.Tazzle/data/dev/gameplayoptions.xml",
                       "<GameplayOptions><drawingAnimationDuration>" + std::to_string(duration) +
                           "</drawingAnimationDuration></GameplayOptions>\n");
  vemo_test::WriteFile(home.Path() + "/play.txt", Script(false, kDrawingLevel));
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/play.txt", true,
                             TAZZLE_SHIPPED_GAME_DIR);
  std::vector<vemo_test::CScreenshot> shots;
  if (!run.WaitForLogLine(std::string("Loaded level: ") + kDrawingLevel, 60.0)) {
    ADD_FAILURE() << run.Log();
    return shots;
  }
  const std::string name = "drawing_" + std::to_string(duration);
  const std::string file = home.Path() + "/quick.xwd";
  vemo_test::CScreenshot early;
  vemo_test::WaitUntil(
      [&] {
        early = xvfb.QuickShot(file);
        return ShowsThePage(early);
      },
      120.0);
  shots.push_back(early);
  // The game logs the end of the level's drawing (no drawer runs any more).
  if (duration != 0) {
    EXPECT_TRUE(run.WaitForLogLine("Level drawings done", 120.0)) << run.Log();
  }
  vemo_test::CScreenshot previous = early;
  for (int i = 0; i < 40; ++i) {
    Sleep(1.0);
    const vemo_test::CScreenshot next = xvfb.QuickShot(file);
    const bool still = DifferingBlocks(previous, next, true) == 0;
    previous = next;
    if (still) break;
  }
  // The last picture kept for a look.
  xvfb.Screenshot(name + "_end");
  shots.push_back(previous);
  EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
  return shots;
}

TEST(DrawingDisplay, TheWallsDrawThemselvesAndEndAsDrawnAtOnce) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  const auto slow = DrawingRun(xvfb, 2000);
  const auto quick = DrawingRun(xvfb, 0);
  ASSERT_EQ(slow.size(), 2u);
  ASSERT_EQ(quick.size(), 2u);
  ASSERT_TRUE(ShowsThePage(slow[0]) && ShowsThePage(quick[0]));
  ASSERT_TRUE(slow[1].IsValid() && quick[1].IsValid());
  // Drawn stroke by stroke: the first page lacks part of the walls.
  const int drawing = DifferingBlocks(slow[0], slow[1], true);
  EXPECT_GE(drawing, 5) << drawing;
  // Drawn at once: the first page already has them all.
  EXPECT_LE(DifferingBlocks(quick[0], quick[1], true), 2);
  // And the drawings end as if drawn at once.
  const int finished = DifferingBlocks(slow[1], quick[1], true);
  EXPECT_LE(finished, 2) << finished;
}

}  // namespace
