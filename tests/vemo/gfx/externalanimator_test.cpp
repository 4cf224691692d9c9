/*
 * Runs animators that move, fade or delete sprites and checks the result at exact times. A new
 * animator enters the updator's list by itself; each Update(now) steps the listed ones, and an
 * animator is deleted once its time is over or its sprite dies. Tests therefore hold plain
 * pointers and ask Registered whether the animator still exists before using it again. The tests
 * of delayed sprite release work differently: they advance the fake global clock and then run the
 * fake threads.
 */
#include "vemo/gfx/externalanimator.h"

#include <gtest/gtest.h>

#include <string>

#include "animationtesting.h"
#include "vemo/gfx/animationupdator.h"
#include "vemo/gfx/animatortiming.h"
#include "vemo/gfx/deathtoasprite.h"
#include "vemo/gfx/spritemaskers.h"
#include "vemo/gfx/spritemovers.h"
#include "vemo/utils/smartptr/smartptr.h"

using vemo::CAnimationUpdator;
using vemo::CExternalAnimator;
using vemo::CSprite;
using vemo::CSpriteSetAlphaUpdator;
using vemo::CVector2;

namespace {

class ExternalAnimatorTest : public ::testing::Test, public vemo_test::CAnimationFixture {
 protected:
  // Sets the updator's time before a test creates its animators, so that they count from `start`.
  ExternalAnimatorTest() { updator->Update(start); }
  // The updator is a singleton that outlives the test. An animator left in its list would be
  // stepped during the next test.
  ~ExternalAnimatorTest() override { EXPECT_TRUE(updator->GetAnimators().empty()); }

  // Compares addresses without following the pointer, so it may be asked about an animator that
  // has already been deleted.
  bool Registered(vemo::IExternalAnimator* animator) const {
    for (vemo::IExternalAnimator* a : updator->GetAnimators())
      if (a == animator) return true;
    return false;
  }

  CAnimationUpdator* updator = CAnimationUpdator::GetSingletonPtr();
  const unsigned int start = 10000;
};

// A step of 16 ms is worth 16 / 1000 * 255 = 4.08, so the truncated alpha grows by 4 or 5 each
// time. The 62nd step is at 992 ms and the 63rd at 1008, the first one past the end.
TEST_F(ExternalAnimatorTest, FadeOf1000MillisecondsSteppedEvery16) {
  CSprite sprite(Load("a.png"));
  sprite.SetAlpha(0);
  auto* fade = new CExternalAnimator(new CSpriteSetAlphaUpdator(&sprite, 255, 1), 1000, "t", true);
  int previous = 0;
  unsigned int now = start;
  while (Registered(fade)) {
    now += 16;
    updator->Update(now);
    const int alpha = sprite.GetAlpha();
    // Leaves out the last step, where the plain formula would give 257 while the sprite is held at
    // its target of 255.
    if (now - start <= 1000) {
      EXPECT_EQ(alpha, static_cast<int>(static_cast<float>(now - start) / 1000.0f * 255.0f));
      EXPECT_GE(alpha - previous, 4);
      EXPECT_LE(alpha - previous, 5);
    }
    previous = alpha;
  }
  EXPECT_EQ(now - start, 1008u) << "deleted in the first step past 1000 ms";
  EXPECT_EQ(sprite.GetAlpha(), 255);
}

// sin(1.57) is slightly below 1, so the full move of -75 comes out as -74.99998 and is truncated
// to -74: 768 - 74 = 694. CMoveFunction must end on the same pixel.
TEST_F(ExternalAnimatorTest, EasedMoveEndsOnePixelShort) {
  CSprite sprite(Load("a.png"));
  sprite.SetPosition(40, 768);
  auto* move = new CExternalAnimator(
      new vemo::CSpriteMoveToUpdator(&sprite, CVector2<int>(40, 693)), 2000, "sin(t*1.57)", false);
  for (unsigned int now = start + 16; Registered(move); now += 16) updator->Update(now);
  EXPECT_EQ(sprite.GetX(), 40);
  EXPECT_EQ(sprite.GetY(), 694);

  vemo::CSprite other(Load("a.png"));
  other.SetPosition(0, 768);
  auto* mover = new vemo::CMoveFunction(&other, CVector2<int>(0, 693), 2000, "sin(t*1.57)");
  for (unsigned int now = start + 16; Registered(mover); now += 16) updator->Update(now);
  EXPECT_EQ(other.GetY(), 694);
}

// The speed is 1 pixel per ms, so positions can be added up: 500, then 125 ms at double speed
// gives 750, 100 ms at normal speed 850, 50 ms at double speed 950, and 25 more ms reach 1000. A
// change of multiplier must not move the sprite by itself.
TEST_F(ExternalAnimatorTest, TimeMultiplierChangesTheRestOfTheTimingOnly) {
  CSprite sprite(Load("a.png"));
  sprite.SetPosition(0, 0);
  auto* move = new vemo::CMoveBasic(&sprite, CVector2<int>(1000, 0), 1000);
  updator->Update(start + 500);
  ASSERT_EQ(sprite.GetX(), 500);
  move->SetTimeMultiplier(2);  // the remaining half takes 250 ms
  // Offsets are truncated from float progress: allow the pixel below.
  updator->Update(start + 625);
  EXPECT_NEAR(sprite.GetX(), 750, 1);
  move->SetTimeMultiplier(1);  // back to 1 px per ms from where it is
  updator->Update(start + 725);
  EXPECT_NEAR(sprite.GetX(), 850, 1);
  move->SetTimeMultiplier(2);
  updator->Update(start + 775);
  EXPECT_NEAR(sprite.GetX(), 950, 1);
  updator->Update(start + 800);
  EXPECT_EQ(sprite.GetX(), 1000);
  updator->Update(start + 801);
  EXPECT_FALSE(Registered(move));
}

TEST_F(ExternalAnimatorTest, PausedAnimatorKeepsItsProgress) {
  CSprite sprite(Load("a.png"));
  sprite.SetPosition(0, 0);
  auto* move = new vemo::CMoveSlide(&sprite, CVector2<int>(100, 0), 1000);
  updator->Update(start + 300);
  move->Pause();
  // Steps go on during the pause so that the animator sees time pass. Its position has to stay at
  // the 30 pixels reached after 300 ms.
  for (unsigned int now = start + 316; now <= start + 5300; now += 16) updator->Update(now);
  EXPECT_EQ(sprite.GetX(), 30);
  move->Resume();  // the last paused step was at +5292
  // Counts 5316 - 5292 = 24 ms since the last paused step, so the progress is 324 ms and the
  // position 32.4, cut to 32.
  updator->Update(start + 5316);
  EXPECT_EQ(sprite.GetX(), 32);
  updator->Update(start + 6100);
  EXPECT_FALSE(Registered(move));
  EXPECT_EQ(sprite.GetX(), 100);
}

TEST_F(ExternalAnimatorTest, AlphaWrittenAtEveryThirdStepAndAtTheLast) {
  CSprite sprite(Load("a.png"));
  sprite.SetAlpha(0);
  // With an interval of 3 the alpha is written at steps 3, 6 and 9. Step 10 reaches 100 ms and
  // must write as well, or the fade would stop at 90.
  auto* fade = new CExternalAnimator(new CSpriteSetAlphaUpdator(&sprite, 100, 3), 100, "t", true);
  std::string written;
  int last = sprite.GetAlpha();
  for (int step = 1; Registered(fade); ++step) {
    updator->Update(start + 10u * static_cast<unsigned int>(step));
    // A write is noticed by the changed value, which works because each one here gives a new
    // alpha: 30, 60, 90 and 100.
    if (sprite.GetAlpha() != last) written += std::to_string(step) + " ";
    last = sprite.GetAlpha();
  }
  EXPECT_EQ(written, "3 6 9 10 ");
  EXPECT_EQ(sprite.GetAlpha(), 100);
}

TEST_F(ExternalAnimatorTest, AlphaBeyondTheEndsIsHeldAt0And255) {
  struct Case {
    const char* formula;
    int alpha;
  };
  const Case cases[] = {{"t*3", 0}, {"0-t", 255}, {"t/2", 100}};  // 200 - 600, 200 + 200, 200 - 100
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula);
    CSprite sprite(Load("a.png"));
    sprite.SetAlpha(200);
    // A duration of 0 evaluates the formula at t = 1 in the first step, so the result is 200 plus
    // the formula's value times -200.
    new CExternalAnimator(new CSpriteSetAlphaUpdator(&sprite, 0, 1), 0, c.formula, false);
    updator->Update(start);
    EXPECT_EQ(sprite.GetAlpha(), c.alpha);
  }
}

TEST_F(ExternalAnimatorTest, DurationZeroAppliesTheEndAtOnceAndFinishes) {
  CSprite sprite(Load("a.png"));
  sprite.SetPosition(5, 5);
  auto* move = new vemo::CMoveBasic(&sprite, CVector2<int>(50, 60), 0);
  CSprite faded(Load("a.png"));
  auto* fade = new CExternalAnimator(new CSpriteSetAlphaUpdator(&faded, 0, 5), 0, "t", true);
  // No time has passed since the animators were created. Both must finish in this step, and the
  // fade writes its end value despite its interval of 5.
  updator->Update(start);
  EXPECT_EQ(sprite.GetX(), 50);
  EXPECT_EQ(sprite.GetY(), 60);
  EXPECT_EQ(faded.GetAlpha(), 0);
  EXPECT_FALSE(Registered(move));
  EXPECT_FALSE(Registered(fade));
}

TEST_F(ExternalAnimatorTest, TimeGoesIntoTheFormulaInFixedNotation) {
  EXPECT_EQ(vemo::FormatFormulaNumber(0.5f), "0.5");
  EXPECT_EQ(vemo::FormatFormulaNumber(1.0f), "1");
  // This is 1 / 20000, the progress after the first millisecond of the move below.
  EXPECT_EQ(vemo::FormatFormulaNumber(0.00005f), "0.00005");
  // In exponent form, "5e-05" would read as 5e - 05 and throw the move far back.
  CSprite sprite(Load("a.png"));
  sprite.SetPosition(100, 0);
  new vemo::CMoveFunction(&sprite, CVector2<int>(200, 0), 20000, "t");
  updator->Update(start + 1);
  EXPECT_EQ(sprite.GetX(), 100);
  // Steps past the end so that the animator finishes.
  updator->Update(start + 20001);
}

TEST_F(ExternalAnimatorTest, AnimatorsOfADyingSpriteGoWithIt) {
  auto* sprite = new CSprite(Load("a.png"));
  auto* a = new vemo::CMoveBasic(sprite, CVector2<int>(50, 60), 1000);
  new CExternalAnimator(new CSpriteSetAlphaUpdator(sprite, 0, 1), 1000, "t", true);
  CSprite other(Load("b.png"));
  auto* kept = new vemo::CMoveBasic(&other, CVector2<int>(1, 1), 1000);
  // Two animators belong to the sprite; the search returns the one created first.
  EXPECT_EQ(updator->FindAnimator(sprite, nullptr), a);
  // Takes both animators along, so `a` must not be used after this line.
  delete sprite;
  ASSERT_EQ(updator->GetAnimators().size(), 1u);
  EXPECT_TRUE(Registered(kept));
  updator->RemoveAnimatorsOf(&other);
}

// A masker whose effect deletes its own sprite, as a fade-out that ends a
// sprite could: the animator goes during its own step.
class CDeletingMasker : public vemo::ISpriteMasker {
 public:
  using ISpriteMasker::ISpriteMasker;
  // Once the sprite is gone this masker may be gone too, so nothing may follow the delete.
  void Apply(float) override { delete mySprite; }
};

TEST_F(ExternalAnimatorTest, AnimatorWhoseEffectDeletesItsSpriteIsGoneAfterItsStep) {
  auto* sprite = new CSprite(Load("a.png"));
  vemo_test::CDeathWatch watch;
  sprite->AddMasker(&watch);
  new CExternalAnimator(new CDeletingMasker(sprite), 100, "", false);
  CSprite other(Load("b.png"));
  // Created after the deleting animator, so it shows that a removal in the middle of a step does
  // not drop an animator further down the list.
  auto* later = new vemo::CMoveBasic(&other, CVector2<int>(10, 0), 100);
  updator->Update(start + 50);
  EXPECT_TRUE(watch.died);
  EXPECT_TRUE(Registered(later));
  updator->Update(start + 200);
}

TEST_F(ExternalAnimatorTest, DeathToASpriteReleasesNoEarlierThanItsDelay) {
  vemo::CSmartPtr<CSprite> handle(new CSprite(Load("a.png")));
  vemo_test::CDeathWatch watch;
  handle->AddMasker(&watch);
  const unsigned int from = vemo::GetGlobalTime();
  vemo::DeathToASprite(handle, 1150);
  // Drops the test's own reference, so that the delayed release is the one that destroys the
  // sprite.
  handle.Release();
  // The limit of 5000 ms ends the loop if the sprite never dies; the assertion after it then
  // reports that.
  while (!watch.died && vemo::GetGlobalTime() - from < 5000) {
    clock->Advance(16);
    vemo::CFakeThread::UpdateAll(0);
  }
  ASSERT_TRUE(watch.died);
  EXPECT_GE(watch.diedAt - from, 1150u);
  // The release may come late, by up to one more delay plus one 16 ms step.
  EXPECT_LE(watch.diedAt - from, 1150u + 1150u + 16u);

  vemo::CSmartPtr<CSprite> empty;
  vemo::DeathToASprite(empty, 100);  // runs for its delay and releases nothing
  // Twenty steps make 320 ms, more than the latest release of 100 + 100 + 16 ms.
  for (int i = 0; i < 20; ++i) {
    clock->Advance(16);
    vemo::CFakeThread::UpdateAll(0);
  }
  EXPECT_TRUE(vemo::CFakeThread::Snapshot().empty());
}

// The graphics teardown lets go of a sprite whose delay has not run out, and
// leaves every other fake thread alone.
TEST_F(ExternalAnimatorTest, ReleasingDyingSpritesEndsTheirDelaysAtOnce) {
  vemo::CSmartPtr<CSprite> handle(new CSprite(Load("a.png")));
  vemo_test::CDeathWatch watch;
  handle->AddMasker(&watch);
  // The clock is not advanced in this test, so the delay cannot run out and only
  // ReleaseDyingSprites can free the sprite.
  vemo::DeathToASprite(handle, 60000);
  handle.Release();
  struct CIdle : vemo::CFakeThread {
    void Update() override {}
  };
  CIdle* idle = new CIdle;
  idle->Start();
  vemo::CFakeThread::UpdateAll(0);
  EXPECT_FALSE(watch.died);
  vemo::ReleaseDyingSprites();
  EXPECT_TRUE(watch.died);
  ASSERT_EQ(vemo::CFakeThread::Snapshot().size(), 1u);
  EXPECT_EQ(vemo::CFakeThread::Snapshot()[0], idle);
  idle->Kill();
  // Kill alone does not take the thread off the list; the next update does.
  vemo::CFakeThread::UpdateAll(0);
  EXPECT_TRUE(vemo::CFakeThread::Snapshot().empty());
}

TEST_F(ExternalAnimatorTest, DeathToASpriteLeavesASpriteOthersStillHold) {
  vemo::CSmartPtr<CSprite> handle(new CSprite(Load("a.png")));
  vemo_test::CDeathWatch watch;
  handle->AddMasker(&watch);
  vemo::DeathToASprite(handle, 100);
  // Runs for 640 ms, well past the delay of 100. The handle was not released, so the sprite must
  // survive the end of the delay.
  for (int i = 0; i < 40; ++i) {
    clock->Advance(16);
    vemo::CFakeThread::UpdateAll(0);
  }
  EXPECT_FALSE(watch.died);
  EXPECT_TRUE(vemo::CFakeThread::Snapshot().empty());
  // The watch is declared after the handle and is destroyed first. Without this line the dying
  // sprite would call a watch that no longer exists.
  handle->RemoveMasker(&watch);
}

}  // namespace
