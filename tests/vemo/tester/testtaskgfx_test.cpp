// The graphics check's arithmetic: the pattern's colours and the float steps
// of the turning angle.
#include <gtest/gtest.h>

#include "vemo/tester/testtaskgfx.h"

namespace {

// At (300, 200) red is 300 / 3 = 100, green 400 - 256 = 144 and blue 44 + 72 = 116. At (1023, 767)
// red wraps from 341 to 85.
TEST(TestTaskGfx, PatternColoursFollowTheirFormula) {
  const vemo::CColor<unsigned char> origin = vemo::CTestTaskGfx::PatternColor(0, 0);
  EXPECT_EQ(origin, vemo::CColor<unsigned char>(0, 0, 0, 255));
  EXPECT_EQ(vemo::CTestTaskGfx::PatternColor(300, 200), vemo::CColor<unsigned char>(100, 144, 116, 255));
  EXPECT_EQ(vemo::CTestTaskGfx::PatternColor(1023, 767), vemo::CColor<unsigned char>(85, 254, 254, 255));
}

TEST(TestTaskGfx, AngleFirstPassesAFullTurnAfter126StepsAndWrapsAfter140) {
  float angle = 0.0f;
  int firstPastTurn = 0;
  for (int step = 1; step <= 140; ++step) {
    angle += 0.05f;
    if (firstPastTurn == 0 && angle > 6.283185f) firstPastTurn = step;
    // Passing a full turn alone does not wrap: the angle stays unchanged through step 139, about
    // 6.95. Just past 7 at step 140, one turn comes off and leaves about 0.717.
    if (step < 140) { EXPECT_EQ(vemo::CTestTaskGfx::WrapAngle(angle), angle) << step; }
    if (step == 140) { EXPECT_GT(angle, 7.0f); }
    angle = vemo::CTestTaskGfx::WrapAngle(angle);
  }
  EXPECT_EQ(firstPastTurn, 126);
  EXPECT_NEAR(angle, 0.716824f, 1e-5f);
}

}  // namespace
