// The graphics task without a context (a recording driver stands in for
// OpenGL): frame pacing on an injected frame clock, the one upload pass per
// frame before or after drawing, no frame without a context, the device log
// lines on start-up, resizes and regained focus, and the teardown.
#include "vemo/platform/taskgfxopengl.h"

#include <gtest/gtest.h>

#include <string>

#include "support/loglines.h"
#include "support/recordingopengldriver.h"
#include "vemo/gfx/gfx.h"
#include "vemo/gfx/pixelnull.h"
#include "vemo/gfx/screenlayer.h"
#include "vemo/gfx/sprite.h"
#include "vemo/platform/globalopengl.h"

namespace {

class CFakeClock : public vemo::CTimer {
 public:
  unsigned int GetMilliseconds() override { return now; }
  unsigned int now = 0;
};

class TaskGfxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    task.SetFrameClock(&clock);
    ASSERT_TRUE(task.Init());
  }
  void TearDown() override {
    if (!exited) task.Exit();
  }
  // One kernel pass at `now`; whether a frame was drawn.
  bool PassAt(unsigned int now) {
    clock.now = now;
    const unsigned long before = task.GetFramesDrawn();
    task.Update();
    return task.GetFramesDrawn() != before;
  }

  vemo_test::CRecordingOpenGLDriver driver;
  vemo_test::CLogLines log;
  CFakeClock clock;
  vemo::CTaskGfxOpenGL task;
  bool exited = false;
};

TEST_F(TaskGfxTest, AtMostOneFramePer16MillisecondsWithoutCatchingUp) {
  ASSERT_TRUE(PassAt(1000));
  struct SPass {
    unsigned int now;
    bool draws;
  };
  const SPass kPasses[] = {
      {1010, false},               // 10 ms after a frame
      {1040, true},                // 40 ms after: one frame, not two
      {1055, false},               // the next is due 16 ms after 1040
      {1056, true},  {500, true},  // the clock reads below the last frame: at once
  };
  for (const SPass& pass : kPasses) {
    SCOPED_TRACE(pass.now);
    driver.ClearJournal();
    EXPECT_EQ(PassAt(pass.now), pass.draws);
    if (!pass.draws) {
      EXPECT_EQ(driver.Journal(), "") << "no upload, no drawing";
    }
  }
  EXPECT_EQ(task.GetLastFrameTime(), 500u);
}

TEST_F(TaskGfxTest, TheLoopMayWaitUntilAMillisecondBeforeTheNextFrame) {
  ASSERT_TRUE(PassAt(1000));
  struct SAsk {
    unsigned int now;
    unsigned int wait;
  };
  const SAsk kAsks[] = {
      {1000, 15}, {1009, 6}, {1014, 1},
      {1015, 0},  // the last millisecond: passes until the frame
      {1016, 0}, {1040, 0},
      {999, 0},  // the clock reads below the last frame: a frame at once
  };
  for (const SAsk& ask : kAsks) {
    SCOPED_TRACE(ask.now);
    clock.now = ask.now;
    EXPECT_EQ(task.MillisecondsUntilWork(), ask.wait);
  }
  // Woken as asked, the passes draw every frame when it is due.
  clock.now = 1000;
  for (int frame = 1; frame <= 3; ++frame) {
    while (!PassAt(clock.now + task.MillisecondsUntilWork()))
      if (task.MillisecondsUntilWork() == 0) ++clock.now;  // a millisecond of passes
    EXPECT_EQ(clock.now, 1000u + 16u * frame);
  }
  driver.alive = false;
  EXPECT_EQ(task.MillisecondsUntilWork(), vemo::CTask::kNoDeadline) << "no window: no frames";
  driver.alive = true;
}

TEST_F(TaskGfxTest, NewRamCopiesUploadBeforeDrawingAndPartialChangesAfterTheFlip) {
  vemo::CSprite* sprite = new vemo::CSprite(Gfx::NewBuffer(4, 4));
  sprite->SetLayer(vemo::CScreenLayer::GetSingletonPtr());
  vemo::IPixel* image = sprite->GetImage(sprite);
  image->PutPixel(0, 0, vemo::CColor<unsigned char>(255, 0, 0, 255));  // a new RAM copy
  driver.ClearJournal();
  ASSERT_TRUE(PassAt(100));
  EXPECT_EQ(driver.Journal(), "upload 1 0,0 1x1; clear; quad 1; polygons; swap");

  image->PutPixel(1, 1, vemo::CColor<unsigned char>(0, 255, 0, 255));  // a part of it
  driver.ClearJournal();
  ASSERT_TRUE(PassAt(200));
  EXPECT_EQ(driver.Journal(), "clear; quad 1; polygons; swap; upload 1 1,1 1x1");
  delete sprite;
}

// The window could not be made, or its task was stopped: SDL has no screen
// to swap, so no frame may go out until a context is there again.
TEST_F(TaskGfxTest, WithoutAContextNoFrameIsDrawnOrPresented) {
  vemo::CSprite* sprite = new vemo::CSprite(Gfx::NewBuffer(4, 4));
  sprite->SetLayer(vemo::CScreenLayer::GetSingletonPtr());
  driver.alive = false;
  driver.ClearJournal();
  EXPECT_FALSE(PassAt(100));
  EXPECT_FALSE(PassAt(200));
  EXPECT_EQ(driver.Journal(), "") << "no clear, quad or swap";
  driver.alive = true;
  EXPECT_TRUE(PassAt(300));
  EXPECT_NE(driver.Journal().find("swap"), std::string::npos);
  delete sprite;
}

TEST_F(TaskGfxTest, DeviceIsCreatedOnceAndLaterResizesAndFocusOnlyLogTheReset) {
  EXPECT_EQ(log.CountOf("Creating OpenGL device"), 1);
  EXPECT_EQ(log.CountOf("Creating OpenGL device [OK]"), 1);
  EXPECT_NE(driver.Journal().find("device 0,0 640x480"), std::string::npos);
  EXPECT_EQ(Gfx::ScreenSurface->GetType(), vemo::IPixel::kKindOpenGL);
  ASSERT_NE(Gfx::GetFactory(), nullptr);

  vemo::impl::CGlobalOpenGL::CDeviceState& device =
      vemo::impl::CGlobalOpenGL::GetSingletonPtr()->myDeviceState;
  driver.ClearJournal();
  task.OnResize(1280, 720);
  EXPECT_EQ(log.CountOf("Recreating OpenGL device"), 1);
  EXPECT_EQ(log.CountOf("OpenGL device reset [OK]"), 1);
  device.myResetOnFocus = false;
  task.OnFocus(true);
  EXPECT_EQ(log.CountOf("Recreating OpenGL device"), 1) << "in a window: nothing";
  device.myResetOnFocus = true;
  task.OnFocus(false);
  task.OnFocus(true);
  device.myResetOnFocus = false;
  EXPECT_EQ(log.CountOf("Recreating OpenGL device"), 2);
  EXPECT_EQ(driver.Journal(), "") << "no OpenGL state is touched";

  log.lines.clear();
  task.Exit();
  exited = true;
  EXPECT_EQ(Gfx::GetFactory(), nullptr);
  EXPECT_EQ(Gfx::ScreenSurface, nullptr);
  EXPECT_FALSE(vemo::CScreenLayer::HasInstance());
  EXPECT_EQ(log.CountOf("CTextureManager died gracefully"), 1);
  ASSERT_FALSE(log.lines.empty());
  EXPECT_EQ(log.lines.back().first, "GfxShutDown complete");
  Gfx::ScreenSurface = vemo::CPixelNull::GetInstance();
}

}  // namespace
