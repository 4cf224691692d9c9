// What the player sees of the effects: the particle program (a test build of
// the game with a "particles" task) on its own Xvfb in a 1024 x 768 window,
// playing explosions at one point every half second. The screenshot shows
// the flames and sparks around that point, in colour, and little far from
// it; the log has no complaint about the effect pictures.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "support/xvfbsession.h"
#include "tazzle_full/support/shippedgame.h"
#include "vemo/io/temphome.h"

namespace {

std::string GameDir() {
  const char* dir = std::getenv("TAZZLE_GAME_DIR");
  return dir != nullptr && *dir != '\0' ? dir : "../../../../game";
}

bool IsWarm(const vemo_test::CScreenshot::SRgb& p) {
  return p.r >= 120 && p.r > p.b + 60;
}
bool IsLit(const vemo_test::CScreenshot::SRgb& p) {
  return p.r + p.g + p.b >= 60;
}

TEST(ParticleEffects, ExplosionsShowAroundTheirPoint) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  tazzle_test::SPlatformTasks tasks = tazzle_test::SceneWindow("Tazzle Particles");
  vemo_test::WriteFile(home.Path() + "/start.txt",
                       tazzle_test::PlatformTasks(tasks) +
                           "starttask(particles, Boom, 50, \"explosion\", 600, 400, 500)\n");
  vemo_test::CProgramRun run(xvfb, TAZZLE_PARTICLE_EXECUTABLE, home.Path(),
                             home.Path() + "/start.txt", true, GameDir());
  ASSERT_TRUE(run.WaitForLogLine("Particles playing: ")) << run.Log() << run.Output();

  int warm = 0;
  int litNear = 0;
  vemo_test::CScreenshot shot;
  const bool seen = vemo_test::WaitUntil(
      [&] {
        shot = xvfb.Screenshot("explosions");
        if (!shot.IsValid()) return false;
        warm = 0;
        litNear = 0;
        for (int y = 250; y < 550; ++y)
          for (int x = 450; x < 750; ++x) {
            warm += IsWarm(shot.At(x, y)) ? 1 : 0;
            litNear += IsLit(shot.At(x, y)) ? 1 : 0;
          }
        return warm >= 30 && litNear >= 300;
      },
      30.0);
  EXPECT_TRUE(seen) << "warm pixels " << warm << ", lit pixels " << litNear << " near the point";
  // Far from the point only a stray spark lights a pixel here and there: an
  // area as large as the one around the point holds a small part of its light.
  int litFar = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 300; ++x) litFar += IsLit(shot.At(x, y)) ? 1 : 0;
  EXPECT_LT(litFar * 10, litNear) << "lit pixels in the top left corner " << litFar;
  const std::string log = run.Log();
  EXPECT_EQ(log.find("smoke_0"), std::string::npos) << log;
  EXPECT_EQ(log.find("spark_0"), std::string::npos) << log;
  EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
}

}  // namespace
