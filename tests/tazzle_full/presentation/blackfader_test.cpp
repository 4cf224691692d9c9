// The black fader driven by a hand-set clock: the overlay's opacity over a
// fade, the job's life after it, a fade taking over another, fades of length
// 0, and the overlay's place on the screen.
#include "tazzle_full/presentation/blackfader.h"

#include <gtest/gtest.h>

#include "tazzle_full/drawing/cmousecursor.h"
#include "tazzle_full/support/gametestenv.h"
#include "vemo/gfx/sprite.h"
#include "vemo/tasks/fakethread.h"
#include "vemo/utils/timer/fakeclock.h"

namespace {

class BlackFaderTest : public ::testing::Test {
 protected:
  BlackFaderTest() : clock(vemo::testing::InstallFakeClock(5000)) {}
  ~BlackFaderTest() override {
    // Let the job run out so that the next test starts with none.
    for (int i = 0; i < 2000 && tazzle::IsBlackFaderRunning(); ++i) Advance(8);
    delete tazzle::CMouseCursor::GetSingletonPtr();
    vemo::SetGlobalTimerImpl(nullptr);
  }

  // Moves the clock on and lets the scheduler step the job.
  void Advance(unsigned int milliseconds) {
    clock->Advance(milliseconds);
    vemo::CFakeThread::UpdateAll(0);
  }
  void AdvanceInSteps(unsigned int milliseconds) {
    for (unsigned int t = 0; t < milliseconds; t += 8) Advance(8);
  }
  int OverlayAlpha() {
    vemo::CSprite* overlay = tazzle::GetBlackFaderOverlay();
    return overlay == nullptr ? -1 : overlay->GetAlpha();
  }

  tazzle_test::CGameTestEnvironment env;
  vemo::testing::CFakeClock* clock;
};

TEST_F(BlackFaderTest, FadeToBlackRampsForItsLengthAndTheJobEnds250msAfter) {
  tazzle::FadeToBlack(1000);
  // The first frame is set up inside the call: still transparent.
  ASSERT_NE(tazzle::GetBlackFaderOverlay(), nullptr);
  EXPECT_EQ(OverlayAlpha(), 0);
  vemo::CSprite* overlay = tazzle::GetBlackFaderOverlay();
  EXPECT_EQ(overlay->GetZ(), -55);

  int previous = 0;
  for (unsigned int t = 0; t < 880; t += 8) {
    Advance(8);
    const int alpha = OverlayAlpha();
    EXPECT_GE(alpha, previous) << "at " << t;
    previous = alpha;
  }
  // Fully opaque from about 91 % of the length on, and it stays so.
  Advance(40);
  EXPECT_EQ(OverlayAlpha(), 255);
  AdvanceInSteps(200);
  EXPECT_EQ(OverlayAlpha(), 255);
  EXPECT_TRUE(tazzle::IsBlackFaderRunning());

  // 1000 ms + 250 ms after the call the job and the overlay are gone.
  AdvanceInSteps(1240 - 1128);
  EXPECT_TRUE(tazzle::IsBlackFaderRunning());
  AdvanceInSteps(40);
  EXPECT_FALSE(tazzle::IsBlackFaderRunning());
  EXPECT_EQ(tazzle::GetBlackFaderOverlay(), nullptr);
}

TEST_F(BlackFaderTest, AlphaFollowsTheFadeCurve) {
  // Opacity (1 - v) * 280, limited to 255, v the visibility left.
  tazzle::FadeToBlack(1000);
  clock->Advance(500);
  vemo::CFakeThread::UpdateAll(0);
  EXPECT_EQ(OverlayAlpha(), 140);
  tazzle::FadeFromBlack(1000);
  EXPECT_EQ(OverlayAlpha(), 255);
  clock->Advance(500);
  vemo::CFakeThread::UpdateAll(0);
  EXPECT_EQ(OverlayAlpha(), 140);
  clock->Advance(500);
  vemo::CFakeThread::UpdateAll(0);
  // The fade from black is over: the overlay is gone, the job lives on.
  EXPECT_EQ(tazzle::GetBlackFaderOverlay(), nullptr);
  EXPECT_TRUE(tazzle::IsBlackFaderRunning());
}

TEST_F(BlackFaderTest, AFadeStartedDuringAFadeTakesOverAndExtendsTheJob) {
  tazzle::FadeToBlack(1000);
  AdvanceInSteps(1000);
  EXPECT_EQ(OverlayAlpha(), 255);
  vemo::CSprite* first = tazzle::GetBlackFaderOverlay();
  // A second fade to black on the black screen starts transparent again,
  // with a new overlay sprite.
  tazzle::FadeToBlack(1000);
  EXPECT_EQ(OverlayAlpha(), 0);
  EXPECT_NE(tazzle::GetBlackFaderOverlay(), first);
  // The job now lives until 250 ms after the second fade's length.
  AdvanceInSteps(1200);
  EXPECT_TRUE(tazzle::IsBlackFaderRunning());
  AdvanceInSteps(80);
  EXPECT_FALSE(tazzle::IsBlackFaderRunning());
}

TEST_F(BlackFaderTest, LengthZeroActsInsideTheCall) {
  // To black with 0: ends at once without drawing: no overlay.
  tazzle::FadeToBlack(0);
  EXPECT_EQ(tazzle::GetBlackFaderOverlay(), nullptr);
  // An overlay left from an earlier fade keeps its opacity.
  tazzle::FadeToBlack(1000);
  clock->Advance(500);
  vemo::CFakeThread::UpdateAll(0);
  EXPECT_EQ(OverlayAlpha(), 140);
  tazzle::FadeToBlack(0);
  EXPECT_EQ(OverlayAlpha(), 140);
  // From black with 0: the overlay is removed inside the call.
  tazzle::FadeFromBlack(0);
  EXPECT_EQ(tazzle::GetBlackFaderOverlay(), nullptr);
}

TEST_F(BlackFaderTest, FadeFromBlackWithNoFadeBeforeStartsOpaque) {
  tazzle::FadeFromBlack(3000);
  EXPECT_EQ(OverlayAlpha(), 255);
  AdvanceInSteps(3000);
  EXPECT_EQ(tazzle::GetBlackFaderOverlay(), nullptr);
  AdvanceInSteps(300);
  EXPECT_FALSE(tazzle::IsBlackFaderRunning());
}

TEST_F(BlackFaderTest, StoppingAFadeLetsItsOverlayGoAtOnce) {
  tazzle::FadeFromBlack(3000);
  ASSERT_NE(tazzle::GetBlackFaderOverlay(), nullptr);
  tazzle::StopBlackFader();
  EXPECT_EQ(tazzle::GetBlackFaderOverlay(), nullptr);
  EXPECT_FALSE(tazzle::IsBlackFaderRunning());
  AdvanceInSteps(100);  // the dying job steps nothing back in
  EXPECT_EQ(tazzle::GetBlackFaderOverlay(), nullptr);
  tazzle::StopBlackFader();   // nothing running: nothing happens
  tazzle::FadeToBlack(1000);  // and a later fade starts as usual
  EXPECT_NE(tazzle::GetBlackFaderOverlay(), nullptr);
}

TEST_F(BlackFaderTest, TheCursorHidesBelowAndShowsAboveAVisibilityOf035) {
  tazzle::CMouseCursor* cursor = tazzle::CMouseCursor::GetSingletonPtr();
  tazzle::FadeToBlack(1000);
  clock->Advance(648);  // visibility 0.352
  vemo::CFakeThread::UpdateAll(0);
  EXPECT_FALSE(cursor->IsHidden());
  clock->Advance(8);  // 0.344
  vemo::CFakeThread::UpdateAll(0);
  EXPECT_TRUE(cursor->IsHidden());

  tazzle::FadeFromBlack(1000);
  EXPECT_TRUE(cursor->IsHidden());
  clock->Advance(344);
  vemo::CFakeThread::UpdateAll(0);
  EXPECT_TRUE(cursor->IsHidden());
  clock->Advance(12);  // 0.356
  vemo::CFakeThread::UpdateAll(0);
  EXPECT_FALSE(cursor->IsHidden());

  // A cursor hidden by someone else is shown by a fade from black too; a fade
  // to black of length 0 hides it inside the call.
  cursor->Hide();
  tazzle::FadeFromBlack(0);
  EXPECT_FALSE(cursor->IsHidden());
  tazzle::FadeToBlack(0);
  EXPECT_TRUE(cursor->IsHidden());
}

}  // namespace
