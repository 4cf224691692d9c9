// The star counter and the star fly-ins on a hand-set clock, with recording
// surfaces for the shipped pictures: the fades and their reversal, the hide
// time, the held count text, the fixed 16 ms steps, the wait-till filter,
// the resizer that keeps a scaled sprite's middle, a known star's rise, a
// new star's flight and flash, and the end time that only moves later.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <string>

#include "support/recordingpixel.h"
#include "tazzle_full/map/cstarcounter.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/presentation/numericfilter.h"
#include "tazzle_full/presentation/simpleanimations.h"
#include "tazzle_full/progress/ctazzlelevellist.h"
#include "tazzle_full/support/gametestenv.h"
#include "vemo/gfx/gfx.h"
#include "vemo/gfx/png/pngread.h"
#include "vemo/io/temphome.h"
#include "vemo/utils/timer/fakeclock.h"

namespace {

namespace fs = std::filesystem;
using tazzle::CSimpleUpdatable;
using tazzle::CStarCounter;

// The width and height of a PNG file, from its chunks.
bool PngSize(const fs::path& path, int* width, int* height) {
  vemo::PngImage image;
  if (vemo::DecodePngFile(path.string(), &image, false) != 0) return false;
  *width = image.width;
  *height = image.height;
  return true;
}

class StarCounterTest : public ::testing::Test {
 protected:
  StarCounterTest() : factory(&drawLog), clock(vemo::testing::InstallFakeClock(10000)) {
    char here[PATH_MAX];
    if (getcwd(here, sizeof here) != nullptr) previous = here;
    EXPECT_EQ(chdir(TAZZLE_SHIPPED_GAME_DIR), 0);
    for (const char* folder : {"data/gfx/ui", "data/fonts", "data/gfx"}) {
      for (const auto& entry : fs::directory_iterator(folder)) {
        int w = 0;
        int h = 0;
        if (entry.path().extension() == ".png" && PngSize(entry.path(), &w, &h))
          factory.AddImage(entry.path().generic_string(), w, h);
      }
    }
    Gfx::SetFactory(&factory);
    counter.reset(new CStarCounter);
  }
  ~StarCounterTest() override {
    counter.reset();
    tazzle::CTazzleLevelList::SetSingletonPtr(nullptr);
    tazzle::CGlobalOptions::SetSingletonPtr(nullptr);
    Gfx::SetFactory(nullptr);
    vemo::SetGlobalTimerImpl(nullptr);
    if (!previous.empty()) {
      EXPECT_EQ(chdir(previous.c_str()), 0);
    }
  }

  // Updates `milliseconds` apart, `count` of them.
  void Run(int count, unsigned int milliseconds = 20) {
    for (int i = 0; i < count; ++i) {
      clock->Advance(milliseconds);
      counter->Update();
    }
  }
  CSimpleUpdatable* EntryOf(const vemo::CSmartPtr<vemo::CSprite>& sprite) const {
    for (CSimpleUpdatable* entry : counter->GetAnimations())
      if (entry->sprite.Get() == sprite.Get()) return entry;
    return nullptr;
  }
  int Alpha(const vemo::CSmartPtr<vemo::CSprite>& sprite) const {
    return sprite ? static_cast<int>(sprite->GetAlpha()) : -1;
  }
  // The entries on the big stars (neither of the counter's own sprites).
  int BigStarEntries() const {
    int count = 0;
    for (CSimpleUpdatable* entry : counter->GetAnimations())
      if (entry->sprite.Get() != counter->GetStarSprite().Get() &&
          entry->sprite.Get() != counter->GetTextSprite().Get())
        ++count;
    return count;
  }

  vemo_test::CTempHome home;
  vemo_test::CDrawLog drawLog;
  vemo_test::CRecordingGfxFactory factory;
  vemo::testing::CFakeClock* clock;
  std::string previous;
  std::unique_ptr<CStarCounter> counter;
};

TEST_F(StarCounterTest, ANewCounterIsInvisibleUntilAFadeAndAFadeOutReversesTheFadeIn) {
  EXPECT_FALSE(counter->GetStarSprite());
  EXPECT_FALSE(counter->IsAnimating());
  EXPECT_FALSE(counter->IsWaiting());
  counter->FadeOut();
  EXPECT_FALSE(counter->GetStarSprite());
  EXPECT_TRUE(counter->GetAnimations().empty());

  counter->FadeIn();
  ASSERT_TRUE(counter->GetStarSprite());
  ASSERT_TRUE(counter->GetTextSprite());
  EXPECT_FALSE(counter->GetStarSprite()->GetUseCamera());
  EXPECT_EQ(Alpha(counter->GetStarSprite()), 0);
  EXPECT_EQ(counter->GetText(), "x 0");
  EXPECT_EQ(counter->GetVisibility(), 1);
  EXPECT_EQ(counter->GetHideTime(), 5000u);
  ASSERT_EQ(counter->GetAnimations().size(), 2u);
  CSimpleUpdatable* starFade = counter->GetAnimations().front();
  EXPECT_EQ(starFade->sprite.Get(), counter->GetStarSprite().Get());

  // 400 ms into the fade-in, in 20 ms updates of 16 ms steps.
  Run(20);
  const int reached = Alpha(counter->GetStarSprite());
  EXPECT_GT(reached, 0);
  EXPECT_LT(reached, 255);
  // A FadeIn on a shown counter moves only the hide time.
  counter->FadeIn();
  EXPECT_EQ(counter->GetHideTime(), 5400u);
  EXPECT_EQ(counter->GetAnimations().size(), 2u);
  EXPECT_FALSE(starFade->reversing);
  EXPECT_EQ(Alpha(counter->GetStarSprite()), reached);

  counter->FadeOut();
  EXPECT_EQ(counter->GetHideTime(), 0u);
  ASSERT_EQ(counter->GetAnimations().size(), 2u);
  EXPECT_EQ(counter->GetAnimations().front(), starFade);
  EXPECT_TRUE(starFade->reversing);
  // Back down along the same curve in as many steps as it went up.
  int last = reached;
  for (int i = 0; i < 20; ++i) {
    Run(1);
    EXPECT_LE(Alpha(counter->GetStarSprite()), last);
    last = Alpha(counter->GetStarSprite());
  }
  Run(1);
  EXPECT_EQ(Alpha(counter->GetStarSprite()), 0);
  EXPECT_EQ(Alpha(counter->GetTextSprite()), 0);
  Run(1);
  EXPECT_TRUE(counter->GetAnimations().empty());
}

TEST_F(StarCounterTest, TheVisibilityStates) {
  struct Step {
    const char* what;
    void (CStarCounter::*operation)();
    int visibility;
    bool fades;  // an entry runs afterwards
  } steps[] = {
      {"hovering fades a hidden counter in", &CStarCounter::ShowOnHover, 2, true},
      {"hovering again changes nothing", &CStarCounter::ShowOnHover, 2, true},
      {"leaving the corner fades it out", &CStarCounter::HideAfterHover, 0, true},
      {"leaving again changes nothing", &CStarCounter::HideAfterHover, 0, true},
      {"a fade-in shows it for good", &CStarCounter::FadeIn, 1, true},
      {"hovering does not touch it", &CStarCounter::ShowOnHover, 1, true},
      {"leaving does not hide it", &CStarCounter::HideAfterHover, 1, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    (counter.get()->*step.operation)();
    EXPECT_EQ(counter->GetVisibility(), step.visibility);
    EXPECT_EQ(!counter->GetAnimations().empty(), step.fades);
  }
  // The hide time fades it out 5000 ms after the last FadeIn, then the fade
  // ends.
  Run(249);
  EXPECT_EQ(counter->GetVisibility(), 1);
  Run(2);
  EXPECT_EQ(counter->GetVisibility(), 0);
  Run(80);
  EXPECT_EQ(Alpha(counter->GetStarSprite()), 0);
  EXPECT_TRUE(counter->GetAnimations().empty());
  // On the map it stays.
  counter->ShowOnMap();
  EXPECT_EQ(counter->GetHideTime(), 0u);
  // Over the map's sprites (the ball at 30 the nearest), behind the in-game
  // menu's darkening (26 and 27), its plaque just behind it.
  EXPECT_EQ(counter->GetStarSprite()->GetZ(), 28);
  EXPECT_EQ(counter->GetTextSprite()->GetZ(), 28);
  ASSERT_TRUE(counter->GetBackingSprite());
  EXPECT_EQ(counter->GetBackingSprite()->GetZ(), 29);
  Run(400);
  EXPECT_EQ(counter->GetVisibility(), 1);
  EXPECT_EQ(Alpha(counter->GetStarSprite()), 255);
}

// In a level the counter's sprites keep the depth of their descriptions (in
// front of the in-game menu's darkening at 26 and 27); while the menu is open
// they lie behind it, and a repeated call keeps the depth they came with.
TEST_F(StarCounterTest, BehindTheMenuAndBackAgain) {
  counter->PlaceBehindMenu(true);  // no sprites yet: nothing happens
  counter->FadeIn();
  ASSERT_TRUE(counter->GetStarSprite());
  ASSERT_TRUE(counter->GetTextSprite());
  const int starZ = counter->GetStarSprite()->GetZ();
  const int textZ = counter->GetTextSprite()->GetZ();
  ASSERT_LT(starZ, 26);
  ASSERT_LT(textZ, 26);
  for (int call = 0; call < 2; ++call) {
    counter->PlaceBehindMenu(true);
    EXPECT_EQ(counter->GetStarSprite()->GetZ(), 28);
    EXPECT_EQ(counter->GetTextSprite()->GetZ(), 28);
  }
  for (int call = 0; call < 2; ++call) {
    counter->PlaceBehindMenu(false);
    EXPECT_EQ(counter->GetStarSprite()->GetZ(), starZ);
    EXPECT_EQ(counter->GetTextSprite()->GetZ(), textZ);
  }
}

TEST_F(StarCounterTest, TheCountTextIsHeld) {
  tazzle::CTazzleLevelList::GetSingletonPtr()->GetStarManager().SetStarCollected("a.xml", 0);
  counter->RefreshCount();
  counter->FadeIn();
  EXPECT_EQ(counter->GetText(), "x 1");
  // Two stars 1000 ms apart: the old number until 1500 ms after the second.
  counter->AddStar();
  Run(50);
  counter->AddStar();
  EXPECT_EQ(counter->GetCount(), 3);
  Run(74);
  EXPECT_EQ(counter->GetText(), "x 1");
  Run(2);
  EXPECT_EQ(counter->GetText(), "x 3");
  // ShowCount with the same total holds the text 100 ms and writes it again.
  counter->GetTextSprite()->SetText("stale");
  counter->ShowCount(false);
  EXPECT_EQ(counter->GetCount(), 1);
  Run(4);
  EXPECT_EQ(counter->GetText(), "stale");
  Run(2);
  EXPECT_EQ(counter->GetText(), "x 1");
}

TEST_F(StarCounterTest, UpdatesStepTheEntriesBySixteenMillisecondsAtMostOnceIn17) {
  counter->FadeIn();
  CSimpleUpdatable* fade = counter->GetAnimations().front();
  struct Case {
    unsigned int apart;
    int updates;
    int elapsed;
  } cases[] = {
      {10, 1, 0}, {10, 1, 16}, {10, 1, 16}, {10, 1, 32}, {16, 1, 32}, {1, 1, 48}, {100, 1, 64},
  };
  for (const Case& c : cases) {
    Run(c.updates, c.apart);
    EXPECT_EQ(fade->elapsed, c.elapsed) << "at " << counter->GetMilliseconds();
  }
}

TEST(FilterWaitTill, IsZeroUntilTheThresholdThenRisesToOne) {
  tazzle::CFilterWaitTill filter(0.9f);
  EXPECT_EQ(filter.GetType(), -1);
  struct Case {
    float x;
    bool clamp;
    float expected;
  } cases[] = {
      {0.0f, true, 0.0f}, {0.5f, true, 0.0f}, {0.9f, true, 0.0f},  {0.95f, true, 0.5f},
      {1.0f, true, 1.0f}, {1.1f, true, 1.0f}, {1.1f, false, 2.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(filter.Filter(c.x, c.clamp), c.expected, 1e-4f) << c.x << " " << c.clamp;
}

TEST_F(StarCounterTest, TheScaledResizerKeepsTheMiddleOfAResizedSprite) {
  counter->FadeIn();
  vemo::CSmartPtr<vemo::CSprite> sprite = counter->GetStarSprite();
  sprite->Resize(24, 24);
  sprite->SetPosition(100, 100);
  tazzle::animations::CResizerWithScale resizer(24.0f, 24.0f, 120.0f, 120.0f, nullptr);
  // At 0 nothing moves.
  resizer.Update(0.0f, &sprite);
  EXPECT_EQ(sprite->GetX(), 100);
  resizer.Update(0.5f, &sprite);
  // 72 x 72 about the middle (112, 112) of the 24 x 24 picture.
  EXPECT_EQ(sprite->GetX(), 112 - 36);
  EXPECT_EQ(sprite->GetY(), 112 - 36);
  resizer.Update(1.0f, &sprite);
  EXPECT_EQ(sprite->GetX(), 112 - 60);
  EXPECT_EQ(sprite->GetY(), 112 - 60);
}

TEST_F(StarCounterTest, AKnownStarRisesAndFadesWhereItWas) {
  counter->AnimateKnownStar(vemo::CVector2<float>(100.0f, 200.0f));
  EXPECT_FALSE(counter->GetStarSprite());
  ASSERT_EQ(counter->GetAnimations().size(), 3u);
  vemo::CSmartPtr<vemo::CSprite> star = counter->GetAnimations().front()->sprite;
  ASSERT_TRUE(star);
  EXPECT_EQ(star->GetCenterPosition().x, 100.0f);
  EXPECT_EQ(star->GetCenterPosition().y, 224.0f);
  EXPECT_EQ(counter->GetAnimationEndTime(), 1500u);
  EXPECT_TRUE(counter->IsAnimating());
  // 1500 ms of steps and the one that finishes them.
  Run(95);
  EXPECT_EQ(star->GetAlpha(), 0);
  const vemo::CRect<int> rect = star->GetRect();
  const vemo::CVector2<float> scale = star->GetScale();
  const float middleX = static_cast<float>(star->GetX()) + rect.w * scale.x / 2.0f;
  const float middleY = static_cast<float>(star->GetY()) + rect.h * scale.y / 2.0f;
  EXPECT_NEAR(middleX, 100.0f, 1.0f);
  EXPECT_NEAR(middleY, -25.5f, 1.0f);
  EXPECT_FALSE(counter->IsAnimating());
  Run(1);
  EXPECT_TRUE(counter->GetAnimations().empty());
}

TEST_F(StarCounterTest, ANewStarFliesToTheCornerWhileTheCounterStarFlashes) {
  counter->AnimateNewStar(vemo::CVector2<float>(500.0f, 400.0f));
  counter->AddStar();
  counter->FadeIn();
  // The counter's sprites were made first: the flash takes the star's place.
  ASSERT_TRUE(counter->GetStarSprite());
  const vemo::CRect<int> place = counter->GetStarSprite()->GetRect();
  EXPECT_EQ(counter->GetAnimationEndTime(), 1650u);
  EXPECT_EQ(BigStarEntries(), 6);
  EXPECT_NEAR(counter->GetPulseFilter().threshold, 925.0f / 1425.0f, 1e-6f);
  vemo::CSmartPtr<vemo::CSprite> flying = counter->GetAnimations().front()->sprite;
  vemo::CSmartPtr<vemo::CSprite> flash;
  for (CSimpleUpdatable* entry : counter->GetAnimations())
    if (entry->sprite.Get() != flying.Get() &&
        entry->sprite.Get() != counter->GetStarSprite().Get() &&
        entry->sprite.Get() != counter->GetTextSprite().Get())
      flash = entry->sprite;
  ASSERT_TRUE(flash);
  EXPECT_EQ(flash->GetAlpha(), 0);
  EXPECT_FALSE(flash->GetUseCamera());

  // Updates 17 ms apart: after n of them the entries stand at 16 n ms and
  // the counter's clock at 17 n ms. Until 925 ms the flash keeps the
  // counter star's size and corner and is invisible, and the flying star
  // is opaque until 900 ms.
  int updates = 0;
  const auto RunTo = [&](int n) {
    Run(n - updates, 17);
    updates = n;
  };
  RunTo(50);
  EXPECT_EQ(flash->GetX(), place.x);
  EXPECT_EQ(flash->GetY(), place.y);
  EXPECT_EQ(flash->GetAlpha(), 0);
  EXPECT_EQ(flying->GetAlpha(), 255);
  // 928 ms: the flash is opaque, the flying star fading.
  RunTo(58);
  EXPECT_EQ(flash->GetAlpha(), 255);
  EXPECT_LT(flying->GetAlpha(), 255);
  // 1008 ms: the flight has ended at (30, 30), the flash grows.
  RunTo(63);
  EXPECT_EQ(flying->GetAlpha(), 0);
  EXPECT_NEAR(flying->GetCenterPosition().x, 30.0f, 1.5f);
  EXPECT_NEAR(flying->GetCenterPosition().y, 30.0f, 1.5f);
  RunTo(70);
  EXPECT_LT(flash->GetX(), place.x);
  EXPECT_LT(flash->GetAlpha(), 255);
  // The text changes once the clock has passed 1500 ms, the end time is
  // 1650 ms.
  RunTo(88);
  EXPECT_EQ(counter->GetText(), "x 0");
  RunTo(89);
  EXPECT_EQ(counter->GetText(), "x 1");
  RunTo(97);
  EXPECT_TRUE(counter->IsAnimating());
  RunTo(98);
  EXPECT_FALSE(counter->IsAnimating());
  RunTo(100);
  EXPECT_EQ(BigStarEntries(), 0);
}

TEST_F(StarCounterTest, TheEndTimeOnlyMovesLater) {
  struct Case {
    const char* what;
    bool newFirst;
    unsigned int end;
  } cases[] = {
      {"a known star 100 ms after a new one", true, 1650},
      {"a new star 100 ms after a known one", false, 1750},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    counter.reset(new CStarCounter);
    const vemo::CVector2<float> point(300.0f, 300.0f);
    if (c.newFirst)
      counter->AnimateNewStar(point);
    else
      counter->AnimateKnownStar(point);
    Run(5);
    if (c.newFirst)
      counter->AnimateKnownStar(point);
    else
      counter->AnimateNewStar(point);
    EXPECT_EQ(counter->GetAnimationEndTime(), c.end);
  }
}

TEST_F(StarCounterTest, AShowCountFlashSharesThePulseThresholdWithARunningOne) {
  counter->AnimateNewStar(vemo::CVector2<float>(500.0f, 400.0f));
  Run(10);
  counter->ShowCount(true);
  EXPECT_NEAR(counter->GetPulseFilter().threshold, 25.0f / 525.0f, 1e-6f);
  EXPECT_EQ(counter->GetAnimationEndTime(), 1650u);
  EXPECT_EQ(BigStarEntries(), 9);
  // The new star's flash, no longer waiting, is full grown by the end of its
  // 1425 ms; the entries go one step after they finished.
  Run(90);
  EXPECT_EQ(BigStarEntries(), 0);
}

}  // namespace
