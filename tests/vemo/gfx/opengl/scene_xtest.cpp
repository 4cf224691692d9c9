// The test build of the program (tazzle_scene_program) tried as a new user
// would: a temporary HOME and a start-up script with the window (800 x 600),
// the event pump, the graphics task and the scene task, which puts a
// generated image at internal (200, 150). The frame loop shows it at the
// mapped place, a window resize to 1280 x 720 (as a window manager would
// make it) keeps it visible and placed because the textures were re-created,
// and SIGTERM ends the run with 0 and the graphics teardown in the log.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "gltesting.h"
#include "support/xvfbsession.h"
#include "vemo/io/temphome.h"

namespace {

bool Contains(const std::string& text, const std::string& needle) {
  return text.find(needle) != std::string::npos;
}

TEST(SceneProgram, FramesShowTheImageThroughAResizeAndSigtermEndsWithTheTeardown) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  ASSERT_TRUE(vemo_test::WriteTestPng(home.Path() + "/quadrants.png", 64, 64, [](int x, int y) {
    return vemo_test::QuadrantColour(x, y, 64);
  }));
  vemo_test::WriteFile(home.Path() + "/start.txt",
                       "taskload(opengl)\n"
                       "starttask(window, Window, 10, 800, 600, 0, 0, 1, \"Tazzle Scene\")\n"
                       "starttask(event, Event, 0)\n"
                       "starttask(gfx, Gfx, 1000)\n"
                       "starttask(scene, Scene, 50, \"quadrants.png\", 200, 150)\n");
  vemo_test::CProgramRun run(xvfb, TAZZLE_SCENE_EXECUTABLE, home.Path(), "start.txt");
  ASSERT_TRUE(run.WaitForLogLine("Creating OpenGL device [OK]")) << run.Log() << run.Output();
  ASSERT_TRUE(run.WaitForLogLine("Scene ready: 1 sprites")) << run.Log();

  // 800 x 600 shows the internal picture at 0.78125: the image spans
  // x 156.25 .. 206.25 and y 117.19 .. 167.19.
  vemo_test::CScreenshot shot;
  EXPECT_TRUE(vemo_test::WaitUntil(
      [&] {
        shot = xvfb.Screenshot("scene_800x600");
        return shot.IsValid() && shot.MostlyColour(160, 178, 121, 139, {255, 0, 0});
      },
      20.0))
      << "red quadrant";
  EXPECT_TRUE(shot.MostlyColour(185, 203, 146, 164, {255, 255, 255})) << "white quadrant";
  EXPECT_TRUE(shot.AllDark(0, 800, 0, 112));
  EXPECT_TRUE(shot.AllDark(212, 800, 0, 600));

  ASSERT_EQ(xvfb.Xdotool("search --name '^Tazzle Scene$' windowsize 1280 720"), 0);
  ASSERT_TRUE(run.WaitForLogLine("Recreating OpenGL device")) << run.Log();
  // 960 x 720 at x 160, scale 0.9375: x 347.5 .. 407.5, y 140.6 .. 200.6.
  EXPECT_TRUE(vemo_test::WaitUntil(
      [&] {
        shot = xvfb.Screenshot("scene_1280x720");
        return shot.IsValid() && shot.MostlyColour(351, 374, 144, 167, {255, 0, 0});
      },
      20.0))
      << "red quadrant after the resize";
  EXPECT_TRUE(shot.MostlyColour(381, 404, 174, 197, {255, 255, 255})) << "white quadrant";
  EXPECT_TRUE(shot.AllDark(0, 160, 0, 720)) << "left bar";
  EXPECT_TRUE(shot.AllDark(1120, 1280, 0, 720)) << "right bar";

  EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
  const std::string log = run.Log();
  EXPECT_TRUE(Contains(log, "Creating OpenGL device [OK]")) << log;
  EXPECT_TRUE(Contains(log, "GfxShutDown complete")) << log;
  EXPECT_TRUE(Contains(log, "CTextureManager died gracefully")) << log;
  EXPECT_FALSE(Contains(log, "unreleased garbage")) << log;
}

// The shipped sprite sheet through the sprite factory, run from the game
// folder: its animation plays, so a later screenshot of its place differs from
// the first one (the frames change every 16 to 450 ms).
TEST(SceneProgram, ShippedSpriteSheetAnimatesAtItsPlace) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  vemo_test::WriteFile(home.Path() + "/start.txt",
                       "taskload(opengl)\n"
                       "starttask(window, Window, 10, 800, 600, 0, 0, 1, \"Tazzle Scene\")\n"
                       "starttask(event, Event, 0)\n"
                       "starttask(gfx, Gfx, 1000)\n"
                       "starttask(scene, Scene, 50, \"data/gfx/ball_bounce.xml\", 200, 150)\n");
  vemo_test::CProgramRun run(xvfb, TAZZLE_SCENE_EXECUTABLE, home.Path(), home.Path() + "/start.txt",
                             true, TAZZLE_SHIPPED_GAME_DIR);
  ASSERT_TRUE(run.WaitForLogLine("Scene ready: 1 sprites")) << run.Log();
  // Animations run on the application timer, which stands still while the
  // window has no input focus: without a window manager the focus follows
  // the pointer.
  xvfb.Xdotool("search --name '^Tazzle Scene$' windowfocus mousemove --window %1 700 500");

  // The 64 x 64 cell at internal (200, 150) shows at x 156 .. 206, y 117 .. 167.
  const auto inkOf = [](const vemo_test::CScreenshot& shot) {
    std::string cells;
    for (int y = 117; y < 167; y += 2)
      for (int x = 156; x < 206; x += 2) cells += shot.AllDark(x, x + 2, y, y + 2) ? '.' : '#';
    return cells;
  };
  vemo_test::CScreenshot first;
  ASSERT_TRUE(vemo_test::WaitUntil(
      [&] {
        first = xvfb.Screenshot("ball_first");
        return first.IsValid() && inkOf(first).find('#') != std::string::npos;
      },
      20.0))
      << "the ball is drawn at its place";
  EXPECT_TRUE(first.AllDark(0, 800, 0, 100)) << "nothing above it";
  const std::string firstInk = inkOf(first);
  vemo_test::CScreenshot later;
  EXPECT_TRUE(vemo_test::WaitUntil(
      [&] {
        usleep(300000);
        later = xvfb.Screenshot("ball_later");
        return later.IsValid() && inkOf(later) != firstInk;
      },
      10.0))
      << "a later frame";

  EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
  const std::string log = run.Log();
  EXPECT_FALSE(Contains(log, "<!> ")) << log;
  EXPECT_TRUE(Contains(log, "CTextureManager died gracefully")) << log;
}

}  // namespace
