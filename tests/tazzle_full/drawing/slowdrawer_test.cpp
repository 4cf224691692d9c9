// Slow drawers: the speed from length and time, drawing along the stroke
// step by step after the start delay, the run flag, finishing at once (by
// hand, with the drawing's end, or all together), stamp-point strokes, and
// strokes without length, which must end too.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "tazzle_full/drawing/cslowdrawer.h"
#include "tazzle_full/drawing/ctazzledrawingdata.h"
#include "tazzle_full/drawing/drawingrenderer.h"
#include "tazzle_full/support/drawingtestgfx.h"
#include "vemo/utils/random/random.h"
#include "vemo/utils/timer/fakeclock.h"

namespace {

using Vec = vemo::CVector2<float>;

class SlowDrawerTest : public ::testing::Test {
 protected:
  SlowDrawerTest() : clock(vemo::testing::InstallFakeClock(1000)) {
    vemo::SetRandomSeed(7.0);
    tazzle::SetSlowDrawersRunning(true);
  }
  ~SlowDrawerTest() override {
    tazzle::FinishAllSlowDrawers();
    vemo::CFakeThread::UpdateAll(0);
    tazzle::SetSlowDrawing(false, 1000);
    tazzle::SetSlowDrawersRunning(true);
    vemo::SetGlobalTimerImpl(nullptr);
  }

  static vemo_test::CStampingPixel* Surface(const vemo::CSmartPtr<vemo::CSprite>& sprite) {
    return dynamic_cast<vemo_test::CStampingPixel*>(sprite->GetImage(sprite.Get()));
  }
  static std::unique_ptr<tazzle::CTazzleDrawingData> Stroke(const std::vector<Vec>& points) {
    return std::make_unique<tazzle::CTazzleDrawingData>(
        points, vemo::CColor<unsigned char>(200, 10, 20, 255), vemo::CVector2<int>(0, 0));
  }
  // Steps the scheduler `steps` times, 25 ms apart.
  void Step(int steps) {
    for (int i = 0; i < steps; ++i) {
      clock->Advance(25);
      vemo::CFakeThread::UpdateAll(0);
    }
  }
  // Past the longest start delay.
  void WaitDelay() { Step(27); }

  tazzle_test::CDrawingTestGfx gfx;
  vemo::testing::CFakeClock* clock;
};

TEST_F(SlowDrawerTest, SpeedFollowsLengthAndTime) {
  struct Case {
    unsigned int time;
    std::vector<Vec> points;
    float low, high;
  };
  const std::vector<Case> cases{
      {1000, {Vec(10, 10), Vec(310, 10)}, 25.0f, 25.0f},  // 10..12.5 raised to 25
      {2000, {Vec(10, 10), Vec(310, 10)}, 5.0f, 6.25f},   // 300 / 60 times 1..1.25
      {1499, {Vec(10, 10), Vec(10, 10)}, 25.0f, 25.0f},   // no length, still 25
      {2000, {Vec(10, 10), Vec(10, 10), Vec(10, 10)}, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    std::unique_ptr<tazzle::CTazzleDrawingData> drawing = Stroke(c.points);
    vemo::CSmartPtr<vemo::CSprite> sprite = tazzle::CreateSlowDrawing(drawing.get(), c.time);
    ASSERT_TRUE(sprite);
    ASSERT_EQ(tazzle::GetSlowDrawers().size(), 1u);
    const tazzle::CSlowDrawer* drawer = tazzle::GetSlowDrawers().front();
    EXPECT_GE(drawer->GetSpeed(), c.low);
    EXPECT_LE(drawer->GetSpeed(), c.high);
    EXPECT_GE(drawer->GetStartDelay(), 0);
    EXPECT_LE(drawer->GetStartDelay(), 650);
    // Every one of them ends, the strokes without length too.
    WaitDelay();
    Step(100);
    EXPECT_FALSE(tazzle::IsSlowDrawingRunning());
  }
}

TEST_F(SlowDrawerTest, StrokeIsDrawnStepByStepAfterTheDelayAndThenEnds) {
  std::unique_ptr<tazzle::CTazzleDrawingData> drawing = Stroke({Vec(10, 10), Vec(310, 10)});
  vemo::CSmartPtr<vemo::CSprite> sprite = tazzle::CreateSlowDrawing(drawing.get(), 2000);
  ASSERT_TRUE(sprite);
  EXPECT_TRUE(tazzle::IsSlowDrawingRunning());
  EXPECT_TRUE(Surface(sprite)->stamps.empty());
  const int delay = tazzle::GetSlowDrawers().front()->GetStartDelay();
  // Nothing until the delay has passed.
  clock->Advance(static_cast<unsigned int>(delay) - delay % 25);
  vemo::CFakeThread::UpdateAll(0);
  EXPECT_TRUE(Surface(sprite)->stamps.empty());

  WaitDelay();
  const std::size_t early = Surface(sprite)->stamps.size();
  EXPECT_GT(early, 0u);
  const float pen = tazzle::GetSlowDrawers().front()->GetPen().x;
  Step(4);
  EXPECT_GT(Surface(sprite)->stamps.size(), early);
  EXPECT_GT(tazzle::GetSlowDrawers().front()->GetPen().x, pen);

  // About 2 s in all (the speed factor makes it up to a fifth quicker).
  Step(80);
  EXPECT_FALSE(tazzle::IsSlowDrawingRunning());
  ASSERT_FALSE(Surface(sprite)->stamps.empty());
  // The last stamp is at the stroke's end (surface coordinates: sprite at 7).
  EXPECT_NEAR(Surface(sprite)->stamps.back().x, 310 - sprite->GetX(), 2);
}

TEST_F(SlowDrawerTest, RunFlagFreezesAndReleasesEveryDrawer) {
  std::unique_ptr<tazzle::CTazzleDrawingData> drawing = Stroke({Vec(10, 10), Vec(310, 10)});
  vemo::CSmartPtr<vemo::CSprite> sprite = tazzle::CreateSlowDrawing(drawing.get(), 2000);
  WaitDelay();
  tazzle::SetSlowDrawersRunning(false);
  const std::size_t frozen = Surface(sprite)->stamps.size();
  Step(200);
  EXPECT_EQ(Surface(sprite)->stamps.size(), frozen);
  EXPECT_TRUE(tazzle::IsSlowDrawingRunning());
  tazzle::SetSlowDrawersRunning(true);
  Step(2);
  EXPECT_GT(Surface(sprite)->stamps.size(), frozen);
}

TEST_F(SlowDrawerTest, FinishingAtOnceCompletesTheStrokeThroughItsLastPoint) {
  struct Case {
    const char* how;
  };
  for (const char* how : {"of", "all", "destroyed"}) {
    SCOPED_TRACE(how);
    std::unique_ptr<tazzle::CTazzleDrawingData> drawing =
        Stroke({Vec(10, 10), Vec(110, 10), Vec(110, 110)});
    vemo::CSmartPtr<vemo::CSprite> sprite = tazzle::CreateSlowDrawing(drawing.get(), 4000);
    WaitDelay();
    Step(2);
    ASSERT_TRUE(tazzle::IsSlowDrawingRunning());
    if (std::string(how) == "of") tazzle::FinishSlowDrawersOf(drawing.get());
    if (std::string(how) == "all") tazzle::FinishAllSlowDrawers();
    if (std::string(how) == "destroyed") drawing.reset();
    // Killed but not yet deleted: still counted until the scheduler's visit.
    EXPECT_TRUE(tazzle::IsSlowDrawingRunning());
    ASSERT_FALSE(Surface(sprite)->stamps.empty());
    EXPECT_NEAR(Surface(sprite)->stamps.back().x, 110 - sprite->GetX(), 2);
    EXPECT_NEAR(Surface(sprite)->stamps.back().y, 110 - sprite->GetY(), 2);
    vemo::CFakeThread::UpdateAll(0);
    EXPECT_FALSE(tazzle::IsSlowDrawingRunning());
  }
}

TEST_F(SlowDrawerTest, FinishingOneDrawingLeavesTheOthersDrawing) {
  std::unique_ptr<tazzle::CTazzleDrawingData> a = Stroke({Vec(10, 10), Vec(310, 10)});
  std::unique_ptr<tazzle::CTazzleDrawingData> b = Stroke({Vec(10, 50), Vec(310, 50)});
  vemo::CSmartPtr<vemo::CSprite> sa = tazzle::CreateSlowDrawing(a.get(), 3000);
  vemo::CSmartPtr<vemo::CSprite> sb = tazzle::CreateSlowDrawing(b.get(), 3000);
  tazzle::FinishSlowDrawersOf(a.get());
  vemo::CFakeThread::UpdateAll(0);
  ASSERT_EQ(tazzle::GetSlowDrawers().size(), 1u);
  EXPECT_EQ(tazzle::GetSlowDrawers().front()->GetDrawing(), b.get());
}

TEST_F(SlowDrawerTest, FinishingDrawingsInAnyOrderEndsExactlyTheirDrawers) {
  // Five drawings, the second drawn twice (two sprites); they end in an order
  // unlike the one they started in, and the rest keep drawing each time.
  std::vector<std::unique_ptr<tazzle::CTazzleDrawingData>> drawings;
  std::vector<vemo::CSmartPtr<vemo::CSprite>> sprites;
  for (int i = 0; i < 5; ++i) {
    drawings.push_back(Stroke({Vec(10, 10.0f + 20 * i), Vec(310, 10.0f + 20 * i)}));
    sprites.push_back(tazzle::CreateSlowDrawing(drawings.back().get(), 3000));
  }
  sprites.push_back(tazzle::CreateSlowDrawing(drawings[1].get(), 3000));
  ASSERT_EQ(tazzle::GetSlowDrawers().size(), 6u);

  for (int gone : {1, 4, 0, 3, 2}) {
    drawings[static_cast<std::size_t>(gone)].reset();  // ends its drawers
    std::vector<const tazzle::CTazzleDrawingData*> running;
    for (const auto& d : drawings)
      if (d) running.push_back(d.get());
    vemo::CFakeThread::UpdateAll(0);  // deletes the ended drawers
    std::vector<const tazzle::CTazzleDrawingData*> left;
    for (const tazzle::CSlowDrawer* drawer : tazzle::GetSlowDrawers()) {
      EXPECT_FALSE(drawer->IsDead());
      left.push_back(drawer->GetDrawing());
    }
    std::sort(left.begin(), left.end());
    std::sort(running.begin(), running.end());
    EXPECT_EQ(left, running) << "after drawing " << gone << " ended";
  }
  EXPECT_FALSE(tazzle::IsSlowDrawingRunning());
}

TEST_F(SlowDrawerTest, StampPointStrokeStampsOncePerPointReachedAtThePreviousPoint) {
  std::unique_ptr<tazzle::CTazzleDrawingData> drawing = Stroke({Vec(10, 10), Vec(100, 10)});
  drawing->StampPoints = {Vec(10, 10), Vec(20, 10), Vec(30, 10), Vec(40, 10)};
  vemo::CSmartPtr<vemo::CSprite> sprite = tazzle::CreateSlowDrawing(drawing.get(), 1000);
  ASSERT_TRUE(sprite);
  // Speed 25 per step: two points (10 each) fit the first step, the third
  // point (budget 5 left, stamp points do not split) too.
  WaitDelay();
  Step(2);
  const std::vector<vemo_test::CStampRecord>& stamps = Surface(sprite)->stamps;
  ASSERT_EQ(stamps.size(), 3u);
  EXPECT_EQ(stamps[0].x, 10 - sprite->GetX());
  EXPECT_EQ(stamps[1].x, 20 - sprite->GetX());
  EXPECT_EQ(stamps[2].x, 30 - sprite->GetX());
}

TEST_F(SlowDrawerTest, SwitchMakesCreateDrawingStartEmptyAndCollectionsDrawEveryChild) {
  tazzle::SetSlowDrawing(true, 2000);
  std::unique_ptr<tazzle::CTazzleDrawingData> single = Stroke({Vec(10, 10), Vec(60, 10)});
  vemo::CSmartPtr<vemo::CSprite> sprite = tazzle::CreateDrawing(single.get(), 0, 1.0f);
  ASSERT_TRUE(sprite);
  EXPECT_TRUE(Surface(sprite)->stamps.empty());
  EXPECT_EQ(tazzle::GetSlowDrawers().size(), 1u);

  tazzle::CTazzleDrawingDataCollection collection;
  collection.AddDrawing(Stroke({Vec(10, 10), Vec(60, 10)}).release());
  collection.AddDrawing(Stroke({Vec(10, 40), Vec(60, 40)}).release());
  collection.MoveByOffset = vemo::CVector2<int>(100, 0);
  vemo::CSmartPtr<vemo::CSprite> whole = tazzle::CreateDrawing(&collection, 0, 1.0f);
  ASSERT_TRUE(whole);
  EXPECT_EQ(tazzle::GetSlowDrawers().size(), 3u);
  tazzle::FinishAllSlowDrawers();
  // Drawn where the offset puts it; the data stay where they were.
  ASSERT_FALSE(Surface(whole)->stamps.empty());
  EXPECT_NEAR(Surface(whole)->stamps.back().x + whole->GetX(), 160, 2);
  EXPECT_EQ(collection.Children.front()->DrawingPoints.front().x, 10.0f);
  vemo::CFakeThread::UpdateAll(0);
  EXPECT_FALSE(tazzle::IsSlowDrawingRunning());
}

TEST_F(SlowDrawerTest, ACentreAtTheIntsBoundsIsHeldThereNotWrappedAround) {
  // A solution or level file may give the centre any int; the sprite lies left
  // of and below zero here, so the centre relative to it passes the bounds.
  std::unique_ptr<tazzle::CTazzleDrawingData> drawing = Stroke({Vec(-20, 40), Vec(40, 40)});
  drawing->CenterPoint = vemo::CVector2<int>(std::numeric_limits<int>::max(),
                                             std::numeric_limits<int>::min());
  vemo::CSmartPtr<vemo::CSprite> sprite = tazzle::CreateSlowDrawing(drawing.get(), 2000);
  ASSERT_TRUE(sprite);
  ASSERT_LT(sprite->GetX(), 0);
  ASSERT_GT(sprite->GetY(), 0);
  const vemo::CSprite::CRotationCenter* centre = sprite->GetRotationCenter();
  ASSERT_NE(centre, nullptr);
  EXPECT_FLOAT_EQ(centre->cx, static_cast<float>(std::numeric_limits<int>::max()));
  EXPECT_FLOAT_EQ(centre->cy, static_cast<float>(std::numeric_limits<int>::min()));
}

}  // namespace
