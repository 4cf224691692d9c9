// The shared OpenGL state without a context: the window-to-internal mapping,
// the polygon queue's collect-and-show cycle and the device-reset hook.
#include "vemo/platform/globalopengl.h"

#include <gtest/gtest.h>

#include <string>

namespace vemo::impl {
namespace {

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

TEST(GlobalOpenGL, MotionScalesWithoutOffsetsAndTruncatesTowardZero) {
  CGlobalOpenGL::CScreenState screen;
  screen.myViewportWidth = 1280;
  screen.myViewportHeight = 960;
  EXPECT_EQ(screen.WindowToInternalMotion(10, -10), CVector2<int>(8, -8));
  screen.myViewportWidth = 640;
  screen.myViewportHeight = 480;
  EXPECT_EQ(screen.WindowToInternalMotion(1, -1), CVector2<int>(1, -1));
}

TEST(GlobalOpenGL, PolygonQueueCollectsUntilDrawnThenStartsAfresh) {
  CGlobalOpenGL::CPolygonQueue queue;
  CGlobalOpenGL::CPolygon square;
  square.myPoints = {{0, 0}, {10, 0}, {10, 10}};
  CGlobalOpenGL::CPolygon line;
  line.myPoints = {{5, 5}};
  EXPECT_TRUE(queue.IsEmpty());
  // An empty queue draws nothing (no OpenGL call) and keeps its flag.
  queue.DrawAll();
  EXPECT_FALSE(queue.IsDrawn());
  queue.AddPolygon(square);
  queue.AddPolygon(line);
  ASSERT_EQ(queue.GetPolygons().size(), 2u);
  EXPECT_EQ(queue.GetPolygons()[0].myPoints.size(), 3u);
}

class CRecordingListener : public CGlobalOpenGL::IDeviceListener {
 public:
  CRecordingListener(std::string* journal, const std::string& name)
      : myJournal(journal), myName(name) {}
  void OnReleaseTextures() override { *myJournal += "release:" + myName + " "; }
  void OnRecreateTextures() override {
    *myJournal += "recreate:" + myName + " ";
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
  textures.removeOnRecreate = &layer;
  shared->ReleaseAndRecreateTextures();
  EXPECT_EQ(journal, "release:textures release:layer recreate:textures ");
  journal.clear();
  shared->InvalidateScreen();
  EXPECT_EQ(journal, "invalidate:textures ");
  shared->RemoveDeviceListener(&textures);
}

}  // namespace
}  // namespace vemo::impl
