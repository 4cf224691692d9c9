// Simple animations: each animation at chosen progress values, and the list
// updater's clock (step limit, finishing, ping-pong, follow-ups) over
// recording surfaces.
#include "tazzle_full/presentation/simpleanimations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tazzle_full/presentation/numericfilter.h"
#include "tazzle_full/support/notingsprite.h"

namespace {

using Handle = vemo::CSmartPtr<vemo::CSprite>;
using tazzle::CSimpleUpdatable;
using tazzle::ISimpleAnimation;
using tazzle::SimpleUpdatableList;
using tazzle_test::MakeNotingSprite;
using tazzle_test::Noting;
namespace animations = tazzle::animations;

// Notes every progress it is applied at; counts its deletions.
int g_animationsDeleted = 0;
// The vector is borrowed and may be null, which notes nothing. The vectors are locals of a test
// body, gone before the fixture deletes leftover entries, so the destructor must not touch
// m_progress; it only counts.
class CNotingAnimation : public ISimpleAnimation {
 public:
  explicit CNotingAnimation(std::vector<float>* progress) : m_progress(progress) {}
  ~CNotingAnimation() override { ++g_animationsDeleted; }
  void Update(float t, Handle*) override {
    if (m_progress != nullptr) m_progress->push_back(t);
  }

 private:
  std::vector<float>* m_progress;
};

// The list holds raw pointers that are freed by hand. The destructor's body runs before the
// members are destroyed, so leftover entries go while gfx still exists. The deletion count is
// global and is set back for each test, or earlier tests would add to it.
class SimpleAnimationsTest : public ::testing::Test {
 protected:
  SimpleAnimationsTest() { g_animationsDeleted = 0; }
  ~SimpleAnimationsTest() override { tazzle::DeleteSimpleUpdatables(list); }

  Handle Sprite(int x = 100, int y = 100, int w = 40, int h = 20) {
    return MakeNotingSprite(gfx, "s" + std::to_string(++m_count) + ".png", x, y, w, h);
  }
  // The list owns the entry; the returned pointer is good only until the update after the one that
  // finishes it, which deletes it.
  CSimpleUpdatable* Add(const Handle& sprite, ISimpleAnimation* animation, int duration) {
    auto* entry = new CSimpleUpdatable(sprite);
    entry->SetAnimation(animation, duration);
    list.push_back(entry);
    return entry;
  }

  vemo_test::CRecordingGfx gfx;
  SimpleUpdatableList list;

 private:
  int m_count = 0;
};

TEST_F(SimpleAnimationsTest, VisibilityAfterNinetyPercent) {
  const Handle sprite = Sprite();
  Add(sprite, new animations::CVisibilitySetter(false, nullptr), 383);
  // 17 ms steps: 340 ms after 20 steps, 357 ms after 21 (the first past
  // 344.7 ms); the entry finishes at 391 ms and goes a step later.
  std::vector<int> settingSteps;
  for (int step = 1; step <= 25; ++step) {
    const std::size_t before = Noting(sprite)->visibility.size();
    tazzle::UpdateSimpleUpdatables(list, 17);
    if (Noting(sprite)->visibility.size() > before) settingSteps.push_back(step);
  }
  // Step 20 is at 340/383 = 0.888 and sets nothing, step 21 at 357/383 = 0.932 does. The value is
  // set again at each later step, not once, until the entry is deleted in step 24.
  EXPECT_EQ(settingSteps, std::vector<int>({21, 22, 23}));
  EXPECT_FALSE(Noting(sprite)->shown);
  EXPECT_TRUE(list.empty());
}

TEST_F(SimpleAnimationsTest, MoverRotatorAndAlphaAtChosenProgress) {
  tazzle::INumericFilter* sine = tazzle::GetNumericFilter(1);
  Handle sprite = Sprite(0, 0, 40, 20);
  animations::CMover mover(100.0f, 200.0f, 300.0f, 100.0f, sine, false);
  // The sprite places its centre to a whole pixel: within one of the point.
  const auto expectCentre = [&sprite](float x, float y) {
    EXPECT_NEAR(sprite->GetCenterPosition().x, x, 1.0f);
    EXPECT_NEAR(sprite->GetCenterPosition().y, y, 1.0f);
  };
  mover.Update(0.5f, &sprite);
  expectCentre(200.0f, 150.0f);
  mover.Update(1.0f, &sprite);
  expectCentre(300.0f, 100.0f);
  // Going back to 0 after 1 shows that the place comes from the progress alone, not from where the
  // sprite was.
  mover.Update(0.0f, &sprite);
  expectCentre(100.0f, 200.0f);
  // By size: the middle of the scaled image rectangle lands on the point.
  animations::CMover bySize(100.0f, 100.0f, 200.0f, 100.0f, nullptr, true);
  bySize.Update(1.0f, &sprite);
  // Half the 40 x 20 size off the point (200, 100): 200 - 20 = 180 and 100 - 10 = 90.
  EXPECT_EQ(sprite->GetX(), 180);
  EXPECT_EQ(sprite->GetY(), 90);

  animations::CRotator rotator(0.0f, 1.0f, nullptr);
  rotator.Update(0.25f, &sprite);
  EXPECT_NEAR(sprite->GetAngle(), 0.25f, 1e-5f);

  struct AlphaCase {
    int from;
    int to;
    float t;
    int alpha;
  };
  // The blend is cut to a whole number and held to 0..255: 300 * 0.847 = 254.1 gives 254, 255 -
  // 295 * 0.5 = 107.5 gives 107, and 255 - 295 * 0.9 = -10.5 gives 0.
  const AlphaCase alphas[] = {
      {0, 300, 0.0f, 0},    {0, 300, 0.8f, 240}, {0, 300, 0.847f, 254},
      {0, 300, 0.85f, 255}, {0, 300, 1.0f, 255}, {255, -40, 0.5f, 107},
      {255, -40, 0.9f, 0},  {255, -40, 1.0f, 0}, {100, 200, 0.5f, 150},
  };
  for (const AlphaCase& c : alphas) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to) + " at " +
                 std::to_string(c.t));
    animations::CAlphaSetter fade(c.from, c.to, nullptr);
    fade.Update(c.t, &sprite);
    EXPECT_EQ(sprite->GetAlpha(), c.alpha);
  }
}

TEST_F(SimpleAnimationsTest, ResizerAtTheStartAndTheEnd) {
  struct Case {
    const char* what;
    int filter;
    float t;
    int width;  // afterwards; 40 x 20 means nothing happened
    int height;
  };
  // An eased value of exactly 0 leaves the sprite alone. The sine's value at 0 is a hair above 0,
  // as pi is rounded in float, so that case does resize, to 60 x 30. Half way is 60 + 40 * 0.5 =
  // 80 by 30 + 20 * 0.5 = 40.
  const Case cases[] = {
      {"no filter at 0", 0, 0.0f, 40, 20},
      {"up-and-down at 0", 2, 0.0f, 40, 20},
      {"sine at 0 sets the from size", 1, 0.0f, 60, 30},
      {"no filter at 1", 0, 1.0f, 100, 50},
      {"sine at 1", 1, 1.0f, 100, 50},
      {"half way", 0, 0.5f, 80, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Handle sprite = Sprite(100, 100, 40, 20);
    const vemo::CVector2<float> centre = sprite->GetCenterPosition();
    animations::CResizer resizer(60.0f, 30.0f, 100.0f, 50.0f, tazzle::GetNumericFilter(c.filter));
    resizer.Update(c.t, &sprite);
    EXPECT_EQ(sprite->GetRect().w, c.width);
    EXPECT_EQ(sprite->GetRect().h, c.height);
    EXPECT_NEAR(sprite->GetCenterPosition().x, centre.x, 1.0f);
    EXPECT_NEAR(sprite->GetCenterPosition().y, centre.y, 1.0f);
  }
}

TEST_F(SimpleAnimationsTest, ClockStepsFinishesAndTurnsRound) {
  std::vector<float> once;
  // Deleted by the fourth update below, so plain must not be read after the loop.
  CSimpleUpdatable* plain = Add(Sprite(), new CNotingAnimation(&once), 50);
  std::vector<float> bouncing;
  CSimpleUpdatable* pingPong = Add(Sprite(), new CNotingAnimation(&bouncing), 40);
  pingPong->pingPong = true;
  for (int step = 0; step < 5; ++step) tazzle::UpdateSimpleUpdatables(list, 100);  // 20 each
  // 20, 40, 60 (> 50: finished, applied at 1), then deleted.
  EXPECT_EQ(once, std::vector<float>({0.4f, 0.8f, 1.0f}));
  EXPECT_EQ(g_animationsDeleted, 1);
  EXPECT_EQ(list.size(), 1u);
  // 20, 40, 60 (turns), 40, 20: never finished.
  EXPECT_EQ(bouncing, std::vector<float>({0.5f, 1.0f, 1.0f, 1.0f, 0.5f}));
  EXPECT_FALSE(pingPong->finished);
  // The near end mirrors the far one: 0 is not past it, so turning takes the step to -20, and the
  // next step comes back up to 0.
  tazzle::UpdateSimpleUpdatables(list, 20);  // 0
  tazzle::UpdateSimpleUpdatables(list, 20);  // -20: forwards again
  tazzle::UpdateSimpleUpdatables(list, 20);  // 0
  EXPECT_EQ(bouncing.back(), 0.0f);
  EXPECT_FALSE(pingPong->reversing);
  (void)plain;
}

TEST_F(SimpleAnimationsTest, FollowUpsAndReuse) {
  std::vector<float> first;
  std::vector<float> second;
  const Handle sprite = Sprite();
  CSimpleUpdatable* entry = Add(sprite, new CNotingAnimation(&first), 20);
  auto* next = new CSimpleUpdatable(sprite);
  next->SetAnimation(new CNotingAnimation(&second), 20);
  entry->followUp = next;
  tazzle::UpdateSimpleUpdatables(list, 20);  // 20: not past the end yet
  tazzle::UpdateSimpleUpdatables(list, 20);  // 40: finished
  EXPECT_TRUE(entry->finished);
  // Deleted; the follow-up joins the end of the list and is stepped at once.
  tazzle::UpdateSimpleUpdatables(list, 20);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list.front(), next);
  // The single note, 20/20 = 1.0, shows that the follow-up ran in the same update that added it,
  // with no step lost.
  EXPECT_EQ(second, std::vector<float>({1.0f}));

  // SetAnimation deletes the follow-up and the animation held before.
  auto* chained = new CSimpleUpdatable(sprite);
  chained->SetAnimation(new CNotingAnimation(nullptr), 10);
  next->followUp = chained;
  const int deletedBefore = g_animationsDeleted;
  next->SetAnimation(new CNotingAnimation(nullptr), 30);
  EXPECT_EQ(next->followUp, nullptr);
  // Two: next's own animation and the one chained held, since deleting the follow-up entry deletes
  // its animation as well.
  EXPECT_EQ(g_animationsDeleted, deletedBefore + 2);
  EXPECT_EQ(next->elapsed, 0);
  EXPECT_FALSE(next->finished);
}

TEST_F(SimpleAnimationsTest, EmptyHandleRunsItsClockOnly) {
  std::vector<float> progress;
  CSimpleUpdatable* entry = Add(Handle(), new CNotingAnimation(&progress), 30);
  tazzle::UpdateSimpleUpdatables(list, 20);
  tazzle::UpdateSimpleUpdatables(list, 20);
  EXPECT_TRUE(entry->finished);
  EXPECT_TRUE(progress.empty());
  tazzle::UpdateSimpleUpdatables(list, 20);
  EXPECT_TRUE(list.empty());

  // An entry cut short stops changing its sprite and goes at the next step;
  // one of no length finishes at once.
  const Handle sprite = Sprite();
  CSimpleUpdatable* cut = Add(sprite, new CNotingAnimation(&progress), 1000);
  cut->finished = true;
  std::vector<float> instant;
  // With length 0 the first step, 16, is already past the end, so the one progress noted is 1 and
  // not a quotient by 0.
  Add(sprite, new CNotingAnimation(&instant), 0);
  tazzle::UpdateSimpleUpdatables(list, 16);
  EXPECT_TRUE(progress.empty());
  EXPECT_EQ(instant, std::vector<float>({1.0f}));
  // The cut entry is gone; the instant one has just finished and is still listed, left here for
  // the fixture to delete.
  EXPECT_EQ(list.size(), 1u);
}

}  // namespace
