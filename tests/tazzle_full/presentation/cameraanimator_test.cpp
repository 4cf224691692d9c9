// The camera animator on a hand-driven clock: the throttled and capped
// updates, the eased and the short-way animations, "CameraAnimation" and
// "CameraTarget" files, and Stop putting the camera back to its default view.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tazzle_full/presentation/ccameraanimator.h"
#include "tazzle_full/support/gametestenv.h"
#include "tazzle_full/utils/ccamera.h"
#include "vemo/utils/timer/fakeclock.h"
#include "vemo/utils/timer/globalapptimer.h"
#include "vemo/xml/xmlfile.h"

namespace {

using tazzle::CCamera;
using tazzle::CCameraAnimator;
using tazzle::CCameraTarget;
using Vec = vemo::CVector2<float>;

// Runs an animator on a fake clock starting at 1000 ms. Time moves when a test advances the clock,
// so each expected camera value can be worked out exactly.
class CameraAnimatorTest : public ::testing::Test {
 protected:
  CameraAnimatorTest() : clock(vemo::testing::InstallFakeClock(1000)) {
    std::filesystem::create_directories("data/gfx");
  }
  ~CameraAnimatorTest() override {
    // Members are destroyed after this body. Without the reset, the animator's destructor would
    // run once the timers were already gone.
    animator.reset();
    vemo::CGlobalAppTimer::SetSingletonPtr(nullptr);
    vemo::SetGlobalTimerImpl(nullptr);
  }

  // Advances the clock and updates once.
  void UpdateAfter(unsigned int milliseconds) {
    // The clock moves first, so the update sees the whole interval as elapsed time.
    clock->Advance(milliseconds);
    animator->Update();
  }

  static void WriteFile(const std::string& name, const std::string& text) {
    std::ofstream(name) << text;
  }

  CCamera* camera() { return CCamera::GetSingletonPtr(); }

  tazzle_test::CGameTestEnvironment env;
  vemo::testing::CFakeClock* clock;
  // Members are initialised in the order of declaration, so the fake clock is installed before the
  // animator is built.
  std::unique_ptr<CCameraAnimator> animator = std::make_unique<CCameraAnimator>();
};

// Sets the zoom and its curve alone; angle, offset and their filters keep the defaults of
// CCameraTarget.
CCameraTarget ZoomTarget(float zoom, int filter) {
  CCameraTarget target;
  target.Scale = zoom;
  target.scale_filter = filter;
  return target;
}

TEST_F(CameraAnimatorTest, UpdatesAreThrottledAndCapped) {
  // Zoom runs from 1 to 2 over 1700 ms, so a step of 17 ms adds exactly 0.01.
  animator->AnimateTo(ZoomTarget(2.0f, 0), 1700);
  // Time from skipped updates is not lost: 10 + 6 + 1 ms add up to the one 17 ms step below.
  UpdateAfter(10);
  UpdateAfter(6);  // 16 ms since the start: still skipped
  EXPECT_FLOAT_EQ(camera()->GetZoom(), 1.0f);
  UpdateAfter(1);  // 17 ms: one step of 17 ms
  EXPECT_FLOAT_EQ(camera()->GetZoom(), 1.01f);
  UpdateAfter(2000);  // a stall: 350 ms, not 2000
  // 17 ms plus the capped 350 ms make 367 of 1700, a zoom of about 1.216. Uncapped, the stall
  // would have ended the animation.
  EXPECT_FLOAT_EQ(camera()->GetZoom(), 1.0f + (17.0f + 350.0f) / 1700.0f);
  EXPECT_FALSE(animator->IsFinished());
}

TEST_F(CameraAnimatorTest, EasedZoomTable) {
  struct Case {
    int filter;
    unsigned int at;
    float zoom;
  };
  // Zoom from 1 to 3 over 340 ms, looked at after one update.
  const Case cases[] = {
      {0, 85, 1.5f},  {1, 85, 1.0f + 2.0f * 0.1464466f}, {1, 170, 2.0f},
      {1, 340, 3.0f}, {2, 85, 1.0f + 2.0f * 0.75f},      {2, 170, 3.0f},
      {2, 340, 1.0f},  // the up-and-down curve ends where it started
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "filter " << c.filter << " at " << c.at);
    // Stop puts the zoom back to 1, so each case starts from the same value.
    animator->Stop();
    animator->AnimateTo(ZoomTarget(3.0f, c.filter), 340);
    // The times lie between the 17 ms throttle and the 350 ms cap, so one update covers the whole
    // interval.
    UpdateAfter(c.at);
    EXPECT_NEAR(camera()->GetZoom(), c.zoom, 1e-5f);
    // Finishing depends on time, not on reaching the target: filter 2 ends at zoom 1 and still
    // counts as finished.
    EXPECT_EQ(animator->IsFinished(), c.at == 340);
  }
}

TEST_F(CameraAnimatorTest, LengthZeroLandsOnTheTargetAtOnce) {
  CCameraTarget target;
  target.Scale = 0.5f;
  target.Angle = 1.0f;
  target.Offset = Vec(100.0f, 200.0f);
  animator->AnimateTo(target, 0);
  EXPECT_FLOAT_EQ(camera()->GetZoom(), 1.0f);  // untouched until an update
  // 17 ms is the shortest wait that gets past the throttle.
  UpdateAfter(17);
  EXPECT_FLOAT_EQ(camera()->GetZoom(), 0.5f);
  EXPECT_FLOAT_EQ(camera()->GetAngle(), 1.0f);
  EXPECT_EQ(camera()->GetPosition(), Vec(100.0f, 200.0f));
  EXPECT_TRUE(animator->IsFinished());
}

TEST_F(CameraAnimatorTest, AngleTakesTheShortWay) {
  // Going up from 0.1 to 6.2 would be a turn of 6.1. Adding a full turn to the start gives
  // 6.383185, which leaves about 0.183 to go down.
  camera()->SetAngle(0.1f);
  CCameraTarget target;
  target.Angle = 6.2f;
  animator->AnimateTo(target, 1000);
  UpdateAfter(100);
  // From 6.383185 towards 6.2: a tenth of about -0.18.
  EXPECT_NEAR(camera()->GetAngle(), 6.383185f + 0.1f * (6.2f - 6.383185f), 1e-5f);
}

TEST_F(CameraAnimatorTest, TwoStepFileRunsInOrder) {
  // The first step mixes a 340 ms zoom with two 1 ms translates, one of type "none" and one
  // without a type. They must not cut the step short. The "Ignored" node must not count as a step.
  WriteFile("data/gfx/two_steps.xml",
            "<CameraAnimation>"
            "<Animation><Translate type='scale' length='340'><Target>2</Target></Translate>"
            "<Translate type='none' length='1'/><Translate length='1'/></Animation>"
            "<Ignored/>"
            "<Animation><Translate type='offset' length='170' allow_extras='0'>"
            "<Target x='612' y='484'/></Translate></Animation>"
            "</CameraAnimation>");
  animator->LoadFromFile("data/gfx/two_steps.xml");
  UpdateAfter(170);
  EXPECT_FLOAT_EQ(camera()->GetZoom(), 1.5f);
  // The first step does not animate the offset, so it must leave this position alone.
  camera()->SetPosition(Vec(0.0f, 0.0f));  // moved by someone else meanwhile
  UpdateAfter(170);
  EXPECT_FLOAT_EQ(camera()->GetZoom(), 2.0f);  // first step done
  EXPECT_EQ(camera()->GetPosition(), Vec(0.0f, 0.0f));
  UpdateAfter(85);  // the second step begins from where the camera is now
  // Half of the way from (0, 0) to (612, 484). A start remembered from loading, (512, 384), would
  // give (562, 434) instead.
  EXPECT_EQ(camera()->GetPosition(), Vec(306.0f, 242.0f));
  UpdateAfter(85);
  EXPECT_EQ(camera()->GetPosition(), Vec(612.0f, 484.0f));
  EXPECT_TRUE(animator->IsFinished());
}

TEST_F(CameraAnimatorTest, MissingOrRefusedFileStopsWithoutReset) {
  const char* names[] = {"data/gfx/missing.xml", "../data/gfx/two_steps.xml", "/etc/passwd"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    // The previous round ended at zoom 2, and Stop brings it back to 1.
    animator->Stop();
    animator->AnimateTo(ZoomTarget(3.0f, 0), 340);
    UpdateAfter(170);
    animator->LoadFromFile(name);
    // The failed load does not end the animation inside the call; the next update does.
    EXPECT_FALSE(animator->IsFinished());
    UpdateAfter(170);
    // Halfway from 1 to 3 is 2. Had the old animation gone on, these last 170 ms would have
    // brought it to 3.
    EXPECT_FLOAT_EQ(camera()->GetZoom(), 2.0f);  // stopped where it was
    EXPECT_TRUE(animator->IsFinished());
  }
}

TEST_F(CameraAnimatorTest, StopAndDestructionResetTheCamera) {
  CCameraTarget target;
  target.Scale = 2.0f;
  target.Angle = 1.0f;
  target.Offset = Vec(1.0f, 2.0f);
  animator->AnimateTo(target, 340);
  // Stopping halfway makes sure that zoom, angle and position have all left their defaults.
  UpdateAfter(170);
  animator->Stop();
  EXPECT_TRUE(animator->IsFinished());
  EXPECT_FLOAT_EQ(camera()->GetAngle(), 0.0f);
  EXPECT_FLOAT_EQ(camera()->GetZoom(), 1.0f);
  EXPECT_EQ(camera()->GetPosition(), Vec(512.0f, 384.0f));

  camera()->SetZoom(3.0f);
  animator.reset();  // an idle animator resets the camera too
  EXPECT_FLOAT_EQ(camera()->GetZoom(), 1.0f);
}

TEST_F(CameraAnimatorTest, CameraTargetFiles) {
  // Filters are attributes and values are child nodes. An angle filter may come without an angle,
  // and the absent offset filter stays 0.
  vemo::CXmlNode* root = vemo::XmlParseStringToTree(
      "<CameraTarget scale_filter='2' angle_filter='1'><Scale>0.5</Scale>"
      "<Offset x='10' y='20'/></CameraTarget>");
  CCameraTarget target;
  target.Angle = 0.25f;  // kept: the file has no "Angle"
  vemo::XmlRead(root, &target);
  vemo::CXmlNode::DeleteNode(root);
  EXPECT_EQ(target.scale_filter, 2);
  EXPECT_EQ(target.angle_filter, 1);
  EXPECT_EQ(target.offset_filter, 0);
  EXPECT_FLOAT_EQ(target.Scale, 0.5f);
  EXPECT_FLOAT_EQ(target.Angle, 0.25f);
  EXPECT_EQ(target.Offset, Vec(10.0f, 20.0f));

  // The round trip includes the angle of 0.25 that came from the code and not from the file.
  vemo::CXmlNode* written = vemo::XmlWriteNode(&target, "CameraTarget");
  CCameraTarget back;
  vemo::XmlRead(written, &back);
  vemo::CXmlNode::DeleteNode(written);
  EXPECT_EQ(back.scale_filter, 2);
  EXPECT_FLOAT_EQ(back.Angle, 0.25f);
  EXPECT_EQ(back.Offset, Vec(10.0f, 20.0f));
}

TEST_F(CameraAnimatorTest, SharedAnimatorIsMadeOnce) {
  CCameraAnimator* shared = tazzle::GetGameCameraAnimator();
  EXPECT_EQ(tazzle::GetGameCameraAnimator(), shared);
  EXPECT_TRUE(shared->IsFinished());
}

}  // namespace
