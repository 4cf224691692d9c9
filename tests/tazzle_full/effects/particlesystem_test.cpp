// The particle system and its effects: one particle's step, the ground line,
// the soft limit (refusal, eviction, culling), the pool, and the four effects
// with seeded random generators, over recording surfaces (no display).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "support/recordingpixel.h"
#include "tazzle_full/effects/cparticlesystem.h"
#include "vemo/gfx/sprite.h"
#include "vemo/gfx/spritefactory.h"
#include "vemo/utils/random/random.h"

namespace {

using Handle = vemo::CSmartPtr<vemo::CSprite>;
using tazzle::CParticle;
using tazzle::CParticleSystem;
using tazzle::CPhysicsParticle;
using vemo::CVector2;

// Both generators from one seed: the system one (RandomInt) after its own
// first-use seeding has happened, and the engine one.
void Seed(unsigned seed) {
  vemo::RandomInt(0, 0);
  std::srand(seed);
  vemo::SetRandomSeed(seed);
}

// Counts the particles of this kind that are deleted.
int g_deleted = 0;
// Only particles built as this type are counted. What NewParticle makes from scratch is a plain
// CParticle, so deleting one leaves g_deleted unchanged.
class CCountedParticle : public CParticle {
 public:
  explicit CCountedParticle(const Handle& sprite, int priority = 0) : CParticle(sprite) {
    this->priority = priority;
  }
  // The system holds these as CParticle pointers, so the count depends on the base destructor
  // being virtual.
  ~CCountedParticle() override { ++g_deleted; }
};

// Sets up the pictures that the effects and Dot load by name. googletest builds a new fixture for
// each test, so nothing registered or counted in one test reaches the next.
class ParticleTest : public ::testing::Test {
 protected:
  ParticleTest() {
    for (int i = 1; i <= 5; ++i) {
      gfx.factory.AddImage("data/gfx/smoke_0" + std::to_string(i) + ".png", 48, 48);
      gfx.factory.AddImage("data/gfx/spark_0" + std::to_string(i) + ".png", 10, 24);
    }
    gfx.factory.AddImage("data/gfx/zetor.png", 72, 56);
    gfx.factory.AddImage("dot.png", 20, 20);
    // The counter is a global and outlives the fixture, so it has to be set back here for tests
    // that compare it with a fixed number.
    g_deleted = 0;
  }

  Handle Dot(float x = 100.0f, float y = 100.0f) {
    Handle sprite(vemo::CSpriteFactory::GetSingletonPtr()->LoadSprite("dot.png"));
    sprite->SetCenterPosition(CVector2<float>(x, y));
    return sprite;
  }

  // Fills the live list with `count` particles without sprites.
  void Fill(CParticleSystem& system, int count, int priority) {
    // Pushing straight into the list goes round NewParticle and its eviction, so a test can place
    // exactly as many particles as it wants, even above the limit of 650. The list takes over the
    // raw pointers.
    for (int i = 0; i < count; ++i)
      system.particles.push_back(new CCountedParticle(Handle(), priority));
  }

  // As a fixture member it is destroyed after the test body's locals, so systems and sprites made
  // in a test never outlive the recording surfaces.
  vemo_test::CRecordingGfx gfx;
};

TEST_F(ParticleTest, OneStepOfAParticle) {
  struct Case {
    const char* what;
    float dt;
    float lifetime;
    float fixedAlpha;
    std::vector<float> colorRates;
    float alphaRate;
    bool dead;
    int alpha;                  // the sprite's alpha afterwards
    std::vector<float> colour;  // its colour factors afterwards
  };
  // CParticle::Update takes seconds, unlike the system's Update, which takes milliseconds. A step
  // adds dt × rate to each colour factor and clamps it: in the last row 1 + 0.25 × -2 = 0.5, while
  // in the clamping row 1 + 5 stops at 1 and 1 - 5 at 0. The alpha rate works on the fourth factor
  // and leaves GetAlpha at 255; a fixed alpha of 0 changes both, and -1 means no fixed alpha.
  const Case cases[] = {
      {"age short of the lifetime", 0.5f, 1.0f, -1.0f, {0, 0, 0}, 0.0f, false, 255, {1, 1, 1, 1}},
      {"age reaching it exactly", 0.5f, 0.5f, -1.0f, {0, 0, 0}, 0.0f, true, 255, {1, 1, 1, 1}},
      {"fixed alpha 0 hides it", 0.0f, 1.0f, 0.0f, {0, 0, 0}, 0.0f, false, 0, {1, 1, 1, 0}},
      {"colours clamp to 0..1", 1.0f, 2.0f, -1.0f, {5, -5, 0.5f}, -3.0f, false, 255, {1, 0, 1, 0}},
      {"rates per second",
       0.25f,
       2.0f,
       -1.0f,
       {-1, -2, 0},
       -2.0f,
       false,
       255,
       {0.75f, 0.5f, 1.0f, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new particle for each case, so that age starts at 0 and equals dt after the one step.
    CParticle particle(Dot());
    particle.lifetime = c.lifetime;
    particle.fixedAlpha = c.fixedAlpha;
    particle.colorRates = c.colorRates;
    particle.alphaRate = c.alphaRate;
    particle.Update(c.dt);
    EXPECT_EQ(particle.dead, c.dead);
    EXPECT_FLOAT_EQ(particle.age, c.dt);
    EXPECT_EQ(particle.sprite->GetAlpha(), c.alpha);
    const std::vector<float> colour = particle.sprite->GetColor();
    ASSERT_EQ(colour.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(colour[i], c.colour[i], 1e-6f) << i;
  }
}

TEST_F(ParticleTest, MotionSpinDragAndFacing) {
  CParticle particle(Dot(100.0f, 100.0f));
  particle.velocity = CVector2<float>(100.0f, -50.0f);
  particle.drag = 1.0f;
  particle.acceleration = CVector2<float>(0.0f, 1000.0f);
  const CVector2<float> before = particle.sprite->GetCenterPosition();
  particle.Update(0.017f);
  // Moved by dt × velocity (to whole pixels), then damped by 1.7 % before the
  // acceleration came in.
  const CVector2<float> after = particle.sprite->GetCenterPosition();
  // The tolerance is half a pixel and a little more. Rounding 101.7 to 102 is off by 0.3 and
  // passes; cutting it down to 101 would be off by 0.7 and fail.
  EXPECT_NEAR(after.x - before.x, 1.7f, 0.51f);
  EXPECT_NEAR(after.y - before.y, -0.85f, 0.51f);
  EXPECT_NEAR(particle.velocity.x, 100.0f * 0.983f, 1e-3f);
  // This line fixes the order of the two: damping first gives -49.15 + 17 = -32.15, while adding
  // the acceleration first would give -33 × 0.983 = -32.44, well outside the tolerance.
  EXPECT_NEAR(particle.velocity.y, -50.0f * 0.983f + 17.0f, 1e-3f);

  CParticle spinner(Dot());
  spinner.spin = 2.0f;
  spinner.Update(0.5f);
  EXPECT_NEAR(spinner.sprite->GetAngle(), 1.0f, 1e-5f);

  CParticle resting(Dot());
  resting.faceMotion = true;
  resting.Update(0.017f);
  // The sprite's angle is the direction of motion less a quarter turn. Without motion the
  // direction counts as 0, so the angle must be exactly that quarter turn and not NaN.
  EXPECT_NEAR(resting.sprite->GetAngle(), -1.5707963f, 1e-6f);
  EXPECT_EQ(resting.velocity, CVector2<float>(0.0f, 0.0f));

  CParticle flying(Dot());
  flying.faceMotion = true;
  flying.velocity = CVector2<float>(300.0f, 0.0f);
  flying.Update(0.017f);
  EXPECT_NEAR(flying.sprite->GetAngle(), 0.0f - 1.5707963f, 1e-5f);
  EXPECT_FLOAT_EQ(flying.velocity.x, 300.0f);  // facing keeps the speed
}

TEST_F(ParticleTest, AParticleWithoutSpriteNeitherAgesNorDies) {
  CParticleSystem system;
  auto* bare = new CParticle(Handle());
  // Shorter than one step of 17 ms, so a particle that aged at all would die in the first of the
  // ten steps.
  bare->lifetime = 0.01f;
  system.particles.push_back(bare);
  for (int i = 0; i < 10; ++i) system.Update(17);
  // Has to come before the reads through `bare`: had the particle been removed, the pointer might
  // no longer be valid.
  ASSERT_EQ(system.GetLiveCount(), 1);
  EXPECT_EQ(bare->age, 0.0f);
  EXPECT_FALSE(bare->dead);
}

TEST_F(ParticleTest, GroundLine) {
  struct Case {
    const char* what;
    CVector2<float> centre;
    CVector2<float> velocity;
    bool bounce;
    bool dieOnGround;
    CVector2<float> velocityAfter;
    bool dead;
  };
  // The line runs horizontally through (620, 360); below it is y > 360.
  const Case cases[] = {
      {"above the line", {600, 300}, {0, 100}, true, true, {0, 100}, false},
      {"below, moving away", {600, 400}, {10, -100}, true, true, {10, -100}, false},
      {"below, moving in, bouncing", {600, 400}, {10, 100}, true, false, {10, -75}, false},
      {"below, moving in, dying", {600, 400}, {10, 100}, false, true, {10, 100}, true},
      {"below, at rest", {600, 400}, {0, 0}, true, false, {0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CPhysicsParticle particle(Dot(c.centre.x, c.centre.y));
    particle.velocity = c.velocity;
    particle.bounce = c.bounce;
    particle.dieOnGround = c.dieOnGround;
    // A step of no length leaves position, drag and acceleration out of it, so any change of
    // velocity comes from the ground line. A bounce turns round the part of the velocity across
    // the line and keeps 75 % of it, while the part along the line stays: (10, 100) becomes (10,
    // -75).
    particle.Update(0.0f);
    EXPECT_NEAR(particle.velocity.x, c.velocityAfter.x, 1e-4f);
    EXPECT_NEAR(particle.velocity.y, c.velocityAfter.y, 1e-4f);
    EXPECT_EQ(particle.dead, c.dead);
  }
  // A sloping line: turned a quarter, the line is vertical through x = 620
  // and its "below" side is x < 620; a particle there moving left bounces.
  CPhysicsParticle sloped(Dot(600.0f, 360.0f));
  // Only the angle is changed; the line still passes through the default point. The velocity of
  // -100 is now wholly across the line and comes back as 75.
  sloped.groundAngle = 1.5707963f;
  sloped.bounce = true;
  sloped.velocity = CVector2<float>(-100.0f, 0.0f);
  sloped.Update(0.0f);
  EXPECT_NEAR(sloped.velocity.x, 75.0f, 1e-3f);
  EXPECT_NEAR(sloped.velocity.y, 0.0f, 1e-3f);
}

TEST_F(ParticleTest, OneOverTheLimitCullsAtMostOneAndNoProtectedParticle) {
  // Culling is a matter of chance, so one step may or may not take a particle. Many seeds are
  // tried, and the checks are bounds that hold either way.
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    Seed(seed);
    CParticleSystem unprotected;
    Fill(unprotected, 651, 0);
    unprotected.Update(17);
    EXPECT_GE(unprotected.GetLiveCount(), 650);

    CParticleSystem guarded;
    Fill(guarded, 650, 1);
    Fill(guarded, 1, 0);
    guarded.Update(17);
    EXPECT_GE(guarded.GetLiveCount(), 650);
    for (const CParticle* p : guarded.particles) {
      // Only a count of 650 shows that something was culled. The victim must then have been the
      // single particle of priority 0, so all those left have priority 1.
      if (guarded.GetLiveCount() == 650) {
        EXPECT_EQ(p->priority, 1);
      }
    }

    CParticleSystem allProtected;
    Fill(allProtected, 700, 1);
    allProtected.Update(17);
    EXPECT_EQ(allProtected.GetLiveCount(), 700);
  }
  // Far over the limit, culling takes at most the excess.
  Seed(7);
  CParticleSystem crowded;
  Fill(crowded, 700, 0);
  crowded.Update(17);
  EXPECT_GE(crowded.GetLiveCount(), 650);
  EXPECT_LT(crowded.GetLiveCount(), 700);
}

TEST_F(ParticleTest, EvictionSparesProtectedVictims) {
  CParticleSystem system;
  Fill(system, 651, 1);
  // Eviction happens inside NewParticle, before the newcomer is in the list, so a newcomer can't
  // be its own victim. The caller has to push it afterwards.
  CParticle* made = system.NewParticle(Dot());
  system.particles.push_back(made);
  EXPECT_EQ(system.GetLiveCount(), 652);
  EXPECT_EQ(g_deleted, 0);
  // An evicted particle may be deleted or go to the pool, so both counts are needed to show that
  // none was taken.
  EXPECT_EQ(system.GetPooledCount(), 0);

  // An unprotected crowd loses one particle per newcomer.
  CParticleSystem crowd;
  Fill(crowd, 651, 0);
  crowd.particles.push_back(crowd.NewParticle(Dot()));
  // 651 less one evicted, plus the newcomer. The system below starts with 650 and also ends with
  // 651, but by growing: eviction starts only above 650.
  EXPECT_EQ(crowd.GetLiveCount(), 651);
  // Not at the limit: nothing is evicted.
  CParticleSystem calm;
  Fill(calm, 650, 0);
  calm.particles.push_back(calm.NewParticle(Dot()));
  EXPECT_EQ(calm.GetLiveCount(), 651);
}

TEST_F(ParticleTest, PoolReuseAndTheFullPool) {
  CParticleSystem system;
  // A fresh system makes new particles.
  CParticle* first = system.NewParticle(Dot());
  EXPECT_EQ(system.GetPooledCount(), 0);
  // Every setting gets a value other than its default, so that the checks after reuse can tell a
  // reset field from one that was never touched.
  first->priority = 3;
  first->recyclable = true;
  first->velocity = CVector2<float>(5.0f, 5.0f);
  first->lifetime = 9.0f;
  first->colorRates = {1.0f, 1.0f, 1.0f};
  first->playDeathAnimation = true;
  system.particles.push_back(first);
  system.Clear();
  EXPECT_EQ(system.GetLiveCount(), 0);
  EXPECT_EQ(system.GetPooledCount(), 1);
  EXPECT_TRUE(first->sprite.IsNull());  // pooled particles have no sprite

  // Clear then NewParticle gives the particle Clear retired, with the new
  // sprite, its settings back to the defaults but for priority and recycling.
  const Handle fresh = Dot();
  CParticle* again = system.NewParticle(fresh);
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->sprite, fresh);
  EXPECT_EQ(again->priority, 3);
  EXPECT_TRUE(again->recyclable);
  EXPECT_EQ(again->velocity, CVector2<float>(0.0f, 0.0f));
  EXPECT_EQ(again->lifetime, 1.0f);
  EXPECT_EQ(again->colorRates, std::vector<float>({0.0f, 0.0f, 0.0f}));
  EXPECT_FALSE(again->playDeathAnimation);
  EXPECT_EQ(system.GetPooledCount(), 0);
  // A particle from NewParticle belongs to the caller until it is pushed into the live list. This
  // one never is, so the test deletes it.
  delete again;

  // 2046 retirements fill the pool; further retired particles are deleted.
  CParticleSystem busy;
  Fill(busy, 2050, 0);
  busy.Clear();
  EXPECT_EQ(busy.GetPooledCount(), 2046);
  EXPECT_EQ(busy.pool.GetPushIndex(), 2046);
  // The pool has 2048 slots but stops taking particles at 2046, so the last two stay null. Of the
  // 2050 retired, 2050 - 2046 = 4 are deleted.
  EXPECT_EQ(busy.pool[2046], nullptr);
  EXPECT_EQ(busy.pool[2047], nullptr);
  EXPECT_EQ(g_deleted, 4);
  // Most recent first.
  CParticle* top = busy.pool[2045];
  EXPECT_EQ(busy.NewParticle(Dot()), top);
  EXPECT_EQ(busy.pool.GetPushIndex(), 2045);
  delete top;

  // A particle that may not be recycled is deleted, and so is the
  // placeholder never touched.
  CParticleSystem picky;
  auto* once = new CCountedParticle(Dot());
  once->recyclable = false;
  picky.particles.push_back(once);
  picky.particles.push_back(picky.placeholder);
  // The counter already stands at 5 here, four from the full pool and `top`, so the check below
  // compares with this value and not with a fixed number.
  const int deletedBefore = g_deleted;
  picky.RemoveParticle(0);
  EXPECT_EQ(g_deleted, deletedBefore + 1);
  EXPECT_EQ(picky.GetLiveCount(), 1);
  // The index is 0 again because the first removal left the placeholder as the only entry.
  picky.RemoveParticle(0);  // the placeholder: unlinked, left alone
  EXPECT_EQ(picky.GetLiveCount(), 0);
  EXPECT_NE(picky.placeholder, nullptr);
  EXPECT_EQ(picky.GetPooledCount(), 0);
}

TEST_F(ParticleTest, ExplosionOnAnEmptySystem) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    // The recipe's first draw is the smoke count.
    Seed(seed);
    const int smoke = static_cast<int>(vemo::RandomFloat(2.0f, 7.0f));
    // Seeding again makes the effect repeat the draw just taken. Nothing may draw between this
    // line and the effect's first draw, or `smoke` no longer predicts the count.
    Seed(seed);
    CParticleSystem system;
    system.PlayEffect(CVector2<float>(400.0f, 300.0f), "explosion");
    ASSERT_GE(smoke, 2);
    ASSERT_LE(smoke, 7);
    // The list keeps the order of creation: smoke, 15 flame puffs, 25 sparks. With smoke = 3 there
    // are 43 particles: 0 to 2 are smoke, 3 to 17 flames and 18 to 42 sparks. The index tests
    // below rely on this order.
    ASSERT_EQ(system.GetLiveCount(), smoke + 15 + 25);
    for (int i = 0; i < system.GetLiveCount(); ++i) {
      const CParticle* p = system.particles[i];
      ASSERT_FALSE(p->sprite.IsNull());
      EXPECT_EQ(p->sprite->GetZ(), 75);
      const std::string name = p->sprite->GetName();
      const bool spark = i >= smoke + 15;
      EXPECT_EQ(name.rfind(spark ? "data/gfx/spark_0" : "data/gfx/smoke_0", 0), 0u) << name;
      if (spark) {
        EXPECT_EQ(p->priority, 0);
        EXPECT_TRUE(p->faceMotion);
        EXPECT_TRUE(p->playDeathAnimation);
        EXPECT_FLOAT_EQ(p->acceleration.y, 600.0f);
      } else {
        EXPECT_TRUE(p->priority == 0 || p->priority == -1);
        EXPECT_EQ(p->drag, 1.0f);
      }
      const CVector2<float> centre = p->sprite->GetCenterPosition();
      EXPECT_NEAR(centre.x, 400.0f, 9.0f);
      EXPECT_NEAR(centre.y, 300.0f, 9.0f);
    }
    // Flame puffs darken towards black.
    EXPECT_EQ(system.particles[smoke]->colorRates, std::vector<float>({-2.0f, -2.0f, 0.0f}));
  }
}

TEST_F(ParticleTest, OverTheLimitEffectsRefuseOrEvictFirst) {
  for (unsigned seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(seed);
    Seed(seed);
    g_deleted = 0;
    CParticleSystem system;
    // Already above the limit and fully protected, so the system stays above it for the whole
    // effect and each newcomer meets the refusal or eviction rule.
    Fill(system, 651, 1);
    system.PlayEffect(CVector2<float>(400.0f, 300.0f), "explosion");
    int sparks = 0;
    int crowd = 0;
    for (const CParticle* p : system.particles) {
      // Fill gives its particles no sprite, while the effect's particles have one, which is how
      // the two are told apart here.
      if (p->sprite.IsNull()) {  // the protected crowd
        ++crowd;
        continue;
      }
      const bool spark = p->sprite->GetName().rfind("data/gfx/spark_0", 0) == 0;
      sparks += spark ? 1 : 0;
      // A newcomer of priority -1 is never made over the limit.
      if (!spark) {
        EXPECT_EQ(p->priority, 0);
      }
    }
    // Every spark was made; a later newcomer may have evicted one of them.
    EXPECT_LE(sparks, 25);
    // A loose lower bound, since how many sparks are evicted again depends on the seed.
    EXPECT_GE(sparks, 15);
    EXPECT_EQ(crowd, 651);  // the crowd is protected: never evicted
    EXPECT_EQ(g_deleted, 0);
  }
}

TEST_F(ParticleTest, EffectNamesAreExact) {
  struct Case {
    const char* name;
    int minimum;
    int maximum;
  };
  const Case cases[] = {
      {"smoke", 2, 7},  {"fire", 1, 1}, {"zetor", 1, 1}, {"Smoke", 0, 0},
      {"smoke ", 0, 0}, {"", 0, 0},     {"FIRE", 0, 0},  {"explosion!", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Seed(3);
    CParticleSystem system;
    const int loadsBefore = gfx.factory.loads;
    system.PlayEffect(CVector2<float>(10.0f, 10.0f), c.name);
    EXPECT_GE(system.GetLiveCount(), c.minimum);
    EXPECT_LE(system.GetLiveCount(), c.maximum);
    if (c.maximum == 0) {
      // An unknown name must be turned down before any picture is loaded, not just end without
      // particles.
      EXPECT_EQ(gfx.factory.loads, loadsBefore);
    }
  }
}

TEST_F(ParticleTest, EffectsAtUnusablePointsPlayNothing) {
  const float inf = std::numeric_limits<float>::infinity();
  // NaN needs its own cases because every ordered comparison with it is false, so a plain "greater
  // than the limit" test would let it through.
  const CVector2<float> points[] = {
      {std::nanf(""), 10.0f}, {10.0f, std::nanf("")}, {inf, 0.0f}, {0.0f, -inf}, {2.0e6f, 0.0f},
  };
  for (const CVector2<float>& point : points) {
    CParticleSystem system;
    system.PlayEffect(point, "explosion");
    EXPECT_EQ(system.GetLiveCount(), 0) << point.x << ", " << point.y;
  }
  CParticleSystem system;
  // A point far off the screen is still usable. Together with the refused 2.0e6 this places the
  // bound between 900000 and 2000000 without fixing it.
  system.PlayEffect(CVector2<float>(-1000.0f, 900000.0f), "fire");
  EXPECT_EQ(system.GetLiveCount(), 1);
}

TEST_F(ParticleTest, FireGoesInItsFifteenthStepAndZetorGrows) {
  Seed(5);
  CParticleSystem system;
  system.PlayFire(CVector2<float>(200.0f, 200.0f));
  ASSERT_EQ(system.GetLiveCount(), 1);
  EXPECT_FLOAT_EQ(system.particles[0]->lifetime, 0.25f);
  // 14 steps make 14 × 0.017 = 0.238 s, short of the lifetime of 0.25 s; the 15th brings the age
  // to 0.255 s and ends it.
  for (int step = 1; step <= 14; ++step) {
    system.Update(17);
    ASSERT_EQ(system.GetLiveCount(), 1) << step;
  }
  system.Update(17);
  EXPECT_EQ(system.GetLiveCount(), 0);
  EXPECT_EQ(system.GetPooledCount(), 1);

  system.PlayZetor(CVector2<float>(200.0f, 200.0f));
  ASSERT_EQ(system.GetLiveCount(), 1);
  const CParticle* zetor = system.particles[0];
  EXPECT_EQ(zetor->sprite->GetName(), "data/gfx/zetor.png");
  EXPECT_EQ(zetor->sprite->GetZ(), 75);
  EXPECT_GE(zetor->lifetime, 1.0f);
  EXPECT_LE(zetor->lifetime, 2.0f);
  const int widthBefore = zetor->sprite->GetRect().w;
  // Ten steps are 0.17 s, well below the shortest lifetime of 1 s, so the particle is still alive
  // to be measured. The width is in whole pixels, so the growth has to reach at least one.
  for (int step = 0; step < 10; ++step) system.Update(17);
  ASSERT_EQ(system.GetLiveCount(), 1);
  EXPECT_GT(system.particles[0]->sprite->GetRect().w, widthBefore);
}

}  // namespace
