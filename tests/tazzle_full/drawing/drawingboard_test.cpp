// The eraser on memory-backed stamping surfaces: EraseAlong rubs the eraser
// into the pixels of the sprites the mouse passes over (read back), by the
// box hit test with the eraser's margin, the turned box of a turned sprite
// and the 2-pixel move threshold; CommitStroke erases the drawing data along
// the recorded path, with the scale rule, and leaves everything alone without
// a path, a drawing or drawing points.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "tazzle_full/drawing/cdrawingboard.h"
#include "tazzle_full/drawing/ctazzledrawingdata.h"
#include "tazzle_full/support/drawingtestgfx.h"

namespace {

using Vec = vemo::CVector2<float>;
using SpriteHandle = vemo::CSmartPtr<vemo::CSprite>;
constexpr float kQuarterTurn = 1.57079633f;

class DrawingBoardTest : public ::testing::Test {
 protected:
  DrawingBoardTest() {
    gfx.factory.AddImage("data/gfx/brushes/eraser_dab.png", 6, 6);
    std::ofstream(gfx.environment.Path() + "/data/gfx/eraser_brush.xml")
        << "<Brush type=\"brush_eraser\"><BrushImage image_file=\"data/gfx/brushes/eraser_dab.png\"/>"
           "<ScatterVector x=\"0\" y=\"0\"/><AngleJitter>0</AngleJitter><Repeat>2</Repeat>"
           "<Spacing>0</Spacing><RotateBasedOnVelocity>0</RotateBasedOnVelocity></Brush>\n";
    board = std::make_unique<tazzle::CDrawingBoard>();
  }

  // An opaque drawn sprite of w x h pixels at (x, y).
  SpriteHandle DrawnSprite(int x, int y, int w, int h) {
    vemo_test::CStampingPixel* surface = gfx.factory.MakeCanvas("drawn", w, h);
    for (int py = 0; py < h; ++py)
      for (int px = 0; px < w; ++px) surface->PutPixel(px, py, {20, 30, 40, 255});
    SpriteHandle sprite(new vemo::CSprite(surface));
    sprite->SetPosition(x, y);
    return sprite;
  }
  static int Alpha(const SpriteHandle& sprite, int x, int y) {
    return sprite->GetImage(sprite.Get())->GetPixel(x, y).a;
  }
  static std::size_t Stamps(const SpriteHandle& sprite) {
    return static_cast<vemo_test::CStampingPixel*>(sprite->GetImage(sprite.Get()))->stamps.size();
  }

  tazzle_test::CDrawingTestGfx gfx;
  std::unique_ptr<tazzle::CDrawingBoard> board;
};

TEST_F(DrawingBoardTest, ErasesThePixelsUnderThePathOfTouchedSpritesOnly) {
  ASSERT_FALSE(board->myEraserBrush.IsEmpty());
  SpriteHandle drawn = DrawnSprite(200, 100, 100, 60);
  SpriteHandle far = DrawnSprite(600, 500, 50, 50);
  board->mySprites = {drawn, SpriteHandle(), far};
  board->EraseAlong(Vec(220.0f, 130.0f));
  board->EraseAlong(Vec(280.0f, 130.0f));
  ASSERT_EQ(board->myPoints.size(), 2u);
  for (int x = 22; x <= 78; x += 4) EXPECT_EQ(Alpha(drawn, x, 30), 0) << x;
  EXPECT_EQ(Alpha(drawn, 50, 10), 255);
  EXPECT_EQ(Alpha(drawn, 50, 50), 255);
  EXPECT_EQ(Alpha(drawn, 5, 30), 255);
  EXPECT_EQ(Alpha(drawn, 95, 30), 255);
  EXPECT_EQ(Stamps(far), 0u);
}

TEST_F(DrawingBoardTest, ATurnedSpriteIsHitByItsTurnedBoxAndErasedInItsOwnImage) {
  // 100 x 60 at (200, 100) turned a quarter: the box 220..280 x 80..180.
  SpriteHandle drawn = DrawnSprite(200, 100, 100, 60);
  drawn->SetAngle(kQuarterTurn);
  const vemo::CRect<int> rect = drawn->GetRect();
  const vemo::CRect<int> turned = tazzle::GetRotatedSpriteRect(rect, kQuarterTurn);
  EXPECT_NEAR(turned.w, rect.h, 1);
  EXPECT_NEAR(turned.h, rect.w, 1);
  const float cx = static_cast<float>(rect.x) + static_cast<float>(rect.w) * 0.5f;
  const float cy = static_cast<float>(rect.y) + static_cast<float>(rect.h) * 0.5f;
  // Within the turned box but outside the unturned one: touching.
  EXPECT_TRUE(tazzle::DoesSegmentTouchSprite(*board, Vec(cx, cy - 45.0f), Vec(cx, cy - 44.0f),
                                             drawn));
  // A vertical stroke down the middle of the turned picture is a horizontal
  // one across the middle of its own image.
  board->mySprites = {drawn};
  board->EraseAlong(Vec(cx, cy - 40.0f));
  board->EraseAlong(Vec(cx, cy + 40.0f));
  for (int x = 14; x <= 86; x += 4) EXPECT_EQ(Alpha(drawn, x, 30), 0) << x;
  EXPECT_EQ(Alpha(drawn, 50, 5), 255);
  EXPECT_EQ(Alpha(drawn, 50, 55), 255);
  EXPECT_EQ(Alpha(drawn, 3, 30), 255);
}

TEST_F(DrawingBoardTest, HitTestAndMoveThresholdTable) {
  SpriteHandle drawn = DrawnSprite(200, 100, 100, 60);
  struct Case {
    Vec a;
    Vec b;
    bool touches;
  };
  const Case cases[] = {
      {{150.0f, 130.0f}, {196.0f, 130.0f}, true},   // ends 4 pixels left of the box
      {{150.0f, 130.0f}, {194.0f, 130.0f}, false},  // 6 pixels off
      {{150.0f, 50.0f}, {350.0f, 200.0f}, true},    // crosses without an end inside
      {{250.0f, 166.0f}, {260.0f, 166.0f}, false},  // below, past the margin
  };
  for (const Case& c : cases)
    EXPECT_EQ(tazzle::DoesSegmentTouchSprite(*board, c.a, c.b, drawn), c.touches)
        << c.a.x << "," << c.a.y << " -> " << c.b.x << "," << c.b.y;

  board->mySprites = {drawn};
  // The first step is always taken (a diagonal from p + (1, 1) to p, shorter
  // than the brush's 2-pixel spacing, so its stamp comes with the next one).
  board->EraseAlong(Vec(250.0f, 130.0f));
  ASSERT_EQ(board->myPoints.size(), 1u);
  board->EraseAlong(Vec(252.0f, 130.0f));  // exactly 2 pixels: ignored
  EXPECT_EQ(board->myPoints.size(), 1u);
  EXPECT_EQ(Stamps(drawn), 0u);
  board->EraseAlong(Vec(252.1f, 130.0f));  // 2.1 pixels: stamped and recorded
  EXPECT_EQ(board->myPoints.size(), 2u);
  EXPECT_GT(Stamps(drawn), 0u);
  EXPECT_EQ(Alpha(drawn, 51, 30), 0);
}

// A horizontal stroke from (100, 100) to (200, 100) with a stamp every 2.
tazzle::CTazzleDrawingDataCollection* Stroke() {
  std::vector<Vec> points;
  for (int x = 100; x <= 200; x += 2) points.emplace_back(static_cast<float>(x), 100.0f);
  auto* drawing = new tazzle::CTazzleDrawingData(points, vemo::CColor<unsigned char>(1, 2, 3, 255),
                                                 vemo::CVector2<int>());
  drawing->StampPoints = points;
  auto* collection = new tazzle::CTazzleDrawingDataCollection();
  collection->AddDrawing(drawing);
  collection->RecalculateBounds();
  return collection;
}

bool HasStampNear(const tazzle::CTazzleDrawingData* drawing, float x) {
  for (const Vec& p : drawing->StampPoints)
    if (std::fabs(p.x - x) < 0.01f && std::fabs(p.y - 100.0f) < 0.01f) return true;
  return false;
}

TEST_F(DrawingBoardTest, CommitStrokeErasesTheDrawingDataByTheScale) {
  struct Case {
    float scale;
    float lastErased;  // every stamp from 150 - this to 150 + this goes
    float firstKept;
  };
  // The radius is 5 in drawing units at scale 1 and 10 at scale 0.5.
  const Case cases[] = {{1.0f, 4.0f, 6.0f}, {1.000001f, 4.0f, 6.0f}, {0.5f, 8.0f, 12.0f}};
  for (const Case& c : cases) {
    std::unique_ptr<tazzle::CTazzleDrawingDataCollection> drawing(Stroke());
    board->myDrawingData = drawing.get();
    board->myScale = c.scale;
    board->EraseAlong(Vec(150.0f, 80.0f));
    board->EraseAlong(Vec(150.0f, 120.0f));
    board->CommitStroke();
    EXPECT_EQ(board->myDrawingData, nullptr);
    EXPECT_TRUE(board->myPoints.empty());
    const tazzle::CTazzleDrawingData* stroke = drawing->Children[0];
    for (float d = 0.0f; d <= c.lastErased; d += 2.0f) {
      EXPECT_FALSE(HasStampNear(stroke, 150.0f - d)) << c.scale << " " << d;
      EXPECT_FALSE(HasStampNear(stroke, 150.0f + d)) << c.scale << " " << d;
    }
    // The kept stamps are back where they were.
    EXPECT_TRUE(HasStampNear(stroke, 150.0f - c.firstKept)) << c.scale;
    EXPECT_TRUE(HasStampNear(stroke, 150.0f + c.firstKept)) << c.scale;
    EXPECT_TRUE(HasStampNear(stroke, 100.0f)) << c.scale;
    EXPECT_TRUE(HasStampNear(stroke, 200.0f)) << c.scale;
  }
}

TEST_F(DrawingBoardTest, CommitStrokeWithoutPathOrDrawingChangesNothing) {
  std::unique_ptr<tazzle::CTazzleDrawingDataCollection> drawing(Stroke());
  const std::vector<Vec> before = drawing->Children[0]->StampPoints;
  board->myDrawingData = drawing.get();
  board->CommitStroke();  // no path
  EXPECT_EQ(board->myDrawingData, drawing.get());
  EXPECT_EQ(drawing->Children[0]->StampPoints, before);

  tazzle::CTazzleDrawingDataCollection empty;
  board->myDrawingData = &empty;
  board->EraseAlong(Vec(150.0f, 100.0f));
  board->CommitStroke();  // an empty drawing
  EXPECT_EQ(board->myDrawingData, &empty);
  EXPECT_EQ(board->myPoints.size(), 1u);

  board->myDrawingData = nullptr;
  board->CommitStroke();  // no drawing
  EXPECT_EQ(board->myPoints.size(), 1u);

  // A scale of 0 cannot be undone: the drawing is erased unscaled.
  board->myDrawingData = drawing.get();
  board->myScale = 0.0f;
  board->EraseAlong(Vec(150.0f, 110.0f));
  board->CommitStroke();
  EXPECT_FALSE(HasStampNear(drawing->Children[0], 150.0f));
  EXPECT_TRUE(HasStampNear(drawing->Children[0], 200.0f));
}

}  // namespace
