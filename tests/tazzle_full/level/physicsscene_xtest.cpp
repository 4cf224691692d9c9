// The physics task as the player sees it: the test build of the program with
// the "physicsscene" task, run from the game folder under Xvfb. The shipped
// ball and star sprites show at their world places through the camera
// (32 pixels per metre, origin (512, 584)); the ball rolls down the ramp
// through both stars, which vanish as they are collected, and the level ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <string>

#include "support/xvfbsession.h"
#include "tazzle_full/support/shippedgame.h"
#include "vemo/io/temphome.h"

namespace {

bool Contains(const std::string& text, const std::string& needle) {
  return text.find(needle) != std::string::npos;
}

// The star's yellow at its middle and the ball's red below its seam, as the
// sprites paint them.
const vemo_test::CScreenshot::SRgb kStarYellow{251, 213, 103};
const vemo_test::CScreenshot::SRgb kBallRed{222, 90, 60};

TEST(PhysicsScene, BallRollsThroughTheStarsWhichVanishAndTheLevelEnds) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  tazzle_test::SPlatformTasks tasks = tazzle_test::SceneWindow("Tazzle Physics");
  tasks.keyboard = true;
  vemo_test::WriteFile(home.Path() + "/start.txt", tazzle_test::PlatformTasks(tasks) +
                                                       "starttask(physicsscene, Scene, 60)\n"
                                                       "Keyboard::Bind(r, \"Scene::Roll()\")\n");
  vemo_test::CProgramRun run(xvfb, TAZZLE_PHYSICS_EXECUTABLE, home.Path(),
                             home.Path() + "/start.txt", true, TAZZLE_SHIPPED_GAME_DIR);
  ASSERT_TRUE(run.WaitForLogLine("Physics scene ready")) << run.Log() << run.Output();

  // The global time, by which the frames are drawn and the scene steps, runs
  // while the window has the focus; without a window manager the focus
  // follows the pointer. The level stands still until the key r rolls it.
  xvfb.Xdotool("search --name '^Tazzle Physics$' windowfocus mousemove --window %1 1000 20");
  // Star 0 at world (-2, -2.2) shows at (448, 514), star 1 at (5, 2.6) at
  // (672, 667); the ball starts at (-9, -9), at (224, 296).
  vemo_test::CScreenshot first;
  ASSERT_TRUE(vemo_test::WaitUntil(
      [&] {
        first = xvfb.Screenshot("physics_start");
        return first.IsValid() && first.MostlyColour(445, 452, 512, 519, kStarYellow, 32);
      },
      20.0))
      << "the first star at its place" << run.Log();
  EXPECT_TRUE(first.MostlyColour(669, 676, 665, 672, kStarYellow, 32)) << "the second star";
  EXPECT_TRUE(first.MostlyColour(214, 230, 303, 309, kBallRed, 36)) << "the ball";
  EXPECT_FALSE(Contains(run.Log(), "Physics scene: rolling"));

  ASSERT_TRUE(vemo_test::WaitUntil(
      [&] {
        xvfb.Xdotool(
            "search --name '^Tazzle Physics$' windowfocus mousemove --window %1 1000 20 "
            "key r");
        return Contains(run.Log(), "Physics scene: rolling");
      },
      20.0))
      << run.Log();
  ASSERT_TRUE(run.WaitForLogLine("Physics scene: star 0 collected at 448, 514", 30.0)) << run.Log();
  ASSERT_TRUE(run.WaitForLogLine("Physics scene: star 1 collected at 672, 667", 30.0)) << run.Log();
  ASSERT_TRUE(run.WaitForLogLine("Physics scene: level complete", 10.0)) << run.Log();

  vemo_test::CScreenshot done;
  ASSERT_TRUE(vemo_test::WaitUntil(
      [&] {
        done = xvfb.Screenshot("physics_done");
        return done.IsValid() && done.AllDark(436, 460, 500, 526);
      },
      10.0))
      << "the first star is gone";
  // The ball may still lie where the second star was.
  EXPECT_FALSE(done.MostlyColour(669, 676, 665, 672, kStarYellow, 32)) << "the second star is gone";
  EXPECT_TRUE(done.AllDark(200, 248, 272, 320)) << "the ball has left its start";

  EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
  EXPECT_FALSE(Contains(run.Log(), "Physics broken")) << run.Log();
}

}  // namespace
