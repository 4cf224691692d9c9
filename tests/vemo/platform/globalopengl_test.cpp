// The shared OpenGL state without a context: the window-to-internal mapping,
// the polygon queue's collect-and-show cycle and the device-reset hook.
#include "vemo/platform/globalopengl.h"

#include <gtest/gtest.h>

#include <string>

#include "support/recordingopengldriver.h"
#include "vemo/gfx/camera.h"

namespace vemo::impl {
namespace {

// Each expected position follows from taking off the bar's offset and scaling the viewport to 1024
// x 768. For the point over the left bar, (100 - 160) * 1024 / 960 is -64, and 10 * 768 / 720 is
// 10.67, cut to 10.
TEST(GlobalOpenGL, WindowPositionsMapIntoTheInternalPicture) {
  struct Case {
    int viewportWidth, viewportHeight, xOffset, yOffset;
    int x, y, expectedX, expectedY;
  };
  const Case kCases[] = {
      {640, 480, 0, 0, 320, 240, 512, 384},      // the default: 1.6 on both axes
      {960, 720, 160, 0, 160, 0, 0, 0},          // 1280 x 720: left bar's edge
      {960, 720, 160, 0, 1120, 720, 1024, 768},  // ... and the far corner
      {960, 720, 160, 0, 100, 10, -64, 10},      // over the left bar: negative
      {1280, 960, 0, 0, 640, 480, 512, 384},
      {1024, 768, 0, 0, 1001, 7, 1001, 7},  // the identity
      {480, 360, 0, 140, 0, 140, 0, 0},     // 480 x 640: bars at top and bottom
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    CGlobalOpenGL::CScreenState screen;
    screen.myViewportWidth = c.viewportWidth;
    screen.myViewportHeight = c.viewportHeight;
    screen.myViewportXOffset = c.xOffset;
    screen.myViewportYOffset = c.yOffset;
    EXPECT_EQ(screen.WindowToInternal(c.x, c.y), CVector2<int>(c.expectedX, c.expectedY));
  }
}

// A motion is a difference of two positions, so offsets cancel out. At 1280 x 960 the factor is
// 0.8 and 10 becomes 8; at 640 x 480 it is 1.6, and -1.6 is cut to -1, where rounding down would
// give -2.
TEST(GlobalOpenGL, MotionScalesWithoutOffsetsAndTruncatesTowardZero) {
  CGlobalOpenGL::CScreenState screen;
  screen.myViewportWidth = 1280;
  screen.myViewportHeight = 960;
  EXPECT_EQ(screen.WindowToInternalMotion(10, -10), CVector2<int>(8, -8));
  screen.myViewportWidth = 640;
  screen.myViewportHeight = 480;
  EXPECT_EQ(screen.WindowToInternalMotion(1, -1), CVector2<int>(1, -1));
}

// Moves everything by (100, 50) and doubles it.
class CShiftingCamera : public ICamera {
 public:
  bool IsNull() const override { return false; }
  // The corner (10, 0) becomes (120, 50) and the point (5, 5) becomes (110, 60), the numbers to
  // look for in the driver's journal.
  CTransformResult Transform(const CRect<float>& rect, float rotation) const override {
    CTransformResult result;
    result.x = rect.x * 2 + 100;
    result.y = rect.y * 2 + 50;
    result.rotation = rotation;
    result.flag = 1;
    return result;
  }
};

TEST(GlobalOpenGL, PolygonQueueDrawsThroughTheCameraAndStartsAfreshAfterADraw) {
  vemo_test::CRecordingOpenGLDriver driver;
  CShiftingCamera camera;
  Gfx::SetCamera(&camera);
  CGlobalOpenGL::CPolygonQueue queue;
  CGlobalOpenGL::CPolygon square;
  square.myPoints = {{0, 0}, {10, 0}, {10, 10}};
  square.myRed = 0;
  // Colour parts run from 0 to 255 and reach the driver as fractions: 51 / 255 is 0.2. Parts not
  // set here show up as 1.
  square.myAlpha = 51;
  CGlobalOpenGL::CPolygon dot;
  dot.myPoints = {{5, 5}};
  // An empty queue draws nothing and keeps its flag.
  queue.DrawAll();
  EXPECT_EQ(driver.Journal(), "");
  // The flag tells whether the present set has been drawn, so a draw with no polygons leaves it
  // false.
  EXPECT_FALSE(queue.IsDrawn());

  queue.AddPolygon(square);
  queue.AddPolygon(dot);
  queue.DrawAll();
  EXPECT_TRUE(queue.IsDrawn());
  EXPECT_EQ(driver.Journal(), "loop 0,1,1,0.2 100:50 120:50 120:70; loop 1,1,1,1 110:60");
  // Not replaced: the same set again in the next frame.
  driver.ClearJournal();
  queue.DrawAll();
  EXPECT_EQ(driver.Journal(), "loop 0,1,1,0.2 100:50 120:50 120:70; loop 1,1,1,1 110:60");
  // The first addition after a draw starts a new set.
  driver.ClearJournal();
  // Adding clears the flag and drops the old square and dot first, which leaves a single polygon.
  // Without a draw in between, additions collect, as the first two did.
  queue.AddPolygon(dot);
  EXPECT_FALSE(queue.IsDrawn());
  ASSERT_EQ(queue.GetPolygons().size(), 1u);
  queue.DrawAll();
  EXPECT_EQ(driver.Journal(), "loop 1,1,1,1 110:60");
  // The camera is a local object but the pointer to it is global, so it is taken back before the
  // test ends.
  Gfx::SetCamera(nullptr);
}

class CRecordingListener : public CGlobalOpenGL::IDeviceListener {
 public:
  // The listeners write into one string that the test owns, so the journal shows the order of
  // calls across them and not just within each.
  CRecordingListener(std::string* journal, const std::string& name)
      : myJournal(journal), myName(name) {}
  void OnReleaseTextures() override { *myJournal += "release:" + myName + " "; }
  void OnRecreateTextures() override {
    *myJournal += "recreate:" + myName + " ";
    // Removes a listener while the shared object is still walking through its list, the case that
    // the second round below sets up.
    if (removeOnRecreate != nullptr)
      CGlobalOpenGL::GetSingletonPtr()->RemoveDeviceListener(removeOnRecreate);
  }
  void OnScreenInvalidated() override { *myJournal += "invalidate:" + myName + " "; }
  IDeviceListener* removeOnRecreate = nullptr;

 private:
  std::string* myJournal;
  std::string myName;
};

TEST(GlobalOpenGL, DeviceListenersReleaseAllBeforeAnyRecreatesAndMayLeaveMidway) {
  CGlobalOpenGL* shared = CGlobalOpenGL::GetSingletonPtr();
  std::string journal;
  CRecordingListener textures(&journal, "textures");
  CRecordingListener layer(&journal, "layer");
  shared->AddDeviceListener(&textures);
  shared->AddDeviceListener(&textures);  // once only
  shared->AddDeviceListener(&layer);
  shared->ReleaseAndRecreateTextures();
  EXPECT_EQ(journal, "release:textures release:layer recreate:textures recreate:layer ");
  journal.clear();
  // The first listener now removes the second during the recreate pass. The second has already
  // released by then, but is gone before its turn to recreate comes.
  textures.removeOnRecreate = &layer;
  shared->ReleaseAndRecreateTextures();
  EXPECT_EQ(journal, "release:textures release:layer recreate:textures ");
  journal.clear();
  shared->InvalidateScreen();
  EXPECT_EQ(journal, "invalidate:textures ");
  // The shared object outlives this test, so the local listener must be out of its list before it
  // is destroyed. The other one was removed above.
  shared->RemoveDeviceListener(&textures);
}

}  // namespace
}  // namespace vemo::impl
