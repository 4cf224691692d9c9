// A level script seen on the screen: the built game under Xvfb (dummy audio)
// plays a small level in which the ball falls onto a cannon, and the start-up
// script schedules an explosion with its particles through "SetTimeout". The
// scheduled line and the cannon's delayed explosion run from the timed lines, the movie bars slide
// in, and the log has no "Could not load effect-file" line.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/xvfbsession.h"
#include "vemo/io/temphome.h"

namespace {

const char kCannonLevel[] =
    "<Level version=\"1.8.0\"><Events/>"
    "<Background><BackgroundFile>data/gfx/backgrounds/paper_01.xml</BackgroundFile>"
    "<BackgroundHandler/></Background>"
    "<Collectables><Collectable gfx_file=\"data/gfx/collectable.xml\">"
    "<Position x=\"14\" y=\"-6\"/><Radius>1</Radius></Collectable></Collectables>"
    "<World><Bodies>"
    "<Body><Position x=\"0\" y=\"-3\"/><Shapes><Shape shape_type=\"0\"><Density>1</Density>"
    "<Radius>0.75</Radius></Shape></Shapes>"
    "<Gfx shape=\"1\"><GameSpecificData>da_ball</GameSpecificData></Gfx></Body>"
    "<Body><Position x=\"0\" y=\"2\"/><Shapes><Shape shape_type=\"2\"><Density>0</Density>"
    "<Vertices><Vertex x=\"-3\" y=\"-1\"/><Vertex x=\"3\" y=\"-1\"/><Vertex x=\"3\" y=\"1\"/>"
    "<Vertex x=\"-3\" y=\"1\"/></Vertices></Shape></Shapes>"
    "<Gfx shape=\"2\"><GameSpecificData>cannon</GameSpecificData>"
    "<CollisionListener type=\"cannon\"><RelativePosition x=\"0\" y=\"-1.5\"/>"
    "<ExplosionRadius>4</ExplosionRadius><ExplosionForce>40</ExplosionForce>"
    "<ExplosionTime>300</ExplosionTime></CollisionListener></Gfx></Body>"
    "</Bodies></World></Level>\n";

// The scene point of the scripted particles.
constexpr int kSceneX = 260;
constexpr int kSceneY = 260;

std::string Script() {
  return std::string(
             "setfocuslose(0)\n"
             "taskload(opengl)\n"
             "starttask(window, Window, 10, 640, 480, 0, 0, 1, \"Tazzle\")\n"
             "starttask(event, Event, 0)\n"
             "starttask(mouse, Mouse, 20)\n"
             "starttask(gfx, Gfx, 1000)\n"
             "starttask(game, Game, 50, \"data/levels/cannon_test.xml\")\n"
             "Game::MovieBarsOpen()\n") +
         "SetTimeout(\"Game::PhysicsAddExplosion(-5, -5, 2, 10); Game::PlayParticleEffect(" +
         std::to_string(kSceneX) + ", " + std::to_string(kSceneY) + ", explosion)\", 2500)\n";
}

TEST(ScriptingDisplay, AScheduledExplosionRunsAndTheCannonFires) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  vemo_test::CTempFolder home;
  // The game reads its levels from its own folder: a copy of the shipped one
  // with the cannon level added.
  const std::string game = home.Path() + "/game";
  std::filesystem::copy(TAZZLE_SHIPPED_GAME_DIR, game, std::filesystem::copy_options::recursive);
  vemo_test::WriteFile(game + "/data/levels/cannon_test.xml", kCannonLevel);
  // Level lines are logged as they run, so the test knows when the line ran
  // (level time runs slower than the clock when frames are slow).
  std::filesystem::create_directories(game + "/data/dev");
  vemo_test::WriteFile(
      game + "/data/dev/debugoptions.xml",
      "<DebugOptions><showScriptedLinesInLog>1</showScriptedLinesInLog></DebugOptions>\n");
  vemo_test::WriteFile(home.Path() + "/play.txt", Script());
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/play.txt", true,
                             game);
  ASSERT_TRUE(run.WaitForLogLine("Loaded level: data/levels/cannon_test.xml", 60.0)) << run.Log();
  vemo_test::WaitUntil([] { return false; }, 1.0);
  const vemo_test::CScreenshot before = xvfb.Screenshot("before_explosion");
  ASSERT_TRUE(before.IsValid());

  // The line is due 2500 ms of level time after the start; the particles
  // live for about a second of level time after that.
  ASSERT_TRUE(run.WaitForLogLine("Game::PlayParticleEffect(", 120.0)) << run.Log();
  // The cannon under the resting ball has queued its explosion, which ran
  // from the timed lines at its point (0, -1.5) above the cannon at (0, 2).
  EXPECT_TRUE(run.WaitForLogLine("Game::PhysicsAddExplosion(0, 0.5, 4, 40)", 60.0)) << run.Log();
  for (int i = 0; i < 4; ++i) {
    vemo_test::WaitUntil([] { return false; }, 0.2);
    EXPECT_TRUE(xvfb.Screenshot("explosion_" + std::to_string(i)).IsValid());
  }
  // The movie bars have slid in: a dark band along the top and the bottom.
  const vemo_test::CScreenshot bars = xvfb.Screenshot("movie_bars");
  EXPECT_TRUE(bars.MostlyColour(40, 600, 8, 40, {43, 45, 66}, 40));
  EXPECT_TRUE(bars.MostlyColour(40, 600, 440, 472, {43, 45, 66}, 40));

  const std::string log = run.Log();
  EXPECT_EQ(log.find("Could not load effect-file"), std::string::npos) << log;
  EXPECT_EQ(log.find("Level script refused"), std::string::npos) << log;
  EXPECT_EQ(log.find("Script returned"), std::string::npos) << log;
  EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
}

}  // namespace
