// The main menu's living picture, read from the shipped descriptions with
// recording surfaces and stepped on a hand-set clock: the tux cloud's drift
// and respawn beyond the right edge, the apple's eased swing from -0.25 to
// 0.25 in 1000 ms of 15 ms steps, steps 15 ms or less apart doing nothing,
// the stop-motion mode's jumps, respawns over a wide seeded sample, and the
// game's name in front of the clouds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>

#include "tazzle_full/menus/cmainmenuanimation.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/support/mapballsurfaces.h"
#include "vemo/gfx/sprite.h"
#include "vemo/utils/random/random.h"
#include "vemo/utils/timer/fakeclock.h"
#include "vemo/utils/timer/globalapptimer.h"

namespace {

using tazzle::CMainMenuAnimation;

class MainMenuAnimationTest : public ::testing::Test {
 protected:
  MainMenuAnimationTest()
      : clock(vemo::testing::InstallFakeClock(3000)), surfaces(TAZZLE_SHIPPED_GAME_DIR) {
    StopMotion(false);
    animation.reset(new CMainMenuAnimation);
  }
  ~MainMenuAnimationTest() override {
    animation.reset();
    tazzle::CGlobalOptions::SetSingletonPtr(nullptr);
    vemo::SetGlobalTimerImpl(nullptr);
  }
  static void StopMotion(bool on) {
    tazzle::CGlobalOptions::GetSingletonPtr()->gameplayOptions->mainMenuStopMotion = on;
  }
  void Step(int count = 1) {
    for (int i = 0; i < count; ++i) {
      clock->Advance(16);
      animation->Update();
    }
  }
  CMainMenuAnimation::CCloud& Tux() { return animation->clouds[0]; }

  vemo::testing::CFakeClock* clock;
  tazzle_test::CMapBallSurfaces surfaces;
  std::unique_ptr<CMainMenuAnimation> animation;
};

TEST_F(MainMenuAnimationTest, EverythingIsLoadedAndTheTuxCloudStartsAt600By100) {
  EXPECT_TRUE(animation->background);
  // The game's name stands in front of every cloud and of the page.
  ASSERT_TRUE(animation->logo);
  EXPECT_LT(animation->logo->GetZ(), animation->background->GetZ());
  for (const CMainMenuAnimation::CCloud& cloud : animation->clouds) {
    ASSERT_TRUE(cloud.sprite);
    EXPECT_LT(animation->logo->GetZ(), cloud.sprite->GetZ());
  }
  ASSERT_EQ(animation->branches.size(), 4u);
  for (const auto& branch : animation->branches) EXPECT_TRUE(branch);
  ASSERT_EQ(animation->clouds.size(), 4u);
  ASSERT_EQ(animation->rippedEdges.size(), 2u);
  EXPECT_TRUE(animation->apple && animation->blackHole);
  // The apple and branches 2 to 4 swing for ever.
  EXPECT_EQ(animation->animations.size(), 4u);
  EXPECT_EQ(Tux().positionX, 600.0f);
  EXPECT_EQ(Tux().velocityX, -20.0f);
  for (int n = 1; n < 4; ++n) {
    SCOPED_TRACE(n);
    const CMainMenuAnimation::CCloud& cloud = animation->clouds[n];
    EXPECT_GE(cloud.positionX, n * 341.33334f - 0.01f);
    EXPECT_LE(cloud.positionX, (n + 1) * 341.33334f + 0.01f);
    EXPECT_GE(cloud.positionY, 10.0f);
    EXPECT_LE(cloud.positionY, 135.0f);
    EXPECT_LT(cloud.velocityX, -10.0f);
    EXPECT_GE(cloud.velocityX, -20.48f);
  }
  EXPECT_FALSE(animation->IsPaused());
}

TEST_F(MainMenuAnimationTest, TheTuxCloudDriftsLeftAndRespawnsBeyondTheRightEdge) {
  const float y = Tux().positionY;
  Step();
  EXPECT_NEAR(Tux().positionX, 599.7f, 1e-3);
  EXPECT_EQ(Tux().positionY, y);
  // 15 ms after a step is too soon: nothing moves, not even the swing.
  const float apple = animation->apple->GetAngle();
  clock->Advance(15);
  animation->Update();
  EXPECT_NEAR(Tux().positionX, 599.7f, 1e-3);
  EXPECT_EQ(animation->apple->GetAngle(), apple);
  // Its width is 200: it goes once its centre is 130 pixels beyond the left.
  const vemo::CSprite* picture = Tux().sprite.Get();
  ASSERT_EQ(Tux().sprite->GetRect().w, 200);
  Tux().positionX = -129.8f;
  Step();
  EXPECT_GE(Tux().positionX, 1127.0f);
  EXPECT_LE(Tux().positionX, 1127.0f + 1024.0f);
  EXPECT_GE(Tux().positionY, 0.0f);
  EXPECT_LE(Tux().positionY, 135.0f);
  EXPECT_LE(Tux().velocityX, -10.24f);
  EXPECT_GE(Tux().velocityX, -20.48f);
  EXPECT_FALSE(Tux().respawn);
  EXPECT_EQ(Tux().sprite.Get(), picture);
  EXPECT_NEAR(Tux().sprite->GetCenterPosition().x, std::trunc(Tux().positionX), 1.0f);
}

// Many respawns from seeded generators, so that every run sees the same wide
// sample: each lands 103 to 1127 pixels beyond the right edge (x 1127 to
// 2151), at y 0 to 135, with a speed of -1024 / s for a whole s of 50 to 100
// and an upward or downward drift of at most 20 / s; and the sample spreads
// over the whole of each range, so that a range narrowed or shifted by one
// step fails: both whole-pixel ends of x are met, y and the drift come within
// a pixel of theirs.
TEST_F(MainMenuAnimationTest, RespawnsCoverTheirWholeRangesAndNothingOutsideThem) {
  vemo::SetRandomSeed(20240601);
  std::srand(20240601u);
  float lowX = 1e9f, highX = -1e9f, lowY = 1e9f, highY = -1e9f;
  float drift = 0.0f;
  std::set<int> speeds;
  bool up = false, down = false;
  for (int i = 0; i < 6000; ++i) {
    SCOPED_TRACE(i);
    Tux().positionX = -130.5f;
    Step();
    const CMainMenuAnimation::CCloud& cloud = Tux();
    ASSERT_GE(cloud.positionX, 1127.0f);
    ASSERT_LE(cloud.positionX, 2151.0f);
    ASSERT_EQ(cloud.positionX, std::trunc(cloud.positionX));
    ASSERT_GE(cloud.positionY, 0.0f);
    ASSERT_LE(cloud.positionY, 135.0f);
    const float s = -1024.0f / cloud.velocityX;
    ASSERT_NEAR(s, std::round(s), 1e-3f);
    ASSERT_GE(std::lround(s), 50);
    ASSERT_LE(std::lround(s), 100);
    ASSERT_LE(std::fabs(cloud.velocityY), 20.0f / s + 1e-5f);
    EXPECT_NEAR(cloud.sprite->GetCenterPosition().x, cloud.positionX, 1.0f);
    EXPECT_NEAR(cloud.sprite->GetCenterPosition().y, std::trunc(cloud.positionY), 1.0f);
    lowX = std::min(lowX, cloud.positionX);
    highX = std::max(highX, cloud.positionX);
    lowY = std::min(lowY, cloud.positionY);
    highY = std::max(highY, cloud.positionY);
    speeds.insert(static_cast<int>(std::lround(s)));
    up = up || cloud.velocityY < -0.1f;
    down = down || cloud.velocityY > 0.1f;
    drift = std::max(drift, std::fabs(cloud.velocityY) * s);
  }
  EXPECT_EQ(lowX, 1127.0f);
  EXPECT_EQ(highX, 2151.0f);
  EXPECT_LT(lowY, 1.0f);
  EXPECT_GT(highY, 134.0f);
  EXPECT_GT(drift, 19.0f);
  EXPECT_EQ(speeds.size(), 51u);
  EXPECT_TRUE(up && down);
}

TEST_F(MainMenuAnimationTest, TheAppleSwingsFromMinusAQuarterToAQuarterIn1000Ms) {
  Step();
  const float first = animation->apple->GetAngle();
  // Eased: the first 15 ms move it far less than a linear swing would.
  EXPECT_GT(first, -0.25f);
  EXPECT_LT(first - (-0.25f), 0.5f * 15.0f / 1000.0f);
  Step(65);  // 990 ms
  EXPECT_LT(animation->apple->GetAngle(), 0.25f);
  Step();  // 1005 ms: at the end, turning back
  EXPECT_FLOAT_EQ(animation->apple->GetAngle(), 0.25f);
  Step(67);
  EXPECT_NEAR(animation->apple->GetAngle(), -0.25f, 1e-3);
  EXPECT_EQ(animation->animations.size(), 4u);
}

TEST_F(MainMenuAnimationTest, StopMotionMovesTheCloudsEvery20thStepByEightyStepsWorth) {
  StopMotion(true);
  CMainMenuAnimation::stepCounter = 0;
  const float x = Tux().positionX;
  Step(19);
  EXPECT_EQ(Tux().positionX, x);
  Step();
  EXPECT_NEAR(Tux().positionX, x - 20.0f * 0.015f * 80.0f, 1e-3);
  // Shown up to two pixels off and tilted by at most 0.02 radian.
  const vemo::CVector2<float> shown = Tux().sprite->GetCenterPosition();
  EXPECT_LE(std::fabs(shown.x - Tux().positionX), 3.0f);
  EXPECT_LE(std::fabs(shown.y - Tux().positionY), 3.0f);
  EXPECT_LE(std::fabs(Tux().sprite->GetAngle()), 0.02f);
  // Back to normal: every step moves, and the last tilt stays.
  StopMotion(false);
  const float tilt = Tux().sprite->GetAngle();
  Step();
  EXPECT_NEAR(Tux().positionX, x - 24.0f - 0.3f, 1e-3);
  EXPECT_EQ(Tux().sprite->GetAngle(), tilt);
}

}  // namespace
