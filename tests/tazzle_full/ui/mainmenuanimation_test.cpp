// The main menu's living picture, read from the shipped descriptions with
// recording surfaces and stepped on a hand-set clock: the tux cloud's drift
// and respawn beyond the right edge, the apple's eased swing from -0.25 to
// 0.25 in 1000 ms of 15 ms steps, steps 15 ms or less apart doing nothing,
// and the stop-motion mode's jumps.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/support/mapballsurfaces.h"
#include "tazzle_full/ui/cmainmenuanimation.h"
#include "vemo/gfx/sprite.h"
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
