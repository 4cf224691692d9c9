// The drawing renderer: sprite sizes and places, what is stamped (drawing
// points or thinned stamp points), collections with a move-by offset that
// leave their data alone, the side cap, the brush loading rules, and the
// stamp points the eraser gets from a drawing's brush file.
#include "tazzle_full/drawing/drawingrenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "tazzle_full/drawing/ctazzledrawingdata.h"
#include "tazzle_full/support/drawingtestgfx.h"

namespace {

using Vec = vemo::CVector2<float>;
using vemo::CRect;

// Each test gets a fresh fixture, and with it a fresh recording graphics set-up, so stamps and log
// counts start anew.
class DrawingRendererTest : public ::testing::Test {
 protected:
  // Gives null when the surface is not a CStampingPixel. The tests use the result unchecked, so
  // they rely on gfx being the factory behind each sprite.
  static vemo_test::CStampingPixel* Surface(const vemo::CSmartPtr<vemo::CSprite>& sprite) {
    return dynamic_cast<vemo_test::CStampingPixel*>(sprite->GetImage(sprite.Get()));
  }
  // The caller owns the result: tests hold it in a unique_ptr or hand it to a collection. The
  // default centre (0, 0) counts as having no centre point.
  static tazzle::CTazzleDrawingData* Stroke(std::vector<Vec> points,
                                            vemo::CVector2<int> center = {0, 0}) {
    return new tazzle::CTazzleDrawingData(points, vemo::CColor<unsigned char>(200, 10, 20, 255),
                                          center);
  }

  tazzle_test::CDrawingTestGfx gfx;
};

// A single point has a box of no size, which the dab's radius widens on each side: 40 - 3 = 37, 60
// - 3 = 57, and 3 + 3 = 6 across.
TEST_F(DrawingRendererTest, OnePointGivesABrushSizedSpriteWithNothingStamped) {
  std::unique_ptr<tazzle::CTazzleDrawingData> drawing(Stroke({Vec(40.0f, 60.0f)}));
  vemo::CSmartPtr<vemo::CSprite> sprite = tazzle::CreateDrawing(drawing.get(), 0, 1.0f);
  ASSERT_TRUE(sprite);
  // The 4 x 4 dab has the radius 3.
  EXPECT_EQ(sprite->GetRect(), CRect<int>(37, 57, 6, 6));
  EXPECT_EQ(sprite->GetZ(), 110);
  EXPECT_TRUE(Surface(sprite)->stamps.empty());
}

TEST_F(DrawingRendererTest, StrokeIsStampedInItsColourAroundItsCentrePoint) {
  std::unique_ptr<tazzle::CTazzleDrawingData> drawing(
      Stroke({Vec(10.0f, 20.0f), Vec(50.0f, 20.0f), Vec(50.0f, 40.0f)}, {30, 25}));
  vemo::CSmartPtr<vemo::CSprite> sprite = tazzle::CreateDrawing(drawing.get(), 0, 1.0f);
  ASSERT_TRUE(sprite);
  // The points span 10 to 50 and 20 to 40; 3 more on each side gives the corner (7, 17) and the
  // size 46 by 26.
  EXPECT_EQ(sprite->GetRect(), CRect<int>(7, 17, 46, 26));
  ASSERT_NE(sprite->GetRotationCenter(), nullptr);
  // The box's own middle would be (30, 30), so the y of 25 shows that the drawing's centre point
  // is what counts.
  EXPECT_EQ(sprite->GetCenterPosition(), Vec(30.0f, 25.0f));
  const vemo::CColor<unsigned char> pixel = Surface(sprite)->GetPixel(30 - 7, 20 - 17);
  EXPECT_EQ(pixel.r, 200);
  EXPECT_EQ(pixel.a, 255);
  // Scene point (20, 35) is inside the sprite's box but away from both segments, so no ink may
  // reach it.
  EXPECT_EQ(Surface(sprite)->GetPixel(20 - 7, 35 - 17).a, 0);
}

TEST_F(DrawingRendererTest, StampPointsCloserThanAThirdOfTheRepeatAreSkipped) {
  vemo::CSmartPtr<vemo::CSprite> sprite = tazzle::CreateStrokeSprite(
      {Vec(0.0f, 0.0f), Vec(20.0f, 20.0f)}, tazzle::GetDrawingBrush("data/gfx/tazzle_brush.xml"),
      vemo::CColor<unsigned char>(0, 0, 0, 255), 3, 1.0f);
  ASSERT_TRUE(sprite);
  // Repeat 2: a stamp point is drawn when more than 0.66 from the one before;
  // the first is compared with (0, 0).
  const std::vector<Vec> stampPoints{Vec(0.5f, 0.0f),   Vec(10.0f, 10.0f), Vec(10.5f, 10.0f),
                                     Vec(11.2f, 10.0f), Vec(11.3f, 10.0f), Vec(15.0f, 15.0f)};
  tazzle::StampStroke({Vec(0.0f, 0.0f), Vec(20.0f, 20.0f)}, stampPoints,
                      tazzle::GetDrawingBrush("data/gfx/tazzle_brush.xml"),
                      vemo::CColor<unsigned char>(), 0, sprite.Get());
  // The points at 0.5, 10.5 and 11.3 are too close and drop out. The rest land at 10 + 3 = 13,
  // 11.2 + 3 = 14.2, which becomes 14, and 15 + 3 = 18. A count of 3 also shows that
  // CreateStrokeSprite stamped nothing itself.
  const std::vector<vemo_test::CStampRecord>& stamps = Surface(sprite)->stamps;
  ASSERT_EQ(stamps.size(), 3u);
  // Stamp positions are relative to the sprite at (-3, -3).
  EXPECT_EQ(stamps[0].x, 13);
  EXPECT_EQ(stamps[1].x, 14);
  EXPECT_EQ(stamps[2].x, 18);
}

TEST_F(DrawingRendererTest, CollectionWithAMoveByOffsetRendersMovedAndKeepsItsData) {
  tazzle::CTazzleDrawingDataCollection collection;
  collection.AddDrawing(Stroke({Vec(100.0f, 100.0f), Vec(140.0f, 100.0f)}, {120, 100}));
  collection.AddDrawing(Stroke({Vec(100.0f, 130.0f), Vec(140.0f, 150.0f)}, {130, 140}));
  collection.MoveByOffset = vemo::CVector2<int>(5, 0);
  // The second pass would come out 5 pixels further right if the first had written the offset into
  // the stored points.
  for (int render = 0; render < 2; ++render) {
    SCOPED_TRACE(render);
    vemo::CSmartPtr<vemo::CSprite> sprite = tazzle::CreateDrawing(&collection, 0, 1.0f);
    ASSERT_TRUE(sprite);
    // Both children together span 100 to 140 and 100 to 150. Moved by 5 and widened by 3, that
    // starts at 105 - 3 = 102 and is 46 by 56.
    EXPECT_EQ(sprite->GetRect(), CRect<int>(102, 97, 46, 56));
    // The last child with a centre point other than (0, 0) gives the
    // rotation centre, moved too.
    EXPECT_EQ(sprite->GetCenterPosition(), Vec(135.0f, 140.0f));
    // Unmoved, the stroke's box would end at 143, so ink at 144 proves that the stamps moved along
    // with the sprite.
    EXPECT_GT(Surface(sprite)->GetPixel(144 - 102, 100 - 97).a, 0);
    EXPECT_EQ(collection.Children[0]->DrawingPoints[0], Vec(100.0f, 100.0f));
    EXPECT_EQ(collection.Children[0]->CenterPoint, vemo::CVector2<int>(120, 100));
  }
}

TEST_F(DrawingRendererTest, EachChildIsStampedInItsOwnColour) {
  tazzle::CTazzleDrawingDataCollection collection;
  tazzle::CTazzleDrawingData* blue = Stroke({Vec(0.0f, 0.0f), Vec(40.0f, 0.0f)});
  blue->Color = vemo::CColor<unsigned char>(0, 0, 250, 255);
  collection.AddDrawing(blue);
  collection.AddDrawing(Stroke({Vec(0.0f, 30.0f), Vec(40.0f, 30.0f)}));
  vemo::CSmartPtr<vemo::CSprite> sprite = tazzle::CreateDrawing(&collection, 0, 1.0f);
  ASSERT_TRUE(sprite);
  // The sprite's corner is at (-3, -3), so these two pixels are the scene points (20, 0) and (20,
  // 30), the middle of each stroke.
  EXPECT_EQ(Surface(sprite)->GetPixel(23, 3).b, 250);
  EXPECT_EQ(Surface(sprite)->GetPixel(23, 33).r, 200);
}

// Having nothing to draw is a quiet outcome for known types. Only the null pointer takes the path
// that logs an unrecognised type, hence the count of 0 before it and 1 after.
TEST_F(DrawingRendererTest, NothingToDrawGivesAnEmptyHandle) {
  tazzle::CTazzleDrawingDataCollection empty;
  EXPECT_FALSE(tazzle::CreateDrawing(&empty, 0, 1.0f));
  tazzle::CTazzleDrawingDataCollection withEmptyChild;
  withEmptyChild.Children.push_back(new tazzle::CTazzleDrawingData());
  EXPECT_FALSE(tazzle::CreateDrawing(&withEmptyChild, 0, 1.0f));
  tazzle::CTazzleDrawingData noPoints;
  EXPECT_FALSE(tazzle::CreateDrawing(&noPoints, 0, 1.0f));
  EXPECT_EQ(gfx.logLines.Count("CreateDrawing - couldn't recognize the type of CTazzleDrawingData"),
            0);
  EXPECT_FALSE(tazzle::CreateDrawing(nullptr, 0, 1.0f));
  EXPECT_EQ(gfx.logLines.Count("CreateDrawing - couldn't recognize the type of CTazzleDrawingData"),
            1);
}

TEST_F(DrawingRendererTest, SurfacesLargerThanTheCapAreNotMade) {
  struct Case {
    float right;
    float scale;
    bool made;
  };
  // The width is right / scale + 6, for example 1200 / 0.29 + 6 = 4143, and 4096 is the largest
  // that passes. A scale of 0 or NaN gives no usable size and must be refused as well.
  const Case kCases[] = {
      {4000.0f, 1.0f, true},    // 4006 wide
      {4090.0f, 1.0f, true},    // exactly 4096
      {4091.0f, 1.0f, false},   // 4097
      {1000.0f, 0.29f, true},   // 3454
      {1200.0f, 0.29f, false},  // 4143
      {100.0f, 0.0f, false},   {100.0f, std::numeric_limits<float>::quiet_NaN(), false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.right << " at " << c.scale);
    std::unique_ptr<tazzle::CTazzleDrawingData> drawing(
        Stroke({Vec(0.0f, 0.0f), Vec(c.right, 10.0f)}));
    // The log keeps growing over the cases, so each refusal is measured as one more type 3 line
    // than before.
    const int errors = static_cast<int>(gfx.logLines.OfType(3).size());
    vemo::CSmartPtr<vemo::CSprite> sprite = tazzle::CreateDrawing(drawing.get(), 0, c.scale);
    EXPECT_EQ(static_cast<bool>(sprite), c.made);
    EXPECT_EQ(static_cast<int>(gfx.logLines.OfType(3).size()), errors + (c.made ? 0 : 1));
  }
}

TEST_F(DrawingRendererTest, ScaledDrawingIsResizedBackToItsBox) {
  std::unique_ptr<tazzle::CTazzleDrawingData> drawing(
      Stroke({Vec(0.0f, 0.0f), Vec(100.0f, 50.0f)}));
  vemo::CSmartPtr<vemo::CSprite> sprite = tazzle::CreateDrawing(drawing.get(), 0, 0.5f);
  // The 6-pixel margin is added after scaling up, so halving leaves 103 by 53 rather than 106 by
  // 56, while the corner still sits 3 pixels out.
  ASSERT_TRUE(sprite);
  // 200 + 6 by 100 + 6 pixels, shown at half that size.
  EXPECT_EQ(sprite->GetRect(), CRect<int>(-3, -3, 103, 53));
}

// The first two checks need the untouched defaults, so no earlier test in the process may leave
// these settings changed.
TEST_F(DrawingRendererTest, SlowDrawingSwitchTimeAndRunFlagAreKept) {
  EXPECT_FALSE(tazzle::IsSlowDrawingOn());
  EXPECT_EQ(tazzle::GetSlowDrawingTime(), 1000);
  tazzle::SetSlowDrawing(true, 2500);
  tazzle::SetSlowDrawersRunning(false);
  EXPECT_TRUE(tazzle::IsSlowDrawingOn());
  EXPECT_EQ(tazzle::GetSlowDrawingTime(), 2500);
  EXPECT_FALSE(tazzle::AreSlowDrawersRunning());
  // The drawing itself is the slow drawers' business (slowdrawer_test.cpp).
  EXPECT_FALSE(tazzle::IsSlowDrawingRunning());
  // The settings live outside the fixture and would otherwise leak into later tests.
  tazzle::SetSlowDrawing(false, 1000);
  tazzle::SetSlowDrawersRunning(true);
}

// One brush is carried through the steps, and its spacing tells which file it holds: 6 for the
// dashed brush, 0 for the default.
TEST_F(DrawingRendererTest, BrushLoadingRefusesUnconfinedNamesAndKeepsUnreadableOnes) {
  std::unique_ptr<vemo::CBrush> brush;
  EXPECT_TRUE(tazzle::LoadBrush(&brush, "data/gfx/dashed_brush.xml"));
  ASSERT_TRUE(brush != nullptr);
  EXPECT_EQ(brush->Spacing, 6.0f);

  // A refused name is logged and gives the default brush.
  EXPECT_TRUE(tazzle::LoadBrush(&brush, "../outside.xml"));
  EXPECT_EQ(brush->Spacing, 0.0f);
  EXPECT_EQ(gfx.logLines.Count("Refused file name: ../outside.xml"), 1);

  // A file without stamp images leaves the brush as it was.
  {
    std::ofstream out(gfx.environment.Path() + "/data/gfx/bare.xml");
    out << "<Brush type=\"brush_tazzle\"><Repeat>3</Repeat></Brush>\n";
  }
  // Comparing addresses shows that the very same brush object stays in place, not an equal new
  // one.
  vemo::CBrush* held = brush.get();
  EXPECT_FALSE(tazzle::LoadBrush(&brush, "data/gfx/bare.xml"));
  EXPECT_EQ(brush.get(), held);

  // Without any readable brush a null brush becomes an empty one.
  std::filesystem::remove(gfx.environment.Path() + "/data/gfx/tazzle_brush.xml");
  std::unique_ptr<vemo::CBrush> none;
  EXPECT_FALSE(tazzle::LoadBrush(&none, "data/gfx/missing.xml"));
  ASSERT_TRUE(none != nullptr);
  EXPECT_TRUE(none->IsEmpty());
}

// The stamp point maker is a process-wide hook, so it is installed here and taken out again at the
// end.
TEST_F(DrawingRendererTest, EraserGetsStampPointsFromTheDrawingsBrush) {
  tazzle::InstallDrawingStampPoints();
  std::unique_ptr<tazzle::CTazzleDrawingData> drawing(
      Stroke({Vec(10.0f, 10.0f), Vec(30.0f, 10.0f)}));
  drawing->EraseAt(Vec(20.0f, 10.0f), 3.0f);
  // Stamps every 2 pixels from 12 to 30; those within 3 of 20 collapse onto
  // their neighbours.
  ASSERT_EQ(drawing->StampPoints.size(), 10u);
  // The stamps at 18, 20 and 22 were within reach of the eraser. They are moved and not removed,
  // which is why the count is still (30 - 12) / 2 + 1 = 10.
  for (const Vec& p : drawing->StampPoints) EXPECT_FALSE(std::fabs(p.x - 20.0f) < 3.0f) << p.x;
  tazzle::SetStampPointMaker(nullptr);
}

}  // namespace
