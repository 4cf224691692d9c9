// Steps of the map screen's frame on the shipped map data, with recording
// surfaces and a hand-set clock (frames of 20 ms, one 16 ms step of the sea
// view each): the island switch puts the ball on the island's harbour box,
// the sea view's animation delay holds its clock, a pending island is shown
// only after 1850 ms, the boat moves at most 20 units a step and its picture
// at most 18; the island camera report's clamps; and the waits the map asks
// of the main loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tazzle_full/gameplay/ctazzletaskimpl.h"
#include "tazzle_full/map/cballroller.h"
#include "tazzle_full/map/cislandselector.h"
#include "tazzle_full/map/clevelmapwidget.h"
#include "tazzle_full/map/ctazzlelevelmapimpl.h"
#include "tazzle_full/menus/ccheapwidget.h"
#include "tazzle_full/presentation/simpleanimations.h"
#include "tazzle_full/support/shippedmapscene.h"
#include "vemo/tasks/fakethread.h"
#include "vemo/tasks/task.h"

namespace {

using Screen = tazzle::CTazzleLevelMap::CTazzleLevelMapImpl;
using Vec = vemo::CVector2<float>;

const char kFirst[] = "data/levels/tutorial_draw_a_box.xml";

float Length(const Vec& a, const Vec& b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

class MapStepsTest : public ::testing::Test {
 protected:
  MapStepsTest() : screen(scene.OpenAt(kFirst)), sea(*screen.islandSelector) {}
  tazzle_test::CShippedMapScene scene;
  Screen& screen;
  tazzle::CIslandSelector& sea;
};

// The shipped harbour boxes: entry 0 on island 1 at (180, 860), entry 6 on
// island 2 at (2180, 860).
TEST_F(MapStepsTest, TheIslandSwitchPutsTheBallOnTheIslandsHarbourBox) {
  const struct {
    int island;
    int harbour;
    Vec at;
  } cases[] = {{2, 6, {2180.0f, 860.0f}}, {1, 0, {180.0f, 860.0f}}};
  tazzle::CBallRoller& ball = *screen.ballRoller;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.island);
    ball.path = {3, 4};
    ball.moving = true;
    ball.arrived = true;
    ball.keepGoing = true;
    ball.speedFactor = 1.0f;
    sea.chosenIsland = c.island;
    scene.Frames(1);
    EXPECT_EQ(scene.log.Count("Map shows island " + std::to_string(c.island)), 1);
    EXPECT_EQ(ball.currentIndex, c.harbour);
    EXPECT_FLOAT_EQ(ball.position.x, c.at.x);
    EXPECT_FLOAT_EQ(ball.position.y, c.at.y);
    EXPECT_TRUE(ball.path.empty());
    EXPECT_FALSE(ball.moving || ball.arrived || ball.keepGoing);
    EXPECT_EQ(ball.speedFactor, 0.0f);
    ASSERT_TRUE(ball.ball);
    const Vec centre = ball.ball->GetCenterPosition();
    EXPECT_NEAR(centre.x, c.at.x, 1.0f);
    EXPECT_NEAR(centre.y, c.at.y, 1.0f);
    scene.log.Clear();
  }
}

// An animation delay of 50 holds the sea view's clock at 0 for four steps
// (50, 34, 18, 2); its animations run again from the fifth.
TEST_F(MapStepsTest, TheAnimationDelayHoldsTheSeaViewsClockForFourSteps) {
  vemo::CSmartPtr<vemo::CSprite> sprite = tazzle::LoadSpriteFile("data/gfx/ui/map_star_lock.xml");
  ASSERT_TRUE(sprite);
  sprite->SetAlpha(255);
  auto* fade = new tazzle::CSimpleUpdatable(sprite);
  fade->SetAnimation(new tazzle::animations::CAlphaSetter(255, 0, nullptr), 160);
  sea.animations.push_back(fade);
  sea.timer.Reset();
  sea.lastStep = 0;
  sea.animationDelay = 50;
  const int delays[] = {34, 18, 2};
  for (int left : delays) {
    scene.Frames(1);
    EXPECT_EQ(sea.animationDelay, left);
    EXPECT_EQ(sea.timer.GetMilliseconds(), 0u);
    EXPECT_EQ(sprite->GetAlpha(), 255);
  }
  scene.Frames(1);
  EXPECT_LE(sea.animationDelay, 0);
  EXPECT_EQ(sea.timer.GetMilliseconds(), 0u);
  EXPECT_EQ(sprite->GetAlpha(), 255);
  scene.Frames(1);
  EXPECT_EQ(sea.animationDelay, 0);
  EXPECT_GT(sea.timer.GetMilliseconds(), 0u);
  EXPECT_LT(sprite->GetAlpha(), 255);
}

// The map returns to a pending island once the sea view's clock shows more
// than 1850 ms: at 1850 it still waits, at 1851 it switches.
TEST_F(MapStepsTest, APendingIslandIsShownAfter1850Milliseconds) {
  sea.timer.Reset();
  sea.lastStep = 0;
  sea.pendingIsland = 1;
  while (sea.timer.GetMilliseconds() + 20 <= 1850) scene.Frames(1);
  scene.clock->Advance(1850 - sea.timer.GetMilliseconds());
  scene.map->Update();
  EXPECT_EQ(scene.log.Count("Map shows island 1"), 0) << sea.timer.GetMilliseconds();
  EXPECT_EQ(sea.pendingIsland, 1);
  scene.clock->Advance(1);
  scene.map->Update();
  EXPECT_EQ(sea.timer.GetMilliseconds(), 1851u);
  EXPECT_EQ(scene.log.Count("Map shows island 1"), 1);
  EXPECT_EQ(sea.pendingIsland, -1);
}

// On a route of points 100 apart the boat moves 20 units a step toward the
// next point; its picture speeds up by 2 a step to at most 18.
TEST_F(MapStepsTest, TheBoatMovesAtMost20AStepAndItsPictureAtMost18) {
  sea.boat = tazzle::LoadSpriteFile("data/gfx/ui/map_select_seastuff.xml");
  ASSERT_TRUE(sea.boat);
  sea.boatPosition = sea.boatSpritePosition = Vec(0.0f, 0.0f);
  sea.boatVelocity = Vec(0.0f, 0.0f);
  sea.route.clear();
  for (int i = 1; i <= 10; ++i) sea.route.push_back(Vec(100.0f * static_cast<float>(i), 0.0f));
  sea.routeIndex = 0;
  sea.destinationIsland = -1;
  sea.boatTarget.reset();
  sea.timer.Reset();
  sea.lastStep = 0;
  Vec boat = sea.boatPosition;
  Vec sprite = sea.boatSpritePosition;
  float fastest = 0.0f;
  for (int step = 1; step <= 30; ++step) {
    SCOPED_TRACE(step);
    scene.Frames(1);
    EXPECT_NEAR(Length(sea.boatPosition, boat), 20.0f, 1e-3f);
    EXPECT_NEAR(sea.boatPosition.x, 20.0f * static_cast<float>(step), 1e-3f);
    const float moved = Length(sea.boatSpritePosition, sprite);
    EXPECT_LE(moved, 18.0f + 1e-3f);
    EXPECT_LE(moved, 2.0f * static_cast<float>(step) + 1e-3f);
    fastest = std::max(fastest, moved);
    boat = sea.boatPosition;
    sprite = sea.boatSpritePosition;
  }
  EXPECT_NEAR(fastest, 18.0f, 1e-3f);
  // Each point is passed on the step that reaches it.
  EXPECT_EQ(sea.routeIndex, 6);
}

// The report's camera offsets stop at -2488 and -1865 (min, before the 1024
// and 768 added when written) and at 2510 and 1884 (max).
// At rest the map asks the loop to wake it at the next step of its clocks,
// not in every millisecond: woken only then (and at the graphics task's
// frames, every 16 ms), it takes its steps at the same moments as when it is
// updated in every millisecond. While the ball rolls or the sea view shows,
// it asks for every millisecond.
TEST(MapWake, AtRestTheMapStepsAtTheSameMomentsWokenOnlyAtItsDeadlines) {
  std::vector<unsigned int> steps[2];
  int passes[2] = {0, 0};
  for (int atDeadlines = 0; atDeadlines < 2; ++atDeadlines) {
    SCOPED_TRACE(atDeadlines);
    tazzle_test::CShippedMapScene scene;
    Screen& screen = scene.OpenAt(kFirst);
    ASSERT_NE(screen.levelMapWidget, nullptr);
    tazzle::CLevelMapWidget& widget = *screen.levelMapWidget;
    scene.Frames(100);
    const unsigned int start = scene.clock->GetTicks();
    int last = widget.lastAnimationStep;
    while (scene.clock->GetTicks() - start < 1000) {
      unsigned int wait = 1;
      if (atDeadlines == 1) {
        wait = std::min(scene.map->MillisecondsUntilWork(), 16u);
        // Whatever was due has just run.
        EXPECT_GE(wait, 1u) << "at " << scene.clock->GetTicks() - start;
        wait = std::clamp(wait, 1u, 1000 - (scene.clock->GetTicks() - start));
      }
      scene.clock->Advance(wait);
      scene.map->Update();
      ++passes[atDeadlines];
      if (widget.lastAnimationStep != last) {
        last = widget.lastAnimationStep;
        steps[atDeadlines].push_back(scene.clock->GetTicks() - start);
      }
    }
    screen.ballRoller->moving = true;
    EXPECT_EQ(scene.map->MillisecondsUntilWork(), vemo::CTask::kEveryMillisecond);
    screen.ballRoller->moving = false;
    screen.islandSelector->hidden = false;
    EXPECT_EQ(scene.map->MillisecondsUntilWork(), vemo::CTask::kEveryMillisecond);
    screen.islandSelector->hidden = true;
  }
  EXPECT_GT(steps[0].size(), 50u);
  EXPECT_EQ(steps[0], steps[1]);
  EXPECT_LT(passes[1] * 4, passes[0]);
}

// The same through the game task that hosts the player's map: with no menu
// over the map, the task asks the loop for the map's deadlines, and woken
// only at them the map steps at the same moments.
TEST(MapWake, TheGameTaskWakesItsMapAtTheMapsDeadlines) {
  using Game = tazzle::CTazzleTask::CTazzleTaskImpl;
  std::vector<unsigned int> steps[2];
  int passes[2] = {0, 0};
  for (int atDeadlines = 0; atDeadlines < 2; ++atDeadlines) {
    SCOPED_TRACE(atDeadlines);
    tazzle_test::CShippedMapScene scene(true);
    std::unique_ptr<Game> game(new Game(kFirst));
    const auto frame = [&](unsigned int milliseconds) {
      scene.clock->Advance(milliseconds);
      vemo::CFakeThread::UpdateAll(0);
      game->Update();
    };
    game->OpenMap(kFirst, false);
    for (int i = 0; i < 100; ++i) frame(20);
    ASSERT_TRUE(game->GetLevelMap().IsShown());
    ASSERT_FALSE(game->HasMenu());
    Screen* screen = game->GetLevelMap().GetScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->levelMapWidget, nullptr);
    tazzle::CLevelMapWidget& widget = *screen->levelMapWidget;
    const unsigned int start = scene.clock->GetTicks();
    int last = widget.lastAnimationStep;
    while (scene.clock->GetTicks() - start < 1000) {
      unsigned int wait = 1;
      if (atDeadlines == 1) {
        wait = std::min(game->MillisecondsUntilWork(), 16u);
        EXPECT_GE(wait, 1u) << "at " << scene.clock->GetTicks() - start;
        wait = std::clamp(wait, 1u, 1000 - (scene.clock->GetTicks() - start));
      }
      frame(wait);
      ++passes[atDeadlines];
      if (widget.lastAnimationStep != last) {
        last = widget.lastAnimationStep;
        steps[atDeadlines].push_back(scene.clock->GetTicks() - start);
      }
    }
    game.reset();
  }
  EXPECT_GT(steps[0].size(), 50u);
  EXPECT_EQ(steps[0], steps[1]);
  EXPECT_LT(passes[1] * 4, passes[0]);
}

TEST(IslandCameraReportClamps, FarBoxesStopTheCameraOffsetsAtTheirLimits) {
  const struct {
    int x, y;
    const char* min;
    const char* max;
  } cases[] = {
      // 512 - 10000 - 150 and 384 - 10000 - 115 are below the limits.
      {10000, 10000, "camera_offset_min: x=\"-1464\" y=\"-1097\"",
       "camera_offset_max: x=\"-9338\" y=\"-9501\""},
      // 512 + 10000 + 150 and 384 + 10000 + 115 are above them.
      {-10000, -10000, "camera_offset_min: x=\"11386\" y=\"11037\"",
       "camera_offset_max: x=\"2510\" y=\"1884\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    tazzle::CLevelEntry entry;
    entry.GfxPosition = vemo::CVector2<int>(c.x, c.y);
    entry.island_id = 3;
    std::ostringstream out;
    Screen::WriteIslandCameraReport({entry}, out);
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 45u);
    EXPECT_EQ(lines[15], "island: 3");
    EXPECT_EQ(lines[16], c.min);
    EXPECT_EQ(lines[17], c.max);
  }
}

}  // namespace
