// A level script seen on the screen: the built game under Xvfb (SDL's dummy
// audio driver, the audio task running) plays a small level in which the
// ball falls onto a cannon, and the start-up script schedules explosions
// with their particles through "SetTimeout". The scheduled lines and the
// cannon's delayed explosion run from the timed lines; a screenshot shows
// flames and smoke around the scheduled point where the frame after the
// last explosion shows bare paper; the movie bars slide in; the log has no
// "Could not load effect-file" line.
//
// A level's own start-up script runs on the level-script console: its
// "quit" (and the one it schedules) is refused with a log line, the program
// goes on, and the rest of the script acts (the movie bars slide in).
//
// An explosion's particles live about a second of level time, and on a busy
// machine one screenshot can take longer than that; the script therefore
// plays the explosion again every 250 ms for twelve seconds, so that any
// screenshot taken in that time falls inside an explosion. A last timed line
// two seconds after the last explosion tells when the particles are gone.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/xvfbsession.h"
#include "tazzle_full/support/shippedgame.h"
#include "vemo/io/temphome.h"

namespace {

// The cannon's outline in scene pixels (the box of 6 x 2 m at (0, 2) m,
// 32 px per metre from the origin (512, 584)), a stroke every 6 pixels.
std::string CannonOutline() {
  std::ostringstream points;
  const int left = 416, right = 608, top = 616, bottom = 680;
  for (int x = left; x < right; x += 6) points << x << "," << top << ";";
  for (int y = top; y < bottom; y += 6) points << right << "," << y << ";";
  for (int x = right; x > left; x -= 6) points << x << "," << bottom << ";";
  for (int y = bottom; y >= top; y -= 6) points << left << "," << y << ";";
  return points.str();
}

// The ball above a 6 x 2 m ground at (0, 2) m on the paper, with a star out
// of reach; `events` is the level's "Events" element, `groundGfx` the
// ground's "Gfx" element (may be empty).
std::string BallLevel(const std::string& events, const std::string& groundGfx) {
  return "<Level version=\"1.8.0\">" + events +
         "<Background><BackgroundFile>data/gfx/backgrounds/paper_01.xml</BackgroundFile>"
         "<BackgroundHandler/></Background>"
         "<Collectables><Collectable gfx_file=\"data/gfx/collectable.xml\">"
         "<Position x=\"14\" y=\"-6\"/><Radius>1</Radius></Collectable></Collectables>"
         "<World><Bodies>"
         "<Body><Position x=\"0\" y=\"-3\"/><Shapes><Shape shape_type=\"0\"><Density>1</Density>"
         "<Radius>0.75</Radius></Shape></Shapes>"
         "<Gfx shape=\"1\" type=\"file\"><GameSpecificData>da_ball</GameSpecificData>"
         "<CenterPoint x=\"0.5\" y=\"0.5\"/><GfxFilename>data/gfx/the_ball.xml</GfxFilename>"
         "</Gfx></Body>"
         "<Body><Position x=\"0\" y=\"2\"/><Shapes><Shape shape_type=\"2\"><Density>0</Density>"
         "<Vertices><Vertex x=\"-3\" y=\"-1\"/><Vertex x=\"3\" y=\"-1\"/><Vertex x=\"3\" y=\"1\"/>"
         "<Vertex x=\"-3\" y=\"1\"/></Vertices></Shape></Shapes>" +
         groundGfx + "</Body></Bodies></World></Level>\n";
}

std::string CannonLevel() {
  return BallLevel(
      "<Events/>",
      "<Gfx shape=\"2\" type=\"drawing_collection\"><GameSpecificData>cannon</GameSpecificData>"
      "<CenterPoint x=\"0.5\" y=\"0.5\"/><DrawingData><MoveBy x=\"0\" y=\"0\"/>"
      "<DrawData version=\"1.3.1\" is_erasable=\"0\"><Color r=\"43\" g=\"45\" b=\"66\" "
      "a=\"255\"/><BrushFile>data/gfx/tazzle_brush.xml</BrushFile><CenterPoint x=\"0\" "
      "y=\"0\"/><Points><DrawData>" +
          CannonOutline() +
          "</DrawData></Points><UncompressedPoints/></DrawData></DrawingData>"
          "<CollisionListener type=\"cannon\"><RelativePosition x=\"0\" y=\"-1.5\"/>"
          "<ExplosionRadius>4</ExplosionRadius><ExplosionForce>40</ExplosionForce>"
          "<ExplosionTime>300</ExplosionTime></CollisionListener></Gfx>");
}

// The game reads its levels from its own folder: a copy of the shipped one
// in `home` with the level added as data/levels/`name`. The program runs
// with SDL's dummy audio.
std::string GameWithLevel(const vemo_test::CTempFolder& home, const std::string& name,
                          const std::string& level) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::string game = home.Path() + "/game";
  std::filesystem::copy(TAZZLE_SHIPPED_GAME_DIR, game, std::filesystem::copy_options::recursive);
  vemo_test::WriteFile(game + "/data/levels/" + name, level);
  return game;
}

// The scheduled explosion: at (-8, -10) m in the world, the scene point
// (256, 264), which the 640 x 480 window shows at (160, 165).
constexpr int kWindowX = 160;
constexpr int kWindowY = 165;
constexpr int kFirstMs = 3000;
constexpr int kEveryMs = 250;
constexpr int kLastMs = 15000;
// Every particle has gone 1250 ms after it was made.
constexpr int kAllGoneMs = kLastMs + 2000;

std::string Script() {
  tazzle_test::SPlatformTasks tasks;
  tasks.audio = true;
  std::string script = tazzle_test::PlatformTasks(tasks) +
                       "starttask(game, Game, 50, \"data/levels/cannon_test.xml\")\n"
                       "Game::MovieBarsOpen()\n";
  for (int ms = kFirstMs; ms <= kLastMs; ms += kEveryMs) {
    script +=
        "SetTimeout(\"Game::PhysicsAddExplosion(-8, -10, 2, 10); "
        "Game::PlayParticleEffect(256, 264, explosion)\", " +
        std::to_string(ms) + ")\n";
  }
  script += "SetTimeout(\"Game::ClearTimed()\", " + std::to_string(kAllGoneMs) + ")\n";
  return script;
}

struct SChange {
  int changed = 0;  // pixels that differ clearly from the frame before
  int warm = 0;     // of those, pixels of flame colour
};

// How the square of half-width `half` around (cx, cy) changed from `before`.
SChange ChangeAround(const vemo_test::CScreenshot& before, const vemo_test::CScreenshot& after,
                     int cx, int cy, int half) {
  SChange change;
  for (int y = cy - half; y < cy + half; ++y)
    for (int x = cx - half; x < cx + half; ++x) {
      const auto a = before.At(x, y);
      const auto b = after.At(x, y);
      const int difference = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
      if (difference < 90) continue;
      ++change.changed;
      if (b.r >= 110 && b.r > b.b + 70) ++change.warm;
    }
  return change;
}

TEST(ScriptingDisplay, ScheduledExplosionsShowTheirParticlesAndTheCannonFires) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  const std::string game = GameWithLevel(home, "cannon_test.xml", CannonLevel());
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
  EXPECT_NE(run.Log().find("Mixer API initialized succesfully"), std::string::npos) << run.Log();

  ASSERT_TRUE(run.WaitForLogLine("Game::PlayParticleEffect(", 120.0)) << run.Log();
  // While the explosions go on, a few screenshots.
  std::vector<vemo_test::CScreenshot> shots;
  while (shots.size() < 4 && run.Log().find("Game::ClearTimed()") == std::string::npos) {
    shots.push_back(xvfb.Screenshot("explosion_" + std::to_string(shots.size())));
    vemo_test::WaitUntil([] { return false; }, 0.1);
  }
  // The cannon under the resting ball has queued its explosion, which ran
  // from the timed lines at its point (0, -1.5) above the cannon at (0, 2).
  EXPECT_TRUE(run.WaitForLogLine("Game::PhysicsAddExplosion(0, 0.5, 4, 40)", 60.0)) << run.Log();
  ASSERT_TRUE(run.WaitForLogLine("Game::ClearTimed()", 180.0)) << run.Log();
  const vemo_test::CScreenshot after = xvfb.Screenshot("after_explosions");
  ASSERT_TRUE(after.IsValid());

  SChange near;
  const vemo_test::CScreenshot* best = nullptr;
  for (const vemo_test::CScreenshot& shot : shots) {
    if (!shot.IsValid()) continue;
    const SChange change = ChangeAround(after, shot, kWindowX, kWindowY, 60);
    if (best == nullptr || change.changed > near.changed) {
      near = change;
      best = &shot;
    }
  }
  ASSERT_NE(best, nullptr);
  EXPECT_GE(near.changed, 400) << "changed pixels near the point";
  EXPECT_GE(near.warm, 20) << "flame pixels near the point";
  // Far from the point (right of the middle, above the cannon and the ball)
  // at most a stray spark differs.
  const SChange far = ChangeAround(after, *best, 470, 140, 60);
  EXPECT_LT(far.changed * 10, near.changed) << "changed pixels far from the point " << far.changed;

  // The movie bars have slid in: a dark band along the top and the bottom.
  EXPECT_TRUE(after.MostlyColour(40, 600, 8, 40, {43, 45, 66}, 40));
  EXPECT_TRUE(after.MostlyColour(40, 600, 440, 472, {43, 45, 66}, 40));

  const std::string log = run.Log();
  EXPECT_EQ(log.find("Could not load effect-file"), std::string::npos) << log;
  EXPECT_EQ(log.find("Level script refused"), std::string::npos) << log;
  EXPECT_EQ(log.find("Script returned"), std::string::npos) << log;
  EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
}

std::string EventsLevel() {
  return BallLevel(
      "<Events><OnEvent event=\"event_startup\"><ExecuteScript>"
      "quit; Game::MovieBarsOpen(); SetTimeout(&quot;quit()&quot;, 1000)"
      "</ExecuteScript></OnEvent></Events>",
      "");
}

TEST(ScriptingDisplay, ALevelsQuitIsRefusedAndTheRestOfItsScriptActs) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  const std::string game = GameWithLevel(home, "events_test.xml", EventsLevel());
  vemo_test::WriteFile(home.Path() + "/play.txt",
                       tazzle_test::PlatformTasks() +
                           "starttask(game, Game, 50, \"data/levels/events_test.xml\")\n");
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/play.txt", true,
                             game);
  ASSERT_TRUE(run.WaitForLogLine("Level script refused: quit\n", 120.0)) << run.Log();
  // The line the script scheduled is level data too.
  ASSERT_TRUE(run.WaitForLogLine("Level script refused: quit()", 120.0)) << run.Log();
  EXPECT_FALSE(run.HasExited()) << run.Log();
  // The movie bars the script opened slide in: a dark band along the top and
  // the bottom, sampled until they are there.
  bool bars = false;
  vemo_test::WaitUntil(
      [&] {
        const vemo_test::CScreenshot shot = xvfb.Screenshot("level_script_bars");
        bars = shot.IsValid() && shot.MostlyColour(40, 600, 8, 40, {43, 45, 66}, 40) &&
               shot.MostlyColour(40, 600, 440, 472, {43, 45, 66}, 40);
        return bars;
      },
      60.0);
  EXPECT_TRUE(bars);
  EXPECT_FALSE(run.HasExited()) << run.Log();
  EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
}

}  // namespace
