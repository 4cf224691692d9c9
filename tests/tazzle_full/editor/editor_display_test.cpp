// The level editor as a new user meets it: the built game under Xvfb, from
// the shipped game folder, started on the manager's sub-task "Editor" with
// the empty level and the shipped key bindings. The pointer and keys come
// from xdotool: the ball and a star are put at the mouse, a floor is drawn,
// the level is tried out (the ball falls) and stopped (the first picture is
// back), the floor is undone, and the level is played in the game.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "support/xvfbsession.h"
#include "tazzle_full/support/gameplayoptionsfile.h"
#include "vemo/io/temphome.h"

namespace {

// A scene point as a screen point of the 640 x 480 window.
std::string ScreenPoint(int x, int y) {
  return std::to_string(x * 640 / 1024) + " " + std::to_string(y * 480 / 768);
}

// The shipped start-up script's key bindings.
std::string ShippedBindings() {
  std::istringstream script(
      vemo_test::ReadWholeFile(std::string(TAZZLE_SHIPPED_GAME_DIR) + "/autoexec.txt"));
  std::string bindings;
  std::string line;
  while (std::getline(script, line))
    if (line.rfind("Keyboard::Bind(", 0) == 0) bindings += line + "\n";
  return bindings;
}

std::string Script() {
  return "setfocuslose(0)\n"
         "taskload(opengl)\n"
         "starttask(window, Window, 10, 640, 480, 0, 0, 1, \"Tazzle\")\n"
         "starttask(event, Event, 0)\n"
         "starttask(keyboard, Keyboard, 20)\n"
         "starttask(mouse, Mouse, 20)\n"
         "starttask(ui, UI, 30)\n"
         "starttask(gfx, Gfx, 1000)\n" +
         ShippedBindings() +
         // Two lines a player reaches through the toolbars, which are not
         // there yet.
         "Keyboard::Bind(f2, \"Game::ToggleDrawingStatic()\")\n"
         "Keyboard::Bind(f3, \"Game::SwapToBetweenEditorAndGame()\")\n"
         "starttask(tazzle, Game, 50, Editor, \"data/editor/empty_level.xml\")\n";
}

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// The mean difference of the colours of two shots over a region of the
// window (screen pixels).
double RegionDifference(const vemo_test::CScreenshot& a, const vemo_test::CScreenshot& b, int x0,
                        int x1, int y0, int y1) {
  double sum = 0.0;
  long count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const auto p = a.At(x, y);
      const auto q = b.At(x, y);
      sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
      ++count;
    }
  return count > 0 ? sum / (3.0 * count) : 0.0;
}

// The pixels of a region that are ink, far from the paper and its squares.
int InkPixels(const vemo_test::CScreenshot& shot, int x0, int x1, int y0, int y1) {
  int ink = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const auto p = shot.At(x, y);
      if (std::abs(p.r - 246) + std::abs(p.g - 238) + std::abs(p.b - 218) > 150) ++ink;
    }
  return ink;
}

void Sleep(double seconds) {
  vemo_test::WaitUntil([] { return false; }, seconds);
}

// The ball at scene (300, 300) and the floor from (150, 590) to (850, 620),
// as screen regions.
constexpr int kBallX0 = 300 * 640 / 1024 - 14, kBallX1 = 300 * 640 / 1024 + 14;
constexpr int kBallY0 = 300 * 480 / 768 - 14, kBallY1 = 300 * 480 / 768 + 14;
// (Right of where the ball lands.)
constexpr int kFloorX0 = 400 * 640 / 1024, kFloorX1 = 800 * 640 / 1024;
constexpr int kFloorY0 = 590 * 480 / 768, kFloorY1 = 620 * 480 / 768;

TEST(EditorDisplay, ABallAndAFloorAreBuiltTriedOutUndoneAndPlayed) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  // Mesa's own blocks would fail the leak check at exit, as in the other
  // display tests.
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  vemo_test::CTempFolder home;
  tazzle_test::PlayOffline(home.Path(), TAZZLE_SHIPPED_GAME_DIR);
  vemo_test::WriteFile(home.Path() + "/edit.txt", Script());
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/edit.txt", true,
                             TAZZLE_SHIPPED_GAME_DIR);
  ASSERT_TRUE(run.WaitForLogLine("UndoQueue size: 0", 90.0)) << run.Log();
  EXPECT_NE(run.Log().find("Registered task: editor"), std::string::npos);
  Sleep(2.0);
  const vemo_test::CScreenshot empty = xvfb.Screenshot("empty");
  ASSERT_TRUE(empty.IsValid());

  xvfb.Xdotool("mousemove " + ScreenPoint(300, 300) + " sleep 0.3 key b");
  ASSERT_TRUE(run.WaitForLogLine("UndoQueue size: 1", 60.0)) << run.Log();
  xvfb.Xdotool("mousemove " + ScreenPoint(700, 300) + " sleep 0.3 key s");
  ASSERT_TRUE(run.WaitForLogLine("UndoQueue size: 2", 60.0)) << run.Log();
  // A static floor: a flat box drawn round in small steps.
  std::string floor =
      "key F2 sleep 0.3 mousemove " + ScreenPoint(150, 590) + " sleep 0.2 mousedown 1";
  const auto to = [&floor](int x, int y) {
    floor += " sleep 0.03 mousemove " + ScreenPoint(x, y);
  };
  for (int x = 170; x <= 850; x += 20) to(x, 590);
  for (int y = 596; y <= 620; y += 6) to(850, y);
  for (int x = 830; x >= 150; x -= 20) to(x, 620);
  for (int y = 614; y >= 590; y -= 6) to(150, y);
  floor += " sleep 0.2 mouseup 1";
  xvfb.Xdotool(floor);
  ASSERT_TRUE(run.WaitForLogLine("UndoQueue size: 3", 60.0)) << run.Log();
  xvfb.Xdotool("mousemove " + ScreenPoint(950, 100));
  Sleep(2.0);
  const vemo_test::CScreenshot built = xvfb.Screenshot("built");
  EXPECT_GT(RegionDifference(empty, built, kBallX0, kBallX1, kBallY0, kBallY1), 20.0)
      << "the ball stands at the mouse";
  EXPECT_EQ(InkPixels(empty, kFloorX0, kFloorX1, kFloorY0, kFloorY1), 0);

  // Tried out: the ball falls onto the floor.
  xvfb.Xdotool("key space");
  Sleep(5.0);
  const vemo_test::CScreenshot running = xvfb.Screenshot("running");
  EXPECT_GT(RegionDifference(built, running, kBallX0, kBallX1, kBallY0, kBallY1), 20.0)
      << "the ball has left its place";
  // Stopped: the level is as it was built.
  xvfb.Xdotool("key space");
  Sleep(3.0);
  const vemo_test::CScreenshot stopped = xvfb.Screenshot("stopped");
  EXPECT_LT(RegionDifference(built, stopped, kBallX0, kBallX1, kBallY0, kBallY1), 6.0);
  // The floor is drawn again from its strokes (its brush stamps fall a
  // little differently): as much ink as before, in the same place.
  const int floorInk = InkPixels(built, kFloorX0, kFloorX1, kFloorY0, kFloorY1);
  EXPECT_GT(floorInk, 200);
  EXPECT_NEAR(InkPixels(stopped, kFloorX0, kFloorX1, kFloorY0, kFloorY1), floorInk,
              floorInk * 0.3);

  // Undo takes the floor away, and leaves the ball.
  xvfb.Xdotool("key ctrl+z");
  Sleep(2.0);
  const vemo_test::CScreenshot undone = xvfb.Screenshot("undone");
  EXPECT_EQ(InkPixels(undone, kFloorX0, kFloorX1, kFloorY0, kFloorY1), 0);
  EXPECT_LT(RegionDifference(built, undone, kBallX0, kBallX1, kBallY0, kBallY1), 6.0);

  // Played from a running simulation: the game starts on the level at the
  // next frame.
  xvfb.Xdotool("key space sleep 1 key F3");
  EXPECT_TRUE(run.WaitForLogLine("Loaded level: data/editor/empty_level.xml", 60.0)) << run.Log();
  Sleep(1.0);
  xvfb.Screenshot("game");
  EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
  EXPECT_EQ(run.Output().find("AddressSanitizer"), std::string::npos) << run.Output();
  EXPECT_EQ(run.Output().find("runtime error"), std::string::npos) << run.Output();
  EXPECT_EQ(Occurrences(run.Log(), "(e) "), 0) << run.Log();
}

}  // namespace
