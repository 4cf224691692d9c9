// Drawing and erasing on the level map, on the shipped map data with
// recording surfaces: which presses start a stroke (the island view, the sea
// view under its option, not on a box or under a popup, not while the other
// button is held), the colour steps, a stroke drawn at zoom 0.5 landing in
// the scene at twice its drawn size, the stroke kept in the island's drawing
// file from one map to the next, an erase rubbing out points, and the
// removal of the path nearest the pointer.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tazzle_full/drawing/cstrokecanvas.h"
#include "tazzle_full/drawing/ctazzledrawingdata.h"
#include "tazzle_full/drawing/drawingrenderer.h"
#include "tazzle_full/map/cislandselector.h"
#include "tazzle_full/map/clevelmapwidget.h"
#include "tazzle_full/map/ctazzlelevelmapimpl.h"
#include "tazzle_full/menus/ccheapmousecontroller.h"
#include "tazzle_full/menus/ccheapwidget.h"
#include "tazzle_full/menus/cpopuphandler.h"
#include "tazzle_full/support/shippedmapscene.h"
#include "tazzle_full/utils/ccamera.h"
#include "vemo/io/temphome.h"

namespace {

using Screen = tazzle::CTazzleLevelMap::CTazzleLevelMapImpl;
using Vec = vemo::CVector2<float>;

const char kFirst[] = "data/levels/tutorial_draw_a_box.xml";
constexpr int kLeft = 1;
constexpr int kMiddle = 2;
constexpr int kRight = 4;
constexpr int kWheelUp = 8;
constexpr int kWheelDown = 16;
// The map's first ink (52, 84, 196) as a drawing stores it.
const char kInkHex[] = "_hex=\"C45434FF\"";

class MapMouseTest : public ::testing::Test {
 protected:
  // The renderer's stamp points, which the eraser rubs out.
  MapMouseTest() { tazzle::InstallDrawingStampPoints(); }
  ~MapMouseTest() override { tazzle::SetStampPointMaker(nullptr); }
  Screen& Open() { return scene.OpenAt(kFirst); }
  // A screen point whose scene point no box of the island view holds (and,
  // for the sea view, no island button: the islands' pictures cover their
  // island views).
  static vemo::CVector2<int> FreePoint(Screen& screen, bool sea = false) {
    // The island view's camera shows island 1's land only: the sea beside it
    // lies off the screen.
    const int reach = sea ? 1000 : 0;
    for (int y = 100 - reach; y < 700 + reach; y += 10)
      for (int x = 100 - reach; x < 900 + reach; x += 10) {
        const Vec p = tazzle::CCamera::GetSingletonPtr()->InverseTransform(vemo::CVector2<int>(x, y));
        bool onBox = false;
        for (tazzle::CCheapWidget* box : screen.levelMapWidget->boxes.widgets)
          onBox = onBox || box->HitTest(p);
        if (sea)
          for (tazzle::CCheapWidget* island : screen.islandSelector->islandButtons.widgets)
            onBox = onBox || island->HitTest(p);
        if (!onBox) return vemo::CVector2<int>(x, y);
      }
    ADD_FAILURE() << "no free point";
    return vemo::CVector2<int>(0, 0);
  }
  // A screen point over the box of the entry.
  static vemo::CVector2<int> BoxPoint(Screen& screen, int index) {
    for (tazzle::CCheapWidget* box : screen.levelMapWidget->boxes.widgets) {
      if (box->id != index || !box->sprite) continue;
      for (int y = -100; y < 900; y += 4)
        for (int x = -100; x < 1100; x += 4)
          if (box->HitTest(tazzle::CCamera::GetSingletonPtr()->InverseTransform(
                  vemo::CVector2<int>(x, y))))
            return vemo::CVector2<int>(x, y);
    }
    ADD_FAILURE() << "box " << index << " not on the screen";
    return vemo::CVector2<int>(0, 0);
  }
  // A stroke from `from` 120 pixels to the right, in steps of 10.
  static void Stroke(Screen& screen, vemo::CVector2<int> from, int button = kLeft) {
    screen.OnMouseMove(from.x, from.y);
    screen.OnMouseButtonDown(button);
    for (int dx = 10; dx <= 120; dx += 10) screen.OnMouseMove(from.x + dx, from.y);
    screen.OnMouseButtonUp(button);
  }

  tazzle_test::CShippedMapScene scene;
};

TEST_F(MapMouseTest, WhichPressesStartAStroke) {
  struct Case {
    const char* what;
    bool seaView;
    bool drawOnSea;
    bool onBox;
    bool popup;
    bool started;
  } cases[] = {
      {"the island view, away from the boxes", false, false, false, false, true},
      {"a box under the pointer", false, false, true, false, false},
      {"the map's popup is open", false, false, false, true, false},
      {"the sea view without its option", true, false, false, false, false},
      {"the sea view with its option", true, true, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tazzle::CGlobalOptions::GetSingletonPtr()->gameplayOptions->mapCanWeDrawOnZoomOut = c.drawOnSea;
    Screen& screen = Open();
    const vemo::CVector2<int> at = c.onBox ? BoxPoint(screen, 2) : FreePoint(screen, c.seaView);
    if (c.seaView) {
      screen.levelMapWidget->fadingOut = true;
      screen.islandSelector->hidden = false;
    }
    if (c.popup) tazzle::SetMapPopUpHandler(new tazzle::CPopUpHandler);
    const int colour = screen.colorScheme.current;
    screen.OnMouseMove(at.x, at.y);
    screen.OnMouseButtonDown(kLeft);
    EXPECT_EQ(screen.strokeStarted, c.started);
    EXPECT_EQ(screen.strokeCanvas->IsDrawing(), c.started);
    EXPECT_EQ(screen.leftButtonHeld, c.started);
    // The boxes (or island buttons) take no press while a stroke is drawn.
    tazzle::CCheapMouseController* controller = c.seaView
                                                    ? screen.islandSelector->mouseController
                                                    : screen.levelMapWidget->mouseController;
    if (controller != nullptr && c.started) {
      EXPECT_FALSE(controller->enabled);
    }
    screen.OnMouseButtonUp(kLeft);
    EXPECT_FALSE(screen.strokeStarted);
    // The wheel changes the colour whatever the view.
    screen.OnMouseButtonDown(kWheelUp);
    EXPECT_NE(screen.colorScheme.current, colour);
    tazzle::SetMapPopUpHandler(nullptr);
    scene.map->Close();
  }
}

TEST_F(MapMouseTest, TheOtherButtonWhileOneIsHeldChangesNothing) {
  Screen& screen = Open();
  const vemo::CVector2<int> at = FreePoint(screen);
  screen.OnMouseMove(at.x, at.y);
  screen.OnMouseButtonDown(kLeft);
  screen.OnMouseButtonDown(kRight);
  EXPECT_FALSE(screen.rightButtonHeld);
  EXPECT_FALSE(screen.eraseStarted);
  screen.OnMouseButtonUp(kRight);
  screen.OnMouseMove(at.x + 40, at.y);
  EXPECT_TRUE(screen.strokeStarted);
  EXPECT_EQ(screen.strokeCanvas->GetLastPoint().x, at.x + 40);
  // A left press while the right button erases is not taken either.
  screen.OnMouseButtonUp(kLeft);
  screen.OnMouseButtonDown(kRight);
  EXPECT_TRUE(screen.eraseStarted);
  screen.OnMouseButtonDown(kLeft);
  EXPECT_FALSE(screen.leftButtonHeld);
  EXPECT_FALSE(screen.strokeStarted);
  screen.OnMouseButtonUp(kRight);
  EXPECT_FALSE(screen.eraseStarted);
}

TEST_F(MapMouseTest, TheWheelAndTheMiddleButtonStepThroughTheColours) {
  Screen& screen = Open();
  const vemo::CColor<unsigned char> red(200, 10, 20, 255);
  const vemo::CColor<unsigned char> green(10, 180, 40, 255);
  screen.colorScheme.colors = {red, green};
  struct Step {
    int from;
    int button;
    int to;
  } steps[] = {{1, kWheelUp, 0}, {0, kWheelDown, 1}, {1, kMiddle, 0}, {0, kWheelUp, 1}};
  for (const Step& s : steps) {
    screen.colorScheme.current = s.from;
    screen.OnMouseButtonDown(s.button);
    EXPECT_EQ(screen.colorScheme.current, s.to) << s.from << " " << s.button;
    EXPECT_EQ(screen.strokeCanvas->GetColor(), s.to == 0 ? red : green);
  }
  // Without colours the colour stays black.
  screen.colorScheme.colors.clear();
  screen.colorScheme.current = 0;
  screen.NextDrawingColor();
  screen.PrevDrawingColor();
  EXPECT_EQ(screen.colorScheme.current, 0);
  EXPECT_EQ(screen.strokeCanvas->GetColor(), vemo::CColor<unsigned char>(0, 0, 0, 255));
}

TEST_F(MapMouseTest, AStrokeAtHalfZoomLandsInTheSceneAtTwiceItsDrawnSize) {
  Screen& screen = Open();
  tazzle::CCamera& camera = *tazzle::CCamera::GetSingletonPtr();
  tazzle::CLevelMapWidget& widget = *screen.levelMapWidget;
  // The camera manager would move the camera back.
  widget.cameraManager = vemo::CSmartPtr<tazzle::CCameraManager>();
  camera.SetZoom(0.5f);
  const vemo::CVector2<int> at = FreePoint(screen);
  screen.OnMouseMove(at.x, at.y);
  screen.OnMouseButtonDown(kLeft);
  for (int dx = 10; dx <= 120; dx += 10) screen.OnMouseMove(at.x + dx, at.y + dx / 4);
  const vemo::CRect<int> drawn = screen.strokeCanvas->GetDirtyRect();
  const size_t before = widget.mapSprites.size();
  screen.OnMouseButtonUp(kLeft);
  ASSERT_EQ(widget.mapSprites.size(), before + 1);
  const vemo::CRect<int> rect = widget.mapSprites.back()->GetRect();
  const Vec corner = camera.InverseTransform(vemo::CVector2<int>(drawn.x, drawn.y));
  EXPECT_EQ(rect.x, static_cast<int>(corner.x));
  EXPECT_EQ(rect.y, static_cast<int>(corner.y));
  EXPECT_EQ(rect.w, 2 * drawn.w);
  EXPECT_EQ(rect.h, 2 * drawn.h);
  // The drawing keeps the stroke's scene points in the stroke colour.
  ASSERT_NE(widget.islandDrawing, nullptr);
  ASSERT_FALSE(widget.islandDrawing->Children.empty());
  const tazzle::CTazzleDrawingData& stroke = *widget.islandDrawing->Children.back();
  ASSERT_FALSE(stroke.DrawingPoints.empty());
  EXPECT_NEAR(stroke.DrawingPoints.front().x, corner.x, 40.0f);
  const Vec end = camera.InverseTransform(vemo::CVector2<int>(at.x + 120, at.y + 30));
  EXPECT_NEAR(stroke.DrawingPoints.back().x, end.x, 1.0f);
  EXPECT_EQ(stroke.Color, screen.strokeCanvas->GetColor());
}

TEST_F(MapMouseTest, AStrokeIsKeptInTheIslandsDrawingFileAndAnEraseRubsItOut) {
  const std::string file = scene.UserFile("data/map/island01_drawing.xml");
  size_t strokes = 0;
  {
    Screen& screen = Open();
    ASSERT_NE(screen.levelMapWidget->islandDrawing, nullptr);
    strokes = screen.levelMapWidget->islandDrawing->Children.size();
    Stroke(screen, FreePoint(screen));
    scene.map.reset();
  }
  ASSERT_TRUE(std::filesystem::exists(file));
  const std::string written = vemo_test::ReadFile(file);
  {
    Screen& screen = Open();
    tazzle::CTazzleDrawingDataCollection* drawing = screen.levelMapWidget->islandDrawing;
    ASSERT_NE(drawing, nullptr);
    ASSERT_EQ(drawing->Children.size(), strokes + 1);
    tazzle::CTazzleDrawingData* stroke = drawing->Children.back();
    ASSERT_GT(stroke->DrawingPoints.size(), 1u);
    // The right button along the same line rubs the whole stroke out, and
    // nothing else.
    Stroke(screen, FreePoint(screen), kRight);
    EXPECT_TRUE(stroke->DrawingPoints.empty());
    EXPECT_FALSE(drawing->Children.front()->DrawingPoints.empty());
    EXPECT_TRUE(screen.drawingBoard.mySprites.empty());
    // The eraser takes the drawings, not the arrow over the open box.
    screen.OnMouseButtonDown(kRight);
    EXPECT_FALSE(screen.drawingBoard.mySprites.empty());
    for (const auto& sprite : screen.drawingBoard.mySprites)
      EXPECT_NE(sprite->GetName(), tazzle::kMapArrowSprite);
    screen.OnMouseButtonUp(kRight);
    scene.map.reset();
  }
  EXPECT_EQ(written.find(kInkHex), written.rfind(kInkHex));
  EXPECT_NE(written.find(kInkHex), std::string::npos);
  EXPECT_EQ(vemo_test::ReadFile(file).find(kInkHex), std::string::npos);
}

TEST_F(MapMouseTest, ThePathNearestThePointerGoesWhenCloserThan500) {
  struct Case {
    float distance;
    bool removed;
  } cases[] = {{499.9f, true}, {500.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    Screen& screen = Open();
    tazzle::CLevelMapWidget& widget = *screen.levelMapWidget;
    widget.levelEntries.resize(3);
    widget.levelEntries[0].GfxPosition = vemo::CVector2<int>(0, 0);
    widget.levelEntries[1].GfxPosition = vemo::CVector2<int>(1000, 0);
    widget.levelEntries[2].GfxPosition = vemo::CVector2<int>(3000, -3000);
    // (2, 1) runs far away; (0, 1) passes under the pointer; (9, 2) names
    // no box at one end, which then stands at (0, 0).
    widget.connections = {{2, 1}, {0, 1}, {9, 2}};
    widget.mouseController->cameraTransform = false;
    widget.mouseController->newestPosition = Vec(500.0f, c.distance);
    screen.RemovePathAtMousePos();
    if (c.removed) {
      // The last one takes the place of the removed one.
      ASSERT_EQ(widget.connections.size(), 2u);
      EXPECT_EQ(widget.connections[1].id_first, 9);
    } else {
      EXPECT_EQ(widget.connections.size(), 3u);
    }
    scene.map->Close();
  }
}

}  // namespace
