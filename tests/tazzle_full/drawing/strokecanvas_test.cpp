// The stroke canvas: the shown rectangle at the press and as the stroke grows,
// the cut-out of a finished stroke read back pixel by pixel, and the edges
// (a second press, a move without a press, a stroke begun off the screen).
#include <gtest/gtest.h>

#include <memory>

#include "tazzle_full/drawing/cstrokecanvas.h"
#include "tazzle_full/support/drawingtestgfx.h"

namespace {

using tazzle::CStrokeCanvas;
using vemo::CRect;
using vemo::CVector2;

// Pairs DestroyStrokeCanvas with CreateStrokeCanvas. unique_ptr skips its deleter for a null
// pointer, so the null case needs its own direct call, in the last test.
struct CanvasDeleter {
  void operator()(CStrokeCanvas* canvas) const { tazzle::DestroyStrokeCanvas(canvas); }
};
using CanvasPtr = std::unique_ptr<CStrokeCanvas, CanvasDeleter>;

class StrokeCanvasTest : public ::testing::Test {
 protected:
  // The body of each test starts with a new canvas and no stroke under way.
  StrokeCanvasTest() : canvas(tazzle::CreateStrokeCanvas(false)) {}

  vemo_test::CStampingPixel* Surface() const {
    // An unchecked cast: it holds only while the canvas surface comes from the stamping test
    // graphics.
    return static_cast<vemo_test::CStampingPixel*>(canvas->GetCanvasSurface());
  }

  // Declared before the canvas on purpose: members are built in this order and destroyed in
  // reverse, so the graphics exist for the canvas's whole life.
  tazzle_test::CDrawingTestGfx gfx;
  CanvasPtr canvas;
};

TEST_F(StrokeCanvasTest, CanvasCoversTheScreenWithABorder) {
  vemo::CSprite* sprite = canvas->GetCanvasSprite().Get();
  ASSERT_NE(sprite, nullptr);
  // Rectangles are x, y, width, height: 50 pixels of border on each side of 1024 x 768, so the
  // right edge is at 1074 and the bottom at 818.
  EXPECT_EQ(sprite->GetRect(), CRect<int>(-50, -50, 1124, 868));
  EXPECT_EQ(sprite->GetZ(), 100);
  EXPECT_FALSE(sprite->GetUseCamera());
  EXPECT_FALSE(canvas->GetBrush()->IsEmpty());
  EXPECT_EQ(canvas->GetBrushFile(), "data/gfx/tazzle_brush.xml");
}

TEST_F(StrokeCanvasTest, PressShowsTwoHundredPixelsAroundThePointInsideTheSurface) {
  struct Case {
    CVector2<int> press;
    CRect<int> visible;
  };
  // The rectangle starts 100 left of and above the press and is cut only at the right and bottom.
  // For x 1000 it runs from 900 to 1074, so 174 wide; for y 720 from 620 to 818, so 198 high. The
  // press at 10, 10 keeps its corner at -90, beyond the canvas's own -50.
  const Case kCases[] = {
      {{1000, 700}, {900, 600, 174, 200}},
      {{500, 720}, {400, 620, 200, 198}},
      {{10, 10}, {-90, -90, 200, 200}},
      {{1074, 818}, {974, 718, 100, 100}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.press.x << "," << c.press.y);
    // A new canvas per case, because a press during a stroke would leave the rectangle where it
    // was.
    CanvasPtr fresh(tazzle::CreateStrokeCanvas(true));
    fresh->BeginStroke(c.press);
    EXPECT_TRUE(fresh->IsDrawing());
    EXPECT_EQ(fresh->GetVisibleRect(), c.visible);
    EXPECT_EQ(fresh->GetCanvasSprite()->GetClipRect(), c.visible);
    // The dab's half size is 3: the stamped area starts as 6 x 6 around it.
    EXPECT_EQ(fresh->GetDirtyRect(), CRect<int>(c.press.x - 3, c.press.y - 3, 6, 6));
  }
}

TEST_F(StrokeCanvasTest, ShownRectangleGrowsByOneStepPerSideAndMove) {
  canvas->BeginStroke(CVector2<int>(500, 400));
  // The steps below build on this rectangle and on each other, so a wrong start would make each
  // later row meaningless.
  ASSERT_EQ(canvas->GetVisibleRect(), CRect<int>(400, 300, 200, 200));
  struct Step {
    CVector2<int> to;
    CRect<int> visible;
  };
  // The dab is 6 pixels across: a side moves when the point comes within 6
  // of it.
  const Step kSteps[] = {
      {{593, 400}, {400, 300, 200, 200}}, {{594, 400}, {400, 300, 250, 200}},
      {{594, 400}, {400, 300, 250, 200}}, {{300, 300}, {350, 250, 300, 250}},
      {{300, 300}, {300, 250, 350, 250}}, {{640, 500}, {300, 250, 350, 300}},
  };
  for (const Step& s : kSteps) {
    SCOPED_TRACE(testing::Message() << s.to.x << "," << s.to.y);
    // At x 593 the right side, 600, is 7 away and stays; at 594 it is 6 away and moves by 50 to
    // 650. The jump to 300, 300 moves the left side only from 400 to 350, and the repeated point
    // brings it to 300.
    canvas->LineTo(s.to);
    EXPECT_EQ(canvas->GetVisibleRect(), s.visible);
    EXPECT_EQ(canvas->GetCanvasSprite()->GetClipRect(), s.visible);
    EXPECT_EQ(canvas->GetLastPoint(), s.to);
  }
}

TEST_F(StrokeCanvasTest, SecondPressOnlyMovesTheLastPoint) {
  canvas->BeginStroke(CVector2<int>(200, 200));
  canvas->BeginStroke(CVector2<int>(700, 600));
  EXPECT_EQ(canvas->GetLastPoint(), CVector2<int>(700, 600));
  EXPECT_EQ(canvas->GetVisibleRect(), CRect<int>(100, 100, 200, 200));
  // Still the 6 x 6 around the first press: the second one stamps nothing.
  EXPECT_EQ(canvas->GetDirtyRect(), CRect<int>(197, 197, 6, 6));
}

TEST_F(StrokeCanvasTest, MoveWithoutPressStampsNothing) {
  canvas->LineTo(CVector2<int>(100, 100));
  canvas->LineTo(CVector2<int>(300, 100));
  // The last point follows the pointer even with no stroke under way.
  EXPECT_EQ(canvas->GetLastPoint(), CVector2<int>(300, 100));
  EXPECT_TRUE(Surface()->stamps.empty());
  EXPECT_FALSE(tazzle::CreateSpriteFromCanvas(canvas.get()));
}

TEST_F(StrokeCanvasTest, CutOutShowsTheStrokeColourAlongThePathOnly) {
  canvas->SetColor(55, 68, 223, 255);
  canvas->BeginStroke(CVector2<int>(100, 100));
  canvas->LineTo(CVector2<int>(150, 100));
  canvas->LineTo(CVector2<int>(150, 140));
  EXPECT_FALSE(Surface()->stamps.empty());

  vemo::CSmartPtr<vemo::CSprite> stroke = tazzle::CreateSpriteFromCanvas(canvas.get());
  ASSERT_TRUE(stroke);
  // The press reaches 3 pixels around its point, each move 6 around its end: left 100 - 3 = 97,
  // top 100 - 6 = 94, right 150 + 6 = 156, bottom 140 + 6 = 146.
  EXPECT_EQ(stroke->GetRect(), CRect<int>(97, 94, 59, 52));
  EXPECT_EQ(stroke->GetZ(), 110);
  vemo::IPixel* image = stroke->GetImage(stroke.Get());
  // Along the path: the stroke colour.
  for (const CVector2<int>& p : {CVector2<int>(110, 100), CVector2<int>(130, 100),
                                 CVector2<int>(150, 120), CVector2<int>(150, 138)}) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    // Image pixels count from the cut-out's corner, so its screen position is subtracted.
    const vemo::CColor<unsigned char> pixel = image->GetPixel(p.x - 97, p.y - 94);
    EXPECT_EQ(pixel.r, 55);
    EXPECT_EQ(pixel.g, 68);
    EXPECT_EQ(pixel.b, 223);
    EXPECT_GT(pixel.a, 0);
  }
  // Away from it: transparent.
  for (const CVector2<int>& p :
       {CVector2<int>(100, 140), CVector2<int>(130, 125), CVector2<int>(110, 110)}) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    EXPECT_EQ(image->GetPixel(p.x - 97, p.y - 94).a, 0);
  }

  // The canvas is cleared and the stroke has ended.
  EXPECT_FALSE(canvas->IsDrawing());
  EXPECT_EQ(canvas->GetCanvasSprite()->GetClipRect(), CRect<int>(0, 0, 1, 1));
  // Screen point 130, 100 lay on the path; the surface starts at -50, hence the added 50.
  EXPECT_EQ(Surface()->GetPixel(130 + 50, 100 + 50).a, 0);
  EXPECT_FALSE(tazzle::CreateSpriteFromCanvas(canvas.get()));
}

TEST_F(StrokeCanvasTest, CutOutOfAStrokeBegunOffTheScreenIsClippedToTheCanvas) {
  canvas->BeginStroke(CVector2<int>(-70, -70));
  canvas->LineTo(CVector2<int>(-30, -30));
  vemo::CSmartPtr<vemo::CSprite> stroke = tazzle::CreateSpriteFromCanvas(canvas.get());
  ASSERT_TRUE(stroke);
  // The dirty area runs from -73 to -24; the canvas starts at -50.
  EXPECT_EQ(stroke->GetRect(), CRect<int>(-50, -50, 26, 26));

  // This starts a new stroke only because the cut-out above ended the first. Its area lies wholly
  // off the canvas, so no sprite results, yet the stroke must still end.
  canvas->BeginStroke(CVector2<int>(-200, -200));
  EXPECT_FALSE(tazzle::CreateSpriteFromCanvas(canvas.get()));
  EXPECT_FALSE(canvas->IsDrawing());
}

TEST_F(StrokeCanvasTest, BrushFileIsReloadedOnlyWhenItChanges) {
  canvas->SetColor(10, 20, 30, 255);
  vemo::CBrush* before = canvas->GetBrush();
  canvas->SetBrushFile("data/gfx/tazzle_brush.xml");
  // The same pointer shows that naming the current file again keeps the loaded brush.
  EXPECT_EQ(canvas->GetBrush(), before);
  canvas->SetBrushFile("data/gfx/dashed_brush.xml");
  EXPECT_EQ(canvas->GetBrushFile(), "data/gfx/dashed_brush.xml");
  EXPECT_EQ(canvas->GetBrush()->Spacing, 6.0f);
  // The colour set before the change must carry over to the newly loaded brush.
  EXPECT_EQ(canvas->GetBrush()->GetColor().r, 10);
  EXPECT_EQ(canvas->GetColor().b, 30);

  canvas->SetCanvasZ(42);
  EXPECT_EQ(canvas->GetCanvasSprite()->GetZ(), 42);
  // Two separate depths: SetCanvasZ moves the sprite being drawn on, SetSpriteZ applies to the
  // stroke cut out later.
  canvas->SetSpriteZ(7);
  canvas->BeginStroke(CVector2<int>(300, 300));
  canvas->LineTo(CVector2<int>(320, 300));
  vemo::CSmartPtr<vemo::CSprite> stroke = tazzle::CreateSpriteFromCanvas(canvas.get());
  ASSERT_TRUE(stroke);
  EXPECT_EQ(stroke->GetZ(), 7);
}

// Without the fixture: the null paths have to work with no test graphics set up.
TEST(StrokeCanvas, DestroyingNullIsIgnored) {
  tazzle::DestroyStrokeCanvas(nullptr);
  EXPECT_FALSE(tazzle::CreateSpriteFromCanvas(nullptr));
}

}  // namespace
