// The in-game menu and the level's drawings as the player sees them: the
// built game under Xvfb (dummy audio) from the shipped game folder.
//
// The menu: the start-up script plays the first level, schedules
// "Game::MenuOpen()" through "SetTimeout" and replays a mouse recording
// that clicks the menu's restart button and then draws the level's
// solution. The open menu darkens the scene; the click reloads the level;
// once the menu is gone the level steps again, so the drawn circle rolls to
// the star and the level is won.
//
// The drawings: with the gameplay option drawingAnimationDuration at 2000
// the walls draw themselves, so the screen 0.3 s after the load differs from
// the one 3 s after it, and that one matches a run with the option at 0.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/xvfbsession.h"
#include "vemo/io/temphome.h"

namespace {

const char kLevel[] = "data/levels/level_01.xml";

// The restart button's centre in the 1024 x 768 scene: the second of the
// game menu's five 56-pixel buttons, 14 pixels apart, centred on the screen.
constexpr int kRestartX = 512;
constexpr int kRestartY = (768 - (5 * 56 + 4 * 14)) / 2 + 70 + 28;

// When the replayed click comes, in ms of the program's clock, and how much
// later than in its own recording the first level's solution is drawn.
constexpr int kClickTime = 14000;
constexpr int kSolutionShift = 12000;

std::string Script(bool menu) {
  std::string script =
      "setfocuslose(0)\n"
      "taskload(opengl)\n"
      "starttask(window, Window, 10, 640, 480, 0, 0, 1, \"Tazzle\")\n"
      "starttask(event, Event, 0)\n"
      "starttask(mouse, Mouse, 20)\n"
      "starttask(ui, UI, 30)\n"
      "starttask(debug, Debug, 1)\n"
      "starttask(gfx, Gfx, 1000)\n"
      "starttask(game, Game, 50, \"" +
      std::string(kLevel) + "\")\n";
  if (menu) {
    script +=
        "SetTimeout(\"Game::MenuOpen()\", 1000)\n"
        "Debug::PlaybackInput(\"menu_click.txt\")\n";
  }
  return script;
}

// The click on the restart button, then the first level's winning strokes
// shifted to after the menu has gone.
std::string Recording() {
  std::ostringstream out;
  out << "12345\n";
  out << kClickTime << " mm " << kRestartX << " " << kRestartY << "\n";
  out << kClickTime + 100 << " md 1\n";
  out << kClickTime + 150 << " mu 1\n";
  std::istringstream solution(
      vemo_test::ReadFile(std::string(TAZZLE_RECORDINGS_DIR) + "/level_01.txt"));
  std::string line;
  std::getline(solution, line);  // its seed
  while (std::getline(solution, line)) {
    std::istringstream fields(line);
    long time = 0;
    std::string rest;
    if (!(fields >> time)) continue;
    std::getline(fields, rest);
    out << time + kSolutionShift << rest << "\n";
  }
  return out.str();
}

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// The mean brightness (0..255) of the game's window, 640 x 480 at the top
// left of the screen.
double MeanBrightness(const vemo_test::CScreenshot& shot) {
  double sum = 0.0;
  long count = 0;
  for (int y = 0; y < 480; y += 2)
    for (int x = 0; x < 640; x += 2, ++count) {
      const auto p = shot.At(x, y);
      sum += (p.r + p.g + p.b) / 3.0;
    }
  return count > 0 ? sum / count : 0.0;
}

// The share of the window's pixels that differ clearly between two shots.
double DifferingShare(const vemo_test::CScreenshot& a, const vemo_test::CScreenshot& b) {
  long differing = 0;
  long count = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x, ++count) {
      const auto p = a.At(x, y);
      const auto q = b.At(x, y);
      if (std::abs(p.r - q.r) > 40 || std::abs(p.g - q.g) > 40 || std::abs(p.b - q.b) > 40)
        ++differing;
    }
  return count > 0 ? static_cast<double>(differing) / count : 0.0;
}

void Sleep(double seconds) {
  vemo_test::WaitUntil([] { return false; }, seconds);
}

TEST(MenuDisplay, TheMenuDarkensTheSceneAndRestartReloadsTheLevel) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  // Mesa's own blocks would fail the leak check at exit (see levels_display_test.cpp).
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  vemo_test::CTempFolder home;
  vemo_test::WriteFile(home.Path() + "/.Tazzle/menu_click.txt", Recording());
  vemo_test::WriteFile(home.Path() + "/play.txt", Script(true));
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/play.txt", true,
                             TAZZLE_SHIPPED_GAME_DIR);
  const std::string loaded = std::string("Loaded level: ") + kLevel;
  ASSERT_TRUE(run.WaitForLogLine(loaded, 60.0)) << run.Log();
  ASSERT_TRUE(run.WaitForLogLine("Menu opened", 60.0)) << run.Log();
  // The overlay darkens by one step in 17 ms; a few seconds bring it near
  // its full 175.
  Sleep(4.0);
  const vemo_test::CScreenshot open = xvfb.Screenshot("menu_open");
  ASSERT_TRUE(open.IsValid());
  ASSERT_EQ(Occurrences(run.Log(), loaded), 1) << "the click came before the picture";

  // The replayed click on the restart button reloads the level.
  ASSERT_TRUE(vemo_test::WaitUntil([&] { return Occurrences(run.Log(), loaded) == 2; }, 60.0))
      << run.Log();
  ASSERT_TRUE(run.WaitForLogLine("Menu closed", 30.0)) << run.Log();
  Sleep(0.5);
  const vemo_test::CScreenshot gone = xvfb.Screenshot("menu_gone");
  ASSERT_TRUE(gone.IsValid());
  const double darkened = MeanBrightness(open);
  const double plain = MeanBrightness(gone);
  EXPECT_LT(darkened, plain * 0.6) << darkened << " against " << plain;
  // The buttons show: the paper above the restart button's text, in the
  // middle of the window (the scene is scaled to 640 x 480).
  const int paperX = kRestartX * 640 / 1024;
  const int paperY = (kRestartY - 22) * 480 / 768;
  EXPECT_TRUE(open.MostlyColour(paperX - 80, paperX + 80, paperY - 2, paperY + 2, {235, 227, 208},
                                40));

  // The level steps again: the solution drawn after the menu rolls the ball
  // to the star.
  EXPECT_TRUE(run.WaitForLogLine(std::string("Level finished: ") + kLevel, 120.0)) << run.Log();
  EXPECT_EQ(Occurrences(run.Log(), "Menu opened"), 1);
  EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
}

// A run of the first level with the given drawing time; the screen at the
// given times (seconds after the load).
std::vector<vemo_test::CScreenshot> DrawingRun(vemo_test::CXvfbSession& xvfb, int duration,
                                               const std::vector<double>& times) {
  vemo_test::CTempFolder home;
  vemo_test::WriteFile(home.Path() + "/.Tazzle/data/dev/gameplayoptions.xml",
                       "<GameplayOptions><drawingAnimationDuration>" + std::to_string(duration) +
                           "</drawingAnimationDuration></GameplayOptions>\n");
  vemo_test::WriteFile(home.Path() + "/play.txt", Script(false));
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/play.txt", true,
                             TAZZLE_SHIPPED_GAME_DIR);
  std::vector<vemo_test::CScreenshot> shots;
  if (!run.WaitForLogLine(std::string("Loaded level: ") + kLevel, 60.0)) {
    ADD_FAILURE() << run.Log();
    return shots;
  }
  const auto loaded = std::chrono::steady_clock::now();
  for (double time : times) {
    const auto due = loaded + std::chrono::duration<double>(time);
    vemo_test::WaitUntil([due] { return std::chrono::steady_clock::now() >= due; }, 60.0);
    shots.push_back(xvfb.Screenshot("drawing_" + std::to_string(duration) + "_" +
                                    std::to_string(static_cast<int>(time * 1000))));
  }
  EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
  return shots;
}

TEST(DrawingDisplay, TheWallsDrawThemselvesAndEndAsDrawnAtOnce) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  const auto slow = DrawingRun(xvfb, 2000, {0.3, 3.0});
  const auto quick = DrawingRun(xvfb, 0, {3.0});
  ASSERT_EQ(slow.size(), 2u);
  ASSERT_EQ(quick.size(), 1u);
  ASSERT_TRUE(slow[0].IsValid() && slow[1].IsValid() && quick[0].IsValid());
  const double drawing = DifferingShare(slow[0], slow[1]);
  const double finished = DifferingShare(slow[1], quick[0]);
  EXPECT_GT(drawing, 0.01) << drawing;
  EXPECT_LT(finished, 0.003) << finished;
}

}  // namespace
